#!/usr/bin/python3
"""Makes the game selection: its SVG pieces in assets/pic/gameSelect/ and its layout symbols in
assets/layouts/gameselect.xml (wide "GameSelect" 1280x800 and 4:3 "GameSelect_TV" 1024x768).

Six game tiles ("hra" + the game's index) with their animations ("anim" + index) laid over them:
a bouncing bingo ball, hopping letter blocks, the word machine (`stroj`, clanks on frame 10), a
memory card with a beating heart (`srdce`, beats on frame 15), turning gears with a robot head
(`hlava`: pops up on frame 1, blows a bubble that bursts on frame 123, shoots up its antenna on
frame 190) and a flipping flash card. Beside them the category panel ("level" + category, 6 = all;
frame 1 off, frame 2 on), the letter-case slider (knob `letters` on three stops, buttons
`lettersTlac0..2`) and the back button. The knob stops are the scene's own numbers.

Needs python3-fonttools (the letters are outlines of the app's fonts).
Run from anywhere: tools/art/make-gameselect.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402
from artkit import f1  # noqa: E402
from palette import (BLUE, CREAM, GOLD, GREEN, GREY, LAVENDER, LIME, NAVY, ORANGE, OUTLINE,  # noqa: E402
                     PINK, PURPLE, RED, ROSE, SILVER, SKY, TEAL, TINTS, WHITE, YELLOW, shade)

PICS = art.Pictures("gameSelect")

OUT = OUTLINE
W = 7

TILE_W, TILE_H = 224, 270
OFF_TEXT = "#7C8796"  # slate: readable on white, clearly not lit
GAMES = ["Bingo", "Spelling", "Word Machine", "Memory", "Gears", "Flash Cards"]
TILE_COLOURS = [ORANGE, PURPLE, BLUE, PINK, GREEN, TEAL]
CATEGORIES = ["Pre-K", "K", "1st Grade", "2nd Grade", "3rd Grade", "Nouns", "All words"]
CAT_COLOURS = [RED, ORANGE, GOLD, LIME, SKY, PURPLE, GREEN]
CASES = ["abc", "Abc", "ABC"]

# knob stops of the slider (the scene's own numbers): wide, 4:3
STOPS = {"": (1026, 1096, 1171), "_TV": (785, 862, 932)}


svg = PICS.svg


def st(fill, width=W):
    return art.st(fill, width)


title_font = art.Font(art.TITLE_FONT)
word_font = art.Font(art.WORD_FONT)


def label(text, size, cx, cy, fill=WHITE, outline=7, font=None, max_w=None):
    """Letters with the thick outline painted under the fill, centred on cx, cy."""
    font = font or title_font
    scale = size / font.upm
    if max_w and font.width(text, scale) > max_w:
        scale *= max_w / font.width(text, scale)
    d = font.text(text, scale, cx, cy + font.cap(scale) / 2)
    return (f'<path d="{d}" fill="{OUT}" stroke="{OUT}" stroke-width="{outline}" stroke-linejoin="round" '
            f'transform="translate(0 3)"/>'
            f'<path d="{d}" fill="{fill}" stroke="{OUT}" stroke-width="{outline}" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="{fill}"/>')


def flat_label(text, size, cx, cy, fill, max_w=None):
    """Letters in one flat colour, no outline: the quiet label of a switch that is off."""
    scale = size / title_font.upm
    if max_w and title_font.width(text, scale) > max_w:
        scale *= max_w / title_font.width(text, scale)
    return f'<path d="{title_font.text(text, scale, cx, cy + title_font.cap(scale) / 2)}" fill="{fill}"/>'


def word(text, size, cx, cy, fill=OUT):
    """A word a child reads: Andika Bold, plain."""
    scale = size / word_font.upm
    d = word_font.text(text, scale, cx, cy + word_font.cap(scale) / 2)
    return f'<path d="{d}" fill="{fill}"/>'


def shadow_rect(x, y, w, h, r, dx=6, dy=8):
    return art.shadow_rect(x, y, w, h, r, dx, dy)


rounded_star = art.rounded_star


def heart_path(cx, cy, s):
    """A round heart of about 2s x 1.8s centred on cx, cy."""
    return (f"M {f1(cx)} {f1(cy + 0.85 * s)} "
            f"C {f1(cx - 0.3 * s)} {f1(cy + 0.6 * s)} {f1(cx - s)} {f1(cy + 0.15 * s)} {f1(cx - s)} {f1(cy - 0.35 * s)} "
            f"C {f1(cx - s)} {f1(cy - 0.8 * s)} {f1(cx - 0.6 * s)} {f1(cy - s)} {f1(cx - 0.48 * s)} {f1(cy - s)} "
            f"C {f1(cx - 0.22 * s)} {f1(cy - s)} {f1(cx - 0.05 * s)} {f1(cy - 0.8 * s)} {f1(cx)} {f1(cy - 0.55 * s)} "
            f"C {f1(cx + 0.05 * s)} {f1(cy - 0.8 * s)} {f1(cx + 0.22 * s)} {f1(cy - s)} {f1(cx + 0.48 * s)} {f1(cy - s)} "
            f"C {f1(cx + 0.6 * s)} {f1(cy - s)} {f1(cx + s)} {f1(cy - 0.8 * s)} {f1(cx + s)} {f1(cy - 0.35 * s)} "
            f"C {f1(cx + s)} {f1(cy + 0.15 * s)} {f1(cx + 0.3 * s)} {f1(cy + 0.6 * s)} {f1(cx)} {f1(cy + 0.85 * s)} Z")


def gear_path(c, r, teeth, tooth=12):
    ro, ri = r + tooth * 0.55, r - tooth * 0.45
    pitch = 2 * math.pi / teeth
    d = ""
    for k in range(teeth):
        a = k * pitch
        a0, a1, a2, a3 = a - pitch * 0.30, a - pitch * 0.17, a + pitch * 0.17, a + pitch * 0.30
        p0 = (c + ri * math.cos(a0), c + ri * math.sin(a0))
        p1 = (c + ro * math.cos(a1), c + ro * math.sin(a1))
        q = (c + ro * 1.04 * math.cos(a), c + ro * 1.04 * math.sin(a))
        p2 = (c + ro * math.cos(a2), c + ro * math.sin(a2))
        p3 = (c + ri * math.cos(a3), c + ri * math.sin(a3))
        d += ("M " if k == 0 else "L ") + f"{f1(p0[0])} {f1(p0[1])} L {f1(p1[0])} {f1(p1[1])} "
        d += f"Q {f1(q[0])} {f1(q[1])} {f1(p2[0])} {f1(p2[1])} L {f1(p3[0])} {f1(p3[1])} "
    return d + "Z", ri


def gear(name, r, teeth, colour):
    tooth = 14 if r > 40 else 11
    c = r + tooth * 0.6 + W
    d, ri = gear_path(c, r, teeth, tooth)
    body = [f'<path d="{d}" {st(colour)}/>',
            f'<circle cx="{f1(c)}" cy="{f1(c)}" r="{f1(ri * 0.7)}" fill="{shade(colour, 0.82)}" stroke="{OUT}" stroke-width="5"/>']
    for k in range(4):
        a = k * math.pi / 2 + math.pi / 4
        body.append(f'<circle cx="{f1(c + ri * 0.42 * math.cos(a))}" cy="{f1(c + ri * 0.42 * math.sin(a))}" '
                    f'r="{f1(ri * 0.12)}" fill="{shade(colour, 0.6)}" stroke="{OUT}" stroke-width="3.5"/>')
    body.append(f'<circle cx="{f1(c)}" cy="{f1(c)}" r="{f1(max(7, ri * 0.2))}" {st(YELLOW, 5)}/>')
    body.append(f'<circle cx="{f1(c)}" cy="{f1(c)}" r="3.5" fill="{OUT}"/>')
    return svg(name, 2 * c, 2 * c, "\n".join(body) + "\n"), c


# ---------------------------------------------------------------- background

def background(name, sw, sh):
    tint = TINTS[2]
    dot = shade(tint, 0.95)
    b = [f'<rect width="{sw}" height="{sh}" fill="{tint}"/>']
    for j, y in enumerate(range(24, sh, 64)):
        for x in range(28 + (j % 2) * 36, sw, 72):
            if (x * 7 + y * 3) % 5 == 0:
                b.append(f'<path d="{rounded_star(x, y, 11, 5, 5)}" fill="{dot}"/>')
            else:
                b.append(f'<circle cx="{x}" cy="{y}" r="7" fill="{dot}"/>')
    # a soft wave of grass along the bottom
    gy = sh - 44
    d = f"M 0 {gy} "
    for x in range(0, sw + 80, 80):
        d += f"Q {x + 40} {gy - 22} {x + 80} {gy} "
    d += f"L {sw} {sh} L 0 {sh} Z"
    b.append(f'<path d="{d}" fill="{LIME}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>')
    return svg(name, sw, sh, "\n".join(b) + "\n")


def title(name):
    w, h = 520, 96
    b = [shadow_rect(8, 8, w - 22, h - 22, 40)]
    b.append(f'<rect x="4" y="4" width="{w - 22}" height="{h - 22}" rx="37" {st(PURPLE)}/>')
    b.append(f'<rect x="44" y="14" width="{w - 110}" height="9" rx="4.5" fill="{shade(PURPLE, 1.4)}"/>')
    b.append(label("Pick a game!", 50, (w - 14) / 2, (h - 18) / 2 + 2, YELLOW, 8))
    return svg(name, w, h, "\n".join(b) + "\n")


# ---------------------------------------------------------------- tiles

def tile_label_size(size=27, max_w=TILE_W - 76):
    """One size for every tile's name: the largest at which the longest name fits its band, clear
    of the band's round ends."""
    scale = size / title_font.upm
    widest = max(title_font.width(g, scale) for g in GAMES)
    return size * min(1.0, max_w / widest)


