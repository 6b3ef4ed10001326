#!/usr/bin/python3
"""Makes the logo intro: its SVG pieces in assets/pic/intro/ and its layout symbols in
assets/layouts/intro.xml (wide "Default" and 4:3 "Default_TV").

The story, 140 frames at 20 frames a second: a sparkle opens the scene and a little red bird
flies in; a monkey bounces up from behind the hill; the studio's plate "Norvane" pops up and the
bird lands on it; the monkey cheers, the bird flies off and swoops back low over the meadow,
dropping the letters of "Lumeko" one by one; the monkey claps, then waves and greets the children.

Needs python3-fonttools (letters are the outlines of the app's Comfortaa Bold font).
Run from anywhere: tools/art/make-intro.py
"""
import math
import os
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402
from artkit import fmt  # noqa: E402

PICS = art.Pictures("intro")

TOTAL = 140  # frames of opice_mc and ptak_mc

# Palette: tools/art/palette.py, the one palette of the app's art (see STYLE.md).
import palette as P  # noqa: E402

OUT = P.OUTLINE
SKY = P.TINTS[6]
HILL_FAR = P.LIME
HILL = P.shade(P.GREEN, 1.15)
HILL_DARK = P.GREEN
SUN = P.YELLOW
SUN_RAY = P.GOLD
WHITE = P.WHITE
MONKEY = P.BROWN
MONKEY_DARK = P.shade(P.BROWN, 0.8)
FACE = P.SKINS[1]
CHEEK = P.BLUSH
MOUTH = P.MOUTH
BIRD = P.RED
BIRD_DARK = P.shade(P.RED, 0.85)
BIRD_BELLY = P.CREAM
BEAK = P.ORANGE
PLATE = P.PURPLE
STAR = P.YELLOW
LETTER_COLOURS = [P.RED, P.ORANGE, P.YELLOW, P.GREEN, P.BLUE, P.PURPLE]
FLOWERS = [P.PINK, P.YELLOW, P.WHITE, P.ORANGE]

W = 8  # outline width of the big pieces

pieces = PICS.sizes  # file name -> (width, height)


def svg(name, w, h, body):
    """Writes one picture; its view box is 0 0 w h."""
    PICS.svg(name, w, h, body)


def st(fill, width=W, extra=""):
    return art.st(fill, width, extra=extra)


# ---------------------------------------------------------------- background

def background(name, sw, sh):
    mx = lambda x: x * sw / 1280.0
    my = lambda y: y * sh / 800.0
    b = [f'<rect width="{sw}" height="{sh}" fill="{SKY}"/>']
    far = (f'M {mx(-20):.1f} {my(640):.1f} C {mx(200):.1f} {my(520):.1f} {mx(420):.1f} {my(540):.1f} '
           f'{mx(600):.1f} {my(600):.1f} C {mx(780):.1f} {my(520):.1f} {mx(1060):.1f} {my(500):.1f} '
           f'{mx(1300):.1f} {my(590):.1f} L {mx(1300):.1f} {sh + 20} L {mx(-20):.1f} {sh + 20} Z')
    b.append(f'<path d="{far}" {st(HILL_FAR, 6)}/>')
    near = (f'M {mx(-20):.1f} {my(700):.1f} C {mx(150):.1f} {my(660):.1f} {mx(330):.1f} {my(650):.1f} '
            f'{mx(520):.1f} {my(700):.1f} C {mx(760):.1f} {my(760):.1f} {mx(1000):.1f} {my(660):.1f} '
            f'{mx(1300):.1f} {my(690):.1f} L {mx(1300):.1f} {sh + 20} L {mx(-20):.1f} {sh + 20} Z')
    b.append(f'<path d="{near}" {st(HILL, 6)}/>')
    # little round bushes and flowers along the near hill
    for (x, y) in [(90, 736), (470, 748), (880, 738), (1130, 724)]:
        x, y = mx(x), my(y)
        bush = (f'M {x - 30:.1f} {y + 8:.1f} C {x - 34:.1f} {y - 10:.1f} {x - 18:.1f} {y - 16:.1f} {x - 10:.1f} '
                f'{y - 10:.1f} C {x - 8:.1f} {y - 28:.1f} {x + 12:.1f} {y - 28:.1f} {x + 12:.1f} {y - 12:.1f} '
                f'C {x + 24:.1f} {y - 18:.1f} {x + 36:.1f} {y - 6:.1f} {x + 30:.1f} {y + 8:.1f} Z')
        b.append(f'<path d="{bush}" {st(HILL_DARK, 5)}/>')
        b.append(f'<path d="M {x - 4:.1f} {y - 18:.1f} Q {x + 2:.1f} {y - 22:.1f} {x + 6:.1f} {y - 18:.1f}" '
                 f'fill="none" stroke="{P.shade(HILL_DARK, 1.5)}" stroke-width="4" stroke-linecap="round"/>')
    for i, (x, y) in enumerate([(160, 760), (560, 765), (800, 790), (1000, 730), (1180, 785), (380, 785)]):
        x, y = mx(x), my(y)
        c = FLOWERS[i % len(FLOWERS)]
        b.append(f'<path d="M {x:.1f} {y + 6:.1f} L {x:.1f} {y + 30:.1f}" stroke="{OUT}" stroke-width="4" '
                 f'stroke-linecap="round"/>')
        for k in range(5):
            a = k * 2 * math.pi / 5
            b.append(f'<circle cx="{x + 9 * math.cos(a):.1f}" cy="{y + 9 * math.sin(a):.1f}" r="7" '
                     f'{st(c, 3)}/>')
        b.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" {st(SUN, 3)}/>')
    svg(name, sw, sh, "\n".join(b) + "\n")


