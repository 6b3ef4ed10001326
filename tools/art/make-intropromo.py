#!/usr/bin/python3
"""Makes the intro promotion walls: their pictures in assets/pic/introPromo/, their layout symbols in
assets/layouts/intropromo.xml and the walls' link table src/app/utils/OtherApps.h, all from the
catalogue of other_apps.py.

Two walls, each one symbol with frame 1 for the 4:3 stage (1024x768) and frame 2 for the wide
stage (1280x800): "IntroPromo" with twelve banner clips `bannner1`..`bannner12` in four columns,
and "Intro_iPhone" with seven `bannner1`..`bannner7` in three. Every frame of a banner clip is one
app's banner. Below them the two skip buttons `btn_SkipAndPlay` and `btn_SkipAndBack` and the
store-search buttons (`btnMore`, `btnMoreZUL`; `btn_More` on the iPhone wall). The scene moves the
children to their wide places itself; frame 2 shows the same places, a little lower on the taller
stage.

Needs python3-fonttools (the letters are outlines of the app's fonts).
Run from anywhere: tools/art/make-intropromo.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit as art  # noqa: E402
import other_apps as oa  # noqa: E402
from palette import (BLUE, CREAM, GREEN, LIME, ORANGE, OUTLINE, PINK, PURPLE, RED, SKY,  # noqa: E402
                     TEAL, TINTS, WHITE, YELLOW, shade)

gs = art.load_script("make-gameselect.py")
label = gs.label
title_font, word_font = art.Font(art.TITLE_FONT), art.Font(art.WORD_FONT)

PIC = "introPromo"
PICS = art.Pictures(PIC)
HEADER = os.path.join(art.ROOT, "src", "app", "utils", "OtherApps.h")
OUT = OUTLINE
WIDE_DY = 16  # frame 2 sits this much lower on the 800-high stage

f1 = oa.f1
svg = PICS.svg
oa.set_letter_font(label)


def wrap(text, font, size, max_w):
    """Greedy word wrap of text at size into lines no wider than max_w."""
    scale = size / font.upm
    lines, cur = [], ""
    for word in text.split():
        trial = f"{cur} {word}" if cur else word
        if cur and font.width(trial, scale) > max_w:
            lines.append(cur)
            cur = word
        else:
            cur = trial
    if cur:
        lines.append(cur)
    return lines


def fitted(text, font, size, max_w, max_lines):
    """The largest size (down from size) at which text wraps into max_lines lines, and the lines."""
    while size > 10:
        lines = wrap(text, font, size, max_w)
        scale = size / font.upm
        if len(lines) <= max_lines and all(font.width(l, scale) <= max_w for l in lines):
            return size, lines
        size -= 1
    return size, wrap(text, font, size, max_w)


def plain(text, size, cx, cy, fill=OUT, font=None):
    font = font or word_font
    scale = size / font.upm
    d = font.text(text, scale, cx, cy + font.cap(scale) / 2)
    return f'<path d="{d}" fill="{fill}"/>'


def title_lines(lines, size, cx, cy, outline):
    step = size * 1.18
    y0 = cy - step * (len(lines) - 1) / 2
    return "".join(label(l, size, cx, y0 + i * step, WHITE, outline) for i, l in enumerate(lines))


def tag_lines(lines, size, cx, cy):
    step = size * 1.25
    y0 = cy - step * (len(lines) - 1) / 2
    return "".join(plain(l, size, cx, y0 + i * step) for i, l in enumerate(lines))


def banner(number, w, h):
    """One app's banner: a rounded card in a light tint of the app's colour with its icon, title
    and tagline."""
    _, title, tagline, _, colour = oa.app(number)
    tint = shade(colour, 1.78)
    dots = shade(tint, 0.93)
    r = min(w, h) / 4.5
    cw, ch = w - 8, h - 9
    b = [f'<rect x="6" y="8" width="{cw}" height="{ch}" rx="{f1(r)}" fill="{OUT}" opacity="0.25"/>',
         f'<clipPath id="c"><rect x="2" y="2" width="{cw}" height="{ch}" rx="{f1(r)}"/></clipPath>',
         f'<rect x="2" y="2" width="{cw}" height="{ch}" rx="{f1(r)}" fill="{tint}"/>',
         '<g clip-path="url(#c)">']
    for j, y in enumerate(range(14, h, 34)):
        for x in range(14 + (j % 2) * 17, w, 34):
            b.append(f'<circle cx="{x}" cy="{y}" r="5" fill="{dots}"/>')
    # a band of the app's colour along the bottom
    b.append(f'<path d="M 0 {f1(ch - 14)} Q {f1(w * 0.3)} {f1(ch - 30)} {f1(w * 0.6)} {f1(ch - 16)} T {w} {f1(ch - 22)} '
             f'L {w} {h} L 0 {h} Z" fill="{colour}" stroke="{OUT}" stroke-width="4"/>')
    b.append('</g>')
    b.append(f'<rect x="2" y="2" width="{cw}" height="{ch}" rx="{f1(r)}" fill="none" stroke="{OUT}" stroke-width="6"/>')
    if w / h > 1.3:  # side by side: icon left, words right
        s = min(h - 40, w * 0.42)
        ix, iy = 12, (ch - s) / 2 - 2
        b.append(oa.icon(number, s, ix, iy))
        tx0 = ix + s + 10
        tw = cw - tx0 - 10
        if h >= 160:
            size, lines = fitted(title, title_font, h * 0.15, tw, 2)
            tsize, tlines = fitted(tagline, word_font, 16, tw, 2)
            th = size * 1.18 * len(lines) + 10 + tsize * 1.25 * len(tlines)
            top = (ch - 12 - th) / 2 + 2
            b.append(title_lines(lines, size, tx0 + tw / 2, top + size * 1.18 * (len(lines) - 1) / 2 + size * 0.5, 5))
            ty = top + size * 1.18 * len(lines) + 10 + tsize * 1.25 * (len(tlines) - 1) / 2 + tsize * 0.5
            b.append(tag_lines(tlines, tsize, tx0 + tw / 2, ty))
        else:
            size, lines = fitted(title, title_font, h * 0.17, tw, 3)
            b.append(title_lines(lines, size, tx0 + tw / 2, (ch - 10) / 2, 5))
    else:  # stacked: icon on top, title and tagline under it
        s = min(w * 0.6, h - 150) - (16 if len(wrap(title, title_font, w * 0.105, cw - 28)) > 1 else 0)
        b.append(oa.icon(number, s, (cw - s) / 2 + 2, 14))
        tw = cw - 28
        size, lines = fitted(title, title_font, w * 0.105, tw, 2)
        tsize, tlines = fitted(tagline, word_font, max(15, w * 0.07), tw, 2)
        y = 14 + s + 12 + size * 0.5
        b.append(title_lines(lines, size, cw / 2 + 2, y + size * 1.18 * (len(lines) - 1) / 2, 6))
        y += size * 1.18 * len(lines) + 4 + tsize * 0.5
        b.append(tag_lines(tlines, tsize, cw / 2 + 2, y + tsize * 1.25 * (len(tlines) - 1) / 2))
    return svg(f"{oa.slug(number)}_{w}x{h}.svg", w, h, "\n".join(b) + "\n")


def background(name, sw, sh, tint_index, title):
    tint = TINTS[tint_index]
    pat = shade(tint, 0.94)
    b = [f'<rect width="{sw}" height="{sh}" fill="{tint}"/>']
    for j, y in enumerate(range(20, sh, 64)):
        for x in range(24 + (j % 2) * 36, sw, 72):
            b.append(f'<path d="{gs.rounded_star(x, y, 11, 5, 5)}" fill="{pat}"/>')
    # the title ribbon
    rw = 660 if sw < 1100 else 720
    x0 = (sw - rw) / 2
    b.append(f'<path d="M {f1(x0 - 40)} 30 L {f1(x0 + 10)} 30 L {f1(x0 + 10)} 92 L {f1(x0 - 40)} 92 L {f1(x0 - 22)} 61 Z" '
             f'fill="{shade(ORANGE, 0.8)}" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>')
    b.append(f'<path d="M {f1(x0 + rw + 40)} 30 L {f1(x0 + rw - 10)} 30 L {f1(x0 + rw - 10)} 92 L {f1(x0 + rw + 40)} 92 '
             f'L {f1(x0 + rw + 22)} 61 Z" fill="{shade(ORANGE, 0.8)}" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>')
    b.append(f'<rect x="{f1(x0 + 6)}" y="22" width="{rw}" height="70" rx="24" fill="{OUT}" opacity="0.25"/>')
    b.append(f'<rect x="{f1(x0)}" y="16" width="{rw}" height="70" rx="24" fill="{ORANGE}" stroke="{OUT}" stroke-width="7"/>')
    b.append(f'<path d="M {f1(x0 + 34)} 28 L {f1(x0 + rw - 34)} 28" stroke="{shade(ORANGE, 1.4)}" stroke-width="7" '
             f'stroke-linecap="round"/>')
    b.append(label(title, 40, sw / 2, 52, YELLOW, 8, max_w=rw - 60))
    return svg(name, sw, sh, "\n".join(b) + "\n")


def magnifier(cx, cy, s=1.0):
    return (f'<circle cx="{f1(cx - 4 * s)}" cy="{f1(cy - 4 * s)}" r="{f1(12 * s)}" fill="{WHITE}" stroke="{OUT}" '
            f'stroke-width="5"/><path d="M {f1(cx + 5 * s)} {f1(cy + 5 * s)} L {f1(cx + 15 * s)} {f1(cy + 15 * s)}" '
            f'stroke="{OUT}" stroke-width="8" stroke-linecap="round"/>')


def play_glyph(cx, cy):
    return (f'<path d="M {cx - 10} {cy - 14} L {cx + 14} {cy} L {cx - 10} {cy + 14} Z" fill="{WHITE}" stroke="{OUT}" '
            f'stroke-width="5" stroke-linejoin="round"/>')


def back_glyph(cx, cy):
    return (f'<path d="M {cx + 12} {cy} L {cx - 8} {cy} M {cx - 1} {cy - 11} L {cx - 12} {cy} L {cx - 1} {cy + 11}" '
            f'fill="none" stroke="{OUT}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M {cx + 12} {cy} L {cx - 8} {cy} M {cx - 1} {cy - 11} L {cx - 12} {cy} L {cx - 1} {cy + 11}" '
            f'fill="none" stroke="{WHITE}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')


def button(name, w, h, colour, text, glyph):
    """A pill button with a round glyph badge on the left and its label."""
    r = h / 2 - 4
    b = [f'<rect x="7" y="9" width="{w - 10}" height="{h - 12}" rx="{f1(r)}" fill="{OUT}" opacity="0.25"/>',
         f'<rect x="3" y="7" width="{w - 10}" height="{h - 12}" rx="{f1(r)}" fill="{shade(colour, 0.72)}" stroke="{OUT}" '
         f'stroke-width="6"/>',
         f'<rect x="3" y="3" width="{w - 10}" height="{h - 12}" rx="{f1(r)}" fill="{colour}" stroke="{OUT}" stroke-width="6"/>',
         f'<path d="M {f1(h * 0.5)} 14 L {f1(w - h * 0.5 - 10)} 14" stroke="{shade(colour, 1.4)}" stroke-width="6" '
         f'stroke-linecap="round"/>']
    gx, gy = 3 + (h - 12) / 2, 3 + (h - 12) / 2
    b.append(f'<circle cx="{f1(gx)}" cy="{f1(gy)}" r="{f1((h - 12) / 2 - 8)}" fill="{shade(colour, 0.8)}" stroke="{OUT}" '
             f'stroke-width="5"/>')
    b.append(glyph(gx, gy))
    b.append(label(text, 30, (gx + (h - 12) / 2 + w - 10) / 2, gy, WHITE, 7, max_w=w - h - 30))
    return svg(name, w, h, "\n".join(b) + "\n")


# ---------------------------------------------------------------- layout

def pic(p, frames=None):
    extra = {"frames": frames} if frames else {}
    return art.pic(**extra, src=p[0], left=0, top=0, w=p[1], h=p[2], x=0, y=0)


def use(name, sym, x, y, wx, wy):
    """A child at (x, y) in the 4:3 frame and (wx, wy) in the wide one."""
    return art.use(name=name, symbol=sym, x=x, y=y, keys=[{"frame": 2, "x": wx, "y": wy}])


# Banner places: clip number -> (4:3 x, y, w, h, wide x); wide y = y + WIDE_DY.
SMALL = (232, 131)
TALL = (232, 274)
TOP = 108
COL_X = (24, 272, 520, 768)


def promo_places():
    wide_x = [68, 68, 70, 72, 364, 365, 680, 680, 970, 969, 969, 968]
    places = {}
    for k in range(4):  # column 1: clips 1-4; column 4: clips 9-12
        places[1 + k] = (COL_X[0], TOP + k * (SMALL[1] + 12), *SMALL)
        places[9 + k] = (COL_X[3], TOP + k * (SMALL[1] + 12), *SMALL)
    for k in range(2):  # columns 2 and 3: clips 5-6 and 7-8
        places[5 + k] = (COL_X[1], TOP + k * (TALL[1] + 12), *TALL)
        places[7 + k] = (COL_X[2], TOP + k * (TALL[1] + 12), *TALL)
    return {n: (*places[n], wide_x[n - 1]) for n in places}


IP_SMALL = (310, 178)
IP_TALL = (310, 380)
IP_COL_X = (20, 357, 694)


def iphone_places():
    wide_x = {1: IP_COL_X[0], 2: IP_COL_X[0], 3: IP_COL_X[0], 4: 480, 5: 933, 6: 928, 7: 927}
    places = {}
    for k in range(3):
        places[1 + k] = (IP_COL_X[0], TOP + k * (IP_SMALL[1] + 13), *IP_SMALL)
        places[5 + k] = (IP_COL_X[2], TOP + k * (IP_SMALL[1] + 13), *IP_SMALL)
    places[4] = (IP_COL_X[1], TOP, *IP_TALL)
    return {n: (*places[n], wide_x[n]) for n in places}


def wall(name, prefix, lists, places, buttons, bgs):
    out = []
    for i, apps in enumerate(lists, start=1):
        x, y, w, h, wx = places[i]
        pics = [pic(banner(n, w, h), frames=f) for f, n in enumerate(apps, start=1)]
        out.append(art.symbol(f"{prefix}Banner{i}", pics, frames=len(apps), stops=[1]))
    body = [pic(bgs[0], frames="1"), pic(bgs[1], frames="2")]
    for i in range(1, len(lists) + 1):
        x, y, w, h, wx = places[i]
        body.append(use(f"bannner{i}", f"{prefix}Banner{i}", x, y, wx, y + WIDE_DY))
    for inst, sym, x, y, wx, wy in buttons:
        body.append(use(inst, sym, x, y, wx, wy))
    out.append(art.symbol(name, body, frames=2))
    return out


def write_header(path):
    rows = []
    for number, title, *_ in oa.APPS:
        iphone = oa.apple_id(number, True) if number in oa.IPHONE_EDITIONS else ""
        rows.append(f'    {{{number}, "{oa.page_name(number)}", "{oa.apple_id(number)}", "{iphone}"}},  // {title}')
    lists = []
    for cname, lst in (("INTRO_PROMO", oa.INTRO_PROMO), ("INTRO_IPHONE", oa.INTRO_IPHONE)):
        inner = ", ".join("{" + ", ".join(str(n) for n in clip) + "}" for clip in lst)
        lists.append(f"  static inline const std::vector<std::vector<int>> {cname} = {{{inner}}};")
    text = f"""#pragma once
