"""Level backgrounds, 3840 x 1080: twice the width of the view, so the camera can glide.

The upper part is a wall or sky with the scenery, the floor starts at FLOOR_Y. The floor is kept
quiet and the scenery soft (muted colours, thin outlines) so that girls and cabinets stand out.
"""

import math
import random

from art import marks
from art.palette import shade, mix
from art.svg import Svg, circle, ellipse, group, outline, path, polygon, polyline, rect

W, H = 3840, 1080
FLOOR_Y = 760
EDGE = "#6E5468"          # the soft outline of background objects


def _soft(width=3):
    return outline(EDGE, width)


def _wall(svg, top, bottom):
    svg.add(rect(0, 0, W, FLOOR_Y, svg.gradient([(0, top), (1, bottom)])))


def _floor(svg, top, bottom, kind, line_colour):
    svg.add(rect(0, FLOOR_Y, W, H - FLOOR_Y, svg.gradient([(0, top), (1, bottom)])))
    if kind == "planks":
        rows = [FLOOR_Y + 40 * i ** 1.25 for i in range(1, 12) if FLOOR_Y + 40 * i ** 1.25 < H]
        for i, y in enumerate(rows):
            svg.add(polyline([(0, y), (W, y)], line_colour, 3))
            prev = FLOOR_Y if i == 0 else rows[i - 1]
            for x in range(90 + (i % 3) * 140, W, 420):
                svg.add(polyline([(x, prev), (x, y)], line_colour, 3))
    elif kind == "tiles":
        for i in range(1, 9):
            y = FLOOR_Y + 36 * i ** 1.2
            if y < H:
                svg.add(polyline([(0, y), (W, y)], line_colour, 3))
        for x in range(-2000, W + 2000, 160):
            svg.add(polyline([(W / 2 + (x - W / 2) * 0.55, FLOOR_Y), (x, H)], line_colour, 3))
    svg.add(rect(0, FLOOR_Y - 6, W, 14, shade(top, 0.8)))


def _window(svg, x, y, w, h, sky, frame, arch=False, curtains=None):
    glass = svg.gradient([(0, sky[0]), (1, sky[1])])
    out = []
    if arch:
        d = f"M{x},{y + w / 2} A{w / 2},{w / 2} 0 0 1 {x + w},{y + w / 2} L{x + w},{y + h} L{x},{y + h} Z"
        out.append(path(d, glass, **_soft(8), stroke_opacity=1))
        out.append(path(d, "none", stroke=frame, stroke_width=14))
    else:
        out.append(rect(x, y, w, h, glass, rx=6))
        out.append(rect(x, y, w, h, "none", rx=6, stroke=frame, stroke_width=14))
    out.append(polyline([(x + w / 2, y + (w / 2 if arch else 0)), (x + w / 2, y + h)], frame, 10))
    out.append(polyline([(x, y + h * 0.55), (x + w, y + h * 0.55)], frame, 10))
    out.append(rect(x - 20, y + h, w + 40, 18, shade(frame, 0.9), rx=6))
    if curtains:
        out.append(path(f"M{x - 40},{y - 30} L{x + 30},{y - 30} C{x + 10},{y + h * 0.5} {x + 50},{y + h * 0.8} "
                        f"{x + 20},{y + h + 20} L{x - 40},{y + h + 20} Z", curtains, **_soft()))
        out.append(path(f"M{x + w + 40},{y - 30} L{x + w - 30},{y - 30} C{x + w - 10},{y + h * 0.5} "
                        f"{x + w - 50},{y + h * 0.8} {x + w - 20},{y + h + 20} L{x + w + 40},{y + h + 20} Z",
                        curtains, **_soft()))
        out.append(rect(x - 60, y - 44, w + 120, 16, shade(curtains, 0.7), rx=8))
    svg.add(out)


def _cloud(x, y, s, colour, opacity=0.9):
    return group([ellipse(x, y, 70 * s, 30 * s, colour), circle(x - 30 * s, y - 18 * s, 32 * s, colour),
                  circle(x + 22 * s, y - 26 * s, 40 * s, colour)], opacity=opacity)


