#include "Classes/Building/TriangulationPredicates.h"
#include "OutlineGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <tuple>

using triangulation::inClosedTriangle;
using triangulation::orientation;

namespace {

// Coordinates that are whole multiples of 2^-30, so that the determinant is an exact integer
// of 2^-60 units and fits 128 bits.
constexpr double kUnit = 0x1p-30;

int exactSign(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy)
{
    const __int128 d = __int128(ax - cx) * (by - cy) - __int128(ay - cy) * (bx - cx);
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

// (ex, ey) with dx ey - dy ex = 1, for coprime dx, dy (extended Euclid).
std::pair<int64_t, int64_t> unitCrossPartner(int64_t dx, int64_t dy)
{
    int64_t r0 = dx, r1 = dy, s0 = 1, s1 = 0, t0 = 0, t1 = 1;
    while (r1 != 0) {
        const int64_t q = r0 / r1;
        std::tie(r0, r1) = std::make_pair(r1, r0 - q * r1);
        std::tie(s0, s1) = std::make_pair(s1, s0 - q * s1);
        std::tie(t0, t1) = std::make_pair(t1, t0 - q * t1);
    }
    // s0 dx + t0 dy = 1: e = (-t0, s0) gives dx s0 + dy t0 = 1.
    return {-t0, s0};
}

int naiveSign(const fw::Point& a, const fw::Point& b, const fw::Point& c)
{
    const double d = (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

}  // namespace

TEST(TriangulationPredicates, OrientationIsExactForPointsNearlyOnOneLine)
{
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int64_t> coordinate(-(int64_t(1) << 50), int64_t(1) << 50);
    int naiveWrong = 0, zero = 0;
    std::uniform_int_distribution<int64_t> step(int64_t(1) << 20, int64_t(1) << 24), multiple(-1024, 1024), sideways(-2, 2);
    for (int i = 0; i < 20000; ++i) {
        // Whole steps d along a line and, for most, a few steps e across it with
        // cross(d, e) = 1, which puts c closer to the line than any rounding could tell.
        int64_t dx = step(rng), dy = step(rng);
        while (std::gcd(dx, dy) != 1)
            ++dy;
        const auto [ex, ey] = unitCrossPartner(dx, dy);
        const int64_t ax = coordinate(rng), ay = coordinate(rng), kb = multiple(rng), kc = multiple(rng);
        const int64_t s = i % 4 == 0 ? 0 : sideways(rng);
        const int64_t bx = ax + kb * dx, by = ay + kb * dy;
        const int64_t cx = ax + kc * dx + s * ex, cy = ay + kc * dy + s * ey;
        const fw::Point a(ax * kUnit, ay * kUnit), b(bx * kUnit, by * kUnit), c(cx * kUnit, cy * kUnit);
        const int expected = exactSign(ax, ay, bx, by, cx, cy);
        ASSERT_EQ(orientation(a, b, c), expected) << i;
        // Turning the triple or swapping two points keeps or reverses the answer.
        ASSERT_EQ(orientation(b, c, a), expected) << i;
        ASSERT_EQ(orientation(b, a, c), -expected) << i;
        naiveWrong += naiveSign(a, b, c) != expected;
        zero += expected == 0;
    }
    // The cases are hard: a plain cross product gets many of them wrong.
    EXPECT_GT(naiveWrong, 2000);
    EXPECT_GT(zero, 4000);
}

TEST(TriangulationPredicates, OrientationIsExactWhereTheCrossProductComesOutWithTheWrongSign)
{
    // Points a few units of the last place off the line y = x near (0.5, 0.5), against two far
    // out on it: the rounded cross product is often not zero and of the wrong sign, which only
    // a tight enough error bound sends to the exact test. In units of 2^-53 all are integers.
    const fw::Point q(12, 12), r(24, 24);
    const int64_t half = int64_t(1) << 52, qUnits = 12 * (int64_t(1) << 53), rUnits = 24 * (int64_t(1) << 53);
    int wrongSign = 0;
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            const fw::Point p(0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53);
            const int expected = exactSign(half + i, half + j, qUnits, qUnits, rUnits, rUnits);
            ASSERT_EQ(orientation(p, q, r), expected) << i << ", " << j;
            ASSERT_EQ(orientation(q, r, p), expected) << i << ", " << j;
            wrongSign += naiveSign(q, r, p) == -expected && expected != 0;
        }
    }
    EXPECT_GT(wrongSign, 100);
}

TEST(TriangulationPredicates, OrientationOfPointsOnGridLinesAndTurnedOnes)
{
    // Corners of rooms in centimetres, far from the origin, and the same turned.
    const fw::Point o(123456.75, -98765.25);
    struct Case {
        fw::Point a, b, c;
        int turn;
    } cases[] = {
        {{0, 0}, {300, 0}, {300, 200}, 1},
        {{0, 0}, {300, 200}, {300, 0}, -1},
        {{0, 0}, {100, 0}, {200, 0}, 0},
        {{0, 0}, {200, 0}, {100, 0}, 0},
        {{0, 0}, {0, 0}, {5, 7}, 0},
    };
    for (const Case& k : cases) {
        const fw::Point a(o.x + k.a.x, o.y + k.a.y), b(o.x + k.b.x, o.y + k.b.y), c(o.x + k.c.x, o.y + k.c.y);
        EXPECT_EQ(orientation(a, b, c), k.turn) << k.b.x << ", " << k.b.y;
    }
    // Three points of a decimal line do not lie on one line in binary; the answer must agree
    // with both other orders of the same triple.
    const fw::Point p(0.1, 0.1), q(0.3, 0.3), r(0.7, 0.7);
    EXPECT_EQ(orientation(p, q, r), orientation(q, r, p));
    EXPECT_EQ(orientation(p, q, r), -orientation(q, p, r));
}

TEST(TriangulationPredicates, ClosedTriangleHoldsItsSidesAndNothingJustOutside)
{
    const fw::Point a(0, 0), b(300, 0), c(0, 300);
    struct Case {
        fw::Point p;
        bool in;
    } cases[] = {
        {{100, 100}, true},
        {{150, 0}, true},     // on a side
        {{150, 150}, true},   // on the long side
        {{0, 0}, true},       // a corner
        {{150, std::nextafter(150.0, 200.0)}, false},
        {{std::nextafter(0.0, -1.0), 100}, false},
        {{400, 0}, false},    // on a side's line, beyond the corner
    };
    for (int turn : {1, -1}) {
        for (const Case& k : cases) {
            const bool in = turn == 1 ? inClosedTriangle(a, b, c, 1, k.p) : inClosedTriangle(a, c, b, -1, k.p);
            EXPECT_EQ(in, k.in) << k.p.x << ", " << k.p.y << " turn " << turn;
        }
    }
}

TEST(TriangulationPredicates, OutlineOrientationInBothDirections)
{
    using outlines::Outline;
    const Outline l{{0, 0}, {300, 0}, {300, 200}, {100, 200}, {100, 300}, {0, 300}};
    // The lowest corner repeated: its twin is passed over.
    const Outline twin{{0, 0}, {0, 0}, {300, 0}, {300, 200}, {0, 200}};
    const Outline spiral = outlines::spiralOutline(400, 60, 100, 15);
    const Outline line{{0, 0}, {100, 0}, {200, 0}};
    for (const Outline& p : {l, twin, spiral}) {
        Outline r(p.rbegin(), p.rend());
        double twice = 0;
        for (size_t i = 0; i < p.size(); ++i)
            twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
        EXPECT_EQ(triangulation::outlineOrientation(p), twice > 0 ? 1 : -1);
        EXPECT_EQ(triangulation::outlineOrientation(r), twice > 0 ? -1 : 1);
    }
    EXPECT_EQ(triangulation::outlineOrientation(line), 0);
    EXPECT_EQ(triangulation::outlineOrientation({{0, 0}, {1, 1}}), 0);
}
