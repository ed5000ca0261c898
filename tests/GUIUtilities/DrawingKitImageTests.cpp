// The drawing kit's bitmaps, images, geometry and gradients.
#include "Classes/GUIUtilities/OVDrawing_CGContextCreationHelper.h"
#include "Classes/GUIUtilities/OVDrawing_CGContextDrawingHelper.h"
#include "Classes/GUIUtilities/OVDrawing_CGContextPathHelper.h"
#include "Classes/GUIUtilities/OVDrawing_GeometryHelper.h"
#include "Classes/GUIUtilities/OVDrawing_ImagesHelper.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtCore/QBuffer>
#include <gtest/gtest.h>
#include <cfloat>

using Images = OVDrawing_ImagesHelper;
using Contexts = OVDrawing_CGContextCreationHelper;
using Geometry = OVDrawing_GeometryHelper;
using fw::Color;
using fw::Point;
using fw::Rect;
using fw::Size;

// A picture whose every pixel tells where it came from: red = column * 6, green = row * 8 (top row 0).
static fw::Ref<fw::Image> codedImage(int w = 40, int h = 30)
{
    // The codes must fit in a byte. At the default size they peak at 39 * 6 = 234 and 29 * 8 =
    // 232; more than 43 columns or 32 rows would wrap and make pixels ambiguous.
    QImage q(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            q.setPixel(x, y, qRgba(x * 6, y * 8, 100, 255));
    return fw::Image::imageWithQImage(q, Size(w, h));
}

// Row 0 is the top row here, whereas the rects passed to drawing calls count y from the bottom.
static QRgb at(const fw::Image& image, int x, int y)
{
    return image.qimage().pixel(x, y);
}

TEST(DrawingKitBitmaps, BitmapsTruncateTheirSizeAndRestoreTheContextBefore)
{
    // The outer image takes focus first, so that there is a current context which the bitmap has
    // to put back.
    auto outer = fw::Image::imageWithSize(Size(4, 4));
    outer->lockFocus();
    fw::GraphicsContext* before = fw::GraphicsContext::currentContext();
    // Fractions are dropped, not rounded: 100.9 by 50.2 gives 100 by 50.
    auto bitmap = Contexts::beginCGContextWithSize(Size(100.9, 50.2));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelsWide(), 100);
    EXPECT_EQ(bitmap->pixelsHigh(), 50);
    EXPECT_EQ(fw::GraphicsContext::currentContext(), bitmap->context());
    fw::Color::redColor().setFill();
    // Bottom rows 0 to 4 are image rows 45 to 49, so the checks below find red at row 49 and
    // nothing at row 0.
    bitmap->context()->fillRect(Rect(0, 0, 10, 5));  // y-up: the bottom rows
    // Releasing also pops the bitmap's context. It has to happen before the outer image gives up
    // its focus, since contexts are stacked.
    auto picture = Contexts::releaseCGContextAndCreateImage(bitmap.get());
    EXPECT_EQ(fw::GraphicsContext::currentContext(), before);
    outer->unlockFocus();
    ASSERT_TRUE(picture);
    EXPECT_EQ(qRed(at(*picture, 0, 49)), 255);
    EXPECT_EQ(qAlpha(at(*picture, 0, 0)), 0);
    EXPECT_FALSE(Contexts::releaseCGContextAndCreateImage(bitmap.get()));  // once only
}

TEST(DrawingKitBitmaps, ABitmapThatCannotBeMadeIsRefusedAndPushesNothing)
{
    fw::LogCapture log;
    const int depth = fw::GraphicsContext::contextStackDepth();
    // Each size fails in its own way: a zero width, a height that truncates to 0, a negative
    // width, a width that is not a number, and a bitmap of 10^12 pixels.
    for (const Size& s : {Size(0, 10), Size(10, 0.5), Size(-5, 5), Size(NAN, 4), Size(1e6, 1e6)}) {
        EXPECT_FALSE(Contexts::beginCGContextWithSize(s)) << fw::stringFromSize(s).toStdString();
        EXPECT_EQ(fw::GraphicsContext::contextStackDepth(), depth);
    }
    // One message for each of the five sizes. The count is taken before the two image calls below,
    // so whatever they log plays no part in it.
    EXPECT_EQ(log.count("beginCGContextWithSize - cannot make a bitmap"), 5);
    EXPECT_FALSE(Images::createScaledImageRefFromImageRef(codedImage().get(), Size(0, 10)));
    EXPECT_FALSE(Images::createSubImageFromImage(codedImage().get(), Rect(0, 0, 0, 0)));
}

