"""The eight girl types: walking frames and a captured pose, 200 x 300 pixels, facing right.

Every type differs in three ways at once, so that she reads even for a colour-blind player:
her silhouette (hair style, dress cut, accessory), the big mark printed on her dress, and her
colours. The engine mirrors the pictures for walking left.
"""

from art import marks
from art.palette import BLUSH, INK, WHITE, shade
from art.svg import Svg, circle, ellipse, group, outline, path, polyline, rect, rotate

W, H = 200, 300
LINE = outline(INK, 3)

HEAD = (104, 80, 44)             # centre x, centre y, radius
HIP_Y = 214
LEG_LEN = 62
SHOULDER_Y = 138
BACK_SHOULDER_X, FRONT_SHOULDER_X = 86, 123
MARK_AT = (100, 200)

# type name -> look: mark and its fill, dress, hair, skin, hair style, dress cut, accent and shoe colours.
TYPES = {
    "ONE": dict(mark="star", dress="#FF6B6B", mark_fill="#FFE66D", hair="#6B3E26",
                skin="#FFD8B8", style="ponytail", cut="aline", accent="#FFE66D", shoes="#7A3B52"),
    "TWO": dict(mark="heart", dress="#FF9EC7", mark_fill="#E8457A", hair="#2E2A3A",
                skin="#F2C29B", style="buns", cut="bell", accent="#E8457A", shoes="#E8457A"),
    "THREE": dict(mark="moon", dress="#6C63C7", mark_fill="#FFE9A8", hair="#1F2A44",
                  skin="#FFE0C7", style="long", cut="gown", accent="#FFE9A8", shoes="#3B3470"),
    "FOUR": dict(mark="flower", dress="#FFC247", mark_fill="#FF8FB1", hair="#C8553D",
                 skin="#FFD8B8", style="bob", cut="pleated", accent="#FF8FB1", shoes="#B4533A"),
    "FIVE": dict(mark="diamond", dress="#2EC4B6", mark_fill="#E6FBFF", hair="#4B2E1E",
                 skin="#D9A27A", style="topbun", cut="tunic", accent="#E6FBFF", shoes="#1E6F68"),
    "SIX": dict(mark="note", dress="#FF9F43", mark_fill="#FFFFFF", hair="#8B5A2B",
                skin="#F2C29B", style="beret", cut="pinafore", accent="#D1495B", shoes="#6B3E26"),
    "SEVEN": dict(mark="drop", dress="#4A90E2", mark_fill="#FFFFFF", hair="#F2C14E",
                  skin="#FFE0C7", style="hood", cut="raincoat", accent="#FFD23F", shoes="#FFD23F"),
    "EIGHT": dict(mark="leaf", dress="#8BD46E", mark_fill="#2E8B57", hair="#2E2A3A",
                  skin="#A86F4C", style="curly", cut="romper", accent="#E07A3F", shoes="#E07A3F"),
}

# (back leg angle, front leg angle, arm swing, vertical bob) for each walking frame.
WALK = [(22, -22, 20, 0), (6, -4, 5, -5), (-22, 22, -20, 0), (-4, 6, -5, -5)]


def _limb(x, y, length, width, colour, angle, end):
    """A rounded limb hanging from (x, y), turned by angle degrees (positive swings it back)."""
    shapes = [rect(x - width / 2, y - width / 2, width, length + width / 2, colour, rx=width / 2, **LINE)]
    shapes += end
    return group(shapes, transform=rotate(angle, x, y))


def _leg(x, look, angle, back, tall_boot=False):
    skin = shade(look["skin"], 0.88) if back else look["skin"]
    shoe = shade(look["shoes"], 0.85) if back else look["shoes"]
    foot_y = HIP_Y + LEG_LEN
    end = []
    if tall_boot:
        end.append(rect(x - 9, foot_y - 26, 18, 28, shoe, rx=6, **LINE))
    end.append(ellipse(x + 6, foot_y + 2, 13, 8, shoe, **LINE))
    return _limb(x, HIP_Y, LEG_LEN, 14, skin, angle, end)


def _arm(x, look, angle, back, sleeve=None):
    skin = shade(look["skin"], 0.88) if back else look["skin"]
    length = 50
    end = [circle(x, SHOULDER_Y + length + 2, 8.5, skin, **LINE)]
    if sleeve:
        end.insert(0, rect(x - 9, SHOULDER_Y - 8, 18, 26, sleeve, rx=8, **LINE))
    return _limb(x, SHOULDER_Y, length, 13, skin, angle, end)


# ---- dress cuts: each returns the shapes of the body and the sleeve colour of the arms ----

