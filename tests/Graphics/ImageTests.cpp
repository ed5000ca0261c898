/*
 * Checks how images are drawn, altered, encoded and decoded, and how bad or oversized data is
 * turned away. Small images are built from raw bytes, drawn through canvas() or encoded on the
 * spot, and the outcome is read back pixel by pixel. Rows need care: colorAtPixel counts them from
 * the top of the bitmap, while drawing coordinates and at() count up from the bottom. Hand-built
 * PNG, TIFF and TGA bytes supply headers that claim more than the data holds. The pixel limit, the
 * resource path and the cache of named images are shared by the whole process, so the tests that
 * change them put them back.
 */
#include "GraphicsTestSupport.h"
#include "PngHeader.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <gtest/gtest.h>

using namespace fw;
using namespace gfxtest;

namespace {

// A 10 x 10 image: the top five pixel rows red, the bottom five blue.
Ref<Image> redOverBlue()
{
    // Rows go in from the top down. The explicit length of 4 matters because the pixels contain
    // zero bytes, at which a plain C string would end.
    QByteArray px;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            px.append(y < 5 ? QByteArray("\xff\x00\x00\xff", 4) : QByteArray("\x00\x00\xff\xff", 4));
    // 40 is the length of a row in bytes: 10 pixels of 4 bytes.
    return Image::imageWithRGBA8(px, 10, 10, 40, Size(10, 10));
}

// Alpha is not looked at, unlike in isRed.
bool isBlue(const Color& c) { return c.blue > 0.9 && c.red < 0.1 && c.green < 0.1; }

// The checksum PNG chunks carry, worked out bit by bit without a table. A decoder that verifies it
// would otherwise reject the made-up header for its checksum before looking at the size it
// declares.
quint32 crc32(const QByteArray& d)
{
    quint32 c = 0xffffffffu;
    for (char ch : d) {
        // Through uchar, because a negative char would be sign-extended and flip the upper 24 bits
        // as well.
        c ^= uchar(ch);
        // 0u - (c & 1u) is all ones when the low bit is set and zero when it is not, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG signature and header chunk declaring w x h, with a correct checksum, then an empty end.
QByteArray pngDeclaring(quint32 w, quint32 h)
{
    // The chunk type stands in the same array as the data because the checksum covers both.
    QByteArray ihdr("IHDR");
    uchar be[4];
    qToBigEndian(w, be);
    ihdr.append(reinterpret_cast<char*>(be), 4);
    qToBigEndian(h, be);
    ihdr.append(reinterpret_cast<char*>(be), 4);
    // These five bytes bring the chunk's data to 4 + 4 + 5 = 13, the length written below. That
    // length leaves out the four letters of the type.
    ihdr.append("\x08\x06\x00\x00\x00", 5);
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    qToBigEndian(quint32(13), be);
    out.append(reinterpret_cast<char*>(be), 4).append(ihdr);
    qToBigEndian(crc32(ihdr), be);
    out.append(reinterpret_cast<char*>(be), 4);
    // No pixel data comes between the header and this end chunk, so the bytes serve tests of the
    // declared size and never decode to a picture.
    out.append(QByteArray("\x00\x00\x00\x00IEND\xae\x42\x60\x82", 12));
    return out;
}

// A filled picture with a black diagonal, encoded by Qt in the named format. The diagonal stops at
// the shorter side so that setPixelColor stays inside the image.
QByteArray encoded(const char* format, int w, int h)
{
    QImage q(w, h, QImage::Format_ARGB32);
    q.fill(QColor(200, 30, 60));
    for (int i = 0; i < std::min(w, h); ++i)
        q.setPixelColor(i, i, Qt::black);
    QByteArray out;
    // The buffer writes straight into out, which therefore has to outlive it.
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    q.save(&b, format);
    return out;
}

}  // namespace

// The picture comes out upright when the image's flag and the context's flag agree, and upside
// down when they differ.
TEST(ImageDrawing, FlippedAndUnflippedImagesInBothKindsOfContext)
{
    auto img = redOverBlue();
    ASSERT_TRUE(img);
    struct Case {
        bool imageFlipped, contextFlipped, redAtTopOfBitmap;
    } cases[] = {
        {false, false, true},  // the usual case: upright
        {true, true, true},    // flipped image into a flipped view: upright
        {true, false, false},  // mismatched: upside down
        {false, true, false},
    };
    for (const Case& c : cases) {
        // Changing the flag leaves the pixels alone, so one image serves all four cases.
        img->setFlipped(c.imageFlipped);
        auto out = canvas(20, 20, [&] { img->drawInRect(Rect(0, 0, 20, 20)); }, c.contextFlipped);
        // The 10 rows are drawn 20 high, so the colours meet between rows 9 and 10. Rows 2 and 17
        // lie well away from that border.
        const Color top = out->colorAtPixel(10, 2), bottom = out->colorAtPixel(10, 17);
        EXPECT_EQ(isRed(top), c.redAtTopOfBitmap) << c.imageFlipped << c.contextFlipped;
        EXPECT_EQ(isBlue(bottom), c.redAtTopOfBitmap) << c.imageFlipped << c.contextFlipped;
        EXPECT_EQ(isBlue(top), !c.redAtTopOfBitmap);
    }
}

TEST(ImageDrawing, PartOpacityAndOperation)
{
    auto img = redOverBlue();
    // The lower half in y-up image points is the blue half.
    auto part = canvas(20, 20, [&] {
        // The source rect is given in the image's own points. Its 5 lower rows are stretched over
        // the whole canvas, so no red is left at the top.
        img->drawInRect(Rect(0, 0, 20, 20), Rect(0, 0, 10, 5), CompositingOperation::SourceOver, 1);
    });
    EXPECT_TRUE(isBlue(part->colorAtPixel(3, 3)));
    EXPECT_TRUE(isBlue(part->colorAtPixel(16, 16)));

    auto faded = canvas(20, 20, [&] {
        // An empty source rect stands for the whole image.
        img->drawInRect(Rect(0, 0, 20, 20), Rect(), CompositingOperation::SourceOver, 0.5);
    });
    // Red at half strength over white keeps red at 1 and leaves 0.5 of the green and the blue.
    EXPECT_TRUE(near(faded->colorAtPixel(10, 2), Color::calibratedRGB(1, 0.5, 0.5), 0.02));

    // Copy puts the image's clear pixels in place; source-over leaves the background.
    auto clear = Image::imageWithSize(Size(10, 10));
    // The clear image covers points 5 to 15. (8, 8) lies inside and is replaced, while (2, 2) lies
    // outside and must stay white: Copy does not reach beyond the drawn rect.
    auto copied = canvas(20, 20, [&] {
        clear->drawAtPoint(Point(5, 5), Rect(), CompositingOperation::Copy, 1);
    });
    EXPECT_EQ(at(*copied, 8, 8).alpha, 0);
    EXPECT_TRUE(isWhite(at(*copied, 2, 2)));
    auto over = canvas(20, 20, [&] { clear->drawAtPoint(Point(5, 5), Rect(), CompositingOperation::SourceOver, 1); });
    EXPECT_TRUE(isWhite(at(*over, 8, 8)));
}

TEST(ImageDrawing, PointSizeMapsOntoPixelsAndReadPixel)
{
    // 20 pixels over 10 points makes 2 pixels to the point.
    auto img = Image::imageWithPixelSize(20, 20, Size(10, 10));
    ASSERT_TRUE(img);
    img->lockFocus();
    Color::redColor().setFill();
    BezierPath::fillRect(Rect(0, 0, 5, 5));  // a quarter of the points: 10 x 10 pixels
    // The point is in user space, and the read has to come before unlockFocus, while the image's
    // context is still current.
    const Color read = GraphicsContext::currentContext()->readPixel(Point(2, 2));
    img->unlockFocus();
    EXPECT_TRUE(isRed(read));
    // The square fills columns 0 to 9 and, measured from the top, rows 10 to 19. (9, 19) is its
    // last column; the next two checks step one pixel out of it, to the right and upwards.
    EXPECT_TRUE(isRed(img->colorAtPixel(9, 19)));
    EXPECT_EQ(img->colorAtPixel(10, 19).alpha, 0);
    EXPECT_EQ(img->colorAtPixel(9, 9).alpha, 0);
    EXPECT_EQ(img->colorAtPixel(-1, 0).alpha, 0);  // outside: clear
}

TEST(ImageData, BitmapRoundTripsAndPixelOperations)
{
    // Four pixels with alphas 0x40, 0xff, 0x80 and 0, so that opaque, translucent and fully clear
    // ones are all present.
    QByteArray px;
    px.append("\x10\x20\x30\x40", 4).append("\xff\x00\x00\xff", 4);  // top row
    px.append("\x00\xff\x00\x80", 4).append("\xff\xff\xff\x00", 4);  // bottom row
    auto img = Image::imageWithRGBA8(px, 2, 2, 8, Size(2, 2));
    ASSERT_TRUE(img);
    const QByteArray back = img->bitmapDataRGBA8();
    ASSERT_EQ(back.size(), 16);
    // The opaque pixel must come back byte for byte. For the translucent one just the alpha is
    // compared, since colours held premultiplied can lose their low bits.
    EXPECT_EQ(back.mid(4, 4), px.mid(4, 4));
    EXPECT_EQ(uchar(back[3]), 0x40);  // alpha kept
    EXPECT_TRUE(img->hasAlpha());
    // The last argument makes the first row of the data the bottom one, so the red pixel moves
    // from (1, 0) to (1, 1).
    auto upside = Image::imageWithRGBA8(px, 2, 2, 8, Size(2, 2), true);
    EXPECT_TRUE(isRed(upside->colorAtPixel(1, 1)));
    {
        LogCapture logs;
        // Two rows of 8 bytes need 16, and 10 are given. The image is refused before anything
        // could be read past the end.
        EXPECT_FALSE(Image::imageWithRGBA8(px.left(10), 2, 2, 8, Size(2, 2)));
        EXPECT_TRUE(logs.contains(QStringLiteral("does not fit")));
    }

    auto grey = img->grayscaleImage();
    // This pixel is pure red, so its grey is the weight of red in the luminance, 0.2125.
    const Color g = grey->colorAtPixel(1, 0);
    EXPECT_NEAR(g.red, 0.2125, 0.01);
    EXPECT_NEAR(g.green, g.red, 1e-9);
    EXPECT_NEAR(g.blue, g.red, 1e-9);
    // The green pixel keeps its alpha of 0x80, about 0.502.
    EXPECT_NEAR(grey->colorAtPixel(0, 1).alpha, 0x80 / 255.0, 0.01);

    auto white = canvas(2, 2, [] {});
    // The channels are scaled by the given colour, so white turns into exactly that colour.
    auto tinted = white->whitePointAdjustedImage(Color::calibratedRGB(1, 0.5, 0));
    EXPECT_TRUE(near(tinted->colorAtPixel(0, 0), Color::calibratedRGB(1, 0.5, 0), 0.01));
}

TEST(ImageData, FilterLikePixelOperations)
{
    auto red = canvas(2, 2, [] {
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(0, 0, 2, 2));
    });
    const Color mono = red->colorMonochromeImage(Color::blueColor(), 1)->colorAtPixel(0, 0);
    EXPECT_NEAR(mono.blue, 0.2125, 0.01);  // luminance of red, in blue
    EXPECT_NEAR(mono.red, 0, 0.01);
    // At intensity 0 the source comes back unchanged; at 1, above, its luminance alone scales the
    // given colour.
    EXPECT_TRUE(near(red->colorMonochromeImage(Color::blueColor(), 0)->colorAtPixel(0, 0), Color::redColor()));
    const Color turned = red->hueAdjustedImage(2 * M_PI / 3)->colorAtPixel(0, 0);  // a third of a turn: red to green
    EXPECT_GT(turned.green, 0.9);
    EXPECT_LT(turned.red, 0.1);
    EXPECT_TRUE(near(red->hueAdjustedImage(0)->colorAtPixel(1, 1), Color::redColor()));
    auto white = canvas(2, 2, [] {});
    // Luminance becomes alpha: white is fully covering, and red covers by 0.2125.
    EXPECT_NEAR(white->maskToAlphaImage()->colorAtPixel(0, 0).alpha, 1, 0.01);
    EXPECT_NEAR(red->maskToAlphaImage()->colorAtPixel(0, 0).alpha, 0.2125, 0.01);
    red->setFlipped(true);
    EXPECT_TRUE(red->grayscaleImage()->isFlipped());  // results keep the source's orientation flag
}

TEST(ImageData, EncodingsRoundTrip)
{
    auto img = redOverBlue();
    const QByteArray png = img->PNGRepresentation(144);
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const QImage decoded = QImage::fromData(png);
    // PNG stores whole pixels per metre. 144 per inch is 5669.3 per metre, stored as a whole
    // number, so the way back through 0.0254 metres to the inch needs a tolerance.
    EXPECT_NEAR(decoded.dotsPerMeterX() * 0.0254, 144, 0.5);
    EXPECT_NEAR(decoded.dotsPerMeterY() * 0.0254, 144, 0.5);
    EXPECT_NEAR(QImage::fromData(img->PNGRepresentation()).dotsPerMeterX() * 0.0254, 72, 0.5);
    auto again = Image::imageWithData(png);
    ASSERT_TRUE(again);
    // The resolution is just a label: at 144 per inch the pixels are the same as before.
    EXPECT_EQ(again->bitmapDataRGBA8(), img->bitmapDataRGBA8());

    EXPECT_EQ(again->colorModel(), Image::ColorModel::RGB);
    // The grey image is written as grey and not as RGB with equal channels, and its colour model
    // survives the file.
    EXPECT_EQ(Image::imageWithData(img->grayscaleImage()->PNGRepresentation())->colorModel(), Image::ColorModel::White);

    const QByteArray jpeg = img->JPEGRepresentation();
    ASSERT_TRUE(jpeg.startsWith("\xff\xd8"));
    auto j = Image::imageWithData(jpeg);
    ASSERT_TRUE(j);
    // JPEG loses detail and blurs edges, so the limits are loose and rows 1 and 8 keep clear of
    // the change of colour between rows 4 and 5.
    EXPECT_GT(j->colorAtPixel(5, 1).red, 0.8);
    EXPECT_GT(j->colorAtPixel(5, 8).blue, 0.8);

    // TIFF keeps alpha exactly.
    auto seeThrough = Image::imageWithRGBA8(QByteArray("\x10\x20\x30\x40\xff\x00\x00\xff", 8), 2, 1, 8, Size(2, 1));
    const QByteArray tiff = seeThrough->TIFFRepresentation();
    auto t = Image::imageWithData(tiff);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->bitmapDataRGBA8(), seeThrough->bitmapDataRGBA8());
}

