#!/usr/bin/env python3
"""Draws the material gallery's images as PNG files at 1x and 2x: the gear of its menu, the cells'
edit, duplicate and delete buttons (normal and pressed), the category icons of the pop-up and the
wall's line-position segments.

Uses the shapes and the renderer of named_images.py. Run from anywhere; writes next to this file:
    python3 Resources/gallery_images.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from named_images import WHITE, circle, minus, png, poly, rect, render, seg, union, write_pictures  # noqa: E402

GREY = (90, 96, 110, 255)
DARK = (50, 54, 64, 255)
PALE = (235, 238, 243, 255)
RED = (210, 40, 40, 255)
DEEP_RED = (150, 20, 20, 255)


def gear(cx, cy, r_out, r_in, teeth, hole):
    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        # Teeth: the outer radius on half of each period, the inner one between.
        t = (a * teeth / (2 * math.pi)) % 1.0
        r = r_out if 0.25 < t < 0.75 else r_in
        return max(math.hypot(x - cx, y - cy) - r, -(math.hypot(x - cx, y - cy) - hole))
    return d


def button(symbol, pressed, colour=GREY, pressed_colour=DARK):
    """A round 23-point button with a white symbol."""
    return (23, 23, [(circle(11.5, 11.5, 10.5), WHITE), (circle(11.5, 11.5, 9.5), pressed_colour if pressed else colour),
                     (symbol, WHITE)])


PENCIL = union(poly((7, 16), (8, 13), (14.5, 6.5), (16.5, 8.5), (10, 15)), seg(6.5, 16.5, 7.5, 15.5, 0.8))
COPY = union(minus(rect(6, 6, 13.5, 13.5), rect(7.2, 7.2, 12.3, 12.3)),
             minus(rect(9.5, 9.5, 17, 17), rect(10.7, 10.7, 15.8, 15.8)))
CROSS = union(seg(8, 8, 15, 15, 1.2), seg(8, 15, 15, 8, 1.2))


def icon(*layers):
    return (16, 16, list(layers))


PICTURES = {
    "Sprocket": (18, 18, [(gear(9, 9, 7.5, 5.8, 8, 2.4), GREY)]),
    "MatItemEditButton": button(PENCIL, False),
    "MatItemEditButton_Down": button(PENCIL, True),
    "MatItemDuplicateButton": button(COPY, False),
    "MatItemDuplicateButton_Down": button(COPY, True),
    "FurnitureItemDeleteButton": button(CROSS, False, RED, DEEP_RED),
    "FurnitureItemDeleteButton_Down": button(CROSS, True, RED, DEEP_RED),
    # The category icons: a plank for ceilings, tiles for floors, a chair, a pane, a star, bricks,
    # an arrow into a box for imports; the fallback is a table.
    "MCatIconCeilings": icon((rect(1, 3, 15, 6), GREY), (seg(4, 6, 4, 13, 0.8), GREY), (seg(12, 6, 12, 13, 0.8), GREY)),
    "MCatIconFloors": icon((union(rect(1, 1, 7.5, 7.5), rect(8.5, 8.5, 15, 15)), GREY),
                          (union(rect(8.5, 1, 15, 7.5), rect(1, 8.5, 7.5, 15)), PALE)),
    "MCatIconFurniture": icon((union(rect(4, 1, 6, 15), rect(4, 8, 13, 10), rect(11, 8, 13, 15)), GREY)),
    "MCatIconGlass": icon((rect(2, 1, 14, 15), GREY), (rect(3, 2, 13, 14), (160, 200, 230, 255)),
                         (seg(5, 11, 11, 4, 0.7), WHITE)),
    "MCatIconSpecial": icon((poly(*[(8 + (7 if i % 2 == 0 else 3) * math.sin(i * math.pi / 5),
                                     8.5 - (7 if i % 2 == 0 else 3) * math.cos(i * math.pi / 5)) for i in range(10)]), GREY)),
    "MCatIconWalls": icon((union(rect(1, 2, 7.5, 6.5), rect(8.5, 2, 15, 6.5), rect(1, 7.5, 4, 12), rect(5, 7.5, 11, 12),
                                 rect(12, 7.5, 15, 12)), (180, 90, 60, 255))),
    "MCatIconImport": icon((minus(rect(1, 6, 15, 15), rect(2.5, 7.5, 13.5, 13.5)), GREY),
                          (union(seg(8, 1, 8, 10, 1), poly((4.5, 7.5), (11.5, 7.5), (8, 11.5))), DARK)),
    "CatIconTables": icon((union(rect(1, 4, 15, 6), rect(2, 6, 4, 15), rect(12, 6, 14, 15)), GREY)),
    # The wall's line-position segments (the inspector of a wall the gallery applies to): the wall's
    # band on one side of its line or on the other.
    "Delta0": (24, 16, [(rect(2, 3, 22, 8), PALE), (minus(rect(2, 3, 22, 8), rect(3, 4, 21, 7)), GREY),
                        (rect(1, 8, 23, 9.5), DARK)]),
    "Delta1": (24, 16, [(rect(2, 8, 22, 13), PALE), (minus(rect(2, 8, 22, 13), rect(3, 9, 21, 12)), GREY),
                        (rect(1, 6.5, 23, 8), DARK)]),
}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
