// Rooms of real plans become ceilings and ceiling groups with their room ids, maps, areas and
// name lines.
#include "RoomPlanFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Building/CeilingCellIndex.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Building/GraphRoomUpdaters.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Building/VirtualNode.h"
#include "Platform/Core/Bundle.h"

#include <QtCore/QLocale>
#include <cmath>
#include <functional>
#include <set>

namespace {

// A piece of furniture as the room maps see it: a plan item with a unique and a footprint.
class PlacedItem : public Selectable {
    FW_OBJECT(PlacedItem, Selectable)
public:
    QString unique() override { return _itemUnique; }
    fw::Rect closeBounds() override { return _box; }
    void place(const QString& unique, fw::Rect box)
    {
        _itemUnique = unique;
        _box = box;
        properties()->setObject(fw::Value(fw::Point(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2)),
                                "origin");
    }

private:
    QString _itemUnique;
    fw::Rect _box;
};

struct CeilingTest : RoomPlanFixture {
    // Two rooms side by side, the left one split by a virtual wall from (0, 200) to (300, 200)
    // (its side walls pass through the virtual wall's ends): two ceilings in one group, and a
    // ceiling alone in its group.
    void splitPlan(AccessorFloor& a)
    {
        for (double y : {0.0, 400.0}) {
            wall(a, {0, y}, {300, y});
            wall(a, {300, y}, {600, y});
        }
        for (double x : {0.0, 300.0}) {
            wall(a, {x, 0}, {x, 200});
            wall(a, {x, 200}, {x, 400});
        }
        wall(a, {600, 0}, {600, 400});
        wall(a, {0, 200}, {300, 200}, true);
    }
    // The walls starting at the point are deleted and the rooms updated.
    void takeDownWallsFrom(fw::Point origin)
    {
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            for (const fw::Value& v : fw::Array(*floor->floorInternals().walls))
                if (auto* w = v.as<Wall>(); w && w->originNodeOrigin() == origin)
                    FloorItemFactory::deleteWall(w, a);
        }
        update();
    }
    // One room of 400 by 300.
    void rectangle()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        wall(a, {0, 0}, {400, 0});
        wall(a, {400, 0}, {400, 300});
        wall(a, {400, 300}, {0, 300});
        wall(a, {0, 300}, {0, 0});
    }
};

}  // namespace

FW_DEFINE_CLASS(PlacedItem, Selectable, fw::NotArchivable)

TEST_F(CeilingTest, AFlatOfSixRoomsGetsSixCeilingsAndGroupsWithRoomIds)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 3, 2);
    }
    const RoomUpdateCounts counts = update();
    EXPECT_EQ(counts.ceilingsCreated, 6);
    EXPECT_EQ(counts.groupsCreated, 6);
    ASSERT_EQ(ceilings().size(), 6u);
    ASSERT_EQ(groups().size(), 6u);

    // Every ceiling is alone in the group of its own room; every group has its own id.
    std::set<int> cgids;
    for (Ceiling* c : ceilings()) {
        EXPECT_EQ(c->ceilingGroupUnique(), c->unique());
        EXPECT_TRUE(c->isAloneInGroup());
        AccessorDoc read(&document, AccessorReason::AdHocRead, false);
        CeilingGroup* g = c->ceilingGroup(read);
        ASSERT_TRUE(g);
        EXPECT_EQ(ids()->ceilingCGID(c->unique()), g->cgid());
        cgids.insert(g->cgid());
    }
    EXPECT_EQ(cgids, (std::set<int>{1, 2, 3, 4, 5, 6}));

    // Groups are named from their ids; the wall between two rooms faces both, an outer wall one.
    for (CeilingGroup* g : groups())
        EXPECT_EQ(g->name(), CeilingGroup::nameForNewRoomWithNumber(g->cgid()));
    for (const fw::Value& v : *floor->floorInternals().walls) {
        Wall* w = v.as<Wall>();
        const fw::Point a = w->originNode()->origin(), b = w->destinationNode()->origin();
        const bool outer = (a.y == b.y && (a.y == 0 || a.y == 800)) || (a.x == b.x && (a.x == 0 || a.x == 900));
        EXPECT_EQ(w->isBrickWall(), outer) << w->unique().toStdString();
        EXPECT_EQ(w->hasLeftSideCeiling() + w->hasRightSideCeiling(), outer ? 1 : 2) << w->unique().toStdString();
        if (!outer) {
            EXPECT_NE(w->leftMeshNodeRoomId(), w->rightMeshNodeRoomId());
        }
    }

    // Running again changes nothing.
    const RoomUpdateCounts again = update();
    EXPECT_EQ(again.ceilingsCreated + again.ceilingsDeleted + again.groupsCreated + again.groupsDeleted, 0);
}

