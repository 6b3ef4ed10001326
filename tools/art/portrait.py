"""The parts of an avatar portrait: shapes, the tinted card, faces, hair, skin, clothes, and the
boys and girls made of them (the heroes are in heroes.py, the pictures are written by avatars.py).

Every picture is a head-and-shoulders portrait on a rounded, tinted card, 319 x 429, with a
thick dark outline (see STYLE.md)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402
from palette import *  # noqa: F401,F403
from palette import shade

W, H = 319, 429
CX, CY = 160, 196          # centre of the head
HRX, HRY = 84, 92          # head radii
SW = 7                     # outline width of the big shapes
FW = 5                     # outline width of face details


# ---------------------------------------------------------------- drawing helpers

def el(tag, **a):
    attrs = " ".join(f'{k.rstrip("_").replace("_", "-")}="{v}"' for k, v in a.items())
    return f"<{tag} {attrs}/>"


def circle(x, y, r):
    return el("circle", cx=f"{x:.1f}", cy=f"{y:.1f}", r=f"{r:.1f}")


def ellipse(x, y, rx, ry, rot=0):
    t = f' transform="rotate({rot} {x:.1f} {y:.1f})"' if rot else ""
    return f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rx:.1f}" ry="{ry:.1f}"{t}/>'


def path(d):
    return f'<path d="{d}"/>'


def rect(x, y, w, h, r=0):
    return el("rect", x=x, y=y, width=w, height=h, rx=r)


def paint(shapes, fill, sw=SW, stroke=OUTLINE):
    """Shapes filled and outlined, each on its own."""
    s = "".join(shapes) if isinstance(shapes, list) else shapes
    if sw == 0:
        return f'<g fill="{fill}">{s}</g>'
    return (f'<g fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" '
            f'stroke-linecap="round">{s}</g>')


def blob(shapes, fill, sw=SW):
    """Shapes merged into one silhouette: a single outline around all of them."""
    s = "".join(shapes) if isinstance(shapes, list) else shapes
    return (f'<g fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{2 * sw}" stroke-linejoin="round">{s}</g>'
            f'<g fill="{fill}">{s}</g>')


def line(d, sw=FW, colour=OUTLINE):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{sw}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def mirror(d_left):
    """An SVG group that mirrors its content about the picture's centre line."""
    return f'<g transform="translate({2 * CX} 0) scale(-1 1)">{d_left}</g>'


def both(svg):
    return svg + mirror(svg)


