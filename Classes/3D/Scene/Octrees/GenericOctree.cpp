/*
 * Maintains a tree of boxes split into up to eight children each and walks it with rays from front
 * to back. Slot numbers are bit masks throughout: 4 stands for the upper half in x, 2 in y and 1
 * in z. Octants share the pool of their root, found by climbing the parent links, so those links
 * must be intact while octants are freed. Traverse picks a starting octant, walkFrom mirrors the
 * ray so that it runs upwards on every axis, and traverseOctant recurses until the visitor asks to
 * stop. Bounds, copying, debug drawing and a separate ray-box test complete it.
 */
#include "Classes/3D/Scene/Octrees/GenericOctree.h"
#include "Classes/3D/Resources/OpenGL.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <QtGui/QOpenGLContext>
#include <GL/gl.h>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

// The root's pool is the one that counts. Null means that the octants were made with plain new,
// and the freeing code then uses delete.
MemoryPoolBase* GenericOctree::GetOctantPool() const
{
    const GenericOctree* root = this;
    while (root->parent)
        root = root->parent;
    return root->octantPool;
}

GenericOctree* GenericOctree::GetRoot()
{
    GenericOctree* root = this;
    while (root->parent)
        root = root->parent;
    return root;
}

// An octant already in the slot is overwritten and not freed, so the caller has to deal with it
// first. Null empties the slot but leaves hasChildren as it was.
void GenericOctree::SetChild(int i, GenericOctree* child)
{
    children[i] = child;
    if (child) {
        child->parent = this;
        child->depth = depth + 1;
        child->index = i;
        hasChildren = true;
    }
}

GenericOctree* GenericOctree::EnsureChild(int i)
{
    if (!children[i]) {
        GenericOctree* child = CreateChild(ChildBounds(i), depth + 1, i, GetRoot());
        // Without a new octant the slot stays empty and hasChildren is left alone, so callers have
        // to check for null.
        if (!child)
            return nullptr;
        SetChild(i, child);
    }
    hasChildren = true;
    return children[i];
}

// Links the child to its parent but not the parent to the child; SetChild fills the slot.
void GenericOctree::InitChild(GenericOctree* parentOctant, const AABB& b, int childDepth, int childIndex,
                              int threshold, int depthLimit)
{
    SetBounds(b);
    parent = parentOctant;
    depth = childDepth;
    index = childIndex;
    splitThreshold = threshold;
    maxDepth = depthLimit;
}

// Any octant of the same tree will do as the first argument, provided its parent links still lead
// to the root that owns the pool.
void GenericOctree::FreeOctant(GenericOctree* tree, GenericOctree* octant)
{
    if (!octant)
        return;
    if (MemoryPoolBase* pool = tree->GetOctantPool())
        pool->Delete(octant);
    else
        delete octant;
}

// Empties an octant and frees everything below it, while the octant itself stays alive for its
// owner to free or reuse.
void GenericOctree::FreeSubtree(GenericOctree* octant)
{
    if (!octant)
        return;
    octant->ClearContent();
    MemoryPoolBase* pool = octant->GetOctantPool();
    for (GenericOctree*& child : octant->children) {
        if (!child)
            continue;
        // Grandchildren go first, so the child's destructor finds its slots empty.
        FreeSubtree(child);
        if (pool)
            pool->Delete(child);
        else
            delete child;
        child = nullptr;
    }
    octant->hasChildren = false;
}

GenericOctree::~GenericOctree()
{
    hasChildren = false;
    // A child found here (its owner skipped FreeSubtree) still came from the root's pool,
    // which a child reaches through its parents.
    for (GenericOctree*& child : children) {
        FreeOctant(this, child);
        child = nullptr;
    }
    // The pool goes last, and with the root alone: the children freed above are returned to it.
    if (!parent && octantPool) {
        delete octantPool;
        octantPool = nullptr;
    }
}

// Copies geometry, position in the tree and split limits. Parent, children and pool are left out,
// since they tie an octant to its own tree.
void GenericOctree::CopyContent(GenericOctree& other) const
{
    std::memcpy(other.box, box, sizeof box);
    std::memcpy(other.size, size, sizeof size);
    std::memcpy(other.centre, centre, sizeof centre);
    other.depth = depth;
    other.index = index;
    other.hasChildren = hasChildren;
    other.radiusSquared = radiusSquared;
    other.splitThreshold = splitThreshold;
    other.maxDepth = maxDepth;
}