// Room ids are unique over the storeys of the building, and a group made again for a room that
// changed draws a new one.
TEST_F(CeilingTest, RoomIdsAreUniqueOverStoreysAndNewForAGroupMadeAgain)
{
    std::set<int> cgids;
    for (int storey = 0; storey < 2; ++storey) {
        SCOPED_TRACE(storey);
        if (storey > 0) {
            floor = addFloor(true);
            nodes.clear();
        }
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            grid(a, 2, 1);
        }
        update();
        for (CeilingGroup* g : groups())
            EXPECT_TRUE(cgids.insert(g->cgid()).second) << g->cgid();
        // The wall between the rooms goes: the room they make is a new group with a new id.
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            Wall* between = nullptr;
            for (const fw::Ref<Wall>& w : nodes.at({300, 0})->walls())
                if (w->counterPart(nodes.at({300, 0})) == nodes.at({300, 400}))
                    between = w.get();
            ASSERT_TRUE(between);
            FloorItemFactory::deleteWall(between, a);
        }
        update();
        ASSERT_EQ(groups().size(), 1u);
        EXPECT_TRUE(cgids.insert(groups().at(0)->cgid()).second) << groups().at(0)->cgid();
    }
    EXPECT_EQ(cgids, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

// The inspector entries of a ceiling: the field editor and the title of each key, in the sort
// order, the entries of a ceiling within its room only where the room has several.
TEST_F(CeilingTest, ACeilingsInspectorEntriesNameTheirFieldEditors)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        splitPlan(a);
    }
    update();
    Ceiling* top = at(ceilings(), {150, 100});
    Ceiling* right = at(ceilings(), {450, 200});
    ASSERT_TRUE(top && right);
    struct Entry {
        const char *key, *editorClass, *titleKey, *title;
        int mode;  // 0: none
    };
    const Entry table[] = {
        {"ceilingGroupTopic", "Topic", "title", "STR_ATTRIBUTES_TOPIC", 0},
        {"ceilingGroupName", "TextField", "editorTitle", "STR_ITEM_NAME", 0},
        {"ceilingGroupArea", "AreaLabel", "editorTitle", "STR_CEILING_AREA", 0},
        {"ceilingTopic", "Topic", "title", "STR_SUB_CEILING_TOPIC", 0},
        {"ceilingName", "TextField", "editorTitle", "STR_SUB_CEILING_NAME", 0},
        {"ceilingArea", "AreaLabel", "editorTitle", "STR_SUB_CEILING_AREA", 0},
        {"mconfig_id_floorTexture", "MConfigEditor", "editorTitle", "STR_CEILING_TEXTURE_AND_COLOR_FLOOR", 0},
        {"mconfig_id_ceilingTexture", "MConfigEditor", "editorTitle", "STR_CEILING_TEXTURE_AND_COLOR_CEILING", 0},
        {"mconfig_id_wallTexture", "MultiMConfigEditor", "editorTitle", "STR_CEILING_TEXTURE_AND_COLOR_WALLS", 0},
        {"ceilingPartIsVisibleInScene", "CeilingOrFloorToggleButton", "editorTitle", "NO TITLE", 1},
        {"floorPartIsVisibleInScene", "CeilingOrFloorToggleButton", "editorTitle", "NO TITLE", 2},
    };
    auto localized = [](const char* k) { return fw::Bundle::mainBundle().localizedString(k, QString(""), QString()); };
    for (const Entry& e : table) {
        SCOPED_TRACE(e.key);
        const fw::Ref<fw::Dictionary> d = top->uiPropertiesForKey(e.key);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->objectForKey("editorClass").toString(), e.editorClass);
        EXPECT_EQ(d->objectForKey(e.titleKey).toString(), e.mode ? QString(e.title) : localized(e.title));
        if (QString(e.key).startsWith("mconfig_id_")) {
            EXPECT_EQ(d->objectForKey("materialNodeKey").toString(), e.key);
        }
        if (e.mode) {
            EXPECT_EQ(d->objectForKey("mode").toInt(), e.mode);
        }
    }
    {
        fw::LogCapture log;
        EXPECT_EQ(top->uiPropertiesForKey("nothing")->count(), 0u);
        EXPECT_TRUE(log.contains("no ui properties defined for key"));
    }
    // What a new ceiling shows, in the sort order.
    auto shown = [](Ceiling* c) {
        std::vector<std::pair<int, QString>> entries;
        fw::Dictionary* ui = c->userInterfaceProperties();
        for (const QString& k : ui->allKeys())
            entries.emplace_back(ui->objectForKey(k).toDictionary()->objectForKey("order").toInt(), k);
        std::sort(entries.begin(), entries.end());
        QStringList keys;
        for (const auto& [order, k] : entries)
            keys << k;
        return keys;
    };
    const QStringList standard = {"className", "propertiesTopic", "ceilingGroupName", "ceilingGroupArea", "showSCEditorPanel",
                                  "mconfig_id_floorTexture", "mconfig_id_ceilingTexture", "mconfig_id_wallTexture"};
    EXPECT_EQ(shown(right), standard);
    // A ceiling that shares its room shows its own name and area beside the room's.
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    top->fieAdjustToChangeForKeyPath("isAloneInGroup", fw::Value(), top, a.services.get());
    right->fieAdjustToChangeForKeyPath("isAloneInGroup", fw::Value(), right, a.services.get());
    EXPECT_EQ(shown(top), (QStringList{"className", "propertiesTopic", "ceilingGroupName", "ceilingGroupArea", "ceilingTopic",
                                       "ceilingName", "ceilingArea", "showSCEditorPanel", "mconfig_id_floorTexture",
                                       "mconfig_id_ceilingTexture", "mconfig_id_wallTexture"}));
    EXPECT_EQ(shown(right), standard);
}

// The inspector's virtual key paths of a ceiling reach its room: the room's name and area, and
// the material of the wall sides that face the ceiling.
TEST_F(CeilingTest, TheInspectorsKeyPathsReachTheRoomAndItsWalls)
{
    rectangle();
    update();
    Ceiling* c = ceilings().at(0);
    CeilingGroup* g = groups().at(0);
    c->setValueForKeyPath(fw::Value(QString("Kitchen")), "properties.ceilingGroupName");
    EXPECT_EQ(g->name(), "Kitchen");
    EXPECT_EQ(c->valueForKeyPath("properties.ceilingGroupName").toString(), "Kitchen");
    EXPECT_EQ(c->valueForKeyPath("properties.ceilingGroupArea").toString(), g->areaString());
    EXPECT_FALSE(g->areaString().isEmpty());
    c->setValueForKeyPath(fw::Value(QString("tiles-7")), "properties.mconfig_id_wallTexture");
    EXPECT_EQ(c->valueForKeyPath("properties.mconfig_id_wallTexture").toString(), "tiles-7");
    // Each wall has the room on one side: that side takes the material, the other keeps its own.
    for (const fw::Value& v : *floor->floorInternals().walls) {
        Wall* w = v.as<Wall>();
        const int side = w->belongsToCeilingsSeparationPath(c);
        ASSERT_TRUE(side == 1 || side == 2) << w->unique().toStdString();
        EXPECT_EQ(side == 1 ? w->leftConfigID() : w->rightConfigID(), "tiles-7");
        EXPECT_NE(side == 1 ? w->rightConfigID() : w->leftConfigID(), "tiles-7");
    }
}

