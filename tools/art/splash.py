#!/usr/bin/env python3
"""Writes the splash picture sources tools/art/src/loading.svg (wide, 1280 x 800) and
loading_TV.svg (4:3, 1024 x 768): a sunny meadow, the title, word cards and a few friends.
tools/art/render turns them into the JPEGs at the top of assets/."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit as art  # noqa: E402
import heroes  # noqa: E402
from palette import *  # noqa: F401,F403,E402
from palette import shade  # noqa: E402

OUT = 8  # outline width


def friend(kind, x, y, scale):
    """A creature's head and shoulders from the avatar set, without its card."""
    body, _, _ = heroes.creature(kind)
    body = body.replace('id="cm"', f'id="cm_{kind}"').replace("url(#cm)", f"url(#cm_{kind})")
    body = body.replace('id="m"', f'id="m_{kind}"').replace("url(#m)", f"url(#m_{kind})")
    return f'<g transform="translate({x} {y}) scale({scale}) translate(-160 -214)">{body}</g>'


def cloud(x, y, s):
    c = [(0, 0, 40), (45, -18, 50), (95, 0, 40), (48, 12, 42)]
    circles = "".join(f'<circle cx="{x + dx * s:.0f}" cy="{y + dy * s:.0f}" r="{r * s:.0f}"/>' for dx, dy, r in c)
    return (f'<g fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{2 * OUT}">{circles}</g>'
            f'<g fill="{WHITE}">{circles}</g>')


