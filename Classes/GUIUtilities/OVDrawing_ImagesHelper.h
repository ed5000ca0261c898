#pragma once
// Images of the drawing kit: by name, file or data, the photo orientation, scaled, cropped, filled, tinted
// and hue-shifted copies, and PNG (with a resolution) and JPEG data. Class operations only.
//
// Every decoding goes through the platform's decoder with its pixel and size limits; what cannot be read
// answers null. Copies are drawn into the kit's bitmaps (y-up, origin at the lower left).

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QByteArray>

class OVDrawing_ImagesHelper {
public:
    OVDrawing_ImagesHelper() = delete;

    // The shared named image, else a resource of the name ("png" when it has no extension) read anew.
    static fw::Ref<fw::Image> imageNamed(const QString& name);
    static fw::Ref<fw::Image> createImageRefFromFileName(const QString& name);
    // Only the extensions "png" and "jpg" exactly, holding that kind of data.
    static fw::Ref<fw::Image> createImageRefFromFile(const QString& path);
    static fw::Ref<fw::Image> createImageRefFromData(const QByteArray& data, bool respectOrientation = true);
    static fw::Ref<fw::Image> createImageRefFromJPGData(const QByteArray& data);
    static fw::Ref<fw::Image> createImageRefFromPNGData(const QByteArray& data);
    static fw::Ref<fw::Image> createImageRefFromPlattformImage(const fw::Image* image);
    // The picture as the orientation tag (2 to 8) says it shows; other values give the image itself.
    static fw::Ref<fw::Image> applyEXIFOrientation(int orientation, const fw::Ref<fw::Image>& toCGImageRef);
    static fw::Ref<fw::Image> createScaledImageRefFromImageRef(const fw::Image* image, const fw::Size& toSize);
    // The rectangle is in the image's pixels, origin at its lower left.
    static fw::Ref<fw::Image> createSubImageFromImage(const fw::Image* image, const fw::Rect& fromRect);
    static fw::Ref<fw::Image> createColorFilledImage(const fw::Image* image, const fw::Color& withPlattformColor);
    static fw::Ref<fw::Image> createColorBlendedImage(const fw::Image* image, const fw::Color& withPlattformColor);
    static fw::Ref<fw::Image> createColorizedImage(const fw::Image* image, const fw::Color& withPlattformColor);
    static fw::Ref<fw::Image> createColorHueAdjustImage(const fw::Image* image, float withAngle);

    static QByteArray pngDataFromCGImageRef(const fw::Image* image);
    static QByteArray pngDataFromCGImageRef(const fw::Image* image, int withDPIInformation);
    static QByteArray jpegDataFromCGImageRef(const fw::Image* image);
    static fw::Ref<fw::Image> platformImageFromCGImage(const fw::Image* image);
    static fw::Ref<fw::Image> platformImageFromJPGData(const QByteArray& data);
    static fw::Ref<fw::Image> platformImageFromPNGData(const QByteArray& data);
    static QByteArray pngDataFromPlatformImage(const fw::Image* image);
    static QByteArray jpegDataFromPlatformImage(const fw::Image* image);
    // Sequential-archive data for the user defaults, and back.
    static QByteArray dataForPreferencesFromPlatformImage(const fw::Image* image);
    static fw::Ref<fw::Image> platformImageFromDataFromPreferences(const QByteArray& data);
    static fw::Size sizeOfPlattformImage(const fw::Image* image);
    static fw::Ref<fw::Image> scalePlatformImage(const fw::Image* image, const fw::Size& toSize);
    // Mirrored top to bottom within the rectangle (upright in a flipped view); mode 0 copies, others composite.
    static void drawPlattformImage(fw::Image* image, const fw::Rect& inRect, int withCompositeMode, float andFraction = 1);
};
