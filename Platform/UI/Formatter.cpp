/*
 * Converts numbers to text and back under the digit, locale and range settings of NumberFormatter.
 * Formatting rounds to the maximum of fraction digits, trims zeros, then adjusts the integer part
 * with the sign set aside. Parsing tests syntax, whole-number rule and range in that order, and
 * writes the result after all have passed.
 */
#include "Platform/UI/Formatter.h"

#include <QtCore/QLocale>
#include <cmath>

namespace fw {

FW_DEFINE_CLASS(Formatter, Object, fw::NotArchivable)
FW_DEFINE_CLASS(NumberFormatter, Formatter, fw::NotArchivable)

QString NumberFormatter::stringForObjectValue(const Value& v) const
{
    // A string passes through unformatted; other non-numbers, null included, give an empty string.
    if (!v.isNumber())
        return v.isString() ? v.toString() : QString();
    const QLocale loc = localized_ ? QLocale() : QLocale::c();
    const double d = v.toDouble();
    // Infinity and NaN have no digits to trim or pad.
    if (!std::isfinite(d))
        return loc.toString(d);
    const int frac = allowsFloats_ ? maxFrac_ : 0;
    QString s = loc.toString(d, 'f', std::max(0, frac));
    // Drop trailing zeros beyond the minimum of fraction digits.
    const QChar dec = loc.decimalPoint().at(0);
    int point = s.indexOf(dec);
    if (point >= 0) {
        // With a minimum of 2 and maximum of 3, 1.5 arrives as "1.500"; keep is 4, so one zero
        // goes and "1.50" stays.
        int keep = point + 1 + minFrac_;
        int end = s.size();
        while (end > keep && s.at(end - 1) == QLatin1Char('0'))
            --end;
        // No fraction digits are left, so the separator goes too: "3." becomes "3".
        if (end == point + 1)
            end = point;
        s.truncate(end);
    }
    // Pad the integer part.
    const bool neg = s.startsWith(loc.negativeSign());
    // The sign comes off first so that padding goes behind it: -5 with two integer digits gives
    // "-05".
    QString body = neg ? s.mid(loc.negativeSign().size()) : s;
    point = body.indexOf(dec);
    int intDigits = point >= 0 ? point : body.size();
    while (intDigits < minInt_) {
        body.prepend(QLatin1Char('0'));
        ++intDigits;
    }
    // Turns "0.5" into ".5". A bare "0" has no separator, so it stays and the text isn't emptied.
    if (minInt_ == 0 && body.startsWith(QLatin1Char('0')) && point == 1)
        body.remove(0, 1);
    return neg ? loc.negativeSign() + body : body;
}

bool NumberFormatter::getObjectValue(Value& out, const QString& s, QString* error) const
{
    const QLocale loc = localized_ ? QLocale() : QLocale::c();
    const QString t = s.trimmed();
    bool ok = false;
    // The chosen locale's reading wins; C notation is tried just when that fails.
    double d = loc.toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d)) {
        if (error)
            *error = QStringLiteral("Invalid number");
        return false;
    }
    // Tests the value, not the spelling: "3.0" passes, "3.5" doesn't.
    if (!allowsFloats_ && d != std::floor(d)) {
        if (error)
            *error = QStringLiteral("Floating point numbers are not allowed");
        return false;
    }
    // Both limits are inclusive, and a null limit leaves its side open.
    if ((!min_.isNull() && d < min_.toDouble()) || (!max_.isNull() && d > max_.toDouble())) {
        if (error)
            *error = QStringLiteral("Number out of range");
        return false;
    }
    // The Value holds an integer when floats are off, a double otherwise.
    out = allowsFloats_ ? Value(d) : Value(qint64(d));
    return true;
}

}  // namespace fw