def sun():
    r = 62
    s = 2 * r + 20
    c = s / 2
    face = [f'<circle cx="{c}" cy="{c}" r="{r}" {st(SUN)}/>',
            f'<ellipse cx="{c - 20}" cy="{c - 8}" rx="7" ry="10" fill="{OUT}"/>',
            f'<ellipse cx="{c + 20}" cy="{c - 8}" rx="7" ry="10" fill="{OUT}"/>',
            f'<circle cx="{c - 36}" cy="{c + 14}" r="9" fill="{CHEEK}" opacity="0.8"/>',
            f'<circle cx="{c + 36}" cy="{c + 14}" r="9" fill="{CHEEK}" opacity="0.8"/>',
            f'<path d="M {c - 20} {c + 14} Q {c} {c + 34} {c + 20} {c + 14}" fill="none" stroke="{OUT}" '
            f'stroke-width="6" stroke-linecap="round"/>']
    svg("sun.svg", s, s, "\n".join(face) + "\n")
    R = 130
    rays = []
    for k in range(12):
        a = k * math.pi / 6
        a1, a2 = a - 0.13, a + 0.13
        p = [(R + 78 * math.cos(a1), R + 78 * math.sin(a1)), (R + (R - 8) * math.cos(a), R + (R - 8) * math.sin(a)),
             (R + 78 * math.cos(a2), R + 78 * math.sin(a2))]
        rays.append(f'<path d="M {p[0][0]:.1f} {p[0][1]:.1f} L {p[1][0]:.1f} {p[1][1]:.1f} L {p[2][0]:.1f} '
                    f'{p[2][1]:.1f} Z" {st(SUN_RAY, 6)}/>')
    svg("sun_rays.svg", 2 * R, 2 * R, "\n".join(rays) + "\n")


def cloud():
    body = (f'<path d="M 40 110 C 6 110 6 62 44 62 C 44 24 104 14 120 48 C 140 14 206 24 200 66 '
            f'C 236 64 240 110 206 110 Z" {st(WHITE, 7)}/>\n')
    svg("cloud.svg", 236, 122, body)


def star():
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 36 if k % 2 == 0 else 16
        pts.append((44 + r * math.cos(a), 44 + r * math.sin(a)))
    d = "M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"
    svg("star.svg", 88, 88, f'<path d="{d}" {st(STAR, 6)}/>\n')
    svg("sparkle.svg", 40, 40, '<path d="M 20 3 Q 23 17 37 20 Q 23 23 20 37 Q 17 23 3 20 Q 17 17 20 3 Z" '
        f'fill="{WHITE}" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>\n')


# ---------------------------------------------------------------- monkey
# Every part is drawn with its pivot at a known point; the layout puts that point on the origin.

