#pragma once
// Fonts of the drawing kit: system fonts, fonts by name, the "name;size" text form. Class operations only.

#include "Platform/Graphics/Font.h"

class OVDrawing_FontsHelper {
public:
    OVDrawing_FontsHelper() = delete;

    static fw::Ref<fw::Font> defaultPlattformFontOfSize(float size);
    static fw::Ref<fw::Font> defaultLightPlattformFontOfSize(float size);
    static fw::Ref<fw::Font> defaultUltraLightPlattformFontOfSize(float size);
    static fw::Ref<fw::Font> defaultBoldPlattformFontOfSize(float size);
    static fw::Ref<fw::Font> plattformFontWithName(const QString& name, float andSize);
    // Exactly two parts split at ";": a font name and a size; anything else (or an unknown font) gives null.
    static fw::Ref<fw::Font> plattformFontFromString(const QString& text);
    static QString stringFromPlattformFont(const fw::Font& font);
    static QString systemFontName();
    static QString boldSystemFontName();
    static fw::Ref<fw::Font> convertPlattformFontToBold(const fw::Font& font);
    static fw::Ref<fw::Font> convertPlattformFont(const fw::Font& font, float toSize);
    static float sizeOfPlattformFont(const fw::Font& font);
};
