#!/usr/bin/env python3
"""Makes the art and layouts of the parental gate, the hold-to-confirm buttons and the rating
prompt: assets/pic/gate/*.svg, assets/pic/butts/*.svg, assets/pic/rate/*.svg and
assets/layouts/{gate,butts,ratebanner}.xml. Run from anywhere; edit this script, not its output."""

import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PIC = os.path.join(ROOT, "assets", "pic")
LAYOUTS = os.path.join(ROOT, "assets", "layouts")

# The app's palette.
OUTLINE = "#2B2340"
WHITE = "#FFFFFF"
RED = "#FF5A5F"
ORANGE = "#FF9F1C"
YELLOW = "#FFD23F"
LIME = "#9BE564"
GREEN = "#3BB273"
TEAL = "#2EC4B6"
SKY = "#4CC9F0"
BLUE = "#3A86FF"
PURPLE = "#8F5CFF"
PINK = "#FF7EB6"
CREAM = "#FFF4D6"
SILVER = "#DDE3EA"
GREY = "#9AA5B1"
GOLD = "#FFC233"

HEADER = "<!-- Made by tools/art/make-gate.py: edit the script, not this file. -->\n"


def shade(hex_colour, f):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if f <= 1:
        r, g, b = (int(c * f) for c in (r, g, b))
    else:
        t = f - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s</svg>\n'
            % (w, h, w, h, body))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join("%.1f,%.1f" % p for p in pts)


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def arc_cubics(cx, cy, r, a0, a1):
    """Cubic Bezier segments (each at most 90 degrees) of a circular arc, angles in degrees."""
    segs = []
    n = max(1, int(math.ceil(abs(a1 - a0) / 90.0)))
    step = (a1 - a0) / n
    for i in range(n):
        s = math.radians(a0 + i * step)
        e = math.radians(a0 + (i + 1) * step)
        k = 4.0 / 3.0 * math.tan((e - s) / 4.0)
        p1 = (cx + r * (math.cos(s) - k * math.sin(s)), cy + r * (math.sin(s) + k * math.cos(s)))
        p2 = (cx + r * (math.cos(e) + k * math.sin(e)), cy + r * (math.sin(e) - k * math.cos(e)))
        p3 = (cx + r * math.cos(e), cy + r * math.sin(e))
        segs.append("C %s %s %s %s %s %s" % tuple(fmt(v) for v in (*p1, *p2, *p3)))
    return segs


def ring_sector(cx, cy, r_in, r_out, a0, a1):
    """Path data of the ring between r_in and r_out from angle a0 to a1 (degrees, clockwise)."""
    s0, s1 = math.radians(a0), math.radians(a1)
    d = ["M %s %s" % (fmt(cx + r_out * math.cos(s0)), fmt(cy + r_out * math.sin(s0)))]
    d += arc_cubics(cx, cy, r_out, a0, a1)
    d.append("L %s %s" % (fmt(cx + r_in * math.cos(s1)), fmt(cy + r_in * math.sin(s1))))
    d += arc_cubics(cx, cy, r_in, a1, a0)
    d.append("Z")
    return " ".join(d)


# ---------------------------------------------------------------------------------------------
# Hold-to-confirm buttons: 116 x 116, a disc with an icon, a progress ring on the rim.

BTN = 116
C = BTN / 2
PROGRESS_FRAMES = 20


def disc(fill, pressed):
    dy = 4 if pressed else 0
    body = ""
    if not pressed:  # a flat shadow under the resting button
        body += '<circle cx="%g" cy="%g" r="50" fill="%s"/>\n' % (C, C + 5, OUTLINE)
    body += '<circle cx="%g" cy="%g" r="50" fill="%s" stroke="%s" stroke-width="6"/>\n' % (
        C, C + dy, shade(fill, 0.85) if pressed else fill, OUTLINE)
    # the empty track of the progress ring
    body += '<circle cx="%g" cy="%g" r="39" fill="none" stroke="%s" stroke-opacity="0.35" stroke-width="9"/>\n' % (
        C, C + dy, WHITE)
    return body, dy


