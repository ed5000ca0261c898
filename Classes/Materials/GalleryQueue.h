#pragma once
// The thumbnail request queue of every gallery: cells hand in what they want a thumbnail of, one
// worker thread at a time picks the waiting request whose cell is nearest the middle of its
// gallery's visible part, has the picture made on the main thread and hands it back there.
// The worker only sequences: it visits the main thread, where the choice (it reads the views'
// geometry), the pictures and their delivery run one after another for up to a frame's time.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Image.h"

#include <mutex>
#include <vector>

class IMaterialDocument;

// What a cell offers the queue. Called on the main thread only.
class IReqTarget {
public:
    virtual ~IReqTarget() = default;
    virtual IMaterialDocument* document() const = 0;
    // Smaller is more urgent; the largest float is never served.
    virtual float priority() = 0;
    virtual void receiveResult(fw::Image* image) = 0;
    virtual void reloadThumbnail() = 0;
    // The object whose life the target's is: requests hold it weakly, so a cell that dies is
    // passed over, never called.
    virtual fw::Object* reqTargetObject() = 0;
};

class GalleryQueueRequest : public fw::Object {
    FW_OBJECT(GalleryQueueRequest, fw::Object)
public:
    void initWithTarget(IReqTarget* target, fw::Object* input);
    // The target while it is set and alive; main thread.
    IReqTarget* target() const;
    void setTargetToNULL();
    IMaterialDocument* document() const { return _document; }
    fw::Object* input() const { return _input.get(); }
    // The work, on the main thread: the picture of the input, or null.
    virtual fw::Ref<fw::Image> doProcess(fw::Object* input);

private:
    friend class GalleryQueue;
    IMaterialDocument* _document = nullptr;
    IReqTarget* _target = nullptr;
    fw::WeakRef<fw::Object> _targetObject;
    fw::Ref<fw::Object> _input;
};

// Library model thumbnails (the input is a LibData).
class GalleryQueueRequest_Lib : public GalleryQueueRequest {
    FW_OBJECT(GalleryQueueRequest_Lib, GalleryQueueRequest)
public:
    fw::Ref<fw::Image> doProcess(fw::Object* input) override;
};

// Material thumbnails (the input is an MConfig).
class GalleryQueueRequest_Mat : public GalleryQueueRequest {
    FW_OBJECT(GalleryQueueRequest_Mat, GalleryQueueRequest)
public:
    fw::Ref<fw::Image> doProcess(fw::Object* input) override;
};

class GalleryQueue {
public:
    static GalleryQueue& shared();

    template <class Request>
    void startRequestForTarget(IReqTarget* target, fw::Object* input)
    {
        auto request = fw::make<Request>();
        request->initWithTarget(target, input);
        _start(request);
    }
    // Withdraws the target's pending request; it is never called for it again. Main thread.
    void targetWillBeDeleted(IReqTarget* target);
    // Starts a worker when requests wait and none runs (after a gallery laid its cells out).
    void wake();

    // For tests and benchmarks.
    size_t pendingCount() const;
    bool isIdle() const;

private:
    GalleryQueue() = default;
    void _start(const fw::Ref<GalleryQueueRequest>& request);
    void _startWorkerLocked();
    void _process();
    // Under the lock, on the main thread.
    fw::Ref<GalleryQueueRequest> _findBest();
    void _removeLocked(GalleryQueueRequest* request);

    mutable std::recursive_mutex _lock;
    std::vector<fw::Ref<GalleryQueueRequest>> _requests;
    bool _threadIsRunning = false;
    unsigned long long _generation = 0;  // changes with every request added
};
