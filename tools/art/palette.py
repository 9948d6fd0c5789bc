"""The one warm palette every picture of the game draws from, and colour helpers."""

INK = "#4A3347"        # outlines and dark details
CREAM = "#FFF4E0"
PAPER = "#FFFBF3"
CORAL = "#FF7A6B"
PEACH = "#FFB38A"
MUSTARD = "#FFC857"
TEAL = "#3FB8AF"
MINT = "#9ADBB5"
PLUM = "#7A5C9E"
SKY = "#8FD3F4"
PINK = "#FF9EC4"
GREEN = "#6CC26B"
BLUSH = "#FF8FA3"
WHITE = "#FFFFFF"


def _rgb(colour):
    c = colour.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(v))):02X}" for v in rgb)


def shade(colour, factor):
    """Darker for factor < 1, lighter (toward white) for factor > 1."""
    r, g, b = _rgb(colour)
    if factor <= 1:
        return _hex((r * factor, g * factor, b * factor))
    t = factor - 1
    return _hex((r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t))


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))
