/*
 * Loads, converts, recolours and draws images, answering null or empty data when an input is
 * missing or a step fails. The raw-data loaders check the file signature before decoding, and the
 * file loaders end in them. Most altered copies follow one pattern: beginCGContextWithSize opens a
 * bitmap, the picture and any colour are drawn while it is open, and
 * releaseCGContextAndCreateImage turns it into the result. That order must hold, because the
 * drawing calls take their target from the current context. Sources are not modified.
 */
#include "Classes/GUIUtilities/OVDrawing_ImagesHelper.h"

#include "Classes/GUIUtilities/OVDrawing_CGContextCreationHelper.h"
#include "Classes/GUIUtilities/OVDrawing_ColorsHelper.h"

#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/Unarchiver.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QTransform>
#include <cmath>

namespace {

// Compares the eight-byte PNG signature, so the content decides and not a file name; shorter data
// fails.
bool isPNGData(const QByteArray& d)
{
    return d.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8));
}

bool isJPEGData(const QByteArray& d)
{
    return d.startsWith(QByteArray("\xff\xd8\xff", 3));
}

// Common decoding step: empty data and data the decoder refuses both become null, so callers test
// only the result.
fw::Ref<fw::Image> decoded(const QByteArray& data, bool applyOrientation)
{
    auto image = fw::make<fw::Image>();
    if (data.isEmpty() || !image->initWithData(data, nullptr, applyOrientation))
        return nullptr;
    return image;
}

// A bitmap of the image's pixel size with the image drawn into it, then what more draws over it.
template <class More>
fw::Ref<fw::Image> drawnCopy(const fw::Image* image, More more)
{
    if (!image || !image->isValid())
        return nullptr;
    // Uses the pixel counts, not size(), so the copy keeps the full resolution even where the two
    // differ.
    const double w = image->pixelsWide(), h = image->pixelsHigh();
    auto bitmap = OVDrawing_CGContextCreationHelper::beginCGContextWithSize(fw::Size(w, h));
    if (!bitmap)
        return nullptr;
    const_cast<fw::Image*>(image)->drawInRect(fw::Rect(0, 0, w, h), fw::Rect(), fw::CompositingOperation::Copy, 1);
    // The callback has to run after the picture is drawn, as its compositing works against those
    // pixels, and before the release that ends the bitmap. It is not called if the bitmap could
    // not be made.
    more(bitmap->context(), w, h);
    return OVDrawing_CGContextCreationHelper::releaseCGContextAndCreateImage(bitmap.get());
}

}  // namespace

fw::Ref<fw::Image> OVDrawing_ImagesHelper::imageNamed(const QString& name)
{
    // The shared image wins; the bundle is searched only when the platform knows none by that
    // name.
    if (fw::Ref<fw::Image> shared = fw::Image::imageNamed(name))
        return shared;
    QFileInfo info(name);
    QString extension = info.suffix();
    // Cuts the extension and its dot: "photo.jpg" becomes "photo" and "jpg", "a.b.png" becomes
    // "a.b" and "png". Only the last suffix counts.
    QString base = extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
    if (extension.isEmpty())
        extension = QStringLiteral("png");
    // The kit is compiled into the program: its bundle is the main bundle, searched once.
    const QString path = fw::Bundle::mainBundle().pathForResource(base, extension);
    if (path.isEmpty())
        return nullptr;
    return fw::Image::imageWithContentsOfFile(path);
}