def _plant(x, base_y, pot, leaf, s=1.0):
    out = []
    for a in (-50, -25, 0, 25, 50):
        r = math.radians(a - 90)
        tip = (x + 110 * s * math.cos(r), base_y - 80 * s + 110 * s * math.sin(r))
        out.append(path(f"M{x},{base_y - 70 * s} Q{(x + tip[0]) / 2 - 30 * s},{(base_y - 70 * s + tip[1]) / 2} "
                        f"{tip[0]},{tip[1]} Q{(x + tip[0]) / 2 + 30 * s},{(base_y - 70 * s + tip[1]) / 2} "
                        f"{x},{base_y - 70 * s} Z", leaf, **_soft(2.5)))
    out.append(path(f"M{x - 50 * s},{base_y - 80 * s} L{x + 50 * s},{base_y - 80 * s} L{x + 38 * s},{base_y} "
                    f"L{x - 38 * s},{base_y} Z", pot, **_soft()))
    return out


def _frame_picture(svg, x, y, w, h, frame, art):
    svg.add(rect(x, y, w, h, frame, rx=6, **_soft()), rect(x + 14, y + 14, w - 28, h - 28, art[0]))
    svg.add(polygon([(x + 14, y + h - 14), (x + w * 0.4, y + h * 0.45), (x + w * 0.62, y + h * 0.7),
                     (x + w * 0.75, y + h * 0.55), (x + w - 14, y + h - 14)], art[1]))
    svg.add(circle(x + w * 0.72, y + h * 0.32, min(w, h) * 0.1, art[2]))


# ---- the themes ----

def bedroom():
    svg = Svg(W, H)
    _wall(svg, "#FCE3DE", "#F7D2CF")
    for x in range(0, W, 120):
        svg.add(rect(x, 0, 44, FLOOR_Y, "#F9DAD5", opacity=0.7))
    svg.add(rect(0, 560, W, 200, "#F3C4C1"), rect(0, 550, W, 16, "#FFFFFF", opacity=0.7))
    _floor(svg, "#E8B890", "#D9A47B", "planks", "#C98F66")
    for x in (300, 1500, 2700):
        _window(svg, x, 130, 380, 330, ("#BFE7F7", "#FDF2D8"), "#FFFFFF", curtains="#F4A7B9")
        svg.add(_cloud(x + 120, 230, 0.7, "#FFFFFF"))
    # bed, shelves, lamp, pictures
    svg.add(path("M840,760 L840,470 C840,420 1000,410 1000,470 L1000,760 Z", "#D9A27A", **_soft()),
            rect(1440, 600, 34, 160, "#D9A27A", rx=10, **_soft()),
            rect(860, 590, 600, 90, "#FFFFFF", rx=24, **_soft()),
            path("M1030,600 L1470,600 L1470,700 C1470,712 1460,720 1448,720 L1030,720 Z", "#B9D7EA", **_soft()),
            rect(880, 540, 150, 66, "#FFF6EE", rx=30, **_soft()))
    for x in range(1070, 1460, 80):
        svg.add(circle(x, 660, 12, "#FFFFFF", opacity=0.6))
    for i, x in enumerate(range(2000, 2500, 120)):
        svg.add(rect(x, 260, 100, 10, "#C48A6A"), rect(x + 10, 200 - 10 * (i % 2), 26, 60 + 10 * (i % 2),
                                                            ["#8FD3F4", "#FFC857", "#9ADBB5", "#FF9EC4"][i % 4]))
    svg.add(rect(1980, 270, 540, 14, "#C48A6A", rx=6))
    svg.add(rect(3340, 660, 120, 100, "#E7B8A0", rx=12, **_soft()), polyline([(3400, 660), (3400, 470)], EDGE, 6),
            path("M3330,480 L3470,480 L3430,390 L3370,390 Z", "#FFE3A3", **_soft()))
    _frame_picture(svg, 3600, 200, 170, 210, "#FFFFFF", ("#CBE9F5", "#9ADBB5", "#FFC857"))
    _frame_picture(svg, 60, 220, 170, 140, "#FFFFFF", ("#FDE8C8", "#FFB38A", "#FF9EC4"))
    svg.add(_plant(2140, FLOOR_Y, "#F4A7B9", "#8CCB8F"))
    svg.add(ellipse(1900, 930, 620, 80, "#F7C6D0", opacity=0.55), ellipse(1900, 930, 520, 60, "#FBD9DF", opacity=0.5))
    return svg


