#!/usr/bin/python3
"""Makes the main menu: its SVG pieces in assets/pic/menu/ and its layout symbols in
assets/layouts/menu.xml (wide "Menu" 1280x800 and 4:3 "Menu_TV" 1024x768).

A friendly word machine: a blue machine with lamps and a title board, meshing gears at its sides
("kolo" + digit, turned by the scene), a conveyor belt on the floor whose rollers turn and which
carries word cards from the right bin to the left one, the big play button ("players_mc", a
pulsing clip), the records and info buttons, and the parents' settings button ("Sett_btn") with
its hold ring ("parentalClip"). The hold buttons of rating and more games are placed by the scene.

Needs python3-fonttools (the letters are outlines of the app's fonts).
Run from anywhere: tools/art/make-menu.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402
from artkit import el, f1  # noqa: E402
from palette import (BLUE, CREAM, GOLD, GREEN, GREY, KHAKI, LIME, NAVY, ORANGE, OUTLINE,  # noqa: E402
                     PINK, PURPLE, RED, SILVER, SKY, TEAL, WHITE, YELLOW, shade)

PICS = art.Pictures("menu")

OUT = OUTLINE
W = 8  # outline of the big pieces
WALL = "#DCF4FC"
WALL_DOT = "#C8ECF9"
FLOOR = KHAKI

pieces = PICS.sizes  # file name -> (width, height)


def svg(name, w, h, body):
    PICS.svg(name, w, h, body)


def st(fill, width=W):
    return art.st(fill, width)


# ---------------------------------------------------------------- letters

title_font = art.Font(art.TITLE_FONT)
word_font = art.Font(art.WORD_FONT)


def label(text, size, cx, cy, fill=WHITE, outline=7):
    """A title-style label: letters with the thick outline painted under the fill."""
    scale = size / 1000.0
    d = title_font.text(text, scale, cx, cy + title_font.cap(scale) / 2)
    return (f'<path d="{d}" fill="{OUT}" stroke="{OUT}" stroke-width="{outline}" stroke-linejoin="round" '
            f'transform="translate(0 3)"/>'
            f'<path d="{d}" fill="{fill}" stroke="{OUT}" stroke-width="{outline}" stroke-linejoin="round" '
            f'paint-order="stroke"/><path d="{d}" fill="{fill}"/>')


# ---------------------------------------------------------------- gears and rollers

GEAR_BIG = (70, 20)    # pitch radius, teeth: speed 2 degrees a frame
GEAR_SMALL = (28, 8)   # speed 5: 5 x 28 = 2 x 70 (so meshing gears keep in step)
GEAR_MID = (42, 12)    # the pair on the roof


def gear(name, r, teeth, colour, hub):
    """A gear centred in its picture, a tooth pointing along +x."""
    tooth = 15 if r > 50 else 12
    ro, ri = r + tooth * 0.55, r - tooth * 0.45
    pitch = 2 * math.pi / teeth
    pts = []
    for k in range(teeth):
        a = k * pitch
        # a rounded tooth: flank up, round top, flank down, valley
        a0, a1, a2, a3 = a - pitch * 0.30, a - pitch * 0.17, a + pitch * 0.17, a + pitch * 0.30
        pts.append(("L", ri, a0))
        pts.append(("L", ro, a1))
        pts.append(("Q", ro * 1.04, a, ro, a2))
        pts.append(("L", ri, a3))
    c = ro + W
    d = ""
    for i, p in enumerate(pts):
        if p[0] == "L":
            x, y = c + p[1] * math.cos(p[2]), c + p[1] * math.sin(p[2])
            d += ("M " if i == 0 else "L ") + f"{f1(x)} {f1(y)} "
        else:
            qx, qy = c + p[1] * math.cos(p[2]), c + p[1] * math.sin(p[2])
            x, y = c + p[3] * math.cos(p[4]), c + p[3] * math.sin(p[4])
            d += f"Q {f1(qx)} {f1(qy)} {f1(x)} {f1(y)} "
    d += "Z"
    body = [f'<path d="{d}" {st(colour)}/>',
            f'<circle cx="{c}" cy="{c}" r="{f1(ri * 0.72)}" fill="{shade(colour, 0.82)}" stroke="{OUT}" stroke-width="5"/>']
    # spokes as round holes for the big gears, a plain hub for the small ones
    if r > 50:
        for k in range(5):
            a = k * 2 * math.pi / 5
            body.append(f'<circle cx="{f1(c + ri * 0.45 * math.cos(a))}" cy="{f1(c + ri * 0.45 * math.sin(a))}" '
                        f'r="{f1(ri * 0.13)}" fill="{shade(colour, 0.6)}" stroke="{OUT}" stroke-width="4"/>')
    body.append(f'<circle cx="{c}" cy="{c}" r="{f1(max(9, ri * 0.22))}" {st(hub, 5)}/>')
    body.append(f'<circle cx="{c}" cy="{c}" r="4" fill="{OUT}"/>')
    # a light arc on the upper left: the highlight stays put in the picture, which turns
    body.append(f'<path d="M {f1(c - ri * 0.9)} {f1(c)} A {f1(ri * 0.9)} {f1(ri * 0.9)} 0 0 1 {f1(c)} {f1(c - ri * 0.9)}" '
                f'fill="none" stroke="{shade(colour, 1.45)}" stroke-width="6" stroke-linecap="round"/>')
    svg(name, 2 * c, 2 * c, "\n".join(body) + "\n")
    return c


def roller(name, r):
    c = r + 5
    body = [f'<circle cx="{c}" cy="{c}" r="{r}" fill="{SILVER}" stroke="{OUT}" stroke-width="5"/>']
    for k in range(3):
        a = k * 2 * math.pi / 3
        body.append(f'<path d="M {c} {c} L {f1(c + r * 0.78 * math.cos(a))} {f1(c + r * 0.78 * math.sin(a))}" '
                    f'stroke="{GREY}" stroke-width="6" stroke-linecap="round"/>')
    body.append(f'<circle cx="{c}" cy="{c}" r="7" fill="{RED}" stroke="{OUT}" stroke-width="4"/>')
    svg(name, 2 * c, 2 * c, "\n".join(body) + "\n")
    return c


# ---------------------------------------------------------------- background and machine

def background(name, sw, sh, floor_y, extra=""):
    b = [f'<rect width="{sw}" height="{sh}" fill="{WALL}"/>']
    # soft polka dots on the wall
    for j, y in enumerate(range(30, floor_y - 10, 70)):
        for x in range(35 + (j % 2) * 40, sw, 80):
            b.append(f'<circle cx="{x}" cy="{y}" r="9" fill="{WALL_DOT}"/>')
    # a skirting board and wooden floor boards
    b.append(f'<rect y="{floor_y - 14}" width="{sw}" height="16" fill="{CREAM}" stroke="{OUT}" stroke-width="5"/>')
    b.append(f'<rect y="{floor_y}" width="{sw}" height="{sh - floor_y}" fill="{FLOOR}"/>')
    for k, y in enumerate(range(floor_y + 40, sh, 44)):
        b.append(f'<path d="M 0 {y} H {sw}" stroke="{shade(FLOOR, 0.85)}" stroke-width="4"/>')
        for x in range(120 + (k % 2) * 170, sw, 340):
            b.append(f'<path d="M {x} {y - 40} V {y}" stroke="{shade(FLOOR, 0.85)}" stroke-width="4"/>')
    b.append(f'<path d="M 0 {floor_y + 2} H {sw}" stroke="{OUT}" stroke-width="5"/>')
    b.append(extra)
    svg(name, sw, sh, "\n".join(b) + "\n")


def machine(name, w, h):
    """The machine body: a rounded blue box with rivets, a cream control panel, lamps and dials."""
    m = 10
    bw, bh = w - 2 * m, h - 2 * m - 24
    b = [f'<rect x="{m + 8}" y="{m + 12}" width="{bw}" height="{bh}" rx="56" fill="{OUT}" opacity="0.25"/>']
    b.append(f'<rect x="{m}" y="{m}" width="{bw}" height="{bh}" rx="56" {st(BLUE)}/>')
    # flat shading: a darker band at the bottom, a light stroke at the top
    b.append(f'<path d="M {m + 4} {m + bh - 80} H {m + bw - 4} V {m + bh - 56} A 52 52 0 0 1 {m + bw - 56} {m + bh - 4} '
             f'H {m + 56} A 52 52 0 0 1 {m + 4} {m + bh - 56} Z" fill="{shade(BLUE, 0.8)}"/>')
    b.append(f'<rect x="{m}" y="{m}" width="{bw}" height="{bh}" rx="56" fill="none" stroke="{OUT}" stroke-width="{W}"/>')
    b.append(f'<path d="M {m + 60} {m + 22} H {m + bw - 60}" stroke="{shade(BLUE, 1.45)}" stroke-width="10" '
             f'stroke-linecap="round"/>')
    # control panel
    px, py, pw, ph = m + 36, m + 52, bw - 72, bh - 150
    b.append(f'<rect x="{px + 5}" y="{py + 8}" width="{pw}" height="{ph}" rx="40" fill="{OUT}" opacity="0.2"/>')
    b.append(f'<rect x="{px}" y="{py}" width="{pw}" height="{ph}" rx="40" {st(CREAM)}/>')
    # rivets
    for rx_, ry_ in ((m + 26, m + 30), (m + bw - 26, m + 30), (m + 26, m + bh - 100), (m + bw - 26, m + bh - 100)):
        b.append(f'<circle cx="{rx_}" cy="{ry_}" r="8" fill="{SILVER}" stroke="{OUT}" stroke-width="4"/>')
    # a row of lamps and dials on the lower band
    ly = m + bh - 58
    n = 7
    cols = [RED, YELLOW, LIME, SKY, PINK, ORANGE, LIME]
    for k in range(n):
        lx = m + bw / 2 + (k - (n - 1) / 2) * min(76, (bw - 200) / n)
        b.append(f'<circle cx="{f1(lx)}" cy="{ly}" r="15" {st(cols[k], 5)}/>')
        b.append(f'<circle cx="{f1(lx - 5)}" cy="{ly - 5}" r="4" fill="{WHITE}" opacity="0.8"/>')
    # two round dials at the ends of the band
    for dx in (m + 80, m + bw - 80):
        b.append(f'<circle cx="{dx}" cy="{ly}" r="22" {st(WHITE, 5)}/>')
        b.append(f'<path d="M {dx} {ly} L {dx + 11} {ly - 11}" stroke="{RED}" stroke-width="5" stroke-linecap="round"/>')
        b.append(f'<circle cx="{dx}" cy="{ly}" r="4" fill="{OUT}"/>')
    svg(name, w, h, "\n".join(b) + "\n")


def pipes(sw, mx0, mx1, y):
    """Pipes from the machine's sides out to the edges of the screen, with joints (SVG body)."""
    b = []
    for x0, x1 in ((0, mx0 + 20), (mx1 - 20, sw)):
        b.append(f'<rect x="{x0 - 10}" y="{y}" width="{x1 - x0 + 20}" height="34" {st(TEAL, 6)}/>')
        b.append(f'<path d="M {x0} {y + 9} H {x1}" stroke="{shade(TEAL, 1.45)}" stroke-width="5" stroke-linecap="round"/>')
        for jx in range(x0 + 40, x1 - 20, 90):
            b.append(f'<rect x="{jx}" y="{y - 6}" width="20" height="46" rx="6" {st(shade(TEAL, 0.8), 5)}/>')
    return "\n".join(b)


