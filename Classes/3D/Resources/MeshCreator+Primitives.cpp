/*
 * Appends primitive solids and surfaces to the mesh as vertices and index triangles. The
 * generators work alike: they derive corner or ring positions from a centre and half sizes, add
 * vertices, keep the returned indices and join them into triangles whose order decides the facing
 * side. Where texture coordinates are written, they follow the order of the vertices they belong
 * to, so the two kinds of call must stay in step. Round shapes share the angle helpers, and the
 * rounded boxes share a profile or a test that picks the outward winding. Bits in sides choose
 * which parts are made where a generator reads them.
 */
#include "Classes/3D/Resources/MeshCreator.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Angle range of the round generators: start == end is a full turn; otherwise the smaller to the
// larger, both brought down by whole turns while the smaller is above 360.
void angleRange(float start, float end, float& theta0, float& sweep, bool& full)
{
    // Equal angles mean a full turn starting at 0, whatever their value. The pair 0 and 360 is not
    // equal: it sweeps a whole turn but counts as partial, so a cylinder gets its axis points.
    full = start == end;
    if (full) {
        theta0 = 0;
        sweep = float(kTwoPi);
        return;
    }
    // Swapped angles give the same range. 400 and 450 become 40 and 90, a start of about 0.698 and
    // a sweep of about 0.873 radians; 350 and 370 stay as they are, because the smaller one is not
    // above 360.
    float lo = std::min(start, end), hi = std::max(start, end);
    while (lo > 360)
        lo -= 360, hi -= 360;
    const double lowest = double(lo) / 360.0 * kTwoPi;
    theta0 = float(lowest);
    sweep = float(double(hi) / 360.0 * kTwoPi - lowest);
}

// Truncates: 100 degrees at resolution 16 is 4.44, so 4 segments, which the callers widen to 25
// degrees to fill the sweep. 20 degrees gives 0 segments. For a full turn the float sweep lies
// just above the double 2 pi, so the result is the resolution itself.
int segmentCount(float sweep, int resolution)
{
    return int(double(sweep) / kTwoPi * double(resolution));
}

}  // namespace

void MeshCreator::AddCube(const Vertex3f& c, const Vertex3f& s, const FaceTexture* textures, const FaceTexture* details,
                          const SideRecord* record)
{
    const SideRecord r = record ? *record : SideRecord{};
    const Vertex3f h = s * 0.5f;
    // The row number is also the bit number in sides and the index into textures and details, so
    // the rows cannot be reordered alone. Within a row the corners run around the face and match
    // the four uv pairs in order.
    static const int corners[6][4][3] = {
        {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},  // BACK
        {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},      // FRONT
        {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}},  // LEFT
        {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},      // RIGHT
        {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},  // BOTTOM
        {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},      // TOP
    };
    for (int f = 0; f < 6; ++f) {
        if (!(r.sides & (1u << f)))
            continue;
        // Four new vertices per face, not eight per cube: a corner needs different texture
        // coordinates on each face that meets there.
        uint32_t q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = AddVertex({c.x + corners[f][k][0] * h.x, c.y + corners[f][k][1] * h.y, c.z + corners[f][k][2] * h.z});
        if (textures)
            for (int k = 0; k < 4; ++k)
                AddTexCoord(textures[f].uv[2 * k], textures[f].uv[2 * k + 1]);
        if (details)
            for (int k = 0; k < 4; ++k)
                AddDetailTexCoord(details[f].uv[2 * k], details[f].uv[2 * k + 1]);
        // The table lists corners clockwise as seen from outside, so using it as it stands turns
        // the faces inward. The normal case walks it backwards, from 3 to 0, and faces outward.
        if (r.invert) {
            AddTriangle(q[0], q[1], q[2]);
            AddTriangle(q[0], q[2], q[3]);
        } else {
            AddTriangle(q[3], q[2], q[1]);
            AddTriangle(q[3], q[1], q[0]);
        }
    }
}

