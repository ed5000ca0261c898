/*
 * Reads one wall's outline, its rooms' planes and its storey into plain numbers, then turns those
 * numbers into two triangles per face. The constructors copy the edges first, because corner
 * heights are evaluated at the end points of the side edges. Heights are kept in layers of four
 * corners, and neighbouring bodies share a layer: the wall's bottoms are the floor panel's top,
 * and its tops are the ceiling panel's underside. The apply methods only read the stored fields,
 * adding the storey's base to each height as they write, so the model is not consulted again.
 */
#include "Classes/3D/Containers/WallContainerUpdateData.h"

#include "Classes/3D/Containers/DisplayingStubs.h"

#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Containers/WallGeometry.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Log.h"

namespace {
// The room on one side of the wall as the wall shows it (null without one).
IDisplayedCeiling* sideCeiling(IDisplayedWall* wall, bool left, AccessorDoc* accessor)
{
    return wall->displayedSideCeiling(left, ServicesOf(accessor));
}

// The room of the storey above over one side of the wall: the overlying storey's room one
// centimetre off the middle of that side, as that storey shows it.
IDisplayedCeiling* overlyingSideCeiling(IDisplayedWall* wall, bool left, IFloor* floor, AccessorDoc* accessor)
{
    IFloor* above = floor ? floor->overlyingLevel() : nullptr;
    // A side without a room in this storey gets none from above either, even if one lies over it.
    // The accessor is tested here because it is dereferenced further down.
    if (!above || !accessor || !sideCeiling(wall, left, accessor))
        return nullptr;
    const MLine side = left ? wall->displayedLeftLine() : wall->displayedRightLine();
    const fw::Point n = wall->displayedSideNormal(left);
    // For a side from (0, 0) to (4, 0) the middle is (2, 0), on the wall's own line; adding n
    // moves the point off that line towards the side asked for.
    const fw::Point at((side.start.x + side.end.x) / 2 + n.x, (side.start.y + side.end.y) / 2 + n.y);
    if (auto* floor = dynamic_cast<Floor*>(above))
        return Ceiling::ceilingForPoint(at, floor, *accessor);
    // A panel editor's level: the last of its rooms holding the point, as a floor answers.
    Ceiling* found = nullptr;
    // There is no break, so a later match replaces an earlier one. Without a list or a match,
    // found stays null.
    if (fw::Array* list = above->floorRefs().ceilings.get())
        for (const fw::Value& v : *list)
            if (auto* c = v.as<Ceiling>(); c && c->containsPoint(at))
                found = c;
    return DisplayedCeilingOn(above, found);
}

// Null stands for a missing room, a missing plane and a plane without heights alike, so callers
// need one test, and the division by normal.y in WallPlaneHeightAt never meets zero. The result
// points into the room's plane description and is not a copy.
const MPlane* planeOf(IDisplayedCeiling* ceiling, bool floorPlane)
{
    if (!ceiling)
        return nullptr;
    PlaneDesc* desc = floorPlane ? ceiling->displayedFloorPlane() : ceiling->displayedCeilingPlane();
    return desc && WallPlaneHasHeights(desc->plane()) ? &desc->plane() : nullptr;
}

// Per corner from the side planes: the left corners from the left plane (else the right), the
// right corners from the right plane (else the left); false when neither side has one.
bool heightsFromPlanes(const MPlane* left, const MPlane* right, const WallContainerUpdateData& d,
                       WallContainerUpdateData::Heights& out)
{
    // out stays untouched on false, which lets the callers fill in their own fallback.
    if (!left && !right)
        return false;
    // With a single plane both sides use it, each at its own edge points. A plane with normal
    // (-0.5, 1, 0) and d = 2.5 gives 2.5 at x = 0 and 4.5 at x = 4, so a sloped ceiling slopes the
    // wall's top.
    const MPlane* l = left ? left : right;
    const MPlane* r = right ? right : left;
    out[Lo] = WallPlaneHeightAt(*l, d.leftEdge.start);
    out[Ld] = WallPlaneHeightAt(*l, d.leftEdge.end);
    out[Ro] = WallPlaneHeightAt(*r, d.rightEdge.start);
    out[Rd] = WallPlaneHeightAt(*r, d.rightEdge.end);
    return true;
}
}  // namespace

