#pragma once
// The process-wide registry of display units: every IMUnit operation goes to the length unit
// chosen in the user defaults ("metricsIndex"), area texts to the area unit
// ("squareMetricsIndex"). Both are read at every call, so a change in the preferences shows
// at once. An index outside the table falls back to the default unit of the user's locale.

#include "Classes/Base/IMUnit.h"

class Metrics : public IMUnit {
    FW_OBJECT(Metrics, IMUnit)
public:
    static constexpr int UnitCount = 10;
    static const QString MetricsIndexKey;        // "metricsIndex"
    static const QString SquareMetricsIndexKey;  // "squareMetricsIndex"

    static Metrics* shared();
    // 0 (metres) in a metric locale, else 9 (feet and inches): the factory value of both indexes.
    static int defaultUnitIndex();

    IMUnit* unitAtIndex(int index) const;  // null outside the table
    IMUnit* lengthUnit() const;
    IMUnit* areaUnit() const;
    // The centimetre unit when the length unit is metric, else the inch unit.
    IMUnit* smallestUnit() const;

    float lineRulerSize() const override { return lengthUnit()->lineRulerSize(); }
    float scLargerUnitSize() const override { return lengthUnit()->scLargerUnitSize(); }
    QString lineStringFromValue(float centimetres, fw::FormatLocale locale = fw::FormatLocale::User) const override
    {
        return lengthUnit()->lineStringFromValue(centimetres, locale);
    }
    QString areaStringFromValue(float squareCentimetres, fw::FormatLocale locale = fw::FormatLocale::User) const override
    {
        return areaUnit()->areaStringFromValue(squareCentimetres, locale);
    }
    float textFieldScale() const override { return lengthUnit()->textFieldScale(); }
    QString textFieldAbbreviation() const override { return lengthUnit()->textFieldAbbreviation(); }
    bool isMetric() const override { return lengthUnit()->isMetric(); }
    bool lineValueFromString(const QString& text, float* centimetres,
                             fw::FormatLocale locale = fw::FormatLocale::User) const override
    {
        return lengthUnit()->lineValueFromString(text, centimetres, locale);
    }
    bool areaValueFromString(const QString& text, float* squareCentimetres,
                             fw::FormatLocale locale = fw::FormatLocale::User) const override
    {
        return areaUnit()->areaValueFromString(text, squareCentimetres, locale);
    }

    Metrics();

private:
    IMUnit* unitForDefaultsKey(const QString& key) const;
    std::vector<fw::Ref<IMUnit>> _units;
    IMUnit* _cmUnit = nullptr;
    IMUnit* _inchesUnit = nullptr;
};