// A roof shape: a rectangular base and, above its middle, a ridge along x from p5 to p4. BACK and
// FRONT are the slopes, LEFT and RIGHT the triangular ends. There is no top face, so a TOP bit
// adds nothing. The six vertices are shared between the faces, and no texture coordinates are
// written.
void MeshCreator::AddPrism(const Vertex3f& c, const Vertex3f& s, bool invert, uint32_t sides)
{
    const Vertex3f h = s * 0.5f;
    const uint32_t p0 = AddVertex({c.x - h.x, c.y - h.y, c.z - h.z});
    const uint32_t p1 = AddVertex({c.x + h.x, c.y - h.y, c.z - h.z});
    const uint32_t p2 = AddVertex({c.x - h.x, c.y - h.y, c.z + h.z});
    const uint32_t p3 = AddVertex({c.x + h.x, c.y - h.y, c.z + h.z});
    const uint32_t p4 = AddVertex({c.x + h.x, c.y + h.y, c.z});
    const uint32_t p5 = AddVertex({c.x - h.x, c.y + h.y, c.z});
    if (sides & BACK)
        AddTriangleWinding(p0, p5, p4, invert), AddTriangleWinding(p4, p1, p0, invert);
    if (sides & FRONT)
        AddTriangleWinding(p4, p5, p2, invert), AddTriangleWinding(p2, p3, p4, invert);
    if (sides & LEFT)
        AddTriangleWinding(p0, p2, p5, invert);
    if (sides & RIGHT)
        AddTriangleWinding(p4, p3, p1, invert);
    if (sides & BOTTOM)
        AddTriangleWinding(p0, p1, p3, invert), AddTriangleWinding(p3, p2, p0, invert);
}

void MeshCreator::AddPlane(const Vertex3f& c, const Vertex3f& s, bool invert, const Vertex3f& holeSize,
                           const Vertex3f& holeOffset)
{
    const Vertex3f h = s * 0.5f;
    // A plane has exactly one zero extent. A solid, a line or a point returns here without adding
    // anything.
    const int zeros = (h.x == 0) + (h.y == 0) + (h.z == 0);
    if (zeros != 1)
        return;
    const Vertex3f hc = c + holeOffset;
    // The hole's size along the flat axis shifts the inner corners off the plane by half its
    // value, so it has to be 0 for a flat frame.
    const Vertex3f hh = holeSize * 0.5f;
    // Corner signs over the plane's two axes, in the order O0 .. O3.
    Vertex3f outer[4], inner[4];
    if (h.x == 0) {
        const int sg[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};  // (y, z)
        for (int k = 0; k < 4; ++k) {
            outer[k] = {c.x, c.y + sg[k][0] * h.y, c.z + sg[k][1] * h.z};
            inner[k] = {hc.x - hh.x, hc.y + sg[k][0] * hh.y, hc.z + sg[k][1] * hh.z};
        }
    } else if (h.y == 0) {
        const int sg[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};  // (x, z)
        for (int k = 0; k < 4; ++k) {
            outer[k] = {c.x + sg[k][0] * h.x, c.y, c.z + sg[k][1] * h.z};
            inner[k] = {hc.x + sg[k][0] * hh.x, hc.y + hh.y, hc.z + sg[k][1] * hh.z};
        }
    } else {
        const int sg[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};  // (x, y)
        for (int k = 0; k < 4; ++k) {
            outer[k] = {c.x + sg[k][0] * h.x, c.y + sg[k][1] * h.y, c.z};
            inner[k] = {hc.x + sg[k][0] * hh.x, hc.y + sg[k][1] * hh.y, hc.z + hh.z};
        }
    }
    uint32_t o[4], i[4];
    for (int k = 0; k < 4; ++k)
        o[k] = AddVertex(outer[k]);
    for (int k = 0; k < 4; ++k)
        i[k] = AddVertex(inner[k]);
    // Walks the frame in the corner order 0, 2, 3, 1, with two triangles per side between outer
    // and inner corners. With a hole size of 0 the inner corners coincide: four triangles collapse
    // and the other four still cover the whole plane.
    AddTriangleWinding(o[0], o[2], i[0], invert);
    AddTriangleWinding(i[0], o[2], i[2], invert);
    AddTriangleWinding(o[2], o[3], i[2], invert);
    AddTriangleWinding(i[2], o[3], i[3], invert);
    AddTriangleWinding(o[3], o[1], i[3], invert);
    AddTriangleWinding(i[3], o[1], i[1], invert);
    AddTriangleWinding(o[1], o[0], i[1], invert);
    AddTriangleWinding(i[1], o[0], i[0], invert);
}

