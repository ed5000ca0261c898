/*
 * A plain value type with exact comparison and half-open containment.
 */
#pragma once
// An axis-aligned rectangle: origin and size.

template <class T>
struct pilRectangle {
    T x{}, y{}, width{}, height{};

    constexpr pilRectangle() = default;
    constexpr pilRectangle(T px, T py, T w, T h) : x(px), y(py), width(w), height(h) {}
    bool operator==(const pilRectangle& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const pilRectangle& o) const { return !(*this == o); }
    // The negated tests also count a NaN size as empty.
    bool IsEmpty() const { return !(width > T(0)) || !(height > T(0)); }
    // With x 0 and width 10, 0 is inside and 10 is not.
    bool Contains(T px, T py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};
