// The wall's 2D side: outline, hit areas, gap-dock band, rectangles and cache invalidation.
#include "Classes/Model/Wall.h"
#include "Classes/Model/WallRefs.h"
#include "Classes/Model/IRoomMaps.h"

#include "Classes/Base/PolygonUtils.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/Intersection.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/NodeSurroundingsSeams.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Model/WNCFloorSeams.h"
#include "Classes/Model/IModelDocument.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"

#include <cmath>
#include <unordered_set>

namespace {
constexpr float kPi = 3.14159265358979f;

// An empty rect is not skipped: it still counts as a point at its origin, so uniting with a
// default rect stretches the result to that point.
fw::Rect uniteOutlineRects(const fw::Rect& a, const fw::Rect& b)
{
    const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return fw::Rect(fw::Point(x0, y0), fw::Size(x1 - x0, y1 - y0));
}

// The margin m applies to each side, so width and height both grow by 2 * m.
fw::Rect grown(const fw::Rect& r, double m)
{
    return fw::Rect(fw::Point(r.origin.x - m, r.origin.y - m), fw::Size(r.size.width + 2 * m, r.size.height + 2 * m));
}

// The two points may come in any order. A horizontal or vertical pair gives a rect with zero
// height or width, which is why callers grow the result before invalidating with it.
fw::Rect spanned(fw::Point a, fw::Point b)
{
    return fw::Rect(fw::Point(std::min(a.x, b.x), std::min(a.y, b.y)), fw::Size(std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
}

fw::Rect integralOutwards(const fw::Rect& r)
{
    return fw::Rect(fw::Point(std::round(r.origin.x), std::round(r.origin.y)),
                    fw::Size(std::ceil(r.size.width), std::ceil(r.size.height)));
}

fw::Ref<fw::BezierPath> closedPath(const std::vector<fw::Point>& points, const char* context)
{
    return vbpAlloc(points.data(), points.size(), QString::fromLatin1(context));
}

// The second line is walked backwards, so the outline runs round the band instead of crossing
// itself. Both lines must therefore point the same way.
fw::Ref<fw::BezierPath> bandPath(MLine first, MLine second, const char* context)
{
    return closedPath({first.start, first.end, second.end, second.start}, context);
}
}  // namespace

// ---------------------------------------------------------------------------
// Outline and hit areas

fw::BezierPath* Wall::intersectionPath()
{
    // The returned pointer is owned by _wallRefs and lasts only until
    // _handleWNCChangeWithoutSceneUpdates drops the path, so callers should not keep it across a
    // change.
    if (_wallRefs->intersectionPath)
        return _wallRefs->intersectionPath.get();
    if (longEnough()) {
        const IntersectionList corners = intersections(nullptr);
        // The failure is not cached: callers get null and must check for it, and the next call
        // tries the corners again.
        if (corners.size() != 4) {
            fw::logf("%s - %@ : %i", "-[Wall intersectionPath]", "wall has to have 4 intersections! but has",
                     int(corners.size()));
            return nullptr;
        }
        std::vector<fw::Point> points;
        for (const auto& c : corners)
            points.push_back(c->origin());
        _wallRefs->intersectionPath = closedPath(points, "-[Wall intersectionPath]");
    } else if (isCursorWall()) {
        // An empty but non-null path is cached, so a short cursor wall contains no point yet does
        // not look like a failure.
        _wallRefs->intersectionPath = fw::BezierPath::bezierPath();
    } else {
        // A short wall does not use its intersections. The quad runs along the node line and
        // extends one line width to one side of it. With angle 0, width 10 and nodes at (0,0) and
        // (5,0), the normal is (0,10) and the corners are (0,0), (5,0), (5,10) and (0,10).
        const fw::Point a = originNodeOrigin(), b = destinationNodeOrigin();
        const float w = lineWidth();
        const float rad = (angle() + 90.0f) * kPi / 180.0f;
        const fw::Point n(w * std::cos(rad), w * std::sin(rad));
        _wallRefs->intersectionPath =
            closedPath({a, b, fw::Point(b.x + n.x, b.y + n.y), fw::Point(a.x + n.x, a.y + n.y)}, "-[Wall intersectionPath]");
    }
    return _wallRefs->intersectionPath.get();
}

// An unknown hitMode is logged and falls back to the plain outline. The result can be null when
// intersectionPath() fails, so callers test it.
fw::Ref<fw::BezierPath> Wall::checkPtPath(int hitMode)
{
    float threshold = 0;
    if (hitMode == 0)
        threshold = 4;
    else if (hitMode == 1)
        threshold = 7;
    else {
        fw::logf("%s - unhandled case : %i", "-[Wall(CheckPtPath) checkPtPath:]", hitMode);
        return fw::Ref<fw::BezierPath>(intersectionPath());
    }
    // The hit band is at least the threshold wide on screen; compared in plan units.
    const float z = _documentZoom(), w = lineWidth();
    // At zoom 0.5, mode 0 needs 4 / 0.5 = 8 plan units. A wall 5 wide is then expanded with margin
    // 3, while a wall 10 wide keeps its cached outline.
    const float minimum = threshold / z;
    if (minimum > w)
        return _expandedCheckPtPath(minimum - w);
    return fw::Ref<fw::BezierPath>(intersectionPath());
}

// The margin is applied to both edges, with opposite signs so that they move in opposite
// directions. This path is built anew on each call because it depends on the hit mode and the
// zoom.
fw::Ref<fw::BezierPath> Wall::_expandedCheckPtPath(float margin)
{
    MLine l = leftLine(), r = rightLine();
    ShiftLineOrthogonally(l, -margin);
    ShiftLineOrthogonally(r, margin);
    return closedPath({l.start, l.end, r.end, r.start}, "-[Wall(CheckPtPath) _expandedCheckPtPath:]");
}

// Requires _gaps to be set, since it is dereferenced without a test; an empty list gives false.
bool Wall::checkPointInDockedGaps(fw::Point point)
{
    for (const fw::Value& g : *_gaps)
        if (objectContainsPoint(g.toObject(), point))
            return true;
    return false;
}

bool Wall::checkPointInObject(fw::Point point, int hitMode)
{
    if (vbpPointIsNaN(point))
        return false;
    // End nodes and docked gaps take precedence over the wall they overlap, so a point on one of
    // them is never reported as a hit on the wall.
    if ((_originNode && _originNode->checkPointInObject(point)) ||
        (_destinationNode && _destinationNode->checkPointInObject(point)) || checkPointInDockedGaps(point))
        return false;
    const fw::Ref<fw::BezierPath> area = checkPtPath(hitMode);
    return area && vbpBezierPathContainsPoint(*area, point);
}

// Tests the raw corner points, without the zoom-dependent widening that checkPtPath gives to point
// hits.
bool Wall::checkObjectInRect(fw::Rect rect)
{
    std::vector<fw::Point> points;
    for (const auto& c : intersections(nullptr))
        points.push_back(c->origin());
    return PolygonUtils::nodeStubPolygon(points, rect);
}

fw::BezierPath* Wall::gapDockBounds()
{
    if (!_wallRefs->gapDockBounds) {
        // The band reaches 18 screen units to either side of the central line. At zoom 2 that is 9
        // plan units each way, 18 in total, whatever the wall's own width.
        const double m = 18.0 / _documentZoom();
        MLine first = centralLine(), second = centralLine();
        ShiftLineOrthogonally(first, -m);
        ShiftLineOrthogonally(second, m);
        _wallRefs->gapDockBounds = bandPath(first, second, "-[Wall gapDockBounds]");
    }
    return _wallRefs->gapDockBounds.get();
}

// End nodes are excluded as in checkPointInObject, but docked gaps are not, so a point over an
// existing gap still counts as inside the band.
bool Wall::pointInGapDockBounds(fw::Point point)
{
    if ((_originNode && _originNode->checkPointInObject(point)) ||
        (_destinationNode && _destinationNode->checkPointInObject(point)))
        return false;
    fw::BezierPath* band = gapDockBounds();
    return band && vbpBezierPathContainsPoint(*band, point);
}

// Uses the plain outline, not the widened hit band. The highlight is invalidated only when the
// state flips, so repeated cursor moves within the wall cause no redraw.
void Wall::updateIsUnderCursor(fw::Point point)
{
    fw::BezierPath* outline = intersectionPath();
    const bool under = outline && vbpBezierPathContainsPoint(*outline, point) &&
        !(_originNode && _originNode->checkPointInObject(point)) &&
        !(_destinationNode && _destinationNode->checkPointInObject(point));
    if (under != _wallRefs->isUnderCursor) {
        _wallRefs->isUnderCursor = under;
        invalidateHighlightBounds();
    }
}

// ---------------------------------------------------------------------------
// Rectangles

fw::Rect Wall::closeBounds()
{
    const fw::Point a = originNodeOrigin(), b = destinationNodeOrigin();
    // Coinciding nodes give a 2 by 2 square centred on them, so the rect never collapses to
    // nothing: nodes at (5,5) give origin (4,4).
    if (a == b)
        return fw::Rect(fw::Point(a.x - 1, a.y - 1), fw::Size(2, 2));
    const IntersectionList corners = intersections(nullptr);
    if (corners.empty())
        return spanned(a, b);
    // Seeded from the first corner rather than zero, which would pull the plan origin into every
    // box.
    double x0 = corners[0]->origin().x, y0 = corners[0]->origin().y, x1 = x0, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c->origin().x);
        y0 = std::min(y0, c->origin().y);
        x1 = std::max(x1, c->origin().x);
        y1 = std::max(y1, c->origin().y);
    }
    return fw::Rect(fw::Point(x0, y0), fw::Size(x1 - x0, y1 - y0));
}

