#!/usr/bin/env python3
"""Draws the document window's toolbar pictures (the six tools in grey and blue, the 2D/3D switch, the
sloped-ceiling and building buttons, sharing), the preferences window's pane icons and the print preview's
zoom strip, at 1x and 2x, with the
shapes and renderer of named_images.py. Run from anywhere; writes next to this file:
    python3 Resources/toolbar_images.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from named_images import arc, circle, grown, minus, png, poly, rect, render, rotated, seg, union  # noqa: E402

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


def pref_icons():
    """The six preference panes' icons, 32 x 32: dark line work with one blue accent each."""
    def frame(x0, y0, x1, y1, w):
        return minus(rect(x0, y0, x1, y1), rect(x0 + w, y0 + w, x1 - w, y1 - w))

    # Window layout: a window with its title bar, a library pane left and an inspector pane right.
    layout = [(frame(2, 4, 30, 28, 1.5), DARK), (rect(2, 4, 30, 9), DARK),
              (rect(5, 11, 10, 25.5), BLUE), (rect(22, 11, 27, 25.5), BLUE)]
    # Plan editor: walls of two rooms with a door swing.
    plan2d = [(union(frame(3, 3, 29, 29, 2), seg(16, 3, 16, 18, 1)), DARK),
              (union(seg(16, 27, 16, 21, 0.8), arc(16, 27, 6, 1.2, 0, 90)), BLUE)]
    # Plan styles: three sheets fanned out, the front one showing a plan.
    sheet = frame(0, 0, 14, 18, 1.2)
    styles = [(rotated(lambda x, y: sheet(x - 4, y - 7), -12, 11, 16), (150, 150, 150, 255)),
              (rotated(lambda x, y: sheet(x - 9, y - 6), 0, 16, 15), (110, 110, 110, 255)),
              (rect(14, 9, 28, 27), WHITE), (frame(14, 9, 28, 27, 1.4), DARK),
              (union(frame(17, 13, 25, 23, 1.0), seg(21, 13, 21, 19, 0.5)), BLUE)]
    # Snapping: a magnet over a grid of points.
    dots = union(*[circle(5 + 7.3 * i, 27, 1.2) for i in range(4)])
    magnet = union(arc(16, 12, 7, 4, 180, 0), rect(7, 5, 11, 12.5), rect(21, 5, 25, 12.5))
    snapping = [(dots, DARK), (magnet, BLUE), (union(rect(7, 3, 11, 6), rect(21, 3, 25, 6)), DARK)]
    # 3D view: a box in perspective with its top face in the accent.
    top = poly((5, 11), (12, 4), (28, 4), (21, 11))
    box = union(frame(5, 11, 21, 27, 1.4), seg(21, 11, 28, 4, 0.7), seg(28, 4, 28, 20, 0.7),
                seg(28, 20, 21, 27, 0.7), seg(5, 11, 12, 4, 0.7), seg(12, 4, 28, 4, 0.7))
    view3d = [(top, BLUE), (box, DARK)]
    # Floors: three storeys as stacked slabs, the middle one current.
    def slab(y):
        return poly((4, y + 4), (16, y), (28, y + 4), (16, y + 8))
    floors = [(slab(18), DARK), (grown(slab(11), 0.6), WHITE), (slab(11), BLUE),
              (grown(slab(4), 0.6), WHITE), (slab(4), DARK)]
    return {"PrefIconGUILayout": layout, "PrefIcon2D": plan2d, "PrefIconPerspectives": styles,
            "PrefIconSnapping": snapping, "PrefIcon3D": view3d, "PrefIconFloors": floors}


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
    for name, layers in pref_icons().items():
        p[name] = (32, 32, layers)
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
