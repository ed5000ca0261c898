/*
 * Computes the geometry of a box that turns about its centre, drives corner dragging, and turns
 * one property write into a matching set of origin, size and height writes. Corner arithmetic is
 * done with the box turned upright, and the result is turned back by the same angle. A drag runs
 * beginMoveHandleAtIndex, moveHandleAtIndex, endMoveHandleAtIndex, which share _anchorPoint,
 * _targetPoint and _resizeAnchorDelta. Slider writes come in through fiePutValue or
 * setValueForKeyPath. Drags and slider writes both end in _setRotatedBox; those that pass through
 * _pushDimension are first clipped to a ratio when the kind asks for one.
 */
#include "Classes/Model/SelectableBox.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/GraphicsLayer.h"
#include "Classes/Model/GraphicsUtilities.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/ModelSeams.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(SelectableBox, Selectable, fw::Abstract)

using fw::Point;
using fw::Rect;
using fw::Size;
using GU = GraphicsUtilities;

namespace {
// Both drag points are set to this by addStandardProperties and at the end of a drag. (0,0) would
// not serve, since it is an ordinary plan position and could be a real corner.
const Point kNoDrag(SelectableBox::NoDragCoordinate, SelectableBox::NoDragCoordinate);
const QString kOriginPath = "properties.origin";
const QString kSizePath = "properties.size";
const QString kHeightPath = "properties.height";
const QString kRotationPath = "properties.rotation";
// The two slider keys hold no value of their own: reads are answered from size() and writes become
// whole box writes. The one named for height stands for depth, which is the height component of
// the plan size.
const QString kWidthSliderPath = "properties.virtualWidthForWidthSlider";
const QString kDepthSliderPath = "properties.virtualHeightForHeightSlider";
const QString kProportionalModePath = "properties.$proportionalMode";

Point mid(Point a, Point b) { return Point((a.x + b.x) / 2, (a.y + b.y) / 2); }
Point sub(Point a, Point b) { return Point(a.x - b.x, a.y - b.y); }
Point add(Point a, Point b) { return Point(a.x + b.x, a.y + b.y); }

// The extremes start from pts[0], so n must be at least 1.
Rect boundingRect(const Point* pts, int n)
{
    double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, pts[i].x);
        maxX = std::max(maxX, pts[i].x);
        minY = std::min(minY, pts[i].y);
        maxY = std::max(maxY, pts[i].y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

SelectableBox::SelectableBox() = default;
SelectableBox::~SelectableBox() = default;

// The refs exist only once this or initWithCoder has run; the resize and rotate gestures
// dereference them without a check.
SelectableBox* SelectableBox::initWithGraphicsLayer(GraphicsLayer* layer)
{
    Selectable::initWithGraphicsLayer(layer);
    _selectableBoxRefs = std::make_unique<SelectableBoxRefs>();
    _anchorPoint = _targetPoint = _resizeAnchorDelta = Point();
    return this;
}

bool SelectableBox::initWithCoder(fw::KeyedUnarchiver& coder)
{
    // When the base cannot decode, the refs stay null and the object must not be used for
    // gestures.
    if (!Selectable::initWithCoder(coder))
        return false;
    _selectableBoxRefs = std::make_unique<SelectableBoxRefs>();
    _anchorPoint = _targetPoint = _resizeAnchorDelta = Point();
    return true;
}

void SelectableBox::addStandardProperties()
{
    Selectable::addStandardProperties();
    _properties->setObject(Size(100, 100), "size");
    _anchorPoint = _targetPoint = kNoDrag;
}

// ---------------------------------------------------------------------------
// Geometry

SBDimension SelectableBox::box()
{
    // Two meanings of height meet here: the plan size's height is the box's depth, while the
    // "height" property is the vertical dimension. Swapping the last two members would exchange
    // them in each write that starts from box().
    const Size s = size();
    return SBDimension{float(s.width), floatForPropertyKey("height"), float(s.height)};
}

Point SelectableBox::centerPoint()
{
    const Point o = origin();
    const Size s = size();
    return Point(o.x + s.width / 2, o.y + s.height / 2);
}

// Turns the four upright corners about the centre and takes their extent. A 100 by 50 box with
// origin (0,0) has its centre at (50,25); at 90 degrees the result has origin (25,-25), width 50
// and height 100.
Rect SelectableBox::bounds(float)
{
    const Point o = origin();
    const Size s = size();
    const Point c = centerPoint();
    const float r = rotation();
    const Point pts[4] = {GU::rotatePoint(o, c, r), GU::rotatePoint(Point(o.x + s.width, o.y), c, r),
                          GU::rotatePoint(Point(o.x, o.y + s.height), c, r),
                          GU::rotatePoint(Point(o.x + s.width, o.y + s.height), c, r)};
    return boundingRect(pts, 4);
}

bool SelectableBox::checkPointInObject(Point p)
{
    // Turning the point back by the rotation lets an upright rectangle test stand in for a test
    // against the turned box.
    return fw::pointInRect(GU::rotatePoint(p, centerPoint(), -rotation()), Rect(origin(), size()));
}

Point SelectableBox::connectionPointFromPoint(Point point)
{
    const Point c = centerPoint();
    const float r = rotation();
    // The outside point is brought into the upright frame, so the edges below can be built from
    // origin and size alone. The answer is turned forward again on return.
    const Point p = GU::rotatePoint(point, c, -r);
    const Point o = origin();
    const Size s = size();
    const double x0 = o.x, y0 = o.y, x1 = o.x + s.width, y1 = o.y + s.height;
    const Point edges[4][2] = {{Point(x1, y0), Point(x1, y1)}, {Point(x0, y0), Point(x0, y1)},
                               {Point(x0, y0), Point(x1, y0)}, {Point(x0, y1), Point(x1, y1)}};
    Point result;
    // (0,0) serves as "nothing found yet", so the first edge with another answer wins and later
    // edges are not tried. The order is right, left, smallest y, largest y, which decides the
    // result when the line meets a corner shared by two edges.
    for (const auto& e : edges)
        if (result == Point())
            result = GU::intersectLineStartPoint(c, p, e[0], e[1]);
    return GU::rotatePoint(result, c, r);
}

Rect SelectableBox::sbo_boundsIncludingHandles(bool withHandles, Point o, Size s, double rotation, double zoom)
{
    const char* name = "+[SelectableBox(GBO) sbo_boundsIncludingHandles:origin:size:rotation:zoomFactor:]";
    // A tiny size is only logged; the computation goes on and still returns a rectangle.
    if (s.width < double(0.01f) || s.height < double(0.01f))
        fw::logf("%s - %@ : %f, %f", name, "zero size", s.width, s.height);
    // Dividing by the zoom keeps the margin the same size on screen: at zoom 2 it is 15.5 plan
    // units, at zoom 0.5 it is 62. It is added before turning, so it follows the box's own sides.
    const double h = withHandles ? 31.0 / zoom : 0.0;
    const Point corners[4] = {Point(o.x - h, o.y - h), Point(o.x + s.width + h, o.y - h),
                              Point(o.x + s.width + h, o.y + s.height + h), Point(o.x - h, o.y + s.height + h)};
    const bool nan = std::any_of(std::begin(corners), std::end(corners),
                                 [](const Point& p) { return std::isnan(p.x) || std::isnan(p.y); });
    // NaN would slip through the min and max comparisons and give a meaningless extent, so the
    // corners are logged and an empty rectangle is returned instead.
    if (nan) {
        fw::logf("%s - %@ : %@, %@", "vbpAlloc", "invalid input!", fw::format("%s", name), "nan-values");
        for (const Point& p : corners)
            fw::logf("%s - %@ : %f, %f", "vbpAlloc", "    ", p.x, p.y);
        fw::log(" ");
        return Rect();
    }
    // The margin is equal on opposite sides, so the centre of the bare box is also the centre of
    // the padded one.
    const Point c(o.x + s.width / 2, o.y + s.height / 2);
    const double a = rotation * M_PI / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    Point turned[4];
    for (int i = 0; i < 4; ++i) {
        const double dx = corners[i].x - c.x, dy = corners[i].y - c.y;
        turned[i] = Point(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
    }
    return boundingRect(turned, 4);
}

// Takes the zoom from the current accessor. With no accessor there is no zoom to scale the margin
// by, so the result is an empty rectangle even when withHandles is false.
Rect SelectableBox::sbo_boundsIncludingHandles(bool withHandles, Point o, Size s, double rotation)
{
    AccessorServices* a = AccessorServices::GetCurrentAccessor();
    if (!a) {
        fw::logf("%s - %@ == NULL", "+[SelectableBox(GBO) sbo_boundsIncludingHandles:origin:size:rotation:]", "accessor");
        return Rect();
    }
    return sbo_boundsIncludingHandles(withHandles, o, s, rotation, a->zoomFactor());
}

Rect SelectableBox::doGetMoveHandleInvalRect(float)
{
    // moveHandleAtIndex asks for this area after each step when a view is present, so a kind that
    // can be dragged needs its own override; this one logs and yields an empty area.
    _logHasToBeOverwritten("-[SelectableBox doGetMoveHandleInvalRect:]");
    return Rect();
}

// ---------------------------------------------------------------------------
// Handles

bool SelectableBox::isResizeable()
{
    // Corner handles change width and depth together, so both ranges must be wider than eps. A box
    // with width 50 to 200 but depth fixed at 60 is not resizeable.
    const double eps = double(0.00001f);
    return double(floatForPropertyKey("maxwidth")) - double(floatForPropertyKey("minwidth")) > eps &&
           double(floatForPropertyKey("maxdepth")) - double(floatForPropertyKey("mindepth")) > eps;
}

// Positions are relative to the box's origin and not turned. Their order must match _edgeAtIndex,
// because the index of a handle selects the corner it drags. At zoom 2 the handles sit 11.5 units
// outside the corners.
std::vector<Point> SelectableBox::resizeHandlePositions(float zoom)
{
    if (!isResizeable())
        return {};
    const double g = 23.0 / zoom;
    const Size s = size();
    return {Point(-g, -g), Point(s.width + g, -g), Point(-g, s.height + g), Point(s.width + g, s.height + g)};
}

std::vector<Point> SelectableBox::rotateHandlePositions(float zoom)
{
    return rotateHandlePositions(zoom, size());
}

// Handles sit outside the middle of the sides, in the order smallest y, largest y, smallest x,
// largest x, relative to an origin of (0,0) and not turned.
std::vector<Point> SelectableBox::rotateHandlePositions(float zoom, Size s)
{
    const double g = 23.0 / zoom;
    return {Point(s.width / 2, -g), Point(s.width / 2, s.height + g), Point(-g, s.height / 2), Point(s.width + g, s.height / 2)};
}

// Returns a corner, not a side, in the upright frame: bit 0 of the index picks the far x, bit 1
// the far y. Other indexes give (0,0).
Point SelectableBox::_edgeAtIndex(int index)
{
    const Point o = origin();
    const Size s = size();
    switch (index) {
    case 0: return o;
    case 1: return Point(o.x + s.width, o.y);
    case 2: return Point(o.x, o.y + s.height);
    case 3: return Point(o.x + s.width, o.y + s.height);
    default: return Point();
    }
}

Point SelectableBox::_oppositeEdgeAtIndex(int index)
{
    // The corner numbers of a diagonal add up to 3, so 0 pairs with 3 and 1 with 2.
    return _edgeAtIndex(std::abs(index - 3));
}

// ---------------------------------------------------------------------------
// Gestures

void SelectableBox::beginMoveHandleAtIndex(int index, Point mouse)
{
    const Point c = centerPoint();
    const float r = rotation();
    const Point h = GU::rotatePoint(_edgeAtIndex(index), c, r);
    const Point a = GU::rotatePoint(_oppositeEdgeAtIndex(index), c, r);
    // The handle is drawn outside the corner, so the mouse rarely hits the corner itself. Keeping
    // the offset stops the corner from jumping to the mouse on the first move.
    _resizeAnchorDelta = sub(mouse, h);
    // From here on both points are in turned plan coordinates, unlike the results of _edgeAtIndex.
    _targetPoint = h;
    _anchorPoint = a;
}

void SelectableBox::moveHandleAtIndex(int i, Point mouse, AccessorServices* accessor)
{
    // A missing performBeginResizeObject is only logged; the move is still carried out.
    if (!isBeingResized())
        fw::logf("%s - %@", "-[SelectableBox moveHandleAtIndex:toPoint:accessor:]", "!_selectableBoxRefs->isBeingResized");
    const Point p = sub(mouse, _resizeAnchorDelta);
    const Size minSize = minimumFrameSize();
    const Size maxSize = maximumFrameSize();
    const double mw = minSize.width, md = minSize.height, Mw = maxSize.width, Md = maxSize.height;
    const float r = rotation();
    // This pivot serves a1, p1 and the turn back alike. It must be the same for all three, or the
    // clamped corner would come back displaced.
    const Point c = mid(_targetPoint, _anchorPoint);

    const Point a1 = GU::rotatePoint(_anchorPoint, c, -r);
    Point corner;
    // The allowed rectangle holds the positions of the dragged corner that keep the size within
    // limits, seen from the fixed corner. With handle 3, the anchor at (0,0), a minimum of 50 and
    // a maximum of 200 on both axes, it starts at (50,50) and is 150 by 150; a mouse position of
    // (300,120) then becomes (200,120).
    switch (i) {
    case 0: corner = Point(a1.x - Mw, a1.y - Md); break;
    case 1: corner = Point(a1.x + mw, a1.y - Md); break;
    case 2: corner = Point(a1.x - Mw, a1.y + md); break;
    default: corner = Point(a1.x + mw, a1.y + md); break;
    }
    const Rect allowed(corner, Size(Mw - mw, Md - md));
    const Point p1 = GU::rotatePoint(p, c, -r);
    _targetPoint = GU::rotatePoint(GU::findNearestPointOnRectangle(allowed, p1), c, r);

    // Moving a corner moves the centre, and the box turns about its centre. The upright corners
    // must therefore be taken again about the new centre; using c would give an origin that makes
    // the fixed corner drift.
    const Point c2 = mid(_targetPoint, _anchorPoint);
    const Point a2 = GU::rotatePoint(_anchorPoint, c2, -r);
    const Point t2 = GU::rotatePoint(_targetPoint, c2, -r);
    Point newOrigin;
    // The origin is the corner with the smaller x and y, so each coordinate comes from whichever
    // of the dragged and fixed corners lies on that side for this handle.
    switch (i) {
    case 0: newOrigin = t2; break;
    case 1: newOrigin = Point(a2.x, t2.y); break;
    case 2: newOrigin = Point(t2.x, a2.y); break;
    default: newOrigin = a2; break;
    }
    // Turning there and back can leave the length a little outside the limits; the clamp removes
    // that rounding. std::clamp requires that the minimum frame size does not exceed the maximum.
    const float width = std::clamp(std::fabs(float(t2.x - a2.x)), float(mw), float(Mw));
    const float depth = std::clamp(std::fabs(float(t2.y - a2.y)), float(md), float(Md));
    // The mask 5 is 1 for width plus 4 for depth, the axes a corner drag changes. Height is passed
    // on as it is, though a ratio clip may still alter it.
    _pushDimension(SBDimension{width, floatForPropertyKey("height"), depth}, newOrigin, 0, 5, i);

    // A box without a host layer or view is still resized; it just has nothing to redraw.
    if (GraphicsLayer* layer = hostGraphicsLayer())
        if (GraphicsView* view = layer->graphicsView())
            view->invalidateModelBounds(doGetMoveHandleInvalRect(view->zoomFactor()));
}

void SelectableBox::endMoveHandleAtIndex(int)
{
    _anchorPoint = _targetPoint = kNoDrag;
}

void SelectableBox::performBeginResizeObject(int handleIndex, const fw::Value& wrapped)
{
    // The flag is set before the base runs, so code called from there already finds
    // isBeingResized() true. The end call likewise clears it first.
    _selectableBoxRefs->isBeingResized = true;
    Selectable::performBeginResizeObject(handleIndex, wrapped);
}

void SelectableBox::performEndResizeObject(const fw::Value& wrapped)
{
    _selectableBoxRefs->isBeingResized = false;
    Selectable::performEndResizeObject(wrapped);
}

void SelectableBox::performBeginRotateObject(const fw::Value& wrapped)
{
    // Same order as for resizing: the state changes before the base is called.
    _selectableBoxRefs->isBeingRotated = true;
    Selectable::performBeginRotateObject(wrapped);
}

void SelectableBox::performEndRotateObject(const fw::Value& wrapped)
{
    _selectableBoxRefs->isBeingRotated = false;
    Selectable::performEndRotateObject(wrapped);
}

float SelectableBox::rotateHandleAtIndex(int, float degrees, AccessorServices* accessor)
{
    float r = rotation() + degrees;
    // Full turns are removed before the angle is passed on: 350 plus 20 gives 370 and then 10.
    // Exactly 360 stays 360 here.
    while (r > 360.0f)
        r -= 360.0f;
    while (r < 0.0f)
        r += 360.0f;
    rotateObjectBy(r, accessor);
    return degrees;
}

// ---------------------------------------------------------------------------
// Key paths

float SelectableBox::_storedLimit(const char* key)
{
    return floatForPropertyKey(QString::fromUtf8(key));
}

SBDimension SelectableBox::_clipped(const SBDimension& d, int baseAxis)
{
    // The ratio strategy for the given axis does the clipping, bounded by the box size limits, so
    // the result can differ from d in more than one component.
    return doGetDesiredRatio(baseAxis).clipDimension(d, minimumBoxSize(), maximumBoxSize());
}

// Puts the smallest allowed box through the ratio, since with a fixed ratio a limit on one axis
// can restrict the others.
SBDimension SelectableBox::_minDim(int axis) { return _clipped(minimumBoxSize(), axis); }
SBDimension SelectableBox::_maxDim(int axis) { return _clipped(maximumBoxSize(), axis); }

// In these six methods the mask passed is 1 for width, 2 for height and 4 for depth. A
// proportional box answers with limits derived from its ratio, others with the stored ones.
float SelectableBox::whdWidthMin() { return doGetWantsToBeProportional(1) ? _minDim(1).width : _storedLimit("minwidth"); }
float SelectableBox::whdWidthMax() { return doGetWantsToBeProportional(1) ? _maxDim(1).width : _storedLimit("maxwidth"); }
float SelectableBox::whdHeightMin() { return doGetWantsToBeProportional(2) ? _minDim(2).height : _storedLimit("minheight"); }
float SelectableBox::whdHeightMax() { return doGetWantsToBeProportional(2) ? _maxDim(2).height : _storedLimit("maxheight"); }
float SelectableBox::whdDepthMin() { return doGetWantsToBeProportional(4) ? _minDim(4).depth : _storedLimit("mindepth"); }
float SelectableBox::whdDepthMax() { return doGetWantsToBeProportional(4) ? _maxDim(4).depth : _storedLimit("maxdepth"); }

// Writes nothing; it only announces the limits, whose answers depend on the proportional mode. All
// the will-change calls come before the first did-change, so the six keys are announced as one
// change.
void SelectableBox::whdMinMaxWillChange()
{
    static const char* keys[] = {"minvirtualHeightForHeightSlider", "maxvirtualHeightForHeightSlider",
                                 "minvirtualWidthForWidthSlider",   "maxvirtualWidthForWidthSlider",
                                 "minheight",                       "maxheight"};
    for (const char* k : keys)
        _properties->willChangeValueForKey(k);
    for (const char* k : keys)
        _properties->didChangeValueForKey(k);
}

QStringList SelectableBox::undoPropertyKeysForKey(const QString& key)
{
    // With a ratio in force, writing one of these keys can alter all three dimensions, and a
    // turned box also shifts its origin. Undo has to record the whole set to restore the box.
    if (key == "$proportionalMode" || key == "virtualWidthForWidthSlider" || key == "virtualHeightForHeightSlider" ||
        key == "height")
        return {"$proportionalMode", "width", "height", "depth", "origin"};
    return Selectable::undoPropertyKeysForKey(key);
}

fw::Value SelectableBox::valueForKeyPath(const QString& keyPath)
{
    if (keyPath == kWidthSliderPath)
        return fw::Value(float(size().width));
    if (keyPath == kDepthSliderPath)
        return fw::Value(float(size().height));
    // The limits of a slider key and of the dimension it stands for share one answer, so a slider
    // cannot show a different range from its field.
    if (keyPath == "properties.minvirtualWidthForWidthSlider" || keyPath == "properties.minwidth")
        return fw::Value(whdWidthMin());
    if (keyPath == "properties.maxvirtualWidthForWidthSlider" || keyPath == "properties.maxwidth")
        return fw::Value(whdWidthMax());
    if (keyPath == "properties.minvirtualHeightForHeightSlider" || keyPath == "properties.mindepth")
        return fw::Value(whdDepthMin());
    if (keyPath == "properties.maxvirtualHeightForHeightSlider" || keyPath == "properties.maxdepth")
        return fw::Value(whdDepthMax());
    if (keyPath == "properties.minheight")
        return fw::Value(whdHeightMin());
    if (keyPath == "properties.maxheight")
        return fw::Value(whdHeightMax());
    return Selectable::valueForKeyPath(keyPath);
}

void SelectableBox::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    // The refs may still be null when a property is written before initialisation has finished;
    // that counts as having no rep.
    MultiSelectionRep* rep = _selectableBoxRefs ? _selectableBoxRefs->attachedMultiSelectionRep : nullptr;
    if (keyPath == kOriginPath) {
        // The old origin has to be read before the write. The vector is then taken from origin()
        // afterwards, so the rep hears of the stored move rather than the requested one.
        const Point old = rep ? origin() : Point();
        Selectable::setValueForKeyPath(value, keyPath);
        if (rep) {
            fw::Seam<IMultiSelectionRep>::get().didMoveAboutVector(rep, sub(origin(), old), this);
        }
        return;
    }
    if (keyPath == kRotationPath) {
        const float old = rotation();
        double r = value.toFloat();
        // Brings the angle below 360 and not under 0: 360 becomes 0 and -90 becomes 270.
        while (r >= 360)
            r -= 360;
        while (r < 0)
            r += 360;
        Selectable::setValueForKeyPath(fw::Value(float(r)), keyPath);
        if (rep) {
            const float now = rotation();
            // The rep gets the turn in the increasing direction, so it is not negative: from 350
            // to 10 is 20, and from 10 to 350 is 340, not -20.
            const float angle = now >= old ? now - old : now + 360.0f - old;
            fw::Seam<IMultiSelectionRep>::get().didRotateAboutAngle(rep, angle, this);
        }
        return;
    }
    if (keyPath == kSizePath) {
        // The slider values are read from the size, so their observers must be told whenever it is
        // written. The calls are nested around the write, with the did-change calls in reverse
        // order.
        _properties->willChangeValueForKey("virtualWidthForWidthSlider");
        _properties->willChangeValueForKey("virtualHeightForHeightSlider");
        Selectable::setValueForKeyPath(value, keyPath);
        _properties->didChangeValueForKey("virtualHeightForHeightSlider");
        _properties->didChangeValueForKey("virtualWidthForWidthSlider");
        if (rep) {
            fw::Seam<IMultiSelectionRep>::get().didResize(rep, this);
        }
        return;
    }
    if (keyPath == kWidthSliderPath) {
        // No ratio is applied on this path; a slider write that should respect it goes through
        // fiePutValue.
        _setRotatedBoxAndPreserveOrigin(SBDimension{value.toFloat(), floatForPropertyKey("height"), float(size().height)});
        return;
    }
    if (keyPath == kDepthSliderPath) {
        _setRotatedBoxAndPreserveOrigin(SBDimension{float(size().width), floatForPropertyKey("height"), value.toFloat()});
        return;
    }
    if (keyPath == kProportionalModePath) {
        // The mode is stored before asking doGetWantsToBeProportional, so an override that reads
        // it sees the new value. The limits are announced last, also when the ratio is switched
        // off.
        Selectable::setValueForKeyPath(value, keyPath);
        if (doGetWantsToBeProportional(7))
            _adjustToProportionalModeChange();
        whdMinMaxWillChange();
        return;
    }
    Selectable::setValueForKeyPath(value, keyPath);
}

void SelectableBox::fiePutValue(const fw::Value& value, const QString& keyPath)
{
    int axis = 0;
    if (keyPath == kWidthSliderPath)
        axis = SBAxisWidth;
    else if (keyPath == kDepthSliderPath)
        axis = SBAxisDepth;
    else if (keyPath == kHeightPath)
        axis = SBAxisHeight;
    // Zero means the key is not one of the three dimensions, and the base handles the write.
    if (!axis) {
        Selectable::fiePutValue(value, keyPath);
        return;
    }
    // Starts from the whole current box and replaces one component, so the ratio clip can adjust
    // the other two to the edited axis.
    SBDimension d = box();
    sbSetComponent(d, axis, value.toFloat());
    if (doGetWantsToBeProportional(axis))
        d = _clipped(d, axis);
    _pushDimension(d, axis, axis);
}

// ---------------------------------------------------------------------------
// Writing a box

void SelectableBox::_setRotatedBoxAndPreserveOrigin(const SBDimension& d)
{
    // Keeps the turned origin corner where it is seen, not the stored origin. Growing the box
    // moves its centre, so the origin shifts by half the difference between the turned and
    // unturned growth. At 0 degrees the shift is zero; at 180 degrees, widening by 20 gives (-20 -
    // 20) / 2, so the origin moves by -20 in x.
    const Size s = size();
    const double dw = d.width - s.width;
    const double dd = d.depth - s.height;
    const Point turned = GU::rotatePoint(Point(dw, dd), Point(), rotation());
    const Point o = origin();
    _setRotatedBox(d, Point(o.x + (turned.x - dw) / 2, o.y + (turned.y - dd) / 2));
}

void SelectableBox::_setRotatedBox(const SBDimension& d, Point o)
{
    // These are three separate writes, so code that runs between them sees the new origin with the
    // old size. Depth goes into the height slot of the plan size.
    ObjectExt::bcPutPoint(this, o, kOriginPath);
    ObjectExt::bcPutSize(this, Size(d.width, d.depth), kSizePath);
    ObjectExt::bcPutFloat(this, d.height, kHeightPath);
}

void SelectableBox::_pushDimension(const SBDimension& dimension, int baseAxis, int flags)
{
    SBDimension d = dimension;
    // flags says which axes are being changed, baseAxis which one the ratio is built on; the two
    // need not agree.
    if (doGetWantsToBeProportional(flags))
        d = _clipped(d, baseAxis);
    _setRotatedBoxAndPreserveOrigin(d);
}

void SelectableBox::_pushDimension(const SBDimension& dimension, Point o, int baseAxis, int flags, int i)
{
    SBDimension d = dimension;
    Point newOrigin = o;
    // Clipping can change the size for which o was computed, which would pull the fixed corner
    // away from _anchorPoint. The code finds where that corner would land and moves the origin by
    // the difference. For an upright box, handle 0, anchor (100,100) and o (20,40), a clip from 80
    // by 60 to 60 by 60 puts the corner at (80,100), so the origin becomes (40,40).
    if (doGetWantsToBeProportional(flags)) {
        d = _clipped(d, baseAxis);
        const Size s(d.width, d.depth);
        Point fixed;
        // The fixed corner is the one diagonally opposite the handle: handle 0 drags northwest and
        // holds southeast.
        switch (i) {
        case 0: fixed = southeastForOrigin(o, s); break;
        case 1: fixed = southwestForOrigin(o, s); break;
        case 2: fixed = northeastForOrigin(o, s); break;
        case 3: fixed = northwestForOrigin(o, s); break;
        default: break;
        }
        newOrigin = add(o, sub(_anchorPoint, fixed));
    }
    _setRotatedBox(d, newOrigin);
}

void SelectableBox::_adjustToProportionalModeChange()
{
    if (!doGetWantsToBeProportional(7))
        return;
    // 7 covers all three axes, and base axis 0 names none of them, as no single dimension was
    // edited.
    _pushDimension(_clipped(box(), 0), 0, 7);
}

// ---------------------------------------------------------------------------
// Supplied by the kinds

bool SelectableBox::doGetWantsToBeProportional(int)
{
    // Answering false leaves limits and writes free of any ratio, but each query is logged, so a
    // kind should override this even when it is never proportional.
    _logHasToBeOverwritten("-[SelectableBox(ScaleProportional) doGetWantsToBeProportional:]");
    return false;
}

SBRatio SelectableBox::doGetDesiredRatio(int)
{
    _logHasToBeOverwritten("-[SelectableBox(ScaleProportional) doGetDesiredRatio:]");
    return SBRatio();
}

#define SB_UNIMPLEMENTED_POINT(sig, call, name)                     \
    Point SelectableBox::sig                                         \
    {                                                                \
        _logUnimplemented("-[SelectableBox " name "]");             \
        return Point();                                              \
    }
SB_UNIMPLEMENTED_POINT(north(), , "north")
SB_UNIMPLEMENTED_POINT(south(), , "south")
SB_UNIMPLEMENTED_POINT(west(), , "west")
SB_UNIMPLEMENTED_POINT(east(), , "east")
SB_UNIMPLEMENTED_POINT(northwest(), , "northwest")
SB_UNIMPLEMENTED_POINT(northeast(), , "northeast")
SB_UNIMPLEMENTED_POINT(southwest(), , "southwest")
SB_UNIMPLEMENTED_POINT(southeast(), , "southeast")
SB_UNIMPLEMENTED_POINT(northForOrigin(Point), , "northForOrigin:")
SB_UNIMPLEMENTED_POINT(southForOrigin(Point), , "southForOrigin:")
SB_UNIMPLEMENTED_POINT(westForOrigin(Point), , "westForOrigin:")
SB_UNIMPLEMENTED_POINT(eastForOrigin(Point), , "eastForOrigin:")
SB_UNIMPLEMENTED_POINT(northwestForOrigin(Point), , "northwestForOrigin:")
SB_UNIMPLEMENTED_POINT(northeastForOrigin(Point), , "northeastForOrigin:")
SB_UNIMPLEMENTED_POINT(southwestForOrigin(Point), , "southwestForOrigin:")
SB_UNIMPLEMENTED_POINT(southeastForOrigin(Point), , "southeastForOrigin:")
SB_UNIMPLEMENTED_POINT(northForOrigin(Point, Size), , "northForOrigin:size:")
SB_UNIMPLEMENTED_POINT(southForOrigin(Point, Size), , "southForOrigin:size:")
SB_UNIMPLEMENTED_POINT(westForOrigin(Point, Size), , "westForOrigin:size:")
SB_UNIMPLEMENTED_POINT(eastForOrigin(Point, Size), , "eastForOrigin:size:")
SB_UNIMPLEMENTED_POINT(northwestForOrigin(Point, Size), , "northwestForOrigin:size:")
SB_UNIMPLEMENTED_POINT(northeastForOrigin(Point, Size), , "northeastForOrigin:size:")
SB_UNIMPLEMENTED_POINT(southwestForOrigin(Point, Size), , "southwestForOrigin:size:")
SB_UNIMPLEMENTED_POINT(southeastForOrigin(Point, Size), , "southeastForOrigin:size:")
#undef SB_UNIMPLEMENTED_POINT

#define SB_UNIMPLEMENTED_SETTER(fn, name)                   \
    void SelectableBox::fn(Point)                           \
    {                                                       \
        _logUnimplemented("-[SelectableBox " name "]");    \
    }
SB_UNIMPLEMENTED_SETTER(setNorth, "setNorth:")
SB_UNIMPLEMENTED_SETTER(setSouth, "setSouth:")
SB_UNIMPLEMENTED_SETTER(setWest, "setWest:")
SB_UNIMPLEMENTED_SETTER(setEast, "setEast:")
SB_UNIMPLEMENTED_SETTER(setNorthwest, "setNorthwest:")
SB_UNIMPLEMENTED_SETTER(setNortheast, "setNortheast:")
SB_UNIMPLEMENTED_SETTER(setSouthwest, "setSouthwest:")
SB_UNIMPLEMENTED_SETTER(setSoutheast, "setSoutheast:")
#undef SB_UNIMPLEMENTED_SETTER