def tile(d, pressed=False):
    colour = TILE_COLOURS[d]
    live = d in (2, 4)
    w, h = TILE_W, TILE_H
    b = [shadow_rect(6, 6, w - 18, h - 18, 38, 6, 8)]
    b.append(f'<rect x="4" y="4" width="{w - 18}" height="{h - 18}" rx="36" {st(shade(colour, 1.72))}/>')
    # the picture window
    b.append(f'<rect x="18" y="18" width="{w - 46}" height="{h - 100}" rx="26" fill="{shade(colour, 1.35)}" '
             f'stroke="{OUT}" stroke-width="5"/>')
    # the name band
    band_y = h - 78
    b.append(f'<rect x="14" y="{band_y}" width="{w - 38}" height="56" rx="28" {st(colour, 6)}/>')
    b.append(f'<rect x="34" y="{band_y + 8}" width="{w - 78}" height="7" rx="3.5" fill="{shade(colour, 1.4)}"/>')
    b.append(label(GAMES[d], tile_label_size(), (w - 14) / 2, band_y + 29, WHITE, 6))
    if d == 0:  # a bingo card
        x0, y0, cs = 36, 44, 30
        b.append(f'<rect x="{x0 - 10}" y="{y0 - 10}" width="{3 * cs + 20}" height="{3 * cs + 20}" rx="16" {st(WHITE, 5)}/>')
        marks = {(0, 0), (1, 1), (2, 2), (2, 0)}
        for i in range(3):
            for j in range(3):
                cx, cy = x0 + i * cs + cs / 2, y0 + j * cs + cs / 2
                if (i, j) in marks:
                    b.append(f'<circle cx="{f1(cx)}" cy="{f1(cy)}" r="12" fill="{[RED, SKY, LIME, PURPLE][(i + j) % 4]}" '
                             f'stroke="{OUT}" stroke-width="4"/>')
                else:
                    b.append(f'<circle cx="{f1(cx)}" cy="{f1(cy)}" r="5" fill="{SILVER}"/>')
    if d == 3:  # two face-down cards behind the heart card
        for k, (x, y, r) in enumerate(((30, 48, -10), (136, 50, 9))):
            b.append(f'<g transform="rotate({r} {x + 28} {y + 38})"><rect x="{x}" y="{y}" width="56" height="76" rx="14" '
                     f'{st(shade(colour, 0.9), 5)}/><path d="{rounded_star(x + 28, y + 38, 14, 6, 5)}" fill="{shade(colour, 1.4)}"/></g>')
    if live:  # the play badge is laid over by the tile's animation, which makes it pulse
        pass
    else:  # a small "soon" tag: this game is still on its way
        b.append(f'<g transform="rotate(8 {w - 56} 34)"><rect x="{w - 96}" y="18" width="78" height="32" rx="16" '
                 f'{st(CREAM, 4)}/>{word("soon", 22, w - 57, 33, shade(colour, 0.6))}</g>')
    return svg(f"tile_{d}.svg", w, h, "\n".join(b) + "\n")


