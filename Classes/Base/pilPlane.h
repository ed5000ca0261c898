#pragma once
// A plane: the points P with normal . P = d.

#include "Classes/Base/pilVector3D.h"

template <class T>
struct pilPlane {
    pilVector3D<T> normal{};
    T d{};

    constexpr pilPlane() = default;
    constexpr pilPlane(const pilVector3D<T>& n, T pd) : normal(n), d(pd) {}
    // Signed distance times the normal's length; positive on the side the normal points to.
    T Distance(const pilVector3D<T>& p) const { return normal.Dot(p) - d; }
    bool operator==(const pilPlane& o) const { return normal == o.normal && d == o.d; }
};
