#!/usr/bin/env python3
"""Makes the art and layouts of the parental gate, the hold-to-confirm buttons and the rating
prompt: assets/pic/gate/*.svg, assets/pic/butts/*.svg, assets/pic/rate/*.svg and
assets/layouts/{gate,butts,ratebanner}.xml, in the style of STYLE.md and on the shared pieces of
assets/pic/ui/ (drawn by pieces.py). Edit this script, not its output."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402
from artkit import pic, symbol, use, write  # noqa: E402
from palette import *  # noqa: F401,F403,E402
from palette import shade  # noqa: E402
from pieces import OUT, ROUND_FACE_DY, ROUND_SHADOW_DY, rounded_star, round_button, round_face_r, svg  # noqa: E402

PIC = art.PIC_ROOT
LAYOUTS = art.LAYOUT_DIR
SCRIPT = "make-gate.py"


def text(name, x, y, w, h, font, size, colour, align, body):
    named = {"name": name} if name else {}
    return (f'<text{art.attrs(**named, x=x, y=y, w=w, h=h, font=font, size=size, color=colour, align=align)} '
            f'selectable="false">{body}</text>')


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
# Hold-to-confirm buttons: the shared round button (110 px) with a glyph; pressed, the face sinks
# onto its base; the progress ring fills the rim while the button is held.

BTN = 110
C = BTN / 2
FACE_R = round_face_r(BTN)
PRESS_DY = 5  # the face's drop when pressed
PROGRESS_FRAMES = 20


def pressed_button(d, colour, glyph):
    c, r = d / 2, round_face_r(d)
    body = (f'<circle cx="{c}" cy="{c + ROUND_SHADOW_DY}" r="{r}" fill="{shade(colour, 0.7)}" stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<circle cx="{c}" cy="{c + ROUND_FACE_DY + PRESS_DY}" r="{r}" fill="{shade(colour, 0.9)}" stroke="{OUTLINE}" '
            f'stroke-width="{OUT}"/>' + glyph)
    return svg(d, d, body)


def star_glyph(dy):
    c = C
    return (f'<path d="{rounded_star(c, c + dy, 27, 13, 5)}" fill="{YELLOW}" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>'
            f'<circle cx="{c - 5:.1f}" cy="{c + dy:.1f}" r="3.2" fill="{OUTLINE}"/>'
            f'<circle cx="{c + 5:.1f}" cy="{c + dy:.1f}" r="3.2" fill="{OUTLINE}"/>'
            f'<path d="M {c - 6:.1f},{c + dy + 6:.1f} Q {c:.1f},{c + dy + 11:.1f} {c + 6:.1f},{c + dy + 6:.1f}" fill="none" '
            f'stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>')


def grid_glyph(dy):
    s, gap = 18, 5
    out = ""
    for colour, ix, iy in ((RED, -1, -1), (YELLOW, 1, -1), (GREEN, -1, 1), (SKY, 1, 1)):
        x = C + (gap / 2 if ix > 0 else -gap / 2 - s)
        y = C + dy + (gap / 2 if iy > 0 else -gap / 2 - s)
        out += (f'<rect x="{x:.1f}" y="{y:.1f}" width="{s}" height="{s}" rx="5" fill="{colour}" stroke="{OUTLINE}" '
                f'stroke-width="4" stroke-linejoin="round"/>')
    return out


def butts_layout():
    ring = []
    for k in range(2, PROGRESS_FRAMES + 1):
        a1 = -90 + 360.0 * (k - 1) / (PROGRESS_FRAMES - 1)
        if k == PROGRESS_FRAMES:
            a1 = 269.99
        ring.append(art.el("path", frames=k, d=ring_sector(0, 0, FACE_R - 15, FACE_R - 4, -90, a1), fill=LIME,
                           stroke=OUTLINE, strokeWidth=2.5))
    out = [symbol("ButtProgress", ring, PROGRESS_FRAMES, stops=(1,))]
    for name, p in (("ButtRate", "rate"), ("ButtMoreGames", "more")):
        out.append(symbol(name, [
            pic(frames=1, src=f"butts/{p}_up.svg", w=BTN, h=BTN),
            pic(frames=2, src=f"butts/{p}_down.svg", w=BTN, h=BTN),
            use(name="progress", symbol="ButtProgress", x=C, y=C - 2 + PRESS_DY, visible=False)], 2, stops=(1,)))
    return art.layouts(out, SCRIPT)


# ---------------------------------------------------------------------------------------------
# Parental gate, drawn for the wide stage (1280 x 800) on the shared blue panel (640 x 440, header
# band 88 high). The code adds the dim backdrop that covers the whole stage.

PANEL_W, PANEL_H = 640, 440
PANEL_X, PANEL_Y = (1280 - PANEL_W) // 2, (800 - PANEL_H) // 2
ANSWER_W, ANSWER_H, ANSWER_GAP = 130, 110, 18


def padlock():
    w, h = 48, 56
    body = (f'<path d="M 12,26 V 18 A 12 12 0 0 1 36,18 V 26" fill="none" stroke="{OUTLINE}" stroke-width="7" '
            f'stroke-linecap="round"/>'
            f'<rect x="4" y="24" width="40" height="29" rx="9" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<circle cx="24" cy="36" r="4.5" fill="{OUTLINE}"/>'
            f'<rect x="22" y="37" width="4" height="9" rx="2" fill="{OUTLINE}"/>')
    return svg(w, h, body)


def question_board():
    w, h = 520, 96
    body = (f'<rect x="{OUT / 2}" y="{OUT / 2}" width="{w - OUT}" height="{h - OUT}" rx="26" fill="{OUTLINE}" '
            f'stroke="{shade(OUTLINE, 0.7)}" stroke-width="{OUT}"/>')
    return svg(w, h, body)


def answer_button():
    w, h, r = ANSWER_W, ANSWER_H, 28
    body = (f'<rect x="{OUT / 2}" y="{OUT / 2 + 8}" width="{w - OUT}" height="{h - OUT - 8}" rx="{r}" '
            f'fill="{shade(BLUE, 0.7)}" stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<rect x="{OUT / 2}" y="{OUT / 2}" width="{w - OUT}" height="{h - OUT - 8}" rx="{r}" fill="{BLUE}" '
            f'stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<rect x="26" y="{OUT + 6}" width="{w - 52}" height="12" rx="6" fill="{shade(BLUE, 1.4)}"/>')
    return svg(w, h, body)


def gate_layout():
    px, py = PANEL_X, PANEL_Y
    out = [symbol("GateAnswer", [
        pic(src="gate/answer.svg", w=ANSWER_W, h=ANSWER_H),
        text("vysledek", 0, 27, ANSWER_W, 60, "Junegull", 42, "#ffffff", "center", "10")], stops=(1,))]
    c = [pic(name="panel", src="ui/panel_blue.svg", x=px, y=py, w=PANEL_W, h=PANEL_H),
         pic(name="lock", src="gate/padlock.svg", x=px + 170, y=py + 16, w=48, h=56),
         text("title", px + 230, py + 18, 300, 60, "ArialBold", 36, "#ffffff", "left", "For grown-ups"),
         pic(name="board", src="gate/board.svg", x=px + 57, y=py + 110, w=520, h=96),
         text("priklad", px + 67, py + 124, 500, 66, "Junegull", 49, "#00b1ff", "center", "10 + 1 =")]
    total = 4 * ANSWER_W + 3 * ANSWER_GAP
    x0 = px + (PANEL_W - 6 - total) // 2
    for i in range(4):
        c.append(use(name=f"vysl{i}", symbol="GateAnswer", x=x0 + i * (ANSWER_W + ANSWER_GAP), y=py + 226))
    for i, line in enumerate(("To leave the app, tap the right answer.", "Tap anywhere else to stay.")):
        c.append(text(f"hint{i}", px + 30, py + 346 + 32 * i, PANEL_W - 66, 36, "ArialRegular", 24,
                      OUTLINE.lower(), "center", line))
    out.append(symbol("ParentalGate", c, stops=(1,)))
    return art.layouts(out, SCRIPT)


# ---------------------------------------------------------------------------------------------
# Rating prompt: a full-screen banner for the wide stage on the shared cream panel.

def rate_stars():
    w, h = 330, 120
    body = ""
    for x, r in ((60, 40), (165, 52), (270, 40)):
        body += (f'<path d="{rounded_star(x, 64 + 4, r, r * 0.45, 5)}" fill="{OUTLINE}" opacity="0.25"/>'
                 f'<path d="{rounded_star(x, 64, r, r * 0.45, 5)}" fill="{YELLOW}" stroke="{OUTLINE}" '
                 f'stroke-width="6" stroke-linejoin="round"/>')
    return svg(w, h, body)


def rate_sparkle():
    body = (f'<path d="{rounded_star(20, 20, 18, 6, 4)}" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="3.5" '
            'stroke-linejoin="round"/>')
    return svg(40, 40, body)


def ratebanner_layout():
    px, py = (1280 - PANEL_W) // 2, (800 - PANEL_H) // 2
    out = [symbol("RateSparkle", [pic([{"frame": 10, "scale": 1.2, "rotation": 45, "tween": "easeInOut"},
                                       {"frame": 20, "scale": 0.7, "rotation": 90}],
                                      src="rate/sparkle.svg", left=-20, top=-20, w=40, h=40, scale=0.7,
                                      tween="easeInOut")], 20)]
    out.append(symbol("RateNoButton", [
        pic(src="ui/button_yellow.svg", w=210, h=78),
        text("label", 0, 12, 210, 44, "ArialBold", 30, OUTLINE.lower(), "center", "Not now")], stops=(1,)))
    c = [art.el("rect", name="backdrop", left=-1024, top=-1024, w=3328, h=2848, fill=OUTLINE.lower(), fillAlpha=0.6),
         pic(name="bmp_panel", src="ui/panel.svg", x=px, y=py, w=PANEL_W, h=PANEL_H),
         text("question", px + 27, py + 16, 580, 56, "ArialBold", 38, "#ffffff", "center", "Do you like this game?"),
         pic(name="bmp_stars", src="rate/stars.svg", x=px + 152, y=py + 110, w=330, h=120),
         text("ask", px + 27, py + 244, 580, 44, "ArialRegular", 30, OUTLINE.lower(), "center",
              "Tap to rate it in the store.")]
    for i, (x, y) in enumerate(((px + 140, py + 130), (px + 500, py + 124), (px + 460, py + 222))):
        c.append(use(name=f"anim_sparkle{i}", symbol="RateSparkle", x=x, y=y))
    c.append(use(name="no_btn", symbol="RateNoButton", x=px + 212, y=py + 318))
    out.append(symbol("RateBanner", c, stops=(1,)))
    return art.layouts(out, SCRIPT)


def main():
    write(os.path.join(PIC, "butts", "rate_up.svg"), round_button(BTN, ORANGE, star_glyph(-2)))
    write(os.path.join(PIC, "butts", "rate_down.svg"), pressed_button(BTN, ORANGE, star_glyph(-2 + PRESS_DY)))
    write(os.path.join(PIC, "butts", "more_up.svg"), round_button(BTN, PURPLE, grid_glyph(-2)))
    write(os.path.join(PIC, "butts", "more_down.svg"), pressed_button(BTN, PURPLE, grid_glyph(-2 + PRESS_DY)))
    write(os.path.join(PIC, "gate", "padlock.svg"), padlock())
    write(os.path.join(PIC, "gate", "board.svg"), question_board())
    write(os.path.join(PIC, "gate", "answer.svg"), answer_button())
    write(os.path.join(PIC, "rate", "stars.svg"), rate_stars())
    write(os.path.join(PIC, "rate", "sparkle.svg"), rate_sparkle())
    for old in (os.path.join(PIC, "gate", "panel.svg"), os.path.join(PIC, "rate", "panel.svg"),
                os.path.join(PIC, "rate", "no.svg")):
        if os.path.exists(old):
            os.remove(old)
    write(os.path.join(LAYOUTS, "butts.xml"), butts_layout())
    write(os.path.join(LAYOUTS, "gate.xml"), gate_layout())
    write(os.path.join(LAYOUTS, "ratebanner.xml"), ratebanner_layout())


if __name__ == "__main__":
    main()
