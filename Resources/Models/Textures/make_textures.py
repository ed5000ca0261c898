#!/usr/bin/env python3
"""Draws the library's texture images (plaster, wood, tiles, brick, stone, metal, fabrics) as PNG
files, from value noise and simple patterns with a fixed seed, so a run gives the same files.

Run from anywhere; writes into the folders next to this file:
    python3 Resources/Models/Textures/make_textures.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b = pixel(x, y)
            rows += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b)))))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def hash2(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, period, seed):
    """Tileable value noise in 0..1 with the given lattice period (cells across the image)."""
    x0, y0 = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - x0, y - y0
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def v(i, j):
        return hash2(i % period, j % period, seed)

    a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * sx
    b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * sx
    return a + (b - a) * sy


def fbm(x, y, size, seed, octaves=4, base=4):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        p = base * (2 ** o)
        total += amp * noise(x * p / size, y * p / size, p, seed + o)
        norm += amp
        amp *= 0.5
    return total / norm


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def plaster(size=128):
    return lambda x, y: mix((214, 210, 200), (246, 244, 238), fbm(x, y, size, 11, 5, 8))


def wood(base, dark, size=128, seed=21, rings=9.0):
    def p(x, y):
        n = fbm(x, y, size, seed, 3, 2)
        grain = math.sin((y / size * rings + n * 2.5) * 2 * math.pi) * 0.5 + 0.5
        fine = noise(x * 64 / size, y * 2 / size, 64, seed + 7)
        return mix(base, dark, 0.65 * grain ** 3 + 0.25 * fine)
    return p


def planks(base, dark, size=128, count=4, seed=31):
    w = wood(base, dark, size, seed, 5.0)

    def p(x, y):
        row = y * count // size
        shifted = (x + row * size // 3) % size
        c = w(shifted, y)
        if y % (size // count) == 0 or (shifted % size) in (0,):
            return mix(c, (40, 25, 15), 0.7)
        return c
    return p


def tiles(face, grout, size=128, count=4, seed=41):
    cell = size // count

    def p(x, y):
        gx, gy = x % cell, y % cell
        if gx < 2 or gy < 2:
            return grout
        shade = 0.08 * (hash2(x // cell, y // cell, seed) - 0.5)
        n = fbm(x, y, size, seed, 3, 8) * 0.08
        return tuple(c * (1 + shade + n - 0.04) for c in face)
    return p


def bricks(size=128, rows=8, cols=4, seed=51):
    bh, bw = size // rows, size // cols

    def p(x, y):
        row = y // bh
        xs = (x + (bw // 2 if row % 2 else 0)) % size
        if y % bh < 2 or xs % bw < 2:
            return (196, 190, 178)
        tone = hash2(xs // bw, row, seed)
        base = mix((150, 58, 40), (186, 92, 62), tone)
        return mix(base, (110, 40, 30), fbm(x, y, size, seed, 4, 8) * 0.45)
    return p


def stone(size=128, seed=61):
    def p(x, y):
        n = fbm(x, y, size, seed, 5, 4)
        veins = abs(math.sin((x + y * 0.6) / size * 6.0 + n * 6.0))
        c = mix((120, 122, 124), (182, 182, 178), n)
        return mix(c, (90, 92, 96), (1 - veins) ** 8 * 0.6)
    return p


def brushed_metal(size=128, seed=71):
    def p(x, y):
        streak = noise(x * 2 / size, y * 96 / size, 96, seed)
        return mix((150, 153, 158), (212, 214, 218), 0.5 * streak + 0.5 * fbm(x, y, size, seed, 2, 2))
    return p


def linen(base, size=128, seed=81):
    def p(x, y):
        weave = 0.5 + 0.25 * math.sin(x * math.pi / 2) + 0.25 * math.sin(y * math.pi / 2)
        return tuple(c * (0.86 + 0.14 * weave + 0.08 * (fbm(x, y, size, seed, 3, 16) - 0.5)) for c in base)
    return p


def carpet(base, size=128, seed=91):
    def p(x, y):
        return tuple(c * (0.8 + 0.4 * hash2(x, y, seed) * 0.5 + 0.2 * fbm(x, y, size, seed, 3, 8)) for c in base)
    return p


TEXTURES = [
    ("Plaster/Plaster1.png", 128, 128, plaster()),
    ("Woods/WoodenCeiling1.png", 128, 128, planks((196, 160, 112), (140, 98, 58))),
    ("Woods/Oak1.png", 128, 128, wood((176, 132, 84), (112, 76, 42))),
    ("Woods/Walnut1.png", 128, 128, wood((110, 72, 46), (58, 36, 22), seed=25)),
    ("Woods/Parquet1.png", 256, 128, planks((204, 156, 98), (150, 100, 56), 256, 4, 35)),
    ("Tiles/WhiteTiles1.png", 128, 128, tiles((236, 236, 232), (170, 170, 166))),
    ("Tiles/Terracotta1.png", 128, 128, tiles((182, 96, 62), (150, 140, 126), 128, 2, 45)),
    ("Bricks/Brick1.png", 128, 128, bricks()),
    ("Stone/Slate1.png", 128, 128, stone()),
    ("Metal/Brushed1.png", 128, 128, brushed_metal()),
    ("Fabrics/Linen1.png", 128, 128, linen((214, 204, 186))),
    ("Fabrics/Carpet1.png", 128, 128, carpet((120, 112, 104))),
]

if __name__ == "__main__":
    for name, w, h, pixel in TEXTURES:
        png(os.path.join(HERE, name), w, h, pixel)
        print(name)
    # The named image "White": the plan pattern of a material without texture, tinted by its colour.
    png(os.path.join(HERE, "..", "..", "White.png"), 16, 16, lambda x, y: (255, 255, 255))
