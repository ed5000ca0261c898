/*
 * Component-wise arithmetic on a plain value type; the operators return new vectors, and just the
 * compound assignments change their operand. Equality is exact, so results of rounding may differ
 * from the value expected.
 */
#pragma once
// A 3D vector or point.

#include <cmath>

template <class T>
struct pilVector3D {
    T x{}, y{}, z{};

    constexpr pilVector3D() = default;
    constexpr pilVector3D(T px, T py, T pz) : x(px), y(py), z(pz) {}

    bool operator==(const pilVector3D& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const pilVector3D& o) const { return !(*this == o); }
    pilVector3D operator+(const pilVector3D& o) const { return {x + o.x, y + o.y, z + o.z}; }
    pilVector3D operator-(const pilVector3D& o) const { return {x - o.x, y - o.y, z - o.z}; }
    pilVector3D operator-() const { return {-x, -y, -z}; }
    pilVector3D operator*(T s) const { return {x * s, y * s, z * s}; }
    pilVector3D& operator+=(const pilVector3D& o) { x += o.x; y += o.y; z += o.z; return *this; }
    pilVector3D& operator-=(const pilVector3D& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }

    T Dot(const pilVector3D& o) const { return x * o.x + y * o.y + z * o.z; }
    // Follows the right-hand rule: (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1), and swapping the
    // operands flips the sign.
    pilVector3D Cross(const pilVector3D& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    T Length() const { return std::sqrt(Dot(*this)); }
    // The unit vector; the zero vector stays zero.
    pilVector3D Normalized() const
    {
        // For (3, 0, 4) the length is 5 and the result (0.6, 0, 0.8). The test below avoids
        // dividing by zero.
        T l = Length();
        return l > T(0) ? pilVector3D(x / l, y / l, z / l) : *this;
    }
};
