// A single dragged furniture item docks to wall faces and corners, turning to line up with the
// wall; the axis lock wins while one drag modifier is held; turning by the handle snaps angles.
#include "SnapFixture.h"

#include "tests/Gaps/GapLibrary.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/FurnitureSnapManager.h"
#include "Classes/FloorPlan/SnapGrid.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Furniture.h"

#include "Platform/Core/UserDefaults.h"

#include <algorithm>
#include <cmath>

using fw::Point;

namespace {
// The defaults give a width of 100 and a depth of 60, the same size the fixture sets on each
// wardrobe.
const char* const kWardrobeTemplate = R"(<model>
  <attributes>
    <attribute name="width" defaultvalue="100" min="20" max="300"/>
    <attribute name="depth" defaultvalue="60" min="20" max="200"/>
    <attribute name="height" defaultvalue="200" min="10" max="300"/>
  </attributes>
</model>)";

// The stored sense is inverted: switching an option on writes 0, switching it off writes 1.
// Callers pass the short option name and keyForOption makes the key.
void setSnapOption(const char* option, bool on)
{
    fw::UserDefaults::standardUserDefaults().setInteger(on ? 0 : 1, SettingsManager::keyForOption(QString::fromLatin1(option)));
}

Point unit(double degrees) { return polar(Point(), 1, degrees); }
double furnitureDot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
Point furnitureMinus(Point a, Point b) { return Point(a.x - b.x, a.y - b.y); }

// A test builds the plan and view with oneWall, places a wardrobe, then drags it with begin,
// moveTo and end in that order. Each drag step opens its own accessor with the matching mouse
// reason and selects the item again, as separate events would.
struct FurnitureSnap : SnapFixture {
    void SetUp() override
    {
        SnapFixture::SetUp();
        library = std::make_unique<gaps_test::Library>();
        gaps_test::Library::write("Wardrobe.xml", kWardrobeTemplate);
    }
    void TearDown() override
    {
        // The defaults outlive the fixture, so both switches are turned on again for the next
        // test. The library goes last, after the base fixture has taken down what was made from
        // its template.
        setSnapOption("snapByModifiers", true);
        setSnapOption("snapByAngles", true);
        SnapFixture::TearDown();
        library.reset();
    }
    std::unique_ptr<gaps_test::Library> library;

    // One wall from the origin at the given direction, 400 long, and the view.
    Wall* oneWall(double degrees)
    {
        // One wall W from A at the origin to B, 400 away; the view is made once the plan stands.
        buildPlan({{"A", Point(0, 0)}, {"B", polar(Point(0, 0), 400, degrees)}}, {{"W", "A", "B"}}, {0, 1}, {0});
        makeView(makeSnapTestManager);
        return walls.at("W");
    }
    Furniture* wardrobe(Point origin, float rotation = 0)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        auto* f = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Wardrobe.xml", nullptr, "Wardrobe", origin, nullptr, false, false, nullptr, nullptr, a));
        if (!f)
            return nullptr;
        // Set explicitly, so that the half sizes 50 and 30 used in the tests hold whatever the
        // template's defaults are.
        f->setSize(fw::Size(100, 60));
        if (rotation != 0)
            f->setRotation(rotation);
        return f;
    }
    void begin(Furniture* f)
    {
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        a.SetSelection(f);
        f->beginMoveObject(a.services.get());
    }
    bool moveTo(Furniture* f, Point origin)
    {
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        a.SetSelection(f);
        return f->moveObjectTo(origin, Point(), a.services.get());
    }
    void end(Furniture* f)
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        a.SetSelection(f);
        f->endMoveObject(a.services.get());
    }
    FurnitureSnapManager* manager() const { return view->furnitureSnapManager(); }

    // The furniture's corners, turned with it.
    static std::vector<Point> corners(Furniture* f)
    {
        return {f->northwest(), f->northeast(), f->southwest(), f->southeast()};
    }
    // Signed distances of the corners from a face, positive on the side it looks at.
    static std::pair<double, double> spanFromFace(Furniture* f, const MLine& face, float normal)
    {
        const Point n = unit(normal);
        // The start values lie far beyond any distance in these plans, so the first corner
        // replaces both. For an unturned wardrobe flush with a horizontal face the result is 0 and
        // 60; a negative first value would mean it cuts into the wall.
        double lo = 1e9, hi = -1e9;
        for (Point c : corners(f)) {
            const double d = furnitureDot(furnitureMinus(c, face.start), n);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        return {lo, hi};
    }
};
}  // namespace

