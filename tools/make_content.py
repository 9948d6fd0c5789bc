#!/usr/bin/env python3
"""Writes the game's content templates: the six UI panels, the levels, the girls, the opened
cabinet, and the advertising front of the first scene.

    python3 tools/make_content.py            # into assets/Resources (and assets/Scenes/Start.json)
    python3 tools/make_content.py --out DIR  # into another resource root (DIR/../Scenes for the scene)

The levels are one table (LEVELS); every panel is built from the same few layout helpers, so the
screens share one look. Pictures and sounds are named by their store paths (see tools/README.md
for their sizes). The output is deterministic: the same bytes on every run.
"""

import json
import os

from resource_root import from_command_line

GIRL_TYPES = ["ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT"]

# The palette of the pictures (tools/art/palette.py), for texts and plain fills.
INK = "#4A3347"
CREAM = "#FFF4E0"
CORAL = "#FF7A6B"
WHITE = "#FFFFFF"
GREEN = "#3FA34D"

UI_LAYER = "UI"

# --------------------------------------------------------------------------------------------
# Levels: one row each. Difficulty rises down the table: more cabinets, less time, fewer
# mistakes allowed, more girls to catch. The limits are tuned with bench/difficulty.py so that
# the human bot wins about 90 % of the first level and about 30 % of the last. Paths are
# (left x, right x, centre y) of a patrol pair; the first path is the highest, so lower girls
# draw in front (sorting order rises per pair).
# --------------------------------------------------------------------------------------------

LEVELS = [
    {"wanted": "ONE", "time": 90, "mistakes": 3, "need": 3, "cabinets": 3,
     "paths": [(-16, 16, -1.3), (-16, 16, -2.3)],
     "dialog": ["第一天上班，先熟悉一下柜子吧！",
                "看清任务卡上的女孩，再按抓捕键哦。",
                "别着急，她走远了还会再回来的。",
                "抓错人可是要扣机会的，小心点～",
                "左右键可以换到别的柜子。"]},
    {"wanted": "TWO", "time": 80, "mistakes": 3, "need": 5, "cabinets": 4,
     "paths": [(-17, 15, -1.3), (-15, 17, -2.3)],
     "dialog": ["礼堂里人好多，眼睛要放亮！",
                "两个人站在一起时，先被抓的是站得靠后的那位。",
                "那个扎着丸子头的女孩，就是她！",
                "柜门关上之前不能再开哦。",
                "今天的任务有点多，加油！"]},
    {"wanted": "THREE", "time": 70, "mistakes": 3, "need": 6, "cabinets": 4,
     "paths": [(-17, 17, -1.2), (-12, 12, -1.75), (-17, 17, -2.3)],
     "dialog": ["商场打折，大家都出来逛街了。",
                "长头发戴发箍的，就是今天的目标。",
                "听说她最喜欢在橱窗前走来走去。",
                "慢一点，看准了再出手！",
                "时间还够，别慌。"]},
    {"wanted": "FOUR", "time": 65, "mistakes": 2, "need": 6, "cabinets": 5,
     "paths": [(-17, 17, -1.2), (-17, 10, -1.75), (-10, 17, -2.3)],
     "dialog": ["傍晚的公园，风有点凉。",
                "短发别着小花的那个女孩，别放过她！",
                "天快黑了，动作要快一点。",
                "她走得很快，提前在柜子边等她。",
                "又抓错了？深呼吸，再来！"]},
    {"wanted": "FIVE", "time": 55, "mistakes": 2, "need": 6, "cabinets": 6,
     "paths": [(-17, 17, -1.2), (-14, 14, -1.75), (-17, 17, -2.3)],
     "dialog": ["夜市好热闹，到处都是香味。",
                "戴圆眼镜、盘着头发的，就是她。",
                "人越多越要沉住气。",
                "机会不多了，每一次都要看准！",
                "快看，她朝这边走过来了！"]},
    {"wanted": "SIX", "time": 50, "mistakes": 2, "need": 8, "cabinets": 6,
     "paths": [(-17, 17, -1.1), (-17, 8, -1.5), (-8, 17, -1.9), (-17, 17, -2.3)],
     "dialog": ["图书馆里要保持安静……",
                "戴贝雷帽的女孩在书架间转来转去。",
                "嘘——轻轻地，别吓跑她。",
                "她好像在找一本书，趁现在！",
                "还差一点点，坚持住！"]},
    {"wanted": "SEVEN", "time": 40, "mistakes": 2, "need": 8, "cabinets": 7,
     "paths": [(-17, 17, -1.1), (-15, 15, -1.5), (-17, 12, -1.9), (-12, 17, -2.3)],
     "dialog": ["海边的木栈道，浪花声真好听。",
                "穿雨衣的女孩？晴天也穿，真奇怪。",
                "只能错两次了，千万小心！",
                "海风太大，柜门要抓紧时间开。",
                "快到最后了，别分心！"]},
    {"wanted": "EIGHT", "time": 38, "mistakes": 2, "need": 8, "cabinets": 8,
     "paths": [(-17, 17, -1.1), (-17, 17, -1.5), (-16, 16, -1.9), (-17, 17, -2.3)],
     "dialog": ["下雪了！广场上的人都在堆雪人。",
                "卷发背书包的女孩，最后一个目标！",
                "这是最后一天，拿出全部本事吧！",
                "雪地路滑，她走得忽快忽慢。",
                "就差一个了，你一定可以！"]},
]

