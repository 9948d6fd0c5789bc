"""Pictures of the level screens: the day picture of each level, the task card of each girl type
(with a frameless variant for the result screens), and the success and the two failure pictures."""

from art import girls, icons, lettering, marks
from art.palette import CORAL, INK, MUSTARD, PAPER, TEAL, WHITE, shade
from art.svg import Svg, circle, ellipse, outline, path, polygon, polyline, rect, rotate, group

LINE = outline(INK, 5)
LEVELS = 8


def day(number):
    """A calendar page with the level's number."""
    svg = Svg(240, 240)
    svg.add(rect(22, 34, 200, 196, INK, rx=28, opacity=0.2), rect(16, 26, 200, 196, PAPER, rx=28, **LINE),
            path("M16,84 L16,54 C16,38 28,26 44,26 L188,26 C204,26 216,38 216,54 L216,84 Z", CORAL, **LINE))
    for x in (66, 166):
        svg.add(rect(x - 8, 10, 16, 36, shade(CORAL, 0.7), rx=8, **outline(INK, 4)))
    height = 110
    text = str(number)
    svg.add(lettering.draw(text, 116 - lettering.width(text, height) / 2, 98, height, INK, 18))
    return svg


def _girl(svg, name, x, y, scale):
    look = girls.TYPES[name]
    svg.embed(girls.girl_picture(look, *girls.WALK[0]), f"translate({x} {y}) scale({scale})")


def _badge(svg, name, cx, cy, r):
    look = girls.TYPES[name]
    svg.add(circle(cx, cy + 6, r, INK, opacity=0.2), circle(cx, cy, r, look["dress"], **LINE),
            circle(cx, cy, r - 14, shade(look["dress"], 1.35), **outline(INK, 3)))
    svg.add(marks.MARKS[look["mark"]](cx, cy, r * 0.55, look["mark_fill"], INK, 4))


def task_card(name):
    """The wanted girl: her figure, her mark in a badge and a target, on a card."""
    svg = Svg(720, 480)
    svg.add(rect(24, 34, 680, 430, INK, rx=44, opacity=0.2), rect(16, 20, 680, 430, PAPER, rx=44, **LINE),
            rect(40, 44, 632, 382, svg.gradient([(0, "#FFF0D9"), (1, "#FFE1C2")]), rx=30))
    for i in range(8):
        svg.add(circle(80 + i * 80, 70, 6, [CORAL, MUSTARD, TEAL][i % 3], opacity=0.6))
    svg.add(ellipse(220, 410, 120, 16, INK, opacity=0.15))
    _girl(svg, name, 90, 20, 1.35)
    svg.add(icons.target(500, 190, 120, shade(CORAL, 1.2), INK))
    _badge(svg, name, 500, 190, 78)
    svg.add(marks.check(560, 350, 34, INK, 22), marks.check(560, 350, 34, "#6CC26B", 12))
    return svg


def task_transparent(name):
    svg = Svg(480, 480)
    svg.add(circle(240, 250, 200, shade(girls.TYPES[name]["dress"], 1.55), opacity=0.8),
            ellipse(200, 440, 110, 14, INK, opacity=0.15))
    _girl(svg, name, 70, 40, 1.33)
    _badge(svg, name, 380, 120, 70)
    return svg


def _confetti(svg, pieces):
    colours = [CORAL, MUSTARD, TEAL, "#FF9EC4", "#8FD3F4"]
    for i, (x, y, a) in enumerate(pieces):
        svg.add(group([rect(x - 9, y - 4, 18, 8, colours[i % len(colours)], rx=3)], transform=rotate(a, x, y)))


CONFETTI = [(60, 80, 20), (140, 40, -30), (520, 50, 40), (600, 110, -15), (90, 300, 60), (580, 320, 10),
            (200, 90, 70), (450, 70, -50), (40, 200, 5), (610, 220, 35)]


