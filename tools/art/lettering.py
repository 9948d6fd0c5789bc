"""Digits and the few capital letters the pictures need, drawn as round-capped strokes.

Glyphs live on a grid one unit wide and 1.55 units tall (y down); `draw` scales them to a height
in pixels. The loader has no fonts, so every word in a picture is made this way.
"""

import math

from art.svg import arc_points, group, polyline, rotate

HEIGHT_UNITS = 1.55


def _ellipse(cx, cy, rx, ry, a0, a1, steps=24):
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


GLYPHS = {
    "0": [arc_points(0.5, 0.775, 0.42, 0, 360, 40)],
    "1": [[(0.22, 0.32), (0.56, 0.05), (0.56, 1.5)]],
    "2": [arc_points(0.5, 0.45, 0.4, 195, 390, 20) + [(0.1, 1.5), (0.92, 1.5)]],
    "3": [arc_points(0.5, 0.4, 0.35, 200, 450, 20) + arc_points(0.5, 1.1, 0.4, 270, 520, 24)],
    "4": [[(0.72, 1.5), (0.72, 0.05), (0.05, 1.05), (0.95, 1.05)]],
    "5": [[(0.86, 0.05), (0.25, 0.05), (0.18, 0.8)] + arc_points(0.5, 1.08, 0.42, 225, 500, 24)],
    "6": [[(0.8, 0.1), (0.42, 0.38), (0.16, 0.85)] + arc_points(0.5, 1.1, 0.38, 180, 540, 32)],
    "7": [[(0.08, 0.05), (0.92, 0.05), (0.38, 1.5)]],
    "8": [arc_points(0.5, 0.4, 0.33, 90, 450, 28), arc_points(0.5, 1.1, 0.4, 270, 630, 32)],
    "9": [arc_points(0.5, 0.48, 0.38, 0, 360, 32) + [(0.86, 0.9), (0.6, 1.5)]],
    "A": [[(0.02, 1.5), (0.5, 0.05), (0.98, 1.5)], [(0.2, 1.0), (0.8, 1.0)]],
    "B": [[(0.55, 0.72), (0.1, 0.72), (0.1, 0.05), (0.52, 0.05)] + _ellipse(0.52, 0.385, 0.34, 0.335, -90, 90),
          [(0.1, 0.72), (0.1, 1.5), (0.55, 1.5)] + _ellipse(0.55, 1.11, 0.38, 0.39, 90, -90)],
    "C": [_ellipse(0.56, 0.775, 0.5, 0.725, 320, 40, 30)],
    "E": [[(0.88, 0.05), (0.1, 0.05), (0.1, 1.5), (0.88, 1.5)], [(0.1, 0.76), (0.72, 0.76)]],
    "H": [[(0.1, 0.05), (0.1, 1.5)], [(0.9, 0.05), (0.9, 1.5)], [(0.1, 0.78), (0.9, 0.78)]],
    "I": [[(0.5, 0.05), (0.5, 1.5)]],
    "N": [[(0.1, 1.5), (0.1, 0.05), (0.9, 1.5), (0.9, 0.05)]],
    "T": [[(0.02, 0.05), (0.98, 0.05)], [(0.5, 0.05), (0.5, 1.5)]],
}
WIDTHS = {"I": 0.5}          # glyph advance in units, before spacing; the rest are 1 wide
SPACING = 0.3


def _advance(ch):
    return WIDTHS.get(ch, 1.0) + SPACING


def width(text, height):
    s = height / HEIGHT_UNITS
    return s * (sum(_advance(ch) for ch in text) - SPACING)


def glyph_strokes(ch, x, y, height):
    """The strokes of one glyph with its top-left corner at (x, y), as lists of pixel points."""
    s = height / HEIGHT_UNITS
    shift = (WIDTHS.get(ch, 1.0) - 1.0) / 2            # narrow glyphs are drawn centred
    return [[(x + (px + shift) * s, y + py * s) for px, py in stroke] for stroke in GLYPHS[ch]]


def draw(text, x, y, height, colour, stroke_width):
    """Draws `text` (digits and the letters above) in one colour, top-left corner at (x, y)."""
    s = height / HEIGHT_UNITS
    out = []
    for ch in text:
        for stroke in glyph_strokes(ch, x, y, height):
            out.append(polyline(stroke, colour, stroke_width))
        x += _advance(ch) * s
    return out


def playful(text, cx, y, height, colours, ink, stroke_width):
    """A centred word for titles: each letter thickly outlined in ink, in its own colour, tilted
    a little one way or the other, with a light shine along its strokes."""
    s = height / HEIGHT_UNITS
    x = cx - width(text, height) / 2
    out = []
    for i, ch in enumerate(text):
        strokes = glyph_strokes(ch, x, y, height)
        centre = (x + WIDTHS.get(ch, 1.0) * s / 2, y + height / 2)
        letter = [polyline(p, ink, stroke_width + 16) for p in strokes]
        letter += [polyline(p, colours[i % len(colours)], stroke_width) for p in strokes]
        letter += [polyline([(px - stroke_width * 0.18, py - stroke_width * 0.18) for px, py in p], "#FFFFFF",
                            stroke_width * 0.22, opacity=0.45) for p in strokes]
        out.append(group(letter, transform=rotate(5 if i % 2 else -5, *centre)))
        x += _advance(ch) * s
    return out