void MeshCreator::AddCylinder(const Vertex3f& c, const Vertex3f& s, int resolution, bool invert, uint32_t sides,
                              float off, float startAngle, float endAngle, bool connect)
{
    const Vertex3f h = s * 0.5f;
    float theta0, sweep;
    bool full;
    angleRange(startAngle, endAngle, theta0, sweep, full);
    uint32_t axisBottom = 0, axisTop = 0;
    // A partial turn needs points on the axis for its cut faces. They ignore off, which shifts the
    // rims alone.
    if (!full) {
        axisBottom = AddVertex({c.x, c.y - h.y, c.z});
        AddTexCoord(0, 0);
        axisTop = AddVertex({c.x, c.y + h.y, c.z});
        AddTexCoord(0, 1);
    }
    // Angle 0 points along +z and 90 degrees along +x. The two half sizes scale separately, so
    // unequal ones give an ellipse.
    auto rim = [&](float th, float y) { return Vertex3f(c.x + std::sin(th) * h.x, y, c.z + std::cos(th) * h.z); };
    const uint32_t b0 = AddVertex(rim(theta0, c.y - h.y + off));
    AddTexCoord(0, 0);
    const uint32_t t0 = AddVertex(rim(theta0, c.y + h.y + off));
    AddTexCoord(0, 1);
    const int n = segmentCount(sweep, resolution);
    // Dividing the sweep by the truncated count makes the last segment end exactly at the end
    // angle; with no segments the step is 0 and the division is avoided.
    const float dth = n > 0 ? sweep / float(n) : 0;

    if ((sides & HULL) && n > 0) {
        uint32_t bp = b0, tp = t0, bi = b0, ti = t0;
        for (int i = 1; i <= n; ++i) {
            const float th = theta0 + float(i) * dth;
            bi = AddVertex(rim(th, c.y - h.y + off));
            // u counts against the full resolution, so 4 segments of 16 use a quarter of the
            // texture width, and a full turn runs from 0 to 1. The final rim pair of a full turn
            // lies on the first one but needs u = 1, which is why it has vertices of its own.
            AddTexCoord(float(i) / float(resolution), 0);
            ti = AddVertex(rim(th, c.y + h.y + off));
            AddTexCoord(float(i) / float(resolution), 1);
            if (invert)
                AddTriangle(ti, bi, bp), AddTriangle(tp, ti, bp);
            else
                AddTriangle(bp, bi, ti), AddTriangle(bp, ti, tp);
            bp = bi, tp = ti;
        }
        if (connect) {
            if (full) {
                if (invert)
                    AddTriangle(bi, b0, t0), AddTriangle(bi, ti, b0);
                else
                    AddTriangle(bi, t0, b0), AddTriangle(bi, b0, ti);
            } else {
                // Closes the wedge with two walls, one from the end edge to the axis and one from
                // the start edge. They list their corners in opposite directions, so both face out
                // of the wedge.
                AddTriangleWinding(bi, axisBottom, axisTop, invert);
                AddTriangleWinding(bi, axisTop, ti, invert);
                AddTriangleWinding(t0, axisTop, axisBottom, invert);
                AddTriangleWinding(t0, axisBottom, b0, invert);
            }
        }
        // Registers the first and last rim vertices as pairs; a full turn has separate vertices at
        // its seam, which would otherwise not be linked.
        AddNormalMerge(b0, bi);
        AddNormalMerge(t0, ti);
    }

    // Maps the rim onto the unit square around (0.5, 0.5): a point at +h.x gets u = 1, and one at
    // +h.z gets v = 0 because of the negative factor. Both half sizes must differ from 0.
    const float su = 0.5f / h.x, sv = -0.5f / h.z;
    auto cap = [&](bool top) {
        const float yc = top ? c.y + h.y : c.y - h.y;
        // The centre stays at the cap's height while the rim moves by off, so a non-zero off turns
        // the flat cap into a shallow cone.
        const uint32_t centre = AddVertex({c.x, yc, c.z});
        AddTexCoord(0.5f, 0.5f);
        uint32_t first = 0, prev = 0;
        for (int i = 0; i <= n; ++i) {
            const Vertex3f p = rim(theta0 + float(i) * dth, yc + off);
            const uint32_t r = AddVertex(p);
            AddTexCoord(0.5f + (p.x - c.x) * su, 0.5f + (p.z - c.z) * sv);
            // The first rim vertex has no predecessor to form a triangle with, so n + 1 vertices
            // make n triangles.
            if (i == 0)
                first = r;
            else if (top)
                invert ? AddTriangle(centre, r, prev) : AddTriangle(prev, r, centre);
            else
                invert ? AddTriangle(centre, prev, r) : AddTriangle(r, prev, centre);
            prev = r;
        }
        if (full)
            AddNormalMerge(first, prev);
    };
    if (sides & BOTTOM)
        cap(false);
    if (sides & TOP)
        cap(true);
}

