/*
 * Holds the scale, texts and sizes of a unit that are given once at initialization, and converts
 * with them in both directions. Lengths use the scale and areas its square. Before
 * initWithAbbreviation has run, the scale is 1 and the formats are empty, so the unit has to be
 * initialized before it makes texts.
 */
#pragma once
// A unit that shows one number: the value divided by the unit's size in centimetres.

#include "Classes/Base/IMUnit.h"

class MUnitSimple : public IMUnit {
    FW_OBJECT(MUnitSimple, IMUnit)
public:
    // The scale is in centimetres per unit and is used as a divisor, so it must not be zero.
    // Returns this object, which lets creation and set-up be chained.
    MUnitSimple* initWithAbbreviation(const QString& abbreviation, const QString& lineFormat, const QString& areaFormat,
                                      float scale, float rulerSize, float scLargerUnitSize, bool isMetric);

    float lineRulerSize() const override { return _rulerSize; }
    float scLargerUnitSize() const override { return _scLargerUnitSize; }
    QString lineStringFromValue(float centimetres, fw::FormatLocale locale = fw::FormatLocale::User) const override;
    QString areaStringFromValue(float squareCentimetres, fw::FormatLocale locale = fw::FormatLocale::User) const override;
    // At scale 100, a field that shows 2.5 stands for 250 cm.
    float textFieldScale() const override { return _scale; }
    QString textFieldAbbreviation() const override { return _abbreviation; }
    bool isMetric() const override { return _isMetric; }
    bool lineValueFromString(const QString& text, float* centimetres,
                             fw::FormatLocale locale = fw::FormatLocale::User) const override;
    bool areaValueFromString(const QString& text, float* squareCentimetres,
                             fw::FormatLocale locale = fw::FormatLocale::User) const override;

    const QString& lineFormat() const { return _lineFormat; }
    const QString& areaFormat() const { return _areaFormat; }

private:
    QString _lineFormat, _areaFormat, _abbreviation;
    float _scale = 1, _rulerSize = 1, _scLargerUnitSize = 1;
    bool _isMetric = true;
};
