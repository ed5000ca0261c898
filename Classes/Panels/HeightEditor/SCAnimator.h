#pragma once
// The glide of typed heights: a value typed into the strip (or set by a unify button) moves to its
// new height in 0.2 s, linearly, on one 30-per-second timer shared by every running glide, while
// the 3D view follows. Undo sets a height at once instead. The clock is the wall clock unless a
// test puts its own.

#include "Platform/Core/Object.h"
#include "Platform/Core/Timer.h"

#include <functional>
#include <memory>
#include <vector>

class AccessorDoc;
class CCInfo;
class ConnectInfo;
class IModelDocument;
class PlaneDesc;

// A whole plane's glide: one progress from 0 to 1 turned into the plane through three fixed plan
// points at heights between the start plane's and the target's there.
class PlaneAnimationDesc {
public:
    PlaneAnimationDesc(PlaneDesc* plane, float targetHeight);
    PlaneAnimationDesc(PlaneDesc* plane, const PlaneDesc* target);
    void setProgress(float p);

private:
    void _readStart();
    fw::Ref<PlaneDesc> _planeDesc;  // the very plane of the handle
    float _start[3] = {0, 0, 0}, _end[3] = {0, 0, 0};
};

class CInfoAnimation : public fw::Object {
    FW_OBJECT(CInfoAnimation, fw::Object)
public:
    static constexpr double Duration = 0.2;
    void initWithTarget(ConnectInfo* target, float from, float to, double now);
    // A plane's glide: its progress from 0 to 1 (undo was registered by whoever started it).
    void initWithPlane(CCInfo* target, std::shared_ptr<PlaneAnimationDesc> plane, double now);
    // A new end for a running glide; its time window stays.
    void resetWithTarget(ConnectInfo* target, float from, float to);
    ConnectInfo* target() const { return _target.get(); }
    float fromValue() const { return _fromValue; }
    float toValue() const { return _toValue; }
    // One step at the time now; answers whether the glide has ended (at its end value).
    bool proceed(double now, AccessorDoc& accessor);
    void finishDontMove(AccessorDoc& accessor);
    void finishMoveToSource(AccessorDoc& accessor);
    void finishMoveToTarget(AccessorDoc& accessor);

private:
    void _put(float value, AccessorDoc& accessor);
    fw::Ref<ConnectInfo> _target;
    std::shared_ptr<PlaneAnimationDesc> _plane;
    float _fromValue = 0, _toValue = 0;
    double _fromTime = 0, _toTime = 0;
};

class CInfoAnimator : public fw::Object {
    FW_OBJECT(CInfoAnimator, fw::Object)
public:
    static constexpr int TimerRate = 30;
    ~CInfoAnimator() override;
    void initWithDocument(IModelDocument* document);
    // Seconds of wall time; tests put a clock they move themselves.
    void setClock(std::function<double()> clock) { _clock = std::move(clock); }

    // The edit begins (its undo step) and the glide starts, or a running one of the target takes
    // the new end.
    void startAnimation(ConnectInfo* target, float from, float to, AccessorDoc& accessor);
    // A whole plane glides to a flat height or another plane; a glide of its handle already running
    // stops where it stands first.
    void startPlaneAnimation(CCInfo* target, std::shared_ptr<PlaneAnimationDesc> plane, AccessorDoc& accessor);
    // A grabbed handle stops where it stands.
    void stopAnimatorDontMove(ConnectInfo* target, AccessorDoc& accessor);
    // The panel ends: every glide to its end (confirmed) or back to its start (cancelled).
    void shutDownAnimatorMoveToTarget(AccessorDoc& accessor);
    void shutDownAnimatorMoveToSource(AccessorDoc& accessor);
    // Every glide ends now, at its end or its start; the animator goes on.
    void finishAll(bool toTarget, AccessorDoc& accessor);
    bool didShutDownAnimator() const { return _didShutDownAnimator; }
    // Undo's way: the height at once, running glides untouched.
    void setImmediately(ConnectInfo* target, float to, AccessorDoc& accessor);

    // One tick (the timer's; tests call it after moving their clock).
    void tick(AccessorDoc& accessor);
    void handleTimer(fw::Timer* timer);
    bool hasTimer() const { return bool(_timer); }
    const std::vector<fw::Ref<CInfoAnimation>>& animations() const { return _animations; }

private:
    CInfoAnimation* _animationForTarget(ConnectInfo* target) const;
    void _releaseTimerIfIdle();
    double _now() const;

    IModelDocument* _document = nullptr;  // not retained
    std::vector<fw::Ref<CInfoAnimation>> _animations;
    fw::Ref<fw::Timer> _timer;
    std::function<double()> _clock;
    bool _didShutDownAnimator = false;
};