// Has to run before any heights are taken from planes, since those are evaluated at leftEdge and
// rightEdge. Without a wall the edges keep their defaults.
void WallContainerUpdateData::copyEdges(IDisplayedWall* wall)
{
    if (!wall)
        return;
    leftEdge = wall->displayedLeftLine();
    rightEdge = wall->displayedRightLine();
    originEdge = wall->displayedOriginLine();
    destinationEdge = wall->displayedDestinationLine();
    insetLeftEdge = wall->displayedLeftLineWithInset();
    insetRightEdge = wall->displayedRightLineWithInset();
}

// Without a wall, the base and panel switches are still taken from the floor, while the heights
// stay zero.
WallContainerUpdateData::WallContainerUpdateData(IDisplayedWall* wall, IFloor* floor, AccessorDoc* accessor)
{
    copyEdges(wall);
    // Only logged: a virtual wall goes on and has its fields filled like any other.
    if (wall && wall->displayedIsVirtualWall())
        fw::logf("%s - %@", "WallContainerUpdateData", QString("[fpWall isVirtualWall]"));
    if (floor) {
        base = floor->stackHeightStart();
        hasFloorPanel = floor->hasFloorPanel();
        hasCeilingPanel = floor->hasCeilingPanel();
    }
    if (!wall)
        return;
    // A free wall takes nothing from room planes. In displayedEndHeight the first flag picks the
    // origin end, the second the lower height instead of the upper.
    if (wall->displayedIsFreeWall()) {
        fillFreeWall(wall->displayedEndHeight(true, false), wall->displayedEndHeight(false, false),
                     wall->displayedEndHeight(true, true), wall->displayedEndHeight(false, true),
                     floor ? floor->ceilingPanelThickness() : 0);
        return;
    }
    IDisplayedCeiling* left = sideCeiling(wall, true, accessor);
    IDisplayedCeiling* right = sideCeiling(wall, false, accessor);
    // The fallback knows one height per end, so the left and right corners of an end become equal.
    if (!heightsFromPlanes(planeOf(left, false), planeOf(right, false), *this, tops)) {
        tops[Lo] = tops[Ro] = wall->displayedEndHeight(true, false);
        tops[Ld] = tops[Rd] = wall->displayedEndHeight(false, false);
    }
    // Decided apart from the tops: a wall may take its tops from planes and its bottoms from its
    // end heights.
    if (!heightsFromPlanes(planeOf(left, true), planeOf(right, true), *this, bottoms)) {
        bottoms[Lo] = bottoms[Ro] = wall->displayedEndHeight(true, true);
        bottoms[Ld] = bottoms[Rd] = wall->displayedEndHeight(false, true);
    }
    floorPanelBottoms = {0, 0, 0, 0};
    // Heights of the storey above count from that storey's base, so this storey's height is added
    // to bring them into this one's. With a height of 3.0, s is 2.8, and an upper floor plane at
    // 0.1 puts the panel's top at 2.9. Without a floor s is -0.2, but hasCeilingPanel is then
    // false and the value is not drawn.
    const float s = (floor ? floor->stackHeightSize() : 0) - 0.2f;
    Heights upper{};
    // One room above, on either side, is enough; with none, the panel's top is level at s.
    if (heightsFromPlanes(planeOf(overlyingSideCeiling(wall, true, floor, accessor), true),
                          planeOf(overlyingSideCeiling(wall, false, floor, accessor), true), *this, upper))
        for (size_t i = 0; i < 4; ++i)
            ceilingPanelTops[i] = s + upper[i];
    else
        ceilingPanelTops = {s, s, s, s};
}

// The wall supplies only the edges here; all heights come from the caller, and no room or accessor
// is involved.
WallContainerUpdateData::WallContainerUpdateData(IDisplayedWall* wall, IFloor* floor, float originHeight, float destinationHeight,
                                                 float originOffsetToFloor, float destinationOffsetToFloor)
{
    copyEdges(wall);
    if (floor) {
        base = floor->stackHeightStart();
        hasFloorPanel = floor->hasFloorPanel();
        hasCeilingPanel = floor->hasCeilingPanel();
    }
    fillFreeWall(originHeight, destinationHeight, originOffsetToFloor, destinationOffsetToFloor,
                 floor ? floor->ceilingPanelThickness() : 0);
}