def _cut_aline(look):
    d = look["dress"]
    body = path("M84,130 C92,126 116,126 124,130 L126,166 L146,236 C120,244 88,244 62,236 L82,166 Z", d, **LINE)
    collar = path("M92,129 L104,142 L116,129 Z", WHITE, **LINE)
    hem = path("M64,228 C90,236 118,236 144,228 L146,236 C120,244 88,244 62,236 Z", shade(d, 0.85))
    return [body, hem, collar], d


def _cut_bell(look):
    d = look["dress"]
    bodice = path("M86,130 C94,126 114,126 122,130 L124,168 L84,168 Z", d, **LINE)
    skirt = path("M84,164 L124,164 C150,176 160,206 152,226 C144,234 136,226 128,232 C120,240 112,230 104,236 "
                 "C96,230 88,240 80,232 C72,226 64,234 56,226 C48,206 58,176 84,164 Z", d, **LINE)
    frill = path("M56,222 C64,230 72,224 80,228 C88,236 96,226 104,232 C112,226 120,236 128,228 "
                 "C136,224 144,230 152,222", "none", stroke=shade(d, 1.45), stroke_width=4, stroke_linecap="round")
    bow = [ellipse(104, 166, 14, 5, look["accent"], **LINE)]
    return [bodice, skirt, frill] + bow, shade(d, 1.15)


def _cut_gown(look):
    d = look["dress"]
    body = path("M86,130 C94,126 114,126 122,130 L124,164 C132,200 146,250 152,276 C120,284 88,284 56,276 "
                "C62,250 76,200 84,164 Z", d, **LINE)
    sash = path("M83,160 L125,160 L126,172 L82,172 Z", look["accent"], **LINE)
    sparkle = [circle(80, 240, 2.5, look["accent"]), circle(130, 254, 2.5, look["accent"]),
               circle(118, 222, 2, look["accent"])]
    return [body, sash] + sparkle, d


def _cut_pleated(look):
    d = look["dress"]
    blouse = path("M86,130 C94,126 114,126 122,130 L124,170 L84,170 Z", WHITE, **LINE)
    skirt = path("M84,166 L124,166 L150,218 C120,228 88,228 58,218 Z", d, **LINE)
    pleats = [polyline([(x0, 170), (x1, 222)], shade(d, 0.8), 2.5) for x0, x1 in ((94, 80), (104, 104), (114, 128))]
    tie = path("M100,132 L108,132 L110,150 L104,156 L98,150 Z", look["accent"], **LINE)
    return [blouse, skirt] + pleats + [tie], WHITE


def _cut_tunic(look):
    d = look["dress"]
    body = path("M84,130 C92,126 116,126 124,130 L128,230 C110,236 98,236 80,230 Z", d, **LINE)
    belt = rect(81, 164, 46, 9, shade(d, 0.65), **LINE)
    collar = path("M90,129 C96,140 112,140 118,129 Z", look["accent"], **LINE)
    side = path("M80,222 C98,229 110,229 128,222 L128,230 C110,236 98,236 80,230 Z", shade(d, 0.82))
    return [body, side, belt, collar], d


def _cut_pinafore(look):
    d = look["dress"]
    shirt = path("M86,130 C94,126 114,126 122,130 L124,172 L84,172 Z", "#FFF6EA", **LINE)
    dress = path("M90,150 L118,150 L122,168 L140,226 C116,234 92,234 68,226 L86,168 Z", d, **LINE)
    straps = [polyline([(90, 151), (88, 131)], d, 6), polyline([(118, 151), (120, 131)], d, 6)]
    buttons = [circle(91, 153, 3, INK), circle(117, 153, 3, INK)]
    return [shirt, dress] + straps + buttons, "#FFF6EA"


def _cut_raincoat(look):
    d = look["dress"]
    coat = path("M82,128 C92,124 116,124 126,128 L140,234 C116,242 92,242 68,234 Z", d, **LINE)
    seam = polyline([(104, 132), (104, 238)], shade(d, 0.75), 2.5)
    toggles = [rect(98, y, 12, 5, look["accent"], rx=2.5, **LINE) for y in (146, 166)]
    pocket = path("M70,206 L86,206 L86,218 C80,222 74,222 70,218 Z", shade(d, 0.85), **LINE)
    return [coat, seam, pocket] + toggles, d


def _cut_romper(look):
    d = look["dress"]
    shirt = path("M86,130 C94,126 114,126 122,130 L124,176 L84,176 Z", "#FFF1D6", **LINE)
    stripes = [polyline([(86, y), (122, y)], "#F4A261", 3) for y in (140, 150)]
    romper = path("M86,154 L122,154 L128,214 L108,214 L104,200 L100,214 L80,214 Z", d, **LINE)
    straps = [polyline([(89, 155), (90, 131)], d, 6), polyline([(119, 155), (118, 131)], d, 6)]
    return [shirt] + stripes + [romper] + straps, "#FFF1D6"


