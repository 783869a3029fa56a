#!/usr/bin/env python3
"""Writes the main game's HUD: its sprites under assets/sprites/HUD/ and the panel template
assets/templates/UI/MainPanel.json (BaseMonoManager.Panel.MainPanel with every widget).

The layout is for a phone in landscape on a canvas that scales with the screen (1280x720
reference): status bars top left, the crime board top centre, coins and settings top right,
the attack button with the skill arc and grab/throw bottom right, leaving the lower left to the
joystick. The buttons keep the positions in btnCtrls that the panel's code addresses.
Run it again after a change: `python3 tools/make-hud.py`.
"""

import importlib.util
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_sprites", os.path.join(HERE, "make-sprites.py"))
sp = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sp)
TEMPLATE = os.path.join(HERE, "..", "assets", "templates", "UI", "MainPanel.json")

PANEL_TYPE = "BaseMonoManager.Panel.MainPanel"
WHITE = sp.WHITE
DARK = sp.DARK


# --- sprites ---

def round_button(rim, face, glint=True):
    layers = [(sp.circle(64, 66, 62), (0, 0, 0, 110)), (sp.circle(64, 64, 60), rim), (sp.circle(64, 64, 53), face)]
    if glint:
        layers.append((sp.box(30, 16, 98, 44, 14), (255, 255, 255, 45)))
    layers.append((sp.ring(64, 64, 56, 3), (255, 255, 255, 120)))
    return layers


def fist128():
    return [(sp.box(38, 44, 90, 92, 11), WHITE), (sp.box(30, 58, 46, 84, 7), WHITE)] + [
        (sp.segment(46 + 13 * i, 44, 46 + 13 * i, 60, 3), DARK) for i in range(4)] + [
        (sp.segment(20, 30, 30, 40, 4), WHITE), (sp.segment(64, 14, 64, 28, 4), WHITE), (sp.segment(108, 30, 98, 40, 4), WHITE)]


def hand128():
    palm = sp.box(40, 56, 88, 100, 12)
    fingers = [sp.box(40 + 12 * i, 28 + (4 if i in (0, 3) else 0), 50 + 12 * i, 66, 5) for i in range(4)]
    thumb = sp.segment(36, 86, 22, 62, 10)
    return [(palm, WHITE)] + [(f, WHITE) for f in fingers] + [(thumb, WHITE)]


def throw128():
    return [(sp.segment(30, 98, 86, 42, 11), WHITE), (sp.polygon([(104, 24), (70, 32), (96, 58)]), WHITE),
            (sp.box(18, 86, 46, 110, 5), WHITE)]


def gear(cx, cy, r, teeth=8):
    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        wave = 0.5 + 0.5 * math.cos(a * teeth)
        outer = r * (0.78 + 0.22 * (1.0 if wave > 0.5 else 0.0))
        return math.hypot(x - cx, y - cy) - outer
    return d


def settings64():
    return [(sp.circle(32, 33, 31), (0, 0, 0, 110)), (sp.circle(32, 32, 30), (40, 48, 72, 235)),
            (gear(32, 32, 21), (230, 232, 240, 255)), (sp.circle(32, 32, 8), (40, 48, 72, 255))]


def video_clear64():
    tv = sp.box(8, 14, 56, 50, 7)
    return [(sp.box(4, 10, 60, 56, 10), (0, 0, 0, 120)), (tv, (250, 210, 60, 255)), (sp.box(12, 18, 52, 46, 5), (60, 30, 10, 255)),
            (sp.polygon([(26, 22), (26, 42), (42, 32)]), (250, 210, 60, 255)), (sp.segment(24, 56, 40, 56, 4), (250, 210, 60, 255))]


def star48():
    return [(sp.star(24, 25, 22, 10), (30, 24, 10, 255)), (sp.star(24, 25, 18, 8), (255, 215, 60, 255))]


def plate64():
    return [(sp.box(0, 0, 64, 64, 18), (10, 14, 26, 170)), (sp.box(2, 2, 62, 62, 16), (26, 34, 58, 150))]


def bar_frame32():
    return [(sp.box(0, 0, 32, 16, 7), (230, 230, 240, 230)), (sp.box(2, 2, 30, 14, 5), (14, 16, 24, 240))]


def skill_ring96():
    return [(sp.ring(48, 48, 45, 4), (255, 255, 255, 200)), (sp.ring(48, 48, 41, 2), (0, 0, 0, 120))]


def switch_icon64(left):
    colour = (80, 200, 255, 255) if left else (255, 120, 80, 255)
    return [(sp.circle(32, 32, 30), DARK), (sp.circle(32, 32, 26), colour),
            (sp.polygon([(20, 32), (40, 18), (40, 46)] if left else [(44, 32), (24, 18), (24, 46)]), WHITE)]


