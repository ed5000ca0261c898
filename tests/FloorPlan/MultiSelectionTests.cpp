// Several selected items: the representative that turns the furniture together about its centre,
// made and dropped as the selection changes, and the drag of several items with its axis lock.
#include "SnapFixture.h"

#include "tests/Gaps/GapLibrary.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"

#include <cmath>

using fw::Point;

namespace {
// A test size must stay within these limits to be a valid chest: width 20 to 300, depth 20 to 200.
// The 60 × 40 and 80 × 80 used below both do.
const char* const kChestTemplate = R"(<model>
  <attributes>
    <attribute name="width" defaultvalue="60" min="20" max="300"/>
    <attribute name="depth" defaultvalue="40" min="20" max="200"/>
    <attribute name="height" defaultvalue="80" min="10" max="300"/>
  </attributes>
</model>)";

// Compares each coordinate by itself. The default eps leaves room for rounding in turned
// positions; tests of a plain shift pass 1e-9 instead.
void expectNearWithin(Point a, Point b, double eps = 1e-3)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// A plan with one wall along y = 0 from x = 0 to 600: the doors dock on it, and the chests stand
// clear of it at y = 100 and beyond.
struct MultiSelection : SnapFixture {
    void SetUp() override
    {
        SnapFixture::SetUp();
        library = std::make_unique<gaps_test::Library>();
        gaps_test::Library::write("Chest.xml", kChestTemplate);
        buildPlan({{"A", Point(0, 0)}, {"B", Point(600, 0)}}, {{"W", "A", "B"}}, {0, 1}, {0});
        makeView(makeSnapTestManager);
    }
    void TearDown() override
    {
        // Lets go of a modifier that a test still holds, also when the test stopped early at a
        // failed ASSERT.
        setModifiers(0);
        SnapFixture::TearDown();
        // Goes last, so that the model library is still there while the base fixture takes the
        // plan down.
        library.reset();
    }
    // The origin is the corner of the unturned piece, so a 60 × 40 chest at (100, 100) has its
    // centre at (130, 120).
    Furniture* chest(Point origin, fw::Size size = fw::Size(60, 40), float rotation = 0)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        auto* f = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Chest.xml", nullptr, "Chest", origin, nullptr, false, false, nullptr, nullptr, a));
        f->setOrigin(origin);
        f->setSize(size);
        f->setRotation(rotation);
        return f;
    }
    Gap* door(Point at)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        return static_cast<Gap*>(FloorItemFactory::createDoor(at, true, nullptr, "Door", "Models:TestDoor.xml", nullptr,
                                                              walls.at("W"), a));
    }
    void select(const std::vector<fw::Object*>& items)
    {
        auto list = fw::make<fw::Array>();
        for (fw::Object* o : items)
            list->addObject(fw::Value(o));
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        a.SetSelection(list.get());
        // The manager is told by hand, after the selection is set and while its accessor is still
        // alive, because it works from the selection that the accessor carries.
        view->multiSelectionRotateManager()->selectionDidChange(a);
    }
    // Null while the selection has no representative. Ask again after each selection change
    // instead of keeping the pointer.
    MultiSelectionRep* rep() const { return view->multiSelectionRotateManager()->multiSelectionRep(); }
    // Sets the angle through the property key path instead of a direct setter. The angle is
    // absolute: 90 followed by 30 leaves the items turned by 30, not 120.
    void turnRepTo(float degrees)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        ObjectExt::bcPutFloat(rep(), degrees, QStringLiteral("properties.rotation"));
    }

    std::unique_ptr<gaps_test::Library> library;
};
}  // namespace

TEST_F(MultiSelection, OnlyTwoOrMoreFurnitureItemsGetARepresentative)
{
    Furniture* a = chest(Point(100, 100));
    Furniture* b = chest(Point(300, 200));
    Gap* d = door(Point(300, -9));
    ASSERT_NE(d, nullptr);
    // Two chests would be enough, but the door among them rules a representative out.
    select({a, b, d});
    EXPECT_EQ(rep(), nullptr);
    select({a, b});
    ASSERT_NE(rep(), nullptr);
    // The chests cover x 100 to 360 and y 100 to 240, hence 260 × 140.
    EXPECT_EQ(rep()->initialCloseBounds(), fw::Rect(100, 100, 260, 140));
    EXPECT_TRUE(a->isPartOfMultiSelectionRep());
    // The same set in another order keeps the representative.
    MultiSelectionRep* kept = rep();
    select({b, a});
    EXPECT_EQ(rep(), kept);
    select({a});
    EXPECT_EQ(rep(), nullptr);
    // The mark must go from both chests, the one still selected and the one that left the
    // selection.
    EXPECT_FALSE(a->isPartOfMultiSelectionRep());
    EXPECT_FALSE(b->isPartOfMultiSelectionRep());
}

