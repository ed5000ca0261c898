/*
 * Runs the three kinds of ray test on a triangle octree by pairing each with its visitor, handing
 * the same distance limit to visitor and walk, and returning the negation of what Traverse
 * reports.
 */
#include "Classes/3D/Scene/Octrees/MeshRayTests.h"

#include "Classes/3D/Scene/Octrees/TriangleOctreeVisitors.h"

bool OctreeMeshRayTests::TraceInverseRay(TriangleOctree& octree, const Ray& ray, int mode, RayQuery* query,
                                         StencilTriangleSource* stencils, float maxDistance)
{
    // Without a query there is nowhere to record a passed stencil, so the visitor gets null for
    // it.
    TriangleOctreeNodeVisitor_InverseRayTracing visitor(ray, mode, maxDistance,
                                                        query ? &query->passedStencil : nullptr, stencils);
    // No triangle beyond the limit answers: neither do the octants entered beyond it.
    return !GenericOctree::Traverse(&octree, ray, visitor, maxDistance);
}

bool OctreeMeshRayTests::TraceClosest(TriangleOctree& octree, const Ray& ray, int mode, RayHitRecord& hit,
                                      StencilTriangleSource* stencils, float maxDistance)
{
    // The visitor is given the caller's own record, not a copy.
    TriangleOctreeNodeVisitor_InverseRayTracing_Closest visitor(ray, mode, maxDistance, &hit, stencils);
    return !GenericOctree::Traverse(&octree, ray, visitor, maxDistance);
}

bool OctreeMeshRayTests::TraceSecondaryRay(TriangleOctree& octree, const Vertex3f& from, const Vertex3f& to,
                                           int mode, StencilTriangleSource* stencils, float limit)
{
    const Ray ray(from, to - from);
    TriangleOctreeNodeVisitor_InverseRayTracing_SecondaryRay visitor(ray, ray, mode, limit, stencils);
    return !GenericOctree::Traverse(&octree, ray, visitor, limit);
}

IMeshRayTests& octreeMeshRayTests()
{
    // Built on the first call, which C++ makes thread-safe, and then shared by all callers, who
    // must not delete it.
    static OctreeMeshRayTests tests;
    return tests;
}