// Makes the target match the source while reusing octants it already has: missing ones are created
// and surplus ones freed.
void GenericOctree::CopyTree(const GenericOctree& source, GenericOctree& target, GenericOctree* root)
{
    source.CopyContent(target);
    for (int i = 0; i < 8; ++i) {
        if (source.children[i]) {
            if (!target.children[i]) {
                GenericOctree* child = target.CreateChild(source.ChildBounds(i), source.depth + 1, i, root);
                // If no octant can be made, the slot stays empty and this branch of the source is
                // left out of the copy.
                if (!child)
                    continue;
                // The slot is written directly because depth, index and hasChildren arrive through
                // CopyContent, here and in the recursive call.
                target.children[i] = child;
                child->parent = &target;
            }
            CopyTree(*source.children[i], *target.children[i], root);
        } else if (target.children[i]) {
            FreeSubtree(target.children[i]);
            // FreeSubtree leaves the octant itself alive, so it is freed separately before the
            // slot is cleared.
            FreeOctant(root, target.children[i]);
            target.children[i] = nullptr;
        }
    }
}

void GenericOctree::Render2D(const GenericOctree* octant, const fw::Color& stroke, const fw::Color& fill, int depth,
                             double lineWidth)
{
    if (!octant || !fw::GraphicsContext::currentContextOrLog("GenericOctree::Render2D"))
        return;
    const AABB b = octant->GetBounds();
    // A plan view: x and z span the rectangle and y is dropped, so octants above each other cover
    // the same area. Children are drawn after, and so over, their parent.
    fw::Ref<fw::BezierPath> path = fw::BezierPath::bezierPathWithRect(
        fw::Rect(b.minX, b.minZ, double(b.maxX) - b.minX, double(b.maxZ) - b.minZ));
    path->setLineWidth(lineWidth);
    stroke.setStroke();
    fill.setFill();
    path->stroke();
    path->fill();
    octant->LogRender2D(depth);
    for (const GenericOctree* child : octant->children)
        if (child)
            Render2D(child, stroke, fill, depth + 1, lineWidth);
}

namespace {
bool reachesOnAxis(float octantMin, float octantMax, float itemMin, float itemMax)
{
    // A flat item counts on the border, one with extent must overlap. Take octants 0..4 and 4..8:
    // an item flat at 4 reaches both, where strict tests would lose it in either; an item 4..5
    // reaches the second alone.
    if (itemMin == itemMax)
        return octantMin <= itemMin && itemMin <= octantMax;
    return octantMin < itemMax && itemMin < octantMax;
}
}  // namespace

bool GenericOctree::BoxReaches(const AABB& o, const AABB& item)
{
    return reachesOnAxis(o.minX, o.maxX, item.minX, item.maxX) && reachesOnAxis(o.minY, o.maxY, item.minY, item.maxY) &&
           reachesOnAxis(o.minZ, o.maxZ, item.minZ, item.maxZ);
}

void GenericOctree::HoldItems(const AABB& items, float margin)
{
    if (items.IsEmpty())
        return;
    const AABB b = GetBounds();
    // The comparison is strict, so an item touching a face still makes the box grow.
    if (!b.IsEmpty() && b.minX < items.minX && b.minY < items.minY && b.minZ < items.minZ && items.maxX < b.maxX &&
        items.maxY < b.maxY && items.maxZ < b.maxZ)
        return;
    AABB grown = b;
    grown.Merge(items);
    // The margin goes on all six sides. A box 0..10 with items 5..10 and margin 1 becomes -1..11.
    // Octants already below keep their old boxes, so this belongs before the tree is split.
    grown.minX -= margin, grown.minY -= margin, grown.minZ -= margin;
    grown.maxX += margin, grown.maxY += margin, grown.maxZ += margin;
    SetBounds(grown);
}

