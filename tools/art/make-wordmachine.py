#!/usr/bin/python3
"""Makes the word machine's art: SVG pieces in assets/pic/wordmachine/ and the layout symbols in
assets/layouts/wordmachine.xml: the scenes "WordMachine" (1280x800) and "WordMachine_TV"
(1024x768), the lid "Poklop" with its five lid clips, the card "KartaSlova", the face "Tvar" and
the particle "FractalParticle".

A friendly machine: a screen face in the middle, five word windows with coloured shutters below,
a chimney that puffs smoke, a beacon, a music horn, a lever, diodes, a spark, an accordion and a
little furnace. Run from anywhere: tools/art/make-wordmachine.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402
from palette import (BLUE, BLUSH, BROWN, CREAM, GOLD, GREEN, GREY, LIME, MOUTH, NAVY, ORANGE,  # noqa: E402
                     OUTLINE, PINK, PURPLE, RED, SILVER, SKY, TEAL, TINTS, TONGUE, WHITE, YELLOW, shade)

PICS = art.Pictures("wordmachine")
P = "wordmachine/"

O = OUTLINE
LID_COLOURS = [RED, ORANGE, GREEN, SKY, PURPLE]
MACHINE = "#5FB7E8"      # the machine's body
MACHINE_DARK = shade(MACHINE, 0.82)
PANEL = "#FFE08A"        # the lid panel band

pieces = PICS.sizes


def svg(name, w, h, body):
    PICS.svg(name, w, h, body)
    return name


def st(fill, width=7, extra=""):
    return art.st(fill, width, extra=extra)


def line(d, width=6, colour=O):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def rrect(x, y, w, h, r, fill, width=7, extra=""):
    return art.rrect(x, y, w, h, r, st(fill, width, extra), num=str)


def circle(cx, cy, r, fill, width=6):
    return f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r}" {st(fill, width)}/>'


star_path = art.star_path


def heart_path(cx, cy, s):
    return (f'M {cx} {cy + 0.9 * s} C {cx - 1.3 * s} {cy + 0.1 * s} {cx - 1.1 * s} {cy - 0.9 * s} '
            f'{cx} {cy - 0.35 * s} C {cx + 1.1 * s} {cy - 0.9 * s} {cx + 1.3 * s} {cy + 0.1 * s} '
            f'{cx} {cy + 0.9 * s} Z')


# ---------------------------------------------------------------- particles

def particles():
    names = []
    s = 48
    c = s / 2
    shapes = [
        f'<path d="{star_path(c, c + 1, 20, 9)}" {st(YELLOW, 4)}/>',
        f'<path d="{heart_path(c, c, 16)}" {st(PINK, 4)}/>',
        f'<circle cx="{c}" cy="{c}" r="14" {st(TEAL, 4)}/><circle cx="{c - 5}" cy="{c - 5}" r="4" fill="{WHITE}"/>',
        f'<path d="{star_path(c, c + 1, 20, 9)}" {st(ORANGE, 4)}/>',
        f'<path d="{star_path(c, c, 20, 8, 4, -90)}" {st(SKY, 4)}/>',
        f'<path d="{heart_path(c, c, 16)}" {st(PURPLE, 4)}/>',
        f'<circle cx="{c}" cy="{c}" r="14" {st(LIME, 4)}/><circle cx="{c - 5}" cy="{c - 5}" r="4" fill="{WHITE}"/>',
    ]
    for i, body in enumerate(shapes):
        names.append(svg(f"particle{i + 1}.svg", s, s, body + "\n"))
    return names


# ---------------------------------------------------------------- lid

def lid_pieces():
    # The word window (clip space: the clip's origin sits at (170, 101) of the lid).
    svg("lid_window.svg", 156, 90,
        rrect(5, 5, 146, 80, 20, WHITE, 7) + "\n" +
        line("M 22 72 L 134 72", 4, "#EEF1F6") + "\n")
    svg("lid_frame.svg", 158, 122,
        rrect(5, 18, 148, 98, 26, shade(MACHINE, 0.7), 7) + "\n" +
        circle(79, 14, 10, SILVER, 5) + "\n")
    for i, col in enumerate(LID_COLOURS):
        light = shade(col, 1.35)
        dark = shade(col, 0.8)
        body = [rrect(5, 5, 136, 72, 18, col, 7),
                line("M 22 28 L 124 28", 5, dark), line("M 22 44 L 124 44", 5, dark),
                line("M 22 60 L 124 60", 5, dark),
                rrect(52, 14, 42, 14, 7, light, 5),
                line("M 18 16 Q 22 11 30 11", 4, WHITE)]
        svg(f"lid_shutter{i}.svg", 146, 82, "\n".join(body) + "\n")
    svg("lid_bulb_off.svg", 30, 30, circle(15, 15, 10, GREY, 5) + "\n")
    svg("lid_bulb_on.svg", 30, 30, circle(15, 15, 11, YELLOW, 5) +
        f'<circle cx="11" cy="11" r="3" fill="{WHITE}"/>\n')
    # indicators
    svg("ind_ok.svg", 54, 54, circle(27, 27, 22, GREEN, 6) + line("M 16 28 L 24 36 L 39 19", 7, WHITE) + "\n")
    svg("ind_ko.svg", 54, 54, circle(27, 27, 22, RED, 6) +
        line("M 19 19 L 35 35", 7, WHITE) + line("M 35 19 L 19 35", 7, WHITE) + "\n")
    # victory pictures: star, heart, crown, flower, smiling sun
    s = 80
    svg("victory0.svg", s, s, f'<path d="{star_path(40, 43, 34, 15)}" {st(GOLD, 6)}/>' +
        f'<circle cx="32" cy="40" r="3.5" fill="{O}"/><circle cx="48" cy="40" r="3.5" fill="{O}"/>' +
        line("M 33 50 Q 40 56 47 50", 4) + "\n")
    svg("victory1.svg", s, s, f'<path d="{heart_path(40, 40, 30)}" {st(PINK, 6)}/>' +
        line("M 24 28 Q 27 22 33 21", 4, WHITE) + "\n")
    svg("victory2.svg", s, s, f'<path d="M 10 60 L 14 22 L 28 38 L 40 14 L 52 38 L 66 22 L 70 60 Z" {st(YELLOW, 6)}/>' +
        rrect(10, 56, 60, 14, 5, ORANGE, 6) + circle(40, 44, 6, RED, 4) + "\n")
    petals = "".join(circle(40 + 20 * math.cos(a), 40 + 20 * math.sin(a), 13, PURPLE, 5)
                     for a in [k * 2 * math.pi / 6 for k in range(6)])
    svg("victory3.svg", s, s, petals + circle(40, 40, 14, YELLOW, 5) + "\n")
    rays = "".join(line(f"M {40 + 28 * math.cos(a):.1f} {40 + 28 * math.sin(a):.1f} "
                        f"L {40 + 37 * math.cos(a):.1f} {40 + 37 * math.sin(a):.1f}", 6, ORANGE)
                   for a in [k * math.pi / 4 for k in range(8)])
    svg("victory4.svg", s, s, rays + circle(40, 40, 22, ORANGE, 6) +
        f'<circle cx="33" cy="37" r="3.5" fill="{O}"/><circle cx="47" cy="37" r="3.5" fill="{O}"/>' +
        line("M 32 46 Q 40 53 48 46", 4) + "\n")


LID_FRAMES = 8


def lid_symbols():
    out = []
    # the indicator: frame 1 right, frame 2 wrong
    out.append('  <symbol name="PoklopIndikator" frames="2">\n    <stop frame="1"/>\n'
               f'    <pic frames="1" src="{P}ind_ok.svg" left="-27" top="-27"/>\n'
               f'    <pic frames="2" src="{P}ind_ko.svg" left="-27" top="-27"/>\n  </symbol>')
    # the lid clips: the window, the shutter rolling up behind a mask, the bulb lighting up
    for i in range(5):
        ox, oy = -170, -101   # lid space to clip space
        lines = [f'  <symbol name="PoklopAnim{i}" frames="{LID_FRAMES}">', '    <stop frame="1"/>',
                 f'    <pic src="{P}lid_frame.svg" x="{11 + ox}" y="{10 + oy}"/>',
                 f'    <pic src="{P}lid_window.svg" x="{12 + ox}" y="{30 + oy}"/>',
                 f'    <rect name="okenko" left="{17 + ox}" top="{35 + oy}" w="146" h="80" r="20" fill="#ffffff"/>',
                 f'    <pic name="roleta" src="{P}lid_shutter{i}.svg" x="{17 + ox}" y="{34 + oy}" mask="okenko" '
                 'tween="easeIn">',
                 f'      <key frame="{LID_FRAMES - 1}" y="{34 + oy - 84}" tween="easeOut"/>',
                 f'      <key frame="{LID_FRAMES}" y="{34 + oy - 80}"/>',
                 '    </pic>',
                 f'    <pic frames="1-{LID_FRAMES - 1}" src="{P}lid_bulb_off.svg" x="{75 + ox}" y="{9 + oy}"/>',
                 f'    <pic frames="{LID_FRAMES}" src="{P}lid_bulb_on.svg" x="{75 + ox}" y="{9 + oy}"/>',
                 '  </symbol>']
        out.append("\n".join(lines))
    v = "\n".join(f'    <pic name="victory{i}" src="{P}victory{i}.svg" x="50" y="36"/>' for i in range(5))
    out.append('  <symbol name="Poklop">\n'
               '    <text name="slovo_txt" x="22" y="52" w="136" h="52" font="ArialBlack" size="30" '
               'color="#2B2340" align="center"></text>\n'
               f'{v}\n'
               '    <use name="indikator" symbol="PoklopIndikator" x="156" y="38"/>\n'
               '  </symbol>')
    return out


# ---------------------------------------------------------------- card

def card():
    svg("card.svg", 140, 72, rrect(5, 5, 128, 60, 18, WHITE, 6) + "\n" +
        line("M 24 52 L 114 52", 4, "#EEF1F6") + "\n")
    return ('  <symbol name="KartaSlova">\n'
            f'    <pic src="{P}card.svg" x="10" y="0"/>\n'
            '    <text name="slovo_txt" x="19" y="13" w="120" h="58" font="ArialBold" size="35" bold="true" '
            'color="#2B2340" align="center">?</text>\n'
            '  </symbol>')


# ---------------------------------------------------------------- face

FW, FH = 300, 230
SCREEN = "#DFF7F2"
SCREEN_DARK = "#34507E"


def eye(cx, cy, r=24, look=(0, 0)):
    return (circle(cx, cy, r, WHITE, 6) +
            f'<circle cx="{cx + look[0] + 3}" cy="{cy + look[1] + 2}" r="{r * 0.55:.1f}" fill="{O}"/>' +
            f'<circle cx="{cx + look[0] - 3}" cy="{cy + look[1] - 5}" r="{r * 0.2:.1f}" fill="{WHITE}"/>')


def cheeks():
    return (f'<ellipse cx="62" cy="140" rx="20" ry="12" fill="{BLUSH}" opacity="0.85"/>'
            f'<ellipse cx="238" cy="140" rx="20" ry="12" fill="{BLUSH}" opacity="0.85"/>')


def screen(colour):
    return f'<rect x="4" y="4" width="{FW - 8}" height="{FH - 8}" rx="42" fill="{colour}"/>'


EL, ER, EY = 100, 200, 92


def face_pieces():
    svg("face_dark.svg", FW, FH, screen(SCREEN_DARK) +
        line("M 76 96 Q 100 110 124 96", 7, "#9FB6D8") + line("M 176 96 Q 200 110 224 96", 7, "#9FB6D8") +
        f'<text x="236" y="62" font-family="sans-serif" font-weight="bold" font-size="28" fill="#9FB6D8">z</text>'
        f'<text x="256" y="40" font-family="sans-serif" font-weight="bold" font-size="20" fill="#9FB6D8">z</text>\n')
    svg("face_light.svg", FW, FH, screen(SCREEN) + cheeks() + "\n")
    svg("eyes_half.svg", FW, FH,
        f'<path d="M {EL - 24} {EY + 4} A 24 16 0 0 0 {EL + 24} {EY + 4} Z" {st(WHITE, 6)}/>'
        f'<path d="M {ER - 24} {EY + 4} A 24 16 0 0 0 {ER + 24} {EY + 4} Z" {st(WHITE, 6)}/>'
        f'<circle cx="{EL}" cy="{EY + 10}" r="7" fill="{O}"/><circle cx="{ER}" cy="{EY + 10}" r="7" fill="{O}"/>\n')
    svg("eyes_open.svg", FW, FH, eye(EL, EY) + eye(ER, EY) + "\n")
    # mouths (speaking frames)
    svg("mouth_rest.svg", FW, FH, line("M 120 150 Q 150 176 180 150", 7) + "\n")
    svg("mouth_small.svg", FW, FH,
        f'<path d="M 128 148 Q 150 178 172 148 Z" {st(MOUTH, 6)}/>\n')
    svg("mouth_open.svg", FW, FH,
        f'<path d="M 118 144 Q 150 200 182 144 Z" {st(MOUTH, 6)}/>'
        f'<path d="M 136 172 Q 150 160 164 172 Q 150 186 136 172 Z" fill="{TONGUE}"/>\n')
    svg("mouth_o.svg", FW, FH, f'<ellipse cx="150" cy="160" rx="18" ry="22" {st(MOUTH, 6)}/>\n')
    # yes emotions
    grin = (f'<path d="M 104 138 Q 150 206 196 138 Z" {st(MOUTH, 6)}/>'
            f'<path d="M 128 170 Q 150 158 172 170 Q 150 188 128 170 Z" fill="{TONGUE}"/>')
    svg("yes_stars.svg", FW, FH, screen(SCREEN) + cheeks() +
        f'<path d="{star_path(EL, EY, 30, 13)}" {st(GOLD, 6)}/><path d="{star_path(ER, EY, 30, 13)}" {st(GOLD, 6)}/>'
        + grin + "\n")
    svg("yes_hearts.svg", FW, FH, screen(SCREEN) + cheeks() +
        f'<path d="{heart_path(EL, EY, 24)}" {st(PINK, 6)}/><path d="{heart_path(ER, EY, 24)}" {st(PINK, 6)}/>'
        + grin + "\n")
    svg("yes_laugh.svg", FW, FH, screen(SCREEN) + cheeks() +
        line(f"M {EL - 22} {EY + 8} Q {EL} {EY - 20} {EL + 22} {EY + 8}", 8) +
        line(f"M {ER - 22} {EY + 8} Q {ER} {EY - 20} {ER + 22} {EY + 8}", 8) + grin + "\n")
    svg("yes_wink.svg", FW, FH, screen(SCREEN) + cheeks() + eye(EL, EY) +
        line(f"M {ER - 22} {EY + 2} Q {ER} {EY + 16} {ER + 22} {EY + 2}", 8) +
        f'<path d="M 112 142 Q 150 190 188 142 Z" {st(MOUTH, 6)}/>'
        f'<path d="M 150 160 Q 166 158 170 172 Q 162 196 146 180 Z" {st(TONGUE, 4)}/>\n')
    # no emotions: surprised, puzzled, oops - gentle, never angry
    svg("no_oh.svg", FW, FH, screen(SCREEN) + cheeks() + eye(EL, EY + 4, 26) + eye(ER, EY + 4, 26) +
        line(f"M {EL - 20} {EY - 40} Q {EL} {EY - 50} {EL + 20} {EY - 42}", 6) +
        line(f"M {ER - 20} {EY - 42} Q {ER} {EY - 50} {ER + 20} {EY - 40}", 6) +
        f'<ellipse cx="150" cy="164" rx="16" ry="19" {st(MOUTH, 6)}/>\n')
    svg("no_hmm.svg", FW, FH, screen(SCREEN) + cheeks() + eye(EL, EY, 22, (6, -4)) + eye(ER, EY, 22, (6, -4)) +
        line(f"M {ER - 20} {EY - 40} Q {ER} {EY - 52} {ER + 20} {EY - 44}", 6) +
        line("M 118 160 Q 134 150 150 160 Q 166 170 182 160", 7) +
        f'<path d="M 250 70 Q 262 88 250 96 Q 238 88 250 70 Z" {st(SKY, 4)}/>\n')
    svg("no_oops.svg", FW, FH, screen(SCREEN) + cheeks() + eye(EL, EY, 22, (-6, 5)) + eye(ER, EY, 22, (-6, 5)) +
        line("M 124 162 Q 150 150 176 162", 7) +
        f'<path d="M 176 162 Q 184 178 174 184" fill="none" stroke="{O}" stroke-width="5" stroke-linecap="round"/>\n')


WAKE_FRAMES = 12
MOUTH_FRAMES = ["mouth_rest", "mouth_small", "mouth_open", "mouth_small", "mouth_o", "mouth_open", "mouth_small",
                "mouth_rest"]


def face_symbols():
    w = WAKE_FRAMES
    probuzeni = [f'  <symbol name="TvarProbuzeni" frames="{w}">', '    <stop frame="1"/>',
                 f'    <pic src="{P}face_light.svg"/>',
                 f'    <pic frames="1-{w - 2}" src="{P}face_dark.svg" alpha="1" tween="linear">',
                 f'      <key frame="{w - 2}" alpha="0"/>', '    </pic>',
                 f'    <pic frames="{w - 4}-{w - 2}" src="{P}eyes_half.svg"/>',
                 f'    <pic frames="{w - 1}-" src="{P}eyes_open.svg" y="-6" tween="easeOut">',
                 f'      <key frame="{w}" y="0"/>', '    </pic>', '  </symbol>']
    mouth = [f'  <symbol name="TvarMluveni" frames="{len(MOUTH_FRAMES)}">']
    for i, m in enumerate(MOUTH_FRAMES):
        mouth.append(f'    <pic frames="{i + 1}" src="{P}{m}.svg"/>')
    mouth.append('  </symbol>')
    yes = ["yes_stars", "yes_hearts", "yes_laugh", "yes_wink"]
    no = ["no_oh", "no_hmm", "no_oops"]
    ano = [f'  <symbol name="TvarEmoceAno" frames="{len(yes)}">', '    <stop frame="1"/>'] + \
          [f'    <pic frames="{i + 1}" src="{P}{n}.svg"/>' for i, n in enumerate(yes)] + ['  </symbol>']
    ne = [f'  <symbol name="TvarEmoceNe" frames="{len(no)}">', '    <stop frame="1"/>'] + \
         [f'    <pic frames="{i + 1}" src="{P}{n}.svg"/>' for i, n in enumerate(no)] + ['  </symbol>']
    tvar = ['  <symbol name="Tvar">', '    <use name="probuzeni" symbol="TvarProbuzeni"/>',
            '    <use name="mluveni" symbol="TvarMluveni"/>', '    <use name="emoceAno" symbol="TvarEmoceAno"/>',
            '    <use name="emoceNe" symbol="TvarEmoceNe"/>', '  </symbol>']
    return ["\n".join(probuzeni), "\n".join(mouth), "\n".join(ano), "\n".join(ne), "\n".join(tvar)]


# ---------------------------------------------------------------- scenes

FLOOR_H = 70  # the floor band at the bottom of the background, under a 7-pixel line


def background(name, sw, sh):
    b = [f'<rect width="{sw}" height="{sh}" fill="{TINTS[6]}"/>']
    for j in range(0, sh // 80 + 1):
        for i in range(0, sw // 80 + 2):
            x = i * 80 + (40 if j % 2 else 0)
            b.append(f'<circle cx="{x}" cy="{j * 80 + 30}" r="9" fill="#C6EBF8"/>')
    b.append(f'<rect y="{sh - FLOOR_H}" width="{sw}" height="{FLOOR_H}" fill="{CREAM}"/>')
    b.append(line(f"M -10 {sh - FLOOR_H} L {sw + 10} {sh - FLOOR_H}", 7))
    for i in range(0, sw // 120 + 1):
        b.append(line(f"M {i * 120 + 60} {sh - 50} L {i * 120 + 100} {sh - 50}", 5, KHAKI_L))
    return svg(name, sw, sh, "\n".join(b) + "\n")


KHAKI_L = "#EED9AE"


def machine(name, g):
    """The machine's body: g gives its box, the face bezel, the lid shelf and the feet."""
    bx, by, bw, bh = g["body"]
    fx, fy = g["face"]
    sx, sy, sw_, sh_ = g["shelf"]
    w, h = bx + bw + 20, by + bh + 60
    b = []
    for fxp in g["feet"]:
        b.append(rrect(fxp - 40, by + bh - 20, 80, 62, 18, NAVY, 8))
        b.append(circle(fxp, by + bh + 40, 14, SILVER, 6))
    b.append(rrect(bx, by, bw, bh, 60, MACHINE, 9))
    b.append(f'<rect x="{bx + 30}" y="{by + 22}" width="{bw - 60}" height="18" rx="9" fill="{shade(MACHINE, 1.3)}"/>')
    # rivets along the top and the bottom
    for i in range(8):
        x = bx + 60 + i * (bw - 120) / 7
        b.append(circle(x, by + bh - 22, 6, SILVER, 4))
    b.append(rrect(fx - 20, fy - 20, FW + 40, FH + 40, 56, NAVY, 9))
    b.append(rrect(sx, sy, sw_, sh_, 34, PANEL, 8))
    b.append(line(f"M {sx + 30} {sy + sh_ - 16} L {sx + sw_ - 30} {sy + sh_ - 16}", 5, shade(PANEL, 0.85)))
    return svg(name, w, h, "\n".join(b) + "\n")


