/*
 * Checks what a Ray works out from its origin and direction: the azimuth in whole degrees, the
 * unit direction, the inverse of each component and the sign flags.
 */
#include "Classes/3D/Scene/Ray.h"

#include <gtest/gtest.h>
#include <cmath>

TEST(Ray, AzimuthOfTheHorizontalDirection)
{
    struct Case {
        pilVector3D<float> direction;
        int azimuth;
    };
    // Degrees run from +x towards +z and stay within 0 to 359: (1, 0, -1) lies at -45, which comes
    // out as 315.
    const Case cases[] = {
        {{1, 0, 0}, 0},  {{0, 0, 1}, 90},  {{-1, 0, 0}, 180}, {{0, 0, -1}, 270},
        {{1, 0, 1}, 45}, {{1, 0, -1}, 315}, {{-1, 0, -1}, 225}, {{0, 1, 0}, 180},  // straight up: no x, so the far side
        {{1, 0, -0.001f}, 0},  // 359.94 rounds to 360, which is 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ray({0, 0, 0}, c.direction).azimuth, c.azimuth) << c.direction.x << "," << c.direction.z;
}

TEST(Ray, DirectionIsNormalisedAndItsInverseFlagged)
{
    // The length is 5, so y becomes -3/5 and z 4/5; the zero x gives an infinite inverse.
    const Ray r({1, 2, 3}, {0, -3, 4});
    EXPECT_FLOAT_EQ(r.direction.y, -0.6f);
    EXPECT_FLOAT_EQ(r.direction.z, 0.8f);
    EXPECT_TRUE(std::isinf(r.inverseDirection.x));
    EXPECT_FLOAT_EQ(r.inverseDirection.y, 1 / -0.6f);
    EXPECT_EQ(r.negative[0], 0);
    EXPECT_EQ(r.negative[1], 1);
    EXPECT_EQ(r.notNegative[1], 0);
    EXPECT_EQ(r.negative[2], 0);

    // A direction of squared length exactly 1 is kept as it is; a zero one stays zero.
    const pilVector3D<float> unit(0.6f, 0.8f, 0);
    // The exact comparison below needs 0.36 + 0.64 to round to 1 in float, so that is settled
    // first.
    ASSERT_EQ(unit.Dot(unit), 1.0f);
    EXPECT_EQ(Ray({}, unit).direction, unit);
    const Ray zero({}, {0, 0, 0});
    EXPECT_EQ(zero.direction, pilVector3D<float>(0, 0, 0));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(zero.negative[axis], 0);
        EXPECT_EQ(zero.notNegative[axis], 1);
    }
    EXPECT_TRUE(std::isinf(zero.inverseDirection.z) && zero.inverseDirection.z > 0);
}
