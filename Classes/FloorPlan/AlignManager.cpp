/*
 * Shows two arrows beside a freshly drawn chain of walls and aligns the chain to the left or right
 * when one is clicked. The manager owns at most one handle; mouse events go from it to the handle,
 * which tests its two areas and calls back into the manager through the floor view. Hovering over
 * an arrow already aligns the walls as a preview. The deltas recorded when the handle appeared
 * bring them back unless a click confirms the side.
 */
#include "Classes/FloorPlan/AlignManager.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Color.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(AlignHandleArea, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(AlignHandle, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(AlignManager, Manager, fw::NotArchivable)

namespace {
const fw::Color kAHNormal(0.2, 0.4, 0.9, 1.0);
const fw::Color kAHHighlighted(0.6, 0.7, 0.95, 1.0);
const fw::Color kAHDark(0.0, 0.0, 0.15, 1.0);

bool ahIsNaN(fw::Point p) { return std::isnan(p.x) || std::isnan(p.y); }

// Always positive, because callers divide by it: a missing view, a zero or negative zoom and NaN
// all give 1.
double ahZoom(FloorView* view)
{
    const double z = view ? view->zoomFactor() : 1.0;
    return z > 0 ? z : 1.0;
}

fw::Point ahMidpoint(const MLine& l) { return fw::Point((l.start.x + l.end.x) / 2, (l.start.y + l.end.y) / 2); }

void ahStrokeLine(fw::Point from, fw::Point to, double width, const fw::Color& color)
{
    fw::Ref<fw::BezierPath> path = fw::BezierPath::bezierPath();
    path->moveToPoint(from);
    path->lineToPoint(to);
    path->setLineWidth(width);
    color.setStroke();
    path->stroke();
}
}  // namespace

// ---------------------------------------------------------------------------
// AlignHandleArea

AlignHandleArea* AlignHandleArea::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AlignHandleArea init]", className());
    return this;
}

AlignHandleArea* AlignHandleArea::initWithOrigin(fw::Point origin, float angle, FloorView* floorView)
{
    _origin = origin;
    _angle = angle;
    _floorView = floorView;
    _isHighlighted = false;
    _isPressed = false;
    return this;
}

double AlignHandleArea::_zoom() const { return ahZoom(_floorView); }

// Snaps to the pixel grid of the current zoom: at zoom 2, 10.3 becomes 20.6, rounds to 21 and
// gives 10.5.
fw::Point AlignHandleArea::_roundToPixel(fw::Point p) const
{
    const double z = _zoom();
    return fw::Point(std::round(p.x * z) / z, std::round(p.y * z) / z);
}

fw::Point AlignHandleArea::centerForDistance(float d) const
{
    // The angle is kept in degrees, while the distance is in plan units, not pixels.
    const double theta = double(_angle) * M_PI / 180.0;
    return _roundToPixel(fw::Point(_origin.x + d * std::cos(theta), _origin.y + d * std::sin(theta)));
}

fw::Point AlignHandleArea::center() const
{
    // Only the second part shrinks with the zoom: the distance is 82.5 at zoom 1 and 68.75 at zoom
    // 2.
    const float d = 55.0f + 0.25f * (110.0f / float(_zoom()));
    return centerForDistance(d);
}

fw::Rect AlignHandleArea::bounds() const
{
    const double z = _zoom();
    const fw::Point c = center();
    // Half the side, divided by the zoom so that the arrow keeps its size on screen: at zoom 2 the
    // side is 16 units, again 32 pixels.
    const double s = 16.0 / z;
    const fw::Point o = _roundToPixel(fw::Point(c.x - s, c.y - s));
    const double side = std::round(2 * s * z) / z;
    return fw::Rect(o.x, o.y, side, side);
}