def ball():
    r = 30
    c = r + 6
    b = [f'<circle cx="{c}" cy="{c}" r="{r}" {st(RED, 6)}/>',
         f'<circle cx="{c}" cy="{c}" r="17" fill="{WHITE}" stroke="{OUT}" stroke-width="4"/>',
         word("7", 24, c, c),
         f'<path d="M {c - 19} {c - 12} A 22 22 0 0 1 {c - 6} {c - 22}" fill="none" stroke="{shade(RED, 1.45)}" '
         f'stroke-width="5" stroke-linecap="round"/>']
    return svg("ball.svg", 2 * c, 2 * c, "\n".join(b) + "\n"), c


def block(letter, colour):
    s = 58
    b = [f'<rect x="7" y="9" width="{s - 8}" height="{s - 8}" rx="12" fill="{OUT}" opacity="0.25"/>',
         f'<rect x="4" y="4" width="{s - 8}" height="{s - 8}" rx="12" {st(colour, 5)}/>',
         f'<rect x="12" y="11" width="{s - 28}" height="5" rx="2.5" fill="{shade(colour, 1.45)}"/>',
         word(letter, 34, (s - 4) / 2 + 2, (s - 4) / 2 + 3, WHITE)]
    return svg(f"block_{letter}.svg", s, s, "\n".join(b) + "\n")


