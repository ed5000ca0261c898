/*
 * Checks the sizes, strings and pixels that the font, text clipping and gradient helpers give
 * back. Clipped text is measured again with the same attributes it was clipped with. The gradient
 * tests paint into an off-screen image between lockFocus and unlockFocus and then read single
 * pixels, whose rows count from the top while y in an unflipped image counts from the bottom. The
 * print scale is read through the shared user defaults, so that test removes its key when done.
 */
#include "Classes/Base/BezierPathExt.h"
#include "Classes/Base/FontUtils.h"
#include "Classes/Base/GradientUtils.h"
#include "Classes/Base/TextClipUtils.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

TEST(FontUtilsTest, SizesRoundAndFollowTheZoom)
{
    // The zoom divides the plain size: 11 / 2 = 5.5 gives 6, 11 / 0.5 gives 22 and 18 / 4 = 4.5
    // gives 5. Halves go up; rounding to the even number would turn 4.5 into 4.
    EXPECT_EQ(FontUtils::editorFontWithZoomFactor(2)->pointSize(), 6);  // round(5.5)
    EXPECT_EQ(FontUtils::editorFontWithZoomFactor(0.5f)->pointSize(), 22);
    EXPECT_EQ(FontUtils::editorFontLarge(4)->pointSize(), 5);  // round(4.5)
    EXPECT_EQ(FontUtils::editorFontWithZoomFactor(0)->pointSize(), 11);  // no zoom: the plain size
    EXPECT_EQ(FontUtils::controlFontOfSize(12.5f)->pointSize(), 13);
    EXPECT_EQ(FontUtils::controlFontOfSize(12.4f)->pointSize(), 12);
    EXPECT_TRUE(FontUtils::boldControlFontOfSize(18)->isBold());
    EXPECT_EQ(FontUtils::editorFont()->pointSize(), 11);
    EXPECT_EQ(FontUtils::editorFontLarge()->pointSize(), 18);

    const fw::TextAttributes plain = FontUtils::controlAttributes();
    EXPECT_EQ(plain.font->pointSize(), fw::Font::systemFontSize());
    EXPECT_FALSE(plain.foregroundColor.has_value());
    const fw::TextAttributes grey = FontUtils::boldControlAttributesOfSize(18, fw::Color::darkGrayColor());
    EXPECT_TRUE(grey.font->isBold());
    EXPECT_EQ(*grey.foregroundColor, fw::Color::darkGrayColor());
    EXPECT_EQ(*FontUtils::editorAttributesWithZoomFactor(2).foregroundColor, fw::Color::blackColor());
    EXPECT_EQ(FontUtils::editorAttributesWithZoomFactor_opacity(1, 0.25f).foregroundColor->alpha, 0.25f);
}

TEST(TextClipUtilsTest, ClipsToTheWidthWithDots)
{
    const fw::TextAttributes attrs = FontUtils::controlAttributesOfSize(12);
    const QString text = "Living room with a long name";
    const double full = fw::StringDrawing::widthWithAttributes(text, attrs);
    const double dots = fw::StringDrawing::widthWithAttributes("...", attrs);

    // A text exactly as wide as its bounds stays whole, even though the cast to float can land
    // just under the measured width.
    EXPECT_FALSE(TextClipUtils::needsToBeClipped(float(full), text, attrs));
    EXPECT_EQ(TextClipUtils::textInClipBoundsWidth(float(full), text, attrs), text);
    // The dots are the least that comes back, so in very narrow bounds the result is wider than
    // asked.
    EXPECT_EQ(TextClipUtils::textInClipBoundsWidth(float(dots / 2), text, attrs), "...");

    for (double fraction : {0.3, 0.6, 0.95}) {
        const float width = float(full * fraction);
        ASSERT_TRUE(TextClipUtils::needsToBeClipped(width, text, attrs));
        const QString clipped = TextClipUtils::textInClipBoundsWidth(width, text, attrs);
        ASSERT_TRUE(clipped.endsWith("...")) << clipped.toStdString();
        const QString kept = clipped.left(clipped.size() - 3);
        EXPECT_TRUE(text.startsWith(kept));
        EXPECT_LE(fw::StringDrawing::widthWithAttributes(clipped, attrs), width + 0.01);
        // One more character would not have fitted.
        const QString longer = text.left(kept.size() + 1);
        // Kept text and dots share the width, so the next longer prefix must reach at least the
        // width less the dots. Without this check, cutting far too much would pass.
        EXPECT_GE(fw::StringDrawing::widthWithAttributes(longer, attrs), width - dots - 0.01);
    }
}

