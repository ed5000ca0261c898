#pragma once
// A unit that shows a whole number of a larger unit and the remainder in a smaller one
// (yards and feet, feet and inches). The whole part is floored, so -10 cm is -1 foot and 8.06 inches.

#include "Classes/Base/IMUnit.h"

class MUnitCompound : public IMUnit {
    FW_OBJECT(MUnitCompound, IMUnit)
public:
    float lineRulerSize() const override { return _rulerSize; }
    float scLargerUnitSize() const override { return _scLargerUnitSize; }
    QString lineStringFromValue(float centimetres, fw::FormatLocale locale = fw::FormatLocale::User) const override;
    QString areaStringFromValue(float squareCentimetres, fw::FormatLocale locale = fw::FormatLocale::User) const override;
    float textFieldScale() const override { return _largerScale; }
    QString textFieldAbbreviation() const override { return _abbreviation; }
    bool isMetric() const override { return false; }
    bool lineValueFromString(const QString& text, float* centimetres,
                             fw::FormatLocale locale = fw::FormatLocale::User) const override;
    bool areaValueFromString(const QString& text, float* squareCentimetres,
                             fw::FormatLocale locale = fw::FormatLocale::User) const override;

    const QString& lineFormat() const { return _lineFormat; }
    const QString& areaFormat() const { return _areaFormat; }

protected:
    void setUp(const QString& abbreviation, const QString& lineFormat, const QString& areaFormat, float larger,
               float smaller, float rulerSize, float scLargerUnitSize);

private:
    QString _lineFormat, _areaFormat, _abbreviation;
    float _largerScale = 1, _smallerScale = 1, _rulerSize = 1, _scLargerUnitSize = 1;
};
