#pragma once
// A display unit of lengths (centimetres in the model) and areas (square centimetres).
// Texts use the user's decimal separator unless the C locale is asked for; what a unit
// shows, it reads back.

#include "Platform/Core/Format.h"

#include <vector>

class IMUnit : public fw::Object {
    FW_OBJECT(IMUnit, fw::Object)
public:
    virtual float lineRulerSize() const = 0;
    virtual float scLargerUnitSize() const = 0;
    virtual QString lineStringFromValue(float centimetres, fw::FormatLocale locale = fw::FormatLocale::User) const = 0;
    virtual QString areaStringFromValue(float squareCentimetres, fw::FormatLocale locale = fw::FormatLocale::User) const = 0;
    virtual float textFieldScale() const = 0;  // centimetres per unit
    virtual QString textFieldAbbreviation() const = 0;
    virtual bool isMetric() const = 0;

    // The model value of a text as the unit shows it (numbers in the given locale, the unit's
    // words ignored); false when the text holds no number, or one too large to be shown in
    // every unit (a float overflows beyond that).
    virtual bool lineValueFromString(const QString& text, float* centimetres,
                                     fw::FormatLocale locale = fw::FormatLocale::User) const = 0;
    virtual bool areaValueFromString(const QString& text, float* squareCentimetres,
                                     fw::FormatLocale locale = fw::FormatLocale::User) const = 0;

protected:
    // Formats with positional conversions ("%2$.2f %1$@") as well as plain ones.
    static QString formatText(fw::FormatLocale locale, const QString& format, std::vector<fw::FormatArg> args);
    // Stores a typed model value; false (nothing stored) when it is not finite or beyond what
    // the finest unit can still show: FLT_MAX / 10 for lengths (millimetres), FLT_MAX / 100 for areas.
    static bool storeTypedLength(double centimetres, float* out);
    static bool storeTypedArea(double squareCentimetres, float* out);
    // The decimal numbers in a text, in order.
    static std::vector<double> numbersInText(const QString& text, fw::FormatLocale locale);
};
