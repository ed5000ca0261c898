/*
 * A plain value with exact comparison and no arithmetic; w is 0 by default like the other
 * components.
 */
#pragma once
// A 4D vector (homogeneous point).

template <class T>
struct pilVector4D {
    T x{}, y{}, z{}, w{};

    constexpr pilVector4D() = default;
    constexpr pilVector4D(T px, T py, T pz, T pw) : x(px), y(py), z(pz), w(pw) {}
    bool operator==(const pilVector4D& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const pilVector4D& o) const { return !(*this == o); }
};
