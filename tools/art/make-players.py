#!/usr/bin/env python3
"""Writes the pictures of the players carousel (assets/pic/players/) and of the avatar editor
(assets/pic/avataredit/) in the style of STYLE.md: backgrounds, card faces, the empty-slot
placeholder, the delete button, the red pill, the mirror frame and its glass, the group tabs and
the spider."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit as art  # noqa: E402
from palette import *  # noqa: F401,F403,E402
from palette import shade  # noqa: E402
from pieces import pill, round_button, svg, OUT  # noqa: E402



def background(w, h, tint, dot, seed):
    """A light tint with soft rounded stars and dots, one shade darker."""
    body = f'<rect width="{w}" height="{h}" fill="{tint}"/>'
    k = seed
    step = 110
    for row, y in enumerate(range(40, h + step, step)):
        for col, x in enumerate(range(40 + (row % 2) * step // 2, w + step, step)):
            k = (k * 1103515245 + 12345) & 0x7FFFFFFF
            if k % 3 == 0:
                r = 12 + k % 8
                pts = []
                for i in range(10):
                    a = math.radians(-90 + i * 36 + (k % 30))
                    rr = r if i % 2 == 0 else r * 0.5
                    pts.append(f"{x + rr * math.cos(a):.1f},{y + rr * math.sin(a):.1f}")
                body += f'<polygon points="{" ".join(pts)}" fill="{dot}" stroke="{dot}" stroke-width="5" stroke-linejoin="round"/>'
            else:
                body += f'<circle cx="{x}" cy="{y}" r="{7 + k % 6}" fill="{dot}"/>'
    # a soft hill band at the bottom
    body += (f'<path d="M 0,{h * 0.86} Q {w * 0.25},{h * 0.78} {w * 0.5},{h * 0.85} T {w},{h * 0.83} L {w},{h} L 0,{h} Z" '
             f'fill="{shade(dot, 0.97)}" opacity="0.6"/>')
    return svg(w, h, body)


CARD_W, CARD_H = 344, 480


def card_face(colour):
    w, h = CARD_W, CARD_H
    body = (f'<rect x="{OUT / 2 + 6}" y="{OUT / 2 + 10}" width="{w - OUT - 6}" height="{h - OUT - 10}" rx="44" fill="{OUTLINE}" opacity="0.25"/>'
            f'<rect x="{OUT / 2}" y="{OUT / 2}" width="{w - OUT - 6}" height="{h - OUT - 10}" rx="44" fill="{colour}" '
            f'stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<rect x="34" y="16" width="{w - 80}" height="10" rx="5" fill="{shade(colour, 1.45)}"/>'
            # the light frame the avatar stands in (avatar box 65,30 207x279)
            f'<rect x="53" y="22" width="231" height="297" rx="30" fill="{shade(colour, 1.6)}" stroke="{OUTLINE}" stroke-width="6"/>'
            # the name plate (name field 24,330 290x58)
            f'<rect x="20" y="326" width="298" height="62" rx="31" fill="{OUTLINE}"/>')
    return svg(w, h, body)


def placeholder():
    """An empty slot: a friendly dashed outline of a child with a plus badge."""
    w, h = 207, 279
    c = w / 2
    body = (f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="28" fill="{WHITE}" opacity="0.55" '
            f'stroke="{OUTLINE}" stroke-width="6" stroke-dasharray="18 12" stroke-linecap="round"/>'
            f'<circle cx="{c}" cy="100" r="44" fill="{SILVER}" stroke="{GREY}" stroke-width="6"/>'
            f'<path d="M {c - 72},{h - 30} Q {c - 70},150 {c},150 Q {c + 70},150 {c + 72},{h - 30} Z" fill="{SILVER}" '
            f'stroke="{GREY}" stroke-width="6" stroke-linejoin="round"/>'
            f'<circle cx="{c + 52}" cy="{h - 62}" r="34" fill="{GREEN}" stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<path d="M {c + 52},{h - 80} V {h - 44} M {c + 34},{h - 62} H {c + 70}" stroke="{WHITE}" stroke-width="10" '
            f'stroke-linecap="round"/>')
    return svg(w, h, body)


def trash_glyph(d):
    c = d / 2
    s = d / 110
    return (f'<g transform="translate({c - 55 * s},{c - 57 * s}) scale({s})">'
            f'<rect x="36" y="40" width="38" height="44" rx="8" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<rect x="30" y="30" width="50" height="11" rx="5" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<rect x="47" y="22" width="16" height="10" rx="4" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<path d="M 48,50 V 74 M 62,50 V 74" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/></g>')


def person_glyph(d):
    c = d / 2
    return (f'<circle cx="{c}" cy="{c - 14}" r="{d * 0.13}" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<path d="M {c - d * 0.24},{c + d * 0.24} Q {c - d * 0.22},{c + 2} {c},{c + 2} Q {c + d * 0.22},{c + 2} '
            f'{c + d * 0.24},{c + d * 0.24} Z" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')


def mirror_frame(w, h, colour):
    """A thick rounded frame ring around the avatar box (opening 319 x 429 at 20, 20)."""
    b = 20
    outer = f'M {OUT / 2},{OUT / 2 + 40} Q {OUT / 2},{OUT / 2} {OUT / 2 + 40},{OUT / 2} H {w - OUT / 2 - 40} Q {w - OUT / 2},{OUT / 2} {w - OUT / 2},{OUT / 2 + 40} V {h - OUT / 2 - 40} Q {w - OUT / 2},{h - OUT / 2} {w - OUT / 2 - 40},{h - OUT / 2} H {OUT / 2 + 40} Q {OUT / 2},{h - OUT / 2} {OUT / 2},{h - OUT / 2 - 40} Z'
    r = 22
    inner = f'M {b},{b + r} Q {b},{b} {b + r},{b} H {w - b - r} Q {w - b},{b} {w - b},{b + r} V {h - b - r} Q {w - b},{h - b} {w - b - r},{h - b} H {b + r} Q {b},{h - b} {b},{h - b - r} Z'
    gems = "".join(f'<circle cx="{x}" cy="{y}" r="7" fill="{col}" stroke="{OUTLINE}" stroke-width="4"/>'
                   for x, y, col in ((w / 2, 10, RED), (w / 2, h - 10, BLUE), (10, h / 2, LIME), (w - 10, h / 2, PINK)))
    body = (f'<path d="{outer} {inner}" fill-rule="evenodd" fill="{colour}" stroke="{OUTLINE}" stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<path d="M 40,10 H {w - 40}" stroke="{shade(colour, 1.45)}" stroke-width="5" stroke-linecap="round"/>' + gems)
    return svg(w, h, body)


def glass(w, h):
    """Two soft streaks of light over the picture."""
    body = (f'<path d="M 22,120 L 120,22 L 160,22 L 22,160 Z" fill="{WHITE}" opacity="0.22"/>'
            f'<path d="M 22,200 L 200,22 L 218,22 L 22,218 Z" fill="{WHITE}" opacity="0.16"/>')
    return svg(w, h, body)


def spider_body(legs_up):
    """A round, smiling purple spider with big eyes (100 x 100, the thread from its top)."""
    w = h = 110
    c = w / 2
    legs = ""
    for side in (-1, 1):
        for i, a in enumerate((-35, -10, 15, 40)):
            a2 = a + (12 if (i % 2 == 0) == legs_up else -12)
            x1 = c + side * 26
            y1 = 60 + i * 6
            x2 = c + side * (50 + 4 * math.cos(math.radians(a2)))
            y2 = y1 + 22 * math.sin(math.radians(a2))
            legs += (f'<path d="M {x1:.1f},{y1:.1f} Q {c + side * 46:.1f},{y1 - 16:.1f} {x2:.1f},{y2:.1f}" fill="none" '
                     f'stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>')
    body = (legs +
            f'<circle cx="{c}" cy="66" r="32" fill="{PURPLE}" stroke="{OUTLINE}" stroke-width="{OUT - 1}"/>'
            f'<path d="M {c - 18},46 A 22 22 0 0 1 {c + 4},38" fill="none" stroke="{shade(PURPLE, 1.5)}" stroke-width="6" stroke-linecap="round"/>'
            f'<circle cx="{c - 11}" cy="62" r="10" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<circle cx="{c + 11}" cy="62" r="10" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<circle cx="{c - 9}" cy="64" r="4.5" fill="{OUTLINE}"/><circle cx="{c + 13}" cy="64" r="4.5" fill="{OUTLINE}"/>'
            f'<circle cx="{c - 7}" cy="62" r="1.6" fill="{WHITE}"/><circle cx="{c + 15}" cy="62" r="1.6" fill="{WHITE}"/>'
            f'<circle cx="{c - 22}" cy="76" r="5" fill="{BLUSH}"/><circle cx="{c + 22}" cy="76" r="5" fill="{BLUSH}"/>'
            f'<path d="M {c - 10},79 Q {c},89 {c + 10},79" fill="{MOUTH}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
            f'<circle cx="{c}" cy="34" r="6" fill="{YELLOW}" stroke="{OUTLINE}" stroke-width="4"/>')
    return svg(w, h, body)


def tab(colour, chosen):
    w, h = 190, 150
    fill = colour if chosen else shade(colour, 1.55)
    body = (f'<rect x="{OUT / 2 + 5}" y="{OUT / 2 + 8}" width="{w - OUT - 5}" height="{h - OUT - 8}" rx="34" fill="{OUTLINE}" opacity="0.25"/>'
            f'<rect x="{OUT / 2}" y="{OUT / 2}" width="{w - OUT - 5}" height="{h - OUT - 8}" rx="34" fill="{fill}" '
            f'stroke="{OUTLINE}" stroke-width="{OUT if chosen else 6}"/>')
    if chosen:
        body += f'<rect x="34" y="14" width="{w - 75}" height="9" rx="4.5" fill="{shade(colour, 1.45)}"/>'
    return svg(w, h, body)


def pencil():
    w = h = 64
    body = (f'<g transform="rotate(45 32 32)">'
            f'<rect x="22" y="2" width="20" height="44" rx="6" fill="{YELLOW}" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<rect x="22" y="2" width="20" height="10" rx="5" fill="{PINK}" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<path d="M 22,46 L 32,62 L 42,46 Z" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M 29,57 L 32,62 L 35,57 Z" fill="{OUTLINE}"/></g>')
    return svg(w, h, body)


def play_glyph():
    w = h = 66
    body = (f'<circle cx="33" cy="33" r="28" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<path d="M 25,19 L 47,33 L 25,47 Z" fill="{GREEN}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>')
    return svg(w, h, body)


def write(folder, name, text):
    art.write(os.path.join(folder, name), text)


def main():
    players = os.path.join(art.PIC_ROOT, "players")
    edit = os.path.join(art.PIC_ROOT, "avataredit")
    write(players, "bg.svg", background(1280, 800, TINTS[6], "#C4EAF7", 7))
    write(players, "bg_TV.svg", background(1024, 768, TINTS[6], "#C4EAF7", 7))
    for i, col in enumerate((SKY, PINK, LIME), start=1):
        write(players, f"card{i}.svg", card_face(col))
    write(players, "placeholder.svg", placeholder())
    write(players, "erase.svg", round_button(80, RED, trash_glyph(80)))
    write(players, "guest.svg", round_button(110, ORANGE, person_glyph(110)))
    write(players, "button_red.svg", pill(280, 104, RED))
    write(edit, "bg.svg", background(1280, 800, TINTS[8], "#DCCBFF", 11))
    write(edit, "bg_TV.svg", background(1024, 768, TINTS[8], "#DCCBFF", 11))
    write(edit, "frame.svg", mirror_frame(359, 469, GOLD))
    write(edit, "glass.svg", glass(359, 469))
    write(edit, "pencil.svg", pencil())
    write(edit, "play.svg", play_glyph())
    write(edit, "spider_a.svg", spider_body(True))
    write(edit, "spider_b.svg", spider_body(False))
    for n, col in enumerate((BLUE, PINK, ORANGE)):
        write(edit, f"tab{n}_off.svg", tab(col, False))
        write(edit, f"tab{n}_on.svg", tab(col, True))


if __name__ == "__main__":
    main()
