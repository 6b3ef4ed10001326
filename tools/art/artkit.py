"""What every art script in tools/art shares: the paths of assets/, the SVG picture writer, the
letters of the app's fonts as outlines, the shapes several scripts draw (the outline paint `st`,
rounded rectangles with their drop shadows, stars), and the layout writer (elements, symbols, and
the layout file with its header). Colours come from palette.py; the look from STYLE.md.

A script that makes a screen's art (tools/art/make-NAME.py) does, for example:

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import artkit as art
    from palette import OUTLINE, YELLOW

    pics = art.Pictures("menu")                        # pictures go to assets/pic/menu/
    card = pics.svg("card.svg", 120, 80, body)         # writes it; card.src, card.w, card.h
    title = art.Font(art.TITLE_FONT)                   # Comfortaa Bold; art.WORD_FONT: Andika Bold
    d = title.text("Play", 0.05, 60, 50)               # path data, centred on x 60, baseline 50
    out = [art.symbol("MenuCard", [
        art.pic(name="card", src=card.src, w=card.w, h=card.h, x=10, y=4),
        art.use(name="glow", symbol="MenuGlow", keys=[{"frame": 10, "alpha": 0.5}]),
    ], frames=10, stops=(1,))]
    art.write_layouts("menu.xml", out, "make-menu.py") # assets/layouts/menu.xml, with its header

Numbers in layouts are written by `fmt` (at most two decimals, no trailing zeros, booleans as
true/false); a script that wants another form passes the value as a ready string (`f1` gives one
decimal). Attributes are written in the order they are given. Run scripts from anywhere; what they
write is committed, so remaking it must give the same bytes. `Font` needs python3-fonttools
(tools/install-deps --assets; run the scripts with the system python3).
"""
import importlib.util
import math
import os
from xml.sax.saxutils import escape

from palette import OUTLINE

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
PIC_ROOT = os.path.join(ASSETS, "pic")
LAYOUT_DIR = os.path.join(ASSETS, "layouts")
XML_DIR = os.path.join(ASSETS, "xml")
SRC_DIR = os.path.join(HERE, "src")     # picture sources rendered to PNG or JPEG by tools/art/render
TITLE_FONT = os.path.join(ASSETS, "fonts", "Comfortaa-Bold.ttf")
WORD_FONT = os.path.join(ASSETS, "fonts", "Andika-Bold.ttf")


# ---------------------------------------------------------------- files and pictures

def load_script(name):
    """Loads the art script tools/art/<name> as a module (without running its main) to use its
    drawing functions."""
    spec = importlib.util.spec_from_file_location(name[:-3].replace("-", "_"), os.path.join(HERE, name))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def write(path, text):
    """Writes a text file (UTF-8), making its folder first."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def svg(w, h, body, sep="\n"):
    """An SVG document of w x h pixels (rounded up) whose view box is 0 0 w h; sep goes between the
    opening tag and the body."""
    w, h = int(math.ceil(w)), int(math.ceil(h))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{sep}{body}</svg>\n")


class Pic(tuple):
    """A written picture: its name for layouts (folder/file) and its size."""
    __slots__ = ()

    def __new__(cls, src, w, h):
        return tuple.__new__(cls, (src, w, h))

    src = property(lambda self: self[0])
    w = property(lambda self: self[1])
    h = property(lambda self: self[2])


class Pictures:
    """The pictures of one folder of assets/pic/; remembers each one's size by its file name."""

    def __init__(self, folder):
        self.folder = folder
        self.dir = os.path.join(PIC_ROOT, folder)
        self.sizes = {}

    def svg(self, name, w, h, body):
        """Writes assets/pic/<folder>/<name>; returns its Pic (size rounded up to whole pixels)."""
        w, h = int(math.ceil(w)), int(math.ceil(h))
        write(os.path.join(self.dir, name), svg(w, h, body))
        self.sizes[name] = (w, h)
        return Pic(f"{self.folder}/{name}", w, h)

    def __getitem__(self, name):
        w, h = self.sizes[name]
        return Pic(f"{self.folder}/{name}", w, h)


# ---------------------------------------------------------------- letters