fw::Ref<fw::BezierPath> AlignHandleArea::path() const
{
    const fw::Rect b = bounds();
    const double x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
    // An arrow with its tip at the middle of the upper y side and a notch cut 15 percent into its
    // base. Unturned it points along 90 degrees, which is why 90 is taken off the angle below.
    const std::vector<fw::Point> points{fw::Point(x, y), fw::Point(x + w / 2, y + h), fw::Point(x + w, y),
                                        fw::Point(x + w / 2, y + 0.15 * h)};
    // Reached when the origin or angle is NaN; the empty path returned here leaves nothing to
    // draw.
    if (std::any_of(points.begin(), points.end(), ahIsNaN)) {
        fw::logf("%s - %@ : %@, %@", "vbpAlloc", "invalid input!", "arrow", "nan-values");
        for (const fw::Point& p : points)
            fw::logf("%s - %@ : %f, %f", "vbpAlloc", "point", p.x, p.y);
        return fw::BezierPath::bezierPath();
    }
    fw::Ref<fw::BezierPath> path = fw::BezierPath::bezierPathWithPolygon(points);
    const float cx = std::round(float(x + w / 2)), cy = std::round(float(y + h / 2));
    // Moving to the middle of the box and back around the rotation turns the arrow in place
    // instead of about the plan's zero point.
    fw::AffineTransform t = fw::AffineTransform::translation(cx, cy);
    t.rotateByDegrees(ReducedAngle(_angle - 90.0f));
    t.translateXBy(-cx, -cy);
    path->transformUsingAffineTransform(t);
    return path;
}

void AlignHandleArea::invalidateInView() const
{
    if (_floorView)
        _floorView->setNeedsDisplay(true);
}

void AlignHandleArea::setIsHighlighted(bool flag)
{
    // The handle sets this on every mouse move, so the view is redrawn only when the state really
    // changes.
    if (_isHighlighted == flag)
        return;
    _isHighlighted = flag;
    invalidateInView();
}

void AlignHandleArea::setIsPressed(bool flag)
{
    if (_isPressed == flag)
        return;
    _isPressed = flag;
    invalidateInView();
}

bool AlignHandleArea::hitByPoint(fw::Point p) const
{
    if (ahIsNaN(p)) {
        fw::logf("%s - %@", "vbpBezierPathContainsPoint", "pPt contains nan-values");
        return false;
    }
    // Tests the turned arrow itself and not its box, so a click in the notch or beside the tip
    // misses.
    return path()->containsPoint(p);
}

void AlignHandleArea::draw(AccessorDoc&)
{
    fw::Ref<fw::BezierPath> p = path();
    p->setLineWidth(1.0 / _zoom());
    (_isHighlighted ? kAHHighlighted : kAHNormal).setFill();
    p->fill();
    // The pressed state is a shade laid over the normal or highlighted fill, so both states stay
    // visible together.
    if (_isPressed) {
        fw::Color(0, 0, 0, 0.3).setFill();
        p->fill();
    }
    kAHDark.setStroke();
    p->stroke();
}

// ---------------------------------------------------------------------------
// AlignHandle

AlignHandle* AlignHandle::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AlignHandle init]", className());
    return this;
}

AlignHandle* AlignHandle::initWithFloorView(FloorView* floorView, Node* latestNode, Wall* preWall,
                                            const WallList& newWalls)
{
    _floorView = floorView;
    _latestNode = latestNode;
    _preWall = preWall;
    // Without a preceding wall the handle sits at the zero point and its angles are worked out as
    // for a wall at 0 degrees.
    _center = preWall ? ahMidpoint(preWall->centralLine()) : fw::Point();
    _newWalls = newWalls;
    // The arrows stand at right angles to the preceding wall, on opposite sides: for a wall at 0
    // degrees the right one points along 90, the left one the other way.
    const float b = ReducedAngle((preWall ? preWall->angle() : 0.0f) + 90.0f);
    _leftArea = fw::make<AlignHandleArea>();
    _leftArea->initWithOrigin(_center, ReducedAngle(b + 180.0f), floorView);
    _rightArea = fw::make<AlignHandleArea>();
    _rightArea->initWithOrigin(_center, b, floorView);
    return this;
}

// Asked from the view at each call; it is null without a view, so callers have to check.
AlignManager* AlignHandle::_manager() const
{
    return _floorView ? _floorView->alignManager() : nullptr;
}

bool AlignHandle::hitByPoint(fw::Point p) const
{
    return _leftArea->hitByPoint(p) || _rightArea->hitByPoint(p);
}

// False means that neither arrow was hit, which makes the manager hide the handle.
bool AlignHandle::mouseDownWithLocalCor(fw::Point p, AccessorFloor&)
{
    bool taken = false;
    for (AlignHandleArea* area : {_leftArea.get(), _rightArea.get()})
        if (area->hitByPoint(p)) {
            area->setIsPressed(true);
            taken = true;
        }
    return taken;
}

