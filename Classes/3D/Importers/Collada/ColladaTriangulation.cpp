#include "Classes/3D/Importers/Collada/ColladaTriangulation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ColladaTriangulation {

namespace {
double cornerCross(float ux, float uy, float uz, float vx, float vy, float vz);
double cornerCross(const Vertex3f& P, const Vertex3f& C, const Vertex3f& N);

// A notch's angle is read only where a cut starts at it: it is measured then, between the
// neighbours it had when it was flagged (the numbers of their corners).
struct PolygonVertex {
    Vertex3f position;
    uint32_t corner = 0;  // its number in the polygon as given
    uint32_t previous = 0, next = 0;
    bool notch = false;
};
using Polygon = std::vector<PolygonVertex>;

int angleOf(const Corner& c)
{
    // A corner with a zero-length edge has no angle (its cross value is 0, so it is dropped).
    return std::isfinite(c.angle) ? int(c.angle) : 0;
}

float squaredDistance(const Vertex3f& a, const Vertex3f& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return (dx * dx + dy * dy) + dz * dz;
}

// The candidates of one cut; a cut chooses its target before the parts are cut in turn.
struct Candidate {
    size_t index;
    double distance;
};

// The parts still to be cut lie one after another at the end of one array (a part is cut before
// the next, so the array grows and shrinks as a stack): no array of its own per part.
struct Scratch {
    const Vertex3f* positions = nullptr;  // the polygon's, by corner number
    Polygon vertices;
    std::vector<Candidate> alternatives;
};

// Flags the vertex between these neighbours; false when it lies on a line with them.
bool measure(PolygonVertex& v, const PolygonVertex& previous, const PolygonVertex& next)
{
    const double cross = cornerCross(previous.position, v.position, next.position);
    v.notch = cross > 0;
    v.previous = previous.corner;
    v.next = next.corner;
    return cross != 0;
}

int fan(const PolygonVertex* polygon, size_t n, CornerTriangles& list)
{
    for (size_t i = 0; i + 2 < n; ++i)
        list.push_back({polygon[0].corner, polygon[i + 1].corner, polygon[i + 2].corner});
    return n >= 2 ? int(n) - 2 : 0;
}

// cos(d degrees) for the whole degrees of a corner's angle, computed once.
double cosineOfDegrees(int degrees)
{
    static const std::array<double, 361> table = [] {
        std::array<double, 361> t{};
        for (int d = 0; d <= 360; ++d)
            t[size_t(d)] = std::cos(double(d) * M_PI / 180.0);
        return t;
    }();
    return degrees >= 0 && degrees <= 360 ? table[size_t(degrees)] : std::cos(double(degrees) * M_PI / 180.0);
}

int splitPart(Scratch& scratch, size_t begin, size_t n, CornerTriangles& list);

// Cuts the part of n vertices at begin in the scratch array; the array is as it was afterwards.
int split(Scratch& scratch, size_t begin, size_t n, CornerTriangles& list)
{
    const size_t entry = scratch.vertices.size();
    const int made = splitPart(scratch, begin, n, list);
    scratch.vertices.resize(entry);
    return made;
}

int splitPart(Scratch& scratch, size_t begin, size_t n, CornerTriangles& list)
{
    if (n < 3)
        return 0;
    // Room for both parts (n + 2 vertices at most), so that nothing below moves while it is read.
    Polygon& vertices = scratch.vertices;
    if (vertices.capacity() < vertices.size() + n + 2)
        vertices.reserve(std::max(vertices.size() + n + 2, 2 * vertices.capacity()));
    const PolygonVertex* const polygon = vertices.data() + begin;
    size_t k = n;
    for (size_t i = 0; i < n && k == n; ++i)
        if (polygon[i].notch)
            k = i;
    if (n == 3 || k == n)
        return fan(polygon, n, list);
    const size_t p = (k + n - 1) % n, s = (k + 1) % n;

    // The nearest candidate, and the others that never were the nearest.
    std::vector<Candidate>& alternatives = scratch.alternatives;
    alternatives.clear();
    bool haveNearest = false;
    Candidate nearest{0, 0};
    for (size_t i = 0; i < n; ++i) {
        if (i == k || i == p || i == s)
            continue;
        const Candidate c{i, double(squaredDistance(polygon[i].position, polygon[k].position))};
        if (!haveNearest || c.distance < nearest.distance || nearest.distance == 0) {
            nearest = c;
            haveNearest = true;
        } else {
            alternatives.push_back(c);
        }
    }
    if (!haveNearest)
        return fan(polygon, n, list);

    // The arc cosine decides only near the limit: elsewhere the cosine against the limit's cosine
    // gives the same answer (the angle falls as the cosine grows, at least one radian per unit).
    const int limit =
        angleOf(CornerAngle(scratch.positions[polygon[k].previous], polygon[k].position, scratch.positions[polygon[k].next], true));
    const double cosLimit = cosineOfDegrees(limit), cosNotchLimit = cosineOfDegrees(360 - limit);
    const Vertex3f &P = polygon[p].position, &C = polygon[k].position;
    const float ux = P.x - C.x, uy = P.y - C.y, uz = P.z - C.z;
    const double lu = double((ux * ux + uy * uy) + uz * uz);
    auto insideNotch = [&](size_t target) {
        const Vertex3f& N = polygon[target].position;
        const float vx = N.x - C.x, vy = N.y - C.y, vz = N.z - C.z;
        const double cosine = double((ux * vx + uy * vy) + uz * vz) / std::sqrt(lu * double((vx * vx + vy * vy) + vz * vz));
        constexpr double margin = 1e-6;
        if (std::isfinite(cosine) && cosine > -1 + margin && cosine < 1 - margin) {
            if (cornerCross(ux, uy, uz, vx, vy, vz) > 0) {  // measured the long way round: 360 less the angle
                if (limit <= 180)
                    return false;
                if (std::abs(cosine - cosNotchLimit) > margin)
                    return cosine < cosNotchLimit;
            } else if (limit > 180 || std::abs(cosine - cosLimit) > margin) {
                return limit > 180 || cosine > cosLimit;
            }
        }
        const double theta = CornerAngle(P, C, N).angle;
        return theta > 0 && theta < double(limit);
    };
    size_t target = nearest.index;
    const bool nearestFails = !insideNotch(target) && !alternatives.empty();
    const bool plainDistances = std::none_of(alternatives.begin(), alternatives.end(), [](const Candidate& c) {
        return c.distance == 0 || std::isnan(c.distance);
    });
    if (nearestFails && plainDistances) {
        // Without zero distances the pick below is the first of the nearest left: the order of a
        // sort by distance, ties in the polygon's order, taken once instead of searched for at each try.
        std::sort(alternatives.begin(), alternatives.end(), [](const Candidate& a, const Candidate& b) {
            return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
        });
        for (const Candidate& c : alternatives) {
            target = c.index;
            if (insideNotch(target))
                break;
        }
    } else if (nearestFails) {
        bool found = false;
        while (!alternatives.empty() && !found) {
            size_t best = 0;
            for (size_t a = 1; a < alternatives.size(); ++a)
                if (alternatives[a].distance < alternatives[best].distance || alternatives[best].distance == 0)
                    best = a;
            target = alternatives[best].index;
            alternatives.erase(alternatives.begin() + std::ptrdiff_t(best));
            found = insideNotch(target);
        }
    }

    // Part one holds the vertices from k forward to the target, part two those from the target
    // forward to k, each in the polygon's order. The two ends are measured again between their
    // neighbours in the part, and left out of it where they lie on a line with them. Each part is
    // appended to the scratch array; answers its size.
    auto part = [&](size_t from, size_t to) {
        const size_t start = vertices.size();
        // Copied one by one: the source lies in the same array (within its room, so it stays put).
        auto append = [&](size_t first, size_t last) {
            for (size_t i = first; i < last; ++i)
                vertices.push_back(polygon[i]);
        };
        // The members from `from` forward to `to`, in index order: one run, or two when it wraps.
        size_t atFrom = 0, atTo = 0;
        if (from <= to) {
            append(from, to + 1);
            atTo = to - from;
        } else {
            append(0, to + 1);
            append(from, n);
            atTo = to;
            atFrom = to + 1;
        }
        PolygonVertex* out = vertices.data() + start;
        const size_t m = vertices.size() - start;
        // Both ends measured before either leaves: each is measured between its neighbours as they stand.
        const size_t lower = std::min(atFrom, atTo), upper = std::max(atFrom, atTo);
        const bool keepFirst = measure(out[lower], out[(lower + m - 1) % m], out[(lower + 1) % m]);
        const bool keepSecond = measure(out[upper], out[(upper + m - 1) % m], out[(upper + 1) % m]);
        if (!keepSecond)
            vertices.erase(vertices.begin() + std::ptrdiff_t(start + upper));
        if (!keepFirst)
            vertices.erase(vertices.begin() + std::ptrdiff_t(start + lower));
        return vertices.size() - start;
    };
    const size_t oneAt = vertices.size();
    const size_t one = part(k, target);
    const size_t twoAt = vertices.size();
    const size_t two = part(target, k);
    if (one >= n || two >= n)
        return 0;
    const int first = split(scratch, oneAt, one, list);
    return first + split(scratch, twoAt, two, list);
}
}  // namespace

