#include "Classes/Materials/GalleryQueue.h"

#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MaterialDocument.h"

#include "Classes/3D/Resources/OpenGL.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <QtCore/QElapsedTimer>

#include <cfloat>
#include <thread>

FW_DEFINE_CLASS(GalleryQueueRequest, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(GalleryQueueRequest_Lib, GalleryQueueRequest, fw::NotArchivable)
FW_DEFINE_CLASS(GalleryQueueRequest_Mat, GalleryQueueRequest, fw::NotArchivable)

// ---------------------------------------------------------------------------
// Requests

void GalleryQueueRequest::initWithTarget(IReqTarget* target, fw::Object* input)
{
    _target = target;
    _targetObject = fw::WeakRef<fw::Object>(target ? target->reqTargetObject() : nullptr);
    _document = target ? target->document() : nullptr;
    _input = fw::Ref<fw::Object>(input);
}

IReqTarget* GalleryQueueRequest::target() const
{
    // A target whose object died meanwhile is as good as withdrawn.
    return _target && _targetObject.lock() ? _target : nullptr;
}

void GalleryQueueRequest::setTargetToNULL()
{
    _target = nullptr;
    _targetObject = fw::WeakRef<fw::Object>();
}

fw::Ref<fw::Image> GalleryQueueRequest::doProcess(fw::Object*)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[GalleryQueueRequest doProcess:]", className());
    return {};
}

// Both kinds hand the input to their cache in the table form the caches take.
static fw::Ref<fw::Image> galleryQueueAskCache(fw::Object* input, const std::function<void(fw::Dictionary*)>& ask)
{
    auto table = fw::make<fw::Dictionary>();
    table->setObject(fw::Value(fw::Ref<fw::Object>(input)), QStringLiteral("input"));
    ask(table.get());
    return fw::Ref<fw::Image>(table->objectForKey(QStringLiteral("output")).as<fw::Image>());
}

fw::Ref<fw::Image> GalleryQueueRequest_Lib::doProcess(fw::Object* input)
{
    if (!target())
        return {};
    LibraryThumbnailCache* cache = document() ? document()->libraryThumbnailCache() : nullptr;
    if (!cache) {
        fw::logf("%s - %@ == NULL", "-[GalleryQueueRequest_Lib doProcess:]", QStringLiteral("libraryThumbnailCache"));
        return {};
    }
    return galleryQueueAskCache(input, [cache](fw::Dictionary* t) { cache->getThumbnail(t); });
}

fw::Ref<fw::Image> GalleryQueueRequest_Mat::doProcess(fw::Object* input)
{
    if (!target())
        return {};
    MaterialsThumbnailCache* cache = document() ? document()->materialsThumbnailCache() : nullptr;
    if (!cache) {
        fw::logf("%s - %@ == NULL", "-[GalleryQueueRequest_Mat doProcess:]", QStringLiteral("materialsThumbnailCache"));
        return {};
    }
    return galleryQueueAskCache(input, [cache](fw::Dictionary* t) { cache->getThumbnail(t); });
}

// ---------------------------------------------------------------------------
// The queue

namespace {
// The longest the queue keeps the main thread at one visit (about a frame).
constexpr qint64 kMainThreadSliceMs = 16;
}  // namespace

GalleryQueue& GalleryQueue::shared()
{
    static GalleryQueue* queue = [] {
        auto* q = new GalleryQueue();  // lives for the process
        OpenGL::SharedLimits();        // read now when a context is current
        return q;
    }();
    return *queue;
}

void GalleryQueue::_start(const fw::Ref<GalleryQueueRequest>& request)
{
    std::lock_guard<std::recursive_mutex> lock(_lock);
    _requests.push_back(request);
    ++_generation;
    _startWorkerLocked();
}

void GalleryQueue::_startWorkerLocked()
{
    if (_threadIsRunning || _requests.empty())
        return;
    _threadIsRunning = true;
    std::thread([this] { _process(); }).detach();
}

void GalleryQueue::wake()
{
    std::lock_guard<std::recursive_mutex> lock(_lock);
    ++_generation;
    _startWorkerLocked();
}

void GalleryQueue::targetWillBeDeleted(IReqTarget* target)
{
    if (!target)
        return;
    std::lock_guard<std::recursive_mutex> lock(_lock);
    for (auto it = _requests.begin(); it != _requests.end(); ++it) {
        if ((*it)->_target == target) {
            (*it)->setTargetToNULL();
            _requests.erase(it);
            return;
        }
    }
}

size_t GalleryQueue::pendingCount() const
{
    std::lock_guard<std::recursive_mutex> lock(_lock);
    return _requests.size();
}

bool GalleryQueue::isIdle() const
{
    std::lock_guard<std::recursive_mutex> lock(_lock);
    return !_threadIsRunning;
}

void GalleryQueue::_removeLocked(GalleryQueueRequest* request)
{
    for (auto it = _requests.begin(); it != _requests.end(); ++it)
        if (it->get() == request) {
            _requests.erase(it);
            return;
        }
}

fw::Ref<GalleryQueueRequest> GalleryQueue::_findBest()
{
    float best = FLT_MAX;
    fw::Ref<GalleryQueueRequest> found;
    for (auto it = _requests.begin(); it != _requests.end();) {
        IReqTarget* target = (*it)->target();
        if (!target) {
            // Its cell is gone (the gallery was rebuilt, as after an edit): nothing will ever
            // withdraw it, so it leaves the list here, as in normal use.
            it = _requests.erase(it);
            continue;
        }
        const float p = target->priority();
        if (p < best) {
            best = p;
            found = *it;
        }
        ++it;
    }
    return found;
}

void GalleryQueue::_process()
{
    fw::RunLoop& main = fw::RunLoop::main();
    for (;;) {
        bool emptied = false;
        unsigned long long generation = 0;
        // One visit to the main thread chooses, makes and delivers thumbnails for up to a frame's
        // time: the priorities read the views' geometry as it is laid out at that moment, and the
        // thumbnails come as fast as made one after another, not a thread hop apart.
        main.performOnMainThread(
            [&] {
                QElapsedTimer spent;
                spent.start();
                do {
                    fw::Ref<GalleryQueueRequest> request;
                    {
                        std::lock_guard<std::recursive_mutex> lock(_lock);
                        request = _findBest();
                        generation = _generation;
                    }
                    if (!request) {
                        emptied = true;
                        return;
                    }
                    fw::Ref<fw::Image> output = request->target() ? request->doProcess(request->input()) : nullptr;
                    // Withdrawn while it was made: the cell gets nothing.
                    if (IReqTarget* target = request->target())
                        target->receiveResult(output.get());
                    std::lock_guard<std::recursive_mutex> lock(_lock);
                    _removeLocked(request.get());
                } while (spent.elapsed() < kMainThreadSliceMs);
            },
            true);
        if (!emptied)
            continue;
        std::lock_guard<std::recursive_mutex> lock(_lock);
        // Stopping and clearing the flag are one step: a request added since the choice is
        // looked at again.
        if (_generation != generation)
            continue;
        _threadIsRunning = false;
        return;
    }
}
