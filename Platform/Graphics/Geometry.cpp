/*
 * Converts points, sizes, rects and ranges to text and back, and does the arithmetic on rects and
 * ranges. Writing builds the nested forms out of numberText, while reading ignores the braces and
 * takes the numbers purely by their order. The rect functions share isEmptyRect as their notion of
 * emptiness where they test for it. Results are returned as new values, except in divideRect,
 * which writes through pointers.
 */
#include "Platform/Graphics/Geometry.h"

#include <charconv>

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace fw {

QString numberText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // %.15g keeps values such as 0.1 short while staying exact for typical plan coordinates.
    // The same text as printf's %.15g / %.17g, without the cost of printf and strtod.
    char buf[64];
    // Fifteen digits are tried first and read back. 0.1 survives as "0.1", but 0.1 + 0.2 would
    // print as "0.3", which is a different double, so it is written again with 17 digits as
    // 0.30000000000000004.
    auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    double back = 0;
    std::from_chars(buf, end, back);
    if (back != v)
        end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17).ptr;
    // to_chars writes no terminating zero, so the length has to be passed.
    return QString::fromLatin1(buf, qsizetype(end - buf));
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
    // The integers are formatted directly rather than through numberText, since a double could not
    // hold NotFound exactly.
    return QStringLiteral("{%1, %2}").arg(r.location).arg(r.length);
}

