/*
 * Shared text work for display units: it puts format arguments in the order their conversions use
 * them, pulls numbers out of typed text and range-checks a value before it is narrowed to float.
 */
#include "Classes/Base/IMUnit.h"

#include <cmath>
#include <limits>

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

FW_DEFINE_CLASS(IMUnit, fw::Object, fw::Abstract)

QString IMUnit::formatText(fw::FormatLocale locale, const QString& format, std::vector<fw::FormatArg> args)
{
    // Rewrites "%N$" conversions into plain ones with the arguments in the order they are used.
    QString plain;
    std::vector<fw::FormatArg> ordered;
    int next = 0;
    const int n = int(format.size());
    for (int i = 0; i < n; ++i) {
        QChar c = format[i];
        plain += c;
        if (c != u'%')
            continue;
        // A doubled percent sign is copied whole and uses up no argument.
        if (i + 1 < n && format[i + 1] == u'%') {
            plain += format[++i];
            continue;
        }
        // Digits are a position only when a dollar sign follows. Otherwise they are a width, and i
        // stays put so that the main loop copies them.
        int j = i + 1, position = 0;
        while (j < n && format[j].isDigit())
            position = position * 10 + format[j++].digitValue();
        int index;
        if (j < n && j > i + 1 && format[j] == u'$') {
            index = position - 1;
            // Jumping to the dollar sign leaves the position out of the plain text: "%2$.2f %1$@"
            // becomes "%.2f %@" with the second argument ordered first.
            i = j;
        } else {
            index = next++;
        }
        if (index >= 0 && size_t(index) < args.size())
            ordered.push_back(args[size_t(index)]);
    }
    return fw::formatArgs(locale, plain, ordered);
}

std::vector<double> IMUnit::numbersInText(const QString& text, fw::FormatLocale locale)
{
    QString t = text;
    if (locale == fw::FormatLocale::User) {
        const QString dp = QLocale().decimalPoint();
        if (dp != QLatin1String("."))
            t.replace(dp, QLatin1String("."));
    }
    // Matches a signed number with an optional fraction and exponent, or a bare fraction such as
    // ".5". Text between matches is skipped.
    static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    std::vector<double> out;
    for (auto it = number.globalMatch(t); it.hasNext();)
        out.push_back(QLocale::c().toDouble(it.next().captured(0)));
    return out;
}

namespace {
bool storeTypedValue(double value, double limit, float* out)
{
    if (!std::isfinite(value) || std::fabs(value) > limit)
        return false;
    // A null out makes this a pure range check.
    if (out)
        *out = float(value);
    return true;
}
}  // namespace

bool IMUnit::storeTypedLength(double centimetres, float* out)
{
    return storeTypedValue(centimetres, double(std::numeric_limits<float>::max()) / 10, out);
}

bool IMUnit::storeTypedArea(double squareCentimetres, float* out)
{
    return storeTypedValue(squareCentimetres, double(std::numeric_limits<float>::max()) / 100, out);
}