def make_sprites():
    sp.save("HUD/Attack", (128, 128), round_button((120, 20, 20, 255), (220, 60, 40, 255)) + fist128())
    sp.save("HUD/Grab", (128, 128), round_button((20, 70, 40, 255), (60, 160, 90, 255)) + hand128())
    sp.save("HUD/Throw", (128, 128), round_button((90, 60, 20, 255), (200, 130, 50, 255)) + throw128())
    sp.save("HUD/Settings", (64, 64), settings64())
    sp.save("HUD/VideoClear", (64, 64), video_clear64())
    sp.save("HUD/Star", (48, 48), star48())
    sp.save("HUD/Plate", (64, 64), plate64())
    sp.save("HUD/BarFrame", (32, 16), bar_frame32())
    sp.save("HUD/SkillRing", (96, 96), skill_ring96())
    sp.save("HUD/SwitchLeft", (64, 64), switch_icon64(True))
    sp.save("HUD/SwitchRight", (64, 64), switch_icon64(False))
    path = os.path.join(sp.ROOT, "borders.json")
    with open(path, encoding="utf-8") as f:
        borders = json.load(f)
    borders.update({"HUD/Plate": [20, 20, 20, 20], "HUD/BarFrame": [8, 7, 8, 7]})
    with open(path, "w", encoding="utf-8") as f:
        json.dump(borders, f, indent=2, sort_keys=True)
        f.write("\n")


# --- the panel template ---

class Ids:
    def __init__(self):
        self.next = 1

    def take(self):
        self.next += 1
        return self.next - 1


IDS = Ids()
PANEL_ID = IDS.take()


def rect(anchor, size, pos=(0, 0), pivot=(0.5, 0.5), stretch=None):
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot), "sizeDelta": list(size)}
    if stretch:
        fields["anchorMin"], fields["anchorMax"] = list(stretch[0]), list(stretch[1])
    return {"type": "UI.RectTransform", "fields": fields}