def school_hall():
    svg = Svg(W, H)
    _wall(svg, "#E4F3E8", "#D2EBDB")
    svg.add(rect(0, 520, W, 240, "#A8D5BA"), rect(0, 510, W, 16, "#FFFFFF", opacity=0.8))
    _floor(svg, "#E9E1D1", "#D8CDB8", "tiles", "#CBBFA6")
    for x in range(160, W, 760):
        _window(svg, x, 120, 300, 300, ("#CBEAF7", "#EFF8FB"), "#FFFFFF")
    for x in range(560, W, 760):
        svg.add(rect(x, 150, 240, 170, "#D9A873", rx=8, **_soft()), rect(x + 12, 162, 216, 146, "#F3D3A8"))
        for i, (px, py, c) in enumerate(((x + 30, 180, "#FFFFFF"), (x + 120, 190, "#FFE3A3"), (x + 60, 240, "#FFD6E0"),
                                         (x + 150, 250, "#CFE8F2"))):
            svg.add(rect(px, py, 64, 50, c, rx=3), circle(px + 32, py + 4, 5, "#E07A5F"))
    flags = ["#FF9E9E", "#FFD166", "#8FD3F4", "#C3A6E8"]
    for k, x in enumerate(range(0, W, 90)):
        svg.add(polygon([(x, 24), (x + 80, 24), (x + 40, 84)], flags[k % len(flags)], opacity=0.85))
    svg.add(polyline([(0, 24), (W, 24)], EDGE, 4))
    for x in (1540, 3060):
        svg.add(rect(x - 120, 460, 240, 20, "#C9A27E", rx=6),
                path(f"M{x - 75},360 L{x - 5},360 C{x - 5},400 {x - 25},415 {x - 40},415 "
                     f"C{x - 55},415 {x - 75},400 {x - 75},360 Z", "#FFD166", **_soft(2.5)),
                rect(x - 46, 414, 12, 30, "#E8B84A"), rect(x - 64, 444, 48, 16, "#E8B84A", rx=4, **_soft(2.5)),
                circle(x + 60, 410, 46, "#8FD3F4", **_soft(2.5)), rect(x + 55, 456, 10, 6, EDGE),
                path(f"M{x + 30},{390} C{x + 50},{370} {x + 80},{380} {x + 90},{400} C{x + 70},{420} {x + 50},{410} "
                     f"{x + 30},{430} Z", "#9ADBB5"))
    svg.add(circle(1920, 80, 54, "#FFFFFF", **_soft(6)), polyline([(1920, 80), (1920, 48)], EDGE, 6),
            polyline([(1920, 80), (1944, 92)], EDGE, 6))
    for x in (1180, 2640):
        svg.add(rect(x, 300, 220, 460, "#C9A27E", rx=8, **_soft()), rect(x + 20, 320, 80, 120, "#DFF1F8", rx=4),
                rect(x + 120, 320, 80, 120, "#DFF1F8", rx=4), circle(x + 190, 560, 9, "#FFD166", **_soft(2)))
    for x in range(0, W, 40):
        svg.add(rect(x, 740, 6, 20, "#8FC5A5", opacity=0.5))
    return svg


def mall():
    svg = Svg(W, H)
    _wall(svg, "#FFF1DC", "#FBE3C3")
    svg.add(rect(0, 0, W, 70, "#F2D3AE"))
    for x in range(60, W, 320):
        svg.add(ellipse(x + 100, 72, 40, 10, "#FFFFFF", opacity=0.8))
    _floor(svg, "#F3E7DA", "#E6D5C3", "tiles", "#DDCBB6")
    shops = ["#FF9E9E", "#8FD3F4", "#FFC857", "#9ADBB5", "#C3A6E8", "#FFB38A"]
    for i, x in enumerate(range(80, W - 500, 640)):
        c = shops[i % len(shops)]
        svg.add(rect(x, 200, 560, 560, "#FFFFFF", **_soft()), rect(x + 30, 330, 500, 430, "#DCEFF6"))
        for k in range(7):
            svg.add(path(f"M{x + k * 80},200 L{x + k * 80 + 80},200 L{x + k * 80 + 80},280 "
                         f"C{x + k * 80 + 60},300 {x + k * 80 + 20},300 {x + k * 80},280 Z",
                         c if k % 2 == 0 else "#FFFFFF", **_soft(2.5)))
        svg.add(rect(x + 140, 120, 280, 64, shade(c, 0.9), rx=32, **_soft()))
        svg.add(marks.MARKS[["star", "heart", "flower", "diamond", "note", "leaf"][i % 6]](x + 280, 152, 22, "#FFFFFF",
                                                                                       EDGE, 2.5))
        svg.add(polygon([(x + 60, 760), (x + 60, 520), (x + 200, 420), (x + 260, 420), (x + 110, 760)], "#FFFFFF",
                        opacity=0.35))
        svg.add(rect(x + 320, 560, 150, 200, shade(c, 1.3), rx=10), circle(x + 395, 520, 40, shade(c, 1.2)))
    for x in (560, 1840, 3120):
        svg.add(_plant(x + 20, FLOOR_Y, "#E8C39E", "#7CC38F", 1.2))
    return svg


