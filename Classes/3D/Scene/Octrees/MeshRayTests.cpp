#include "Classes/3D/Scene/Octrees/MeshRayTests.h"

#include "Classes/3D/Scene/Octrees/TriangleOctreeVisitors.h"

bool OctreeMeshRayTests::TraceInverseRay(TriangleOctree& octree, const Ray& ray, int mode, RayQuery* query,
                                         float maxDistance)
{
    TriangleOctreeNodeVisitor_InverseRayTracing visitor(ray, mode, maxDistance,
                                                        query ? &query->passedStencil : nullptr);
    return !GenericOctree::Traverse(&octree, ray, visitor);
}

bool OctreeMeshRayTests::TraceClosest(TriangleOctree& octree, const Ray& ray, int mode, RayHitRecord& hit,
                                      float maxDistance)
{
    TriangleOctreeNodeVisitor_InverseRayTracing_Closest visitor(ray, mode, maxDistance, &hit);
    return !GenericOctree::Traverse(&octree, ray, visitor);
}

bool OctreeMeshRayTests::TraceSecondaryRay(TriangleOctree& octree, const Vertex3f& from, const Vertex3f& to,
                                           int mode, float limit)
{
    const Ray ray(from, to - from);
    TriangleOctreeNodeVisitor_InverseRayTracing_SecondaryRay visitor(ray, ray, mode, limit);
    return !GenericOctree::Traverse(&octree, ray, visitor);
}

IMeshRayTests& octreeMeshRayTests()
{
    static OctreeMeshRayTests tests;
    return tests;
}