def success():
    svg = Svg(640, 420)
    _confetti(svg, CONFETTI)
    svg.add(ellipse(320, 392, 150, 16, INK, opacity=0.18))
    gold, dark = "#FFC83D", shade("#FFC83D", 0.75)
    svg.add(rect(240, 330, 160, 56, shade(CORAL, 0.85), rx=12, **LINE), rect(280, 290, 80, 44, dark, **LINE),
            path("M230,110 C150,110 150,220 260,240", "none", **outline(INK, 26)),
            path("M410,110 C490,110 490,220 380,240", "none", **outline(INK, 26)),
            path("M230,110 C150,110 150,220 260,240", "none", **outline(gold, 16)),
            path("M410,110 C490,110 490,220 380,240", "none", **outline(gold, 16)),
            path("M220,90 L420,90 C420,210 380,280 320,290 C260,280 220,210 220,90 Z",
                 svg.gradient([(0, "#FFE07A"), (1, gold)]), **LINE),
            rect(212, 78, 216, 26, shade(gold, 0.9), rx=10, **LINE),
            path("M250,118 C252,170 270,220 300,250", "none", stroke=WHITE, stroke_width=10, stroke_opacity=0.5,
                 stroke_linecap="round"))
    svg.add(marks.star(320, 170, 46, WHITE, INK, 5))
    for x, y, s in ((120, 150, 30), (520, 150, 30), (170, 60, 18), (470, 60, 18)):
        svg.add(marks.star(x, y, s, MUSTARD, INK, 4))
    return svg


def failure_mistakes():
    """The level failed on mistakes: a broken heart between crossed-out marks."""
    svg = Svg(640, 420)
    svg.add(ellipse(320, 392, 150, 16, INK, opacity=0.18))
    svg.add(path(marks.heart_d(300, 205, 150), shade(CORAL, 0.95), **LINE, transform=rotate(-8, 300, 205)))
    svg.add(path(marks.heart_d(340, 205, 150), "#FF8A80", **LINE, transform=rotate(8, 340, 205)))
    svg.add(polygon([(320, 110), (300, 170), (340, 215), (305, 262), (330, 330), (350, 330), (325, 262),
                     (362, 215), (322, 170), (342, 110)], PAPER))
    for x, y in ((100, 120), (540, 120), (110, 320), (530, 320)):
        svg.add(circle(x, y, 40, PAPER, **LINE), marks.cross(x, y, 18, CORAL, 12))
    return svg


def failure_time():
    """The level failed on time: an alarm clock ringing at zero."""
    svg = Svg(640, 420)
    svg.add(ellipse(320, 392, 150, 16, INK, opacity=0.18))
    for side in (-1, 1):
        svg.add(polyline([(320 + side * 150, 90), (320 + side * 190, 60)], INK, 8),
                polyline([(320 + side * 170, 130), (320 + side * 220, 120)], INK, 8),
                polyline([(320 + side * 160, 50), (320 + side * 175, 20)], INK, 8))
        svg.add(polyline([(320 + side * 90, 340), (320 + side * 120, 385)], INK, 14))
    svg.add(circle(230, 90, 44, shade(MUSTARD, 0.8), **LINE), circle(410, 90, 44, shade(MUSTARD, 0.8), **LINE),
            rect(306, 48, 28, 30, shade(MUSTARD, 0.7), rx=6, **LINE),
            circle(320, 220, 150, svg.gradient([(0, "#FFD76B"), (1, MUSTARD)]), **LINE),
            circle(320, 220, 118, WHITE, **outline(INK, 4)))
    for k in range(12):
        svg.add(group([rect(316, 110, 8, 16 if k % 3 else 24, INK, rx=4)], transform=rotate(k * 30, 320, 220)))
    svg.add(polyline([(320, 220), (320, 130)], CORAL, 12), polyline([(320, 220), (320, 160)], INK, 10),
            circle(320, 220, 14, INK))
    return svg


def make(root):
    written = [day(n).save(root, f"Sprites/Pictures/day_{n}") for n in range(1, LEVELS + 1)]
    for name in girls.TYPES:
        written.append(task_card(name).save(root, f"Sprites/Pictures/task_{name}"))
        written.append(task_transparent(name).save(root, f"Sprites/Pictures/task_{name}_transparent"))
    written.append(success().save(root, "Sprites/Pictures/success"))
    written.append(failure_mistakes().save(root, "Sprites/Pictures/failure_mistakes"))
    written.append(failure_time().save(root, "Sprites/Pictures/failure_time"))
    return written
