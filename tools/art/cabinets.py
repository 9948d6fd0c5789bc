"""The cabinet: a closed picture and the frames of its doors swinging open, 260 x 420 pixels.

The body stands in the middle 160 pixels so that the opened doors have room on both sides. Each
door turns about its outer hinge; seen from the front its free edge moves toward the hinge and
then past it, the free edge growing a little taller as it comes toward the viewer.
"""

import math

from art import marks
from art.palette import INK, shade
from art.svg import Svg, ellipse, outline, path, polygon, rect

W, H = 260, 420
LINE = outline(INK, 3.5)
WOOD = "#E39B5B"
WOOD_DARK = shade(WOOD, 0.78)
WOOD_LIGHT = "#F4C28A"
BRASS = "#FFD166"
BODY_X0, BODY_X1 = 50, 210
DOOR_Y0, DOOR_Y1 = 58, 382
HINGE_L, HINGE_R, MIDDLE = 56, 204, 130

OPEN_ANGLES = [35, 70, 100, 125]


def _body(svg):
    shapes = [ellipse(130, 408, 100, 9, INK, opacity=0.18),
              rect(62, 388, 18, 18, WOOD_DARK, rx=4, **LINE), rect(180, 388, 18, 18, WOOD_DARK, rx=4, **LINE),
              rect(BODY_X0, 44, BODY_X1 - BODY_X0, 348, svg.gradient([(0, WOOD), (1, shade(WOOD, 0.9))]),
                   rx=10, **LINE),
              path("M40,52 C40,30 70,14 130,14 C190,14 220,30 220,52 Z", WOOD_DARK, **LINE),
              rect(38, 46, 184, 14, WOOD, rx=6, **LINE)]
    shapes += marks.heart(130, 32, 11, "#FF8FA3", INK, 3)
    return shapes


def _interior(svg, glow):
    shapes = [rect(HINGE_L, DOOR_Y0, HINGE_R - HINGE_L, DOOR_Y1 - DOOR_Y0,
                   svg.gradient([(0, "#3B2A4F"), (1, "#6A4A7E")]), **LINE),
              rect(HINGE_L + 8, 84, HINGE_R - HINGE_L - 16, 7, "#8A6A9A", rx=3.5)]
    for i, hx in enumerate((86, 116, 150, 176)):
        shapes.append(path(f"M{hx},90 L{hx},98 L{hx - 14},118 L{hx + 14},118 L{hx},98", "none",
                           **outline("#A48AB4", 3)))
        if i % 2 == 0:
            shapes.append(rect(hx - 12, 118, 24, 60, "#8E6FA3", rx=6, opacity=0.8))
    if glow > 0:
        for k, (rx, ry, a) in enumerate(((70, 120, 0.18), (52, 92, 0.26), (34, 62, 0.36), (18, 34, 0.5))):
            shapes.append(ellipse(130, 240, rx * (0.6 + 0.4 * glow), ry * (0.6 + 0.4 * glow),
                                  "#FFD6F0" if k % 2 else "#FFE9A8", opacity=round(a * glow, 2)))
        for x, y, s in ((92, 180, 7), (168, 210, 9), (110, 300, 6), (160, 320, 5)):
            shapes += marks.star(x, y, s * (0.5 + 0.5 * glow), "#FFE9A8", INK, 2)
    return shapes


def _door(svg, hinge_x, direction, angle):
    """One door turned `angle` degrees about its hinge; direction +1 opens to the left of the hinge
    for the left door (its free edge starts to the right of the hinge)."""
    width = abs(MIDDLE - hinge_x)
    c = math.cos(math.radians(angle))
    grow = 16 * math.sin(math.radians(angle))
    free_x = hinge_x + direction * width * c

    def at(t, y):
        # A point on the door: t from 0 (hinge) to 1 (free edge), y in closed-door pixels.
        x = hinge_x + (free_x - hinge_x) * t
        mid = (DOOR_Y0 + DOOR_Y1) / 2
        return x, mid + (y - mid) * (1 + t * grow / ((DOOR_Y1 - DOOR_Y0) / 2))

    outer = [at(0, DOOR_Y0), at(1, DOOR_Y0), at(1, DOOR_Y1), at(0, DOOR_Y1)]
    if c >= 0:
        face = svg.gradient([(0, WOOD), (1, shade(WOOD, 0.92 - 0.25 * (1 - c)))], 0, 0, 1, 0)
        shapes = [polygon(outer, face, **LINE)]
        if c > 0.15:
            for y0, y1 in ((80, 200), (222, 360)):
                inset = [at(0.16, y0), at(0.84, y0), at(0.84, y1), at(0.16, y1)]
                shapes.append(polygon(inset, WOOD_LIGHT, **outline(WOOD_DARK, 3)))
            kx, ky = at(0.88, 212)
            shapes.append(ellipse(kx, ky, max(2.0, 7 * c), 7, BRASS, **outline(INK, 2.5)))
    else:
        back = shade(WOOD, 0.62)
        shapes = [polygon(outer, back, **LINE)]
        mirror = [at(0.2, 90), at(0.8, 90), at(0.8, 250), at(0.2, 250)]
        shapes.append(polygon(mirror, "#CFE8F2", **outline(shade(back, 0.8), 3)))
    return shapes


def picture(angle):
    svg = Svg(W, H)
    svg.add(_body(svg))
    if angle == 0:
        svg.add(_door(svg, HINGE_L, 1, 0), _door(svg, HINGE_R, -1, 0))
        svg.add(rect(MIDDLE - 1.5, DOOR_Y0, 3, DOOR_Y1 - DOOR_Y0, INK))
    else:
        svg.add(_interior(svg, min(1.0, angle / 110)))
        svg.add(_door(svg, HINGE_L, 1, angle), _door(svg, HINGE_R, -1, angle))
    return svg


def make(root):
    written = [picture(0).save(root, "Sprites/Box/closed")]
    for i, angle in enumerate(OPEN_ANGLES):
        written.append(picture(angle).save(root, f"Sprites/Box/open_{i}"))
    return written
