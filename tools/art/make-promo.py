#!/usr/bin/python3
"""Makes the promotion module's art and its sample server pictures.

In assets/: the pictures in assets/pic/promo/ and the layout symbols in assets/layouts/promo.xml:
`BannerMC` (the banner over the main menu: frame 1 at the right edge, frame 2 at the left),
`AppListMC` and `AppListMC_portrait` (the app list: frame 1 for the 4:3 layout, frame 2 for the
wide one) and `AppMC` (one tile of the app grid).

For the local content server (tools/content-server): the pictures that a sample settings file
names, as PNG: the promoted app's 110-pixel icon, the 82-pixel icons of the app list and the
full-screen banners of both layouts. The apps are our own inventions.

Needs rsvg-convert (librsvg2-bin) and the fonts Andika and Comfortaa (tools/install-deps --assets).
Run from anywhere: tools/art/make-promo.py
"""
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit as art  # noqa: E402
from palette import (BLUE, CREAM, GOLD, GREEN, LIME, ORANGE, OUTLINE, PINK, PURPLE, RED, SKY,  # noqa: E402
                     TEAL, TINTS, WHITE, YELLOW, shade)

SCRIPT = "make-promo.py"
OUT = OUTLINE
pics = art.Pictures("promo")
f1 = art.f1

# The sample server folders the pictures go to (the application id's folder and the fallback).
SAMPLE_DIRS = [os.path.join(art.ROOT, "tools", "content-server", "data", "norvane_google", "promo", d, "images")
               for d in ("3926B", "default")]

BANNER_W, BANNER_H = 304, 124   # 55 pixels of it stay beyond the stage's edge
TILE_W, TILE_H = 321, 104
HEADER_H = 262                  # the grid starts at 273, just below


def shadow_rect(x, y, w, h, r, dx=5, dy=7):
    return art.shadow_rect(x, y, w, h, r, dx, dy)


def rrect(x, y, w, h, r, fill, stroke=7):
    return art.rrect(x, y, w, h, r, f'fill="{fill}" stroke="{OUT}" stroke-width="{stroke}"')