// Fills a 10 x 20 rectangle path into an image and reads colours back (pixel rows from the top).
QImage fillInImage(bool flipped, bool horizontal)
{
    auto image = fw::Image::imageWithSize(fw::Size(10, 20));
    image->setFlipped(flipped);
    image->lockFocus();
    auto path = fw::BezierPath::bezierPathWithRect(fw::Rect(0, 0, 10, 20));
    BezierPathExt::fillPath_withGradientFromColor(*path, fw::Color::redColor(), fw::Color::blueColor(), horizontal);
    image->unlockFocus();
    return image->qimage().convertToFormat(QImage::Format_ARGB32);
}

TEST(GradientUtilsTest, LinearFillDirections)
{
    // The limits leave room because a pixel shows the colour near its centre: column 0 of 10 lies
    // 0.05 of the way along, about 242 red and 13 blue.
    const auto reddish = [](QRgb c) { return qRed(c) > 200 && qBlue(c) < 55 && qAlpha(c) == 255; };
    const auto bluish = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 55 && qAlpha(c) == 255; };
    const QImage across = fillInImage(false, true);
    for (int y : {0, 10, 19}) {
        EXPECT_TRUE(reddish(across.pixel(0, y))) << y;
        EXPECT_TRUE(bluish(across.pixel(9, y))) << y;
    }
    // Vertical: the start colour at the lowest y, the bottom of an unflipped image, the top of a flipped one.
    const QImage up = fillInImage(false, false);
    EXPECT_TRUE(reddish(up.pixel(5, 19)));
    EXPECT_TRUE(bluish(up.pixel(5, 0)));
    const QImage down = fillInImage(true, false);
    EXPECT_TRUE(reddish(down.pixel(5, 0)));
    EXPECT_TRUE(bluish(down.pixel(5, 19)));
    // Half way: the even mix.
    const QRgb middle = across.pixel(5, 10);
    // Column 5 has its centre at 5.5 of 10, a little past the middle: about 115 red against 140
    // blue, which the tolerance of 30 lets through.
    EXPECT_NEAR(qRed(middle), qBlue(middle), 30);

    const fw::Color mid = GradientUtilsInterpolateColor(0.25, fw::Color::deviceRGB(0, 0, 0, 0), fw::Color::deviceRGB(1, 1, 0, 1));
    EXPECT_DOUBLE_EQ(mid.red, 0.25);
    EXPECT_DOUBLE_EQ(mid.blue, 0);
    EXPECT_DOUBLE_EQ(mid.alpha, 0.25);
}

TEST(GradientUtilsTest, PointAndRadialFillsStayInThePath)
{
    auto image = fw::Image::imageWithSize(fw::Size(40, 40));
    image->lockFocus();
    auto path = fw::BezierPath::bezierPathWithRect(fw::Rect(10, 10, 20, 20));
    // The axis lies at y 0, below the path; what counts is its direction and its x range of 10 to
    // 30. Column 11 is then at 0.075 and column 28 at 0.925.
    gradientUtilsFillBezierPath_Linear(*path, fw::Color::redColor(), fw::Color::blueColor(), fw::Point(10, 0),
                                       fw::Point(30, 0));
    auto small = fw::BezierPath::bezierPathWithRect(fw::Rect(0, 0, 5, 5));
    // The outer radius of 10 reaches past the 5 x 5 square, so column 7 stays clear only because
    // the path cuts the fill off.
    gradientUtilsFillBezierPath_Radial(*small, fw::Color::greenColor(), fw::Color::greenColor(), fw::Point(2, 2), 0,
                                       fw::Point(2, 2), 10);
    image->unlockFocus();
    const QImage q = image->qimage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(q.pixel(5, 20)), 0);   // outside the path
    EXPECT_GT(qRed(q.pixel(11, 20)), 200);  // near the start point
    EXPECT_GT(qBlue(q.pixel(28, 20)), 200);
    EXPECT_GT(qGreen(q.pixel(1, 38)), 200);  // the radial fill, bottom left (rows from the top)
    EXPECT_EQ(qAlpha(q.pixel(7, 38)), 0);
}

TEST(GradientUtilsTest, PrintTextScale)
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    // The slope depends on the sign: the cases fit 1 - s / 200 from zero up (20 gives 0.9) and 1 -
    // s / 50 below it (-10 gives 1.2).
    const struct {
        float setting, scale;
    } cases[] = {{20, 0.9f}, {-10, 1.2f}, {0, 1}, {100, 0.5f}, {-50, 2}, {1, 0.995f}};
    for (const auto& c : cases) {
        defaults.setFloat(c.setting, "printTextScale");
        EXPECT_FLOAT_EQ(PrintTextScale(), c.scale) << c.setting;
    }
    defaults.removeObjectForKey("printTextScale");
}

}  // namespace