def title_board(name):
    word = "Lumeko"
    scale = 0.105
    colours = [RED, ORANGE, YELLOW, LIME, SKY, PINK]
    tw = title_font.width(word, scale)
    w, h = tw + 120, 124
    b = []
    # posts that hold the board on the machine
    for px in (60, w - 80):
        b.append(f'<rect x="{px}" y="{h - 30}" width="20" height="40" rx="6" {st(SILVER, 5)}/>')
    b.append(f'<rect x="10" y="14" width="{f1(w - 20)}" height="{h - 34}" rx="40" fill="{OUT}"/>')
    b.append(f'<rect x="10" y="6" width="{f1(w - 20)}" height="{h - 34}" rx="40" {st(PURPLE)}/>')
    b.append(f'<path d="M 50 22 H {f1(w - 50)}" stroke="{shade(PURPLE, 1.4)}" stroke-width="9" stroke-linecap="round"/>')
    x = (w - tw) / 2
    base = 6 + (h - 34) / 2 + title_font.cap(scale) / 2
    for i, c in enumerate(word):
        d = title_font.path(c, scale, x, base)
        b.append(f'<path d="{d}" fill="{OUT}" stroke="{OUT}" stroke-width="9" stroke-linejoin="round" transform="translate(0 4)"/>')
        b.append(f'<path d="{d}" fill="{colours[i]}" stroke="{OUT}" stroke-width="9" stroke-linejoin="round" '
                 f'paint-order="stroke"/><path d="{d}" fill="{colours[i]}"/>')
        x += title_font.advance(c, scale)
    # bulbs along the board's edge
    for k in range(6):
        bx = 40 + k * (w - 80) / 5
        b.append(f'<circle cx="{f1(bx)}" cy="{h - 30}" r="7" {st(YELLOW, 3)}/>')
    svg(name, w + 2, h + 12, "\n".join(b) + "\n")


