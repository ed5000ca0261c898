#!/usr/bin/env python3
"""Writes the shipped model library: the parametric templates of every model, the library
definition files of XMLGlobal, the tooltip data and the string tables of their names.

Run from anywhere: python3 Resources/Models/make_library.py. The files it writes are shipped;
edit this script and run it again rather than editing them by hand.

Conventions of every template: x is the width, y the height (up), z the depth; a model stands
centred on its origin in x and z, on y = 0, with its front towards +z. Doors and windows span
the wall's thickness (their depth) around z = 0; stairs climb from the front (+z) to the back.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)

# Material refs of XMLGlobal/MaterialsTemplate.xml.
OAK, WALNUT, METAL, LINEN, BLUE_LINEN, WHITE, BLACK, TWEED = -80, -81, -82, -83, -84, -85, -86, -87
GLASS, FROSTED, CARPET = -90, -91, -63


# ---- template building blocks ---------------------------------------------------------------

def v(*parts):
    return ";".join(str(p) for p in parts)


def cube(x, y, z, sx, sy, sz, extra=""):
    return f'<cube pos="{v(x, y, z)}" size="{v(sx, sy, sz)}"{extra}/>'


def cyl(x, y, z, sx, sy, sz, res=20, extra=""):
    """A cylinder along y filling the box from (x, y, z) by (sx, sy, sz)."""
    return f'<cylinder pos="{v(x, y, z)}" size="{v(sx, sy, sz)}" res="{res}"{extra}/>'


def sphere(x, y, z, r):
    return f'<sphere pos="{v(x, y, z)}" radius="{r}"/>'


def lathe(x, y, z, points, res=24):
    """A profile of (radius, height) points turned about the vertical axis through (x, y, z)."""
    pts = "".join(f'<vertex pos="{v(px, py, 0)}"/>' for px, py in points)
    return f'<lathe pos="{v(x, y, z)}" size="1;1;1" res="{res}">{pts}</lathe>'


def mat(name, ref, *children):
    return f'<material name="{name}" ref="{ref}">' + "".join(children) + "</material>"


def setv(name, value):
    return f'<set name="{name}" value="{value}"/>'


def repeat(counter, frm, to, *children):
    return f'<repeater counter="{counter}" from="{frm}" to="{to}">' + "".join(children) + "</repeater>"


def ifequal(a, b, *children):
    return f'<ifequal value1="{a}" value2="{b}">' + "".join(children) + "</ifequal>"


def ifgreater(a, b, *children):
    return f'<ifgreater value1="{a}" value2="{b}">' + "".join(children) + "</ifgreater>"


def iflessorequal(a, b, *children):
    return f'<iflessorequal value1="{a}" value2="{b}">' + "".join(children) + "</iflessorequal>"


def include(path, x, y, z, **args):
    vals = "".join(f'<value name="{k}" value="{a}"/>' for k, a in args.items())
    return f'<object path="{path}" pos="{v(x, y, z)}">{vals}</object>'


def light(x, y, z, kind="omni", color="1;0.92;0.8", intensity="0.6"):
    return f'<light type="{kind}" pos="{v(x, y, z)}" color="{color}" intensity="{intensity}"/>'


def attr(name, default, lo, hi, editor="SliderFloat", enumgroup=None, unique=None):
    s = f'<attribute name="{name}" defaultvalue="{default}" min="{lo}" max="{hi}" editor="{editor}"'
    if enumgroup:
        s += f' enumgroup="{enumgroup}"'
    if unique:
        s += f' unique="{unique}"'
    return s + "/>"


def size_attrs(w, d, h):
    """width, depth and height as (default, min, max)."""
    return [attr("width", *w), attr("depth", *d), attr("height", *h)]


COMMON = [setv("hw", "width/2"), setv("hd", "depth/2")]

MODELS = {}  # incomplete path suffix -> (attributes, data children)
EDITORS = {}  # incomplete path suffix -> editor entries of the template


def model(path, attributes, *data):
    MODELS[path] = (attributes, COMMON + list(data))


def legs4(h, inset, t, ref=WALNUT, name="Legs", round_legs=False):
    """Four legs of thickness t, inset from the corners, h high."""
    parts = []
    for sx in ("0-hw+" + str(inset), "hw-" + str(inset) + "-" + str(t)):
        for sz in ("0-hd+" + str(inset), "hd-" + str(inset) + "-" + str(t)):
            parts.append(cyl(sx, 0, sz, t, h, t, 12) if round_legs else cube(sx, 0, sz, t, h, t))
    return mat(name, ref, *parts)


# ---- living room ----------------------------------------------------------------------------

def sofa(path, w, d, h, seats, fabric=BLUE_LINEN):
    model(path, size_attrs(w, d, h) + [attr("seats", seats, 1, 4, "SliderInt")],
          setv("arm", "width*0.09"), setv("seat", "height*0.5"), setv("back", "depth*0.22"),
          setv("cw", "(width-2*arm)/seats"), setv("frame", "back*0.4"),
          legs4("height*0.12", 4, 5),
          mat("Frame", fabric,
              cube("0-hw", "height*0.12", "0-hd", "width", "seat-height*0.12-height*0.14", "depth"),
              cube("0-hw", "height*0.12", "0-hd", "width", "height-height*0.12", "frame"),
              cube("0-hw", "height*0.12", "0-hd", "arm", "height*0.72-height*0.12", "depth"),
              cube("hw-arm", "height*0.12", "0-hd", "arm", "height*0.72-height*0.12", "depth")),
          mat("Cushions", LINEN,
              repeat("i", 0, "seats-1",
                     cube("0-hw+arm+i*cw+0.5", "seat-height*0.14", "0-hd+back", "cw-1", "height*0.14", "depth-back"),
                     cube("0-hw+arm+i*cw+0.5", "seat", "0-hd+frame", "cw-1", "height*0.38", "back-frame"))))


sofa("Living/Sofa_2Seat.xml", (170, 130, 240), (90, 70, 120), (85, 65, 110), 2)
sofa("Living/Sofa_3Seat.xml", (225, 170, 300), (95, 70, 120), (85, 65, 110), 3, TWEED)
sofa("Living/Armchair.xml", (85, 60, 120), (88, 65, 110), (90, 65, 115), 1, TWEED)

model("Living/Sofa_Corner.xml", size_attrs((260, 200, 360), (200, 150, 300), (82, 65, 110)),
      setv("sd", "depth*0.46"), setv("cw", "width*0.36"), setv("seat", "height*0.5"),
      setv("back", "sd*0.25"),
      legs4("height*0.12", 4, 5),
      mat("Frame", BLUE_LINEN,
          cube("0-hw", "height*0.12", "0-hd", "width", "seat*0.7", "sd"),
          cube("hw-cw", "height*0.12", "0-hd+sd", "cw", "seat*0.7", "depth-sd"),
          cube("0-hw", "height*0.12", "0-hd", "width", "height-height*0.12", "back"),
          cube("0-hw", "height*0.12", "0-hd", "width*0.08", "height*0.72-height*0.12", "sd")),
      mat("Cushions", LINEN,
          cube("0-hw+width*0.08", "height*0.12+seat*0.7", "0-hd+back", "width-width*0.08", "seat*0.3", "sd-back"),
          cube("hw-cw", "height*0.12+seat*0.7", "0-hd+sd", "cw", "seat*0.3", "depth-sd"),
          cube("0-hw+width*0.08", "seat", "0-hd+back*0.3", "width-width*0.08", "height*0.36", "back*0.7")))


def table(path, w, d, h, ref=OAK, top=4, enum=True):
    legs_default = [attr("legs", 0, 0, 1, "EnumN", "TableLegs")] if enum else []
    model(path, size_attrs(w, d, h) + legs_default,
          mat("Top", ref, cube("0-hw", f"height-{top}", "0-hd", "width", top, "depth")),
          *([ifequal("legs", 0, legs4(f"height-{top}", 3, 6, ref)),
             ifequal("legs", 1, mat("Legs", ref,
                                    cube("0-hw+width*0.1", 0, "0-hd+4", 6, f"height-{top}", "depth-8"),
                                    cube("hw-width*0.1-6", 0, "0-hd+4", 6, f"height-{top}", "depth-8"),
                                    cube("0-hw+width*0.1", f"height*0.2", -2, "width*0.8", 6, 4)))]
            if enum else [legs4(f"height-{top}", 3, 5, ref)]))


table("Living/CoffeeTable.xml", (110, 60, 160), (60, 40, 100), (42, 30, 55), WALNUT, 4, False)
table("Dining/DiningTable.xml", (180, 80, 300), (90, 70, 120), (75, 65, 80), OAK, 4)
table("Office/Desk.xml", (140, 80, 200), (70, 50, 90), (74, 65, 80), WHITE, 3, False)


def round_table(path, w, d, h, ref):
    model(path, size_attrs(w, d, h),
          mat("Top", ref, cyl("0-hw", "height-3", "0-hd", "width", 3, "depth", 32)),
          mat("Base", METAL, cyl(-3, 2, -3, 6, "height-5", 6, 12),
              cyl("0-width*0.22", 0, "0-depth*0.22", "width*0.44", 2, "depth*0.44", 24)))


round_table("Living/SideTable.xml", (50, 35, 80), (50, 35, 80), (55, 40, 70), WALNUT)
round_table("Dining/RoundTable.xml", (110, 80, 150), (110, 80, 150), (75, 65, 80), OAK)


model("Living/Bookshelf.xml", size_attrs((80, 40, 200), (32, 20, 45), (200, 60, 260)) +
      [attr("shelves", 4, 1, 8, "SliderInt")],
      setv("gap", "(height-4)/(shelves+1)"),
      mat("Carcass", OAK,
          cube("0-hw", 0, "0-hd", 2, "height", "depth"),
          cube("hw-2", 0, "0-hd", 2, "height", "depth"),
          cube("0-hw+2", 0, "0-hd", "width-4", 2, "depth"),
          cube("0-hw+2", "height-2", "0-hd", "width-4", 2, "depth"),
          cube("0-hw+2", 2, "0-hd", "width-4", "height-4", 1),
          repeat("i", 1, "shelves", cube("0-hw+2", "2+i*gap-1", "0-hd+1", "width-4", 2, "depth-1"))),
      mat("Books", BLUE_LINEN,
          repeat("i", 0, "shelves",
                 cube("0-hw+4", "2+i*gap+1", "0-hd+3", "width*0.3", "gap*0.7", "depth*0.7"),
                 cube("0-hw+width*0.45", "2+i*gap+1", "0-hd+3", "width*0.2", "gap*0.55", "depth*0.65"))))

model("Living/TVUnit.xml", size_attrs((160, 100, 240), (42, 30, 55), (50, 35, 70)),
      legs4(12, 3, 4, METAL),
      mat("Carcass", WALNUT, cube("0-hw", 12, "0-hd", "width", "height-12", "depth-2")),
      mat("Fronts", WHITE,
          cube("0-hw+1", 13, "hd-2", "width/2-1.5", "height-14", 1.2),
          cube("0.5", 13, "hd-2", "width/2-1.5", "height-14", 1.2)),
      mat("Handles", METAL,
          cube("0-6", "height*0.6", "hd-0.8", 4, 2, 0.8), cube(2, "height*0.6", "hd-0.8", 4, 2, 0.8)))

# ---- dining, office -------------------------------------------------------------------------

model("Dining/Chair.xml", size_attrs((45, 38, 60), (50, 40, 60), (88, 75, 110)),
      setv("seat", "height*0.52"),
      legs4("seat-2", 1, 4, OAK),
      mat("Frame", OAK,
          cube("0-hw+1", "seat", "0-hd+1", 4, "height-seat", 4),
          cube("hw-5", "seat", "0-hd+1", 4, "height-seat", 4),
          cube("0-hw+1", "height-height*0.18", "0-hd+1", "width-2", "height*0.18", 3)),
      mat("Seat", LINEN, cube("0-hw", "seat-2", "0-hd", "width", 6, "depth")))

model("Dining/Stool.xml", size_attrs((38, 30, 50), (38, 30, 50), (65, 45, 85)),
      mat("Seat", BLACK, cyl("0-hw", "height-5", "0-hd", "width", 5, "depth", 28)),
      mat("Legs", METAL,
          cyl("0-hw*0.7", 0, "0-hd*0.7", 3, "height-5", 3, 10),
          cyl("hw*0.7-3", 0, "0-hd*0.7", 3, "height-5", 3, 10),
          cyl("0-hw*0.7", 0, "hd*0.7-3", 3, "height-5", 3, 10),
          cyl("hw*0.7-3", 0, "hd*0.7-3", 3, "height-5", 3, 10)))

# Five-spoke base: each spoke a bar turned about the column.
model("Office/OfficeChair.xml", size_attrs((62, 55, 75), (62, 55, 75), (105, 90, 125)),
      setv("seat", "height*0.45"),
      mat("Base", BLACK,
          repeat("i", 0, 4, f'<cube pos="-2;3;0" size="4;3;hd" rot="0;i*72;0" rotCenter="0;0;0"/>'),
          cyl(-3, 0, "hd-6", 6, 4, 6, 10), cyl(-3, 0, "0-hd", 6, 4, 6, 10),
          cyl(-3, 4, -3, 6, "seat-8", 6, 12)),
      mat("Seat", TWEED,
          cube("0-hw*0.8", "seat-4", "0-hd*0.8", "width*0.8", 8, "depth*0.8"),
          cube("0-hw*0.75", "seat+4", "0-hd*0.8", "width*0.75", "height-seat-4", 7)),
      mat("Arms", BLACK,
          cube("0-hw", "seat", -10, 4, "height*0.2", 20), cube("hw-4", "seat", -10, 4, "height*0.2", 20)))

# ---- bedroom --------------------------------------------------------------------------------

def bed(path, w, d, h):
    model(path, size_attrs(w, d, h) + [attr("headboard", 0, 0, 1, "EnumN", "HeadboardStyle")],
          mat("Frame", WALNUT,
              cube("0-hw", 8, "0-hd+5", "width", 22, "depth-5"),
              cube("0-hw", 0, "hd-6", 6, 8, 6), cube("hw-6", 0, "hd-6", 6, 8, 6)),
          ifequal("headboard", 0, mat("Headboard", WALNUT, cube("0-hw", 0, "0-hd", "width", "height", 5))),
          ifequal("headboard", 1, mat("Headboard", WALNUT,
                                      cube("0-hw", 0, "0-hd", 6, "height", 5), cube("hw-6", 0, "0-hd", 6, "height", 5),
                                      cube("0-hw", "height-8", "0-hd", "width", 8, 5),
                                      repeat("i", 1, 5, cube("0-hw+i*(width/6)-2", 30, "0-hd+1", 4, "height-38", 3)))),
          mat("Mattress", WHITE, cube("0-hw+2", 30, "0-hd+6", "width-4", 20, "depth-8")),
          mat("Duvet", BLUE_LINEN, cube("0-hw+1", 44, "0-hd+depth*0.32", "width-2", 8, "depth*0.68-1")),
          mat("Pillows", LINEN,
              ifgreater("width", 130,
                        cube("0-hw+width*0.06", 50, "0-hd+10", "width*0.4", 10, 40),
                        cube("width*0.04", 50, "0-hd+10", "width*0.4", 10, 40)),
              iflessorequal("width", 130, cube("0-hw+width*0.1", 50, "0-hd+10", "width*0.8", 10, 40))))


bed("Bedroom/Bed_Double.xml", (180, 140, 220), (210, 190, 230), (95, 60, 140))
bed("Bedroom/Bed_Single.xml", (100, 80, 130), (210, 190, 230), (90, 60, 140))


def drawers(rows, height_expr, bottom, front_ref=WHITE):
    """Drawer fronts and handles of a chest, rows high, between bottom and height_expr."""
    return [setv("dh", f"({height_expr}-{bottom})/{rows}"),
            mat("Fronts", front_ref, repeat("i", 0, f"{rows}-1",
                                            cube("0-hw+1", f"{bottom}+i*dh+0.5", "hd-2", "width-2", "dh-1", 1.2))),
            mat("Handles", METAL, repeat("i", 0, f"{rows}-1",
                                         cube("0-width*0.15", f"{bottom}+i*dh+dh*0.6", "hd-0.8", "width*0.3", 2, 0.8)))]


model("Bedroom/Nightstand.xml", size_attrs((50, 35, 70), (40, 30, 55), (55, 40, 70)),
      legs4(10, 2, 4, WALNUT),
      mat("Carcass", WALNUT, cube("0-hw", 10, "0-hd", "width", "height-10", "depth-2")),
      *drawers(2, "height", 10))

model("Bedroom/Dresser.xml", size_attrs((120, 70, 180), (50, 35, 60), (85, 60, 110)),
      mat("Carcass", OAK, cube("0-hw", 0, "0-hd", "width", "height", "depth-2")),
      *drawers(4, "height-2", 6))


def wardrobe_carcass(ref=WHITE):
    return mat("Carcass", ref, cube("0-hw", 0, "0-hd", "width", "height", "depth-2"),
               cube("0-hw", 0, "hd-2", "width", 8, 2))


model("Bedroom/Wardrobe_2Door.xml", size_attrs((100, 80, 140), (60, 50, 65), (210, 180, 240)),
      wardrobe_carcass(),
      mat("Doors", OAK, cube("0-hw+0.5", 8.5, "hd-2", "hw-1", "height-9", 1.5),
          cube("0.5", 8.5, "hd-2", "hw-1", "height-9", 1.5)),
      mat("Handles", METAL, cube(-5, "height*0.45", "hd-0.5", 2, 25, 0.5), cube(3, "height*0.45", "hd-0.5", 2, 25, 0.5)))

model("Bedroom/Wardrobe_Sliding.xml", size_attrs((200, 150, 300), (65, 60, 70), (220, 180, 250)),
      mat("Carcass", WHITE, cube("0-hw", 0, "0-hd", "width", "height", "depth-6")),
      mat("Doors", OAK, cube("0-hw", 4, "hd-6", "width*0.52", "height-8", 2)),
      mat("Mirror", GLASS, cube("hw-width*0.52", 4, "hd-3", "width*0.52", "height-8", 2)),
      mat("Rail", METAL, cube("0-hw", "height-4", "hd-6", "width", 4, 6), cube("0-hw", 0, "hd-6", "width", 4, 6)))

# A composite: carcass and plinth of its own, one front component per door.
model("Bedroom/Wardrobe_Composite.xml", size_attrs((150, 100, 300), (60, 50, 65), (220, 180, 250)) +
      [attr("doors", 3, 2, 6, "SliderInt")],
      setv("dw", "width/doors"),
      wardrobe_carcass(),
      repeat("i", 0, "doors-1",
             include("Models:Bedroom/Components/WardrobeFront_Panel.xml", "0-hw+i*dw+dw/2", 8, "hd-1",
                     width="dw-1", height="height-8.5", depth=2)))

# ---- composite components -------------------------------------------------------------------

def front(path, *data, w=(60, 20, 120), d=(2, 1, 4), h=(72, 10, 220)):
    model(path, size_attrs(w, d, h), *data)


front("Bedroom/Components/WardrobeFront_Panel.xml",
      mat("Front", OAK, cube("0-hw", 0, "0-hd", "width", "height", "depth*0.6")),
      mat("Handle", METAL, cube("hw-6", "height*0.45", "0-hd+depth*0.6", 2, 25, "depth*0.4")), h=(210, 60, 250))
front("Bedroom/Components/WardrobeFront_Mirror.xml",
      mat("Front", WHITE, cube("0-hw", 0, "0-hd", "width", "height", "depth*0.5")),
      mat("Mirror", GLASS, cube("0-hw+4", 4, 0, "width-8", "height-8", "depth*0.5")), h=(210, 60, 250))
front("Kitchen/Components/Front_Door.xml",
      mat("Front", WHITE, cube("0-hw", 0, "0-hd", "width", "height", "depth*0.6")),
      mat("Handle", METAL, cube("hw-5", "height*0.6", "0-hd+depth*0.6", 2, "height*0.3", "depth*0.4")))
front("Kitchen/Components/Front_Drawers.xml",
      setv("dh", "height/3"),
      mat("Front", WHITE, repeat("i", 0, 2, cube("0-hw", "i*dh+0.5", "0-hd", "width", "dh-1", "depth*0.6"))),
      mat("Handle", METAL, repeat("i", 0, 2, cube("0-width*0.2", "i*dh+dh*0.7", "0-hd+depth*0.6", "width*0.4",
                                                  "dh*0.12", "depth*0.4"))))
front("Kitchen/Components/Front_Glass.xml",
      mat("Front", WHITE,
          cube("0-hw", 0, "0-hd", 5, "height", "depth"), cube("hw-5", 0, "0-hd", 5, "height", "depth"),
          cube("0-hw+5", 0, "0-hd", "width-10", 5, "depth"), cube("0-hw+5", "height-5", "0-hd", "width-10", 5, "depth")),
      mat("Glass", GLASS, cube("0-hw+5", 5, -0.5, "width-10", "height-10", 1)))
front("Kitchen/Components/Front_Open.xml",
      mat("Front", WHITE, cube("0-hw", 0, "0-hd", "width", 2, "depth"),
          cube("0-hw", "height-2", "0-hd", "width", 2, "depth")))

# ---- kitchen (composites of a carcass and its fronts) ---------------------------------------

def worktop_around(t, x0, z0, sx, sz):
    """A worktop t thick with an opening (x0, z0, sx, sz) cut out of it."""
    y = f"height-{t}"
    return mat("Worktop", WALNUT, cube("0-hw", y, "0-hd", "width", t, z0 + "+hd"),
               cube("0-hw", y, f"{z0}+{sz}", "width", t, f"hd-({z0}+{sz})"),
               cube("0-hw", y, z0, f"{x0}+hw", t, sz),
               cube(f"{x0}+{sx}", y, z0, f"hw-({x0}+{sx})", t, sz))


def kitchen_unit(path, w, d, h, front_path, plinth=10, worktop=4, extra=(), cutout=None):
    body = [mat("Plinth", BLACK, cube("0-hw+2", 0, "0-hd", "width-4", plinth, "depth-6"))] if plinth else []
    top = [mat("Worktop", WALNUT, cube("0-hw", f"height-{worktop}", "0-hd", "width", worktop, "depth"))] if worktop else []
    if cutout:
        top = [worktop_around(worktop, *cutout)]
    model(path, size_attrs(w, d, h) + [attr("fronts", 1, 1, 3, "SliderInt")],
          setv("fw", "width/fronts"),
          *body,
          mat("Carcass", WHITE, cube("0-hw", plinth, "0-hd", "width", f"height-{plinth}-{worktop}", "depth-4")),
          *top,
          repeat("i", 0, "fronts-1",
                 include(front_path, "0-hw+i*fw+fw/2", plinth + 0.5, "hd-3",
                         width="fw-1", height=f"height-{plinth}-{worktop}-1", depth=2)),
          *extra)


kitchen_unit("Kitchen/Kitchen_BaseUnit.xml", (60, 30, 120), (60, 50, 65), (90, 80, 95),
             "Models:Kitchen/Components/Front_Door.xml")
# A base unit whose front is a composite: each cell holds a door or a drawer front, chosen in the
# inspector's front editor; the carcass is the model.
model("Kitchen/Kitchen_FrontsUnit.xml", size_attrs((80, 40, 120), (60, 50, 65), (90, 80, 95)),
      mat("Carcass", WHITE, cube("0-hw", 0, "0-hd", "width", "height-4", "depth-4")),
      mat("Worktop", WALNUT, cube("0-hw", "height-4", "0-hd", "width", 4, "depth")))
EDITORS["Kitchen/Kitchen_FrontsUnit.xml"] = [
    '<composite description="type=KitchenBase * unique=1+splitMode=1+pos={0, 0}+size={1, 1} # '
    'unique=2+group=KitchenFronts+incompletePath=Models:Kitchen/Components/Front_Door.xml+pos={0, 0}+size={0.5, 1} # '
    'unique=3+group=KitchenFronts+incompletePath=Models:Kitchen/Components/Front_Drawers.xml+pos={0.5, 0}+size={0.5, 1} '
    '*  * 1#2,3"/>']

kitchen_unit("Kitchen/Kitchen_DrawerUnit.xml", (60, 30, 120), (60, 50, 65), (90, 80, 95),
             "Models:Kitchen/Components/Front_Drawers.xml")
kitchen_unit("Kitchen/Kitchen_SinkUnit.xml", (80, 60, 120), (60, 50, 65), (90, 80, 95),
             "Models:Kitchen/Components/Front_Door.xml",
             cutout=("0-width*0.3", "0-hd+10", "width*0.6", "depth*0.5"),
             extra=(mat("Sink", METAL, cube("0-width*0.3", "height-18", "0-hd+10", "width*0.6", 1, "depth*0.5"),
                        cube("0-width*0.3", "height-18", "0-hd+10", 1, 18, "depth*0.5"),
                        cube("width*0.3-1", "height-18", "0-hd+10", 1, 18, "depth*0.5"),
                        cyl(-2, "height-4", "0-hd+3", 4, 4, 4, 12)),))
kitchen_unit("Kitchen/Kitchen_HobUnit.xml", (60, 60, 90), (60, 50, 65), (90, 80, 95),
             "Models:Kitchen/Components/Front_Drawers.xml",
             cutout=("0-hw+4", "0-hd+5", "width-8", "depth-12"),
             extra=(mat("Hob", BLACK, cube("0-hw+4", "height-1", "0-hd+5", "width-8", 0.6, "depth-12")),
                    mat("Rings", METAL,
                        cyl("0-width*0.32", "height-0.4", "0-depth*0.3", "width*0.26", 0.4, "width*0.26", 24),
                        cyl("width*0.06", "height-0.4", "0-depth*0.3", "width*0.26", 0.4, "width*0.26", 24),
                        cyl("0-width*0.32", "height-0.4", "0", "width*0.26", 0.4, "width*0.26", 24),
                        cyl("width*0.06", "height-0.4", "0", "width*0.26", 0.4, "width*0.26", 24)),))
kitchen_unit("Kitchen/Kitchen_WallUnit.xml", (60, 30, 120), (35, 25, 40), (70, 30, 100),
             "Models:Kitchen/Components/Front_Glass.xml", plinth=0, worktop=0)
kitchen_unit("Kitchen/Kitchen_TallUnit.xml", (60, 45, 90), (60, 50, 65), (210, 150, 240),
             "Models:Kitchen/Components/Front_Door.xml", worktop=2)

model("Kitchen/Fridge.xml", size_attrs((60, 50, 90), (65, 55, 75), (185, 80, 210)),
      mat("Body", WHITE, cube("0-hw", 0, "0-hd", "width", "height", "depth-3"),
          cube("0-hw", "height*0.36+0.5", "hd-3", "width", "height*0.64-0.5", 3),
          cube("0-hw", 0, "hd-3", "width", "height*0.36-0.5", 3)),
      mat("Handles", METAL, cube("hw-6", "height*0.4", "hd-1", 2, "height*0.25", 1),
          cube("hw-6", "height*0.2", "hd-1", 2, "height*0.12", 1)))

# ---- bathroom -------------------------------------------------------------------------------

model("Bathroom/Bathtub.xml", size_attrs((170, 140, 200), (75, 65, 90), (58, 45, 65)),
      mat("Tub", WHITE,
          cube("0-hw", 0, "0-hd", "width", "height*0.25", "depth"),
          cube("0-hw", 0, "0-hd", 7, "height", "depth"), cube("hw-7", 0, "0-hd", 7, "height", "depth"),
          cube("0-hw+7", 0, "0-hd", "width-14", "height", 7), cube("0-hw+7", 0, "hd-7", "width-14", "height", 7)),
      mat("Tap", METAL, cyl("0-hw+2", "height-8", -2, 4, 8, 4, 12), cube("0-hw+3", "height-2", -1, 10, 2, 2)))

model("Bathroom/ShowerTray.xml", size_attrs((90, 70, 160), (90, 70, 120), (200, 180, 230)),
      mat("Tray", WHITE, cube("0-hw", 0, "0-hd", "width", 6, "depth")),
      mat("Screen", GLASS, cube("0-hw", 6, "hd-1", "width*0.6", "height-6", 1),
          cube("hw-1", 6, "0-hd", 1, "height-6", "depth")),
      mat("Fittings", METAL, cube("0-hw+2", "height-20", "0-hd", 3, 3, "depth*0.3"),
          cyl("0-hw+2", "height-22", "0-hd+depth*0.3", 12, 2, 12, 16),
          cube("0-hw", "height-2", "hd-2", "width", 2, 2)))

model("Bathroom/Washbasin.xml", size_attrs((60, 40, 120), (46, 35, 55), (85, 75, 95)),
      mat("Cabinet", OAK, cube("0-hw", 10, "0-hd", "width", "height-25", "depth-2"),
          cube("0-hw+1", 11, "hd-2", "width-2", "height-27", 2)),
      mat("Basin", WHITE, cube("0-hw", "height-15", "0-hd", "width", 7, "depth")),
      mat("Tap", METAL, cyl(-2, "height-8", "0-hd+2", 4, 8, 4, 12), cube(-1.5, "height-2", "0-hd+2", 3, 2, 10)))

# The bowl turned from a profile; the cistern against the wall behind.
model("Bathroom/Toilet.xml", size_attrs((38, 34, 45), (65, 55, 75), (78, 70, 90)),
      mat("Ceramic", WHITE,
          lathe(0, 0, "hd-hw", [("hw*0.55", 0), ("hw*0.5", "height*0.2"), ("hw*0.7", "height*0.38"),
                                ("hw", "height*0.5"), ("0", "height*0.5")]),
          cube("0-hw", "height*0.45", "0-hd", "width", "height*0.55", "depth*0.26"),
          cube("0-hw*0.45", 0, "0-hd+depth*0.2", "width*0.45", "height*0.45", "depth*0.3")),
      mat("Seat", WHITE, cyl("0-hw", "height*0.5", "hd-width", "width", 2, "width", 28)))

# ---- plants ---------------------------------------------------------------------------------

model("Plants/Plant_Pot.xml", size_attrs((50, 25, 100), (50, 25, 100), (80, 30, 150)),
      mat("Pot", -62, lathe(0, 0, 0, [("hw*0.35", 0), ("hw*0.5", "height*0.3"), ("0", "height*0.3")])),
      mat("Leaves", -142,
          sphere(0, "height*0.6", 0, "hw*0.55"),
          sphere("0-hw*0.45", "height*0.5", "hd*0.1", "hw*0.4"),
          sphere("hw*0.45", "height*0.52", "0-hd*0.1", "hw*0.45"),
          sphere(0, "height-hw*0.4", 0, "hw*0.4"),
          sphere("0-hw*0.1", "height*0.55", "hd*0.5", "hd*0.42"),
          sphere("hw*0.1", "height*0.55", "0-hd*0.5", "hd*0.42")))

model("Plants/Plant_Tall.xml", size_attrs((70, 35, 140), (70, 35, 140), (180, 100, 300)),
      mat("Pot", BLACK, cyl("0-hw*0.45", 0, "0-hd*0.45", "width*0.45", "height*0.2", "depth*0.45", 24)),
      mat("Trunk", WALNUT, cyl(-2, "height*0.2", -2, 4, "height*0.5", 4, 10)),
      mat("Leaves", -142,
          sphere(0, "height-hw*0.7", 0, "hw*0.7"),
          sphere("0-hw*0.5", "height*0.68", "hd*0.2", "hw*0.45"),
          sphere("hw*0.5", "height*0.72", "0-hd*0.2", "hw*0.45")))

# ---- lights ---------------------------------------------------------------------------------
# A lamp is switched on by its "switches" attribute: while it is on the lamp is its room's light
# (the room gets no default bulb) and its light elements shine.
SWITCHES = [attr("switches", 1, 0, 1, "SliderInt")]


def switched(*lights):
    return ifgreater("switches", 0, *lights)


model("Lights/CeilingLamp.xml", size_attrs((45, 20, 80), (45, 20, 80), (70, 30, 150)) + SWITCHES,
      mat("Canopy", WHITE, cyl(-6, "height-2", -6, 12, 2, 12, 20)),
      mat("Cord", BLACK, cyl(-0.5, "height*0.35", -0.5, 1, "height*0.65-2", 1, 6)),
      mat("Shade", WHITE, lathe(0, 0, 0, [("hw", 0), ("hw*0.85", "height*0.2"), ("hw*0.3", "height*0.35"),
                                          ("0", "height*0.35")], 32)),
      # Just under the shade's rim: inside the shade it would light only the floor below it.
      switched(light(0, -2, 0)))

model("Lights/FloorLamp.xml", size_attrs((40, 25, 70), (40, 25, 70), (160, 100, 200)) + SWITCHES,
      mat("Base", BLACK, cyl("0-hw*0.7", 0, "0-hd*0.7", "width*0.7", 3, "depth*0.7", 24)),
      mat("Pole", METAL, cyl(-1.5, 3, -1.5, 3, "height-30", 3, 10)),
      mat("Shade", LINEN, lathe(0, "height-30", 0, [("hw", 0), ("hw*0.7", 30), ("0", 30)], 32)),
      switched(light(0, "height-15", 0)))

model("Lights/TableLamp.xml", size_attrs((30, 15, 50), (30, 15, 50), (50, 25, 80)) + SWITCHES,
      mat("Base", WHITE, lathe(0, 0, 0, [("hw*0.45", 0), ("hw*0.5", "height*0.25"), ("hw*0.15", "height*0.55"),
                                         ("0", "height*0.55")], 24)),
      mat("Shade", LINEN, lathe(0, "height*0.55", 0, [("hw", 0), ("hw*0.75", "height*0.45"), ("0", "height*0.45")], 32)),
      switched(light(0, "height*0.7", 0, intensity="0.4")))

model("Lights/WallLamp.xml", size_attrs((20, 12, 40), (25, 15, 40), (30, 15, 50)) + SWITCHES,
      mat("Plate", METAL, cube(-5, "height*0.3", "0-hd", 10, "height*0.4", 2)),
      mat("Arm", METAL, cube(-1, "height*0.45", "0-hd+2", 2, 2, "depth*0.5")),
      mat("Shade", WHITE, lathe(0, "height*0.2", "hd-hw", [("hw", 0), ("hw*0.6", "height*0.8"), ("0", "height*0.8")], 24)),
      switched(light(0, "height*0.5", "hd-hw", intensity="0.3")))

# ---- flaps ----------------------------------------------------------------------------------
# The plan draws a door's or window's leaves from its flap elements. A flap's rectangle is in the
# opening's plan frame, corner at the origin: x runs 0..width along the wall, z 0..depth across it
# (the model's z plus hd). A swing's hinge is the middle of its rectangle's x, on the face its z
# side names; its radius is the rectangle's z size. Directions: 1 hinge right, 2 hinge left, both
# opening to the back (-z, the wall's left side); 3 hinge right, 4 hinge left, opening to the front
# (+z, the wall's right side); 101 and 102 slide the panel that closes the right or the left half
# of the rectangle across it. "flipped" is 1 when the opening faces the front, where its room is.

def swing(hinge_x, leaf, hinge, angle=90):
    """A leaf `leaf` long hinged at plan x `hinge_x` on its "left" or "right" end, opening into
    the room the opening faces."""
    direction = ("2" if hinge == "left" else "1") + "+2*flipped"
    return (f'<flap pos="{v(f"{hinge_x}-({leaf})", 0, f"flipped*(depth+{leaf})-({leaf})")}" '
            f'size="{v(f"2*({leaf})", "height", leaf)}" direction="{direction}" maxangle="{angle}"/>')


def slide(x, z, w, d, half, angle=90):
    """A panel on the track (x, z, w, d) of the plan frame that closes its "left" or "right" half
    and slides across the track."""
    return (f'<flap pos="{v(x, 0, z)}" size="{v(w, "height", d)}" direction="{102 if half == "left" else 101}" '
            f'maxangle="{angle}"/>')


# ---- doors ----------------------------------------------------------------------------------
# The frame lines the opening; its front (+z) and back halves carry the inner-frame materials
# the gap recolours. The leaf stands in the middle of the wall.

def door_frame(ft=6):
    return [setv("ft", ft),
            "<frame>" + mat("*innerframe_front_sides", WHITE, cube("0-hw", 0, 0, "ft", "height", "hd"),
                            cube("hw-ft", 0, 0, "ft", "height", "hd")) +
            mat("*innerframe_back_sides", WHITE, cube("0-hw", 0, "0-hd", "ft", "height", "hd"),
                cube("hw-ft", 0, "0-hd", "ft", "height", "hd")) +
            mat("*innerframe_front_top", WHITE, cube("0-hw+ft", "height-ft", 0, "width-2*ft", "ft", "hd")) +
            mat("*innerframe_back_top", WHITE, cube("0-hw+ft", "height-ft", "0-hd", "width-2*ft", "ft", "hd")) +
            mat("*innerframe_front_bottom", OAK, cube("0-hw+ft", 0, 0, "width-2*ft", 1, "hd")) +
            mat("*innerframe_back_bottom", OAK, cube("0-hw+ft", 0, "0-hd", "width-2*ft", 1, "hd")) + "</frame>"]


def opening(path, attributes, frame, *data):
    """A door or window in its wall: the volume it cuts out of the wall (the whole box through the
    wall's thickness), the frame lining the hole, and what stands in it, each drawn by the wall in
    its own stencil pass."""
    model(path, attributes, *frame[:-1],
          "<stencil>" + cube("0-hw", 0, "0-hd", "width", "height", "depth") + "</stencil>", frame[-1],
          "<stencilmodel>" + "".join(data) + "</stencilmodel>")


DOOR_SIZE = size_attrs((90, 60, 140), (24, 10, 50), (210, 180, 250))
HINGE = [attr("hinge", 0, 0, 1, "EnumSegments", "DoorHinge")]


def handles(x_expr):
    return mat("Handle", METAL, cube(x_expr, 100, 2, 12, 2, "hd*0.4"), cube(x_expr, 100, "0-2-hd*0.4", 12, 2, "hd*0.4"),
               cube(x_expr, 96, -2, 3, 10, 4))


# The plain door's leaf comes in three styles; the fields of a style show below the style's
# choice (XMLGlobal/FieDependencies.xml), not in the list of their own.
DOOR_STYLE = [attr("style", 0, 0, 2, "EnumN", "DoorStyle"), attr("styleFields", 0, 0, 0, "Dependencies", unique="DoorStyle"),
              attr("panels", 2, 1, 4, "SliderInt"), attr("glassHeight", 80, 30, 140, "SliderFloat"),
              attr("glassType", 0, 0, 1, "EnumSegments", "GlassType")]

opening("Doors2/Config/C_Door_Simple_1.xml", DOOR_SIZE + HINGE + DOOR_STYLE, door_frame(),
      mat("Leaf", WHITE,
          ifequal("style", 0, cube("0-hw+ft", 1, -2, "width-2*ft", "height-ft-1", 4)),
          ifequal("style", 1, cube("0-hw+ft", 1, -2, "width-2*ft", "height-ft-1", 4),
                  setv("ph", "(height-ft-21)/panels"),
                  repeat("i", 0, "panels-1",
                         cube("0-hw+ft+10", "11+i*ph", 2, "width-2*ft-20", "ph-10", 0.5))),
          # The glazed leaf is a frame around its glass.
          ifequal("style", 2, setv("gb", "height-ft-10-glassHeight"),
                  cube("0-hw+ft", 1, -2, "width-2*ft", "gb-1", 4),
                  cube("0-hw+ft", "height-ft-10", -2, "width-2*ft", 10, 4),
                  cube("0-hw+ft", "gb", -2, 10, "glassHeight", 4), cube("hw-ft-10", "gb", -2, 10, "glassHeight", 4),
                  ifequal("glassType", 1, cube(-2, "gb", -2, 4, "glassHeight", 4)))),
      mat("Glass", GLASS,
          ifequal("style", 2,
                  ifequal("glassType", 0, cube("0-hw+ft+10", "height-ft-10-glassHeight", -0.5, "width-2*ft-20",
                                               "glassHeight", 1)),
                  ifequal("glassType", 1, cube("0-hw+ft+10", "height-ft-10-glassHeight", -0.5, "(width-2*ft-24)/2",
                                               "glassHeight", 1),
                          cube("2", "height-ft-10-glassHeight", -0.5, "(width-2*ft-24)/2", "glassHeight", 1)))),
      ifequal("hinge", 0, handles("hw-ft-16"), swing("ft", "width-2*ft", "left")),
      ifequal("hinge", 1, handles("0-hw+ft+4"), swing("width-ft", "width-2*ft", "right")))

opening("Doors2/Config/C_Door_Glazed_1.xml", DOOR_SIZE + HINGE, door_frame(),
      mat("Leaf", OAK, cube("0-hw+ft", 1, -2, 12, "height-ft-1", 4), cube("hw-ft-12", 1, -2, 12, "height-ft-1", 4),
          cube("0-hw+ft+12", 1, -2, "width-2*ft-24", 20, 4),
          cube("0-hw+ft+12", "height-ft-12", -2, "width-2*ft-24", 12, 4),
          cube("0-hw+ft+12", "height*0.5", -2, "width-2*ft-24", 6, 4)),
      mat("Glass", GLASS, cube("0-hw+ft+12", 21, -0.5, "width-2*ft-24", "height-ft-33", 1)),
      ifequal("hinge", 0, handles("hw-ft-16"), swing("ft", "width-2*ft", "left")),
      ifequal("hinge", 1, handles("0-hw+ft+4"), swing("width-ft", "width-2*ft", "right")))

opening("Doors2/Config/C_Door_Double_1.xml", size_attrs((150, 110, 240), (24, 10, 50), (210, 180, 250)), door_frame(),
      setv("lw", "(width-2*ft)/2"),
      mat("Leaf", WHITE, cube("0-hw+ft", 1, -2, "lw-0.5", "height-ft-1", 4), cube(0.5, 1, -2, "lw-0.5", "height-ft-1", 4)),
      mat("Glass", FROSTED, cube("0-hw+ft+10", "height*0.3", 2, "lw-20", "height*0.55", 0.5),
          cube("10.5", "height*0.3", 2, "lw-20", "height*0.55", 0.5)),
      handles("0-14"), handles(2),
      swing("ft", "lw", "left"), swing("width-ft", "lw", "right"))

opening("Doors2/Config/C_Door_Sliding_1.xml", size_attrs((100, 70, 200), (24, 10, 50), (210, 180, 250)), door_frame(4),
      mat("Leaf", OAK, cube("0-hw+ft", 1, "hd-5", "width*0.55", "height-ft-3", 3),
          cube("0-hw+ft+width*0.55", 1, "hd-9", "width-2*ft-width*0.55", "height-ft-3", 3)),
      mat("Rail", METAL, cube("0-hw+ft", "height-ft-2", "hd-9", "width-2*ft", 2, 7)),
      mat("Handle", METAL, cube("0-hw+ft+width*0.55-5", "height*0.45", "hd-2", 2, 20, 2)),
      # The front panel with the handle slides over the fixed one behind it.
      slide("ft", "depth-5", "width-2*ft", 3, "left"))

# ---- windows --------------------------------------------------------------------------------

WIN_SIZE = size_attrs((120, 40, 300), (24, 10, 50), (130, 40, 250))


def sash(x, y, w, h, z="-3", t=5, name="Sash", ref=WHITE, handle="right"):
    """A glazed sash; its handle on the "right" or "left" stile (the side away from its hinges), or none."""
    x, y, w, h, z = (f"({e})" for e in (x, y, w, h, z))
    parts = [mat(name, ref, cube(x, y, z, t, h, 6), cube(f"{x}+{w}-{t}", y, z, t, h, 6),
                 cube(f"{x}+{t}", y, z, f"{w}-2*{t}", t, 6), cube(f"{x}+{t}", f"{y}+{h}-{t}", z, f"{w}-2*{t}", t, 6)),
             mat("Glass", GLASS, cube(f"{x}+{t}", f"{y}+{t}", f"{z}+2.5", f"{w}-2*{t}", f"{h}-2*{t}", 1))]
    if handle:
        hx = f"{x}+{w}-{t}+1" if handle == "right" else f"{x}+1"
        parts.append(mat("Handle", METAL, cube(hx, f"{y}+{h}*0.5", f"{z}+6", 3, 10, 2)))
    return parts


# The frames stand on the floor (y 0), so the sill the reveal and the daylight read is 0. Without an
# editor the inspector offers no field for it: nothing of the model would follow an edited sill.
WIN_SILL = '<attribute name="offset_unten" defaultvalue="0" min="0" max="0"/>'


def window(path, *data, sizes=WIN_SIZE, ft=7):
    opening(path, sizes + [WIN_SILL], door_frame(ft),
          mat("Sill", WHITE, cube("0-hw+ft", 1, "hd-4", "width-2*ft", 2, 4)), *data)
    EDITORS[path] = ['<daylight value="yes"/>']  # a window lets daylight into its room


# Casement sashes hinge at the frame and meet in the middle, where the right one has the handle.
window("Windows2/Config/C_Window_Simple_1.xml",
       setv("sw", "(width-2*ft)/2"),
       *sash("0-hw+ft", "ft", "sw", "height-2*ft", handle=False),
       *sash("0-hw+ft+sw", "ft", "sw", "height-2*ft", handle="left"),
       swing("ft", "sw", "left"), swing("width-ft", "sw", "right"))
# Tilted, the sash leans in about its sill, which the plan does not show; it turns about its left
# stile, away from the handle.
window("Windows2/Config/C_Window_Tilt_1.xml", *sash("0-hw+ft", "ft", "width-2*ft", "height-2*ft"),
       swing("ft", "width-2*ft", "left"),
       sizes=size_attrs((80, 40, 160), (24, 10, 50), (120, 40, 220)))
# The front sash with the handle slides over the back one.
window("Windows2/Config/C_Window_Sliding_1.xml",
       setv("sw", "(width-2*ft)*0.55"),
       *sash("0-hw+ft", "ft", "sw", "height-2*ft", z="-6", handle=False),
       *sash("hw-ft-sw", "ft", "sw", "height-2*ft", z="0"),
       slide("ft", "hd", "width-2*ft", 6, "right"),
       sizes=size_attrs((180, 80, 300), (24, 16, 50), (130, 60, 250)))
# Fixed glazing opens no way: no flap.
window("Windows2/Config/C_Window_Fixed_1.xml",
       mat("Glass", GLASS, cube("0-hw+ft", "ft", -0.5, "width-2*ft", "height-2*ft", 1)),
       mat("Glazing", WHITE, cube("0-hw+ft", "ft", -2, "width-2*ft", 2, 4),
           cube("0-hw+ft", "height-ft-2", -2, "width-2*ft", 2, 4)))

# ---- stairs ---------------------------------------------------------------------------------
# Solid steps from the floor, climbing from the front (+z) to the back; one material node.

STAIR_SIZE = size_attrs((100, 60, 200), (300, 150, 600), (280, 200, 400)) + \
    [attr("stairCount", 16, 6, 24, "StairCountSlider")]


STAIR_FRAME_NOTE = ('<!-- In the scene the stair is only this frame ("stairFrame" 1): each storey\'s flight hangs below it,\n'
                    '         built from Models:Stairs/Structure/S_Stair.xml. Elsewhere (plan symbol, thumbnail) it is the '
                    'whole stair. -->')


def stair(path, *data, sizes=STAIR_SIZE, shape=0):
    """shape: 0 straight, 1 L, 2 U, 3 spiral."""
    model(path, sizes + [attr("runWidth", 90, 60, 150), attr("floorSpan", 0, 0, 9, "FloorSpanField"),
                         f'<attribute name="shape" defaultvalue="{shape}" min="0" max="3"/>',
                         '<attribute name="stairFrame" defaultvalue="0" min="0" max="1"/>'],
          setv("rise", "height/stairCount"), STAIR_FRAME_NOTE, mat(".root", OAK, ifequal("stairFrame", 0, *data)))


stair("Stairs/Stair_Straight.xml",
      setv("run", "depth/stairCount"),
      repeat("i", 0, "stairCount-1", cube("0-hw", 0, "hd-(i+1)*run", "width", "(i+1)*rise", "run")))

# The stair tool's default: a straight flight.
stair("Stairs/Config/C_Stair_Simple_1.xml",
      setv("run", "depth/stairCount"),
      repeat("i", 0, "stairCount-1", cube("0-hw", 0, "hd-(i+1)*run", "width", "(i+1)*rise", "run")))

# Up the left side to a landing at the back left corner, then along the back to the right.
stair("Stairs/Stair_L.xml",
      setv("fw", "runWidth"),
      setv("n1", "INT(stairCount/2)"), setv("n2", "stairCount-n1-1"),
      setv("run1", "(depth-fw)/n1"), setv("run2", "(width-fw)/n2"),
      repeat("i", 0, "n1-1", cube("0-hw", 0, "hd-(i+1)*run1", "fw", "(i+1)*rise", "run1")),
      cube("0-hw", 0, "0-hd", "fw", "(n1+1)*rise", "fw"),
      repeat("i", 0, "n2-1", cube("0-hw+fw+i*run2", 0, "0-hd", "run2", "(n1+2+i)*rise", "fw")),
      sizes=size_attrs((250, 150, 500), (300, 150, 600), (280, 200, 400)) + [attr("stairCount", 16, 6, 24, "StairCountSlider")],
      shape=1)

# Up the left side, across a landing along the back, and down the right side towards the front.
stair("Stairs/Stair_U.xml",
      setv("fw", "runWidth"),
      setv("n1", "INT(stairCount/2)"), setv("n2", "stairCount-n1-1"),
      setv("run1", "(depth-fw)/n1"), setv("run2", "(depth-fw)/n2"),
      repeat("i", 0, "n1-1", cube("0-hw", 0, "hd-(i+1)*run1", "fw", "(i+1)*rise", "run1")),
      cube("0-hw", 0, "0-hd", "width", "(n1+1)*rise", "fw"),
      repeat("i", 0, "n2-1", cube("hw-fw", 0, "0-hd+fw+i*run2", "fw", "(n1+2+i)*rise", "run2")),
      sizes=size_attrs((200, 130, 400), (260, 150, 500), (280, 200, 400)) + [attr("stairCount", 16, 6, 24, "StairCountSlider")],
      shape=2)

# Treads turned about a central column.
stair("Stairs/Stair_Spiral.xml",
      cyl(-6, 0, -6, 12, "height", 12, 16),
      repeat("i", 0, "stairCount-1",
             f'<cube pos="0;(i+1)*rise-4;-10" size="hw-1;4;20" rot="0;i*(300/stairCount);0" rotCenter="0;0;0"/>'),
      sizes=size_attrs((160, 120, 240), (160, 120, 240), (280, 200, 400)) + [attr("stairCount", 14, 8, 20, "SliderInt")],
      shape=3)


# ---- the library's organisation --------------------------------------------------------------

CATEGORIES = [
    ("Living", [("Sofas", ["Living/Sofa_2Seat.xml", "Living/Sofa_3Seat.xml", "Living/Sofa_Corner.xml",
                           "Living/Armchair.xml"]),
                ("Tables", ["Living/CoffeeTable.xml", "Living/SideTable.xml"]),
                ("Storage", ["Living/Bookshelf.xml", "Living/TVUnit.xml"])]),
    ("Dining", [("Tables", ["Dining/DiningTable.xml", "Dining/RoundTable.xml"]),
                ("Chairs", ["Dining/Chair.xml", "Dining/Stool.xml"])]),
    ("Bedroom", [("Beds", ["Bedroom/Bed_Double.xml", "Bedroom/Bed_Single.xml"]),
                 ("Wardrobes", ["Bedroom/Wardrobe_2Door.xml", "Bedroom/Wardrobe_Sliding.xml",
                                "Bedroom/Wardrobe_Composite.xml"]),
                 ("Storage", ["Bedroom/Nightstand.xml", "Bedroom/Dresser.xml"])]),
    ("Kitchen", [("BaseUnits", ["Kitchen/Kitchen_BaseUnit.xml", "Kitchen/Kitchen_FrontsUnit.xml", "Kitchen/Kitchen_DrawerUnit.xml",
                                "Kitchen/Kitchen_SinkUnit.xml", "Kitchen/Kitchen_HobUnit.xml"]),
                 ("WallUnits", ["Kitchen/Kitchen_WallUnit.xml"]),
                 ("TallUnits", ["Kitchen/Kitchen_TallUnit.xml", "Kitchen/Fridge.xml"])]),
    ("Bathroom", [("BathShower", ["Bathroom/Bathtub.xml", "Bathroom/ShowerTray.xml"]),
                  ("BasinWC", ["Bathroom/Washbasin.xml", "Bathroom/Toilet.xml"])]),
    ("Office", [("Desks", ["Office/Desk.xml"]), ("OfficeChairs", ["Office/OfficeChair.xml", "Dining/Chair.xml"])]),
    ("Plants", [("Plants", ["Plants/Plant_Pot.xml", "Plants/Plant_Tall.xml"])]),
    ("Lights", [("CeilingLights", ["Lights/CeilingLamp.xml"]),
                ("StandingLights", ["Lights/FloorLamp.xml", "Lights/TableLamp.xml"]),
                ("WallLights", ["Lights/WallLamp.xml"])]),
    ("Doors", [("SingleDoors", ["Doors2/Config/C_Door_Simple_1.xml", "Doors2/Config/C_Door_Glazed_1.xml"]),
               ("DoubleDoors", ["Doors2/Config/C_Door_Double_1.xml"]),
               ("SlidingDoors", ["Doors2/Config/C_Door_Sliding_1.xml"])]),
    ("Windows", [("Casement", ["Windows2/Config/C_Window_Simple_1.xml"]), ("Tilt", ["Windows2/Config/C_Window_Tilt_1.xml"]),
                 ("SlidingWindows", ["Windows2/Config/C_Window_Sliding_1.xml"]), ("Fixed", ["Windows2/Config/C_Window_Fixed_1.xml"])]),
    ("Stairs", [("StraightStairs", ["Stairs/Stair_Straight.xml", "Stairs/Config/C_Stair_Simple_1.xml"]),
                ("TurningStairs", ["Stairs/Stair_L.xml", "Stairs/Stair_U.xml", "Stairs/Stair_Spiral.xml"])]),
]
COMPOSITES = {"Bedroom/Wardrobe_Composite.xml", "Kitchen/Kitchen_BaseUnit.xml", "Kitchen/Kitchen_FrontsUnit.xml", "Kitchen/Kitchen_DrawerUnit.xml",
              "Kitchen/Kitchen_SinkUnit.xml", "Kitchen/Kitchen_HobUnit.xml", "Kitchen/Kitchen_WallUnit.xml",
              "Kitchen/Kitchen_TallUnit.xml"}
BLOCKS = [("KitchenFronts", ["Kitchen/Components/Front_Door.xml", "Kitchen/Components/Front_Drawers.xml",
                             "Kitchen/Components/Front_Glass.xml", "Kitchen/Components/Front_Open.xml"]),
          ("WallFronts", ["Kitchen/Components/Front_Glass.xml", "Kitchen/Components/Front_Door.xml",
                          "Kitchen/Components/Front_Open.xml"]),
          ("WardrobeFronts", ["Bedroom/Components/WardrobeFront_Panel.xml",
                              "Bedroom/Components/WardrobeFront_Mirror.xml"])]
TYPES = [("KitchenBase", ["KitchenFronts"]), ("KitchenWall", ["WallFronts"]), ("KitchenTall", ["KitchenFronts"]),
         ("Wardrobe", ["WardrobeFronts"])]
ENUMS = [("TableLegs", [("$table_legs_four", "Four legs"), ("$table_legs_trestle", "Trestle")]),
         ("HeadboardStyle", [("$headboard_panel", "Panel"), ("$headboard_slats", "Slats")]),
         ("DoorHinge", [("$hinge_left", "Hinges on the left"), ("$hinge_right", "Hinges on the right")]),
         ("DoorStyle", [("$door_style_plain", "Plain"), ("$door_style_panelled", "Panelled"),
                        ("$door_style_glazed", "Glazed")]),
         ("GlassType", [("$glass_single", "One pane"), ("$glass_divided", "Two panes")]),
         # A piece of furniture keeps its proportions in none, the plan, all or the front of its
         # sizes ("$proportionalMode" 0 to 3); a stair only freely or in its front (0 and 3).
         ("proportional_modes", [("$scale_free", "Free"), ("$scale_plan", "Proportional in plan"),
                                 ("$scale_all", "Proportional"), ("$scale_front", "Proportional in front")]),
         ("proportional_modes_stair", [("$scale_free", "Free"), ("$scale_front", "Proportional in front")]),
         # The background editor's plan image: free (0) or proportional (3).
         ("scaleproportional", [("$bg_scale_free", "Free"), ("$bg_scale_proportional", "Proportional")]),
         # The background editor's plan image drawn in its colours, grey, or red, blue, green or yellow tones (0 to 5).
         ("bgitemfiltermode", [("$bg_filter_colour", "Colour"), ("$bg_filter_grey", "Grey"), ("$bg_filter_red", "Red"),
                               ("$bg_filter_blue", "Blue"), ("$bg_filter_green", "Green"), ("$bg_filter_yellow", "Yellow")])]
# The fields each value of a deciding property shows (unique, key, topic, one list per value).
DEPENDENCIES = [("DoorStyle", "style", "styleTopic",
                 [[], [("panels", "SliderInt", None)],
                  [("glassHeight", "SliderFloat", None), ("glassType", "EnumSegments", "GlassType")]])]

NAMES = {
    "Sofa_2Seat": "Two-Seat Sofa", "Sofa_3Seat": "Three-Seat Sofa", "Sofa_Corner": "Corner Sofa",
    "Armchair": "Armchair", "CoffeeTable": "Coffee Table", "SideTable": "Side Table", "Bookshelf": "Bookshelf",
    "TVUnit": "TV Unit", "DiningTable": "Dining Table", "RoundTable": "Round Table", "Chair": "Chair",
    "Stool": "Bar Stool", "Bed_Double": "Double Bed", "Bed_Single": "Single Bed", "Wardrobe_2Door": "Two-Door Wardrobe",
    "Wardrobe_Sliding": "Sliding-Door Wardrobe", "Wardrobe_Composite": "Fitted Wardrobe", "Nightstand": "Nightstand",
    "Dresser": "Chest of Drawers", "Kitchen_BaseUnit": "Base Unit", "Kitchen_FrontsUnit": "Unit with Fronts", "Kitchen_DrawerUnit": "Drawer Unit",
    "Kitchen_SinkUnit": "Sink Unit", "Kitchen_HobUnit": "Hob Unit", "Kitchen_WallUnit": "Wall Unit",
    "Kitchen_TallUnit": "Tall Unit", "Fridge": "Fridge", "Bathtub": "Bathtub", "ShowerTray": "Shower",
    "Washbasin": "Washbasin", "Toilet": "Toilet", "Desk": "Desk", "OfficeChair": "Office Chair",
    "Plant_Pot": "Potted Plant", "Plant_Tall": "Tall Plant", "CeilingLamp": "Pendant Lamp", "FloorLamp": "Floor Lamp",
    "TableLamp": "Table Lamp", "WallLamp": "Wall Lamp", "C_Door_Simple_1": "Door", "C_Door_Glazed_1": "Glazed Door",
    "C_Door_Double_1": "Double Door", "C_Door_Sliding_1": "Sliding Door", "C_Window_Simple_1": "Casement Window",
    "C_Window_Tilt_1": "Tilt-and-Turn Window", "C_Window_Sliding_1": "Sliding Window", "C_Window_Fixed_1": "Fixed Window",
    "Stair_Straight": "Straight Stair", "C_Stair_Simple_1": "Stair", "Stair_L": "L-Shaped Stair", "Stair_U": "U-Shaped Stair",
    "Stair_Spiral": "Spiral Stair", "Front_Door": "Door Front", "Front_Drawers": "Drawer Fronts",
    "Front_Glass": "Glass Front", "Front_Open": "Open Shelf", "WardrobeFront_Panel": "Panel Door",
    "WardrobeFront_Mirror": "Mirror Door",
    # Written by hand beside this script: the stair flight and opening of the scene, the wardrobe
    # with its fronts.
    "S_Stair": "Stair Flight", "T_StairPanel": "Stair Opening", "Wardrobe_Fronts": "Wardrobe with Fronts",
}
CATEGORY_NAMES = {"Living": "Living Room", "Dining": "Dining", "Bedroom": "Bedroom", "Kitchen": "Kitchen",
                  "Bathroom": "Bathroom", "Office": "Office", "Plants": "Plants", "Lights": "Lights", "Doors": "Doors",
                  "Windows": "Windows", "Stairs": "Stairs", "Import": "Imported"}
SUBCAT_NAMES = {"Sofas": "Sofas & Armchairs", "Tables": "Tables", "Storage": "Storage", "Chairs": "Chairs",
                "Beds": "Beds", "Wardrobes": "Wardrobes", "BaseUnits": "Base Units", "WallUnits": "Wall Units",
                "TallUnits": "Tall Units", "BathShower": "Bath & Shower", "BasinWC": "Basin & WC", "Desks": "Desks",
                "OfficeChairs": "Chairs", "Plants": "Plants", "CeilingLights": "Ceiling", "StandingLights": "Standing",
                "WallLights": "Wall", "SingleDoors": "Single", "DoubleDoors": "Double", "SlidingDoors": "Sliding",
                "Casement": "Casement", "Tilt": "Tilt & Turn", "SlidingWindows": "Sliding", "Fixed": "Fixed",
                "StraightStairs": "Straight", "TurningStairs": "Turning", "ImportSubCat": "Imported Models"}
FIELD_NAMES = {"width": "Width", "depth": "Depth", "height": "Height", "seats": "Seats", "legs": "Legs",
               "shelves": "Shelves", "headboard": "Headboard", "doors": "Doors", "fronts": "Fronts",
               "hinge": "Hinges", "stairCount": "Steps", "style": "Style", "styleTopic": "Style",
               "panels": "Panels", "glassHeight": "Glass Height", "glassType": "Panes",
               "$proportionalMode": "Proportions", "floorSpan": "Floors", "runWidth": "Flight Width", "switches": "Light On"}
TOOLTIPS = {
    "Living/Sofa_Corner.xml": "A corner sofa with a chaise on the right.",
    "Bedroom/Wardrobe_Composite.xml": "Choose panel or mirror doors for each front.",
    "Kitchen/Kitchen_BaseUnit.xml": "Door, drawer, glass or open fronts.",
    "Stairs/Stair_L.xml": "Turns right at a landing; set the flight width.",
    "Stairs/Stair_U.xml": "Turns back at a landing along the back.",
}


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def template_text(path, attributes, data):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f"<!-- {NAMES[os.path.basename(path)[:-4]]} -->", "<model>"]
    if path in EDITORS:
        lines.append("  <editor>" + "".join(EDITORS[path]) + "</editor>")
    lines += ["  <attributes>"] + ["    " + a for a in attributes] + ["  </attributes>", "  <data>"]
    lines += ["    " + d for d in data] + ["  </data>", "</model>", ""]
    return "\n".join(lines)


def strings(table):
    return "".join(f'"{k}" = "{v}";\n' for k, v in table.items())


def main():
    for path, (attributes, data) in MODELS.items():
        write(os.path.join(HERE, path), template_text(path, attributes, data))

    listed = [p for _, subs in CATEGORIES for _, ps in subs for p in ps]
    missing = [p for p in listed if p not in MODELS]
    assert not missing, missing
    cat = ['<?xml version="1.0" encoding="UTF-8"?>', "<categories>"]
    for c, subs in CATEGORIES:
        cat.append(f'  <category name="{c}">')
        for s, paths in subs:
            cat.append(f'    <subcat name="{s}">')
            for p in paths:
                flags = " isComposite=\"\"" if p in COMPOSITES else ""
                flags += " isStair=\"\" viewVector=\"1;0.8;1\"" if p.startswith("Stairs/") else ""
                cat.append(f'      <entry path="Models:{p}"{flags}/>')
            cat.append("    </subcat>")
        cat.append("  </category>")
    cat += ["</categories>", ""]
    write(os.path.join(HERE, "XMLGlobal/CategoryDefinition.xml"), "\n".join(cat))

    comp = ['<?xml version="1.0" encoding="UTF-8"?>', "<composites>"]
    for b, paths in BLOCKS:
        comp.append(f'  <block_definition name="{b}">')
        comp += [f'    <entry path="Models:{p}"/>' for p in paths]
        comp.append("  </block_definition>")
    for t, blocks in TYPES:
        comp.append(f'  <type name="{t}">')
        comp += [f'    <block_instance name="{b}"/>' for b in blocks]
        comp.append("  </type>")
    comp += ["</composites>", ""]
    write(os.path.join(HERE, "XMLGlobal/CompositeDefinition.xml"), "\n".join(comp))

    enum = ['<?xml version="1.0" encoding="UTF-8"?>', "<enumgroups>"]
    for g, entries in ENUMS:
        enum.append(f'  <group name="{g}">')
        enum += [f'    <entry name="{k}" tooltip="{xml_escape(t)}"/>' for k, t in entries]
        enum.append("  </group>")
    enum += ["</enumgroups>", ""]
    write(os.path.join(HERE, "XMLGlobal/EnumGroup.xml"), "\n".join(enum))

    deps = ['<?xml version="1.0" encoding="UTF-8"?>', "<dependencies>"]
    for unique, key, topic, values in DEPENDENCIES:
        deps.append(f'  <dependencySet unique="{unique}" key="{key}" topic="{topic}">')
        for shows in values:
            if not shows:
                deps.append("    <value/>")
                continue
            deps.append("    <value>")
            for k, editor, group in shows:
                g = f' enumgroup="{group}"' if group else ""
                deps.append(f'      <show key="{k}" editor="{editor}"{g}/>')
            deps.append("    </value>")
        deps.append("  </dependencySet>")
    deps += ["</dependencies>", ""]
    write(os.path.join(HERE, "XMLGlobal/FieDependencies.xml"), "\n".join(deps))

    # One shape per stair "shape" value. The shipped stairs stand within their box on every
    # floor (no top banister reaches beyond it), so no shape has offsets or flags.
    shapes = ['<?xml version="1.0" encoding="UTF-8"?>', "<!-- 0 straight, 1 L, 2 U, 3 spiral -->", "<shapes>"]
    shapes += ["  <shape/>"] * 4
    shapes += ["</shapes>", ""]
    write(os.path.join(HERE, "XMLGlobal/FieStairShapes.xml"), "\n".join(shapes))

    # TooltipCache.xml holds every model's measured size and polygons: the library tests write it
    # (DOMOVIA_WRITE_TOOLTIP_CACHE=1 test_Materials --gtest_filter=*ShippedTooltips*).

    lproj = os.path.join(RES, "en.lproj")
    write(os.path.join(lproj, "Names.strings"), strings(NAMES))
    write(os.path.join(lproj, "Categories.strings"), strings(CATEGORY_NAMES))
    write(os.path.join(lproj, "SubCategories.strings"), strings(SUBCAT_NAMES))
    write(os.path.join(lproj, "InspectorFields.strings"), strings(FIELD_NAMES))
    write(os.path.join(lproj, "EnumGroups.strings"), strings({k: t for _, es in ENUMS for k, t in es}))
    components = {b: b for b, _ in BLOCKS}
    components.update({"KitchenFronts": "Fronts", "WallFronts": "Fronts", "WardrobeFronts": "Doors"})
    for _, paths in BLOCKS:
        for p in paths:
            components["Models:" + p] = NAMES[os.path.basename(p)[:-4]]
    write(os.path.join(lproj, "CompositeComponents.strings"), strings(components))

    # The inspector titles each material field by its node name through this table; internal
    # nodes (".", "*") get no field.
    import re as _re
    nodes = set()
    for path, (attributes, data) in MODELS.items():
        for n in _re.findall(r'<material name="([^"]*)"', template_text(path, attributes, data)):
            if n and n[0] not in ".*":
                nodes.add(n)
    titles = {n: " ".join(w[:1].upper() + w[1:] for w in n.replace("_", " ").split()) for n in sorted(nodes)}
    write(os.path.join(lproj, "InspectorMaterialFields.strings"), strings(titles))

    # Material ref -> file names of the models whose instances use it (their included parts too).
    import plistlib
    import re

    def refs_of(path, seen=()):
        text = "".join(MODELS[path][1])
        # Material nodes named with a leading "." are the model's own, not the library's.
        refs = set(re.findall(r'<material name="[^."][^"]*" ref="(-?\d+)"', text))
        for inc in re.findall(r'<object path="Models:([^"]+)"', text):
            if inc not in seen:
                refs |= refs_of(inc, seen + (path,))
        return refs

    uses = {}
    for path in sorted(set(listed)):
        for ref in refs_of(path):
            uses.setdefault(ref, []).append(os.path.basename(path))
    with open(os.path.join(HERE, "LMDependencyListGlobal.plist"), "wb") as f:
        plistlib.dump({k: sorted(set(v)) for k, v in sorted(uses.items())}, f, sort_keys=True)


if __name__ == "__main__":
    main()