void GenericOctree::SetBounds(const AABB& b)
{
    // Maxima are stored negated and the axes are not in x, y, z order; Contains reads the same
    // layout, so the two must change together.
    box[0] = -b.maxY, box[1] = b.minY, box[2] = b.minX, box[3] = -b.maxX, box[4] = b.minZ, box[5] = -b.maxZ;
    size[0] = b.maxX - b.minX, size[1] = b.maxY - b.minY, size[2] = b.maxZ - b.minZ;
    centre[0] = (b.minX + b.maxX) / 2, centre[1] = (b.minY + b.maxY) / 2, centre[2] = (b.minZ + b.maxZ) / 2;
    // A quarter of the squared diagonal is the squared radius of the sphere around the box: sides
    // 2, 4, 4 give (4 + 16 + 16) / 4 = 9, a radius of 3.
    radiusSquared = (size[0] * size[0] + size[1] * size[1] + size[2] * size[2]) / 4;
}

// Slot 5 is 4 | 1: upper half in x, lower in y, upper in z. Neighbours share the stored centre
// value exactly, so no gap opens between them.
AABB GenericOctree::ChildBounds(int i) const
{
    const AABB b = GetBounds();
    AABB c;
    c.minX = (i & 4) ? centre[0] : b.minX, c.maxX = (i & 4) ? b.maxX : centre[0];
    c.minY = (i & 2) ? centre[1] : b.minY, c.maxY = (i & 2) ? b.maxY : centre[1];
    c.minZ = (i & 1) ? centre[2] : b.minZ, c.maxZ = (i & 1) ? b.maxZ : centre[2];
    return c;
}

// All faces belong to the box, so a point on a centre plane is contained in the children on both
// sides of it.
bool GenericOctree::Contains(const pilVector3D<float>& p) const
{
    return p.x >= box[2] && p.x <= -box[3] && p.y >= box[1] && p.y <= -box[0] && p.z >= box[4] && p.z <= -box[5];
}

// ---- Debug drawing ----

namespace {
bool octreeHasGLContext()
{
    if (QOpenGLContext::currentContext())
        return true;
    fw::logOnce("GenericOctree::RenderDebug", "GenericOctree::RenderDebug - no current GL context");
    return false;
}
}  // namespace

