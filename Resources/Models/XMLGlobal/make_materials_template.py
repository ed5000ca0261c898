#!/usr/bin/env python3
"""Writes the application's material table template (MaterialsTemplate.xml) and the material and
category names (en.lproj/MNames.strings, MCategories.strings) from the table below.

The template is laid out exactly as the table writer lays out the three data elements (one element
per line, four spaces deeper than its container, attributes in the writer's order, numbers with six
decimals, materials sorted by name), so a table read from it writes it back unchanged.
    python3 Resources/Models/XMLGlobal/make_materials_template.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(os.path.dirname(HERE))
NONE = "NO_MCONFIG_INCOMPLETE_PATH"

CATEGORIES = ["Ceilings", "Floors", "Furniture", "Glass", "Special", "Walls"]

# ref, name, localizes, texture, rgb, hasrgb, scale, reflectiveness, diffusion, opacity, specular, category
MATERIALS = [
    ("-140", "White Plaster", 1, "Textures:Plaster/Plaster1.png", (1, 1, 1), 0, 1.0, 0, 0.8, 1, 0, "Walls"),
    ("-141", "Sand Paint", 1, "Textures:Plaster/Plaster1.png", (0.93, 0.86, 0.7), 1, 1.0, 0, 0.8, 1, 0, "Walls"),
    ("-142", "Sage Paint", 1, "Textures:Plaster/Plaster1.png", (0.7, 0.8, 0.66), 1, 1.0, 0, 0.8, 1, 0, "Walls"),
    ("-143", "Sky Paint", 1, "Textures:Plaster/Plaster1.png", (0.68, 0.8, 0.92), 1, 1.0, 0, 0.8, 1, 0, "Walls"),
    ("-144", "Clay Paint", 1, "Textures:Plaster/Plaster1.png", (0.86, 0.56, 0.44), 1, 1.0, 0, 0.8, 1, 0, "Walls"),
    ("-145", "Grey Paint", 1, "Textures:Plaster/Plaster1.png", (0.62, 0.62, 0.62), 1, 1.0, 0, 0.8, 1, 0, "Walls"),
    ("-130", "Red Brick", 1, "Textures:Bricks/Brick1.png", (1, 1, 1), 0, 1.0, 0, 0.9, 1, 0, "Walls"),
    ("-131", "Slate Wall", 1, "Textures:Stone/Slate1.png", (1, 1, 1), 0, 1.5, 0.05, 0.6, 1, 0.2, "Walls"),
    ("-60", "Oak Parquet", 1, "Textures:Woods/Parquet1.png", (1, 1, 1), 0, 1.0, 0.05, 0.6, 1, 0.2, "Floors"),
    ("-61", "White Tiles", 1, "Textures:Tiles/WhiteTiles1.png", (1, 1, 1), 0, 0.5, 0.1, 0.4, 1, 0.5, "Floors"),
    ("-62", "Terracotta Tiles", 1, "Textures:Tiles/Terracotta1.png", (1, 1, 1), 0, 0.5, 0, 0.7, 1, 0.1, "Floors"),
    ("-63", "Grey Carpet", 1, "Textures:Fabrics/Carpet1.png", (1, 1, 1), 0, 0.5, 0, 1, 1, 0, "Floors"),
    ("-64", "Slate Floor", 1, "Textures:Stone/Slate1.png", (1, 1, 1), 0, 1.0, 0.1, 0.5, 1, 0.3, "Floors"),
    ("-70", "Wooden Ceiling", 1, "Textures:Woods/WoodenCeiling1.png", (1, 1, 1), 0, 1.0, 0, 0.8, 1, 0, "Ceilings"),
    ("-71", "Plaster Ceiling", 1, "Textures:Plaster/Plaster1.png", (0.97, 0.96, 0.93), 1, 2.0, 0, 0.9, 1, 0, "Ceilings"),
    ("-80", "Oak", 1, "Textures:Woods/Oak1.png", (1, 1, 1), 0, 0.5, 0.05, 0.5, 1, 0.3, "Furniture"),
    ("-81", "Walnut", 1, "Textures:Woods/Walnut1.png", (1, 1, 1), 0, 0.5, 0.05, 0.5, 1, 0.3, "Furniture"),
    ("-82", "Brushed Metal", 1, "Textures:Metal/Brushed1.png", (1, 1, 1), 0, 0.5, 0.3, 0.2, 1, 0.7, "Furniture"),
    ("-83", "Linen", 1, "Textures:Fabrics/Linen1.png", (1, 1, 1), 0, 0.3, 0, 1, 1, 0, "Furniture"),
    ("-84", "Blue Linen", 1, "Textures:Fabrics/Linen1.png", (0.55, 0.65, 0.82), 1, 0.3, 0, 1, 1, 0, "Furniture"),
    ("-85", "White Lacquer", 1, NONE, (0.95, 0.95, 0.94), 1, 1.0, 0.1, 0.3, 1, 0.5, "Furniture"),
    ("-86", "Black Lacquer", 1, NONE, (0.08, 0.08, 0.08), 1, 1.0, 0.1, 0.3, 1, 0.5, "Furniture"),
    ("-87", "Salt & Pepper Tweed", 0, "Textures:Fabrics/Linen1.png", (0.5, 0.5, 0.52), 1, 0.3, 0, 1, 1, 0, "Furniture"),
    ("-90", "Clear Glass", 1, NONE, (0.85, 0.92, 0.95), 1, 1.0, 0.2, 0.1, 0.3, 0.8, "Glass"),
    ("-91", "Frosted Glass", 1, NONE, (0.92, 0.94, 0.95), 1, 1.0, 0.05, 0.6, 0.6, 0.4, "Glass"),
    ("-1", "Invisible", 1, NONE, (1, 1, 1), 0, 1.0, 0, 0, 0, 0, "Special"),
    # The panel a stair cuts into the ceilings it passes, unless the stair names its own.
    ("-3246", "Stair Panel", 1, "Textures:Plaster/Plaster1.png", (0.97, 0.96, 0.93), 1, 2.0, 0, 0.9, 1, 0, "Ceilings"),
]


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def f(v):
    return "%f" % v


def main():
    ids = {m[0]: str(1000 + i) for i, m in enumerate(MATERIALS)}
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Built-in materials of the application: walls, floors, ceilings, furniture &amp; glass. -->",
        '<materialconfig version="1">',
        "    <!-- Imported textures get refs -(200000 + counter); the counter of this file is not read. -->",
        '    <import_texture_counter value="0"/>',
        "    <categories>",
    ]
    lines += ['        <category_localized name="%s"/>' % esc(c) for c in CATEGORIES]
    lines += ["    </categories>", "    <materials>"]
    for ref, name, loc, tex, rgb, hasrgb, scale, refl, diff, opac, spec, cat in sorted(MATERIALS, key=lambda m: m[1]):
        attrs = [
            ("id", ids[ref]), ("ref", ref), ("name", name), ("localizesname", str(loc)), ("tex", tex),
            ("rgb", ",".join(f(c) for c in rgb)), ("hasrgb", str(hasrgb)), ("scale", f(scale)), ("rot", f(0)),
            ("translation", "%s,%s" % (f(0), f(0))), ("reflectiveness", f(refl)), ("diffusion", f(diff)),
            ("opacity", f(opac)), ("specular", f(spec)), ("categories_localized", cat),
        ]
        lines.append("        <material %s/>" % " ".join('%s="%s"' % (k, esc(v)) for k, v in attrs))
    lines += ["    </materials>", "</materialconfig>"]
    with open(os.path.join(HERE, "MaterialsTemplate.xml"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    lproj = os.path.join(RESOURCES, "en.lproj")
    with open(os.path.join(lproj, "MNames.strings"), "w", encoding="utf-8") as out:
        for m in MATERIALS:
            out.write('"%s" = "%s";\n' % (m[0], m[1]))
    with open(os.path.join(lproj, "MCategories.strings"), "w", encoding="utf-8") as out:
        for c in CATEGORIES:
            out.write('"%s" = "%s";\n' % (c, c))
        # The table adds the category of imported materials itself.
        out.write('"Import" = "Import";\n')


if __name__ == "__main__":
    main()
