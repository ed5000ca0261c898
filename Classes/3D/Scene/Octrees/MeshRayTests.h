#pragma once
// The ray tests of a mesh resource over its triangle octree, behind IMeshRayTests.

#include "Classes/3D/Resources/ResourceSeams.h"

class OctreeMeshRayTests : public IMeshRayTests {
public:
    // True when a triangle blocks the ray before maxDistance; a ray that passed through a
    // stencil triangle on the way is marked in the query.
    bool TraceInverseRay(TriangleOctree& octree, const Ray& ray, int mode, RayQuery* query,
                         StencilTriangleSource* stencils, float maxDistance) override;
    // True with the nearest hit written to the record (its distance, when nearer than
    // maxDistance, limits the search).
    bool TraceClosest(TriangleOctree& octree, const Ray& ray, int mode, RayHitRecord& hit,
                      StencilTriangleSource* stencils, float maxDistance) override;
    // True when a triangle lies across the segment from one point toward the other within
    // limit, met by both the ray from the first point and its copy.
    bool TraceSecondaryRay(TriangleOctree& octree, const Vertex3f& from, const Vertex3f& to, int mode,
                           StencilTriangleSource* stencils, float limit) override;
};

// The one instance connectServices installs.
IMeshRayTests& octreeMeshRayTests();