def star_points(x, y, r, r2=None, n=5, rot=-90):
    r2 = r2 or r * 0.45
    pts = []
    for k in range(2 * n):
        a = math.radians(rot + k * 180 / n)
        rr = r if k % 2 == 0 else r2
        pts.append(f"{x + rr * math.cos(a):.1f},{y + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}"/>'


def heart(x, y, s):
    return path(f"M {x},{y + s * 0.9} C {x - s * 1.4},{y} {x - s * 0.9},{y - s} {x},{y - s * 0.35} "
                f"C {x + s * 0.9},{y - s} {x + s * 1.4},{y} {x},{y + s * 0.9} Z")


def bolt(x, y, s):
    return path(f"M {x + 0.2 * s},{y - s} L {x - 0.55 * s},{y + 0.1 * s} L {x - 0.05 * s},{y + 0.1 * s} "
                f"L {x - 0.25 * s},{y + s} L {x + 0.6 * s},{y - 0.2 * s} L {x + 0.08 * s},{y - 0.2 * s} Z")


# ---------------------------------------------------------------- card

def card(bg, pattern, accent):
    parts = [rect(0, 0, W, H, 0).replace("/>", f' fill="{bg}"/>')]
    if pattern == "dots":
        for j in range(6):
            for i in range(5):
                x = 30 + i * 66 + (33 if j % 2 else 0)
                y = 30 + j * 76
                parts.append(circle(x, y, 9).replace("/>", f' fill="{accent}"/>'))
    elif pattern == "stars":
        for j in range(5):
            for i in range(4):
                x = 40 + i * 80 + (40 if j % 2 else 0)
                y = 40 + j * 90
                parts.append(star_points(x, y, 13).replace("/>", f' fill="{accent}"/>'))
    elif pattern == "rays":
        for k in range(12):
            a0 = math.radians(k * 30)
            a1 = math.radians(k * 30 + 15)
            parts.append(path(f"M {CX},{CY} L {CX + 500 * math.cos(a0):.0f},{CY + 500 * math.sin(a0):.0f} "
                              f"L {CX + 500 * math.cos(a1):.0f},{CY + 500 * math.sin(a1):.0f} Z")
                         .replace("/>", f' fill="{accent}"/>'))
    elif pattern == "hearts":
        for j in range(5):
            for i in range(4):
                x = 40 + i * 80 + (40 if j % 2 else 0)
                y = 40 + j * 90
                parts.append(heart(x, y, 12).replace("/>", f' fill="{accent}"/>'))
    elif pattern == "stripes":
        for k in range(-4, 12):
            x = k * 50
            parts.append(path(f"M {x},0 L {x + 25},0 L {x + 25 - 200},{H} L {x - 200},{H} Z")
                         .replace("/>", f' fill="{accent}"/>'))
    elif pattern == "bubbles":
        for x, y, r in [(40, 60, 22), (270, 90, 30), (60, 330, 18), (280, 300, 14), (250, 40, 10),
                        (30, 200, 12), (290, 200, 20), (120, 40, 8)]:
            parts.append(circle(x, y, r).replace("/>", f' fill="{accent}"/>'))
    return "".join(parts)


def frame_svg(body, bg, pattern, accent):
    clip = f'<clipPath id="c"><rect x="10" y="10" width="{W - 20}" height="{H - 20}" rx="44"/></clipPath>'
    return art.svg(W, H, f"<defs>{clip}</defs>"
                   f'<g clip-path="url(#c)">{card(bg, pattern, accent)}{body}</g>'
                   f'<rect x="10" y="10" width="{W - 20}" height="{H - 20}" rx="44" fill="none" '
                   f'stroke="{OUTLINE}" stroke-width="9"/>', sep="")


# ---------------------------------------------------------------- faces

def eyes(style="round", y=CY + 8, dx=31, look=0):
    out = []
    if style == "round":
        for s in (-1, 1):
            x = CX + s * dx
            out.append(paint(ellipse(x, y, 17, 20), WHITE, FW))
            out.append(paint(circle(x + look, y + 3, 10), OUTLINE, 0))
            out.append(paint(circle(x + look + 3.5, y - 1, 4), WHITE, 0))
    elif style == "dot":
        for s in (-1, 1):
            x = CX + s * dx
            out.append(paint(ellipse(x, y + 2, 9, 12), OUTLINE, 0))
            out.append(paint(circle(x + 3, y - 2, 3.5), WHITE, 0))
    elif style == "happy":
        for s in (-1, 1):
            x = CX + s * dx
            out.append(line(f"M {x - 13},{y + 6} Q {x},{y - 12} {x + 13},{y + 6}", 6))
    elif style == "wink":
        x = CX - dx
        out.append(paint(ellipse(x, y, 17, 20), WHITE, FW))
        out.append(paint(circle(x, y + 3, 10), OUTLINE, 0))
        out.append(paint(circle(x + 3.5, y - 1, 4), WHITE, 0))
        x = CX + dx
        out.append(line(f"M {x - 13},{y + 4} Q {x},{y - 10} {x + 13},{y + 4}", 6))
    elif style == "lashes":
        for s in (-1, 1):
            x = CX + s * dx
            out.append(paint(ellipse(x, y, 16, 19), WHITE, FW))
            out.append(paint(circle(x, y + 3, 10), OUTLINE, 0))
            out.append(paint(circle(x + 3.5, y - 1, 4), WHITE, 0))
            out.append(line(f"M {x + s * 10},{y - 15} L {x + s * 20},{y - 24}", 4))
            out.append(line(f"M {x + s * 15},{y - 8} L {x + s * 26},{y - 13}", 4))
    return "".join(out)


def brows(colour, y=CY - 24, dx=31, tilt=0):
    out = []
    for s in (-1, 1):
        x = CX + s * dx
        out.append(line(f"M {x - 12},{y + 2 + s * tilt} Q {x},{y - 6} {x + 12},{y + 2 - s * tilt}", 6, colour))
    return "".join(out)


def mouth(style="open", y=CY + 48, w=26):
    if style == "open":
        d = f"M {CX - w},{y - 4} Q {CX},{y - 1} {CX + w},{y - 4} Q {CX + w - 4},{y + 30} {CX},{y + 30} Q {CX - w + 4},{y + 30} {CX - w},{y - 4} Z"
        tongue = ellipse(CX, y + 22, 13, 8)
        return (paint(path(d), MOUTH, FW) +
                f'<clipPath id="m"><path d="{d}"/></clipPath>'
                f'<g clip-path="url(#m)">{paint(tongue, TONGUE, 0)}</g>' +
                line(d, FW))
    if style == "grin":
        d = f"M {CX - w - 4},{y - 6} Q {CX},{y + 2} {CX + w + 4},{y - 6} Q {CX + w},{y + 26} {CX},{y + 26} Q {CX - w},{y + 26} {CX - w - 4},{y - 6} Z"
        teeth = path(f"M {CX - w},{y - 3} Q {CX},{y + 4} {CX + w},{y - 3} L {CX + w - 3},{y + 6} Q {CX},{y + 11} {CX - w + 3},{y + 6} Z")
        return paint(path(d), MOUTH, FW) + paint(teeth, WHITE, 0) + line(d, FW)
    if style == "smile":
        return line(f"M {CX - w},{y} Q {CX},{y + 24} {CX + w},{y}", 6)
    if style == "small":
        return line(f"M {CX - 14},{y + 2} Q {CX},{y + 14} {CX + 14},{y + 2}", 6)
    if style == "ooh":
        return paint(ellipse(CX, y + 8, 11, 13), MOUTH, FW)
    raise ValueError(style)


def nose(skin, y=CY + 28):
    return line(f"M {CX - 7},{y} Q {CX},{y + 8} {CX + 7},{y}", 5, shade(skin, 0.7))


def cheeks(y=CY + 36, dx=56, colour=BLUSH):
    return paint([ellipse(CX - dx, y, 14, 9), ellipse(CX + dx, y, 14, 9)], colour, 0)


def freckles(skin):
    c = shade(skin, 0.72)
    dots = []
    for s in (-1, 1):
        for ox, oy in ((0, 0), (9, 5), (-8, 6), (2, 11)):
            dots.append(circle(CX + s * (50 + ox), CY + 28 + oy, 2.6))
    return paint(dots, c, 0)


def glasses(colour):
    out = [paint([circle(CX - 31, CY + 8, 25), circle(CX + 31, CY + 8, 25)], "none", 6).replace(
        f'stroke="{OUTLINE}"', f'stroke="{colour}"')]
    out.append(line(f"M {CX - 7},{CY + 4} Q {CX},{CY - 2} {CX + 7},{CY + 4}", 6, colour))
    out.append(line(f"M {CX - 56},{CY + 2} L {CX - 80},{CY - 4}", 6, colour))
    out.append(line(f"M {CX + 56},{CY + 2} L {CX + 80},{CY - 4}", 6, colour))
    return "".join(out)


def face(skin, hair, f):
    out = [eyes(f.get("eyes", "round"), look=f.get("look", 0))]
    if f.get("brows", True):
        out.append(brows(shade(hair, 0.85) if hair else OUTLINE, tilt=f.get("tilt", 0)))
    out.append(cheeks())
    if f.get("freckles"):
        out.append(freckles(skin))
    out.append(nose(skin))
    out.append(mouth(f.get("mouth", "open")))
    if f.get("glasses"):
        out.append(glasses(f["glasses"]))
    return "".join(out)


def head(skin):
    ears = [circle(CX - HRX + 2, CY + 14, 19), circle(CX + HRX - 2, CY + 14, 19)]
    inner = [path(f"M {CX - HRX - 6},{CY + 6} Q {CX - HRX + 2},{CY + 2} {CX - HRX + 6},{CY + 18}"),
             path(f"M {CX + HRX + 6},{CY + 6} Q {CX + HRX - 2},{CY + 2} {CX + HRX - 6},{CY + 18}")]
    return (paint(ears, skin) +
            "".join(line(p[9:-3], 4, shade(skin, 0.75)) for p in inner) +
            paint(ellipse(CX, CY, HRX, HRY), skin))


def neck(skin):
    return paint(path(f"M {CX - 27},{CY + 70} L {CX - 29},{CY + 132} L {CX + 29},{CY + 132} L {CX + 27},{CY + 70} Z"), skin) + \
        paint(path(f"M {CX - 27},{CY + 84} Q {CX},{CY + 100} {CX + 27},{CY + 84} L {CX + 27},{CY + 70} L {CX - 27},{CY + 70} Z"),
              shade(skin, 0.85), 0)


# ---------------------------------------------------------------- clothes

TORSO = "M 22,440 C 24,370 66,330 126,320 L 194,320 C 254,330 296,370 298,440 Z"


def shirt(colour, collar="crew", print_=None, second=None):
    out = [paint(path(TORSO), colour)]
    if collar == "stripes":
        bands = "".join(rect(0, y, W, 14) for y in range(350, 440, 30))
        out.append(f'<clipPath id="t"><path d="{TORSO}"/></clipPath>')
        out.append(f'<g clip-path="url(#t)">{paint(bands, second or WHITE, 0)}</g>')
        out.append(line(TORSO, SW))
        collar = "crew"
    if collar == "crew":
        out.append(paint(path("M 124,320 C 134,350 186,350 196,320 L 184,318 C 176,334 144,334 136,318 Z"),
                         shade(colour, 0.8), 5))
    elif collar == "vee":
        out.append(paint(path("M 128,320 L 160,362 L 192,320 Z"), second or shade(colour, 0.8), 5))
    elif collar == "polo":
        out.append(paint(path("M 126,318 L 160,340 L 142,362 Z"), second or WHITE, 5))
        out.append(paint(path("M 194,318 L 160,340 L 178,362 Z"), second or WHITE, 5))
        out.append(paint([circle(160, 374, 4.5), circle(160, 394, 4.5)], OUTLINE, 0))
    elif collar == "hoodie":
        out.append(paint(path("M 96,334 C 100,300 220,300 224,334 C 216,356 104,356 96,334 Z"), shade(colour, 0.82)))
        out.append(paint(path("M 126,322 C 136,344 184,344 194,322 Z"), shade(colour, 0.6), 0))
        out.append(line("M 146,346 L 142,392", 5) + line("M 174,346 L 178,392", 5))
        out.append(paint([circle(142, 396, 5), circle(178, 396, 5)], WHITE, 4))
    elif collar == "overalls":
        out.append(paint(path("M 118,372 L 202,372 L 206,440 L 114,440 Z"), second or BLUE))
        out.append(paint(path("M 100,326 L 122,376 L 136,372 L 118,322 Z"), second or BLUE, 5))
        out.append(paint(path("M 220,326 L 198,376 L 184,372 L 202,322 Z"), second or BLUE, 5))
        out.append(paint([circle(128, 384, 6), circle(192, 384, 6)], GOLD, 4))
        out.append(paint(path("M 124,320 C 134,346 186,346 196,320 L 184,318 C 176,332 144,332 136,318 Z"),
                         shade(colour, 0.8), 5))
    elif collar == "bowtie":
        out.append(paint(path("M 124,320 C 134,346 186,346 196,320 L 184,318 C 176,332 144,332 136,318 Z"),
                         shade(colour, 0.8), 5))
        out.append(paint(path("M 160,346 L 130,330 L 130,362 Z M 160,346 L 190,330 L 190,362 Z"), second or RED, 5))
        out.append(paint(circle(160, 346, 8), shade(second or RED, 0.8), 5))
    if print_:
        out.append(chest_print(print_, second or WHITE))
    return "".join(out)


def chest_print(kind, colour, x=160, y=386, s=28):
    if kind == "star":
        return paint(star_points(x, y, s), colour, 5)
    if kind == "heart":
        return paint(heart(x, y, s * 0.8), colour, 5)
    if kind == "bolt":
        return paint(bolt(x, y, s), colour, 5)
    if kind == "circle":
        return paint(circle(x, y, s * 0.8), colour, 5)
    if kind == "flower":
        petals = [circle(x + 14 * math.cos(math.radians(a)), y + 14 * math.sin(math.radians(a)), 10)
                  for a in range(0, 360, 72)]
        return blob(petals, colour, 4) + paint(circle(x, y, 8), YELLOW, 4)
    if kind == "rocket":
        return paint(path(f"M {x},{y - 24} C {x + 14},{y - 10} {x + 12},{y + 10} {x + 8},{y + 16} L {x - 8},{y + 16} "
                          f"C {x - 12},{y + 10} {x - 14},{y - 10} {x},{y - 24} Z"), colour, 5) + \
            paint(circle(x, y - 4, 5), SKY, 4)
    if kind == "ball":
        return paint(circle(x, y, 18), WHITE, 5) + line(f"M {x - 18},{y} Q {x},{y - 10} {x + 18},{y}", 4) + \
            line(f"M {x},{y - 18} Q {x + 10},{y} {x},{y + 18}", 4)
    return ""


# ---------------------------------------------------------------- hair

def hair_back(style, c):
    if style == "long":
        return paint(path("M 66,190 C 50,76 270,76 254,190 L 268,366 C 230,386 90,386 52,366 Z"), c)
    if style == "bob":
        return paint(path("M 62,190 C 48,78 272,78 258,190 L 260,268 C 236,292 84,292 60,268 Z"), c)
    if style == "pigtails":
        t = [ellipse(54, 214, 30, 40, -15), ellipse(46, 268, 22, 34, -5)]
        return blob(t, c) + mirror(blob(t, c))
    if style == "ponytail":
        return blob([ellipse(254, 150, 36, 58, 30), ellipse(272, 216, 24, 44, 15)], c)
    if style == "bun":
        return paint(circle(CX, 96, 38), c)
    if style == "puffs":
        return paint([circle(78, 106, 44)], c) + paint([circle(242, 106, 44)], c)
    if style == "braids":
        chain = [ellipse(72, 250 + 26 * k, 20, 17) for k in range(5)]
        back = paint(path("M 66,190 C 50,76 270,76 254,190 L 256,260 L 64,260 Z"), c)
        return back + blob(chain, c) + mirror(blob(chain, c))
    if style == "curlylong":
        pts = []
        for k in range(15):
            a = math.radians(-200 + k * 22)
            pts.append(circle(CX + 112 * math.cos(a), CY - 6 + 112 * math.sin(a), 34))
        pts += [circle(54, 300, 30), circle(266, 300, 30), circle(62, 345, 26), circle(258, 345, 26)]
        return blob(pts, c)
    return ""


def hair_front(style, c):
    hi = shade(c, 1.25)
    if style == "crop":
        return paint(path("M 72,206 C 58,108 110,80 160,80 C 210,80 262,108 248,206 C 242,172 230,150 214,140 "
                          "C 190,152 150,154 118,138 C 98,150 84,172 72,206 Z"), c)
    if style == "spiky":
        return paint(path("M 72,204 L 66,140 L 86,122 L 80,94 L 110,98 L 118,68 L 142,86 L 160,60 L 178,86 "
                          "L 202,68 L 210,98 L 240,94 L 234,122 L 254,140 L 248,204 C 240,168 226,150 206,142 "
                          "L 190,156 L 175,140 L 158,156 L 142,140 L 126,156 L 112,142 C 94,150 80,170 72,204 Z"), c)
    if style == "swoop":
        return paint(path("M 72,206 C 58,104 120,76 170,80 C 226,84 264,118 248,206 C 244,176 236,158 224,148 "
                          "C 190,140 138,122 108,150 C 90,166 80,186 72,206 Z"), c) + \
            line("M 120,112 C 150,100 190,100 220,116", 4, hi)
    if style == "curly":
        pts = []
        for k in range(10):
            a = math.radians(-185 + k * 21)
            pts.append(circle(CX + 84 * math.cos(a), CY - 12 + 88 * math.sin(a), 27))
        pts.append(circle(CX, CY - 70, 40))
        return blob(pts, c)
    if style == "buzz":
        return paint(path("M 78,186 C 70,108 114,92 160,92 C 206,92 250,108 242,186 C 232,142 202,128 160,128 "
                          "C 118,128 88,142 78,186 Z"), c)
    if style == "quiff":
        return paint(path("M 72,206 C 58,110 110,84 160,84 C 210,84 262,110 248,206 C 242,172 230,150 214,140 "
                          "C 190,150 150,152 118,138 C 98,150 84,172 72,206 Z"), c) + \
            paint(path("M 104,122 C 100,70 180,50 222,84 C 200,80 180,92 170,112 C 150,104 124,110 104,122 Z"), c)
    if style == "bangs":
        return paint(path("M 74,204 C 62,98 110,82 160,82 C 210,82 258,98 246,204 C 240,162 228,142 212,132 "
                          "C 206,152 190,162 168,164 C 176,150 176,140 172,130 C 150,150 112,158 92,150 "
                          "C 82,166 76,184 74,204 Z"), c)
    if style == "centre":
        return paint(path("M 74,206 C 62,100 110,82 160,84 C 210,82 258,100 246,206 C 238,160 214,128 162,118 "
                          "L 158,118 C 106,128 82,160 74,206 Z"), c)
    if style == "fringe":
        return paint(path("M 74,204 C 64,96 256,96 246,204 L 242,158 C 200,148 120,148 78,158 Z"), c)
    if style == "afro":
        pts = []
        for k in range(12):
            a = math.radians(-195 + k * 19)
            pts.append(circle(CX + 92 * math.cos(a), CY - 18 + 96 * math.sin(a), 32))
        pts.append(circle(CX, CY - 80, 50))
        return blob(pts, c)
    if style == "hairline":
        return paint(path("M 76,196 C 66,100 254,100 244,196 C 236,150 206,134 160,134 C 114,134 84,150 76,196 Z"), c)
    return ""


# ---------------------------------------------------------------- head wear

def bow(x, y, colour, s=1.0):
    d = (f"M {x},{y} L {x - 30 * s},{y - 18 * s} L {x - 30 * s},{y + 18 * s} Z "
         f"M {x},{y} L {x + 30 * s},{y - 18 * s} L {x + 30 * s},{y + 18 * s} Z")
    return paint(path(d), colour, 5) + paint(circle(x, y, 9 * s), shade(colour, 0.8), 5)


def cap(colour, second):
    return (paint(path("M 74,172 C 70,86 250,86 246,172 Z"), colour) +
            paint(path("M 58,170 C 100,150 250,148 292,174 C 272,192 230,184 160,182 C 112,182 80,188 58,170 Z"),
                  second) +
            paint(circle(CX, 100, 9), second, 5) +
            line("M 160,104 L 160,170", 4, shade(colour, 0.75)))


def beanie(colour, second):
    return (paint(path("M 72,160 C 66,52 254,52 248,160 Z"), colour) +
            paint(rect(64, 140, 192, 34, 16), second) +
            paint(circle(CX, 58, 22), second))


def headband(colour):
    return line("M 80,150 C 110,104 210,104 240,150", 14, OUTLINE) + line("M 80,150 C 110,104 210,104 240,150", 7, colour)


def flower_clip(x, y, colour):
    petals = [circle(x + 12 * math.cos(math.radians(a)), y + 12 * math.sin(math.radians(a)), 10)
              for a in range(0, 360, 72)]
    return blob(petals, colour, 4) + paint(circle(x, y, 7), YELLOW, 4)


# ---------------------------------------------------------------- kids

def kid(skin, hair, hstyle, back, outfit, f, extra=""):
    out = [hair_back(back, hair) if back else "",
           shirt(*outfit) if isinstance(outfit, tuple) else outfit,
           neck(skin), head(skin), face(skin, hair, f), hair_front(hstyle, hair), extra]
    return "".join(out)


def boys():
    looks = [
        # skin, hair, style, outfit (colour, collar, print, second), face, extra, bg
        (0, 3, "crop", (BLUE, "crew", "star", YELLOW), dict(mouth="open"), "", 6, "dots"),
        (3, 0, "curly", (RED, "stripes", None, WHITE), dict(mouth="grin"), "", 2, "stars"),
        (1, 4, "spiky", (GREEN, "crew", "bolt", YELLOW), dict(mouth="open", freckles=True), "", 1, "rays"),
        (5, 0, "buzz", (ORANGE, "hoodie"), dict(mouth="smile"), "", 6, "bubbles"),
        (2, 1, "swoop", (TEAL, "polo"), dict(mouth="open", glasses=OUTLINE), "", 8, "dots"),
        (4, 0, "afro", (YELLOW, "crew", "ball"), dict(mouth="grin"), "", 7, "stars"),
        (0, 5, "quiff", (PURPLE, "vee", None, WHITE), dict(mouth="open", eyes="happy"), "", 3, "stripes"),
        (1, 2, "crop", (RED, "crew", "rocket", WHITE), dict(mouth="grin"), "cap", 5, "dots"),
        (3, 1, "spiky", (SKY, "overalls", None, BLUE), dict(mouth="smile", eyes="wink"), "", 0, "bubbles"),
        (2, 0, "curly", (LIME, "crew", "circle", ORANGE), dict(mouth="open"), "beanie", 9, "rays"),
        (4, 1, "crop", (PINK, "stripes", None, PURPLE), dict(mouth="open", glasses=BLUE), "", 4, "dots"),
        (0, 4, "curly", (BLUE, "hoodie"), dict(mouth="grin", freckles=True), "", 1, "stars"),
        (5, 0, "crop", (GREEN, "bowtie", None, RED), dict(mouth="smile"), "", 2, "stripes"),
        (1, 0, "swoop", (ORANGE, "crew", "star", BLUE), dict(mouth="ooh", eyes="round"), "", 6, "bubbles"),
        (3, 2, "quiff", (TEAL, "stripes", None, YELLOW), dict(mouth="grin", eyes="happy"), "", 8, "rays"),
        (2, 3, "buzz", (RED, "polo", None, YELLOW), dict(mouth="open"), "cap2", 3, "dots"),
    ]
    for sk, hc, hs, outfit, f, extra, bg, pat in looks:
        skin, hair = SKINS[sk], HAIRS[hc]
        x = ""
        if extra == "cap":
            x = cap(RED, WHITE)
        elif extra == "cap2":
            x = cap(BLUE, YELLOW)
        elif extra == "beanie":
            x = beanie(ORANGE, YELLOW)
        body = kid(skin, hair, hs, None, outfit, f, x)
        yield frame_svg(body, TINTS[bg], pat, shade(TINTS[bg], 0.94))


def girls():
    looks = [
        (0, 3, "bangs", "long", (PINK, "crew", "heart", WHITE), dict(mouth="open", eyes="lashes"), "bow", 9, "hearts"),
        (3, 0, "centre", "puffs", (YELLOW, "crew", "star", ORANGE), dict(mouth="grin"), "", 5, "dots"),
        (1, 4, "fringe", "pigtails", (TEAL, "overalls", None, PINK), dict(mouth="open", freckles=True), "", 2, "stars"),
        (5, 0, "centre", "curlylong", (PURPLE, "vee", None, WHITE), dict(mouth="smile", eyes="lashes"), "flower", 3, "bubbles"),
        (2, 1, "bangs", "ponytail", (RED, "stripes", None, WHITE), dict(mouth="open"), "", 6, "rays"),
        (4, 0, "hairline", "bun", (ORANGE, "crew", "flower", PINK), dict(mouth="grin", eyes="lashes"), "", 7, "hearts"),
        (0, 1, "fringe", "bob", (SKY, "polo", None, WHITE), dict(mouth="open", glasses=PURPLE), "", 0, "dots"),
        (1, 2, "centre", "braids", (LIME, "crew", "heart", RED), dict(mouth="smile", eyes="happy"), "band", 8, "stars"),
        (3, 1, "bangs", "long", (BLUE, "crew", "star", YELLOW), dict(mouth="open", eyes="wink"), "", 1, "stripes"),
        (2, 4, "curly", "curlylong", (GREEN, "stripes", None, YELLOW), dict(mouth="grin", freckles=True), "", 9, "bubbles"),
        (5, 0, "hairline", "puffs", (PINK, "overalls", None, PURPLE), dict(mouth="open", eyes="lashes"), "", 4, "dots"),
        (0, 5, "bangs", "pigtails", (PURPLE, "crew", "flower", PINK), dict(mouth="grin"), "", 6, "hearts"),
        (4, 1, "centre", "long", (TEAL, "vee", None, YELLOW), dict(mouth="smile", eyes="lashes"), "band2", 2, "rays"),
        (1, 0, "fringe", "bob", (RED, "crew", "heart", PINK), dict(mouth="ooh", eyes="round"), "bow2", 5, "stars"),
        (3, 2, "bangs", "ponytail", (YELLOW, "polo", None, BLUE), dict(mouth="open", glasses=RED), "", 7, "dots"),
        (2, 0, "centre", "braids", (ORANGE, "stripes", None, WHITE), dict(mouth="grin", eyes="happy"), "", 3, "stripes"),
        (0, 4, "curly", "curlylong", (SKY, "crew", "rocket", WHITE), dict(mouth="open", freckles=True), "beanie", 0, "bubbles"),
    ]
    for sk, hc, hs, back, outfit, f, extra, bg, pat in looks:
        skin, hair = SKINS[sk], HAIRS[hc]
        x = ""
        if extra == "bow":
            x = bow(222, 108, RED)
        elif extra == "bow2":
            x = bow(110, 110, YELLOW, 0.9)
        elif extra == "flower":
            x = flower_clip(224, 118, PINK)
        elif extra == "band":
            x = headband(PINK)
        elif extra == "band2":
            x = headband(YELLOW)
        elif extra == "beanie":
            x = beanie(PINK, WHITE)
        body = kid(skin, hair, hs, back, outfit, f, x)
        yield frame_svg(body, TINTS[bg], pat, shade(TINTS[bg], 0.94))
