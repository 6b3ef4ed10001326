#!/usr/bin/python3
"""Makes the scene transition curtain and the hint arrow: the door pictures' pieces in
assets/pic/doors/, their layout symbols and the arrow's in assets/layouts/doors.xml, the curtain
tables assets/xml/doors.xml and doors_TV.xml, and the hint tables assets/xml/hints.xml and
hints_TV.xml.

Three transitions per layout, each a whole closed picture cut into pieces (every piece shows its
window of the same drawing, so the closed curtain is one picture):
- "DoorsTheatre": red stage curtains from the left and the right, and a gold valance from the top;
- "DoorsShutters": eight rainbow shutters, from the top and the bottom in turn;
- "DoorsBlocks": four tinted blocks from the corners around a smiling sun.
A door picture's symbol holds one child, its pieces "clip0", "clip1", ..., drawn at their closed
places; the table gives each piece's open and closed place. The 4:3 pictures end in "_TV".

The arrow ("HintArrow", its child "sipka") points down with its tip on its origin; a hint's rotation
turns it about the tip. "HintPreview" and "HintPreview_TV" show the hint tables' arrows over the main
menu, for the layout preview.

Run from anywhere: tools/art/make-curtain.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402
from artkit import star_path  # noqa: E402
from artkit import f1, pic, use  # noqa: E402
from palette import (BLUE, CREAM, GOLD, GREEN, LIME, ORANGE, OUTLINE, PINK, PURPLE, RED, SKY,  # noqa: E402
                     TINTS, WHITE, YELLOW, BLUSH, MOUTH, shade)

SCRIPT = "make-curtain.py"
PICS = art.Pictures("doors")
OUT = OUTLINE
W_ = 8  # outline of the big shapes
LAYOUTS = {"": (1280, 800), "_TV": (1024, 768)}
GAP = 24  # how far outside the screen a piece waits when open


def st(fill, width=W_):
    return art.st(fill, width)


def window(name, drawing, x, y, w, h):
    """A piece: its window (x, y, w, h) of the closed drawing, which is sw x sh."""
    body = f'<svg x="0" y="0" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">\n{drawing}</svg>\n'
    return PICS.svg(name, w, h, body)


def face(cx, cy, r):
    """Eyes with a highlight, rosy cheeks and a wide smile on a round shape of radius r."""
    e = r * 0.3
    out = []
    for dx in (-e, e):
        out.append(f'<ellipse cx="{f1(cx + dx)}" cy="{f1(cy - r * 0.12)}" rx="{f1(r * 0.1)}" ry="{f1(r * 0.13)}" '
                   f'fill="{OUT}"/>')
        out.append(f'<circle cx="{f1(cx + dx + r * 0.035)}" cy="{f1(cy - r * 0.17)}" r="{f1(r * 0.04)}" fill="{WHITE}"/>')
        out.append(f'<ellipse cx="{f1(cx + dx * 1.55)}" cy="{f1(cy + r * 0.14)}" rx="{f1(r * 0.11)}" '
                   f'ry="{f1(r * 0.07)}" fill="{BLUSH}"/>')
    out.append(f'<path d="M {f1(cx - r * 0.3)} {f1(cy + r * 0.15)} Q {f1(cx)} {f1(cy + r * 0.55)} '
               f'{f1(cx + r * 0.3)} {f1(cy + r * 0.15)} Z" fill="{MOUTH}" stroke="{OUT}" stroke-width="6" '
               f'stroke-linejoin="round"/>')
    return "\n".join(out)


# ---------------------------------------------------------------- the theatre curtains

def theatre(sfx, sw, sh):
    half = sw // 2
    val_h = 118
    b = [f'<rect x="0" y="0" width="{sw}" height="{sh}" fill="{RED}"/>']
    fold = 64
    for k in range(sw // fold + 1):
        x = k * fold
        b.append(f'<rect x="{x + 18}" y="0" width="26" height="{sh}" fill="{shade(RED, 0.84)}"/>')
        b.append(f'<rect x="{x + 6}" y="0" width="7" height="{sh}" rx="3.5" fill="{shade(RED, 1.18)}"/>')
    # the hem and its gold fringe
    b.append(f'<rect x="-10" y="{sh - 86}" width="{sw + 20}" height="30" {st(GOLD, 6)}/>')
    for k in range(sw // 32 + 1):
        x = 16 + k * 32
        b.append(f'<rect x="{x - 9}" y="{sh - 58}" width="18" height="44" rx="9" {st(YELLOW, 5)}/>')
    # the middle seam and a smiling star across it
    b.append(f'<path d="M {half} 0 L {half} {sh}" stroke="{OUT}" stroke-width="{W_}"/>')
    cy = sh * 0.5 + 10
    b.append(f'<path d="{star_path(half + 8, cy + 10, 150, 72)}" fill="{OUT}" opacity="0.25" stroke="{OUT}" '
             f'stroke-width="10" stroke-linejoin="round"/>')
    b.append(f'<path d="{star_path(half, cy, 150, 72)}" {st(YELLOW, 10)}/>')
    b.append(face(half, cy + 8, 70))
    drawing = "\n".join(b) + "\n"
    pieces = [
        (window(f"theatre_left{sfx}.svg", drawing, 0, 0, half + 4, sh), (-(half + 4) - GAP, 0), (0, 0)),
        (window(f"theatre_right{sfx}.svg", drawing, half, 0, sw - half, sh), (sw + GAP, 0), (half, 0)),
    ]
    # the valance: a gold band with a scalloped edge and little stars
    n = sw // 80
    step = sw / n
    d = f"M -10 -10 L {sw + 10} -10 L {sw + 10} {val_h - 30}"
    for k in range(n, 0, -1):
        x0, x1 = k * step, (k - 1) * step
        d += f" Q {f1((x0 + x1) / 2)} {val_h + 8} {f1(x1)} {val_h - 30}"
    d += f" L -10 {val_h - 30} Z"
    v = [f'<path d="{d}" transform="translate(5 7)" fill="{OUT}" opacity="0.25"/>',
         f'<path d="{d}" {st(GOLD)}/>',
         f'<rect x="-10" y="{val_h - 62}" width="{sw + 20}" height="12" fill="{shade(GOLD, 0.85)}"/>']
    for k in range(n):
        x = (k + 0.5) * step
        v.append(f'<path d="{star_path(x, 30, 17, 8)}" {st(WHITE if k % 2 else CREAM, 4)}/>')
    pieces.append((PICS.svg(f"theatre_top{sfx}.svg", sw, val_h + 20, "\n".join(v) + "\n"), (0, -(val_h + 20) - GAP),
                   (0, 0)))
    return "DoorsTheatre" + sfx, pieces


# ---------------------------------------------------------------- the rainbow shutters

def cloud(cx, cy, s):
    parts = [(cx - 50 * s, cy + 8 * s, 36 * s), (cx, cy - 14 * s, 50 * s), (cx + 52 * s, cy + 6 * s, 38 * s)]
    base = f'<rect x="{f1(cx - 86 * s)}" y="{f1(cy + 4 * s)}" width="{f1(172 * s)}" height="{f1(42 * s)}" rx="{f1(21 * s)}"'
    out = [f'<circle cx="{f1(x)}" cy="{f1(y)}" r="{f1(r + 4)}" fill="{OUT}" stroke="{OUT}" stroke-width="{2 * W_}"/>'
           for x, y, r in parts]
    out.append(base + f' fill="{OUT}" stroke="{OUT}" stroke-width="{2 * W_}"/>')
    out += [f'<circle cx="{f1(x)}" cy="{f1(y)}" r="{f1(r + 4)}" fill="{WHITE}"/>' for x, y, r in parts]
    out.append(base + f' fill="{WHITE}"/>')
    return "\n".join(out)


def shutters(sfx, sw, sh):
    b = [f'<rect x="0" y="0" width="{sw}" height="{sh}" fill="{TINTS[6]}"/>']
    for j in range(sh // 70 + 1):
        for i in range(sw // 70 + 1):
            x = 35 + i * 70 + (35 if j % 2 else 0)
            b.append(f'<circle cx="{x}" cy="{35 + j * 70}" r="7" fill="{shade(TINTS[6], 0.93)}"/>')
    cx, cy = sw / 2, sh + 40
    r = sw * 0.46
    for k, col in enumerate([RED, ORANGE, YELLOW, GREEN, SKY, PURPLE]):
        rr = r - k * 52
        b.append(f'<path d="M {f1(cx - rr)} {f1(cy)} A {f1(rr)} {f1(rr)} 0 0 1 {f1(cx + rr)} {f1(cy)} Z" {st(col)}/>')
    rr = r - 6 * 52
    b.append(f'<path d="M {f1(cx - rr)} {f1(cy)} A {f1(rr)} {f1(rr)} 0 0 1 {f1(cx + rr)} {f1(cy)} Z" '
             f'{st(TINTS[6])}/>')
    b.append(cloud(cx - r + 10, sh - 90, 1.3))
    b.append(cloud(cx + r - 10, sh - 90, 1.3))
    # a sun with a face in the top corner
    sx, sy = sw * 0.14, sh * 0.2
    for k in range(10):
        a = math.radians(k * 36)
        b.append(f'<path d="M {f1(sx + 96 * math.cos(a))} {f1(sy + 96 * math.sin(a))} '
                 f'L {f1(sx + 128 * math.cos(a))} {f1(sy + 128 * math.sin(a))}" stroke="{GOLD}" stroke-width="16" '
                 f'stroke-linecap="round"/>')
    b.append(f'<circle cx="{f1(sx)}" cy="{f1(sy)}" r="80" {st(YELLOW)}/>')
    b.append(face(sx, sy, 70))
    n = 8
    slat = sw // n
    for i in range(1, n):
        b.append(f'<path d="M {i * slat} 0 L {i * slat} {sh}" stroke="{OUT}" stroke-width="6"/>')
    drawing = "\n".join(b) + "\n"
    pieces = []
    for i in range(n):
        w = slat + (4 if i < n - 1 else sw - n * slat)
        p = window(f"shutter{i}{sfx}.svg", drawing, i * slat, 0, w, sh)
        start = (i * slat, -sh - GAP) if i % 2 == 0 else (i * slat, sh + GAP)
        pieces.append((p, start, (i * slat, 0)))
    return "DoorsShutters" + sfx, pieces


# ---------------------------------------------------------------- the four blocks

def heart(cx, cy, s):
    return (f"M {f1(cx)} {f1(cy + 0.9 * s)} C {f1(cx - 1.3 * s)} {f1(cy + 0.1 * s)} {f1(cx - 1.1 * s)} "
            f"{f1(cy - 0.9 * s)} {f1(cx)} {f1(cy - 0.35 * s)} C {f1(cx + 1.1 * s)} {f1(cy - 0.9 * s)} "
            f"{f1(cx + 1.3 * s)} {f1(cy + 0.1 * s)} {f1(cx)} {f1(cy + 0.9 * s)} Z")


def blocks(sfx, sw, sh):
    hw, hh = sw // 2, sh // 2
    quads = [(0, 0, TINTS[0], "dots"), (hw, 0, TINTS[2], "stars"), (0, hh, TINTS[3], "hearts"),
             (hw, hh, TINTS[8], "dots")]
    b = []
    for x0, y0, tint, pattern in quads:
        b.append(f'<rect x="{x0}" y="{y0}" width="{hw}" height="{hh}" fill="{tint}"/>')
        mark = shade(tint, 0.92)
        for j in range(hh // 80 + 1):
            for i in range(hw // 80 + 1):
                x = x0 + 40 + i * 80 + (40 if j % 2 else 0)
                y = y0 + 40 + j * 80
                if pattern == "dots":
                    b.append(f'<circle cx="{x}" cy="{y}" r="11" fill="{mark}"/>')
                elif pattern == "stars":
                    b.append(f'<path d="{star_path(x, y, 16, 7)}" fill="{mark}"/>')
                else:
                    b.append(f'<path d="{heart(x, y, 14)}" fill="{mark}"/>')
    # a big smiling sun over the middle, with rays in the brights
    cx, cy = hw, hh
    for k, col in enumerate([RED, ORANGE, YELLOW, LIME, SKY, BLUE, PURPLE, PINK] * 2):
        a = math.radians(k * 22.5)
        b.append(f'<path d="M {f1(cx + 170 * math.cos(a))} {f1(cy + 170 * math.sin(a))} '
                 f'L {f1(cx + 232 * math.cos(a))} {f1(cy + 232 * math.sin(a))}" stroke="{OUT}" stroke-width="30" '
                 f'stroke-linecap="round"/>')
        b.append(f'<path d="M {f1(cx + 170 * math.cos(a))} {f1(cy + 170 * math.sin(a))} '
                 f'L {f1(cx + 232 * math.cos(a))} {f1(cy + 232 * math.sin(a))}" stroke="{col}" stroke-width="16" '
                 f'stroke-linecap="round"/>')
    b.append(f'<circle cx="{cx + 7}" cy="{cy + 9}" r="150" fill="{OUT}" opacity="0.25"/>')
    b.append(f'<circle cx="{cx}" cy="{cy}" r="150" {st(YELLOW, 10)}/>')
    b.append(face(cx, cy, 130))
    b.append(f'<path d="M {hw} 0 L {hw} {sh} M 0 {hh} L {sw} {hh}" stroke="{OUT}" stroke-width="{W_}"/>')
    drawing = "\n".join(b) + "\n"
    pieces = []
    for k, (x0, y0, _, _) in enumerate(quads):
        w = hw + 4 if x0 == 0 else sw - hw
        h = hh + 4 if y0 == 0 else sh - hh
        p = window(f"block{k}{sfx}.svg", drawing, x0, y0, w, h)
        start = (-w - GAP if x0 == 0 else sw + GAP, -h - GAP if y0 == 0 else sh + GAP)
        pieces.append((p, start, (x0, y0)))
    return "DoorsBlocks" + sfx, pieces


# ---------------------------------------------------------------- the hint arrow

ARROW_W, ARROW_H, TIP_PAD = 140, 172, 10


def arrow():
    c = ARROW_W / 2
    tip = ARROW_H - TIP_PAD
    d = (f"M {c - 24} 14 Q {c - 24} 6 {c - 16} 6 L {c + 16} 6 Q {c + 24} 6 {c + 24} 14 L {c + 24} {tip - 74} "
         f"L {c + 54} {tip - 74} Q {c + 64} {tip - 74} {c + 57} {tip - 64} L {c + 8} {tip - 6} "
         f"Q {c} {tip + 2} {c - 8} {tip - 6} L {c - 57} {tip - 64} Q {c - 64} {tip - 74} {c - 54} {tip - 74} "
         f"L {c - 24} {tip - 74} Z")
    body = (f'<path d="{d}" transform="translate(5 6)" fill="{OUT}" opacity="0.25"/>\n'
            f'<path d="{d}" {st(ORANGE)}/>\n'
            f'<path d="M {c - 10} 22 L {c - 10} {tip - 88}" stroke="{shade(ORANGE, 1.35)}" stroke-width="8" '
            f'stroke-linecap="round"/>\n')
    return PICS.svg("arrow.svg", ARROW_W, ARROW_H, body)


# ---------------------------------------------------------------- tables

def doors_table(sfx, transitions):
    out = [art.header(SCRIPT), "<doors>"]
    for name, pieces in transitions:
        out.append(f"  <predel><soubor>{name}</soubor><pocetClipu>{len(pieces)}</pocetClipu><clipy>")
        for _, (sx, sy), (cx, cy) in pieces:
            out.append(f'    <clip startX="{sx}" startY="{sy}" cilX="{cx}" cilY="{cy}"/>')
        out.append("  </clipy></predel>")
    out.append("</doors>")
    art.write(os.path.join(art.XML_DIR, f"doors{sfx}.xml"), "\n".join(out) + "\n")


# moments the hints could mark: the play button, the records button, the settings button of the menu
HINTS = {
    "": [("menuPlay", 640, 288, 0, 1, 1), ("menuRecords", 405, 306, 0, 0.8, 1), ("menuSett", 1196, 134, 180, 0.7, 0)],
    "_TV": [("menuPlay", 512, 282, 0, 1, 1), ("menuRecords", 287, 300, 0, 0.8, 1), ("menuSett", 956, 128, 180, 0.7, 0)],
}


def hints_table(sfx):
    out = [art.header(SCRIPT), "<hints>"]
    for event, x, y, rot, scale, anim in HINTS[sfx]:
        out.append(f'  <hint sX="{x}" sY="{y}" rotace="{rot}" scale="{scale}" anim="{anim}"><event>{event}</event></hint>')
    out.append("</hints>")
    art.write(os.path.join(art.XML_DIR, f"hints{sfx}.xml"), "\n".join(out) + "\n")


def main():
    symbols = []
    for sfx, (sw, sh) in LAYOUTS.items():
        transitions = [theatre(sfx, sw, sh), shutters(sfx, sw, sh), blocks(sfx, sw, sh)]
        for name, pieces in transitions:
            symbols.append(art.symbol(name, [use(name="pieces", symbol=name + "Pieces")], 1))
            symbols.append(art.symbol(name + "Pieces", [
                pic(name=f"clip{i}", src=p.src, left=0, top=0, w=p.w, h=p.h, x=cx, y=cy)
                for i, (p, _, (cx, cy)) in enumerate(pieces)], 1))
        doors_table(sfx, transitions)
        hints_table(sfx)
    a = arrow()
    symbols.append(art.symbol("HintSipka", [pic(src=a.src, left=-ARROW_W / 2, top=-(ARROW_H - TIP_PAD),
                                                 w=a.w, h=a.h)], 1))
    symbols.append(art.symbol("HintArrow", [use(name="sipka", symbol="HintSipka")], 1))
    # for the layout preview only: the hints of each table over the main menu they point at
    for sfx in LAYOUTS:
        symbols.append(art.symbol("HintPreview" + sfx, [use(symbol="Menu" + sfx)] + [
            use(symbol="HintArrow", x=x, y=y, rotation=rot, scale=scale)
            for _, x, y, rot, scale, _ in HINTS[sfx]], 1))
    art.write_layouts("doors.xml", symbols, SCRIPT)


if __name__ == "__main__":
    main()
