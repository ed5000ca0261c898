/*
 * Works on closed point lists through cyclic index ranges, where a range whose end lies before its
 * start runs past the last index to 0. The cut test builds on the range length, and the boxed
 * inset runs the C-array form on a copy, so the given array keeps its points.
 */
#include "Classes/Base/PointArrayUtils.h"

#include "Classes/Base/LineGeometry.h"
#include "Platform/Core/Log.h"

#include <limits>

int PointArrayUtils::cycleFrom(unsigned from, unsigned to, unsigned count)
{
    // With from 4, to 1 and count 6 the unsigned difference wraps below zero, and adding the count
    // brings it back to 4: indices 4, 5, 0, 1.
    unsigned n = to - from + 1;
    if (to < from)
        n += count;
    return int(n);
}

bool PointArrayUtils::indexInCycle(unsigned index, unsigned from, unsigned to, unsigned)
{
    if (to < from)
        return index >= from || index <= to;
    return from <= index && index <= to;
}

fw::Ref<fw::Array> PointArrayUtils::partInRangeFrom(unsigned from, unsigned to, const fw::Array& array)
{
    auto out = fw::Array::create();
    const qint64 n = array.count();
    // An empty array is refused here too, since no index is below 0; the modulo below therefore
    // never divides by zero.
    if (qint64(from) >= n || qint64(to) >= n) {
        fw::logf("%s - %@ : %i, %i, %i", "+[PointArrayUtils partInRangeFrom:to:array:]",
                 "invalid input (from, to, arraySize)", from, to, n);
        return out;
    }
    for (qint64 i = from;; i = (i + 1) % n) {
        out->addObject(array.objectAtIndex(i));
        // Tested after adding, so equal indices give one point and a range ending just before its
        // start gives the whole list once.
        if (i == qint64(to))
            break;
    }
    return out;
}

bool PointArrayUtils::cutIsValidFrom(unsigned from, unsigned to, const fw::Array& array)
{
    const qint64 n = array.count();
    if (qint64(from) >= n || qint64(to) >= n)
        return false;
    // In a list of 5, from 4 to 0 spans only 2 points, a plain edge, and is refused.
    if (cycleFrom(from, to, unsigned(n)) < 3)
        return false;
    const fw::Point a = array.objectAtIndex(from).toPoint(), b = array.objectAtIndex(to).toPoint();
    for (qint64 i = 0; i < n; ++i) {
        fw::Point p = array.objectAtIndex(i).toPoint(), q = array.objectAtIndex((i + 1) % n).toPoint();
        if (LineSectionsDoIntersect(a, b, p, q))
            return false;
    }
    return true;
}

fw::Point PointArrayUtils::centerOfPointArray(const fw::Point* points, int count)
{
    double x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        x += points[i].x;
        y += points[i].y;
    }
    if (count <= 0)
        return fw::Point(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
    return fw::Point(x / count, y / count);
}

namespace {
float signOf(double d)
{
    // The sign is taken after narrowing to float, so a difference too small for a float counts as
    // 0 and the coordinate stays.
    float f = float(d);
    return f > 0 ? 1.0f : f < 0 ? -1.0f : 0.0f;
}
}  // namespace

void PointArrayUtils::insetPointArray(fw::Point* points, int count, float inset)
{
    if (count <= 0)
        return;
    // Taken once before the loop, because the points are overwritten in place and a later centre
    // would drift.
    const fw::Point c = centerOfPointArray(points, count);
    for (int i = 0; i < count; ++i) {
        // For corners (0,0), (4,0), (4,2), (0,2) the centre is (2,1), and an inset of 0.5 moves
        // (0,0) to (0.5,0.5).
        points[i].x -= signOf(points[i].x - c.x) * inset;
        points[i].y -= signOf(points[i].y - c.y) * inset;
    }
}

fw::Ref<fw::Array> PointArrayUtils::insettedCopyOfPointArray(const fw::Array& array, float inset)
{
    std::vector<fw::Point> points;
    for (const fw::Value& v : array)
        points.push_back(v.toPoint());
    insetPointArray(points.data(), int(points.size()), inset);
    auto out = fw::Array::create();
    for (const fw::Point& p : points)
        out->addObject(p);
    return out;
}

void PointArrayUtils::logPointArray(const fw::Array& array)
{
    const char* name = "+[PointArrayUtils logPointArray:]";
    fw::logf("%s - %@ : %i", name, "pointCount", array.count());
    QString all;
    for (const fw::Value& v : array) {
        fw::Point p = v.toPoint();
        all += fw::format("( %1.1f, %1.1f )   ", p.x, p.y);
    }
    fw::logf("%s - %@", name, all);
    fw::log(QStringLiteral(" "));
}
