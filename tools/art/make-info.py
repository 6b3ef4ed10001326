#!/usr/bin/python3
"""Makes the info screen for parents: its SVG pieces in assets/pic/info/ and its layout symbols in
assets/layouts/info.xml (wide "Info" 1280x800 and 4:3 "Info_TV" 1024x768).

A sky-blue bubble background with a grassy hill along the bottom (the strip below the text's
lowest position), the back button in the top left corner, and `text_mc`: a tall cream sheet with
the title and the text for parents, which the scene scrolls.

Needs python3-fonttools (the title letters are outlines of the app's fonts).
Run from anywhere: tools/art/make-info.py
"""
import math
import os
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit as art  # noqa: E402
from artkit import f1  # noqa: E402
from palette import (BLUE, CREAM, GREEN, LIME, ORANGE, OUTLINE, PINK, PURPLE, RED, SKY,  # noqa: E402
                     TEAL, TINTS, WHITE, YELLOW, shade)

gs = art.load_script("make-gameselect.py")
label, rounded_star, heart_path = gs.label, gs.rounded_star, gs.heart_path

PICS = art.Pictures("info")
OUT = OUTLINE

SECTIONS = [
    (ORANGE, "star", "What your child learns",
     "Sight words are the little words that turn up on every page: the, and, said, you. Children "
     "who know them at a glance read more smoothly and with more joy. Here your child meets these "
     "words in playful games, hears every word spoken clearly and practices until it feels easy. "
     "The words come in groups from Pre-K to 3rd grade, plus a group of nouns, so there is always "
     "a next step."),
    (PURPLE, "heart", "Players",
     "Up to nine children can each have their own player, with a name and a funny avatar. Tap "
     "PLAY on the main menu, then tap a New player card to type a name and pick an avatar. Every "
     "player keeps their own words and letter case, and their best scores appear on the records "
     "screen with their name, so brothers and sisters never mix up their progress. A guest can "
     "play at any time without a player: tap Guest."),
    (GREEN, "book", "Word lists",
     "Before a game starts, tap the word groups beside the games to choose which words are "
     "played, and pick abc, Abc or ABC for the letters. In the settings (press and hold the gear "
     "on the main menu until its ring is full) you can switch single words on or off for each "
     "player, pick lowercase, capitalized or uppercase letters, and turn the music and the sounds "
     "on or off."),
    (BLUE, "lock", "Safe for little hands",
     "Links that lead out of the app, to an app store or a web page, sit behind a parental gate: "
     "a small sum that grown-ups solve easily and young children do not. Two buttons in the bottom "
     "corners of the main menu work only when held for three seconds instead: the star, which "
     "opens this app's page in the app store to rate it, and the four squares, which show our "
     "other games; there a tap on a game opens its store page. Your child can explore freely "
     "without wandering off by accident. Players and scores are kept on this device."),
    (PINK, "bubble", "Tips for playing together",
     "Play the first rounds together and say the words out loud with your child. Short, happy "
     "sessions of ten minutes work better than long ones. Praise the effort, not only the right "
     "answers, and let your child pick the game."),
]
HOW_TO = "Drag this page up and down to read. Double-tap anywhere or tap the arrow to go back."
THANKS = "Thank you for learning with us!"

# per layout: stage size, sheet left, sheet width, rest y, characters a body line holds, hill top
LAYOUTS = {
    "": dict(sw=1280, sh=800, x=200, w=880, y=34, chars=66, hill=676),
    "_TV": dict(sw=1024, sh=768, x=132, w=800, y=30, chars=59, hill=716),
}
BODY = 25       # body text size
LINE = 41       # body line height
HEAD = 38       # section heading size


svg = PICS.svg


def lines(text, chars):
    """How many lines word wrap gives (an estimate with a little room to spare)."""
    n, cur = 1, 0
    for word in text.split():
        add = len(word) + (1 if cur else 0)
        if cur + add > chars:
            n, cur = n + 1, len(word)
        else:
            cur += add
    return n


# ---------------------------------------------------------------- pictures