// The zoom argument is ignored: the cached rect is built with the document zoom.
fw::Rect Wall::bounds(float)
{
    if (!_wallRefs->bounds)
        _rebuildBounds();
    return *_wallRefs->bounds;
}

void Wall::_rebuildBounds()
{
    const float z = _documentZoom();
    fw::Rect r;
    if (!intersections(nullptr).empty()) {
        fw::BezierPath* outline = intersectionPath();
        r = outline && !outline->isEmpty() ? outline->bounds() : fw::Rect();
    } else {
        r = spanned(originNodeOrigin(), destinationNodeOrigin());
    }
    r = grown(r, 24.0 / z);
    IModelDocument* doc = fw::Seam<IWNCFloors>::get().modelDocument(floor());
    // Messages are united after the margin has been added, so their rect gets no margin of its
    // own. Without a document or floor view they are left out.
    if (GraphicsView* view = doc ? doc->floorView() : nullptr)
        if (const std::optional<fw::Rect> messages = fw::Seam<IWallMessageRects>::get().messagesRectForWall(view, this))
            r = uniteOutlineRects(r, *messages);
    _wallRefs->bounds = integralOutwards(r);
}

// Works from closeBounds(), which is not cached, and from the zoom passed in rather than the
// document zoom.
ViewRegion Wall::boundsForViewFrameCheck(float z) { return ViewRegion{false, grown(closeBounds(), 12.0 / z)}; }
fw::Rect Wall::detailClipRect(float z) { return grown(closeBounds(), 20.0 / z); }
// The 200 is in plan units and does not scale with the zoom, unlike the margins above.
fw::Rect Wall::highlightBounds(float z) { return grown(bounds(z), 200); }