def star_path(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for k in range(2 * n):
        a = math.radians(rot + k * 180 / n)
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = f"M {f1((pts[0][0] + pts[1][0]) / 2)} {f1((pts[0][1] + pts[1][1]) / 2)} "
    for k in range(1, 2 * n + 1):
        p, q = pts[k % (2 * n)], pts[(k + 1) % (2 * n)]
        d += f"Q {f1(p[0])} {f1(p[1])} {f1((p[0] + q[0]) / 2)} {f1((p[1] + q[1]) / 2)} "
    return d + "Z"


def sparkle(cx, cy, r, fill=YELLOW, stroke=4):
    return (f'<path d="{star_path(cx, cy, r, r * 0.42, 4, -90)}" fill="{fill}" stroke="{OUT}" '
            f'stroke-width="{stroke}" stroke-linejoin="round"/>')


def highlight(x0, y, x1, colour, width=6):
    return (f'<path d="M {f1(x0)} {f1(y)} L {f1(x1)} {f1(y)}" stroke="{shade(colour, 1.45)}" stroke-width="{width}" '
            f'stroke-linecap="round"/>')


# ---------------------------------------------------------------- in-app pictures

# The banner's message bubble (its outline included) and its sparkles, in banner pixels at the right
# edge; at the left edge the layout mirrors their places. Everything but the banner's hidden end lies
# within the part of it that stays on the stage (BANNER_W - BANNER_HIDDEN across).
BANNER_HIDDEN = 55
BUBBLE = (113.5, 13.5, 135, 87, 5)      # x, y, w, h, outline
SPARKLES = [("sparkle_yellow.svg", 20, 18, 14, YELLOW, 4), ("sparkle_pink.svg", 231, 101, 9, PINK, 3.5)]


def banner(mirror):
    """The banner's body for the right edge (its right end hides beyond the stage), or mirrored."""
    w, h = BANNER_W, BANNER_H
    b = [shadow_rect(6, 6, w + 40, h - 16, 34),
         rrect(4, 4, w + 40, h - 16, 34, SKY, 8),
         highlight(36, 16, w - 40, SKY, 7),
         # the picture's white slot
         rrect(14, 14, 96, 96, 22, WHITE, 6)]
    body = "\n".join(b) + "\n"
    if mirror:
        body = f'<g transform="translate({w} 0) scale(-1 1)">\n{body}</g>\n'
    return pics.svg("banner_left.svg" if mirror else "banner_right.svg", w, h, body)


def banner_bubble():
    """The cream field the message stands on; the message grows into it when it pulses."""
    _, _, w, h, line = BUBBLE
    return pics.svg("banner_bubble.svg", w, h, rrect(line / 2, line / 2, w - line, h - line, 22, CREAM, line) + "\n")


def banner_sparkles():
    out = []
    for name, cx, cy, r, fill, line in SPARKLES:
        size = 2 * r + line + 2
        pic = pics.svg(name, size, size, sparkle(size / 2, size / 2, r, fill, line) + "\n")
        out.append((pic, cx - size / 2, cy - size / 2))
    return out


def pattern_bg(name, w, h, colour):
    """A deep purple stage with a pattern of stars and dots one shade lighter."""
    light = shade(colour, 1.12)
    b = [f'<rect width="{w}" height="{h}" fill="{colour}"/>']
    for j, y in enumerate(range(40, h + 40, 86)):
        for i, x in enumerate(range(40 + (j % 2) * 50, w + 40, 100)):
            if (i + j) % 3 == 0:
                b.append(f'<path d="{star_path(x, y, 16, 8)}" fill="{light}"/>')
            else:
                b.append(f'<circle cx="{x}" cy="{y}" r="{7 + (x + y) % 5}" fill="{light}"/>')
    return pics.svg(name, w, h, "\n".join(b) + "\n")


def header_bg(name, w, tab_x, tab_w=400):
    """The header band: cream with a lemon stripe, the white slot of the promoted app's picture and
    the purple tab that the tab text sits on."""
    h = HEADER_H
    b = [f'<rect x="0" y="0" width="{w}" height="{h - 20}" fill="{OUT}" opacity="0.25" transform="translate(0 7)"/>',
         f'<rect x="-10" y="-10" width="{w + 20}" height="{h - 10}" fill="{CREAM}" stroke="{OUT}" stroke-width="7"/>',
         f'<rect x="-10" y="{h - 48}" width="{w + 20}" height="14" fill="{YELLOW}"/>',
         # the tab
         shadow_rect(tab_x, 188, tab_w, 66, 26),
         rrect(tab_x, 186, tab_w, 66, 26, PURPLE, 7),
         highlight(tab_x + 26, 198, tab_x + tab_w - 26, PURPLE, 6),
         # the picture's slot
         shadow_rect(26, 26, 130, 130, 28),
         rrect(24, 24, 130, 130, 28, WHITE, 7)]
    # sparkles between the texts and the close button
    base = w - 250
    for x, y, r, c in [(base, 54, 15, YELLOW), (base + 46, 128, 10, PINK), (base + 84, 70, 12, SKY),
                       (base + 34, 92, 7, LIME), (base + 120, 140, 9, ORANGE)]:
        b.append(sparkle(x, y, r, c))
    return pics.svg(name, w, h, "\n".join(b) + "\n")


def tile():
    w, h = TILE_W, TILE_H
    b = [shadow_rect(4, 4, w - 12, h - 12, 26),
         rrect(4, 4, w - 12, h - 12, 26, CREAM, 6),
         highlight(110, 13, w - 40, CREAM, 5),
         rrect(7, 7, 90, 90, 20, WHITE, 5)]
    return pics.svg("tile.svg", w, h, "\n".join(b) + "\n")


def close_button():
    d, stroke = 84, 7
    c = d / 2
    face, shadow = c - 1, c + 4
    r = d - 1 - stroke / 2 - shadow  # the shadow's outline ends a pixel above the bottom edge
    cross = f"M {c - 18} {face - 18} L {c + 18} {face + 18} M {c + 18} {face - 18} L {c - 18} {face + 18}"
    b = [f'<circle cx="{c}" cy="{shadow}" r="{r}" fill="{shade(RED, 0.7)}" stroke="{OUT}" stroke-width="{stroke}"/>',
         f'<circle cx="{c}" cy="{face}" r="{r}" fill="{RED}" stroke="{OUT}" stroke-width="{stroke}"/>',
         f'<path d="{cross}" stroke="{OUT}" stroke-width="19" stroke-linecap="round"/>',
         f'<path d="{cross}" stroke="{WHITE}" stroke-width="9" stroke-linecap="round"/>']
    return pics.svg("close.svg", d, d, "\n".join(b) + "\n")


def get_button():
    w, h = 230, 74
    r = (h - 14) / 2
    b = [f'<rect x="4" y="12" width="{w - 8}" height="{h - 16}" rx="{r}" fill="{shade(GREEN, 0.7)}" stroke="{OUT}" stroke-width="7"/>',
         f'<rect x="4" y="4" width="{w - 8}" height="{h - 16}" rx="{r}" fill="{GREEN}" stroke="{OUT}" stroke-width="7"/>',
         highlight(34, 15, w - 34, GREEN, 6),
         # a down arrow into a tray
         f'<path d="M 44 22 L 44 42 M 34 34 L 44 45 L 54 34" fill="none" stroke="{WHITE}" stroke-width="6" '
         f'stroke-linecap="round" stroke-linejoin="round"/>',
         f'<path d="M 30 46 L 30 52 L 58 52 L 58 46" fill="none" stroke="{WHITE}" stroke-width="5" '
         f'stroke-linecap="round" stroke-linejoin="round"/>']
    return pics.svg("get.svg", w, h, "\n".join(b) + "\n")


# ---------------------------------------------------------------- sample apps

def icon(kind, colour, size):
    """An app icon: a rounded square in the app's colour with its motif, drawn on a 110 grid."""
    s = 110
    m = [f'<rect x="4" y="4" width="102" height="102" rx="26" fill="{colour}" stroke="{OUT}" stroke-width="6"/>',
         f'<path d="M 26 14 L 84 14" stroke="{shade(colour, 1.4)}" stroke-width="6" stroke-linecap="round"/>']
    c = 55
    st = 'stroke="{}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"'.format(OUT)
    if kind == "starfish":
        m.append(f'<path d="{star_path(c, c + 4, 40, 20)}" fill="{ORANGE}" {st}/>')
        m += [f'<circle cx="{c - 8}" cy="{c}" r="5" fill="{OUT}"/>', f'<circle cx="{c + 8}" cy="{c}" r="5" fill="{OUT}"/>',
              f'<circle cx="{c - 6}" cy="{c - 2}" r="1.8" fill="{WHITE}"/>', f'<circle cx="{c + 10}" cy="{c - 2}" r="1.8" fill="{WHITE}"/>',
              f'<path d="M {c - 8} {c + 10} Q {c} {c + 18} {c + 8} {c + 10}" fill="none" {st}/>']
    elif kind == "flower":
        for k in range(6):
            a = k * math.pi / 3
            m.append(f'<circle cx="{f1(c + 20 * math.cos(a))}" cy="{f1(c - 4 + 20 * math.sin(a))}" r="14" fill="{PINK}" {st}/>')
        m.append(f'<circle cx="{c}" cy="{c - 4}" r="13" fill="{YELLOW}" {st}/>')
        m.append(f'<path d="M {c} {c + 26} L {c} {c + 44}" {st}/>')
        m.append(f'<text x="{c}" y="{c + 3}" font-family="Andika" font-weight="bold" font-size="20" text-anchor="middle" fill="{OUT}">a</text>')
    elif kind == "rocket":
        m.append(f'<path d="M {c} 18 Q {c + 22} 40 {c + 16} 74 L {c - 16} 74 Q {c - 22} 40 {c} 18 Z" fill="{WHITE}" {st}/>')
        m.append(f'<path d="M {c - 16} 60 L {c - 28} 80 L {c - 14} 76 Z M {c + 16} 60 L {c + 28} 80 L {c + 14} 76 Z" fill="{RED}" {st}/>')
        m.append(f'<circle cx="{c}" cy="46" r="9" fill="{SKY}" {st}/>')
        m.append(f'<path d="M {c - 9} 80 Q {c} 100 {c + 9} 80 Z" fill="{YELLOW}" {st}/>')
    elif kind == "moon":
        m.append(f'<path d="M 66 20 A 36 36 0 1 0 88 74 A 28 28 0 1 1 66 20 Z" fill="{YELLOW}" {st}/>')
        m.append(sparkle(78, 34, 10, WHITE))
        m.append(sparkle(30, 82, 7, WHITE, 3.5))
    elif kind == "bakery":
        m.append(f'<path d="M 24 58 Q 24 28 55 28 Q 86 28 86 58 Z" fill="{shade(ORANGE, 1.2)}" {st}/>')
        m.append(f'<rect x="20" y="56" width="70" height="30" rx="10" fill="{shade(ORANGE, 0.85)}" {st}/>')
        m.append(f'<text x="{c}" y="80" font-family="Andika" font-weight="bold" font-size="26" text-anchor="middle" fill="{WHITE}">abc</text>')
    elif kind == "kite":
        m.append(f'<path d="M {c} 14 L {c + 26} 44 L {c} 78 L {c - 26} 44 Z" fill="{RED}" {st}/>')
        m.append(f'<path d="M {c} 14 L {c} 78 M {c - 26} 44 L {c + 26} 44" fill="none" {st}/>')
        m.append(f'<path d="M {c} 78 Q {c - 14} 88 {c} 94 Q {c + 14} 100 {c + 4} 104" fill="none" {st}/>')
    elif kind == "abacus":
        m.append(f'<rect x="18" y="20" width="74" height="70" rx="12" fill="none" stroke="{OUT}" stroke-width="6"/>')
        for row, (y, col) in enumerate([(36, RED), (55, YELLOW), (74, BLUE)]):
            m.append(f'<path d="M 22 {y} L 88 {y}" stroke="{OUT}" stroke-width="3"/>')
            for k in range(3 - row % 2):
                m.append(f'<circle cx="{32 + k * 15}" cy="{y}" r="7" fill="{col}" stroke="{OUT}" stroke-width="3.5"/>')
    elif kind == "train":
        m.append(f'<rect x="18" y="40" width="54" height="36" rx="8" fill="{RED}" {st}/>')
        m.append(f'<rect x="64" y="26" width="28" height="50" rx="8" fill="{BLUE}" {st}/>')
        m.append(f'<rect x="70" y="34" width="16" height="14" rx="4" fill="{WHITE}" {st}/>')
        for x in (32, 58, 82):
            m.append(f'<circle cx="{x}" cy="82" r="9" fill="{YELLOW}" {st}/>')
        m.append(f'<path d="M 28 36 L 28 24" {st}/>')
    elif kind == "drum":
        m.append(f'<path d="M 22 44 L 22 78 Q 55 96 88 78 L 88 44 Z" fill="{RED}" {st}/>')
        m.append(f'<ellipse cx="{c}" cy="44" rx="33" ry="12" fill="{CREAM}" {st}/>')
        m.append(f'<path d="M 22 56 L 40 86 L 55 62 L 70 86 L 88 56" fill="none" stroke="{WHITE}" stroke-width="4" stroke-linejoin="round"/>')
        m.append(f'<path d="M 36 14 L 52 38 M 82 16 L 62 38" {st}/>')
    elif kind == "palette":
        m.append(f'<path d="M 55 18 Q 94 18 94 52 Q 94 70 78 70 Q 66 70 68 82 Q 70 94 55 94 Q 16 94 16 56 Q 16 18 55 18 Z" fill="{CREAM}" {st}/>')
        for (x, y, col) in [(40, 38, RED), (62, 34, YELLOW), (80, 48, BLUE), (34, 62, GREEN)]:
            m.append(f'<circle cx="{x}" cy="{y}" r="8" fill="{col}" stroke="{OUT}" stroke-width="3.5"/>')
    else:  # music note
        m.append(f'<path d="M 46 76 L 46 26 L 84 18 L 84 68" fill="none" stroke="{OUT}" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"/>')
        m.append(f'<ellipse cx="36" cy="78" rx="13" ry="10" fill="{PURPLE}" {st}/>')
        m.append(f'<ellipse cx="74" cy="70" rx="13" ry="10" fill="{PURPLE}" {st}/>')
        m.append(sparkle(26, 30, 9, YELLOW, 3.5))
    body = f'<g transform="scale({size / s})">\n' + "\n".join(m) + "\n</g>\n"
    return art.svg(size, size, body)


# name, file stem, motif, colour, category
APPS = [
    ("Letter Garden", "letter-garden", "flower", LIME, "Reading"),
    ("Rhyme Rocket", "rhyme-rocket", "rocket", SKY, "Reading"),
    ("Moon Stories", "moon-stories", "moon", BLUE, "Reading"),
    ("Word Bakery", "word-bakery", "bakery", PINK, "Reading"),
    ("Counting Kites", "counting-kites", "kite", SKY, "Numbers"),
    ("Bead Abacus", "bead-abacus", "abacus", CREAM, "Numbers"),
    ("Shape Train", "shape-train", "train", LIME, "Numbers"),
    ("Drum Buddies", "drum-buddies", "drum", YELLOW, "Music & Art"),
    ("Paint Pals", "paint-pals", "palette", TEAL, "Music & Art"),
    ("Music Garden", "music-garden", "note", PINK, "Music & Art"),
]
PROMOTED = ("Starfish Sounds", "starfish-sounds", "starfish", TEAL)

# The full-screen banners' try and skip areas (x, y, width, height), for the sample settings.
FULL_AREAS = {
    (1024, 768): dict(try_=(332, 560, 360, 120), skip=(924, 20, 80, 80)),
    (1280, 800): dict(try_=(460, 580, 360, 120), skip=(1180, 20, 80, 80)),
}


def full_banner(w, h):
    a = FULL_AREAS[(w, h)]
    tx, ty, tw, th = a["try_"]
    sx, sy, sw, sh = a["skip"]
    cx = w / 2
    sea = TINTS[5]
    b = [f'<rect width="{w}" height="{h}" fill="{sea}"/>']
    for j, y in enumerate(range(60, h, 90)):
        for x in range(40 + (j % 2) * 60, w, 120):
            b.append(f'<circle cx="{x}" cy="{y}" r="{8 + (x + y) % 6}" fill="none" stroke="{shade(sea, 0.93)}" stroke-width="4"/>')
    # waves and sand
    b.append(f'<path d="M 0 {h - 190} Q {w * 0.25} {h - 230} {w * 0.5} {h - 190} T {w} {h - 190} L {w} {h} L 0 {h} Z" '
             f'fill="{SKY}" stroke="{OUT}" stroke-width="7"/>')
    b.append(f'<path d="M 0 {h - 80} Q {w * 0.3} {h - 120} {w * 0.6} {h - 86} T {w} {h - 92} L {w} {h} L 0 {h} Z" '
             f'fill="{shade(YELLOW, 1.3)}" stroke="{OUT}" stroke-width="7"/>')
    # the title
    b.append(f'<text x="{cx}" y="118" font-family="Comfortaa" font-weight="bold" font-size="76" text-anchor="middle" '
             f'fill="{YELLOW}" stroke="{OUT}" stroke-width="14" stroke-linejoin="round" paint-order="stroke">Starfish Sounds</text>')
    b.append(f'<text x="{cx}" y="180" font-family="Andika" font-weight="bold" font-size="38" text-anchor="middle" '
             f'fill="{OUT}">Sing along and learn every letter sound!</text>')
    # Stella the starfish, with letter bubbles
    sx0, sy0 = cx, 360
    b.append(f'<path d="{star_path(sx0 + 6, sy0 + 10, 150, 74)}" fill="{OUT}" opacity="0.25"/>')
    b.append(f'<path d="{star_path(sx0, sy0, 150, 74)}" fill="{ORANGE}" stroke="{OUT}" stroke-width="9" stroke-linejoin="round"/>')
    for dx in (-30, 30):
        b.append(f'<circle cx="{sx0 + dx}" cy="{sy0 - 8}" r="19" fill="{WHITE}" stroke="{OUT}" stroke-width="6"/>')
        b.append(f'<circle cx="{sx0 + dx + 3}" cy="{sy0 - 5}" r="10" fill="{OUT}"/>')
        b.append(f'<circle cx="{sx0 + dx + 6}" cy="{sy0 - 9}" r="3.5" fill="{WHITE}"/>')
        b.append(f'<circle cx="{sx0 + dx * 1.6}" cy="{sy0 + 24}" r="11" fill="{PINK}" opacity="0.8"/>')
    b.append(f'<path d="M {sx0 - 26} {sy0 + 26} Q {sx0} {sy0 + 58} {sx0 + 26} {sy0 + 26} Z" fill="{RED}" stroke="{OUT}" '
             f'stroke-width="6" stroke-linejoin="round"/>')
    for i, (dx, dy, letter, col) in enumerate([(-300, -40, "A", PINK), (-250, 110, "b", LIME), (250, -60, "C", YELLOW),
                                                (310, 90, "d", SKY)]):
        bx, by = sx0 + dx, sy0 + dy
        b.append(f'<circle cx="{bx}" cy="{by}" r="48" fill="{col}" stroke="{OUT}" stroke-width="7"/>')
        b.append(f'<circle cx="{bx - 18}" cy="{by - 20}" r="9" fill="{WHITE}" opacity="0.8"/>')
        b.append(f'<text x="{bx}" y="{by + 20}" font-family="Andika" font-weight="bold" font-size="58" text-anchor="middle" '
                 f'fill="{OUT}">{letter}</text>')
    # the try button
    r = (th - 24) / 2
    b.append(f'<rect x="{tx + 4}" y="{ty + 20}" width="{tw - 8}" height="{th - 24}" rx="{r}" fill="{shade(GREEN, 0.7)}" '
             f'stroke="{OUT}" stroke-width="8"/>')
    b.append(f'<rect x="{tx + 4}" y="{ty + 6}" width="{tw - 8}" height="{th - 24}" rx="{r}" fill="{GREEN}" stroke="{OUT}" stroke-width="8"/>')
    b.append(highlight(tx + 50, ty + 20, tx + tw - 50, GREEN, 8))
    b.append(f'<text x="{tx + tw / 2}" y="{ty + 76}" font-family="Comfortaa" font-weight="bold" font-size="46" text-anchor="middle" '
             f'fill="{WHITE}" stroke="{OUT}" stroke-width="9" stroke-linejoin="round" paint-order="stroke">Try it!</text>')
    # the skip button
    c = sw / 2
    b.append(f'<circle cx="{sx + c}" cy="{sy + c + 4}" r="{c - 6}" fill="{shade(RED, 0.7)}" stroke="{OUT}" stroke-width="7"/>')
    b.append(f'<circle cx="{sx + c}" cy="{sy + c - 2}" r="{c - 6}" fill="{RED}" stroke="{OUT}" stroke-width="7"/>')
    xs = f"M {sx + c - 16} {sy + c - 18} L {sx + c + 16} {sy + c + 14} M {sx + c + 16} {sy + c - 18} L {sx + c - 16} {sy + c + 14}"
    b.append(f'<path d="{xs}" stroke="{OUT}" stroke-width="18" stroke-linecap="round"/>')
    b.append(f'<path d="{xs}" stroke="{WHITE}" stroke-width="8" stroke-linecap="round"/>')
    return art.svg(w, h, "\n".join(b) + "\n")


def png(svg_text, path):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg_text)
        src = f.name
    try:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["rsvg-convert", "-o", path, src], check=True)
    finally:
        os.unlink(src)