def chimney(name):
    """A little chimney with two puffs of steam, for the roof."""
    b = [f'<rect x="20" y="70" width="56" height="80" rx="12" {st(ORANGE)}/>',
         f'<rect x="10" y="60" width="76" height="26" rx="10" {st(shade(ORANGE, 0.8))}/>',
         f'<path d="M 34 96 V 136" stroke="{shade(ORANGE, 1.4)}" stroke-width="7" stroke-linecap="round"/>']
    for cx, cy, r in ((50, 38, 20), (72, 20, 14), (30, 24, 12)):
        b.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" {st(WHITE, 5)}/>')
    svg(name, 100, 156, "\n".join(b) + "\n")


def belt(name, w):
    """The conveyor frame: a stadium band (the rollers turn inside it) on short legs."""
    h = 112
    b = []
    for lx in (60, w / 2 - 14, w - 88):
        b.append(f'<rect x="{f1(lx)}" y="60" width="28" height="{h - 64}" rx="8" {st(GREY, 5)}/>')
    b.append(f'<rect x="6" y="6" width="{w - 12}" height="76" rx="38" {st(NAVY)}/>')
    b.append(f'<rect x="20" y="22" width="{w - 40}" height="44" rx="22" fill="{shade(NAVY, 0.7)}" stroke="{OUT}" '
             f'stroke-width="5"/>')
    svg(name, w, h, "\n".join(b) + "\n")