TEST_F(CeilingTest, AVirtualWallSplitsACeilingButNotItsGroup)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        splitPlan(a);
    }
    update();
    ASSERT_EQ(ceilings().size(), 3u);
    ASSERT_EQ(groups().size(), 2u);
    CeilingGroup* left = at(groups(), {150, 100});
    ASSERT_TRUE(left);
    const QStringList inLeft = left->ceilingUniques();
    EXPECT_EQ(inLeft.size(), 2);
    Ceiling* top = at(ceilings(), {150, 100});
    Ceiling* bottom = at(ceilings(), {150, 300});
    ASSERT_TRUE(top && bottom && top != bottom);
    EXPECT_TRUE(inLeft.contains(top->unique()) && inLeft.contains(bottom->unique()));
    EXPECT_FALSE(top->isAloneInGroup());
    EXPECT_EQ(ids()->ceilingCGID(top->unique()), left->cgid());
    EXPECT_EQ(ids()->ceilingCGID(bottom->unique()), left->cgid());
    EXPECT_EQ(ids()->ceilingCGID(at(ceilings(), {450, 200})->unique()), at(groups(), {450, 200})->cgid());
    // The height of the group's ceiling is that of the ceiling under the point.
    AccessorDoc read(&document, AccessorReason::AdHocRead, false);
    EXPECT_EQ(left->ceilingAtPoint({150, 300}, read), bottom);
}

TEST_F(CeilingTest, ItemsAreMappedToTheRoomTheyStandIn)
{
    struct Case {
        const char* unique;
        fw::Rect box;
        fw::Point room;  // a point of the expected room, or outside every room
        bool multiple;
    };
    const Case cases[] = {
        {"chair", fw::Rect(100, 100, 50, 50), {150, 200}, false},
        {"bed", fw::Rect(700, 500, 100, 150), {750, 600}, false},
        {"sofa", fw::Rect(250, 150, 100, 40), {150, 200}, true},  // centre west of the wall at 300
        {"bench", fw::Rect(-200, 100, 50, 50), {-1000, -1000}, false},
    };
    std::vector<fw::Ref<PlacedItem>> items;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 3, 2);
        for (const Case& c : cases) {
            auto item = fw::make<PlacedItem>();
            item->initWithGraphicsLayer(building.get());
            item->place(c.unique, c.box);
            a.AddFurniture(item.get());
            items.push_back(item);
        }
    }
    update();
    for (const Case& c : cases) {
        CGIDsDescFurniture1F* desc = ids()->cgidsDescForFurniture1FUnique(c.unique);
        ASSERT_TRUE(desc) << c.unique;
        CeilingGroup* g = at(groups(), c.room);
        EXPECT_EQ(desc->roomId, g ? g->cgid() : 0) << c.unique;
        EXPECT_EQ(desc->containedInMultipleCeilings, c.multiple) << c.unique;
    }
}

TEST_F(CeilingTest, AreasAndAreaTextsFollowTheAreaUnit)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 1, 1);
    }
    update();
    Ceiling* c = ceilings().at(0);
    // The floor inside the walls: half a wall's width off each node line.
    const float w = building->defaultWallWidth();
    const float inside = (300 - w) * (400 - w);
    EXPECT_NEAR(c->area(), inside, 0.5f);
    EXPECT_NEAR(groups().at(0)->area(), inside, 0.5f);
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    for (int index = 0; index < Metrics::UnitCount; ++index) {
        IMUnit* unit = Metrics::shared()->unitAtIndex(index);
        if (!unit || index == 3 || index == 7)
            continue;  // separators
        defaults.setInteger(index, Metrics::SquareMetricsIndexKey);
        // The cached text is dropped when the unit changes.
        EXPECT_EQ(c->areaString(), unit->areaStringFromValue(c->area())) << index;
    }
    struct Case {
        int index;
        const char* text;
    };
    ASSERT_EQ(w, 18.0f);
    for (const Case& k : {Case{0, "10.77 m²"}, Case{1, "107724 cm²"}}) {
        defaults.setInteger(k.index, Metrics::SquareMetricsIndexKey);
        EXPECT_EQ(c->areaString(), QString::fromUtf8(k.text)) << k.index;
    }
    defaults.removeObjectForKey(Metrics::SquareMetricsIndexKey);
    QLocale::setDefault(saved);
}

TEST_F(CeilingTest, InnerPointsLieOnTheRoomSideOfTheWallsWithNormalsIntoTheRoom)
{
    rectangle();
    // Walls centred on their node lines.
    for (const fw::Value& v : *floor->floorInternals().walls)
        v.as<Wall>()->setDelta(0);
    update();
    const float half = building->defaultWallWidth() / 2;
    for (CSelectable* s : std::vector<CSelectable*>{ceilings().at(0), groups().at(0)}) {
        const NodeStubList& points = s->innerPoints();
        ASSERT_EQ(points.size(), 4u) << s->className().toStdString();
        const PlanPolygon outline = s->room()->outline();
        for (const NodeStubRef& p : points) {
            const fw::Point o = p->origin();
            auto* v = dynamic_cast<VirtualNode*>(p.object());
            ASSERT_TRUE(v);
            EXPECT_TRUE(outline.containsPoint(o)) << fw::stringFromPoint(o).toStdString();
            const fw::Point n = v->normalIntoRoom();
            EXPECT_TRUE(outline.containsPoint(fw::Point(o.x + n.x, o.y + n.y)));
        }
        // Half the walls' thickness lies between the node outline and the inner outline.
        const fw::Rect inner = s->closeBounds();
        EXPECT_NEAR(inner.origin.x, half, 1e-3);
        EXPECT_NEAR(inner.origin.y, half, 1e-3);
        EXPECT_NEAR(inner.size.width, 400 - 2 * half, 1e-3);
        EXPECT_NEAR(inner.size.height, 300 - 2 * half, 1e-3);
        EXPECT_TRUE(s->containsPoint({200, 150}));
        EXPECT_FALSE(s->containsPoint({-10, 150}));
        EXPECT_FALSE(s->containsPoint({NAN, 150}));
    }
}

// A map pass that gives a wall's side to another ceiling (here: from none, as when the last pass
// ran before the walls moved) works out the corners and area of the ceilings on that side again,
// even when no node of theirs moved.
TEST_F(CeilingTest, AWallSideThatChangesCeilingRenewsTheCeilingsArea)
{
    rectangle();
    update();
    Ceiling* c = ceilings().at(0);
    const float fresh = c->area();
    auto* sides = dynamic_cast<WallToCeilingMap*>(floor->floorRefs().wallToCeilingMap.get());
    ASSERT_TRUE(sides);
    sides->flushMap();
    c->_handleWNCChange();
    // Without sides the corners lie on the walls' central lines.
    ASSERT_GT(c->area(), fresh + 1000);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        RoomUpdater::updateMaps(a);
    }
    EXPECT_EQ(c->area(), fresh);
}

