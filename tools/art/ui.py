"""Screen pictures: buttons, panels, HUD bars and icons, the title banner and the start screen.

Buttons carry no words (labels are drawn by the UI's text renderer): round buttons hold one icon,
wide buttons hold an icon on the left and leave the rest free for a label.
"""

import math

from art import cabinets, girls, icons, lettering, marks
from art.palette import CORAL, CREAM, GREEN, INK, MUSTARD, PAPER, PLUM, SKY, TEAL, WHITE, shade
from art.svg import Svg, circle, ellipse, outline, path, polygon, rect

LINE = outline(INK, 5)

# name -> (icon, colour)
ROUND_BUTTONS = {
    "button_left": ("left", SKY), "button_right": ("right", SKY), "button_capture": ("capture", CORAL),
    "button_pause": ("pause", MUSTARD), "button_task": ("task", TEAL), "button_home": ("home", SKY),
    "button_resume": ("play", GREEN), "button_restart": ("restart", MUSTARD), "button_next": ("next", GREEN),
    "button_close": ("close", CORAL),
}
ROUND_SIZES = {"button_capture": 240, "button_left": 180, "button_right": 180}

WIDE_BUTTONS = {
    "button_start": ("play", GREEN), "button_exit": ("exit", CORAL), "button_restart_wide": ("restart", MUSTARD),
    "button_next_wide": ("next", GREEN), "button_home_wide": ("home", SKY), "button_resume_wide": ("play", GREEN),
    "button_watch_ad": ("video", PLUM), "button_yes": ("yes", GREEN), "button_no": ("close", CORAL),
}

HUD_ICONS = ["clock", "mistake", "heart", "target", "star"]


def round_button(icon, colour, size):
    svg = Svg(size, size)
    c, r = size / 2, size / 2 - 8
    svg.add(circle(c, c + 6, r - 2, shade(colour, 0.7), **LINE),
            circle(c, c - 2, r - 4, svg.gradient([(0, shade(colour, 1.15)), (1, colour)]), **LINE),
            ellipse(c - r * 0.25, c - r * 0.55, r * 0.42, r * 0.16, WHITE, opacity=0.45))
    svg.add(icons.ICONS[icon](c, c - 2, r * 0.55, WHITE, INK))
    return svg


def wide_button(icon, colour, w=480, h=150):
    svg = Svg(w, h)
    r = (h - 24) / 2
    svg.add(rect(8, 18, w - 16, h - 26, shade(colour, 0.7), rx=r, **LINE),
            rect(8, 8, w - 16, h - 26, svg.gradient([(0, shade(colour, 1.15)), (1, colour)]), rx=r, **LINE),
            rect(40, 18, w - 120, 16, WHITE, rx=8, opacity=0.4),
            circle(8 + r, 8 + r, r - 14, shade(colour, 0.85)))
    svg.add(icons.ICONS[icon](8 + r, 8 + r, r * 0.5, WHITE, INK))
    return svg


def panel(w, h, header):
    """A cream card with a soft shadow and a coloured header band for the panel's title."""
    svg = Svg(w, h)
    svg.add(rect(16, 30, w - 32, h - 40, INK, rx=48, opacity=0.22),
            rect(12, 12, w - 32, h - 40, PAPER, rx=48, **LINE),
            rect(40, 130, w - 88, h - 190, CREAM, rx=30))
    svg.add(path(f"M{60},{36} L{w - 80},{36} C{w - 60},{36} {w - 50},{50} {w - 56},{72} L{w - 70},{120} "
                 f"C{w - 74},{130} {w - 84},{134} {w - 96},{134} L{76},{134} C{64},{134} {54},{130} {50},{120} "
                 f"L{36},{72} C{30},{50} {40},{36} {60},{36} Z", header, **LINE))
    svg.add(rect(90, 52, w - 200, 14, WHITE, rx=7, opacity=0.35))
    for x, y in ((56, h - 76), (w - 76, h - 76)):
        svg.add(marks.star(x, y, 16, MUSTARD, INK, 3))
    return svg


def dialog_window(w=1200, h=240):
    svg = Svg(w, h)
    body = (f"M60,20 L{w - 60},20 C{w - 30},20 {w - 16},40 {w - 16},70 L{w - 16},{h - 90} "
            f"C{w - 16},{h - 60} {w - 30},{h - 40} {w - 60},{h - 40} L170,{h - 40} L110,{h - 8} L120,{h - 40} "
            f"L60,{h - 40} C30,{h - 40} 16,{h - 60} 16,{h - 90} L16,70 C16,40 30,20 60,20 Z")
    svg.add(path(body, INK, opacity=0.2, transform="translate(4 8)"), path(body, PAPER, **LINE))
    for i in range(3):
        svg.add(circle(w - 120 + i * 30, h - 72, 7, shade(CORAL, 1.2)))
    return svg


