// The snap hints as the user sees them: a wall drawn level with the end of another wall, the angle
// steps with Option held, and a wall dragged along its normal, grabbed from a real window.
#include "SnapFixture.h"

#include "Classes/FloorPlan/PlanHintManagers.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>

using fw::Point;

namespace {
struct SnapScreen : SnapFixture {
    void SetUp() override
    {
        SnapFixture::SetUp();
        // A room, a free wall beside it, and a wall being drawn from the room's corner.
        buildPlan({{"R0", Point(0, 0)},
                   {"R1", Point(500, 0)},
                   {"R2", Point(500, 400)},
                   {"R3", Point(0, 400)},
                   {"G0", Point(650, 250)},
                   {"G1", Point(800, 250)},
                   {"E", Point(600, 0)}},
                  {{"top", "R0", "R1"},
                   {"right", "R1", "R2"},
                   {"bottom", "R2", "R3"},
                   {"left", "R3", "R0"},
                   {"G", "G0", "G1"},
                   {"drawn", "R1", "E"}},
                  {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5});
        makeView(makeSnapTestManager);
        setToolIndex(ToolManager::WallToolIndex);
        drawFrom("drawn");
        floor->setDockingNode(nodes.at("R1"));
    }

    // The tool's step: snap, then move the end of the wall being drawn there.
    fw::Ref<WallSnapSuggestion> drawTo(Point m)
    {
        AccessorFloor a(floor, AccessorReason::MouseMoved, true);
        auto s = view->wallSnapManager()->snapForLocalCor(m, nodes.at("R1"), walls.at("drawn"), a);
        nodes.at("E")->setOrigin(s->snappedPos());
        nodes.at("E")->triggerWNCChange();
        return s;
    }

    QImage grab(const char* name)
    {
        view->setNeedsDisplay(true);
        window->makeKeyAndOrderFront(nullptr);
        const QImage shot = window->grabContents().convertToFormat(QImage::Format_RGB32);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/snapshots");
        QDir().mkpath(dir);
        shot.save(QDir(dir).filePath(QString::fromLatin1(name)));
        return shot;
    }

    QColor at(const QImage& shot, Point model)
    {
        const Point w = windowPoint(model);
        return QColor(shot.pixel(int(w.x), shot.height() - 1 - int(w.y)));
    }

    // The hint blue over white: blue clearly above red.
    static bool bluish(const QColor& c) { return c.blue() > c.red() + 40 && c.blue() > 120; }
};
}  // namespace

TEST_F(SnapScreen, DrawingLevelWithTheEndOfAnotherWall)
{
    auto s = drawTo(Point(790, 12));
    ASSERT_EQ(s->snappedPos(), Point(800, 0));
    const QImage shot = grab("snap-drawing-parallel.png");
    ASSERT_FALSE(shot.isNull());
    // The alignment line down to the free wall's end, the partner highlighted, and a bubble at the corner.
    EXPECT_TRUE(bluish(at(shot, Point(800.5, 130)))) << at(shot, Point(800.5, 130)).name().toStdString();
    EXPECT_TRUE(bluish(at(shot, Point(725, 250)))) << at(shot, Point(725, 250)).name().toStdString();
    const QColor empty = at(shot, Point(650, 130));
    EXPECT_FALSE(bluish(empty)) << empty.name().toStdString();
}

TEST_F(SnapScreen, DrawingInAngleStepsWithOption)
{
    setModifiers(fw::OptionKeyMask);
    auto s = drawTo(polar(Point(500, 0), 250, 33));
    EXPECT_NEAR(s->snappedPos().x, polar(Point(500, 0), 250, 35).x, 1e-3);
    const QImage shot = grab("snap-drawing-angle.png");
    // The angle circle about the start (35 pixels, 70 cm at this zoom) shows between the walls and
    // bubbles over it; outside it the plan is white.
    int inside = 0;
    for (int a = 0; a < 360; a += 30)
        inside += bluish(at(shot, polar(Point(500, 0), 55, a))) ? 1 : 0;
    EXPECT_GE(inside, 3);
    EXPECT_FALSE(bluish(at(shot, polar(Point(500, 0), 90, 300))));
    setModifiers(0);
}

TEST_F(SnapScreen, DraggingAWallAlongItsNormal)
{
    wallTool().wall = nullptr;
    wallTool().node = nullptr;
    setToolIndex(ToolManager::DragToolIndex);
    Wall* g = walls.at("G");
    setModifiers(fw::CommandKeyMask);
    {
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        a.SetSelection(g);
        g->beginMoveObject(a.services.get());
    }
    {
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        a.SetSelection(g);
        const Point o = g->origin();
        g->moveObjectTo(Point(o.x + 60, o.y + 40), Point(), a.services.get());
    }
    EXPECT_NEAR(g->originNodeOrigin().x, 650, 1e-6);
    EXPECT_NEAR(g->originNodeOrigin().y, 290, 1e-6);
    const QImage shot = grab("snap-dragging-wall.png");
    // An arrow beside the moved wall.
    bool arrow = false;
    for (int dy = -60; dy <= 60 && !arrow; dy += 2)
        arrow = bluish(at(shot, Point(800 - 20 / view->zoomFactor(), 290 + dy)));
    EXPECT_TRUE(arrow);
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        a.SetSelection(g);
        g->endMoveObject(a.services.get());
    }
    setModifiers(0);
}

TEST_F(SnapScreen, BeforeTheFirstClickTheWallUnderTheMouseIsMeasured)
{
    wallTool().wall = nullptr;
    wallTool().node = nullptr;
    floor->setDockingNode(nullptr);
    Wall* right = walls.at("right");
    const Point p = right->checkPointInObject(Point(491, 150), 0) ? Point(491, 150) : Point(509, 150);
    ASSERT_TRUE(right->checkPointInObject(p, 0));
    {
        AccessorDoc a(&document, AccessorReason::MouseMoved, true);
        view->hintManager()->mouseMovedWithLocalCor(p, a);
    }
    ASSERT_TRUE(view->hintManager()->isActive());
    const QImage shot = grab("snap-measuring-wall.png");
    // The line across the wall in the system blue, and the labels' tinted boxes beside it.
    const QColor across = at(shot, Point(500, 150.5));
    EXPECT_TRUE(bluish(across)) << across.name().toStdString();
}
