/*
 * Moves heights over time: a glide interpolates between two values, and the animator steps its
 * running glides from one shared timer. Each tick goes from handleTimer through tick and proceed
 * to _put, which writes either a single height through the ConnectInfo or a whole plane through
 * its PlaneAnimationDesc. The timer is created with the first glide and released once the list is
 * empty. For a height glide, editDidBeginForKey comes before the first write and editDidEndForKey
 * after the last, so a glide should leave the list through one of the finish methods.
 */
#include "Classes/Panels/HeightEditor/SCAnimator.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/TimerUtils.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Panels/HeightEditor/SCConnectInfos.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

#include <chrono>
#include <cmath>

FW_DEFINE_CLASS(CInfoAnimation, fw::Object, fw::NotArchivable)

static void setupCInfoAnimator(fw::Class& c)
{
    // Makes handleTimer callable by name; a call without arguments passes a null timer, which is
    // fine because handleTimer ignores its parameter.
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<CInfoAnimator*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(CInfoAnimator, fw::Object, fw::NotArchivable, setupCInfoAnimator)

// ---------------------------------------------------------------------------
// PlaneAnimationDesc

namespace {
// Three points that are not on one line fix a plane completely. Height is linear in x and y, so
// blending the heights at these three points blends the plane everywhere; moving the points onto
// one line would leave the plane undefined.
const fw::Point kPlaneGlidePoints[3] = {{0, 0}, {1, 0}, {0, 1}};
}

PlaneAnimationDesc::PlaneAnimationDesc(PlaneDesc* plane, float targetHeight) : _planeDesc(plane)
{
    _readStart();
    // Equal heights at all three points describe a horizontal plane.
    _end[0] = _end[1] = _end[2] = targetHeight;
}

PlaneAnimationDesc::PlaneAnimationDesc(PlaneDesc* plane, const PlaneDesc* target) : _planeDesc(plane)
{
    _readStart();
    // Without a target plane the end equals the start, so the glide runs its time but leaves the
    // plane where it is.
    for (int i = 0; i < 3; ++i)
        _end[i] = target ? PlaneHeightAt(target->plane(), kPlaneGlidePoints[i].x, kPlaneGlidePoints[i].y) : _start[i];
}

void PlaneAnimationDesc::_readStart()
{
    for (int i = 0; i < 3; ++i)
        _start[i] = _planeDesc ? PlaneHeightAt(_planeDesc->plane(), kPlaneGlidePoints[i].x, kPlaneGlidePoints[i].y) : 0;
}

// Blends from the heights stored at construction, not from the plane's present state, so steps
// don't accumulate rounding and progress 0 restores the start. With start heights 100, 200, 100, a
// flat end of 300 and p = 0.25, the points get 150, 225 and 150.
void PlaneAnimationDesc::setProgress(float p)
{
    if (!_planeDesc)
        return;
    float h[3];
    for (int i = 0; i < 3; ++i)
        h[i] = (1 - p) * _start[i] + p * _end[i];
    _planeDesc->updateWithPt1(kPlaneGlidePoints[0], h[0], kPlaneGlidePoints[1], h[1], kPlaneGlidePoints[2], h[2]);
}

// ---------------------------------------------------------------------------
// CInfoAnimation

void CInfoAnimation::initWithTarget(ConnectInfo* target, float from, float to, double now)
{
    _target = fw::Ref<ConnectInfo>(target);
    _fromValue = from, _toValue = to;
    _fromTime = now, _toTime = now + Duration;
}

// Here from and to are progress, not heights: finishing at the source puts 0 (the start plane),
// finishing at the target puts 1.
void CInfoAnimation::initWithPlane(CCInfo* target, std::shared_ptr<PlaneAnimationDesc> plane, double now)
{
    initWithTarget(target, 0, 1, now);
    _plane = std::move(plane);
}

void CInfoAnimation::resetWithTarget(ConnectInfo* target, float from, float to)
{
    _target = fw::Ref<ConnectInfo>(target);
    _fromValue = from, _toValue = to;
}

void CInfoAnimation::_put(float value, AccessorDoc& accessor)
{
    if (!_target)
        return;
    // The meaning of value depends on the kind of glide: without a plane it is a height for the
    // target, with one it is the progress from 0 to 1.
    if (!_plane) {
        if (_target->height(accessor) != value)
            _target->setHeight(value, accessor);
        return;
    }
    // The plane is changed directly, without ConnectInfo::setHeight, so the screen update bracket
    // and the text field refresh that setHeight would give have to be done here.
    SCEditorController* c = _target->controller();
    if (c)
        c->beginUpdateScreen(GLPanelController::UpdateVertices);
    _plane->setProgress(value);
    if (c)
        c->endUpdateScreen(accessor, false);
    _target->triggerTextFieldUpdate_IncludingDependencies(accessor);
}

bool CInfoAnimation::proceed(double now, AccessorDoc& accessor)
{
    // The last step puts _toValue itself instead of an interpolated value, so a late tick can't
    // overshoot. Before that, a glide from 100 to 200 that is 0.05 s old has t = 0.25 and puts
    // 125.
    if (now >= _toTime) {
        finishMoveToTarget(accessor);
        return true;
    }
    const double t = (now - _fromTime) / (_toTime - _fromTime);
    _put(float(_fromValue + t * (_toValue - _fromValue)), accessor);
    return false;
}

void CInfoAnimation::finishDontMove(AccessorDoc& accessor)
{
    if (_target && !_plane)  // a plane's glide began no edit
        _target->editDidEndForKey(_target->key(), accessor);
}

void CInfoAnimation::finishMoveToSource(AccessorDoc& accessor)
{
    _put(_fromValue, accessor);
    finishDontMove(accessor);
}

void CInfoAnimation::finishMoveToTarget(AccessorDoc& accessor)
{
    _put(_toValue, accessor);
    finishDontMove(accessor);
}

// ---------------------------------------------------------------------------
// CInfoAnimator

CInfoAnimator::~CInfoAnimator()
{
    // Glides still listed here are dropped without a last height or an edit end, as both need an
    // accessor the destructor doesn't have. Hence one of the shutDownAnimator methods has to run
    // first.
    if (!_didShutDownAnimator && !_animations.empty())
        fw::logf("%s - %@", "-[CInfoAnimator dealloc]", "!_didShutDownAnimator");
    _animations.clear();
    if (_timer)
        TimerUtils::releaseTimer(&_timer, className());
}

void CInfoAnimator::initWithDocument(IModelDocument* document) { _document = document; }

double CInfoAnimator::_now() const
{
    if (_clock)
        return _clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Compares by identity. The returned pointer is borrowed from the list and holds only while the
// glide stays in it.
CInfoAnimation* CInfoAnimator::_animationForTarget(ConnectInfo* target) const
{
    for (const auto& a : _animations)
        if (a->target() == target)
            return a.get();
    return nullptr;
}

void CInfoAnimator::startAnimation(ConnectInfo* target, float from, float to, AccessorDoc& accessor)
{
    if (_didShutDownAnimator)
        fw::logf("%s - %@", "-[CInfoAnimator startAnimationForTarget:forKey:fromValue:toValue:accessor:]",
                 "_didShutDownAnimator");
    if (!target)
        return;
    // The edit begins before any height is written, so the undo step is prepared while the target
    // still has its old height.
    target->editDidBeginForKey(target->key(), accessor);
    if (CInfoAnimation* running = _animationForTarget(target)) {
        running->resetWithTarget(target, from, to);
        return;
    }
    auto a = fw::make<CInfoAnimation>();
    a->initWithTarget(target, from, to, _now());
    _animations.push_back(a);
    if (!_timer)
        _timer = TimerUtils::retainedTimerWithInterval(TimerRate, this, className());
}

void CInfoAnimator::startPlaneAnimation(CCInfo* target, std::shared_ptr<PlaneAnimationDesc> plane, AccessorDoc& accessor)
{
    if (_didShutDownAnimator)
        fw::logf("%s - %@", "-[CInfoAnimator startAnimationForTarget:forKey:fromValue:toValue:accessor:]",
                 "_didShutDownAnimator");
    if (!target || !plane)
        return;
    // A plane glide replaces a running glide of the same target instead of redirecting it, since
    // the two kinds interpret their values differently.
    stopAnimatorDontMove(target, accessor);
    auto a = fw::make<CInfoAnimation>();
    a->initWithPlane(target, std::move(plane), _now());
    _animations.push_back(a);
    if (!_timer)
        _timer = TimerUtils::retainedTimerWithInterval(TimerRate, this, className());
}

void CInfoAnimator::stopAnimatorDontMove(ConnectInfo* target, AccessorDoc& accessor)
{
    // Glides are taken out of the list first and finished afterwards: finishing notifies
    // observers, and code reached from there must not meet the list in the middle of erase_if.
    std::vector<fw::Ref<CInfoAnimation>> ended;
    std::erase_if(_animations, [&](const fw::Ref<CInfoAnimation>& a) {
        if (a->target() != target)
            return false;
        ended.push_back(a);
        return true;
    });
    for (const auto& a : ended)
        a->finishDontMove(accessor);
    _releaseTimerIfIdle();
}

void CInfoAnimator::finishAll(bool toTarget, AccessorDoc& accessor)
{
    // The list is emptied before the first glide is finished, so calls made from observers see no
    // running glides. A glide started meanwhile lands in the fresh list and keeps the timer alive.
    const std::vector<fw::Ref<CInfoAnimation>> all = std::move(_animations);
    _animations.clear();
    for (const auto& a : all)
        toTarget ? a->finishMoveToTarget(accessor) : a->finishMoveToSource(accessor);
    _releaseTimerIfIdle();
}

void CInfoAnimator::shutDownAnimatorMoveToTarget(AccessorDoc& accessor)
{
    // The flag is set only after the glides are finished; from then on tick does nothing.
    finishAll(true, accessor);
    _didShutDownAnimator = true;
}

void CInfoAnimator::shutDownAnimatorMoveToSource(AccessorDoc& accessor)
{
    finishAll(false, accessor);
    _didShutDownAnimator = true;
}

void CInfoAnimator::setImmediately(ConnectInfo* target, float to, AccessorDoc& accessor)
{
    if (_didShutDownAnimator)
        fw::logf("%s - %@", "-[CInfoAnimator setImmediatelyForTarget:forKey:fromValue:toValue:accessor:]",
                 "_didShutDownAnimator");
    if (!target) {
        fw::logf("%s - %@ == NULL", "-[CInfoAnimator setImmediatelyForTarget:forKey:fromValue:toValue:accessor:]",
                 "pTarget");
        return;
    }
    target->setHeight(to, accessor);
}

void CInfoAnimator::tick(AccessorDoc& accessor)
{
    if (_didShutDownAnimator)
        return;
    const double now = _now();
    // Stepping a glide calls observers, which could drop the last other reference to the animator;
    // this one keeps it alive until the method is done.
    fw::Ref<CInfoAnimator> keep(this);
    for (size_t i = _animations.size(); i-- > 0;) {
        // Callbacks may also shorten the list during the loop, so the index is checked again. For
        // the same reason the ended glide is erased by identity, not by index, and a holds a
        // reference while it runs.
        if (i >= _animations.size())
            continue;
        fw::Ref<CInfoAnimation> a = _animations[i];
        if (a->proceed(now, accessor))
            std::erase(_animations, a);
    }
    _releaseTimerIfIdle();
}

void CInfoAnimator::handleTimer(fw::Timer*)
{
    // Ignores a call that arrives after the timer was released.
    if (!_timer)
        return;
    // If an accessor is already current, the step joins it; a new one on the document is opened
    // only when there is none.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        tick(*live);
        return;
    }
    AccessorDoc own(_document, 36, true);
    tick(own);
}

void CInfoAnimator::_releaseTimerIfIdle()
{
    if (_animations.empty() && _timer)
        TimerUtils::releaseTimer(&_timer, className());
}