def park_at_dusk():
    svg = Svg(W, H)
    svg.add(rect(0, 0, W, FLOOR_Y, svg.gradient([(0, "#6C5B9E"), (0.55, "#E58FA0"), (1, "#FFC98B")])))
    svg.add(circle(2300, 560, 150, "#FFE1A8", opacity=0.9), circle(2300, 560, 220, "#FFE1A8", opacity=0.25))
    for x, y, s in ((400, 160, 1.2), (1300, 110, 0.9), (2900, 180, 1.1), (3500, 90, 0.8)):
        svg.add(_cloud(x, y, s, "#F6B8C3", 0.7))
    svg.add(path(f"M0,640 C600,520 1200,600 1800,560 C2400,520 3000,620 {W},560 L{W},{FLOOR_Y} L0,{FLOOR_Y} Z",
                 "#8B79B3"))
    svg.add(path(f"M0,700 C500,640 1100,690 1700,650 C2300,610 3100,690 {W},650 L{W},{FLOOR_Y} L0,{FLOOR_Y} Z",
                 "#6E9C86"))
    _floor(svg, "#7FAE8C", "#6C9A7A", None, None)
    svg.add(path(f"M0,880 C1000,840 2800,860 {W},880 L{W},980 C2800,960 1000,950 0,980 Z", "#E9CFA9", opacity=0.9))
    for x in (260, 1040, 1760, 2840, 3560):
        svg.add(rect(x - 18, 480, 36, 280, "#7A5A50", rx=10), circle(x, 430, 120, "#5E8F74"),
                circle(x - 70, 480, 80, "#6FA283"), circle(x + 75, 470, 86, "#578A6D"))
    for x in (640, 2200, 3200):
        svg.add(rect(x - 8, 460, 16, 300, "#4E4A66", rx=6), circle(x, 450, 26, "#FFF0B8"),
                circle(x, 450, 70, "#FFF0B8", opacity=0.25))
    for x in (1380, 2500):
        svg.add(rect(x, 690, 260, 22, "#B7825E", rx=8, **_soft()), rect(x, 650, 260, 22, "#C99470", rx=8, **_soft()),
                rect(x + 20, 712, 16, 50, "#8E6048"), rect(x + 224, 712, 16, 50, "#8E6048"))
    for x, y in ((300, 60), (900, 40), (1700, 80), (2600, 50), (3300, 40)):
        svg.add(polygon(marks.star_points(x, y, 8), "#FFF6D8", opacity=0.8))
    return svg


