#!/usr/bin/env python3
"""Writes the hero skin textures (assets/textures/Skins/Skin_N.png): a suit colour, a belt
and chest stripe in the trim colour, and a light emblem, so each skin reads at a glance."""
import os
import struct
import zlib

SIZE = 128
# (suit, trim, emblem) per skin, in the order of the skin table
SKINS = [
    ((178, 34, 34), (255, 200, 40), (255, 240, 200)),   # red and gold
    ((40, 70, 160), (200, 30, 40), (235, 235, 245)),    # blue and red
    ((40, 130, 60), (90, 40, 120), (200, 255, 200)),    # green and purple
    ((35, 35, 40), (230, 120, 20), (250, 250, 250)),    # black and orange
]


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def pixel(x, y, suit, trim, emblem):
    cx, cy = x - SIZE / 2, y - SIZE * 0.35
    if cx * cx + cy * cy < (SIZE * 0.12) ** 2:
        return emblem
    if abs(y - SIZE * 0.62) < SIZE * 0.05 or abs(x - SIZE / 2) < SIZE * 0.03:
        return trim
    shade = 0.85 + 0.15 * ((x // 8 + y // 8) % 2)  # a faint weave so the suit is not flat
    return tuple(int(c * shade) for c in suit)


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "assets", "textures", "Skins")
    os.makedirs(out, exist_ok=True)
    for index, colours in enumerate(SKINS):
        rows = [[c for x in range(SIZE) for c in pixel(x, y, *colours)] for y in range(SIZE)]
        with open(os.path.join(out, f"Skin_{index}.png"), "wb") as f:
            f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
