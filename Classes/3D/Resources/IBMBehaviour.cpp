/*
 * Converts between image files, images, raw RGBA pixels and PNG data. File loading and PNG output
 * both go through BitmapFromImage, which builds the bitmap from the image's TIFF data. Failures
 * come back as a null reference or an empty byte array.
 */
#include "Classes/3D/Resources/IBMBehaviour.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <cmath>

IBMBehaviour* IBMBehaviour::Shared()
{
    // Created once on first use and never deleted, so the pointer stays valid until the process
    // ends.
    static BMBehaviour_Default* shared = new BMBehaviour_Default();
    return shared;
}

fw::Ref<fw::BitmapImageRep> BMBehaviour_Default::BitmapFromFile(const QString& path)
{
    fw::Ref<fw::Image> image = fw::Image::imageWithContentsOfFile(path);
    if (!image)
        return {};
    return BitmapFromImage(image.get());
}

fw::Ref<fw::BitmapImageRep> BMBehaviour_Default::BitmapFromImage(const fw::Image* image)
{
    if (!image || !image->isValid())
        return {};
    return fw::BitmapImageRep::imageRepWithData(image->TIFFRepresentation());
}

fw::Ref<fw::Image> BMBehaviour_Default::ImageFromRGBAData(std::unique_ptr<uint8_t[]> pixels, int width, int height,
                                                          bool flip)
{
    if (!pixels || width <= 0 || height <= 0) {
        fw::logf("%s - %@ == NULL", "SketchImageFromChars", QStringLiteral("rep"));
        return {};
    }
    const int bytesPerRow = 4 * width;
    // Copies the pixels, which must be packed without row padding; only after that may the buffer
    // be released.
    QByteArray bytes(reinterpret_cast<const char*>(pixels.get()), qsizetype(bytesPerRow) * height);
    pixels.reset();
    // Rounded up, so 5 pixels give 3 points and a 1-pixel side does not become zero.
    const fw::Size size(std::ceil(width * 0.5), std::ceil(height * 0.5));
    fw::Ref<fw::Image> image = fw::Image::imageWithRGBA8(bytes, width, height, bytesPerRow, size, flip);
    if (!image)
        fw::logf("%s - %@ == NULL", "SketchImageFromChars", QStringLiteral("rep"));
    return image;
}

QByteArray BMBehaviour_Default::PNGDataFromImage(const fw::Image* image)
{
    fw::Ref<fw::BitmapImageRep> bitmap = BitmapFromImage(image);
    if (!bitmap)
        return {};
    // The PNG is made from the bitmap's image rather than from the one passed in.
    fw::Ref<fw::Image> flat = bitmap->image();
    return flat ? flat->PNGRepresentation() : QByteArray();
}
