"""A tiny SVG writer for the art tools.

Only what the game's SVG loader draws well is offered: paths, rectangles, circles, ellipses,
polygons, groups with transforms, linear gradients, fill and stroke with opacity. No text and no
filters: every mark and letter is drawn as a shape.
"""

import math
import os
import re


def _fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def _attrs(attrs):
    out = []
    for key, value in attrs.items():
        if value is None:
            continue
        out.append(f'{key.rstrip("_").replace("_", "-")}="{_fmt(value)}"')
    return " ".join(out)


def el(tag, **attrs):
    return f"<{tag} {_attrs(attrs)}/>"


def rect(x, y, w, h, fill, rx=0, **attrs):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx or None, fill=fill, **attrs)


def circle(cx, cy, r, fill, **attrs):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, **attrs)


def ellipse(cx, cy, rx, ry, fill, **attrs):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **attrs)


def path(d, fill, **attrs):
    return el("path", d=d, fill=fill, **attrs)


def polygon(points, fill, **attrs):
    pts = " ".join(f"{_fmt(float(x))},{_fmt(float(y))}" for x, y in points)
    return el("polygon", points=pts, fill=fill, **attrs)


def line(x1, y1, x2, y2, stroke, width, **attrs):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=width,
              stroke_linecap="round", **attrs)


def polyline(points, stroke, width, **attrs):
    pts = " ".join(f"{_fmt(float(x))},{_fmt(float(y))}" for x, y in points)
    return el("polyline", points=pts, fill="none", stroke=stroke, stroke_width=width,
              stroke_linecap="round", stroke_linejoin="round", **attrs)


def group(children, transform=None, **attrs):
    head = f"<g {_attrs(dict(transform=transform, **attrs))}>" if (transform or attrs) else "<g>"
    return head + "".join(children) + "</g>"


def rotate(deg, cx, cy):
    return f"rotate({_fmt(float(deg))} {_fmt(float(cx))} {_fmt(float(cy))})"


def outline(color, width):
    """Keyword arguments for a round-joined outline stroke."""
    return dict(stroke=color, stroke_width=width, stroke_linejoin="round", stroke_linecap="round")


class Svg:
    """One picture: a fixed pixel size, gradient definitions and a list of shapes."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self._ids = 0

    def gradient(self, stops, x1=0, y1=0, x2=0, y2=1, user_space=False):
        """Adds a linear gradient; stops are (offset, colour[, opacity]); coordinates are fractions of
        the shape's box unless user_space. Returns its fill value."""
        self._ids += 1
        gid = f"g{self._ids}"
        parts = []
        for stop in stops:
            offset, colour = stop[0], stop[1]
            opacity = f' stop-opacity="{_fmt(float(stop[2]))}"' if len(stop) > 2 else ""
            parts.append(f'<stop offset="{_fmt(float(offset))}" stop-color="{colour}"{opacity}/>')
        if user_space:
            units, coords = ' gradientUnits="userSpaceOnUse"', [_fmt(v) for v in (x1, y1, x2, y2)]
        else:
            # The loader reads bare numbers as pixels even in box units, so box units go as percentages.
            units, coords = "", [f"{_fmt(float(v) * 100)}%" for v in (x1, y1, x2, y2)]
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{coords[0]}" y1="{coords[1]}" x2="{coords[2]}" '
            f'y2="{coords[3]}"{units}>{"".join(parts)}</linearGradient>')
        return f"url(#{gid})"

    def add(self, *shapes):
        for shape in shapes:
            if isinstance(shape, (list, tuple)):
                self.add(*shape)
            else:
                self.body.append(shape)

    def embed(self, other, transform):
        """Draws another picture into this one (its gradients renamed so ids stay unique)."""
        self._ids += 1
        prefix = f"e{self._ids}"

        def rename(text):
            return re.sub(r'(id="|url\(#)(g\d+)', lambda m: m.group(1) + prefix + m.group(2), text)
        self.defs += [rename(d) for d in other.defs]
        self.body.append(group([rename(b) for b in other.body], transform=transform))

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
                f'height="{self.height}" viewBox="0 0 {self.width} {self.height}">'
                f'{defs}\n' + "\n".join(self.body) + "\n</svg>\n")

    def save(self, root, relpath):
        """Writes the picture to root/relpath.svg and returns that relative path."""
        full = os.path.join(root, relpath + ".svg")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as f:
            f.write(self.text())
        return relpath


def arc_points(cx, cy, r, a0, a1, steps):
    """Points on a circle from angle a0 to a1 (degrees, 0 = +x, clockwise on screen)."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def poly_d(points, closed=True):
    d = "M" + " L".join(f"{_fmt(float(x))},{_fmt(float(y))}" for x, y in points)
    return d + (" Z" if closed else "")