def play_badge():
    r = 28
    c = r + 7
    b = [f'<circle cx="{c + 3}" cy="{c + 4}" r="{r}" fill="{OUT}" opacity="0.25"/>',
         f'<circle cx="{c}" cy="{c}" r="{r}" {st(YELLOW, 5)}/>',
         f'<path d="M {c - 17} {c - 9} A 19 19 0 0 1 {c - 6} {c - 19}" fill="none" stroke="{shade(YELLOW, 1.5)}" '
         f'stroke-width="5" stroke-linecap="round"/>',
         f'<path d="M {c - 8} {c - 13} L {c + 14} {c} L {c - 8} {c + 13} Z" {st(WHITE, 4)}/>']
    return svg("play_badge.svg", 2 * c, 2 * c, "\n".join(b) + "\n")


def lamp_glow(colour):
    b = [f'<circle cx="12" cy="12" r="8" fill="{shade(colour, 1.6)}" stroke="{OUT}" stroke-width="4"/>',
         f'<circle cx="9.5" cy="9.5" r="2.5" fill="{WHITE}"/>']
    return svg(f"lamp_{colour.lstrip('#').lower()}.svg", 24, 24, "\n".join(b) + "\n")


def machine():
    """A little word machine: a blue box with a face of lamps, a word card in its slot."""
    w, h = 150, 124
    b = [shadow_rect(10, 30, w - 24, h - 40, 24)]
    # the card that pops out of the slot is a separate piece; the slot on top
    b.append(f'<rect x="6" y="26" width="{w - 24}" height="{h - 40}" rx="24" {st(BLUE)}/>')
    b.append(f'<rect x="24" y="46" width="{w - 60}" height="42" rx="14" fill="{CREAM}" stroke="{OUT}" stroke-width="5"/>')
    for k, col in enumerate((RED, YELLOW, LIME)):
        b.append(f'<circle cx="{44 + k * 25}" cy="67" r="8" fill="{col}" stroke="{OUT}" stroke-width="4"/>')
    b.append(f'<rect x="{w / 2 - 40}" y="16" width="68" height="14" rx="7" {st(NAVY, 5)}/>')
    b.append(f'<path d="M 22 {h - 14} v 8 M {w - 40} {h - 14} v 8" stroke="{OUT}" stroke-width="8" stroke-linecap="round"/>')
    b.append(f'<rect x="22" y="34" width="{w - 60}" height="6" rx="3" fill="{shade(BLUE, 1.4)}"/>')
    return svg("machine.svg", w, h, "\n".join(b) + "\n")


def card(name, text, colour, w=86, h=54, size=30):
    b = [f'<rect x="6" y="7" width="{w - 10}" height="{h - 10}" rx="14" fill="{OUT}" opacity="0.25"/>',
         f'<rect x="3" y="3" width="{w - 10}" height="{h - 10}" rx="14" {st(WHITE, 5)}/>',
         f'<rect x="14" y="10" width="{w - 32}" height="6" rx="3" fill="{colour}"/>',
         word(text, size, (w - 4) / 2, (h - 4) / 2 + 4)]
    return svg(name, w, h, "\n".join(b) + "\n")


def heart_card():
    w, h = 84, 110
    b = [f'<rect x="8" y="10" width="{w - 12}" height="{h - 12}" rx="18" fill="{OUT}" opacity="0.25"/>',
         f'<rect x="4" y="4" width="{w - 12}" height="{h - 12}" rx="18" {st(WHITE, 6)}/>']
    return svg("heart_card.svg", w, h, "\n".join(b) + "\n")


def heart():
    s = 26
    c = s + 6
    b = [f'<path d="{heart_path(c, c, s)}" {st(RED, 5)}/>',
         f'<path d="M {c - 17} {c - 10} Q {c - 16} {c - 19} {c - 8} {c - 20}" fill="none" stroke="{shade(RED, 1.5)}" '
         f'stroke-width="5" stroke-linecap="round"/>']
    return svg("heart.svg", 2 * c, 2 * c, "\n".join(b) + "\n"), c


def robot_head():
    w, h = 92, 84
    cx = w / 2
    b = [f'<rect x="8" y="10" width="{w - 12}" height="{h - 14}" rx="26" fill="{OUT}" opacity="0.25"/>',
         f'<rect x="4" y="6" width="{w - 12}" height="{h - 14}" rx="26" {st(SILVER, 6)}/>',
         f'<circle cx="{cx - 18}" cy="36" r="11" fill="{WHITE}" stroke="{OUT}" stroke-width="4"/>',
         f'<circle cx="{cx + 10}" cy="36" r="11" fill="{WHITE}" stroke="{OUT}" stroke-width="4"/>',
         f'<circle cx="{cx - 16}" cy="37" r="5" fill="{OUT}"/><circle cx="{cx + 12}" cy="37" r="5" fill="{OUT}"/>',
         f'<circle cx="{cx - 14}" cy="35" r="1.8" fill="{WHITE}"/><circle cx="{cx + 14}" cy="35" r="1.8" fill="{WHITE}"/>',
         f'<circle cx="{cx - 30}" cy="52" r="6" fill="{ROSE}"/><circle cx="{cx + 22}" cy="52" r="6" fill="{ROSE}"/>',
         f'<path d="M {cx - 16} 54 Q {cx - 4} 64 {cx + 8} 54" fill="none" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>',
         f'<rect x="0" y="28" width="8" height="22" rx="4" {st(ORANGE, 4)}/>',
         f'<rect x="{w - 12}" y="28" width="8" height="22" rx="4" {st(ORANGE, 4)}/>']
    return svg("robot_head.svg", w, h, "\n".join(b) + "\n")


