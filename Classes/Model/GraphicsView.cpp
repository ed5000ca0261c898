/*
 * Turns mouse and wheel events into selection, move, resize, rotate and zoom actions on the items
 * of a layer, and keeps the view's frame large enough for them. A gesture runs through
 * doMouseDown, doMouseDragged and doMouseUp, which share the clicked handle, the start point and
 * the items' stored origins. Model coordinates become view coordinates through _drawOffset and
 * _zoomFactor. Size changes are requested by invalidating a trigger on an accessor, and
 * optimalRectDidChange does the actual resizing. During a press the resizing is frozen, so that
 * the coordinates do not shift under the pointer.
 */
#include "Classes/Model/GraphicsView.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Model/AVTechnique_NSView.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/GraphicsLayer.h"
#include "Classes/Model/GraphicsUtilities.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/ScrollProgress.h"
#include "Classes/Model/SelectionRect.h"
#include "Classes/Model/ViewInstructionSeams.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// What the accessors read and send by name.
static void setupGraphicsView(fw::Class& c)
{
    // The name answers with the selection member alone, not with the whole internals.
    c.addProperty("gvInternals", [](fw::Object* o) {
        return fw::Value(static_cast<GraphicsView*>(o)->gvInternals()->selection);
    });
    c.addMethod("itemWillBeDeleted:accessor:", [](fw::Object* o, const fw::Arguments& a) {
        // A call with fewer than two arguments is ignored and still answers null.
        if (a.size() >= 2)
            static_cast<GraphicsView*>(o)->itemWillBeDeleted(a[0].as<GraphicsBaseObject>(), AccessorServices::unwrap(a[1]));
        return fw::Value();
    });
    c.addMethod("myScrollProgressWillBegin", [](fw::Object* o, const fw::Arguments&) {
        static_cast<GraphicsView*>(o)->myScrollProgressWillBegin();
        return fw::Value();
    });
    c.addMethod("myScrollProgressDidEnd:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<GraphicsView*>(o)->myScrollProgressDidEnd(a.empty() ? nullptr : AccessorServices::unwrap(a[0]));
        return fw::Value();
    });
    c.addMethod("setNeedsDisplay:", [](fw::Object* o, const fw::Arguments& a) {
        // Without an argument the call means true.
        static_cast<GraphicsView*>(o)->setNeedsDisplay(a.empty() || a[0].toBool());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(GraphicsView, fw::View, fw::NotArchivable, setupGraphicsView)

namespace {
// Name of the trigger that zoom, frame and freeze changes invalidate; none of them resizes the
// view directly.
const QString kFVDidResize = "FV DID RESIZE";
constexpr double kRadToDeg = 57.29577951308232;

// Unites a rectangle into a region: the first is taken as it is, later unions are rounded
// outwards to whole numbers.
void uniteIntegralRect(ViewRegion& region, const fw::Rect& r)
{
    if (region.isEmpty) {
        region.isEmpty = false;
        region.rect = r;
        return;
    }
    // For example (0.5, 0, 10, 10) united with (5, 5, 10.2, 3) gives (0, 0, 16, 10): the far edge
    // 15.2 is rounded up, the near edge 0.5 down.
    const double minX = std::floor(std::min(region.rect.origin.x, r.origin.x));
    const double minY = std::floor(std::min(region.rect.origin.y, r.origin.y));
    const double maxX = std::ceil(std::max(region.rect.origin.x + region.rect.size.width, r.origin.x + r.size.width));
    const double maxY = std::ceil(std::max(region.rect.origin.y + region.rect.size.height, r.origin.y + r.size.height));
    region.rect = fw::Rect(minX, minY, maxX - minX, maxY - minY);
}

bool containsItem(const std::vector<fw::Ref<GraphicsBaseObject>>& items, const GraphicsBaseObject* item)
{
    return std::any_of(items.begin(), items.end(), [item](const auto& i) { return i.get() == item; });
}
}  // namespace

// The largest float and double values mark "no angle yet" and "no drag start", as they do again
// after _resetGestureIdle.
GraphicsView::GraphicsView()
    : _lastRotationAngle(FLT_MAX),
      _draggingMouseStartPoint(DBL_MAX, DBL_MAX),
      _gvInternals(std::make_unique<GVInternals>()),
      _technique(std::make_unique<AVTechnique_NSView>())
{
}

GraphicsView::~GraphicsView()
{
    // The observer blocks capture this as a plain pointer, so they have to go before the view
    // does.
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    // The view holds the progress weakly, so it may outlive the view. It is detached from the view
    // first and only then shut down.
    if (auto progress = _scrollProgress.lock()) {
        progress->detachOwnerView();
        progress->shutdown();
    }
}

// A null layer is logged but does not stop the initialisation. The 1000 x 1000 frame is a starting
// size that optimalRectDidChange later replaces.
GraphicsView* GraphicsView::initWithGraphicsLayer(GraphicsLayer* layer)
{
    if (!layer)
        fw::logf("%s - %@ == NULL", "-[GraphicsView initWithGraphicsLayer:]", "pHostGraphicsLayer");
    initWithFrame(fw::Rect(0, 0, 1000, 1000));
    _hostGraphicsLayer = layer;
    fw::NotificationCenter::defaultCenter().addObserver(this, fw::ApplicationDidResignActiveNotification, nullptr,
                                                        [this](const fw::Notification&) { appDidResignActive(); });
    return this;
}

void GraphicsView::documentDidLoad(AccessorServices* accessor)
{
    // Without an accessor the document stays null; the instructions are made even if no scroll
    // view encloses the view yet.
    _document = accessor ? accessor->document() : nullptr;
    _instructions = fw::Seam<IViewInstructionContainers>::get().makeInstructions(this, _document);
    fw::ScrollView* scrollView = enclosingScrollView();
    if (!scrollView) {
        fw::logf("%s - %@ == NULL", "-[GraphicsView documentDidLoad:]", "scrollView");
        return;
    }
    scrollView->setHorizontalScrollElasticity(fw::ScrollElasticity::None);
    scrollView->setVerticalScrollElasticity(fw::ScrollElasticity::None);
}

ACContainer* GraphicsView::doGetACContainer() const
{
    return _instructions ? _instructions->container() : nullptr;
}

void GraphicsView::documentWillClose()
{
    // Removes the observers of application and scroll view alike, so neither can start work on a
    // closing document.
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    if (_instructions)
        _instructions->documentWillClose();
    // With the document gone, _markFVDidResize does nothing unless it is given an accessor.
    _document = nullptr;
}

void GraphicsView::viewDidMoveToSuperview()
{
    // Removes only the frame observer, so that a move to another scroll view does not leave the
    // old one reporting. The observer for the resigning application stays.
    fw::NotificationCenter::defaultCenter().removeObserver(this, fw::ViewFrameDidChangeNotification);
    fw::ScrollView* scrollView = enclosingScrollView();
    if (!scrollView)
        return;
    fw::NotificationCenter::defaultCenter().addObserver(this, fw::ViewFrameDidChangeNotification, scrollView,
                                                        [this](const fw::Notification&) { scrollViewFrameChanged(); });
    scrollView->setPostsFrameChangedNotifications(true);
    // The new host may have another size without ever posting a change, so the first request is
    // made by hand.
    scrollViewFrameChanged();
}

void GraphicsView::setGraphicsLayer(GraphicsLayer* layer)
{
    if (!layer)
        fw::logf("%s - %@ == NULL", "-[GraphicsView setGraphicsLayer:]", "pHostGraphicsLayer");
    _hostGraphicsLayer = layer;
    scrollViewFrameChanged();
}

void GraphicsView::setGraphicsLayer(GraphicsLayer* layer, AccessorServices* accessor)
{
    // The selection is cleared before the layers are swapped, so that items of the old layer do
    // not stay selected.
    if (accessor)
        accessor->ClearSelection();
    setGraphicsLayer(layer);
}

// The frame in model units: 1500 wide at zoom 1.5 gives 1000.
fw::Size GraphicsView::size() const
{
    return fw::Size(frame().size.width / double(_zoomFactor), frame().size.height / double(_zoomFactor));
}

// ---------------------------------------------------------------------------
// Scroll view

fw::Rect GraphicsView::clipViewBounds() const
{
    // The visible part in this view's own coordinates; without a scroll view the whole view counts
    // as visible.
    fw::ScrollView* scrollView = enclosingScrollView();
    if (!scrollView || !scrollView->contentView())
        return bounds();
    fw::ClipView* clip = scrollView->contentView();
    return convertRectFromView(clip->bounds(), clip);
}

void GraphicsView::_setClipBoundsOrigin(fw::Point origin)
{
    fw::ScrollView* scrollView = enclosingScrollView();
    if (!scrollView || !scrollView->contentView())
        return;
    fw::ClipView* clip = scrollView->contentView();
    // The origin arrives in this view's coordinates, but the clip view scrolls in its own, hence
    // the conversion.
    clip->scrollToPoint(clip->convertPointFromView(origin, this));
    scrollView->reflectScrolledClipView(clip);
}

// ---------------------------------------------------------------------------
// Coordinates

fw::Point GraphicsView::modelPointToViewPoint(fw::Point p, fw::Point off, float zoom)
{
    const double z = zoom;
    // The offset is in model units, so it is added before scaling: (10, 20) with offset (5, 5) at
    // zoom 2 gives (30, 50).
    return fw::Point((p.x + off.x) * z, (p.y + off.y) * z);
}

fw::Rect GraphicsView::modelRectToViewRect(fw::Rect r, fw::Point off, float zoom)
{
    const double z = zoom;
    return fw::Rect(modelPointToViewPoint(r.origin, off, zoom), fw::Size(r.size.width * z, r.size.height * z));
}

// Undoes modelPointToViewPoint, so the steps are reversed: (30, 50) at zoom 2 is divided to (15,
// 25), and offset (5, 5) taken away leaves (10, 20).
fw::Point GraphicsView::viewPointToModelPoint(fw::Point p, fw::Point off, float zoom)
{
    const double z = zoom;
    return fw::Point(p.x / z - off.x, p.y / z - off.y);
}

fw::Rect GraphicsView::viewRectToModelRect(fw::Rect r, fw::Point off, float zoom)
{
    const double z = zoom;
    // The offset moves only the origin; the size is just divided by the zoom.
    return fw::Rect(viewPointToModelPoint(r.origin, off, zoom), fw::Size(r.size.width / z, r.size.height / z));
}

fw::Point GraphicsView::modelPointToViewPoint(fw::Point p) const { return modelPointToViewPoint(p, _drawOffset, _zoomFactor); }
fw::Rect GraphicsView::modelRectToViewRect(fw::Rect r) const { return modelRectToViewRect(r, _drawOffset, _zoomFactor); }
fw::Point GraphicsView::viewPointToModelPoint(fw::Point p) const { return viewPointToModelPoint(p, _drawOffset, _zoomFactor); }
fw::Rect GraphicsView::viewRectToModelRect(fw::Rect r) const { return viewRectToModelRect(r, _drawOffset, _zoomFactor); }

// The view fills its window's content view until it is hosted in a scroll view of a window.
fw::Point GraphicsView::localCor(fw::Point windowPoint) const
{
    // A null view stands for window coordinates in the conversion.
    return viewPointToModelPoint(convertPointFromView(windowPoint, nullptr));
}

fw::Point GraphicsView::invLocalCor(fw::Point viewPoint) const
{
    const fw::Point p = convertPointToView(viewPoint, nullptr);
    const double z = _zoomFactor;
    return fw::Point(p.x * z + _drawOffset.x, p.y * z + _drawOffset.y);
}

fw::Rect GraphicsView::modelRect() const
{
    return viewRectToModelRect(bounds());
}

fw::Rect GraphicsView::visiblePartOfModelRect() const
{
    return viewRectToModelRect(clipViewBounds());
}

fw::Rect GraphicsView::doGetCurrentViewPortInModelBounds() const
{
    return viewRectToModelRect(clipViewBounds());
}

void GraphicsView::invalidateModelBounds(fw::Rect r)
{
    modelBoundsInvalidated(r);
    // The rectangle comes in model units: the hook before this line gets it unchanged, the redraw
    // needs it in view units.
    setNeedsDisplayInRect(modelRectToViewRect(r));
}

fw::Point GraphicsView::modelCenterWithZoomFactor(float zoom) const
{
    const fw::Rect v = clipViewBounds();
    const fw::Point c = viewPointToModelPoint(fw::Point(v.origin.x + v.size.width / 2, v.origin.y + v.size.height / 2),
                                              _drawOffset, zoom);
    // The centre is rounded to whole model units, so focusing on it again can shift the view by a
    // fraction.
    return fw::Point(std::round(float(c.x)), std::round(float(c.y)));
}

fw::Point GraphicsView::modelCenter() const
{
    return modelCenterWithZoomFactor(_zoomFactor);
}

// Takes a point centred in x and 50 view units short of the visible edge with the largest y. As
// the 50 is applied before the conversion, the distance on screen is the same at every zoom.
fw::Point GraphicsView::cameraOverviewCenterWithZoomFactor(float zoom) const
{
    const fw::Rect v = clipViewBounds();
    const fw::Point c = viewPointToModelPoint(
        fw::Point(v.origin.x + v.size.width / 2, v.origin.y + v.size.height - 50), _drawOffset, zoom);
    return fw::Point(std::round(float(c.x)), std::round(float(c.y)));
}

fw::Point GraphicsView::cameraOverviewCenter() const
{
    return cameraOverviewCenterWithZoomFactor(_zoomFactor);
}

void GraphicsView::focusViewPoint(fw::Point vp, bool preserve)
{
    const fw::Size clip = clipViewBounds().size;
    // Puts the point in the middle of the clip: vp.x 1000 with a clip 800 wide scrolls to 600.
    _setClipBoundsOrigin(fw::Point(std::round(vp.x - clip.width / 2), std::round(vp.y - clip.height / 2)));
    setNeedsDisplay(true);
    // The kept centre outlives this call: the next resize in optimalRectDidChange scrolls back to
    // it instead of to the centre it finds itself.
    if (preserve)
        _keptModelCenter = viewPointToModelPoint(vp);
}

void GraphicsView::focusModelPoint(fw::Point mp, bool preserve)
{
    focusViewPoint(modelPointToViewPoint(mp), preserve);
}

void GraphicsView::focusItem(GraphicsBaseObject* item, bool preserve)
{
    focusItems({fw::Ref<GraphicsBaseObject>(item)}, preserve);
}

void GraphicsView::focusItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, bool preserve)
{
    // An unconnected seam is still called, but its answer is dropped, so the view does not scroll
    // to a meaningless point.
    if (!fw::Seam<IPlanFloors>::connected()) {
        fw::Seam<IPlanFloors>::get().closeBoundsCenterForItems(items);
        return;
    }
    focusModelPoint(fw::Seam<IPlanFloors>::get().closeBoundsCenterForItems(items), preserve);
}

fw::AffineTransform GraphicsView::makeFVTransform() const
{
    fw::AffineTransform t;
    t.scaleBy(_zoomFactor);
    t.translateXBy(float(_drawOffset.x), float(_drawOffset.y));
    return t;
}

void GraphicsView::setZoomFactor(float zoom)
{
    // Has to be read before _zoomFactor changes, because modelCenter converts with it.
    // optimalRectDidChange uses the point to keep the same spot in the middle after zooming.
    _keptModelCenter = modelCenter();
    // Differences up to 0.0005 count as no change, so going from 1.0 to 1.0004 requests no resize.
    if (std::fabs(zoom - _zoomFactor) <= 0.0005f)
        return;
    _zoomFactor = zoom;
    if (AccessorServices* a = AccessorServices::GetCurrentAccessor()) {
        a->invalidateTrigger(kFVDidResize);
        return;
    }
    // With no accessor at work, a temporary one for the document carries the trigger and is
    // released right after.
    if (auto temp = AccessorServices::makeDocumentAccessor(_document, 37, true))
        temp->invalidateTrigger(kFVDidResize);
}

void GraphicsView::itemWillBeDeleted(GraphicsBaseObject* item, AccessorServices* accessor)
{
    if (accessor)
        accessor->RemoveFromSelection(item);
}

// ---------------------------------------------------------------------------
// Hooks

void GraphicsView::_logHasToBeOverwritten(const char* operation) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

void GraphicsView::drawRect(const fw::Rect&)
{
    _logHasToBeOverwritten("-[GraphicsView drawRect:]");
}

// The default paints a plain white ground and no grid lines.
void GraphicsView::doDrawGridWithClipRect(fw::Rect clipRect)
{
    fw::Color::calibratedWhite(1, 1).setFill();
    fw::BezierPath::fillRect(clipRect);
}

void GraphicsView::drawMessageBackground(fw::Rect rect)
{
    fw::Color::calibratedWhite(1.0, 0.8).setFill();
    fw::BezierPath::fillRect(rect);
}

void GraphicsView::drawMessageText(const QString& text, fw::Rect)
{
    // Lengths are divided by the zoom so that they look the same on screen: at zoom 2 the margin
    // of 8 becomes 4 model units and the 18 point font becomes 9. The box comes from the visible
    // part, not from the rectangle passed in.
    const double z = _zoomFactor;
    const fw::Rect visible = visiblePartOfModelRect();
    const double inset = 8 / z;
    const double top = 120 / z;
    const fw::Rect box(visible.origin.x + inset, visible.origin.y + inset + top, visible.size.width - 2 * inset,
                       visible.size.height - 2 * inset - top);
    fw::TextAttributes attributes = FontUtils::boldControlAttributesOfSize(float(18 / z), fw::Color::darkGrayColor());
    // The default style is copied before its alignment is changed, so other users of the default
    // are not affected.
    auto style = fw::ParagraphStyle::defaultParagraphStyle()->copy();
    style->alignment = fw::TextAlignment::Center;
    attributes.paragraphStyle = style;
    fw::StringDrawing::drawInRect(text, box, attributes);
}

// The order of an override's list matters: doMouseDown searches from the end, so of overlapping
// items the last one is hit.
std::vector<fw::Ref<GraphicsBaseObject>> GraphicsView::doGetItemsInCurrentLayer_Drag(AccessorServices*)
{
    _logHasToBeOverwritten("-[GraphicsView doGetItemsInCurrentLayer_Drag:]");
    return {};
}

std::vector<fw::Ref<GraphicsBaseObject>> GraphicsView::doGetItemsInCurrentLayer_OptRect(AccessorServices*)
{
    _logHasToBeOverwritten("-[GraphicsView doGetItemsInCurrentLayer_OptRect:]");
    return {};
}

std::vector<fw::Ref<GraphicsBaseObject>> GraphicsView::doGetItemsInCurrentLayer_Cursor(AccessorServices*)
{
    _logHasToBeOverwritten("-[GraphicsView doGetItemsInCurrentLayer_Cursor:]");
    return {};
}

void GraphicsView::selectAll() { _logHasToBeOverwritten("-[GraphicsView selectAll:]"); }
void GraphicsView::deselectAll() { _logHasToBeOverwritten("-[GraphicsView deselectAll:]"); }
void GraphicsView::cut() { _logHasToBeOverwritten("-[GraphicsView cut:]"); }
void GraphicsView::copy() { _logHasToBeOverwritten("-[GraphicsView copy:]"); }
void GraphicsView::paste() { _logHasToBeOverwritten("-[GraphicsView paste:]"); }
void GraphicsView::delete_() { _logHasToBeOverwritten("-[GraphicsView delete:]"); }
void GraphicsView::duplicate() { _logHasToBeOverwritten("-[GraphicsView duplicate:]"); }
void GraphicsView::moveToHigherFloor() { _logHasToBeOverwritten("-[GraphicsView moveToHigherFloor:]"); }
void GraphicsView::moveToLowerFloor() { _logHasToBeOverwritten("-[GraphicsView moveToLowerFloor:]"); }
void GraphicsView::zoomIn() { _logHasToBeOverwritten("-[GraphicsView zoomIn:]"); }
void GraphicsView::zoomOut() { _logHasToBeOverwritten("-[GraphicsView zoomOut:]"); }
void GraphicsView::zoomDefault() { _logHasToBeOverwritten("-[GraphicsView zoomDefault:]"); }

// ---------------------------------------------------------------------------
// Sizing

ViewRegion GraphicsView::optimalRectForAllObjectsInCurrentLayer(GraphicsView* view, AccessorServices* accessor)
{
    ViewRegion region;
    if (!view)
        return region;
    for (const auto& item : view->doGetItemsInCurrentLayer_OptRect(accessor)) {
        // An invalid item is only logged; its bounds still count.
        if (!item->isValid())
            fw::logf("%s - %@ : %@", "+[GraphicsView optimalRectForAllObjectsInCurrentLayer:accessor:]", "invalid item!",
                     item->className());
        const ViewRegion r = item->boundsForViewFrameCheck(view->zoomFactor());
        if (r.isEmpty)
            continue;
        // Each item gets a margin of 100 model units on every side: (0, 0, 50, 50) counts as
        // (-100, -100, 250, 250).
        uniteIntegralRect(region, fw::Rect(r.rect.origin.x - 100, r.rect.origin.y - 100, r.rect.size.width + 200,
                                           r.rect.size.height + 200));
    }
    return region;
}

ViewRegion GraphicsView::optimalRectForAllObjectsInCurrentLayer(AccessorServices* accessor)
{
    return doGetRegionOfItemsInCurrentLayer(accessor);
}

ViewRegion GraphicsView::doGetRegionOfItemsInCurrentLayer(AccessorServices* accessor)
{
    return optimalRectForAllObjectsInCurrentLayer(this, accessor);
}

// Fits frame, draw offset and scroll position to the items and answers true only if the frame size
// changed. A new offset alone redraws and rescrolls but answers false.
bool GraphicsView::optimalRectDidChange(AccessorServices* accessor)
{
    // Noted before the offset changes, since afterwards the same scroll position would show
    // another model point.
    const fw::Point noted = modelCenter();
    // Zero means frozen: nothing is touched, and a kept centre waits for the first call after the
    // freeze.
    if (_gvResizeFlag == 0)
        return false;
    ViewRegion region = optimalRectForAllObjectsInCurrentLayer(accessor);
    // From the second call on, the part in view is included, so that the area the user is looking
    // at is not cut off when items move away or are deleted.
    if (_optimalRectsDidInit)
        uniteIntegralRect(region, doGetCurrentViewPortInModelBounds());
    _optimalRectsDidInit = true;
    if (region.isEmpty) {
        fw::logf("%s - call forbidden! '%@'", "GetSize", "region is empty");
        fw::logf("%s - call forbidden! '%@'", "GetOrigin", "region is empty");
    }
    const double z = _zoomFactor;
    const fw::Size content = clipViewBounds().size;
    const fw::Size present = frame().size;
    // The frame is never planned smaller than the clip: a region 600 wide at zoom 1.5 needs 900,
    // but a clip of 1000 makes it 1000.
    double w = std::max(region.rect.size.width * z, content.width);
    double h = std::max(region.rect.size.height * z, content.height);
    // Bit 2 of the flag permits shrinking and bit 1, tested next, permits growing. With a present
    // width of 1200 and a wanted 1000, a flag without bit 2 keeps 1200.
    if (!(_gvResizeFlag & 2)) {
        w = std::max(w, present.width);
        h = std::max(h, present.height);
    }
    if (!(_gvResizeFlag & 1)) {
        w = std::min(w, present.width);
        h = std::min(h, present.height);
    }
    const fw::Point oldOffset = _drawOffset;
    // Maps the region's origin to the view's zero point: an origin of (-100, -50) gives the offset
    // (100, 50).
    const fw::Point newOffset(-region.rect.origin.x, -region.rect.origin.y);
    const bool offsetChanged = newOffset != oldOffset;
    if (offsetChanged) {
        _drawOffset = newOffset;
        setNeedsDisplay(true);
    }
    bool changed = false;
    // Only whole units are compared, so 900.2 against 900.9 does not cause a resize.
    if (std::trunc(w) == std::trunc(present.width) && std::trunc(h) == std::trunc(present.height)) {
        if (offsetChanged)
            focusModelPoint(noted, false);
    } else {
        // Read before setFrameSize, because resizing can move the clip.
        const fw::Point scrolled = clipViewBounds().origin;
        setFrameSize(fw::Size(w, h));
        // Follows the content: an offset that grows by 100 at zoom 2 moves everything by 200 view
        // units.
        _setClipBoundsOrigin(fw::Point(scrolled.x + std::round((newOffset.x - oldOffset.x) * z),
                                       scrolled.y + std::round((newOffset.y - oldOffset.y) * z)));
        // The kept centre goes first. After a zoom, the noted one was already converted with the
        // new factor from the old scroll position and would be a different spot.
        if (_keptModelCenter)
            focusModelPoint(*_keptModelCenter, false);
        else
            focusModelPoint(noted, false);
        changed = true;
    }
    // The kept centre serves one pass, so that later resizes do not jump back to it.
    _keptModelCenter.reset();
    return changed;
}

// Freezes nest through the counter; while the flag is 0, optimalRectDidChange returns at once.
void GraphicsView::beginFreezeResizeFlag_Everything()
{
    ++_gvResizeSuspendCounter;
    _gvResizeFlag = 0;
}

// Two begins and one end leave the counter at 1 and the view frozen; the second end sets the flag
// to 3 and requests the missed resize. forceToZero ends all nested freezes in one call.
void GraphicsView::endFreezeResizeFlag(AccessorServices* accessor, bool forceToZero)
{
    if (forceToZero)
        _gvResizeSuspendCounter = 0;
    else
        --_gvResizeSuspendCounter;
    // An end without a begin is swallowed: the counter returns to zero and no trigger is sent.
    if (_gvResizeSuspendCounter < 0) {
        _gvResizeSuspendCounter = 0;
        return;
    }
    if (_gvResizeSuspendCounter == 0) {
        _gvResizeFlag = 3;
        if (accessor)
            accessor->invalidateTrigger(kFVDidResize);
    }
}

void GraphicsView::_markFVDidResize(AccessorServices* accessor, int reason)
{
    if (accessor) {
        accessor->invalidateTrigger(kFVDidResize);
        return;
    }
    // Without an accessor the selected floor gets a temporary one; if there is no floor or no
    // document, the request is dropped.
    Floor* floor = fw::Seam<IPlanFloors>::get().selectedFloor(_hostGraphicsLayer);
    if (!floor || !_document)
        return;
    if (auto temp = AccessorServices::makeFloorAccessor(floor, reason, true))
        temp->invalidateTrigger(kFVDidResize);
}

void GraphicsView::scrollViewFrameChanged()
{
    _markFVDidResize(AccessorServices::GetCurrentAccessorFloor(), 24);
}

void GraphicsView::viewDidEndLiveResize()
{
    AccessorServices* a = AccessorServices::GetCurrentAccessor();
    // Declared outside the block so that a temporary accessor lives until both calls below are
    // done.
    std::unique_ptr<AccessorServices> temp;
    if (!a) {
        temp = AccessorServices::makeDocumentAccessor(_document, 24, true);
        a = temp.get();
    }
    if (!a)
        return;
    a->invalidateTrigger(kFVDidResize);
    a->setFullUpdateRequested();
}

// Ends a running gesture with a made-up mouse-up, since the real one may never reach the view once
// another application is active. Without a current floor accessor or a selected floor nothing
// happens.
void GraphicsView::appDidResignActive()
{
    GVEvent e;
    e.type = 1;
    // Tells doMouseUp that the event carries no pointer location of its own.
    e.synthetic = true;
    AccessorServices* a = AccessorServices::GetCurrentAccessorFloor();
    std::unique_ptr<AccessorServices> temp;
    if (!a) {
        if (Floor* floor = fw::Seam<IPlanFloors>::get().selectedFloor(_hostGraphicsLayer))
            temp = AccessorServices::makeFloorAccessor(floor, 24, true);
        a = temp.get();
    }
    if (a)
        doMouseUp(e, *a);
}

// ---------------------------------------------------------------------------
// Mouse

bool GraphicsView::_checkForHandleHitWithEvent(const GVEvent& e, GraphicsBaseObject* object, AccessorServices& a)
{
    // The check also fills _handleOffset; a negative index means that no handle was hit.
    const int index = object->checkPointInHandle(e.localCor, &_handleOffset, this, &a);
    if (index < 0)
        return false;
    _clickedHandle = index;
    object->beginMoveHandleAtIndex(index, e.localCor);
    object->performBeginResizeObject(index, a.wrapped());
    return true;
}

bool GraphicsView::_checkForRotateHandleHitWithEvent(const GVEvent& e, GraphicsBaseObject* object, AccessorServices& a)
{
    const int index = object->checkPointInRotateHandle(e.localCor, &_handleOffset, this, &a);
    if (index < 0)
        return false;
    _clickedRotateHandle = index;
    // Forgets the angle of an earlier gesture, so the first drag event only notes where the turn
    // starts.
    _lastRotationAngle = FLT_MAX;
    object->performBeginRotateObject(a.wrapped());
    return true;
}

// Looks for handles first, then for an item under the pointer, and last starts a selection
// rectangle. A handle that is hit therefore wins over any item lying beneath it.
void GraphicsView::doMouseDown(const GVEvent& e, AccessorServices& a)
{
    _pointerLocationInWindow = e.locationInWindow;
    // Comes before the early return, so a double click freezes too; doMouseUp lifts every freeze
    // by force.
    beginFreezeResizeFlag_Everything();
    if (!editable() || e.clickCount != 1) {
        _inMouseDown_ = true;
        return;
    }
    _draggingMouseStartPoint = e.localCor;
    _currentlyMouseDown = true;
    _clickedHandle = -1;
    _clickedRotateHandle = -1;

    for (const auto& item : a.newSelection())
        if (_checkForHandleHitWithEvent(e, item.get(), a))
            break;
    if (GraphicsBaseObject* rep = a.GetSelectionRepresentative())
        _checkForRotateHandleHitWithEvent(e, rep, a);

    if (_clickedHandle < 0 && _clickedRotateHandle < 0) {
        const auto items = doGetItemsInCurrentLayer_Drag(&a);
        // Searches from the end of the list and stops at the first hit, so later items win over
        // earlier ones.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            GraphicsBaseObject* o = it->get();
            if (!o->checkPointInObject(e.localCor))
                continue;
            // Mode 0 selects the item alone, 1 adds it, 2 marks it for deselection. Shift or
            // Command gives 2 on a selected item and 1 on another; Option alone gives 2; no key
            // gives 0.
            int mode;
            if (e.modifierFlags & (fw::ShiftKeyMask | fw::CommandKeyMask))
                mode = (o->gboRefs() && o->gboRefs()->isSelected) ? 2 : 1;
            else
                mode = (e.modifierFlags & fw::OptionKeyMask) ? 2 : 0;
            // Deselection waits for the mouse-up, because a drag may follow and needs the item
            // selected. In mode 0 an item that is already selected leaves the selection alone, so
            // the whole group can be dragged by one member.
            if (mode == 2)
                _itemsToDeselectInMouseUp.push_back(*it);
            else if (mode == 1)
                a.AddToSelection(o);
            else if (!containsItem(a.newSelection(), o))
                a.SetSelection(o);
            // A background object is selected as well, but does not end the method: a selection
            // rectangle can start on top of it.
            if (!o->isBackgroundObject()) {
                _inMouseDown_ = true;
                return;
            }
            break;
        }
        _selectionRect = nullptr;
        if (doGetAllowsSelectionRect(&a)) {
            auto r = fw::make<SelectionRect>();
            r->initWithGraphicsView(this, e.localCor, _zoomFactor, &e, &a);
            _selectionRect = r;
        }
    }
    _inMouseDown_ = true;
}

