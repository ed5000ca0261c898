#pragma once
// A view frustum: six planes.

#include "Classes/Base/pilPlane.h"

template <class T>
struct pilFrustum {
    pilPlane<T> planes[6];
};