namespace {
// The corner's cross product in the projection plane its own edges choose.
double cornerCross(float ux, float uy, float uz, float vx, float vy, float vz)
{
    const bool zyDiffer = !(uz == vz && uy == vy);
    const bool xzDiffer = !(uz == vz && ux == vx);
    if ((zyDiffer && ((vz != 0 && uy != 0) || (uz != 0 && vy != 0))) || (ux == 0 && vx == 0))
        return double(uz) * double(vy) - double(uy) * double(vz);
    if ((xzDiffer && ((vz != 0 && ux != 0) || (uz != 0 && vx != 0))) || (uy == 0 && vy == 0) ||
        (ux == 0 && uy == 0) || (vx == 0 && vy == 0))
        return double(ux) * double(vz) - double(uz) * double(vx);
    return double(ux) * double(vy) - double(uy) * double(vx);
}

double cornerCross(const Vertex3f& P, const Vertex3f& C, const Vertex3f& N)
{
    return cornerCross(P.x - C.x, P.y - C.y, P.z - C.z, N.x - C.x, N.y - C.y, N.z - C.z);
}
}  // namespace

Corner CornerAngle(const Vertex3f& P, const Vertex3f& C, const Vertex3f& N, bool anglesOfNotchesOnly)
{
    const float ux = P.x - C.x, uy = P.y - C.y, uz = P.z - C.z;
    const float vx = N.x - C.x, vy = N.y - C.y, vz = N.z - C.z;
    const float lu = (ux * ux + uy * uy) + uz * uz;
    const float lv = (vx * vx + vy * vy) + vz * vz;
    const float dot = (ux * vx + uy * vy) + uz * vz;
    Corner out;
    out.cross = cornerCross(ux, uy, uz, vx, vy, vz);
    out.notch = out.cross > 0;
    if (anglesOfNotchesOnly && !out.notch)
        return out;
    const double cosine = double(dot) / std::sqrt(double(lu) * double(lv));
    out.angle = std::isnan(cosine) ? 0 : std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / M_PI;
    if (out.notch)
        out.angle = 360.0 - out.angle;
    return out;
}