// Serves one kind of gesture per event, in this order: selection rectangle, move, resize,
// rotation.
void GraphicsView::doMouseDragged(const GVEvent& e, AccessorServices& a)
{
    _pointerLocationInWindow = e.locationInWindow;
    if (_currentlyMouseDown && editable()) {
        const fw::Point viewPoint = convertPointFromView(e.locationInWindow, nullptr);
        const fw::Point p = viewPointToModelPoint(viewPoint);
        _lastDontShrinkViewWhenResizing = _dontShrinkViewWhenResizing;
        const auto selection = a.newSelection();
        GraphicsBaseObject* rep = a.GetSelectionRepresentative();
        if (_selectionRect) {
            // Invalidated before and after the change, so that both the old outline and the new
            // one are redrawn.
            _selectionRect->invalidateInView();
            _selectionRect->setEndPointInViewCors(p, &e, &a);
            _selectionRect->invalidateInView();
        } else if (!selection.empty() && _clickedHandle < 0 && _clickedRotateHandle < 0) {
            // Collects the items without a stored origin, which have not moved in this gesture.
            // They must be announced before moveObjects, as that call stores the origins; so each
            // is announced once.
            std::vector<fw::Ref<GraphicsBaseObject>> starting;
            for (const auto& item : selection)
                if (item->originBeforeDragging().isNull())
                    starting.push_back(item);
            const double z = _zoomFactor;
            if (_hostGraphicsLayer) {
                // This location is scaled but still contains the draw offset, which is therefore
                // passed along separately.
                if (!starting.empty())
                    _hostGraphicsLayer->beginMoveObjects(starting, fw::Point(viewPoint.x / z, viewPoint.y / z),
                                                         _drawOffset, &a);
                _hostGraphicsLayer->moveObjects(selection, _draggingMouseStartPoint, p, &a);
            }
        } else if (selection.size() == 1 && _clickedHandle >= 0) {
            // Resizing by a handle works only for a single selected item.
            selection.front()->moveHandleAtIndex(_clickedHandle, p, &a);
        } else if (rep && _clickedRotateHandle >= 0) {
            const fw::Point o = rep->origin();
            const fw::Point c = rep->centerPointForRotateHandle(_clickedRotateHandle);
            const fw::Point center(o.x + c.x, o.y + c.y);
            // The handle offset is added so that the angle refers to the handle, not to the spot
            // where it was grabbed.
            const float angle = GraphicsUtilities::angleOfRay(
                fw::Point(p.x + _handleOffset.x - center.x, p.y + _handleOffset.y - center.y));
            if (_lastRotationAngle != FLT_MAX) {
                // The result is the angle really turned, in degrees, which may differ from the one
                // asked for. Only that much is added to the last angle: if 7 degrees are asked and
                // 5 turned, the other 2 count in the next event.
                const float turned = rep->rotateHandleAtIndex(_clickedRotateHandle,
                                                              float((angle - _lastRotationAngle) * kRadToDeg), &a);
                _lastRotationAngle += float(turned / kRadToDeg);
            } else {
                _lastRotationAngle = angle;
            }
        }
    }
    // Any drag event cancels the pending deselections, so dragged items stay selected.
    _itemsToDeselectInMouseUp.clear();
}

