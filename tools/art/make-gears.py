#!/usr/bin/python3
"""Makes the word gears' art: the eleven large and eleven small gear pictures and the label plate
(PNG in assets/pic/gears/, drawn as SVG in tools/art/src/gears/ and rendered with rsvg-convert),
and the layout symbols "Osa" (the axle pin) and "Repro" (the loudspeaker) in
assets/layouts/gears.xml with their SVG pieces in assets/pic/gears/; for the game, the ten scenes
of both gear layout files (assets/xml/gears.xml, gears_TV.xml), their twenty background pictures
"hra5Back<k>[_TV].jpg" drawn from the same scene data, and the game's symbol "Gears" in
assets/layouts/gearsgame.xml.

Chunky toy gears in the brights, a cream hub with room for the word on the small gears, a hole in
the large gears for the axle to show through once placed. Run from anywhere:
tools/art/make-gears.py
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402
from artkit import pic, symbol, use  # noqa: E402
from palette import (BLUE, CREAM, GOLD, GREEN, GREY, LIME, NAVY, ORANGE, OUTLINE, PINK, PURPLE,  # noqa: E402
                     RED, SILVER, SKY, TEAL, WHITE, YELLOW, shade)

PIC_DIR = os.path.join(art.PIC_ROOT, "gears")
SRC_DIR = os.path.join(art.SRC_DIR, "gears")
# these files have their own header and a blank line between symbols
HEADER = "<!-- Made by tools/art/make-gears.py; edit the script, not this file. -->\n"
O = OUTLINE

# typ 1..11: colour, teeth and large radius (the large gears differ in size like real gear trains)
TYPES = [  # colour, teeth, radius of the large gear
    (RED, 10, 72), (ORANGE, 12, 78), (YELLOW, 9, 66), (LIME, 11, 75), (GREEN, 13, 83), (TEAL, 10, 70),
    (SKY, 12, 80), (BLUE, 14, 86), (PURPLE, 9, 68), (PINK, 11, 76), (GOLD, 12, 82),
]
SMALL_R = 52


def write(path, w, h, body):
    art.write(path, art.svg(w, h, body))


def write_layouts(name, symbols):
    art.write(os.path.join(art.LAYOUT_DIR, name), HEADER + "<layouts>\n" + "\n".join(symbols) + "\n</layouts>\n")


def render(name, w, h, body):
    src = os.path.join(SRC_DIR, name + ".svg")
    write(src, w, h, body)
    subprocess.run(["rsvg-convert", "-o", os.path.join(PIC_DIR, name + ".png"), src], check=True)


def gear_path(cx, cy, r, teeth, depth):
    """A rounded gear outline: teeth as soft bumps of the given depth outside radius r - depth."""
    pts = []
    steps = teeth * 8
    for i in range(steps + 1):
        a = 2 * math.pi * i / steps
        ph = (i % 8) / 8
        # flat-topped tooth: up for 3/8, down for 3/8, ramps between
        if ph < 0.125:
            k = ph / 0.125
        elif ph < 0.5:
            k = 1
        elif ph < 0.625:
            k = 1 - (ph - 0.5) / 0.125
        else:
            k = 0
        rr = r - depth + depth * k
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def gear_svg(colour, teeth, r, hub, hole):
    pad = 8
    size = int(2 * (r + pad))
    c = size / 2
    depth = max(10, r * 0.2)
    d = gear_path(c, c, r, teeth, depth)
    body = (f'<path d="{d}" transform="translate(4,5)" fill="{O}" opacity="0.25"/>\n'
            f'<path d="{d}" fill="{colour}" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'<circle cx="{c}" cy="{c}" r="{r - depth - 8:.1f}" fill="none" stroke="{shade(colour, 0.85)}" '
            f'stroke-width="7"/>\n')
    if hub:
        body += f'<circle cx="{c}" cy="{c}" r="{hub}" fill="{CREAM}" stroke="{O}" stroke-width="5"/>\n'
    if hole:
        inner = r - depth - 14
        for i in range(5):  # round windows between the spokes
            a = 2 * math.pi * i / 5 - math.pi / 2
            hx, hy = c + inner * 0.55 * math.cos(a), c + inner * 0.55 * math.sin(a)
            body += (f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="{inner * 0.22:.1f}" fill="{shade(colour, 0.7)}" '
                     f'stroke="{O}" stroke-width="4"/>\n')
        body += (f'<circle cx="{c}" cy="{c}" r="{hole + 7}" fill="{shade(colour, 1.35)}" stroke="{O}" '
                 f'stroke-width="5"/>\n'
                 f'<circle cx="{c}" cy="{c}" r="{hole}" fill="{O}"/>\n')
    body += (f'<path d="M{c - r * 0.55:.1f},{c - r * 0.62:.1f} A{r * 0.8:.1f},{r * 0.8:.1f} 0 0 1 '
             f'{c + r * 0.1:.1f},{c - r * 0.82:.1f}" fill="none" stroke="{WHITE}" stroke-width="6" '
             f'stroke-linecap="round" opacity="0.55"/>\n')
    return size, body


def main():
    os.makedirs(PIC_DIR, exist_ok=True)
    os.makedirs(SRC_DIR, exist_ok=True)
    for i, (colour, teeth, r) in enumerate(TYPES, start=1):
        size, body = gear_svg(colour, teeth, r, hub=0, hole=11)
        render(f"hra5Kolo{i}", size, size, body)
        size, body = gear_svg(colour, max(8, teeth - 2), SMALL_R, hub=39, hole=0)
        render(f"hra5KoloMale{i}", size, size, body)
    # the label plate: a cream pill that carries the word of a dragged gear
    render("hra5TextBack", 136, 56,
           f'<rect x="7" y="8" width="124" height="44" rx="22" fill="{O}" opacity="0.25"/>\n'
           f'<rect x="4" y="4" width="124" height="44" rx="22" fill="{WHITE}" stroke="{O}" stroke-width="5"/>\n')

    # axle pin: a silver bolt
    write(os.path.join(PIC_DIR, "axle.svg"), 40, 40,
          f'<circle cx="21" cy="22" r="15" fill="{O}" opacity="0.25"/>\n'
          f'<circle cx="20" cy="20" r="15" fill="{SILVER}" stroke="{O}" stroke-width="5"/>\n'
          f'<circle cx="20" cy="20" r="6" fill="{GREY}" stroke="{O}" stroke-width="3"/>\n')
    # loudspeaker: a round navy box with a speaker cone and a "tap me" play mark
    write(os.path.join(PIC_DIR, "speaker.svg"), 96, 96,
          f'<circle cx="51" cy="52" r="40" fill="{O}" opacity="0.25"/>\n'
          f'<circle cx="48" cy="48" r="40" fill="{NAVY}" stroke="{O}" stroke-width="6"/>\n'
          f'<circle cx="48" cy="48" r="28" fill="{SKY}" stroke="{O}" stroke-width="5"/>\n'
          f'<circle cx="48" cy="48" r="15" fill="{shade(SKY, 0.75)}" stroke="{O}" stroke-width="4"/>\n'
          f'<circle cx="48" cy="48" r="6" fill="{O}"/>\n'
          f'<path d="M28,30 A26,26 0 0 1 44,22" fill="none" stroke="{WHITE}" stroke-width="5" '
          f'stroke-linecap="round" opacity="0.7"/>\n')
    write(os.path.join(PIC_DIR, "speaker_waves.svg"), 150, 96,
          f'<path d="M112,28 A30,30 0 0 1 112,68" fill="none" stroke="{YELLOW}" stroke-width="7" '
          f'stroke-linecap="round"/>\n'
          f'<path d="M126,16 A46,46 0 0 1 126,80" fill="none" stroke="{YELLOW}" stroke-width="7" '
          f'stroke-linecap="round"/>\n'
          f'<path d="M38,28 A30,30 0 0 0 38,68" fill="none" stroke="{YELLOW}" stroke-width="7" '
          f'stroke-linecap="round"/>\n'
          f'<path d="M24,16 A46,46 0 0 0 24,80" fill="none" stroke="{YELLOW}" stroke-width="7" '
          f'stroke-linecap="round"/>\n')
    write_layouts("gears.xml", [
        symbol("Osa", [pic(src="gears/axle.svg", left=-20, top=-20)]),
        "\n  <!-- frame 1: rest; frame 2: speaking, with sound waves -->\n" + symbol("Repro", [
            pic(frames=2, src="gears/speaker_waves.svg", left=-75, top=-48),
            pic(src="gears/speaker.svg", left=-48, top=-48)], 2, stops=(1,))])



# ---------------------------------------------------------------- the game: scenes, backgrounds, layout
import random  # noqa: E402

XML_DIR = art.XML_DIR
BACK_TINTS = ["#DCF4FC", "#EAF9DE", "#FFF6CC", "#FFE2EF", "#EADFFF", "#D7F5F2", "#FFEBD1", "#DDE9FF",
              "#FFE1E2", "#D9F2E5"]
# The board (x 58..966, y 70..570 of the 1024 by 800 design) holds a 5 x 3 grid of axles far enough
# apart that neighbouring large gears only mesh at their teeth, and far enough from the board's
# corners that no gear reaches a corner screw; the tray holds the small gears in two staggered rows
# inside its rim, so no two of them overlap.
GRID_X = [172 + c * 170 for c in range(5)]
GRID_Y = [172, 320, 468]
SCREW_INSET = 28  # a corner screw's centre from the board's corner, in x and in y
TRAY_TOP = 596
TRAY_X0, TRAY_X1, TRAY_Y = 75, 949, (662, 739)
GEAR_COUNTS = [11, 9] + [8 + k % 4 for k in range(2, 10)]


def axles(rng, n):
    """n axle places of the grid, spread over its columns, in reading order."""
    cells = [(c, r) for r in range(3) for c in range(5)]
    rng.shuffle(cells)
    taken, per_col = [], [0] * 5
    while len(taken) < n:
        cell = min((t for t in cells if t not in taken), key=lambda t: per_col[t[0]])
        taken.append(cell)
        per_col[cell[0]] += 1
    return [(GRID_X[c] + rng.randint(-6, 6), GRID_Y[r] + rng.randint(-6, 6))
            for c, r in sorted(taken, key=lambda t: (t[1], t[0]))]


def tray(rng, n):
    """n tray places, evenly along the tray, alternating between its two rows, in random order."""
    places = [(int(TRAY_X0 + i * (TRAY_X1 - TRAY_X0) / (n - 1)), TRAY_Y[i % 2]) for i in range(n)]
    rng.shuffle(places)
    return places


def scenes():
    rng = random.Random(5)
    out = []
    for n in GEAR_COUNTS:
        s = []
        for (x, y), (x1, y1) in zip(axles(rng, n), tray(rng, n)):
            s.append((x, y, x1, y1, rng.randint(1, 11), rng.choice([-1, 1]), rng.choice([1, 1.6])))
        out.append(s)
    return out


def write_xml(name, data, ys):
    lines = ["<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<databaze>"]
    for s in data:
        lines.append("  <scena>")
        for (x, y, x1, y1, typ, smer, ry) in s:
            lines.append(f"    <polozka><sX>{x}</sX><sY>{ys(y)}</sY><sX1>{x1}</sX1><sY1>{ys(y1)}</sY1>"
                         f"<typ>{typ}</typ><smer>{smer}</smer><rychlost>{ry:g}</rychlost></polozka>")
        lines.append("  </scena>")
    lines.append("</databaze>")
    with open(os.path.join(XML_DIR, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def background(k, scene, w, h, dx, ys):
    tint = BACK_TINTS[k]
    dark = shade(tint, 0.9)
    tray_top = ys(TRAY_TOP)
    b = [f'<rect width="{w}" height="{h}" fill="{tint}"/>']
    for i in range(0, w + 80, 80):  # soft dots pattern
        for j in range(0, h, 80):
            b.append(f'<circle cx="{i + (j // 80 % 2) * 40}" cy="{j + 20}" r="9" fill="{dark}"/>')
    # the machine board
    b.append(f'<rect x="{dx + 58}" y="{ys(70)}" width="{908}" height="{ys(540) - ys(70) + 30}" rx="44" '
             f'fill="{O}" opacity="0.25" transform="translate(6,8)"/>')
    b.append(f'<rect x="{dx + 58}" y="{ys(70)}" width="{908}" height="{ys(540) - ys(70) + 30}" rx="44" '
             f'fill="{SILVER}" stroke="{O}" stroke-width="8"/>')
    top, bottom = ys(70), ys(540) + 30  # the board's edges, as drawn above
    for bx, by in ((dx + 58 + SCREW_INSET, top + SCREW_INSET), (dx + 966 - SCREW_INSET, top + SCREW_INSET),
                   (dx + 58 + SCREW_INSET, bottom - SCREW_INSET), (dx + 966 - SCREW_INSET, bottom - SCREW_INSET)):
        b.append(f'<circle cx="{bx}" cy="{by}" r="10" fill="{GREY}" stroke="{O}" stroke-width="4"/>')
    # an empty axle for every gear: the gear's ghost, a mounting ring and the pin
    for (x, y, _x1, _y1, typ, _s, _r) in scene:
        cx, cy = x + dx, ys(y)
        r = TYPES[typ - 1][2]
        b.append(f'<circle cx="{cx}" cy="{cy}" r="{r - 6}" fill="{shade(SILVER, 0.93)}" stroke="{GREY}" '
                 f'stroke-width="5" stroke-dasharray="14 10" stroke-linecap="round"/>')
        b.append(f'<circle cx="{cx}" cy="{cy}" r="22" fill="{GREY}" stroke="{O}" stroke-width="5"/>')
    # the tray along the bottom
    b.append(f'<rect x="{dx + 10}" y="{tray_top}" width="{1004}" height="{h - tray_top + 40}" rx="36" '
             f'fill="#C98A5B" stroke="{O}" stroke-width="8"/>')
    b.append(f'<rect x="{dx + 30}" y="{tray_top + 16}" width="{964}" height="14" rx="7" fill="#E8A878"/>')
    src = os.path.join(SRC_DIR, f"hra5Back{k}{'' if dx else '_TV'}.svg")
    write(src, w, h, "\n".join(b) + "\n")
    png = os.path.join(SRC_DIR, "tmp.png")
    subprocess.run(["rsvg-convert", "-o", png, src], check=True)
    subprocess.run(["convert", png, "-quality", "88",
                    os.path.join(PIC_DIR, f"hra5Back{k}{'' if dx else '_TV'}.jpg")], check=True)
    os.remove(png)


def game_art():
    data = scenes()
    write_xml("gears.xml", data, lambda y: y)
    tv = lambda y: int(round(y * 0.96))  # noqa: E731
    write_xml("gears_TV.xml", data, tv)
    for k, s in enumerate(data):
        background(k, s, 1280, 800, 128, lambda y: y)
        background(k, s, 1024, 768, 0, tv)
    # score panel, win banner, highlight ring, shine
    write(os.path.join(PIC_DIR, "score_panel.svg"), 244, 76,
          f'<rect x="7" y="9" width="230" height="60" rx="30" fill="{O}" opacity="0.25"/>\n'
          f'<rect x="4" y="4" width="230" height="60" rx="30" fill="{PURPLE}" stroke="{O}" stroke-width="6"/>\n'
          f'<path d="{art.star_path(38, 35, 22, 10)}" fill="{GOLD}" stroke="{O}" stroke-width="5" '
          f'stroke-linejoin="round"/>\n')
    write(os.path.join(PIC_DIR, "win.svg"), 620, 260,
          f'<rect x="16" y="20" width="592" height="230" rx="60" fill="{O}" opacity="0.25"/>\n'
          f'<rect x="8" y="8" width="592" height="230" rx="60" fill="{YELLOW}" stroke="{O}" stroke-width="9"/>\n'
          f'<rect x="40" y="36" width="528" height="174" rx="44" fill="{CREAM}"/>\n')
    write(os.path.join(PIC_DIR, "ring.svg"), 140, 140,
          f'<circle cx="70" cy="70" r="60" fill="none" stroke="{YELLOW}" stroke-width="12"/>\n'
          f'<circle cx="70" cy="70" r="60" fill="none" stroke="{O}" stroke-width="3" opacity="0.5"/>\n')
    write(os.path.join(PIC_DIR, "shine.svg"), 1024, 60,
          f'<rect x="0" y="0" width="1024" height="60" fill="{WHITE}" opacity="0.18"/>\n')
    score = [pic(src="gears/score_panel.svg")]
    for i, name in enumerate(("sta_txt", "des_txt", "jed_txt")):
        score.append(f'<text name="{name}" x="{68 + 50 * i}" y="8" w="52" h="50" font="ArialBlack" size="35" '
                     f'color="#FFFFFF" align="center">0</text>')
    write_layouts("gearsgame.xml", [
        symbol("GearsScore", score),
        "\n" + symbol("GearsWin", [
            pic(src="gears/win.svg", x=202, y=240),
            '<text x="242" y="325" w="528" h="120" font="Junegull" size="76" color="#FF5A5F" align="center">'
            'Well done!</text>']),
        "\n  <!-- frame 1: rest; then one pulse -->\n" + symbol("GearsAktivni", [
            pic([{"frame": 5, "scale": 1.15, "tween": "easeIn"}, {"frame": 10, "scale": 1}],
                src="gears/ring.svg", left=-70, top=-70, scale=1, alpha=1, tween="easeOut")], 10, stops=(1, 10)),
        "\n  <!-- the game's pieces, drawn for the 1024 by 768 stage; its background is a picture -->\n" + symbol("Gears", [
            pic(name="lesk", src="gears/shine.svg", y=0),
            use(name="aktivniClip", symbol="GearsAktivni"),
            use(name="scoreClip", symbol="GearsScore", x=14, y=2, scale=0.85),  # above the board's corner
            pic(name="back", src="ui/back.svg", x=938, y=2, w=80, h=80),
            use(name="winClip", symbol="GearsWin")]),
    ])


if __name__ == "__main__":
    main()
    game_art()
