// The document window with the plan and the 3D pane side by side: the pane shows the building's
// scene from the camera, and dragging the camera symbol on the plan moves the 3D view with it.
// The two pictures are written beside the test binary.
#include "ViewFixture.h"

#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

using viewtest::DocumentTest;
using viewtest::differingPixels;

namespace {
// The part of a window picture a view covers.
QImage viewPart(const QImage& shot, fw::View* view, double scale)
{
    const fw::Rect r = view->convertRectToView(view->bounds(), nullptr);
    const QWidget* host = view->widget();
    const QPoint topLeft = host->mapTo(host->window(), QPoint(0, 0));
    return shot.copy(QRect(int(topLeft.x() * scale), int(topLeft.y() * scale), int(r.size.width * scale),
                           int(r.size.height * scale)));
}

}  // namespace

TEST_F(DocumentTest, ThePlanAndThe3DViewSideBySideFollowTheCameraSymbol)
{
    MainWindowController* windowController = doc->mainWindowController();
    ASSERT_NE(windowController, nullptr);
    windowController->showWindow();
    windowController->window()->setFrame(fw::Rect(0, 0, 1500, 900), true);
    fw::RunLoop::main().runFor(0.3);

    // Where the plan shows the model until it sizes itself to the building.
    const float ox = 1000, oy = 800;
    // A room of four walls on the plan (the scene builds them) and boxes for furniture.
    {
        Floor* floor = doc->building()->selectedFloor();
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        const fw::Point corners[4] = {{ox, oy}, {ox + 600, oy}, {ox + 600, oy + 450}, {ox, oy + 450}};
        std::vector<fw::Object*> nodes;
        for (const fw::Point& p : corners)
            nodes.push_back(FloorItemFactory::createNode(p, nullptr, 250, false, a));
        for (int i = 0; i < 4; ++i)
            FloorItemFactory::createWall(nodes[size_t(i)], nodes[size_t((i + 1) % 4)], nullptr, false, a);
    }
    graph->InsertSubNode(graph, viewtest::colouredBox({ox + 200, 37, oy + 150}, {140, 74, 90}, 0.55f, 0.35f, 0.2f));
    graph->InsertSubNode(graph, viewtest::colouredBox({ox + 450, 45, oy + 120}, {80, 90, 80}, 0.2f, 0.45f, 0.7f));
    graph->InsertSubNode(graph, viewtest::colouredBox({ox + 520, 100, oy + 380}, {60, 200, 40}, 0.7f, 0.2f, 0.2f));
    viewtest::settle(graph);

    camera->beginSyncWithTargetImmediately();
    camera->setCenter(fw::Point(ox + 300, oy + 420));
    camera->setRotation(0);
    camera->setRotationX(-10);
    camera->setHeight(160);
    camera->endSyncWithTargetImmediately();
    fw::RunLoop::main().runFor(0.3);

    MainGLView* view = doc->glController()->glView();
    FloorView* plan = dynamic_cast<FloorView*>(doc->floorView());
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(view->window(), nullptr) << "the 3D view is not in the window";
    ASSERT_GT(view->frame().size.width, 100);
    QWidget* top = view->widget()->window();
    const double scale = top->devicePixelRatioF();
    const QString dir = QCoreApplication::applicationDirPath();
    // The plan's pane may be shorter than the room: bring the room's camera end into sight.
    plan->scrollRectToVisible(fw::Rect(ox - 20, oy + 100, 640, 380));
    view->setNeedsDisplay(true);
    plan->setNeedsDisplay(true);
    const QImage before = top->grab().toImage();
    before.save(QDir(dir).filePath("view3d_window_before.png"));

    // Drag the camera symbol on the plan to the room's left, turned to look right.
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseDragged, true);
        a.services->SetSelection(camera);
        camera->beginMoveObject(a.services.get());
        const fw::Size s = camera->cameraSize();
        ASSERT_TRUE(camera->moveObjectTo(fw::Point(ox + 60 - s.width / 2, oy + 225 - s.height / 2), fw::Point(), a.services.get()));
        camera->endMoveObject(a.services.get());
        camera->setRotation(90);
    }
    fw::RunLoop::main().runFor(1.0);  // the glide into the scene
    view->setNeedsDisplay(true);
    plan->setNeedsDisplay(true);
    const QImage after = top->grab().toImage();
    after.save(QDir(dir).filePath("view3d_window_after.png"));

    const QImage view3dBefore = viewPart(before, view, scale), view3dAfter = viewPart(after, view, scale);
    EXPECT_GT(differingPixels(view3dBefore, view3dAfter), view3dBefore.width() * view3dBefore.height() / 40)
        << "the 3D view did not follow the camera";
    const QImage planBefore = viewPart(before, plan->enclosingScrollView(), scale);
    const QImage planAfter = viewPart(after, plan->enclosingScrollView(), scale);
    EXPECT_GT(differingPixels(planBefore, planAfter), 20) << "the camera symbol did not move on the plan";
}
