/*
 * Tints pictures and turns masks into alpha, and falls back to the source picture when a pixel
 * step yields nothing. imageWithImage settles the cases without tint or without a picture and
 * leaves the rest to tinted, which may return the very picture it was given; the copy step
 * afterwards depends on telling the two apart.
 */
#include "Classes/Base/CIUtils.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

static const char* const kTintName = "+[CIUtils imageWithImage:color:tint:forceCopy:efficientAddRep:]";

static fw::Ref<fw::Image> tinted(const fw::Ref<fw::Image>& image, const fw::Color* color)
{
    if (!color) {
        fw::logf("%s - %@ == NULL", kTintName, QString("color"));
        fw::logf("%s - %@ == NULL ( %@ )", kTintName, QString("ciImage"), QString("at alloc result image"));
        return image;
    }
    const fw::Color c = color->colorUsingCalibratedRGB();
    // All three components must be above 0.999, which leaves room for rounding in the colour
    // conversion. Such a white returns the source with its own colours, not a grey version.
    if (c.red > 0.999 && c.green > 0.999 && c.blue > 0.999) {
        fw::logf("%s - %@ == NULL ( %@ )", kTintName, QString("ciImage"), QString("at alloc result image"));
        return image;
    }
    auto result = image->grayscaleImage()->whitePointAdjustedImage(c);
    if (!result) {
        fw::logf("%s - %@ == NULL ( %@ )", kTintName, QString("ciImage"), QString("CIWhitePointAdjust"));
        return image;
    }
    // Size and orientation are taken from the source, so the result can replace it in drawing.
    result->setSize(image->size());
    result->setFlipped(image->isFlipped());
    return result;
}

fw::Ref<fw::Image> CIUtils::imageWithImage(const fw::Ref<fw::Image>& image, const fw::Color* color, bool tint,
                                           bool forceCopy, bool)
{
    fw::Ref<fw::Image> result;
    if (!tint)
        result = image;
    else if (!image)
        fw::logf("%s - %@ == NULL", kTintName, QString("pImage"));
    else
        result = tinted(image, color);
    // The pointers are compared: a freshly tinted picture is already separate from the source and
    // needs no second copy.
    if (forceCopy && result && result == image)
        result = image->copy();
    if (!result) {
        const auto yesNo = [](bool b) { return QString(b ? "YES" : "NO"); };
        const auto set = [](bool b) { return QString(b ? "!=NULL" : "==NULL"); };
        const QString text = fw::format("pImage%@; ", set(bool(image))) + fw::format("pColor%@; ", set(color != nullptr)) +
                             fw::format("pTint==%@; ", yesNo(tint)) + fw::format("pForceCopy==%@", yesNo(forceCopy));
        fw::logf("%s - %@ == NULL ( %@ )", kTintName, QString("result"), text);
    }
    return result;
}

fw::Ref<fw::Image> CIUtils::maskToAlphaImage(const fw::Ref<fw::Image>& image)
{
    if (!image) {
        fw::logf("%s - %@ == NULL", "+[CIUtils maskToAlphaImage:]", QString("pImage"));
        return nullptr;
    }
    auto result = image->maskToAlphaImage();
    // The fallback is the source object itself, not a copy, so changes to the result would reach
    // it.
    if (!result)
        return image;
    result->setSize(image->size());
    result->setFlipped(image->isFlipped());
    return result;
}