def bar(kind, w=640, h=56):
    svg = Svg(w, h)
    r = (h - 8) / 2
    if kind == "background":
        svg.add(rect(4, 4, w - 8, h - 8, "#5B4358", rx=r, opacity=0.55, **outline(INK, 4)),
                rect(14, h / 2 + 4, w - 28, 8, INK, rx=4, opacity=0.25))
    else:
        start, end = {"time": ("#FFE066", "#FF9F43"), "task": ("#A8E6A1", "#3FB8AF"),
                      "mistake": ("#FFB3C1", "#FF6B81")}[kind]
        svg.add(rect(4, 4, w - 8, h - 8, svg.gradient([(0, start), (1, end)], 0, 0, 1, 0), rx=r, **outline(INK, 4)),
                rect(18, 12, w - 36, 10, WHITE, rx=5, opacity=0.5))
    return svg


def hud_icon(name, size=96):
    svg = Svg(size, size)
    colour = {"clock": MUSTARD, "mistake": CORAL, "heart": "#FF6B81", "target": "#FF8A65", "star": MUSTARD}[name]
    svg.add(icons.ICONS[name](size / 2, size / 2, size * 0.42, colour, INK))
    return svg


def title_banner(w=1400, h=360):
    """A ribbon with folded ends; the title is written over its middle by the text renderer."""
    svg = Svg(w, h)
    band_top, band_bottom = 110, 290
    ribbon = shade(CORAL, 0.85)
    for side in (1, -1):
        x0 = 0 if side == 1 else w
        svg.add(polygon([(x0 + side * 20, band_top + 40), (x0 + side * 200, band_top + 40),
                         (x0 + side * 200, band_bottom + 40), (x0 + side * 20, band_bottom + 40),
                         (x0 + side * 90, (band_top + band_bottom) / 2 + 40)], ribbon, **LINE))
        svg.add(polygon([(x0 + side * 200, band_bottom + 40), (x0 + side * 150, band_bottom),
                         (x0 + side * 200, band_bottom)], shade(CORAL, 0.55), **LINE))
    body = (f"M150,{band_top} C500,{band_top - 50} {w - 500},{band_top - 50} {w - 150},{band_top} "
            f"L{w - 150},{band_bottom} C{w - 500},{band_bottom - 50} 500,{band_bottom - 50} 150,{band_bottom} Z")
    svg.add(path(body, svg.gradient([(0, shade(CORAL, 1.15)), (1, CORAL)]), **LINE))
    svg.add(path(f"M190,{band_top + 22} C520,{band_top - 22} {w - 520},{band_top - 22} {w - 190},{band_top + 22}",
                 "none", stroke=WHITE, stroke_width=6, stroke_opacity=0.5, stroke_dasharray="18 14",
                 stroke_linecap="round"))
    svg.add(path(f"M190,{band_bottom - 22} C520,{band_bottom - 66} {w - 520},{band_bottom - 66} "
                 f"{w - 190},{band_bottom - 22}", "none", stroke=WHITE, stroke_width=6, stroke_opacity=0.5,
                 stroke_dasharray="18 14", stroke_linecap="round"))
    svg.add(marks.heart(w / 2, 50, 34, "#FF8FA3", INK, 5))
    for x, y, s in ((w / 2 - 110, 62, 20), (w / 2 + 110, 62, 20), (w / 2 - 190, 80, 13), (w / 2 + 190, 80, 13)):
        svg.add(marks.star(x, y, s, MUSTARD, INK, 4))
    return svg


def title_logo(w=1400, h=560):
    """The game's name in playful letters over the ribbon, with a heart and stars."""
    svg = Svg(w, h)
    svg.embed(title_banner(w, 360), "translate(0 215)")
    svg.add(lettering.playful("CABINET", w / 2, 40, 170, [CORAL, MUSTARD, TEAL, "#FF9EC4", SKY, GREEN, PLUM],
                              INK, 34))
    svg.add(lettering.playful("CATCH", w / 2, 346, 130, [WHITE], INK, 28))
    for x, y, s in ((90, 90, 34), (w - 90, 90, 34), (150, 210, 20), (w - 150, 210, 20)):
        svg.add(marks.star(x, y, s, MUSTARD, INK, 5))
    return svg


def loading_spinner(size=160):
    """Eight dots on a ring, growing around it; the UI turns the picture while a scene loads."""
    svg = Svg(size, size)
    c = size / 2
    for k in range(8):
        a = math.radians(k * 45 - 90)
        svg.add(circle(c + size * 0.36 * math.cos(a), c + size * 0.36 * math.sin(a), size * (0.05 + 0.01 * k),
                       [CORAL, MUSTARD, TEAL, SKY][k % 4], **outline(INK, 3)))
    return svg