// Builds a ring-shaped wall from an outer and an inner outline. The outer radii come from half the
// size, the inner ones are given directly, and bottomFactor and topFactor scale both at their end:
// an outer radius of 2 with topFactor 0.5 is 1 at the top before the offsets are added.
void MeshCreator::AddToroid(const Vertex3f& c, const Vertex3f& s, const Vertex3f& innerOffset,
                            const Vertex3f& outerOffset, const Vertex3f& innerBottomOffset, float innerRadiusX,
                            float innerRadiusZ, float startAngle, float endAngle, float topFactor, float bottomFactor,
                            const Vertex3f& innerTopOffset, const Vertex3f& outerBottomOffset,
                            const Vertex3f& outerTopOffset, int resolution, uint32_t sides, bool invert)
{
    const Vertex3f h = s * 0.5f;
    float theta0, sweep;
    bool full;
    angleRange(startAngle, endAngle, theta0, sweep, full);
    const int n = segmentCount(sweep, resolution);
    const float dth = n > 0 ? sweep / float(n) : 0;
    // Ring point: radii (rx, rz) scaled by the factor, at height y, moved by the offsets.
    auto point = [&](float th, float rx, float rz, float factor, float y, const Vertex3f& o1, const Vertex3f& o2) {
        return Vertex3f(c.x + std::sin(th) * rx * factor, y, c.z + std::cos(th) * rz * factor) + o1 + o2;
    };
    const float yb = c.y - h.y, yt = c.y + h.y;
    struct Ring {
        uint32_t ob, ot, ib, it;
    };
    // Adds one angular position as four vertices: outer bottom, outer top, inner bottom and inner
    // top, with v values in that same order.
    auto addRing = [&](float th, float u, const float (&v)[4]) {
        Ring r;
        r.ob = AddVertex(point(th, h.x, h.z, bottomFactor, yb, outerOffset, outerBottomOffset));
        AddTexCoord(u, v[0]);
        r.ot = AddVertex(point(th, h.x, h.z, topFactor, yt, outerOffset, outerTopOffset));
        AddTexCoord(u, v[1]);
        r.ib = AddVertex(point(th, innerRadiusX, innerRadiusZ, bottomFactor, yb, innerOffset, innerBottomOffset));
        AddTexCoord(u, v[2]);
        r.it = AddVertex(point(th, innerRadiusX, innerRadiusZ, topFactor, yt, innerOffset, innerTopOffset));
        AddTexCoord(u, v[3]);
        return r;
    };
    const float hullV[4] = {0, 1, 0, 1};
    // Across a ring face v has to change between the inner and outer edge: 0 to 1 at the lower
    // ring, 1 to 2 at the upper one. The hull's values are equal on both edges, so the caps get
    // their own set of rings.
    const float capV[4] = {1, 2, 0, 1};
    const Ring first = addRing(theta0, 0, hullV);
    if (sides & HULL) {
        Ring p = first, r = first;
        for (int i = 1; i <= n; ++i) {
            // u is divided by n here, not by the resolution as in the cylinder, so a partial turn
            // also spans the full texture width.
            r = addRing(theta0 + float(i) * dth, float(i) / float(n), hullV);
            AddTriangleWinding(p.ob, r.ob, r.ot, invert);
            AddTriangleWinding(p.ob, r.ot, p.ot, invert);
            AddTriangleWinding(r.it, r.ib, p.ib, invert);
            AddTriangleWinding(p.it, r.it, p.ib, invert);
            p = r;
        }
        AddNormalMerge(first.ib, r.ib);
        AddNormalMerge(first.it, r.it);
        AddNormalMerge(first.ob, r.ob);
        AddNormalMerge(first.ot, r.ot);
    }
    if (sides & (TOP | BOTTOM)) {
        const Ring capFirst = addRing(theta0, 0, capV);
        Ring p = capFirst, r = capFirst;
        for (int i = 1; i <= n; ++i) {
            r = addRing(theta0 + float(i) * dth, float(i) / float(n), capV);
            if (sides & TOP) {
                if (invert)
                    AddTriangle(p.ib, p.ob, r.ob), AddTriangle(p.ib, r.ob, r.ib);
                else
                    AddTriangle(p.ib, r.ob, p.ob), AddTriangle(p.ib, r.ib, r.ob);
            }
            if (sides & BOTTOM) {
                if (invert)
                    AddTriangle(r.it, r.ot, p.ot), AddTriangle(r.it, p.ot, p.it);
                else
                    AddTriangle(r.it, p.ot, r.ot), AddTriangle(r.it, p.it, p.ot);
            }
            p = r;
        }
        if (sides & TOP)
            AddNormalMerge(capFirst.ib, r.ib), AddNormalMerge(capFirst.ob, r.ob);
        if (sides & BOTTOM)
            AddNormalMerge(capFirst.it, r.it), AddNormalMerge(capFirst.ot, r.ot);
    }
}