def antenna():
    w, h = 30, 52
    b = [f'<path d="M {w / 2} {h - 2} V 18" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>',
         f'<circle cx="{w / 2}" cy="13" r="9" {st(RED, 4)}/>']
    return svg("antenna.svg", w, h, "\n".join(b) + "\n")


def bubble():
    r = 18
    c = r + 4
    b = [f'<circle cx="{c}" cy="{c}" r="{r}" fill="{SKY}" fill-opacity="0.35" stroke="{OUT}" stroke-width="4"/>',
         f'<path d="M {c - 10} {c - 5} A 11 11 0 0 1 {c - 3} {c - 11}" fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round"/>']
    return svg("bubble.svg", 2 * c, 2 * c, "\n".join(b) + "\n"), c


def pop():
    r = 26
    c = r + 4
    rays = " ".join(f"M {f1(c + 12 * math.cos(a))} {f1(c + 12 * math.sin(a))} L {f1(c + r * math.cos(a))} {f1(c + r * math.sin(a))}"
                    for a in (k * math.pi / 4 for k in range(8)))
    b = [f'<path d="{rays}" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>']
    return svg("pop.svg", 2 * c, 2 * c, "\n".join(b) + "\n"), c


def flash_card(name, text, colour):
    w, h = 120, 86
    b = [f'<rect x="8" y="10" width="{w - 12}" height="{h - 12}" rx="18" fill="{OUT}" opacity="0.25"/>',
         f'<rect x="4" y="4" width="{w - 12}" height="{h - 12}" rx="18" {st(WHITE, 6)}/>',
         f'<rect x="18" y="14" width="{w - 40}" height="8" rx="4" fill="{colour}"/>',
         word(text, 38, (w - 8) / 2, (h - 8) / 2 + 6)]
    return svg(name, w, h, "\n".join(b) + "\n")


# ---------------------------------------------------------------- categories and slider