def monkey():
    # body: 170 x 200, pivot (85, 200) = between the feet on the ground
    body = [
        f'<ellipse cx="52" cy="184" rx="36" ry="16" {st(MONKEY_DARK)}/>',
        f'<ellipse cx="118" cy="184" rx="36" ry="16" {st(MONKEY_DARK)}/>',
        f'<path d="M 60 150 L 56 178 M 110 150 L 114 178" stroke="{OUT}" stroke-width="34" stroke-linecap="round"/>',
        f'<path d="M 60 150 L 56 178 M 110 150 L 114 178" stroke="{MONKEY}" stroke-width="18" stroke-linecap="round"/>',
        f'<ellipse cx="85" cy="96" rx="70" ry="78" {st(MONKEY)}/>',
        f'<ellipse cx="85" cy="108" rx="44" ry="52" fill="{FACE}"/>',
    ]
    svg("monkey_body.svg", 170, 206, "\n".join(body) + "\n")
    # tail: 150 x 170, pivot (14, 156) = where it joins the body
    tail = (f'<path d="M 14 156 C 80 160 130 130 128 80 C 126 36 80 24 66 54 C 56 76 80 92 94 78" '
            f'fill="none" stroke="{OUT}" stroke-width="26" stroke-linecap="round"/>\n'
            f'<path d="M 14 156 C 80 160 130 130 128 80 C 126 36 80 24 66 54 C 56 76 80 92 94 78" '
            f'fill="none" stroke="{MONKEY}" stroke-width="12" stroke-linecap="round"/>\n')
    svg("monkey_tail.svg", 150, 172, tail)
    # arm: 60 x 130, pivot (30, 16) = the shoulder; the arm hangs down
    arm = (f'<path d="M 30 16 L 30 92" stroke="{OUT}" stroke-width="36" stroke-linecap="round"/>\n'
           f'<path d="M 30 16 L 30 92" stroke="{MONKEY}" stroke-width="20" stroke-linecap="round"/>\n'
           f'<circle cx="30" cy="104" r="20" {st(FACE, 7)}/>\n')
    svg("monkey_arm.svg", 60, 132, arm)
    # head: 230 x 200, pivot (115, 196) = the neck
    head = [
        f'<circle cx="30" cy="100" r="30" {st(MONKEY)}/>',
        f'<circle cx="30" cy="100" r="15" fill="{FACE}"/>',
        f'<circle cx="200" cy="100" r="30" {st(MONKEY)}/>',
        f'<circle cx="200" cy="100" r="15" fill="{FACE}"/>',
        f'<path d="M 96 24 Q 100 -2 116 14 Q 128 -4 136 24" {st(MONKEY, 7)}/>',
        f'<circle cx="115" cy="104" r="86" {st(MONKEY)}/>',
        f'<path d="M 115 78 C 96 52 50 58 52 100 C 44 130 60 172 115 176 C 170 172 186 130 178 100 '
        f'C 180 58 134 52 115 78 Z" fill="{FACE}" stroke="{OUT}" stroke-width="5"/>',
        f'<ellipse cx="106" cy="126" rx="5" ry="4" fill="{OUT}"/>',
        f'<ellipse cx="124" cy="126" rx="5" ry="4" fill="{OUT}"/>',
        f'<circle cx="68" cy="136" r="12" fill="{CHEEK}" opacity="0.8"/>',
        f'<circle cx="162" cy="136" r="12" fill="{CHEEK}" opacity="0.8"/>',
    ]
    svg("monkey_head.svg", 230, 200, "\n".join(head) + "\n")
    # eyes and mouths: drawn in the head's picture space (same 230 x 200 box) so they line up
    eyes_open = (f'<ellipse cx="90" cy="100" rx="16" ry="20" {st(WHITE, 5)}/>\n'
                 f'<ellipse cx="140" cy="100" rx="16" ry="20" {st(WHITE, 5)}/>\n'
                 f'<circle cx="94" cy="104" r="9" fill="{OUT}"/>\n<circle cx="144" cy="104" r="9" fill="{OUT}"/>\n'
                 f'<circle cx="97" cy="100" r="3.5" fill="{WHITE}"/>\n<circle cx="147" cy="100" r="3.5" fill="{WHITE}"/>\n')
    svg("monkey_eyes.svg", 230, 200, eyes_open)
    eyes_closed = (f'<path d="M 76 102 Q 90 112 104 102 M 126 102 Q 140 112 154 102" fill="none" '
                   f'stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>\n')
    svg("monkey_eyes_closed.svg", 230, 200, eyes_closed)
    smile = (f'<path d="M 92 144 Q 115 166 138 144" fill="none" stroke="{OUT}" stroke-width="6" '
             f'stroke-linecap="round"/>\n')
    svg("monkey_mouth.svg", 230, 200, smile)
    talk = (f'<path d="M 94 142 Q 115 140 136 142 Q 134 170 115 170 Q 96 170 94 142 Z" {st(MOUTH, 5)}/>\n'
            f'<path d="M 104 162 Q 115 154 126 162 Q 115 168 104 162 Z" fill="{CHEEK}"/>\n')
    svg("monkey_mouth_open.svg", 230, 200, talk)
    grin = (f'<path d="M 88 140 Q 115 144 142 140 Q 138 172 115 172 Q 92 172 88 140 Z" {st(WHITE, 5)}/>\n'
            f'<path d="M 92 150 Q 115 154 138 150" fill="none" stroke="{OUT}" stroke-width="3"/>\n')
    svg("monkey_mouth_grin.svg", 230, 200, grin)