def samples():
    for folder in SAMPLE_DIRS:
        name, stem, kind, colour = PROMOTED
        png(icon(kind, colour, 110), os.path.join(folder, f"{stem}_110.png"))
        for _, stem_a, kind_a, colour_a, _ in APPS:
            png(icon(kind_a, colour_a, 82), os.path.join(folder, f"{stem_a}_82.png"))
        for w, h in FULL_AREAS:
            png(full_banner(w, h), os.path.join(folder, f"{stem}_{w}x{h}.png"))


# ---------------------------------------------------------------- layouts

def text(name, x, y, w, h, font, size, colour, align="left", **extra):
    return art.el("text", name=name, x=x, y=y, w=w, h=h, font=font, size=size, color=colour, align=align,
                  wrap=True, multiline=True, selectable=False, html=True, **extra)


def banner_symbols(right, left, bubble, sparkles):
    # The message's box, at the pulse's 1.1 times, stays inside the bubble's outline: whatever the
    # message, what it draws stays on its bubble.
    msg_w, msg_h = 110, 66
    bx, by, bw, bh, _ = BUBBLE

    def mirrored(x, w):
        return [{"frame": 1, "x": x}, {"frame": 2, "x": BANNER_W - x - w}]

    return [
        art.symbol("PromoHolder", [], frames=1),
        art.symbol("PromoBannerText", [
            text("txt", 0, 0, msg_w, msg_h, "ArialBold", 15, OUT, "center", text="<b>New!</b> A game to try"),
        ], frames=1),
        art.symbol("PromoBannerMessage", [
            art.use(name="txtHolder", symbol="PromoBannerText", x=-msg_w / 2, y=-msg_h / 2),
        ], frames=1),
        art.symbol("BannerMC", [
            art.pic(src=right.src, left=0, top=0, w=right.w, h=right.h, frames=1),
            art.pic(src=left.src, left=0, top=0, w=left.w, h=left.h, frames=2),
            art.pic(mirrored(bx, bubble.w), name="bubble", src=bubble.src, left=0, top=0, w=bubble.w,
                    h=bubble.h, y=by),
        ] + [
            art.pic(mirrored(x, pic.w), src=pic.src, left=0, top=0, w=pic.w, h=pic.h, y=y)
            for pic, x, y in sparkles
        ] + [
            art.use(name="imageMC", symbol="PromoHolder", keys=[{"frame": 1, "x": 21, "y": 21},
                                                                {"frame": 2, "x": BANNER_W - 21 - 82}]),
            art.use(name="messageMC", symbol="PromoBannerMessage", keys=[{"frame": 1, "x": bx + bw / 2, "y": by + bh / 2},
                                                                         {"frame": 2, "x": BANNER_W - bx - bw / 2}]),
        ], frames=2, stops=(1,)),
    ]