def bin_box(name, colour, arrow_left):
    """The boxes at the ends of the belt: cards come out of one and go into the other."""
    w, h = 104, 170
    b = [f'<rect x="10" y="16" width="{w - 14}" height="{h - 20}" rx="22" fill="{OUT}" opacity="0.25"/>',
         f'<rect x="6" y="6" width="{w - 14}" height="{h - 20}" rx="22" {st(colour)}/>',
         f'<rect x="18" y="18" width="{w - 38}" height="14" rx="7" fill="{shade(colour, 1.4)}"/>',
         f'<rect x="22" y="48" width="{w - 46}" height="60" rx="16" fill="{shade(colour, 0.7)}" stroke="{OUT}" stroke-width="5"/>']
    cx, cy = w / 2 - 4, 78
    s = -1 if arrow_left else 1
    b.append(f'<path d="M {cx - 14 * s} {cy - 14} L {cx + 12 * s} {cy} L {cx - 14 * s} {cy + 14} Z" {st(YELLOW, 5)}/>')
    svg(name, w, h, "\n".join(b) + "\n")


# ---------------------------------------------------------------- buttons

def play_button(name, pressed=False):
    w, h = 300, 150
    dy = 6 if pressed else 0
    col = shade(GREEN, 0.9) if pressed else GREEN
    b = [f'<rect x="8" y="18" width="{w - 16}" height="{h - 26}" rx="58" {st(shade(GREEN, 0.65))}/>',
         f'<rect x="8" y="{8 + dy}" width="{w - 16}" height="{h - 30}" rx="58" {st(col)}/>',
         f'<path d="M 60 {26 + dy} H {w - 60}" stroke="{shade(GREEN, 1.45)}" stroke-width="10" stroke-linecap="round"/>']
    # a round white disc with a fat play triangle
    cx, cy = 78, 68 + dy
    b.append(f'<circle cx="{cx}" cy="{cy}" r="40" {st(WHITE, 6)}/>')
    b.append(f'<path d="M {cx - 12} {cy - 20} L {cx + 20} {cy} L {cx - 12} {cy + 20} Z" {st(ORANGE, 5)}/>')
    b.append(label("PLAY", 54, 194, cy, WHITE, 8))
    svg(name, w, h, "\n".join(b) + "\n")


def round_btn(name, colour, glyph, pressed=False, d=136, text=None):
    c = d / 2
    dy = 6 if pressed else 0
    col = shade(colour, 0.9) if pressed else colour
    r = c - W / 2 - 4
    b = [f'<circle cx="{c}" cy="{c + 6}" r="{r}" {st(shade(colour, 0.65))}/>',
         f'<circle cx="{c}" cy="{c - 2 + dy}" r="{r}" {st(col)}/>',
         f'<path d="M {f1(c - r * 0.72)} {f1(c - r * 0.3 + dy)} A {f1(r * 0.78)} {f1(r * 0.78)} 0 0 1 {f1(c + r * 0.1)} '
         f'{f1(c - r * 0.8 + dy)}" fill="none" stroke="{shade(colour, 1.45)}" stroke-width="8" stroke-linecap="round"/>']
    b.append(glyph(c, c - 2 + dy))
    svg(name, d, d + 8, "\n".join(b) + "\n")