# ---------------------------------------------------------------- bird (drawn facing right)

def bird():
    # body: 150 x 120, pivot (72, 64) = its middle
    body = [
        f'<path d="M 22 58 L -0 40 L 4 70 Z" {st(BIRD_DARK, 6)}/>',
        f'<path d="M 24 60 L 2 76 L 24 80 Z" {st(BIRD_DARK, 6)}/>',
        f'<ellipse cx="72" cy="66" rx="52" ry="46" {st(BIRD, 7)}/>',
        f'<path d="M 60 32 Q 66 6 82 22 Q 86 8 94 28" {st(BIRD, 6)}/>',
        f'<ellipse cx="84" cy="84" rx="30" ry="22" fill="{BIRD_BELLY}"/>',
        f'<path d="M 116 58 L 146 68 L 116 80 Z" {st(BEAK, 6)}/>',
        f'<ellipse cx="98" cy="54" rx="11" ry="13" {st(WHITE, 4)}/>',
        f'<circle cx="101" cy="56" r="6" fill="{OUT}"/>',
        f'<circle cx="103" cy="53" r="2" fill="{WHITE}"/>',
        f'<circle cx="90" cy="74" r="6" fill="{CHEEK}" opacity="0.8"/>',
    ]
    svg("bird_body.svg", 150, 120, "\n".join(body) + "\n")
    # wing: 90 x 60, pivot (10, 30) = the shoulder; it points back and up
    wing = (f'<path d="M 10 30 C 20 6 70 0 86 12 C 74 18 76 24 84 30 C 70 36 72 42 78 48 C 50 56 22 50 10 30 Z" '
            f'{st(BIRD_DARK, 6)}/>\n')
    svg("bird_wing.svg", 92, 62, wing)
    feet = (f'<path d="M 10 4 L 10 20 M 4 24 L 10 20 L 16 24 M 30 4 L 30 20 M 24 24 L 30 20 L 36 24" '
            f'fill="none" stroke="{BEAK}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>\n')
    svg("bird_feet.svg", 40, 28, feet)


# ---------------------------------------------------------------- letters and the plate

font = art.Font(art.TITLE_FONT)
glyph_path = font.path
glyph_box = font.box


letter_info = []  # (file, width, height, baseline y in the picture, advance)


def letters():
    scale = 0.17  # 1000 units to 170 px: capitals 133 px tall
    pad, shade = 14, 10
    for i, ch in enumerate("Lumeko"):
        x0, y0, x1, y1, adv = glyph_box(ch, scale)
        w = x1 - x0 + 2 * pad
        h = y1 - y0 + 2 * pad + shade
        dx, dy = pad - x0, pad + y1
        d = glyph_path(ch, scale, dx, dy)
        ds = glyph_path(ch, scale, dx, dy + shade)
        body = (f'<path d="{ds}" fill="{OUT}" stroke="{OUT}" stroke-width="16" stroke-linejoin="round"/>\n'
                f'<path d="{d}" fill="{LETTER_COLOURS[i]}" stroke="{OUT}" stroke-width="16" '
                f'stroke-linejoin="round" paint-order="stroke"/>\n'
                f'<path d="{d}" fill="{LETTER_COLOURS[i]}"/>\n')
        name = f"title_{i}.svg"
        svg(name, w, h, body)
        letter_info.append((name, pieces[name][0], pieces[name][1], dy, adv))


def plate():
    word = "Norvane"
    scale = 0.1
    total = sum(glyph_box(c, scale)[4] for c in word)
    pw, ph = total + 90, 130
    parts = [f'<rect x="8" y="14" width="{pw - 16:.0f}" height="{ph - 20}" rx="50" fill="{OUT}"/>',
             f'<rect x="8" y="6" width="{pw - 16:.0f}" height="{ph - 20}" rx="50" {st(PLATE)}/>',
             f'<rect x="26" y="20" width="{pw - 52:.0f}" height="16" rx="8" fill="{WHITE}" opacity="0.25"/>']
    x = 45.0
    base = 6 + (ph - 20) / 2 + 781 * scale / 2  # cap height centred on the plate
    for c in word:
        d = glyph_path(c, scale, x, base)
        parts.append(f'<path d="{d}" fill="{WHITE}" stroke="{OUT}" stroke-width="8" stroke-linejoin="round" '
                     f'paint-order="stroke"/>')
        parts.append(f'<path d="{d}" fill="{WHITE}"/>')
        x += glyph_box(c, scale)[4]
    # a little yellow star at the corner, the studio's mark
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 22 if k % 2 == 0 else 10
        pts.append((pw - 24 + r * math.cos(a), 20 + r * math.sin(a)))
    parts.append('<path d="M ' + " L ".join(f"{px:.1f} {py:.1f}" for px, py in pts) + f' Z" {st(STAR, 5)}/>')
    svg("plate.svg", pw + 4, ph + 4, "\n".join(parts) + "\n")


