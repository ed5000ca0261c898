// What a plan image answers to the canvas's gestures: its compass points (turned with it), the
// rubber band's hit, the turn by its rotate handle with angle snapping, and the undo of moves.
#include "BgEditorFixture.h"

#include "Classes/FloorPlan/SnapSettings.h"

using fw::Point;
using fw::Size;

namespace {
struct BgGeometry : BgEditorTest {
    // Takes the last entry of newBgItems, so a file must have been opened into the editor first.
    // The three setters and the selection share one inEditor call, which closes the undo group
    // after them, and that call has finished before the pointer is returned.
    BgItem* placed(Point origin, Size size, float rotation)
    {
        BgItem* item = nullptr;
        inEditor([&](AccessorBG& a) {
            item = a.newBgItems->lastObject().as<BgItem>();
            item->setOrigin(origin);
            item->setSize(size);
            item->setRotation(rotation);
            a.SetSelection(item);
        });
        return item;
    }
};

// Turned coordinates carry rounding, so each axis is compared within 0.01 instead of exactly.
void expectNear(Point got, Point want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 0.01) << what;
    EXPECT_NEAR(got.y, want.y, 0.01) << what;
}
}  // namespace

TEST_F(BgGeometry, HandlesSitOnTheTurnedBox)
{
    open({path("scan.png")});
    BgItem* item = placed(Point(100, 200), Size(400, 300), 0);
    struct Row {
        const char* name;
        // A pointer to a member function lets the same rows be called on the item before and after
        // its turn.
        Point (BgItem::*handle)();
        Point unturned, quarterTurn;
    };
    // Origin (100, 200), size 400 × 300, centre (300, 350); a quarter turn maps (x, y) to
    // (300 - (y - 350), 350 + (x - 300)).
    const Row rows[] = {
        {"north", &BgItem::north, Point(300, 200), Point(450, 350)},
        {"south", &BgItem::south, Point(300, 500), Point(150, 350)},
        {"west", &BgItem::west, Point(100, 350), Point(300, 150)},
        {"east", &BgItem::east, Point(500, 350), Point(300, 550)},
        {"northwest", &BgItem::northwest, Point(100, 200), Point(450, 150)},
        {"northeast", &BgItem::northeast, Point(500, 200), Point(450, 550)},
        {"southwest", &BgItem::southwest, Point(100, 500), Point(150, 150)},
        {"southeast", &BgItem::southeast, Point(500, 500), Point(150, 550)},
    };
    for (const Row& r : rows)
        expectNear((item->*r.handle)(), r.unturned, r.name);
    expectNear(item->centerPoint(), Point(300, 350), "centre");
    // North goes from (300, 200) to (300 - (200 - 350), 350 + 0) = (450, 350). The 90 degrees stay
    // set for the last check too: a 100 × 50 box at (0, 0) has its centre at (50, 25), so its
    // north (50, 0) lands on (75, 25).
    inEditor([&](AccessorBG&) { item->setRotation(90); });
    for (const Row& r : rows)
        expectNear((item->*r.handle)(), r.quarterTurn, r.name);
    // The forms for another origin and size turn about that box's own centre.
    expectNear(item->northForOrigin(Point(0, 0), Size(100, 50)), Point(75, 25), "north of another box");
}

TEST_F(BgGeometry, SettingAHandleMovesTheItemRigidly)
{
    open({path("scan.png")});
    BgItem* item = placed(Point(100, 200), Size(400, 300), 30);
    const Point ne = item->northeast();
    // The shift of (10, 0) is along the plan's axes, not those of the box turned by 30 degrees, so
    // the origin moves by the same (10, 0).
    inEditor([&](AccessorBG&) { item->setNortheast(Point(ne.x + 10, ne.y)); });
    expectNear(item->origin(), Point(110, 200), "origin");
    EXPECT_EQ(item->size(), Size(400, 300));
    expectNear(item->northeast(), Point(ne.x + 10, ne.y), "northeast");
}