void MeshCreator::AddDisc(const Vertex3f& c, int resolution, uint32_t sides, float radius, float innerOffset,
                          float outerOffset)
{
    auto rim = [&](float th) {
        return Vertex3f(c.x + std::sin(th) * radius, c.y + outerOffset, c.z + std::cos(th) * radius);
    };
    // The rim point at 2 pi serves as both start and end. The loop adds resolution - 1 further
    // points and the triangles after it return to r0, so resolution 8 gives 9 vertices and 8
    // triangles for each requested side.
    const uint32_t r0 = AddVertex(rim(float(kTwoPi)));
    // Different inner and outer offsets lift the centre against the rim and turn the disc into a
    // cone.
    const uint32_t centre = AddVertex({c.x, c.y + innerOffset, c.z});
    uint32_t prev = r0;
    for (int i = 1; i < resolution; ++i) {
        const uint32_t ri = AddVertex(rim(float(double(i) / double(resolution) * kTwoPi)));
        // TOP and BOTTOM use the same vertices in opposite order, so with both bits set the disc
        // has a triangle for either direction.
        if (sides & TOP)
            AddTriangle(ri, prev, centre);
        if (sides & BOTTOM)
            AddTriangle(prev, ri, centre);
        prev = ri;
    }
    if (sides & TOP)
        AddTriangle(r0, prev, centre);
    if (sides & BOTTOM)
        AddTriangle(prev, r0, centre);
}

// Centred on the origin with its poles on the y axis. segments counts the slices around that axis;
// stepsPerTurn divides a full circle of latitude, so half of it reaches from pole to pole. With 8
// and 8 the rows are 45 degrees apart: 8 triangles at each pole and two bands of 16 between them,
// 48 in total.
void MeshCreator::AddSphere(int segments, int stepsPerTurn, bool invert, float r)
{
    if (segments <= 0 || stepsPerTurn <= 0)
        return;
    const float dphi = float(kTwoPi / double(segments));
    const float dth = float(kTwoPi / double(stepsPerTurn));
    auto point = [&](float th, float phi) {
        const float rho = r * std::sin(th);
        return Vertex3f(rho * std::sin(phi), r * std::cos(th), rho * std::cos(phi));
    };
    auto tri = [&](const Vertex3f& a, const Vertex3f& b, const Vertex3f& p) {
        // Three new vertices per triangle, so nothing is shared with the neighbours; the bands
        // below likewise add four per quad.
        const uint32_t ia = AddVertex(a), ib = AddVertex(b), ip = AddVertex(p);
        AddTriangleWinding(ia, ib, ip, invert);
    };
    for (int k = 0; k < segments; ++k)
        tri(point(dth, float(k) * dphi), point(dth, float(k + 1) * dphi), {0, r, 0});
    // The rows next to the poles are left to the two fans. With stepsPerTurn 4 the loop does not
    // run at all and the fans meet at the equator.
    for (int j = 2; j <= stepsPerTurn / 2 - 1; ++j)
        for (int k = 0; k < segments; ++k) {
            const Vertex3f q1 = point(float(j) * dth, float(k) * dphi);
            const Vertex3f q2 = point(float(j) * dth, float(k + 1) * dphi);
            const Vertex3f q3 = point(float(j - 1) * dth, float(k + 1) * dphi);
            const Vertex3f q4 = point(float(j - 1) * dth, float(k) * dphi);
            const uint32_t a = AddVertex(q1), b = AddVertex(q2), c = AddVertex(q3), d = AddVertex(q4);
            AddTriangleWinding(a, b, c, invert);
            AddTriangleWinding(a, c, d, invert);
        }
    const int last = stepsPerTurn / 2 - 1;
    // For an even stepsPerTurn the angle is pi and the pole lies at -r.
    const Vertex3f pole{0, r * std::cos(float(stepsPerTurn / 2) * dth), 0};
    for (int k = 0; k < segments; ++k) {
        const uint32_t q = AddVertex(pole), a = AddVertex(point(float(last) * dth, float(k + 1) * dphi)),
                       b = AddVertex(point(float(last) * dth, float(k) * dphi));
        AddTriangleWinding(q, a, b, invert);
    }
}

