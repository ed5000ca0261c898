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

    constexpr double minX() const { return origin.x; }
    constexpr double midX() const { return origin.x + size.width * 0.5; }
    constexpr double maxX() const { return origin.x + size.width; }
    constexpr double minY() const { return origin.y; }
    constexpr double midY() const { return origin.y + size.height * 0.5; }
    constexpr double maxY() const { return origin.y + size.height; }
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }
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

// The edge a slice is cut from in divideRect.
enum class RectEdge { MinX, MinY, MaxX, MaxY };

// Rect rules. A rect is empty when its width or height is not positive.
bool isEmptyRect(const Rect& r);
// A point lies in a rect when it is on the lower edges and not on the upper ones.
bool pointInRect(const Point& p, const Rect& r);
// The same for a point in a view's coordinates: flipped views count the top edge in, not the bottom one.
bool mouseInRect(const Point& p, const Rect& r, bool flipped);
// Whether b lies wholly in a (an empty b is in nothing).
bool containsRect(const Rect& a, const Rect& b);
// Whether a and b share area (empty rects share none).
bool intersectsRect(const Rect& a, const Rect& b);
// The smallest rect holding both; an empty rect takes no part; both empty give the zero rect.
Rect unionRect(const Rect& a, const Rect& b);
// The overlap of a and b; the zero rect when they do not overlap.
Rect intersectionRect(const Rect& a, const Rect& b);
// Moves each edge inward by dx and dy (outward when negative).
Rect insetRect(const Rect& r, double dx, double dy);
Rect offsetRect(const Rect& r, double dx, double dy);
// The smallest rect of whole numbers holding r; the zero rect when r is empty.
Rect integralRect(const Rect& r);
// Cuts a slice of the given amount off the edge; remainder is what is left.
void divideRect(const Rect& r, Rect* slice, Rect* remainder, double amount, RectEdge edge);
// Rect spanned by two corner points, whichever they are.
Rect rectFromPoints(const Point& a, const Point& b);
// Rect with non-negative width and height covering the same area.
Rect standardizedRect(const Rect& r);

// Range rules.
inline qint64 maxRange(const Range& r) { return r.location + r.length; }
inline bool locationInRange(qint64 loc, const Range& r) { return loc >= r.location && loc - r.location < r.length; }
Range unionRange(const Range& a, const Range& b);
Range intersectionRange(const Range& a, const Range& b);  // {0, 0} when they do not overlap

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
