/*
 * Defines the two-way conversion between a Value and its text, with a permissive base class and a
 * numeric subclass. Callers work through the two virtual methods, so a control can hold either
 * kind. The numeric settings are stored as given and take effect at the next conversion.
 */
#pragma once
// Formatters turn a control's value into text and back; NumberFormatter for numbers.

#include "Platform/Core/Object.h"
#include "Platform/Core/Value.h"

namespace fw {

// Usable as it stands: strings are shown unchanged, other values by their description.
class Formatter : public Object {
    FW_OBJECT(Formatter, Object)
public:
    Formatter() = default;
    virtual QString stringForObjectValue(const Value& v) const { return v.isString() ? v.toString() : v.description(); }
    // Answers false (and an error text) when the string is not acceptable.
    virtual bool getObjectValue(Value& out, const QString& s, QString* error) const
    {
        // Accepts any text, empty included, and leaves error untouched. The result is a string
        // Value even if the original value was of another kind.
        out = s;
        return true;
    }
};

class NumberFormatter : public Formatter {
    FW_OBJECT(NumberFormatter, Formatter)
public:
    enum class Style { None, Decimal };
    NumberFormatter() = default;

    Style numberStyle() const { return style_; }
    void setNumberStyle(Style s) { style_ = s; }
    int minimumIntegerDigits() const { return minInt_; }
    // Zero drops the leading zero of a fraction, so 0.5 shows as ".5".
    void setMinimumIntegerDigits(int n) { minInt_ = n; }
    int minimumFractionDigits() const { return minFrac_; }
    void setMinimumFractionDigits(int n) { minFrac_ = n; }
    int maximumFractionDigits() const { return maxFrac_; }
    // Ignored while allowsFloats is off; numbers are then shown with no fraction.
    void setMaximumFractionDigits(int n) { maxFrac_ = n; }
    bool allowsFloats() const { return allowsFloats_; }
    void setAllowsFloats(bool on) { allowsFloats_ = on; }
    Value minimum() const { return min_; }
    // A null Value removes the limit. Limits are checked when text is parsed, not when a number is
    // formatted.
    void setMinimum(const Value& v) { min_ = v; }
    Value maximum() const { return max_; }
    void setMaximum(const Value& v) { max_ = v; }
    // The user's decimal separator (true) or the C locale's.
    bool usesLocale() const { return localized_; }
    void setUsesLocale(bool on) { localized_ = on; }

    QString stringForObjectValue(const Value& v) const override;
    bool getObjectValue(Value& out, const QString& s, QString* error) const override;
    QString stringFromNumber(double d) const { return stringForObjectValue(Value(d)); }

private:
    Style style_ = Style::Decimal;
    // By default 2.0 shows as "2" and 0.12345 as "0.123", before the locale's separator is
    // applied.
    int minInt_ = 1, minFrac_ = 0, maxFrac_ = 3;
    bool allowsFloats_ = true;
    bool localized_ = true;
    Value min_, max_;
};

}  // namespace fw
