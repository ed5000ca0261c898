#pragma once
// A first-in-first-out queue of objects with one worker thread of its own that hands each
// object, in order, to a target's operation (named, as the caller gives it).

#include "Platform/Core/Value.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The worker thread's entry: runs the queue's processList.
extern "C" void BackgroundThreadCallbackFunction(void* queue);

class OVMessageQueue : public fw::Object {
    FW_OBJECT(OVMessageQueue, fw::Object)
public:
    OVMessageQueue() = default;
    ~OVMessageQueue() override;
    static fw::Ref<OVMessageQueue> queue();

    void init() {}
    bool startProcessingWithTarget(fw::Object* target, fw::Selector setUpSelector, fw::Selector tearDownSelector,
                                   fw::Selector processObjectSelector);
    bool startProcessing();
    void addObject(const fw::Value& object);
    void stopProcessingSkipPending(bool skipPending);
    void stopProcessing() { stopProcessingSkipPending(false); }
    qint64 numberOfObjectsInQueue() const;

    // Called on the worker thread.
    void setUp();
    void tearDown();
    void processObject(const fw::Value& object);
    void processList();

private:
    fw::Object* _target = nullptr;  // not owned
    fw::Selector _setUpSelector, _tearDownSelector, _processObjectSelector;
    std::deque<fw::Value> _objects;
    mutable std::mutex _count_mutex;
    std::condition_variable _count_threshold_cv;
    std::thread _thread;
    bool _backgroundThreadWaiting = false;
    bool _exitBackgroundThread = false;
};