void GraphicsView::_resetGestureIdle()
{
    _clickedHandle = -1;
    _clickedRotateHandle = -1;
    _draggingMouseStartPoint = fw::Point(DBL_MAX, DBL_MAX);
    _lastRotationAngle = FLT_MAX;
}

// Finishes the gesture in a fixed order: lift the freeze, end resize or rotation, close the
// selection rectangle, end the move, clear the stored origins and deselect last.
void GraphicsView::doMouseUp(const GVEvent& e, AccessorServices& a)
{
    if (!e.synthetic)
        _pointerLocationInWindow = e.locationInWindow;
    endFreezeResizeFlag(&a, true);
    if (_currentlyMouseDown && editable()) {
        // Works on a copy, so the loop is not disturbed if ending a resize alters the selection.
        const auto selection = a.newSelection();
        if (_clickedHandle >= 0 && !selection.empty()) {
            for (const auto& item : selection) {
                item->endMoveHandleAtIndex(_clickedHandle);
                item->performEndResizeObject(a.wrapped());
            }
        }
        if (_clickedRotateHandle >= 0)
            if (GraphicsBaseObject* rep = a.GetSelectionRepresentative())
                rep->performEndRotateObject(a.wrapped());
        _resetGestureIdle();
    }
    if (_selectionRect) {
        const fw::Rect r = _selectionRect->currentRect();
        // A rectangle under 8 model units both ways counts as a click; it adds the background
        // objects under its origin to the selection.
        if (r.size.width < 8 && r.size.height < 8) {
            for (const auto& item : doGetItemsInCurrentLayer_Drag(&a))
                if (item->isBackgroundObject() && item->checkPointInObject(r.origin))
                    a.AddToSelection(item.get());
        }
        const fw::Rect v = modelRectToViewRect(r);
        // The margin of 10 view units also covers what is drawn at the outline's edge.
        setNeedsDisplayInRect(fw::Rect(v.origin.x - 10, v.origin.y - 10, v.size.width + 20, v.size.height + 20));
        _selectionRect = nullptr;
        a.invalidateTrigger("CURSOR");
        a.setCursorLocation(e.localCor);
    }
    std::vector<fw::Ref<GraphicsBaseObject>> moved;
    // A stored origin shows that the item was moved in this gesture; a mere click leaves the list
    // empty and the layer is not called.
    for (const auto& item : a.newSelection())
        if (!item->originBeforeDragging().isNull())
            moved.push_back(item);
    if (!moved.empty() && _hostGraphicsLayer) {
        // A synthetic event has no location, so the present pointer position is used.
        const fw::Point w = convertPointFromView(e.synthetic ? pointerLocationInWindow() : e.locationInWindow, nullptr);
        const double z = _zoomFactor;
        _hostGraphicsLayer->endMoveObjects(moved, fw::Point(w.x / z, w.y / z), &a);
    }
    // Cleared only after endMoveObjects, which may still need the origins. If they stayed, the
    // next drag would start from the old place.
    for (const auto& item : a.newSelection())
        item->setOriginBeforeDragging(fw::Value());
    _dontShrinkViewWhenResizing = _lastDontShrinkViewWhenResizing;
    // Reached with entries only if no drag followed the press.
    for (const auto& item : _itemsToDeselectInMouseUp)
        a.RemoveFromSelection(item.get());
    _itemsToDeselectInMouseUp.clear();
    _currentlyMouseDown = false;
}

