// A walk through a furnished flat in the document window, driven by synthesized keys and drags on
// the main 3D view; a picture after each step is written beside the test binary
// (nav_walk_<n>.png).
#include "NavFixture.h"

#include "../../Application/DocumentFixture.h"

#include "Classes/3D/View/BarGL.h"
#include "Classes/Application/BarGLController.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Platform/UI/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <chrono>

using namespace navtest;
using viewtest::differingPixels;

namespace {
class WalkThrough : public NavDocumentTest {
protected:
    void SetUp() override
    {
        NavDocumentTest::SetUp();
        MainWindowController* windowController = doc->mainWindowController();
        windowController->showWindow();
        windowController->window()->setFrame(fw::Rect(0, 0, 1500, 900), true);
        fw::RunLoop::main().runFor(0.3);
        Floor* floor = doc->building()->selectedFloor();
        drawFlat(*doc, floor, 0, 0, 900, 600, 400);
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (const auto& [path, at] : std::vector<std::pair<QString, fw::Point>>{
                 {"Models:Living/Sofa_3Seat.xml", {150, 120}}, {"Models:Living/CoffeeTable.xml", {200, 300}},
                 {"Models:Bedroom/Bed_Double.xml", {650, 150}}})
            FloorItemFactory::createFurnitureWithIncompletePath(path, nullptr, "Item", at, nullptr, false, false,
                                                                nullptr, nullptr, a);
        // Furniture is not built into the scene yet: boxes of its size stand in (x, height, plan y).
        graph->InsertSubNode(graph, viewtest::colouredBox({150, 40, 120}, {200, 80, 90}, 0.55f, 0.35f, 0.2f));
        graph->InsertSubNode(graph, viewtest::colouredBox({200, 22, 300}, {110, 45, 60}, 0.2f, 0.45f, 0.7f));
        graph->InsertSubNode(graph, viewtest::colouredBox({650, 25, 150}, {160, 50, 200}, 0.7f, 0.2f, 0.2f));
        graph->InsertSubNode(graph, viewtest::colouredBox({330, 100, 60}, {60, 200, 40}, 0.3f, 0.6f, 0.3f));
    }
    MainGLView* view() { return doc->glController()->glView(); }
    QImage shoot(int n)
    {
        fw::RunLoop::main().runFor(0.6);  // the glide into the scene
        viewtest::settle(graph);
        view()->setNeedsDisplay(true);
        QWidget* top = view()->widget()->window();
        const QImage shot = top->grab().toImage();
        shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("nav_walk_%1.png").arg(n)));
        return view()->lastFrame();
    }
    // Holds the key down for about the given time; answers how long it really was down, which a
    // loaded machine stretches.
    double hold(unsigned short code, double seconds)
    {
        const auto down = std::chrono::steady_clock::now();
        view()->keyDown(keyEvent(true, code).get());
        fw::RunLoop::main().runFor(seconds / 2);
        view()->keyDown(keyEvent(true, code, true).get());  // the auto-repeat
        fw::RunLoop::main().runFor(seconds / 2);
        view()->keyUp(keyEvent(false, code).get());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - down).count();
    }
    void drag(double dx, double dy)
    {
        fw::Window* w = view()->window();
        const fw::Rect b = view()->bounds();
        const fw::Point start = view()->convertPointToView(fw::Point(b.midX(), b.midY()), nullptr);
        view()->mouseDown(fw::Event::mouseEvent(fw::EventType::LeftMouseDown, start, 0, 0, w).get());
        fw::Point p = start;
        for (int i = 0; i < 10; ++i) {
            p = fw::Point(p.x + dx / 10, p.y - dy / 10);
            fw::Ref<fw::Event> e = fw::Event::mouseEvent(fw::EventType::LeftMouseDragged, p, 0, 0, w);
            e->setDeltas(dx / 10, dy / 10);
            view()->mouseDragged(e.get());
        }
        view()->mouseUp(fw::Event::mouseEvent(fw::EventType::LeftMouseUp, p, 0, 0, w).get());
    }
};
}  // namespace

TEST_F(WalkThrough, KeysAndDragsWalkTheCameraThroughTheFlat)
{
    fw::UserDefaults::standardUserDefaults().setFloat(1.0f, QStringLiteral("cameraSensitivity"));
    ASSERT_NE(view()->window(), nullptr);
    ASSERT_EQ(view()->navController(), static_cast<INavController*>(doc->navController()));
    // In the living room's lower left corner, looking into the room (heading 0 looks up the plan).
    placeCamera(fw::Point(60, 560), 45, -8, 160);
    const QImage start = shoot(0);

    const fw::Point before = camera->center();
    const double held = hold(fw::KeyCode::W, 0.6);
    EXPECT_FALSE(doc->inGLNavigationDragging());
    const double walked = std::hypot(camera->center().x - before.x, camera->center().y - before.y);
    // 12 cm per nominal tick at 25 ticks a second: about 300 cm a second, whatever the timer did.
    EXPECT_GT(walked, 90);
    EXPECT_LT(walked, 1.5 * 300 * held) << "held for " << held << " s";
    EXPECT_FLOAT_EQ(camera->height(), 160);
    const QImage forward = shoot(1);
    EXPECT_GT(differingPixels(start, forward), start.width() * start.height() / 40);

    const float heading = camera->cameraRotation();
    drag(-300, 0);  // 45 degrees to the left: towards the sofa
    EXPECT_NEAR(std::fmod(heading - camera->cameraRotation() + 360, 360), 45, 0.01);
    EXPECT_FALSE(doc->inGLNavigationDragging());
    const QImage turned = shoot(2);
    EXPECT_GT(differingPixels(forward, turned), forward.width() * forward.height() / 40);

    hold(fw::KeyCode::RightArrow, 0.3);  // a step to the side
    drag(0, -60);                       // and a look up
    EXPECT_NEAR(camera->rotationX(), 1, 0.01);
    shoot(3);

    // Up into the air with the bar's fly segment and the camera looking down.
    doc->barGLController()->navSegments()->performClickOnSegment(1);
    EXPECT_EQ(doc->navMode(), 1);
    camera->animateToBirdPerspective();
    fw::RunLoop::main().runFor(2.5);
    const QImage above = shoot(4);
    EXPECT_GT(camera->height(), 500);
    EXPECT_GT(differingPixels(turned, above), turned.width() * turned.height() / 40);
    doc->barGLController()->navSegments()->performClickOnSegment(0);
}
