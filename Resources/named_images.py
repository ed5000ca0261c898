#!/usr/bin/env python3
"""Draws the program's named images (selection handles, cursors, the pane switch's icons) as PNG files
at 1x and 2x.

Each picture is a list of layers, each a signed-distance shape (negative inside, in points, y down from
the top left) and a colour; pixels are sampled 4 x 4 times. Run from anywhere; writes next to this file:
    python3 Resources/named_images.py
"""

import math
import os
import struct
import zlib

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


# --- shapes ---------------------------------------------------------------------------------------

def seg(ax, ay, bx, by, r):
    def d(x, y):
        vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
        ll = vx * vx + vy * vy
        t = 0.0 if ll == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / ll))
        return math.hypot(x - (ax + t * vx), y - (ay + t * vy)) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def arc(cx, cy, r, w, a0, a1):
    """A ring from angle a0 to a1 (degrees, counter-clockwise on screen, 0 pointing right), round ends."""
    ends = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))) for a in (a0, a1)]

    def d(x, y):
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        if (a - a0) % 360 <= (a1 - a0) % 360:
            return abs(math.hypot(x - cx, y - cy) - r) - w / 2
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - w / 2
    return d


def poly(*pts):
    n = len(pts)

    def d(x, y):
        best = 1e9
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            best = min(best, seg(ax, ay, bx, by, 0)(x, y))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def rect(x0, y0, x1, y1):
    return poly((x0, y0), (x1, y0), (x1, y1), (x0, y1))


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


def rotated(shape, degrees, cx, cy):
    c, s = math.cos(math.radians(-degrees)), math.sin(math.radians(-degrees))
    return lambda x, y: shape(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)


def outlined(shape, fill=BLACK, outline=WHITE, width=1.0):
    """A cursor shape: the shape in fill with an outline around it, so it shows on any background."""
    return [(grown(shape, width), outline), (shape, fill)]


# --- pictures -------------------------------------------------------------------------------------

def double_arrow(length, cx, cy, degrees, head=5.0, half=4.5):
    """A two-headed arrow through (cx, cy), horizontal before turning by degrees."""
    h = length / 2
    shaft = seg(cx - h + 3, cy, cx + h - 3, cy, 1.0)
    left = poly((cx - h, cy), (cx - h + head, cy - half), (cx - h + head, cy + half))
    right = poly((cx + h, cy), (cx + h - head, cy - half), (cx + h - head, cy + half))
    return rotated(union(shaft, left, right), degrees, cx, cy)


def magnifier(sign):
    lens = ring(7, 7, 5, 1.6)
    handle = seg(10.8, 10.8, 14.2, 14.2, 1.5)
    layers = [(grown(union(circle(7, 7, 5.8), handle), 1.0), WHITE), (circle(7, 7, 4.2), (255, 255, 255, 230)),
              (union(lens, handle), BLACK)]
    if sign in ("+", "-"):
        layers.append((seg(4.6, 7, 9.4, 7, 0.75), BLACK))
    if sign == "+":
        layers.append((seg(7, 4.6, 7, 9.4, 0.75), BLACK))
    return layers


def handle():
    return [(rect(3, 3, 13, 13), (40, 40, 40, 255)), (rect(4, 4, 12, 12), WHITE),
            (rect(5.5, 5.5, 10.5, 10.5), (46, 120, 230, 255))]


def rotate_handle():
    return [(circle(8, 8, 5.5), (40, 40, 40, 255)), (circle(8, 8, 4.5), WHITE), (circle(8, 8, 3), (40, 170, 80, 255))]


def lock():
    shackle = arc(5, 5, 2.8, 1.6, 0, 180)
    legs = union(seg(2.2, 5, 2.2, 6.5, 0.8), seg(7.8, 5, 7.8, 6.5, 0.8))
    body = rect(0.8, 6, 9.2, 11.2)
    keyhole = union(circle(5, 8.2, 0.9), seg(5, 8.2, 5, 10, 0.45))
    shape = union(shackle, legs, body)
    return [(grown(shape, 0.8), WHITE), (shape, (60, 60, 60, 255)), (keyhole, (250, 210, 70, 255))]


def rotate_cursor():
    bow = arc(10, 10, 6, 2.0, 90, 0)
    tip = poly((10, 0.8), (15.2, 4.0), (10, 7.2))  # the arrow at the arc's end (angle 90, at the top)
    return outlined(union(bow, tip))


def resize_generic():
    return outlined(union(double_arrow(18, 10, 10, 0, 4.5, 3.2), double_arrow(18, 10, 10, 90, 4.5, 3.2)))


def resize_diagonal(degrees):
    return outlined(double_arrow(21, 10, 10, degrees))


def library_icon():
    """The library's tab: a catalogue of four tiles."""
    grey = (70, 70, 70, 255)
    return [(grown(rect(x, y, x + 4, y + 4), 0.5), grey) for x in (2.5, 9.5) for y in (2.5, 9.5)]


def inspector_icon():
    """The inspector's tab: an i in a ring."""
    grey = (70, 70, 70, 255)
    return [(union(ring(8, 8, 6.2, 1.4), circle(8, 4.9, 1.05), seg(8, 7.4, 8, 11.4, 0.85)), grey)]


PICTURES = {
    "Handle": (16, 16, handle()),
    "RotateHandle": (16, 16, rotate_handle()),
    "Lock": (10, 12, lock()),
    "NoZoom": (16, 16, magnifier("")),
    "ZoomIn": (16, 16, magnifier("+")),
    "ZoomOut": (16, 16, magnifier("-")),
    "RotateCursor": (20, 20, rotate_cursor()),
    "ResizeCursor": (20, 20, resize_generic()),
    # North-west edge (top-left corner) to south-east, and north-east to south-west.
    "ResizeCursorNW": (20, 20, resize_diagonal(45)),
    "ResizeCursorNE": (20, 20, resize_diagonal(-45)),
    "SwitchIcon_Library": (16, 16, library_icon()),
    "SwitchIcon_Inspector": (16, 16, inspector_icon()),
}


# --- rendering ------------------------------------------------------------------------------------

def render(w, h, layers, scale, samples=4):
    rows = []
    for py in range(h * scale):
        row = bytearray()
        for px in range(w * scale):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / scale
                    y = (py + (sy + 0.5) / samples) / scale
                    c = [0.0, 0.0, 0.0, 0.0]
                    for shape, (r, g, b, a) in layers:
                        if shape(x, y) <= 0:
                            af = a / 255.0
                            c = [r / 255.0 * af + c[0] * (1 - af), g / 255.0 * af + c[1] * (1 - af),
                                 b / 255.0 * af + c[2] * (1 - af), af + c[3] * (1 - af)]
                    for i in range(4):
                        acc[i] += c[i]
            n = samples * samples
            a = acc[3] / n
            if a <= 0:
                row += bytes(4)
            else:
                row += bytes([round(min(1, acc[0] / n / a) * 255), round(min(1, acc[1] / n / a) * 255),
                              round(min(1, acc[2] / n / a) * 255), round(a * 255)])
        rows.append(bytes(row))
    return rows


def png(w, h, rows, dpi):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    ppm = round(dpi / 0.0254)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"pHYs", struct.pack(">IIB", ppm, ppm, 1)) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def write_pictures(pictures):
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (w, h, layers) in pictures.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            rows = render(w, h, layers, scale)
            with open(os.path.join(here, name + suffix + ".png"), "wb") as f:
                f.write(png(w * scale, h * scale, rows, 72 * scale))


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
