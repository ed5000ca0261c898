/*
 * Checks colour arithmetic on plain values, then checks painted colour by reading pixels back. The
 * drawing tests hand canvas a lambda that paints through the current GraphicsContext, and sample
 * the resulting image with at. The compositing operation, pattern phase and pattern image are
 * state of that context, so each is set before the fill that depends on it.
 */
#include "GraphicsTestSupport.h"

#include "Platform/Graphics/BezierPath.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace gfxtest;

TEST(ColorTest, BlendingAlphaAndConversions)
{
    const Color red = Color::redColor();
    // Each component is mixed as 0.7 of the receiver plus 0.3 of the argument: green becomes 0.7 *
    // 0 + 0.3 * 1 = 0.3.
    EXPECT_TRUE(near(red.blendedColorWithFraction(0.3, Color::whiteColor()), Color::calibratedRGB(1, 0.3, 0.3)));
    EXPECT_TRUE(near(red.blendedColorWithFraction(0.3, Color::blackColor()), Color::calibratedRGB(0.7, 0, 0)));
    EXPECT_TRUE(near(red.blendedColorWithFraction(2, Color::blueColor()), Color::blueColor()));  // clamped
    // A NaN fraction leaves the receiver unchanged.
    EXPECT_TRUE(near(red.blendedColorWithFraction(NAN, Color::blueColor()), red));
    EXPECT_EQ(red.blendedColorWithFraction(0.5, Color::clearColor()).alpha, 0.5);
    // The result stays in the receiver's colour space, although the other colour is calibrated.
    EXPECT_EQ(Color::deviceRGB(1, 0, 0).blendedColorWithFraction(0.5, Color::whiteColor()).space, Color::Space::DeviceRGB);
    EXPECT_EQ(red.colorWithAlphaComponent(0.4).alpha, 0.4);
    EXPECT_EQ(red.colorWithAlphaComponent(0.4).red, 1);

    const Color grey = Color::calibratedWhite(0.25, 0.5);
    EXPECT_EQ(grey.whiteComponent(), 0.25);
    const Color rgb = grey.colorUsingCalibratedRGB();
    EXPECT_EQ(rgb.space, Color::Space::CalibratedRGB);
    EXPECT_EQ(rgb.redComponent(), 0.25);
    EXPECT_EQ(rgb.blueComponent(), 0.25);
    EXPECT_EQ(rgb.alphaComponent(), 0.5);
    // Conversion to white weighs the components instead of averaging them; pure green yields its
    // own weight, 0.587.
    EXPECT_NEAR(Color::greenColor().colorUsingCalibratedWhite().whiteComponent(), 0.587, 1e-9);
    EXPECT_EQ(Color::deviceWhite(0.5).description(), QStringLiteral("deviceWhite 0.5 1"));
    EXPECT_EQ(grey.description(), QStringLiteral("white 0.25 0.5"));

    // Hue runs from 0 to 1, so a third of the circle is green, and brightness 0.5 halves it.
    const Color h = Color::calibratedHSB(1.0 / 3.0, 1, 0.5);
    EXPECT_TRUE(near(h, Color::calibratedRGB(0, 0.5, 0)));
    EXPECT_NEAR(h.hueComponent(), 1.0 / 3.0, 1e-9);
    EXPECT_EQ(h.saturationComponent(), 1);
    EXPECT_EQ(h.brightnessComponent(), 0.5);
    EXPECT_EQ(Color::lightGrayColor().whiteComponent(), 2.0 / 3.0);
    EXPECT_EQ(Color::selectedControlColor().space, Color::Space::DeviceRGB);
}

TEST(ColorTest, ColourBlendModeKeepsTheBackdropsLuminance)
{
    // A grey ramp tinted with the colour blend mode: hue and saturation of red, lightness of the ramp.
    auto img = canvas(20, 10, [] {
        Color::calibratedWhite(0.2).setFill();
        BezierPath::fillRect(Rect(0, 0, 10, 10));
        Color::calibratedWhite(0.8).setFill();
        BezierPath::fillRect(Rect(10, 0, 10, 10));
        // Set only after both greys are down, since they are the backdrop whose lightness the red
        // fill must keep.
        GraphicsContext::currentContext()->setCompositingOperation(CompositingOperation::Color);
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(0, 0, 20, 10));
    });
    const Color dark = at(*img, 5, 5), light = at(*img, 15, 5);
    // The weights the standard colour blend mode uses for luminosity. They add up to 1, so a grey
    // of 0.2 has luminosity 0.2 before and after tinting.
    const auto lum = [](const Color& c) { return 0.3 * c.red + 0.59 * c.green + 0.11 * c.blue; };
    EXPECT_NEAR(lum(dark), 0.2, 0.02);
    EXPECT_NEAR(lum(light), 0.8, 0.02);
    EXPECT_GT(dark.red, dark.green + 0.2);  // reddish
    EXPECT_GT(light.red, light.green + 0.2);
    EXPECT_NEAR(light.green, light.blue, 0.02);
}

TEST(ColorTest, PatternFillTilesFromThePhase)
{
    // A 2 x 2 tile: left column red, right column white.
    QByteArray px;
    // Both rows are the same two RGBA pixels. The length is given explicitly because the row
    // contains zero bytes, where a plain C string would end.
    for (int y = 0; y < 2; ++y)
        px.append("\xff\x00\x00\xff\xff\xff\xff\xff", 8);
    auto tile = Image::imageWithRGBA8(px, 2, 2, 8, Size(2, 2));
    auto draw = [&](double phase) {
        return canvas(10, 10, [&] {
            GraphicsContext* c = GraphicsContext::currentContext();
            c->setPatternPhase(Point(phase, 0));
            c->setFillPatternImage(tile);
            BezierPath::fillRect(Rect(0, 0, 10, 10));
        });
    };
    auto even = draw(0), odd = draw(1);
    // With phase 0 the red column falls on even x. Phase 1 shifts the tiling right by one pixel,
    // so even x shows white, including x = 0, which lies left of the shifted origin and is still
    // covered.
    for (int x : {0, 2, 4, 8}) {
        EXPECT_TRUE(isRed(at(*even, x, 3))) << x;
        EXPECT_TRUE(isWhite(at(*odd, x, 3))) << x;
        EXPECT_TRUE(isWhite(at(*even, x + 1, 3))) << x;
    }
}