def sun(x, y, r):
    rays = []
    for k in range(12):
        a0 = math.radians(k * 30 - 6)
        a1 = math.radians(k * 30 + 6)
        am = math.radians(k * 30)
        rays.append(f"M {x + (r + 14) * math.cos(a0):.0f},{y + (r + 14) * math.sin(a0):.0f} "
                    f"L {x + (r + 52) * math.cos(am):.0f},{y + (r + 52) * math.sin(am):.0f} "
                    f"L {x + (r + 14) * math.cos(a1):.0f},{y + (r + 14) * math.sin(a1):.0f} Z")
    face = (f'<circle cx="{x - r * 0.32:.0f}" cy="{y - r * 0.1:.0f}" r="{r * 0.09:.0f}" fill="{OUTLINE}"/>'
            f'<circle cx="{x + r * 0.32:.0f}" cy="{y - r * 0.1:.0f}" r="{r * 0.09:.0f}" fill="{OUTLINE}"/>'
            f'<path d="M {x - r * 0.4:.0f},{y + r * 0.22:.0f} Q {x:.0f},{y + r * 0.62:.0f} {x + r * 0.4:.0f},{y + r * 0.22:.0f}" '
            f'fill="none" stroke="{OUTLINE}" stroke-width="{OUT}" stroke-linecap="round"/>'
            f'<ellipse cx="{x - r * 0.55:.0f}" cy="{y + r * 0.22:.0f}" rx="{r * 0.14:.0f}" ry="{r * 0.09:.0f}" fill="{ORANGE}"/>'
            f'<ellipse cx="{x + r * 0.55:.0f}" cy="{y + r * 0.22:.0f}" rx="{r * 0.14:.0f}" ry="{r * 0.09:.0f}" fill="{ORANGE}"/>')
    return (f'<path d="{" ".join(rays)}" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="{OUT - 2}" stroke-linejoin="round"/>'
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="{YELLOW}" stroke="{OUTLINE}" stroke-width="{OUT}"/>' + face)


def word_card(x, y, word, colour, rot, size=56):
    w = max(2, len(word)) * size * 0.56 + 50
    h = size * 1.5
    return (f'<g transform="translate({x} {y}) rotate({rot})">'
            f'<rect x="{-w / 2 + 6:.0f}" y="{-h / 2 + 8:.0f}" width="{w:.0f}" height="{h:.0f}" rx="22" fill="{shade(OUTLINE, 1.0)}" opacity="0.25"/>'
            f'<rect x="{-w / 2:.0f}" y="{-h / 2:.0f}" width="{w:.0f}" height="{h:.0f}" rx="22" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<rect x="{-w / 2 + 10:.0f}" y="{-h / 2 + 10:.0f}" width="{w - 20:.0f}" height="10" rx="5" fill="{colour}"/>'
            f'<text x="0" y="{size * 0.42:.0f}" font-family="Andika" font-weight="bold" font-size="{size}" '
            f'text-anchor="middle" fill="{OUTLINE}">{word}</text></g>')


def title(x, y, size):
    letters = "Lumeko"
    colours = [RED, ORANGE, YELLOW, GREEN, SKY, PURPLE]
    widths = [0.62, 0.66, 0.92, 0.64, 0.6, 0.66]
    total = sum(widths) * size
    cx = x - total / 2
    out = []
    for i, (ch, col, wdt) in enumerate(zip(letters, colours, widths)):
        lx = cx + wdt * size / 2
        dy = -10 if i % 2 else 8
        out.append(f'<text x="{lx:.0f}" y="{y + dy}" font-family="Comfortaa" font-weight="bold" font-size="{size}" '
                   f'text-anchor="middle" fill="{col}" stroke="{OUTLINE}" stroke-width="{size * 0.09:.0f}" '
                   f'stroke-linejoin="round" paint-order="stroke">{ch}</text>')
        cx += wdt * size
    return "".join(out)


def ribbon(x, y, w, text, size):
    h = size * 1.6
    return (f'<path d="M {x - w / 2 - 40},{y - h / 2 + 12} L {x - w / 2 + 10},{y - h / 2 + 12} L {x - w / 2 + 10},{y + h / 2 + 12} '
            f'L {x - w / 2 - 40},{y + h / 2 + 12} L {x - w / 2 - 18},{y + 12} Z" fill="{shade(PINK, 0.8)}" stroke="{OUTLINE}" '
            f'stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<path d="M {x + w / 2 + 40},{y - h / 2 + 12} L {x + w / 2 - 10},{y - h / 2 + 12} L {x + w / 2 - 10},{y + h / 2 + 12} '
            f'L {x + w / 2 + 40},{y + h / 2 + 12} L {x + w / 2 + 18},{y + 12} Z" fill="{shade(PINK, 0.8)}" stroke="{OUTLINE}" '
            f'stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<rect x="{x - w / 2}" y="{y - h / 2}" width="{w}" height="{h}" rx="18" fill="{PINK}" stroke="{OUTLINE}" stroke-width="{OUT}"/>'
            f'<text x="{x}" y="{y + size * 0.36:.0f}" font-family="Andika" font-weight="bold" font-size="{size}" '
            f'text-anchor="middle" fill="{WHITE}" stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round" '
            f'paint-order="stroke">{text}</text>')


def scene(w, h):
    s = min(w / 1280, h / 800)
    cx = w / 2
    sky = TINTS[6]
    parts = [f'<rect width="{w}" height="{h}" fill="{sky}"/>']
    # soft rays behind the title
    rays = []
    for k in range(16):
        a0, a1 = math.radians(k * 22.5), math.radians(k * 22.5 + 11)
        rays.append(f"M {cx},{h * 0.36} L {cx + 2000 * math.cos(a0):.0f},{h * 0.36 + 2000 * math.sin(a0):.0f} "
                    f"L {cx + 2000 * math.cos(a1):.0f},{h * 0.36 + 2000 * math.sin(a1):.0f} Z")
    parts.append(f'<path d="{" ".join(rays)}" fill="{shade(sky, 0.95)}"/>')
    parts.append(sun(w - 150 * s, 140 * s, 70 * s))
    parts.append(cloud(110 * s, 120 * s, 1.1 * s))
    parts.append(cloud(w * 0.62, 90 * s, 0.8 * s))
    # hills
    parts.append(f'<path d="M -20,{h * 0.72} C {w * 0.2},{h * 0.58} {w * 0.42},{h * 0.66} {w * 0.6},{h * 0.7} '
                 f'C {w * 0.78},{h * 0.74} {w * 0.9},{h * 0.6} {w + 20},{h * 0.64} L {w + 20},{h + 20} L -20,{h + 20} Z" '
                 f'fill="{LIME}" stroke="{OUTLINE}" stroke-width="{OUT}" stroke-linejoin="round"/>')
    # friends peeking over the front hill
    parts.append(friend("owl", 190 * s, h * 0.84 - 84 * s, 0.95 * s))
    parts.append(friend("bunny", w - 190 * s, h * 0.8 - 52 * s, 0.95 * s))
    parts.append(friend("dino", cx, h * 0.84 - 54 * s, 0.8 * s))
    parts.append(f'<path d="M -20,{h * 0.84} C {w * 0.25},{h * 0.76} {w * 0.55},{h * 0.9} {w * 0.8},{h * 0.8} '
                 f'C {w * 0.9},{h * 0.76} {w * 0.96},{h * 0.78} {w + 20},{h * 0.8} L {w + 20},{h + 20} L -20,{h + 20} Z" '
                 f'fill="{GREEN}" stroke="{OUTLINE}" stroke-width="{OUT}" stroke-linejoin="round"/>')
    # flowers on the hills
    for fx, fy, col in ((0.08, 0.8, PINK), (0.3, 0.9, YELLOW), (0.52, 0.93, RED), (0.7, 0.86, PURPLE),
                        (0.92, 0.9, ORANGE), (0.18, 0.95, WHITE)):
        x, y = fx * w, fy * h
        petals = "".join(f'<circle cx="{x + 14 * s * math.cos(math.radians(a)):.0f}" cy="{y + 14 * s * math.sin(math.radians(a)):.0f}" r="{11 * s:.0f}"/>'
                         for a in range(0, 360, 72))
        parts.append(f'<g fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="10">{petals}</g><g fill="{col}">{petals}</g>'
                     f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{8 * s:.0f}" fill="{YELLOW}" stroke="{OUTLINE}" stroke-width="5"/>')
    # title and ribbon
    parts.append(title(cx, h * 0.3 + 40 * s, 190 * s))
    parts.append(ribbon(cx, h * 0.46, 470 * s, "my first words", 52 * s))
    # word cards
    cards = [("I", RED, -8, 0.12, 0.44), ("see", BLUE, 6, 0.86, 0.39), ("a", YELLOW, 10, 0.28, 0.58),
             ("red", GREEN, -6, 0.7, 0.58), ("ball", PURPLE, 4, 0.49, 0.585)]
    for word, col, rot, fx, fy in cards:
        parts.append(word_card(fx * w, fy * h, word, col, rot, 56 * s))
    return art.svg(w, h, "".join(parts), sep="")


def main():
    for name, (w, h) in (("loading", (1280, 800)), ("loading_TV", (1024, 768))):
        art.write(os.path.join(art.SRC_DIR, name + ".svg"), scene(w, h))


if __name__ == "__main__":
    main()
