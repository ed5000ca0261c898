#pragma once
// A ray with the values the box and octree tests derive from its direction, and the records
// every ray test of the scene takes and fills.

#include "Classes/Base/pilMutableArray.h"
#include "Classes/Base/pilVector3D.h"

struct Ray {
    Ray() = default;
    // The direction is normalised (kept as it is when its squared length is exactly 1; a zero
    // direction stays zero, with infinite inverse components).
    Ray(const pilVector3D<float>& origin, const pilVector3D<float>& direction);

    pilVector3D<float> origin;
    pilVector3D<float> direction;
    pilVector3D<float> inverseDirection;
    int negative[3] = {0, 0, 0};     // per axis: the inverse component is negative
    int notNegative[3] = {1, 1, 1};  // their complements
    int azimuth = 0;                 // the direction's angle in the x-z plane, whole degrees 0..359

    // Whole degrees in [0, 360) of a normalised direction's x and z.
    static int Azimuth(float x, float z);
};

struct AABB;
// Slab test of a ray against a closed box: the distance along the ray to where it enters (0 when
// the origin lies inside); false when it misses or the box is empty.
bool IntersectRayBox(const Ray& ray, const AABB& box, float& entryDistance);

// What a ray test is asked: the ray, how far to look, and how meshes are filtered.
struct RayQuery {
    const pilMutableArray<int>* excludedPickIds = nullptr;
    const Ray* ray = nullptr;
    const Ray* secondRay = nullptr;   // the blocking test's second ray
    float maxDistance = 0;
    float maxDistanceSquared = 0;
    bool meshTestMode = false;        // 0 honours stencil triangles
    bool skipTransparent = false;     // nearest material's opacity below 1
    bool skipSeeThrough = false;      // nearest material node's value below 0.5
    // out: the ray passed through a stencil triangle (written back through a const query too)
    mutable bool passedStencil = false;

    // The ray, with no distance limit and no filter.
    static RayQuery Unlimited(const Ray& ray);
};

// The nearest hit found so far; node kinds narrow it as they find nearer hits.
struct RayHitRecord {
    float distance = 0;
    float distanceSquared = 0;
    pilVector3D<float> point;
    int pickId = -1;
    int roomId = -1;

    // Nothing found yet, at any distance.
    static RayHitRecord Unlimited();
};
