#!/usr/bin/env python3
"""Writes the particle textures of the weapon effects (assets/textures/Weapons/*.png).

- puff.png: a soft round puff, white, alpha falling off smoothly to the rim (smoke, fire,
  dust, trails); a little noise breaks the edge so stacked puffs do not read as discs.
- flare.png: a bright core with four thin rays (muzzle flashes, sparks, tracer glow).

Each is 64 x 64 RGBA. Run it from anywhere; it rewrites the same bytes every time.
"""
import math
import os
import random
import struct
import zlib

SIZE = 64
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures", "Weapons")


def write_png(path, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def image(alpha_at):
    """White pixels whose alpha is alpha_at(dx, dy), dx and dy from -1 to 1 across the image."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = (x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1
            row.append((255, 255, 255, int(round(255 * alpha_at(dx, dy)))))
        rows.append(row)
    return rows


def puff():
    rng = random.Random(7)
    bumps = [rng.uniform(-0.08, 0.08) for _ in range(16)]

    def alpha(dx, dy):
        r = math.hypot(dx, dy)
        angle = (math.atan2(dy, dx) / (2 * math.pi) + 0.5) * len(bumps)
        i = int(angle) % len(bumps)
        f = angle - int(angle)
        edge = 0.92 + bumps[i] * (1 - f) + bumps[(i + 1) % len(bumps)] * f
        return (1 - smoothstep(0.0, edge, r)) ** 1.4

    return image(alpha)


def flare():
    def alpha(dx, dy):
        r = math.hypot(dx, dy)
        core = max(0.0, 1 - r / 0.45) ** 2
        rays = (max(0.0, 1 - abs(dx) / 0.06) * max(0.0, 1 - abs(dy))
                + max(0.0, 1 - abs(dy) / 0.06) * max(0.0, 1 - abs(dx)))
        return min(1.0, core + 0.8 * rays * max(0.0, 1 - r))

    return image(alpha)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "puff.png"), puff())
    write_png(os.path.join(OUT, "flare.png"), flare())


if __name__ == "__main__":
    main()
