/*
 * Gathers the silhouettes a scene reports for a room and either sorts them by key or files them
 * into 360 one-degree buckets around a light. The tree owns the silhouettes, while the buckets
 * merely point at them. Separately, the box functions mark the faces turned to a light, take the
 * edges where marked meets unmarked, and make a plane or a triangle of each edge.
 */
#include "Classes/3D/Resources/RTTree.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Platform/GL/GL.h"

#include <cmath>

RTTree::~RTTree() { Clear(); }

void RTTree::Clear()
{
    for (Silhouette* s : silhouettes)
        delete s;
    silhouettes.clear();
}

namespace {
// Quicksort with the last element of a range as pivot.
void rtSortByKey(SilhouetteList& list, long lo, long hi)
{
    if (lo >= hi)
        return;
    const int pivot = list[size_t(hi)]->sortKey;
    long i = lo;
    // Smaller keys gather below i, then the pivot is swapped in at i. Keys 3, 1, 2 with pivot 2
    // become 1, 3, 2 and then 1, 2, 3. Equal keys may change their order.
    for (long j = lo; j < hi; ++j)
        if (list[size_t(j)]->sortKey < pivot)
            std::swap(list[size_t(i++)], list[size_t(j)]);
    std::swap(list[size_t(i)], list[size_t(hi)]);
    rtSortByKey(list, lo, i - 1);
    rtSortByKey(list, i + 1, hi);
}
}  // namespace

void RTDirectionalTree::Build(RTDirectionalTree* tree, ObjectNode* scene, int roomId)
{
    tree->Clear();
    if (scene)
        scene->BuildSilhouettes_Directional(tree->silhouettes, roomId);
    // An empty list passes -1 as the upper end, which the sort's first test turns away.
    rtSortByKey(tree->silhouettes, 0, long(tree->silhouettes.size()) - 1);
}

RTOmniTree::RTOmniTree()
{
    for (Bucket& b : buckets)
        b.items.resize(20);
}

void RTOmniTree::add(int degree, Silhouette* s)
{
    Bucket& b = buckets[size_t(degree)];
    // The vector's size is the room and count the part in use, so entries from count on mean
    // nothing. The 21st silhouette finds count 20 equal to size 20 and grows the bucket to 40.
    if (size_t(b.count) == b.items.size())
        b.items.resize(b.items.size() + 20);
    b.items[size_t(b.count++)] = s;
}

void RTOmniTree::File(Silhouette* s)
{
    const AABB& box = s->box;
    const fw::Point light(lightX, lightZ);
    const float ex = box.maxX - box.minX, ez = box.maxZ - box.minZ;
    const float cx = box.minX + ex * 0.5f, cz = box.minZ + ez * 0.5f;
    const float h = float(AngleFromPointToPoint(light, fw::Point(cx, cz)));
    // A quarter turn from the line of sight gives the direction across the box. Stepping half the
    // longer plan side both ways from the centre yields two points whose azimuths bound the range,
    // which treats the box as equally wide from every side.
    float alpha = h + 90;
    while (alpha >= 360)
        alpha -= 360;
    while (alpha < 0)
        alpha += 360;
    const float rho = 0.5f * (ex > ez ? ex : ez);
    const float radians = alpha * float(M_PI) / 180.0f;
    const float ox = rho * std::cos(radians), oz = rho * std::sin(radians);
    const int b1 = int(AngleFromPointToPoint(light, fw::Point(cx + ox, cz + oz)));
    const int b2 = int(AngleFromPointToPoint(light, fw::Point(cx - ox, cz - oz)));
    // The range has to contain the centre's azimuth h. With h 5, b1 15 and b2 355 the test fails,
    // so it runs from 355 through 0 up to 14 instead of the long way round.
    const bool inOrder = float(b1) <= h && h <= float(b2);
    const int start = inOrder ? b1 : b2;
    const int end = inOrder ? b2 : b1;
    // Equal whole degrees would leave the loop below nothing to file, so such a silhouette goes
    // under every degree.
    if (start == end) {
        for (int d = 0; d < 360; ++d)
            add(d, s);
        return;
    }
    // The end degree itself is left out. Both ends must lie in 0 to 359, or the wrapping counter
    // would never meet the end.
    for (int d = start; d != end; d = (d + 1) % 360)
        add(d, s);
}

