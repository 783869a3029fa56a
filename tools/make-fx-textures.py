#!/usr/bin/env python3
"""Writes the soft shapes that the effects draw with, under assets/textures/FX/.

White RGB with the shape in alpha, so a material's colour tints them and additive or fading
blends both read the same texture. Deterministic (fixed seeds, stdlib only).
Run: python3 tools/make-fx-textures.py [OUTPUT_DIR]
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_city_textures import write_png  # noqa: E402

SIZE = 64


def save(path, size, alpha_at):
    """alpha_at(x, y) in -1..1 square coordinates gives 0..1."""
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            x = (i + 0.5) / size * 2 - 1
            y = (j + 0.5) / size * 2 - 1
            a = max(0.0, min(1.0, alpha_at(x, y)))
            row += bytes((255, 255, 255, int(round(a * 255))))
        rows.append(row)
    write_png(path, size, size, rows, alpha=True)


def glow(x, y):
    """A round glow: a bright middle falling off softly to the edge."""
    r = math.hypot(x, y)
    return (1 - min(r, 1)) ** 2.2


def spark(x, y):
    """A hot point with a four-point flare."""
    r = math.hypot(x, y)
    core = max(0.0, 1 - r / 0.35) ** 1.5
    flare = max(0.0, 1 - abs(x) / 0.08) * max(0.0, 1 - abs(y)) + \
        max(0.0, 1 - abs(y) / 0.08) * max(0.0, 1 - abs(x))
    halo = (1 - min(r, 1)) ** 3 * 0.5
    return core + flare * 0.7 + halo


def ring(x, y):
    """A soft ring near the edge with a faint fill inside."""
    r = math.hypot(x, y)
    band = math.exp(-((r - 0.8) / 0.09) ** 2)
    inside = 0.15 * max(0.0, 1 - r / 0.8) if r < 0.8 else 0.0
    return band + inside


def make_smoke(seed):
    """A lumpy puff: a soft disc broken up by a few random blobs."""
    rng = random.Random(seed)
    blobs = [(rng.uniform(-0.45, 0.45), rng.uniform(-0.45, 0.45), rng.uniform(0.25, 0.5))
             for _ in range(9)]

    def smoke(x, y):
        a = 0.0
        for bx, by, br in blobs:
            d = math.hypot(x - bx, y - by) / br
            a += max(0.0, 1 - d * d) * 0.45
        return min(a, 1.0) * max(0.0, 1 - math.hypot(x, y)) ** 0.6
    return smoke


def swirl(x, y):
    """Three spiral arms winding into a dark eye."""
    r = math.hypot(x, y)
    if r >= 1:
        return 0.0
    angle = math.atan2(y, x)
    arms = 0.5 + 0.5 * math.cos(3 * angle + 9 * r)
    edge = max(0.0, 1 - r) ** 0.7
    eye = min(1.0, r / 0.25)
    return arms ** 2 * edge * eye + 0.25 * edge


def beam(x, y):
    """Across a line (v is y): a white-hot core inside a soft glow; even along its length."""
    d = abs(y)
    return (math.exp(-(d / 0.18) ** 2) + 0.45 * math.exp(-(d / 0.6) ** 2)) * (1 - d * d)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures", "FX")
    os.makedirs(out, exist_ok=True)
    for name, shape in (("glow", glow), ("spark", spark), ("ring", ring),
                        ("smoke", make_smoke(7)), ("swirl", swirl), ("beam", beam)):
        save(os.path.join(out, name + ".png"), SIZE, shape)


if __name__ == "__main__":
    main()
