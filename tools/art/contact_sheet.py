#!/usr/bin/env python3
"""Renders many SVG pictures side by side into one PNG, to look at them together.

Usage: contact_sheet.py OUT.png TILE_W TILE_H COLUMNS FILE.svg...
Each picture is nested into one sheet (its ids made unique) and the sheet is rendered with
rsvg-convert."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402


def main():
    out, tw, th, cols = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    files = sys.argv[5:]
    rows = (len(files) + cols - 1) // cols
    gap = max(4, tw // 20)
    sw, sh = cols * (tw + gap) + gap, rows * (th + gap) + gap
    parts = [f'<rect width="{sw}" height="{sh}" fill="#808080"/>']
    for i, f in enumerate(files):
        s = open(f, encoding="utf-8").read()
        s = re.sub(r'id="([^"]+)"', lambda m: f'id="s{i}_{m.group(1)}"', s)
        s = re.sub(r'url\(#([^)]+)\)', lambda m: f'url(#s{i}_{m.group(1)})', s)
        s = re.sub(r'<\?xml[^>]*>', '', s)
        x = gap + (i % cols) * (tw + gap)
        y = gap + (i // cols) * (th + gap)
        s = re.sub(r'<svg ([^>]*?)width="[^"]*" height="[^"]*"',
                   lambda m: f'<svg {m.group(1)}x="{x}" y="{y}" width="{tw}" height="{th}" preserveAspectRatio="none"',
                   s, count=1)
        parts.append(s)
    svg = os.path.abspath(out) + ".svg"
    art.write(svg, art.svg(sw, sh, "".join(parts), sep=""))
    subprocess.run(["rsvg-convert", "-o", out, svg], check=True)


if __name__ == "__main__":
    main()
