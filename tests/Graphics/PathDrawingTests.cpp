/*
 * Draws shapes on small canvases and probes single pixels of the result. The lambdas given to
 * canvas name no context: colours, clips and transforms go to the current one, which exists while
 * the lambda runs. The at helper reads a point in the y-up coordinates of the drawing, whereas
 * colorAtPixel counts rows from the top of the bitmap, so on a canvas 100 high y = 15 is row 84.
 */
#include "GraphicsTestSupport.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace fw;
using namespace gfxtest;

TEST(PathDrawing, FillLandsInYUpCoordinatesAndFlippedOnesRunDown)
{
    auto img = canvas(100, 100, [] {
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(10, 10, 20, 30));
    });
    EXPECT_TRUE(isRed(at(*img, 15, 15)));
    EXPECT_TRUE(isRed(at(*img, 29, 39)));
    EXPECT_TRUE(isWhite(at(*img, 31, 15)));
    EXPECT_TRUE(isWhite(at(*img, 15, 41)));
    EXPECT_TRUE(isRed(img->colorAtPixel(15, 99 - 15)));  // near the bottom rows of the bitmap
    auto flipped = canvas(
        100, 100,
        [] {
            Color::redColor().setFill();
            BezierPath::fillRect(Rect(10, 10, 20, 30));
        },
        true);
    EXPECT_TRUE(isRed(flipped->colorAtPixel(15, 15)));
    EXPECT_TRUE(isWhite(flipped->colorAtPixel(15, 99 - 15)));
}

TEST(PathDrawing, DashedStrokeAlternates)
{
    auto img = canvas(100, 20, [] {
        Color::blackColor().setStroke();
        auto p = BezierPath::bezierPath();
        p->moveToPoint({0, 10});
        p->lineToPoint({100, 10});
        p->setLineWidth(4);
        // Ink runs from 0 to 10, the gap from 10 to 20, and so on. The second line starts 10 into
        // that pattern, in the gap, so one line is black where the other is white.
        p->setLineDash({10, 10}, 0);
        p->stroke();
        auto q = BezierPath::bezierPath();  // the same dash shifted by its phase
        q->moveToPoint({0, 3});
        q->lineToPoint({100, 3});
        q->setLineWidth(2);
        q->setLineDash({10, 10}, 10);
        q->stroke();
    });
    for (int x : {2, 5, 8, 22, 25, 45, 85}) {
        EXPECT_LT(at(*img, x, 10).red, 0.1) << x;
        EXPECT_TRUE(isWhite(at(*img, x, 3))) << x;
    }
    for (int x : {12, 15, 18, 35, 55, 95}) {
        EXPECT_TRUE(isWhite(at(*img, x, 10))) << x;
        EXPECT_LT(at(*img, x, 3).red, 0.1) << x;
    }
    EXPECT_TRUE(isWhite(at(*img, 5, 15)));  // width 4 about y = 10 ends at 12
}

TEST(PathDrawing, ArcWedgesInBothDirections)
{
    // Counter-clockwise 0..90 fills the upper-right quadrant; clockwise 0..90 the other three.
    auto wedge = [](bool clockwise, double radius) {
        return canvas(100, 100, [=] {
            Color::redColor().setFill();
            auto p = BezierPath::bezierPath();
            p->moveToPoint({50, 50});
            // The path already stands at the centre, so the arc is joined to it by a straight edge
            // and closePath adds the other one. Without the move the fill would be cut off by the
            // chord.
            p->appendBezierPathWithArcWithCenter({50, 50}, radius, 0, 90, clockwise);
            p->closePath();
            p->fill();
        });
    };
    auto ccw = wedge(false, 40), cw = wedge(true, 40), neg = wedge(false, -40);
    EXPECT_TRUE(isRed(at(*ccw, 70, 70)));
    EXPECT_TRUE(isWhite(at(*ccw, 30, 70)));
    EXPECT_TRUE(isWhite(at(*ccw, 30, 30)));
    EXPECT_TRUE(isWhite(at(*cw, 70, 70)));
    EXPECT_TRUE(isRed(at(*cw, 30, 70)));
    EXPECT_TRUE(isRed(at(*cw, 30, 30)));
    EXPECT_TRUE(isRed(at(*cw, 70, 30)));
    EXPECT_TRUE(isRed(at(*neg, 30, 30)));  // negative radius: the opposite quadrant
    EXPECT_TRUE(isWhite(at(*neg, 70, 70)));
}

