/*
 * Turns mouse presses on two overlay controls into calls on a focus controller. On the cross, a
 * press fixes what may move and starts a timer; its ticks read the last cursor position, pick the
 * bar, call the controller and set the arrow strengths used for drawing, and they go on after the
 * release until the arrows are gone. On the toggle, a release inside flips a switch, and the timer
 * runs while that switch and the area's active state are both on. Timer ticks bring no accessor
 * along, so each handler borrows or opens one before its step.
 */
#include "Classes/3D/View/FocusPanelAreas.h"

#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/View/GCAnimator.h"
#include "Classes/3D/View/GCGLView.h"
#include "Classes/Base/TimerUtils.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Log.h"

#include <algorithm>

namespace {
// Registers the tick handler under a string name. A call without arguments passes a null timer,
// which does no harm because handleTimer ignores its parameter and tests the member _timer
// instead.
void setupGCFocusMove(fw::Class& c)
{
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<GCFocusMove*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}
void setupGCFocusAutoRotate(fw::Class& c)
{
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<GCFocusAutoRotate*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}

float capped(float v)
{
    // Opposite arrows get v and -v, so a cursor at 0.4 lights one arrow at 0.4 and leaves the
    // other at 0.
    return std::min(1.0f, std::max(0.0f, v));
}

// Slowly from full strength, ever faster towards the end.
void fade(float& s)
{
    // The guard keeps a faded arrow from dividing by zero. From 1 the strength goes to 0.96,
    // 0.918, 0.875 and so on; near 0.2 the quotient overtakes the strength and the next step lands
    // on exactly 0, after 14 steps in all. _handleTimer needs that exact 0 to stop its timer.
    if (s > 0)
        s = std::max(0.0f, s - 0.04f / s);
}

// The current accessor, else one of our own on the host's document.
template <class F>
void withTimerAccessor(GCGLView* host, F&& f)
{
    if (AccessorDoc* live = GetCurrentAccessor()) {
        f(*live);
        return;
    }
    // This accessor is a local that ends with the function, so f must not keep the reference it is
    // given.
    AccessorDoc own(host->document(), AccessorReason::AdHocRead, true);
    f(own);
}

SharedOverlayImage initFocusArea(GCNavArea* area, const char* picture)
{
    const SharedOverlayImage image = navImage(picture);
    area->initWithTextureId_size(image.texture, fw::Size(image.size[0], image.size[1]));
    return image;
}
}  // namespace

FW_DEFINE_CLASS_WITH(GCFocusMove, GCNavArea, fw::NotArchivable, setupGCFocusMove)
FW_DEFINE_CLASS_WITH(GCFocusAutoRotate, GCNavArea, fw::NotArchivable, setupGCFocusAutoRotate)

// ---------------------------------------------------------------------------
// The move cross

GCFocusMove::GCFocusMove() = default;

GCFocusMove::~GCFocusMove()
{
    // The timer was set up with this object, so one that is still held is invalidated before the
    // members go.
    if (_timer)
        _timer->invalidate();
}

GCFocusMove* GCFocusMove::initWithFocusController(INavPanelFocusController* controller)
{
    initFocusArea(this, "FocusMove");
    // A null controller is replaced by the absent() one, so a reference is created in both cases.
    // Only that reference is kept; fetched() asks it anew at each use and can answer null, which
    // is why callers test the result.
    _focusControllerRef = (controller ? *controller : INavPanelFocusController::absent()).createFetchRef();
    _horizontalTooltipString = navHint("STR_HINTFOCUS_LEFT_RIGHT");
    _verticalTooltipString = navHint("STR_HINTFOCUS_UP_DOWN");
    _zoomTooltipString = navHint("STR_HINTFOCUS_ZOOM");
    return this;
}

int GCFocusMove::barAt(fw::Point local)
{
    // The order decides where bars overlap, and the horizontal bar wins: (40, 44) also lies in the
    // vertical bar but gives 1, and (60, 44) also lies in the zoom bar but gives 1. Away from the
    // crossing, (40, 10) gives 2 and (60, 20) gives 3.
    if (fw::pointInRect(local, kHorizontalBar))
        return 1;
    if (fw::pointInRect(local, kVerticalBar))
        return 2;
    if (fw::pointInRect(local, kZoomBar))
        return 3;
    return 0;
}

