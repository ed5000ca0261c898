// The message-queue thread and the auto-reset event.
#include "OrvaneKit/OVAutoResetEvent.h"
#include "OrvaneKit/OVMessageQueue.h"

#include <gtest/gtest.h>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Stands in for the queue's client: the worker reaches it by selector, while the test thread reads
// the log. Both sides touch calls, so record() and snapshot() take the mutex, and snapshot() hands
// back a copy.
class QueueTarget : public fw::Object {
    FW_OBJECT(QueueTarget, fw::Object)
public:
    void record(const QString& s)
    {
        std::lock_guard lock(mutex);
        calls << s;
    }
    QStringList snapshot()
    {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::mutex mutex;
    QStringList calls;
    // Written in setUp without the mutex, so read it only once stopProcessing() has returned.
    std::thread::id workerThread;
    // Also unguarded: set it before processing starts, because the worker reads it for each
    // object.
    int delayMs = 0;
};

void setupTarget(fw::Class& c)
{
    c.addMethod("setUp", [](fw::Object* o, const fw::Arguments&) {
        auto* t = static_cast<QueueTarget*>(o);
        t->workerThread = std::this_thread::get_id();
        t->record("setUp");
        return fw::Value();
    });
    c.addMethod("tearDown", [](fw::Object* o, const fw::Arguments&) {
        static_cast<QueueTarget*>(o)->record("tearDown");
        return fw::Value();
    });
    c.addMethod("process:", [](fw::Object* o, const fw::Arguments& args) {
        auto* t = static_cast<QueueTarget*>(o);
        if (t->delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(t->delayMs));
        t->record(args.at(0).toString());
        return fw::Value();
    });
}

}  // namespace

FW_DEFINE_CLASS_WITH(QueueTarget, fw::Object, fw::NotArchivable, setupTarget)

TEST(OVMessageQueue, ProcessesInOrderOnItsOwnThreadAndDrainsOnStop)
{
    auto target = fw::make<QueueTarget>();
    auto q = OVMessageQueue::queue();
    q->addObject(QStringLiteral("dropped"));  // before start
    // With 20 ms per object, b and c are most likely still queued when stopProcessing() is called,
    // which makes the drain visible.
    target->delayMs = 20;
    ASSERT_TRUE(q->startProcessingWithTarget(target.get(), "setUp", "tearDown", "process:"));
    q->addObject(QStringLiteral("a"));
    q->addObject(QStringLiteral("b"));
    q->addObject(QStringLiteral("c"));
    q->stopProcessing();
    // tearDown being in the log already shows that stopProcessing() blocks until the worker has
    // finished.
    EXPECT_EQ(target->snapshot(), (QStringList{"setUp", "a", "b", "c", "tearDown"}));
    EXPECT_NE(target->workerThread, std::this_thread::get_id());
    EXPECT_EQ(q->numberOfObjectsInQueue(), 0);
}

TEST(OVMessageQueue, SkippingPendingFinishesOnlyTheCurrentObject)
{
    auto target = fw::make<QueueTarget>();
    target->delayMs = 100;
    auto q = OVMessageQueue::queue();
    ASSERT_TRUE(q->startProcessingWithTarget(target.get(), "setUp", "tearDown", "process:"));
    q->addObject(QStringLiteral("current"));
    // Wait until the worker took the first object.
    for (int i = 0; i < 200 && q->numberOfObjectsInQueue() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The worker now sleeps 100 ms inside process: for "current", so these three stay pending. The
    // count of 3 below leaves out the object being processed.
    q->addObject(QStringLiteral("x"));
    q->addObject(QStringLiteral("y"));
    q->addObject(QStringLiteral("z"));
    EXPECT_EQ(q->numberOfObjectsInQueue(), 3);
    q->stopProcessingSkipPending(true);
    EXPECT_EQ(target->snapshot(), (QStringList{"setUp", "current", "tearDown"}));
}

TEST(OVMessageQueue, WithoutOperationsItStillDrainsAndCanRestart)
{
    auto q = OVMessageQueue::queue();
    ASSERT_TRUE(q->startProcessing());
    for (int i = 0; i < 5; ++i)
        q->addObject(qint64(i));
    q->stopProcessing();
    EXPECT_EQ(q->numberOfObjectsInQueue(), 0);

    auto target = fw::make<QueueTarget>();
    // Empty selectors mean no setUp or tearDown call, so "again" is the whole log. The same queue
    // is started a second time here.
    ASSERT_TRUE(q->startProcessingWithTarget(target.get(), fw::Selector(), fw::Selector(), "process:"));
    q->addObject(QStringLiteral("again"));
    q->stopProcessing();
    EXPECT_EQ(target->snapshot(), QStringList{"again"});
}

TEST(OVAutoResetEvent, ClearsWhenTakenAndTimesOut)
{
    auto e = OVAutoResetEvent::event();
    EXPECT_FALSE(e->wait(0));
    e->set();
    // A successful wait consumes the signal, so the next one fails although nobody reset the
    // event.
    EXPECT_TRUE(e->wait(0));
    EXPECT_FALSE(e->wait(0));  // auto-reset
    EXPECT_FALSE(e->wait(-2000));  // 2 ms, in microseconds

    auto preset = OVAutoResetEvent::event(true);
    EXPECT_TRUE(preset->wait(0));

    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        e->set();
    });
    // Positive values can't be microseconds: 5000 of them would be 5 ms and run out before the
    // setter's 20 ms sleep ends.
    EXPECT_TRUE(e->wait(5000));
    setter.join();

    // Leaves a signal pending, to show that dispose() discards it.
    e->set();
    e->dispose();
    EXPECT_FALSE(e->wait(0));
    e->set();  // nothing after dispose
    EXPECT_FALSE(e->wait(0));
}