CUTS = {"aline": _cut_aline, "bell": _cut_bell, "gown": _cut_gown, "pleated": _cut_pleated,
        "tunic": _cut_tunic, "pinafore": _cut_pinafore, "raincoat": _cut_raincoat, "romper": _cut_romper}


# ---- hair styles: (shapes behind the head, shapes in front of it) ----

FRINGE = ("M58,88 C50,44 86,28 108,30 C134,31 152,48 150,74 C140,62 128,54 116,54 C112,64 98,66 90,60 "
          "C84,72 74,76 68,100 Z")


def _hair_ponytail(look):
    h = look["hair"]
    back = [path("M66,52 C34,56 22,100 30,150 C34,170 44,178 48,172 C42,140 48,100 70,70 Z", h, **LINE),
            circle(100, 76, 47, h, **LINE)]
    bow = [path("M64,50 L44,36 L46,64 Z", look["accent"], **LINE),
           path("M64,50 L84,34 L84,62 Z", look["accent"], **LINE),
           circle(64, 50, 6, shade(look["accent"], 0.85), **LINE)]
    return back, [path(FRINGE, h, **LINE)] + bow


def _hair_buns(look):
    h = look["hair"]
    back = [circle(72, 40, 19, h, **LINE), circle(132, 36, 19, h, **LINE), circle(100, 78, 47, h, **LINE),
            path("M60,96 C56,120 60,134 70,138 C72,124 70,110 72,98 Z", h, **LINE)]
    clips = marks.heart(88, 30, 8, look["accent"], INK, 2.5) + marks.heart(118, 26, 8, look["accent"], INK, 2.5)
    return back, [path(FRINGE, h, **LINE)] + clips


def _hair_long(look):
    h = look["hair"]
    back = [path("M58,70 C50,120 52,180 60,214 C80,222 100,220 112,212 C118,170 130,110 120,60 Z", h, **LINE),
            circle(100, 78, 47, h, **LINE)]
    band = path("M60,60 C76,34 124,26 146,54", "none", stroke=look["accent"], stroke_width=7, stroke_linecap="round")
    return back, [path(FRINGE, h, **LINE), band]


def _hair_bob(look):
    h = look["hair"]
    back = [path("M54,78 C50,40 80,26 104,28 C132,28 156,46 154,84 C154,104 150,118 142,124 L64,126 "
                 "C56,118 54,100 54,78 Z", h, **LINE)]
    front = [path(FRINGE, h, **LINE)] + marks.flower(140, 40, 13, look["accent"], INK, "#FFD75E", 2.5)
    return back, front


def _hair_topbun(look):
    h = look["hair"]
    back = [circle(96, 26, 21, h, **LINE), circle(100, 78, 47, h, **LINE)]
    front = [path(FRINGE, h, **LINE), rect(84, 36, 26, 7, look["accent"], rx=3.5, **LINE)]
    return back, front


def _hair_beret(look):
    h = look["hair"]
    back = [path("M52,80 C44,110 50,140 62,150 C70,140 64,128 72,120 C66,104 70,90 70,80 Z", h, **LINE),
            circle(100, 78, 47, h, **LINE)]
    beret = [path("M52,48 C60,20 120,10 152,36 C156,44 150,50 140,48 C116,40 80,42 58,56 C52,58 50,54 52,48 Z",
                  look["accent"], **LINE), circle(104, 18, 5, look["accent"], **LINE)]
    return back, [path(FRINGE, h, **LINE)] + beret


def _hair_hood(look):
    d = look["dress"]
    back = [path("M50,86 C44,40 80,20 106,22 C140,22 162,46 158,90 C156,112 148,126 138,132 L70,132 "
                 "C56,122 52,104 50,86 Z", d, **LINE)]
    rim = path("M60,96 C56,56 82,38 106,38 C132,38 150,56 148,84", "none", stroke=shade(d, 0.75),
               stroke_width=7, stroke_linecap="round")
    fringe = path("M66,80 C70,56 92,46 110,48 C128,49 142,58 146,72 C134,66 124,62 114,62 C108,70 96,70 90,66 "
                  "C84,74 76,78 72,90 Z", look["hair"], **LINE)
    return back, [fringe, rim]


def _hair_curly(look):
    h = look["hair"]
    puffs = [(62, 60), (70, 36), (94, 24), (120, 26), (142, 40), (150, 62), (56, 86), (64, 108), (80, 54)]
    back = [circle(x, y, 20, h, **LINE) for x, y in puffs] + [circle(100, 70, 44, h)]
    band = path("M62,58 C80,36 124,30 148,50", "none", stroke=look["accent"], stroke_width=7, stroke_linecap="round")
    front = [path("M66,74 C70,46 96,36 116,40 C134,42 146,52 148,66 C136,60 126,58 118,60 C110,66 96,66 88,62 "
                  "C80,66 72,70 70,84 Z", h, **LINE), band]
    return back, front