def rate_button(pressed):
    body, dy = disc(ORANGE, pressed)
    body += '<polygon points="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>\n' % (
        star_points(C, C + dy + 2, 27, 12), YELLOW, OUTLINE)
    body += '<circle cx="%g" cy="%g" r="3.5" fill="%s"/>\n' % (C - 5, C + dy + 1, OUTLINE)
    body += '<circle cx="%g" cy="%g" r="3.5" fill="%s"/>\n' % (C + 5, C + dy + 1, OUTLINE)
    body += '<path d="M %g %g Q %g %g %g %g" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>\n' % (
        C - 6, C + dy + 8, C, C + dy + 13, C + 6, C + dy + 8, OUTLINE)
    return svg(BTN, BTN, body)


def more_button(pressed):
    body, dy = disc(PURPLE, pressed)
    tiles = [(RED, -1, -1), (YELLOW, 1, -1), (GREEN, -1, 1), (SKY, 1, 1)]
    s, gap = 19, 4
    for colour, ix, iy in tiles:
        x = C + (gap / 2 if ix > 0 else -gap / 2 - s)
        y = C + dy + (gap / 2 if iy > 0 else -gap / 2 - s)
        body += '<rect x="%g" y="%g" width="%d" height="%d" rx="6" fill="%s" stroke="%s" stroke-width="4"/>\n' % (
            x, y, s, s, colour, OUTLINE)
    return svg(BTN, BTN, body)


def butts_layout():
    out = [HEADER, "<layouts>\n"]
    out.append('  <symbol name="ButtProgress" frames="%d">\n    <stop frame="1"/>\n' % PROGRESS_FRAMES)
    for k in range(2, PROGRESS_FRAMES + 1):
        a1 = -90 + 360.0 * (k - 1) / (PROGRESS_FRAMES - 1)
        if k == PROGRESS_FRAMES:
            a1 = 269.99
        out.append('    <path frames="%d" d="%s" fill="%s" stroke="%s" strokeWidth="2.5"/>\n' % (
            k, ring_sector(0, 0, 34, 44, -90, a1), LIME, OUTLINE))
    out.append("  </symbol>\n")
    for name, pic in (("ButtRate", "rate"), ("ButtMoreGames", "more")):
        out.append('  <symbol name="%s" frames="2">\n    <stop frame="1"/>\n' % name)
        out.append('    <pic frames="1" src="butts/%s_up.svg" w="%d" h="%d"/>\n' % (pic, BTN, BTN))
        out.append('    <pic frames="2" src="butts/%s_down.svg" w="%d" h="%d"/>\n' % (pic, BTN, BTN))
        out.append('    <use name="progress" symbol="ButtProgress" x="%g" y="%g" visible="false"/>\n' % (C, C + 4))
        out.append("  </symbol>\n")
    out.append("</layouts>\n")
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# Parental gate: drawn for the wide stage, 1280 x 800. The dim backdrop is made by the code.

PANEL_W, PANEL_H = 760, 500
PANEL_X, PANEL_Y = (1280 - PANEL_W) // 2, (800 - PANEL_H) // 2
ANSWER_W, ANSWER_H, ANSWER_GAP = 150, 120, 26


def gate_panel():
    w, h = PANEL_W, PANEL_H
    body = ""
    body += '<rect x="8" y="18" width="%d" height="%d" rx="44" fill="%s" fill-opacity="0.35"/>\n' % (w - 16, h - 22, OUTLINE)
    body += '<rect x="6" y="6" width="%d" height="%d" rx="44" fill="%s" stroke="%s" stroke-width="8"/>\n' % (
        w - 12, h - 22, CREAM, OUTLINE)
    # the board that carries the question
    body += '<rect x="90" y="108" width="%d" height="118" rx="26" fill="%s" stroke="%s" stroke-width="6"/>\n' % (
        w - 180, OUTLINE, shade(OUTLINE, 0.7))
    # a padlock beside the title
    lx, ly = 226, 32
    body += '<path d="M %g %g v -10 a 15 15 0 0 1 30 0 v 10" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>\n' % (
        lx + 7, ly + 24, OUTLINE)
    body += '<rect x="%g" y="%g" width="44" height="36" rx="8" fill="%s" stroke="%s" stroke-width="5"/>\n' % (
        lx, ly + 20, GOLD, OUTLINE)
    body += '<circle cx="%g" cy="%g" r="5" fill="%s"/>\n' % (lx + 22, ly + 35, OUTLINE)
    body += '<rect x="%g" y="%g" width="4" height="10" rx="2" fill="%s"/>\n' % (lx + 20, ly + 37, OUTLINE)
    return svg(w, h, body)