def trophy(cx, cy):
    return (f'<path d="M {cx - 36} {cy - 24} C {cx - 50} {cy - 24} {cx - 52} {cy + 2} {cx - 28} {cy + 6}" fill="none" '
            f'stroke="{OUT}" stroke-width="13" stroke-linecap="round"/>'
            f'<path d="M {cx + 36} {cy - 24} C {cx + 50} {cy - 24} {cx + 52} {cy + 2} {cx + 28} {cy + 6}" fill="none" '
            f'stroke="{OUT}" stroke-width="13" stroke-linecap="round"/>'
            f'<path d="M {cx - 36} {cy - 24} C {cx - 50} {cy - 24} {cx - 52} {cy + 2} {cx - 28} {cy + 6}" fill="none" '
            f'stroke="{GOLD}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M {cx + 36} {cy - 24} C {cx + 50} {cy - 24} {cx + 52} {cy + 2} {cx + 28} {cy + 6}" fill="none" '
            f'stroke="{GOLD}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M {cx - 34} {cy - 34} H {cx + 34} V {cy - 14} C {cx + 34} {cy + 10} {cx + 16} {cy + 18} {cx} {cy + 18} '
            f'C {cx - 16} {cy + 18} {cx - 34} {cy + 10} {cx - 34} {cy - 14} Z" {st(GOLD, 6)}/>'
            f'<rect x="{cx - 8}" y="{cy + 16}" width="16" height="14" {st(GOLD, 5)}/>'
            f'<rect x="{cx - 24}" y="{cy + 28}" width="48" height="14" rx="5" {st(ORANGE, 5)}/>'
            f'<path d="M {cx - 20} {cy - 24} V {cy - 10}" stroke="{WHITE}" stroke-width="6" stroke-linecap="round" opacity="0.8"/>')


def info_glyph(cx, cy):
    return (f'<circle cx="{cx}" cy="{cy - 26}" r="10" {st(WHITE, 5)}/>'
            f'<path d="M {cx - 14} {cy - 8} H {cx + 6} V {cy + 26} H {cx + 14} V {cy + 38} H {cx - 16} V {cy + 26} '
            f'H {cx - 8} V {cy + 4} H {cx - 14} Z" {st(WHITE, 5)}/>')


def cog_glyph(cx, cy, r=26, teeth=8):
    pts = []
    for k in range(teeth * 2):
        a = k * math.pi / teeth
        rr = r if k % 2 == 0 else r * 0.74
        for da in (-0.16, 0.16):
            pts.append((cx + rr * math.cos(a + da), cy + rr * math.sin(a + da)))
    d = "M " + " L ".join(f"{f1(x)} {f1(y)}" for x, y in pts) + " Z"
    return f'<path d="{d}" {st(WHITE, 5)}/><circle cx="{cx}" cy="{cy}" r="{f1(r * 0.3)}" {st(PURPLE, 5)}/>'


def arc(r, a0, a1):
    """Cubic segments of a circle arc of radius r about the origin, from angle a0 to a1 (radians),
    without the starting move."""
    n = max(1, int(math.ceil(abs(a1 - a0) / (math.pi / 2))))
    out = []
    for k in range(n):
        s, e = a0 + (a1 - a0) * k / n, a0 + (a1 - a0) * (k + 1) / n
        h = 4 / 3 * math.tan((e - s) / 4)
        p1 = (r * (math.cos(s) - h * math.sin(s)), r * (math.sin(s) + h * math.cos(s)))
        p2 = (r * (math.cos(e) + h * math.sin(e)), r * (math.sin(e) - h * math.cos(e)))
        out.append(f"C {f1(p1[0])} {f1(p1[1])} {f1(p2[0])} {f1(p2[1])} {f1(r * math.cos(e))} {f1(r * math.sin(e))}")
    return " ".join(out)


def sett_ring():
    """The frames of the hold ring around the settings button, filling clockwise from the top."""
    frames = 40
    r_out, r_in = 60, 49
    out = []
    top = -math.pi / 2
    for f in range(2, frames + 1):
        t = (f - 1) / (frames - 1)
        a = top + t * 2 * math.pi
        d = (f"M 0 {-r_out} {arc(r_out, top, a)} L {f1(r_in * math.cos(a))} {f1(r_in * math.sin(a))} "
             f"{arc(r_in, a, top)} Z")
        out.append((f, d))
    return frames, out