// Unlike imageNamed, this consults no shared image and assumes no "png" for a name without an
// extension. The path found must still pass the checks of createImageRefFromFile.
fw::Ref<fw::Image> OVDrawing_ImagesHelper::createImageRefFromFileName(const QString& name)
{
    QFileInfo info(name);
    const QString extension = info.suffix();
    const QString base = extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
    const QString path = fw::Bundle::mainBundle().pathForResource(base, extension);
    if (path.isEmpty())
        return nullptr;
    return createImageRefFromFile(path);
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createImageRefFromFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const QString extension = QFileInfo(path).suffix();
    // The comparison is case-sensitive, so "photo.JPG" and "photo.jpeg" both give null.
    if (extension != QLatin1String("png") && extension != QLatin1String("jpg"))
        return nullptr;
    // Asked before the file is opened, so that a refused image is not read into memory whole.
    if (!fw::Image::canReadImageFile(path))
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = file.readAll();
    // The extension selects the signature to expect; JPEG data in a file named ".png" therefore
    // gives null.
    return extension == QLatin1String("png") ? createImageRefFromPNGData(data) : createImageRefFromJPGData(data);
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createImageRefFromData(const QByteArray& data, bool respectOrientation)
{
    // Decoded with the orientation left unapplied, because applyEXIFOrientation does the turn
    // below; doing it in both places would turn the picture twice.
    fw::Ref<fw::Image> image = decoded(data, false);
    if (!image || !respectOrientation)
        return image;
    return applyEXIFOrientation(image->orientation(), image);
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createImageRefFromJPGData(const QByteArray& data)
{
    return isJPEGData(data) ? decoded(data, false) : nullptr;
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createImageRefFromPNGData(const QByteArray& data)
{
    return isPNGData(data) ? decoded(data, false) : nullptr;
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createImageRefFromPlattformImage(const fw::Image* image)
{
    if (!image || !image->isValid())
        return nullptr;
    // Works from size() and not from the pixel counts, so the result can differ in resolution from
    // the source.
    const fw::Size s = image->size();
    auto bitmap = OVDrawing_CGContextCreationHelper::beginCGContextWithSize(s);
    if (!bitmap)
        return nullptr;
    // The target is cut to whole units: a size of 10.6 by 20.2 is drawn into 10 by 20.
    const_cast<fw::Image*>(image)->drawInRect(fw::Rect(0, 0, std::trunc(s.width), std::trunc(s.height)), fw::Rect(),
                                              fw::CompositingOperation::Copy, 1);
    return OVDrawing_CGContextCreationHelper::releaseCGContextAndCreateImage(bitmap.get());
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::applyEXIFOrientation(int orientation, const fw::Ref<fw::Image>& image)
{
    // For 1 and values outside the tag's range the same reference comes back, not a copy.
    if (!image || orientation < 2 || orientation > 8)
        return image;
    // Whole quarter turns and mirrors move pixels exactly; the picture covers the new bitmap.
    QImage pixels = image->qimage();
    // Positive angles turn clockwise here, as QImage has y pointing down. Value 6, for instance,
    // needs a quarter turn clockwise to stand upright.
    switch (orientation) {
    case 2: pixels = pixels.mirrored(true, false); break;
    case 3: pixels = pixels.transformed(QTransform().rotate(180)); break;
    case 4: pixels = pixels.mirrored(false, true); break;
    // The mirroring must come before the turn; the other way round, this case would yield the
    // result of case 7.
    case 5: pixels = pixels.mirrored(true, false).transformed(QTransform().rotate(-90)); break;
    case 6: pixels = pixels.transformed(QTransform().rotate(90)); break;
    case 7: pixels = pixels.mirrored(true, false).transformed(QTransform().rotate(90)); break;
    case 8: pixels = pixels.transformed(QTransform().rotate(-90)); break;
    }
    // The size is read after the turn, since quarter turns swap the sides: 400x300 with
    // orientation 6 becomes 300x400.
    return fw::Image::imageWithQImage(pixels, fw::Size(pixels.width(), pixels.height()));
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createScaledImageRefFromImageRef(const fw::Image* image,
                                                                           const fw::Size& toSize)
{
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!image || !(toSize.width > 0) || !(toSize.height > 0))
        return nullptr;
    // Bitmaps have whole pixels, so 100.4 becomes 100. Each side is taken as given; proportions
    // are not preserved.
    const double w = std::round(toSize.width), h = std::round(toSize.height);
    auto bitmap = OVDrawing_CGContextCreationHelper::beginCGContextWithSize(fw::Size(w, h));
    if (!bitmap)
        return nullptr;
    const_cast<fw::Image*>(image)->drawInRect(fw::Rect(0, 0, w, h), fw::Rect(), fw::CompositingOperation::Copy, 1);
    return OVDrawing_CGContextCreationHelper::releaseCGContextAndCreateImage(bitmap.get());
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createSubImageFromImage(const fw::Image* image, const fw::Rect& fromRect)
{
    if (!image || !image->isValid())
        return nullptr;
    auto bitmap = OVDrawing_CGContextCreationHelper::beginCGContextWithSize(fromRect.size);
    if (!bitmap)
        return nullptr;
    // Crops by shifting the whole picture under a bitmap of the wanted size. For a rectangle at
    // (10,20) sized 50x40 the image is drawn at (-10,-20), so its pixel (10,20) lands at (0,0) and
    // what lies beyond 50x40 falls outside.
    const_cast<fw::Image*>(image)->drawInRect(
        fw::Rect(-fromRect.origin.x, -fromRect.origin.y, image->pixelsWide(), image->pixelsHigh()), fw::Rect(),
        fw::CompositingOperation::SourceOver, 1);
    return OVDrawing_CGContextCreationHelper::releaseCGContextAndCreateImage(bitmap.get());
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createColorFilledImage(const fw::Image* image,
                                                                 const fw::Color& withPlattformColor)
{
    return drawnCopy(image, [&](fw::GraphicsContext* ctx, double w, double h) {
        // SourceIn keeps the fill only in proportion to the alpha already there, so the picture's
        // shape survives and its own colours do not. It must be set after the picture is drawn and
        // before the fill.
        ctx->setCompositingOperation(fw::CompositingOperation::SourceIn);
        OVDrawing_ColorsHelper::setPlattformColorInCurrentContext(withPlattformColor);
        ctx->fillRect(fw::Rect(0, 0, w, h));
    });
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createColorBlendedImage(const fw::Image* image,
                                                                  const fw::Color& withPlattformColor)
{
    return drawnCopy(image, [&](fw::GraphicsContext* ctx, double w, double h) {
        // The Color mode takes hue and saturation from the fill and lightness from the picture, so
        // shading stays visible, unlike in createColorFilledImage.
        ctx->setCompositingOperation(fw::CompositingOperation::Color);
        OVDrawing_ColorsHelper::setPlattformColorInCurrentContext(withPlattformColor);
        ctx->fillRect(fw::Rect(0, 0, w, h));
        // The image's own shape masks the fill, as a clip to the image would.
        ctx->setCompositingOperation(fw::CompositingOperation::SourceOver);
        // DestinationIn multiplies what has been drawn by the image's alpha. Where the image is
        // fully transparent the fill disappears again; under an alpha of 0.5 an opaque fill ends
        // at 0.5.
        const_cast<fw::Image*>(image)->drawInRect(fw::Rect(0, 0, w, h), fw::Rect(),
                                                  fw::CompositingOperation::DestinationIn, 1);
    });
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createColorizedImage(const fw::Image* image,
                                                               const fw::Color& withPlattformColor)
{
    if (!image || !image->isValid())
        return nullptr;
    // A light grey monochrome of the picture, multiplied by the colour over the picture's whole extent.
    fw::Ref<fw::Image> mono = image->colorMonochromeImage(fw::Color::calibratedRGB(0.8, 0.8, 0.8), 1.0);
    // When no monochrome can be made, the simpler tint stands in, so the caller still gets a
    // coloured picture.
    if (!mono)
        return createColorBlendedImage(image, withPlattformColor);
    return drawnCopy(mono.get(), [&](fw::GraphicsContext* ctx, double w, double h) {
        // Multiplying darkens by the grey value: a grey of 0.8 with a colour component of 0.5
        // gives 0.4. No alpha mask follows as in createColorBlendedImage, so transparent areas
        // take on the colour too.
        ctx->setCompositingOperation(fw::CompositingOperation::Multiply);
        ctx->setFillColor(OVDrawing_ColorsHelper::createCGColorRefFromPlattformColor(withPlattformColor));
        ctx->fillRect(fw::Rect(0, 0, w, h));
    });
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::createColorHueAdjustImage(const fw::Image* image, float withAngle)
{
    if (!image || !image->isValid())
        return nullptr;
    return image->hueAdjustedImage(withAngle);
}

QByteArray OVDrawing_ImagesHelper::pngDataFromCGImageRef(const fw::Image* image)
{
    // Callers that name no resolution get 72 dots per inch.
    return pngDataFromCGImageRef(image, 72);
}

QByteArray OVDrawing_ImagesHelper::pngDataFromCGImageRef(const fw::Image* image, int withDPIInformation)
{
    return image ? image->PNGRepresentation(withDPIInformation) : QByteArray();
}

QByteArray OVDrawing_ImagesHelper::jpegDataFromCGImageRef(const fw::Image* image)
{
    return image ? image->JPEGRepresentation() : QByteArray();
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::platformImageFromCGImage(const fw::Image* image)
{
    // Hands out a copy, not another reference to the same image.
    return image ? image->copy() : nullptr;
}

// Makes no signature check, unlike createImageRefFromJPGData: whatever imageWithData can read is
// accepted. The PNG counterpart below does the same.
fw::Ref<fw::Image> OVDrawing_ImagesHelper::platformImageFromJPGData(const QByteArray& data)
{
    return fw::Image::imageWithData(data);
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::platformImageFromPNGData(const QByteArray& data)
{
    return fw::Image::imageWithData(data);
}

QByteArray OVDrawing_ImagesHelper::pngDataFromPlatformImage(const fw::Image* image)
{
    // An invalid image gives empty data just as null does, so callers need to test only for
    // emptiness.
    return image && image->isValid() ? image->PNGRepresentation() : QByteArray();
}

QByteArray OVDrawing_ImagesHelper::jpegDataFromPlatformImage(const fw::Image* image)
{
    return image && image->isValid() ? image->JPEGRepresentation() : QByteArray();
}

QByteArray OVDrawing_ImagesHelper::dataForPreferencesFromPlatformImage(const fw::Image* image)
{
    if (!image || !image->isValid())
        return {};
    // The picture is stored as PNG, which loses nothing, and wrapped as a data value;
    // platformImageFromDataFromPreferences undoes both layers in reverse order.
    return fw::Archiver::archivedDataWithRootObject(fw::Value(image->PNGRepresentation()));
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::platformImageFromDataFromPreferences(const QByteArray& data)
{
    const fw::Value v = fw::Unarchiver::unarchiveObjectWithData(data);
    // An archive holding some other kind of value, such as a string, is refused here before any
    // image decoding.
    if (v.type() != fw::Value::Type::Data)
        return nullptr;
    return fw::Image::imageWithData(v.toData());
}

fw::Size OVDrawing_ImagesHelper::sizeOfPlattformImage(const fw::Image* image)
{
    return image ? image->size() : fw::Size();
}

fw::Ref<fw::Image> OVDrawing_ImagesHelper::scalePlatformImage(const fw::Image* image, const fw::Size& toSize)
{
    if (!image || !image->isValid() || !(toSize.width > 0) || !(toSize.height > 0))
        return nullptr;
    // Draws into a new platform image instead of the kit's bitmap, and toSize is used unrounded,
    // unlike in createScaledImageRefFromImageRef.
    auto scaled = fw::Image::imageWithSize(toSize);
    if (!scaled)
        return nullptr;
    // Focus sends the drawing into the new image; it must be released again before the image is
    // returned, or later drawing would still go there.
    scaled->lockFocus();
    const_cast<fw::Image*>(image)->drawInRect(fw::Rect(fw::Point(), toSize), fw::Rect(), fw::CompositingOperation::Copy, 1);
    scaled->unlockFocus();
    return scaled;
}

void OVDrawing_ImagesHelper::drawPlattformImage(fw::Image* image, const fw::Rect& inRect, int withCompositeMode,
                                                float andFraction)
{
    // Without a current context there is nowhere to draw, and the call ends without effect.
    fw::GraphicsContext* ctx = fw::GraphicsContext::currentContextOrLog("drawPlattformImage");
    if (!ctx || !image)
        return;
    // Saving and restoring keeps the flip below from affecting whatever the caller draws next.
    ctx->saveState();
    // Moves the origin to the rectangle's far edge in y and reverses y. For a rectangle at (10,20)
    // sized 100x50, local (0,0) maps to (10,70) and local (0,50) to (10,20), which is why the
    // image is then drawn at (0,0).
    ctx->concatCTM(fw::AffineTransform{1, 0, 0, -1, inRect.origin.x, inRect.origin.y + inRect.size.height});
    image->drawInRect(fw::Rect(0, 0, inRect.size.width, inRect.size.height), fw::Rect(),
                      withCompositeMode == 0 ? fw::CompositingOperation::Copy : fw::CompositingOperation::SourceOver,
                      andFraction);
    ctx->restoreState();
}