bool GCFocusMove::doGetPtInShape(fw::Point p)
{
    // These rectangles are written out separately from the bar constants, so moving a bar means
    // adapting them too.
    return inZone(p, fw::Rect(30, 2, 26, 87)) || inZone(p, fw::Rect(1, 31, 88, 27)) || inZone(p, fw::Rect(56, 14, 23, 63));
}

void GCFocusMove::mouseDown(fw::Point p, AccessorDoc& accessor)
{
    _cursorPos = local(p);
    _mouseIsDown = true;
    _pressSteps = 0;
    if (INavPanelFocusController* c = fetched())
        c->prepareMouseDown(accessor);
    // The kind of movement is fixed at the press, while the bar is looked up again on each tick. A
    // press on the horizontal bar may slide over to the vertical one and then turns up and down,
    // but on the zoom bar it moves nothing, because _slidingZoom stays false.
    const int bar = barAt(_cursorPos);
    if (bar == 1 || bar == 2)
        _slidingMove = true;
    else if (bar == 3)
        _slidingZoom = true;
    mouseDragged(p, accessor);
    // A timer still fading the arrows of an earlier press is reused, so there is one timer at
    // most.
    if (!_timer)
        _setupTimer();
}

void GCFocusMove::mouseDragged(fw::Point p, AccessorDoc&)
{
    // Only the place is recorded. The movement comes from the ticks, so its speed does not depend
    // on how many drag events arrive.
    _cursorPos = local(p);
    setNeedsDisplay();
}

void GCFocusMove::mouseUp(fw::Point p, AccessorDoc& accessor)
{
    _cursorPos = local(p);
    _mouseIsDown = false;
    // Tops a short press up to kClickSteps steps. With the cursor at x = 63 and a release after 3
    // ticks, the ticks have turned by 3 * 0.4 and _act adds 7 * 0.4, which makes 10 * 0.4 in all.
    // The mode is looked up first because no tick may have run yet.
    if ((_slidingMove || _slidingZoom) && _pressSteps < kClickSteps) {
        _slidingModeDidChange();
        _act(float(kClickSteps - _pressSteps), accessor);
    }
    // Comes last, since it clears the flags that _act tests.
    doResign(accessor);
}

void GCFocusMove::_act(float steps, AccessorDoc& accessor)
{
    INavPanelFocusController* controller = _active ? fetched() : nullptr;
    if (!controller)
        return;
    // The centres and half lengths must match those in _handleTimer, or a click would move at
    // another rate than a held press.
    const float cx = float(_cursorPos.x), cy = float(_cursorPos.y);
    if (_slidingMode == 1 && _slidingMove)
        controller->rotateHorizontal(steps * (cx - 45) / 45, accessor);
    else if (_slidingMode == 2 && _slidingMove)
        controller->rotateVertical(steps * (cy - 44) / 44, accessor);
    else if (_slidingMode == 3 && _slidingZoom)
        controller->zoom(steps * (cy - 12 - 30.5f) / 30.5f, accessor);
    setNeedsDisplay();
}

// The timer keeps running so that the arrows can fade out.
void GCFocusMove::doResign(AccessorDoc& accessor)
{
    // With both flags clear there is no slide to end, so a repeated call does not send
    // prepareMouseUp again.
    if (!_slidingMove && !_slidingZoom)
        return;
    if (INavPanelFocusController* c = fetched())
        c->prepareMouseUp(accessor);
    _slidingMove = false;
    _slidingZoom = false;
}

bool GCFocusMove::_slidingModeDidChange()
{
    const int bar = barAt(_cursorPos);
    // Off the bars the last mode stays, so a drag that leaves the cross goes on moving the same
    // way.
    if (bar == 0 || bar == _slidingMode)
        return false;
    _slidingMode = bar;
    return true;
}

