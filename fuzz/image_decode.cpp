// Image decoding of outside data: PNG, JPEG, TIFF, GIF, BMP and whatever else the decoders take.
// Nothing may crash, hang or allocate past the pixel limit; what decodes must survive the pixel paths.

#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <QtGui/QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz_image_decode";
        static char* argv[] = {name, nullptr};
        fw::Image::setMaximumPixelCount(4 * 1024 * 1024);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static fw::LogCapture quiet;  // decoding errors are expected here
    quiet.clear();

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto img = fw::make<fw::Image>();
    QString error;
    if (!img->initWithData(bytes, &error)) {
        if (error.isEmpty())
            abort();  // every refusal says why
        return 0;
    }
    if (!img->isValid() || qint64(img->pixelsWide()) * img->pixelsHigh() > fw::Image::maximumPixelCount())
        abort();
    if (img->pixelsWide() * img->pixelsHigh() <= 256 * 256) {
        (void)img->bitmapDataRGBA8();
        (void)img->grayscaleImage();
        auto again = fw::Image::imageWithData(img->TIFFRepresentation());
        if (!again || again->bitmapDataRGBA8() != img->bitmapDataRGBA8())
            abort();  // our own TIFF must read back exactly
    }
    return 0;
}