// A drag step finds no rooms again, but it can turn a wall's other side to its room: the apex
// of a triangle dragged across its base. The step's own update keeps the wall-to-ceiling map
// right, so that the room's corners lie on the side lines that face it while the drag goes on,
// as the full update at the mouse-up puts them. (The walls stand on their left lines: the room
// is bigger on their left than on their right.)
TEST_F(CeilingTest, ADragStepThatTurnsAWallsOtherSideToItsRoomMovesTheCeilingToThatSide)
{
    Wall* base = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        base = wall(a, {0, 0}, {400, 0});
        wall(a, {400, 0}, {200, 300});
        wall(a, {200, 300}, {0, 0});
    }
    update();
    Ceiling* c = ceilings().at(0);
    auto* sides = dynamic_cast<WallToCeilingMap*>(floor->floorRefs().wallToCeilingMap.get());
    ASSERT_TRUE(sides);
    const bool wasLeft = sides->leftSideCeilingUniqueForWallUnique(base->unique()) == c->unique();
    ASSERT_NE(wasLeft, sides->rightSideCeilingUniqueForWallUnique(base->unique()) == c->unique());
    const float before = c->area();
    {
        fw::Seam<IRoomUpdaters>::Scope realRooms{&buildingRoomUpdaters()};
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        Node* apex = nodes.at({200, 300});
        apex->setValueForKeyPath(fw::Value(fw::Point(200, -300)), "properties.origin");
        apex->triggerWNCChange();
    }
    ASSERT_EQ(ceilings().size(), 1u);
    EXPECT_EQ(sides->leftSideCeilingUniqueForWallUnique(base->unique()) == c->unique(), !wasLeft);
    EXPECT_EQ(sides->rightSideCeilingUniqueForWallUnique(base->unique()) == c->unique(), wasLeft);
    const float dragged = c->area();
    update();
    ASSERT_EQ(ceilings().at(0), c);
    EXPECT_EQ(c->area(), dragged);
    EXPECT_LT(dragged, before - 1000);
}

// A node that stands on another wall's line lets a move change the rooms, not only their corners:
// the node joined to both ends of the base of a triangle is a corner of the triangle's room while
// it stands on the base (the base lies on its two walls and bounds no room), none once moved off
// the base away from the apex, and a corner again back on the base or moved into the triangle. A move
// whose update is minor (an edit command, the inspector) leaves the rooms a finding gives, and a
// full update after it has nothing left to change.
TEST_F(CeilingTest, AMoveOffAndOntoAnotherWallsLineLeavesTheRoomsAFindingGives)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        wall(a, {0, 0}, {400, 0});
        wall(a, {400, 0}, {200, 300});
        wall(a, {200, 300}, {0, 0});
        wall(a, {0, 0}, {200, 0});
        wall(a, {200, 0}, {400, 0});
    }
    update();
    auto held = [&] {
        std::set<std::string> uniques;
        for (Ceiling* c : ceilings())
            uniques.insert(c->unique().toStdString());
        return uniques;
    };
    auto found = [&] {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        std::vector<IRoomNode*> ns;
        std::vector<IRoomWall*> ws;
        for (const fw::Value& v : *a.newNodes)
            ns.push_back(v.as<Node>());
        for (const fw::Value& v : *a.newWalls)
            ws.push_back(v.as<Wall>());
        std::set<std::string> uniques;
        for (const auto& [unique, room] : RoomFacade::roomsForNodes(ns, ws))
            uniques.insert(unique.toStdString());
        return uniques;
    };
    ASSERT_EQ(held(), found());
    Node* onBase = nodes.at({200, 0});
    const struct {
        const char* where;
        fw::Point to;
        bool cornerOfTheTriangle;
    } steps[] = {
        {"off the base, away from the apex", {200, -100}, false},
        {"back on the base", {200, 0}, true},
        {"off the base, into the triangle", {200, 100}, true},
        {"back on the base from inside", {200, 0}, true},
    };
    for (const auto& step : steps) {
        {
            fw::Seam<IRoomUpdaters>::Scope realRooms{&buildingRoomUpdaters()};
            AccessorFloor a(floor, AccessorReason::InspectorEditing, true);
            onBase->setValueForKeyPath(fw::Value(step.to), "properties.origin");
            onBase->triggerWNCChange();
        }
        EXPECT_EQ(held(), found()) << step.where;
        Ceiling* top = at(ceilings(), fw::Point(200, 250));
        ASSERT_TRUE(top) << step.where;
        EXPECT_EQ(top->room()->containsNode(onBase), step.cornerOfTheTriangle) << step.where;
        const std::vector<Ceiling*> dragged = ceilings();
        const RoomUpdateCounts counts = update();
        EXPECT_EQ(counts.ceilingsCreated + counts.ceilingsDeleted + counts.groupsCreated + counts.groupsDeleted, 0)
            << step.where;
        EXPECT_EQ(ceilings(), dragged) << step.where;
    }
}

// A wall shorter than the walls it meets are thick has side lines clipped so short that the left
// one runs backwards; which ceiling lies on which side still follows the wall's own direction.
TEST_F(CeilingTest, AShortWallBetweenThickWallsGetsTheCeilingOnTheSideItFaces)
{
    const fw::Point p102(338, 24), p103(416, 302), p108(280, 328), p110(41, 280), p113(13, 311), p115(423, 385);
    Wall* shortWall = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        shortWall = wall(a, p113, p110);
        wall(a, p102, p103);
        wall(a, p103, p108);
        wall(a, p103, p110);
        wall(a, p103, p113);
        wall(a, p103, p115);
        wall(a, p108, p113);
        wall(a, p108, p115);
        wall(a, p110, p102);
        wall(a, p113, p115);
    }
    update();
    const MLine left = shortWall->leftLine();
    ASSERT_LT((left.end.x - left.start.x) * (p110.x - p113.x) + (left.end.y - left.start.y) * (p110.y - p113.y), 0);
    auto* sides = dynamic_cast<WallToCeilingMap*>(floor->floorRefs().wallToCeilingMap.get());
    ASSERT_TRUE(sides);
    // The triangle of 103, 110 and 113 lies left of the wall from 113 to 110.
    CSelectable* triangle = nullptr;
    for (Ceiling* c : ceilings())
        if (c->unique().count(';') == 3 && c->room()->containsNode(dynamic_cast<IRoomNode*>(nodes.at({416, 302}))) &&
            c->room()->containsNode(dynamic_cast<IRoomNode*>(nodes.at({41, 280}))) &&
            c->room()->containsNode(dynamic_cast<IRoomNode*>(nodes.at({13, 311}))))
            triangle = c;
    ASSERT_TRUE(triangle);
    EXPECT_EQ(sides->leftSideCeilingUniqueForWallUnique(shortWall->unique()), triangle->unique());
    EXPECT_NE(sides->rightSideCeilingUniqueForWallUnique(shortWall->unique()), triangle->unique());
}

