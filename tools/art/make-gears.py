#!/usr/bin/python3
"""Makes the word gears' art: the eleven large and eleven small gear pictures and the label plate
(PNG in assets/pic/gears/, drawn as SVG in tools/art/src/gears/ and rendered with rsvg-convert),
and the layout symbols "Osa" (the axle pin) and "Repro" (the loudspeaker) in
assets/layouts/gears.xml with their SVG pieces in assets/pic/gears/.

Chunky toy gears in the brights, a cream hub with room for the word on the small gears, a hole in
the large gears for the axle to show through once placed. Run from anywhere:
tools/art/make-gears.py
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import (BLUE, CREAM, GOLD, GREEN, GREY, LIME, NAVY, ORANGE, OUTLINE, PINK, PURPLE,  # noqa: E402
                     RED, SILVER, SKY, TEAL, WHITE, YELLOW, shade)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PIC_DIR = os.path.join(ROOT, "assets", "pic", "gears")
SRC_DIR = os.path.join(ROOT, "tools", "art", "src", "gears")
LAYOUT = os.path.join(ROOT, "assets", "layouts", "gears.xml")
O = OUTLINE

# typ 1..11: colour, teeth and large radius (the large gears differ in size like real gear trains)
TYPES = [
    (RED, 10, 84), (ORANGE, 12, 92), (YELLOW, 9, 78), (LIME, 11, 88), (GREEN, 13, 98), (TEAL, 10, 82),
    (SKY, 12, 94), (BLUE, 14, 102), (PURPLE, 9, 80), (PINK, 11, 90), (GOLD, 12, 96),
]
SMALL_R = 52


def write(path, w, h, body):
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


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
    with open(LAYOUT, "w") as f:
        f.write('<!-- Made by tools/art/make-gears.py; edit the script, not this file. -->\n<layouts>\n'
                '  <symbol name="Osa">\n'
                '    <pic src="gears/axle.svg" left="-20" top="-20"/>\n'
                '  </symbol>\n\n'
                '  <!-- frame 1: rest; frame 2: speaking, with sound waves -->\n'
                '  <symbol name="Repro" frames="2">\n'
                '    <stop frame="1"/>\n'
                '    <pic frames="2" src="gears/speaker_waves.svg" left="-75" top="-48"/>\n'
                '    <pic src="gears/speaker.svg" left="-48" top="-48"/>\n'
                '  </symbol>\n'
                '</layouts>\n')


if __name__ == "__main__":
    main()
