/*
 * Walks the floor's ceilings, ceiling groups, walls, gaps and furniture in turn and appends text
 * lines for the elements it finds. Local lambdas do the formatting, so numbers, points and
 * surfaces read the same way wherever they occur. The room maps come from the floor's refs and are
 * looked up by an element's unique. The lines are sorted and joined only at the end, so the order
 * of the floor's lists has no effect on the result.
 */
#pragma once
// A floor's rooms and room maps as sorted text lines: every ceiling and group with its room's
// nodes, corners, triangles and area, each ceiling's group and room id, each group's light count
// and default bulbs, each wall's sides and room ids, each opening's and each piece of furniture's
// room ids. Two updates that leave the same text left the same rooms and maps.
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Building/Triangulation.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The floor must not be null. Uniques are part of the text, so results compare only where elements
// keep their uniques, as with one floor before and after an update.
inline std::string roomUpdateState(Floor* floor)
{
    std::vector<std::string> lines;
    auto num = [](double v) {
        char text[64];
        // Without the zero case, -0.0003 would print as "-0.000" and differ from "0.000". Rounding
        // doesn't hide every tiny difference: 1.2344 gives "1.234" but 1.2346 gives "1.235".
        std::snprintf(text, sizeof text, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
        return std::string(text);
    };
    auto pt = [&](fw::Point p) { return "(" + num(p.x) + "," + num(p.y) + ")"; };
    auto text = [](const QString& s) { return s.toStdString(); };
    FloorRefs& refs = floor->floorRefs();
    // A cast gives null when the ref is empty or holds another type, so each use of these four
    // maps below tests the pointer first.
    auto* cToCG = dynamic_cast<CToCGMap*>(refs.cToCGMap.get());
    auto* sides = dynamic_cast<WallToCeilingMap*>(refs.wallToCeilingMap.get());
    auto* ids = dynamic_cast<ItemToCGIDMap_Floor*>(refs.itemToCGIDMap.get());
    auto* lights = dynamic_cast<StandardLightMap*>(refs.standardLightMap.get());
    auto surface = [&](const char* kind, CSelectable* s) {
        std::string l = kind + text(s->unique()) + " room";
        if (s->room())
            for (const RoomNodeRef& n : s->room()->nodes())
                l += " " + text(n->unique());
        l += " corners";
        // Corners stay in stored order: the same outline begun at another corner gives a different
        // line.
        for (const NodeStubRef& p : s->innerPoints())
            l += " " + pt(p->origin());
        l += " triangles";
        if (Triangulation* t = s->triangulation())
            for (const auto& poly : t->triangles())
                l += " " + pt(poly->pt1()) + " " + pt(poly->pt2()) + " " + pt(poly->pt3()) + ";";
        l += " area " + num(s->area());
        lines.push_back(l);
    };
    for (const fw::Value& v : *refs.ceilings)
        if (auto* c = v.as<Ceiling>()) {
            surface("ceiling ", c);
            // A second line for the same ceiling. Id -2 means the map has no id for it, -3 that
            // there is no id map.
            lines.push_back("ceiling " + text(c->unique()) + " in group " +
                            text(cToCG ? cToCG->ceilingGroupUniqueForCeilingUnique(c->unique()) : QString()) + " id " +
                            num(ids ? ids->ceilingCGID(c->unique()).value_or(-2) : -3));
        }
    for (const fw::Value& v : *refs.ceilingGroups)
        if (auto* g = v.as<CeilingGroup>()) {
            surface("group ", g);
            std::string l = "group " + text(g->unique()) + " lamps " + num(ids ? ids->lightEmitterCountForCGUnique(g->unique()) : -3) + " bulbs";
            // Each bulb adds six numbers with no separator, the height standing between x and y.
            if (const std::vector<StandardLightDesc>* bulbs = lights ? lights->lightsForCeilingGroupUnique(g->unique()) : nullptr)
                for (const StandardLightDesc& b : *bulbs)
                    for (double x : {double(b.x), double(b.height), double(b.y), double(b.weight), double(b.luminance), double(b.roomId)})
                        l += " " + num(x);
            lines.push_back(l);
        }
    for (const fw::Value& v : *floor->floorInternals().walls)
        if (auto* w = v.as<Wall>()) {
            std::string l = "wall " + text(w->unique()) + " sides " +
                            text(sides ? sides->leftSideCeilingUniqueForWallUnique(w->unique()) : QString()) + " " +
                            text(sides ? sides->rightSideCeilingUniqueForWallUnique(w->unique()) : QString());
            // A wall without a record keeps its line but lacks the "ids" part, whereas a gap
            // without one gets no line.
            if (CGIDsDescWall* d = ids ? ids->cgidsDescForWallUnique(w->unique()) : nullptr)
                l += " ids " + num(d->left) + " " + num(d->right);
            lines.push_back(l);
        }
    for (const fw::Value& v : *floor->floorInternals().gaps)
        if (auto* g = v.as<Gap>())
            if (CGIDsDescGap* d = ids ? ids->cgidsDescForGapUnique(g->unique()) : nullptr)
                lines.push_back("gap " + text(g->unique()) + " ids " + num(d->positiveZ) + " " + num(d->negativeZ));
    for (const fw::Value& v : *floor->floorInternals().furnitures)
        if (auto* f = v.as<Furniture>(); f && ids && ids->hasFurnitureUnique(f->unique())) {
            // The record is read without a null test, relying on hasFurnitureUnique in the
            // condition above.
            CGIDsDescFurniture1F* d = ids->cgidsDescForFurniture1FUnique(f->unique());
            lines.push_back("furniture " + text(f->unique()) + " room " + num(d->roomId) + (d->containedInMultipleCeilings ? " several" : " one"));
        }
    // Duplicates are kept, so an element listed twice still shows.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}