def gate_answer():
    w, h = ANSWER_W, ANSWER_H
    body = '<rect x="4" y="12" width="%d" height="%d" rx="28" fill="%s"/>\n' % (w - 8, h - 16, OUTLINE)
    body += '<rect x="4" y="4" width="%d" height="%d" rx="28" fill="%s" stroke="%s" stroke-width="6"/>\n' % (
        w - 8, h - 16, BLUE, OUTLINE)
    body += '<rect x="18" y="14" width="%d" height="10" rx="5" fill="%s" fill-opacity="0.35"/>\n' % (w - 36, WHITE)
    return svg(w, h, body)


def gate_layout():
    out = [HEADER, "<layouts>\n"]
    out.append('  <symbol name="GateAnswer">\n    <stop frame="1"/>\n')
    out.append('    <pic src="gate/answer.svg" w="%d" h="%d"/>\n' % (ANSWER_W, ANSWER_H))
    out.append('    <text name="vysledek" x="0" y="27" w="%d" h="64" font="Junegull" size="42" color="#ffffff" '
               'align="center" selectable="false">10</text>\n' % ANSWER_W)
    out.append("  </symbol>\n")
    out.append('  <symbol name="ParentalGate">\n    <stop frame="1"/>\n')
    out.append('    <pic name="panel" src="gate/panel.svg" x="%d" y="%d" w="%d" h="%d"/>\n' % (
        PANEL_X, PANEL_Y, PANEL_W, PANEL_H))
    out.append('    <text name="title" x="%d" y="%d" w="%d" h="50" font="ArialBold" size="34" color="%s" '
               'align="left" selectable="false">For grown-ups</text>\n' % (PANEL_X + 286, PANEL_Y + 42, 330, OUTLINE.lower()))
    out.append('    <text name="priklad" x="%d" y="%d" w="%d" h="72" font="Junegull" size="49" color="#00b1ff" '
               'align="center" selectable="false">10 + 1 =</text>\n' % (PANEL_X + 100, PANEL_Y + 136, PANEL_W - 200))
    total = 4 * ANSWER_W + 3 * ANSWER_GAP
    x0 = PANEL_X + (PANEL_W - total) // 2
    for i in range(4):
        out.append('    <use name="vysl%d" symbol="GateAnswer" x="%d" y="%d"/>\n' % (
            i, x0 + i * (ANSWER_W + ANSWER_GAP), PANEL_Y + 262))
    out.append('    <text name="hint" x="%d" y="%d" w="%d" h="40" font="ArialRegular" size="25" color="%s" '
               'align="center" selectable="false">Tap the right answer to go on.</text>\n' % (
                   PANEL_X + 80, PANEL_Y + 400, PANEL_W - 160, shade(OUTLINE, 1.35).lower()))
    out.append("  </symbol>\n</layouts>\n")
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# Rating prompt: a full-screen banner for the wide stage.

def rate_panel():
    w, h = 700, 460
    body = '<rect x="8" y="18" width="%d" height="%d" rx="44" fill="%s" fill-opacity="0.35"/>\n' % (w - 16, h - 22, OUTLINE)
    body += '<rect x="6" y="6" width="%d" height="%d" rx="44" fill="%s" stroke="%s" stroke-width="8"/>\n' % (
        w - 12, h - 22, CREAM, OUTLINE)
    for i, x in enumerate((230, 350, 470)):
        body += '<polygon points="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>\n' % (
            star_points(x, 215, 50 if i == 1 else 40, 21 if i == 1 else 17), YELLOW, OUTLINE)
    return svg(w, h, body)


