"""The maker's other apps, as the app promotes them: a catalogue of our own fictional apps (titles,
taglines, icon motifs, colours) with their placeholder store ids, and the drawing of their icons.

This file is the one place of those ids. tools/art/make-intropromo.py writes from it the wall's link
table src/app/utils/OtherApps.h and the banner pictures; tools/art/make-moregames.py writes the
list "xml/more_games.xml" and its icons. No id here belongs to a real app.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit as art  # noqa: E402
from palette import (BLUE, BROWN, CREAM, GOLD, GREEN, LIME, NAVY, ORANGE, OUTLINE, PINK,  # noqa: E402
                     PURPLE, RED, ROSE, SKY, TEAL, WHITE, YELLOW, shade)

OUT = OUTLINE

# The maker's store pages (placeholders of our own: no real app has these ids).
APPLE_ID_BASE = 9990000100         # App Store id = base + app number
IPHONE_ID_BASE = 9990001100        # the iPhone editions' ids = base + app number
GOOGLE_PREFIX = "com.norvane."     # Google package id = prefix + slug without dashes
GOOGLE_WEB = "https://play.google.com/store/apps/"

# number, title, tagline, motif, colour
APPS = [
    (1, "Balloon Pop ABC", "Pop a balloon, hear its letter", "balloon", RED),
    (2, "Rocket Rhymes", "Blast off with rhyming words", "rocket", BLUE),
    (3, "Fishy Numbers", "Count the fish in the sea", "fish", TEAL),
    (4, "Star Spelling", "Spell a word, catch a star", "star", PURPLE),
    (5, "Sunny Shapes", "Circles, squares and more", "sun", ORANGE),
    (6, "Moon Tales", "Bedtime stories read aloud", "moon", NAVY),
    (7, "Apple Adding", "First sums with fruit", "apple", GREEN),
    (8, "Beep Beep Letters", "Drive along the alphabet", "car", ORANGE),
    (9, "Flower Phonics", "Grow words sound by sound", "flower", PINK),
    (10, "Rainy Day Puzzles", "Jigsaws for little hands", "cloud", SKY),
    (11, "Owl Reads", "Read along with a wise owl", "owl", PURPLE),
    (12, "Kitty Colors", "Find every colour with Kitty", "cat", PINK),
    (13, "Choo Choo Count", "All aboard for numbers", "train", RED),
    (14, "Boat Builders", "Float, sink and splash", "boat", BLUE),
    (15, "Kite Words", "Words that fly high", "kite", LIME),
    (16, "Tiny Tunes", "Make music with animals", "note", PURPLE),
    (17, "Crown Quest", "A royal word adventure", "crown", GOLD),
    (18, "Puzzle Pals", "Match pieces, make friends", "puzzle", GREEN),
    (19, "Butterfly Match", "A memory game with wings", "butterfly", ORANGE),
    (20, "Snail Trail Letters", "Trace letters nice and slow", "snail", LIME),
    (21, "Cupcake Kitchen", "Count, mix and bake", "cupcake", PINK),
    (22, "Tree House Time", "Learn to tell the time", "tree", GREEN),
    (23, "Little Builders", "Shapes become houses", "house", ORANGE),
    (24, "ABC Blocks", "Stack up the alphabet", "blocks", BLUE),
    (25, "123 Bounce", "Bouncy number fun", "numbers", RED),
    (26, "Paint Party", "Mix colours and paint", "palette", TEAL),
    (27, "Drum Circle", "Tap along to the beat", "drum", RED),
    (28, "Busy Bees", "Sort, count and buzz", "bee", YELLOW),
    (29, "Starry Sums", "Add up the night sky", "star", NAVY),
    (30, "Heart Helpers", "Little stories of kindness", "heart", RED),
    (31, "Fish Friends", "A calm underwater world", "fish", ORANGE),
    (32, "Sun and Seasons", "Spring, summer, autumn, winter", "sun", SKY),
    (33, "Rocket Math", "Count down to take-off", "rocket", PURPLE),
    (34, "Balloon Colors", "Float away with colours", "balloon", SKY),
    (35, "Word Train", "Build words car by car", "train", GREEN),
    (36, "Night Owl Count", "Count the stars with Owl", "owl", NAVY),
    (37, "Kite Letters", "Letters on a windy day", "kite", ORANGE),
    (38, "Melody Moon", "Lullabies to sing along", "moon", PURPLE),
    (39, "Snail Race Math", "Slow and steady sums", "snail", TEAL),
    (40, "Cupcake Colors", "Sprinkles in every colour", "cupcake", YELLOW),
    (41, "Apple Tree ABC", "Pick a letter from the tree", "tree", RED),
]

# App numbers whose App Store page has no page name ("/us/app/id...").
NO_PAGE_NAME = {6}
# App numbers with an iPhone edition: the iPhone wall's table links those pages instead.
IPHONE_EDITIONS = {3, 8, 17}

# The app numbers of each banner clip of the walls, in clip order, in frame order.
INTRO_PROMO = [[1, 2], [3, 4, 5], [6, 7, 8], [9, 10], [11, 12], [13, 14], [15, 16], [17, 18],
               [19, 20, 21], [22, 23, 24, 25], [26, 27, 28], [29, 30]]
INTRO_IPHONE = [[31, 3], [32, 33], [8, 34], [35, 17, 36], [37, 38], [39, 1], [40, 41, 35]]

# The more-games list, in display order.
MORE_GAMES = [1, 2, 4, 9, 11, 13, 16, 19, 21, 24, 26, 28]


def app(number):
    for a in APPS:
        if a[0] == number:
            return a
    raise KeyError(number)


def slug(number):
    title = app(number)[1]
    return "".join(c if c.isalnum() else "-" for c in title.lower()).strip("-").replace("--", "-")


def apple_id(number, iphone=False):
    base = IPHONE_ID_BASE if iphone and number in IPHONE_EDITIONS else APPLE_ID_BASE
    return str(base + number)


def page_name(number):
    return "" if number in NO_PAGE_NAME else slug(number)


def google_id(number):
    return GOOGLE_PREFIX + slug(number).replace("-", "")


def google_link(number):
    return GOOGLE_WEB + "details?id=" + google_id(number)


# ---------------------------------------------------------------- drawing

def f1(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def st(fill, w=5):
    return art.st(fill, w)


def _star_path(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    # soften the points with quadratic curves through the inner corners
    d = []
    for i in range(0, 2 * n, 2):
        p_in = pts[(i - 1) % (2 * n)]
        p_out = pts[i]
        p_next = pts[i + 1]
        if not d:
            d.append(f"M {f1(p_in[0])} {f1(p_in[1])}")
        d.append(f"Q {f1(p_out[0])} {f1(p_out[1])} {f1(p_next[0])} {f1(p_next[1])}")
    return " ".join(d) + " Z"


def _heart(cx, cy, s):
    return (f"M {f1(cx)} {f1(cy + s * 0.9)} C {f1(cx - s * 1.3)} {f1(cy)} {f1(cx - s * 0.9)} {f1(cy - s * 1.0)} "
            f"{f1(cx)} {f1(cy - s * 0.35)} C {f1(cx + s * 0.9)} {f1(cy - s * 1.0)} {f1(cx + s * 1.3)} {f1(cy)} "
            f"{f1(cx)} {f1(cy + s * 0.9)} Z")


def _eyes(cx, cy, gap=9, r=5):
    b = []
    for dx in (-gap, gap):
        b.append(f'<circle cx="{f1(cx + dx)}" cy="{f1(cy)}" r="{r}" fill="{OUT}"/>')
        b.append(f'<circle cx="{f1(cx + dx + r * 0.35)}" cy="{f1(cy - r * 0.35)}" r="{f1(r * 0.4)}" fill="{WHITE}"/>')
    return "".join(b)


def _smile(cx, cy, w=10):
    return (f'<path d="M {f1(cx - w)} {f1(cy)} Q {f1(cx)} {f1(cy + w * 0.9)} {f1(cx + w)} {f1(cy)}" fill="none" '
            f'stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>')


def motif(kind, c):
    """The app's picture in a 100 x 100 box, thick outline, flat colours; c is the app's colour."""
    L = shade(c, 1.45)
    D = shade(c, 0.8)
    if kind == "balloon":
        return (f'<path d="M 50 70 Q 44 84 54 94" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>'
                f'<ellipse cx="50" cy="42" rx="26" ry="31" {st(RED if c != RED else YELLOW)}/>'
                f'<path d="M 45 72 L 55 72 L 50 66 Z" {st(RED if c != RED else YELLOW, 4)}/>'
                f'<path d="M 37 28 Q 41 20 49 19" fill="none" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>')
    if kind == "rocket":
        return (f'<path d="M 38 66 Q 50 98 62 66 Z" {st(ORANGE, 4)}/>'
                f'<path d="M 50 8 Q 72 28 66 68 L 34 68 Q 28 28 50 8 Z" {st(WHITE)}/>'
                f'<path d="M 34 50 L 20 70 L 34 68 Z" {st(RED, 4)}/><path d="M 66 50 L 80 70 L 66 68 Z" {st(RED, 4)}/>'
                f'<circle cx="50" cy="38" r="9" {st(SKY, 4)}/>')
    if kind == "fish":
        return (f'<path d="M 70 50 L 92 34 Q 86 50 92 66 Z" {st(D)}/>'
                f'<ellipse cx="46" cy="50" rx="32" ry="22" {st(ORANGE if c != ORANGE else YELLOW)}/>'
                f'<path d="M 40 30 Q 46 40 40 70" fill="none" stroke="{OUT}" stroke-width="3" opacity="0.4"/>'
                + _eyes(28, 46, 0, 5) + _smile(30, 57, 5))
    if kind == "star":
        return (f'<path d="{_star_path(50, 53, 42, 20)}" {st(YELLOW)}/>' + _eyes(50, 50, 9, 4.5) + _smile(50, 60, 7))
    if kind == "sun":
        rays = "".join(
            f'<path d="M {f1(50 + 31 * math.cos(a))} {f1(50 + 31 * math.sin(a))} L {f1(50 + 44 * math.cos(a))} '
            f'{f1(50 + 44 * math.sin(a))}" stroke="{OUT}" stroke-width="11" stroke-linecap="round"/>'
            f'<path d="M {f1(50 + 31 * math.cos(a))} {f1(50 + 31 * math.sin(a))} L {f1(50 + 44 * math.cos(a))} '
            f'{f1(50 + 44 * math.sin(a))}" stroke="{GOLD}" stroke-width="5" stroke-linecap="round"/>'
            for a in (i * math.pi / 4 for i in range(8)))
        return rays + f'<circle cx="50" cy="50" r="26" {st(YELLOW)}/>' + _eyes(50, 46, 8, 4) + _smile(50, 56, 8)
    if kind == "moon":
        return (f'<path d="M 62 12 A 38 38 0 1 0 88 66 A 30 30 0 1 1 62 12 Z" {st(YELLOW)}/>'
                f'<path d="{_star_path(74, 28, 10, 5)}" {st(WHITE, 3)}/>'
                f'<circle cx="36" cy="58" r="4" fill="{OUT}"/>' + _smile(40, 68, 6))
    if kind == "apple":
        return (f'<path d="M 50 28 Q 52 14 60 8" fill="none" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>'
                f'<path d="M 54 20 Q 70 8 80 18 Q 68 30 54 20 Z" {st(LIME, 4)}/>'
                f'<path d="M 50 30 C 30 18 10 34 16 58 C 22 84 40 94 50 86 C 60 94 78 84 84 58 C 90 34 70 18 50 30 Z" '
                f'{st(RED)}/><path d="M 28 44 Q 30 36 38 33" fill="none" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>')
    if kind == "car":
        return (f'<path d="M 12 68 L 12 54 Q 12 46 22 46 L 30 46 L 38 30 Q 40 26 46 26 L 64 26 Q 70 26 72 30 L 80 46 '
                f'Q 90 46 90 56 L 90 68 Z" {st(RED if c != RED else BLUE)}/>'
                f'<path d="M 42 44 L 46 33 L 56 33 L 56 44 Z" {st(SKY, 4)}/><path d="M 62 44 L 62 33 L 68 33 L 72 44 Z" {st(SKY, 4)}/>'
                f'<circle cx="30" cy="70" r="11" {st(OUT)}/><circle cx="30" cy="70" r="4" fill="{WHITE}"/>'
                f'<circle cx="72" cy="70" r="11" {st(OUT)}/><circle cx="72" cy="70" r="4" fill="{WHITE}"/>')
    if kind == "flower":
        petals = "".join(f'<circle cx="{f1(50 + 22 * math.cos(a))}" cy="{f1(44 + 22 * math.sin(a))}" r="15" '
                         f'{st(PINK if c != PINK else PURPLE)}/>' for a in (i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)))
        return (f'<path d="M 50 60 L 50 94" stroke="{OUT}" stroke-width="10" stroke-linecap="round"/>'
                f'<path d="M 50 60 L 50 94" stroke="{GREEN}" stroke-width="4" stroke-linecap="round"/>'
                f'<path d="M 50 82 Q 66 70 76 78 Q 64 90 50 82 Z" {st(LIME, 4)}/>'
                + petals + f'<circle cx="50" cy="44" r="14" {st(YELLOW)}/>' + _smile(50, 46, 5))
    if kind == "cloud":
        drops = "".join(f'<path d="M {x} {y} Q {x - 5} {y + 9} {x} {y + 11} Q {x + 5} {y + 9} {x} {y} Z" {st(SKY, 3)}/>'
                        for x, y in ((34, 72), (52, 78), (70, 72)))
        return (drops + f'<path d="M 24 62 Q 8 62 10 48 Q 12 36 26 38 Q 28 18 48 20 Q 62 14 70 30 Q 90 28 90 46 '
                f'Q 92 62 76 62 Z" {st(WHITE)}/>' + _eyes(50, 44, 9, 4) + _smile(50, 52, 6))
    if kind == "owl":
        return (f'<path d="M 22 30 L 28 14 L 40 24 Q 50 20 60 24 L 72 14 L 78 30 Q 86 56 74 78 Q 50 96 26 78 Q 14 56 22 30 Z" '
                f'{st(BROWN)}/><path d="M 34 66 Q 50 90 66 66 Q 50 56 34 66 Z" fill="{CREAM}"/>'
                f'<circle cx="38" cy="42" r="12" {st(WHITE, 4)}/><circle cx="62" cy="42" r="12" {st(WHITE, 4)}/>'
                + _eyes(50, 42, 12, 5) + f'<path d="M 45 52 L 55 52 L 50 60 Z" {st(ORANGE, 3)}/>')
    if kind == "cat":
        return (f'<path d="M 18 44 L 20 12 L 40 28 Q 50 25 60 28 L 80 12 L 82 44 Q 86 80 50 84 Q 14 80 18 44 Z" '
                f'{st(ORANGE if c != ORANGE else GOLD)}/>'
                f'<path d="M 26 22 L 34 30 L 27 34 Z" fill="{ROSE}"/><path d="M 74 22 L 66 30 L 73 34 Z" fill="{ROSE}"/>'
                + _eyes(50, 50, 13, 5.5) + f'<path d="M 46 60 L 54 60 L 50 65 Z" fill="{PINK}" stroke="{OUT}" stroke-width="3"/>'
                + _smile(50, 66, 7)
                + "".join(f'<path d="M {x1} {y1} L {x2} {y2}" stroke="{OUT}" stroke-width="3" stroke-linecap="round"/>'
                          for x1, y1, x2, y2 in ((30, 62, 12, 58), (30, 67, 12, 70), (70, 62, 88, 58), (70, 67, 88, 70))))
    if kind == "train":
        return (f'<rect x="14" y="36" width="56" height="36" rx="8" {st(RED if c != RED else BLUE)}/>'
                f'<rect x="52" y="18" width="30" height="54" rx="8" {st(RED if c != RED else BLUE)}/>'
                f'<rect x="58" y="26" width="18" height="16" rx="4" {st(SKY, 4)}/>'
                f'<rect x="20" y="24" width="12" height="14" rx="3" {st(OUT, 3)}/>'
                f'<circle cx="28" cy="76" r="10" {st(YELLOW)}/><circle cx="66" cy="76" r="10" {st(YELLOW)}/>'
                f'<circle cx="18" cy="14" r="6" {st(WHITE, 3)}/><circle cx="30" cy="10" r="4" {st(WHITE, 3)}/>')
    if kind == "boat":
        return (f'<path d="M 50 12 L 50 60" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>'
                f'<path d="M 54 14 Q 80 34 80 56 L 54 56 Z" {st(WHITE)}/><path d="M 46 24 Q 26 40 24 56 L 46 56 Z" {st(YELLOW)}/>'
                f'<path d="M 12 62 L 88 62 Q 82 82 66 82 L 34 82 Q 18 82 12 62 Z" {st(RED if c != RED else ORANGE)}/>'
                f'<path d="M 6 90 Q 18 84 30 90 Q 42 96 54 90 Q 66 84 78 90 Q 88 95 94 90" fill="none" stroke="{OUT}" '
                f'stroke-width="4" stroke-linecap="round"/>')
    if kind == "kite":
        return (f'<path d="M 50 84 Q 40 90 46 96 M 50 84 Q 58 90 54 96" fill="none" stroke="{OUT}" stroke-width="3"/>'
                f'<path d="M 50 70 Q 36 80 50 86" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>'
                f'<path d="M 50 8 L 80 38 L 50 72 L 20 38 Z" {st(YELLOW if c != YELLOW else PINK)}/>'
                f'<path d="M 50 8 L 50 72 M 20 38 L 80 38" stroke="{OUT}" stroke-width="4"/>'
                f'<path d="M 50 8 L 80 38 L 50 38 Z" fill="{RED}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>'
                f'<path d="M 50 38 L 20 38 L 50 72 Z" fill="{RED}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
    if kind == "note":
        return (f'<path d="M 38 72 L 38 22 L 80 12 L 80 62" fill="none" stroke="{OUT}" stroke-width="8" stroke-linejoin="round"/>'
                f'<path d="M 38 24 L 80 14" stroke="{OUT}" stroke-width="12"/>'
                f'<ellipse cx="28" cy="74" rx="14" ry="11" {st(YELLOW)}/><ellipse cx="70" cy="64" rx="14" ry="11" {st(YELLOW)}/>')
    if kind == "crown":
        return (f'<path d="M 14 74 L 10 30 L 32 48 L 50 18 L 68 48 L 90 30 L 86 74 Z" {st(GOLD)}/>'
                f'<rect x="14" y="70" width="72" height="14" rx="5" {st(YELLOW)}/>'
                f'<circle cx="50" cy="56" r="7" {st(RED, 4)}/><circle cx="30" cy="62" r="5" {st(SKY, 3)}/>'
                f'<circle cx="70" cy="62" r="5" {st(LIME, 3)}/>')
    if kind == "puzzle":
        return (f'<path d="M 18 30 L 40 30 Q 34 14 50 14 Q 66 14 60 30 L 82 30 L 82 50 Q 96 44 96 58 Q 96 72 82 66 '
                f'L 82 86 L 18 86 L 18 66 Q 32 72 32 58 Q 32 44 18 50 Z" {st(YELLOW if c != YELLOW else BLUE)}/>'
                + _eyes(50, 54, 10, 4.5) + _smile(50, 64, 7))
    if kind == "butterfly":
        return (f'<ellipse cx="30" cy="36" rx="20" ry="22" {st(PINK)}/><ellipse cx="70" cy="36" rx="20" ry="22" {st(PINK)}/>'
                f'<ellipse cx="32" cy="70" rx="16" ry="16" {st(YELLOW)}/><ellipse cx="68" cy="70" rx="16" ry="16" {st(YELLOW)}/>'
                f'<circle cx="28" cy="34" r="6" fill="{WHITE}"/><circle cx="72" cy="34" r="6" fill="{WHITE}"/>'
                f'<rect x="43" y="24" width="14" height="62" rx="7" {st(OUT, 3)}/>'
                f'<path d="M 46 24 Q 40 10 32 8 M 54 24 Q 60 10 68 8" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>')
    if kind == "snail":
        return (f'<path d="M 10 80 L 80 80 Q 92 80 90 66 L 88 50 Q 86 40 80 42 Q 74 44 76 56 L 74 66 L 20 66 Q 8 68 10 80 Z" '
                f'{st(LIME if c != LIME else GOLD)}/>'
                f'<circle cx="46" cy="46" r="26" {st(ORANGE if c != ORANGE else PINK)}/>'
                f'<path d="M 46 46 m -4 0 a 4 4 0 1 1 8 0 a 10 10 0 1 1 -18 0 a 16 16 0 1 1 30 0" fill="none" stroke="{OUT}" '
                f'stroke-width="4" stroke-linecap="round"/>'
                f'<path d="M 82 42 L 80 26 M 88 44 L 92 28" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>'
                f'<circle cx="80" cy="24" r="4" fill="{OUT}"/><circle cx="92" cy="26" r="4" fill="{OUT}"/>')
    if kind == "cupcake":
        return (f'<path d="M 24 54 L 32 90 L 68 90 L 76 54 Z" {st(SKY if c != SKY else PURPLE)}/>'
                f'<path d="M 38 58 L 42 88 M 50 58 L 50 88 M 62 58 L 58 88" stroke="{OUT}" stroke-width="3"/>'
                f'<path d="M 18 56 Q 14 40 30 38 Q 30 18 50 20 Q 70 18 70 38 Q 86 40 82 56 Z" {st(PINK if c != PINK else CREAM)}/>'
                f'<circle cx="50" cy="14" r="8" {st(RED, 4)}/>'
                + "".join(f'<path d="M {x} {y} l 5 -3" stroke="{col}" stroke-width="4" stroke-linecap="round"/>'
                          for x, y, col in ((32, 46, YELLOW), (46, 34, BLUE), (60, 44, GREEN), (66, 32, YELLOW))))
    if kind == "tree":
        return (f'<rect x="42" y="58" width="16" height="34" rx="5" {st(BROWN)}/>'
                f'<path d="M 50 8 Q 78 8 82 34 Q 92 54 74 66 Q 60 74 50 68 Q 40 74 26 66 Q 8 54 18 34 Q 22 8 50 8 Z" {st(GREEN)}/>'
                f'<circle cx="36" cy="36" r="7" {st(RED, 4)}/><circle cx="62" cy="30" r="7" {st(RED, 4)}/>'
                f'<circle cx="58" cy="54" r="7" {st(RED, 4)}/>')
    if kind == "house":
        return (f'<rect x="22" y="44" width="56" height="44" rx="5" {st(YELLOW if c != YELLOW else ORANGE)}/>'
                f'<path d="M 12 50 L 50 14 L 88 50 Z" {st(RED)}/>'
                f'<rect x="42" y="62" width="16" height="26" rx="4" {st(BROWN, 4)}/>'
                f'<rect x="28" y="54" width="10" height="10" rx="2" {st(SKY, 3)}/><rect x="62" y="54" width="10" height="10" rx="2" {st(SKY, 3)}/>')
    if kind == "blocks":
        return (f'<rect x="10" y="52" width="38" height="38" rx="7" {st(RED)}/>'
                f'<rect x="52" y="52" width="38" height="38" rx="7" {st(YELLOW)}/>'
                f'<rect x="31" y="12" width="38" height="38" rx="7" {st(GREEN)}/>'
                + _letter("A", 50, 31) + _letter("B", 29, 71) + _letter("C", 71, 71))
    if kind == "numbers":
        return (f'<circle cx="28" cy="64" r="20" {st(YELLOW)}/><circle cx="72" cy="64" r="20" {st(SKY)}/>'
                f'<circle cx="50" cy="30" r="20" {st(LIME)}/>'
                + _letter("1", 50, 30) + _letter("2", 28, 64) + _letter("3", 72, 64))
    if kind == "palette":
        return (f'<path d="M 50 12 Q 92 12 92 46 Q 92 64 74 62 Q 62 60 64 72 Q 66 88 48 88 Q 8 86 8 50 Q 8 12 50 12 Z" {st(CREAM)}/>'
                + "".join(f'<circle cx="{x}" cy="{y}" r="8" {st(col, 3)}/>'
                          for x, y, col in ((30, 36, RED), (50, 26, YELLOW), (70, 34, BLUE), (26, 58, GREEN), (42, 72, PURPLE)))
                + f'<path d="M 92 84 L 66 50" stroke="{OUT}" stroke-width="11" stroke-linecap="round"/>'
                f'<path d="M 92 84 L 66 50" stroke="{BROWN}" stroke-width="5" stroke-linecap="round"/>')
    if kind == "drum":
        return (f'<path d="M 16 38 L 16 74 Q 50 94 84 74 L 84 38 Z" {st(RED if c != RED else BLUE)}/>'
                f'<path d="M 16 50 L 34 82 M 50 52 L 34 82 M 50 52 L 66 82 M 84 50 L 66 82" stroke="{WHITE}" stroke-width="4"/>'
                f'<ellipse cx="50" cy="38" rx="34" ry="12" {st(CREAM)}/>'
                f'<path d="M 30 30 L 12 8 M 70 30 L 88 8" stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>'
                f'<circle cx="12" cy="8" r="6" {st(YELLOW, 3)}/><circle cx="88" cy="8" r="6" {st(YELLOW, 3)}/>')
    if kind == "bee":
        return (f'<ellipse cx="36" cy="30" rx="16" ry="12" {st(WHITE, 4)} opacity="0.95"/>'
                f'<ellipse cx="62" cy="28" rx="16" ry="12" {st(WHITE, 4)} opacity="0.95"/>'
                f'<ellipse cx="50" cy="58" rx="32" ry="24" {st(YELLOW if c != YELLOW else GOLD)}/>'
                f'<path d="M 44 35 Q 38 58 44 81 M 60 36 Q 54 58 60 80" fill="none" stroke="{OUT}" stroke-width="8"/>'
                + _eyes(26, 54, 0, 4.5) + _smile(26, 64, 5))
    if kind == "heart":
        return f'<path d="{_heart(50, 50, 34)}" {st(RED if c != RED else PINK)}/>' + _eyes(50, 46, 10, 4.5) + _smile(50, 58, 7)
    raise KeyError(kind)


_LETTERS = {}


def _letter(ch, cx, cy):
    """A bold glyph centred on cx, cy (set by the scripts that know the fonts: set_letter_font)."""
    return _LETTERS["label"](ch, 30, cx, cy, WHITE, 6) if "label" in _LETTERS else ""


def set_letter_font(label):
    """Draws the letters with label(text, size, cx, cy, fill, outline), make-gameselect.py's."""
    _LETTERS["label"] = label


