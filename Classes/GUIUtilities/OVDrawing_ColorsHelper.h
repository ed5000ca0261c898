#pragma once
// Colours of the drawing kit: makers, three text forms, colours kept in the user defaults and sets of
// distinct colours. Class operations only.

#include "Platform/Core/Value.h"
#include "Platform/Graphics/Color.h"

#include <QtCore/QString>
#include <optional>
#include <vector>

class OVDrawing_ColorsHelper {
public:
    OVDrawing_ColorsHelper() = delete;

    static fw::Color plattformColorWithRed(float red, float green, float blue, float alpha);
    static fw::Color plattformColorBrightness(float brightness, float alpha);
    static fw::Color plattformColorWithHue(float hue, float saturation, float brightness, float alpha);
    static fw::Color plattformColor(const fw::Color& color, const fw::Color& blendedWithColor, float withFraction);
    static fw::Color plattformColor(const fw::Color& color, float withAlpa);

    // "r;g;b" or "r;g;b;a" ("%f" each, alpha only below 1).
    static std::optional<fw::Color> plattformColorFromString(const QString& text);
    static QString stringFromPlattformColor(const fw::Color& color);
    // "#RRGGBB"; reading takes 3 or 6 hex digits, any "#" removed.
    static std::optional<fw::Color> plattformColorFromHexString(const QString& text);
    static QString hexStringFromPlattformColor(const fw::Color& color);
    // "rgba(r,g,b,a)" with 0..255 components and a float alpha.
    static std::optional<fw::Color> plattformColorFromCSSRGBAString(const QString& text);
    static QString CSSRGBAStringFromPlattformColor(const fw::Color& color);

    // Colours kept under a user-defaults key as sequential-archive data. A key without a colour gives none.
    static std::optional<fw::Color> plattformColorForNameFromPreferences(const QString& key);
    static void setPlattformColor(const fw::Color& color, const QString& forNameInPreferences);

    static void setPlattformColorInCurrentContext(const fw::Color& color);
    static bool isPlattformColor(const fw::Value& object);
    // Calibrated RGB components into rgba; always true.
    static bool getRGBAComponents(float rgba[4], const fw::Color& fromPlattformColor);

    // The drawing library's colours: device RGB, or device white for grey colours.
    static fw::Color createCGColorRefWithRed(float red, float green, float blue, float alpha);
    static fw::Color createCGColorRefFromPlattformColor(const fw::Color& color);

    // n distinct colours of full saturation, hues spread over passes of falling brightness, shuffled
    // with the C library's random generator.
    static std::vector<fw::Color> generateRandomPlattformColors(int count);
    // The colours before the shuffle, in the order they were made.
    static std::vector<fw::Color> distinctPlattformColors(int count);
};