def rate_no():
    w, h = 200, 70
    body = '<rect x="4" y="10" width="%d" height="%d" rx="30" fill="%s"/>\n' % (w - 8, h - 14, OUTLINE)
    body += '<rect x="4" y="4" width="%d" height="%d" rx="30" fill="%s" stroke="%s" stroke-width="5"/>\n' % (
        w - 8, h - 14, SILVER, OUTLINE)
    return svg(w, h, body)


def rate_sparkle():
    body = '<polygon points="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>\n' % (
        star_points(20, 20, 18, 6, n=4, rot=-90), WHITE, OUTLINE)
    return svg(40, 40, body)


def ratebanner_layout():
    px, py = 290, 170
    out = [HEADER, "<layouts>\n"]
    out.append('  <symbol name="RateSparkle" frames="20">\n')
    out.append('    <pic src="rate/sparkle.svg" left="-20" top="-20" w="40" h="40" scale="0.6" tween="easeInOut">\n')
    out.append('      <key frame="10" scale="1.1" rotation="45" tween="easeInOut"/>\n')
    out.append('      <key frame="20" scale="0.6" rotation="90"/>\n    </pic>\n  </symbol>\n')
    out.append('  <symbol name="RateBanner">\n    <stop frame="1"/>\n')
    out.append('    <rect name="backdrop" left="-256" top="-256" w="1792" h="1312" fill="%s" fillAlpha="0.6"/>\n' % OUTLINE)
    out.append('    <pic name="bmp_panel" src="rate/panel.svg" x="%d" y="%d" w="700" h="460"/>\n' % (px, py))
    out.append('    <text name="question" x="%d" y="%d" w="600" h="60" font="ArialBold" size="40" color="%s" '
               'align="center" selectable="false">Do you like this game?</text>\n' % (px + 50, py + 40, OUTLINE.lower()))
    out.append('    <text name="ask" x="%d" y="%d" w="600" h="44" font="ArialRegular" size="28" color="%s" '
               'align="center" selectable="false">Tap to rate it in the store.</text>\n' % (px + 50, py + 290, OUTLINE.lower()))
    for i, (x, y) in enumerate(((px + 170, py + 150), (px + 540, py + 170), (px + 480, py + 110))):
        out.append('    <use name="anim_sparkle%d" symbol="RateSparkle" x="%d" y="%d"/>\n' % (i, x, y))
    out.append('    <use name="no_btn" symbol="RateNoButton" x="%d" y="%d"/>\n' % (px + 250, py + 350))
    out.append("  </symbol>\n")
    out.append('  <symbol name="RateNoButton">\n    <stop frame="1"/>\n')
    out.append('    <pic src="rate/no.svg" w="200" h="70"/>\n')
    out.append('    <text name="label" x="0" y="10" w="200" h="44" font="ArialBold" size="28" color="%s" '
               'align="center" selectable="false">Not now</text>\n' % OUTLINE.lower())
    out.append("  </symbol>\n</layouts>\n")
    return "".join(out)


def main():
    write(os.path.join(PIC, "butts", "rate_up.svg"), rate_button(False))
    write(os.path.join(PIC, "butts", "rate_down.svg"), rate_button(True))
    write(os.path.join(PIC, "butts", "more_up.svg"), more_button(False))
    write(os.path.join(PIC, "butts", "more_down.svg"), more_button(True))
    write(os.path.join(PIC, "gate", "panel.svg"), gate_panel())
    write(os.path.join(PIC, "gate", "answer.svg"), gate_answer())
    write(os.path.join(PIC, "rate", "panel.svg"), rate_panel())
    write(os.path.join(PIC, "rate", "no.svg"), rate_no())
    write(os.path.join(PIC, "rate", "sparkle.svg"), rate_sparkle())
    write(os.path.join(LAYOUTS, "butts.xml"), butts_layout())
    write(os.path.join(LAYOUTS, "gate.xml"), gate_layout())
    write(os.path.join(LAYOUTS, "ratebanner.xml"), ratebanner_layout())


if __name__ == "__main__":
    main()