void RTOmniTree::Build(RTOmniTree* tree, ObjectNode* scene, int roomId, const pilVector3D<float>& light)
{
    tree->Clear();
    // The buckets still point at the silhouettes just deleted; zero counts put those entries out
    // of use while keeping the room.
    for (Bucket& b : tree->buckets)
        b.count = 0;
    // File() measures its angles from this position, so it is set before any silhouette is filed.
    tree->lightX = light.x;
    tree->lightZ = light.z;
    if (scene)
        scene->BuildSilhouettes_Omni(tree->silhouettes, roomId);
    for (Silhouette* s : tree->silhouettes)
        tree->File(s);
}

// --- shadow volumes of a box ------------------------------------------------------------------

namespace {
enum BoxFace { FaceMinX, FaceMaxX, FaceMinY, FaceMaxY, FaceMinZ, FaceMaxZ };

// Corners 0 to 3 go round the minZ face and 4 to 7 repeat them at maxZ; kFaceEdges depends on this
// numbering.
pilVector3D<float> boxCorner(const AABB& b, int i)
{
    switch (i) {
    case 0: return {b.minX, b.minY, b.minZ};
    case 1: return {b.maxX, b.minY, b.minZ};
    case 2: return {b.maxX, b.maxY, b.minZ};
    case 3: return {b.minX, b.maxY, b.minZ};
    case 4: return {b.minX, b.minY, b.maxZ};
    case 5: return {b.maxX, b.minY, b.maxZ};
    case 6: return {b.maxX, b.maxY, b.maxZ};
    default: return {b.minX, b.maxY, b.maxZ};
    }
}

// Per face, its four neighbours (face, edge corner pair) in their fixed order.
struct FaceEdge {
    int neighbour;
    int i, j;
};
// An edge shared by two faces is listed under both with its corners reversed, such as 0, 4 under
// FaceMinX and 4, 0 under FaceMinY. The marked face thus sets the winding, which keeps the plane
// normals pointing into the shadow.
const FaceEdge kFaceEdges[6][4] = {
    {{FaceMinY, 0, 4}, {FaceMaxY, 7, 3}, {FaceMinZ, 3, 0}, {FaceMaxZ, 4, 7}},
    {{FaceMinY, 5, 1}, {FaceMaxY, 2, 6}, {FaceMinZ, 1, 2}, {FaceMaxZ, 6, 5}},
    {{FaceMinX, 4, 0}, {FaceMaxX, 1, 5}, {FaceMinZ, 0, 1}, {FaceMaxZ, 5, 4}},
    {{FaceMinX, 3, 7}, {FaceMaxX, 6, 2}, {FaceMinZ, 2, 3}, {FaceMaxZ, 7, 6}},
    {{FaceMinX, 0, 3}, {FaceMaxX, 2, 1}, {FaceMinY, 1, 0}, {FaceMaxY, 3, 2}},
    {{FaceMinX, 7, 4}, {FaceMaxX, 5, 6}, {FaceMinY, 4, 5}, {FaceMaxY, 6, 7}},
};

pilVector3D<float> normalizedOrZero(const pilVector3D<float>& v)
{
    const float l = std::sqrt(v.Dot(v));
    // A zero vector comes back unchanged, avoiding a division by zero. The plane made from it is
    // all zero and excludes no point.
    return l > 0 ? v * (1.0f / l) : v;
}

// The silhouette edges between the faces marked and their unmarked neighbours, in order.
std::vector<std::pair<int, int>> silhouetteEdges(const bool faces[6])
{
    std::vector<std::pair<int, int>> edges;
    for (int f = 0; f < 6; ++f)
        if (faces[f])
            for (const FaceEdge& e : kFaceEdges[f])
                if (!faces[e.neighbour])
                    edges.emplace_back(e.i, e.j);
    return edges;
}

void facingPoint(const AABB& b, const pilVector3D<float>& p, bool faces[6])
{
    // The comparisons are strict, so a point inside the box or on its surface marks no face and
    // the callers answer false.
    faces[FaceMinX] = p.x < b.minX, faces[FaceMaxX] = p.x > b.maxX;
    faces[FaceMinY] = p.y < b.minY, faces[FaceMaxY] = p.y > b.maxY;
    faces[FaceMinZ] = p.z < b.minZ, faces[FaceMaxZ] = p.z > b.maxZ;
}

void litAlong(const pilVector3D<float>& d, bool faces[6])
{
    // Light travelling towards +x strikes the minX face. A zero component marks neither face of
    // its axis.
    faces[FaceMinX] = d.x > 0, faces[FaceMaxX] = d.x < 0;
    faces[FaceMinY] = d.y > 0, faces[FaceMaxY] = d.y < 0;
    faces[FaceMinZ] = d.z > 0, faces[FaceMaxZ] = d.z < 0;
}
}  // namespace

