/*
 * Turns pointer events outside the visible rectangle into a target rectangle and lets a timer move
 * the view there in small steps. A new event replaces the target, and the timer lives only as long
 * as there is one to reach. Each tick checks the target and asks the current tool, scrolls through
 * _move, then has _perform replay the last event so the tool sees the shifted plan. The elapsed
 * time between ticks, not their number, sets the distance covered.
 */
#include "Classes/FloorPlan/AutoscrollManager.h"

#include "Classes/Base/TimerUtils.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Value.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/ScrollView.h"

#include <cmath>

// The timer performs its tick by name.
static void setupAutoscrollManager(fw::Class& c)
{
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<AutoscrollManager*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(AutoscrollManager, Manager, fw::NotArchivable, setupAutoscrollManager)

namespace {
constexpr int kAutoscrollRate = 15;
// At 15 ticks a second this makes 60 view units a second.
constexpr double kAutoscrollStep = 4;  // view units per tick on time
const QString kAutoscrollTimerName = QStringLiteral("AutoscrollManager");

double autoscrollSystemClock()
{
    return fw::Date::now().secondsSinceReferenceDate;
}
double (*gAutoscrollClock)() = autoscrollSystemClock;
}  // namespace

void AutoscrollManager::setClockForTesting(double (*clock)())
{
    // A null clock puts the system clock back.
    gAutoscrollClock = clock ? clock : autoscrollSystemClock;
}

AutoscrollManager::~AutoscrollManager()
{
    if (_timer) {
        fw::logf("%s - %@ != NULL", "-[AutoscrollManager dealloc]", "_timer");
        _timer->invalidate();
    }
}

void AutoscrollManager::documentWillClose(AccessorDoc&)
{
    if (_timer)
        _shutdownTimer();
}

fw::Rect AutoscrollManager::_curRect() const
{
    fw::ScrollView* s = _floorView ? _floorView->enclosingScrollView() : nullptr;
    if (!s || !s->contentView())
        return fw::Rect();
    return _floorView->clipViewBounds();
}

// Shifts the visible rectangle by just enough to bring the pointer onto its edge, keeping the
// size. With x running from 0 to 800, a pointer at 830 gives an origin of 30, and one at -20 gives
// -20. A pointer inside or exactly on the edge in both directions gives no target.
std::optional<fw::Rect> AutoscrollManager::_findNewTarget(const GVEvent& e) const
{
    if (!_floorView)
        return std::nullopt;
    const fw::Point p = _floorView->convertPointFromView(e.locationInWindow, nullptr);
    fw::Rect v = _curRect();
    bool moved = false;
    if (p.x < v.origin.x) {
        v.origin.x = p.x;
        moved = true;
    } else if (p.x > v.origin.x + v.size.width) {
        v.origin.x = p.x - v.size.width;
        moved = true;
    }
    if (p.y < v.origin.y) {
        v.origin.y = p.y;
        moved = true;
    } else if (p.y > v.origin.y + v.size.height) {
        v.origin.y = p.y - v.size.height;
        moved = true;
    }
    if (!moved)
        return std::nullopt;
    return v;
}

void AutoscrollManager::resetAutoscrollTargetWithEvent(const GVEvent& e)
{
    _targetRect.reset();
    _gvEventTemplate.reset();
    _targetRect = _findNewTarget(e);
    _gvEventTemplate = e;
    _currentLocalCor = e.localCor;
    // A pointer back inside the visible area ends a running scroll here, without waiting for the
    // next tick.
    if (!_targetRect || *_targetRect == _curRect()) {
        if (_timer)
            _shutdownTimer();
        _targetRect.reset();
        return;
    }
    // A timer already running is kept, and so is its time of the last tick; further events only
    // change where it is heading.
    if (!_timer) {
        _timeInterval = gAutoscrollClock();
        _timer = TimerUtils::retainedTimerWithInterval(kAutoscrollRate, this, kAutoscrollTimerName);
    }
}

void AutoscrollManager::_shutdownTimer()
{
    TimerUtils::releaseTimer(&_timer, kAutoscrollTimerName);
    _targetRect.reset();
}

// A pressed button selects the tool's rule for drags, otherwise its rule for moves counts. The
// point passed is the one from the last event given to resetAutoscrollTargetWithEvent.
bool AutoscrollManager::_autoscrollIsWanted()
{
    ToolManager* tools = _floorView ? _floorView->toolManager() : nullptr;
    if (!tools)
        return false;
    return _floorView->inMouseDown_() ? tools->doAutoscrollByMouseDragged(_currentLocalCor)
                                      : tools->doAutoscrollByMouseMoved(_currentLocalCor);
}

void AutoscrollManager::handleTimer(fw::Timer*)
{
    // Tested on every tick, since the view may have arrived or the tool may have changed its
    // answer since the last one.
    if (!_targetRect || *_targetRect == _curRect() || !_autoscrollIsWanted()) {
        if (_timer)
            _shutdownTimer();
        return;
    }
    const double now = gAutoscrollClock();
    // The elapsed time counted in ticks. A tick on time, after 1/15 s, gives 1 and a step of 4
    // units; one that comes after 0.2 s gives 3 and a step of 12, so late ticks do not slow the
    // scroll. _timeInterval holds the time of the previous tick, not a duration.
    const double factor = (now - _timeInterval) * kAutoscrollRate;
    _timeInterval = now;
    _perform(_move(factor));
}

fw::Point AutoscrollManager::_move(double stepFactor)
{
    const fw::Rect v = _curRect();
    const double step = kAutoscrollStep * stepFactor;
    const double dx = _targetRect->origin.x - v.origin.x;
    const double dy = _targetRect->origin.y - v.origin.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    fw::Point movement(dx, dy);
    // Shortens the way to one step while keeping its direction: for dx 30, dy 40 and a step of 4,
    // the length is 50 and the movement (2.4, 3.2). A remainder no longer than the step is taken
    // whole, so the view lands on the target instead of passing it.
    if (length > step && length > 0)
        movement = fw::Point(dx / length * step, dy / length * step);
    fw::ScrollView* s = _floorView->enclosingScrollView();
    fw::ClipView* clip = s ? s->contentView() : nullptr;
    if (!clip)
        return fw::Point();
    const fw::Point origin(v.origin.x + movement.x, v.origin.y + movement.y);
    // The origin is in floor-view coordinates, but the clip view scrolls in its own. The scroll
    // view is told afterwards so that its scrollers follow.
    clip->scrollToPoint(clip->convertPointFromView(origin, _floorView));
    s->reflectScrolledClipView(clip);
    return movement;
}

void AutoscrollManager::_perform(fw::Point m)
{
    if (!_gvEventTemplate) {
        fw::logf("%s - %@ == NULL", "-[AutoscrollManager perform:]", "_gvEventTemplate");
        return;
    }
    Floor* floor = _floorView ? _floorView->selectedFloor() : nullptr;
    if (!floor)
        return;
    AccessorFloor a(floor, AccessorReason::MouseDragged, true);
    // A copy, so the stored event stays as it arrived and the shifts of successive ticks do not
    // add up in it.
    GVEvent e = *_gvEventTemplate;
    // View units move the window point; the plan point moves by the same in plan units.
    const fw::Point w = _floorView->convertPointToView(
        fw::Point(_floorView->convertPointFromView(e.locationInWindow, nullptr).x + m.x,
                  _floorView->convertPointFromView(e.locationInWindow, nullptr).y + m.y),
        nullptr);
    e.locationInWindow = w;
    e.localCor = _floorView->localCor(w);
    if (_floorView->inMouseDown_())
        _floorView->doMouseDragged(e, a);
    else
        _floorView->doForwardMouseMovedInWindow(e, a, true);
}