// One tick settles the mode, acts on the bar that fits both mode and flag, fades the arrows of the
// others and stops the timer when nothing is left to do. Without a controller the strengths are
// still updated.
void GCFocusMove::_handleTimer(AccessorDoc& accessor)
{
    _slidingModeDidChange();
    const float cx = float(_cursorPos.x), cy = float(_cursorPos.y);
    INavPanelFocusController* controller = _active ? fetched() : nullptr;
    // Repeats the conditions of the three branches below, so a tick over a bar that does not fit
    // the press is not counted towards a full click.
    if (((_slidingMode == 1 || _slidingMode == 2) && _slidingMove) || (_slidingMode == 3 && _slidingZoom))
        ++_pressSteps;
    if (_slidingMode == 1 && _slidingMove) {
        // Runs from -1 at the left end to 1 at the right end: x = 63 gives 18 / 45 = 0.4. The
        // cursor may leave the bar, so at x = 135 the controller gets 2 while the arrow stays at
        // 1.
        const float u = (cx - 45) / 45;  // half the horizontal bar's width
        _highlightedPart = u < 0 ? 4 : (u > 0 ? 8 : 0);
        _intensity.left = capped(-u);
        _intensity.right = capped(u);
        if (controller)
            controller->rotateHorizontal(u, accessor);
        setNeedsDisplay();
    } else {
        fade(_intensity.left);
        fade(_intensity.right);
    }
    if (_slidingMode == 2 && _slidingMove) {
        // Here y grows upwards: y = 66 gives 22 / 44 = 0.5 and lights the up arrow.
        const float v = (cy - 44) / 44;  // half the vertical bar's height
        _highlightedPart = (v > 0 ? 1 : 0) | (v < 0 ? 2 : 0);
        _intensity.up = capped(v);
        _intensity.down = capped(-v);
        if (controller)
            controller->rotateVertical(v, accessor);
        setNeedsDisplay();
    } else {
        fade(_intensity.up);
        fade(_intensity.down);
    }
    if (_slidingMode == 3 && _slidingZoom) {
        // The bar spans y 12 to 73 with its middle at 42.5, so y = 73 gives 1 and y = 27.25 gives
        // -0.5, which lights the zoom-out arrow.
        const float z = (cy - 12 - 30.5f) / 30.5f;  // the zoom bar's bottom and half height
        _highlightedPart = (z > 0 ? 16 : 0) | (z < 0 ? 32 : 0);
        _intensity.zoomIn = capped(z);
        _intensity.zoomOut = capped(-z);
        if (controller)
            controller->zoom(z, accessor);
        setNeedsDisplay();
    } else {
        fade(_intensity.zoomIn);
        fade(_intensity.zoomOut);
    }
    const InspDirectionIntensity& i = _intensity;
    // Stopping earlier would leave an arrow half faded on screen. A press held at the exact middle
    // has no strength but keeps its flag, so its timer goes on.
    if (!_slidingMove && !_slidingZoom && i.up == 0 && i.down == 0 && i.left == 0 && i.right == 0 && i.zoomIn == 0 &&
        i.zoomOut == 0)
        _releaseTimer();
    setNeedsDisplay();
}

void GCFocusMove::handleTimer(fw::Timer*)
{
    if (!_timer || !_glView)
        return;
    // The step may release the timer and calls out to the controller; this reference holds the
    // object until the step has returned.
    fw::Ref<GCFocusMove> keep(this);
    withTimerAccessor(_glView, [&](AccessorDoc& a) { _handleTimer(a); });
}

void GCFocusMove::_setupTimer()
{
    _timer = TimerUtils::retainedTimerWithInterval(25, this, QStringLiteral("FocusMove"));
}

void GCFocusMove::_releaseTimer()
{
    if (_timer)
        TimerUtils::releaseTimer(&_timer, QStringLiteral("FocusMove"));
}

void GCFocusMove::unprepare()
{
    fw::Ref<GCFocusMove> keep(this);
    _releaseTimer();
    GCNavArea::unprepare();
}

void GCFocusMove::doDraw(RenderContext& context)
{
    const float fraction = _fraction;
    // doDrawNavAreaImages multiplies by _fraction, so dimming it here dims the arrows. The old
    // value must come back, or an inactive area would sink from 0.25 to 0.0625 on the next draw.
    _fraction *= _active ? 1.0f : 0.25f;
    GCNavArea::doDraw(context);
    _fraction = fraction;
}

