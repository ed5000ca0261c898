// Bitmap representations: layouts from decoded pictures, rows as given, stretching.
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <QtGui/QImage>
#include <QtCore/QBuffer>
#include <gtest/gtest.h>

namespace {

// The buffer writes straight into data, so the encoded bytes are there on return. PNG is lossless,
// which lets the tests compare decoded samples exactly.
QByteArray png(const QImage& img)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return data;
}

}  // namespace

TEST(BitmapImageRepTest, DecodedPicturesGetTheLayoutOfTheirContent)
{
    QImage grey(5, 3, QImage::Format_Grayscale8);
    grey.fill(0x40);
    QImage opaque(5, 3, QImage::Format_RGB32);
    opaque.fill(QColor(10, 20, 30));
    QImage translucent(5, 3, QImage::Format_ARGB32);
    translucent.fill(QColor(10, 20, 30, 128));
    struct Case {
        QImage image;
        int bitsPerPixel;
        bool white;
        // The first sample in memory: grey, or red for the colour pictures. It stays 10 in the
        // translucent picture, so colour is stored unmultiplied; multiplied by alpha 128 it would
        // be about 5.
        uchar firstByte;
    } cases[] = {{grey, 8, true, 0x40}, {opaque, 24, false, 10}, {translucent, 32, false, 10}};
    for (const Case& c : cases) {
        auto rep = fw::BitmapImageRep::imageRepWithData(png(c.image));
        ASSERT_TRUE(rep);
        EXPECT_EQ(rep->pixelsWide(), 5);
        EXPECT_EQ(rep->pixelsHigh(), 3);
        EXPECT_EQ(rep->bitsPerPixel(), c.bitsPerPixel);
        // Rows are packed: five 24-bit pixels take 15 bytes, where a QImage scan line would be
        // padded to 16.
        EXPECT_EQ(rep->bytesPerRow(), 5 * c.bitsPerPixel / 8);
        EXPECT_EQ(rep->isWhiteColorSpace(), c.white);
        EXPECT_EQ(rep->bitmapData()[0], c.firstByte);
    }
}

TEST(BitmapImageRepTest, RowsMustCoverTheirSizes)
{
    // Two 32-bit pixels need 8 bytes a row, and three rows need 24. Each refusal below breaks one
    // condition: a byte short, a row too narrow for its pixels, no width.
    EXPECT_TRUE(fw::BitmapImageRep::imageRepWithRows(QByteArray(24, 0), 2, 3, 32, 8, fw::ColorSpace::DeviceRGB));
    EXPECT_FALSE(fw::BitmapImageRep::imageRepWithRows(QByteArray(23, 0), 2, 3, 32, 8, fw::ColorSpace::DeviceRGB));
    EXPECT_FALSE(fw::BitmapImageRep::imageRepWithRows(QByteArray(24, 0), 2, 3, 32, 7, fw::ColorSpace::DeviceRGB));
    EXPECT_FALSE(fw::BitmapImageRep::imageRepWithRows(QByteArray(24, 0), 0, 3, 32, 8, fw::ColorSpace::DeviceRGB));
    EXPECT_FALSE(fw::BitmapImageRep::imageRepWithData(QByteArray("not a picture")));
}

TEST(BitmapImageRepTest, StretchingKeepsTheLayoutAndSpreadsThePicture)
{
    QByteArray rows(2 * 1 * 3, 0);
    rows[0] = char(255);  // left pixel red, right pixel blue
    // Byte 5 is the blue sample of the second pixel: 3 bytes for the first pixel, then offset 2.
    rows[5] = char(255);
    auto rep = fw::BitmapImageRep::imageRepWithRows(rows, 2, 1, 24, 6, fw::ColorSpace::DeviceRGB);
    auto wide = rep->stretchedTo(8, 2);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->bitsPerPixel(), 24);
    EXPECT_EQ(wide->pixelsWide(), 8);
    EXPECT_EQ(wide->bytesPerRow(), 24);
    // The bounds stop short of 255 to leave room for blending between the two source pixels.
    EXPECT_GT(uchar(wide->bitmapData()[0]), 200);       // left end red
    EXPECT_GT(uchar(wide->bitmapData()[7 * 3 + 2]), 200);  // right end blue
    auto image = wide->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelsWide(), 8);
}

TEST(BitmapImageRepTest, FromAnImageThroughItsTIFF)
{
    auto image = fw::Image::imageWithPixelSize(4, 2, fw::Size(4, 2));
    image->setColorAtPixel(fw::Color::calibratedRGB(1, 0, 0, 0.5), 0, 0);
    auto rep = fw::BitmapImageRep::imageRepWithImage(image.get());
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->bitsPerPixel(), 32);
    EXPECT_EQ(rep->bitmapData()[0], 255);
    // Half alpha is 127.5 of 255, so the tolerance accepts rounding either way. The red byte above
    // stays at 255 because it is not scaled by alpha.
    EXPECT_NEAR(rep->bitmapData()[3], 128, 1);
    EXPECT_FALSE(fw::BitmapImageRep::imageRepWithImage(nullptr));
}