PATTERNS = ["dots", "stars", "rings", "stripes"]


def icon(number, size, x=0, y=0):
    """The app's icon: a rounded square in the app's colour with a lighter pattern and the motif."""
    _, _, _, kind, colour = app(number)
    s = size / 100
    light = shade(colour, 1.25)
    pat = PATTERNS[number % len(PATTERNS)]
    b = [f'<g transform="translate({f1(x)} {f1(y)}) scale({s:.4f})">',
         f'<clipPath id="ic{number}_{size}"><rect x="4" y="4" width="92" height="92" rx="22"/></clipPath>',
         f'<rect x="4" y="4" width="92" height="92" rx="22" fill="{colour}"/>',
         f'<g clip-path="url(#ic{number}_{size})" fill="{light}">']
    for j in range(6):
        for i in range(6):
            cx, cy = 8 + i * 18 + (j % 2) * 9, 8 + j * 18
            if pat == "dots":
                b.append(f'<circle cx="{cx}" cy="{cy}" r="3.5"/>')
            elif pat == "stars":
                b.append(f'<path d="{_star_path(cx, cy, 5, 2.2)}"/>')
            elif pat == "rings":
                b.append(f'<circle cx="{cx}" cy="{cy}" r="4" fill="none" stroke="{light}" stroke-width="2"/>')
    if pat == "stripes":
        for k in range(-2, 8):
            b.append(f'<path d="M {k * 16} 100 L {k * 16 + 40} 0" stroke="{light}" stroke-width="6"/>')
    b.append('</g>')
    b.append(f'<g transform="translate(14 14) scale(0.72)">{motif(kind, colour)}</g>')
    b.append(f'<rect x="4" y="4" width="92" height="92" rx="22" fill="none" stroke="{OUT}" stroke-width="5"/>')
    b.append(f'<path d="M 20 12 L 60 12" stroke="{WHITE}" stroke-width="4" stroke-linecap="round" opacity="0.6"/>')
    b.append('</g>')
    return "".join(b)
