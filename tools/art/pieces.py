#!/usr/bin/env python3
"""Writes the points badge sources (tools/art/src/body1.svg, body2, body4, body5) and the
reusable interface pieces in assets/pic/ui/ (buttons, panels, back and paging arrows, word card,
toggle), all in the style of STYLE.md."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit as art  # noqa: E402
from palette import *  # noqa: F401,F403,E402
from palette import shade  # noqa: E402

OUT = 8


def svg(w, h, body):
    """A piece's picture: the body follows the opening tag on the same line."""
    return art.svg(w, h, body, sep="")


def rounded_star(cx, cy, r_out, r_in, n):
    return art.rounded_star(cx, cy, r_out, r_in, n, sep=",")


BADGE_COLOURS = {1: GREEN, 2: BLUE, 4: PURPLE, 5: RED}


def badge(points):
    size = 240
    c = size / 2
    col = BADGE_COLOURS[points]
    sparkles = "".join(
        f'<path d="{rounded_star(x, y, 13, 5, 4)}" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
        for x, y in ((36, 40), (204, 52), (210, 196)))
    body = (f'<path d="{rounded_star(c, c + 4, 112, 84, 12)}" fill="{OUTLINE}" opacity="0.25"/>'
            f'<path d="{rounded_star(c, c, 112, 84, 12)}" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<circle cx="{c}" cy="{c}" r="74" fill="{col}" stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<path d="M {c - 52},{c - 30} A 60 60 0 0 1 {c + 30},{c - 52}" fill="none" stroke="{shade(col, 1.45)}" '
            f'stroke-width="10" stroke-linecap="round"/>'
            f'<text x="{c}" y="{c + 30}" font-family="Comfortaa" font-weight="bold" font-size="92" text-anchor="middle" '
            f'fill="{WHITE}" stroke="{OUTLINE}" stroke-width="12" stroke-linejoin="round" paint-order="stroke">+{points}</text>'
            + sparkles)
    return svg(size, size, body)


def pill(w, h, colour, label=None):
    r = h / 2 - OUT
    body = (f'<rect x="{OUT / 2}" y="{OUT / 2 + 8}" width="{w - OUT}" height="{h - OUT - 8}" rx="{r}" fill="{shade(colour, 0.7)}" '
            f'stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<rect x="{OUT / 2}" y="{OUT / 2}" width="{w - OUT}" height="{h - OUT - 8}" rx="{r}" fill="{colour}" '
            f'stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<rect x="{h * 0.4}" y="{OUT + 6}" width="{w - h * 0.8}" height="{h * 0.16}" rx="{h * 0.08}" fill="{shade(colour, 1.4)}"/>')
    return svg(w, h, body)


ROUND_FACE_DY, ROUND_SHADOW_DY = -2, 4  # a round button's face and shadow centres below the picture's centre


def round_face_r(d):
    """The radius of a round button's face and shadow: the shadow's outline ends a pixel above the
    picture's bottom edge, so the picture holds the whole button."""
    return d / 2 - ROUND_SHADOW_DY - OUT / 2 - 1


def round_button(d, colour, glyph=""):
    c, r = d / 2, round_face_r(d)
    body = (f'<circle cx="{c}" cy="{c + ROUND_SHADOW_DY}" r="{r}" fill="{shade(colour, 0.7)}" stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<circle cx="{c}" cy="{c + ROUND_FACE_DY}" r="{r}" fill="{colour}" stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<path d="M {c - d * 0.26},{c - d * 0.14} A {d * 0.3} {d * 0.3} 0 0 1 {c + d * 0.06},{c - d * 0.32}" fill="none" '
            f'stroke="{shade(colour, 1.45)}" stroke-width="{d * 0.07:.1f}" stroke-linecap="round"/>' + glyph)
    return svg(d, d, body)


def arrow_glyph(d, direction):
    """A fat arrow pointing left, or mirrored to point right."""
    c = d / 2
    pts = [(c - d * 0.22, c - 2), (c + d * 0.0, c - d * 0.22), (c + d * 0.0, c - d * 0.1),
           (c + d * 0.22, c - d * 0.1), (c + d * 0.22, c + d * 0.07), (c + d * 0.0, c + d * 0.07),
           (c + d * 0.0, c + d * 0.19)]
    if direction == "right":
        pts = [(d - x, y) for x, y in pts]
    p = " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    return f'<polygon points="{p}" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="{OUT - 2}" stroke-linejoin="round"/>'