class Font:
    """The glyph outlines of a TrueType font (needs python3-fonttools). Sizes are scales of the
    font's units: scale = pixel size / upm."""

    def __init__(self, path):
        from fontTools.ttLib import TTFont
        self.font = TTFont(path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.upm = self.font["head"].unitsPerEm

    def glyph(self, ch):
        return self.glyphs[self.cmap[ord(ch)]]

    def path(self, ch, scale, dx, dy):
        """Path data of one letter with its origin (baseline, left) at dx, dy."""
        from fontTools.pens.svgPathPen import SVGPathPen
        from fontTools.pens.transformPen import TransformPen
        pen = SVGPathPen(self.glyphs)
        self.glyph(ch).draw(TransformPen(pen, (scale, 0, 0, -scale, dx, dy)))
        return pen.getCommands()

    def box(self, ch, scale):
        """The letter's bounds in font orientation (y up) and its advance: x0, y0, x1, y1, advance."""
        from fontTools.pens.boundsPen import BoundsPen
        g = self.glyph(ch)
        bp = BoundsPen(self.glyphs)
        g.draw(bp)
        x0, y0, x1, y1 = bp.bounds
        return x0 * scale, y0 * scale, x1 * scale, y1 * scale, g.width * scale

    def advance(self, ch, scale):
        return self.glyph(ch).width * scale

    def width(self, text, scale):
        return sum(self.advance(c, scale) for c in text)

    def cap(self, scale):
        """The height of a capital H."""
        return self.box("H", 1)[3] * scale

    def text(self, text, scale, cx, base):
        """Path data of a line of text centred on cx with its baseline at base."""
        x = cx - self.width(text, scale) / 2
        d = []
        for c in text:
            if c != " ":
                d.append(self.path(c, scale, x, base))
            x += self.advance(c, scale)
        return " ".join(d)


# ---------------------------------------------------------------- layouts

def fmt(v):
    """A layout number: booleans as true/false, floats with at most two decimals, strings as given."""
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def f1(v):
    """A number with one decimal, for scripts whose layouts write them so."""
    return f"{v:.1f}"


def attrs(**a):
    """Attributes in the order given, each with a leading space."""
    return "".join(f' {k}="{escape(fmt(v), {chr(34): "&quot;"})}"' for k, v in a.items())


def el(kind, keys=(), **a):
    """One layout element. keys: its key frames, each a dict of attributes (a key on frame 1 is
    written as the element's own attributes) or a ready "<key .../>" string."""
    keys = list(keys or ())
    if keys and isinstance(keys[0], dict) and keys[0].get("frame") == 1:
        first = dict(keys.pop(0))
        first.pop("frame")
        a.update(first)
    head = f"<{kind}{attrs(**a)}"
    if not keys:
        return head + "/>"
    inner = [k if isinstance(k, str) else f"<key{attrs(**k)}/>" for k in keys]
    return "\n".join([head + ">"] + ["  " + k for k in inner] + [f"</{kind}>"])


def pic(keys=(), **a):
    """A picture element: src, its box (left, top, w, h) and placement, in the order given."""
    return el("pic", keys, **a)


def use(keys=(), **a):
    """An instance of a symbol: name, symbol and placement, in the order given."""
    return el("use", keys, **a)


def symbol(name, children, frames=None, stops=()):
    """A symbol of a layout file: its stops, then its children (element strings, indented here)."""
    out = [f'  <symbol name="{name}"' + (f' frames="{frames}"' if frames else "") + ">"]
    out += [f'    <stop frame="{s}"/>' for s in stops]
    for c in children:
        out += ["    " + line for line in c.split("\n")]
    out.append("  </symbol>")
    return "\n".join(out)


def header(script):
    """The first line of a file a script makes."""
    return f"<!-- Made by tools/art/{script}: edit the script, not this file. -->"


def layouts(symbols, script=None):
    """The text of a layout file: the header (when script is given), then the symbols."""
    return (header(script) + "\n" if script else "") + "<layouts>\n" + "\n".join(symbols) + "\n</layouts>\n"


def write_layouts(name, symbols, script=None):
    """Writes assets/layouts/<name>."""
    write(os.path.join(LAYOUT_DIR, name), layouts(symbols, script))


def star_path(cx, cy, r1, r2, n=5, rot=-90):
    """An n-pointed star: points at radius r1, notches at r2, the first point at angle rot."""
    pts = []
    for k in range(2 * n):
        a = math.radians(rot + k * 180 / n)
        r = r1 if k % 2 == 0 else r2
        pts.append(f'{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}')
    return "M " + " L ".join(pts) + " Z"


# ---------------------------------------------------------------- shapes

def st(fill, width, cap=True, extra=None):
    """The paint of an outlined shape: its fill, the outline at that width with round joins (and
    round caps unless cap is False), then extra attributes when given."""
    s = f'fill="{fill}" stroke="{OUTLINE}" stroke-width="{width}" stroke-linejoin="round"'
    if cap:
        s += ' stroke-linecap="round"'
    return s if extra is None else f"{s} {extra}"


def rrect(x, y, w, h, r, paint, num=f1):
    """A rounded rectangle: its box (numbers written by num) and corner radius, then its paint."""
    return f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" rx="{r}" {paint}/>'


def shadow_rect(x, y, w, h, r, dx, dy):
    """The soft drop shadow of a rounded rectangle: the outline colour at 25 %, offset by dx, dy."""
    return (f'<rect x="{f1(x + dx)}" y="{f1(y + dy)}" width="{f1(w)}" height="{f1(h)}" rx="{r}" '
            f'fill="{OUTLINE}" opacity="0.25"/>')


def rounded_star(cx, cy, r_out, r_in, n, sep=" "):
    """A star with round tips: points joined by quadratic curves; sep joins a point's x and y."""
    pts = []
    for k in range(2 * n):
        a = math.radians(-90 + k * 180 / n)
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = f"M {f1((pts[0][0] + pts[1][0]) / 2)}{sep}{f1((pts[0][1] + pts[1][1]) / 2)} "
    for k in range(1, 2 * n + 1):
        p = pts[k % (2 * n)]
        q = pts[(k + 1) % (2 * n)]
        d += f"Q {f1(p[0])}{sep}{f1(p[1])} {f1((p[0] + q[0]) / 2)}{sep}{f1((p[1] + q[1]) / 2)} "
    return d + "Z"