namespace {

// The winding of a triangle of a convex solid that faces away from its centre.
void addOutward(MeshCreator& m, uint32_t a, uint32_t b, uint32_t c, const Vertex3f& centre)
{
    const auto& v = m.Vertices();
    const Vertex3f n = (v[b] - v[a]).Cross(v[c] - v[a]);
    const Vertex3f mid = (v[a] + v[b] + v[c]) * (1.0f / 3.0f);
    if (n.Dot(mid - centre) < 0)
        m.AddTriangle(c, b, a);
    else
        m.AddTriangle(a, b, c);
}

// The corners must run around the outline, since the quad is split along the diagonal from a to c.
void addQuadOutward(MeshCreator& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vertex3f& centre)
{
    addOutward(m, a, b, c, centre);
    addOutward(m, a, c, d, centre);
}

}  // namespace

// Describes the rounded outline in x and y as columns, each an x with its top and bottom height.
// Resolution 4 steps by 45 degrees: the left edge, then -90, -45 and 0 on the left rounding, then
// 0, 45 and 90 on the right one, 7 columns in all. The values are appended, so the vectors have to
// arrive empty.
void MeshCreator::roundCubeProfile(const Vertex3f& c, const Vertex3f& s, int resolution, float r, std::vector<float>& xs,
                                   std::vector<float>& tops, std::vector<float>& bottoms) const
{
    const Vertex3f h = s * 0.5f;
    const int res = std::max(resolution, 1);
    const int m = res / 2;
    const float step = float(M_PI) / float(res);
    xs.push_back(c.x - h.x);
    tops.push_back(c.y + h.y - r);
    bottoms.push_back(c.y - h.y + r);
    for (int side = 0; side < 2; ++side)
        for (int a = side == 0 ? -m : 0; a <= (side == 0 ? 0 : m); ++a) {
            const float al = float(a) * step;
            xs.push_back(side == 0 ? c.x - h.x + r + r * std::sin(al) : c.x + h.x - r + r * std::sin(al));
            tops.push_back(c.y + h.y - r + r * std::cos(al));
            bottoms.push_back(c.y - h.y + r - r * std::cos(al));
        }
}

// Extrudes the profile along z. The roundings curve around the z axis, while the front and back
// plates stay flat. The unnamed parameters have no effect.
void MeshCreator::AddRoundCube(const Vertex3f& c, const Vertex3f& s, int resolution, int, bool, float r,
                               uint32_t sides)
{
    std::vector<float> xs, tops, bottoms;
    roundCubeProfile(c, s, resolution, r, xs, tops, bottoms);
    const float zm = c.z - s.z * 0.5f, zp = c.z + s.z * 0.5f;
    // Per group: top z-, bottom z-, top z+, bottom z+.
    std::vector<uint32_t> g;
    for (size_t i = 0; i < xs.size(); ++i) {
        g.push_back(AddVertex({xs[i], tops[i], zm}));
        g.push_back(AddVertex({xs[i], bottoms[i], zm}));
        g.push_back(AddVertex({xs[i], tops[i], zp}));
        g.push_back(AddVertex({xs[i], bottoms[i], zp}));
    }
    const size_t groups = xs.size();
    // Must match the column count of roundCubeProfile. At resolution 4 it is 4, so strips 0 to 2
    // belong to LEFT, and the flat strip between the roundings goes with RIGHT, as do the strips
    // after it.
    const size_t leftGroups = 1 + size_t(std::max(resolution, 1) / 2 + 1);  // group 0 and the left rounding
    if (sides & LEFT)
        addQuadOutward(*this, g[0], g[1], g[3], g[2], c);
    for (size_t i = 0; i + 1 < groups; ++i) {
        const uint32_t* p = &g[4 * i];
        const uint32_t* q = &g[4 * (i + 1)];
        const uint32_t strips = i + 1 < leftGroups ? LEFT : RIGHT;
        if (sides & strips) {
            addQuadOutward(*this, p[0], q[0], q[2], p[2], c);
            addQuadOutward(*this, p[1], p[3], q[3], q[1], c);
        }
        if (sides & BACK)
            addQuadOutward(*this, p[0], p[1], q[1], q[0], c);
        if (sides & FRONT)
            addQuadOutward(*this, p[2], q[2], q[3], p[3], c);
    }
    if (sides & RIGHT) {
        const uint32_t* l = &g[4 * (groups - 1)];
        addQuadOutward(*this, l[0], l[2], l[3], l[1], c);
    }
}