def board(name, w, h):
    b = [rrect(6, 6, w - 12, h - 12, 30, TINTS[2], 8)]
    return svg(name, w, h, "\n".join(b) + "\n")


def top_panels():
    b = [rrect(6, 6, 232, 60, 24, NAVY, 7), f'<path d="{star_path(38, 37, 22, 10)}" {st(GOLD, 5)}/>']
    for i in range(3):
        b.append(rrect(70 + i * 54, 13, 48, 46, 12, shade(NAVY, 1.4), 4))
    svg("score_panel.svg", 244, 72, "\n".join(b) + "\n")
    b = [rrect(6, 6, 170, 60, 24, PURPLE, 7), rrect(114, 13, 52, 46, 12, shade(PURPLE, 0.75), 4)]
    svg("level_panel.svg", 182, 72, "\n".join(b) + "\n")


# The win's rays spring from the beacon on the machine's top and reach past every corner of the
# wall behind the machine, so no ray ends on the screen; a mask keeps them off the floor.
GLOW_R = 910


def deco_pieces():
    svg("chimney.svg", 84, 100, rrect(12, 20, 60, 76, 10, BROWN, 7) + rrect(5, 6, 74, 26, 10, shade(BROWN, 0.8), 7) +
        line("M 28 50 L 56 50", 5, shade(BROWN, 0.75)) + line("M 28 70 L 56 70", 5, shade(BROWN, 0.75)) + "\n")
    svg("puff.svg", 70, 60, f'<path d="M 18 48 C 2 48 2 28 18 26 C 18 8 46 6 50 22 C 66 20 68 48 52 48 Z" '
        f'{st(SILVER, 5)}/>' + line("M 22 36 Q 26 28 34 27", 4, WHITE) + "\n")
    svg("beacon_base.svg", 100, 50, rrect(5, 20, 90, 26, 10, SILVER, 7) + "\n")
    svg("beacon_off.svg", 70, 60, f'<path d="M 8 54 L 8 32 A 27 27 0 0 1 62 32 L 62 54 Z" {st(shade(RED, 0.8), 7)}/>\n')
    svg("beacon_on.svg", 70, 60, f'<path d="M 8 54 L 8 32 A 27 27 0 0 1 62 32 L 62 54 Z" {st(RED, 7)}/>'
        + line("M 20 30 Q 24 18 34 15", 5, WHITE) + "\n")
    rays = "".join(f'<path d="M 90 90 L {90 + 88 * math.cos(a - 0.16):.1f} {90 + 88 * math.sin(a - 0.16):.1f} '
                   f'L {90 + 88 * math.cos(a + 0.16):.1f} {90 + 88 * math.sin(a + 0.16):.1f} Z" fill="{YELLOW}" '
                   f'opacity="0.7"/>' for a in [k * math.pi / 2 for k in range(4)])
    svg("beacon_rays.svg", 180, 180, rays + "\n")
    svg("horn.svg", 150, 110, f'<path d="M 10 92 L 10 66 L 60 56 Q 110 20 138 6 Q 150 60 138 104 Q 104 90 60 78 Z" '
        f'{st(GOLD, 7)}/>' + rrect(4, 58, 30, 44, 10, shade(GOLD, 0.8), 6) + "\n")
    for i, col in enumerate([PINK, PURPLE, GREEN]):
        svg(f"note{i}.svg", 50, 64, f'<path d="M 20 50 L 20 10 L 44 4 L 44 18 L 26 22" fill="none" stroke="{O}" '
            f'stroke-width="6" stroke-linejoin="round" stroke-linecap="round"/>' +
            f'<ellipse cx="15" cy="50" rx="12" ry="9" {st(col, 5)}/>\n')
    svg("lever_base.svg", 70, 80, rrect(5, 5, 60, 70, 18, NAVY, 7) + circle(35, 40, 12, SILVER, 5) + "\n")
    svg("lever_stick.svg", 40, 110, rrect(14, 30, 12, 76, 6, SILVER, 5) + circle(20, 22, 17, RED, 6) +
        f'<circle cx="14" cy="16" r="4" fill="{WHITE}"/>\n')
    svg("diodes_strip.svg", 300, 50, rrect(5, 5, 290, 40, 20, NAVY, 6) + "\n")
    svg("diode_off.svg", 36, 36, circle(18, 18, 12, shade(GREY, 0.8), 5) + "\n")
    for i, col in enumerate([RED, YELLOW, LIME, SKY, PINK]):
        svg(f"diode_on{i}.svg", 36, 36, circle(18, 18, 13, col, 5) + f'<circle cx="14" cy="14" r="4" fill="{WHITE}"/>\n')
    svg("electrodes.svg", 170, 100, rrect(10, 30, 26, 66, 10, SILVER, 6) + rrect(134, 30, 26, 66, 10, SILVER, 6) +
        circle(23, 26, 14, ORANGE, 6) + circle(147, 26, 14, ORANGE, 6) + "\n")
    svg("spark.svg", 120, 60, f'<path d="M 4 30 L 30 12 L 44 38 L 66 10 L 80 40 L 100 18 L 116 30" fill="none" '
        f'stroke="{O}" stroke-width="13" stroke-linejoin="round" stroke-linecap="round"/>'
        f'<path d="M 4 30 L 30 12 L 44 38 L 66 10 L 80 40 L 100 18 L 116 30" fill="none" stroke="{YELLOW}" '
        f'stroke-width="6" stroke-linejoin="round" stroke-linecap="round"/>\n')
    svg("spark_star.svg", 40, 40, f'<path d="{star_path(20, 20, 17, 6, 4)}" {st(WHITE, 4)}/>\n')
    svg("acc_handle.svg", 40, 120, rrect(5, 5, 30, 110, 12, RED, 6) + circle(20, 30, 5, WHITE, 3) +
        circle(20, 60, 5, WHITE, 3) + circle(20, 90, 5, WHITE, 3) + "\n")
    folds = "".join(line(f"M {14 + i * 16} 10 L {22 + i * 16} 60 L {14 + i * 16} 110", 5, shade(TEAL, 0.7))
                    for i in range(8))
    svg("acc_bellows.svg", 150, 120, rrect(5, 5, 140, 110, 10, TEAL, 6) + folds + "\n")
    svg("furnace.svg", 160, 100, rrect(5, 5, 150, 90, 26, shade(BROWN, 0.85), 8) +
        rrect(40, 22, 80, 56, 22, NAVY, 6) + "\n")
    svg("flame.svg", 60, 60, f'<path d="M 30 56 C 6 56 8 30 22 16 C 22 28 30 30 30 30 C 30 18 36 8 44 4 '
        f'C 42 20 56 30 50 44 C 48 52 40 56 30 56 Z" {st(ORANGE, 5)}/>'
        f'<path d="M 30 52 C 20 52 20 40 28 34 C 30 40 34 40 36 36 C 42 42 40 52 30 52 Z" fill="{YELLOW}"/>\n')
    svg("porthole.svg", 200, 200, f'<circle cx="100" cy="100" r="92" {st(SILVER, 9)}/>'
        f'<circle cx="100" cy="100" r="72" {st(SKY, 7)}/>' +
        "".join(circle(100 + 82 * math.cos(a), 100 + 82 * math.sin(a), 5, GREY, 3)
                for a in [k * math.pi / 4 for k in range(8)]) + "\n")
    svg("porthole_glass.svg", 200, 200, line("M 58 80 Q 66 56 92 46", 8, WHITE) + "\n")

    def gear(name, r, teeth, col):
        pts = []
        for k in range(teeth * 4):
            a = 2 * math.pi * k / (teeth * 4)
            rr = r if (k // 2) % 2 == 0 else r - 10
            pts.append(f"{r + 6 + rr * math.cos(a):.1f} {r + 6 + rr * math.sin(a):.1f}")
        c = r + 6
        svg(name, 2 * c, 2 * c, f'<path d="M {" L ".join(pts)} Z" {st(col, 5)}/>' + circle(c, c, r * 0.35, WHITE, 5) + "\n")
    gear("gear_big.svg", 44, 8, ORANGE)
    gear("gear_small.svg", 28, 6, YELLOW)
    c = GLOW_R
    svg("glow.svg", 2 * c, 2 * c, "".join(
        f'<path d="M {c} {c} L {c + c * math.cos(a - 0.13):.1f} {c + c * math.sin(a - 0.13):.1f} '
        f'L {c + c * math.cos(a + 0.13):.1f} {c + c * math.sin(a + 0.13):.1f} Z" fill="{YELLOW if k % 2 else GOLD}" '
        f'opacity="0.75"/>' for k, a in enumerate([k * math.pi / 8 for k in range(16)])) + "\n")
    svg("speaker.svg", 60, 60, f'<path d="M 8 22 L 20 22 L 34 10 L 34 50 L 20 38 L 8 38 Z" {st(WHITE, 5)}/>' +
        line("M 42 20 Q 50 30 42 40", 5) + line("M 48 12 Q 62 30 48 48", 5) + "\n")
    svg("ribbon.svg", 420, 130, f'<path d="M 10 50 L 60 40 L 60 104 L 10 112 L 28 80 Z" {st(shade(PINK, 0.8), 7)}/>'
        f'<path d="M 410 50 L 360 40 L 360 104 L 410 112 L 392 80 Z" {st(shade(PINK, 0.8), 7)}/>' +
        rrect(46, 14, 328, 92, 30, PINK, 8) + f'<path d="{star_path(84, 60, 20, 9)}" {st(YELLOW, 5)}/>' +
        f'<path d="{star_path(336, 60, 20, 9)}" {st(YELLOW, 5)}/>\n')


def deco_symbols():
    out = []
    out.append('  <symbol name="AnimKourTap">\n    <rect w="130" h="180" fill="#ffffff" fillAlpha="0"/>\n  </symbol>')
    for k in range(4):
        d = 1 + 3 * k
        dx = [-18, 14, -6, 20][k]
        out.append("\n".join([
            f'  <symbol name="AnimKour{k}" frames="22">', '    <stop frame="1"/>',
            f'    <pic frames="{d + 1}-{d + 10}" src="{P}puff.svg" left="-35" top="-30" y="0" scale="0.6" alpha="1" '
            'tween="easeOut">',
            f'      <key frame="{d + 10}" x="{dx * 2}" y="-62" scale="1.35" alpha="0.35"/>', '    </pic>', '  </symbol>']))
    out.append("\n".join([
        '  <symbol name="AnimMajak" frames="24">', '    <stop frame="1"/>',
        f'    <pic frames="2-23" src="{P}beacon_rays.svg" left="-90" top="-90" y="-30" rotation="0" tween="linear">',
        '      <key frame="23" rotation="540"/>', '    </pic>',
        f'    <pic src="{P}beacon_base.svg" left="-50" top="-40"/>',
        f'    <pic frames="1" src="{P}beacon_off.svg" left="-35" top="-62"/>',
        f'    <pic frames="24" src="{P}beacon_off.svg" left="-35" top="-62"/>',
        f'    <pic frames="2-23" src="{P}beacon_on.svg" left="-35" top="-62"/>', '  </symbol>']))
    notes = ['  <symbol name="AnimNoty" frames="30">', '    <stop frame="1"/>', f'    <pic src="{P}horn.svg"/>']
    for i in range(3):
        s0 = 2 + i * 6
        notes += [f'    <pic frames="{s0}-{s0 + 16}" src="{P}note{i}.svg" x="{110 + i * 6}" y="10" alpha="1" '
                  'rotation="-10" tween="easeInOut">',
                  f'      <key frame="{s0 + 8}" x="{130 + i * 10}" y="-40" rotation="10" tween="easeIn"/>',
                  f'      <key frame="{s0 + 16}" x="{118 + i * 14}" y="-90" rotation="-10" alpha="0"/>', '    </pic>']
    notes.append('  </symbol>')
    out.append("\n".join(notes))
    out.append("\n".join([
        '  <symbol name="AnimPaka" frames="16">', '    <stop frame="1"/>',
        f'    <pic src="{P}lever_stick.svg" left="-20" top="-100" x="35" y="40" rotation="20" tween="easeInOut">',
        '      <key frame="8" rotation="60" tween="easeInOut"/>', '      <key frame="16" rotation="20"/>', '    </pic>',
        f'    <pic src="{P}lever_base.svg"/>', '  </symbol>']))
    di = ['  <symbol name="AnimDiody" frames="20">', '    <stop frame="1"/>', f'    <pic src="{P}diodes_strip.svg"/>']
    for i in range(5):
        x = 22 + i * 54
        di.append(f'    <pic src="{P}diode_off.svg" x="{x}" y="7"/>')
        on = [f for f in range(2, 20) if (f + i) % 5 == 0 or (f > 14 and f % 2 == 0)]
        for f in on:
            di.append(f'    <pic frames="{f}" src="{P}diode_on{i}.svg" x="{x}" y="7"/>')
    di.append('  </symbol>')
    out.append("\n".join(di))
    sp = ['  <symbol name="AnimJiskra" frames="16">', '    <stop frame="1"/>', f'    <pic src="{P}electrodes.svg"/>']
    for a, b_ in [(3, 5), (8, 10), (12, 14)]:
        sp.append(f'    <pic frames="{a}-{b_}" src="{P}spark.svg" x="25" y="-4"/>')
        sp.append(f'    <pic frames="{a + 1}" src="{P}spark_star.svg" x="{50 + a * 3}" y="-30"/>')
    sp.append('  </symbol>')
    out.append("\n".join(sp))
    out.append("\n".join([
        '  <symbol name="AnimHarmonika" frames="20">', '    <stop frame="1"/>',
        f'    <pic src="{P}acc_bellows.svg" left="-75" top="0" x="105" y="0" tween="easeInOut">',
        '      <key frame="6" scaleX="0.55" tween="easeInOut"/>', '      <key frame="12" scaleX="1.1" tween="easeInOut"/>',
        '      <key frame="20" scaleX="1"/>', '    </pic>',
        f'    <pic src="{P}acc_handle.svg" x="10" y="0" tween="easeInOut">',
        '      <key frame="6" x="45" tween="easeInOut"/>', '      <key frame="12" x="0" tween="easeInOut"/>',
        '      <key frame="20" x="10"/>', '    </pic>',
        f'    <pic src="{P}acc_handle.svg" x="160" y="0" tween="easeInOut">',
        '      <key frame="6" x="125" tween="easeInOut"/>', '      <key frame="12" x="170" tween="easeInOut"/>',
        '      <key frame="20" x="160"/>', '    </pic>',
        f'    <pic frames="7-19" src="{P}note1.svg" x="95" y="-10" alpha="1" tween="easeOut">',
        '      <key frame="19" x="110" y="-70" alpha="0"/>', '    </pic>', '  </symbol>']))
    out.append("\n".join([
        '  <symbol name="AnimPec" frames="20">', '    <stop frame="1"/>', f'    <pic src="{P}furnace.svg" left="-80" top="-50"/>',
        f'    <pic src="{P}flame.svg" left="-30" top="-52" y="26" scale="0.6" tween="easeInOut">',
        '      <key frame="5" scale="1.15" tween="easeInOut"/>', '      <key frame="9" scale="0.85" tween="easeInOut"/>',
        '      <key frame="13" scale="1.2" tween="easeInOut"/>', '      <key frame="20" scale="0.6"/>', '    </pic>',
        '  </symbol>']))
    out.append("\n".join([
        '  <symbol name="Okno" frames="40">', f'    <pic src="{P}porthole.svg" left="-100" top="-100"/>',
        f'    <pic src="{P}gear_big.svg" left="-50" top="-50" x="-18" y="10" rotation="0" tween="linear">',
        '      <key frame="40" rotation="351"/>', '    </pic>',
        f'    <pic src="{P}gear_small.svg" left="-34" top="-34" x="38" y="-30" rotation="0" tween="linear">',
        '      <key frame="40" rotation="-468"/>', '    </pic>',
        f'    <pic src="{P}porthole_glass.svg" left="-100" top="-100"/>', '  </symbol>']))
    out.append("\n".join([
        '  <symbol name="NovyLevel" frames="14">', '    <stop frame="1"/>',
        '    <use frames="2-" symbol="NovyLevelPasek" y="-200" scale="0.7" tween="easeOut">',
        '      <key frame="10" y="10" scale="1.4" tween="easeInOut"/>', '      <key frame="14" y="0" scale="1.3"/>',
        '    </use>', '  </symbol>']))
    out.append("\n".join([
        '  <symbol name="NovyLevelPasek">', f'    <pic src="{P}ribbon.svg" left="-210" top="-65"/>',
        '    <text x="-150" y="-50" w="300" h="80" font="AvenirBlack" size="54" color="#FFFFFF" '
        'align="center">Level 2</text>', '  </symbol>']))
    out.append("\n".join([
        '  <symbol name="OpakButton">', f'    <pic src="ui/button_round.svg" w="96" h="96"/>',
        f'    <pic src="{P}speaker.svg" x="16" y="16" w="64" h="64"/>', '  </symbol>']))
    out.append('  <symbol name="WinZare">\n'
               f'    <pic src="{P}glow.svg" left="-{GLOW_R}" top="-{GLOW_R}"/>\n  </symbol>')
    return out


LID_CENTRE = 90  # the middle of a lid's frame, in lid space


def lid_row(centre, pitch, y):
    """Five lids centred on the shelf at `centre`, `pitch` apart."""
    return [(centre + (i - 2) * pitch - LID_CENTRE, y) for i in range(5)]


LAYOUTS = {
    "WordMachine": dict(
        size=(1280, 800), face=(442, 217), lids=lid_row(570, 210, 514),
        body=(30, 150, 1075, 590), shelf=(50, 524, 1040, 122), feet=[200, 980],
        board=(1098, 96, 178, 604), back=(1190, 4), score=(14, 2), level=(270, 2),
        chimney=(450, 72), kourTap=(415, -20), beacon=(592, 152), horn=(770, 42), okno=(236, 352),
        diody=(86, 182), paka=(4, 290), jiskra=(880, 200), harmonika=(845, 330), pec=(592, 742),
        opak=(770, 240), banner=(592, 100)),
    "WordMachine_TV": dict(
        size=(1024, 768), face=(342, 259), lids=lid_row(431, 166, 498),
        body=(8, 196, 846, 510), shelf=(16, 508, 830, 124), feet=[150, 740],
        board=(852, 94, 168, 600), back=(936, 2), score=(14, 20), level=(270, 20),
        chimney=(566, 112), kourTap=(531, 30), beacon=(472, 196), horn=(60, 92), okno=(186, 392),
        diody=(20, 216), paka=(4, 338), jiskra=(678, 104), harmonika=(650, 374), pec=(492, 704),
        opak=(716, 252), banner=(492, 140)),
}


def scene(name, g):
    sw, sh = g["size"]
    suffix = name[len("WordMachine"):]
    bg = background(f"background{suffix}.svg", sw, sh)
    bx, by, bw, bh = g["body"]
    mach = machine(f"machine{suffix}.svg", dict(body=g["body"], face=g["face"], shelf=g["shelf"], feet=g["feet"]))
    bd = board(f"board{suffix}.svg", g["board"][2], g["board"][3])
    fx, fy = g["face"]
    L = [f'  <symbol name="{name}">', f'    <pic name="bg" src="{P}{bg}" w="{sw}" h="{sh}"/>',
         f'    <rect name="zareMaska" w="{sw}" h="{sh - FLOOR_H - 4}" fill="#ffffff"/>',
         f'    <use name="winZare" symbol="WinZare" x="{g["beacon"][0]}" y="{g["beacon"][1]}" mask="zareMaska"/>',
         f'    <pic name="komin" src="{P}chimney.svg" x="{g["chimney"][0]}" y="{g["chimney"][1]}"/>',
         f'    <use name="animNoty" symbol="AnimNoty" x="{g["horn"][0]}" y="{g["horn"][1]}"/>',
         f'    <pic name="stroj" src="{P}{mach}"/>',
         f'    <use name="animMajak" symbol="AnimMajak" x="{g["beacon"][0]}" y="{g["beacon"][1]}"/>',
         f'    <use name="okno" symbol="Okno" x="{g["okno"][0]}" y="{g["okno"][1]}"/>',
         f'    <use name="animPaka" symbol="AnimPaka" x="{g["paka"][0]}" y="{g["paka"][1]}"/>',
         f'    <use name="animDiody" symbol="AnimDiody" x="{g["diody"][0]}" y="{g["diody"][1]}"/>',
         f'    <use name="animJiskra" symbol="AnimJiskra" x="{g["jiskra"][0]}" y="{g["jiskra"][1]}"/>',
         f'    <use name="animHarmonika" symbol="AnimHarmonika" x="{g["harmonika"][0]}" y="{g["harmonika"][1]}"/>',
         f'    <use name="animPec" symbol="AnimPec" x="{g["pec"][0]}" y="{g["pec"][1]}"/>',
         f'    <pic name="tabule" src="{P}{bd}" x="{g["board"][0]}" y="{g["board"][1]}"/>']
    for i, (lx, ly) in enumerate(g["lids"]):
        L.append(f'    <use name="poklop{i}" symbol="PoklopAnim{i}" x="{lx + 170}" y="{ly + 101}"/>')
    cx, cy = g["chimney"]
    for k in range(4):
        L.append(f'    <use name="animKour{k}" symbol="AnimKour{k}" x="{cx + 42}" y="{cy + 10}"/>')
    L.append(f'    <use name="animKour" symbol="AnimKourTap" x="{g["kourTap"][0]}" y="{g["kourTap"][1]}"/>')
    sx, sy = g["score"]
    L.append(f'    <pic src="{P}score_panel.svg" x="{sx}" y="{sy}"/>')
    for i, n in enumerate(["sta_txt", "des_txt", "jed_txt"]):
        L.append(f'    <text name="{n}" x="{sx + 68 + i * 54}" y="{sy + 9}" w="52" h="50" font="ArialBlack" size="35" '
                 'color="#FFFFFF" align="center">0</text>')
    lx, ly = g["level"]
    L.append(f'    <pic src="{P}level_panel.svg" x="{lx}" y="{ly}"/>')
    L.append(f'    <text x="{lx + 12}" y="{ly + 18}" w="100" h="40" font="AvenirBlack" size="26" color="#FFFFFF" '
             'align="center">Level</text>')
    L.append(f'    <text name="level_txt" x="{lx + 112}" y="{ly + 9}" w="56" h="50" font="ArialBlack" size="35" '
             'color="#FFFFFF" align="center">1</text>')
    L.append(f'    <use name="opak" symbol="OpakButton" x="{g["opak"][0]}" y="{g["opak"][1]}"/>')
    L.append(f'    <pic name="back" src="ui/back.svg" x="{g["back"][0]}" y="{g["back"][1]}" w="86" h="86"/>')
    L.append(f'    <use name="novyLevel" symbol="NovyLevel" x="{g["banner"][0]}" y="{g["banner"][1]}"/>')
    L.append('  </symbol>')
    return "\n".join(L)


def scene_symbols():
    top_panels()
    deco_pieces()
    return deco_symbols() + [scene(n, g) for n, g in LAYOUTS.items()]


# ---------------------------------------------------------------- main

def main():
    parts = particles()
    lid_pieces()
    face_pieces()
    symbols = []
    symbols.append(art.symbol("FractalParticle", [art.pic(frames=i + 1, src=P + n, left=-24, top=-24)
                                                  for i, n in enumerate(parts)], len(parts), stops=(1,)))
    symbols += lid_symbols()
    symbols.append(card())
    symbols += face_symbols()
    symbols += scene_symbols()
    # this file has its own header and a blank line between symbols
    art.write(os.path.join(art.LAYOUT_DIR, "wordmachine.xml"),
              "<!-- Made by tools/art/make-wordmachine.py; edit the script, not this file. -->\n<layouts>\n"
              + "\n\n".join(symbols) + "\n</layouts>\n")
    print(f"{len(pieces)} pictures, {len(symbols)} symbols")


if __name__ == "__main__":
    main()