TEST_F(CeilingTest, TheNameLineCrossesTheRoomWhereTheNameFits)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 1, 1, 600, 300);
    }
    update();
    CeilingGroup* g = groups().at(0);
    g->setValueForKeyPath(QString("Hall"), "properties.name");
    g->triangulationDidChange(g->triangulation());
    ASSERT_FALSE(g->ceilingDetails().isEmpty());
    const MLine line = g->ceilingDetails().line();
    // A west-east line from wall to wall through the best triangle.
    EXPECT_EQ(line.start.y, line.end.y);
    EXPECT_DOUBLE_EQ(line.start.x, 0);
    EXPECT_DOUBLE_EQ(line.end.x, 600);
    // A name wider than the room at the document's zoom finds no line.
    g->setValueForKeyPath(QString(2000, QChar('W')), "properties.name");
    g->triangulationDidChange(g->triangulation());
    EXPECT_TRUE(g->ceilingDetails().isEmpty());
    EXPECT_EQ(g->ceilingDetails().ceilingDetailsDescription(), "EMPTY");
}

TEST_F(CeilingTest, GroupNamesFallBackForEmptyOrBlankNames)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 1, 1);
    }
    update();
    CeilingGroup* g = groups().at(0);
    const QString unnamed = fw::Bundle::mainBundle().localizedString("STR_UNNAMED_ROOM", QString(""), QString());
    for (const char* name : {"", "   "}) {
        g->setValueForKeyPath(QString(name), "properties.name");
        EXPECT_EQ(g->validatedName(), unnamed) << '"' << name << '"';
    }
    g->setValueForKeyPath(QString("Kitchen"), "properties.name");
    EXPECT_EQ(g->validatedName(), "Kitchen");
    EXPECT_EQ(g->bounds(1), fw::Rect(0, 0, 300, 400));
}

// The bounds a room keeps for culling follow every write to its nodes, whichever way it comes,
// with no room update in between.
TEST_F(CeilingTest, RoomBoundsFollowTheirNodesWithoutARoomUpdate)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 1, 1);
    }
    update();
    CeilingGroup* g = groups().at(0);
    Ceiling* c = ceilings().at(0);
    ASSERT_EQ(g->bounds(1), fw::Rect(0, 0, 300, 400));
    ASSERT_EQ(c->bounds(1), g->bounds(1));
    Node* corner = nodes.at({300, 400});
    const QByteArray original = corner->propertiesData();
    struct Step {
        const char* how;
        fw::Point to;
        fw::Rect expected;
    };
    const Step steps[] = {
        {"key path", fw::Point(350.4, 400), fw::Rect(0, 0, 351, 400)},
        {"setOrigin", fw::Point(350, 450), fw::Rect(0, 0, 350, 450)},
        {"archived properties", fw::Point(300, 400), fw::Rect(0, 0, 300, 400)},
    };
    for (const Step& s : steps) {
        {
            AccessorFloor a(floor, AccessorReason::MouseDragged, true);
            if (QString(s.how) == "key path") {
                corner->setValueForKeyPath(fw::Value(s.to), "properties.origin");
            } else if (QString(s.how) == "setOrigin") {
                corner->setOrigin(s.to);
            } else {
                ASSERT_TRUE(corner->setPropertiesFromData(original));
            }
        }
        EXPECT_EQ(g->bounds(1), s.expected) << s.how;
        EXPECT_EQ(c->bounds(1), s.expected) << s.how;
        EXPECT_EQ(g->bounds(1), s.expected) << s.how << " (asked again)";
    }
}

// A ceiling's fellow ceilings come through its group; one combined into two groups (logged)
// still answers the first group holding it, as a search of every group would.
TEST_F(CeilingTest, CeilingsOfAGroupAreFoundThroughTheGroupAndADoubleCombineKeepsTheFirstGroup)
{
    CToCGMap map;
    map.flushMapWithCeilingGroupUniques({"g1", "g2"});
    map.combineCeilingUnique("c1", "g2");
    map.combineCeilingUnique("c2", "g2");
    map.combineCeilingUnique("c3", "g1");
    ASSERT_TRUE(map.fetchCeilingUniquesForCeilingUnique("c1"));
    EXPECT_EQ(*map.fetchCeilingUniquesForCeilingUnique("c1"), QStringList({"c1", "c2"}));
    EXPECT_EQ(*map.fetchCeilingUniquesForCeilingUnique("c3"), QStringList({"c3"}));
    {
        fw::LogCapture log;
        EXPECT_EQ(map.fetchCeilingUniquesForCeilingUnique("c9"), nullptr);
        EXPECT_TRUE(log.contains("not found"));
    }
    {
        fw::LogCapture log;
        map.combineCeilingUnique("c1", "g1");  // c1 now in both lists
        EXPECT_TRUE(log.contains("!= NULL"));
    }
    EXPECT_EQ(*map.fetchCeilingUniquesForCeilingUnique("c1"), QStringList({"c3", "c1"}));
    // A ceiling combined into a group the flush did not name sits in no list.
    map.flushMapWithCeilingGroupUniques({"g1"});
    {
        fw::LogCapture log;
        map.combineCeilingUnique("c4", "g7");
        EXPECT_EQ(map.fetchCeilingUniquesForCeilingUnique("c4"), nullptr);
        EXPECT_TRUE(log.contains("not found"));
    }
}