void MeshCreator::AddRoundCubeTextured(const Vertex3f& c, const Vertex3f& s, int resolution, int, bool, float r,
                                       uint32_t sides, const float* edges, const float* detailEdges)
{
    std::vector<float> xs, tops, bottoms;
    roundCubeProfile(c, s, resolution, r, xs, tops, bottoms);
    // Entries 2 to 5 of the edge array are the left, right, bottom and top texture limits; a null
    // array means 0 to 1. The position is divided by the size without subtracting the centre: size
    // 2 with limits 0.25 and 0.75 puts x = 1 at u = 0.5. The back plate mirrors u, so 0.25 becomes
    // 0.75.
    auto coord = [&](const float* e, float x, float y, bool back) {
        const float uL = e ? e[2] : 0, uR = e ? e[3] : 1, vB = e ? e[4] : 0, vT = e ? e[5] : 1;
        float u = (x / s.x) * (uR - uL) + uL;
        const float v = (y / s.y) * (vT - vB) + vB;
        if (back)
            u = 1 - u;
        return TexCoord2f{u, v};
    };
    // BACK and FRONT are the two parts made here; other bits in sides add nothing. Each plate has
    // its own vertices because the coordinates differ.
    for (int plate = 0; plate < 2; ++plate) {
        const uint32_t bit = plate == 0 ? BACK : FRONT;
        if (!(sides & bit))
            continue;
        const float z = plate == 0 ? c.z - s.z * 0.5f : c.z + s.z * 0.5f;
        std::vector<uint32_t> top, bottom;
        for (size_t i = 0; i < xs.size(); ++i)
            for (int k = 0; k < 2; ++k) {
                const float y = k == 0 ? tops[i] : bottoms[i];
                (k == 0 ? top : bottom).push_back(AddVertex({xs[i], y, z}));
                const TexCoord2f t = coord(edges, xs[i], y, plate == 0);
                AddTexCoord(t.u, t.v);
                // Once the mesh has detail coordinates, new vertices need them too even without
                // detailEdges, or the list would fall out of step with the vertices.
                if (detailEdges || !detailCoords.empty()) {
                    const TexCoord2f d = coord(detailEdges, xs[i], y, plate == 0);
                    AddDetailTexCoord(d.u, d.v);
                }
            }
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            // BACK faces -z, FRONT +z: (top i, bottom i, bottom i+1) runs clockwise seen from +z.
            if (plate == 0)
                AddQuad(top[i], top[i + 1], bottom[i + 1], bottom[i]);
            else
                AddQuad(top[i], bottom[i], bottom[i + 1], top[i + 1]);
        }
    }
}

