// The panels' drawing functions, checked pixel by pixel in images.
#include "Classes/Base/DrawingFunctions.h"

#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

using fw::Color;
using fw::Point;
using fw::Rect;
using fw::Size;

namespace {
// An unflipped image context: y counts up from the bottom row.
struct Canvas {
    // Drawing goes to whichever context is current, so the image holds focus from the constructor
    // until done(). Pixels are read after that.
    fw::Ref<fw::Image> image;
    explicit Canvas(Size s) : image(fw::Image::imageWithSize(s)) { image->lockFocus(); }
    ~Canvas() { done(); }
    // Tests call this before reading pixels, and the destructor calls it again. The isFocused
    // check keeps the second call from unlocking a focus that is no longer held.
    void done()
    {
        if (image->isFocused())
            image->unlockFocus();
    }
    // colorAtPixel counts rows from the top. In an image 20 high, yUp = 10 reads row 20 - 1 - 10 =
    // 9.
    Color at(int x, int yUp) { return image->colorAtPixel(x, image->pixelsHigh() - 1 - yUp); }
};
}  // namespace

TEST(DrawingFunctions, FadedSeparatorFadesInAndOutOverNinetyPoints)
{
    Canvas c(Size(400, 20));
    DrawFadedSeparatorLine(0, 400, 10);
    c.done();
    struct Case {
        int x;
        double alpha;
    };
    // Full alpha lasts from 90 to 400 - 90 = 310. Columns 89 and 310 are therefore at 0.1, while
    // the two end columns are still near 0.02.
    for (const Case& k : {Case{0, 0.02}, Case{89, 0.1}, Case{200, 0.1}, Case{310, 0.1}, Case{399, 0.02}})
        EXPECT_NEAR(c.at(k.x, 10).alpha, k.alpha, 0.012) << k.x;
    // Halfway up a ramp from 0.02 to 0.1 the alpha is about 0.06. The two bounds around it rule
    // out a sudden step.
    EXPECT_LT(c.at(45, 10).alpha, 0.08);
    EXPECT_GT(c.at(45, 10).alpha, 0.04);
    // The line is one row thick, so its neighbours stay fully transparent.
    EXPECT_EQ(c.at(200, 9).alpha, 0);
    EXPECT_EQ(c.at(200, 11).alpha, 0);
}

TEST(DrawingFunctions, ShortFadedSeparatorsFadeOverHalfTheirLength)
{
    // Two fades of 90 points do not fit in 100, so each takes 50 and full alpha is reached only in
    // the middle.
    Canvas c(Size(100, 4));
    DrawFadedSeparatorLine(0, 100, 1);
    c.done();
    EXPECT_NEAR(c.at(50, 1).alpha, 0.1, 0.012);
    EXPECT_NEAR(c.at(0, 1).alpha, 0.02, 0.012);
    EXPECT_NEAR(c.at(99, 1).alpha, 0.02, 0.012);
}

TEST(DrawingFunctions, SeparatorLineStrokesTheMiddleOfTheRoundedRow)
{
    // 10.4 rounds down to row 10 and 10.5 rounds up to row 11.
    for (const auto& [y, row] : {std::pair{10.4f, 10}, std::pair{10.5f, 11}}) {
        Canvas c(Size(50, 20));
        // Without antialiasing no partial coverage spills into the rows above and below, which
        // must be exactly 0.
        fw::GraphicsContext::currentContext()->setShouldAntialias(false);
        DrawSeparatorLine(0, 50, y);
        c.done();
        EXPECT_NEAR(c.at(25, row).alpha, 0.1, 0.01) << y;
        EXPECT_EQ(c.at(25, row - 1).alpha, 0) << y;
        EXPECT_EQ(c.at(25, row + 1).alpha, 0) << y;
    }
}

TEST(DrawingFunctions, CentredTextSitsSixPointsFromTheEdge)
{
    // (101 - 40) / 2 = 30.5 becomes 31. Flipped, the six points are measured from the other edge:
    // 30 - 12 - 6 = 12. In the last case y does include the rect's origin, 10 + 6 = 16.
    EXPECT_EQ(PanelCenteredTextOrigin(Size(40, 12), false, Rect(0, 0, 101, 30)), Point(31, 6));
    EXPECT_EQ(PanelCenteredTextOrigin(Size(40, 12), true, Rect(0, 0, 101, 30)), Point(31, 12));
    EXPECT_EQ(PanelCenteredTextOrigin(Size(40, 12), false, Rect(50, 10, 100, 30)), Point(30, 16));  // x not added
}

TEST(DrawingFunctions, PanelGradientSpansTheGradientRectWhateverTheFillCovers)
{
    Canvas c(Size(100, 200));
    DrawPanelBackgroundGradient(true, Rect(0, 0, 100, 200), Rect(0, 0, 100, 20));
    DrawPanelBackgroundGradient(true, Rect(0, 0, 100, 200), Rect(0, 180, 100, 20));
    c.done();
    const Color light = PanelBackgroundLightColor(), dark = PanelBackgroundDarkColor();
    EXPECT_NEAR(c.at(50, 0).red, light.red, 0.01);
    EXPECT_NEAR(c.at(50, 199).red, dark.red, 0.01);
    EXPECT_EQ(c.at(50, 100).alpha, 0);  // nothing outside the fill
    EXPECT_NEAR(light.red * 255, 233, 1e-9);
    EXPECT_NEAR(dark.blue * 255, 226, 1e-9);
}

TEST(DrawingFunctions, PathGradientRunsFromTheLowestToTheHighestY)
{
    Canvas c(Size(20, 100));
    auto path = fw::BezierPath::bezierPathWithOvalInRect(Rect(0, 0, 20, 100));
    BezierPathTools::fillPath(path.get(), Color::redColor(), Color::blueColor());
    c.done();
    // Column 10 is the oval's axis, the one place where it reaches close to both the bottom and
    // the top row.
    EXPECT_GT(c.at(10, 2).red, 0.9);
    EXPECT_GT(c.at(10, 97).blue, 0.9);
    EXPECT_EQ(c.at(0, 0).alpha, 0);  // clipped to the oval
}

TEST(DrawingFunctions, CurvedCornersKeepTheirControlPointsOnTheCorner)
{
    auto plain = CurvedCornerRectPath(Rect(0, 0, 40, 20), 0);
    EXPECT_EQ(plain->bounds(), Rect(0, 0, 40, 20));
    EXPECT_TRUE(plain->containsPoint(Point(0.2, 0.2)));
    // A cubic with both control points on the corner passes its middle at an eighth of the radius,
    // here (1, 1). That lies between (0.5, 0.5), which is cut off, and (3, 3), which is kept.
    auto round = CurvedCornerRectPath(Rect(0, 0, 40, 20), 8);
    EXPECT_EQ(round->bounds(), Rect(0, 0, 40, 20));
    EXPECT_FALSE(round->containsPoint(Point(0.5, 0.5)));
    EXPECT_TRUE(round->containsPoint(Point(3, 3)));  // closer to the corner than a circular arc of radius 8
    EXPECT_EQ(PanelBackgroundHeightHook(42), 42);
}