STYLES = {"ponytail": _hair_ponytail, "buns": _hair_buns, "long": _hair_long, "bob": _hair_bob,
          "topbun": _hair_topbun, "beret": _hair_beret, "hood": _hair_hood, "curly": _hair_curly}


def _backpack(look):
    return [rect(58, 136, 28, 56, look["accent"], rx=10, **LINE), rect(60, 166, 22, 16, shade(look["accent"], 0.85),
                                                                      rx=5, **LINE)]


def _face(look, captured):
    cx, cy, r = HEAD
    skin = look["skin"]
    shapes = [circle(cx, cy, r, skin, **LINE), circle(80, 88, 8, skin, **LINE)]
    if captured:
        # Squeezed-shut eyes and an open mouth: surprise.
        shapes += [polyline([(114, 80), (121, 85), (114, 90)], INK, 3.5),
                   polyline([(143, 80), (136, 85), (143, 90)], INK, 3.5),
                   ellipse(130, 104, 7, 8, "#B0413E", **outline(INK, 2.5))]
    else:
        for ex in (120, 140):
            shapes += [ellipse(ex, 86, 4.5, 6.5, INK), circle(ex + 1.5, 83.5, 1.8, WHITE)]
        shapes.append(path("M122,101 C127,107 135,107 140,101", "none", **outline(INK, 3)))
    shapes += [ellipse(113, 98, 6, 3.5, BLUSH, opacity=0.7), ellipse(146, 97, 4, 3, BLUSH, opacity=0.7)]
    if look["style"] == "topbun":
        glasses = dict(fill="none", **outline(INK, 2.5))
        shapes += [circle(120, 86, 10, **glasses), circle(141, 86, 9, **glasses),
                   polyline([(130, 85), (132, 85)], INK, 2.5), polyline([(110, 84), (84, 80)], INK, 2.5)]
    return shapes


def girl_picture(look, back_leg, front_leg, arm, bob, captured=False):
    svg = Svg(W, H)
    svg.add(ellipse(100, 290, 46, 7, INK, opacity=0.18))
    hair_back, hair_front = STYLES[look["style"]](look)
    body, sleeve = CUTS[look["cut"]](look)
    boots = look["cut"] == "raincoat"
    mark = marks.MARKS[look["mark"]]
    mark_x, mark_y, mark_size = (102, 180, 18) if look["cut"] == "romper" else (*MARK_AT, 21)
    mark_shapes = mark(mark_x, mark_y, mark_size, look["mark_fill"], INK, 3)
    figure = []
    figure += hair_back
    if look["cut"] == "romper":
        figure += _backpack(look)
    figure.append(_arm(BACK_SHOULDER_X, look, -arm if not captured else 120, True, sleeve))
    figure.append(_leg(94, look, back_leg, True, boots))
    figure.append(_leg(112, look, front_leg, False, boots))
    figure += body
    figure += mark_shapes
    figure.append(_arm(FRONT_SHOULDER_X, look, arm if not captured else -125, False, sleeve))
    figure += _face(look, captured)
    figure += hair_front
    if captured:
        figure = [group(figure, transform=f"translate(0 -6) {rotate(-8, 100, 200)}")]
        sparkle = look["mark_fill"] if look["mark_fill"] != WHITE else "#FFE66D"
        figure += marks.star(170, 60, 11, sparkle, INK, 2.5) + marks.star(22, 160, 8, sparkle, INK, 2.5)
        figure += marks.star(172, 170, 7, sparkle, INK, 2.5)
        figure += [path(f"M{x},{y} C{x + 14},{y - 4} {x + 24},{y + 4} {x + 36},{y}", "none",
                        **outline(shade(INK, 1.5), 4)) for x, y in ((6, 200), (14, 226), (4, 250))]
        svg.add(figure)
    else:
        svg.add(group(figure, transform=f"translate(0 {bob})") if bob else figure)
    return svg


def make(root):
    """Writes every girl's frames; returns the relative paths written."""
    written = []
    for name, look in TYPES.items():
        folder = f"Sprites/Girls/{name}"
        for i, (back_leg, front_leg, arm, bob) in enumerate(WALK):
            written.append(girl_picture(look, back_leg, front_leg, arm, bob).save(root, f"{folder}/walk_{i}"))
        written.append(girl_picture(look, -30, 30, 0, 0, captured=True).save(root, f"{folder}/captured"))
    return written
