/*
 * Runs timed float animations and delivers their values to target objects. A start method builds
 * an animation and hands it to addAnimation, which drops a running one for the same target and
 * action name and makes sure the timer exists. Each tick reads the clock once and passes that time
 * to the animations, which compute a value and send it through their action. A finished animation
 * is removed, and removing the last one releases the timer.
 */
#include "Classes/3D/View/GCAnimator.h"

#include "Classes/3D/View/CameraClock.h"
#include "Classes/Base/TimerUtils.h"
#include "Platform/Core/Log.h"

#include <algorithm>

namespace {
void setupGCAnimator(fw::Class& c)
{
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<GCAnimator*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}
}  // namespace

FW_DEFINE_CLASS(GCAnimation, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(GCLinearAnimation, GCAnimation, fw::NotArchivable)
FW_DEFINE_CLASS(GCHighlightAnimation, GCAnimation, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(GCAnimator, fw::Object, fw::NotArchivable, setupGCAnimator)

double GCAnimator::now()
{
    return CameraClock::now();
}

GCAnimation* GCAnimation::init()
{
    // An animation made this way has no target or action, so sendValue does nothing for it.
    fw::logf("%s - invalid initializer! ('%@')", "-[GCAnimation init]", className());
    return this;
}

GCAnimation* GCAnimation::initWithTarget_action_duration(fw::Object* target, GCAnimationAction action, double duration)
{
    _target = fw::Ref<fw::Object>(target);
    _action = action;
    // Time runs from here and not from addAnimation, so an animation added late begins partway.
    // The reference above keeps the target alive as long as the animation exists.
    _fromTime = GCAnimator::now();
    _toTime = _fromTime + duration;
    return this;
}

bool GCAnimation::proceeed(double)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[GCAnimation proceeed:]", className());
    // Answering true makes handleTimer drop the animation after one tick instead of calling it
    // again and again.
    return true;
}

void GCAnimation::sendValue(float value)
{
    if (_target && _action.perform)
        _action.perform(_target.get(), value);
}

float GCAnimation::parameterAt(double now) const
{
    // Subtracts in double precision before narrowing, so a large clock value does not swallow
    // small steps. Callers first rule out now >= toTime(), which also keeps a zero duration from
    // dividing by zero. From 10 to 10.5, the time 10.125 gives 0.25.
    return float((now - _fromTime) / (_toTime - _fromTime));
}

GCLinearAnimation* GCLinearAnimation::initWithTarget_action_from_to_duration(fw::Object* target, GCAnimationAction action,
                                                                             float from, float to, double duration)
{
    initWithTarget_action_duration(target, action, duration);
    _fromValue = from;
    _toValue = to;
    return this;
}

bool GCLinearAnimation::proceeed(double now)
{
    if (now >= toTime()) {
        // A late tick sends the exact end value instead of overshooting it.
        sendValue(_toValue);
        return true;
    }
    sendValue(_fromValue + parameterAt(now) * (_toValue - _fromValue));
    return false;
}

GCHighlightAnimation* GCHighlightAnimation::initWithTarget_action_from_overCentralPeak_to_duration(
    fw::Object* target, GCAnimationAction action, float from, float peak, float to, double duration)
{
    initWithTarget_action_duration(target, action, duration);
    _fromValue = from;
    _centralPeak = peak;
    _toValue = to;
    return this;
}

// Each half runs over its own part of the way, so the flash reaches the peak at the middle
// (a parameter of t instead of 2t would stop halfway and touch the peak only at one instant).
float GCHighlightAnimation::valueAt(float t, float from, float peak, float to)
{
    // With from 0, peak 1 and to 0.5, t = 0.25 gives 0.5 and t = 0.75 gives 1 + 0.5 * -0.5 = 0.75.
    if (t < 0.5f)
        return from + 2.0f * t * (peak - from);
    if (t > 0.5f)
        return peak + (2.0f * t - 1.0f) * (to - peak);
    return peak;
}

bool GCHighlightAnimation::proceeed(double now)
{
    if (now >= toTime()) {
        sendValue(_toValue);
        return true;
    }
    sendValue(valueAt(parameterAt(now), _fromValue, _centralPeak, _toValue));
    return false;
}

GCAnimator::GCAnimator() = default;

GCAnimator::~GCAnimator() = default;

void GCAnimator::startLinearAnimation(fw::Object* target, GCAnimationAction action, float from, float to, double duration)
{
    auto animation = fw::make<GCLinearAnimation>();
    animation->initWithTarget_action_from_to_duration(target, action, from, to, duration);
    addAnimation(animation.get());
}

void GCAnimator::startHighlightAnimation(fw::Object* target, GCAnimationAction action, float from, float peak, float to,
                                         double duration)
{
    auto animation = fw::make<GCHighlightAnimation>();
    animation->initWithTarget_action_from_overCentralPeak_to_duration(target, action, from, peak, to, duration);
    addAnimation(animation.get());
}

void GCAnimator::addAnimation(GCAnimation* animation)
{
    if (!animation)
        return;
    // Taken before the removal, which could otherwise drop the last reference if this same
    // animation is already in the list. The replaced animation stops where it is and does not send
    // its end value.
    fw::Ref<GCAnimation> keep(animation);
    removeAnimationsOfTarget_actionName(animation->target(), animation->actionName());
    _animations.push_back(keep);
    if (!_timer)
        _timer = TimerUtils::retainedTimerWithInterval(30, this, className());
}

void GCAnimator::_removeAnimation(GCAnimation* animation)
{
    // Found by identity, and one that is no longer listed is ignored, so handleTimer may call this
    // even if the step itself already removed the animation.
    const auto it = std::find_if(_animations.begin(), _animations.end(), [&](const auto& a) { return a.get() == animation; });
    if (it == _animations.end())
        return;
    _animations.erase(it);
    if (_animations.empty() && _timer)
        TimerUtils::releaseTimer(&_timer, className());
}

void GCAnimator::targetWillBeDeleted(fw::Object* target)
{
    // Loops over a copy, because _removeAnimation erases from _animations and would invalidate the
    // iteration.
    for (const fw::Ref<GCAnimation>& a : std::vector<fw::Ref<GCAnimation>>(_animations))
        if (a->target() == target)
            _removeAnimation(a.get());
}

void GCAnimator::removeAnimationsOfTarget_actionName(fw::Object* target, const QString& actionName)
{
    // Actions are compared by name and not by function, so two different functions under one name
    // replace each other on the same target.
    for (const fw::Ref<GCAnimation>& a : std::vector<fw::Ref<GCAnimation>>(_animations))
        if (a->target() == target && a->actionName() == actionName)
            _removeAnimation(a.get());
}

void GCAnimator::_removeAllAnimations()
{
    _animations.clear();
    if (_timer)
        TimerUtils::releaseTimer(&_timer, className());
}

// The timer holds the animator while it runs and lets it go later, so a tick under way never
// reaches a freed animator.
void GCAnimator::shutDownAnimator()
{
    _removeAllAnimations();
}

void GCAnimator::handleTimer(fw::Timer*)
{
    if (!_timer)
        return;
    fw::Ref<GCAnimator> keep(this);
    const double t = now();
    // Actions may add or remove animations while they run, so the tick walks a copy, newest first.
    // One added during the tick is not in the copy and gets its first step on the next tick.
    const std::vector<fw::Ref<GCAnimation>> visit(_animations);
    for (auto it = visit.rbegin(); it != visit.rend(); ++it) {
        // An animation a step has replaced or dropped sends nothing more.
        if (std::find(_animations.begin(), _animations.end(), *it) == _animations.end())
            continue;
        if ((*it)->proceeed(t))
            _removeAnimation(it->get());
    }
}
