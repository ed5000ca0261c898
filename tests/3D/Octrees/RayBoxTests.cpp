/*
 * Runs the ray-against-box test and the ray direction setters on fixed inputs. One table of rays
 * is fired at a single unit box, and the hit flag is compared for each row, the entry point only
 * for hits. The other two tests cover an empty box and the values a ray keeps derived from its
 * direction.
 */
#include "Classes/3D/Scene/Octrees/GenericOctree.h"

#include <gtest/gtest.h>

namespace {

struct RayBoxCase {
    const char* name;
    pilVector3D<float> origin, direction;
    bool hits;
    pilVector3D<float> hitPoint;  // checked when it hits
};

const AABB kUnitBox{0, 0, 0, 1, 1, 1};

// In the oblique entry y falls from 2 to 1 while x gains 0.2 and z gains 0.1, so the ray enters at
// (0.7, 1, 0.6). The two near-edge rows bracket the tolerance: 5e-6 outside still hits, 1e-4
// outside does not.
const RayBoxCase kRayBoxCases[] = {
    {"face centre from -x", {-1, 0.5f, 0.5f}, {1, 0, 0}, true, {0, 0.5f, 0.5f}},
    {"face centre from +y", {0.5f, 3, 0.5f}, {0, -1, 0}, true, {0.5f, 1, 0.5f}},
    {"origin inside answers the origin", {0.25f, 0.5f, 0.75f}, {0, 0, 1}, true, {0.25f, 0.5f, 0.75f}},
    {"origin inside, ray parallel to an axis", {0.5f, 0.5f, 0.5f}, {1, 0, 0}, true, {0.5f, 0.5f, 0.5f}},
    {"box behind the origin", {2, 0.5f, 0.5f}, {1, 0, 0}, false, {}},
    {"pointing away on another axis", {-1, 0.5f, 0.5f}, {0, 1, 0}, false, {}},
    {"along an edge", {-1, 0, 0}, {1, 0, 0}, true, {0, 0, 0}},
    {"through a corner diagonally", {-1, -1, -1}, {1, 1, 1}, true, {0, 0, 0}},
    {"grazing within 1e-5 of an edge", {-1, 1.000005f, 0.5f}, {1, 0, 0}, true, {0, 1.000005f, 0.5f}},
    {"passing 1e-4 outside an edge", {-1, 1.0001f, 0.5f}, {1, 0, 0}, false, {}},
    {"parallel to a face, outside its slab", {-1, 2, 0.5f}, {1, 0, 0}, false, {}},
    {"parallel to a face, in the face plane", {-1, 1, 0.5f}, {1, 0, 0}, true, {0, 1, 0.5f}},
    {"oblique entry through the top", {0.5f, 2, 0.5f}, {0.2f, -1, 0.1f}, true, {0.7f, 1, 0.6f}},
    {"oblique ray that misses past a corner", {-1, -1, 0.5f}, {1, 3, 0}, false, {}},
};

}  // namespace

TEST(IntersectRayAABB, TableOfCases)
{
    for (const RayBoxCase& c : kRayBoxCases) {
        SCOPED_TRACE(c.name);
        const Ray ray(c.origin, c.direction);
        // Starts far from the box, so a reported hit that leaves the point unwritten fails the
        // comparisons.
        pilVector3D<float> hit{-99, -99, -99};
        ASSERT_EQ(IntersectRayAABB(ray, kUnitBox, hit), c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.x, c.hitPoint.x, 1e-5f);
            EXPECT_NEAR(hit.y, c.hitPoint.y, 1e-5f);
            EXPECT_NEAR(hit.z, c.hitPoint.z, 1e-5f);
        }
    }
}

TEST(IntersectRayAABB, EmptyBoxIsNeverHit)
{
    pilVector3D<float> hit;
    EXPECT_FALSE(IntersectRayAABB(Ray({0, 0, 0}, {1, 1, 1}), AABB::Empty(), hit));
}

TEST(RayDirectionSetters, KeepInverseSignsAndAzimuthInStep)
{
    Ray r({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(r.azimuth, 0);
    SetRayDirectionZ(r, 1);  // (1, 0, 1): 45 degrees
    EXPECT_EQ(r.azimuth, 45);
    EXPECT_FLOAT_EQ(r.inverseDirection.z, 1);
    // The inverse of -2 is -0.5, so the setter stores the component as given, without normalising
    // the direction.
    SetRayDirectionX(r, -2);
    EXPECT_FLOAT_EQ(r.inverseDirection.x, -0.5f);
    EXPECT_EQ(r.negative[0], 1);
    EXPECT_EQ(r.notNegative[0], 0);
    EXPECT_EQ(r.azimuth, Ray::Azimuth(-2, 1));
    // Zero counts as not negative and has an infinite inverse; with only z = 1 left the azimuth is
    // 90.
    SetRayDirectionX(r, 0);
    EXPECT_EQ(r.negative[0], 0);
    EXPECT_TRUE(std::isinf(r.inverseDirection.x));
    EXPECT_EQ(r.azimuth, 90);
}
