/*
 * Runs timers, delayed calls and functions handed over by other threads on the main thread. Adding
 * work files it under one mutex and then re-arms a Qt timer or wakes the main thread; both lead to
 * runDue, which picks what is due and calls it with the mutex released. Once attached, Qt's event
 * loop drives this through a pump object; without it, runFor waits on a condition variable. The
 * top of the mode stack decides which timers and delayed calls may run, while functions from other
 * threads ignore modes.
 */
#include "Platform/Core/RunLoop.h"

#include "Platform/Core/Timer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

namespace fw {

const QString DefaultRunLoopMode = QStringLiteral("DefaultRunLoopMode");
const QString EventTrackingRunLoopMode = QStringLiteral("EventTrackingRunLoopMode");
const QString ModalPanelRunLoopMode = QStringLiteral("ModalPanelRunLoopMode");
const QString RunLoopCommonModes = QStringLiteral("RunLoopCommonModes");

// The steady clock doesn't jump when the system time is changed. Its values make sense only
// against each other, so due and fire dates must come from this same scale.
double monotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {
// An item listing only DefaultRunLoopMode is held back while ModalPanelRunLoopMode is current; one
// listing RunLoopCommonModes passes in any mode.
bool modeMatches(const QStringList& modes, const QString& current)
{
    return modes.contains(current) || modes.contains(RunLoopCommonModes);
}
}  // namespace

struct RunLoop::Impl {
    struct Delayed {
        double due;
        // Breaks ties between equal due times, so that calls run in the order they were added.
        quint64 seq;
        std::function<void()> fn;
        // Only compared by address, to cancel or count calls. It is not retained, so fn must keep
        // alive what it uses.
        const void* target;
        QString tag;
        QStringList modes;
    };

    // Guards the timer, delayed and cross-thread lists, the mode stack, seq and woken. It isn't
    // recursive, so callbacks must run without it or they couldn't add work.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread::id mainThread;
    std::vector<Ref<Timer>> timers;
    std::vector<Delayed> delayed;
    std::deque<std::function<void()>> crossThread;
    // Never empty, as popMode keeps the last entry; callers of back() depend on that.
    QStringList modeStack{DefaultRunLoopMode};
    quint64 seq = 0;
    // Read by workers waking the main thread; the pump goes with the application (it is its child)
    // or on detaching, and a wake-up must never post to it once it is on its way out.
    std::atomic<bool> attached{false};
    // Keeps the pump from going away between the null check and the post in wakeMain. It is not
    // taken while mutex is held.
    std::mutex pumpMutex;
    QObject* pump = nullptr;
    // A pump call is queued and has not begun: further wakes add nothing to Qt's queue, since that
    // call runs everything queued so far (thousands of performs would otherwise each post an event
    // and wake the dispatcher).
    std::atomic<bool> pumpPosted{false};
    QTimer* qtTimer = nullptr;
    // The nested Qt loop runFor waits in (main thread only): work run or a wake ends it.
    QEventLoop* waitLoop = nullptr;
    bool woken = false;  // under mutex, for the stand-alone wait

