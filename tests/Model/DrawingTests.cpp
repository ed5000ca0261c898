// Handles and the rubber band drawn into images.
#include "ModelFixtures.h"

#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/SelectionRect.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

using fw::Point;
using fw::Rect;

namespace {
// Draws into a 300 × 300 image through the view's model-to-view transform.
struct Canvas {
    // The image has as many pixels as points, so one view point is one pixel and inked() can take
    // view coordinates as they come. As a member with an initializer it exists before the
    // constructor body draws into it.
    fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(300, 300, fw::Size(300, 300));
    // All drawing happens inside the constructor: draw is called once and not kept, so the picture
    // can be read as soon as the Canvas exists. The context is pushed before the transform is
    // concatenated because concat() names no context and works on the current one.
    Canvas(GraphicsView* view, const std::function<void()>& draw)
    {
        auto ctx = fw::GraphicsContext::graphicsContextWithImage(image, true);
        fw::GraphicsContext::pushContext(ctx);
        view->makeFVTransform().concat();
        draw();
        fw::GraphicsContext::popContext();
    }
    // Coordinates are cut down to whole pixels, and alpha must be above one half, so a faint fill
    // or a thinly covered edge pixel does not count as ink.
    bool inked(double x, double y) const { return image->colorAtPixel(int(x), int(y)).alpha > 0.5; }
};
}  // namespace

TEST(Drawing, HandlesKeepTheirScreenSizeAtEveryZoom)
{
    QTemporaryDir dir;
    QImage square(16, 16, QImage::Format_ARGB32);
    // An opaque square has ink right up to its edges, which lets the checks below measure the
    // handle's size to within a pixel. The directory and its files go away with dir at the end of
    // the test.
    square.fill(Qt::red);
    ASSERT_TRUE(square.save(dir.filePath("Handle.png")));
    ASSERT_TRUE(square.save(dir.filePath("RotateHandle.png")));
    // The main bundle is shared by the whole process, so its path is kept here and put back at the
    // end. Named images are forgotten after both changes; otherwise an image loaded under the same
    // name from the other path could still be used.
    const QString previous = fw::Bundle::mainBundle().resourcePath();
    fw::Bundle::mainBundle().setResourcePath(dir.path());
    fw::Image::forgetNamedImages();

    Plan plan;
    auto box = TestBox::boxIn(plan.layer.get(), Point(0, 0), fw::Size(40, 20));
    for (float z : {1.0f, 2.0f}) {
        fw::LogCapture quiet;
        plan.view->setZoomFactor(z);
        Canvas canvas(plan.view.get(), [&] {
            // Concatenated on top of the view transform that Canvas has already applied. Without
            // this shift the handle's centre would lie at (-23, -23) at zoom 1, outside the image;
            // with it the centre is at 17 and the 16 point square starts at 9.
            fw::AffineTransform::translation(40, 40).concat();  // the object's local space
            box->drawSelectionHandlesInView(plan.view.get(), true);
        });
        // North-west handle centre at (-23/z, -23/z) from the origin: screen ((40 - 23/z) z, ...).
        const double cx = (40 - 23.0 / z) * z;
        // A 16 point handle reaches 8 points from its centre, so 7 is inside and 9 is outside. The
        // centre is at 40 - 23 = 17 for zoom 1 and at (40 - 11.5) * 2 = 57 for zoom 2, while the
        // offsets stay the same, which is what shows a constant screen size.
        EXPECT_TRUE(canvas.inked(cx, cx)) << z;
        EXPECT_TRUE(canvas.inked(cx + 7, cx - 7)) << z;
        EXPECT_FALSE(canvas.inked(cx + 9, cx)) << z;
        EXPECT_FALSE(canvas.inked(cx, cx - 9)) << z;
    }
    fw::Bundle::mainBundle().setResourcePath(previous);
    fw::Image::forgetNamedImages();
}

TEST(Drawing, RubberBandIsDrawnOnlyFromOnePointOnAndNamesItsSizes)
{
    Plan plan;
    // Records the text of each label instead of drawing it, so the test can count the labels and
    // they leave no ink in the picture.
    struct Labels final : ILabelBoxRenderer {
        QStringList texts;
        void renderRotatedRoundedRect(const QString& text, const fw::Color&, const fw::Color&, const fw::Color&, float,
                                      float, const Rect&) override
        {
            texts << text;
        }
    } renderer;
    // Declared after renderer and therefore destroyed before it, so the scope does not outlive the
    // object it points to.
    fw::Seam<ILabelBoxRenderer>::Scope installed(&renderer);
    const QStringList& labels = renderer.texts;
    auto rect = fw::make<SelectionRect>();
    rect->initWithGraphicsView(plan.view.get(), Point(10, 10), 1, nullptr, &plan.accessor);
    // The band is 0.4 wide and 50 high. One side below a point is enough to leave it undrawn,
    // however long the other side is.
    rect->setEndPointInViewCors(Point(10.4, 60), nullptr, &plan.accessor);
    Canvas thin(plan.view.get(), [&] { rect->drawSelectionRect(Rect()); });
    EXPECT_TRUE(labels.isEmpty());

    // The same rectangle now measures 100 by 50. The list was still empty after the thin drawing,
    // so the three labels come from this drawing alone, and the unequal sides let the first two
    // texts differ.
    rect->setEndPointInViewCors(Point(110, 60), nullptr, &plan.accessor);
    Canvas drawn(plan.view.get(), [&] { rect->drawSelectionRect(Rect()); });
    // An assertion rather than an expectation, because labels[0] and labels[1] are indexed below.
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels, rect->labelTexts());
    EXPECT_NE(labels[0], labels[1]);
    EXPECT_TRUE(drawn.inked(10, 30));   // the left edge
    EXPECT_FALSE(drawn.inked(60, 30));  // the fill is almost clear
}