def night_market():
    svg = Svg(W, H)
    svg.add(rect(0, 0, W, FLOOR_Y, svg.gradient([(0, "#28305A"), (1, "#4E4A7E")])))
    rnd = random.Random(5)
    for _ in range(90):
        svg.add(circle(rnd.uniform(0, W), rnd.uniform(20, 360), rnd.uniform(1.5, 3.5), "#FFF6D8",
                       opacity=round(rnd.uniform(0.4, 0.9), 2)))
    svg.add(circle(3300, 140, 60, "#FFF3C4"), circle(3326, 124, 54, "#3A3C6A"))
    _floor(svg, "#5B5470", "#4A4560", "tiles", "#655D7C")
    awnings = ["#FF8A80", "#FFD166", "#7FD1AE", "#A7B6FF", "#FFB38A"]
    for i, x in enumerate(range(100, W - 400, 560)):
        c = awnings[i % len(awnings)]
        svg.add(rect(x + 20, 420, 440, 340, "#7B5B64", **_soft()), rect(x, 560, 480, 60, "#A67C6E", **_soft()))
        for k in range(6):
            svg.add(path(f"M{x + k * 80},330 L{x + k * 80 + 80},330 L{x + k * 80 + 80},420 C{x + k * 80 + 60},444 "
                         f"{x + k * 80 + 20},444 {x + k * 80},420 Z", c if k % 2 == 0 else "#FFF4E0", **_soft(2.5)))
        for k in range(4):
            svg.add(circle(x + 80 + k * 110, 540, 28, ["#FFD166", "#FF8A80", "#7FD1AE", "#FFB38A"][(i + k) % 4],
                           **_soft(2)))
        svg.add(rect(x + 10, 330, 14, 430, "#5E4650"), rect(x + 456, 330, 14, 430, "#5E4650"))
    wire = [(x, 250 + 40 * math.sin(x / 610 * math.pi) ** 2) for x in range(0, W + 1, 40)]
    svg.add(polyline(wire, "#2B2440", 4))
    for i, (x, y) in enumerate(wire[::3]):
        c = ["#FFE08A", "#FF9E9E", "#A8E6CF", "#FFFFFF"][i % 4]
        svg.add(circle(x, y + 18, 30, c, opacity=0.25), circle(x, y + 18, 12, c))
    for x in (620, 1740, 2860):
        svg.add(ellipse(x, 150, 44, 56, "#FF6F59", **_soft()), rect(x - 26, 90, 52, 12, "#B8473A", rx=4),
                rect(x - 26, 198, 52, 12, "#B8473A", rx=4), ellipse(x, 150, 60, 72, "#FF6F59", opacity=0.2))
    return svg


def library():
    svg = Svg(W, H)
    _wall(svg, "#F3E2C7", "#E8D0AE")
    _floor(svg, "#C98F66", "#B37A55", "planks", "#A86F4C")
    rnd = random.Random(7)
    spines = ["#D1495B", "#EDAE49", "#66A182", "#2E86AB", "#8D6A9F", "#F28F3B", "#4F6D7A", "#E8C547"]
    for x0 in list(range(60, W, 900)):
        svg.add(rect(x0, 120, 560, 640, "#9C6644", rx=10, **_soft()))
        for shelf in range(4):
            y = 150 + shelf * 150
            x = x0 + 24
            while x < x0 + 520:
                w = rnd.randint(22, 40)
                h = rnd.randint(90, 126)
                spine = mix(spines[rnd.randrange(len(spines))], "#E8D0AE", 0.35)
                svg.add(rect(x, y + 130 - h, w, h, spine, rx=3))
                x += w + rnd.randint(2, 6)
            svg.add(rect(x0 + 10, y + 130, 540, 16, "#7F5539"))
    for x in range(700, W, 900):
        _window(svg, x, 140, 160, 380, ("#CFE6F2", "#FFF3D6"), "#FFF8EE", arch=True)
        svg.add(rect(x - 20, 600, 200, 20, "#8E5E3F", rx=6), rect(x + 10, 620, 16, 140, "#7F5539"),
                rect(x + 134, 620, 16, 140, "#7F5539"))
        svg.add(polyline([(x + 80, 600), (x + 80, 540)], "#6E5468", 5),
                path(f"M{x + 40},{545} L{x + 120},{545} L{x + 100},{500} L{x + 60},{500} Z", "#9ADBB5", **_soft(2.5)),
                ellipse(x + 80, 560, 60, 22, "#FFF0B8", opacity=0.35))
    return svg


