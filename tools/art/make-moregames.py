#!/usr/bin/python3
"""Makes the more-games screen from the catalogue of other_apps.py: the list "xml/more_games.xml"
(twelve of the maker's apps with their Google store web links), their icons as PNG in
assets/pic/more_games/, the screen's pictures in assets/pic/moreGames/ and its layout symbols in
assets/layouts/moregames.xml.

"MoreGames" holds `bmp_pozadi` (the background clip: frame 1 wide 1280x800, frame 2 4:3 1024x768:
a header with the title above a window that the tiles scroll in) and `back_btn`. "Game" is one
tile: `back` (a white card 330x120), `maska` (the icon area, 96x96) and `text_txt` (the name).

Needs python3-fonttools and rsvg-convert (tools/install-deps --assets).
Run from anywhere: tools/art/make-moregames.py
"""
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit as art  # noqa: E402
import other_apps as oa  # noqa: E402
from palette import BLUE, CREAM, OUTLINE, SKY, TINTS, WHITE, YELLOW, shade  # noqa: E402

gs = art.load_script("make-gameselect.py")
label = gs.label

PIC = "moreGames"
PICS = art.Pictures(PIC)
ICON_DIR = os.path.join(art.PIC_ROOT, "more_games")
LIST = os.path.join(art.XML_DIR, "more_games.xml")
OUT = OUTLINE
ICON_PX = 192  # icons are drawn at twice the size of the tile's icon area

CARD_W, CARD_H = 330, 120
MASK = (12, 12, 96, 96)
# The grid's window (the scene's mask): top 157, left 32, 1215 or 965 wide.
WINDOW = {"": (1280, 800, 1215), "_TV": (1024, 768, 965)}

f1 = oa.f1
svg = PICS.svg
oa.set_letter_font(label)


def icon_png(number):
    """The app's icon as a PNG for the list (the list names PNG files)."""
    os.makedirs(ICON_DIR, exist_ok=True)
    name = f"{oa.slug(number)}.png"
    body = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{ICON_PX}" height="{ICON_PX}" viewBox="0 0 100 100">'
            f'{oa.icon(number, 100)}</svg>\n')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as t:
        t.write(body)
    try:
        subprocess.run(["rsvg-convert", "-o", os.path.join(ICON_DIR, name), t.name], check=True)
    finally:
        os.unlink(t.name)
    return f"more_games/{name}"


def background(name, sw, sh, window_w):
    tint = TINTS[7]
    pat = shade(tint, 0.94)
    b = [f'<rect width="{sw}" height="{sh}" fill="{tint}"/>']
    for j, y in enumerate(range(24, 150, 60)):
        for x in range(30 + (j % 2) * 40, sw, 80):
            b.append(f'<circle cx="{x}" cy="{y}" r="{6 + (x + y) % 6}" fill="none" stroke="{pat}" stroke-width="4"/>')
    # the window the tiles scroll in, open at the bottom
    x0, y0 = 32, 150
    b.append(f'<rect x="{x0 + 6}" y="{y0 + 8}" width="{window_w}" height="{sh}" rx="40" fill="{OUT}" opacity="0.25"/>')
    b.append(f'<rect x="{x0}" y="{y0}" width="{window_w}" height="{sh}" rx="40" fill="{CREAM}" stroke="{OUT}" '
             f'stroke-width="7"/>')
    for j, y in enumerate(range(y0 + 40, sh, 56)):
        for x in range(x0 + 40 + (j % 2) * 28, x0 + window_w - 20, 56):
            b.append(f'<circle cx="{x}" cy="{y}" r="4" fill="{shade(CREAM, 0.95)}"/>')
    # the title board
    tw = 560
    tx = (sw - tw) / 2
    b.append(f'<rect x="{f1(tx + 6)}" y="30" width="{tw}" height="86" rx="30" fill="{OUT}" opacity="0.25"/>')
    b.append(f'<rect x="{f1(tx)}" y="22" width="{tw}" height="86" rx="30" fill="{BLUE}" stroke="{OUT}" stroke-width="7"/>')
    b.append(f'<path d="M {f1(tx + 36)} 36 L {f1(tx + tw - 36)} 36" stroke="{shade(BLUE, 1.4)}" stroke-width="7" '
             f'stroke-linecap="round"/>')
    b.append(label("More games", 52, sw / 2, 66, YELLOW, 9))
    for k, (cx, cy) in enumerate(((tx - 40, 46), (tx + tw + 40, 52), (tx - 70, 96), (tx + tw + 74, 100))):
        b.append(f'<path d="{gs.rounded_star(cx, cy, 16 - 3 * (k // 2), 7, 5)}" fill="{YELLOW}" stroke="{OUT}" '
                 f'stroke-width="4" stroke-linejoin="round"/>')
    return svg(name, sw, sh, "\n".join(b) + "\n")