void GraphicsView::scrollWheel(fw::Event* e)
{
    if (_inMouseDown_ || !e)
        return;
    // Every scroll event of this platform answers its gesture phase, so every one belongs to a
    // gesture; a wheel without phases is ended by the dispatcher when it goes quiet.
    auto progress = _scrollProgress.lock();
    // One progress serves a whole scroll gesture and is made anew once the last has ended or is
    // gone.
    if (!progress) {
        progress = fw::make<ScrollProgress>();
        _scrollProgress = progress;
        progress->initWithDocument(_document, this);
    }
    progress->scrollWheel(e);
    if (e->modifierFlagsOfEvent() & fw::CommandKeyMask) {
        bool step = true;
        // Asked again rather than using the local reference: the call above may have ended the
        // progress, and then the zoom step is not limited.
        if (ScrollProgress* running = scrollProgress()) {
            step = ScrollProgress::zoomStepAllowed(running->durationYet(), _zoomEventCountInCurrentScrollProgress);
            // Only permitted steps are counted, and the count together with the elapsed time
            // decides on the next one.
            if (step)
                ++_zoomEventCountInCurrentScrollProgress;
        }
        if (step) {
            if (e->scrollingDeltaY() > 0)
                zoomIn();
            else
                zoomOut();
        }
    } else {
        fw::View::scrollWheel(e);
    }
    doScrollWheel(e);
}