void GCFocusMove::doDrawNavAreaImages(RenderContext& context)
{
    if (!_active)
        return;
    const SharedOverlayImage image = navImage("FocusMove_Highlight");
    const std::pair<float, fw::Rect> arrows[6] = {
        {_intensity.up, fw::Rect(32, 68, 21, 20)},     {_intensity.down, fw::Rect(32, 7, 21, 20)},
        {_intensity.left, fw::Rect(5, 34, 20, 20)},    {_intensity.right, fw::Rect(63, 34, 20, 20)},
        {_intensity.zoomIn, fw::Rect(55, 56, 22, 22)}, {_intensity.zoomOut, fw::Rect(55, 12, 22, 20)}};
    for (const auto& [strength, part] : arrows)
        if (strength > 0)
            drawSubRect(context, image, part, strength * _fraction);
}

void GCFocusMove::doConstructTooltips()
{
    if (!tooltipHostOrLog("-[GCFocusMove doConstructTooltips]"))
        return;
    addTooltip(kHorizontalBar, _horizontalTooltipString, _horizontalTooltipTag);
    // The vertical and the zoom bar outside the horizontal one, below and above it.
    const auto halves = [](const fw::Rect& bar) {
        // Assumes a bar taller than the horizontal one and centred on it. For the vertical bar h
        // is (88 - 25) / 2 = 31.5, which gives strips from y 0 to 31.5 and from 56.5 to 88.
        const double h = (bar.size.height - kHorizontalBar.size.height) / 2;
        return std::pair<fw::Rect, fw::Rect>{fw::Rect(bar.origin.x, bar.origin.y, bar.size.width, h),
                                             fw::Rect(bar.origin.x, bar.origin.y + h + kHorizontalBar.size.height,
                                                      bar.size.width, h)};
    };
    const auto [v1, v2] = halves(kVerticalBar);
    addTooltip(v1, _verticalTooltipString, _verticalTooltipTag1);
    addTooltip(v2, _verticalTooltipString, _verticalTooltipTag2);
    const auto [z1, z2] = halves(kZoomBar);
    addTooltip(z1, _zoomTooltipString, _zoomTooltipTag1);
    addTooltip(z2, _zoomTooltipString, _zoomTooltipTag2);
}

void GCFocusMove::doDestructTooltips()
{
    if (!tooltipHostOrLog("-[GCFocusMove doDestructTooltips]"))
        return;
    // Mirrors doConstructTooltips tag for tag; a strip added there needs its removal here.
    removeTooltip(_horizontalTooltipTag);
    removeTooltip(_verticalTooltipTag1);
    removeTooltip(_verticalTooltipTag2);
    removeTooltip(_zoomTooltipTag1);
    removeTooltip(_zoomTooltipTag2);
}

// ---------------------------------------------------------------------------
// Auto-rotation

GCFocusAutoRotate::GCFocusAutoRotate() = default;

GCFocusAutoRotate::~GCFocusAutoRotate()
{
    if (_timer)
        _timer->invalidate();
}

GCFocusAutoRotate* GCFocusAutoRotate::initWithFocusController(INavPanelFocusController* controller)
{
    initFocusArea(this, "FocusAutoRotate");
    _focusControllerRef = (controller ? *controller : INavPanelFocusController::absent()).createFetchRef();
    _tooltipString = navHint("STR_HINTFOCUS_AUTO_ROTATE");
    return this;
}

bool GCFocusAutoRotate::doGetPtInShape(fw::Point p)
{
    return withinRadius(p, 14.5, 17, 13);
}

void GCFocusAutoRotate::mouseDown(fw::Point p, AccessorDoc& accessor)
{
    if (INavPanelFocusController* c = fetched())
        c->prepareMouseDown(accessor);
    _sliding = true;
    // Unlike in the cross, the point is compared with _bounds without going through local().
    _inside = fw::pointInRect(p, _bounds);
    setNeedsDisplay();
}

void GCFocusAutoRotate::mouseDragged(fw::Point p, AccessorDoc&)
{
    _inside = fw::pointInRect(p, _bounds);
    setNeedsDisplay();
}