    // The caller must hold mutex. The result 1e300 means that nothing waits in this mode.
    double nextDue(const QString& mode) const
    {
        double t = 1e300;
        for (const auto& tm : timers)
            if (tm->isValid() && modeMatches(tm->modes_, mode))
                t = std::min(t, tm->fireDate_);
        for (const auto& d : delayed)
            if (modeMatches(d.modes, mode))
                t = std::min(t, d.due);
        return t;
    }
};

// Lets the run loop reach the timer's scheduling fields.
struct RunLoopImplAccess {
    static QStringList& modes(Timer* t) { return t->modes_; }
    static double& fireDate(Timer* t) { return t->fireDate_; }
};

RunLoop::RunLoop() : d(new Impl) { d->mainThread = std::this_thread::get_id(); }

RunLoop& RunLoop::main()
{
    // Allocated and never deleted, so that late work during shutdown still finds the loop.
    static RunLoop* loop = new RunLoop;
    return *loop;
}

bool RunLoop::isMainThread()
{
    // With an application present its thread decides; before that, it is the thread that first
    // called main().
    if (auto* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == main().d->mainThread;
}

void RunLoop::attachToQtEventLoop()
{
    RunLoop& rl = main();
    if (rl.d->attached || !QCoreApplication::instance())
        return;
    rl.d->mainThread = std::this_thread::get_id();
    auto* pump = new QObject(QCoreApplication::instance());
    rl.d->qtTimer = new QTimer(pump);
    rl.d->qtTimer->setSingleShot(true);
    rl.d->qtTimer->setTimerType(Qt::PreciseTimer);
    // The pump is the context object, so the connection ends with it.
    QObject::connect(rl.d->qtTimer, &QTimer::timeout, pump, [] { RunLoop::main().runDue(); });
    // Called inside the pump's destructor, whoever deletes it.
    QObject::connect(pump, &QObject::destroyed, [] {
        Impl* d = main().d;
        d->attached = false;
        std::lock_guard<std::mutex> g(d->pumpMutex);
        d->pump = nullptr;
        d->qtTimer = nullptr;
        d->pumpPosted = false;  // what was queued for it goes with it
    });
    {
        std::lock_guard<std::mutex> g(rl.d->pumpMutex);
        rl.d->pump = pump;
    }
    rl.d->attached = true;
    // Picks up work queued before attaching, for which no Qt timer was armed.
    QTimer::singleShot(0, pump, [] { RunLoop::main().runDue(); });
}

bool RunLoop::isAttachedToQt() { return main().d->attached; }

void RunLoop::detachFromQtEventLoop()
{
    RunLoop& rl = main();
    if (!rl.d->attached)
        return;
    QObject* pump;
    {
        std::lock_guard<std::mutex> g(rl.d->pumpMutex);
        pump = rl.d->pump;
    }
    // Done outside the lock, because the destroyed handler takes pumpMutex itself and would
    // deadlock on it.
    delete pump;  // its destroyed handler forgets it under the lock
}

namespace {
// Re-arms the Qt timer for the earliest item of the current mode (main thread only).
void rearm(RunLoop::Impl* d)
{
    if (!d->attached)
        return;
    double next;
    {
        std::lock_guard<std::mutex> g(d->mutex);
        next = d->nextDue(d->modeStack.back());
    }
    // Compares with a little less than the 1e300 that nextDue returns for no work, so an idle loop
    // doesn't keep a timer running.
    if (next >= 1e299) {
        d->qtTimer->stop();
        return;
    }
    const double ms = std::max(0.0, (next - monotonicSeconds()) * 1000.0);
    // Adding 0.5 rounds to the nearest millisecond: 12.7 becomes 13. The cap keeps the value
    // within int; a timeout that comes early finds nothing due, and runDue arms the timer again.
    d->qtTimer->start(int(std::min(ms + 0.5, 1e9)));
}

void wakeMain(RunLoop::Impl* d)
{
    {
        std::lock_guard<std::mutex> g(d->mutex);
        d->woken = true;
    }
    d->wake.notify_all();
    // The caller that turns the flag from false to true posts; later ones rely on that post. Work
    // must be queued before this call, or the pump run could miss it.
    if (d->pumpPosted.exchange(true))
        return;
    std::lock_guard<std::mutex> g(d->pumpMutex);
    if (!d->pump) {
        // Nothing was posted, so the flag must go back, or wakes after a later attach would be
        // swallowed.
        d->pumpPosted = false;
        return;
    }
    QMetaObject::invokeMethod(
        d->pump,
        [d] {
            // Cleared before the queue is read: work added from here on posts again.
            d->pumpPosted = false;
            RunLoop::main().runDue();
        },
        Qt::QueuedConnection);
}
}  // namespace

void RunLoop::wakeUp() { wakeMain(d); }

void RunLoop::addTimer(const Ref<Timer>& timer, const QString& mode)
{
    if (!timer || !timer->isValid())
        return;
    {
        std::lock_guard<std::mutex> g(d->mutex);
        QStringList& modes = RunLoopImplAccess::modes(timer.get());
        // The modes are kept on the timer, so adding it for a second mode extends that list while
        // the timer stays in the loop once.
        if (!modes.contains(mode))
            modes.append(mode);
        if (std::find(d->timers.begin(), d->timers.end(), timer) == d->timers.end())
            d->timers.push_back(timer);
    }
    if (isMainThread())
        rearm(d);
    else
        wakeMain(d);
}

void RunLoop::removeTimer(Timer* timer)
{
    // The Qt timer isn't re-armed: at worst it wakes once for nothing, and runDue then sets the
    // right time.
    std::lock_guard<std::mutex> g(d->mutex);
    std::erase_if(d->timers, [&](const Ref<Timer>& t) { return t.get() == timer; });
}

QString RunLoop::currentMode() const
{
    std::lock_guard<std::mutex> g(d->mutex);
    return d->modeStack.back();
}

void RunLoop::pushMode(const QString& mode)
{
    {
        std::lock_guard<std::mutex> g(d->mutex);
        d->modeStack.append(mode);
    }
    // The new mode may hold back the item the timer was armed for, or let another through.
    rearm(d);
}

void RunLoop::popMode()
{
    {
        std::lock_guard<std::mutex> g(d->mutex);
        if (d->modeStack.size() > 1)
            d->modeStack.removeLast();
    }
    // Work that waited for this mode's end runs soon.
    rearm(d);
}

void RunLoop::performOnMainThread(std::function<void()> fn, bool wait)
{
    if (isMainThread()) {
        // Waiting for the queue here would block the very thread that empties it, so the function
        // runs at once, ahead of queued work.
        if (wait) {
            fn();
            return;
        }
        std::lock_guard<std::mutex> g(d->mutex);
        d->crossThread.push_back(std::move(fn));
    } else if (wait) {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        {
            std::lock_guard<std::mutex> g(d->mutex);
            // Captures the caller's locals by reference, which holds because the caller stays
            // blocked until done is set.
            d->crossThread.push_back([&] {
                fn();
                // Setting the flag and notifying under the lock keeps the waiter from returning
                // and destroying cv before notify_all has finished.
                std::lock_guard<std::mutex> lg(m);
                done = true;
                cv.notify_all();
            });
        }
        wakeMain(d);
        std::unique_lock<std::mutex> lk(m);
        cv.wait(lk, [&] { return done; });
        return;
    } else {
        std::lock_guard<std::mutex> g(d->mutex);
        d->crossThread.push_back(std::move(fn));
    }
    wakeMain(d);
}

void RunLoop::performAfterDelay(double delay, std::function<void()> fn, const void* target, const QString& tag,
                                const QStringList& modes)
{
    {
        std::lock_guard<std::mutex> g(d->mutex);
        // A negative delay counts as zero, but the call still goes through the list and never runs
        // inside this function.
        d->delayed.push_back({monotonicSeconds() + std::max(0.0, delay), ++d->seq, std::move(fn), target, tag, modes});
    }
    if (isMainThread())
        rearm(d);
    else
        wakeMain(d);
}

void RunLoop::cancelPerforms(const void* target, const QString& tag)
{
    std::lock_guard<std::mutex> g(d->mutex);
    std::erase_if(d->delayed, [&](const Impl::Delayed& x) {
        // An empty tag cancels whatever is pending for the target; otherwise both must match.
        return x.target == target && (tag.isEmpty() || x.tag == tag);
    });
}

int RunLoop::pendingPerformCount(const void* target) const
{
    std::lock_guard<std::mutex> g(d->mutex);
    return int(std::count_if(d->delayed.begin(), d->delayed.end(), [&](const auto& x) { return x.target == target; }));
}

void RunLoop::runDue()
{
    // Performs from other threads first, in order.
    for (;;) {
        // Takes one function at a time and unlocks before calling it, so it can queue more; what
        // it adds runs in this same pass.
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> g(d->mutex);
            if (d->crossThread.empty())
                break;
            fn = std::move(d->crossThread.front());
            d->crossThread.pop_front();
        }
        fn();
    }
    const double now = monotonicSeconds();
    QString mode;
    std::vector<Impl::Delayed> dueDelayed;
    std::vector<Ref<Timer>> dueTimers;
    {
        std::lock_guard<std::mutex> g(d->mutex);
        mode = d->modeStack.back();
        for (auto it = d->delayed.begin(); it != d->delayed.end();) {
            if (it->due <= now && modeMatches(it->modes, mode)) {
                // Moved out of the list before anything is called, so a nested runDue can't run
                // the same call twice.
                dueDelayed.push_back(std::move(*it));
                it = d->delayed.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(d->timers, [](const Ref<Timer>& t) { return !t->isValid(); });
        for (const auto& t : d->timers)
            if (t->fireDate() <= now && modeMatches(t->modes_, mode))
                dueTimers.push_back(t);
    }
    std::sort(dueDelayed.begin(), dueDelayed.end(), [](const auto& a, const auto& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& x : dueDelayed)
        x.fn();
    std::sort(dueTimers.begin(), dueTimers.end(), [](const auto& a, const auto& b) { return a->fireDate() < b->fireDate(); });
    for (const auto& t : dueTimers) {
        // An earlier callback in this pass may have invalidated the timer; the Ref in dueTimers
        // keeps it alive for this check.
        if (!t->isValid())
            continue;
        if (t->repeats()) {
            // Missed firings are skipped: the next date stays on the timer's grid.
            double& fd = RunLoopImplAccess::fireDate(t.get());
            // The lower bound keeps a zero interval from dividing by zero below.
            const double iv = std::max(t->timeInterval(), 1e-4);
            const double after = monotonicSeconds();
            // With a date of 10.0, an interval of 1 and a clock at 12.3, ceil(2.3) = 3 gives 13.0.
            // The minimum of one step covers a clock still exactly on the date. The date moves
            // before fire(), so a nested runDue sees the timer as already served.
            fd += iv * std::max(1.0, std::ceil((after - fd) / iv));
        }
        t->fire();
    }
    rearm(d);
    // Ends the innermost wait of runFor, which then tests its condition again.
    if (d->waitLoop)
        d->waitLoop->quit();
}

// Work runs first and stopWhen is asked before the deadline, so zero seconds still gives one pass,
// and a condition met in the last pass returns true.
bool RunLoop::runFor(double seconds, const std::function<bool()>& stopWhen, double pollSeconds)
{
    const double deadline = monotonicSeconds() + seconds;
    for (;;) {
        {
            std::lock_guard<std::mutex> g(d->mutex);
            // Must come before runDue: a wake during that pass then stays set and ends the wait,
            // instead of being erased.
            d->woken = false;  // a wake from here on ends the wait below
        }
        runDue();
        if (stopWhen && stopWhen())
            return true;
        const double now = monotonicSeconds();
        if (now >= deadline)
            return false;
        double next;
        {
            std::lock_guard<std::mutex> g(d->mutex);
            next = std::min(deadline, d->nextDue(d->modeStack.back()));
            // Work that arrived after runDue emptied the queue must not wait for the next timer.
            if (!d->crossThread.empty())
                next = now;
        }
        // stopWhen may change without a wake, so it caps the wait: with work due in 0.25 s and a
        // poll of 0.05 s, the wait is about 50 ms.
        const double limit = stopWhen ? std::max(pollSeconds, 0.0) : 1e300;
        if (d->attached) {
            const int ms = int(std::clamp((next - now) * 1000.0, 0.0, std::min(limit * 1000.0, 1e9)));
            QEventLoop wait;
            // Calls can nest when work run by the inner loop calls runFor again; the outer pointer
            // is put back so that waitLoop never outlives its local loop.
            QEventLoop* outer = d->waitLoop;
            d->waitLoop = &wait;
            QTimer::singleShot(std::max(ms, 1), &wait, &QEventLoop::quit);
            wait.exec();
            d->waitLoop = outer;
        } else {
            std::unique_lock<std::mutex> lk(d->mutex);
            // The predicate is tested under the mutex before sleeping, so a wake that came just
            // before isn't lost.
            d->wake.wait_for(lk, std::chrono::duration<double>(std::clamp(next - now, 0.0, limit)),
                             [&] { return !d->crossThread.empty() || d->woken; });
        }
    }
}

}  // namespace fw
