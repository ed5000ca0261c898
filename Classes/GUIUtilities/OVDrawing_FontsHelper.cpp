/*
 * Hands out platform fonts and converts them to and from a "name;size" text. The makers end in the
 * platform's font class, the light variants by way of the regular one. plattformFontFromString
 * reads back the form that stringFromPlattformFont writes, and no state is kept between calls.
 */
#include "Classes/GUIUtilities/OVDrawing_FontsHelper.h"

#include "Platform/Core/Format.h"

#include <QtCore/QStringList>

fw::Ref<fw::Font> OVDrawing_FontsHelper::defaultPlattformFontOfSize(float size)
{
    return fw::Font::systemFontOfSize(size);
}

// No lighter face is picked: the result is the regular system font of that size.
fw::Ref<fw::Font> OVDrawing_FontsHelper::defaultLightPlattformFontOfSize(float size)
{
    return defaultPlattformFontOfSize(size);
}

fw::Ref<fw::Font> OVDrawing_FontsHelper::defaultUltraLightPlattformFontOfSize(float size)
{
    return defaultPlattformFontOfSize(size);
}

fw::Ref<fw::Font> OVDrawing_FontsHelper::defaultBoldPlattformFontOfSize(float size)
{
    return fw::Font::boldSystemFontOfSize(size);
}

fw::Ref<fw::Font> OVDrawing_FontsHelper::plattformFontWithName(const QString& name, float andSize)
{
    return fw::Font::fontWithName(name, andSize);
}

fw::Ref<fw::Font> OVDrawing_FontsHelper::plattformFontFromString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    // "Helvetica;12" gives two parts and size 12; empty text gives one part and a name that itself
    // holds ";" gives three, so both answer null.
    if (parts.size() != 2)
        return nullptr;
    bool ok = false;
    const float size = parts[1].toFloat(&ok);
    if (!ok)
        return nullptr;
    return plattformFontWithName(parts[0], size);
}

QString OVDrawing_FontsHelper::stringFromPlattformFont(const fw::Font& font)
{
    return fw::format("%@;%f", font.fontName(), font.pointSize());
}

QString OVDrawing_FontsHelper::systemFontName()
{
    // The size matters only for obtaining a font object; just its name is used.
    return fw::Font::systemFontOfSize(10)->fontName();
}

QString OVDrawing_FontsHelper::boldSystemFontName()
{
    return fw::Font::boldSystemFontOfSize(10)->fontName();
}

fw::Ref<fw::Font> OVDrawing_FontsHelper::convertPlattformFontToBold(const fw::Font& font)
{
    return font.boldFont();
}

fw::Ref<fw::Font> OVDrawing_FontsHelper::convertPlattformFont(const fw::Font& font, float toSize)
{
    return font.fontWithSize(toSize);
}

float OVDrawing_FontsHelper::sizeOfPlattformFont(const fw::Font& font)
{
    return float(font.pointSize());
}