fw::Rect Wall::wncInvalRect_ExcludingNeighbours()
{
    // Line width 10 at zoom 2 gives (20 + 80) / 2 = 50 plan units on each side.
    return grown(spanned(originNodeOrigin(), destinationNodeOrigin()), (2.0 * lineWidth() + 80) / _documentZoom());
}

// Reaches two steps out: from each end node along its walls to their far nodes, then over all
// walls meeting there. The seen set starts with this wall and keeps shared walls from being added
// twice.
fw::Rect Wall::wncInvalRect_IncludingNeighbours()
{
    std::unordered_set<Wall*> seen;
    fw::Rect r = wncInvalRect_ExcludingNeighbours();
    seen.insert(this);
    for (Node* n : {originNode(), destinationNode()}) {
        if (!n)
            continue;
        for (const auto& w : WallList(n->walls()))
            if (Node* far = w->counterPart(n))
                for (const auto& v : WallList(far->walls()))
                    if (seen.insert(v.get()).second)
                        r = uniteOutlineRects(r, v->wncInvalRect_ExcludingNeighbours());
    }
    return r;
}

// The rect comes from the geometry at the time of the call, so it covers where the wall and its
// neighbours are now. Nothing happens without a floor view.
void Wall::invalidateWNCInvalRect()
{
    IModelDocument* doc = fw::Seam<IWNCFloors>::get().modelDocument(floor());
    if (GraphicsView* view = doc ? doc->floorView() : nullptr)
        view->invalidateModelBounds(wncInvalRect_IncludingNeighbours());
}

