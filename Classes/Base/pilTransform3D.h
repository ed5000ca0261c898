/*
 * Builds, combines and applies transforms whose members double as a flat array of 16 values. A
 * default-constructed transform is the identity, and the factories change just the entries they
 * need. Products and comparisons go through Data(), so the order of the members is part of the
 * contract.
 */
#pragma once
// A 4x4 matrix in the GL's column-major order: the transformed x, y and z axes (each with 0)
// and the translation (with 1).

#include "Classes/Base/pilVector3D.h"

template <class T>
struct pilTransform3D {
    pilVector3D<T> xAxis{T(1), T(0), T(0)};
    T xw{};
    pilVector3D<T> yAxis{T(0), T(1), T(0)};
    T yw{};
    pilVector3D<T> zAxis{T(0), T(0), T(1)};
    T zw{};
    pilVector3D<T> translation{};
    T tw{T(1)};

    static pilTransform3D Identity() { return {}; }
    static pilTransform3D Translation(const pilVector3D<T>& t)
    {
        pilTransform3D m;
        m.translation = t;
        return m;
    }
    static pilTransform3D Scale(const pilVector3D<T>& s)
    {
        pilTransform3D m;
        m.xAxis.x = s.x;
        m.yAxis.y = s.y;
        m.zAxis.z = s.z;
        return m;
    }

    // The 16 elements in column-major order, as GL takes them.
    const T* Data() const { return &xAxis.x; }
    T* Data() { return &xAxis.x; }
    // Row 0 of column 3 is element 12, which is translation.x.
    T At(int row, int column) const { return Data()[column * 4 + row]; }

    // this * o: o is applied first.
    pilTransform3D operator*(const pilTransform3D& o) const
    {
        // The order matters: Translation(5, 0, 0) * Scale(2, 2, 2) takes the point (1, 0, 0) to
        // (7, 0, 0), while the reverse product takes it to (12, 0, 0).
        pilTransform3D r;
        const T* a = Data();
        const T* b = o.Data();
        T* c = r.Data();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                T s{};
                for (int k = 0; k < 4; ++k)
                    s += a[k * 4 + row] * b[col * 4 + k];
                c[col * 4 + row] = s;
            }
        return r;
    }

    // Takes the point's w as 1 and neither computes nor divides by a resulting w, so it suits
    // affine transforms, not projections.
    pilVector3D<T> TransformPoint(const pilVector3D<T>& p) const
    {
        return xAxis * p.x + yAxis * p.y + zAxis * p.z + translation;
    }
    // Leaves the translation out, as a direction has no position.
    pilVector3D<T> TransformVector(const pilVector3D<T>& v) const { return xAxis * v.x + yAxis * v.y + zAxis * v.z; }

    bool operator==(const pilTransform3D& o) const
    {
        for (int i = 0; i < 16; ++i)
            if (Data()[i] != o.Data()[i])
                return false;
        return true;
    }
    bool operator!=(const pilTransform3D& o) const { return !(*this == o); }
};
static_assert(sizeof(pilTransform3D<float>) == 16 * sizeof(float), "column-major 4x4 floats");