def background(name, sw, sh, hill):
    tint = TINTS[6]
    dot = shade(tint, 0.94)
    b = [f'<rect width="{sw}" height="{sh}" fill="{tint}"/>']
    for j, y in enumerate(range(30, hill, 70)):
        for x in range(30 + (j % 2) * 40, sw, 80):
            r = 6 + (x * 3 + y) % 7
            b.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="{dot}" stroke-width="4"/>')
    # two soft hills, the front one with flowers
    d = f"M 0 {hill + 18} Q {sw * 0.25} {hill - 26} {sw * 0.55} {hill + 10} T {sw} {hill - 6} L {sw} {sh} L 0 {sh} Z"
    b.append(f'<path d="{d}" fill="{GREEN}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>')
    d = f"M 0 {hill + 40} Q {sw * 0.35} {hill + 8} {sw * 0.7} {hill + 36} T {sw} {hill + 30} L {sw} {sh} L 0 {sh} Z"
    b.append(f'<path d="{d}" fill="{LIME}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>')
    colours = [RED, YELLOW, PINK, ORANGE, PURPLE, SKY]
    step = sw / 9
    for i in range(9):
        cx = step * (i + 0.5) + (14 if i % 2 else -10)
        cy = hill + 62 + (i % 3) * 9
        if cy > sh - 12:
            cy = sh - 12
        c = colours[i % len(colours)]
        b.append(f'<path d="M {f1(cx)} {f1(cy)} L {f1(cx)} {f1(cy + 40)}" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>')
        for k in range(5):
            a = k * 2 * math.pi / 5
            b.append(f'<circle cx="{f1(cx + 11 * math.cos(a))}" cy="{f1(cy + 11 * math.sin(a))}" r="9" '
                     f'fill="{c}" stroke="{OUT}" stroke-width="4"/>')
        b.append(f'<circle cx="{f1(cx)}" cy="{f1(cy)}" r="7" fill="{YELLOW}" stroke="{OUT}" stroke-width="4"/>')
    return svg(name, sw, sh, "\n".join(b) + "\n")