TEST(PathDrawing, EvenOddAgainstNonZeroFill)
{
    // Both rectangles run the same way round, so a point in the inner one has winding number 2.
    // That is not zero, hence red, but it is even, hence white. At 10, 10 only the outer one
    // counts, which gives 1 and red under either rule.
    auto draw = [](WindingRule rule) {
        return canvas(60, 60, [=] {
            Color::redColor().setFill();
            auto p = BezierPath::bezierPathWithRect(Rect(5, 5, 50, 50));
            p->appendBezierPathWithRect(Rect(20, 20, 20, 20));
            p->setWindingRule(rule);
            p->fill();
        });
    };
    auto nz = draw(WindingRule::NonZero), eo = draw(WindingRule::EvenOdd);
    EXPECT_TRUE(isRed(at(*nz, 30, 30)));
    EXPECT_TRUE(isWhite(at(*eo, 30, 30)));
    EXPECT_TRUE(isRed(at(*eo, 10, 10)));
}

TEST(PathDrawing, ClippingAndSaveRestore)
{
    auto img = canvas(100, 100, [] {
        // Set before the save, so that the restore has a colour to go back to. The last fillRect
        // sets none itself and would be clipped away if the state were not restored.
        Color::blackColor().setFill();
        GraphicsContext::saveGraphicsState();
        BezierPath::bezierPathWithOvalInRect(Rect(0, 0, 50, 50))->addClip();
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(0, 0, 100, 100));
        GraphicsContext::restoreGraphicsState();
        // After the restore the clip and the colour are gone.
        BezierPath::fillRect(Rect(60, 60, 10, 10));
    });
    EXPECT_TRUE(isRed(at(*img, 25, 25)));
    EXPECT_TRUE(isWhite(at(*img, 2, 2)));    // corner of the oval's box
    EXPECT_TRUE(isWhite(at(*img, 55, 25)));  // outside the clip
    EXPECT_LT(at(*img, 65, 65).red, 0.05);   // black again
    {
        LogCapture logs;
        canvas(10, 10, [] { GraphicsContext::restoreGraphicsState(); });
        EXPECT_TRUE(logs.contains(QStringLiteral("restore without a matching save")));
    }
}

TEST(PathDrawing, CopyReplacesWhereSourceOverBlends)
{
    auto draw = [](CompositingOperation op) {
        return canvas(20, 20, [=] {
            Color::redColor().setFill();
            BezierPath::fillRect(Rect(0, 0, 20, 20));
            GraphicsContext::currentContext()->setCompositingOperation(op);
            Color::blueColor().colorWithAlphaComponent(0.5).setFill();
            BezierPath::fillRect(Rect(5, 5, 10, 10));
        });
    };
    const Color over = at(*draw(CompositingOperation::SourceOver), 10, 10);
    EXPECT_NEAR(over.red, 0.5, 0.02);
    EXPECT_NEAR(over.blue, 0.5, 0.02);
    EXPECT_NEAR(over.alpha, 1, 0.01);
    // Copy takes over the source's alpha as well: blue stays at 1 and the pixel turns half
    // transparent, where blending gave half red, half blue and full opacity.
    const Color copy = at(*draw(CompositingOperation::Copy), 10, 10);
    EXPECT_NEAR(copy.red, 0, 0.01);
    EXPECT_NEAR(copy.blue, 1, 0.02);
    EXPECT_NEAR(copy.alpha, 0.5, 0.02);
    EXPECT_TRUE(isRed(at(*draw(CompositingOperation::Copy), 2, 2)));  // outside the shape: untouched
}

TEST(PathDrawing, AntialiasingSwitch)
{
    auto draw = [](bool aa) {
        return canvas(40, 40, [=] {
            GraphicsContext::currentContext()->setShouldAntialias(aa);
            Color::blackColor().setFill();
            BezierPath::bezierPathWithOvalInRect(Rect(3.3, 3.3, 33.3, 33.3))->fill();
        });
    };
    auto countGrey = [](const Image& img) {
        int n = 0;
        for (int y = 0; y < img.pixelsHigh(); ++y)
            for (int x = 0; x < img.pixelsWide(); ++x) {
                const double r = img.colorAtPixel(x, y).red;
                // The comparison adds 1 for a pixel that is neither almost black nor almost white;
                // with black drawn on white the red channel alone gives the grey.
                n += r > 0.05 && r < 0.95;
            }
        return n;
    };
    EXPECT_GT(countGrey(*draw(true)), 20);
    EXPECT_EQ(countGrey(*draw(false)), 0);
}