// Dragged with a side 10 cm from a wall's face, the wardrobe turns by the least amount that lines it up
// with the wall and lies flush against the face.
TEST_F(FurnitureSnap, AWardrobeNearAWallDocksToItsFace)
{
    // The item turns to the nearest quarter turn of the wall's direction. A wall at 90 needs no
    // turn, so the width of 100 stands off the face; a wall at 200 is matched by 20, not by 200.
    const struct {
        double wall;
        float rotation;
        double standOff;  // how far the wardrobe reaches from the face: its depth or its width
    } cases[] = {{0, 0, 60}, {90, 0, 100}, {33, 33, 60}, {200, 20, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wall);
        // A fresh plan for each case. The test has already been set up once and is torn down once
        // at its end, so the calls stay paired.
        TearDown();
        SetUp();
        Wall* w = oneWall(c.wall);
        const MLine face = w->leftLine();
        const float normal = float(SGNormalizeAngle(w->angle() + 90));
        const Point n = unit(normal);
        // This is the distance from the centre to the nearest side's midpoint, measured along the
        // normal. For the wall at 0 it is 30, for the one at 90 it is 50. At 33 the normal is
        // about (-0.54, 0.84), so 27.2 from the width beats 25.2 from the depth.
        const double reach = std::max(50 * std::fabs(n.x), 30 * std::fabs(n.y));  // the nearest side's midpoint
        const Point mid((face.start.x + face.end.x) / 2, (face.start.y + face.end.y) / 2);
        const Point centre(mid.x + n.x * (10 + reach), mid.y + n.y * (10 + reach));
        Furniture* f = wardrobe(Point(0, 0));
        ASSERT_NE(f, nullptr);
        begin(f);
        // The centre was worked out, but a move takes the origin, hence half the width and half
        // the depth are subtracted.
        ASSERT_TRUE(moveTo(f, Point(centre.x - 50, centre.y - 30)));
        EXPECT_EQ(manager()->currentRule(), static_cast<IDragRule*>(manager()->snapGridRule()));
        EXPECT_NEAR(f->rotationOrAngle(), c.rotation, 1e-3);
        const auto [lo, hi] = spanFromFace(f, face, normal);
        EXPECT_NEAR(lo, 0, 1e-3);  // flush
        EXPECT_NEAR(hi, c.standOff, 1e-3);
        end(f);
        // Ending the drag must drop the grid of the walls, so the next drag builds one from the
        // plan as it then is.
        EXPECT_EQ(manager()->snapGridRule()->fixGrid(), nullptr);
    }
}

TEST_F(FurnitureSnap, ACornerNearAFaceEndSnapsThereBeforeASideDocks)
{
    Wall* w = oneWall(0);
    const MLine face = w->leftLine();
    Furniture* f = wardrobe(Point(0, 0));
    begin(f);
    // The north-west corner 6 cm from the face's start, the north side 4 cm off the face.
    const Point start = face.start;
    // Four to the right and four off the face is about 5.7 from the corner. Docking the side alone
    // would correct y and leave x 4 too far right, so the check on x shows that the corner won.
    moveTo(f, Point(start.x + 4, start.y + 4));
    const Point nw = f->northwest();
    EXPECT_NEAR(nw.x, start.x, 1e-6);
    EXPECT_NEAR(nw.y, start.y, 1e-6);
    end(f);
}

TEST_F(FurnitureSnap, AwayFromTheWallsTheRotationFromBeforeTheDragReturns)
{
    Wall* w = oneWall(33);
    const MLine face = w->leftLine();
    const Point n = unit(w->angle() + 90);
    const Point mid((face.start.x + face.end.x) / 2, (face.start.y + face.end.y) / 2);
    Furniture* f = wardrobe(Point(0, 0), 5);
    begin(f);
    moveTo(f, Point(mid.x + n.x * 40 - 50, mid.y + n.y * 40 - 30));
    EXPECT_NEAR(f->rotationOrAngle(), 33, 1e-3);
    const Point far(mid.x + n.x * 400, mid.y + n.y * 400);
    // Out of reach of the wall, the 5 degrees held at the start of the drag come back, not the 33
    // taken while docked. The origin is then exactly the one asked for.
    moveTo(f, far);
    EXPECT_NEAR(f->rotationOrAngle(), 5, 1e-4);
    EXPECT_EQ(f->origin(), far);
    end(f);
}

