#!/usr/bin/env python3
"""Draws the game's UI sprites as PNGs under assets/sprites/ (python3 standard library only).

Every picture is built from vector shapes (circles, rings, rounded boxes, polygons and strokes)
given as signed distances, so edges are smooth at any size and the output is the same on every
run. Run it again after changing a recipe: `python3 tools/make-sprites.py`.
"""

import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")


def write_png(path, width, height, pixels):
    """pixels: bytearray of RGBA rows, top row first."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw.extend(pixels[y * stride:(y + 1) * stride])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


# --- shapes: each is f(x, y) -> signed distance in pixels (negative inside) ---

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return d


def polygon(points):
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
        return -best if inside else best
    return d


def star(cx, cy, r_out, r_in, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def render(size, layers):
    """layers: list of (shape, (r, g, b, a)) painted in order with smooth edges."""
    w, h = size
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            r = g = b = a = 0.0
            sx, sy = x + 0.5, y + 0.5
            for shape, colour in layers:
                cover = max(0.0, min(1.0, 0.5 - shape(sx, sy)))
                if cover <= 0.0:
                    continue
                ca = colour[3] / 255.0 * cover
                # "over" compositing in straight alpha
                na = ca + a * (1 - ca)
                if na > 0:
                    r = (colour[0] * ca + r * a * (1 - ca)) / na
                    g = (colour[1] * ca + g * a * (1 - ca)) / na
                    b = (colour[2] * ca + b * a * (1 - ca)) / na
                a = na
            i = (y * w + x) * 4
            px[i:i + 4] = bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
    return px


def save(name, size, layers):
    write_png(os.path.join(ROOT, name + ".png"), size[0], size[1], render(size, layers))


WHITE = (255, 255, 255, 255)
DARK = (20, 24, 38, 255)
GOLD = (255, 200, 40, 255)


def badge(colour, symbol):
    """A 96x96 round skill icon: a rim, a coloured disc, a symbol in white."""
    return [(circle(48, 48, 46), DARK), (circle(48, 48, 42), colour), (ring(48, 48, 38, 3), (255, 255, 255, 90))] + symbol


def bolt():
    return [(polygon([(54, 14), (28, 54), (46, 54), (40, 82), (68, 40), (50, 40)]), WHITE)]


def beam():
    return [(segment(18, 78, 78, 18, 10), WHITE), (circle(22, 74, 10), WHITE), (segment(18, 78, 78, 18, 4), (255, 120, 120, 255))]


def fist():
    return [(box(28, 34, 68, 70, 8), WHITE), (box(24, 44, 36, 64, 5), WHITE)] + [
        (segment(34 + 10 * i, 34, 34 + 10 * i, 46, 2), DARK) for i in range(4)]


def ball():
    return [(circle(48, 48, 20), WHITE), (circle(42, 42, 7), (255, 255, 255, 120)), (ring(48, 48, 28, 3), WHITE)]


def cross():
    return [(box(40, 20, 56, 76, 3), WHITE), (box(20, 40, 76, 56, 3), WHITE)]


def hole():
    return [(ring(48, 48, 26, 4), WHITE), (ring(48, 48, 16, 4), WHITE), (circle(48, 48, 8), DARK)]


def wings():
    return [(polygon([(48, 30), (14, 60), (38, 56), (48, 70), (58, 56), (82, 60)]), WHITE)]


def arrow_throw():
    return [(segment(24, 70, 64, 30, 8), WHITE), (polygon([(74, 20), (52, 26), (68, 42)]), WHITE), (circle(26, 70, 8), WHITE)]


def ground_smash():
    return [(box(16, 66, 80, 74, 2), WHITE), (polygon([(48, 18), (36, 40), (44, 40), (40, 62), (60, 34), (52, 34)]), WHITE),
            (segment(20, 60, 30, 50, 3), WHITE), (segment(76, 60, 66, 50, 3), WHITE)]


def dash():
    return [(polygon([(30, 20), (70, 48), (30, 76), (40, 48)]), WHITE), (segment(14, 36, 30, 36, 4), WHITE), (segment(10, 60, 30, 60, 4), WHITE)]


def super_power():
    return [(star(48, 50, 30, 13), WHITE)]


def drone():
    return [(box(34, 38, 62, 58, 6), WHITE), (segment(18, 30, 78, 30, 4), WHITE), (circle(48, 48, 5), DARK), (segment(48, 58, 48, 70, 4), WHITE)]


SKILLS = {
    "Skill_普通攻击": ((70, 120, 220, 255), bolt()),
    "Skill_激光特效": ((200, 50, 60, 255), beam()),
    "Skill_僚机攻击": ((60, 150, 140, 255), drone()),
    "Skill_能量弹": ((60, 90, 230, 255), ball()),
    "Skill_超级强化": ((230, 140, 30, 255), super_power()),
    "Skill_恢复效果": ((50, 170, 80, 255), cross()),
    "Skill_黑洞": ((90, 40, 140, 255), hole()),
    "Skill_超级射线": ((220, 70, 160, 255), beam()),
    "Skill_Hulk_普通攻击": ((60, 140, 60, 255), fist()),
    "Skill_抛出物体": ((140, 100, 60, 255), arrow_throw()),
    "Skill_砸地板": ((120, 90, 50, 255), ground_smash()),
    "Skill_无敌冲刺": ((230, 180, 30, 255), dash()),
    "Skill_Hulk_激光特效": ((170, 40, 40, 255), beam()),
    "Skill_Hulk_黑洞": ((70, 30, 110, 255), hole()),
}


def crime(level):
    """Crime level badges: a shield with `level` stars, redder as it rises."""
    heat = (level - 1) / 4
    colour = (int(90 + 150 * heat), int(110 - 80 * heat), int(160 - 120 * heat), 255)
    shield = polygon([(12, 10), (84, 10), (84, 50), (48, 88), (12, 50)])
    inner = polygon([(18, 16), (78, 16), (78, 48), (48, 80), (18, 48)])
    layers = [(shield, DARK), (inner, colour)]
    for i in range(level):
        x = 48 + (i - (level - 1) / 2) * 14
        layers.append((star(x, 40 if i % 2 == 0 else 50, 8, 3.5), GOLD))
    return layers


def main():
    for name, (colour, symbol) in SKILLS.items():
        save("Sprites/" + name, (96, 96), badge(colour, symbol))
    for level in range(1, 6):
        save("Sprites/Crime_%d" % level, (96, 96), crime(level))
    # Panel basics. Frames, buttons and bars are 9-sliced by the borders below.
    save("UI/Button", (64, 64), [(box(1, 2, 63, 63, 14), (30, 40, 70, 255)), (box(3, 1, 61, 58, 12), (70, 130, 230, 255)),
                                 (box(6, 4, 58, 26, 10), (110, 170, 255, 255))])
    save("UI/Frame", (64, 64), [(box(0, 0, 64, 64, 16), (230, 230, 240, 255)), (box(4, 4, 60, 60, 12), (24, 30, 52, 235))])
    save("UI/BarBack", (32, 16), [(box(0, 0, 32, 16, 7), (20, 20, 28, 220))])
    save("UI/BarFill", (32, 16), [(box(1, 1, 31, 15, 6), WHITE)])
    save("UI/Circle", (64, 64), [(circle(32, 32, 31), WHITE)])
    save("UI/JoystickRing", (128, 128), [(circle(64, 64, 63), (255, 255, 255, 50)), (ring(64, 64, 60, 4), (255, 255, 255, 160))])
    save("UI/JoystickKnob", (64, 64), [(circle(32, 32, 31), (255, 255, 255, 200)), (circle(32, 32, 22), (200, 215, 240, 255))])
    save("UI/Coin", (48, 48), [(circle(24, 24, 23), (160, 110, 10, 255)), (circle(24, 24, 19), GOLD),
                               (box(21, 12, 27, 36, 2), (200, 140, 20, 255))])
    heart = lambda x, y: min(circle(17, 18, 11)(x, y), circle(31, 18, 11)(x, y),
                             polygon([(7, 22), (41, 22), (24, 42)])(x, y))
    save("UI/Heart", (48, 48), [(heart, (220, 40, 60, 255))])
    save("UI/Lock", (48, 48), [(ring(24, 18, 9, 5), (220, 220, 220, 255)), (box(10, 20, 38, 42, 4), (220, 220, 220, 255)),
                               (circle(24, 30, 4), DARK)])
    borders = {"UI/Button": [16, 16, 16, 16], "UI/Frame": [18, 18, 18, 18], "UI/BarBack": [8, 7, 8, 7],
               "UI/BarFill": [8, 7, 8, 7]}
    with open(os.path.join(ROOT, "borders.json"), "w", encoding="utf-8") as f:
        json.dump(borders, f, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
