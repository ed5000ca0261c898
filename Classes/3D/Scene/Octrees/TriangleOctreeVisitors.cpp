/*
 * Tests rays against triangles and runs that test over the octants a walk visits. Each Visit goes
 * through one octant's list and returns true once it has a hit to report, after dropping triangles
 * by flag and, in mode 0, those whose stencil triangles let the ray through. Mode 0 also holds the
 * stencil mutex for the whole octant. The three visitors differ in what they accept: the first
 * blocker, the nearest one, or a blocker that a second ray meets too.
 */
#include "Classes/3D/Scene/Octrees/TriangleOctreeVisitors.h"

#include <algorithm>
#include <cmath>

bool IntersectRayTriangle(const Ray& ray, const float plane[4], const pilVector3D<float>& a,
                          const pilVector3D<float>& b, const pilVector3D<float>& c, pilVector3D<float>& hit,
                          float& t, float limit)
{
    const pilVector3D<float> n{plane[0], plane[1], plane[2]};
    // Negative when the ray runs against the normal, that is, meets the front side. The negated
    // comparison also turns away parallel rays, zero normals and NaN before the division.
    const float dn = n.Dot(ray.direction);
    if (!(dn < 0))
        return false;
    // With the plane z = 0, normal (0,0,1), a ray from (0,0,5) along (0,0,-1) has dn = -1 and t =
    // -(5 + 0) / -1 = 5.
    t = -(n.Dot(ray.origin) + plane[3]) / dn;
    if (t < 0)
        return false;
    hit = ray.origin + ray.direction * t;
    if (t >= limit)
        return false;
    // Each product tells on which side of one edge the hit lies, seen along the ray. For corners
    // (0,0), (2,0), (0,3) in that plane and a ray coming down from height 5, the point (0.5,0.5)
    // gives 5, 17.5 and 7.5 and passes, while (3,0.5) gives -20 for the edge from b to c and
    // fails.
    const pilVector3D<float> toHit = hit - ray.origin;
    const pilVector3D<float> pa = a - hit, pb = b - hit, pc = c - hit;
    return pb.Cross(pa).Dot(toHit) >= 0 && pc.Cross(pb).Dot(toHit) >= 0 && pa.Cross(pc).Dot(toHit) >= 0;
}

bool IntersectRayTriangle(const Ray& ray, const TriangleOctreeEntry& e, pilVector3D<float>& hit, float& t,
                          float limit)
{
    return IntersectRayTriangle(ray, e.plane, e.a, e.b, e.c, hit, t, limit);
}

bool IntersectRayTriangle(const Ray& ray, const StencilTriangle& s, pilVector3D<float>& hit, float& t, float limit)
{
    pilVector3D<float> n = (s.b - s.a).Cross(s.c - s.a);
    const float lengthSquared = n.Dot(n);
    // A stencil triangle without area keeps a zero normal, fails the facing test and so opens
    // nothing.
    if (lengthSquared != 0 && lengthSquared != 1)
        n = n * (1.0f / std::sqrt(lengthSquared));
    const float plane[4] = {n.x, n.y, n.z, -n.Dot(s.a)};
    return IntersectRayTriangle(ray, plane, s.a, s.b, s.c, hit, t, limit);
}

namespace {
// The ray passes through one of the stencil triangles cut into the host triangle.
bool passesStencil(StencilTriangleSource& stencils, const TriangleOctreeEntry& e, const Ray& ray, float limit)
{
    const pilMutableArray<StencilTriangle>* cut = stencils.StencilTrianglesOf(e.index);
    if (!cut)
        return false;
    pilVector3D<float> hit;
    float t;
    // The facing rule holds here as well: a stencil triangle lets the ray through only when its
    // front side meets it within the limit.
    for (const StencilTriangle& s : *cut)
        if (IntersectRayTriangle(ray, s, hit, t, limit))
            return true;
    return false;
}

// Holds the stencil mutex for a visit in the stencil-honouring mode.
std::unique_lock<std::mutex> lockStencils(int mode, StencilTriangleSource* stencils)
{
    // The lists handed out by the source are read through a pointer, so the lock has to outlive
    // the loop over the octant. The caller keeps the result in a named variable for that reason;
    // in other modes it is an empty lock that holds nothing.
    if (mode == 0 && stencils)
        return std::unique_lock<std::mutex>(stencils->Mutex());
    return {};
}
}  // namespace

// ---- any hit ----

TriangleOctreeNodeVisitor_InverseRayTracing::TriangleOctreeNodeVisitor_InverseRayTracing(
    const Ray& r, int m, float limit, bool* passed, StencilTriangleSource* stencils)
    : ray(r), mode(m), maxDistance(limit), passedStencil(passed), stencilReferences(stencils)
{
}