TEST_F(MultiSelection, TurningTheRepresentativeTurnsTheItemsRigidlyAboutItsCentre)
{
    // Centres at (130, 120) and (330, 120); b stands turned by 10 degrees.
    Furniture* a = chest(Point(100, 100));
    Furniture* b = chest(Point(300, 100), fw::Size(60, 40), 10);
    select({a, b});
    ASSERT_NE(rep(), nullptr);
    // Both centres are read before any turn, since every later expectation is measured from this
    // starting position.
    const Point p = rep()->centerPoint();
    const Point bc = b->centerPoint();
    turnRepTo(90);
    EXPECT_FLOAT_EQ(rep()->rotation(), 90);
    // A quarter turn takes an offset (dx, dy) from the centre to (-dy, dx), so (100, 0) becomes
    // (0, 100).
    expectNearWithin(b->centerPoint(), Point(p.x - (bc.y - p.y), p.y + (bc.x - p.x)));
    EXPECT_NEAR(b->rotationOrAngle(), 100, 1e-4);
    EXPECT_NEAR(a->rotationOrAngle(), 90, 1e-4);
    // From 90 to 30: the reset rotations plus 30, not minus 60 from the present ones.
    turnRepTo(30);
    EXPECT_NEAR(b->rotationOrAngle(), 40, 1e-4);
    EXPECT_NEAR(a->rotationOrAngle(), 30, 1e-4);
    const double r = std::hypot(bc.x - p.x, bc.y - p.y);
    // The bare cosine and sine suffice because b starts level with the centre, straight to its
    // right, so its starting angle about it is 0.
    expectNearWithin(b->centerPoint(), Point(p.x + r * std::cos(M_PI / 6), p.y + r * std::sin(M_PI / 6)));
    // Angles wrap at a full turn: 370 is kept as 10.
    turnRepTo(370);
    EXPECT_FLOAT_EQ(rep()->rotation(), 10);
}

TEST_F(MultiSelection, ResizingAnItemResetsTheRepresentative)
{
    Furniture* a = chest(Point(100, 100));
    Furniture* b = chest(Point(300, 100));
    select({a, b});
    turnRepTo(45);
    {
        AccessorFloor x(floor, AccessorReason::EditCommand, true);
        // Resized while the group stands at 45 degrees: the representative starts again at 0, with
        // bounds taken from the chests as they stand now.
        a->setSize(fw::Size(80, 80));
    }
    EXPECT_FLOAT_EQ(rep()->rotation(), 0);
    EXPECT_EQ(rep()->initialCloseBounds(), Floor::closeBoundsForItems(rep()->items()));
}

TEST_F(MultiSelection, TheRepresentativeFollowsTheFirstItemsMoveOnly)
{
    Furniture* a = chest(Point(100, 100));
    Furniture* b = chest(Point(300, 100));
    select({a, b});
    const Point o = rep()->origin();
    {
        AccessorFloor x(floor, AccessorReason::EditCommand, true);
        // a comes first in the selection, so its shift of (+30, -10) carries the representative
        // along.
        a->setOrigin(Point(130, 90));
    }
    expectNearWithin(rep()->origin(), Point(o.x + 30, o.y - 10), 1e-9);
    {
        AccessorFloor x(floor, AccessorReason::EditCommand, true);
        // b is not the first item; its shift of +10 must leave the representative where a's move
        // put it.
        b->setOrigin(Point(310, 100));
    }
    expectNearWithin(rep()->origin(), Point(o.x + 30, o.y - 10), 1e-9);
}

TEST_F(MultiSelection, TheRepresentativeRefusesArchivingAndAttaching)
{
    Furniture* a = chest(Point(100, 100));
    Furniture* b = chest(Point(300, 100));
    select({a, b});
    // Has to exist before the call below, or the message would not be captured.
    fw::LogCapture log;
    rep()->setAttachedMultiSelectionRep(rep());
    EXPECT_TRUE(log.contains("MultiSelectionRep would become sub item of MultiSelectionRep"));
    // Not even its own centre counts as a hit, and a move is turned down. Of the two properties
    // asked for here, only the rotation has an editor.
    EXPECT_FALSE(rep()->checkPointInObject(rep()->centerPoint()));
    EXPECT_FALSE(rep()->moveObjectTo(Point(0, 0), Point(), nullptr));
    EXPECT_EQ(rep()->uiPropertiesForKey("origin"), nullptr);
    ASSERT_NE(rep()->uiPropertiesForKey("rotation"), nullptr);
    EXPECT_EQ(rep()->uiPropertiesForKey("rotation")->objectForKey("editorClass").toString(), "GeometryField");
}

