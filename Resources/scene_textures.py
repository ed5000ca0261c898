#!/usr/bin/env python3
"""Draws the 3D views' shared textures as PNG files: ground, flare, glass, paving, the day and night sky
faces, the navigation overlays and the sloped-ceiling editor marks. Run from anywhere; writes next to
this file:
    python3 Resources/scene_textures.py
"""

import math
import os
import random
import struct
import zlib

OUT = os.path.dirname(os.path.abspath(__file__))


def write_png(name, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def sky(kind, face):
    day = kind == "Day"
    top, horizon, ground = ((70, 130, 220), (200, 225, 250), (120, 110, 95)) if day else \
        ((8, 10, 30), (40, 50, 90), (20, 20, 25))
    rnd = random.Random(hash((kind, face)) & 0xFFFF)
    stars = {(rnd.randrange(128), rnd.randrange(128)) for _ in range(40)} if not day else set()

    def px(x, y):
        if face == "Top":
            d = math.hypot(x - 63.5, y - 63.5) / 90
            c = mix(top, horizon, min(1, d * 0.6))
        elif face == "Bottom":
            c = ground
        else:
            t = y / 127
            c = mix(top, horizon, min(1, t * 1.6)) if t < 0.62 else mix(horizon, ground, min(1, (t - 0.62) * 6))
        if (x, y) in stars and (face == "Top" or y < 70):
            c = (230, 230, 255)
        return c + (255,)
    write_png(face + "_" + kind, 128, 128, px)


def overlay(name, w, h):
    state = 1.0
    if name.endswith("_Highlight"):
        state = 1.35
    elif name.endswith("_Pressed"):
        state = 0.7
    elif name.endswith("_Disabled"):
        state = 0.45
    alpha = 110 if name.endswith("_Disabled") else 200

    def px(x, y):
        cx, cy = (w - 1) / 2, (h - 1) / 2
        d = math.hypot((x - cx) / (w / 2), (y - cy) / (h / 2))
        if d > 1:
            return (0, 0, 0, 0)
        ring = 0.82 < d <= 1
        base = 235 if ring else 120
        v = min(255, base * state)
        return (v, v, v, alpha)
    write_png(name, w, h, px)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("InspectorGroundPlane", 64, 64,
              lambda x, y: (200, 200, 200, 255) if ((x // 8) + (y // 8)) % 2 else (170, 170, 170, 255))
    write_png("Flare", 64, 64, lambda x, y: (255, 250, 230,
                                             255 * max(0.0, 1 - math.hypot(x - 31.5, y - 31.5) / 32) ** 2))
    write_png("Glas_Opaque", 32, 32, lambda x, y: (200, 220, 230, 230))
    write_png("Bottom_Macro", 64, 64, lambda x, y: (110 + (x * 7 + y * 13) % 20, 100, 85, 255))
    write_png("Pflasterstein", 64, 64,
              lambda x, y: (90, 90, 95, 255) if x % 16 == 0 or y % 16 == 0 else (150, 145, 140, 255))
    write_png("PflastersteinBorder", 64, 16,
              lambda x, y: (80, 80, 85, 255) if x % 32 == 0 or y in (0, 15) else (130, 125, 120, 255))
    for kind in ("Day", "Night"):
        for face in ("Top", "Left", "Right", "Front", "Back", "Bottom"):
            sky(kind, face)
    # The navigation pictures are drawn by nav_images.py.
    for name in ("SCUpDownL1", "SCUpDownL2", "SCWarningFramed", "SCMark", "SCMark_Highlighted", "SCTriSelection",
                 "SCSnapBox", "SCSnapBox_Highlighted", "SCTriHint"):
        overlay(name, 16, 16)


if __name__ == "__main__":
    main()