def card(name):
    w, h = CARD_W, CARD_H
    mx, my, mw, mh = MASK
    b = [f'<rect x="7" y="9" width="{w - 10}" height="{h - 10}" rx="28" fill="{OUT}" opacity="0.22"/>',
         f'<rect x="3" y="3" width="{w - 10}" height="{h - 10}" rx="28" fill="{WHITE}" stroke="{OUT}" stroke-width="6"/>',
         f'<rect x="{mx - 3}" y="{my - 3}" width="{mw + 6}" height="{mh + 6}" rx="24" fill="{shade(SKY, 1.7)}"/>',
         # a small play arrow tucked into the corner, below and right of the name
         f'<circle cx="{w - 31}" cy="{h - 31}" r="11" fill="{YELLOW}" stroke="{OUT}" stroke-width="4"/>',
         f'<path d="M {w - 35} {h - 37} L {w - 25} {h - 31} L {w - 35} {h - 25} Z" fill="{WHITE}" stroke="{OUT}" '
         f'stroke-width="3" stroke-linejoin="round"/>']
    return svg(name, w, h, "\n".join(b) + "\n")


def pic(p, frames=None, name=None):
    extra = {"name": name} if name else {}
    if frames:
        extra["frames"] = frames
    return art.pic(**extra, src=p[0], left=0, top=0, w=p[1], h=p[2], x=0, y=0)


def write_list(items):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             art.header("make-moregames.py"),
             "<databaze>"]
    for number, icon in items:
        title = oa.app(number)[1]
        lines += ["  <item>",
                  f"    <link>{escape(oa.google_link(number))}</link>",
                  f"    <name>{escape(title)}</name>",
                  f"    <icon>{escape(icon)}</icon>",
                  "  </item>"]
    lines.append("</databaze>")
    art.write(LIST, "\n".join(lines) + "\n")


def main():
    for d in (PICS.dir, ICON_DIR):
        os.makedirs(d, exist_ok=True)
        for f in os.listdir(d):
            os.remove(os.path.join(d, f))
    items = [(n, icon_png(n)) for n in oa.MORE_GAMES]
    write_list(items)
    bg = {s: background(f"background{s}.svg", sw, sh, ww) for s, (sw, sh, ww) in WINDOW.items()}
    tile = card("card.svg")
    mx, my, mw, mh = MASK
    out = [
        art.symbol("MoreGamesBg", [pic(bg[""], 1), pic(bg["_TV"], 2)], frames=2),
        art.symbol("MoreGamesBack", [art.pic(src="ui/back.svg", left=0, top=0, w=104, h=104, x=0, y=0)], frames=1),
        art.symbol("MoreGames", [art.use(name="bmp_pozadi", symbol="MoreGamesBg", x=0, y=0),
                                 art.use(name="back_btn", symbol="MoreGamesBack", x=18, y=20)], frames=1),
        art.symbol("Game", [
            pic(tile, name="back"),
            art.el("rect", name="maska", left=0, top=0, w=mw, h=mh, r=20, fill="#000000", x=mx, y=my),
            art.el("text", name="text_txt", x=120, y=20, w=168, h=80, font="AvenirBlack", size=27, color="#00A6F4",
                   align="left", wrap=True, multiline=True, selectable=False, text="App"),
        ], frames=1),
    ]
    art.write_layouts("moregames.xml", out, "make-moregames.py")


if __name__ == "__main__":
    main()