TEST_F(CeilingTest, ACeilingMadeTwiceForOneRoomIsLogged)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 1, 1);
    }
    update();
    for (const size_t rooms : {1, 41}) {  // a short list is scanned, a long one indexed
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            for (size_t i = ceilings().size(); i < rooms; ++i)
                box(a, {1000 + 400.0 * double(i), 0}, {1300 + 400.0 * double(i), 300});
        }
        update();
        ASSERT_EQ(ceilings().size(), rooms);
        for (Ceiling* twin : {ceilings().front(), ceilings().back()}) {
            fw::LogCapture log;
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            FloorItemFactory::createCeiling(twin->room(), a, nullptr);
            EXPECT_TRUE(log.contains("attempt to create ceiling with nodes identical to existing one!")) << rooms;
            a.RemoveCeiling(a.behaviour->CeilingsInFloor()->lastObject().toObject());
        }
    }
}

TEST_F(CeilingTest, DefaultBulbsHangUnderTheCeilingOfEachRoomWithoutVirtualWalls)
{
    // Inside the 18 cm walls: 200 x 400 (8 m²) and 500 x 600 (30 m²).
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        wall(a, {0, 0}, {218, 0});
        wall(a, {218, 0}, {218, 418});
        wall(a, {218, 418}, {0, 418});
        wall(a, {0, 418}, {0, 0});
        wall(a, {1000, 0}, {1518, 0});
        wall(a, {1518, 0}, {1518, 618});
        wall(a, {1518, 618}, {1000, 618});
        wall(a, {1000, 618}, {1000, 0});
    }
    for (const fw::Value& v : *floor->floorInternals().walls)
        v.as<Wall>()->setDelta(0);
    update();
    auto* lights = dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get());
    ASSERT_TRUE(lights);
    struct Case {
        fw::Point inside;
        float squareMetres, share, luminance;
    };
    const Case cases[] = {{{109, 209}, 8, 2, 0.288f}, {{1259, 309}, 30, 1, 0.54f}};
    for (const Case& c : cases) {
        CeilingGroup* g = at(groups(), c.inside);
        ASSERT_TRUE(g);
        ASSERT_NEAR(g->area(), c.squareMetres * 10000, 1);
        const std::vector<StandardLightDesc>* bulbs = lights->lightsForCeilingGroupUnique(g->unique());
        ASSERT_TRUE(bulbs);
        ASSERT_FALSE(bulbs->empty()) << c.squareMetres;
        // One bulb per convex piece; the pieces' shares make up the room (doubled for one small piece).
        float shares = 0, luminance = 0;
        for (const StandardLightDesc& b : *bulbs) {
            shares += b.weight;
            luminance += b.luminance;
            EXPECT_NEAR(b.height, floor->stackHeightStart() + 250 - 60, 1e-3);
            EXPECT_TRUE(g->containsPoint(fw::Point(b.x, b.y)));
            EXPECT_EQ(b.roomId, g->cgid());
        }
        EXPECT_NEAR(shares, c.share, 1e-4) << c.squareMetres;
        EXPECT_NEAR(luminance, c.luminance, 1e-4) << c.squareMetres;
    }
    // Placing again changes no bulb.
    AccessorDoc read(&document, AccessorReason::AdHocRead, false);
    EXPECT_EQ(lights->updateMap(floor, read), 0);
    // Large rooms gain luminance only logarithmically beyond 60 m².
    EXPECT_NEAR(StandardLightMap::luminanceFor(100, 1), (60 + std::log2(41.0)) * 0.018, 1e-4);
    EXPECT_NEAR(StandardLightMap::luminanceFor(60, 0.5f), 60 * 0.5 * 0.018, 1e-4);
}

// The finder sorts the ceilings into cells once; wherever a point lies — in a room, on a wall,
// in a room inside another room, beyond the plan — it answers what the scan over all ceilings does.
TEST_F(CeilingTest, TheCeilingFinderAnswersAsTheScanOverAllCeilings)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 5, 4);
        // A room standing free inside the second room of the first row, and a large one apart.
        box(a, {380, 100}, {520, 300});
        box(a, {3000, 0}, {9000, 5000});
    }
    update();
    ASSERT_GE(ceilings().size(), 22u);
    AccessorDoc read(&document, AccessorReason::AdHocRead, false);
    const CeilingPointFinder finder(floor, read);
    int inside = 0, nested = 0;
    for (double y = -500; y <= 5500; y += 37)
        for (double x = -500; x <= 9500; x += 41) {
            const fw::Point p(x, y);
            Ceiling* scanned = Ceiling::ceilingForPoint(p, floor, read);
            ASSERT_EQ(finder.ceilingForPoint(p), scanned) << x << ", " << y;
            inside += scanned ? 1 : 0;
            nested += scanned && x > 380 && x < 520 && y > 100 && y < 300 ? 1 : 0;
        }
    EXPECT_GT(inside, 10000);
    EXPECT_GT(nested, 10);
}