def start_background(w, h):
    """The start screen: a warm room with a row of cabinets and girls strolling past."""
    svg = Svg(w, h)
    floor = int(h * 0.72)
    svg.add(rect(0, 0, w, floor, svg.gradient([(0, "#FFE3C8"), (1, "#FBC8B5")])))
    for x in range(0, w, 90):
        svg.add(rect(x, 0, 36, floor, "#FFEBD8", opacity=0.6))
    svg.add(rect(0, floor, w, h - floor, svg.gradient([(0, "#E8B890"), (1, "#D29A70")])),
            rect(0, floor - 8, w, 16, shade("#E8B890", 0.8)))
    for i in range(12):
        svg.add(circle(w * (i + 0.5) / 12, h * 0.08 + (i % 2) * 24, 12,
                       [CORAL, MUSTARD, TEAL, "#FF9EC4"][i % 4], opacity=0.8))
    count = max(3, w // 440)
    step = w / count
    box = cabinets.picture(0)
    scale = h * 0.34 / cabinets.H
    for i in range(count):
        x = step * (i + 0.5) - cabinets.W * scale / 2
        svg.embed(box, f"translate({x:.1f} {floor - cabinets.H * scale * 0.97:.1f}) scale({scale:.3f})")
    names = list(girls.TYPES)
    gscale = h * 0.28 / girls.H
    walkers = max(4, count + 1)
    for i in range(walkers):
        look = girls.TYPES[names[(i * 3) % len(names)]]
        frame = girls.WALK[i % len(girls.WALK)]
        pic = girls.girl_picture(look, *frame)
        x = (w - girls.W * gscale) * i / (walkers - 1)
        y = floor + (h - floor) * (0.15 + 0.35 * (i % 2)) - girls.H * gscale
        flip = f" translate({girls.W} 0) scale(-1 1)" if i % 2 else ""
        svg.embed(pic, f"translate({x:.1f} {y:.1f}) scale({gscale:.3f}){flip}")
    return svg


def strip_dot(size=48):
    """One dot of the HUD's cabinet strip: white with an ink ring, so a tint colours it."""
    svg = Svg(size, size)
    svg.add(circle(size / 2, size / 2, size / 2 - 4, WHITE, **outline(INK, 4)))
    return svg


def judgement(right, size=200):
    """The answer to a judged girl: a green tick in a round badge, or a red cross."""
    svg = Svg(size, size)
    c, r = size / 2, size / 2 - 8
    svg.add(circle(c + 4, c + 6, r, INK, opacity=0.2), circle(c, c, r, GREEN if right else CORAL, **LINE))
    if right:
        svg.add(icons.yes(c, c, r * 0.62, WHITE, INK))
    else:
        svg.add(icons.close(c, c, r * 0.55, WHITE, INK))
    return svg


def make(root):
    written = []
    for name, (icon, colour) in ROUND_BUTTONS.items():
        written.append(round_button(icon, colour, ROUND_SIZES.get(name, 150)).save(root, f"Sprites/UI/{name}"))
    for name, (icon, colour) in WIDE_BUTTONS.items():
        written.append(wide_button(icon, colour).save(root, f"Sprites/UI/{name}"))
    written.append(panel(1000, 720, CORAL).save(root, "Sprites/UI/panel_large"))
    written.append(panel(800, 540, TEAL).save(root, "Sprites/UI/panel_small"))
    written.append(dialog_window().save(root, "Sprites/UI/dialog_window"))
    overlay = Svg(64, 64)
    overlay.add(rect(0, 0, 64, 64, "#2E1F33", opacity=0.55))
    written.append(overlay.save(root, "Sprites/UI/overlay"))
    frame = Svg(300, 300)
    frame.add(rect(14, 22, 272, 272, INK, rx=48, opacity=0.2), rect(10, 10, 272, 272, MUSTARD, rx=48, **LINE),
              rect(26, 26, 240, 240, PAPER, rx=34, **outline(INK, 4)))
    frame.add(marks.star(146, 14, 18, CORAL, INK, 4))
    written.append(frame.save(root, "Sprites/UI/day_frame"))
    hud = Svg(1920, 170)
    hud.add(path("M0,0 L1920,0 L1920,120 C1920,150 1900,160 1870,160 L50,160 C20,160 0,150 0,120 Z",
                 PAPER, opacity=0.75), rect(0, 150, 1920, 6, INK, opacity=0.12))
    written.append(hud.save(root, "Sprites/UI/hud_top"))
    for kind in ("background", "time", "task", "mistake"):
        written.append(bar(kind).save(root, f"Sprites/UI/bar_{kind}"))
    for name in HUD_ICONS:
        written.append(hud_icon(name).save(root, f"Sprites/UI/icon_{name}"))
    written.append(title_banner().save(root, "Sprites/UI/title_banner"))
    written.append(title_logo().save(root, "Sprites/UI/title_logo"))
    written.append(loading_spinner().save(root, "Sprites/UI/loading_spinner"))
    written.append(strip_dot().save(root, "Sprites/UI/strip_dot"))
    written.append(judgement(True).save(root, "Sprites/UI/judgement_right"))
    written.append(judgement(False).save(root, "Sprites/UI/judgement_wrong"))
    written.append(start_background(1920, 1080).save(root, "Sprites/UI/start_background"))
    written.append(start_background(1080, 1920).save(root, "Sprites/UI/start_background_portrait"))
    return written
