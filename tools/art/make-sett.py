#!/usr/bin/python3
"""Makes the settings screen: its SVG pieces in assets/pic/sett/ and its layout symbols in
assets/layouts/sett.xml (wide "Sett" 1280x800, 4:3 "Sett_TV" 1024x768, the word toggle "SettSlovo").

Top: back, the player's name between the arrows `playerZpet` / `playerDale`, the music and
effects toggles (frame 1 on, frame 2 off). Then the six category tabs `kat0..kat5` (frame 2 chosen)
over the word panel that the scene fills with word toggles. Bottom: the speed slider (knob `speed`)
and the letter-case slider (knob `letters`) on the scene's own stops, between them turning gears
(`kolo*`). The warning panels `lowWords` / `lowWords_spell` cover the screen until tapped.

Run from anywhere: tools/art/make-sett.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402
from artkit import pic, use  # noqa: E402
from palette import (BLUE, CREAM, GOLD, GREEN, GREY, LIME, NAVY, ORANGE, OUTLINE, PURPLE,  # noqa: E402
                     RED, SILVER, SKY, TEAL, TINTS, WHITE, YELLOW, shade)

PIC = "sett"
PICS = art.Pictures(PIC)
OUT = OUTLINE
W = 6

CATEGORIES = ["Pre-K", "K", "1st Grade", "2nd Grade", "3rd Grade", "Nouns"]
CAT_COLOURS = [RED, ORANGE, GOLD, LIME, SKY, PURPLE]

# The scene's own numbers: knob stops and the word panel, wide and 4:3.
LAYOUTS = {
    "": dict(w=1280, h=800, speed=(80, 180, 270), letters=(897, 977, 1057), panel=(90, 172, 1120, 462),
             tabs_x=110, tab_w=170, tab_gap=8, top=24, slider_y=730, gears_x=(470, 810)),
    "_TV": dict(w=1024, h=768, speed=(60, 150, 240), letters=(702, 782, 862), panel=(18, 160, 988, 480),
                tabs_x=22, tab_w=158, tab_gap=5, top=20, slider_y=722, gears_x=(330, 620)),
}
TOGGLE_W, TOGGLE_H = 185, 36
FLOOR_H = 140  # the bench under the sliders, below the word panel


def svg(name, w, h, body):
    return PICS.svg(name, w, h, body).src


def st(fill, width=W):
    return art.st(fill, width, cap=False)


def background(suffix, L):
    w, h = L["w"], L["h"]
    px, py, pw, ph = L["panel"]
    body = (f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{SKY}"/><stop offset="1" stop-color="{TINTS[6]}"/></linearGradient></defs>\n'
            f'<rect width="{w}" height="{h}" fill="url(#sky)"/>\n')
    # soft clouds
    for cx, cy, r in [(0.12, 0.1, 40), (0.5, 0.06, 30), (0.86, 0.12, 44)]:
        x, y = cx * w, cy * h
        body += (f'<g fill="{WHITE}" opacity="0.55"><circle cx="{x}" cy="{y}" r="{r}"/>'
                 f'<circle cx="{x + r}" cy="{y + 8}" r="{r * 0.8}"/><circle cx="{x - r}" cy="{y + 10}" r="{r * 0.7}"/></g>\n')
    # floor with the slider bench
    body += (f'<rect x="-10" y="{h - FLOOR_H}" width="{w + 20}" height="{FLOOR_H + 10}" {st(shade(TEAL, 0.85))}/>\n'
             f'<rect x="-10" y="{h - FLOOR_H}" width="{w + 20}" height="16" fill="{TEAL}" opacity="0.6"/>\n')
    # word panel: a notebook page
    body += (f'<rect x="{px + 8}" y="{py + 10}" width="{pw}" height="{ph}" rx="26" fill="{OUT}" opacity="0.25"/>\n'
             f'<rect x="{px}" y="{py}" width="{pw}" height="{ph}" rx="26" {st(CREAM)}/>\n')
    return svg(f"background{suffix}.svg", w, h, body)


def tab(k, on):
    c = CAT_COLOURS[k]
    fill = c if on else shade(c, 0.6) if False else TINTS[[0, 1, 2, 3, 6, 8][k]] if k < 6 else c
    body = (f'<path d="M 4 58 L 4 18 Q 4 4 18 4 L 152 4 Q 166 4 166 18 L 166 58 Z" {st(c if on else fill)}/>\n')
    if on:
        body += f'<path d="M 14 14 L 150 14" stroke="{WHITE}" stroke-width="5" stroke-linecap="round" opacity="0.6"/>\n'
    return svg(f"tab_{k}_{'on' if on else 'off'}.svg", 170, 62, body)


def toggle_pic(on):
    if on:
        body = (f'<circle cx="17" cy="17" r="14" {st(GREEN, 4)}/>\n'
                f'<path d="M 9 17 L 15 23 L 25 11" fill="none" stroke="{WHITE}" stroke-width="5" '
                f'stroke-linecap="round" stroke-linejoin="round"/>\n')
    else:
        body = f'<circle cx="17" cy="17" r="14" {st(WHITE, 4)}/>\n'
    return svg(f"word_{'on' if on else 'off'}.svg", 34, 34, body)


def round_button(name, colour, icon):
    body = (f'<circle cx="46" cy="50" r="40" fill="{OUT}" opacity="0.25"/>\n'
            f'<circle cx="44" cy="44" r="40" {st(colour)}/>\n'
            f'<path d="M 20 34 Q 28 14 50 12" fill="none" stroke="{WHITE}" stroke-width="6" stroke-linecap="round" opacity="0.5"/>\n'
            + icon)
    return svg(name, 92, 96, body)


def note_icon(off):
    s = (f'<path d="M 36 60 L 36 26 L 60 20 L 60 54" fill="none" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>\n'
         f'<ellipse cx="30" cy="61" rx="9" ry="7" fill="{OUT}"/><ellipse cx="54" cy="55" rx="9" ry="7" fill="{OUT}"/>\n')
    if off:
        s += f'<path d="M 16 16 L 72 72" stroke="{RED}" stroke-width="8" stroke-linecap="round"/>\n'
    return s


def speaker_icon(off):
    s = (f'<path d="M 18 36 L 30 36 L 46 22 L 46 66 L 30 52 L 18 52 Z" fill="{OUT}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>\n')
    if off:
        s += f'<path d="M 16 16 L 72 72" stroke="{RED}" stroke-width="8" stroke-linecap="round"/>\n'
    else:
        s += (f'<path d="M 54 34 Q 62 44 54 54" fill="none" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>\n'
              f'<path d="M 60 26 Q 74 44 60 62" fill="none" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>\n')
    return s


def knob(colour, name):
    body = (f'<rect x="6" y="8" width="44" height="60" rx="14" fill="{OUT}" opacity="0.25"/>\n'
            f'<rect x="3" y="3" width="44" height="60" rx="14" {st(colour, 5)}/>\n'
            f'<path d="M 17 20 L 17 46 M 25 20 L 25 46 M 33 20 L 33 46" stroke="{OUT}" stroke-width="3" stroke-linecap="round" opacity="0.5"/>\n')
    return svg(name, 54, 72, body)


def track(stops, name):
    a, c = stops[0], stops[2]
    length = c - a + 60
    body = f'<rect x="3" y="3" width="{length}" height="22" rx="11" {st(SILVER, 5)}/>\n'
    for s in stops:
        body += f'<circle cx="{s - a + 33}" cy="14" r="5" fill="{GREY}"/>\n'
    return svg(name, length + 6, 28, body)


def gear(name, r, teeth, colour):
    pts = []
    for i in range(teeth * 2):
        a0 = math.pi * i / teeth
        rr = r if i % 2 == 0 else r * 0.8
        for d in (-0.28, 0.28):
            a = a0 + d * math.pi / teeth
            pts.append(f"{r + 6 + rr * math.cos(a):.1f} {r + 6 + rr * math.sin(a):.1f}")
    d = "M " + " L ".join(pts) + " Z"
    body = (f'<path d="{d}" {st(colour, 5)}/>\n'
            f'<circle cx="{r + 6}" cy="{r + 6}" r="{r * 0.3}" {st(WHITE, 5)}/>\n')
    return svg(name, 2 * r + 12, 2 * r + 12, body)


def warning(name, w, h, lines, colour):
    pw, ph = 620, 300
    x, y = (w - pw) / 2, (h - ph) / 2
    body = (f'<rect width="{w}" height="{h}" fill="{OUT}" opacity="0.45"/>\n'
            f'<rect x="{x + 10}" y="{y + 12}" width="{pw}" height="{ph}" rx="34" fill="{OUT}" opacity="0.3"/>\n'
            f'<rect x="{x}" y="{y}" width="{pw}" height="{ph}" rx="34" {st(WHITE)}/>\n'
            f'<rect x="{x}" y="{y}" width="{pw}" height="70" rx="34" {st(colour)}/>\n'
            f'<circle cx="{w / 2}" cy="{y - 26}" r="40" {st(YELLOW)}/>\n'
            f'<path d="M {w / 2} {y - 48} L {w / 2} {y - 20}" stroke="{OUT}" stroke-width="9" stroke-linecap="round"/>\n'
            f'<circle cx="{w / 2}" cy="{y - 4}" r="5" fill="{OUT}"/>\n')
    return svg(name, w, h, body), (x, y, pw, ph)


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;")


def text(x, y, w, h, font, size, colour, body, align="center", name=None):
    named = {"name": name} if name else {}
    return (f'<text{art.attrs(**named, x=x, y=y, w=w, h=h, font=font, size=size, color=colour, align=align)}>'
            f'{esc(body)}</text>')


def scene(suffix, L):
    w, h = L["w"], L["h"]
    c = [pic(name="bg", src=background(suffix, L), w=w, h=h)]
    top = L["top"]
    # decorative gears first, under the knobs
    gx0, gx1 = L["gears_x"]
    gy = L["slider_y"] - 10
    specs = [(gx0, gy, "SettKolo0"), (gx0 + 0.32 * (gx1 - gx0), gy + 8, "SettKolo1"),
             (gx0 + 0.62 * (gx1 - gx0), gy - 6, "SettKolo2"), (gx1, gy + 10, "SettKolo1")]
    for i, (x, y, sym) in enumerate(specs):
        c.append(use(name=f"kolo{i}", symbol=sym, x=f"{x:.0f}", y=f"{y:.0f}"))
    c.append(use(name="back", symbol="SettBack", x=20 if not suffix else 16, y=top - 10))
    cx = w / 2
    c.append(use(name="playerZpet", symbol="SettArrowL", x=f"{cx - 250:.0f}", y=top))
    c.append(use(name="playerDale", symbol="SettArrowR", x=f"{cx + 178:.0f}", y=top))
    c.append(pic(src=f"{PIC}/name_plate.svg", x=f"{cx - 170:.0f}", y=top + 2, w=340, h=76))
    c.append(text(f"{cx - 160:.0f}", top + 18, 320, 46, "ArialBlack", 30, OUT, "Guest", name="jmeno_txt"))
    c.append(use(name="music", symbol="SettMusic", x=w - 210, y=top - 10))
    c.append(use(name="sounds", symbol="SettSounds", x=w - 110, y=top - 10))
    px, py, pw, ph = L["panel"]
    for k in range(6):
        x = L["tabs_x"] + k * (L["tab_w"] + L["tab_gap"])
        c.append(use(name=f"kat{k}", symbol=f"SettKat{k}", x=x, y=py - 58, scaleX=f'{L["tab_w"] / 170:.3f}'))
    sy = L["slider_y"]
    sp, le = L["speed"], L["letters"]
    c.append(pic(src=f"{PIC}/track{suffix}_speed.svg", x=sp[0] - 33, y=sy - 14))
    track(sp, f"track{suffix}_speed.svg")
    c.append(pic(src=f"{PIC}/track{suffix}_letters.svg", x=le[0] - 33, y=sy - 14))
    track(le, f"track{suffix}_letters.svg")
    for i, lab in enumerate(["slow", "", "fast"]):
        if lab:
            c.append(text(max(sp[i] - 50, -26), sy - 68, 100, 30, "ArialBold", 22, WHITE, lab))
    for i, lab in enumerate(["abc", "Abc", "ABC"]):
        c.append(text(le[i] - 40, sy - 68, 80, 30, "ArialBold", 22, WHITE, lab))
    c.append(use(name="speed", symbol="SettKnobSpeed", x=sp[0], y=sy))
    c.append(use(name="letters", symbol="SettKnobLetters", x=le[0], y=sy))
    c.append(use(name="lowWords", symbol=f"SettLowWords{suffix}"))
    c.append(use(name="lowWords_spell", symbol=f"SettLowWordsSpell{suffix}"))
    out = [art.symbol(f"Sett{suffix}", c, 1)]
    for sym, name, lines, colour in [
            (f"SettLowWords{suffix}", f"low_words{suffix}.svg",
             ["Keep at least 16 words", "switched on in each group."], ORANGE),
            (f"SettLowWordsSpell{suffix}", f"low_words_spell{suffix}.svg",
             ["Keep at least 10 words of", "three or more letters on."], PURPLE)]:
        src, (x, y, pw, ph) = warning(name, w, h, lines, colour)
        c = [pic(src=src, w=w, h=h),
             text(f"{x + 20:.0f}", f"{y + 16:.0f}", pw - 40, 44, "ArialBlack", 30, WHITE, "Not so fast!")]
        for i, line in enumerate(lines):
            c.append(text(f"{x + 20:.0f}", f"{y + 100 + i * 50:.0f}", pw - 40, 54, "ArialBold", 32, OUT, line))
        c.append(text(f"{x + 20:.0f}", f"{y + ph - 56:.0f}", pw - 40, 36, "ArialRegular", 22, GREY, "Tap to close"))
        out.append(art.symbol(sym, c, 1))
    return out


def main():
    out = [art.symbol("SettBack", [pic(src="ui/back.svg", w=100, h=100)], 1)]
    for sym, src in [("SettArrowL", "ui/arrow_left.svg"), ("SettArrowR", "ui/arrow_right.svg")]:
        out.append(art.symbol(sym, [pic(src=src, w=72, h=72)], 1))
    svg("name_plate.svg", 340, 76, f'<rect x="3" y="3" width="334" height="70" rx="35" {st(WHITE, 5)}/>\n')
    for sym, icon, colour in [("SettMusic", note_icon, YELLOW), ("SettSounds", speaker_icon, LIME)]:
        on = round_button(f"{sym.lower()}_on.svg", colour, icon(False))
        off = round_button(f"{sym.lower()}_off.svg", SILVER, icon(True))
        out.append(art.symbol(sym, [pic(src=on, frames=1), pic(src=off, frames=2)], 2, stops=(1,)))
    for k, label in enumerate(CATEGORIES):
        off, on = tab(k, False), tab(k, True)
        out.append(art.symbol(f"SettKat{k}", [pic(src=off, frames=1), pic(src=on, frames=2),
                                              text(6, 14, 158, 40, "ArialBlack", 24, OUT, label)], 2, stops=(1,)))
    for sym, colour in [("SettKnobSpeed", ORANGE), ("SettKnobLetters", BLUE)]:
        src = knob(colour, f"knob_{sym[8:].lower()}.svg")
        out.append(art.symbol(sym, [pic(src=src, left=-25, top=-34)], 1))
    for i, (r, teeth, colour, turn) in enumerate([(34, 10, RED, 360), (24, 8, GOLD, -360), (40, 12, GREEN, 360)]):
        src = gear(f"gear_{i}.svg", r, teeth, colour)
        out.append(art.symbol(f"SettKolo{i}", [pic([{"frame": 60, "rotation": turn}], src=src, left=-(r + 6),
                                                    top=-(r + 6), rotation=0, tween="linear")], 60))
    on, off = toggle_pic(True), toggle_pic(False)
    out.append(art.symbol("SettSlovo", [
        use(name="indikator", symbol="SettIndikator", x=0, y=1),
        text(38, -5, TOGGLE_W - 38, TOGGLE_H + 6, "BorisBlack", 26, OUT, "word", "left", name="slovo_txt")], 1))
    out.append(art.symbol("SettIndikator", [pic(src=on, frames=1), pic(src=off, frames=2)], 2, stops=(1,)))
    for suffix, L in LAYOUTS.items():
        out += scene(suffix, L)
    art.write_layouts("sett.xml", out, "make-sett.py")


if __name__ == "__main__":
    main()
