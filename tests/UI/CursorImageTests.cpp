#include "Platform/Graphics/Image.h"
#include "Platform/UI/Cursor.h"

#include <QtGui/QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(CursorImageTest, DoubleResolutionImagesKeepTheirPointSize)
{
    auto image = fw::Image::imageWithPixelSize(40, 40, fw::Size(20, 20));
    ASSERT_TRUE(image);
    auto cursor = fw::Cursor::cursorWithImage(image, fw::Point(10, 10));
    EXPECT_EQ(cursor->size(), fw::Size(20, 20));
    EXPECT_EQ(cursor->hotSpot(), fw::Point(10, 10));
    EXPECT_EQ(cursor->image()->size(), fw::Size(20, 20));
    EXPECT_EQ(cursor->image()->pixelsWide(), 40);
    EXPECT_DOUBLE_EQ(cursor->qcursor().pixmap().devicePixelRatio(), 2.0);
    // The hot spot stays inside the picture's points.
    EXPECT_EQ(fw::Cursor::cursorWithImage(image, fw::Point(35, -3))->hotSpot(), fw::Point(19, 0));

    auto plain = fw::Cursor::cursorWithImage(fw::Image::imageWithSize(fw::Size(16, 16)), fw::Point(7, 7));
    EXPECT_EQ(plain->size(), fw::Size(16, 16));
    EXPECT_EQ(fw::Cursor::closedHandCursor()->size(), fw::Size(16, 16));
}

}  // namespace
