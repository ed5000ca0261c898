#pragma once
// The fades, slides and flashes of a 3D view's overlay controls: each animation sends one float
// per step to its target through an action, stepped by one 30-per-second timer that exists only
// while something is animated. At most one animation per target and action runs at a time.

#include "Platform/Core/Object.h"
#include "Platform/Core/Timer.h"

#include <QtCore/QString>

#include <vector>

// What an animation does with its value: a named operation of the target's class, called by
// type. The name identifies the animation together with the target.
struct GCAnimationAction {
    const char* name = "";
    void (*perform)(fw::Object* target, float value) = nullptr;
};

class GCAnimation : public fw::Object {
    FW_OBJECT(GCAnimation, fw::Object)
public:
    GCAnimation* init();  // refused: an animation needs its target, action and duration
    // Starts now (the animator's clock) and ends after the duration in seconds.
    GCAnimation* initWithTarget_action_duration(fw::Object* target, GCAnimationAction action, double duration);
    fw::Object* target() const { return _target.get(); }
    QString actionName() const { return QString::fromLatin1(_action.name); }
    double fromTime() const { return _fromTime; }
    double toTime() const { return _toTime; }
    // One step at the time given; answers true when the animation has finished.
    virtual bool proceeed(double now);

protected:
    void sendValue(float value);
    // The part of the way at the time, in single precision.
    float parameterAt(double now) const;

private:
    fw::Ref<fw::Object> _target;
    GCAnimationAction _action;
    double _fromTime = 0;
    double _toTime = 0;
};

class GCLinearAnimation : public GCAnimation {
    FW_OBJECT(GCLinearAnimation, GCAnimation)
public:
    GCLinearAnimation* initWithTarget_action_from_to_duration(fw::Object* target, GCAnimationAction action, float from,
                                                              float to, double duration);
    bool proceeed(double now) override;

private:
    float _fromValue = 0;
    float _toValue = 0;
};

// A flash from one value over a peak to another: the first half rises to the peak, which it
// reaches at the middle instant, the second half falls from it.
class GCHighlightAnimation : public GCAnimation {
    FW_OBJECT(GCHighlightAnimation, GCAnimation)
public:
    GCHighlightAnimation* initWithTarget_action_from_overCentralPeak_to_duration(
        fw::Object* target, GCAnimationAction action, float from, float peak, float to, double duration);
    bool proceeed(double now) override;
    // The value at the part of the way t (0 to 1).
    static float valueAt(float t, float from, float peak, float to);

private:
    float _fromValue = 0;
    float _centralPeak = 0;
    float _toValue = 0;
};

class GCAnimator : public fw::Object {
    FW_OBJECT(GCAnimator, fw::Object)
public:
    GCAnimator();
    ~GCAnimator() override;
    GCAnimator* init() { return this; }

    void startLinearAnimation(fw::Object* target, GCAnimationAction action, float from, float to, double duration);
    void startHighlightAnimation(fw::Object* target, GCAnimationAction action, float from, float peak, float to,
                                 double duration);
    void addAnimation(GCAnimation* animation);
    // Drops every animation of the target, before it goes away.
    void targetWillBeDeleted(fw::Object* target);
    void removeAnimationsOfTarget_actionName(fw::Object* target, const QString& actionName);
    // Drops everything; the owning view calls it when its document closes.
    void shutDownAnimator();

    void handleTimer(fw::Timer* timer);

    const std::vector<fw::Ref<GCAnimation>>& animations() const { return _animations; }
    bool hasTimer() const { return bool(_timer); }

    // The clock of every animation, in seconds; tests put their own in its place.
    static double now();

private:
    void _removeAnimation(GCAnimation* animation);
    void _removeAllAnimations();
    std::vector<fw::Ref<GCAnimation>> _animations;
    fw::Ref<fw::Timer> _timer;
};
