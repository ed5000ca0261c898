#pragma once
// Plain geometry values in double precision.

#include <QtCore/QString>

namespace fw {

struct Point {
    double x = 0;
    double y = 0;
    constexpr Point() = default;
    constexpr Point(double px, double py) : x(px), y(py) {}
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
};

struct Size {
    double width = 0;
    double height = 0;
    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// A range of UTF-16 positions or indexes; location NotFound means "none".
struct Range {
    static constexpr qint64 NotFound = 0x7fffffffffffffffLL;
    qint64 location = 0;
    qint64 length = 0;
    constexpr Range() = default;
    constexpr Range(qint64 loc, qint64 len) : location(loc), length(len) {}
    bool operator==(const Range& o) const { return location == o.location && length == o.length; }
    bool operator!=(const Range& o) const { return !(*this == o); }
};

// Text forms as the platform writes them: "{x, y}", "{w, h}", "{{x, y}, {w, h}}", "{loc, len}".
QString stringFromPoint(const Point& p);
QString stringFromSize(const Size& s);
QString stringFromRect(const Rect& r);
QString stringFromRange(const Range& r);
// Parse the forms above; missing or broken numbers read as 0, like the platform.
Point pointFromString(const QString& s);
Size sizeFromString(const QString& s);
Rect rectFromString(const QString& s);
Range rangeFromString(const QString& s);

// Shortest decimal text of a double that reads back the same (as "%g" with enough digits).
QString numberText(double v);

}  // namespace fw