// The bulbs' finder is kept from one room update to the next and brought up to the floor's
// ceilings: through corners moved near and far (beyond the cells it was sorted into), rooms added
// and taken down, it answers every point as the scan over all ceilings, without being made again,
// and a small move reads the corners of a few ceilings only.
TEST_F(CeilingTest, TheBulbsFinderKeptAcrossRoomUpdatesAnswersAsTheScan)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 12, 10);
        box(a, {380, 100}, {520, 300});  // inside the second room of the first row
    }
    update();
    auto* lights = dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get());
    ASSERT_TRUE(lights);
    ASSERT_TRUE(lights->finder());
    const int makes = lights->finderMakes();
    const auto compare = [&](const char* step) {
        const CeilingPointFinder* finder = lights->finder();
        ASSERT_TRUE(finder) << step;
        AccessorDoc read(&document, AccessorReason::AdHocRead, false);
        int inside = 0;
        for (double y = -500; y <= 5600; y += 89)
            for (double x = -500; x <= 10600; x += 97) {
                const fw::Point p(x, y);
                Ceiling* scanned = Ceiling::ceilingForPoint(p, floor, read);
                ASSERT_EQ(finder->ceilingForPoint(p), scanned) << step << " at " << x << ", " << y;
                inside += scanned ? 1 : 0;
                // Every ceiling whose corners, widened by the outline's margin, reach the point is
                // tested against it (whatever the outlines the plan's walls give).
                const std::vector<Ceiling*> tested = finder->candidatesAt(p);
                for (Ceiling* c : ceilings()) {
                    const fw::Rect b = c->CSelectable::bounds(1);
                    const double m = CeilingCells::OutlineMargin;
                    if (b != fw::Rect() && p.x >= b.origin.x - m && p.x <= b.maxX() + m && p.y >= b.origin.y - m && p.y <= b.maxY() + m) {
                        ASSERT_NE(std::find(tested.begin(), tested.end(), c), tested.end()) << step << " at " << x << ", " << y;
                    }
                }
            }
        EXPECT_GT(inside, 1000) << step;

    };
    compare("made");
    auto move = [&](std::vector<std::pair<fw::Point, fw::Point>> moves) {
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            for (const auto& [from, to] : moves)
                nodes.at({from.x, from.y})->setValueForKeyPath(fw::Value(to), "properties.origin");
        }
        update();
    };
    struct Edit {
        const char* name;
        std::function<void()> apply;
        bool few;  // whether only the ceilings about the change are read again
    };
    const Edit edits[] = {
        {"a corner moved 7", [&] { move({{{600, 400}, {607, 400}}}); }, true},
        {"the far corner moved out", [&] { move({{{3600, 4000}, {5000, 5500}}}); }, false},
        {"a room added",
         [&] {
             {
                 AccessorFloor a(floor, AccessorReason::EditCommand, true);
                 box(a, {4000, 0}, {4800, 900});
             }
             update();
         },
         false},
        {"the added room moved beyond the cells",
         [&] { move({{{4000, 0}, {9800, 0}}, {{4800, 0}, {10400, 0}}, {{4800, 900}, {10400, 900}}, {{4000, 900}, {9800, 900}}}); },
         false},
        {"the nested room taken down", [&] { takeDownWallsFrom({380, 100}); },
         false},
        {"a corner moved back", [&] { move({{{600, 400}, {600, 400}}}); }, true},
    };
    for (const Edit& e : edits) {
        e.apply();
        compare(e.name);
        EXPECT_EQ(lights->finderMakes(), makes) << e.name;
        // The rooms at the moved corner change, and those at the far corners of its walls (their
        // inner corners there follow the turned walls): with their neighbours in the cells, about
        // a quarter of this plan's rooms.
        if (e.few) {
            EXPECT_LT(lights->finder()->lastReread() * 3, ceilings().size()) << e.name << ": " << lights->finder()->lastReread();
        }
    }
}

// A finder brought up to many ceilings that came after it was sorted (from a floor without
// rooms, one small room, a room far off, one room over the whole plan), and then to a row of rooms
// beyond the cells it has, files them in cells of their size: a point in a room is tested against
// as few ceilings as in a finder made for them, not against every one, and answers as the scan.
TEST_F(CeilingTest, TheBulbsFinderBroughtUpToManyNewCeilingsTestsAPointAgainstFew)
{
    struct Case {
        const char* name;
        std::function<void(AccessorFloor&)> first;
    };
    const Case cases[] = {
        {"no rooms", [](AccessorFloor&) {}},
        {"one small room", [&](AccessorFloor& a) { box(a, {100, 100}, {200, 200}); }},
        {"one room far off", [&](AccessorFloor& a) { box(a, {40000, 40000}, {40100, 40100}); }},
        {"one room over the plan", [&](AccessorFloor& a) { box(a, {-500, -500}, {6500, 6500}); }},
    };
    // The rooms' centres: the grid's, and those of the row beyond it.
    std::vector<fw::Point> centres;
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 20; ++column)
            centres.emplace_back(column * 300 + 150, row * 400 + 200);
    const auto check = [&](const char* name, const char* step) {
        auto* lights = dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get());
        const CeilingPointFinder* finder = lights ? lights->finder() : nullptr;
        ASSERT_TRUE(finder) << name << ", " << step;
        AccessorDoc read(&document, AccessorReason::AdHocRead, false);
        const CeilingPointFinder fresh(floor, read);
        size_t most = 0, freshMost = 0;
        for (const fw::Point& p : centres) {
            ASSERT_EQ(finder->ceilingForPoint(p), Ceiling::ceilingForPoint(p, floor, read)) << name << ", " << step;
            most = std::max(most, finder->candidatesAt(p).size());
            freshMost = std::max(freshMost, fresh.candidatesAt(p).size());
        }
        // The cells and the outline's margin reach a few rooms round the point.
        EXPECT_LE(most, freshMost + 2) << name << ", " << step;
        EXPECT_LT(freshMost * 10, ceilings().size()) << name << ", " << step;
    };
    for (const Case& c : cases) {
        floor = addFloor(true);
        nodes.clear();
        centres.resize(300);
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            c.first(a);
        }
        update();
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            grid(a, 20, 15);
        }
        update();
        ASSERT_GE(ceilings().size(), 300u) << c.name;
        check(c.name, "the grid");
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            for (int k = 0; k < 60; ++k) {
                box(a, {20000.0 + 300 * k, -3000}, {20000.0 + 300 * k + 200, -2800});
                centres.emplace_back(20000.0 + 300 * k + 100, -2900);
            }
        }
        update();
        check(c.name, "a row beyond the cells");
    }
}

// The cell index answers every point as the scan asking each ceiling does, through a corner
// moved without a room update, a room added and a room taken down; a plan standing still is
// not sorted again.
TEST_F(CeilingTest, TheCellIndexAnswersAsTheScanThroughEditsAndSortsOnlyAfterChanges)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 5, 4);
        box(a, {380, 100}, {520, 300});  // inside the second room of the first row
    }
    update();
    CeilingCellIndex index;
    const auto compare = [&](const char* step) {
        AccessorDoc read(&document, AccessorReason::AdHocRead, false);
        const fw::Array* list = read.behaviour->CeilingsInFloor(floor);
        ASSERT_TRUE(list);
        int inside = 0;
        for (double y = -700; y <= 3300; y += 43)
            for (double x = -700; x <= 3300; x += 47) {
                const fw::Point p(x, y);
                std::vector<Ceiling*> scanned;
                for (const fw::Value& v : *list)
                    if (auto* c = v.as<Ceiling>(); c && c->containsPoint(p))
                        scanned.push_back(c);
                ASSERT_EQ(index.ceilingsAt(list, p), scanned) << step << " at " << x << ", " << y;
                inside += scanned.empty() ? 0 : 1;
            }
        EXPECT_GT(inside, 1000) << step;
    };
    compare("first");
    const int sorted = index.builds(), looked = index.cornerLooks();
    compare("standing");
    EXPECT_EQ(index.builds(), sorted);
    // No corner was written: no lookup compared the corners' stamps.
    EXPECT_EQ(index.cornerLooks(), looked);

    struct Edit {
        const char* name;
        std::function<void()> apply;
    };
    const Edit edits[] = {
        // A drag step: the rooms and the list stay, only the corner's properties change.
        {"far corner dragged out", [&] {
             AccessorFloor a(floor, AccessorReason::MouseDragged, true);
             nodes.at({1500, 1600})->setOrigin(fw::Point(2900, 3100));
         }},
        {"room added",
         [&] {
             {
                 AccessorFloor a(floor, AccessorReason::EditCommand, true);
                 box(a, {1800, 0}, {2600, 900});
             }
             update();
         }},
        {"nested room taken down", [&] { takeDownWallsFrom({380, 100}); }},
    };
    for (const Edit& e : edits) {
        const int before = index.builds(), looks = index.cornerLooks();
        e.apply();
        compare(e.name);
        EXPECT_EQ(index.builds(), before + 1) << e.name;
        // At most the first lookup after the edit compared them, before sorting again.
        EXPECT_LE(index.cornerLooks(), looks + 1) << e.name;
    }
}