TEST_F(FurnitureSnap, TheAxisLockWinsAndSnappingOffLeavesTheItemFree)
{
    Wall* w = oneWall(0);
    const double faceY = w->leftLine().start.y;
    Furniture* f = wardrobe(Point(100, faceY + 200));
    const Point start = f->origin();

    setModifiers(fw::CommandKeyMask);  // horizontal lock
    begin(f);
    moveTo(f, Point(start.x + 40, faceY + 5));
    EXPECT_EQ(manager()->currentRule(), static_cast<IDragRule*>(manager()->modifiersRule()));
    // x follows the mouse while y keeps its value from the start, although the requested y lies 5
    // from the face, where docking would have pulled the item in.
    EXPECT_EQ(f->origin(), Point(start.x + 40, start.y));
    end(f);

    // With both keys held neither axis is locked, so the rule must be the snap grid's again and y
    // must not stay at the raw request.
    setModifiers(fw::CommandKeyMask | fw::OptionKeyMask);  // both: the snap grid decides
    begin(f);
    moveTo(f, Point(start.x + 40, faceY + 5));
    EXPECT_EQ(manager()->currentRule(), static_cast<IDragRule*>(manager()->snapGridRule()));
    EXPECT_NE(f->origin().y, faceY + 5);
    end(f);

    setModifiers(fw::ShiftKeyMask);  // snapping off: the item follows the mouse as it is
    begin(f);
    moveTo(f, Point(start.x, faceY + 5));
    // No rule at all is current with Shift held, so the requested origin is taken unchanged even
    // this close to the wall.
    EXPECT_EQ(manager()->currentRule(), nullptr);
    EXPECT_EQ(f->origin(), Point(start.x, faceY + 5));
    end(f);
    setModifiers(0);
}

