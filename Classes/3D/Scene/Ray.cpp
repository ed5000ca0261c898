/*
 * Prepares rays for the octree walk and tests them against boxes. The constructor normalises the
 * direction first, because the inverses, sign flags and azimuth are all derived from it.
 * IntersectRayBox then uses the stored inverses to avoid dividing for each box.
 */
#include "Classes/3D/Scene/Ray.h"

#include "Classes/3D/Scene/AABB.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
void deriveAxis(float d, float& inverse, int& negative, int& notNegative)
{
    // Negative zero also compares equal to 0 and so gets positive infinity; dividing by it would
    // give negative infinity and set the negative flag.
    inverse = d == 0 ? std::numeric_limits<float>::infinity() : 1.0f / d;
    negative = inverse < 0 ? 1 : 0;
    notNegative = 1 - negative;
}
}  // namespace

Ray::Ray(const pilVector3D<float>& o, const pilVector3D<float>& d) : origin(o), direction(d)
{
    const float lengthSquared = d.Dot(d);
    if (lengthSquared != 1.0f && lengthSquared != 0.0f)
        direction = d * (1.0f / std::sqrt(lengthSquared));
    deriveAxis(direction.x, inverseDirection.x, negative[0], notNegative[0]);
    deriveAxis(direction.y, inverseDirection.y, negative[1], notNegative[1]);
    deriveAxis(direction.z, inverseDirection.z, negative[2], notNegative[2]);
    azimuth = Azimuth(direction.x, direction.z);
}

int Ray::Azimuth(float x, float z)
{
    constexpr double pi = 3.14159265358979323846;
    double angle;
    if (x > 0) {
        angle = std::atan(double(z) / std::max(double(x), 1e-5));
    } else {
        angle = std::atan(double(z) / std::min(double(x), -1e-5));
        // The arctangent covers only half the circle, so the other half is shifted by 180 degrees:
        // x = -1, z = -1 gives 45 - 180 = -135, which the loop below turns into 225.
        angle += z >= 0 ? pi : -pi;
    }
    double degrees = angle * 360.0 / (2.0 * pi);
    while (degrees < 0)
        degrees += 360.0;
    while (degrees >= 360.0)
        degrees -= 360.0;
    // Rounding can reach 360 again, as 359.7 does, and that wraps to 0.
    int whole = int(std::lround(degrees));
    return whole == 360 ? 0 : whole;
}

RayQuery RayQuery::Unlimited(const Ray& ray)
{
    RayQuery query;
    query.ray = &ray;
    query.maxDistance = std::numeric_limits<float>::infinity();
    query.maxDistanceSquared = query.maxDistance;
    return query;
}

RayHitRecord RayHitRecord::Unlimited()
{
    RayHitRecord hit;
    hit.distance = std::numeric_limits<float>::infinity();
    hit.distanceSquared = hit.distance;
    return hit;
}

bool IntersectRayBox(const Ray& ray, const AABB& box, float& entryDistance)
{
    if (box.IsEmpty())
        return false;
    const float lo[3] = {box.minX, box.minY, box.minZ};
    const float hi[3] = {box.maxX, box.maxY, box.maxZ};
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float inv[3] = {ray.inverseDirection.x, ray.inverseDirection.y, ray.inverseDirection.z};
    // Starting at 0 rejects boxes wholly behind the origin and makes the entry distance 0 for an
    // origin inside.
    float tNear = 0, tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // Handled apart because an origin on the slab's border would multiply 0 by infinity and
        // yield NaN.
        if (d[axis] == 0) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis])
                return false;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) * inv[axis];
        float t1 = (hi[axis] - o[axis]) * inv[axis];
        // A negative direction meets the upper side first: from x = 7 along -x, the slab 2..5
        // gives t0 = 5 and t1 = 2, swapped to 2 and 5.
        if (t0 > t1)
            std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar)
            return false;
    }
    entryDistance = tNear;
    return true;
}
