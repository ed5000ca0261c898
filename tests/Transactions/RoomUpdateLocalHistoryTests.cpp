// After every edit of a long seeded history (whose own updates find rooms again only in the parts
// of the wall graph that changed), a room update that does the same gives what a full update of
// the floor gives: the same surfaces with the same rooms, corners, triangles and areas (a surface
// whose geometry was not dropped where it changed shows old corners), the same ceiling groups,
// wall sides, room ids, light counts and default bulbs.
#include "EditorHistoryEdits.h"

#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Building/Triangulation.h"

using namespace editor_test;

namespace {
struct RoomUpdateLocalHistory : EditorHistory {
    // The floor's rooms and maps as text, one line per item, sorted.
    std::string roomState()
    {
        SortedLines lines;
        FloorRefs& refs = floor->floorRefs();
        auto* cToCG = dynamic_cast<CToCGMap*>(refs.cToCGMap.get());
        auto* sides = dynamic_cast<WallToCeilingMap*>(refs.wallToCeilingMap.get());
        auto* ids = dynamic_cast<ItemToCGIDMap_Floor*>(refs.itemToCGIDMap.get());
        auto* lights = dynamic_cast<StandardLightMap*>(refs.standardLightMap.get());
        auto surface = [&](const char* kind, CSelectable* s) {
            std::string& l = lines.startLine();
            l += kind;
            appendText(l, s->unique());
            l += " room";
            if (s->room())
                for (const RoomNodeRef& n : s->room()->nodes()) {
                    l += ' ';
                    appendText(l, n->unique());
                }
            l += " corners";
            for (const NodeStubRef& p : s->innerPoints()) {
                l += ' ';
                appendPt(l, p->origin());
            }
            l += " triangles";
            if (Triangulation* t = s->triangulation())
                for (const auto& poly : t->triangles()) {
                    for (const fw::Point& p : {poly->pt1(), poly->pt2(), poly->pt3()}) {
                        l += ' ';
                        appendPt(l, p);
                    }
                    l += ';';
                }
            l += " area ";
            appendNum(l, s->area());
            lines.endLine();
        };
        for (Ceiling* c : ceilings()) {
            surface("ceiling ", c);
            std::string& l = lines.startLine();
            l += "ceiling ";
            appendText(l, c->unique());
            l += " in group ";
            appendText(l, cToCG ? cToCG->ceilingGroupUniqueForCeilingUnique(c->unique()) : QString());
            l += " id ";
            appendNum(l, ids ? ids->ceilingCGID(c->unique()).value_or(-2) : -3);
            lines.endLine();
        }
        for (CeilingGroup* g : itemsOf<CeilingGroup>(refs.ceilingGroups.get())) {
            surface("group ", g);
            std::string& l = lines.startLine();
            l += "group ";
            appendText(l, g->unique());
            l += " lamps ";
            appendNum(l, ids ? ids->lightEmitterCountForCGUnique(g->unique()) : -3);
            l += " bulbs";
            if (const std::vector<StandardLightDesc>* bulbs = lights ? lights->lightsForCeilingGroupUnique(g->unique()) : nullptr)
                for (const StandardLightDesc& b : *bulbs)
                    for (double v : {double(b.x), double(b.height), double(b.y), double(b.weight), double(b.luminance), double(b.roomId)}) {
                        l += ' ';
                        appendNum(l, v);
                    }
            lines.endLine();
        }
        for (Wall* w : walls()) {
            std::string& l = lines.startLine();
            l += "wall ";
            appendText(l, w->unique());
            l += " sides ";
            appendText(l, sides ? sides->leftSideCeilingUniqueForWallUnique(w->unique()) : QString());
            l += ' ';
            appendText(l, sides ? sides->rightSideCeilingUniqueForWallUnique(w->unique()) : QString());
            if (CGIDsDescWall* d = ids ? ids->cgidsDescForWallUnique(w->unique()) : nullptr) {
                l += " ids ";
                appendNum(l, d->left);
                l += ' ';
                appendNum(l, d->right);
            }
            lines.endLine();
        }
        for (Gap* g : gaps())
            if (CGIDsDescGap* d = ids ? ids->cgidsDescForGapUnique(g->unique()) : nullptr) {
                std::string& l = lines.startLine();
                l += "gap ";
                appendText(l, g->unique());
                l += " ids ";
                appendNum(l, d->positiveZ);
                l += ' ';
                appendNum(l, d->negativeZ);
                lines.endLine();
            }
        for (Furniture* f : furnitures())
            if (ids && ids->hasFurnitureUnique(f->unique())) {
                CGIDsDescFurniture1F* d = ids->cgidsDescForFurniture1FUnique(f->unique());
                std::string& l = lines.startLine();
                l += "furniture ";
                appendText(l, f->unique());
                l += " room ";
                appendNum(l, d->roomId);
                l += d->containedInMultipleCeilings ? " several" : " one";
                lines.endLine();
            }
        std::string out;
        lines.appendTo(out);
        return out;
    }

    // The rooms found again where the wall graph changed since the floor's last update, only the
    // changed surfaces dropping their geometry.
    void localUpdate()
    {
        AccessorFloor a(floor, AccessorReason::AdHocChange, false);
        RoomUpdater::updateRooms(a);
    }
    // The floor's rooms found afresh everywhere, every surface's geometry dropped.
    void fullUpdate()
    {
        RoomUpdaterMemo::forget(floor);
        AccessorFloor a(floor, AccessorReason::AdHocChange, false);
        a.fullUpdateRequested = true;
        RoomUpdater::updateRooms(a);
    }
};
}  // namespace

TEST_P(RoomUpdateLocalHistory, AfterEveryEditTheRoomsCeilingsAndMapsAreThoseOfAFullUpdate)
{
    plan();
    fullUpdate();
    int steps = 0;
    while (steps < 1000) {
        if (!edit()) {
            kinds.pop_back();
            continue;
        }
        ++steps;
        localUpdate();
        const std::string local = roomState();
        fullUpdate();
        ASSERT_EQ(local, roomState()) << "after edit " << steps << " of kind " << kinds.back();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoomUpdateLocalHistory, ::testing::Range(1u, historyLastSeed(8) + 1));
