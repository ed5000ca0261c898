// The placing tools' hints: the door or window picture snapped onto the wall under the mouse,
// turned with it and as deep as it; away from walls unturned at the mouse; rebuilt for a new zoom
// and a new wall; a deleted wall forgotten; the smallest picture one pixel. With
// DOMOVIA_SCREENSHOT_DIR set the picture of the hint in the plan is kept there.
#include "GapToolFixture.h"

#include "Classes/FloorPlan/PlanRendering.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <cmath>

using namespace gaptool_test;
using fw::Point;

namespace {
struct PlacementHints : GapToolFixture {
    void SetUp() override
    {
        GapToolFixture::SetUp();
        // The models' depths differ from every wall's, so the picture shows whose depth it took.
        models.models.at("Models:Windows2/Config/C_Window_Simple_1.xml")->size = fw::Size(120, 10);
        models.models.at("Models:Doors2/Config/C_Door_Simple_1.xml")->size = fw::Size(90, 8);
        makeStandardView();
        window->makeKeyAndOrderFront(nullptr);
    }
    GapHintManager& hint() { return *view->gapHintManager(); }
    void moveTo(Point p)
    {
        AccessorDoc a(&document, AccessorReason::MouseMoved, true);
        hint().mouseMovedWithLocalCor(p, a);
    }
    // A free wall from a through b, of the given thickness, outside the room.
    Wall* slantedWall(Point a, Point b, float thickness)
    {
        AccessorFloor x(floor, AccessorReason::EditCommand, true);
        fw::Object* n1 = FloorItemFactory::createNode(a, nullptr, 250, false, x);
        fw::Object* n2 = FloorItemFactory::createNode(b, nullptr, 250, false, x);
        auto* w = dynamic_cast<Wall*>(FloorItemFactory::createWall(n1, n2, nullptr, false, x));
        w->setLineWidth(thickness);
        return w;
    }
    double distanceToAxis(Wall* w, Point p)
    {
        const Point v = GapHintManager::offsetToWall(w, p);
        return std::hypot(v.x, v.y);
    }
};
}  // namespace

TEST_F(PlacementHints, TheWindowPictureLiesOnTheWallUnderTheMouseTurnedAndAsDeepAsTheWall)
{
    struct Case {
        const char* name;
        double degrees;
        float thickness;
    };
    const Case cases[] = {{"level", 0, 24}, {"at 30 degrees", 30, 24}, {"at 90 degrees, thick", 90, 36},
                          {"at 147 degrees", 147, 17.5f}};
    setToolIndex(ToolManager::WindowToolIndex);
    ASSERT_TRUE(hint().isActive());
    EXPECT_FALSE(hint().isInDoorMode());
    double x = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double r = c.degrees * M_PI / 180;
        const Point centre(x, 150), d(std::cos(r) * 150, std::sin(r) * 150);
        Wall* w = slantedWall(Point(centre.x - d.x, centre.y - d.y), Point(centre.x + d.x, centre.y + d.y), c.thickness);
        // A little off the axis, inside the wall's band.
        const Point mouse(centre.x - std::sin(r) * 3, centre.y + std::cos(r) * 3);
        moveTo(mouse);
        ASSERT_EQ(hint().wall(), w);
        EXPECT_TRUE(hint().isMovingOverWall(w));
        EXPECT_NEAR(distanceToAxis(w, hint().cursor()), 0, 1e-6);
        EXPECT_NEAR(hint().doGetAngle(), w->angle(), 1e-9);
        EXPECT_NEAR(std::fmod(hint().doGetAngle() + 360, 180), std::fmod(c.degrees, 180), 0.01);
        const fw::Size s = hint().itemSize();
        EXPECT_NEAR(s.width, 120, 1.0 / view->zoomFactor());
        EXPECT_NEAR(s.height, c.thickness, 1.0 / view->zoomFactor());
        // The rulers' stub runs along the wall, half the width to each side of the cursor.
        auto stub = fw::ref_cast<GapStub>(hint().makeGapStub());
        ASSERT_TRUE(stub);
        EXPECT_NEAR(distanceToAxis(w, stub->west()), 0, 1e-4);
        EXPECT_NEAR(distanceToAxis(w, stub->east()), 0, 1e-4);
        EXPECT_NEAR(std::hypot(stub->east().x - stub->west().x, stub->east().y - stub->west().y), s.width, 1e-6);
        x += 400;
    }
    // Away from every wall: unturned at the mouse, the model's own depth.
    moveTo(Point(200, 150));
    EXPECT_EQ(hint().wall(), nullptr);
    EXPECT_EQ(hint().cursor(), Point(200, 150));
    EXPECT_EQ(hint().doGetAngle(), 0);
    EXPECT_NEAR(hint().itemSize().height, 10, 1.0 / view->zoomFactor());
    EXPECT_FALSE(hint().isMovingOverWall(wallAt(0)));
}