namespace {
// The numbers of a text form in order of appearance, as written.
QList<QByteArray> numberTokensIn(const QString& s)
{
    // Accepts forms such as "5.", ".5" and "-1e-3", plus lower-case inf and nan, which numberText
    // can write. Everything between matches is skipped, so "{{1, 2}, {3, 4}}" reads as 1, 2, 3, 4.
    static const QRegularExpression re(
        QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?|[-+]?(?:inf|nan)"));
    QList<QByteArray> out;
    auto it = re.globalMatch(s);
    while (it.hasNext())
        out.append(it.next().captured(0).toLatin1());
    return out;
}
QList<double> numbersIn(const QString& s)
{
    QList<double> out;
    for (const QByteArray& t : numberTokensIn(s))
        out.append(std::strtod(t.constData(), nullptr));
    return out;
}
// Missing numbers become 0 here, so "{5}" read as a point is {5, 0}.
double at(const QList<double>& l, int i) { return i < l.size() ? l[i] : 0.0; }

// An integer of a range's text: digits are read as an integer (a double would round those
// beyond 2^53); other numbers saturate at the 64-bit range, and NaN reads as 0.
qint64 integerAt(const QList<QByteArray>& tokens, int i)
{
    if (i >= tokens.size())
        return 0;
    bool ok = false;
    // toLongLong rejects text such as "2.5" or "1e3"; those go through the double below and are
    // truncated, giving 2 and 1000.
    const qint64 exact = tokens[i].toLongLong(&ok);
    if (ok)
        return exact;
    const double d = std::strtod(tokens[i].constData(), nullptr);
    if (std::isnan(d))
        return 0;
    // Converting an out-of-range double to an integer is undefined, so the limits are tested
    // first. 2^63 is one past the largest qint64, hence >=, while -2^63 is itself a valid value,
    // hence <.
    if (d >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (d < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}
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
    const auto n = numberTokensIn(s);
    return {integerAt(n, 0), integerAt(n, 1)};
}

}  // namespace fw

namespace fw {

bool isEmptyRect(const Rect& r)
{
    // The negated comparisons make a NaN width or height count as empty; a plain <= 0 would let it
    // through.
    return !(r.size.width > 0) || !(r.size.height > 0);
}

bool pointInRect(const Point& p, const Rect& r)
{
    // With half-open edges, a point at x = 10 belongs to the rect spanning 10 to 20 and not to its
    // neighbour spanning 0 to 10.
    return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY();
}

bool mouseInRect(const Point& p, const Rect& r, bool flipped)
{
    if (!flipped)
        return pointInRect(p, r);
    return p.x >= r.minX() && p.x < r.maxX() && p.y > r.minY() && p.y <= r.maxY();
}

bool containsRect(const Rect& a, const Rect& b)
{
    // Shared edges are allowed, so a non-empty rect with finite edges contains itself.
    return !isEmptyRect(b) && a.minX() <= b.minX() && a.minY() <= b.minY() && a.maxX() >= b.maxX()
        && a.maxY() >= b.maxY();
}

bool intersectsRect(const Rect& a, const Rect& b)
{
    if (isEmptyRect(a) || isEmptyRect(b))
        return false;
    // The comparisons are strict: rects that merely touch along an edge do not intersect.
    return a.maxX() > b.minX() && b.maxX() > a.minX() && a.maxY() > b.minY() && b.maxY() > a.minY();
}

Rect unionRect(const Rect& a, const Rect& b)
{
    const bool ea = isEmptyRect(a), eb = isEmptyRect(b);
    if (ea && eb)
        return {};
    // The position of an empty rect is ignored. Joining the zero rect with {50, 50, 10, 10} gives
    // the latter, not a rect stretched back to the origin.
    if (ea)
        return b;
    if (eb)
        return a;
    const double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    const double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersectionRect(const Rect& a, const Rect& b)
{
    if (a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() || b.maxY() <= a.minY())
        return {};
    const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (!(x1 >= x0) || !(y1 >= y0))  // NaN edges
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect insetRect(const Rect& r, double dx, double dy)
{
    // Nothing is clamped: insetting a width of 10 by 6 leaves -2, which isEmptyRect reports as
    // empty.
    return {r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy};
}

Rect offsetRect(const Rect& r, double dx, double dy)
{
    return {r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height};
}

Rect integralRect(const Rect& r)
{
    if (isEmptyRect(r))
        return {};
    // The edges are rounded, not the size. x = 0.5 with width 1 spans 0.5 to 1.5 and becomes 0 to
    // 2; rounding the width alone would lose part of it.
    const double x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
    const double x1 = std::ceil(r.maxX()), y1 = std::ceil(r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

void divideRect(const Rect& r, Rect* slice, Rect* remainder, double amount, RectEdge edge)
{
    // Working on copies and storing them at the end lets slice or remainder point at r itself.
    Rect s = r, rem = r;
    const bool horizontal = edge == RectEdge::MinX || edge == RectEdge::MaxX;
    const double extent = horizontal ? r.size.width : r.size.height;
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    // Asking for 50 from a width of 30 yields a slice of 30 and a remainder of width 0.
    amount = std::clamp(amount, 0.0, std::max(0.0, extent));
    switch (edge) {
    case RectEdge::MinX:
        s.size.width = amount;
        rem.origin.x += amount;
        rem.size.width -= amount;
        break;
    case RectEdge::MaxX:
        // For {0, 0, 100, 20} and amount 30, the slice starts at x = 70 with width 30, and the
        // remainder keeps x = 0 with width 70.
        s.origin.x = r.maxX() - amount;
        s.size.width = amount;
        rem.size.width -= amount;
        break;
    case RectEdge::MinY:
        s.size.height = amount;
        rem.origin.y += amount;
        rem.size.height -= amount;
        break;
    case RectEdge::MaxY:
        s.origin.y = r.maxY() - amount;
        s.size.height = amount;
        rem.size.height -= amount;
        break;
    }
    if (slice)
        *slice = s;
    if (remainder)
        *remainder = rem;
}

Rect rectFromPoints(const Point& a, const Point& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect standardizedRect(const Rect& r)
{
    Rect s = r;
    if (s.size.width < 0) {
        // The origin has to move while the width is still negative: x = 10 with width -4 becomes x
        // = 6 with width 4.
        s.origin.x += s.size.width;
        s.size.width = -s.size.width;
    }
    if (s.size.height < 0) {
        s.origin.y += s.size.height;
        s.size.height = -s.size.height;
    }
    return s;
}

Range unionRange(const Range& a, const Range& b)
{
    const qint64 lo = std::min(a.location, b.location);
    // A gap between the ranges is included: {0, 2} and {5, 3} give {0, 8}. Unlike unionRect, an
    // empty range still takes part with its location.
    return {lo, std::max(maxRange(a), maxRange(b)) - lo};
}

Range intersectionRange(const Range& a, const Range& b)
{
    const qint64 lo = std::max(a.location, b.location), hi = std::min(maxRange(a), maxRange(b));
    // Ranges that only touch pass this test, so {0, 5} and {5, 3} give {5, 0}.
    if (hi < lo)
        return {0, 0};
    return {lo, hi - lo};
}

}  // namespace fw