# ---------------------------------------------------------------- layout model

class El:
    def __init__(self, kind, frames=None, name=None, **attrs):
        self.kind, self.frames, self.name, self.attrs = kind, frames, name, attrs
        self.keys = []  # (frame, {placement})
        self.first = {}

    def at(self, **place):
        self.first.update(place)
        return self

    def key(self, frame, tween=None, **place):
        if tween:
            place["tween"] = tween
        self.keys.append((frame, place))
        return self

    def tween(self, t):
        self.first["tween"] = t
        return self


def pic(src, px, py, frames=None, name=None):
    """A picture whose point (px, py) of its own box lies on the child's origin."""
    w, h = pieces[src]
    return El("pic", frames, name, src="intro/" + src, left=-px, top=-py, w=w, h=h)


def use(symbol, frames=None, name=None):
    return El("use", frames, name, symbol=symbol)


PLACE_ORDER = ["x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible", "tween"]


def place_attrs(p):
    return " ".join(f'{k}="{fmt(p[k])}"' for k in PLACE_ORDER if k in p)


def el_xml(e, ind="    "):
    a = []
    if e.name:
        a.append(f'name="{e.name}"')
    if e.frames:
        a.append(f'frames="{e.frames}"')
    for k, v in e.attrs.items():
        a.append(f"{k}={quoteattr(fmt(v))}")
    pa = place_attrs(e.first)
    if pa:
        a.append(pa)
    head = f"{ind}<{e.kind} " + " ".join(a)
    if not e.keys:
        return head + "/>"
    lines = [head + ">"]
    for f, p in e.keys:
        lines.append(f'{ind}  <key frame="{f}" {place_attrs(p)}/>')
    lines.append(f"{ind}</{e.kind}>")
    return "\n".join(lines)


symbols = []


def symbol(name, children, frames=None, stops=()):
    symbols.append(art.symbol(name, [el_xml(c, "") for c in children], frames, stops))


def mapped(e, tv):
    """The 4:3 twin of a top-level child: positions pulled in, the piece made smaller."""
    if not tv:
        return e
    k = 0.82

    def m(p):
        q = dict(p)
        if "x" in q:
            q["x"] = 512 + (q["x"] - 640) * 0.8
        if "y" in q:
            q["y"] = q["y"] * 0.96
        for s in ("scaleX", "scaleY"):
            if s in q:
                q[s] = q[s] * k
        return q

    n = El(e.kind, e.frames, e.name, **e.attrs)
    n.first = m(e.first)
    for s in ("scaleX", "scaleY"):
        n.first.setdefault(s, k)
    n.keys = [(f, m(p)) for f, p in e.keys]
    return n


# ---------------------------------------------------------------- nested symbols

def head_symbols():
    # the head with a blink every two seconds; the pivot is the neck
    def eyes(blinks):
        out = []
        cur = 1
        for b in blinks:
            out.append(pic("monkey_eyes.svg", 115, 196, frames=f"{cur}-{b - 1}"))
            out.append(pic("monkey_eyes_closed.svg", 115, 196, frames=f"{b}-{b + 2}"))
            cur = b + 3
        out.append(pic("monkey_eyes.svg", 115, 196, frames=f"{cur}-"))
        return out

    symbol("MonkeyHead", [pic("monkey_head.svg", 115, 196)] + eyes([34]) +
           [pic("monkey_mouth.svg", 115, 196)], frames=40)
    symbol("MonkeyHeadGrin", [pic("monkey_head.svg", 115, 196)] + eyes([30]) +
           [pic("monkey_mouth_grin.svg", 115, 196)], frames=40)
    mouths = []
    for f in range(1, 43, 6):
        mouths.append(pic("monkey_mouth_open.svg", 115, 196, frames=f"{f}-{f + 2}"))
        mouths.append(pic("monkey_mouth.svg", 115, 196, frames=f"{f + 3}-{f + 5}"))
    symbol("MonkeyHeadTalk", [pic("monkey_head.svg", 115, 196)] + eyes([22]) + mouths, frames=42)


