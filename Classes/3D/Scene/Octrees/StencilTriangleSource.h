#pragma once
// What the triangle ray walks read of a mesh's stencil references: per host triangle, the
// stencil triangles lying on it (the openings cut into it).

#include "Classes/Base/pilMutableArray.h"
#include "Classes/Base/pilVector3D.h"

#include <mutex>

// Three corners of a stencil triangle in the mesh's space.
struct StencilTriangle {
    pilVector3D<float> a, b, c;
};

class StencilTriangleSource {
public:
    virtual ~StencilTriangleSource() = default;
    // Held by a walk for a whole octant, and by whoever changes the references.
    virtual std::mutex& Mutex() = 0;
    // Null when the host triangle has none.
    virtual const pilMutableArray<StencilTriangle>* StencilTrianglesOf(int hostTriangle) = 0;
};