TEST_F(PlacementHints, ADoorNearAWallsEndSitsOnThatWallAndTheHintLeavesWithTheTool)
{
    setToolIndex(ToolManager::DoorToolIndex);
    ASSERT_TRUE(hint().isInDoorMode());
    EXPECT_EQ(hint().doGetIncompletePath(), GapTool::defaultDoorModelIncompletePath());
    // The top wall runs from (0, 0) to (400, 0); the mouse is 20 cm from its end, 5 cm off its axis.
    moveTo(Point(380, 5));
    Wall* top = wallAt(0);
    ASSERT_EQ(hint().wall(), top);
    EXPECT_NEAR(distanceToAxis(top, hint().cursor()), 0, 1e-6);
    EXPECT_NEAR(hint().cursor().x, 380, 1e-6);
    EXPECT_NEAR(hint().itemSize().width, 90, 1.0 / view->zoomFactor());
    EXPECT_NEAR(hint().itemSize().height, top->lineWidth(), 1.0 / view->zoomFactor());
    EXPECT_FALSE(fw::isEmptyRect(hint().bounds()));

    setToolIndex(ToolManager::DragToolIndex);
    EXPECT_FALSE(hint().isActive());
    EXPECT_FALSE(hint().isMovingOverWall(top));
    EXPECT_FALSE(hint().makeGapStub());
    EXPECT_TRUE(fw::isEmptyRect(hint().bounds()));
    // An inactive hint does not follow the mouse.
    moveTo(Point(100, 5));
    EXPECT_NEAR(hint().cursor().x, 380, 1e-6);
}

TEST_F(PlacementHints, TheChangeOfZoomOrWallBuildsThePictureAgain)
{
    setToolIndex(ToolManager::WindowToolIndex);
    moveTo(Point(200, 150));
    const fw::Size before = hint().imageSize();
    const float z = view->zoomFactor();
    ASSERT_TRUE(hint().hasImage());
    EXPECT_NEAR(before.width, std::ceil(120 * z), 1);

    setZoomIndex(zoomIndex() + 1);
    EXPECT_FALSE(hint().hasImage());
    const float z2 = view->zoomFactor();
    ASSERT_NE(z, z2);
    EXPECT_NEAR(hint().imageSize().width, std::ceil(120 * z2), 1);
    EXPECT_NEAR(hint().itemSize().width, 120, 1.0 / z2);

    // Onto a wall: its depth.
    moveTo(Point(200, 2));
    EXPECT_EQ(hint().wall(), wallAt(0));
    EXPECT_FALSE(hint().hasImage());
    EXPECT_NEAR(hint().imageSize().height, std::ceil(wallAt(0)->lineWidth() * z2), 1);
}

TEST_F(PlacementHints, AWallDeletedUnderTheHintIsForgotten)
{
    setToolIndex(ToolManager::WindowToolIndex);
    moveTo(Point(200, 2));
    Wall* top = wallAt(0);
    ASSERT_EQ(hint().wall(), top);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteWall(top, a);
    }
    EXPECT_EQ(hint().wall(), nullptr);
    EXPECT_FALSE(hint().hasImage());
    moveTo(Point(200, 150));
    EXPECT_EQ(hint().wall(), nullptr);
}

TEST_F(PlacementHints, AModelNarrowerThanAPixelGivesAOnePixelPicture)
{
    models.models.at("Models:Windows2/Config/C_Window_Simple_1.xml")->size = fw::Size(0.1, 10);
    setToolIndex(ToolManager::WindowToolIndex);
    moveTo(Point(200, 150));
    EXPECT_EQ(hint().imageSize().width, 1);
    EXPECT_TRUE(quiet.contains("size.width < 1.0"));
}

TEST_F(PlacementHints, TheHintIsDrawnHalfTransparentOverThePlanAndGoesWithTheTool)
{
    setToolIndex(ToolManager::WindowToolIndex);
    moveTo(Point(200, 2));
    view->setNeedsDisplay(true);
    const QImage withHint = window->grabContents().convertToFormat(QImage::Format_RGB32);
    if (const QByteArray dir = qgetenv("DOMOVIA_SCREENSHOT_DIR"); !dir.isEmpty())
        withHint.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("placement-hint-window.png")));
    setToolIndex(ToolManager::DragToolIndex);
    view->setNeedsDisplay(true);
    const QImage without = window->grabContents().convertToFormat(QImage::Format_RGB32);
    auto at = [&](const QImage& shot, Point model) {
        const Point w = windowPoint(model);
        return QColor(shot.pixel(int(w.x), shot.height() - 1 - int(w.y)));
    };
    // Inside the picture, off the wall's own outline; outside it the plan is the same.
    const QColor a = at(withHint, Point(230, 0)), b = at(without, Point(230, 0));
    EXPECT_GT(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 20);
    EXPECT_EQ(at(withHint, Point(200, 150)), at(without, Point(200, 150)));
}