def toggle(k, on):
    w, h = 262, 58
    colour = CAT_COLOURS[k]
    fill = colour if on else WHITE
    b = [f'<rect x="7" y="8" width="{w - 12}" height="{h - 12}" rx="{(h - 12) / 2}" fill="{OUT}" opacity="0.2"/>',
         f'<rect x="3" y="3" width="{w - 12}" height="{h - 12}" rx="{(h - 12) / 2}" {st(fill, 5)}/>']
    if on:
        b.append(f'<rect x="30" y="9" width="{w - 90}" height="6" rx="3" fill="{shade(colour, 1.4)}"/>')
    tx = (w - 60) / 2 + 4
    if on:
        b.append(label(CATEGORIES[k], 27, tx, h / 2 - 1, WHITE, 6, max_w=w - 90))
    else:
        b.append(flat_label(CATEGORIES[k], 27, tx, h / 2 - 1, OFF_TEXT, max_w=w - 90))
    cx, cy = w - 38, h / 2 - 2
    b.append(f'<circle cx="{cx}" cy="{cy}" r="17" {st(WHITE if on else CREAM, 5)}/>')
    if on:
        b.append(f'<path d="M {cx - 9} {cy} L {cx - 2} {cy + 7} L {cx + 10} {cy - 7}" fill="none" stroke="{GREEN}" '
                 f'stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(f"level_{k}_{'on' if on else 'off'}.svg", w, h, "\n".join(b) + "\n")


def panel(name, w, h, header, text):
    b = [shadow_rect(6, 8, w - 14, h - 16, 36)]
    b.append(f'<rect x="4" y="4" width="{w - 14}" height="{h - 16}" rx="34" {st(CREAM, 7)}/>')
    b.append(f'<path d="M 4 52 V 38 A 34 34 0 0 1 38 4 H {w - 44} A 34 34 0 0 1 {w - 10} 38 V 52 Z" {st(header, 7)}/>')
    b.append(f'<rect x="34" y="12" width="{w - 82}" height="7" rx="3.5" fill="{shade(header, 1.4)}"/>')
    b.append(label(text, 28, (w - 14) / 2 + 2, 31, WHITE, 6))
    return svg(name, w, h, "\n".join(b) + "\n")


def case_button(s):
    w, h = 66, 46
    b = [f'<rect x="5" y="7" width="{w - 8}" height="{h - 8}" rx="15" fill="{OUT}" opacity="0.2"/>',
         f'<rect x="3" y="3" width="{w - 8}" height="{h - 8}" rx="15" {st(WHITE, 5)}/>',
         word(CASES[s], 27, (w - 2) / 2, (h - 2) / 2 + 1)]
    return svg(f"case_{s}.svg", w, h, "\n".join(b) + "\n")


def track(stops):
    x0, x2 = stops[0], stops[2]
    pad = 30
    w = x2 - x0 + 2 * pad
    h = 34
    b = [f'<rect x="3" y="3" width="{f1(w - 6)}" height="{h - 6}" rx="{(h - 6) / 2}" fill="{shade(CREAM, 0.85)}" '
         f'stroke="{OUT}" stroke-width="5"/>']
    for x in stops:
        b.append(f'<circle cx="{f1(x - x0 + pad)}" cy="{h / 2}" r="5" fill="{OUT}" opacity="0.45"/>')
    return svg(f"track_{int(x2 - x0)}.svg", w, h, "\n".join(b) + "\n"), pad


def knob():
    r = 27
    c = r + 6
    b = [f'<circle cx="{c + 2}" cy="{c + 4}" r="{r}" fill="{OUT}" opacity="0.25"/>',
         f'<circle cx="{c}" cy="{c}" r="{r}" {st(ORANGE, 6)}/>',
         f'<circle cx="{c}" cy="{c}" r="{r - 11}" fill="{YELLOW}" stroke="{OUT}" stroke-width="4"/>',
         f'<path d="M {c - 14} {c - 12} A 18 18 0 0 1 {c - 2} {c - 19}" fill="none" stroke="{shade(ORANGE, 1.45)}" '
         f'stroke-width="5" stroke-linecap="round"/>']
    return svg("knob.svg", 2 * c, 2 * c, "\n".join(b) + "\n"), c


# ---------------------------------------------------------------- layout

def pic(p, x=0, y=0, left=None, top=None, name=None, keys=None, **more):
    """A picture placed at x, y; its box is centred on its origin unless left or top is given."""
    src, w, h = p
    left = -w / 2 if left is None else left
    top = -h / 2 if top is None else top
    named = {"name": name} if name else {}
    return art.pic(keys, **named, src=src, left=f1(left), top=f1(top), w=w, h=h, x=f1(x), y=f1(y), **more)


def use(name, symbol, x, y):
    return art.use(name=name, symbol=symbol, x=f1(x), y=f1(y))


def symbol(name, frames, body):
    return art.symbol(name, body, frames)


def main():
    out = []
    P = {}
    P["bg"] = background("background.svg", 1280, 800)
    P["bg_TV"] = background("background_TV.svg", 1024, 768)
    P["title"] = title("title.svg")
    P["back"] = ("ui/back.svg", 104, 104)
    for d in range(6):
        P[f"tile{d}"] = tile(d)
    P["ball"], _ = ball()
    for letter, col in (("C", RED), ("A", YELLOW), ("T", SKY)):
        P[f"block{letter}"] = block(letter, col)
    P["machine"] = machine()
    P["badge"] = play_badge()
    for col in (RED, YELLOW, LIME):
        P["lamp" + col] = lamp_glow(col)
    P["card_cat"] = card("card_cat.svg", "cat", GREEN)
    P["heart_card"] = heart_card()
    P["heart"], _ = heart()
    (P["gear_big"], _), (P["gear_small"], _) = gear("gear_big.svg", 44, 12, ORANGE), gear("gear_small.svg", 24, 6, SKY)
    P["robot"] = robot_head()
    P["antenna"] = antenna()
    P["bubble"], _ = bubble()
    P["pop"], _ = pop()
    P["flash_front"] = flash_card("flash_go.svg", "go", TEAL)
    P["flash_back"] = flash_card("flash_me.svg", "me", PINK)
    for k in range(7):
        P[f"level{k}_off"] = toggle(k, False)
        P[f"level{k}_on"] = toggle(k, True)
    for s in range(3):
        P[f"case{s}"] = case_button(s)
    P["knob"], _ = knob()

    # the pieces
    out.append(symbol("GsBack", 1, [pic(P["back"], 0, 0, 0, 0)]))
    for d in range(6):
        out.append(symbol(f"GsHra{d}", 1, [pic(P[f"tile{d}"], 0, 0, 0, 0)]))
    for k in range(7):
        out.append(symbol(f"GsLevel{k}", 2, ['<stop frame="1"/>',
                                             pic(P[f"level{k}_off"], 0, 0, 0, 0, frames="1"),
                                             pic(P[f"level{k}_on"], 0, 0, 0, 0, frames="2")]))
    for s in range(3):
        out.append(symbol(f"GsCase{s}", 1, [pic(P[f"case{s}"])]))
    out.append(symbol("GsKnob", 1, [pic(P["knob"])]))

    # tile animations; each centred on its tile's picture window (0, 0 = the tile's centre)
    wy = -23  # the window's centre below the tile's centre
    out.append(symbol("GsAnim0", 40, [
        pic(P["ball"], 52, wy + 40, tween="easeOut", keys=[
            f'<key frame="10" y="{wy - 10}" tween="easeIn"/>', f'<key frame="20" y="{wy + 40}" tween="easeOut"/>',
            f'<key frame="30" y="{wy + 14}" tween="easeIn"/>', f'<key frame="40" y="{wy + 40}"/>'])]))
    blocks = []
    for i, letter in enumerate("CAT"):
        x = -62 + i * 62
        f0 = 1 + i * 8
        blocks.append(pic(P[f"block{letter}"], x, wy + 4, **({"tween": "easeOut"} if f0 == 1 else {}), keys=(
            ([f'<key frame="{f0}" tween="easeOut"/>'] if f0 > 1 else []) +
            [f'<key frame="{f0 + 6}" y="{wy - 26}" rotation="{-8 + 8 * i}" tween="easeIn"/>',
             f'<key frame="{f0 + 12}" y="{wy + 4}" rotation="0"/>'])))
    out.append(symbol("GsAnim1", 60, blocks))
    # the word machine: a card rises from its slot, the machine squashes with a clank on frame 10
    out.append(symbol("GsStroj", 80, [
        pic(P["card_cat"], 0, 20, tween="easeOut", keys=[
            '<key frame="8" y="10" tween="easeOut"/>', '<key frame="14" y="-76" tween="easeInOut"/>',
            '<key frame="60" y="-76" tween="easeIn"/>', '<key frame="72" y="20"/>']),
        pic(P["machine"], 0, 60, top=-P["machine"][2] + 6, tween="easeIn", keys=[
            '<key frame="8" scaleY="1" scaleX="1" tween="easeOut"/>', '<key frame="10" scaleY="0.9" scaleX="1.06" tween="easeOut"/>',
            '<key frame="14" scaleY="1.05" scaleX="0.97" tween="easeOut"/>', '<key frame="18" scaleY="1" scaleX="1"/>'])]
        + [pic(P["lamp" + col], -31 + 25 * k, 60 - P["machine"][2] + 6 + 67, frames=f"{20 + 12 * k}-{31 + 12 * k}")
           for k, col in enumerate((RED, YELLOW, LIME))]))
    out.append(symbol("GsPlayBadge", 30, [pic(P["badge"], tween="easeInOut", keys=[
        '<key frame="15" scale="1.14" tween="easeInOut"/>', '<key frame="30" scale="1"/>'])]))
    badge_x, badge_y = TILE_W - 40 - (TILE_W - 14) / 2, 36 - (TILE_H - 18) / 2
    out.append(symbol("GsAnim2", 1, [use("stroj", "GsStroj", 0, wy + 12), use("badge", "GsPlayBadge", badge_x, badge_y)]))
    # memory: the heart beats twice from frame 15
    out.append(symbol("GsSrdce", 60, [
        pic(P["heart"], 0, 0, keys=[
            '<key frame="15" scale="1" tween="easeOut"/>', '<key frame="17" scale="1.22" tween="easeIn"/>',
            '<key frame="20" scale="1" tween="easeOut"/>', '<key frame="22" scale="1.14" tween="easeIn"/>',
            '<key frame="25" scale="1"/>'])]))
    out.append(symbol("GsAnim3", 1, [pic(P["heart_card"], 0, wy + 4, rotation="2"),
                                     use("srdce", "GsSrdce", 0, wy + 2)]))
    # gears: two meshing gears, and the robot head that peeks out between them
    g12 = 360 / 12
    gb, gs = P["gear_big"], P["gear_small"]
    gear_body = [
        pic(gb, -40, wy + 10, rotation="0", tween="linear", keys=[f'<key frame="40" rotation="{f1(g12 * 39 / 40 * 2)}"/>']),
        pic(gs, 38, wy - 26, rotation=f1(g12), tween="linear", keys=[f'<key frame="40" rotation="{f1(g12 - 60 * 39 / 40 * 2)}"/>']),
    ]
    out.append(symbol("GsGears", 40, gear_body))
    # hlava: frame 1 springs up (boing), a bubble grows and bursts on 123, the antenna shoots up on 190
    head_y, low_y = wy + 28, wy + 132
    out.append(symbol("GsHlava", 220, [
        '<rect name="okno" left="-87" top="-108" w="178" h="170" r="26" fill="#000000"/>',
        pic(P["antenna"], 18, low_y - 34, top=-P["antenna"][2], mask="okno", tween="easeOut", keys=[
            f'<key frame="5" y="{head_y - 42:.1f}" tween="easeOut"/>', f'<key frame="9" y="{head_y - 34:.1f}"/>',
            f'<key frame="182" y="{head_y - 34:.1f}" tween="easeOut"/>', f'<key frame="190" y="{head_y - 66:.1f}" tween="easeIn"/>',
            f'<key frame="200" y="{head_y - 34:.1f}"/>',
            f'<key frame="205" y="{head_y - 34:.1f}" tween="easeIn"/>', f'<key frame="218" y="{low_y - 34:.1f}"/>']),
        pic(P["robot"], 18, low_y, mask="okno", tween="easeOut", keys=[
            f'<key frame="5" y="{head_y - 8:.1f}" tween="easeOut"/>', f'<key frame="9" y="{head_y:.1f}"/>',
            f'<key frame="205" y="{head_y:.1f}" tween="easeIn"/>', f'<key frame="218" y="{low_y:.1f}"/>']),
        pic(P["bubble"], 34, head_y + 22, frames="100-123", scale="0.3", tween="easeOut", keys=[
            f'<key frame="122" x="70" y="{head_y - 34:.1f}" scale="1.15"/>']),
        pic(P["pop"], 70, head_y - 34, frames="123-127", scale="0.8", tween="easeOut", keys=['<key frame="127" scale="1.3"/>']),
    ]))
    out.append(symbol("GsAnim4", 1, [use("gears", "GsGears", 0, 0), use("hlava", "GsHlava", 0, 0),
                                     use("badge", "GsPlayBadge", badge_x, badge_y)]))
    # flash cards: a card turns over to show another word, and back
    ff, fb = P["flash_front"], P["flash_back"]
    out.append(symbol("GsAnim5", 80, [
        pic(ff, 0, wy, frames="1-20", tween="easeIn", keys=['<key frame="14" scaleX="1" tween="easeIn"/>', '<key frame="20" scaleX="0.05"/>']),
        pic(fb, 0, wy, frames="21-60", scaleX="0.05", tween="easeOut", keys=['<key frame="27" scaleX="1" tween="none"/>',
                                                                                   '<key frame="54" scaleX="1" tween="easeIn"/>', '<key frame="60" scaleX="0.05"/>']),
        pic(ff, 0, wy, frames="61-80", scaleX="0.05", tween="easeOut", keys=['<key frame="67" scaleX="1"/>']),
    ]))

    # the two screens
    for sfx in ("", "_TV"):
        sw, sh = (1280, 800) if sfx == "" else (1024, 768)
        stops = STOPS[sfx]
        body = [pic(P["bg" + sfx], 0, 0, 0, 0, name="bg")]
        if sfx == "":
            cols, gap, tx0, ty = 3, 26, 112, 146
            px, pw = 968, 290
        else:
            cols, gap, tx0, ty = 3, 10, 18, 146
            px, pw = 728, 286
        # the title over the tiles
        tiles_w = cols * TILE_W + (cols - 1) * gap
        tcx = tx0 + tiles_w / 2
        title_x = max(136, tcx - P["title"][1] / 2 + 7)
        body.append(pic(P["title"], title_x, 26, 0, 0, name="title"))
        for d in range(6):
            x = tx0 + (d % 3) * (TILE_W + gap)
            y = ty + (d // 3) * (TILE_H + 24)
            body.append(use(f"hra{d}", f"GsHra{d}", x, y))
        for d in range(6):
            x = tx0 + (d % 3) * (TILE_W + gap) + (TILE_W - 14) / 2
            y = ty + (d // 3) * (TILE_H + 24) + (TILE_H - 18) / 2
            body.append(use(f"anim{d}", f"GsAnim{d}", x, y))
        # the category panel
        ph = 518
        py = 26
        P["panel" + sfx] = panel(f"panel_words{sfx}.svg", pw, ph, ORANGE, "Words")
        body.append(pic(P["panel" + sfx], px, py, 0, 0, name="wordsPanel"))
        for k in range(7):
            body.append(use(f"level{k}", f"GsLevel{k}", px + (pw - 14 - 262) / 2 + 6, py + 66 + k * 62))
        # the letter-case slider below it
        sy = py + ph + 14
        P["panel_case" + sfx] = panel(f"panel_case{sfx}.svg", pw, sh - sy - 22, SKY, "Letters")
        body.append(pic(P["panel_case" + sfx], px, sy, 0, 0, name="casePanel"))
        tr, pad = track(stops)
        body.append(pic(tr, stops[0] - pad, sy + 124, 0, 0, name="lettersTrack"))
        for s in range(3):
            body.append(use(f"lettersTlac{s}", f"GsCase{s}", stops[s], sy + 84))
        body.append(use("letters", "GsKnob", stops[0], sy + 124 + tr[2] / 2))
        body.append(use("back", "GsBack", 18, 20))
        out.append(symbol("GameSelect" + sfx, 1, body))

    art.write_layouts("gameselect.xml", out, "make-gameselect.py")


if __name__ == "__main__":
    main()
