// The shared text look of toolbar-like controls.
#include "Classes/Base/ToolbarConfig.h"

#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Shadow.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

TEST(ToolbarConfigTest, ThreeSizesWithOneLightShadow)
{
    struct Case {
        fw::TextAttributes& attributes;
        int points;
        double expansion;
    };
    const Case cases[] = {{ToolbarConfig::textAttributes(), 10, 0},
                          {ToolbarConfig::textAttributes_small(), 8, -0.3},
                          {ToolbarConfig::textAttributes_large(), 12, 0}};
    for (const Case& c : cases) {
        ASSERT_NE(c.attributes.font, nullptr) << c.points;
        EXPECT_EQ(c.attributes.font->pointSize(), c.points);
        EXPECT_DOUBLE_EQ(c.attributes.expansion, c.expansion) << c.points;
        ASSERT_NE(c.attributes.shadow, nullptr) << c.points;
        EXPECT_EQ(c.attributes.shadow->shadowOffset(), fw::Size(0, -1)) << c.points;
        EXPECT_EQ(c.attributes.shadow->shadowColor(), fw::Color::deviceWhite(1.0, 0.4)) << c.points;
    }
}

TEST(ToolbarConfigTest, TheStringIsDrawnCentredOnX)
{
    const QString text = "Floors";
    const double width = fw::StringDrawing::widthWithAttributes(text, ToolbarConfig::textAttributes());
    ASSERT_GT(width, 10);
    for (double x : {40.0, 63.5}) {
        auto image = fw::Image::imageWithSize(fw::Size(120, 20));
        image->setFlipped(true);
        image->lockFocus();
        ToolbarConfig::renderString_atCenterX(text, x);
        image->unlockFocus();
        const QImage pixels = image->qimage().convertToFormat(QImage::Format_ARGB32);
        int minX = pixels.width(), maxX = -1;
        for (int py = 0; py < pixels.height(); ++py)
            for (int px = 0; px < pixels.width(); ++px)
                if (qAlpha(pixels.pixel(px, py)) > 128 && qGray(pixels.pixel(px, py)) < 100) {
                    minX = std::min(minX, px);
                    maxX = std::max(maxX, px);
                }
        ASSERT_GE(maxX, 0) << x;
        EXPECT_NEAR((minX + maxX + 1) / 2.0, x, 2) << x;
        EXPECT_NEAR(maxX + 1 - minX, width, 3) << x;
    }
}

}  // namespace