def beach_boardwalk():
    svg = Svg(W, H)
    svg.add(rect(0, 0, W, 520, svg.gradient([(0, "#9ED8F0"), (1, "#DDF3F8")])))
    for x, y, s in ((300, 140, 1.1), (1200, 90, 0.8), (2100, 160, 1.2), (3100, 110, 0.9)):
        svg.add(_cloud(x, y, s, "#FFFFFF"))
    svg.add(circle(3500, 120, 70, "#FFE8A3"), rect(0, 500, W, 140, svg.gradient([(0, "#5FC1D6"), (1, "#87D3DC")])))
    for x in range(0, W, 240):
        svg.add(path(f"M{x},560 q30,-14 60,0 q30,14 60,0", "none", stroke="#FFFFFF", stroke_width=4,
                     stroke_opacity=0.6, stroke_linecap="round"))
    svg.add(rect(0, 630, W, FLOOR_Y - 630, "#F4DEB3"))
    _floor(svg, "#D9A77A", "#C89068", "planks", "#B57D56")
    for x, c in ((500, "#FF8A80"), (1500, "#FFD166"), (2600, "#7FD1AE"), (3400, "#A7B6FF")):
        svg.add(polyline([(x, 740), (x + 20, 470)], "#8E6048", 8),
                path(f"M{x - 180},{500} C{x - 120},{380} {x + 160},{380} {x + 220},{470} Z", c, **_soft()),
                path(f"M{x - 60},{488} C{x - 20},{400} {x + 60},{400} {x + 90},{482} Z", "#FFFFFF", opacity=0.6))
    for x in (1000, 3000):
        svg.add(path(f"M{x},{FLOOR_Y} C{x + 20},600 {x + 10},420 {x + 60},300", "none", **outline("#9C6B48", 26)))
        for a in (-160, -120, -60, -20, 20):
            r = math.radians(a)
            svg.add(path(f"M{x + 60},300 Q{x + 60 + 90 * math.cos(r)},{300 + 90 * math.sin(r) - 40} "
                         f"{x + 60 + 170 * math.cos(r)},{300 + 170 * math.sin(r) + 40}", "none",
                         **outline("#5FAE7A", 22)))
    for x in range(0, W, 200):
        svg.add(rect(x, 700, 14, 60, "#A4714F"))
    svg.add(rect(0, 690, W, 14, "#B98661"))
    return svg


def snowy_square():
    svg = Svg(W, H)
    svg.add(rect(0, 0, W, FLOOR_Y, svg.gradient([(0, "#5A6FA8"), (1, "#A8B8DE")])))
    rnd = random.Random(11)
    houses = ["#E8A39A", "#F2D08A", "#9CC7B5", "#B9A7D9", "#F0B88E"]
    x = 40
    i = 0
    while x < W - 200:
        w = rnd.randint(340, 460)
        h = rnd.randint(300, 420)
        c = houses[i % len(houses)]
        top = FLOOR_Y - h
        svg.add(rect(x, top, w, h, c, **_soft()),
                polygon([(x - 20, top), (x + w / 2, top - 150), (x + w + 20, top)], "#8A6270", **_soft()),
                path(f"M{x - 20},{top} L{x + w / 2},{top - 150} L{x + w + 20},{top} "
                     f"C{x + w},{top + 20} {x + w * 0.7},{top - 10} {x + w / 2},{top + 14} "
                     f"C{x + w * 0.3},{top - 10} {x},{top + 20} {x - 20},{top} Z", "#FFFFFF"))
        for k in range(2):
            wx = x + w * (0.22 + 0.4 * k)
            svg.add(rect(wx, top + 70, 80, 90, "#FFE7A6", rx=6, **_soft(2.5)),
                    polyline([(wx + 40, top + 70), (wx + 40, top + 160)], "#D9A86C", 4))
        svg.add(rect(x + w / 2 - 45, FLOOR_Y - 150, 90, 150, shade(c, 0.7), rx=10))
        x += w + rnd.randint(40, 120)
        i += 1
    for _ in range(160):
        svg.add(circle(rnd.uniform(0, W), rnd.uniform(0, FLOOR_Y), rnd.uniform(2, 6), "#FFFFFF",
                       opacity=round(rnd.uniform(0.4, 0.9), 2)))
    _floor(svg, "#F4F7FC", "#DCE4F2", None, None)
    for k in range(0, W, 300):
        svg.add(ellipse(k + 150, 800, 180, 16, "#FFFFFF", opacity=0.8))
    tree_x = 1920
    for k, (w, y) in enumerate(((260, 520), (200, 420), (140, 330))):
        svg.add(polygon([(tree_x - w, y + 120), (tree_x, y - 40), (tree_x + w, y + 120)], "#5E9C7C", **_soft()))
    svg.add(rect(tree_x - 20, 640, 40, 120, "#7A5A50"), polygon(marks.star_points(tree_x, 290, 34), "#FFD166"))
    for bx, by, c in ((1840, 600, "#FF8A80"), (2010, 590, "#8FD3F4"), (1900, 500, "#FFD166"), (1960, 420, "#FF9EC4")):
        svg.add(circle(bx, by, 13, c))
    return svg


THEMES = [bedroom, school_hall, mall, park_at_dusk, night_market, library, beach_boardwalk, snowy_square]


def make(root):
    return [theme().save(root, f"Sprites/Backgrounds/level_{n}") for n, theme in enumerate(THEMES, start=1)]