TEST_F(BgGeometry, TheRubberBandHitsTheTurnedBoxNotItsUnturnedArea)
{
    open({path("scan.png")});
    // A 400 × 40 strip at (0, 0), turned by 45 degrees about (200, 20).
    BgItem* item = placed(Point(0, 0), Size(400, 40), 45);
    struct Row {
        fw::Rect band;
        bool hits;
        const char* why;
    };
    // Turned, the strip's long axis runs through (200, 20) at 45 degrees, with 20 to either side.
    // The second band's centre (260, 70) is about 7 off that axis and 78 along it, well short of
    // the ends at 200. The third band's nearest corner (60, 0) is about 85 off the axis, though
    // the band overlaps the unturned strip.
    const Row rows[] = {
        {fw::Rect(190, 10, 20, 20), true, "holds the centre"},
        {fw::Rect(250, 60, 20, 20), true, "crosses the turned strip away from its corners and centre"},
        {fw::Rect(20, 0, 40, 30), false, "only the area the strip covers unturned"},
        {fw::Rect(600, 600, 50, 50), false, "far off"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(item->checkObjectInRect(r.band), r.hits) << r.why;
}

TEST_F(BgGeometry, TheRotateHandleSnapsAnglesWhileOneItemTurns)
{
    BackgroundEditorController* e = open({path("scan.png")});
    BgItem* item = placed(Point(0, 0), Size(400, 300), 350);
    BgRotateManager* rotate = e->preview()->rotateManager();
    BgModifierManager* modifiers = e->preview()->modifierManager();
    // Not turning: only brought into [0, 360).
    EXPECT_FLOAT_EQ(rotate->snapRotation(93.4f), 93.4f);
    EXPECT_FLOAT_EQ(rotate->snapRotation(-10.0f), 350.0f);
    auto one = fw::make<fw::Array>();
    one->addObject(item);
    // Snapping takes effect from here, with a list that holds just the item being turned.
    rotate->beginRotateBgItem(item, one.get());
    struct Row {
        float angle;
        quint64 modifiers;
        float snapped;
    };
    // Without modifiers 176 is drawn 4 degrees to the right angle, while 96.4, being 6.4 away from
    // 90, only rounds to a whole degree. Angles wrap as well: -88 becomes 272 and then 270, 412.2
    // becomes 52.2 and then 52, and 357.6 ends at 0, not 360.
    const Row rows[] = {
        {93.4f, 0, 90.0f},    {96.4f, 0, 96.0f},  {357.6f, 0, 0.0f},   {176.0f, 0, 180.0f}, {-88.0f, 0, 270.0f},
        {93.4f, fw::OptionKeyMask, 95.0f},        {93.4f, fw::ShiftKeyMask, 93.4f},         {412.2f, 0, 52.0f},
    };
    for (const Row& r : rows) {
        modifiers->setFlags(r.modifiers);
        EXPECT_FLOAT_EQ(rotate->snapRotation(r.angle), r.snapped) << r.angle << " with " << r.modifiers;
    }
    // The flags stay set between calls, so they are cleared for the turns below whatever row comes
    // last.
    modifiers->setFlags(0);
    // Turning by 30 from 350 gives 20, which snaps to 20; the call answers the change made.
    float turned = 0;
    inEditor([&](AccessorBG& a) { turned = item->rotateHandleAtIndex(0, 30, a.services.get()); });
    EXPECT_FLOAT_EQ(item->rotation(), 20.0f);
    EXPECT_FLOAT_EQ(turned, 20.0f - 350.0f);
    // The turn adds to the stored 20: 92.2 snaps to 90.
    inEditor([&](AccessorBG& a) { item->rotateHandleAtIndex(0, 72.2f, a.services.get()); });
    EXPECT_FLOAT_EQ(item->rotation(), 90.0f);
    rotate->endRotateBgItem(item);
    EXPECT_FALSE(rotate->inRotating());

    // Two selected items: no snapping, and the start says why.
    fw::LogCapture log;
    // The same item goes in again, so the list has two entries without a second image.
    one->addObject(item);
    // The log capture has to exist before this call to catch its message.
    rotate->beginRotateBgItem(item, one.get());
    EXPECT_TRUE(log.contains("bg item not contained in selection"));
    EXPECT_FLOAT_EQ(rotate->snapRotation(93.4f), 93.4f);
}

TEST_F(BgGeometry, ADragThatMovedRecordsOneStepAndADragThatDidNotRecordsNone)
{
    BackgroundEditorController* e = open({path("scan.png")});
    BgItem* item = placed(Point(0, 0), Size(400, 300), 0);
    BgContainer* copy = e->editingContainer();
    const std::vector<fw::Ref<GraphicsBaseObject>> moved = {fw::Ref<GraphicsBaseObject>(item)};
    // Drops the steps left by opening and placing, so canUndo answers for the drags alone.
    undo().removeAllActions();
    inEditor([&](AccessorBG& a) {
        copy->beginMoveObjects(moved, Point(), Point(), a.services.get());
        copy->endMoveObjects(moved, Point(), a.services.get());
    });
    EXPECT_FALSE(undo().canUndo());
    inEditor([&](AccessorBG& a) {
        copy->beginMoveObjects(moved, Point(), Point(), a.services.get());
        copy->moveObjects(moved, Point(0, 0), Point(25, 10), a.services.get());
        // Both moves are measured from the start of the drag: the item ends at (40, 15), not at
        // the sum (65, 25).
        copy->moveObjects(moved, Point(0, 0), Point(40, 15), a.services.get());
        copy->endMoveObjects(moved, Point(), a.services.get());
        item->setOriginBeforeDragging(fw::Value());
    });
    EXPECT_EQ(item->origin(), Point(40, 15));
    ASSERT_TRUE(undo().canUndo());
    undo().undo();
    // The item is fetched from the container again, so the check reads what the container holds
    // after the undo.
    EXPECT_EQ(itemOf(copy, 0)->origin(), Point(0, 0));
    EXPECT_FALSE(undo().canUndo());
}
