#!/usr/bin/env python3
"""Draws the document window's toolbar pictures (the six tools in grey and blue, the 2D/3D switch, the
sloped-ceiling and building buttons, sharing) and the print preview's zoom strip, at 1x and 2x, with the
shapes and renderer of named_images.py. Run from anywhere; writes next to this file:
    python3 Resources/toolbar_images.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from named_images import arc, circle, minus, png, poly, rect, render, seg, union  # noqa: E402

GRAY = (96, 96, 96, 255)
BLUE = (38, 110, 222, 255)
DARK = (70, 70, 70, 255)
WHITE = (255, 255, 255, 255)


def tool_shapes():
    return {
        "DragTool": poly((7, 3), (7, 20), (11, 16), (14, 22), (16.5, 21), (13.5, 15), (19, 15)),
        "WallTool": union(rect(3, 9, 21, 15), rect(3, 8, 4.5, 16), rect(19.5, 8, 21, 16)),
        "VirtualWallTool": union(*[seg(3 + 5 * i, 12, 5.5 + 5 * i, 12, 1.3) for i in range(4)]),
        "DoorTool": union(rect(3, 19, 21, 21), seg(5, 19, 5, 5, 1.1), arc(5, 19, 14, 1.4, 0, 90)),
        "WindowTool": union(minus(rect(4, 4, 20, 20), rect(6, 6, 18, 18)), seg(12, 5, 12, 19, 0.9), seg(5, 12, 19, 12, 0.9)),
        "StairTool": poly((3, 21), (3, 17), (8, 17), (8, 12), (13, 12), (13, 7), (18, 7), (18, 3), (21, 3), (21, 21)),
    }


def cube(x, y, s):
    d = s * 0.35
    return union(seg(x, y + d, x + s, y + d, 0.7), seg(x + s, y + d, x + s, y + s + d, 0.7),
                 seg(x + s, y + s + d, x, y + s + d, 0.7), seg(x, y + s + d, x, y + d, 0.7),
                 seg(x, y + d, x + d, y, 0.7), seg(x + s, y + d, x + s + d, y, 0.7), seg(x + d, y, x + s + d, y, 0.7),
                 seg(x + s + d, y, x + s + d, y + s, 0.7), seg(x + s + d, y + s, x + s, y + s + d, 0.7))


def plan(x, y, s):
    return union(minus(rect(x, y, x + s, y + s), rect(x + 1.4, y + 1.4, x + s - 1.4, y + s - 1.4)),
                 seg(x + s * 0.55, y, x + s * 0.55, y + s, 0.6))


def zoom_area(pressed):
    layers = [(rect(0, 1, 160, 23), (150, 150, 150, 255)), (rect(1, 2, 159, 22), (232, 232, 232, 255))]
    if pressed == "left":
        layers.append((rect(1, 2, 80, 22), (200, 200, 200, 255)))
    elif pressed == "right":
        layers.append((rect(80, 2, 159, 22), (200, 200, 200, 255)))
    layers.append((seg(80, 4, 80, 20, 0.5), (170, 170, 170, 255)))
    return layers


def pictures():
    p = {}
    for name, shape in tool_shapes().items():
        p[name + "_Gray"] = (24, 24, [(shape, GRAY)])
        p[name + "_Blue"] = (24, 24, [(shape, BLUE)])
    p["Toggle_2D_3D"] = (28, 16, [(union(plan(2, 3, 10), cube(15, 2, 8)), DARK)])
    p["Toggle_2D"] = (28, 16, [(plan(8, 2, 12), DARK)])
    p["Toggle_3D"] = (28, 16, [(cube(8, 1, 10), DARK)])
    roof = union(seg(3, 14, 12, 5, 1.3), seg(12, 5, 21, 14, 1.3), rect(5, 14, 19, 20))
    p["SCSettings"] = (24, 24, [(union(seg(3, 20, 21, 8, 1.3), rect(3, 19, 21, 21), seg(16, 11, 16, 20, 1.0)), DARK)])
    p["BuildingSettings"] = (24, 24, [(roof, DARK), (rect(10, 15, 14, 20), WHITE)])
    arrow = union(seg(8, 3, 8, 11, 1.0), poly((8, 1), (12, 5), (4, 5)))
    tray = union(seg(3, 8, 3, 14, 0.8), seg(3, 14, 13, 14, 0.8), seg(13, 14, 13, 8, 0.8))
    p["Sharing"] = (16, 16, [(union(arrow, tray), DARK)])
    p["Camera"] = (16, 16, [(union(rect(1, 5, 15, 14), rect(5, 3, 11, 5)), DARK), (circle(8, 9.5, 3), WHITE)])
    p["Zoomarea"] = (160, 24, zoom_area(None))
    p["ZoomareaLeftClicked"] = (160, 24, zoom_area("left"))
    p["ZoomareaRightClicked"] = (160, 24, zoom_area("right"))
    p["ZAMinusIcon"] = (14, 24, [(seg(3, 12, 11, 12, 1.2), DARK)])
    p["ZAPlusIcon"] = (14, 24, [(union(seg(3, 12, 11, 12, 1.2), seg(7, 8, 7, 16, 1.2)), DARK)])
    return p


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (w, h, layers) in pictures().items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            rows = render(w, h, layers, scale, samples=3)
            with open(os.path.join(here, name + suffix + ".png"), "wb") as f:
                f.write(png(w * scale, h * scale, rows, 72 * scale))


if __name__ == "__main__":
    main()