// The pointer does not keep the progress alive, so it should not be stored; it is null when none
// is running.
ScrollProgress* GraphicsView::scrollProgress() const
{
    return _scrollProgress.lock().get();
}

void GraphicsView::myScrollProgressWillBegin()
{
    _zoomEventCountInCurrentScrollProgress = 0;
}

void GraphicsView::myScrollProgressDidEnd(AccessorServices*)
{
    _zoomEventCountInCurrentScrollProgress = 0;
    // Dropping the reference makes the next wheel event start a new progress.
    _scrollProgress = fw::WeakRef<ScrollProgress>();
}

// Asks for the live position, not the last event's: mouse (500, 400) and window origin (200, 100)
// give (300, 300). Without a window the last noted location has to do.
fw::Point GraphicsView::pointerLocationInWindow() const
{
    if (fw::Window* w = window()) {
        const fw::Point screen = fw::Event::mouseLocation();
        const fw::Point origin = w->frame().origin;
        return fw::Point(screen.x - origin.x, screen.y - origin.y);
    }
    return _pointerLocationInWindow;
}

// The plain event methods only log, because a gesture needs an accessor, which they do not
// receive.
void GraphicsView::mouseDown(fw::Event*)
{
    fw::logf("%s - call forbidden! '%@'", "-[GraphicsView mouseDown:]", "call 'doMouseDown:accessor:' instead");
}

void GraphicsView::mouseDragged(fw::Event*)
{
    fw::logf("%s - call forbidden! '%@'", "-[GraphicsView mouseDragged:]", "call 'doMouseDragged:accessor:' instead");
}

void GraphicsView::mouseUp(fw::Event*)
{
    fw::logf("%s - call forbidden! '%@'", "-[GraphicsView mouseUp:]", "call 'doMouseUp:accessor:' instead");
}
