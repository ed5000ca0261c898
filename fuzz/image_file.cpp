// Image files by path: the header sniffing that answers whether a file can be read (and why
// not) and the reading itself, on files of any content. Every refusal says why, and what reads
// stays within the pixel limit.

#include "FuzzApplication.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    static const bool limited = [] {
        fw::Image::setMaximumPixelCount(4 * 1024 * 1024);
        return true;
    }();
    (void)limited;
    static QTemporaryDir* dir = new QTemporaryDir;
    static fw::LogCapture quiet;
    quiet.clear();

    // The first byte picks the file name's extension, so that sniffing meets misnamed files.
    static const char* const extensions[] = {".png", ".jpg", ".tiff", ".bmp", ".gif", "", ".txt", ".PNG"};
    const char* extension = size ? extensions[data[0] % 8] : "";
    const QString path = dir->filePath(QStringLiteral("input") + QLatin1String(extension));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    QString why;
    const bool readable = fw::Image::canReadImageFile(path, &why);
    if (!readable && why.isEmpty())
        std::abort();  // every refusal says why
    auto img = fw::Image::imageWithContentsOfFile(path);
    if (img && (!img->isValid() || qint64(img->pixelsWide()) * img->pixelsHigh() > fw::Image::maximumPixelCount()))
        std::abort();
    return 0;
}