# ---------------------------------------------------------------- word cards on the belt

CARD_WORDS = ["the", "and", "see", "I", "go", "you", "can", "my"]
CARD_COLOURS = [SKY, LIME, YELLOW, PINK, ORANGE, TEAL, PURPLE, RED]
CARD_STEP = 180  # belt pitch of the cards; the belt clip moves one step per loop


def word_card(name, word, colour):
    scale = 40 / 2048.0  # Andika: 2048 units to the em
    tw = word_font.width(word, scale)
    w, h = max(84, tw + 40), 74
    b = [f'<rect x="8" y="10" width="{f1(w - 12)}" height="{h - 14}" rx="18" fill="{OUT}" opacity="0.25"/>',
         f'<rect x="4" y="4" width="{f1(w - 12)}" height="{h - 14}" rx="18" {st(WHITE, 6)}/>',
         f'<rect x="14" y="12" width="{f1(w - 32)}" height="8" rx="4" fill="{colour}"/>']
    d = word_font.text(word, scale, (w - 4) / 2, 4 + (h - 14) / 2 + word_font.cap(scale) / 2 + 4)
    b.append(f'<path d="{d}" fill="{OUT}"/>')
    svg(name, w, h, "\n".join(b) + "\n")


# ---------------------------------------------------------------- layout model

def pic(src, cx=None, cy=None, x=None, y=None, **a):
    """A picture by its file; centred on (cx, cy) (its origin is its centre) or placed by its
    top-left corner at (x, y)."""
    w, h = pieces[src]
    if cx is not None:
        return el("pic", **{k: v for k, v in a.items() if k == "name"}, src="menu/" + src, left=-w / 2, top=-h / 2,
                  w=w, h=h, x=cx, y=cy, **{k: v for k, v in a.items() if k != "name"})
    return el("pic", **{k: v for k, v in a.items() if k == "name"}, src="menu/" + src, left=0, top=0, w=w, h=h,
              x=x, y=y, **{k: v for k, v in a.items() if k != "name"})


symbols = []


def symbol(name, children, frames=None, stops=()):
    symbols.append(art.symbol(name, children, frames, stops))


# ---------------------------------------------------------------- gear trains

def mesh(a, b_angle_deg, b_r, a_r, b_teeth):
    """The centre and starting rotation of gear b meshing with gear a (centre, rotation, teeth)
    in direction b_angle_deg, so that a tooth of one meets a gap of the other."""
    (ax, ay), a_rot, a_teeth = a
    dist = a_r + b_r
    phi = math.radians(b_angle_deg)
    bx, by = ax + dist * math.cos(phi), ay + dist * math.sin(phi)
    pa, pb = 360.0 / a_teeth, 360.0 / b_teeth
    u = ((b_angle_deg - a_rot) / pa) % 1.0
    psi = b_angle_deg + 180
    b_rot = psi - (0.5 - u) * pb
    return (bx, by), b_rot % 360, b_teeth


def gear_train(left, right, mid_l, mid_r):
    """Eight wheels: kolo0 (-2), kolo2 (+2) and kolo1 (-5) on the left; kolo5 (+2), kolo4 (-2) and
    kolo3 (-5) on the right; kolo6 (-2) and kolo7 (+2) on the roof."""
    R, N = GEAR_BIG
    r, n = GEAR_SMALL
    g = {}
    g["kolo0"] = (left, 8.0, N)
    g["kolo2"] = mesh(g["kolo0"], 68, R, R, N)
    g["kolo1"] = mesh(g["kolo2"], 155, r, R, n)
    g["kolo5"] = (right, 3.0, N)
    g["kolo4"] = mesh(g["kolo5"], 112, R, R, N)
    g["kolo3"] = mesh(g["kolo4"], 25, r, R, n)
    rm, nm = GEAR_MID
    g["kolo6"] = (mid_l, 0.0, nm)
    g["kolo7"] = (mid_r, 7.0, nm)
    return g


GEAR_PICS = {"kolo0": "gear_big_red.svg", "kolo2": "gear_big_yellow.svg", "kolo1": "gear_small_green.svg",
             "kolo5": "gear_big_orange.svg", "kolo4": "gear_big_pink.svg", "kolo3": "gear_small_sky.svg",
             "kolo6": "gear_mid_lime.svg", "kolo7": "gear_mid_teal.svg"}


# ---------------------------------------------------------------- screens

