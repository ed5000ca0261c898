/*
 * Checks which picture file a name leads to at scale 1, at scale 2 and once the scale is set to 0.
 * The pictures are written to a temporary directory that the main bundle's resource path points at
 * while the test runs. Path, scale and named images outlive the test, so its last lines reset all
 * three.
 */
#include "Platform/Core/Bundle.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

void writePicture(const QString& path, int w, int h, QRgb colour)
{
    QImage q(w, h, QImage::Format_ARGB32);
    q.fill(colour);
    ASSERT_TRUE(q.save(path, "PNG"));
}

TEST(NamedImageScaleTest, DoubleResolutionPictureOnHighResolutionScreens)
{
    QTemporaryDir dir;
    writePicture(QDir(dir.path()).filePath("Knob.png"), 8, 6, qRgb(255, 0, 0));
    writePicture(QDir(dir.path()).filePath("Knob@2x.png"), 16, 12, qRgb(0, 0, 255));
    writePicture(QDir(dir.path()).filePath("Plain.png"), 5, 5, qRgb(0, 255, 0));
    const QString oldResources = fw::Bundle::mainBundle().resourcePath();
    fw::Bundle::mainBundle().setResourcePath(dir.path());

    fw::Image::setNamedImageScale(1);
    auto low = fw::Image::imageNamed("Knob");
    ASSERT_TRUE(low);
    EXPECT_EQ(low->pixelsWide(), 8);
    EXPECT_EQ(low->size(), fw::Size(8, 6));

    fw::Image::setNamedImageScale(2);  // forgets the shared images
    auto high = fw::Image::imageNamed("Knob");
    ASSERT_TRUE(high);
    EXPECT_NE(high, low);
    EXPECT_EQ(high->pixelsWide(), 16);
    EXPECT_EQ(high->size(), fw::Size(8, 6));  // the plain picture's point size
    // Only the 16 by 12 file is filled with blue, so this proves which file was read, not merely
    // its reported size.
    EXPECT_EQ(high->colorAtPixel(3, 3).blue, 1.0);
    EXPECT_EQ(fw::Image::imageNamed("Knob.png")->pixelsWide(), 16);
    auto plain = fw::Image::imageNamed("Plain");  // without a double picture, the plain one
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixelsWide(), 5);

    fw::Image::setNamedImageScale(0);
    EXPECT_EQ(fw::Image::namedImageScale(), 1.0);  // the offscreen test screen
    fw::Bundle::mainBundle().setResourcePath(oldResources);
    fw::Image::forgetNamedImages();
}

}  // namespace