// Rounds all twelve edges and eight corners, assembled from six flat faces, quarter-round edge
// strips and spherical corner patches. The last two parameters are unused, so the whole solid is
// made. Resolution 1 gives plain bevels: 12 face, 24 edge and 8 corner triangles.
void MeshCreator::AddRoundCuboid(const Vertex3f& c, const Vertex3f& s, int resolution, float r, bool, uint32_t)
{
    // A resolution of 0 would divide by zero in the corner grid.
    const int res = std::max(resolution, 1);
    const Vertex3f h = s * 0.5f;
    // Half extents of the flat faces, which are also the distances of the rounding centres from
    // the middle. With size 4 and r 0.5 the +x face lies at x = 2 and spans -1.5 to 1.5 in y and
    // z. r must not exceed the smallest half size, or these turn negative.
    const float e[3] = {h.x - r, h.y - r, h.z - r};
    const float hs[3] = {h.x, h.y, h.z};
    const float cc[3] = {c.x, c.y, c.z};
    auto at = [&](const float (&p)[3]) { return Vertex3f(cc[0] + p[0], cc[1] + p[1], cc[2] + p[2]); };

    // Faces: corner index by axis, side and the signs of the two other axes (next, after next).
    uint32_t face[3][2][2][2];
    for (int a = 0; a < 3; ++a)
        for (int sa = 0; sa < 2; ++sa) {
            const int b = (a + 1) % 3, d = (a + 2) % 3;
            for (int sb = 0; sb < 2; ++sb)
                for (int sd = 0; sd < 2; ++sd) {
                    float p[3];
                    p[a] = sa ? hs[a] : -hs[a];
                    p[b] = sb ? e[b] : -e[b];
                    p[d] = sd ? e[d] : -e[d];
                    face[a][sa][sb][sd] = AddVertex(at(p));
                }
            addQuadOutward(*this, face[a][sa][0][0], face[a][sa][1][0], face[a][sa][1][1], face[a][sa][0][1], c);
        }
    // Accepts the two other axes in either order and sorts their signs into the storage order of
    // face. For axis 1 the next axis is 2 and the one after is 0.
    auto faceCorner = [&](int a, int sa, int other1, int s1, int other2, int s2) {
        const int b = (a + 1) % 3;
        int sb = other1 == b ? s1 : s2;
        int sd = other1 == b ? s2 : s1;
        (void)other2;
        return face[a][sa][sb][sd];
    };

    // Edge strips along axis a at the signs of axes b (arc start) and d (arc end).
    const float quarter = float(M_PI / 2) / float(res);
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3, d = (a + 2) % 3;
        for (int sb = 0; sb < 2; ++sb)
            for (int sd = 0; sd < 2; ++sd) {
                uint32_t prev[2];
                // At angle 0 the arc touches the face on axis b, so the strip begins with that
                // face's corners instead of new vertices.
                for (int end = 0; end < 2; ++end)
                    prev[end] = faceCorner(b, sb, a, end, d, sd);
                for (int k = 1; k <= res; ++k) {
                    uint32_t cur[2];
                    for (int end = 0; end < 2; ++end) {
                        // At 90 degrees it has reached the face on axis d and reuses those
                        // corners, which leaves no gap from rounding in sine and cosine. At
                        // resolution 1 the two faces are joined directly.
                        if (k == res) {
                            cur[end] = faceCorner(d, sd, a, end, b, sb);
                            continue;
                        }
                        const float phi = float(k) * quarter;
                        float p[3];
                        p[a] = end ? e[a] : -e[a];
                        // The sign multiplies the whole offset, so one formula covers all four
                        // edges along the axis; addQuadOutward corrects the winding that mirroring
                        // reverses.
                        p[b] = (sb ? 1 : -1) * (e[b] + r * std::cos(phi));
                        p[d] = (sd ? 1 : -1) * (e[d] + r * std::sin(phi));
                        cur[end] = AddVertex(at(p));
                    }
                    addQuadOutward(*this, prev[0], prev[1], cur[1], cur[0], c);
                    prev[0] = cur[0], prev[1] = cur[1];
                }
            }
    }

    // Corner patches: an octant grid, row i of i + 1 points from the pole (+y) to the x-z arc.
    for (int corner = 0; corner < 8; ++corner) {
        // The lowest three bits of the corner number choose the signs of x, y and z, so 0 to 7
        // covers every corner once.
        const float sg[3] = {(corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f};
        const Vertex3f centre{cc[0] + sg[0] * e[0], cc[1] + sg[1] * e[1], cc[2] + sg[2] * e[2]};
        std::vector<std::vector<uint32_t>> rows(res + 1);
        for (int i = 0; i <= res; ++i) {
            const float th = float(i) * quarter;
            const Vertex3f left{std::sin(th), std::cos(th), 0}, right{0, std::cos(th), std::sin(th)};
            for (int j = 0; j <= i; ++j) {
                // Points are spaced along the chord between the row's ends and pushed out to the
                // unit sphere by normalising. Row 0 is the pole alone and is taken directly, since
                // j / i would divide by 0.
                const Vertex3f dir = i == 0 ? left : (left + (right - left) * (float(j) / float(i))).Normalized();
                rows[i].push_back(AddVertex({centre.x + sg[0] * r * dir.x, centre.y + sg[1] * r * dir.y,
                                             centre.z + sg[2] * r * dir.z}));
            }
        }
        for (int i = 0; i < res; ++i)
            for (int j = 0; j <= i; ++j) {
                // Row i gives i + 1 triangles widening towards the next row and i filling the
                // gaps, resolution squared per corner: 4 at resolution 2. The outward test uses
                // the rounding's own centre, from which the patch bulges away.
                addOutward(*this, rows[i][j], rows[i + 1][j], rows[i + 1][j + 1], centre);
                if (j < i)
                    addOutward(*this, rows[i][j], rows[i + 1][j + 1], rows[i][j + 1], centre);
            }
    }
}
