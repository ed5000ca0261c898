/*
 * Models a wall without thickness: its left, right and central lines are one segment between its
 * two nodes, and its end lines shrink to points. Lines are made on first request and kept in
 * _wallRefs, beside the hover flag and the bounds. Hit tests and bounds work on the segment, with
 * margins divided by the document zoom so that they keep their size on screen. Lower and upper
 * materials and face visibility come from the rooms on both sides, and scene updates go to the
 * IWallScene seam.
 */
#include "Classes/Model/IRoomMaps.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/WallRefs.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Classes/Model/WNCFloorSeams.h"
#include "Classes/Model/WallSceneSeams.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

#include <cmath>

// Registers the initializer under its selector name so that it can be called with a plain argument
// list; the object passed in must already be a VirtualWall.
static void setupVirtualWall(fw::Class& c)
{
    c.addMethod("initWithAccessor:properties:originNode:destinationNode:", [](fw::Object* o, const fw::Arguments& a) {
        // An argument missing from a short list becomes an empty value instead of a read past the
        // end.
        auto arg = [&a](size_t i) { return i < a.size() ? a[i] : fw::Value(); };
        VirtualWall* w = static_cast<VirtualWall*>(o)->initWithAccessor(AccessorServices::unwrap(arg(0)), arg(1).toDictionary(),
                                                                        arg(2).as<Node>(), arg(3).as<Node>());
        return w ? fw::Value(static_cast<fw::Object*>(w)) : fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(VirtualWall, Wall, fw::Archivable, setupVirtualWall)

VirtualWall* VirtualWall::initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, Node* origin,
                                           Node* destination)
{
    if (!Wall::initWithAccessor(accessor, properties, origin, destination))
        return nullptr;
    // Written after the base initializer so that zero has the last word over a width from the
    // given properties.
    _properties->setObject(0.0f, "lineWidth");
    return this;
}

bool VirtualWall::initWithCoder(fw::KeyedUnarchiver& coder) { return Wall::initWithCoder(coder); }

void VirtualWall::calculateSortLevel(AccessorServices*) { setSortLevel(500000); }

void VirtualWall::addStandardProperties(AccessorServices* accessor)
{
    // The base has to add its entries first; removing the keys earlier would let it put them back.
    Wall::addStandardProperties(accessor);
    for (const char* key : {"lineWidth", "deltaIndex", "mconfig_id_leftTexture", "mconfig_id_rightTexture"})
        removeUIPropertiesForKey(QString::fromLatin1(key));
}

// ---------------------------------------------------------------------------
// Lines

MLine VirtualWall::_line() { return MLine(originNodeOrigin(), destinationNodeOrigin()); }

// Start and end are both the origin node, so a node at (100, 50) gives a line from (100, 50) to
// (100, 50). The stored line is returned until its cache is cleared, so a moved node shows only
// after that.
MLine VirtualWall::originLine()
{
    if (!_wallRefs->originLine)
        _wallRefs->originLine = LineWrap::wrapWithLine(MLine(originNodeOrigin(), originNodeOrigin()));
    return *_wallRefs->originLine->line();
}

MLine VirtualWall::destinationLine()
{
    if (!_wallRefs->destinationLine)
        _wallRefs->destinationLine = LineWrap::wrapWithLine(MLine(destinationNodeOrigin(), destinationNodeOrigin()));
    return *_wallRefs->destinationLine->line();
}

// The one cache behind the left, right and central lines; clearing it renews all three.
MLine VirtualWall::leftLine()
{
    if (!_wallRefs->leftLine)
        _wallRefs->leftLine = LineWrap::wrapWithLine(_line());
    return *_wallRefs->leftLine->line();
}

MLine VirtualWall::rightLine() { return leftLine(); }
MLine VirtualWall::centralLine() { return leftLine(); }
// Its right line is its left one, so its right cache stays empty.
uint64_t VirtualWall::faceLinesState() const
{
    // The state is reported only once leftLine() has filled its cache and the angle is not
    // negative; otherwise the answer is 0.
    return _wallRefs->leftLine && _wallRefs->angle >= 0 ? _wallRefs->cacheState : 0;
}
IntersectionList VirtualWall::intersections(const IntersectionCacheCombination*) { return {}; }

// ---------------------------------------------------------------------------
// Hit tests and bounds

namespace {
// The box around two points in either order, widened by grow on each side, hence twice in the
// size. Points (10, 40) and (30, 20) with grow 5 give origin (5, 15) and size 30 × 30.
fw::Rect spanned(fw::Point a, fw::Point b, double grow)
{
    return fw::Rect(fw::Point(std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow),
                    fw::Size(std::fabs(b.x - a.x) + 2 * grow, std::fabs(b.y - a.y) + 2 * grow));
}
}  // namespace

bool VirtualWall::checkPointInObject(fw::Point p, int)
{
    // The end nodes take precedence: a point on one of them belongs to the node, not to the wall.
    if ((originNode() && originNode()->checkPointInObject(p)) || (destinationNode() && destinationNode()->checkPointInObject(p)))
        return false;
    const fw::Point a = originNodeOrigin(), b = destinationNodeOrigin();
    // At zoom 2 the margin is 4 model units, at zoom 0.5 it is 16.
    const double m = 8.0 / _documentZoom();
    // Rejects distant points cheaply and also keeps hits near the segment's ends, whatever the
    // distance test below says about the line beyond them.
    if (!fw::pointInRect(p, spanned(a, b, m)))
        return false;
    const fw::Point v = vectorFromPointToLine(p, MLine(a, b));
    return v.x * v.x + v.y * v.y <= m * m;
}

bool VirtualWall::checkObjectInRect(fw::Rect r)
{
    const fw::Point a = originNodeOrigin(), b = destinationNodeOrigin();
    // The small growth gives a horizontal or vertical wall a box with an area: (0, 0) to (100, 0)
    // at zoom 1 becomes 102 × 2.
    if (!fw::intersectsRect(r, spanned(a, b, 1.0 / _documentZoom())))
        return false;
    // Covers a wall lying wholly inside the rectangle, which crosses none of its edges.
    if (fw::pointInRect(a, r) || fw::pointInRect(b, r))
        return true;
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // The corners run around the rectangle, so each one and its successor form an edge, and the
    // modulus closes the last edge back to the first corner.
    const fw::Point c[4] = {fw::Point(x, y), fw::Point(x, y + h), fw::Point(x + w, y + h), fw::Point(x + w, y)};
    for (int i = 0; i < 4; ++i)
        if (LineSectionsDoIntersect(a, b, c[i], c[(i + 1) % 4]))
            return true;
    return false;
}

void VirtualWall::updateIsUnderCursor(fw::Point p)
{
    const bool under = checkPointInObject(p, 0);
    // Redraws only when the state changes, not on each cursor move within or outside the wall.
    if (under != _wallRefs->isUnderCursor) {
        _wallRefs->isUnderCursor = under;
        invalidateHighlightBounds();
    }
}

void VirtualWall::_rebuildBounds()
{
    // At zoom 2 the margin is 12 units on each side. The origin is rounded and the size rounded
    // up, so 10.6 becomes 11 and 48.2 becomes 49.
    fw::Rect r = spanned(originNodeOrigin(), destinationNodeOrigin(), 24.0 / _documentZoom());
    _wallRefs->bounds = fw::Rect(fw::Point(std::round(r.origin.x), std::round(r.origin.y)),
                                 fw::Size(std::ceil(r.size.width), std::ceil(r.size.height)));
}

// Without a margin, a horizontal wall gives a rectangle of zero height.
fw::Rect VirtualWall::closeBounds() { return spanned(originNodeOrigin(), destinationNodeOrigin(), 0); }

// ---------------------------------------------------------------------------
// Materials

namespace {
QString forbidden(const char* function, const QString& value)
{
    // The call is only logged; the base wall's value, worked out before this runs, is still
    // returned so that the caller can go on.
    fw::logf("%s - call forbidden! '%@'", function, "use auto mconfig instead");
    return value;
}
}  // namespace

QString VirtualWall::leftConfigID() { return forbidden("-[VirtualWall leftConfigID]", Wall::leftConfigID()); }
QString VirtualWall::rightConfigID() { return forbidden("-[VirtualWall rightConfigID]", Wall::rightConfigID()); }
QString VirtualWall::topConfigID() { return forbidden("-[VirtualWall topConfigID]", Wall::topConfigID()); }
QString VirtualWall::bottomConfigID() { return forbidden("-[VirtualWall bottomConfigID]", Wall::bottomConfigID()); }

QString VirtualWall::_sideConfig(bool left, const char* key, AccessorServices* accessor)
{
    // A side without a room and an object that is no IWallSideRoom both end up as null here and
    // take the brick material below; without a building the id is empty.
    auto* ceiling = dynamic_cast<IWallSideRoom*>(left ? leftSideCeiling(accessor) : rightSideCeiling(accessor));
    if (ceiling)
        return QByteArray(key) == "floorConfigID" ? ceiling->floorConfigIDForWalls() : ceiling->ceilingConfigIDForWalls();
    return building() ? fw::Seam<IWNCFloors>::get().brickConfigID(building()) : QString();
}

QString VirtualWall::lowerLeftConfigID(AccessorServices* a) { return _sideConfig(true, "floorConfigID", a); }
QString VirtualWall::upperLeftConfigID(AccessorServices* a) { return _sideConfig(true, "ceilingConfigID", a); }
QString VirtualWall::lowerRightConfigID(AccessorServices* a) { return _sideConfig(false, "floorConfigID", a); }
QString VirtualWall::upperRightConfigID(AccessorServices* a) { return _sideConfig(false, "ceilingConfigID", a); }

// Compares the two side rooms at the wall's centre. The results are in the order lower left, lower
// right, upper left, upper right, which the four accessors below index.
std::array<bool, 4> VirtualWall::_faceVisibility(VirtualWall* wall, AccessorServices* accessor)
{
    fw::Object* left = wall->leftSideCeiling(accessor);
    fw::Object* right = wall->rightSideCeiling(accessor);
    // With a room on one side only, or on none, there is nothing to compare, so each face counts
    // as visible.
    if (!left || !right)
        return {true, true, true, true};
    const fw::Point c = wall->centralPoint();
    // The height of a side room's floor or ceiling plane at the centre, relative to the floor.
    auto height = [&c](fw::Object* ceiling, const char* which) {
        auto* side = dynamic_cast<IWallSideRoom*>(ceiling);
        if (!side) {
            fw::logf("%s - %@ == NULL", "-[VirtualWall faceVisibility]", "plane");
            return 0.0f;
        }
        // A vertical plane has no height.
        const float h = side->planeHeightForWalls(QByteArray(which) == "floorPlaneDesc", c);
        return std::isfinite(h) ? h : 0.0f;
    };
    const float fl = height(left, "floorPlaneDesc"), fr = height(right, "floorPlaneDesc");
    const float cl = height(left, "ceilingPlaneDesc"), cr = height(right, "ceilingPlaneDesc");
    // Floors at 0 (left) and 30 (right) show the lower left face and hide the lower right;
    // ceilings at 250 and 280 show only the upper right. Equal floors keep both lower faces, while
    // equal ceilings hide both upper ones.
    return {!(fl > fr), !(fr > fl), cl > cr, cr > cl};
}

bool VirtualWall::lowerLeftVisible(VirtualWall* w, AccessorServices* a) { return _faceVisibility(w, a)[0]; }
bool VirtualWall::lowerRightVisible(VirtualWall* w, AccessorServices* a) { return _faceVisibility(w, a)[1]; }
bool VirtualWall::upperLeftVisible(VirtualWall* w, AccessorServices* a) { return _faceVisibility(w, a)[2]; }
bool VirtualWall::upperRightVisible(VirtualWall* w, AccessorServices* a) { return _faceVisibility(w, a)[3]; }

void VirtualWall::wncGetMinHeight(float* minHeight, float* maxHeight, AccessorServices*)
{
    // Either pointer may be null. Both heights compare equal to 0, so a caller that goes on sees
    // an empty range.
    if (minHeight)
        *minHeight = 0;
    if (maxHeight)
        *maxHeight = -0.0f;
    fw::logf("%s - call forbidden! '%@'", "-[VirtualWall(Selectable) wncGetMinHeight:maxHeight:accessor:]",
             "virtual walls not supported");
}

AABB VirtualWall::calculateAABB(AccessorServices*)
{
    const float base = fw::Seam<ITemplateObjectFloors>::get().stackHeightStart(floor());
    // The wall reaches up to its higher node, and a missing node counts as 0. With a base of 300
    // and node heights of 250 and 240, the box spans 300 to 550.
    const float top = std::max(originNode() ? originNode()->height() : 0.0f,
                               destinationNode() ? destinationNode()->height() : 0.0f);
    return AABBOverPlanRect(closeBounds(), base, base + top);
}

// ---------------------------------------------------------------------------
// Scene feed


void VirtualWall::sf_updateLeftMaterial(SFContext* context)
{
    // The scene is reached only if the container check passes; the same guard stands before the
    // three updates below.
    if (_feedHasContainer("-[VirtualWall(SF) sf_updateLeftMaterial:]"))
        fw::Seam<IWallScene>::get().updateSideMaterial(this, true, context);
}
void VirtualWall::sf_updateRightMaterial(SFContext* context)
{
    if (_feedHasContainer("-[VirtualWall(SF) sf_updateRightMaterial:]"))
        fw::Seam<IWallScene>::get().updateSideMaterial(this, false, context);
}
void VirtualWall::sf_changeCGIDsOnLeftSide(SFContext* context)
{
    if (_feedHasContainer("-[VirtualWall(SF) sf_changeCGIDsOnLeftSide:]"))
        fw::Seam<IWallScene>::get().changeRoomIds(this, true, context);
}
void VirtualWall::sf_changeCGIDsOnRightSide(SFContext* context)
{
    if (_feedHasContainer("-[VirtualWall(SF) sf_changeCGIDsOnRightSide:]"))
        fw::Seam<IWallScene>::get().changeRoomIds(this, false, context);
}

void VirtualWall::collectInspectorObjects(const fw::Value& set)
{
    _insertInspectorHandle(set, 63, "-[VirtualWall(InspectorObjects) collectInspectorObjects:]",
                           "VirtualWallContainerVisibleObjectHandle");
}

void VirtualWall::collectInspectorSubNodes(const fw::Value& set, fw::Object* ceiling)
{
    // Only results 1 and 2 name a side of the wall along this ceiling; the number is passed on to
    // the handle, and other results insert nothing.
    const int side = belongsToCeilingsSeparationPath(ceiling);
    if (side == 1 || side == 2)
        _insertInspectorHandle(set, side, "-[VirtualWall(InspectorObjects) collectInspectorSubNodes:forCeiling:]",
                               "VirtualWallContainerVisibleObjectHandle");
}
