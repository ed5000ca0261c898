/*
 * Turns centimetres into one number with the unit's abbreviation, and typed text back into
 * centimetres. Display divides by the scale, clamps near zero and formats; reading takes the first
 * number found, multiplies by the scale and leaves the storing and its result to the storeTyped
 * functions.
 */
#include "Classes/Base/MUnitSimple.h"

FW_DEFINE_CLASS(MUnitSimple, IMUnit, fw::NotArchivable)

MUnitSimple* MUnitSimple::initWithAbbreviation(const QString& abbreviation, const QString& lineFormat,
                                               const QString& areaFormat, float scale, float rulerSize,
                                               float scLargerUnitSize, bool isMetric)
{
    _abbreviation = abbreviation;
    _lineFormat = lineFormat;
    _areaFormat = areaFormat;
    _scale = scale;
    _rulerSize = rulerSize;
    _scLargerUnitSize = scLargerUnitSize;
    _isMetric = isMetric;
    return this;
}

namespace {
// A value just below zero shows as 0, never as a negative zero.
float clampNearZero(float v, float scale)
{
    // At scale 100 the limit is -0.005: -0.4 cm becomes -0.004 and shows as 0, while -0.6 cm
    // becomes -0.006 and stays. The upper test includes zero because -0.0 compares equal to 0.
    return (v > -0.5f / scale && v <= 0.0f) ? 0.0f : v;
}
}  // namespace

QString MUnitSimple::lineStringFromValue(float x, fw::FormatLocale locale) const
{
    float v = clampNearZero(x / _scale, _scale);
    return formatText(locale, _lineFormat, {_abbreviation, double(v)});
}

QString MUnitSimple::areaStringFromValue(float a, fw::FormatLocale locale) const
{
    float v = clampNearZero(a / (_scale * _scale), _scale);
    return formatText(locale, _areaFormat, {_abbreviation, double(v)});
}

bool MUnitSimple::lineValueFromString(const QString& text, float* centimetres, fw::FormatLocale locale) const
{
    std::vector<double> n = numbersInText(text, locale);
    if (n.empty())
        return false;
    return storeTypedLength(n.front() * _scale, centimetres);
}

bool MUnitSimple::areaValueFromString(const QString& text, float* squareCentimetres, fw::FormatLocale locale) const
{
    std::vector<double> n = numbersInText(text, locale);
    if (n.empty())
        return false;
    // Multiplied twice, as an area needs the squared scale: 2 at scale 100 gives 20000.
    return storeTypedArea(n.front() * _scale * _scale, squareCentimetres);
}
