#pragma once
// Bitmap conversions used by texture loading and image rendering, behind one shared instance.

#include "Platform/Core/Object.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>
#include <memory>

namespace fw {
class BitmapImageRep;
class Image;
}

class IBMBehaviour {
public:
    virtual ~IBMBehaviour() = default;
    // Loads the image file; its bitmap through the image's TIFF data. Null when it does not load.
    virtual fw::Ref<fw::BitmapImageRep> BitmapFromFile(const QString& path) = 0;
    virtual fw::Ref<fw::BitmapImageRep> BitmapFromImage(const fw::Image* image) = 0;
    // An image of width x height pixels from non-premultiplied RGBA rows (reversed when flip), sized half
    // its pixels in points; takes the pixel buffer over and frees it.
    virtual fw::Ref<fw::Image> ImageFromRGBAData(std::unique_ptr<uint8_t[]> pixels, int width, int height, bool flip) = 0;
    virtual QByteArray PNGDataFromImage(const fw::Image* image) = 0;

    static IBMBehaviour* Shared();
};

class BMBehaviour_Default : public IBMBehaviour {
public:
    fw::Ref<fw::BitmapImageRep> BitmapFromFile(const QString& path) override;
    fw::Ref<fw::BitmapImageRep> BitmapFromImage(const fw::Image* image) override;
    fw::Ref<fw::Image> ImageFromRGBAData(std::unique_ptr<uint8_t[]> pixels, int width, int height, bool flip) override;
    QByteArray PNGDataFromImage(const fw::Image* image) override;
};