void GCFocusAutoRotate::mouseUp(fw::Point p, AccessorDoc& accessor)
{
    if (INavPanelFocusController* c = fetched())
        c->prepareMouseUp(accessor);
    _sliding = false;
    // Sliding off before letting go cancels the click. A rotation already under way runs on during
    // the press, because pressing does not touch the timer.
    if (fw::pointInRect(p, _bounds)) {
        _autoRotateActive = !_autoRotateActive;
        _tryToSetupOrReleaseTimer();
    }
    setNeedsDisplay();
}

void GCFocusAutoRotate::_tryToSetupOrReleaseTimer()
{
    if (_active && _autoRotateActive) {
        // A running timer is left alone, so the time of its last tick stays valid; -1.0 marks that
        // there is none yet.
        if (!_timer) {
            _timeInterval = -1.0;
            _timer = TimerUtils::retainedTimerWithInterval(30, this, QStringLiteral("FocusAutoRotate"));
        }
    } else {
        _tryToReleaseTimer();
    }
}

void GCFocusAutoRotate::_tryToReleaseTimer()
{
    if (!_timer)
        return;
    _timeInterval = -1.0;
    TimerUtils::releaseTimer(&_timer, QStringLiteral("FocusAutoRotate"));
}

void GCFocusAutoRotate::setActive(bool active)
{
    GCNavArea::setActive(active);
    // Follows the base call because it reads _active. The switch itself is kept, so the rotation
    // resumes when the area becomes active again.
    _tryToSetupOrReleaseTimer();
}

void GCFocusAutoRotate::unprepare()
{
    fw::Ref<GCFocusAutoRotate> keep(this);
    GCNavArea::unprepare();
    // With the switch cleared as well, a later setActive(true) does not start the rotation by
    // itself.
    _active = false;
    _autoRotateActive = false;
    _tryToReleaseTimer();
}

void GCFocusAutoRotate::handleTimer(fw::Timer*)
{
    if (!_timer || !_glView)
        return;
    if (!(_active && _autoRotateActive)) {
        fw::logf("%s - %@", "-[GCFocusAutoRotate handleTimer:]", "!(_active && _autoRotateActive)");
        return;
    }
    if (!_glView->superview())
        return;
    fw::Ref<GCFocusAutoRotate> keep(this);
    withTimerAccessor(_glView, [&](AccessorDoc& a) { _handleTimer(a); });
}

void GCFocusAutoRotate::_handleTimer(AccessorDoc& accessor)
{
    // Despite its name, _timeInterval holds the time of the last tick.
    const double previous = _timeInterval;
    const double now = GCAnimator::now();
    _timeInterval = now;
    // -0.7 per thirtieth of a second that actually passed, so a late tick catches up.
    const float step = previous == -1.0 ? -0.7f : float(now - previous) * 30.0f * -0.7f;
    if (INavPanelFocusController* c = fetched())
        c->rotateHorizontal(step * c->getAutorotateSpeedFactor(), accessor);
    setNeedsDisplay();
}

bool GCFocusAutoRotate::showsHighlight() const
{
    // While the mouse is held only _inside counts: an area that is switched on loses its highlight
    // when dragged outside, and one that is off gains it while held inside.
    return _active && ((_autoRotateActive && !_sliding) || (_sliding && _inside));
}

void GCFocusAutoRotate::doDraw(RenderContext& context)
{
    const float fraction = _fraction;
    _fraction *= _active ? 1.0f : 0.25f;
    doDrawNavAreaImages(context);
    _fraction = fraction;
}

void GCFocusAutoRotate::doDrawNavAreaImages(RenderContext& context)
{
    const SharedOverlayImage image = showsHighlight() ? navImage("FocusAutoRotate_Highlight") : navImage("FocusAutoRotate");
    context.PushAlphaWhiteMaterial(_fraction);
    drawPicture(context, image.texture, _bounds.origin, fw::Size(image.size[0], image.size[1]));
}

void GCFocusAutoRotate::doConstructTooltips()
{
    if (tooltipHostOrLog("-[GCFocusAutoRotate doConstructTooltips]"))
        addTooltip(fw::Rect(fw::Point(), _bounds.size), _tooltipString, _tooltipTag);
}

void GCFocusAutoRotate::doDestructTooltips()
{
    if (tooltipHostOrLog("-[GCFocusAutoRotate doDestructTooltips]"))
        removeTooltip(_tooltipTag);
}