bool TriangleOctreeNodeVisitor_InverseRayTracing::Visit(GenericOctree& octant, const Ray&)
{
    const auto& triangles = static_cast<TriangleOctree&>(octant).GetTriangles();
    const std::unique_lock<std::mutex> guard = lockStencils(mode, stencilReferences);
    pilVector3D<float> hit;
    float t;
    for (const TriangleOctreeEntry& e : triangles) {
        if (e.flags & TriangleNeverHit)
            continue;
        if (mode != 0 && (e.flags & TriangleSkippedOutsideStencilMode))
            continue;
        // Asked before the host triangle itself, since a ray through the opening must not be
        // stopped by its host. The loop then goes on, so Visit can set the flag and still return
        // true for another triangle.
        if (mode == 0 && stencilReferences && passesStencil(*stencilReferences, e, ray, maxDistance)) {
            if (passedStencil)
                *passedStencil = true;
            continue;
        }
        // A hit point outside this octant is left to the octant that contains it, which lists the
        // same triangle.
        if (IntersectRayTriangle(ray, e, hit, t, maxDistance) && octant.Contains(hit)) {
            hitTriangle = e;
            return true;
        }
    }
    return false;
}

// ---- closest hit ----

TriangleOctreeNodeVisitor_InverseRayTracing_Closest::TriangleOctreeNodeVisitor_InverseRayTracing_Closest(
    const Ray& r, int m, float limit, RayHitRecord* record, StencilTriangleSource* stencils)
    : ray(r), mode(m), maxDistance(limit), hitRecord(record), stencilReferences(stencils)
{
}

bool TriangleOctreeNodeVisitor_InverseRayTracing_Closest::Visit(GenericOctree& octant, const Ray& walked)
{
    const auto& triangles = static_cast<TriangleOctree&>(octant).GetTriangles();
    const std::unique_lock<std::mutex> guard = lockStencils(mode, stencilReferences);
    bool found = false;
    pilVector3D<float> hit;
    float t;
    for (const TriangleOctreeEntry& e : triangles) {
        // The limit falls with each hit: with maxDistance 10, a hit at 4 makes the next limit 4,
        // and another triangle at exactly 4 is refused, so the first of equals stays.
        if (mode != 0 && (e.flags & TriangleSkippedOutsideStencilMode))
            continue;
        // Every accepted hit lowers the limit, so the octant answers its nearest triangle.
        const float limit = std::min(maxDistance, hitRecord->distance);
        if (!IntersectRayTriangle(walked, e, hit, t, limit) || !octant.Contains(hit))
            continue;
        // Comes after the plane test, so stencils are looked up only for triangles that would
        // otherwise become the new nearest hit.
        if (mode == 0 && stencilReferences && passesStencil(*stencilReferences, e, walked, limit))
            continue;
        // Only distance and point are filled in; pickId and roomId keep the values they had.
        hitRecord->distance = t;
        hitRecord->distanceSquared = t * t;
        hitRecord->point = hit;
        hitTriangle = e;
        found = true;
    }
    return found;
}

// ---- secondary ray ----

TriangleOctreeNodeVisitor_InverseRayTracing_SecondaryRay::TriangleOctreeNodeVisitor_InverseRayTracing_SecondaryRay(
    const Ray& r, const Ray& second, int m, float limit, StencilTriangleSource* stencils)
    : stencilReferences(stencils), ray(r), secondRay(second), mode(m), maxDistance(limit)
{
}

bool TriangleOctreeNodeVisitor_InverseRayTracing_SecondaryRay::Visit(GenericOctree& octant, const Ray& walked)
{
    const auto& triangles = static_cast<TriangleOctree&>(octant).GetTriangles();
    const std::unique_lock<std::mutex> guard = lockStencils(mode, stencilReferences);
    const Ray& first = mode != 0 ? ray : walked;
    pilVector3D<float> hit, secondHit;
    float t, secondT;
    for (const TriangleOctreeEntry& e : triangles) {
        if (e.flags & TriangleNeverHit)
            continue;
        if (mode != 0 && (e.flags & TriangleSkippedOutsideStencilMode))
            continue;
        if (mode == 0 && stencilReferences && passesStencil(*stencilReferences, e, first, maxDistance))
            continue;
        // Both rays must meet the same triangle, but only the first hit has to lie in this octant.
        // Each distance is measured from its own ray's origin.
        if (IntersectRayTriangle(first, e, hit, t, maxDistance) && octant.Contains(hit) &&
            IntersectRayTriangle(secondRay, e, secondHit, secondT, maxDistance)) {
            hitTriangle = e;
            return true;
        }
    }
    return false;
}
