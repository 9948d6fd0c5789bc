"""The printed marks (one per girl type) and a few plain symbols, all drawn as shapes.

Each mark function takes a centre, a size (roughly the radius) and colours, and returns a list of
SVG elements.
"""

import math

from art.svg import arc_points, circle, ellipse, group, outline, path, polygon, polyline, rotate


def _scaled(points, cx, cy, s):
    return [(cx + x * s, cy + y * s) for x, y in points]


def star_points(cx, cy, r, inner=0.45, tips=5, turn=-90):
    pts = []
    for i in range(tips * 2):
        radius = r if i % 2 == 0 else r * inner
        a = math.radians(turn + i * 180 / tips)
        pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts


def star(cx, cy, s, fill, edge, width=3):
    return [polygon(star_points(cx, cy, s), fill, **outline(edge, width))]


def heart_d(cx, cy, s):
    def p(x, y):
        return f"{cx + x * s:.1f},{cy + y * s:.1f}"
    return (f"M{p(0, 0.85)} C{p(-1.15, 0.05)} {p(-1.05, -0.95)} {p(-0.52, -0.95)} "
            f"C{p(-0.2, -0.95)} {p(0, -0.7)} {p(0, -0.5)} "
            f"C{p(0, -0.7)} {p(0.2, -0.95)} {p(0.52, -0.95)} "
            f"C{p(1.05, -0.95)} {p(1.15, 0.05)} {p(0, 0.85)} Z")


def heart(cx, cy, s, fill, edge, width=3):
    return [path(heart_d(cx, cy, s), fill, **outline(edge, width))]


def moon(cx, cy, s, fill, edge, width=3):
    # A crescent: the part of the outer disc that the offset inner disc does not cover.
    r_in, d = 0.82, 0.55
    x = (d * d + 1 - r_in * r_in) / (2 * d)
    y = math.sqrt(1 - x * x)
    a_out = math.degrees(math.atan2(y, x))
    a_in = math.degrees(math.atan2(y, x - d))
    pts = arc_points(0, 0, 1, a_out, 360 - a_out, 24)
    pts += arc_points(d, 0, r_in, 360 - a_in, a_in, 24)
    shape = polygon(_scaled(pts, cx, cy, s), fill, **outline(edge, width))
    return [group([shape], transform=rotate(-25, cx, cy))]


def flower(cx, cy, s, fill, edge, centre="#FFD75E", width=3):
    petals = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        petals.append(circle(cx + 0.55 * s * math.cos(a), cy + 0.55 * s * math.sin(a), 0.45 * s,
                             fill, **outline(edge, width)))
    return petals + [circle(cx, cy, 0.32 * s, centre, **outline(edge, width))]


def diamond(cx, cy, s, fill, edge, width=3):
    body = [(-0.6, -0.6), (0.6, -0.6), (1.0, -0.12), (0, 0.95), (-1.0, -0.12)]
    facets = [[(-1.0, -0.12), (1.0, -0.12)], [(-0.3, -0.6), (-0.45, -0.12), (0, 0.95)],
              [(0.3, -0.6), (0.45, -0.12), (0, 0.95)]]
    out = [polygon(_scaled(body, cx, cy, s), fill, **outline(edge, width))]
    for f in facets:
        out.append(polyline(_scaled(f, cx, cy, s), edge, width * 0.7))
    return out


def note(cx, cy, s, fill, edge, width=3):
    # Two beamed eighth notes.
    beam = [(-0.38, -0.72), (0.72, -0.92), (0.72, -0.62), (-0.38, -0.42)]
    out = [polygon(_scaled(beam, cx, cy, s), fill, **outline(edge, width))]
    for hx, hy, top in ((-0.6, 0.62, -0.6), (0.5, 0.42, -0.8)):
        stem = [(hx + 0.2, hy - 0.05), (hx + 0.2, top), (hx + 0.34, top), (hx + 0.34, hy - 0.05)]
        out.append(polygon(_scaled(stem, cx, cy, s), fill, **outline(edge, width)))
        head = ellipse(cx + hx * s, cy + hy * s, 0.34 * s, 0.25 * s, fill, **outline(edge, width))
        out.append(group([head], transform=rotate(-25, cx + hx * s, cy + hy * s)))
    return out


def drop_d(cx, cy, s):
    def p(x, y):
        return f"{cx + x * s:.1f},{cy + y * s:.1f}"
    r = 0.7 * s
    return (f"M{p(0, -1)} C{p(0.2, -0.6)} {p(0.7, -0.15)} {p(0.7, 0.28)} "
            f"A{r:.1f} {r:.1f} 0 0 1 {p(-0.7, 0.28)} C{p(-0.7, -0.15)} {p(-0.2, -0.6)} {p(0, -1)} Z")


def drop(cx, cy, s, fill, edge, width=3, shine="#FFFFFF"):
    return [path(drop_d(cx, cy, s), fill, **outline(edge, width)),
            group([ellipse(cx - 0.3 * s, cy + 0.2 * s, 0.12 * s, 0.25 * s, shine, opacity=0.8)],
                  transform=rotate(20, cx - 0.3 * s, cy + 0.2 * s))]


def leaf(cx, cy, s, fill, edge, width=3):
    def p(x, y):
        return f"{cx + x * s:.1f},{cy + y * s:.1f}"
    blade = (f"M{p(0, -1)} C{p(0.85, -0.55)} {p(0.8, 0.5)} {p(0, 0.8)} "
             f"C{p(-0.8, 0.5)} {p(-0.85, -0.55)} {p(0, -1)} Z")
    rib = polyline(_scaled([(0, -0.7), (0, 1.05)], cx, cy, s), edge, width)
    veins = [polyline(_scaled(v, cx, cy, s), edge, width * 0.7)
             for v in ([(0, -0.1), (0.38, -0.42)], [(0, 0.3), (-0.4, 0.0)], [(0, -0.4), (-0.3, -0.62)])]
    return [group([path(blade, fill, **outline(edge, width)), rib] + veins,
                  transform=rotate(30, cx, cy))]


MARKS = {"star": star, "heart": heart, "moon": moon, "flower": flower, "diamond": diamond,
         "note": note, "drop": drop, "leaf": leaf}


def cross(cx, cy, s, colour, width):
    return [polyline([(cx - s, cy - s), (cx + s, cy + s)], colour, width),
            polyline([(cx + s, cy - s), (cx - s, cy + s)], colour, width)]


def check(cx, cy, s, colour, width):
    return [polyline([(cx - s, cy), (cx - 0.3 * s, cy + 0.7 * s), (cx + s, cy - 0.7 * s)], colour, width)]

