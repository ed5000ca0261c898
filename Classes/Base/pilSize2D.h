/*
 * A plain pair of extents, zero by default, whose equality is exact, without a tolerance.
 */
#pragma once
// A 2D size.

template <class T>
struct pilSize2D {
    T width{}, height{};

    constexpr pilSize2D() = default;
    constexpr pilSize2D(T w, T h) : width(w), height(h) {}
    bool operator==(const pilSize2D& o) const { return width == o.width && height == o.height; }
    bool operator!=(const pilSize2D& o) const { return !(*this == o); }
};