bool GetOcclusionPlanesFromPoint(const AABB& box, const pilVector3D<float>& p, std::vector<OcclusionPlane>& planes)
{
    bool faces[6];
    facingPoint(box, p, faces);
    const auto edges = silhouetteEdges(faces);
    if (edges.empty())
        return false;
    for (auto [i, j] : edges) {
        // The plane passes through the point and the edge, with the box on its positive side.
        // These are the sides only; no plane separates the box from the point.
        const pilVector3D<float> n = normalizedOrZero((boxCorner(box, j) - p).Cross(boxCorner(box, i) - p));
        planes.push_back({n.x, n.y, n.z, -n.Dot(p)});
    }
    return true;
}

bool GetOcclusionPlanesFromDirection(const AABB& box, const pilVector3D<float>& d, std::vector<OcclusionPlane>& planes)
{
    bool faces[6];
    litAlong(d, faces);
    // Unlike the point version, this also adds the lit faces' own planes, facing inwards, so space
    // in front of the box is not counted as shadow.
    const OcclusionPlane own[6] = {{1, 0, 0, -box.minX}, {-1, 0, 0, box.maxX}, {0, 1, 0, -box.minY},
                                   {0, -1, 0, box.maxY}, {0, 0, 1, -box.minZ}, {0, 0, -1, box.maxZ}};
    for (int f = 0; f < 6; ++f)
        if (faces[f])
            planes.push_back(own[f]);
    const auto edges = silhouetteEdges(faces);
    for (auto [i, j] : edges) {
        const pilVector3D<float> cj = boxCorner(box, j);
        const pilVector3D<float> n = normalizedOrZero(d.Cross(boxCorner(box, i) - cj));
        // The normal is perpendicular to d, so cj - d lies on the same plane as cj.
        planes.push_back({n.x, n.y, n.z, -n.Dot(cj - d)});
    }
    return !edges.empty();
}

namespace {
// One triangle per silhouette edge, from the apex the caller picks for the edge.
template <class Apex>
bool drawOcclusionSides(const AABB& box, const bool faces[6], Apex apex)
{
    const auto edges = silhouetteEdges(faces);
    if (edges.empty())
        return false;
    glBegin(GL_TRIANGLES);
    for (auto [i, j] : edges) {
        const auto ci = boxCorner(box, i), cj = boxCorner(box, j);
        const pilVector3D<float> a = apex(ci);
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(ci.x, ci.y, ci.z);
        glVertex3f(cj.x, cj.y, cj.z);
    }
    glEnd();
    return true;
}
}  // namespace

bool DrawOcclusionSidesFromPoint(const AABB& box, const pilVector3D<float>& p)
{
    bool faces[6];
    facingPoint(box, p, faces);
    return drawOcclusionSides(box, faces, [&](const pilVector3D<float>&) { return p; });
}

bool DrawOcclusionSidesFromDirection(const AABB& box, const pilVector3D<float>& d)
{
    bool faces[6];
    litAlong(d, faces);
    // A direction has no apex, so each edge gets its own, 100 times d back towards the light from
    // its first corner.
    return drawOcclusionSides(box, faces, [&](const pilVector3D<float>& ci) { return ci - d * 100.0f; });
}
