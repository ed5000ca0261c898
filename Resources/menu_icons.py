#!/usr/bin/env python3
"""Draws the small pictures of the texture menus as PNG files: a folder, the no-texture swatch and the
blank picture of menu commands. Run from anywhere; writes next to this file:
    python3 Resources/menu_icons.py
"""

import os
import struct
import zlib

OUT = os.path.dirname(os.path.abspath(__file__))
SIZE = 16


def write_png(name, pixel):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(data)


def folder(x, y):
    tab = 2 <= y <= 4 and 1 <= x <= 6
    body = 4 <= y <= 13 and 1 <= x <= 14
    if not (tab or body):
        return (0, 0, 0, 0)
    edge = y in (2, 13) or x in (1, 14) or (tab and y == 2) or (body and y == 4 and x > 6)
    return (150, 110, 40, 255) if edge else (235, 190, 90, 255)


def blank_texture(x, y):
    if not (1 <= x <= 14 and 1 <= y <= 14):
        return (0, 0, 0, 0)
    if x in (1, 14) or y in (1, 14):
        return (120, 120, 120, 255)
    if abs(x - (15 - y)) <= 0:
        return (200, 40, 40, 255)
    return (255, 255, 255, 255)


write_png("Folder", folder)
write_png("BlankTex", blank_texture)
write_png("NoMenuIcon", lambda x, y: (0, 0, 0, 0))
