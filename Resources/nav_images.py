#!/usr/bin/env python3
"""Draws the navigation panels' pictures (walk, fly and focus areas with their highlight variants).

Each picture is a power of two in size, so the texture needs no padding; the area's artwork sits at its
bottom left, in points measured upwards from the bottom (the areas draw sub-rectangles from there).
The highlight variants have the same layout with lit arrows and buttons. Run from anywhere:
    python3 Resources/nav_images.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from named_images import circle, poly, rect, render, png, ring, seg, union, arc  # noqa: E402

OUT = os.path.dirname(os.path.abspath(__file__))

PANEL = (28, 32, 40, 175)
RIM = (225, 232, 245, 210)
ARROW = (232, 238, 248, 235)
LIT = (110, 195, 255, 255)
LIT_FILL = (50, 110, 190, 225)
GREY = (150, 150, 150, 140)


def up(s, h):
    """A shape given in y-up picture coordinates, for a renderer that counts y down."""
    return lambda x, y: s(x, h - y)


def rounded(x0, y0, x1, y1, r):
    """A rectangle with round corners (signed distance)."""
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def arrow(box, direction):
    x, y, w, h = box
    cx, cy = x + w / 2, y + h / 2
    a = min(w, h) * 0.34
    if direction == "up":
        return poly((cx - a, cy - a * 0.6), (cx + a, cy - a * 0.6), (cx, cy + a * 0.8))
    if direction == "down":
        return poly((cx - a, cy + a * 0.6), (cx + a, cy + a * 0.6), (cx, cy - a * 0.8))
    if direction == "left":
        return poly((cx + a * 0.6, cy - a), (cx + a * 0.6, cy + a), (cx - a * 0.8, cy))
    return poly((cx - a * 0.6, cy - a), (cx - a * 0.6, cy + a), (cx + a * 0.8, cy))


def panel(shape, lit=False):
    """The glass under the arrows; highlight pictures, drawn over their base picture, leave it out."""
    return [] if lit else [(lambda x, y: shape(x, y) - 1.2, RIM), (shape, PANEL)]


def arrows(boxes, lit):
    return [(arrow(box, d), LIT if lit else ARROW) for d, box in boxes]


def person(cx, cy, colour):
    return [(union(circle(cx, cy + 6, 2.6), seg(cx, cy + 2.5, cx, cy - 3, 1.8), seg(cx, cy - 3, cx - 3, cy - 8, 1.2),
                   seg(cx, cy - 3, cx + 3, cy - 8, 1.2), seg(cx - 4, cy + 1, cx + 4, cy + 1, 1.0)), colour)]


def circle_area(glyph, lit):
    body = circle(44, 45, 42.7)  # its rim stays inside the frame
    boxes = [("up", (32, 57, 26, 26)), ("down", (30, 6, 28, 26)), ("left", (5, 34, 30, 24)), ("right", (58, 34, 30, 24))]
    rings = [] if lit else [(ring(44, 45, 30, 1.0), (200, 210, 230, 90))]
    return panel(body, lit) + rings + glyph + arrows(boxes, lit)


def slider(lit, boxes):
    groove = [] if lit else [(seg(17.5, 40, 17.5, 59, 1.2), (200, 210, 230, 120))]
    return panel(rounded(4, 6, 31, 93, 8), lit) + groove + arrows(boxes, lit)


def walk_eye(lit):
    button = panel(rounded(31, 36, 53, 66, 5), lit)
    return slider(lit, [("up", (6, 70, 23, 18)), ("down", (6, 11, 23, 18))]) + button + person(41, 50, LIT if lit else ARROW)


def fly_height(lit):
    buttons = [] if lit else panel(rounded(31, 18, 52, 81, 5)) + [(seg(33, 50, 50, 50, 0.6), (200, 210, 230, 140))]
    colour = LIT if lit else ARROW
    bird = [(union(seg(34, 65, 40, 60, 1.3), seg(40, 60, 46, 65, 1.3), seg(40, 60, 40, 57, 1.0)), colour)]
    return slider(lit, [("up", (6, 62, 22, 26)), ("down", (6, 11, 22, 26))]) + buttons + bird + person(40, 35, colour)


def walk_strave(lit):
    return panel(rounded(6, 8, 94, 35, 10), lit) + arrows([("left", (9, 5, 28, 28)), ("right", (62, 5, 28, 28))], lit)


def walk_buttons(kind):
    fill = {"": PANEL, "lit": LIT_FILL, "off": (40, 40, 44, 110)}[kind]
    glyph = {"": ARROW, "lit": (255, 255, 255, 255), "off": GREY}[kind]
    layers = []
    for cx in (17.5, 50.5, 82.5):
        layers += [(circle(cx, 17.5, 16), RIM if kind != "off" else GREY), (circle(cx, 17.5, 14.8), fill)]
    centre = union(ring(17.5, 17.5, 5.5, 1.6), seg(17.5, 8, 17.5, 11.5, 0.8), seg(17.5, 23.5, 17.5, 27, 0.8),
                   seg(8, 17.5, 11.5, 17.5, 0.8), seg(23.5, 17.5, 27, 17.5, 0.8))
    rotate = union(arc(50.5, 17.5, 7, 1.8, 40, 320), poly((55.5, 24.5), (61.5, 21.5), (56.0, 17.0)))
    focus = union(ring(81, 19, 5.5, 1.8), seg(85, 15, 89, 11, 1.4))
    return layers + [(centre, glyph), (rotate, glyph), (focus, glyph)]


def focus_move(kind):
    body = union(rounded(1, 31, 89, 58, 10), rounded(30, 2, 56, 89, 10), rounded(56, 14, 79, 77, 9))
    colour = {"": ARROW, "lit": LIT, "off": GREY}[kind]
    boxes = [("up", (32, 68, 21, 20)), ("down", (32, 7, 21, 20)), ("left", (5, 34, 20, 20)), ("right", (63, 34, 20, 20))]
    plus = union(seg(60, 67, 72, 67, 1.3), seg(66, 61, 66, 73, 1.3))
    minus = seg(60, 22, 72, 22, 1.3)
    return panel(body, kind == "lit") + [(arrow(box, d), colour) for d, box in boxes] + [(plus, colour), (minus, colour)]


def focus_auto_rotate(kind):
    fill = LIT_FILL if kind else PANEL
    glyph = (255, 255, 255, 255) if kind else ARROW
    spin = union(arc(14.5, 17, 7, 1.8, 60, 340), poly((18.0, 25.5), (23.5, 21.0), (17.0, 18.5)))
    return [(circle(14.5, 17, 13), RIM), (circle(14.5, 17, 11.8), fill), (spin, glyph)]


PICTURES = {
    "WalkEyeArea": (64, 128, walk_eye(False)),
    "WalkEyeArea_Highlight": (64, 128, walk_eye(True)),
    "WalkMoveArea": (128, 128, circle_area(person(44, 45, ARROW), False)),
    "WalkMoveArea_Highlight": (128, 128, circle_area(person(44, 45, LIT), True)),
    "WalkStrave": (128, 64, walk_strave(False)),
    "WalkStrave_Highlight": (128, 64, walk_strave(True)),
    "WalkButtons": (128, 64, walk_buttons("")),
    "WalkButtons_Highlight": (128, 64, walk_buttons("lit")),
    "WalkButtons_Disabled": (128, 64, walk_buttons("off")),
    "FlyEyeArea": (128, 128, circle_area([(union(ring(44, 45, 7, 1.6), circle(44, 45, 2.6)), ARROW)], False)),
    "FlyEyeArea_Highlight": (128, 128, circle_area([(union(ring(44, 45, 7, 1.6), circle(44, 45, 2.6)), LIT)], True)),
    "FlyMoveArea": (128, 128, circle_area([(union(seg(38, 45, 50, 45, 1.4), seg(44, 39, 44, 51, 1.4)), ARROW)], False)),
    "FlyMoveArea_Highlight": (128, 128, circle_area([(union(seg(38, 45, 50, 45, 1.4), seg(44, 39, 44, 51, 1.4)), LIT)], True)),
    "FlyHeight": (64, 128, fly_height(False)),
    "FlyHeight_Highlight": (64, 128, fly_height(True)),
    "FocusMove": (128, 128, focus_move("")),
    "FocusMove_Highlight": (128, 128, focus_move("lit")),
    "FocusMove_Disabled": (128, 128, focus_move("off")),
    "FocusAutoRotate": (64, 128, focus_auto_rotate(False)),
    "FocusAutoRotate_Highlight": (64, 128, focus_auto_rotate(True)),
    "FocusAutoRotate_Pressed": (64, 128, focus_auto_rotate(True)),
}


def main():
    names = sys.argv[1:] or list(PICTURES)
    for name in names:
        w, h, layers = PICTURES[name]
        rows = render(w, h, [(up(s, h), c) for s, c in layers], 1, samples=3)
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png(w, h, rows, 72))


if __name__ == "__main__":
    main()