def monkey_pose(name, frames, left, right, head="MonkeyHead", head_keys=None, body_keys=None):
    """left / right: lists of (frame, rotation, tween) for the arms; the origin is on the ground
    between the feet."""
    tail = pic("monkey_tail.svg", 14, 156).at(x=50, y=-58, rotation=0)
    tail.tween("easeInOut").key(frames // 2 + 1, "easeInOut", rotation=-10).key(frames, rotation=0)
    kids = [tail]
    kids.append(pic("monkey_body.svg", 85, 200))
    arm_l = pic("monkey_arm.svg", 30, 16).at(x=-58, y=-140)
    arm_r = pic("monkey_arm.svg", 30, 16).at(x=58, y=-140)
    for arm, ks in ((arm_l, left), (arm_r, right)):
        f0, r0, t0 = ks[0]
        arm.first["rotation"] = r0
        if t0:
            arm.first["tween"] = t0
        for f, r, t in ks[1:]:
            arm.key(f, t, rotation=r)
    h = use(head).at(x=0, y=-168)
    for f, p in (head_keys or []):
        if f == 1:
            h.first.update(p)
        else:
            h.key(f, **p)
    kids += [h, arm_l, arm_r]
    symbol(name, kids, frames=frames)


def poses():
    # standing, arms a little out; a slow sway of the head
    monkey_pose("MonkeyIdle", 40, [(1, 18, "easeInOut"), (21, 24, "easeInOut"), (40, 18, None)],
                [(1, -18, "easeInOut"), (21, -24, "easeInOut"), (40, -18, None)],
                head_keys=[(1, dict(rotation=-3, tween="easeInOut")), (21, dict(rotation=3, tween="easeInOut")),
                           (40, dict(rotation=-3))])
    # both arms up (jumping, cheering)
    monkey_pose("MonkeyCheer", 8, [(1, 150, "easeInOut"), (5, 165, "easeInOut"), (8, 150, None)],
                [(1, -150, "easeInOut"), (5, -165, "easeInOut"), (8, -150, None)], head="MonkeyHeadGrin")
    # pointing up at the plate with the right arm, the left hand on the hip
    monkey_pose("MonkeyPoint", 12, [(1, 40, None)], [(1, -120, "easeInOut"), (7, -132, "easeInOut"), (12, -120, None)],
                head="MonkeyHeadGrin",
                head_keys=[(1, dict(rotation=8))])
    # clapping: both hands meet in front, six claps a second... no, three
    monkey_pose("MonkeyClap", 6, [(1, 60, "easeInOut"), (4, -28, "easeInOut"), (6, 40, None)],
                [(1, -60, "easeInOut"), (4, 28, "easeInOut"), (6, -40, None)], head="MonkeyHeadGrin")
    # waving with the right arm and talking
    monkey_pose("MonkeyWave", 12, [(1, 20, None)],
                [(1, -130, "easeInOut"), (7, -165, "easeInOut"), (12, -130, None)], head="MonkeyHeadTalk",
                head_keys=[(1, dict(rotation=-4, tween="easeInOut")), (7, dict(rotation=2, tween="easeInOut")),
                           (12, dict(rotation=-4))])


def bird_symbols():
    # the wing is mirrored so that it reaches back from the shoulder, and beats up and down
    wing = pic("bird_wing.svg", 10, 30).at(x=-6, y=-10, scaleX=-1, scaleY=1, rotation=70, tween="easeInOut")
    wing.key(3, "easeInOut", rotation=-25).key(4, rotation=20)
    symbol("BirdFly", [pic("bird_body.svg", 72, 64), wing], frames=4)
    perch_wing = pic("bird_wing.svg", 10, 30).at(x=-2, y=0, scaleX=-1, scaleY=1, rotation=-22)
    body = use("BirdBob")
    symbol("BirdBob", [pic("bird_body.svg", 72, 64).at(y=0, rotation=0, tween="easeInOut")
                       .key(6, "easeInOut", y=-4, rotation=-6).key(12, rotation=0, y=0)], frames=12)
    symbol("BirdPerch", [pic("bird_feet.svg", 20, 0).at(x=-4, y=40), body, perch_wing], frames=12)


# ---------------------------------------------------------------- the story

def sparkle_burst(cx, cy, f0, n=8, radius=260, src="star.svg"):
    out = []
    for k in range(n):
        a = k * 2 * math.pi / n + 0.3
        e = (pic(src, 44, 44) if src == "star.svg" else pic(src, 20, 20))
        e.frames = f"{f0}-{f0 + 13}"
        e.at(x=cx, y=cy, scaleX=0.2, scaleY=0.2, rotation=0, alpha=1, tween="easeOut")
        e.key(f0 + 9, "linear", x=cx + radius * math.cos(a), y=cy + radius * 0.8 * math.sin(a), scaleX=0.8,
              scaleY=0.8, rotation=120)
        e.key(f0 + 13, x=cx + radius * 1.1 * math.cos(a), y=cy + radius * 0.9 * math.sin(a), scaleX=0.5,
              scaleY=0.5, alpha=0, rotation=160)
        out.append(e)
    return out


PLATE_X, PLATE_Y = 720, 200
TITLE_X, TITLE_BASE = 750, 550
MONKEY_X, MONKEY_Y = 180, 716
PERCH_X = PLATE_X + 170
PERCH_Y = PLATE_Y - 130  # the bird's feet on the plate's top edge


def opice_children():
    kids = []
    # the sky: sun with turning rays, drifting clouds
    kids.append(pic("sun_rays.svg", 130, 130).at(x=110, y=100, rotation=0, tween="linear")
                .key(TOTAL, rotation=60))
    kids.append(pic("sun.svg", 72, 72).at(x=110, y=100))
    for (x, y, s, dx) in [(360, 80, 0.8, -60), (1080, 330, 0.65, -40), (1020, 70, 0.7, -50)]:
        kids.append(pic("cloud.svg", 118, 61).at(x=x, y=y, scaleX=s, scaleY=s, tween="linear")
                    .key(TOTAL, x=x + dx))
    # frame 2: the opening sparkle
    kids += sparkle_burst(720, 380, 2, n=10, radius=300)
    # frames 5-21: the monkey bounces up from behind the hill; it stands from frame 14 on
    jump = use("MonkeyCheer", frames="5-13").at(x=MONKEY_X, y=1000, scaleX=1, scaleY=1, tween="easeOut")
    jump.key(10, "easeIn", y=MONKEY_Y - 140).key(13, y=MONKEY_Y)
    kids.append(jump)
    land = use("MonkeyIdle", frames="14-25").at(x=MONKEY_X, y=MONKEY_Y, scaleX=1.16, scaleY=0.84, tween="easeOut")
    land.key(18, "easeInOut", scaleX=0.95, scaleY=1.06).key(21, scaleX=1, scaleY=1)
    kids.append(land)
    # frames 26-34: a happy hop as the plate settles
    hop = use("MonkeyCheer", frames="26-34").at(x=MONKEY_X, y=MONKEY_Y, scaleX=1.1, scaleY=0.9, tween="easeOut")
    hop.key(27, "easeOut", scaleX=1, scaleY=1).key(30, "easeIn", y=MONKEY_Y - 70).key(34, y=MONKEY_Y)
    kids.append(hop)
    kids.append(use("MonkeyPoint", frames="35-46").at(x=MONKEY_X, y=MONKEY_Y, scaleX=1.1, scaleY=0.9,
                                                      tween="easeOut").key(38, scaleX=1, scaleY=1))
    kids.append(use("MonkeyClap", frames="47-74").at(x=MONKEY_X, y=MONKEY_Y))
    wave = use("MonkeyWave", frames="75-122").at(x=MONKEY_X, y=MONKEY_Y)
    kids.append(wave)
    kids.append(use("MonkeyIdle", frames="123-").at(x=MONKEY_X, y=MONKEY_Y))
    # frame 22: the plate pops up with its own sparkle; it squashes when the bird lands on it
    kids += sparkle_burst(PLATE_X, PLATE_Y, 22, n=8, radius=280, src="sparkle.svg")
    pw, ph = pieces["plate.svg"]
    plate_el = pic("plate.svg", pw / 2, ph).at(x=PLATE_X, y=PLATE_Y + ph / 2, scaleX=0.1, scaleY=0.1, tween="easeOut")
    plate_el.frames = "22-"
    plate_el.key(28, "easeInOut", scaleX=1.15, scaleY=1.15).key(32, scaleX=1, scaleY=1)
    plate_el.key(33, "easeOut", scaleX=1.06, scaleY=0.92).key(37, scaleX=1, scaleY=1)
    plate_el.key(70, "easeOut", scaleX=1.05, scaleY=0.93).key(74, scaleX=1, scaleY=1)
    kids.append(plate_el)
    # frames 47-60: the letters drop where the bird flies over them, then bounce in a wave
    total = sum(li[4] for li in letter_info) - 10 * (len(letter_info) - 1)
    x = TITLE_X - total / 2
    for i, (src, w, h, base, adv) in enumerate(letter_info):
        f0 = 48 + i * 2
        cx = x + adv / 2
        e = pic(src, w / 2, base).at(x=cx, y=TITLE_BASE - 160, scaleX=0.2, scaleY=0.2, rotation=-20,
                                     tween="easeIn")
        e.frames = f"{f0}-"
        e.key(f0 + 4, "easeOut", y=TITLE_BASE, scaleX=1.2, scaleY=0.8, rotation=0)
        e.key(f0 + 7, "easeInOut", scaleX=0.95, scaleY=1.08)
        e.key(f0 + 9, scaleX=1, scaleY=1)
        # a ripple along the word from frame 76 on, and once more at the end
        for start in (80, 112):
            r0 = start + i * 3
            e.key(r0, "easeOut", y=TITLE_BASE)
            e.key(r0 + 4, "easeIn", y=TITLE_BASE - 26, scaleX=0.96, scaleY=1.05)
            e.key(r0 + 8, y=TITLE_BASE, scaleX=1, scaleY=1)
        kids.append(e)
        x += adv - 10
    # frame 47: a shower of stars around the finished title
    kids += sparkle_burst(TITLE_X, TITLE_BASE - 60, 60, n=10, radius=330)
    return kids


def ptak_children(tv=False):
    # Perched, the bird's feet stand on the plate's top edge. The 4:3 twin pulls positions in by
    # 0.96 but pieces by 0.82, so its perch is measured from the plate's foot at the pieces' scale.
    foot = PLATE_Y + pieces["plate.svg"][1] / 2
    PERCH_Y = globals()["PERCH_Y"] if not tv else foot - (0.82 / 0.96) * (foot - globals()["PERCH_Y"])
    kids = []
    # frames 1-21: in from the right, flapping; it hovers above the place where the plate will be
    fly_in = use("BirdFly", frames="1-23").at(x=1420, y=150, scaleX=-1, scaleY=1, tween="easeOut")
    fly_in.key(16, "easeInOut", x=930, y=90).key(21, "easeInOut", y=110).key(23, x=900, y=90)
    kids.append(fly_in)
    # frames 24-35: it lands on the plate's right end and bobs there
    land = use("BirdFly", frames="24-27").at(x=900, y=90, scaleX=-1, scaleY=1, tween="easeIn")
    land.key(27, x=PERCH_X, y=PERCH_Y + 2)
    kids.append(land)
    kids.append(use("BirdPerch", frames="28-35").at(x=PERCH_X, y=PERCH_Y, scaleX=-1, scaleY=1))
    # frames 36-45: off to the left
    away = use("BirdFly", frames="36-45").at(x=PERCH_X, y=PERCH_Y, scaleX=-1, scaleY=1, tween="easeIn")
    away.key(45, x=-160, y=330)
    kids.append(away)
    # frames 46-60: a low swoop from the left over the meadow, dropping the letters
    swoop = use("BirdFly", frames="46-69").at(x=-160, y=300, scaleX=1, scaleY=1, rotation=10, tween="linear")
    swoop.key(52, "linear", x=500, y=360, rotation=0)
    swoop.key(58, "easeOut", x=1080, y=300, rotation=-15)
    swoop.key(64, "easeInOut", x=1000, y=70, rotation=0, scaleX=-1)
    swoop.key(69, x=PERCH_X, y=PERCH_Y + 2)
    kids.append(swoop)
    # from frame 70: perched on the plate, bobbing and singing along
    kids.append(use("BirdPerch", frames="70-").at(x=PERCH_X, y=PERCH_Y, scaleX=-1, scaleY=1))
    return kids


def scene(name, tv):
    sw, sh = (1024, 768) if tv else (1280, 800)
    bg = pic("background_TV.svg" if tv else "background.svg", 0, 0, name="bg")
    sfx = "_TV" if tv else ""
    symbol(name, [bg, use("Opice" + sfx, name="opice_mc"), use("Ptak" + sfx, name="ptak_mc")])


def main():
    background("background.svg", 1280, 800)
    background("background_TV.svg", 1024, 768)
    sun()
    cloud()
    star()
    monkey()
    bird()
    letters()
    plate()
    head_symbols()
    poses()
    bird_symbols()
    for tv in (False, True):
        sfx = "_TV" if tv else ""
        symbol("Opice" + sfx, [mapped(e, tv) for e in opice_children()], frames=TOTAL, stops=[TOTAL])
        symbol("Ptak" + sfx, [mapped(e, tv) for e in ptak_children(tv)], frames=TOTAL, stops=[TOTAL])
        scene("Default" + sfx, tv)
    art.write_layouts("intro.xml", symbols, "make-intro.py")


if __name__ == "__main__":
    main()
