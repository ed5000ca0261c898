#include "Classes/Building/TriangulationPredicates.h"

#include <cmath>
#include <vector>

namespace triangulation {

namespace {

// Error-free transformations: x + y equals the exact result (round to nearest, no fused
// contraction, which the build switches off).
void twoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bv = x - a, av = x - bv;
    y = (a - av) + (b - bv);
}

void twoDiff(double a, double b, double& x, double& y)
{
    x = a - b;
    const double bv = a - x, av = x + bv;
    y = (a - av) + (bv - b);
}

void twoProduct(double a, double b, double& x, double& y)
{
    x = a * b;
    y = std::fma(a, b, -x);
}

// Adds b to the expansion e[0 .. size) (non-overlapping terms by increasing magnitude, no
// zeros); the result keeps that form and has at most one term more.
void grow(double* e, size_t& size, double b)
{
    double q = b;
    size_t out = 0;
    for (size_t i = 0; i < size; ++i) {
        double h;
        twoSum(q, e[i], q, h);
        if (h != 0)
            e[out++] = h;
    }
    size = out;
    if (q != 0)
        e[size++] = q;
}

int sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

// (ax - cx)(by - cy) - (ay - cy)(bx - cx) without rounding: each difference as two terms,
// the sixteen partial products summed exactly; the largest term carries the sign.
int exactOrientation(const fw::Point& a, const fw::Point& b, const fw::Point& c)
{
    double acx[2], bcy[2], acy[2], bcx[2];
    twoDiff(a.x, c.x, acx[1], acx[0]);
    twoDiff(b.y, c.y, bcy[1], bcy[0]);
    twoDiff(a.y, c.y, acy[1], acy[0]);
    twoDiff(b.x, c.x, bcx[1], bcx[0]);
    double e[17];  // sixteen terms at most, one spare
    size_t size = 0;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            double x, y;
            twoProduct(acx[i], bcy[j], x, y);
            grow(e, size, y);
            grow(e, size, x);
            twoProduct(acy[i], bcx[j], x, y);
            grow(e, size, -y);
            grow(e, size, -x);
        }
    }
    return size == 0 ? 0 : sign(e[size - 1]);
}

int outlineOrientation(const fw::Point* points, size_t n)
{
    // The lowest corner (leftmost among the lowest) is convex in every simple outline, so its
    // turn is the outline's; corners on top of it are passed over to reach real neighbours.
    if (n < 3)
        return 0;
    size_t low = 0;
    for (size_t i = 1; i < n; ++i) {
        if (points[i].y < points[low].y || (points[i].y == points[low].y && points[i].x < points[low].x))
            low = i;
    }
    size_t before = (low + n - 1) % n, after = (low + 1) % n;
    for (size_t k = 0; k < n && points[before] == points[low]; ++k)
        before = (before + n - 1) % n;
    for (size_t k = 0; k < n && points[after] == points[low]; ++k)
        after = (after + 1) % n;
    // Where the outline comes back to its lowest corner (it touches itself there), the way in
    // and the way out belong to different pieces and may turn either way.
    bool touches = false;
    for (size_t i = 0; i < n && !touches; ++i)
        touches = i != low && i != before && i != after && points[i] == points[low];
    const int turn = touches ? 0 : orientation(points[before], points[low], points[after]);
    if (turn != 0)
        return turn;
    // Not a simple outline (it doubles back or touches itself at its lowest corner): the sign
    // of the area.
    double twice = 0;
    for (size_t i = 1; i + 1 < n; ++i)
        twice += (points[i].x - points[0].x) * (points[i + 1].y - points[0].y) - (points[i + 1].x - points[0].x) * (points[i].y - points[0].y);
    return sign(twice);
}

}  // namespace triangulation
