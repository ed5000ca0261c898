#include "OrvaneKit/OVMessageQueue.h"

#include "Platform/Core/Log.h"

#include <system_error>

FW_DEFINE_CLASS(OVMessageQueue, fw::Object, fw::NotArchivable)

extern "C" void BackgroundThreadCallbackFunction(void* queue)
{
    static_cast<OVMessageQueue*>(queue)->processList();
}

fw::Ref<OVMessageQueue> OVMessageQueue::queue()
{
    auto q = fw::make<OVMessageQueue>();
    q->init();
    return q;
}

OVMessageQueue::~OVMessageQueue()
{
    // The owner stops the queue first; a worker left running would outlive its queue.
    if (_thread.joinable())
        stopProcessingSkipPending(true);
}

bool OVMessageQueue::startProcessingWithTarget(fw::Object* target, fw::Selector setUpSelector,
                                               fw::Selector tearDownSelector, fw::Selector processObjectSelector)
{
    _target = target;
    _setUpSelector = setUpSelector;
    _tearDownSelector = tearDownSelector;
    _processObjectSelector = processObjectSelector;
    return startProcessing();
}

bool OVMessageQueue::startProcessing()
{
    if (_thread.joinable())
        return false;
    {
        std::lock_guard lock(_count_mutex);
        _backgroundThreadWaiting = false;
        _exitBackgroundThread = false;
        _objects.clear();
    }
    try {
        _thread = std::thread(BackgroundThreadCallbackFunction, static_cast<void*>(this));
    } catch (const std::system_error& e) {
        fw::logf("ERROR; return code from pthread_create() is %d\n", e.code().value());
        return false;
    }
    return true;
}

void OVMessageQueue::addObject(const fw::Value& object)
{
    std::lock_guard lock(_count_mutex);
    _objects.push_back(object);
    if (_backgroundThreadWaiting)
        _count_threshold_cv.notify_one();
}

void OVMessageQueue::stopProcessingSkipPending(bool skipPending)
{
    {
        std::lock_guard lock(_count_mutex);
        _exitBackgroundThread = true;
        if (skipPending)
            _objects.clear();
        _count_threshold_cv.notify_one();
    }
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id())
        _thread.join();
    _target = nullptr;
    _setUpSelector = _tearDownSelector = _processObjectSelector = fw::Selector();
}

qint64 OVMessageQueue::numberOfObjectsInQueue() const
{
    // Read under the lock: the worker and adders change the list meanwhile.
    std::lock_guard lock(_count_mutex);
    return qint64(_objects.size());
}

void OVMessageQueue::setUp()
{
    if (_target && !_setUpSelector.isNull())
        _target->performSelector(_setUpSelector);
}

void OVMessageQueue::tearDown()
{
    if (_target && !_tearDownSelector.isNull())
        _target->performSelector(_tearDownSelector);
}

void OVMessageQueue::processObject(const fw::Value& object)
{
    if (_target && !_processObjectSelector.isNull())
        _target->performSelector(_processObjectSelector, object);
}

void OVMessageQueue::processList()
{
    setUp();
    std::unique_lock lock(_count_mutex);
    for (;;) {
        _backgroundThreadWaiting = true;
        while (_objects.empty() && !_exitBackgroundThread)
            _count_threshold_cv.wait(lock);
        if (_exitBackgroundThread && _objects.empty())
            break;
        _backgroundThreadWaiting = false;
        fw::Value object = std::move(_objects.front());
        _objects.pop_front();
        lock.unlock();
        processObject(object);
        object = fw::Value();
        lock.lock();
    }
    lock.unlock();
    tearDown();
}
