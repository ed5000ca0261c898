#include "GraphicsTestSupport.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace gfxtest;

TEST(PathDrawing, FillLandsInYUpCoordinates)
{
    auto img = canvas(100, 100, [] {
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(10, 10, 20, 30));
    });
    EXPECT_TRUE(isRed(at(*img, 15, 15)));
    EXPECT_TRUE(isRed(at(*img, 29, 39)));
    EXPECT_TRUE(isWhite(at(*img, 31, 15)));
    EXPECT_TRUE(isWhite(at(*img, 15, 41)));
    // y up: the rect sits near the bottom rows of the bitmap.
    EXPECT_TRUE(isRed(img->colorAtPixel(15, 99 - 15)));
    EXPECT_TRUE(isWhite(img->colorAtPixel(15, 15)));
}