# How the dialog names each girl type (her look on the task card).
GIRL_LOOKS = {
    "ONE": "扎马尾、戴蝴蝶结的女孩", "TWO": "梳两个丸子头的女孩", "THREE": "长发戴发箍的女孩",
    "FOUR": "短发别着小花的女孩", "FIVE": "戴圆眼镜的女孩", "SIX": "戴贝雷帽的女孩",
    "SEVEN": "穿雨衣的女孩", "EIGHT": "卷发背书包的女孩",
}

CABINET_SPAN = 16.0             # cabinets stand between -16 and 16
CABINET_Y = -0.55               # cabinet feet on the floor line at -2.5
CAMERA_SIZE = 5.4               # half the view height: the background's full height


# --------------------------------------------------------------------------------------------
# Template building blocks
# --------------------------------------------------------------------------------------------

def node(name, components=(), children=(), active=True, layer=None, position=None, scale=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if layer:
        n["layer"] = layer
    if position is not None:
        n["position"] = list(position)
    if scale is not None:
        n["scale"] = list(scale)
    n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def comp(cls, **fields):
    c = {"class": cls}
    if fields:
        c["fields"] = fields
    return c


def sprite(path):
    return "Sprites/" + path


# --- UI layout -------------------------------------------------------------------------------

ANCHORS = {
    "top-left": (0, 1), "top": (0.5, 1), "top-right": (1, 1),
    "left": (0, 0.5), "center": (0.5, 0.5), "right": (1, 0.5),
    "bottom-left": (0, 0), "bottom": (0.5, 0), "bottom-right": (1, 0),
}


def place(anchor, size, offset=(0, 0)):
    """A fixed-size rectangle at an anchor of its parent, pivot on the same corner or edge."""
    a = ANCHORS[anchor]
    return comp("engine.RectTransform", anchorMin=list(a), anchorMax=list(a), pivot=list(a),
                sizeDelta=list(size), anchoredPosition=list(offset))


def stretch(left=0, bottom=0, right=0, top=0):
    """Covers the parent, less the margins."""
    return comp("engine.RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                sizeDelta=[-(left + right), -(bottom + top)],
                anchoredPosition=[(left - right) / 2, (bottom - top) / 2])


def band(edge, height, offset=0):
    """Full parent width, fixed height, hugging the top or bottom edge."""
    y = 1 if edge == "top" else 0
    return comp("engine.RectTransform", anchorMin=[0, y], anchorMax=[1, y], pivot=[0.5, y],
                sizeDelta=[0, height], anchoredPosition=[0, offset])


def image(path=None, color=None, raycast=False, preserve=False, cover=False):
    fields = {}
    if path:
        fields["sprite"] = sprite(path)
    if color:
        fields["color"] = color
    if not raycast:
        fields["raycastTarget"] = False
    if preserve:
        fields["preserveAspect"] = True
    if cover:
        fields["cover"] = True
    return comp("engine.Image", **fields)


def text(s, size, color=INK, align="MiddleCenter", overflow=None):
    fields = {"text": s, "fontSize": size, "alignment": align, "color": color}
    if overflow:
        fields["horizontalOverflow"] = overflow
    return comp("engine.Text", **fields)


def ui(name, rect, *components, children=(), active=True):
    return node(name, [rect, *components], children, active=active, layer=UI_LAYER)


def label(s, size, color=WHITE, left=0, right=0):
    return ui("Text", stretch(left=left, right=right), text(s, size, color))


def wide_button(name, picture, caption, anchor, offset=(0, 0), width=420, actions=None):
    """A 480 x 150 picture button (icon on the left) with its caption in the label space."""
    height = width * 150 / 480
    button = comp("engine.Button", onClick=actions) if actions else comp("engine.Button")
    return ui(name, place(anchor, (width, height), offset), image(picture, raycast=True), button,
              children=[label(caption, round(width * 0.105), WHITE, left=width * 150 / 480, right=width * 30 / 480)])


def round_button(name, picture, size, anchor, offset=(0, 0)):
    return ui(name, place(anchor, (size, size), offset), image(picture, raycast=True), comp("engine.Button"))


def panel_root(name, children):
    return ui(name, stretch(), children=children)


def overlay():
    """The dim layer behind a window; it also keeps clicks off what lies below."""
    return ui("Image-Overlay", stretch(), image("UI/overlay", raycast=True))


def window(picture, size, title):
    """A panel picture in the centre with its title in the header band (pixels 36-134 from the
    top in both panel pictures). The code looks widgets up by their path from the panel's root,
    so a window's contents are its siblings, placed from the screen's centre (at_centre)."""
    header_top, header_h = 36, 98
    return ui("Image-Window", place("center", size), image(picture),
              children=[ui("Text-Title", band("top", header_h, -header_top), text(title, round(header_h * 0.55), WHITE))])


def at_centre(size, offset=(0, 0)):
    return place("center", size, offset)


def input_hints(rect_for, tap, keys, size, color=INK):
    """A screen's hint in two forms: for touch ("Text-Hint") and for the keyboard ("Text-HintKeys",
    hidden); the screen shows the one for the input in use."""
    return [ui("Text-Hint", rect_for(), text(tap, size, color)),
            ui("Text-HintKeys", rect_for(), text(keys, size, color), active=False)]


def flourish_group():
    """The canvas group of a widget that fades as it flies; it never takes a press."""
    return comp("engine.CanvasGroup", alpha=1.0, interactable=False, blocksRaycasts=False)


# --------------------------------------------------------------------------------------------
# Panels
# --------------------------------------------------------------------------------------------

def panel_start():
    return panel_root("Panel-Start", [
        ui("Image-Backdrop", stretch(), image(color=CREAM)),
        ui("Image-Background", stretch(), image("UI/start_background", cover=True)),
        ui("Image-Title", place("top", (1300, 520), (0, -30)), image("UI/title_logo", preserve=True)),
        wide_button("Button-StartGame", "UI/button_start", "开始游戏", "bottom", (0, 230), width=480),
        wide_button("Button-ExitGame", "UI/button_exit", "退出游戏", "bottom", (0, 60), width=400),
        *[ui(name, place("bottom-right", (900, 60), (-30, 20)), text(hint, 30, INK, "MiddleRight"), active=shown)
          for name, hint, shown in (("Text-Hint", "点箭头换柜子，看准了再点抓捕键！", True),
                                    ("Text-HintKeys", "←→ 换柜子，空格抓人，回车开始", False))],
    ])


def hud_bar(name, fill, icon, offset, children=()):
    """A labelled slider of the HUD's top row: icon on the left, track 360 wide."""
    return ui(name, place("top-left", (360, 40), offset),
              comp("engine.Slider", value=1.0, color=WHITE,
                   backgroundSprite=sprite("UI/bar_background"), fillSprite=sprite(fill)),
              children=[ui("Image-Icon", place("left", (60, 60), (-70, 0)), image(icon)), *children])


def panel_level():
    reward_text = "Image-Mistake/Text-Mistake"
    watch_ad = ui("Button-WatchAd", place("top-right", (240, 75), (-300, -95)),
                  image("UI/button_watch_ad", raycast=True),
                  comp("engine.Button", onClick=[{"target": "Button-WatchAd", "component": "Reward",
                                                  "method": "RewardMistake", "argument": None}]),
                  comp("Reward", textMistake=reward_text, textRefill="Button-WatchAd/Text-Refill"),
                  children=[label("看广告+3", 24, WHITE, left=75, right=10),
                            # "+3" flying from here into the mistake counter when a refill is granted.
                            ui("Text-Refill", at_centre((160, 70)), flourish_group(),
                               text("+3", 48, GREEN, "MiddleCenter", "Overflow"), active=False)])
    return panel_root("Panel-Level", [
        ui("Image-TopBand", band("top", 170), image("UI/hud_top")),
        ui("Image-DayFrame", place("top-left", (150, 150), (20, -10)), image("UI/day_frame"),
           children=[ui("Image-Day", stretch(13, 13, 13, 13), image("Pictures/day_1"))]),
        hud_bar("Slider-TimeLimit", "UI/bar_time", "UI/icon_clock", (260, -30),
                [ui("Text-TimeLimit", place("right", (120, 50), (130, 0)),
                    text("0s", 34, INK, "MiddleLeft", "Overflow"))]),
        hud_bar("Slider-TaskCompleted", "UI/bar_task", "UI/icon_target", (260, -100),
                [ui("Text-TaskCompleted", place("right", (120, 50), (130, 0)),
                    text("0/0", 34, INK, "MiddleLeft", "Overflow"))]),
        ui("Image-Mistake", place("top-right", (70, 70), (-460, -18)), image("UI/icon_mistake"),
           children=[ui("Text-Mistake", place("right", (130, 60), (140, 0)),
                        text("0/0", 36, INK, "MiddleLeft", "Overflow"))]),
        watch_ad,
        round_button("Button-Task", "UI/button_task", 120, "top-right", (-160, -25)),
        round_button("Button-Pause", "UI/button_pause", 120, "top-right", (-25, -25)),
        ui("Window-Dialog", place("top", (900, 180), (0, -175)), image("UI/dialog_window"),
           children=[ui("Text-Dialog", stretch(40, 30, 40, 25), text("", 34, INK, "MiddleCenter"))]),
        # A dot per cabinet, the current one lit; the code makes the dots after the first.
        ui("Strip-Cabinets", place("bottom", (640, 50), (0, 36)),
           children=[ui("Dot1", at_centre((38, 38)), image("UI/strip_dot"))]),
        # The answers to a judged girl, placed over the cabinet and animated by the code.
        ui("Judgement-Right", at_centre((190, 190)), flourish_group(), active=False,
           children=[ui("Image-Tick", stretch(), image("UI/judgement_right")),
                     ui("Text-PlusOne", place("right", (130, 90), (120, 10)),
                        text("+1", 64, GREEN, "MiddleLeft", "Overflow"))]),
        ui("Judgement-Wrong", at_centre((190, 190)), flourish_group(), active=False,
           children=[ui("Image-Cross", stretch(), image("UI/judgement_wrong"))]),
        round_button("Button-Left", "UI/button_left", 170, "bottom-left", (30, 30)),
        round_button("Button-Right", "UI/button_right", 170, "bottom-left", (230, 30)),
        round_button("Button-Capture", "UI/button_capture", 230, "bottom-right", (-30, 30)),
    ])


def panel_pause():
    return panel_root("Panel-Pause", [
        overlay(),
        window("UI/panel_small", (800, 540), "暂停一下"),
        # Named as the HUD's pause button, so the pause key (escape, p) presses it here and resumes.
        round_button("Button-Pause", "UI/button_close", 84, "center", (330, 183)),
        ui("Text-Body", at_centre((700, 64), (0, 98)), text("休息好了就继续吧～", 34, INK)),
        *input_hints(lambda: at_centre((700, 40), (0, 44)), "点“继续游戏”回到柜子前", "按 Esc 继续", 26),
        wide_button("Button-ContinueGame", "UI/button_resume_wide", "继续游戏", "center", (0, -52), width=380),
        wide_button("Button-BackToStart", "UI/button_home_wide", "返回主页", "center", (0, -178), width=380),
    ])


def panel_task():
    return panel_root("Panel-Task", [
        overlay(),
        window("UI/panel_large", (1000, 720), "今日任务"),
        ui("Text-Goal", at_centre((600, 50), (0, 192)), text("已抓到 0/0", 34, CORAL)),
        ui("Button-SuccessCondition", at_centre((540, 360), (0, -20)),
           image("Pictures/task_ONE", raycast=True), comp("engine.Button")),
        *input_hints(lambda: at_centre((900, 60), (0, -262)), "把卡片上的女孩关进柜子！点卡片开始",
                     "把卡片上的女孩关进柜子！按回车开始", 32),
    ])


def result_panel(name, title, children):
    """A result screen: the wanted girl on the right, the verdict on the left, one button."""
    return panel_root(name, [
        overlay(),
        window("UI/panel_large", (1000, 720), title),
        ui("Image-SuccessCondition", at_centre((340, 340), (230, 20)), image("Pictures/task_ONE_transparent")),
        *children,
    ])


def result_stats(offset):
    """What happened in the level (or, on the all-clear screen, in the whole run), one line each."""
    return ui("Text-Stats", at_centre((440, 190), offset), text("", 34, INK, "MiddleCenter"))


def panel_success():
    return result_panel("Panel-Success", "过关啦！", [
        ui("Image-Trophy", at_centre((300, 197), (-210, 118)), image("Pictures/success", preserve=True)),
        result_stats((-210, -85)),
        wide_button("Button-NextLevel", "UI/button_next_wide", "下一关", "center", (0, -270), width=380),
    ])


def panel_failure():
    def reason(name, picture, caption):
        return ui(name, at_centre((300, 197), (-210, 122)), image(picture, preserve=True), active=False,
                  children=[ui("Text-Reason", place("bottom", (440, 46), (0, -48)), text(caption, 34, CORAL))])
    return result_panel("Panel-Failure", "失败了……", [
        reason("Image-Failure1", "Pictures/failure_mistakes", "抓错太多次啦"),
        reason("Image-Failure2", "Pictures/failure_time", "时间到了"),
        result_stats((-210, -110)),
        wide_button("Button-RestartGame", "UI/button_restart_wide", "再来一次", "center", (0, -270), width=380),
    ])


PANELS = {
    "Panel-Start": panel_start,
    "Panel-Level": panel_level,
    "Panel-Pause": panel_pause,
    "Panel-Task": panel_task,
    "Panel-Success": panel_success,
    "Panel-Failure": panel_failure,
}


# --------------------------------------------------------------------------------------------
# Advertising front (a top-level object of the first scene)
# --------------------------------------------------------------------------------------------

def ad_dialog(name, message, text_name):
    """A dialog of the advertising front; its buttons and text are looked up as direct children."""
    return ui(name, stretch(), active=False, children=[
        overlay(),
        window("UI/panel_small", (800, 540), "小提示"),
        ui(text_name, at_centre((680, 160), (0, 60)), text(message, 36, INK)),
        wide_button("Button_Yes", "UI/button_yes", "好的", "center", (185, -150), width=330),
        wide_button("Button_No", "UI/button_no", "算了", "center", (-185, -150), width=330),
    ])


def ad_front():
    canvas = node("CustomCanvas", [
        comp("engine.Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=200),
        comp("engine.CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1920, 1080],
             screenMatchMode="Expand"),
        comp("engine.GraphicRaycaster"),
    ], [ui("Panel", stretch(), children=[
        ad_dialog("LoopDialog", "休息一下，看个视频吧？", "Text-Body"),
        ad_dialog("RewardDialog", "看视频，多3次出错机会", "Text_Dialog"),
    ])], layer=UI_LAYER)
    return node("AdFront", [comp("AdEmpty")], [canvas])


# --------------------------------------------------------------------------------------------
# Girls and the opened cabinet
# --------------------------------------------------------------------------------------------

WALK_FRAME = 0.15
CAPTURE_TIME = 1.8  # longer than any pull to a cabinet (under 1 s with these layouts)


def girl(kind):
    frames = [{"time": round(i * WALK_FRAME, 3), "value": sprite(f"Girls/{kind}/walk_{i}")} for i in range(4)]
    walk = {"length": round(4 * WALK_FRAME, 3), "loop": True,
            "spriteFrames": [{"path": "", "keys": frames}],
            "localScale": [{"path": "", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}
    captured = {"length": CAPTURE_TIME, "loop": False,
                "spriteFrames": [{"path": "", "keys": [{"time": 0, "value": sprite(f"Girls/{kind}/captured")}]}],
                "localScale": [{"path": "", "keys": [
                    {"time": 0, "value": [1, 1, 1]}, {"time": 0.25, "value": [1.15, 1.15, 1]},
                    {"time": 1.1, "value": [0.05, 0.05, 1]}, {"time": CAPTURE_TIME - 0.01, "value": [0.05, 0.05, 1]},
                    {"time": CAPTURE_TIME, "value": [1, 1, 1]}]}],
                "events": [{"time": CAPTURE_TIME, "function": "Revive"}]}
    return node(kind, [
        comp("Girl", GirlType=kind),
        comp("engine.SpriteRenderer", sprite=sprite(f"Girls/{kind}/walk_0"), sortingOrder=10),
        comp("engine.Animator", defaultState="Walk", states=[
            {"name": "Walk", "clip": walk, "next": ""},
            {"name": "Captured", "clip": captured, "next": "Walk"}]),
        comp("engine.AudioSource", clip="Musics/Walk", volume=0.06, loop=True, playOnAwake=True, spatialBlend=0.0),
    ], active=False)


def open_box():
    opening = [0, 0.07, 0.14, 0.21]
    closing = [0.95, 1.03, 1.11, 1.19]
    keys = [{"time": t, "value": sprite(f"Box/open_{i}")} for i, t in enumerate(opening)]
    keys += [{"time": t, "value": sprite(f"Box/open_{3 - i}")} for i, t in enumerate(closing)]
    keys.append({"time": 1.27, "value": sprite("Box/closed")})
    clip = {"length": 1.3, "loop": False, "spriteFrames": [{"path": "", "keys": keys}],
            "events": [{"time": 1.3, "function": "CloseBox"}]}
    return node("OpenBox", [comp("OpenBox")], [
        node("BoxSp", [
            comp("engine.SpriteRenderer", sprite=sprite("Box/open_0"), sortingOrder=6),
            comp("engine.Animator", defaultState="Open", states=[{"name": "Open", "clip": clip, "next": ""}]),
        ])], active=False)


# --------------------------------------------------------------------------------------------
# Levels
# --------------------------------------------------------------------------------------------

def cabinet_xs(count):
    if count == 1:
        return [0.0]
    step = 2 * CABINET_SPAN / (count - 1)
    return [round(-CABINET_SPAN + i * step, 2) for i in range(count)]


def level(number, row):
    wanted = row["wanted"]
    points = []
    for i, (left, right, y) in enumerate(row["paths"]):
        # Alternate the first end so that paths do not all start on the same side.
        ends = [(left, y), (right, y)] if i % 2 == 0 else [(right, y), (left, y)]
        points += [node(f"TargetPos{2 * i + j}", position=(x, yy, 0)) for j, (x, yy) in enumerate(ends)]
    boxes = [node(f"Box{i + 1}", [comp("Box"), comp("engine.SpriteRenderer", sprite=sprite("Box/closed"), sortingOrder=5)],
                  position=(x, CABINET_Y, 0)) for i, x in enumerate(cabinet_xs(row["cabinets"]))]
    data = {
        "Number": number,
        "SpDay": sprite(f"Pictures/day_{number}"),
        "SpTask": sprite(f"Pictures/task_{wanted}"),
        "SpTaks_Transparent": sprite(f"Pictures/task_{wanted}_transparent"),
        "SuccessCondition": {"TimeLimit": float(row["time"]), "MistakeLimit": row["mistakes"],
                             "NeedGirlCount": row["need"], "NeedGirlType": wanted},
        # The HUD shows progress as a bar only, so one line always tells the count.
        "DialogData": {"_dialogMsgs": [f"今天要抓到{row['need']}个{GIRL_LOOKS[wanted]}！"] + row["dialog"]},
    }
    return node(f"Level_{number}", [
        comp("Level", LevelData=data, _boxRoot="Cabinets", _girlRoot="Girls", _posRoot="Paths", _camera="Camera"),
    ], [
        node("Background", [comp("engine.SpriteRenderer", sprite=sprite(f"Backgrounds/level_{number}"), sortingOrder=-100)]),
        node("Camera", [
            comp("engine.Camera", orthographicSize=CAMERA_SIZE, depth=0.0, clearFlags="SolidColor",
                 backgroundColor=INK, cullingMask=["Default"]),
            comp("engine.AudioListener"),
        ], position=(0, 0, -10)),
        node("Cabinets", children=boxes),
        node("Paths", children=points),
        node("Girls"),
    ])


# --------------------------------------------------------------------------------------------
# Writing
# --------------------------------------------------------------------------------------------

def shown_width(s):
    """Columns a string takes in an editor: CJK characters take two."""
    return sum(2 if ord(c) >= 0x2E80 else 1 for c in s)


def dumps(value, indent=0, width=110):
    """JSON with short values kept on one line, so templates read as trees."""
    flat = json.dumps(value, ensure_ascii=False)
    if shown_width(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dumps(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


HEADER = "// Written by tools/make_content.py; change the tool, not this file.\n"


def write(path, value, comment):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER + "// " + comment + "\n" + dumps(value) + "\n")


def update_scene(path, tree, comment):
    """Replaces (or appends) the top-level object of tree's name in a scene file, keeping the
    other objects and the file's comments."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    comments = [line for line in lines if line.lstrip().startswith("//")]
    if "// " + comment not in comments:
        comments.append("// " + comment)
    body = "\n".join(line for line in lines if not line.lstrip().startswith("//"))
    objects = json.loads(body)
    if isinstance(objects, dict):
        objects = [objects]
    objects = [o for o in objects if o.get("name") != tree["name"]] + [tree]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(comments) + "\n" + dumps(objects) + "\n")


def main():
    root = from_command_line("Writes the game's content templates.")
    for name, build in PANELS.items():
        write(os.path.join(root, "UIPanels", name + ".json"), build(), "UI panel " + name + ".")
    for number, row in enumerate(LEVELS, start=1):
        write(os.path.join(root, "Levels", f"Level_{number}.json"), level(number, row),
              f"Level {number}: catch {row['need']} x {row['wanted']}.")
    for kind in GIRL_TYPES:
        write(os.path.join(root, "Girls", kind + ".json"), girl(kind), "Girl of type " + kind + ".")
    write(os.path.join(root, "Boxs", "OpenBox.json"), open_box(), "The opened-cabinet visual.")
    scene = os.path.join(root, "..", "Scenes", "Start.json")
    if os.path.exists(scene):
        update_scene(scene, ad_front(), "AdFront (the advertising front and its dialogs) is written by tools/make_content.py.")
    else:
        print("no scene file at " + scene + "; the advertising front was not written")


if __name__ == "__main__":
    main()