def tile_symbol(card):
    return art.symbol("AppMC", [
        art.pic(name="card", src=card.src, left=0, top=0, w=card.w, h=card.h),
        art.use(name="imageMC", symbol="PromoHolder", x=11, y=11),
        text("txtName", 106, 30, 200, 80, "ArialBold", 24, OUT, text="App"),
    ], frames=1)


def applist_symbol(name, frames, tab_x, tab_w):
    """frames: per layout frame, (background, header, stage width); the header's pieces keep their
    places on both frames (the code moves the landscape list's tab and close button on the wide
    layout). tab_x, tab_w: the tab on the first frame."""
    kids = []
    for i, (bg, head, _) in enumerate(frames, start=1):
        kids.append(art.pic(name="bg", src=bg.src, left=0, top=0, w=bg.w, h=bg.h, frames=i))
    for i, (bg, head, _) in enumerate(frames, start=1):
        kids.append(art.pic(name="headerBG", src=head.src, left=0, top=0, w=head.w, h=head.h, frames=i))
    _, _, sw = frames[0]
    kids += [
        art.use(name="imageMC", symbol="PromoHolder", x=34, y=34),
        text("txtAppName", 176, 22, min(560, sw - 300), 58, "AvenirBlack", 40, shade(PURPLE, 0.7), text="App"),
        text("txtMessage", 178, 80, min(460, sw - 320), 92, "ArialRegular", 23, OUT, text="Message"),
        art.use(name="promotedBtn", symbol="PromoGetBtn", x=176, y=176),
        art.use(name="closeBtn", symbol="PromoCloseBtn", x=sw - 102, y=16),
        text("txtTab", tab_x, 203, tab_w, 44, "AvenirBlack", 28, WHITE, "center", text="More apps"),  # centred on the tab
    ]
    return art.symbol(name, kids, frames=2, stops=(1,))


