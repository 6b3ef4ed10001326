"""The one palette of the app's art (see STYLE.md)."""

OUTLINE = "#2B2340"
WHITE = "#FFFFFF"

RED = "#FF5A5F"
ORANGE = "#FF9F1C"
YELLOW = "#FFD23F"
LIME = "#9BE564"
GREEN = "#3BB273"
TEAL = "#2EC4B6"
SKY = "#4CC9F0"
BLUE = "#3A86FF"
PURPLE = "#8F5CFF"
PINK = "#FF7EB6"
BROWN = "#A0653A"
KHAKI = "#D9B56F"
NAVY = "#2F4B8F"
PERIWINKLE = "#9DB4D6"
ROSE = "#FFB3C7"
LAVENDER = "#B9A2E0"
CREAM = "#FFF4D6"
SILVER = "#DDE3EA"
GREY = "#9AA5B1"
GOLD = "#FFC233"
BLUSH = "#FF9DA8"
MOUTH = "#B8324B"
TONGUE = "#FF8FA3"

BRIGHTS = [RED, ORANGE, YELLOW, LIME, GREEN, TEAL, SKY, BLUE, PURPLE, PINK]

# light tints for backgrounds, in the order of BRIGHTS
TINTS = ["#FFE1E2", "#FFEBD1", "#FFF6CC", "#EAF9DE", "#D9F2E5", "#D7F5F2", "#DCF4FC", "#DDE9FF",
         "#EADFFF", "#FFE2EF"]

SKINS = ["#FFE0C7", "#F9C9A0", "#E8A878", "#C98A5B", "#A0663F", "#6E4429"]
HAIRS = ["#2B1D14", "#5A3A22", "#8B5A2B", "#E3B34C", "#C8552B", "#F2D98A"]


def shade(hex_colour, f):
    """Darker (f < 1) or lighter (f > 1) version of a colour, for flat shading."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if f <= 1:
        r, g, b = (int(c * f) for c in (r, g, b))
    else:
        t = f - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)