def panel(w, h, colour, header):
    r = 40
    body = (f'<rect x="{OUT / 2 + 6}" y="{OUT / 2 + 10}" width="{w - OUT - 6}" height="{h - OUT - 10}" rx="{r}" fill="{OUTLINE}" opacity="0.25"/>'
            f'<rect x="{OUT / 2}" y="{OUT / 2}" width="{w - OUT - 6}" height="{h - OUT - 10}" rx="{r}" fill="{colour}" '
            f'stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<path d="M {OUT / 2},{OUT / 2 + r} A {r} {r} 0 0 1 {OUT / 2 + r},{OUT / 2} L {w - OUT / 2 - 6 - r},{OUT / 2} '
            f'A {r} {r} 0 0 1 {w - OUT / 2 - 6},{OUT / 2 + r} L {w - OUT / 2 - 6},{h * 0.2} L {OUT / 2},{h * 0.2} Z" '
            f'fill="{header}" stroke="{OUTLINE}" stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<rect x="{r}" y="{OUT + 8}" width="{w - 2 * r - 6}" height="10" rx="5" fill="{shade(header, 1.4)}"/>')
    return svg(w, h, body)


def word_card(w, h):
    body = (f'<rect x="{OUT / 2 + 5}" y="{OUT / 2 + 8}" width="{w - OUT - 5}" height="{h - OUT - 8}" rx="24" fill="{OUTLINE}" opacity="0.25"/>'
            f'<rect x="{OUT / 2}" y="{OUT / 2}" width="{w - OUT - 5}" height="{h - OUT - 8}" rx="24" fill="{WHITE}" '
            f'stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<rect x="18" y="16" width="{w - 41}" height="10" rx="5" fill="{SKY}"/>')
    return svg(w, h, body)


def toggle(on):
    w, h = 150, 80
    col = GREEN if on else SILVER
    kx = w - h / 2 - 4 if on else h / 2 + 2
    mark = (f'<path d="M {kx - 13},{h / 2 - 2} L {kx - 3},{h / 2 + 9} L {kx + 14},{h / 2 - 12}" fill="none" stroke="{GREEN}" '
            f'stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>' if on else
            f'<path d="M {kx - 10},{h / 2 - 12} L {kx + 10},{h / 2 + 8} M {kx + 10},{h / 2 - 12} L {kx - 10},{h / 2 + 8}" '
            f'stroke="{GREY}" stroke-width="8" stroke-linecap="round"/>')
    body = (f'<rect x="{OUT / 2}" y="{OUT / 2}" width="{w - OUT}" height="{h - OUT}" rx="{(h - OUT) / 2}" fill="{col}" '
            f'stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<circle cx="{kx}" cy="{h / 2 - 2}" r="{h / 2 - 14}" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="{OUT - 2}"/>' + mark)
    return svg(w, h, body)


def main():
    ui = os.path.join(art.PIC_ROOT, "ui")
    for p in BADGE_COLOURS:
        art.write(os.path.join(art.SRC_DIR, f"body{p}.svg"), badge(p))
    pieces = {
        "button_yellow.svg": pill(280, 104, YELLOW),
        "button_green.svg": pill(280, 104, GREEN),
        "button_blue.svg": pill(280, 104, BLUE),
        "button_round.svg": round_button(110, ORANGE),
        "back.svg": round_button(110, RED, arrow_glyph(110, "left")),
        "arrow_left.svg": round_button(110, SKY, arrow_glyph(110, "left")),
        "arrow_right.svg": round_button(110, SKY, arrow_glyph(110, "right")),
        "panel.svg": panel(640, 440, CREAM, ORANGE),
        "panel_blue.svg": panel(640, 440, TINTS[6], BLUE),
        "word_card.svg": word_card(260, 120),
        "toggle_on.svg": toggle(True),
        "toggle_off.svg": toggle(False),
    }
    for name, text in pieces.items():
        art.write(os.path.join(ui, name), text)


if __name__ == "__main__":
    main()
