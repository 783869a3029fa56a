#!/usr/bin/env python3
"""Writes the particle sprites of collapses and pick-ups:
assets/textures/Debris/dust.png (a soft, lumpy puff of dust, white so the emitter tints it) and
assets/textures/Pickups/sparkle.png (a four-pointed glint for coin sparkles).

Deterministic (fixed seed, stdlib only): the same bytes on every run.
Run: python3 tools/make-debris-pickup-textures.py [ASSETS_DIR]
"""
import math
import os
import random
import struct
import sys
import zlib


def write_png_rgba(path, size, pixel):
    """pixel(x, y) -> (r, g, b, a) floats in 0..1, for a size x size image."""
    rows = []
    for y in range(size):
        row = bytearray(b"\x00")
        for x in range(size):
            for c in pixel(x, y):
                row.append(max(0, min(255, int(round(c * 255)))))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def value_noise(size, cells, rng):
    """Smooth noise in 0..1 that tiles over `cells` lattice cells."""
    lattice = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x / size * cells, y / size * cells
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = fx - int(fx), fy - int(fy)
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = lattice[y0][x0] * (1 - tx) + lattice[y0][x1] * tx
        bottom = lattice[y1][x0] * (1 - tx) + lattice[y1][x1] * tx
        return top * (1 - ty) + bottom * ty

    return at


def dust(size=64):
    rng = random.Random(1407)
    coarse, fine = value_noise(size, 4, rng), value_noise(size, 9, rng)
    half = size / 2.0

    def pixel(x, y):
        dx, dy = (x + 0.5 - half) / half, (y + 0.5 - half) / half
        r = math.hypot(dx, dy)
        lumps = 0.65 * coarse(x, y) + 0.35 * fine(x, y)
        edge = max(0.0, 1.0 - r / (0.72 + 0.28 * lumps))
        alpha = min(1.0, 1.25 * edge * edge * (3 - 2 * edge) * (0.75 + 0.25 * lumps))
        shade = 0.82 + 0.18 * fine(x, y)
        return (shade, shade, shade, alpha)

    return pixel


def sparkle(size=64):
    half = size / 2.0

    def pixel(x, y):
        dx, dy = (x + 0.5 - half) / half, (y + 0.5 - half) / half
        r = math.hypot(dx, dy)
        core = max(0.0, 1.0 - r / 0.35) ** 2
        rays = max(0.0, 1.0 - abs(dx) / 0.09) * max(0.0, 1.0 - abs(dy)) + max(
            0.0, 1.0 - abs(dy) / 0.09
        ) * max(0.0, 1.0 - abs(dx))
        a = min(1.0, core + 0.9 * rays ** 1.5)
        return (1.0, 1.0, 1.0, a)

    return pixel


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    write_png_rgba(os.path.join(root, "textures", "Debris", "dust.png"), 64, dust())
    write_png_rgba(os.path.join(root, "textures", "Pickups", "sparkle.png"), 64, sparkle())


if __name__ == "__main__":
    main()