void AlignHandle::mouseDraggedWithLocalCor(fw::Point p, AccessorFloor&)
{
    // The pressed state follows the pointer: leaving an arrow releases it, and entering the other
    // one presses that, so the arrow under the pointer at the last drag decides the click.
    for (AlignHandleArea* area : {_leftArea.get(), _rightArea.get()})
        area->setIsPressed(area->hitByPoint(p));
}

void AlignHandle::mouseUpWithLocalCor(fw::Point, AccessorFloor&)
{
    // The click may release this handle: keep it alive until the call returns.
    const fw::Ref<AlignHandle> keep(this);
    AlignManager* manager = _manager();
    if (!manager)
        return;
    // Left wins if both are pressed. If neither is, because the pointer was dragged off, nothing
    // happens and the handle stays.
    if (_leftArea->isPressed())
        manager->clickLeft(this, _latestNode, _preWall, _newWalls);
    else if (_rightArea->isPressed())
        manager->clickRight(this, _latestNode, _preWall, _newWalls);
}

// Called for every movement; the manager ignores a side that is already shown, so the walls are
// aligned only when the hovered side changes.
bool AlignHandle::mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor)
{
    AlignManager* manager = _manager();
    if (_leftArea->hitByPoint(p)) {
        if (manager)
            manager->highlightLeft(accessor);
        _leftArea->setIsHighlighted(true);
        _rightArea->setIsHighlighted(false);
        return true;
    }
    if (_rightArea->hitByPoint(p)) {
        if (manager)
            manager->highlightRight(accessor);
        _rightArea->setIsHighlighted(true);
        _leftArea->setIsHighlighted(false);
        return true;
    }
    // Off both arrows the preview is taken back and the walls return to their recorded deltas.
    if (manager)
        manager->highlightNone(accessor);
    _leftArea->setIsHighlighted(false);
    _rightArea->setIsHighlighted(false);
    return false;
}

void AlignHandle::cancel()
{
    // clickCancel makes the manager drop its reference, which may be the last one, while this
    // method is still running.
    const fw::Ref<AlignHandle> keep(this);
    if (AlignManager* manager = _manager())
        manager->clickCancel(this, _latestNode, _preWall, _newWalls);
}