TEST_F(FurnitureSnap, NearestQuarterRotationPrefersTheEarlierCandidateOnATie)
{
    // The candidates are the normal plus quarter turns. For rotation 55 and normal 10, both 10 and
    // 100 are 45 away and the first wins; 46 and 1 tie in the same way. Distances wrap around: 350
    // is 10 from 0, not 350.
    const struct {
        float rotation, normal, expected;
    } cases[] = {{55, 10, 10}, {0, 123, 33}, {350, 90, 0}, {100, 90, 90}, {181, 0, 180}, {46, 1, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(NearestQuarterRotation(c.rotation, c.normal), c.expected) << c.rotation << " " << c.normal;
}

TEST_F(FurnitureSnap, AnUnknownTagTurnsButDoesNotMove)
{
    oneWall(0);
    Furniture* f = wardrobe(Point(100, 100), 10);
    fw::LogCapture log;
    auto s = fw::make<FSnapSuggestion_SnapResult>();
    // The 90 is a direction to line up with, not the new rotation: from 10 degrees the nearest
    // quarter turn is 0. The tag 17 names no known edge, so the position is left alone and a
    // message is logged.
    s->initWithSnapResult(SnapResult{Point(0, 0), 90, 17});
    s->applyToFurniture(f);
    EXPECT_EQ(f->origin(), Point(100, 100));
    EXPECT_FLOAT_EQ(f->rotationOrAngle(), 0);
    EXPECT_TRUE(log.contains("unknown edge : 17"));
}

TEST_F(FurnitureSnap, BeginWithoutEndLogsAndStartsAfresh)
{
    oneWall(0);
    Furniture* f = wardrobe(Point(100, 100));
    AccessorFloor a(floor, AccessorReason::MouseDown, true);
    FSnapRule_SnapGrid& rule = *manager()->snapGridRule();
    fw::LogCapture log;
    rule.beginDragOrigin(f->origin(), f, a);
    rule.beginDragOrigin(f->origin(), f, a);
    // The count covers both begins together.
    EXPECT_EQ(log.count("begin / ends must not intersect"), 2);
    ASSERT_NE(rule.fixGrid(), nullptr);
    // The second begin replaces the grids instead of adding to them: one wall still gives two
    // lines, and the wardrobe four.
    EXPECT_EQ(rule.fixGrid()->lineCount, 2);
    EXPECT_EQ(rule.movingGrid()->lineCount, 4);
    rule.endDragOrigin();
    EXPECT_EQ(rule.movingGrid(), nullptr);
}

// ---------------------------------------------------------------------------
// Rotation by the handle

TEST_F(FurnitureSnap, RotationSnapsToWholeDegreesRightAnglesAndFiveDegreeSteps)
{
    oneWall(0);
    const SnappingSettings* settings = view->settingsManager()->settings();
    // Plain snapping takes a right angle if it is less than 5 degrees away, and otherwise rounds
    // to whole degrees. Nearness is judged before rounding: 85.4 goes to 90, though rounded to 85
    // it would be out of reach, as exactly 85 is. With the modifier the nearest multiple of 5 is
    // taken, so 93 gives 95. Results are normalised: 412.6 becomes 53 or 55.
    const struct {
        float in, plain, withModifier;
    } cases[] = {{354.9f, 355, 355}, {355.1f, 0, 355}, {4.9f, 0, 5}, {5, 5, 5}, {85, 85, 85}, {85.4f, 90, 85},
                 {95, 95, 95}, {93, 90, 95}, {92.4f, 90, 90}, {358, 0, 0}, {-30.4f, 330, 330}, {412.6f, 53, 55}};
    for (const auto& c : cases) {
        setModifiers(0);
        EXPECT_FLOAT_EQ(FurnitureRotateManager::snapRotation(c.in, view.get(), settings), c.plain) << c.in;
        setModifiers(fw::OptionKeyMask);
        EXPECT_FLOAT_EQ(FurnitureRotateManager::snapRotation(c.in, view.get(), settings), c.withModifier) << c.in;
    }
    setModifiers(0);
}

TEST_F(FurnitureSnap, TheHandleRotationSnapsOnlyWhileTheManagerIsActive)
{
    oneWall(0);
    Furniture* f = wardrobe(Point(100, 100));
    FurnitureRotateManager* rotate = view->furnitureRotateManager();
    AccessorFloor a(floor, AccessorReason::MouseDown, true);
    a.SetSelection(f);
    f->beginRotateObject(a.services.get());
    ASSERT_TRUE(rotate->inRotatingItem(f));
    // Drag snapping is off while the handle turns the item and comes back when the rotation ends.
    EXPECT_FALSE(view->syncManager()->allowDragSnapping());
    EXPECT_FLOAT_EQ(rotate->snapRotation(87.3f), 90);
    // Turning by the handle goes through the snapping.
    f->rotateHandleAtIndex(0, 44.6f, a.services.get());
    EXPECT_FLOAT_EQ(f->rotationOrAngle(), 45);
    // The rotate modifier re-snaps at once.
    f->setRotation(47.2f);
    // The key change alone must turn the item, with no further mouse move. From 47.2 the five
    // degree step gives 45, where plain snapping would give 47.
    setModifiers(fw::OptionKeyMask);
    EXPECT_FLOAT_EQ(f->rotationOrAngle(), 45);
    setModifiers(0);

    setSnapOption("snapByAngles", false);
    // The option is looked up while the rotation goes on: inactive here means no snapping, not
    // that the rotation has ended. 367.3 is merely brought into range, to about 7.3.
    EXPECT_FALSE(rotate->isActive());
    EXPECT_FLOAT_EQ(rotate->snapRotation(367.3f), float(SGNormalizeAngle(367.3f)));  // not rounded
    setSnapOption("snapByAngles", true);

    f->endRotateObject(a.services.get());
    EXPECT_FALSE(rotate->inRotating());
    EXPECT_TRUE(view->syncManager()->allowDragSnapping());
}

TEST_F(FurnitureSnap, ARotationEndsByAContextMenuOrTheItemsDeletion)
{
    oneWall(0);
    Furniture* f = wardrobe(Point(100, 100));
    Furniture* g = wardrobe(Point(300, 100));
    FurnitureRotateManager* rotate = view->furnitureRotateManager();
    AccessorFloor a(floor, AccessorReason::MouseDown, true);
    // Wraps one item in a list, standing for the selection that a rotation begins with.
    auto only = [](Furniture* x) {
        auto list = fw::make<fw::Array>();
        list->addObject(fw::Value(static_cast<fw::Object*>(x)));
        return list;
    };
    rotate->beginRotateFurniture(f, *only(f));
    // The menu ends the rotation without any call to end it, and drag snapping must be given back
    // on this path too.
    rotate->contextMenuWillPopup();
    EXPECT_FALSE(rotate->inRotating());
    EXPECT_TRUE(view->syncManager()->allowDragSnapping());
    rotate->beginRotateFurniture(f, *only(f));
    // Deleting another item leaves the rotation running; only the rotated one ends it.
    rotate->itemWillBeDeleted(g, a);
    EXPECT_TRUE(rotate->inRotating());
    rotate->itemWillBeDeleted(f, a);
    EXPECT_FALSE(rotate->inRotating());

    fw::LogCapture log;
    // The item must be in the list it is begun with. Here it is not, so no rotation starts, and
    // the end that follows finds no furniture and logs that.
    rotate->beginRotateFurniture(f, *only(g));
    EXPECT_FALSE(rotate->inRotating());
    EXPECT_TRUE(log.contains("furniture not contained in selection"));
    rotate->endRotateFurniture(f);
    EXPECT_TRUE(log.contains("_furniture == NULL"));
}