TEST_F(CeilingTest, ARoomWithAVirtualWallOrALampGetsNoDefaultBulbs)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 1, 1);
    }
    update();
    CeilingGroup* g = groups().at(0);
    AccessorDoc read(&document, AccessorReason::AdHocRead, false);
    EXPECT_EQ(StandardLightMap::placeLights(g, 0, read).size(), 1u);
    EXPECT_TRUE(StandardLightMap::placeLights(g, 1, read).empty());
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        wall(a, {0, 0}, {300, 400}, true);
    }
    update();
    for (CeilingGroup* group : groups())
        if (group->room()->containsVirtualWalls()) {
            EXPECT_TRUE(StandardLightMap::placeLights(group, 0, read).empty());
        }
}

TEST_F(CeilingTest, SlopedCeilingUndoNamesTheRoomByGroupAndCeiling)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        splitPlan(a);
    }
    update();
    Ceiling* top = at(ceilings(), {150, 100});
    Ceiling* alone = at(ceilings(), {450, 200});
    CeilingGroup* split = at(groups(), {150, 100});
    ASSERT_TRUE(top && alone && split);
    const int index = split->ceilingUniques().indexOf(top->unique()) + 1;
    const QString unnamed = fw::Bundle::mainBundle().localizedString("STR_UNNAMED_ROOM", QString(""), QString());
    struct Case {
        const char* group;
        const char* ceiling;
        QString expected;
    };
    const Case cases[] = {
        {"Hall", "Stairs", "Hall (Stairs)"},
        {"Hall", "", fw::format("Hall (%i)", index)},
        {"", "Stairs", "Stairs"},
        {"", "", unnamed},
    };
    AccessorDoc read(&document, AccessorReason::AdHocRead, false);
    for (const Case& c : cases) {
        split->setValueForKeyPath(QString(c.group), "properties.name");
        top->setValueForKeyPath(QString(c.ceiling), "properties.ceilingName");
        EXPECT_EQ(top->nameForSCUndo(read), c.expected) << c.group << "/" << c.ceiling;
    }
    at(groups(), {450, 200})->setValueForKeyPath(QString("Kitchen"), "properties.name");
    alone->setValueForKeyPath(QString("ignored"), "properties.ceilingName");
    EXPECT_EQ(alone->nameForSCUndo(read), "Kitchen");
    // The ceiling name is the item's name, not a property of its own.
    EXPECT_EQ(alone->name(), "ignored");
    EXPECT_FALSE(alone->properties()->containsKey("ceilingName"));
    EXPECT_EQ(alone->uiPropertiesSortOrder().size(), 14);
}

// A triangle whose apex stands closer to its base than the walls are thick has no floor: the
// walls' faces cross over inside it. Its area is none whichever order its walls were made in
// (and so whichever way its room is walked); a triangle wider than its walls keeps its floor.
TEST_F(CeilingTest, ATriangleNarrowerThanItsWallsHasNoFloorWhicheverOrderItsWallsWereMadeIn)
{
    const struct {
        double apex;  // the apex's height above the base, cm
        bool floor;
    } cases[] = {{0.56, false}, {1.36, false}, {6, false}, {60, true}, {200, true}};
    for (const auto& c : cases) {
        float areas[2] = {-1, -1};
        std::string walks[2];
        for (int reversed = 0; reversed < 2; ++reversed) {
            floor = addFloor(true);  // each triangle on a floor of its own
            nodes.clear();
            const fw::Point a(0, 0), b(400, 0), apex(150, c.apex);
            {
                AccessorFloor acc(floor, AccessorReason::EditCommand, true);
                if (reversed) {  // the same walls, made in the other order
                    wall(acc, apex, b);
                    wall(acc, a, apex);
                    wall(acc, a, b);
                } else {
                    wall(acc, a, b);
                    wall(acc, a, apex);
                    wall(acc, apex, b);
                }
            }
            update();
            ASSERT_EQ(ceilings().size(), 1u) << "apex " << c.apex;
            areas[reversed] = ceilings().front()->area();
            for (const RoomNodeRef& n : ceilings().front()->room()->nodes())
                walks[reversed] += "(" + std::to_string(int(n->origin().x)) + "," + std::to_string(int(n->origin().y)) + ")";
        }
        if (c.floor)
            EXPECT_GT(areas[0], 0) << "apex " << c.apex;
        else
            EXPECT_EQ(areas[0], 0) << "apex " << c.apex;
        EXPECT_EQ(areas[0], areas[1]) << "apex " << c.apex << ", walked " << walks[0] << " and " << walks[1];
    }
}

// A tool passing over a room highlights it within the room's own bounds, at any zoom.
TEST_F(CeilingTest, ARoomsHighlightIsTheRectangleOfItsCorners)
{
    rectangle();
    update();
    ASSERT_EQ(ceilings().size(), 1u);
    Ceiling* room = ceilings().front();
    fw::LogCapture log;
    for (float zoom : {0.5f, 1.0f, 4.0f}) {
        const fw::Rect r = room->highlightBounds(zoom);
        EXPECT_EQ(r.origin.x, 0) << zoom;
        EXPECT_EQ(r.origin.y, 0) << zoom;
        EXPECT_EQ(r.size.width, 400) << zoom;
        EXPECT_EQ(r.size.height, 300) << zoom;
    }
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
}