void WallContainerUpdateData::fillFreeWall(float originHeight, float destinationHeight, float originOffset,
                                           float destinationOffset, float ceilingPanelThickness)
{
    // Each end's value serves both sides, in the order Lo, Ld, Ro, Rd: 2.0 at the origin and 3.0
    // at the destination give {2, 3, 2, 3}.
    tops = {originHeight, destinationHeight, originHeight, destinationHeight};
    bottoms = {originOffset, destinationOffset, originOffset, destinationOffset};
    floorPanelBottoms = {0.1f, 0.1f, 0.1f, 0.1f};
    // A top at 2.5 with a panel thickness of 0.3 gives 2.6. The panel follows the wall's slope, as
    // the same amount is added at each corner.
    for (size_t i = 0; i < 4; ++i)
        ceilingPanelTops[i] = tops[i] + ceilingPanelThickness - 0.2f;
}

void WallSideFace(float out[18], const fw::Point& p, const fw::Point& q, float bp, float bq, float tp, float tq, float base)
{
    // Plan y becomes the scene's third coordinate; the second one is height.
    const float px = float(p.x), py = float(p.y), qx = float(q.x), qy = float(q.y);
    // The triangles share the diagonal from Q's bottom to P's top and wind the same way, so one
    // reverse flag suits both. Where bottom and top meet at P the first collapses, at Q the
    // second.
    const float v[6][3] = {{qx, base + bq, qy}, {px, base + tp, py}, {px, base + bp, py},
                           {qx, base + bq, qy}, {qx, base + tq, qy}, {px, base + tp, py}};
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k)
            out[3 * i + k] = v[i][k];
}

void WallCapFace(float out[18], const MLine& left, const MLine& right, const WallContainerUpdateData::Heights& h,
                 float base)
{
    // Indexed by WallCorner, so this order must follow the enum.
    const fw::Point* corner[4] = {&left.start, &left.end, &right.start, &right.end};
    // (Lo, Ld, Rd), then (Lo, Rd, Ro).
    const int order[6] = {Lo, Ld, Rd, Lo, Rd, Ro};
    // The cap is split along Lo to Rd; if the four heights do not lie in one plane, it folds along
    // that line.
    for (int i = 0; i < 6; ++i) {
        const fw::Point& c = *corner[order[i]];
        out[3 * i] = float(c.x);
        out[3 * i + 1] = base + h[size_t(order[i])];
        out[3 * i + 2] = float(c.y);
    }
}

namespace {
// One row per side face. The member pointers name the edge and the two height layers; p and q
// index both layers, so they must run in the same direction as the edge.
struct SidePattern {
    int mesh;
    const MLine WallContainerUpdateData::*edge;
    const WallContainerUpdateData::Heights WallContainerUpdateData::*lower;
    const WallContainerUpdateData::Heights WallContainerUpdateData::*upper;
    int p, q;  // corners of the edge's start and end
    bool reverse;
};
// Caps carry no edge: panel caps too span leftEdge and rightEdge, and only panel side faces use
// the inset edges.
struct CapPattern {
    int mesh;
    const WallContainerUpdateData::Heights WallContainerUpdateData::*heights;
    bool reverse;
};
using D = WallContainerUpdateData;
using WC = WallContainer;

// Whether either triangle of a face covers any area: one that covers none draws no pixel.
bool hasArea(const float v[18])
{
    for (int t = 0; t < 2; ++t) {
        const float* a = v + 9 * t;
        // The cross product of two edges is zero when the corners lie in line. The test is exact,
        // so a very thin sliver still counts as area.
        const float u[3] = {a[3] - a[0], a[4] - a[1], a[5] - a[2]};
        const float w[3] = {a[6] - a[0], a[7] - a[1], a[8] - a[2]};
        if (u[1] * w[2] - u[2] * w[1] != 0 || u[2] * w[0] - u[0] * w[2] != 0 || u[0] * w[1] - u[1] * w[0] != 0)
            return true;
    }
    return false;
}

void writeMesh(const D::MeshSource& meshFor, int m, const float v[18], bool reverse)
{
    // The flag only informs the source. If it still returns a mesh, a face without area is written
    // as well and replaces the mesh's former vertices.
    ObjectNode* mesh = meshFor(m, hasArea(v));
    if (!mesh)
        return;
    ObjectNodeWriteContext context(nullptr);
    context.SetVertexPositionsAndNormals(mesh, 6, v, nullptr, reverse ? 1 : 0);
}

void writeSides(const D& d, const D::MeshSource& meshFor, std::initializer_list<SidePattern> sides)
{
    float v[18];
    for (const SidePattern& s : sides) {
        const MLine& e = d.*(s.edge);
        // For the left face this passes bottoms[Lo], bottoms[Ld], tops[Lo] and tops[Ld].
        WallSideFace(v, e.start, e.end, (d.*(s.lower))[size_t(s.p)], (d.*(s.lower))[size_t(s.q)],
                     (d.*(s.upper))[size_t(s.p)], (d.*(s.upper))[size_t(s.q)], d.base);
        writeMesh(meshFor, s.mesh, v, s.reverse);
    }
}

void writeCaps(const D& d, const D::MeshSource& meshFor, std::initializer_list<CapPattern> caps)
{
    float v[18];
    for (const CapPattern& c : caps) {
        WallCapFace(v, d.leftEdge, d.rightEdge, d.*(c.heights), d.base);
        writeMesh(meshFor, c.mesh, v, c.reverse);
    }
}
}  // namespace