TEST(DrawingKitImages, OrientationsMovePixelsAsTheTagSays)
{
    auto src = codedImage();
    // Tag 1 and tags outside 1 to 8 hand back the very same object, not a copy, hence the
    // comparison of pointers.
    EXPECT_EQ(Images::applyEXIFOrientation(1, src).get(), src.get());
    EXPECT_EQ(Images::applyEXIFOrientation(0, src).get(), src.get());
    EXPECT_EQ(Images::applyEXIFOrientation(9, src).get(), src.get());

    // Where the source's top-left pixel (0, 0) lands, and the new size.
    struct Case {
        int tag;
        int w, h;
        int x, y;
    };
    // Tag 3 is a half turn, so (0, 0) goes to the opposite corner (39, 29). Tags 5 to 8 swap the
    // axes, which turns 40 by 30 into 30 by 40.
    const Case cases[] = {{2, 40, 30, 39, 0}, {3, 40, 30, 39, 29}, {4, 40, 30, 0, 29}, {5, 30, 40, 0, 0},
                          {6, 30, 40, 29, 0}, {7, 30, 40, 29, 39}, {8, 30, 40, 0, 39}};
    for (const Case& c : cases) {
        auto out = Images::applyEXIFOrientation(c.tag, src);
        ASSERT_TRUE(out) << c.tag;
        EXPECT_EQ(out->pixelsWide(), c.w) << c.tag;
        EXPECT_EQ(out->pixelsHigh(), c.h) << c.tag;
        // Red 0 occurs only in source column 0 and green 0 only in source row 0. Both together
        // identify the source's top-left pixel.
        EXPECT_EQ(qRed(at(*out, c.x, c.y)), 0) << c.tag;
        EXPECT_EQ(qGreen(at(*out, c.x, c.y)), 0) << c.tag;
    }
    // 6: the top row is the source's left column read from bottom to top.
    auto six = Images::applyEXIFOrientation(6, src);
    // At x = 0 green is 29 * 8 = 232, the source's bottom row, and it falls to 0 at x = 29.
    // Checking the whole row proves the direction of the turn, not just where one corner went.
    for (int x = 0; x < 30; ++x) {
        EXPECT_EQ(qRed(at(*six, x, 0)), 0);
        EXPECT_EQ(qGreen(at(*six, x, 0)), (29 - x) * 8);
    }
}

TEST(DrawingKitImages, PNGKeepsOrientedPixelsAndItsResolution)
{
    auto src = codedImage();
    for (int dpi : {72, 144}) {
        // The call without a resolution must write 72 dpi, so that case leaves the argument out.
        const QByteArray png = dpi == 72 ? Images::pngDataFromCGImageRef(src.get()) : Images::pngDataFromCGImageRef(src.get(), dpi);
        QBuffer buffer;
        buffer.setData(png);
        // Qt's own reader looks at the resolution, so the check does not rely on the helper that
        // decodes the image below.
        QImageReader reader(&buffer, "png");
        const QImage read = reader.read();
        // PNG stores whole pixels per metre. 72 dpi is 2834.6, kept as 2835, which reads back as
        // about 72.01, so an exact comparison would fail.
        EXPECT_NEAR(read.dotsPerMeterX() * 0.0254, dpi, 0.5);
        EXPECT_NEAR(read.dotsPerMeterY() * 0.0254, dpi, 0.5);
        auto back = Images::createImageRefFromPNGData(png);
        ASSERT_TRUE(back);
        // PNG is lossless, so every byte has to match, not just the size.
        EXPECT_EQ(back->bitmapDataRGBA8(), src->bitmapDataRGBA8());
    }
    // An oriented copy keeps its orientation through PNG.
    auto turned = Images::applyEXIFOrientation(8, src);
    auto again = Images::createImageRefFromData(Images::pngDataFromCGImageRef(turned.get()));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelsWide(), 30);
    EXPECT_EQ(again->bitmapDataRGBA8(), turned->bitmapDataRGBA8());
    // JPEG decodes to the same size; PNG data is no JPEG.
    const QByteArray jpeg = Images::jpegDataFromCGImageRef(src.get());
    auto fromJpeg = Images::createImageRefFromJPGData(jpeg);
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(fromJpeg->pixelsWide(), 40);
    EXPECT_FALSE(Images::createImageRefFromJPGData(Images::pngDataFromCGImageRef(src.get())));
    EXPECT_FALSE(Images::createImageRefFromData(QByteArray("not an image")));
}