def screen(name, sw, sh, cfg):
    floor_y = cfg["floor"]
    bg = f"background{cfg['suffix']}.svg"
    mx0, my0, mx1, my1 = cfg["machine"]
    background(bg, sw, sh, floor_y, pipes(sw, mx0, mx1, cfg["pipe_y"]))
    mach = f"machine{cfg['suffix']}.svg"
    machine(mach, mx1 - mx0, my1 - my0)
    bx0, bx1, by = cfg["belt"]
    bl = f"belt{cfg['suffix']}.svg"
    belt(bl, bx1 - bx0)

    gears = gear_train(*cfg["gears"])
    c = [pic(bg, x=0, y=0, name="bg")]
    # roof gears and chimney behind the machine
    for k in ("kolo6", "kolo7"):
        (gx, gy), rot, _ = gears[k]
        c.append(pic(GEAR_PICS[k], cx=f1(gx), cy=f1(gy), name=k, rotation=f1(rot)))
    c.append(pic("chimney.svg", x=cfg["chimney"][0], y=cfg["chimney"][1], name="chimney"))
    for k in ("kolo0", "kolo2", "kolo1", "kolo5", "kolo4", "kolo3"):
        (gx, gy), rot, _ = gears[k]
        c.append(pic(GEAR_PICS[k], cx=f1(gx), cy=f1(gy), name=k, rotation=f1(rot)))
    c.append(pic(mach, x=mx0 - 10, y=my0 - 10, name="machine"))
    tw, th = pieces["title.svg"]
    c.append(pic("title.svg", x=sw / 2 - tw / 2, y=cfg["title_y"], name="title"))

    # the conveyor: frame, rollers, the moving cards and belt marks (masked), the end bins
    c.append(pic(bl, x=bx0, y=by, name="belt"))
    n_rollers = cfg["rollers"]
    for i in range(n_rollers):
        rx = bx0 + 48 + i * (bx1 - bx0 - 96) / (n_rollers - 1)
        digit = 1 if i % 2 == 0 else 3
        c.append(pic("roller.svg", cx=f1(rx), cy=by + 44, name=f"kolo_{chr(97 + i)}{digit}", rotation=i * 17))
    c.append(el("rect", name="beltMask", left=bx0 + 60, top=by - 120, w=bx1 - bx0 - 120, h=140, fill="#000000"))
    c.append(el("use", name="beltLoad", symbol="MenuBeltLoad", x=bx0, y=by, mask="beltMask"))
    c.append(pic("bin_out.svg", x=bx0 - 34, y=by - 80, name="binLeft"))
    c.append(pic("bin_in.svg", x=bx1 - 70, y=by - 80, name="binRight"))

    # the scene buttons on the control panel, and the parents' settings button
    px, py = cfg["players"]
    c.append(el("use", name="players_mc", symbol="MenuPlayersMc", x=px, y=py))
    rx_, ry_ = cfg["records"]
    c.append(el("use", name="records_btn", symbol="MenuRecordsBtn", x=rx_, y=ry_))
    ix, iy = cfg["info"]
    c.append(el("use", name="info_btn", symbol="MenuInfoBtn", x=ix, y=iy))
    sx, sy = cfg["sett"]
    c.append(el("use", name="Sett_btn", symbol="MenuSettBtn", x=sx, y=sy))
    symbol(name, c, frames=1)


def belt_load(width):
    """The load of the belt: word cards and belt marks that move one card step to the left per
    loop (two pixels a frame), so the loop is seamless."""
    frames = CARD_STEP // 2
    items = []
    n = int(math.ceil((width + 2 * CARD_STEP) / CARD_STEP))
    for k in range(n):
        i = k % len(CARD_WORDS)
        fn = f"card_{i}.svg"
        w, h = pieces[fn]
        items.append(pic(fn, x=f1(40 + k * CARD_STEP - w / 2 + 30), y=-h + 4, name=f"card{k}"))
    marks = []
    for k in range(int((width + 2 * CARD_STEP) / 36)):
        marks.append(f"M {20 + k * 36} 10 l 16 0")
    children = [el("path", d=" ".join(marks), stroke=shade(NAVY, 1.5), strokeWidth=5)] + items
    # one container child that moves: wrap the pieces in a nested symbol
    symbol("MenuBeltItems", children, frames=1)
    symbol("MenuBeltLoad", [el("use", name="items", symbol="MenuBeltItems", x=0, y=0,
                               keys=[{"frame": 1, "x": 0, "tween": "linear"},
                                     {"frame": frames, "x": -(frames - 1) * 2}])], frames=frames)