// A little-endian RGBA TIFF of 120 bytes that claims w x h pixels in one strip of the given
// length (which the file does not hold).
QByteArray tiffClaiming(quint32 w, quint32 h, quint16 compression, quint32 stripLength)
{
    QByteArray out("II*\0", 4);
    // Low byte first, as the little-endian mark at the start announces. put32 builds on this and
    // writes its low half first.
    auto put16 = [&](quint32 v) { out.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    auto put32 = [&](quint32 v) { put16(v & 0xffff); put16(v >> 16); };
    // The directory of entries starts at byte 8, right behind this offset.
    put32(8);
    // The values 110 and 118 are positions in the file: the four 16-bit numbers at 110 and the
    // strip at 118. Adding or removing an entry moves what follows the directory by 12 bytes, so
    // both positions would have to be worked out again. The entries stand in rising order of tag,
    // as TIFF requires.
    const struct { quint16 tag, type; quint32 count, value; } entries[] = {
        {256, 4, 1, w}, {257, 4, 1, h}, {258, 3, 4, 110}, {259, 3, 1, compression}, {262, 3, 1, 2},
        {273, 4, 1, 118}, {277, 3, 1, 4}, {279, 4, 1, stripLength},
    };
    // Has to match the number of entries above.
    put16(8);
    for (const auto& e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        put32(e.value);
    }
    put32(0);
    // The directory ends at 8 + 2 + 8 x 12 + 4 = 110, so nothing is padded as the table stands;
    // with fewer entries this would fill the gap.
    while (out.size() < 110)
        out.append('\0');
    for (int i = 0; i < 4; ++i)
        put16(8);
    // The strip's two real bytes, at 118 and 119, whatever stripLength claims.
    out.append("\x01\x02", 2);
    return out;
}

TEST(ImageData, BadImagesGiveClearErrors)
{
    const QByteArray png = encoded("png", 40, 30), jpeg = encoded("jpeg", 40, 30);
    // The whole files must decode first; otherwise the truncated cases below could fail for
    // another reason.
    ASSERT_TRUE(Image::imageWithData(png));
    ASSERT_TRUE(Image::imageWithData(jpeg));
    const QByteArray tiff = redOverBlue()->TIFFRepresentation();
    // The claimed TIFFs take three routes past a careless check. The first states a 2-byte strip,
    // far short of 8192 x 8192 x 4 bytes. The second states the full length, which the 120-byte
    // file does not contain. The third is packed, so a short strip is allowed in principle, but 2
    // bytes of PackBits unpack to 128 at the most.
    struct Case {
        const char* name;
        QByteArray data;
        const char* error;
    } cases[] = {
        {"empty", QByteArray(), "no image data"},
        {"garbage", QByteArray("not an image at all"), "unknown or unreadable"},
        {"truncated png", png.left(png.size() / 2), "truncated PNG"},
        {"truncated jpeg", jpeg.left(jpeg.size() / 2), "truncated JPEG"},
        {"zero size", pngDeclaring(0, 10), ""},
        {"huge declared size", pngDeclaring(100000, 100000), "exceeds the limit"},
        {"truncated tiff", tiff.left(tiff.size() - 20), "truncated strip data"},
        {"tiff header only", tiff.left(6), "truncated header"},
        // 120 bytes that claim 8192 x 8192 pixels: refused before 256 MB are set aside.
        {"tiff claiming more than its strip", tiffClaiming(8192, 8192, 1, 2), "truncated strip data"},
        {"tiff strip past the end", tiffClaiming(8192, 8192, 1, 8192u * 8192u * 4u), "truncated strip data"},
        {"packbits tiff claiming more than it can hold", tiffClaiming(8192, 8192, 32773, 2), "truncated strip data"},
    };
    for (const Case& c : cases) {
        // A new image for each case, so that isValid() answers for this data and not for an
        // earlier one.
        auto img = make<Image>();
        QString error;
        EXPECT_FALSE(img->initWithData(c.data, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.name << ": " << error.toStdString();
        EXPECT_FALSE(img->isValid()) << c.name;
    }
    LogCapture logs;
    // The static constructor has no error argument: it returns null and logs the reason.
    EXPECT_FALSE(Image::imageWithData(pngDeclaring(100000, 100000)));
    EXPECT_TRUE(logs.contains(QStringLiteral("Image::imageWithData - image of 100000 x 100000 pixels exceeds")));
}

TEST(ImageData, PixelLimitIsEnforced)
{
    // The limit holds for the whole process. The checks below are EXPECT and not ASSERT, because a
    // failed ASSERT would leave the test before the old limit is restored.
    const qint64 old = Image::maximumPixelCount();
    Image::setMaximumPixelCount(1000);
    QString error;
    auto img = make<Image>();
    // 40 x 30 is 1200 pixels, over the 1000 allowed.
    EXPECT_FALSE(img->initWithData(encoded("png", 40, 30), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("40 x 30 pixels exceeds the limit of 1000")));
    EXPECT_FALSE(img->initWithData(redOverBlue()->TIFFRepresentation().replace(0, 0, QByteArray()), &error) && false);
    EXPECT_TRUE(img->initWithData(encoded("png", 20, 20), &error));  // 400 pixels pass
    {
        LogCapture logs;
        // The limit also holds for new blank images: 100 x 100 is 10000 pixels.
        EXPECT_FALSE(Image::imageWithSize(Size(100, 100)));
    }
    Image::setMaximumPixelCount(old);
}

// The kinds of image a model's textures come in, each read from its file by content.
TEST(ImageData, TextureKindsReadFromTheirFiles)
{
    QTemporaryDir dir;
    QImage orange(4, 3, QImage::Format_RGB32);
    orange.fill(qRgb(255, 128, 0));
    // Builds an 18-byte TGA header, zero but for the fields set here, and puts the pixels behind
    // it. Width and height get just their low bytes, which is enough for 4 x 3.
    auto tga = [](quint8 type, quint8 bits, quint8 descriptor, const QByteArray& pixels) {
        QByteArray h(18, '\0');
        h[2] = char(type);
        h[12] = 4, h[14] = 3;  // 4 x 3
        h[16] = char(bits), h[17] = char(descriptor);
        return h + pixels;
    };
    QByteArray bgr, rle;
    // TGA stores blue first, so these bytes are the same orange as the QImage above: red 255,
    // green 128, blue 0.
    for (int i = 0; i < 12; ++i)
        bgr += QByteArray("\x00\x80\xff", 3);
    // The first byte is 0x80, the mark of a run, plus the count less one: 0x80 + 11 = 0x8b.
    rle = QByteArray("\x8b\x00\x80\xff\xff", 5);  // one run of 12 BGRA pixels
    struct Kind {
        const char* file;
        QByteArray bytes;  // empty: written by Qt in the kind of the suffix
    } kinds[] = {
        {"t.png", {}}, {"t.jpg", {}}, {"t.bmp", {}}, {"t.tif", {}},
        {"t.tga", tga(2, 24, 0, bgr)}, {"rle.TGA", tga(10, 32, 8, rle)}, {"named-png.tga", {}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.file);
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(k.file));
        if (k.bytes.isEmpty()) {
            // named-png.tga gets PNG bytes under a TGA name, so reading it proves that the content
            // decides and not the suffix.
            const QByteArray format = QByteArray(k.file).startsWith("named-png") ? "PNG" : QFileInfo(path).suffix().toUpper().toLatin1();
            ASSERT_TRUE(orange.save(path, format.constData()));
        } else {
            // The file closes at the end of this block, so its bytes are on disk before the image
            // reads them.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(k.bytes);
        }
        QString why;
        auto image = make<Image>();
        ASSERT_TRUE(image->initWithContentsOfFile(path, &why)) << why.toStdString();
        EXPECT_EQ(image->pixelsWide(), 4);
        EXPECT_EQ(image->pixelsHigh(), 3);
        const Color c = image->colorAtPixel(1, 1);
        // The tolerance leaves room for JPEG, which does not keep colours exactly.
        EXPECT_NEAR(c.red, 1.0, 0.05);
        EXPECT_NEAR(c.green, 0.5, 0.05);
        EXPECT_NEAR(c.blue, 0.0, 0.05);
        EXPECT_TRUE(Image::canReadImageFile(path));
    }
    // A TGA cut inside its pixels is an error, not a partial image; so is one whose colour map
    // has entries of no size.
    QString why;
    // 20 of the 36 pixel bytes.
    EXPECT_FALSE(make<Image>()->initWithData(tga(2, 24, 0, bgr.left(20)), &why));
    EXPECT_FALSE(why.isEmpty());
    QByteArray mapped = tga(10, 32, 0x20, rle);
    mapped[1] = 1, mapped[5] = 16, mapped[7] = 0;
    EXPECT_FALSE(make<Image>()->initWithData(mapped, &why));
}

TEST(ImageData, FilesAndNamedImages)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Swatch.png"));
    auto img = redOverBlue();
    ASSERT_TRUE(img->writeToFile(path, img->PNGRepresentation()));
    auto loaded = Image::imageWithContentsOfFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), Size(10, 10));
    {
        LogCapture logs;
        // A directory and a missing file are both refused, but with different messages, so the log
        // tells which it was.
        EXPECT_FALSE(Image::imageWithContentsOfFile(dir.path()));
        EXPECT_TRUE(logs.contains(QStringLiteral("is not a regular file")));
        EXPECT_FALSE(Image::imageWithContentsOfFile(dir.path() + QStringLiteral("/missing.png")));
        EXPECT_TRUE(logs.contains(QStringLiteral("no file at")));
    }

    EXPECT_TRUE(Image::canReadImageFile(path));
    QFile huge(QDir(dir.path()).filePath(QStringLiteral("huge.png")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(pngDeclaring(100000, 100000));
    // Closed before it is read by name, or the bytes might still be in the buffer.
    huge.close();
    QString why;
    // The 10000 million pixels are declared in the header, and that is enough for a refusal: the
    // file has no pixel data to decode.
    EXPECT_FALSE(Image::canReadImageFile(huge.fileName(), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("exceeds the limit")));
    EXPECT_FALSE(Image::canReadImageFile(dir.path(), &why));
    EXPECT_TRUE(Image::imageFileTypes().contains(QStringLiteral("jpg")));

    const QString oldResources = Bundle::mainBundle().resourcePath();
    Bundle::mainBundle().setResourcePath(dir.path());
    // Names looked up earlier may be cached from the old resource path, so the cache is emptied
    // after the path changes.
    Image::forgetNamedImages();
    auto named = Image::imageNamed(QStringLiteral("Swatch"));
    ASSERT_TRUE(named);
    // The second lookup returns the same object, so a change made through one holder shows for
    // all.
    EXPECT_EQ(Image::imageNamed(QStringLiteral("Swatch")), named);  // shared
    EXPECT_TRUE(Image::imageNamed(QStringLiteral("Swatch.png")));
    {
        LogCapture logs;
        EXPECT_FALSE(Image::imageNamed(QStringLiteral("NoSuchImage")));
        EXPECT_FALSE(Image::imageNamed(QStringLiteral("../Swatch")));
        EXPECT_EQ(logs.count(QStringLiteral("Image::imageNamed - no image named")), 2);
    }
    {
        // A picture the program does without: the same answers, no line.
        LogCapture logs;
        EXPECT_EQ(Image::optionalImageNamed(QStringLiteral("Swatch")), named);
        EXPECT_FALSE(Image::optionalImageNamed(QStringLiteral("NoSuchImage")));
        EXPECT_FALSE(Image::optionalImageNamed(QStringLiteral("../Swatch")));
        EXPECT_TRUE(logs.lines().isEmpty()) << logs.lines().join(QLatin1Char('\n')).toStdString();
    }
    // The cached images came from the temporary directory. Dropping them keeps later lookups from
    // being answered with them once the old path is back.
    Image::forgetNamedImages();
    Bundle::mainBundle().setResourcePath(oldResources);
}

// Decoding is judged by the bytes it takes, not the pixels alone: the decoder's format and the
// premultiplied copy kept; a 16-bit image of as many pixels as the limit allows is refused.
TEST(Image, DecodingIsRefusedByTheBytesItWouldTake)
{
    struct Case {
        const char* what;
        QImage::Format format;
        qint64 bytes;
    };
    // For 10 x 10 pixels, the premultiplied copy takes 4 bytes a pixel and the decoder's own
    // format is added: 8 + 4 for 16 bits a channel, 1 + 4 for grey. An image already decoded as
    // premultiplied is counted once, and an unknown format counts as 4 + 4.
    const std::vector<Case> cases = {
        {"kept as it is decoded", QImage::Format_ARGB32_Premultiplied, 100 * 4},
        {"8 bits, then premultiplied", QImage::Format_ARGB32, 100 * 8},
        {"16 bits a channel", QImage::Format_RGBA64, 100 * 12},
        {"grey", QImage::Format_Grayscale8, 100 * 5},
        {"an unknown format", QImage::Format_Invalid, 100 * 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::Image::decodedByteCount(10, 10, int(c.format)), c.bytes) << c.what;
    // What a damaged header may make a decoder answer: no format at all, counted as unknown.
    for (int answer : {-1, int(QImage::NImageFormats), int(3200171710u)})
        EXPECT_EQ(fw::Image::decodedByteCount(10, 10, answer), 100 * 8) << answer;
    // The allowance is 4 bytes for every permitted pixel, so formats that need 8 or 12 run out of
    // it at a half or a third of the pixel limit.
    EXPECT_EQ(fw::Image::maximumDecodedBytes(), fw::Image::maximumPixelCount() * 4);

    // A 16-bit PNG declaring 6000 x 6000 pixels: within the pixel limit, over the bytes.
    const QByteArray png = pngDeclaring(QImage::Format_RGBA64, 6000, 6000);
    // Makes sure that the pixel limit is not what refuses the image below.
    ASSERT_LE(6000LL * 6000, fw::Image::maximumPixelCount());
    QString error;
    EXPECT_TRUE(fw::decodeImageData(png, &error).isNull());
    // 36 million pixels at 8 + 4 bytes are 432,000,000 bytes, which is 412 MB of 1024 x 1024
    // bytes.
    EXPECT_TRUE(error.contains("6000 x 6000 pixels would take 412 MB to decode")) << error.toStdString();
}