void AlignHandle::draw(AccessorDoc& accessor)
{
    const double z = ahZoom(_floorView);
    auto rounded = [z](fw::Point p) { return fw::Point(std::round(p.x * z) / z, std::round(p.y * z) / z); };
    // Two points 1000 pixels out on either side give a section through the centre that is long
    // enough to cross the wall's side lines.
    const fw::Point farLeft = rounded(_leftArea->centerForDistance(float(1000.0 / z)));
    const fw::Point farRight = rounded(_rightArea->centerForDistance(float(1000.0 / z)));
    const fw::Point centerLeft = rounded(_leftArea->center());
    const fw::Point centerRight = rounded(_rightArea->center());
    // The connecting lines end at the centre when there is no valid wall to intersect.
    fw::Point rightHit = _center, leftHit = _center;
    if (_preWall && _preWall->isValid()) {
        LineSectionsDoIntersect(farLeft, farRight, _preWall->rightLine(), &rightHit);
        LineSectionsDoIntersect(farRight, farLeft, _preWall->leftLine(), &leftHit);
    }
    const bool highlighted = _leftArea->isHighlighted() || _rightArea->isHighlighted();
    const fw::Color& chain = highlighted ? kAHHighlighted : kAHNormal;

    // Each wall of the chain outlined from the inside with a band of 4 points.
    for (const fw::Ref<Wall>& wall : _newWalls) {
        if (!wall->isValid() || wall->isVirtualWall() || !wall->longEnough())
            continue;
        fw::BezierPath* outline = wall->intersectionPath();
        const fw::Rect b = outline && !outline->isEmpty() ? outline->bounds() : fw::Rect();
        const fw::Point m(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2);
        for (MLine edge : {wall->leftLine(), wall->rightLine(), wall->originLine(), wall->destinationLine()}) {
            const fw::Point e = ahMidpoint(edge);
            // The edge is shifted towards the middle of the wall's box by 2 pixels, half the
            // band's width, so that the band lies inside the edge instead of straddling it. At
            // zoom 2 the shift is 1 unit and the band 2 units wide.
            double dx = m.x - e.x, dy = m.y - e.y;
            double length = std::hypot(dx, dy);
            // The edge's midpoint coincides with the middle of the box, so there is no direction;
            // a length of 1 leaves the shift at zero.
            if (length == 0) {
                fw::logf("%s - %@", "scalePointToSize", "attempt to divide by zero!");
                length = 1;
            }
            dx = dx / length * (2.0 / z);
            dy = dy / length * (2.0 / z);
            MLine moved(fw::Point(edge.start.x + dx, edge.start.y + dy), fw::Point(edge.end.x + dx, edge.end.y + dy));
            ExpandBothEnds(moved, -1.0 / z);
            ahStrokeLine(moved.start, moved.end, 4.0 / z, chain);
        }
    }
    // A separate loop, so that the dark outlines lie on top of all bands, including those of
    // neighbouring walls. Virtual walls get an outline here though they have no band.
    for (const fw::Ref<Wall>& wall : _newWalls) {
        if (!wall->isValid() || !wall->longEnough())
            continue;
        fw::BezierPath* outline = wall->intersectionPath();
        if (!outline || outline->isEmpty())
            continue;
        // Drawn from a copy, because setting the line width on the wall's own path would change it
        // for its other users.
        fw::Ref<fw::BezierPath> copy = fw::BezierPath::bezierPath();
        copy->appendBezierPath(*outline);
        copy->setLineWidth(1.0 / z);
        kAHDark.setStroke();
        copy->stroke();
    }
    // The wide dark line under the narrow coloured one leaves a dark rim of one pixel on each
    // side.
    ahStrokeLine(centerLeft, rightHit, 3.0 / z, kAHDark);
    ahStrokeLine(centerLeft, rightHit, 1.0 / z, _leftArea->isHighlighted() ? kAHHighlighted : kAHNormal);
    ahStrokeLine(centerRight, leftHit, 3.0 / z, kAHDark);
    ahStrokeLine(centerRight, leftHit, 1.0 / z, _rightArea->isHighlighted() ? kAHHighlighted : kAHNormal);
    fw::BezierPath::setDefaultLineWidth(1.0);
    // Last, so the arrows cover the ends of the connecting lines.
    _leftArea->draw(accessor);
    _rightArea->draw(accessor);
}

// ---------------------------------------------------------------------------
// AlignManager

AlignManager::~AlignManager() = default;

Manager* AlignManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    _alignHandle = nullptr;
    _highlight = HighlightNone;
    return this;
}

// Does nothing while a handle is shown, so the old one must be hidden first; an empty chain gets
// no handle either.
void AlignManager::showAlignHandleForLatestNode(Node* latestNode, Wall* preWall, const WallList& newWalls, bool)
{
    static const char* const function = "-[AlignManager showAlignHandleForLatestNode:preWall:newWalls:ignoreMouseUpOnce:]";
    if (_alignHandle) {
        fw::logf("%s - %@", function, "_alignHandle already created!");
        return;
    }
    if (newWalls.empty()) {
        fw::logf("%s - %@", function, "!(pNewWalls) || ([pNewWalls count] == 0)");
        return;
    }
    _alignHandle = fw::make<AlignHandle>();
    _alignHandle->initWithFloorView(_floorView, latestNode, preWall, newWalls);
    // A new handle shows no side hovered, whatever the previous one left.
    _highlight = HighlightNone;
    // The deltas are stored in the order of the chain, before any preview touches them;
    // _restoreShownAlignment pairs them with the walls by index.
    _shownDeltas.clear();
    for (const fw::Ref<Wall>& w : newWalls)
        _shownDeltas.push_back(w->delta());
    if (_floorView)
        _floorView->setNeedsDisplay(true);
}

void AlignManager::_restoreShownAlignment()
{
    if (!_alignHandle)
        return;
    const WallList& walls = _alignHandle->getNewWalls();
    // Walls that have become invalid are skipped, and a wall already at its recorded delta is not
    // set again.
    for (size_t i = 0; i < walls.size() && i < _shownDeltas.size(); ++i)
        if (walls[i]->isValid() && walls[i]->delta() != float(_shownDeltas[i]))
            walls[i]->setDelta(float(_shownDeltas[i]));
}