def main():
    right, left = banner(False), banner(True)
    card = tile()
    close, get = close_button(), get_button()
    deep = shade(PURPLE, 0.78)
    sizes = {"": (1024, 768), "_wide": (1280, 800), "_portrait": (768, 1024), "_portrait_wide": (800, 1280)}
    bgs = {k: pattern_bg(f"bg{k}.svg", w, h, deep) for k, (w, h) in sizes.items()}
    # the tab's right edge 24 pixels inside the 4:3 stage; on the wide stage it sits 256 further right
    heads = {"": header_bg("header.svg", 1024, 600), "_wide": header_bg("header_wide.svg", 1280, 856),
             "_portrait": header_bg("header_portrait.svg", 768, 424, 320),
             "_portrait_wide": header_bg("header_portrait_wide.svg", 800, 424, 320)}
    symbols = banner_symbols(right, left, banner_bubble(), banner_sparkles())
    symbols.append(tile_symbol(card))
    symbols.append(art.symbol("PromoCloseBtn", [art.pic(src=close.src, left=0, top=0, w=close.w, h=close.h)], frames=1))
    symbols.append(art.symbol("PromoGetBtn", [
        art.pic(src=get.src, left=0, top=0, w=get.w, h=get.h),
        art.el("text", x=66, y=11, w=150, h=44, font="ArialBold", size=30, color=WHITE, align="center",
               selectable=False, text="Get it!"),
    ], frames=1))
    symbols.append(applist_symbol("AppListMC", [(bgs[""], heads[""], 1024), (bgs["_wide"], heads["_wide"], 1280)],
                                  600, 400))
    # The portrait list moves nothing on the wide layout, whose stage is 32 pixels wider.
    symbols.append(applist_symbol("AppListMC_portrait", [(bgs["_portrait"], heads["_portrait"], 768),
                                                         (bgs["_portrait_wide"], heads["_portrait_wide"], 800)],
                                  424, 320))
    art.write_layouts("promo.xml", symbols, SCRIPT)
    samples()


if __name__ == "__main__":
    main()
