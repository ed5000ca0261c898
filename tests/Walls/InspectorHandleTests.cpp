// The inspector's highlight handles of walls and nodes, the sloped-ceiling editor call and the
// undoable side-material write.
#include "WallFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Model/IRoomMaps.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/PlanItem.h"
#include "Platform/Core/Bundle.h"

namespace {
// A room on a wall's left side, its group, and the floor's maps that name it, in one object: a
// plan item, so that the floor's queries find it by its unique.
class RoomSide : public Selectable, public IWallSideRoom, public IWallCeilingSides, public IWallRoomIds {
    FW_OBJECT(RoomSide, Selectable)
public:
    // The same text that leftSideCeilingUniqueForWallUnique returns, which is what ties the left
    // side of a wall to this object. Change both together.
    QString unique() override { return "room-1"; }
    bool hasTriangulation = true;
    double area = 100;
    fw::Point centre;
    int leftRoomId = 0, rightRoomId = 0;
    QStringList askedUniques;

    // The room answers as its own group, so a test that passes the room where a group is wanted
    // passes the group of the left side.
    fw::Object* ceilingGroupForWalls(AccessorServices*) override { return this; }
    QString validatedNameForWalls() const override { return "Kitchen"; }
    QString floorConfigIDForWalls() const override { return QString(); }
    QString ceilingConfigIDForWalls() const override { return QString(); }
    float planeHeightForWalls(bool, const fw::Point&) const override { return 0; }
    // Area and centre are written even when the answer is false, so a caller that ignores the
    // result would still read plausible numbers. Only the last pair of uniques is remembered, in
    // the order asked.
    bool triangleForWallNodeUniques(const QString& u1, const QString& u2, double* a, fw::Point* c) override
    {
        askedUniques = {u1, u2};
        *a = area;
        *c = centre;
        return hasTriangulation;
    }
    // The wall asked about is ignored: with this object as the floor's wallToCeilingMap, every
    // wall has the room on its left and, by the null string below, nothing on its right.
    QString leftSideCeilingUniqueForWallUnique(const QString&) const override { return "room-1"; }
    QString rightSideCeilingUniqueForWallUnique(const QString&) const override { return QString(); }
    void addWall(Wall*) override {}
    void removeWall(Wall*) override {}
    // Succeeds for any item. Both ids start at 0, which the material test uses for a face that
    // looks out of every room, so a test sets just the side it wants indoors.
    bool wallRoomIds(const QString&, int* left, int* right) const override
    {
        *left = leftRoomId;
        *right = rightRoomId;
        return true;
    }
};
}  // namespace

FW_DEFINE_CLASS(RoomSide, Selectable, fw::NotArchivable)

using InspectorHandleTest = WallFixture;

// Handles are normally inserted into a container passed as a pointer. With null in its place each
// attempted insert leaves one log line naming the class, and the test counts those lines to see
// who tried.
TEST_F(InspectorHandleTest, WithoutContainersEveryWallOfANodeReportsTheNullInsert)
{
    Node* a = node(0, 0);
    Wall* w1 = wall(a, node(300, 0));
    Wall* w2 = wall(a, node(0, 300), 20, 1, true);
    ASSERT_TRUE(w1 && w2 && w2->isVirtualWall());
    fw::LogCapture log;
    const fw::Value set = fw::Value::pointer(nullptr);
    PlanItem::send(w1, "collectInspectorObjects:", {set});
    PlanItem::send(w2, "collectInspectorObjects:", {set});
    EXPECT_EQ(log.lines(), (QStringList{"-[Wall(InspectorObjects) collectInspectorObjects:] - attempt to insert null pointer",
                                        "-[VirtualWall(InspectorObjects) collectInspectorObjects:] - attempt to insert null pointer"}));
    // Without this the lines of the two direct sends would be counted again below, giving 2 where
    // one insert per wall through the node is expected.
    log.clear();
    PlanItem::send(a, "collectInspectorObjects:", {set});
    EXPECT_EQ(log.count("-[Wall(InspectorObjects) collectInspectorObjects:] - attempt to insert null pointer"), 1);
    EXPECT_EQ(log.count("-[VirtualWall(InspectorObjects) collectInspectorObjects:] - attempt to insert null pointer"), 1);
    // The node tries to insert a handle of its own only when it has a junction polygon, so the
    // expected count is taken from the node instead of being fixed.
    EXPECT_EQ(log.count("-[Node(Node_InspectorObjects) collectInspectorObjects:] - attempt to insert null pointer"),
              a->hasIntersectionPath() ? 1 : 0);
}

