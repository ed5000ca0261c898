#pragma once
// The walks of a ray through a mesh's triangle octree: is the ray blocked at all, which
// triangle it meets first, and is it blocked by a triangle a second ray also meets. Only
// triangles seen from their front side stop a ray, and a hit counts only in the octant that
// holds its point, so the front-to-back walk can stop at the first octant that accepts one.

#include "Classes/3D/Scene/Octrees/StencilTriangleSource.h"
#include "Classes/3D/Scene/Octrees/TriangleOctree.h"

struct RayHitRecord;

// Triangle flag bits the walks skip.
enum TriangleOctreeFlags : int {
    TriangleSkippedOutsideStencilMode = 4,
    TriangleNeverHit = 16,
};

// The ray against the plane (normal, d) and corners: a front-facing hit at 0 <= t < limit whose
// point lies inside the triangle (edges and corners included). hit and t are written whenever
// the plane is met in front of the origin.
bool IntersectRayTriangle(const Ray& ray, const float plane[4], const pilVector3D<float>& a,
                          const pilVector3D<float>& b, const pilVector3D<float>& c, pilVector3D<float>& hit,
                          float& t, float limit);
bool IntersectRayTriangle(const Ray& ray, const TriangleOctreeEntry& triangle, pilVector3D<float>& hit, float& t,
                          float limit);
// A stencil triangle, with its plane computed as the entries' planes are.
bool IntersectRayTriangle(const Ray& ray, const StencilTriangle& triangle, pilVector3D<float>& hit, float& t,
                          float limit);

// Any triangle that blocks the ray within maxDistance.
class TriangleOctreeNodeVisitor_InverseRayTracing : public GenericOctree::Visitor {
public:
    TriangleOctreeNodeVisitor_InverseRayTracing(const Ray& ray, int mode, float maxDistance, bool* passedStencil,
                                                StencilTriangleSource* stencils = nullptr);
    bool Visit(GenericOctree& octant, const Ray& ray) override;
    const TriangleOctreeEntry& GetHitTriangle() const { return hitTriangle; }

private:
    Ray ray;
    int mode;
    float maxDistance;
    bool* passedStencil;
    TriangleOctreeEntry hitTriangle;
    StencilTriangleSource* stencilReferences;
};

// The nearest triangle the ray meets; the record holds the best distance so far and limits
// the search (seed it with the distance beyond which nothing counts).
class TriangleOctreeNodeVisitor_InverseRayTracing_Closest : public GenericOctree::Visitor {
public:
    TriangleOctreeNodeVisitor_InverseRayTracing_Closest(const Ray& ray, int mode, float maxDistance,
                                                        RayHitRecord* hitRecord,
                                                        StencilTriangleSource* stencils = nullptr);
    bool Visit(GenericOctree& octant, const Ray& ray) override;
    const TriangleOctreeEntry& GetHitTriangle() const { return hitTriangle; }

private:
    Ray ray;
    int mode;
    float maxDistance;
    RayHitRecord* hitRecord;
    TriangleOctreeEntry hitTriangle;
    StencilTriangleSource* stencilReferences;
};

// A triangle that blocks the ray and that the second ray meets as well.
class TriangleOctreeNodeVisitor_InverseRayTracing_SecondaryRay : public GenericOctree::Visitor {
public:
    TriangleOctreeNodeVisitor_InverseRayTracing_SecondaryRay(const Ray& ray, const Ray& secondRay, int mode,
                                                             float maxDistance,
                                                             StencilTriangleSource* stencils = nullptr);
    bool Visit(GenericOctree& octant, const Ray& ray) override;
    const TriangleOctreeEntry& GetHitTriangle() const { return hitTriangle; }

private:
    StencilTriangleSource* stencilReferences;
    Ray ray;
    Ray secondRay;
    int mode;
    float maxDistance;
    TriangleOctreeEntry hitTriangle;
};
