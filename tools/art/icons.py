"""Small symbols drawn on buttons and in the HUD; each takes a centre, a size and colours and
returns SVG elements. `s` is about half the icon's width."""

import math

from art import marks
from art.palette import shade
from art.svg import arc_points, circle, ellipse, outline, path, polygon, polyline, rect


def arrow(cx, cy, s, fill, edge, direction=1):
    pts = [(-0.85, -0.28), (0.05, -0.28), (0.05, -0.75), (0.9, 0), (0.05, 0.75), (0.05, 0.28), (-0.85, 0.28)]
    return [polygon([(cx + direction * x * s, cy + y * s) for x, y in pts], fill, **outline(edge, 4))]


def play(cx, cy, s, fill, edge):
    return [polygon([(cx - 0.5 * s, cy - 0.75 * s), (cx + 0.8 * s, cy), (cx - 0.5 * s, cy + 0.75 * s)], fill,
                    **outline(edge, 4))]


def pause(cx, cy, s, fill, edge):
    return [rect(cx - 0.6 * s, cy - 0.7 * s, 0.4 * s, 1.4 * s, fill, rx=0.12 * s, **outline(edge, 4)),
            rect(cx + 0.2 * s, cy - 0.7 * s, 0.4 * s, 1.4 * s, fill, rx=0.12 * s, **outline(edge, 4))]


def task(cx, cy, s, fill, edge):
    out = [rect(cx - 0.65 * s, cy - 0.75 * s, 1.3 * s, 1.6 * s, fill, rx=0.15 * s, **outline(edge, 4)),
           rect(cx - 0.3 * s, cy - 0.9 * s, 0.6 * s, 0.3 * s, shade(fill, 0.8), rx=0.1 * s, **outline(edge, 3))]
    for i in range(3):
        y = cy - 0.3 * s + i * 0.42 * s
        out += marks.check(cx - 0.35 * s, y, 0.14 * s, edge, 3.5)
        out.append(polyline([(cx - 0.1 * s, y), (cx + 0.45 * s, y)], edge, 4))
    return out


def home(cx, cy, s, fill, edge):
    return [polygon([(cx - 0.9 * s, cy - 0.05 * s), (cx, cy - 0.85 * s), (cx + 0.9 * s, cy - 0.05 * s),
                     (cx + 0.62 * s, cy - 0.05 * s), (cx + 0.62 * s, cy + 0.75 * s), (cx - 0.62 * s, cy + 0.75 * s),
                     (cx - 0.62 * s, cy - 0.05 * s)], fill, **outline(edge, 4)),
            rect(cx - 0.2 * s, cy + 0.25 * s, 0.4 * s, 0.5 * s, shade(fill, 0.8), rx=0.08 * s, **outline(edge, 3))]


def restart(cx, cy, s, fill, edge):
    """A ring that runs clockwise with its arrowhead at the end, the gap at the upper left."""
    start, stop = -100, 180
    r = 0.62 * s
    ring = arc_points(cx, cy, r, start, stop, 28)
    a = math.radians(stop)
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)          # direction of travel at the end
    nx, ny = math.cos(a), math.sin(a)
    head = [(ex + nx * 0.38 * s, ey + ny * 0.38 * s), (ex + tx * 0.45 * s, ey + ty * 0.45 * s),
            (ex - nx * 0.38 * s, ey - ny * 0.38 * s)]
    return [polyline(ring, edge, 0.3 * s + 8), polyline(ring, fill, 0.3 * s), polygon(head, fill, **outline(edge, 4))]


def next_level(cx, cy, s, fill, edge):
    return (play(cx - 0.25 * s, cy, 0.85 * s, fill, edge) +
            [rect(cx + 0.5 * s, cy - 0.65 * s, 0.3 * s, 1.3 * s, fill, rx=0.1 * s, **outline(edge, 4))])


def close(cx, cy, s, fill, edge):
    return marks.cross(cx, cy, 0.55 * s, edge, 0.4 * s + 8) + marks.cross(cx, cy, 0.55 * s, fill, 0.4 * s)


def yes(cx, cy, s, fill, edge):
    return marks.check(cx, cy, 0.7 * s, edge, 0.36 * s + 8) + marks.check(cx, cy, 0.7 * s, fill, 0.36 * s)