// Side 1 is the positive-y side of a wall running towards positive x, side 2 the other, and 0
// means no side could be decided. A centre at (50, 50) above the wall from (0, 0) to (100, 0)
// gives 1, and (50, -50) gives 2.
TEST_F(InspectorHandleTest, SubNodesFollowTheSideOfTheCeilingsRoom)
{
    Node* a = node(0, 0);
    Node* b = node(100, 0);
    Wall* solid = wall(a, b);
    Wall* virt = wall(node(0, 500), node(100, 500), 20, 1, true);
    auto room = fw::make<RoomSide>();
    struct Case {
        bool triangulation;
        double area;
        fw::Point centre;
        int side;
        const char* failure;
    };
    const Case cases[] = {
        {true, 100, fw::Point(50, 50), 1, nullptr},
        {true, 100, fw::Point(50, -50), 2, nullptr},
        {true, 0, fw::Point(50, 50), 0, "doesn't work for zero triangles"},
        {false, 100, fw::Point(50, 50), 0, "triangle == NULL"},
    };
    for (const Case& c : cases) {
        room->hasTriangulation = c.triangulation;
        room->area = c.area;
        room->centre = c.centre;
        // The solid wall's answer; the virtual wall lies 500 lower, its room too.
        EXPECT_EQ(solid->belongsToCeilingsSeparationPath(room.get()), c.side);
        if (c.triangulation) {
            EXPECT_EQ(room->askedUniques, (QStringList{a->unique(), b->unique()}));
        }
        // Capturing starts after the direct call above, so the failure text looked for below must
        // come from the send itself.
        fw::LogCapture log;
        PlanItem::send(solid, "collectInspectorSubNodes:forCeiling:", {fw::Value::pointer(nullptr), fw::Value(room.get())});
        // Either side leads to an insert; only an undecided side, from zero area or no triangle,
        // leaves the handle out.
        const bool inserts = c.side != 0;
        EXPECT_EQ(log.contains("-[Wall(InspectorObjects) collectInspectorSubNodes:forCeiling:] - attempt to insert null pointer"),
                  inserts);
        if (c.failure) {
            EXPECT_TRUE(log.contains(c.failure)) << c.failure;
        }
        log.clear();
        // Keeps the room in the same place relative to the virtual wall at y = 500: a centre at
        // -50 becomes 450, still 50 to the negative side, so the same expectation holds for both
        // walls.
        room->centre = fw::Point(c.centre.x, c.centre.y + 500);
        PlanItem::send(virt, "collectInspectorSubNodes:forCeiling:", {fw::Value::pointer(nullptr), fw::Value(room.get())});
        EXPECT_EQ(log.contains("-[VirtualWall(InspectorObjects) collectInspectorSubNodes:forCeiling:] - attempt to insert "
                               "null pointer"),
                  inserts);
    }
}

// No room map is set here, so the wall has no room on either side and counts as free. The two
// sends must leave a single log line, and the ceiling branch that a wall with a room takes must
// not be entered.
TEST_F(InspectorHandleTest, SlopedCeilingEditorOfAFreeWallIsASeamLoggedOnce)
{
    Node* a = node(0, 0);
    Wall* w = wall(a, node(300, 0));
    ASSERT_TRUE(w->isFreeWall());
    EXPECT_TRUE(w->uiPropertiesForKey("showSCEditorPanel"));
    fw::LogCapture log;
    PlanItem::send(w, "showSCEditorPanel");
    PlanItem::send(w, "showSCEditorPanel");
    EXPECT_EQ(log.count("showSCEditorPanelWithFieSender:accessor:"), 1);
    EXPECT_FALSE(log.contains("ceiling"));
    EXPECT_TRUE(w->_leftMaterialName(accessor->services.get()).isNull());
    EXPECT_TRUE(w->_rightMaterialName(accessor->services.get()).isNull());
}

// Room ids decide where the write lands. Left id 0 sends "outer-9" to the building's brick texture
// and leaves the wall's own left id as it was; right id 7 keeps "inner-3" on the wall and leaves
// the building's value alone.
TEST_F(InspectorHandleTest, UndoableSideMaterialGoesToTheBuildingWhenTheFaceLooksOutside)
{
    Wall* w = wall(node(0, 0), node(300, 0));
    auto map = fw::make<RoomSide>();
    map->leftRoomId = 0;  // the left face looks out of every room
    map->rightRoomId = 7;
    floor->floorRefs().itemToCGIDMap = map;
    const QString before = w->leftConfigID();

    Selectable* asSelectable = w;  // the write is reached through the base, as the inspector does
    asSelectable->gboUndoSupportSetPropertyValue(QString("outer-9"), "mconfig_id_leftTexture", accessor->services.get(), false);
    EXPECT_EQ(w->leftConfigID(), before);
    EXPECT_EQ(building->valueForKeyPath("properties.mconfig_id_brickTexture").toString(), "outer-9");

    asSelectable->gboUndoSupportSetPropertyValue(QString("inner-3"), "mconfig_id_rightTexture", accessor->services.get(), false);
    EXPECT_EQ(w->rightConfigID(), "inner-3");
    EXPECT_EQ(building->valueForKeyPath("properties.mconfig_id_brickTexture").toString(), "outer-9");
    floor->floorRefs().itemToCGIDMap = nullptr;
}