def image(sprite=None, colour=(1, 1, 1, 1), kind="Simple", raycast=False, cid=None, **extra):
    fields = {"color": list(colour), "type": kind, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    fields.update(extra)
    c = {"type": "UI.Image", "fields": fields}
    if cid:
        c["id"] = cid
    return c


def text(value, size, align="MiddleCenter", cid=None, colour=(1, 1, 1, 1)):
    c = {"type": "UI.Text", "fields": {"text": value, "fontSize": size, "alignment": align, "wrap": False,
                                       "color": list(colour), "raycastTarget": False, "effect": "Outline",
                                       "effectColor": [0, 0, 0, 0.8], "effectDistance": [1.5, -1.5]}}
    if cid:
        c["id"] = cid
    return c


def node(name, components, children=None, pos=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if pos is not None:
        o["transform"] = {"position": [pos[0], pos[1], 0]}
    o["components"] = components
    if children:
        o["children"] = children
    return o


BUTTONS = {}  # position -> (button component id, handler, int argument or None, sprite)


def button(name, position, handler, anchor, size, pos, sprite, arg=None, children=None, active=True, tint=True):
    bid = IDS.take()
    BUTTONS[position] = (bid, handler, arg)
    comps = [rect(anchor, size), image(sprite, raycast=True),
             {"type": "UI.Button", "id": bid, "fields": {"pressedColor": [0.75, 0.75, 0.75, 1]} if tint else {}}]
    return node(name, comps, children, pos=pos, active=active)


def bar(name, anchor, size, pos, fill_colour, fill_id):
    fill = node("Fill", [rect((0, 0), (-6, -6), stretch=((0, 0), (1, 1))),
                         image(None, fill_colour, "Filled", cid=fill_id, fillMethod="Horizontal",
                               fillOrigin=0, fillAmount=1)])
    return node(name, [rect(anchor, size), image("HUD/BarFrame", kind="Sliced")], [fill], pos=pos)


def skill_button(name, position, handler, arg, anchor, pos, sprite, size=96, active=True):
    ice = node("Ice", [rect((0.5, 0.5), (size - 8, size - 8)),
                       image("UI/Circle", (0.05, 0.05, 0.1, 0.7), "Filled", fillMethod="Radial360",
                             fillOrigin=2, fillClockwise=False, fillAmount=0)])
    ring = node("Ring", [rect((0.5, 0.5), (size, size)), image("HUD/SkillRing")])
    # "Image" shows exactly while the skill is locked: a shade over the icon with the lock on it.
    lock = node("Image", [rect((0.5, 0.5), (size - 8, size - 8)), image("UI/Circle", (0, 0, 0, 0.5))],
                [node("Lock", [rect((0.5, 0.5), (size * 0.5, size * 0.5)), image("UI/Lock", (1, 1, 1, 0.95))])],
                active=False)
    return button(name, position, handler, anchor, (size, size), pos, sprite, arg, [ice, ring, lock], active)


def panel():
    hp_fill, lv_fill, cir_fill, coin_text, cir_icon, lv_text, info_text = (IDS.take() for _ in range(7))
    top_left, top, top_right, bottom_right = (0, 1), (0.5, 1), (1, 1), (1, 0)
    status = node("StatusBord", [rect(top_left, (360, 96)), image("HUD/Plate", kind="Sliced")], [
        node("Heart", [rect((0, 0.5), (44, 44)), image("UI/Heart")], pos=(30, 14)),
        bar("HpBar", (0, 0.5), (280, 28), (200, 14), (0.9, 0.2, 0.25, 1), hp_fill),
        node("Star", [rect((0, 0.5), (34, 34)), image("HUD/Star")], pos=(30, -24)),
        bar("ExpBar", (0, 0.5), (210, 16), (166, -24), (1.0, 0.8, 0.2, 1), lv_fill),
        node("LvText", [rect((0, 0.5), (70, 30)), text("Lv.1", 20, "MiddleLeft", lv_text)], pos=(310, -24)),
    ], pos=(196, -62))
    clear_btn = button("ClearCrimeBtn", 2, "OnClearCirmleVideoBtnDown", (1, 0.5), (96, 64), (-58, 0),
                       "UI/Button", children=[
                           node("Icon", [rect((0.5, 0.5), (40, 40)), image("HUD/VideoClear")], pos=(-18, 0)),
                           node("Text", [rect((0.5, 0.5), (56, 30)), text("清除", 18)], pos=(20, 0))])
    crime = node("CrimeBord", [rect(top, (330, 84)), image("HUD/Plate", kind="Sliced")], [
        node("CrimeIcon", [rect((0, 0.5), (68, 68)), image("Sprites/Crime_1", cid=cir_icon)], pos=(44, 0)),
        node("CrimeText", [rect((0, 0.5), (110, 24)), text("通缉等级", 16, "MiddleLeft")], pos=(138, 16)),
        bar("CrimeBar", (0, 0.5), (110, 18), (138, -12), (1.0, 0.3, 0.2, 1), cir_fill),
        clear_btn,
    ], pos=(0, -54), active=False)
    coins = node("CoinBord", [rect(top_right, (190, 56)), image("HUD/Plate", kind="Sliced")], [
        node("CoinIcon", [rect((0, 0.5), (40, 40)), image("UI/Coin")], pos=(30, 0)),
        node("CoinText", [rect((0, 0.5), (130, 40)), text("0", 26, "MiddleLeft", coin_text, (1, 0.88, 0.35, 1))],
             pos=(120, 0)),
    ], pos=(-205, -50))
    settings = button("SettingBtn", 21, "OnSettingBtnDown", top_right, (68, 68), (-58, -50), "HUD/Settings")
    mission = node("MessionBord", [rect(top, (620, 96)), image("HUD/Plate", kind="Sliced"),
                                   {"type": "UI.OpacityGroup", "fields": {"alpha": 0}}], [
        node("Info", [rect((0, 0), (-120, -16), stretch=((0, 0), (1, 1))), text("", 24, "MiddleCenter", info_text)],
             pos=(-50, 0)),
        button("OkBtn", 22, "OnMessionOkBtnDown", (1, 0.5), (84, 56), (-54, 0), "UI/Button",
               children=[node("Text", [rect((0.5, 0.5), (80, 40)), text("好的", 22)])]),
    ], pos=(0, -172), active=False)

    # The brute's attack, grab and throw, bottom right under the right thumb.
    attack_at = (-140, 140)
    hulk_fit = node("HulkFitBtn", [rect(bottom_right, (0, 0))], [
        button("AttackBtn", 3, "OnFitBtnDown", (0.5, 0.5), (176, 176), attack_at, "HUD/Attack"),
        button("GrabBtn", 13, "GeyThingBtn", (0.5, 0.5), (90, 90), (-488, 70), "HUD/Grab"),
        button("ThrowBtn", 16, "ThrowThingBtn", (0.5, 0.5), (90, 90), (-488, 180), "HUD/Throw"),
    ])
    # The brute's special skills on an arc around the attack button.
    hulk_sprites = ["Sprites/Skill_砸地板", "Sprites/Skill_无敌冲刺", "Sprites/Skill_Hulk_激光特效", "Sprites/Skill_Hulk_黑洞"]
    arc = []
    # Square buttons on a diagonal need the wider gap in the middle to stay apart.
    for i, (sprite, angle) in enumerate(zip(hulk_sprites, (90, 115, 155, 180))):
        a = math.radians(angle)
        p = (round(attack_at[0] + 240 * math.cos(a)), round(attack_at[1] + 240 * math.sin(a)))
        arc.append(skill_button("HulkSkill_%d" % i, 17 + i, "OnHulkSkillBtnDown", i, (0.5, 0.5), p, sprite))
    hulk_skills = node("HulkSkillBtnGroup", [rect(bottom_right, (0, 0))], arc)

    # The flying hero's weapon switches and gift skills; shown when it is the hero.
    fit = node("FitBord", [rect(bottom_right, (0, 0))], [
        button("NormalFitSwitch", 0, "OnFitSwichBtnDown", (0.5, 0.5), (96, 96), (-300, 60), "UI/Circle", children=[
            node("LeftIconChoose", [rect((0.5, 0.5), (72, 72)), image("HUD/SwitchLeft")]),
            node("RightIconChoose", [rect((0.5, 0.5), (72, 72)), image("HUD/SwitchRight")], active=False)]),
        button("SuperFitSwitch", 1, "OnSuperFitSwichBtnDown", (0.5, 0.5), (96, 96), (-300, 170), "UI/Circle", children=[
            node("LeftIconChoose", [rect((0.5, 0.5), (72, 72)), image("HUD/SwitchLeft")]),
            node("RightIconChoose", [rect((0.5, 0.5), (72, 72)), image("HUD/SwitchRight")], active=False)]),
    ], active=False)
    gift_sprites = ["Sprites/Skill_能量弹", "Sprites/Skill_超级强化", "Sprites/Skill_恢复效果", "Sprites/Skill_黑洞",
                    "Sprites/Skill_超级射线", "Sprites/Skill_激光特效", "Sprites/Skill_砸地板", "Sprites/Skill_无敌冲刺",
                    "Sprites/Skill_恢复效果"]
    gifts = []
    for i, sprite in enumerate(gift_sprites):
        col, row = i % 3, i // 3
        gifts.append(skill_button("GiftSkill_%d" % (i + 1), 4 + i, "OnSkillBtnDown", i + 1, (0.5, 0.5),
                                  (-80 - 100 * col, 70 + 100 * row), sprite, 88))
    fly = node("FlyBord", [rect(bottom_right, (0, 0))], gifts, active=False)
    # The mech suit's controls; its board and leave buttons are shown by the suit's trigger.
    is_fit = node("IsFit", [rect(bottom_right, (0, 0))], active=False)
    up_is = button("UpISBtn", 14, "OnUPISBtnDown", bottom_right, (110, 110), (-140, 420), "UI/Button", active=False,
                   children=[node("Text", [rect((0.5, 0.5), (100, 40)), text("机甲", 24)])])
    down_is = button("DownISBtn", 15, "OnDownISBtnDown", bottom_right, (110, 110), (-140, 420), "UI/Button", active=False,
                     children=[node("Text", [rect((0.5, 0.5), (100, 40)), text("离开", 24)])])

    btn_ctrls = []
    for position in range(max(BUTTONS) + 1):
        bid, handler, arg = BUTTONS[position]
        calls = []
        if handler:
            call = {"target": PANEL_ID, "component": PANEL_TYPE, "method": handler}
            if arg is not None:
                call.update({"argument": "Int", "intValue": arg})
            calls.append(call)
        btn_ctrls.append({"button": bid, "tweenEffect": "SMALL" if position in (3, 13, 16) else "NONE",
                          "action": {"calls": calls}})
    fields = {
        "panelInfo": {"name": "MainPanel", "scenceType": "GAME_Scence", "panelType": "MAIN_PANEL"},
        "btnCtrls": btn_ctrls,
        "bloodImg": hp_fill, "lvImg": lv_fill, "cirImg": cir_fill, "coin": coin_text,
        "cirLvImg": cir_icon, "lvText": lv_text,
        "hulkSkillIds": [7, 8, 6, 4],
    }
    root = {"name": "MainPanel", "id": PANEL_ID,
            "components": [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))),
                           {"type": PANEL_TYPE, "fields": fields}],
            "children": [status, crime, coins, settings, mission, fit, fly, hulk_fit, hulk_skills, is_fit,
                         up_is, down_is]}
    return {"object": root}


def main():
    make_sprites()
    os.makedirs(os.path.dirname(TEMPLATE), exist_ok=True)
    with open(TEMPLATE, "w", encoding="utf-8") as f:
        json.dump(panel(), f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