void WallContainerUpdateData::ApplyToMeshes(ObjectNode* const meshes[18]) const
{
    // Ignores the area flag. Panel entries are read only when their panel is switched on.
    ApplyToMeshes([meshes](int m, bool) { return meshes[m]; });
}

void WallContainerUpdateData::ApplyToMeshes(const MeshSource& meshes) const
{
    // Opposite faces carry opposite reverse flags, as left and right edges, like origin and
    // destination edges, are walked with the same corner pattern.
    writeSides(*this, meshes,
               {{WC::LeftMesh, &D::leftEdge, &D::bottoms, &D::tops, Lo, Ld, false},
                {WC::RightMesh, &D::rightEdge, &D::bottoms, &D::tops, Ro, Rd, true},
                {WC::OriginMesh, &D::originEdge, &D::bottoms, &D::tops, Lo, Ro, true},
                {WC::DestinationMesh, &D::destinationEdge, &D::bottoms, &D::tops, Ld, Rd, false}});
    writeCaps(*this, meshes, {{WC::TopMesh, &D::tops, false}, {WC::BottomMesh, &D::bottoms, true}});
    // With a panel switched off, its meshes are not even asked for, so this call leaves their
    // content as it was.
    if (hasFloorPanel) {
        writeSides(*this, meshes,
                   {{WC::FloorPanelLeftMesh, &D::insetLeftEdge, &D::floorPanelBottoms, &D::bottoms, Lo, Ld, false},
                    {WC::FloorPanelRightMesh, &D::insetRightEdge, &D::floorPanelBottoms, &D::bottoms, Ro, Rd, true},
                    {WC::FloorPanelOriginMesh, &D::originEdge, &D::floorPanelBottoms, &D::bottoms, Lo, Ro, true},
                    {WC::FloorPanelDestinationMesh, &D::destinationEdge, &D::floorPanelBottoms, &D::bottoms, Ld, Rd, false}});
        writeCaps(*this, meshes,
                  {{WC::FloorPanelTopMesh, &D::bottoms, false}, {WC::FloorPanelBottomMesh, &D::floorPanelBottoms, true}});
    }
    if (hasCeilingPanel) {
        writeSides(*this, meshes,
                   {{WC::CeilingPanelLeftMesh, &D::insetLeftEdge, &D::tops, &D::ceilingPanelTops, Lo, Ld, false},
                    {WC::CeilingPanelRightMesh, &D::insetRightEdge, &D::tops, &D::ceilingPanelTops, Ro, Rd, true},
                    {WC::CeilingPanelOriginMesh, &D::originEdge, &D::tops, &D::ceilingPanelTops, Lo, Ro, true},
                    {WC::CeilingPanelDestinationMesh, &D::destinationEdge, &D::tops, &D::ceilingPanelTops, Ld, Rd, false}});
        writeCaps(*this, meshes,
                  {{WC::CeilingPanelTopMesh, &D::ceilingPanelTops, false}, {WC::CeilingPanelBottomMesh, &D::tops, true}});
    }
}

void WallContainerUpdateData::Apply(SceneNode*, LineContainer* container) const
{
    // Any other kind of container is left alone. MeshToWrite gets the area flag and may answer
    // null to skip a face.
    if (auto* wall = dynamic_cast<WallContainer*>(container))
        ApplyToMeshes([wall](int m, bool drawsSomething) { return wall->MeshToWrite(WallContainer::Mesh(m), drawsSomething); });
}

void WallContainerUpdateData::DestroyMeshContent(ObjectNode* mesh)
{
    if (!mesh) {
        fw::logf("%s - %@ == NULL", "DestroyMeshContent", QString("fpMeshNode"));
        return;
    }
    ObjectNodeWriteContext context(nullptr);
    // A vertex count of zero goes with null arrays, so there is nothing to read.
    context.SetVertexPositionsAndNormals(mesh, 0, nullptr, nullptr, 0);
}