TEST(DrawingKitImages, FilesDecodeOnlyUnderTheirExactExtension)
{
    QTemporaryDir dir;
    const QByteArray png = Images::pngDataFromCGImageRef(codedImage().get());
    const QByteArray jpeg = Images::jpegDataFromCGImageRef(codedImage().get());
    struct Case {
        const char* name;
        const QByteArray* data;
        bool decodes;
    };
    // The extension is matched by case and picks the decoder: valid JPEG data is refused as
    // "c.JPG" and "d.jpeg". The content must fit as well, so JPEG data named "f.png" fails.
    const Case cases[] = {{"a.png", &png, true},   {"b.jpg", &jpeg, true},  {"c.JPG", &jpeg, false},
                          {"d.jpeg", &jpeg, false}, {"e.PNG", &png, false}, {"f.png", &jpeg, false}};
    for (const Case& c : cases) {
        QFile f(dir.filePath(QLatin1String(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*c.data);
        // Closing flushes the data to disk before the helper opens the file by its name.
        f.close();
        EXPECT_EQ(bool(Images::createImageRefFromFile(f.fileName())), c.decodes) << c.name;
    }
    // A null path, a file that does not exist and a name that is nothing but an extension each
    // give no image.
    EXPECT_FALSE(Images::createImageRefFromFile(QString()));
    EXPECT_FALSE(Images::createImageRefFromFile(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(Images::createImageRefFromFile(dir.path() + QStringLiteral("/.png")));
}

TEST(DrawingKitImages, ScaledCroppedAndFilledCopies)
{
    auto src = codedImage();
    // Scaling rounds its size: 10.4 and 9.6 both become 10. Making a bitmap directly would
    // truncate 9.6 to 9.
    auto scaled = Images::createScaledImageRefFromImageRef(src.get(), Size(10.4, 9.6));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->pixelsWide(), 10);
    EXPECT_EQ(scaled->pixelsHigh(), 10);

    // The rect is in pixels from the lower left: (2, 3) is column 2, row 26 from the top.
    auto sub = Images::createSubImageFromImage(src.get(), Rect(2, 3, 5, 4));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->pixelsWide(), 5);
    EXPECT_EQ(sub->pixelsHigh(), 4);
    // The crop's lowest row is 29 - 3 = 26 in the source and row 3 of the 4 in the copy. The codes
    // there are 2 * 6 = 12 and 26 * 8 = 208.
    EXPECT_EQ(qRed(at(*sub, 0, 3)), 2 * 6);
    EXPECT_EQ(qGreen(at(*sub, 0, 3)), 26 * 8);

    // A shape with a hole: the fill takes the colour where the shape has coverage, with its alpha.
    QImage q(8, 8, QImage::Format_ARGB32);
    q.fill(qRgba(10, 200, 30, 255));
    // One transparent pixel shows whether each operation leaves uncovered places alone.
    q.setPixel(0, 0, qRgba(0, 0, 0, 0));
    auto shape = fw::Image::imageWithQImage(q, Size(8, 8));
    // The fill ignores the shape's own colour: green 200 gives way completely to pure blue.
    auto filled = Images::createColorFilledImage(shape.get(), Color::calibratedRGB(0, 0, 1));
    EXPECT_EQ(filled->colorAtPixel(3, 3).qcolor().rgba(), qRgba(0, 0, 255, 255));
    EXPECT_EQ(filled->colorAtPixel(0, 0).alpha, 0);
    // Blending is checked only by order, red above green, although the source has green 200
    // against red 10.
    auto blended = Images::createColorBlendedImage(shape.get(), Color::calibratedRGB(1, 0, 0));
    const Color b = blended->colorAtPixel(3, 3);
    EXPECT_GT(b.red, b.green);  // the colour's hue
    EXPECT_EQ(blended->colorAtPixel(0, 0).alpha, 0);  // inside the shape only
    // Tinting has to remove the source's strong green, 200 / 255 = 0.78, almost entirely while
    // some red remains.
    auto tinted = Images::createColorizedImage(shape.get(), Color::calibratedRGB(1, 0, 0));
    const Color t = tinted->colorAtPixel(3, 3);
    EXPECT_GT(t.red, 0.3);
    EXPECT_LT(t.green, 0.05);
    // A hue shift of pi is half the colour circle, which takes a green towards magenta. Red and
    // blue together must then outweigh green.
    auto hue = Images::createColorHueAdjustImage(shape.get(), float(M_PI));
    EXPECT_GT(hue->colorAtPixel(3, 3).red + hue->colorAtPixel(3, 3).blue, hue->colorAtPixel(3, 3).green);
}

TEST(DrawingKitImages, FlippedDrawingCopiesOrComposites)
{
    auto dest = fw::Image::imageWithSize(Size(4, 4));
    QImage half(4, 4, QImage::Format_ARGB32);
    half.fill(qRgba(0, 0, 255, 128));
    auto pic = fw::Image::imageWithQImage(half, Size(4, 4));
    for (int mode : {0, 1}) {
        // Each mode starts from opaque red again; otherwise the second would draw over the result
        // of the first.
        dest->mutableQImage().fill(qRgba(255, 0, 0, 255));
        dest->lockFocus();
        Images::drawPlattformImage(pic.get(), Rect(0, 0, 4, 4), mode);
        dest->unlockFocus();
        const Color c = dest->colorAtPixel(1, 1);
        // Mode 0 leaves the source's own alpha, 128 / 255 = 0.5, and no red. Mode 1 lets 1 - 0.5
        // of the red show through, so red is near 0.5 and alpha stays 1.
        if (mode == 0) {
            EXPECT_NEAR(c.alpha, 128 / 255.0, 0.01);  // copy replaces
            EXPECT_NEAR(c.red, 0, 0.01);
        } else {
            EXPECT_NEAR(c.alpha, 1, 0.01);  // over the red
            EXPECT_GT(c.red, 0.4);
        }
    }
    // The stored form must bring back the half-transparent pixels unchanged, and data that is no
    // image must give null.
    const QByteArray stored = Images::dataForPreferencesFromPlatformImage(pic.get());
    auto back = Images::platformImageFromDataFromPreferences(stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bitmapDataRGBA8(), pic->bitmapDataRGBA8());
    EXPECT_FALSE(Images::platformImageFromDataFromPreferences(QByteArray("junk")));
}

TEST(DrawingKitGeometry, SinglePrecisionHelpers)
{
    // The expected values for (0, 1) and (0, -1) differ from pi / 2 by about 1e-6. EXPECT_FLOAT_EQ
    // allows four float steps, here 4.8e-7, so a plain atan2 in place of the helper's arithmetic
    // would fail.
    EXPECT_FLOAT_EQ(Geometry::angleOfRay(Point(0, 1)), 1.5707973f);
    EXPECT_FLOAT_EQ(Geometry::angleOfRay(Point(-1, 0)), float(M_PI));
    // A ray without length still has a defined answer, the same pi as the negative x axis.
    EXPECT_FLOAT_EQ(Geometry::angleOfRay(Point(0, 0)), float(M_PI));
    EXPECT_FLOAT_EQ(Geometry::angleOfRay(Point(0, -1)), -1.5707974f);
    // A segment whose ends coincide gives FLT_MAX, so it never wins a search for the nearest one.
    EXPECT_EQ(Geometry::distanceOfPoint(Point(3, 3), Point(1, 1), Point(1, 1)), FLT_MAX);
    // The distance is to the segment and not to the endless line. From (13, 4) the nearest point
    // is the end (10, 0), giving sqrt(9 + 16) = 5, while (5, 4) projects inside and gives 4.
    EXPECT_FLOAT_EQ(Geometry::distanceOfPoint(Point(13, 4), Point(0, 0), Point(10, 0)), 5);
    EXPECT_FLOAT_EQ(Geometry::distanceOfPoint(Point(5, 4), Point(0, 0), Point(10, 0)), 4);
    EXPECT_EQ(Geometry::intersectLineStartPoint(Point(0, 0), Point(2, 2), Point(0, 2), Point(2, 0)), Point(1, 1));
    // The second line ends at (0.5, 1.5), before the crossing at (1, 1), so the segments do not
    // meet. This case and the parallel one below both give (0, 0), which is also where the first
    // line starts.
    EXPECT_EQ(Geometry::intersectLineStartPoint(Point(0, 0), Point(2, 2), Point(0, 2), Point(0.5, 1.5)), Point(0, 0));
    EXPECT_EQ(Geometry::intersectLineStartPoint(Point(0, 0), Point(2, 0), Point(0, 1), Point(2, 1)), Point(0, 0));
    // The angle is in degrees, and positive angles turn from the x axis towards the y axis.
    const Point r = Geometry::rotatePoint(Point(1, 0), Point(0, 0), 90);
    EXPECT_NEAR(r.x, 0, 1e-12);
    EXPECT_NEAR(r.y, 1, 1e-12);
    // 400 by 100 shrinks by 200 / 400 to 200 by 50 and is centred at (200 - 50) / 2 = 75. A size
    // that already fits is centred but not enlarged.
    EXPECT_EQ(Geometry::fittedRectInBounds(Rect(0, 0, 200, 200), Size(400, 100)), Rect(0, 75, 200, 50));
    EXPECT_EQ(Geometry::fittedRectInBounds(Rect(0, 0, 200, 200), Size(50, 50)), Rect(75, 75, 50, 50));
    // Proportional scaling does enlarge. The smaller of 200 / 50 and 100 / 50 wins, so 50 by 50
    // doubles to 100 by 100, and in the rect below it is centred at x = 50.
    EXPECT_EQ(Geometry::proportionallyScaleSize(Size(50, 50), Size(200, 100)), Size(100, 100));
    EXPECT_EQ(Geometry::scaledRectInBounds(Rect(0, 0, 200, 100), Size(50, 50)), Rect(50, 0, 100, 100));
    // The width is -10000 - (-20000) = 10000, because the search for the right edge begins at
    // -10000. With no points at all, the starting values themselves show through, as the next
    // checks pin down.
    EXPECT_EQ(Geometry::boundsOfPoints({Point(-20000, 5)}), Rect(-20000, 5, 10000, 0));
    const Rect empty = Geometry::boundsOfPoints({});
    EXPECT_EQ(empty.origin.x, 3.4028234663852886e38);
    EXPECT_EQ(empty.size.width, -10000 - 3.4028234663852886e38);
    // Each coordinate is clamped on its own: 15 to 10 and -3 to 0. A point inside is its own
    // answer and is not moved to an edge.
    EXPECT_EQ(Geometry::findNearestPointOnRectangle(Rect(0, 0, 10, 10), Point(15, -3)), Point(10, 0));
    EXPECT_EQ(Geometry::findNearestPointOnRectangle(Rect(0, 0, 10, 10), Point(4, 5)), Point(4, 5));
    // Halves round away from zero, for the origin and the size alike: 0.5 to 1, -2.5 to -3, 3.5 to
    // 4.
    EXPECT_EQ(Geometry::roundRect(Rect(0.5, 1.49, -2.5, 3.5)), Rect(1, 1, -3, 4));
    // The zero vector stays zero instead of being divided by its length of 0.
    EXPECT_EQ(Geometry::normalize(Point()), Point());
    // (x, y) becomes (y, -x), a clockwise quarter turn when y points up.
    EXPECT_EQ(Geometry::flipBy90Degrees(Point(1, 2)), Point(2, -1));
    {
        fw::LogCapture log;
        EXPECT_EQ(Geometry::nearestPointInArray({}, Point(1, 1)), Point());
        EXPECT_TRUE(log.contains("No Points for distance measuring specified!"));
    }
    // The squared distances are 25, 25 and 2, so the last point wins even though it comes after
    // the others.
    EXPECT_EQ(Geometry::nearestPointInArray({Point(5, 0), Point(0, 5), Point(1, 1)}, Point(0, 0)), Point(1, 1));
    EXPECT_EQ(Geometry::rectFromString(Geometry::stringFromRect(Rect(1, 2, 3, 4))), Rect(1, 2, 3, 4));
}

TEST(DrawingKitGradients, StopsMustPairAndColoursRunFromStartToEnd)
{
    auto bitmap = Contexts::beginCGContextWithSize(Size(100, 10));
    ASSERT_TRUE(bitmap);
    {
        fw::LogCapture log;
        // Two colours with three locations are refused with one message. The transparent pixel at
        // x = 5 checked further down shows that this call, whose gradient would have covered it,
        // painted nothing there.
        OVDrawing_CGContextDrawingHelper::drawGradientFromPoint(Point(0, 0), Point(100, 0),
                                                                {Color::redColor(), Color::blueColor()}, {0, 0.5f, 1},
                                                                bitmap->context());
        EXPECT_EQ(log.count("Different Count of Colors and Locations passed to gradient"), 1);
    }
    // The gradient starts at 20 and ends at 80, inside the bitmap, so that the columns outside it
    // can be checked too.
    OVDrawing_CGContextDrawingHelper::drawGradientFromPoint(Point(20, 0), Point(80, 0), Color::redColor(),
                                                            Color::blueColor(), bitmap->context());
    auto picture = Contexts::releaseCGContextAndCreateImage(bitmap.get());
    EXPECT_EQ(picture->colorAtPixel(5, 5).alpha, 0);  // not extended before the start
    // Columns 21 and 79 lie just inside the two ends, where each colour is still almost pure.
    EXPECT_GT(picture->colorAtPixel(21, 5).red, 0.9);
    EXPECT_GT(picture->colorAtPixel(79, 5).blue, 0.9);

    std::vector<Color> colors;
    std::vector<float> locations;
    OVDrawing_CGContextDrawingHelper::glossyStops(Color::calibratedRGB(0.5, 0.5, 0.5), 1, true, &colors, &locations);
    // The middle stops are only 0.002 apart, which makes a nearly hard edge halfway along the
    // gradient.
    EXPECT_EQ(locations, (std::vector<float>{0, 0.499f, 0.501f, 1}));
    EXPECT_NEAR(colors[0].red, 0.6, 1e-6);
    EXPECT_NEAR(colors[2].red, 0.45, 1e-6);
    // The last stop is no longer grey although the base colour is: red is 0.75 and blue 0.6.
    EXPECT_NEAR(colors[3].red, 0.75, 1e-6);
    EXPECT_NEAR(colors[3].blue, 0.6, 1e-6);
}

TEST(DrawingKitPaths, RoundRectReplacesThePathAndStaysInsideTheRect)
{
    // The path starts with a far-off rect. Were it kept, the bounds would stretch to 501 instead
    // of ending at 110 and 70.
    auto path = fw::BezierPath::bezierPathWithRect(Rect(500, 500, 1, 1));
    OVDrawing_CGContextPathHelper::appendRoundRectPathInCGContext(*path, Rect(10, 20, 100, 50), 8);
    const Rect b = path->bounds();
    EXPECT_NEAR(b.origin.x, 10, 1e-9);
    EXPECT_NEAR(b.origin.y, 20, 1e-9);
    EXPECT_NEAR(b.size.width, 100, 1e-9);
    EXPECT_NEAR(b.size.height, 50, 1e-9);
    EXPECT_TRUE(path->containsPoint(Point(60, 45)));
    // Half a point in from the corner lies well within the part that a radius of 8 cuts away.
    EXPECT_FALSE(path->containsPoint(Point(10.5, 20.5)));  // the corner is cut
}