TEST(Drawing, TheProgramsRubberBandLabelsAreFilledTags)
{
    Plan plan;
    // No label renderer is installed in this test, so the labels go through the one the program
    // itself provides. The capture has to be open before the drawing to see its messages.
    fw::LogCapture log;
    auto rect = fw::make<SelectionRect>();
    rect->initWithGraphicsView(plan.view.get(), Point(10, 10), 1, nullptr, &plan.accessor);
    rect->setEndPointInViewCors(Point(110, 60), nullptr, &plan.accessor);
    Canvas drawn(plan.view.get(), [&] { rect->drawSelectionRect(Rect()); });
    EXPECT_FALSE(log.contains("RenderRotatedRoundedRect"));
    Rect boxes[3];
    // The boxes are used as pixel positions directly, which works because the view is left at its
    // initial zoom and the canvas has one pixel per point.
    ASSERT_TRUE(rect->labelBoxes(boxes[0], boxes[1], boxes[2]));
    for (const Rect& box : boxes) {
        // Just inside the box's corner, clear of the text: the light grey fill of the tag.
        const fw::Color c = drawn.image->colorAtPixel(int(box.origin.x + 3), int(box.origin.y + 3));
        EXPECT_GT(c.alpha, 0.8) << box.origin.x << "," << box.origin.y;
        EXPECT_GT(c.red, 0.8);
        // Blue may fall at most 0.05 below red: neutral or slightly bluish grey passes, a
        // yellowish tint does not.
        EXPECT_GT(c.blue, c.red - 0.05);
    }
}