namespace {
// A quadrangle without straight corners whose corners are all convex, or all flagged (one running
// the other way), is cut as its fan by the general path too: (0, 1, 2), (0, 2, 3).
bool plainQuadrangle(const Vertex3f* p)
{
    int flagged = 0;
    // Only the turn of each corner counts here, not its angle.
    for (size_t i = 0; i < 4; ++i) {
        const double cross = cornerCross(p[(i + 3) % 4], p[i], p[(i + 1) % 4]);
        if (cross == 0)
            return false;
        flagged += cross > 0;
    }
    return flagged == 0 || flagged == 4;
}
}  // namespace

int TriangulatePolygon(const Vertex3f* positions, size_t count, CornerTriangles& list)
{
    if (count < 3)
        return 0;
    if (count == 3) {
        list.push_back({0, 1, 2});
        return 1;
    }
    if (count == 4 && plainQuadrangle(positions)) {
        list.push_back({0, 1, 2});
        list.push_back({0, 2, 3});
        return 2;
    }
    Scratch scratch;
    scratch.positions = positions;
    Polygon& polygon = scratch.vertices;
    polygon.reserve(4 * count);
    polygon.resize(count);
    for (size_t i = 0; i < count; ++i) {
        polygon[i].position = positions[i];
        polygon[i].corner = uint32_t(i);
    }
    size_t i = 0;
    while (i < polygon.size()) {
        const size_t n = polygon.size();
        if (measure(polygon[i], polygon[(i + n - 1) % n], polygon[(i + 1) % n])) {
            ++i;
            continue;
        }
        // The vertex goes, with every other one at exactly its place.
        const Vertex3f at = polygon[i].position;
        size_t before = 0;
        for (size_t j = 0; j < i; ++j)
            if (polygon[j].position == at)
                ++before;
        polygon.erase(std::remove_if(polygon.begin(), polygon.end(), [&](const PolygonVertex& v) { return v.position == at; }),
                      polygon.end());
        i -= before;
    }
    scratch.alternatives.reserve(polygon.size());
    return split(scratch, 0, polygon.size(), list);
}

int TriangulatePolygon(const std::vector<Vertex3f>& positions, const std::vector<Vertex3f>& normals,
                       const std::vector<TexCoord2f>& texCoords, ColladaTriangleList& list)
{
    CornerTriangles corners;
    const int n = TriangulatePolygon(positions.data(), positions.size(), corners);
    for (const auto& c : corners) {
        ColladaTriangle t;
        const uint32_t last = std::max({c[0], c[1], c[2]});
        for (size_t j = 0; j < 3; ++j) {
            const Vertex3f& v = positions[c[j]];
            t.positions[3 * j] = v.x, t.positions[3 * j + 1] = v.y, t.positions[3 * j + 2] = v.z;
            if (last < normals.size()) {
                const Vertex3f& m = normals[c[j]];
                t.normals[3 * j] = m.x, t.normals[3 * j + 1] = m.y, t.normals[3 * j + 2] = m.z;
            }
            if (last < texCoords.size()) {
                t.texCoords[2 * j] = texCoords[c[j]].u;
                t.texCoords[2 * j + 1] = texCoords[c[j]].v;
            }
        }
        list.triangles.push_back(t);
    }
    return n;
}

}  // namespace ColladaTriangulation