TEST(PathDrawing, TransformsMoveTheDrawing)
{
    auto img = canvas(100, 100, [] {
        AffineTransform t;
        // Each later step acts on the shape before the earlier ones, so the turn is about the
        // moved origin. A point x, y becomes 50 - y, 50 + x, and the rectangle lands on x from 40
        // to 50 and y from 50 to 80. In the other order it would fall outside the canvas.
        t.translateXBy(50, 50);
        t.rotateByDegrees(90);
        t.concat();
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(0, 0, 30, 10));  // turned to stand up along +y from the centre, extending to -x
    });
    EXPECT_TRUE(isRed(at(*img, 45, 70)));
    EXPECT_TRUE(isWhite(at(*img, 70, 55)));
    EXPECT_TRUE(isWhite(at(*img, 55, 70)));
}

TEST(PathDrawing, DrawingWithoutAContextLogsOnce)
{
    ASSERT_EQ(GraphicsContext::currentContext(), nullptr);
    resetLogOnce();  // an earlier drawing in this process may have logged it
    LogCapture logs;
    BezierPath::bezierPathWithRect(Rect(0, 0, 1, 1))->fill();
    BezierPath::bezierPathWithRect(Rect(0, 0, 1, 1))->fill();
    EXPECT_EQ(logs.count(QStringLiteral("no current graphics context")), 1);
}

// A path keeps the Qt path it was last drawn with: every change after a drawing is drawn the next time,
// and other threads drawing the same path at the same time get the same pixels.
TEST(PathDrawing, AChangeAfterADrawingIsDrawnNextTime)
{
    // The points are in the canvas's y-up coordinates and hold after the change. A negative
    // nowRed.x marks a case that leaves nothing red to probe.
    struct Case {
        const char* name;
        std::function<void(BezierPath&)> change;
        Point nowRed, nowWhite;
    };
    const auto square = [] {
        auto p = BezierPath::bezierPath();
        p->appendBezierPathWithRect(Rect(10, 10, 20, 20));
        return p;
    };
    // The square spans 10 to 30 both ways. Moving it by 50 takes it to 60 to 80 in x, so 65, 15
    // turns red and 15, 15 white. Setting point 1 to 60, 10 pulls out a lower corner, which brings
    // 45, 12 inside. With even-odd the inner rectangle counts twice at 20, 20 and leaves a hole,
    // while 12, 12 still counts once.
    const std::vector<Case> cases = {
        {"a line", [](BezierPath& p) { p.moveToPoint({50, 10}); p.lineToPoint({70, 10}); p.lineToPoint({70, 30}); p.closePath(); },
         {65, 15}, {45, 15}},
        {"moved", [](BezierPath& p) { p.transformUsingAffineTransform(AffineTransform::translation(50, 0)); }, {65, 15}, {15, 15}},
        {"a point set", [](BezierPath& p) { const Point far(60, 10); p.setAssociatedPoints(&far, 1); }, {45, 12}, {85, 12}},
        {"emptied", [](BezierPath& p) { p.removeAllPoints(); }, {-1, -1}, {15, 15}},
        {"even-odd", [](BezierPath& p) { p.appendBezierPathWithRect(Rect(15, 15, 10, 10)); p.setWindingRule(WindingRule::EvenOdd); },
         {12, 12}, {20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<BezierPath> path = square();
        auto draw = [&] {
            return canvas(100, 40, [&] {
                Color::redColor().setFill();
                path->fill();
            });
        };
        // This first drawing has to come before the change, since it is what makes the path keep
        // something that could go stale.
        EXPECT_TRUE(isRed(at(*draw(), 15, 15)));
        c.change(*path);
        const Ref<Image> after = draw();
        if (c.nowRed.x >= 0) {
            EXPECT_TRUE(isRed(at(*after, c.nowRed.x, c.nowRed.y)));
        }
        EXPECT_TRUE(isWhite(at(*after, c.nowWhite.x, c.nowWhite.y)));
        Ref<Image> first, second;  // two threads at once
        // Each thread draws into its own variable and shares the path, which nothing changes
        // meanwhile. The images are read after both joins.
        std::thread one([&] { first = draw(); }), two([&] { second = draw(); });
        one.join();
        two.join();
        EXPECT_EQ(first->qimage(), after->qimage());
        EXPECT_EQ(second->qimage(), after->qimage());
    }
}