#include <vector>

// Made by tools/art/make-intropromo.py from tools/art/other_apps.py, the one place of these
// placeholder ids (no real app has them); remake it instead of editing it.
//
// The maker's other apps on the intro promotion walls: each app number with its App Store page
// name ("" for a page linked by id only), its App Store id and, for an app with an iPhone edition,
// the id the iPhone wall links instead; and the app numbers of each wall's banner clips.
struct OtherApps {{
  OtherApps() = delete;

  struct App {{
    int number;
    const char* pageName;
    const char* appleId;
    const char* iPhoneAppleId;  // "" when the iPhone wall links the same page
  }};

  static inline const std::vector<App> APPS = {{
{chr(10).join(rows)}
  }};

{chr(10).join(lists)}
}};
"""
    art.write(path, text)


def main():
    os.makedirs(PICS.dir, exist_ok=True)
    for f in os.listdir(PICS.dir):
        if f.endswith(".svg"):
            os.remove(os.path.join(PICS.dir, f))
    title = "Fun apps for curious kids"
    bgs = (background("wall_TV.svg", 1024, 768, 6, title), background("wall.svg", 1280, 800, 6, title))
    B = {
        "Play": button("skip_play.svg", 408, 84, GREEN, "Play now", play_glyph),
        "Back": button("skip_back.svg", 408, 84, YELLOW, "Back", back_glyph),
        "More": button("more.svg", 262, 84, BLUE, "More apps", lambda x, y: magnifier(x, y, 0.9)),
        "MoreZUL": button("more_zul.svg", 262, 84, PURPLE, "Our apps", lambda x, y: magnifier(x, y, 0.9)),
        "PhoneMore": button("more_wide.svg", 360, 84, BLUE, "More apps", lambda x, y: magnifier(x, y, 0.9)),
        "PhonePlay": button("skip_play_phone.svg", 360, 84, GREEN, "Play now", play_glyph),
        "PhoneBack": button("skip_back_phone.svg", 360, 84, YELLOW, "Back", back_glyph),
    }
    out = [art.symbol(f"IntroPromo{k}Btn", [pic(p)], frames=1) for k, p in B.items()]
    by = 676
    out += wall("IntroPromo", "IntroPromo", oa.INTRO_PROMO, promo_places(), [
        ("btn_SkipAndPlay", "IntroPromoPlayBtn", 308, by, 436, by + WIDE_DY),
        ("btn_SkipAndBack", "IntroPromoBackBtn", 308, by, 435, by + WIDE_DY),
        ("btnMoreZUL", "IntroPromoMoreZULBtn", 24, by, 344, 868),
        ("btnMore", "IntroPromoMoreBtn", 738, by, 1239, 868),
    ], bgs)
    out += wall("Intro_iPhone", "IntroPhone", oa.INTRO_IPHONE, iphone_places(), [
        ("btn_More", "IntroPromoPhoneMoreBtn", 332, 496, 458, 496 + WIDE_DY),
        ("btn_SkipAndPlay", "IntroPromoPhonePlayBtn", 332, 588, 460, 588 + WIDE_DY),
        ("btn_SkipAndBack", "IntroPromoPhoneBackBtn", 332, 588, 462, 588 + WIDE_DY),
    ], bgs)
    art.write_layouts("intropromo.xml", out, "make-intropromo.py")
    write_header(HEADER)


if __name__ == "__main__":
    main()
