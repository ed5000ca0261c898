#pragma once
// A bitmap image with a size in points (which may differ from its pixel size) and a flipped flag.
// Pixels are kept premultiplied ARGB (8 bits per channel); bitmap access hands out RGBA8.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class QImage;

namespace fw {

class Image : public Object {
    FW_OBJECT(Image, Object)
public:
    // Decoding refuses images with more pixels than this (width * height). Default 64 Mi pixels.
    static qint64 maximumPixelCount();
    static void setMaximumPixelCount(qint64 pixels);
    // What decoding an image of that pixel size takes, in bytes: its pixels in the decoder's format
    // (a QImage::Format; four bytes a pixel when unknown), and the premultiplied copy kept when the
    // decoder's format is another. Decoding refuses an image that would take more than four bytes
    // for each pixel the limit allows (a 16-bit image of as many pixels as an 8-bit one takes twice
    // its memory and time).
    static qint64 decodedByteCount(int width, int height, int decoderFormat);
    static qint64 maximumDecodedBytes() { return maximumPixelCount() * 4; }

    // Factories answer null (after logging the reason) when the image cannot be made.
    // Named images come from the bundle's Resources/ (png, then jpg, tiff, tif) and are shared.
    static Ref<Image> imageNamed(const QString& name);
    // The same without a log line: for a picture the program does without when none ships.
    static Ref<Image> optionalImageNamed(const QString& name);
    // A picture "name@2x" beside it gives the pixels when the named-image scale is above 1.
    static void forgetNamedImages();  // tests and resource reloads
    // Pixels per point named images are chosen for: the screen's (1 without an application) unless set;
    // setting it (0: back to the screen's) forgets the named images.
    static double namedImageScale();
    static void setNamedImageScale(double scale);
    static Ref<Image> imageWithContentsOfFile(const QString& path);
    static Ref<Image> imageWithData(const QByteArray& data);
    // A clear image of this point size, pixel size rounded up to whole pixels.
    static Ref<Image> imageWithSize(const Size& size);
    // A clear image with its own pixel size (point size may differ, e.g. half the pixels).
    static Ref<Image> imageWithPixelSize(int pixelsWide, int pixelsHigh, const Size& pointSize);
    // From non-premultiplied RGBA8 rows (top row first unless bottomRowFirst).
    static Ref<Image> imageWithRGBA8(const QByteArray& bytes, int pixelsWide, int pixelsHigh, int bytesPerRow,
                                     const Size& pointSize, bool bottomRowFirst = false);
    static Ref<Image> imageWithQImage(const QImage& image, const Size& pointSize = Size());
    // The file name extensions of the formats decoding reads (lower case, no dot).
    static QStringList imageFileTypes();
    // Whether the file would decode: a regular file of a known format whose declared size is within the
    // limits. Reads only the header; the reason is in error when not.
    static bool canReadImageFile(const QString& path, QString* error = nullptr);

    Image();
    ~Image() override;

    // Initialisers: false with the reason in error (and nothing changed) when decoding fails.
    // The EXIF orientation is applied to the pixels unless applyOrientation is false (orientation() tells it).
    bool initWithContentsOfFile(const QString& path, QString* error = nullptr);
    bool initWithData(const QByteArray& data, QString* error = nullptr, bool applyOrientation = true);
    void initWithSize(const Size& size);

    bool isValid() const;
    Size size() const { return size_; }
    void setSize(const Size& s);  // point size; the pixels stay
    int pixelsWide() const;
    int pixelsHigh() const;
    bool isFlipped() const { return flipped_; }
    void setFlipped(bool f) { flipped_ = f; }
    // EXIF orientation read at decoding (1 when none).
    int orientation() const { return orientation_; }
    // Whether the decoded file held grey pixels only (a white colour model) rather than RGB.
    enum class ColorModel { RGB, White };
    ColorModel colorModel() const { return colorModel_; }
    Ref<Image> copy() const;

    // Draws into the current context. A zero fromRect takes the whole image.
    void drawInRect(const Rect& rect);
    void drawInRect(const Rect& rect, const Rect& fromRect, CompositingOperation op, double fraction);
    void drawAtPoint(const Point& point, const Rect& fromRect, CompositingOperation op, double fraction);

    // Drawing into the image: lockFocus pushes a context over its pixels (flipped when the image is),
    // unlockFocus ends and pops it.
    void lockFocus();
    void unlockFocus();
    bool isFocused() const;

    // One pixel (x from the left, y from the top, in pixels), not premultiplied; clear outside.
    Color colorAtPixel(int x, int y) const;
    void setColorAtPixel(const Color& c, int x, int y);
    // Bitmap access: 8 bits per channel RGBA, not premultiplied, top row first, 4 * pixelsWide per row.
    QByteArray bitmapDataRGBA8() const;
    static constexpr int bitsPerSample() { return 8; }
    static constexpr int samplesPerPixel() { return 4; }
    int bytesPerRow() const { return 4 * pixelsWide(); }
    bool hasAlpha() const;  // some pixel is not opaque

    // Encodings. PNG carries the resolution (pixels per inch, both directions); empty on failure.
    QByteArray PNGRepresentation(double dpi = 72) const;
    QByteArray JPEGRepresentation(int quality = -1) const;  // -1: the encoder's default
    QByteArray TIFFRepresentation() const;                  // baseline, uncompressed RGBA
    bool writeToFile(const QString& path, const QByteArray& data) const;  // through a temporary file, renamed

    // Pixel operations standing in for image filters.
    // Colour controls with saturation 0, brightness 0, contrast 1: grey of the same luminance, alpha kept.
    Ref<Image> grayscaleImage() const;
    // White-point adjustment: each channel scaled by the colour's component (white maps onto the colour).
    Ref<Image> whitePointAdjustedImage(const Color& white) const;
    // Intensity i of the colour's monochrome look: luminance tinted by the colour, mixed i into the original.
    Ref<Image> colorMonochromeImage(const Color& color, double intensity) const;
    // Hue rotated by angle radians.
    Ref<Image> hueAdjustedImage(double angle) const;
    // Alpha from luminance, colour white.
    Ref<Image> maskToAlphaImage() const;

    // Internal: the pixels (Format_ARGB32_Premultiplied).
    const QImage& qimage() const;
    QImage& mutableQImage();
    QString description() const override;

private:
    bool adopt(QImage&& img, QString* error);
    std::unique_ptr<QImage> pixels_;
    Size size_;
    bool flipped_ = false;
    int orientation_ = 1;
    ColorModel colorModel_ = ColorModel::RGB;
    Ref<GraphicsContext> focus_;
};

// Decodes image data (PNG, JPEG, TIFF, GIF, BMP…) under the pixel limit. Null image and error on failure.
QImage decodeImageData(const QByteArray& data, QString* error, int* orientation = nullptr, bool applyOrientation = true);

}  // namespace fw
