#!/usr/bin/env python3
"""Writes the city's facade and ground textures under assets/textures/City/.

Deterministic (fixed seeds, stdlib only). Each facade texture is one tile of two window bays
by two storeys, so a wall maps it once per two storeys; ground textures tile freely.
Run: python3 tools/make_city_textures.py [OUTPUT_DIR]
"""
import os
import random
import struct
import sys
import zlib

SIZE = 256


def write_png(path, width, height, pixels, alpha=False):
    """pixels: list of rows, each a bytearray of RGB triples (RGBA quads with alpha)."""
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    def __init__(self, size, color):
        self.size = size
        self.rows = [bytearray(color * size) for _ in range(size)]

    def rect(self, x0, y0, x1, y1, color):
        """Fills [x0, x1) x [y0, y1), y from the top."""
        x0, y0 = max(0, x0), max(0, y0)
        x1, y1 = min(self.size, x1), min(self.size, y1)
        for y in range(y0, y1):
            row = self.rows[y]
            for x in range(x0, x1):
                row[3 * x:3 * x + 3] = bytes(color)

    def grain(self, rng, amount, step=4):
        """Adds quantised noise (small files: the steps compress well)."""
        for row in self.rows:
            for i in range(0, len(row), 3):
                d = rng.randint(-amount, amount) // step * step
                for c in range(3):
                    row[i + c] = max(0, min(255, row[i + c] + d))

    def save(self, path):
        write_png(path, self.size, self.size, self.rows)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def windows(c, rng, wall, frame, glass, bays=2, storeys=2, inset=(0.18, 0.22, 0.18, 0.2),
            sill=None, lit=0.15):
    """Two-by-two window cells; inset = (left, top, right, bottom) fractions of a cell."""
    cw, ch = c.size // bays, c.size // storeys
    for s in range(storeys):
        for b in range(bays):
            x0, y0 = b * cw, s * ch
            l, t = x0 + int(cw * inset[0]), y0 + int(ch * inset[1])
            r, btm = x0 + cw - int(cw * inset[2]), y0 + ch - int(ch * inset[3])
            c.rect(l - 3, t - 3, r + 3, btm + 3, frame)
            pane = glass if rng.random() > lit else (236, 214, 150)
            for y in range(t, btm):
                shade = mix(pane, (255, 255, 255), 0.35 * (1 - (y - t) / max(1, btm - t)) ** 2)
                c.rect(l, y, r, y + 1, shade)
            c.rect((l + r) // 2 - 2, t, (l + r) // 2 + 2, btm, frame)  # mullion
            if sill:
                c.rect(l - 6, btm + 3, r + 6, btm + 9, sill)


def facade_office(path):
    rng = random.Random(11)
    c = Canvas(SIZE, (196, 184, 160))
    c.grain(rng, 10)
    for s in range(2):  # floor slab bands
        c.rect(0, s * 128 + 118, SIZE, s * 128 + 128, (170, 160, 140))
    windows(c, rng, None, (90, 88, 84), (58, 80, 104), sill=(220, 212, 196))
    c.save(path)


def facade_glass(path):
    rng = random.Random(12)
    c = Canvas(SIZE, (40, 70, 92))
    for y in range(SIZE):  # sky reflection fading down each storey
        t = (y % 128) / 128
        c.rect(0, y, SIZE, y + 1, mix((120, 162, 190), (36, 66, 88), t))
    c.grain(rng, 6)
    for x in range(0, SIZE, 64):
        c.rect(x, 0, x + 4, SIZE, (150, 160, 168))
    for y in range(0, SIZE, 128):
        c.rect(0, y, SIZE, y + 10, (120, 130, 138))
    c.save(path)


def facade_brick(path):
    rng = random.Random(13)
    c = Canvas(SIZE, (150, 70, 52))
    for y in range(0, SIZE, 8):  # courses of bricks with offset joints
        c.rect(0, y, SIZE, y + 1, (180, 170, 160))
        off = 0 if (y // 8) % 2 == 0 else 8
        for x in range(off, SIZE, 16):
            c.rect(x, y, x + 1, y + 8, (180, 170, 160))
            tint = rng.randint(-14, 14)
            c.rect(x + 1, y + 1, x + 16, y + 8, (150 + tint, 70 + tint // 2, 52))
    windows(c, rng, None, (236, 232, 224), (46, 60, 76), inset=(0.26, 0.2, 0.26, 0.26),
            sill=(210, 204, 196))
    c.save(path)


def facade_white(path):
    rng = random.Random(14)
    c = Canvas(SIZE, (224, 226, 228))
    c.grain(rng, 6)
    for s in range(2):  # ribbon windows
        y0 = s * 128 + 34
        c.rect(0, y0, SIZE, y0 + 60, (70, 96, 118))
        for y in range(y0, y0 + 60):
            c.rect(0, y, SIZE, y + 1, mix((150, 178, 198), (64, 90, 112), (y - y0) / 60))
        for x in range(0, SIZE, 43):
            c.rect(x, y0, x + 3, y0 + 60, (200, 204, 208))
        c.rect(0, y0 + 60, SIZE, y0 + 66, (180, 184, 188))
    c.save(path)


def facade_shop(path):
    """One storey of two shop fronts: sign band, display windows, a door each."""
    rng = random.Random(15)
    c = Canvas(SIZE, (86, 84, 82))
    signs = [(178, 40, 36), (36, 96, 160), (230, 170, 30), (40, 130, 70)]
    for b in range(2):
        x0 = b * 128
        sign = signs[rng.randrange(len(signs))]
        c.rect(x0 + 4, 0, x0 + 124, 52, sign)  # fascia
        for k in range(4):  # "lettering"
            c.rect(x0 + 20 + k * 24, 18, x0 + 36 + k * 24, 34, (245, 240, 230))
        c.rect(x0 + 4, 52, x0 + 124, 62, mix(sign, (0, 0, 0), 0.4))  # awning shadow
        for y in range(66, 236):
            c.rect(x0 + 10, y, x0 + 84, y + 1, mix((150, 176, 190), (40, 52, 60), (y - 66) / 170))
        c.rect(x0 + 90, 80, x0 + 118, 236, (60, 44, 36))  # door
        c.rect(x0 + 94, 86, x0 + 114, 170, (120, 150, 166))
        c.rect(x0 + 10, 236, x0 + 124, 256, (120, 118, 112))  # plinth
    c.save(path)


def ground(path, base, amount, seed, tiles=0, joint=None):
    rng = random.Random(seed)
    c = Canvas(SIZE, base)
    c.grain(rng, amount)
    if tiles:
        step = SIZE // tiles
        for k in range(0, SIZE, step):
            c.rect(0, k, SIZE, k + 2, joint)
            c.rect(k, 0, k + 2, SIZE, joint)
    c.save(path)


def roof(path):
    rng = random.Random(16)
    c = Canvas(SIZE, (128, 126, 122))
    c.grain(rng, 18)
    for k in range(0, SIZE, 64):  # membrane seams
        c.rect(0, k, SIZE, k + 2, (104, 102, 100))
    c.save(path)


# Flat colours of the street furniture, one 16-pixel swatch each, row by row from the top
# left; the city's prop builder names them by index (modes/city/city_props.cpp), so append only.
PALETTE = [
    (51, 56, 61),     # 0 dark metal
    (140, 97, 56),    # 1 wood
    (77, 140, 56),    # 2 leaves
    (189, 186, 179),  # 3 stone
    (77, 133, 179),   # 4 water
    (184, 26, 20),    # 5 car red
    (31, 66, 153),    # 6 car blue
    (230, 230, 224),  # 7 car white
    (20, 20, 23),     # 8 car black
    (235, 184, 26),   # 9 car yellow
    (158, 163, 168),  # 10 car silver
    (41, 51, 64),     # 11 car glass
    (255, 242, 204),  # 12 lamp light
    (242, 31, 26),    # 13 signal red
    (51, 107, 51),    # 14 dark leaves
]


def palette(path):
    c = Canvas(128, (255, 0, 255))
    for i, colour in enumerate(PALETTE):
        x, y = (i % 8) * 16, (i // 8) * 16
        c.rect(x, y, x + 16, y + 16, colour)
    c.save(path)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures", "City")
    os.makedirs(out, exist_ok=True)
    facade_office(os.path.join(out, "facade_office.png"))
    facade_glass(os.path.join(out, "facade_glass.png"))
    facade_brick(os.path.join(out, "facade_brick.png"))
    facade_white(os.path.join(out, "facade_white.png"))
    facade_shop(os.path.join(out, "facade_shop.png"))
    roof(os.path.join(out, "roof.png"))
    ground(os.path.join(out, "asphalt.png"), (62, 64, 66), 14, 21)
    ground(os.path.join(out, "pavement.png"), (168, 166, 160), 10, 22, tiles=4,
           joint=(130, 128, 124))
    ground(os.path.join(out, "grass.png"), (78, 128, 60), 22, 23)
    ground(os.path.join(out, "gravel.png"), (176, 160, 128), 16, 24)
    palette(os.path.join(out, "palette.png"))


if __name__ == "__main__":
    main()