def exit_door(cx, cy, s, fill, edge):
    return [rect(cx - 0.75 * s, cy - 0.8 * s, 0.9 * s, 1.6 * s, fill, rx=0.1 * s, **outline(edge, 4)),
            circle(cx - 0.05 * s, cy, 0.08 * s, edge)] + arrow(cx + 0.35 * s, cy, 0.55 * s, fill, edge)


def cabinet(cx, cy, s, fill, edge):
    """The capture symbol: a cabinet with its doors flung open and a sparkle inside."""
    out = [rect(cx - 0.5 * s, cy - 0.8 * s, s, 1.6 * s, "#6A4A7E", rx=0.08 * s, **outline(edge, 4)),
           polygon([(cx - 0.5 * s, cy - 0.8 * s), (cx - 0.95 * s, cy - 0.95 * s), (cx - 0.95 * s, cy + 0.95 * s),
                    (cx - 0.5 * s, cy + 0.8 * s)], fill, **outline(edge, 4)),
           polygon([(cx + 0.5 * s, cy - 0.8 * s), (cx + 0.95 * s, cy - 0.95 * s), (cx + 0.95 * s, cy + 0.95 * s),
                    (cx + 0.5 * s, cy + 0.8 * s)], fill, **outline(edge, 4))]
    return out + marks.star(cx, cy, 0.38 * s, "#FFE66D", edge, 3)


def video(cx, cy, s, fill, edge):
    return [rect(cx - 0.9 * s, cy - 0.6 * s, 1.8 * s, 1.2 * s, fill, rx=0.2 * s, **outline(edge, 4))] + \
        play(cx + 0.05 * s, cy, 0.45 * s, edge, edge)


def clock(cx, cy, s, fill, edge):
    return [circle(cx - 0.55 * s, cy - 0.7 * s, 0.28 * s, shade(fill, 0.85), **outline(edge, 4)),
            circle(cx + 0.55 * s, cy - 0.7 * s, 0.28 * s, shade(fill, 0.85), **outline(edge, 4)),
            circle(cx, cy + 0.05 * s, 0.82 * s, fill, **outline(edge, 4)),
            circle(cx, cy + 0.05 * s, 0.62 * s, "#FFFFFF", **outline(edge, 3)),
            polyline([(cx, cy + 0.05 * s), (cx, cy - 0.4 * s)], edge, 5),
            polyline([(cx, cy + 0.05 * s), (cx + 0.3 * s, cy + 0.2 * s)], edge, 5)]


def broken_heart(cx, cy, s, fill, edge):
    d = marks.heart_d(cx, cy, 0.9 * s)
    crack = [(cx + 0.05 * s, cy - 0.42 * s), (cx - 0.15 * s, cy - 0.05 * s), (cx + 0.12 * s, cy + 0.2 * s),
             (cx - 0.05 * s, cy + 0.6 * s)]
    return [path(d, fill, **outline(edge, 4)), polyline(crack, edge, 5)]


def target(cx, cy, s, fill, edge):
    return [circle(cx, cy, 0.9 * s, fill, **outline(edge, 4)), circle(cx, cy, 0.62 * s, "#FFFFFF", **outline(edge, 3)),
            circle(cx, cy, 0.34 * s, fill, **outline(edge, 3)), circle(cx, cy, 0.1 * s, edge)]


def heart(cx, cy, s, fill, edge):
    return [path(marks.heart_d(cx, cy, 0.9 * s), fill, **outline(edge, 4)),
            ellipse(cx - 0.4 * s, cy - 0.4 * s, 0.16 * s, 0.1 * s, "#FFFFFF", opacity=0.6)]


def star(cx, cy, s, fill, edge):
    return marks.star(cx, cy, 0.95 * s, fill, edge, 4)


def arrow_left(cx, cy, s, fill, edge):
    return arrow(cx, cy, s, fill, edge, -1)


ICONS = {"left": arrow_left, "right": arrow, "play": play, "pause": pause,
         "task": task, "home": home, "restart": restart, "next": next_level, "close": close, "yes": yes,
         "exit": exit_door, "capture": cabinet, "video": video, "clock": clock, "mistake": broken_heart,
         "target": target, "heart": heart, "star": star}