// ---------------------------------------------------------------------------
// Invalidation

void Wall::_handleWNCChangeWithoutSceneUpdates()
{
    // Everything derived from the wall's geometry must be dropped together, or a rebuilt value
    // could mix with a stale one. A new cached value of that kind needs its reset here too.
    // isUnderCursor stays, as it is compared with the next cursor position.
    WallRefs& r = *_wallRefs;
    r.intersections.reset();
    r.intersectionPath = nullptr;
    r.originLine = r.destinationLine = r.leftLine = r.rightLine = nullptr;
    r.bounds.reset();
    r.gapDockBounds = nullptr;
    r.angle = -1;
    r.length = -1;
    r.displayable = -1;
    r.cacheState = WallRefs::nextCacheState();
    fw::Dictionary::noteWriteOf(static_cast<const IRoomWall*>(this));
}

void Wall::_handleWNCChange()
{
    // Caches go first, so whatever handles the queued vertex update computes from the new
    // geometry.
    _handleWNCChangeWithoutSceneUpdates();
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    // The wall is queued only when the accessor exists and has an update map; otherwise the cache
    // reset is the whole effect.
    if (AccessorServices* accessor = scope.services(); accessor && accessor->hasUpdateMap())
        accessor->sceneFeedMarker()->AddToList(ISFQueue::cmdsUpdateVertices, this);
}

// Spreads a change outwards: this wall, its end nodes, the far nodes of adjoining walls and the
// walls meeting there, then ceilings. Unlike wncInvalRect_IncludingNeighbours it does not filter
// duplicates: in a triangle, the third node is reached from both ends and its walls are handled
// twice.
void Wall::triggerWNCChange()
{
    _handleWNCChange();
    for (Node* n : {originNode(), destinationNode()}) {
        if (!n)
            continue;
        n->_handleWNCChange();
    }
    for (Node* n : {originNode(), destinationNode()}) {
        if (!n)
            continue;
        for (const auto& w : WallList(n->walls())) {
            if (w.get() == this)
                continue;
            Node* far = w->counterPart(n);
            if (!far)
                continue;
            far->_handleWNCChange();
            // The adjoining wall w gets its own reset through this loop, as one of the walls at
            // its far node.
            for (const auto& v : WallList(far->walls()))
                v->_handleWNCChange();
        }
    }
    // The wall and node caches are already reset by now; only the ceiling step needs a floor.
    if (!floor())
        return;
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    AccessorServices* accessor = scope.services();
    if (!accessor)
        return;
    // Ceilings are looked up after the wall and node resets, so the lookup does not meet the old
    // cached geometry. Null lists and entries that do not implement IRoomSurfaceChange are
    // skipped.
    INodeSurroundings& surroundings = fw::Seam<INodeSurroundings>::get();
    for (Node* n : {originNode(), destinationNode()}) {
        if (!n)
            continue;
        for (const fw::Ref<fw::Array>& surfaces :
             {surroundings.ceilingsForNode(n, *accessor, floor()), surroundings.ceilingGroupsForNode(n, *accessor, floor())})
            if (surfaces)
                for (const fw::Value& s : *surfaces)
                    if (auto* surface = dynamic_cast<IRoomSurfaceChange*>(s.toObject()))
                        surface->_handleWNCChange();
    }
}