TEST(Drawing, AViewOfSelectedBoxesShowsHandlesOnlyAroundTheSelection)
{
    // Handle images of their own colours, so the picture tells them apart.
    QTemporaryDir dir;
    QImage handle(16, 16, QImage::Format_ARGB32);
    // As fractions this is red 0.12 and blue 0.86, which meets the test in isHandle below. The
    // rotate handle's blue of 60 (0.24) and the grey box fill's red of 0.8 both fail it.
    handle.fill(QColor(30, 90, 220));
    ASSERT_TRUE(handle.save(dir.filePath("Handle.png")));
    QImage rotate(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so the corners around the disc must be cleared before
    // the disc is set.
    rotate.fill(Qt::transparent);
    // Sets a disc of radius 7 about (7.5, 7.5), the middle of pixels 0 to 15. Pixel (7, 1) gives
    // 0.25 + 42.25 = 42.5 and is set; pixel (7, 0) gives 0.25 + 56.25 = 56.5 and stays clear.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) <= 49)
                rotate.setPixelColor(x, y, QColor(20, 160, 60));
    ASSERT_TRUE(rotate.save(dir.filePath("RotateHandle.png")));
    const QString previous = fw::Bundle::mainBundle().resourcePath();
    fw::Bundle::mainBundle().setResourcePath(dir.path());
    fw::Image::forgetNamedImages();

    Plan plan;
    fw::LogCapture quiet;
    plan.view->setZoomFactor(0.5f);
    auto turned = TestBox::boxIn(plan.layer.get(), Point(150, 300), fw::Size(120, 60));
    turned->properties()->setObject(30.0f, "rotation");
    // The points are plan points even at zoom 0.5. The second one, (200, 330), is 10 from the
    // turned box's centre (210, 330) and so lies inside it at any rotation; shift keeps the first
    // box selected.
    plan.click(Point(120, 110));
    plan.click(Point(200, 330), fw::ShiftKeyMask);
    ASSERT_TRUE(plan.a->isSelected() && turned->isSelected() && !plan.b->isSelected());

    auto image = fw::Image::imageWithPixelSize(300, 300, fw::Size(300, 300));
    {
        auto ctx = fw::GraphicsContext::graphicsContextWithImage(image, true);
        fw::GraphicsContext::pushContext(ctx);
        // The grid is drawn before the model transform is concatenated, so its clip rectangle is
        // in view points and covers the whole image. The boxes that follow are placed in plan
        // coordinates.
        plan.view->doDrawGridWithClipRect(Rect(0, 0, 300, 300));
        plan.view->makeFVTransform().concat();
        for (const auto& item : plan.layer->items) {
            // The cast is unchecked, so the layer must hold nothing but TestBox objects here.
            auto* box = static_cast<TestBox*>(item.get());
            const Point o = box->origin();
            const Point c = box->centerPoint();
            // concat() adds to the current transform. Without saving and restoring around each
            // item, the next box would be drawn in the space of the previous one.
            fw::GraphicsContext::saveGraphicsState();
            // The object's local space: rotated about its centre, the origin at (0, 0).
            fw::AffineTransform t = fw::AffineTransform::translation(c.x, c.y);
            t.rotateByDegrees(box->rotation());
            // Points pass through the steps in reverse order of writing. For the turned box, local
            // (60, 30) first becomes (0, 0), is left in place by the rotation and lands on the
            // centre (210, 330).
            t.translateXBy(o.x - c.x, o.y - c.y);
            t.concat();
            fw::Color::calibratedWhite(0.8).setFill();
            fw::BezierPath::fillRect(Rect(Point(0, 0), box->size()));
            fw::Color::calibratedWhite(0.2).setStroke();
            fw::BezierPath::strokeRect(Rect(Point(0, 0), box->size()));
            if (box->isSelected())
                box->drawSelectionHandlesInView(plan.view.get(), true);
            fw::GraphicsContext::restoreGraphicsState();
        }
        fw::GraphicsContext::popContext();
    }
    // With the variable unset or empty nothing is written; the checks below read the image in
    // memory either way.
    if (const QByteArray out = qgetenv("DOMOVIA_RENDER_PNG"); !out.isEmpty())
        image->writeToFile(QString::fromLocal8Bit(out), image->PNGRepresentation());

    auto isHandle = [&](Point model) {
        const Point v = plan.view->modelPointToViewPoint(model);
        const fw::Color px = image->colorAtPixel(int(v.x), int(v.y));
        return px.blue > 0.7 && px.red < 0.3;
    };
    // At zoom 0.5 the handles sit 46 plan units outside the corners, 32 plan units wide.
    EXPECT_TRUE(isHandle(Point(100 - 46, 100 - 46)));
    EXPECT_TRUE(isHandle(Point(200 + 46, 150 + 46)));
    EXPECT_FALSE(isHandle(Point(400 - 46, 100 - 46)));  // the unselected box has none
    // The point is placed beside the unturned corner, (316, 254), and then rotated about (210,
    // 330), giving about (339.8, 317.2) and pixel (169, 158).
    const Point ne = GraphicsUtilities::rotatePoint(Point(270 + 46, 300 - 46), turned->centerPoint(), 30);
    EXPECT_TRUE(isHandle(ne));  // the turned box's handles turn with it

    fw::Bundle::mainBundle().setResourcePath(previous);
    fw::Image::forgetNamedImages();
}

TEST(Drawing, MessageTextStaysCentredAndTheSameSizeOnScreen)
{
    Plan plan;
    fw::LogCapture quiet;
    plan.setViewport(Rect(0, 0, 400, 300));
    struct Ink {
        // The limits start inverted, so the first inked pixel sets all four. If nothing is drawn,
        // right stays at -1, which the assertions on right below catch before the numbers are
        // compared.
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    };
    auto inkAt = [&](float zoom) {
        plan.view->setZoomFactor(zoom);
        auto image = fw::Image::imageWithPixelSize(400, 300, fw::Size(400, 300));
        auto ctx = fw::GraphicsContext::graphicsContextWithImage(image, true);
        fw::GraphicsContext::pushContext(ctx);
        // The text is drawn through the zoomed transform, so at zoom 2 it would come out twice as
        // large unless drawMessageText makes up for the zoom.
        plan.view->makeFVTransform().concat();
        plan.view->drawMessageText("Nothing here yet", Rect());
        fw::GraphicsContext::popContext();
        Ink ink;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (image->colorAtPixel(x, y).alpha > 0.5) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    };
    const Ink one = inkAt(1);
    const Ink two = inkAt(2);
    ASSERT_GE(one.right, 0);
    ASSERT_GE(two.right, 0);
    for (const Ink& ink : {one, two}) {
        EXPECT_GE(ink.top, 128);  // below the 8 + 120 points kept free at the top
        // The middle of the ink is compared with 200, half the view port's width of 400.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 200, 4);
    }
    // Pixel extents may shift a little with the scale, so a few points of difference are allowed;
    // text that doubled with the zoom would be far outside them.
    EXPECT_NEAR(two.right - two.left, one.right - one.left, 6);
    EXPECT_NEAR(two.bottom - two.top, one.bottom - one.top, 3);
}