void AlignManager::_releaseHandle()
{
    // A hover preview never outlives its handle.
    if (_highlight != HighlightNone)
        _restoreShownAlignment();
    // Cleared only after the restore above, which needs the handle for its walls and _shownDeltas
    // for their values.
    _highlight = HighlightNone;
    _alignHandle = nullptr;
    _shownDeltas.clear();
}

void AlignManager::hideAlignHandle()
{
    if (_alignHandle)
        _releaseHandle();
    if (_floorView)
        _floorView->setNeedsDisplay(true);
}

bool AlignManager::blockMouseAt(fw::Point p)
{
    return _alignHandle && _alignHandle->hitByPoint(p);
}

void AlignManager::mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor)
{
    // A press beside both arrows dismisses the handle and, through _releaseHandle, takes back a
    // preview.
    if (_alignHandle && !_alignHandle->mouseDownWithLocalCor(p, accessor))
        hideAlignHandle();
}

void AlignManager::mouseDraggedWithLocalCor(fw::Point p, AccessorFloor& accessor)
{
    if (_alignHandle)
        _alignHandle->mouseDraggedWithLocalCor(p, accessor);
}

void AlignManager::mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor)
{
    if (_alignHandle)
        _alignHandle->mouseUpWithLocalCor(p, accessor);
}

void AlignManager::mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor)
{
    if (_alignHandle)
        _alignHandle->mouseMovedWithLocalCor(p, accessor);
}

void AlignManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    if (_alignHandle)
        _alignHandle->draw(accessor);
}

void AlignManager::itemWillBeDeleted(fw::Object* item, AccessorDoc&)
{
    if (!_alignHandle)
        return;
    const WallList& walls = _alignHandle->getNewWalls();
    // If one wall of the chain goes, the whole handle goes. The search is finished before cancel
    // releases the handle, and the walls reference must not be used after that.
    if (std::any_of(walls.begin(), walls.end(), [&](const fw::Ref<Wall>& w) { return w.get() == item; }))
        _alignHandle->cancel();
}

void AlignManager::_alignChain(const WallList& walls, int side)
{
    // Runs over a copy, so the loop holds its own references and stays valid if aligning a wall
    // changes the list passed in.
    for (const WallList copy(walls); const fw::Ref<Wall>& w : copy)
        if (side == HighlightLeft)
            w->alignLeft();
        else
            w->alignRight();
}

void AlignManager::clickLeft(AlignHandle*, Node*, Wall*, const WallList& newWalls)
{
    _alignChain(newWalls, HighlightLeft);
    // Set before hiding, because _releaseHandle would otherwise take the alignment for a preview
    // and put the old deltas back.
    _highlight = HighlightNone;
    hideAlignHandle();
}

void AlignManager::clickRight(AlignHandle*, Node*, Wall*, const WallList& newWalls)
{
    _alignChain(newWalls, HighlightRight);
    _highlight = HighlightNone;
    hideAlignHandle();
}

void AlignManager::clickCancel(AlignHandle*, Node*, Wall*, const WallList&)
{
    // The highlight is deliberately left as it is, so that a preview still showing is undone on
    // release.
    hideAlignHandle();
}

void AlignManager::_highlightSide(int side, const char* function)
{
    // Aligning again on every mouse move is avoided here.
    if (_highlight == side)
        return;
    _highlight = side;
    if (!_alignHandle) {
        fw::logf("%s - %@ == NULL", function, "_alignHandle");
        return;
    }
    if (side == HighlightNone)
        _restoreShownAlignment();
    else
        _alignChain(_alignHandle->getNewWalls(), side);
}

void AlignManager::highlightLeft(AccessorDoc&) { _highlightSide(HighlightLeft, "-[AlignManager highlightLeft:]"); }
void AlignManager::highlightRight(AccessorDoc&) { _highlightSide(HighlightRight, "-[AlignManager highlightRight:]"); }
void AlignManager::highlightNone(AccessorDoc&) { _highlightSide(HighlightNone, "-[AlignManager highlightNone:]"); }