def icon(kind, colour):
    """A round badge with a small symbol for a section heading."""
    s = 64
    c = s / 2
    b = [f'<circle cx="{c + 3}" cy="{c + 4}" r="27" fill="{OUT}" opacity="0.25"/>',
         f'<circle cx="{c}" cy="{c}" r="27" fill="{colour}" stroke="{OUT}" stroke-width="5"/>']
    if kind == "star":
        b.append(f'<path d="{rounded_star(c, c + 1, 15, 7, 5)}" fill="{YELLOW}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
    elif kind == "heart":
        b.append(f'<path d="{heart_path(c, c + 1, 15)}" fill="{PINK}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
    elif kind == "book":
        b.append(f'<path d="M {c} {c - 9} Q {c - 8} {c - 14} {c - 17} {c - 11} L {c - 17} {c + 11} Q {c - 8} {c + 8} {c} {c + 13} '
                 f'Q {c + 8} {c + 8} {c + 17} {c + 11} L {c + 17} {c - 11} Q {c + 8} {c - 14} {c} {c - 9} Z" '
                 f'fill="{WHITE}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
        b.append(f'<path d="M {c} {c - 9} L {c} {c + 13}" stroke="{OUT}" stroke-width="3.5" stroke-linecap="round"/>')
    elif kind == "lock":
        b.append(f'<path d="M {c - 8} {c - 2} L {c - 8} {c - 8} A 8 8 0 0 1 {c + 8} {c - 8} L {c + 8} {c - 2}" '
                 f'fill="none" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>')
        b.append(f'<rect x="{c - 13}" y="{c - 3}" width="26" height="20" rx="6" fill="{YELLOW}" stroke="{OUT}" stroke-width="4"/>')
        b.append(f'<circle cx="{c}" cy="{c + 6}" r="3" fill="{OUT}"/>')
    else:  # speech bubble
        b.append(f'<path d="M {c - 15} {c - 11} Q {c - 15} {c - 15} {c - 11} {c - 15} L {c + 11} {c - 15} Q {c + 15} {c - 15} {c + 15} {c - 11} '
                 f'L {c + 15} {c + 5} Q {c + 15} {c + 9} {c + 11} {c + 9} L {c - 2} {c + 9} L {c - 10} {c + 16} L {c - 9} {c + 9} '
                 f'Q {c - 15} {c + 9} {c - 15} {c + 5} Z" fill="{WHITE}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
        for dx in (-7, 0, 7):
            b.append(f'<circle cx="{c + dx}" cy="{c - 3}" r="2.6" fill="{OUT}"/>')
    return svg(f"icon_{kind}.svg", s, s, "\n".join(b) + "\n")


def sheet(name, w, h, stripes):
    """The cream sheet with a coloured rule under each heading (stripes: list of (y, colour))."""
    b = [f'<rect x="10" y="14" width="{w - 14}" height="{h - 18}" rx="44" fill="{OUT}" opacity="0.25"/>',
         f'<rect x="4" y="4" width="{w - 14}" height="{h - 18}" rx="44" fill="{CREAM}" stroke="{OUT}" stroke-width="8"/>',
         f'<path d="M 48 22 L {w - 58} 22" stroke="{WHITE}" stroke-width="8" stroke-linecap="round" opacity="0.8"/>']
    for y, colour in stripes:
        b.append(f'<path d="M 132 {y} L {w - 70} {y}" stroke="{colour}" stroke-width="5" stroke-linecap="round"/>')
    return svg(name, w, h, "\n".join(b) + "\n")


def title(name, w):
    h = 110
    b = [label("Hello, grown-ups!", 58, w / 2, h / 2, YELLOW, 9)]
    return svg(name, w, h, "\n".join(b) + "\n")


# ---------------------------------------------------------------- layout

def pic(src, w, h, x, y, name=None):
    named = {"name": name} if name else {}
    return art.pic(**named, src=src, left=0, top=0, w=w, h=h, x=f1(x), y=f1(y))


def text(x, y, w, h, font, size, colour, body, align="left"):
    return (f'<text x="{f1(x)}" y="{f1(y)}" w="{w}" h="{h}" font="{font}" size="{size}" color="{colour}" '
            f'align="{align}" wrap="true" multiline="true" selectable="false">{escape(body)}</text>')


def symbol(name, body):
    return art.symbol(name, body, 1)


def text_symbol(suffix, L, icons):
    w = L["w"]
    inner = w - 100
    t = title(f"title{suffix}.svg", inner)
    body = [None, pic(t[0], t[1], t[2], 44, 26)]
    stripes = []
    y = 26 + t[2] + 2
    n = lines(HOW_TO, L["chars"])
    body.append(text(60, y, inner - 20, n * LINE + 12, "ArialBold", BODY - 2, shade(BLUE, 0.8), HOW_TO, "center"))
    y += n * LINE + 28
    for colour, kind, head, para in SECTIONS:
        ic = icons[kind]
        body.append(pic(ic[0], ic[1], ic[2], 52, y - 4))
        body.append(text(132, y + 4, inner - 90, 56, "AvenirBlack", HEAD - 8, OUT, head))
        stripes.append((y + 58, colour))
        y += 74
        n = lines(para, L["chars"])
        body.append(text(60, y, inner, n * LINE + 16, "ArialRegular", BODY, OUT, para))
        y += n * LINE + 34
    body.append(text(60, y, inner, 60, "AvenirBlack", HEAD - 8, shade(PURPLE, 0.85), THANKS, "center"))
    y += 96
    s = sheet(f"sheet{suffix}.svg", w, y, stripes)
    body[0] = pic(s[0], s[1], s[2], 0, 0)
    return symbol("InfoText" + suffix, body), y


def main():
    icons = {kind: icon(kind, colour) for colour, kind, _, _ in SECTIONS}
    out = []
    for suffix, L in LAYOUTS.items():
        bg = background(f"background{suffix}.svg", L["sw"], L["sh"], L["hill"])
        sym, height = text_symbol(suffix, L, icons)
        out.append(sym)
        out.append(symbol("Info" + suffix, [
            pic(bg[0], bg[1], bg[2], 0, 0, "bg"),
            f'<use name="text_mc" symbol="InfoText{suffix}" x="{L["x"]}" y="{L["y"]}"/>',
            '<use name="back" symbol="InfoBack" x="18" y="20"/>',
        ]))
        print(f"Info{suffix}: text {height} high", file=sys.stderr)
    out.insert(0, symbol("InfoBack", ['<pic src="ui/back.svg" left="0" top="0" w="104" h="104" x="0" y="0"/>']))
    art.write_layouts("info.xml", out)


if __name__ == "__main__":
    main()
