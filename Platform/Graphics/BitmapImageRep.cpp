/*
 * Moves pictures between QImage or encoded data and tightly described pixel rows. Decoded input
 * goes through fromQImage, which picks the smallest of three layouts that loses no channel, then
 * packed, which strips Qt's row padding. imageRepWithRows is the single point where a
 * representation gets its fields, so its size checks cover the other routes too. In the other
 * direction toQImage rebuilds a QImage, and both stretching and image() start from that.
 */
#include "Platform/Graphics/BitmapImageRep.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <QtGui/QImage>
#include <cstring>

namespace fw {

FW_DEFINE_CLASS(BitmapImageRep, Object, NotArchivable)

namespace {

// The image's scan lines packed at bytesPerRow, in a representation of that layout.
Ref<BitmapImageRep> packed(const QImage& img, int bpp, ColorSpace space)
{
    // QImage aligns scan lines to 4 bytes, so rows are copied one at a time: 3 pixels at 24 bits
    // take 9 bytes here but 12 in the QImage.
    const int bytesPerRow = img.width() * bpp / 8;
    QByteArray rows(qsizetype(bytesPerRow) * img.height(), Qt::Uninitialized);
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(rows.data() + qsizetype(y) * bytesPerRow, img.constScanLine(y), size_t(bytesPerRow));
    return BitmapImageRep::imageRepWithRows(rows, img.width(), img.height(), bpp, bytesPerRow, space);
}

}  // namespace

Ref<BitmapImageRep> BitmapImageRep::fromQImage(const QImage& source)
{
    if (source.isNull())
        return {};
    QImage img;
    int bpp = 32;
    ColorSpace space = ColorSpace::DeviceRGB;
    if (source.isGrayscale() && !source.hasAlphaChannel()) {
        img = source.convertToFormat(QImage::Format_Grayscale8);
        bpp = 8;
        space = ColorSpace::CalibratedWhite;
    } else if (!source.hasAlphaChannel()) {
        img = source.convertToFormat(QImage::Format_RGB888);
        bpp = 24;
    } else {
        img = source.convertToFormat(QImage::Format_RGBA8888);
        // An alpha channel that is opaque everywhere still counts as colour without alpha.
        bool opaque = true;
        for (int y = 0; y < img.height() && opaque; ++y) {
            const uchar* row = img.constScanLine(y);
            for (int x = 0; x < img.width(); ++x)
                if (row[4 * x + 3] != 255) {
                    opaque = false;
                    break;
                }
        }
        // RGB32 has no alpha channel, so the second call cannot come back here. It also repeats
        // the grey test, so an opaque grey picture ends at 8 bits, while a single translucent
        // pixel keeps 32.
        if (opaque)
            return fromQImage(source.convertToFormat(QImage::Format_RGB32));
    }
    return packed(img, bpp, space);
}

Ref<BitmapImageRep> BitmapImageRep::imageRepWithData(const QByteArray& data)
{
    QString error;
    QImage img = decodeImageData(data, &error);
    if (img.isNull()) {
        logf("%s - %@", "imageRepWithData", error);
        return {};
    }
    return fromQImage(img);
}

Ref<BitmapImageRep> BitmapImageRep::imageRepWithImage(const Image* image)
{
    if (!image || !image->isValid())
        return {};
    return imageRepWithData(image->TIFFRepresentation());
}

Ref<BitmapImageRep> BitmapImageRep::imageRepWithRows(const QByteArray& rows, int pixelsWide, int pixelsHigh,
                                                     int bitsPerPixel, int bytesPerRow, ColorSpace colorSpace)
{
    // A row must hold its pixels: 10 pixels at 24 bits need at least 30 bytes. Padding is allowed,
    // but the last row must include it too; bytes beyond the last row are dropped below.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || bitsPerPixel <= 0 || bytesPerRow * 8 < pixelsWide * bitsPerPixel ||
        rows.size() < qsizetype(bytesPerRow) * pixelsHigh)
        return {};
    auto rep = make<BitmapImageRep>();
    rep->rows_ = rows.left(qsizetype(bytesPerRow) * pixelsHigh);
    rep->wide_ = pixelsWide;
    rep->high_ = pixelsHigh;
    rep->bitsPerPixel_ = bitsPerPixel;
    rep->bytesPerRow_ = bytesPerRow;
    rep->colorSpace_ = colorSpace;
    return rep;
}

QImage BitmapImageRep::toQImage() const
{
    QImage::Format f;
    switch (bitsPerPixel_) {
    case 8: f = QImage::Format_Grayscale8; break;
    case 24: f = QImage::Format_RGB888; break;
    case 32: f = QImage::Format_RGBA8888; break;
    default: return QImage();
    }
    // This QImage only borrows rows_, so the deep copy is what lets the result outlive this
    // object. Passing bytesPerRow_ makes padded rows read correctly.
    QImage img(bitmapData(), wide_, high_, bytesPerRow_, f);
    return img.copy();
}

Ref<BitmapImageRep> BitmapImageRep::stretchedTo(int pixelsWide, int pixelsHigh) const
{
    QImage img = toQImage();
    if (img.isNull())
        return {};
    // A zero or negative target size scales to a null image, which imageRepWithRows turns into a
    // null result.
    return packed(img.scaled(pixelsWide, pixelsHigh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                  bitsPerPixel_, colorSpace_);
}

Ref<Image> BitmapImageRep::image() const
{
    QImage img = toQImage();
    if (img.isNull())
        return {};
    return Image::imageWithQImage(img, Size(wide_, high_));
}

QString BitmapImageRep::description() const
{
    return format("<BitmapImageRep %ix%i, %i bits per pixel>", wide_, high_, bitsPerPixel_);
}

}  // namespace fw
