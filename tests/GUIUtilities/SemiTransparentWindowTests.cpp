// Semi-transparent windows: placement by pointer direction, the content area, the outline with its pointer,
// the inspector panel's close widget, and a picture of an inspector-style window.
#include "Classes/GUIUtilities/VK/VKSemiTransparentWindow.h"

#include "Platform/Graphics/Image.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/TextField.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <gtest/gtest.h>

// Checks semi-transparent windows from plain geometry up to drawn pixels. The first test turns a
// content size, a point and a pointer direction into window frames, then moves a window by its
// point. The second does the same for the area and outline inside the content view. The last one
// builds a window with the inspector's content view, sends it clicks, puts a label into it and
// draws it into an image whose pixels are sampled.
TEST(SemiTransparentWindows, ThePointerDirectionPlacesTheWindow)
{
    const fw::Size s(300, 400);
    const fw::Point o(1000, 500);
    EXPECT_EQ(VKSemiTransparentWindow::frameForContentSize(s, o, 3), fw::Rect(686, 300, 316, 400));
    EXPECT_EQ(VKSemiTransparentWindow::frameForContentSize(s, o, 4), fw::Rect(1014, 300, 316, 400));
    EXPECT_EQ(VKSemiTransparentWindow::frameForContentSize(s, o, 1), fw::Rect(864, 78, 300, 416));
    EXPECT_EQ(VKSemiTransparentWindow::frameForContentSize(s, o, 2), fw::Rect(864, 506, 300, 416));
    auto w = VKSemiTransparentWindow::windowWithContentView(nullptr, s, o, 0);
    EXPECT_EQ(w->myContentView()->openTriangleDirection(), 4);
    EXPECT_EQ(w->mySize(), fw::Size(316, 400));
    EXPECT_TRUE(w->canBecomeKeyWindow());
    w->moveOriginPointTo(fw::Point(1010, 490), false);
    EXPECT_EQ(w->frame().origin, fw::Point(1024, 290));
    EXPECT_EQ(w->currentOriginPoint(), fw::Point(1010, 490));
    w->close();
}

TEST(SemiTransparentWindows, TheContentAreaGivesUpThePointersSide)
{
    struct Case {
        int direction;
        fw::Rect content;
    };
    auto v = fw::make<VKSemiTransparentWindowContentView>();
    // Every case starts from the 200 by 100 bounds less a margin of 6, which is 188 by 88. A
    // pointer takes 16 from one side: directions 1 and 2 leave a height of 72, 3 and 4 a width of
    // 172. Directions 2 and 4 also move the origin from 6 to 22.
    for (const Case& c : {Case{1, fw::Rect(6, 6, 188, 72)}, Case{2, fw::Rect(6, 22, 188, 72)},
                          Case{3, fw::Rect(6, 6, 172, 88)}, Case{4, fw::Rect(22, 6, 172, 88)},
                          Case{5, fw::Rect(6, 6, 172, 88)}}) {
        // The one view is initialised again for each direction, so its content frame and path must
        // both follow the new direction.
        v->initWithFrame(fw::Rect(0, 0, 200, 100), c.direction);
        EXPECT_EQ(v->contentFrame(), c.content) << c.direction;
        const fw::Rect outline = v->path()->bounds();
        // The pointer reaches out 16 on its side; without one the outline is the content frame.
        const fw::Rect expected = c.direction == 1   ? fw::Rect(6, 6, 188, 88)
                                  : c.direction == 2 ? fw::Rect(6, 6, 188, 88)
                                  : c.direction == 3 ? fw::Rect(6, 6, 188, 88)
                                  : c.direction == 4 ? fw::Rect(6, 6, 188, 88)
                                                     : c.content;
        // Compared with a tolerance, since path bounds are computed in floating point.
        EXPECT_NEAR(outline.origin.x, expected.origin.x, 1e-9) << c.direction;
        EXPECT_NEAR(outline.size.width, expected.size.width, 1e-9) << c.direction;
        EXPECT_NEAR(outline.size.height, expected.size.height, 1e-9) << c.direction;
    }
    v->initWithFrame(fw::Rect(0, 0, 200, 100), 4);
    v->fixTriangle();
    // Half of the view's height of 100.
    EXPECT_EQ(v->fixedTriangleY(), 50);
    // Moves the fixed value from 50 to 55. If the next fixTriangle computed it again, it would
    // fall back to 50.
    v->moveTriangleYBy(5);
    v->fixTriangle();  // fixing twice keeps the first value
    EXPECT_EQ(v->fixedTriangleY(), 55);
}

TEST(SemiTransparentWindows, TheCloseWidgetClosesAndThePanelDraws)
{
    // The second template argument picks the class of the content view, and the static_cast below
    // depends on it.
    auto w = VKSemiTransparentWindow::windowWithContentView<VKSemiTransparentWindow, VKInspectorWindowContentView>(
        nullptr, fw::Size(260, 180), fw::Point(200, 300), 4);
    auto* panel = static_cast<VKInspectorWindowContentView*>(w->myContentView());
    int closes = 0;
    // Replaces closing with a counter, so the window stays up for the second click and the
    // drawing.
    panel->onClose = [&] { ++closes; };
    const fw::Rect widget = panel->disclosureWidgetRect();
    // The widget starts 15 inside the content frame's upper right corner and is 22.8 wide and
    // high, so it sticks out by 7.8 on both sides.
    EXPECT_EQ(widget, fw::Rect(panel->contentFrame().maxX() - 15, panel->contentFrame().maxY() - 15, 22.8, 22.8));
    auto click = [&](const fw::Point& p) {
        panel->mouseDown(fw::Event::mouseEvent(fw::EventType::LeftMouseDown, panel->convertPointToView(p, nullptr), 0, 0,
                                               w.get(), 1)
                             .get());
    };
    click(fw::Point(widget.midX(), widget.midY()));
    // Inside the panel but away from the widget, so the count must stay at 1.
    click(fw::Point(40, 40));
    EXPECT_EQ(closes, 1);

    auto label = fw::TextField::labelWithString(QStringLiteral("Materials"), fw::Rect(0, 0, 120, 20));
    w->setTransparentContentView(label);
    // The label was made 120 by 20. The window stretches it to the content frame.
    EXPECT_EQ(label->frame(), panel->contentFrame());

    // The panel drawn into an image, to look at.
    auto image = fw::Image::imageWithSize(panel->bounds().size);
    image->lockFocus();
    panel->drawRect(panel->bounds());
    image->unlockFocus();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/GUIUtilities-renders");
    QDir().mkpath(dir);
    EXPECT_TRUE(image->writeToFile(dir + QStringLiteral("/inspector-panel.png"), image->PNGRepresentation()));
    // Clear outside the outline, the pointer's tip painted, the close widget black.
    EXPECT_EQ(image->colorAtPixel(1, 1).alpha, 0);
    const int h = image->pixelsHigh();
    // 8 left of the content frame is halfway along the pointer's 16, and half the height is where
    // an unmoved pointer sits.
    EXPECT_GT(image->colorAtPixel(int(panel->contentFrame().minX()) - 8, h / 2).alpha, 0.5);
    // Image rows count from the top and view coordinates from the bottom, hence h - 1 - y. The
    // sample is 4 below the widget's centre.
    EXPECT_LT(image->colorAtPixel(int(widget.midX()), h - 1 - int(widget.midY() - 4)).red, 0.3);
    w->close();
}
