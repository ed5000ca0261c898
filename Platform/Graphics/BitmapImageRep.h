#pragma once
// A bitmap representation of an image: pixel size, bits per pixel (8 grey, 24 RGB, 32 RGBA, 8 bits per
// sample, alpha not premultiplied), bytes per row, colour space and the raw rows, top row first.

#include "Platform/Core/Object.h"

#include <QtCore/QByteArray>

class QImage;

namespace fw {

class Image;

enum class ColorSpace { CalibratedWhite, DeviceWhite, CalibratedRGB, DeviceRGB };

class BitmapImageRep : public Object {
    FW_OBJECT(BitmapImageRep, Object)
public:
    // From encoded image data (TIFF, PNG, …): grey pictures give 8 bits per pixel, opaque colour ones 24,
    // the others 32. Null, logged, when the data does not decode.
    static Ref<BitmapImageRep> imageRepWithData(const QByteArray& data);
    // The image's pixels through its TIFF representation (grey opaque images give 8 bits, opaque 24, else 32).
    static Ref<BitmapImageRep> imageRepWithImage(const Image* image);
    // Rows as given; null when the sizes do not fit the data.
    static Ref<BitmapImageRep> imageRepWithRows(const QByteArray& rows, int pixelsWide, int pixelsHigh,
                                                int bitsPerPixel, int bytesPerRow, ColorSpace colorSpace);

    int pixelsWide() const { return wide_; }
    int pixelsHigh() const { return high_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    int bytesPerRow() const { return bytesPerRow_; }
    ColorSpace colorSpace() const { return colorSpace_; }
    bool isWhiteColorSpace() const
    {
        return colorSpace_ == ColorSpace::CalibratedWhite || colorSpace_ == ColorSpace::DeviceWhite;
    }
    const uchar* bitmapData() const { return reinterpret_cast<const uchar*>(rows_.constData()); }
    const QByteArray& rows() const { return rows_; }

    // The picture stretched over a new size (smooth), in the same layout; null for a layout QImage lacks.
    Ref<BitmapImageRep> stretchedTo(int pixelsWide, int pixelsHigh) const;
    QImage toQImage() const;  // null image for a layout QImage lacks
    Ref<Image> image() const;

    BitmapImageRep() = default;
    QString description() const override;

private:
    static Ref<BitmapImageRep> fromQImage(const QImage& image);
    QByteArray rows_;
    int wide_ = 0;
    int high_ = 0;
    int bitsPerPixel_ = 0;
    int bytesPerRow_ = 0;
    ColorSpace colorSpace_ = ColorSpace::DeviceRGB;
};

}  // namespace fw