// Follows one room from the floor's maps to the material name, then to the title and order of the
// inspector field, and last to the editor call.
TEST_F(InspectorHandleTest, TheSideFacingARoomIsTitledWithTheRoomsName)
{
    Wall* w = wall(node(0, 0), node(300, 0));
    auto room = fw::make<RoomSide>();
    room->leftRoomId = 4;
    // One object serves as both maps: this one names the room on the side, the next gives the side
    // a non-zero room id.
    floor->floorRefs().wallToCeilingMap = room;
    floor->floorRefs().itemToCGIDMap = room;
    // Makes the room reachable through the accessor, so that the unique "room-1" can lead to an
    // object that knows the name "Kitchen".
    accessor->newCeilings->addObject(fw::Value(room.get()));
    AccessorServices* services = accessor->services.get();
    // Built from the bundle's own string, so the check does not depend on the language the test
    // runs in.
    const QString expected =
        fw::Bundle::mainBundle().localizedString("STR_MATERIAL_IN", QString(""), QString()) + " Kitchen";
    EXPECT_EQ(w->_leftMaterialName(services), expected);
    EXPECT_TRUE(w->_rightMaterialName(services).isNull());
    // The room's group has no ceiling across the wall; a group of neither side has no counterpart.
    EXPECT_EQ(w->counterPartCeilingGroup(room.get(), services), nullptr);
    auto stranger = fw::make<RoomSide>();
    EXPECT_EQ(w->counterPartCeilingGroup(stranger.get(), services), nullptr);

    // The change is reported first, then the editors are rebuilt, and the fields are read only
    // after both.
    w->fieAdjustToChangeForKeyPath("leftSideCeiling", fw::Value(), w, services);
    ASSERT_TRUE(w->isValid());
    w->fieldEditorsWillBeRebuilt(services);
    fw::Dictionary* ui = w->userInterfaceProperties();
    fw::Dictionary* left = ui->objectForKey("mconfig_id_leftTexture").toDictionary();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->objectForKey("editorTitle").toString(), expected);
    // The side's new field stands in its place among the wall's; asked again with nothing new, the
    // fields stay as they stand.
    EXPECT_EQ(left->objectForKey("order"), fw::Value(int(w->uiPropertiesSortOrder().indexOf("mconfig_id_leftTexture"))));
    EXPECT_TRUE(ui->containsKey("editBrickMaterial"));  // the right side has no room
    std::vector<std::pair<QString, fw::Value>> before;
    for (const QString& key : ui->allKeys())
        before.emplace_back(key, ui->objectForKey(key).toDictionary()->objectForKey("order"));
    w->fieAdjustToChangeForKeyPath("rightSideCeiling", fw::Value(), w, services);
    // Equal counts are required first because the loop visits just the keys noted before; a field
    // added by the second call would otherwise go unnoticed.
    ASSERT_EQ(size_t(ui->count()), before.size());
    for (const auto& [key, order] : before)
        EXPECT_EQ(ui->objectForKey(key).toDictionary()->objectForKey("order"), order) << key.toStdString();

    // Not a free wall: the editor is opened for the left room, which is no real ceiling here.
    fw::LogCapture log;
    w->showSCEditorPanel();
    EXPECT_TRUE(log.contains("-[Wall(Selectable) _showSCEditorPanel:] - ![ceiling isKindOfClass:[Ceiling class]]"));
    floor->floorRefs().wallToCeilingMap = nullptr;
    floor->floorRefs().itemToCGIDMap = nullptr;
}

// A dictionary is an object but has no unique to compare with the wall's sides, so both queries
// must log that and answer with nothing.
TEST_F(InspectorHandleTest, ACeilingOfAnotherKindHasNoSideOfTheWall)
{
    Wall* w = wall(node(0, 0), node(300, 0));
    auto room = fw::make<RoomSide>();
    // The room is not added to the accessor's ceilings here; the map's unique and the room's own
    // are enough to match it to the left side.
    floor->floorRefs().wallToCeilingMap = room;
    auto stranger = fw::make<fw::Dictionary>();
    AccessorServices* services = accessor->services.get();
    fw::LogCapture log;
    EXPECT_EQ(w->counterPartCeiling(stranger.get(), services), nullptr);
    EXPECT_TRUE(log.contains("-[Wall counterPartCeiling:accessor:] - pCeiling is no plan item : Dictionary"));
    MLineNullable line;
    w->getLineForCeiling(stranger.get(), &line);
    EXPECT_TRUE(line.isNull);
    EXPECT_TRUE(log.contains("-[Wall getLineForCeiling:ceilingLine:] - pCeiling is no plan item : Dictionary"));
    // The room on the left side is found by its unique and gives the left line.
    w->getLineForCeiling(room.get(), &line);
    // The same variable was null after the dictionary, so this also shows that a successful call
    // resets the flag.
    ASSERT_FALSE(line.isNull);
    EXPECT_EQ(line.line.start, w->leftLine().start);
    EXPECT_EQ(line.line.end, w->leftLine().end);
    // Guards the two checks above: if both faces started at the same point, matching the left line
    // would not tell the sides apart.
    EXPECT_NE(line.line.start, w->rightLine().start);
    floor->floorRefs().wallToCeilingMap = nullptr;
}
