#include "Platform/Graphics/Geometry.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <cmath>
#include <cstdio>

namespace fw {

QString numberText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // %.15g keeps values such as 0.1 short while staying exact for typical plan coordinates.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    if (std::strtod(buf, nullptr) != v)
        std::snprintf(buf, sizeof buf, "%.17g", v);
    return QString::fromLatin1(buf);
}

QString stringFromPoint(const Point& p)
{
    return QStringLiteral("{%1, %2}").arg(numberText(p.x), numberText(p.y));
}

QString stringFromSize(const Size& s)
{
    return QStringLiteral("{%1, %2}").arg(numberText(s.width), numberText(s.height));
}

QString stringFromRect(const Rect& r)
{
    return QStringLiteral("{%1, %2}").arg(stringFromPoint(r.origin), stringFromSize(r.size));
}

QString stringFromRange(const Range& r)
{
    return QStringLiteral("{%1, %2}").arg(r.location).arg(r.length);
}

namespace {
// The numbers of a text form in order of appearance.
QList<double> numbersIn(const QString& s)
{
    static const QRegularExpression re(
        QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?|[-+]?(?:inf|nan)"));
    QList<double> out;
    auto it = re.globalMatch(s);
    while (it.hasNext())
        out.append(std::strtod(it.next().captured(0).toLatin1().constData(), nullptr));
    return out;
}
double at(const QList<double>& l, int i) { return i < l.size() ? l[i] : 0.0; }
}  // namespace

Point pointFromString(const QString& s)
{
    const auto n = numbersIn(s);
    return {at(n, 0), at(n, 1)};
}

Size sizeFromString(const QString& s)
{
    const auto n = numbersIn(s);
    return {at(n, 0), at(n, 1)};
}

Rect rectFromString(const QString& s)
{
    const auto n = numbersIn(s);
    return {at(n, 0), at(n, 1), at(n, 2), at(n, 3)};
}

Range rangeFromString(const QString& s)
{
    const auto n = numbersIn(s);
    return {qint64(at(n, 0)), qint64(at(n, 1))};
}

}  // namespace fw