void GenericOctree::RenderBox(float x0, float y0, float z0, float x1, float y1, float z1) const
{
    // An octant with children draws nothing, so the picture shows the leaves alone.
    if (hasChildren || !octreeHasGLContext())
        return;
    static const float kIndexColours[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                              {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    const float* c = kIndexColours[index & 7];
    const float corner[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                                {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glBegin(GL_LINES);
    for (const auto& e : kEdges) {
        // Each edge runs from red to the colour of the octant's slot, so neighbouring leaves can
        // be told apart.
        OpenGL::Color3f(1, 0, 0);
        glVertex3fv(corner[e[0]]);
        OpenGL::Color3f(c[0], c[1], c[2]);
        glVertex3fv(corner[e[1]]);
    }
    glEnd();
}

void GenericOctree::RenderDebug() const
{
    if (!octreeHasGLContext())
        return;
    OpenGL::Color3f(0, 1, 0);
    const AABB b = GetBounds();
    RenderBox(b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ);
    for (const GenericOctree* child : children)
        if (child)
            child->RenderDebug();
}

// ---- Ray walk ----

struct GenericOctree::Walk {
    const Ray* ray;  // the caller's, handed to the visitor
    pilVector3D<float> origin;  // mirrored so that every direction component is positive
    // Axes whose direction was negative, in slot bits; XOR with it turns a slot of the mirrored
    // walk into the real one.
    int mirrorMask;
    // Axes on which the ray does not move, in slot bits.
    int parallelMask;
    Visitor* visitor;
    float reach;  // in the ray's parameter; infinite when unbounded
};

namespace {
// One past the last slot, 7.
constexpr int kWalkEnd = 8;

// The next octant from the plane through which the ray leaves the current one.
int nextOctant(float exitX, int nextX, float exitY, int nextY, float exitZ, int nextZ)
{
    // The smallest exit parameter names the face the ray leaves by. Ties fall to z first, then y,
    // and one axis is stepped at a time, so a ray through an edge still passes through a neighbour
    // beside it.
    if (exitX < exitY && exitX < exitZ)
        return nextX;
    if (exitY < exitZ)
        return nextY;
    return nextZ;
}

int firstOctant(float tx0, float ty0, float tz0, float txm, float tym, float tzm)
{
    // The largest entry parameter names the face the ray enters by, and that axis starts in its
    // lower half. Another axis starts in the upper half if its middle plane was crossed earlier:
    // with tx0 = 2, tym = 1 and tzm = 3 the walk starts in slot 2.
    if (tx0 > ty0 && tx0 > tz0)
        return (tx0 > tym ? 2 : 0) | (tx0 > tzm ? 1 : 0);
    if (ty0 > tz0)
        return (ty0 > txm ? 4 : 0) | (ty0 > tzm ? 1 : 0);
    return (tz0 > txm ? 4 : 0) | (tz0 > tym ? 2 : 0);
}

float middleParameter(bool parallel, float t0, float t1, float centre, float origin)
{
    if (!parallel)
        return (t0 + t1) / 2;
    // On an axis the ray does not move along, averaging two huge parameters would lose where it
    // lies. A middle plane above the origin gets a parameter too late to be reached, keeping the
    // ray in the lower half; otherwise it counts as already passed, which selects the upper half.
    return centre > origin ? 1e9f : -1e9f;
}
}  // namespace

// The six parameters are where the ray crosses the octant's lower and upper planes. False means
// that the visitor stopped the walk, and it is passed up unchanged; a miss answers true.
bool GenericOctree::traverseOctant(GenericOctree* o, const Walk& w, float tx0, float ty0, float tz0, float tx1,
                                   float ty1, float tz1)
{
    // The octant lies wholly behind the origin.
    if (tx1 < 0 || ty1 < 0 || tz1 < 0)
        return true;
    // Entered beyond the reach: so is everything after it, the walk being front to back.
    if (tx0 > w.reach || ty0 > w.reach || tz0 > w.reach)
        return true;
    // An octant's own items are offered before those of its children; octants without items are
    // not offered.
    if (o->GetItemCount() != 0 && w.visitor->Visit(*o, *w.ray))
        return false;
    if (!o->hasChildren)
        return true;
    assert(w.parallelMask >= 0 && w.parallelMask <= 7 && "Internal failure.");
    const float txm = middleParameter(w.parallelMask & 4, tx0, tx1, o->centre[0], w.origin.x);
    const float tym = middleParameter(w.parallelMask & 2, ty0, ty1, o->centre[1], w.origin.y);
    const float tzm = middleParameter(w.parallelMask & 1, tz0, tz1, o->centre[2], w.origin.z);
    int n = firstOctant(tx0, ty0, tz0, txm, tym, tzm);
    while (n < kWalkEnd) {
        // The lower half runs from entry to middle, the upper half from middle to exit, so no
        // division is needed below the top.
        const float cx0 = (n & 4) ? txm : tx0, cx1 = (n & 4) ? tx1 : txm;
        const float cy0 = (n & 2) ? tym : ty0, cy1 = (n & 2) ? ty1 : tym;
        const float cz0 = (n & 1) ? tzm : tz0, cz1 = (n & 1) ? tz1 : tzm;
        // For a ray going down in x the mask is 4, so the mirrored slot 0 is the real slot 4: the
        // upper half, which such a ray meets first. An empty slot is skipped and the walk goes on.
        if (GenericOctree* child = o->children[n ^ w.mirrorMask])
            if (!traverseOctant(child, w, cx0, cy0, cz0, cx1, cy1, cz1))
                return false;
        // Leaving through the upper face of an axis already in the upper half ends the walk.
        n = nextOctant(cx1, (n & 4) ? kWalkEnd : n | 4, cy1, (n & 2) ? kWalkEnd : n | 2, cz1,
                       (n & 1) ? kWalkEnd : n | 1);
    }
    return true;
}

bool GenericOctree::walkFrom(GenericOctree* top, const Ray& ray, Visitor& visitor, float limit)
{
    // Only the mirrored origin and direction are walked: no inverse, sign or azimuth of them is
    // read (the azimuth's arc tangent cost a twentieth of a bake).
    Walk w{&ray, ray.origin, 0, 0, &visitor, limit};
    const AABB b = top->GetBounds();
    const float lo[3] = {b.minX, b.minY, b.minZ}, hi[3] = {b.maxX, b.maxY, b.maxZ};
    float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const int bits[3] = {4, 2, 1};
    for (int a = 0; a < 3; ++a) {
        if (d[a] == 0) {
            d[a] = 1e-9f;
            w.parallelMask |= bits[a];
        } else if (d[a] < 0) {
            // Reflects the origin about the middle of the box. In 0..10, an origin of 8 with
            // direction -1 becomes 2 with direction 1, and both leave the box at parameter 8.
            origin[a] = lo[a] + hi[a] - origin[a];
            d[a] = -d[a];
            w.mirrorMask |= bits[a];
        }
    }
    w.origin = {origin[0], origin[1], origin[2]};
    float t0[3], t1[3];
    for (int a = 0; a < 3; ++a) {
        t0[a] = (lo[a] - origin[a]) / d[a];
        t1[a] = (hi[a] - origin[a]) / d[a];
    }
    // The latest entry must come before the earliest exit. The test is strict, so a ray that
    // merely touches an edge or corner visits nothing.
    if (std::max({t0[0], t0[1], t0[2]}) < std::min({t1[0], t1[1], t1[2]}))
        return traverseOctant(top, w, t0[0], t0[1], t0[2], t1[0], t1[1], t1[2]);
    return true;
}

namespace {
// The child slot whose box holds the box strictly (clear of the centre planes on every axis), or -1.
int childHolding(const float centre[3], const AABB& b)
{
    const float lo[3] = {b.minX, b.minY, b.minZ}, hi[3] = {b.maxX, b.maxY, b.maxZ};
    const int bits[3] = {4, 2, 1};
    int slot = 0;
    for (int a = 0; a < 3; ++a) {
        // With a centre at 4, a span 5..6 takes the upper half, 1..3 the lower, and 3..5 or 4..5
        // neither, which answers -1.
        if (lo[a] > centre[a])
            slot |= bits[a];
        else if (!(hi[a] < centre[a]))
            return -1;
    }
    return slot;
}
}  // namespace

bool GenericOctree::Traverse(GenericOctree* root, const Ray& ray, Visitor& visitor, float reach)
{
    if (!root)
        return true;
    // A margin wider than the rounding of the octants' parameters: an octant the reach only
    // touches is still visited.
    const float limit = std::isfinite(reach) ? reach + std::max(1e-3f, std::fabs(reach) * 1e-4f) : reach;
    // These limits give no usable segment, so the walk starts at the root; NaN is treated as
    // unbounded.
    if (std::isnan(limit) || !std::isfinite(limit) || limit < 0)
        return walkFrom(root, ray, visitor, std::isnan(limit) ? std::numeric_limits<float>::infinity() : limit);
    // A bounded ray lies inside the deepest octant that holds its segment: the walk starts there,
    // after the octants above it (which the ray passes first). Nothing beyond that octant is met
    // before the reach, and a slot left empty on the way holds nothing the ray could meet.
    const pilVector3D<float> a = ray.origin, e = ray.origin + ray.direction * limit;
    const float scale = std::max({1.0f, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(e.x), std::fabs(e.y),
                                  std::fabs(e.z)});
    // Float rounding grows with the size of the coordinates, so the margin does too: with a
    // largest coordinate of 50 it is 0.006.
    const float m = 1e-4f * scale + 1e-3f;
    const AABB segment{std::min(a.x, e.x) - m, std::min(a.y, e.y) - m, std::min(a.z, e.z) - m,
                       std::max(a.x, e.x) + m, std::max(a.y, e.y) + m, std::max(a.z, e.z) + m};
    const AABB rootBox = root->GetBounds();
    // A segment not strictly inside the root, or one with endpoints that are not finite, rules out
    // the shortcut.
    if (!std::isfinite(scale) || !(rootBox.minX < segment.minX && rootBox.minY < segment.minY &&
                                   rootBox.minZ < segment.minZ && segment.maxX < rootBox.maxX &&
                                   segment.maxY < rootBox.maxY && segment.maxZ < rootBox.maxZ))
        return walkFrom(root, ray, visitor, limit);
    GenericOctree* top = root;
    for (int slot; top->hasChildren && (slot = childHolding(top->centre, segment)) >= 0;) {
        // Octants passed on the way down are offered here, since the walk below starts beneath
        // them. The one the loop ends on is left to walkFrom, so none is offered twice.
        if (top->GetItemCount() != 0 && visitor.Visit(*top, ray))
            return false;
        top = top->children[slot];
        if (!top)
            return true;
    }
    return walkFrom(top, ray, visitor, limit);
}

// ---- Ray setters and the ray-box test ----

namespace {
void setRayAxis(float value, float& component, float& inverse, int& negative, int& notNegative)
{
    component = value;
    // Zero, negative zero included, gets a positive infinite inverse and so counts as not
    // negative.
    inverse = value == 0 ? std::numeric_limits<float>::infinity() : 1.0f / value;
    negative = inverse < 0 ? 1 : 0;
    notNegative = 1 - negative;
}
}  // namespace

void SetRayDirectionX(Ray& r, float v)
{
    setRayAxis(v, r.direction.x, r.inverseDirection.x, r.negative[0], r.notNegative[0]);
    r.azimuth = Ray::Azimuth(r.direction.x, r.direction.z);
}

void SetRayDirectionY(Ray& r, float v)
{
    setRayAxis(v, r.direction.y, r.inverseDirection.y, r.negative[1], r.notNegative[1]);
}

void SetRayDirectionZ(Ray& r, float v)
{
    setRayAxis(v, r.direction.z, r.inverseDirection.z, r.negative[2], r.notNegative[2]);
    r.azimuth = Ray::Azimuth(r.direction.x, r.direction.z);
}

// Finds where the ray first meets the box; an origin inside is its own hit. The inverse direction
// must match the direction, as the setters ensure. For a box 0..4 on each axis, origin (-2, 1, 1)
// and direction (1, 0, 0), the x plane is met at t = 2 and the hit is (0, 1, 1).
bool IntersectRayAABB(const Ray& ray, const AABB& b, pilVector3D<float>& hitPoint)
{
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float inv[3] = {ray.inverseDirection.x, ray.inverseDirection.y, ray.inverseDirection.z};
    const float lo[3] = {b.minX, b.minY, b.minZ}, hi[3] = {b.maxX, b.maxY, b.maxZ};
    float hit[3] = {origin[0], origin[1], origin[2]};
    // -1 marks an axis with no plane to reach, so if none is found t is negative and the ray
    // misses.
    float plane[3] = {-1, -1, -1};
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
        float candidate;
        if (origin[a] < lo[a])
            candidate = lo[a];
        else if (origin[a] > hi[a])
            candidate = hi[a];
        else
            continue;
        inside = false;
        hit[a] = candidate;
        uint32_t bitsOfDirection;
        // A component of +0 has no bits set and cannot reach its plane, so the -1 stays.
        std::memcpy(&bitsOfDirection, &dir[a], sizeof bitsOfDirection);
        if (bitsOfDirection != 0)
            plane[a] = (candidate - origin[a]) * inv[a];
    }
    if (inside) {
        hitPoint = ray.origin;
        return true;
    }
    // The ray is within every slab only after the last facing plane, so the largest parameter
    // wins.
    int winner = 0;
    if (plane[1] > plane[winner])
        winner = 1;
    if (plane[2] > plane[winner])
        winner = 2;
    const float t = plane[winner];
    // Negative zero counts as behind the origin.
    if (t < 0 || (t == 0 && std::signbit(t)))
        return false;
    for (int a = 0; a < 3; ++a) {
        if (a == winner)
            continue;
        hit[a] = origin[a] + t * dir[a];
        // The winning axis keeps the exact plane value, while the others are computed and get a
        // small tolerance, so rounding does not lose a hit on an edge. On a miss hitPoint is left
        // unchanged.
        if (hit[a] < lo[a] - 1e-5f || hit[a] > hi[a] + 1e-5f)
            return false;
    }
    hitPoint = {hit[0], hit[1], hit[2]};
    return true;
}