def buttons():
    play_button("play_up.svg")
    w, h = pieces["play_up.svg"]
    # the play button pulses gently; pressed it shows the pushed-in picture
    symbol("MenuPlayersMc", [el("pic", src="menu/play_up.svg", left=-w / 2, top=-h / 2, w=w, h=h, x=0, y=0,
                                keys=[{"frame": 1, "scaleX": 1, "scaleY": 1, "tween": "easeInOut"},
                                      {"frame": 15, "scaleX": 1.06, "scaleY": 1.06, "tween": "easeInOut"},
                                      {"frame": 30, "scaleX": 1, "scaleY": 1}])], frames=30)
    for key, colour, glyph in (("records", ORANGE, trophy), ("info", SKY, info_glyph)):
        round_btn(f"{key}_up.svg", colour, glyph)
        round_btn(f"{key}_down.svg", colour, glyph, pressed=True)
        w, h = pieces[f"{key}_up.svg"]
        sym = "MenuRecordsBtn" if key == "records" else "MenuInfoBtn"
        # frame 1 at rest, frame 2 pressed (shown by the scene while the button is held down)
        symbol(sym, [el("pic", frames="1", src=f"menu/{key}_up.svg", left=-w / 2, top=-h / 2, w=w, h=h),
                     el("pic", frames="2", src=f"menu/{key}_down.svg", left=-w / 2, top=-h / 2, w=w, h=h)],
                     frames=2, stops=(1,))
    round_btn("sett_up.svg", PURPLE, cog_glyph, d=104)
    round_btn("sett_down.svg", PURPLE, cog_glyph, d=104, pressed=True)
    w, h = pieces["sett_up.svg"]
    frames, ring = sett_ring()
    ring_children = [el("circle", cx=0, cy=0, r=54.5, stroke=WHITE, strokeWidth=11, strokeAlpha=0.7)]
    ring_children += [el("path", frames=f, d=d, fill=LIME, stroke=OUT, strokeWidth=3) for f, d in ring]
    symbol("MenuSettProgress", ring_children, frames=frames, stops=(1,))
    symbol("MenuSettBtn", [
        el("pic", frames="1-2", src="menu/sett_up.svg", left=-w / 2, top=-h / 2, w=w, h=h),
        el("pic", frames="3", src="menu/sett_down.svg", left=-w / 2, top=-h / 2, w=w, h=h),
        el("use", name="parentalClip", symbol="MenuSettProgress", x=0, y=-2 + 3, visible=False),
    ], frames=3, stops=(1,))


def main():
    for name, colour in (("gear_big_red.svg", RED), ("gear_big_yellow.svg", YELLOW),
                         ("gear_big_orange.svg", ORANGE), ("gear_big_pink.svg", PINK)):
        gear(name, *GEAR_BIG, colour, SILVER)
    gear("gear_small_green.svg", *GEAR_SMALL, GREEN, YELLOW)
    gear("gear_small_sky.svg", *GEAR_SMALL, SKY, YELLOW)
    gear("gear_mid_lime.svg", *GEAR_MID, LIME, ORANGE)
    gear("gear_mid_teal.svg", *GEAR_MID, TEAL, YELLOW)
    roller("roller.svg", 24)
    chimney("chimney.svg")
    title_board("title.svg")
    bin_box("bin_out.svg", PURPLE, True)
    bin_box("bin_in.svg", RED, True)
    for i, (wd, col) in enumerate(zip(CARD_WORDS, CARD_COLOURS)):
        word_card(f"card_{i}.svg", wd, col)
    buttons()

    wide = dict(suffix="", floor=640, machine=(250, 190, 1030, 640), pipe_y=300, belt=(190, 1090, 668),
                rollers=8, gears=((160, 262), (1120, 262), (470, 196), (810, 196)), chimney=(900, 70),
                title_y=50, players=(640, 370), records=(405, 382), info=(875, 382), sett=(1196, 76))
    tv = dict(suffix="_TV", floor=620, machine=(160, 186, 864, 620), pipe_y=296, belt=(186, 838, 646),
              rollers=7, gears=((72, 256), (952, 256), (372, 192), (652, 192)), chimney=(740, 66),
              title_y=46, players=(512, 364), records=(287, 376), info=(737, 376), sett=(956, 70))
    belt_load(1090 - 190)
    screen("Menu", 1280, 800, wide)
    screen("Menu_TV", 1024, 768, tv)
    art.write_layouts("menu.xml", symbols, "make-menu.py")


if __name__ == "__main__":
    main()
