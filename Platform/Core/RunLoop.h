#pragma once
// The main run loop: timers by mode, performs on the main thread, delayed performs.
// Driven by the Qt event loop once attached, or by runUntil in tests without one.

#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <condition_variable>
#include <functional>

namespace fw {

extern const QString DefaultRunLoopMode;
extern const QString EventTrackingRunLoopMode;
extern const QString ModalPanelRunLoopMode;
extern const QString RunLoopCommonModes;  // stands for the three above

class Timer;

// Seconds on a monotonic clock.
double monotonicSeconds();

class RunLoop {
public:
    static RunLoop& main();
    // From now on the Qt event loop of the main thread drives this run loop.
    static void attachToQtEventLoop();
    static bool isAttachedToQt();
    // Back to the stand-alone queue (tests of the loop without Qt).
    static void detachFromQtEventLoop();
    static bool isMainThread();

    void addTimer(const Ref<Timer>& timer, const QString& mode);
    void removeTimer(Timer* timer);

    // The mode the loop runs in now; the UI pushes the tracking and modal modes.
    QString currentMode() const;
    void pushMode(const QString& mode);
    void popMode();

    // Runs fn on the main thread (in every common mode). With wait, blocks until it ran;
    // on the main thread itself it runs at once.
    void performOnMainThread(std::function<void()> fn, bool wait = false);
    // Runs fn after delay seconds in the given modes; cancellable by target and tag.
    void performAfterDelay(double delay, std::function<void()> fn, const void* target = nullptr,
                           const QString& tag = QString(), const QStringList& modes = {DefaultRunLoopMode});
    void cancelPerforms(const void* target, const QString& tag = QString());
    int pendingPerformCount(const void* target) const;

    // Runs the loop in the current mode until the deadline passes (seconds from now)
    // or, with stopWhen, until it answers true. Answers whether stopWhen was met. stopWhen is asked
    // again as soon as the loop has run work or been woken, and otherwise every pollSeconds (for
    // conditions that change without a wake).
    bool runFor(double seconds, const std::function<bool()>& stopWhen = {}, double pollSeconds = 0.01);
    // Any thread: a waiting runFor asks its stopWhen again now.
    void wakeUp();
    // Fires whatever is due now in the current mode.
    void runDue();

    struct Impl;

private:
    RunLoop();
    Impl* d;
};

// Switches the main run loop into a mode for the life of the scope.
class RunLoopModeScope {
public:
    explicit RunLoopModeScope(const QString& mode) { RunLoop::main().pushMode(mode); }
    ~RunLoopModeScope() { RunLoop::main().popMode(); }
    RunLoopModeScope(const RunLoopModeScope&) = delete;
    RunLoopModeScope& operator=(const RunLoopModeScope&) = delete;
};

}  // namespace fw