TEST_F(MultiSelection, TheHandleTurnSnapsAndTheRotateManagerHoldsTheRepresentative)
{
    Furniture* a = chest(Point(100, 100));
    Furniture* b = chest(Point(300, 100));
    select({a, b});
    MultiSelectionRep* r = rep();
    AccessorFloor x(floor, AccessorReason::MouseDown, true);
    // The turn runs from here to endRotateObject; in between, the rotate manager reports this
    // representative as the item being turned.
    r->beginRotateObject(x.services.get());
    EXPECT_TRUE(view->furnitureRotateManager()->inRotatingItem(r));
    // 88.2 is close enough to 90 to snap. The call returns the snapped angle, and the chests have
    // already turned by it.
    EXPECT_NEAR(r->rotateHandleAtIndex(0, 88.2f, x.services.get()), 90, 1e-4);
    EXPECT_NEAR(a->rotationOrAngle(), 90, 1e-4);
    // While turning, selection changes leave the representative alone.
    view->multiSelectionRotateManager()->selectionDidChange(x);
    EXPECT_EQ(rep(), r);
    r->endRotateObject(x.services.get());
    EXPECT_FALSE(view->furnitureRotateManager()->inRotating());
}

// ---------------------------------------------------------------------------
// Dragging several items

TEST_F(MultiSelection, TheFirstItemKeepsToTheAxisWhileOneModifierIsHeld)
{
    Furniture* a = chest(Point(100, 100));
    Furniture* b = chest(Point(300, 100));
    setModifiers(fw::OptionKeyMask);  // vertical lock
    auto list = fw::make<fw::Array>();
    list->addObject(fw::Value(static_cast<fw::Object*>(a)));
    list->addObject(fw::Value(static_cast<fw::Object*>(b)));
    AccessorFloor x(floor, AccessorReason::MouseDragged, true);
    // The selection has to be on the accessor before the move begins, since the drag of several
    // items starts from it.
    x.SetSelection(list.get());
    a->beginMoveObject(x.services.get());
    MultiSelectionSnapManager* m = view->multiSelectionSnapManager();
    EXPECT_TRUE(m->betweenBeginAndEnd());
    // The lock keeps x at 100 and lets y follow to 180.
    a->moveObjectTo(Point(160, 180), Point(), x.services.get());
    EXPECT_EQ(a->origin(), Point(100, 180));
    EXPECT_EQ(m->currentRule(), static_cast<IDragRule*>(m->gridRule()));
    // The modifier is read at each move, not just at the start: the same target, now unlocked, is
    // reached in full.
    setModifiers(0);
    a->moveObjectTo(Point(160, 180), Point(), x.services.get());
    EXPECT_EQ(a->origin(), Point(160, 180));
    a->endMoveObject(x.services.get());
    EXPECT_FALSE(m->betweenBeginAndEnd());
}

TEST_F(MultiSelection, DockedDoorsAloneAreNotDraggedAndLeaveTheDragOtherwise)
{
    Gap* d1 = door(Point(150, -9));
    Gap* d2 = door(Point(400, -9));
    Furniture* c = chest(Point(100, 100));
    MultiSelectionSnapManager* m = view->multiSelectionSnapManager();
    auto list = fw::make<fw::Array>();
    list->addObject(fw::Value(static_cast<fw::Object*>(d1)));
    list->addObject(fw::Value(static_cast<fw::Object*>(d2)));
    {
        AccessorFloor x(floor, AccessorReason::MouseDragged, true);
        x.SetSelection(list.get());
        const Point start = d1->origin();
        // The manager is driven directly here, with the door as the dragged item, instead of
        // through the item's own move calls.
        m->beginDragOrigin(start, d1, x);
        EXPECT_FALSE(m->selectionIsDraggable());
        // With nothing draggable the answer is a suggestion that stays at the start, not null, so
        // the doors do not move however far the pointer goes.
        fw::Ref<ISnapSuggestion> s = m->snapOrigin(Point(start.x + 50, start.y + 80), x);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->origin(), start);
        m->endDragOrigin(start, d1);
    }
    // The selection is now a docked door and a chest; the door is still the item under the
    // pointer.
    list->replaceObjectAtIndex(1, fw::Value(static_cast<fw::Object*>(c)));
    {
        AccessorFloor x(floor, AccessorReason::MouseDragged, true);
        x.SetSelection(list.get());
        setModifiers(fw::OptionKeyMask);
        m->beginDragOrigin(d1->origin(), d1, x);
        EXPECT_TRUE(m->selectionIsDraggable());
        // The docked door is left out of the dragged items, so only the chest remains.
        ASSERT_EQ(m->items().count(), 1);
        EXPECT_EQ(m->items().firstObject().toObject(), c);
        fw::LogCapture log;
        // With a single item left there is no group to snap: the manager logs the count and
        // returns null, unlike the suggestion given for the two doors.
        EXPECT_EQ(m->snapOrigin(Point(130, 150), x), nullptr);
        EXPECT_TRUE(log.contains("[_items count] : 1"));
        m->endDragOrigin(d1->origin(), d1);
    }
}
