/*
 * Splits a centimetre value into a floored count of the larger unit and a remainder in the smaller
 * one, and joins two typed numbers the same way. Subclasses pass both scales through setUp before
 * anything is converted, since the scales are divisors. Areas follow the same path with squared
 * scales.
 */
#include "Classes/Base/MUnitCompound.h"

#include <cmath>
#include <limits>

FW_DEFINE_CLASS(MUnitCompound, IMUnit, fw::Abstract)

void MUnitCompound::setUp(const QString& abbreviation, const QString& lineFormat, const QString& areaFormat,
                          float larger, float smaller, float rulerSize, float scLargerUnitSize)
{
    _abbreviation = abbreviation;
    _lineFormat = lineFormat;
    _areaFormat = areaFormat;
    _largerScale = larger;
    _smallerScale = smaller;
    _rulerSize = rulerSize;
    _scLargerUnitSize = scLargerUnitSize;
}

namespace {
// The whole number of larger units as the format's integer; out of range (or NaN) reads as 0.
int wholeUnits(double n)
{
    // Converting an out-of-range double to int is undefined, so it is tested first. The negated
    // test also catches NaN, for which each comparison is false.
    if (!(n > double(std::numeric_limits<int>::min()) - 1.0 && n < double(std::numeric_limits<int>::max()) + 1.0))
        return 0;
    return int(n);
}
}  // namespace

QString MUnitCompound::lineStringFromValue(float x, fw::FormatLocale locale) const
{
    const float L = _largerScale, S = _smallerScale;
    float n = std::floor(x / L);
    // With feet and inches, 100 cm gives n = 3 and (100 - 91.44) / 2.54 = 3.37. Because n is
    // floored, a negative x still leaves a remainder that is not negative.
    float r = (x - L * n) / S;
    return formatText(locale, _lineFormat, {wholeUnits(n), double(r)});
}

QString MUnitCompound::areaStringFromValue(float a, fw::FormatLocale locale) const
{
    const float L2 = _largerScale * _largerScale, S2 = _smallerScale * _smallerScale;
    float n = std::floor(a / L2);
    float r = (a - L2 * n) / S2;
    return formatText(locale, _areaFormat, {wholeUnits(n), double(r)});
}

bool MUnitCompound::lineValueFromString(const QString& text, float* centimetres, fw::FormatLocale locale) const
{
    std::vector<double> n = numbersInText(text, locale);
    if (n.empty())
        return false;
    // 5 and 6 in feet and inches give 152.4 + 15.24 = 167.64 cm. A missing second number counts as
    // 0, and numbers after the second are ignored.
    return storeTypedLength(n[0] * _largerScale + (n.size() > 1 ? n[1] * _smallerScale : 0.0), centimetres);
}

bool MUnitCompound::areaValueFromString(const QString& text, float* squareCentimetres, fw::FormatLocale locale) const
{
    std::vector<double> n = numbersInText(text, locale);
    if (n.empty())
        return false;
    double L2 = double(_largerScale) * _largerScale, S2 = double(_smallerScale) * _smallerScale;
    return storeTypedArea(n[0] * L2 + (n.size() > 1 ? n[1] * S2 : 0.0), squareCentimetres);
}
