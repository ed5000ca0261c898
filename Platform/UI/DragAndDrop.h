#pragma once
// Drag and drop inside the process and from other programs: a session carries a pasteboard
// and its source to the views registered for its types.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/View.h"

#include <functional>

class QDropEvent;

namespace fw {

class Pasteboard;
class Window;
class Image;

// What a drag's source may answer; optional.
class DraggingSource {
public:
    virtual ~DraggingSource() = default;
    virtual unsigned draggingSourceOperationMaskForLocal(bool isLocal) { return DragOperationEvery; }
    virtual void draggingSessionEnded(const Point& screenPoint, unsigned operation) {}
};

// What a destination view may answer beyond View's own drag operations; optional.
class DraggingDestinationEnd {
public:
    virtual ~DraggingDestinationEnd() = default;
    // The drag that last reached the view ended (dropped, refused or cancelled).
    virtual void draggingEnded(DraggingInfo* info) = 0;
    virtual bool wantsPeriodicDraggingUpdates() { return true; }
};

// What a destination learns about the drag.
class DraggingInfo : public Object {
    FW_OBJECT(DraggingInfo, Object)
public:
    DraggingInfo() = default;
    Pasteboard* draggingPasteboard() const { return pasteboard_.get(); }
    // The source object of a drag from this process; null for drags from elsewhere.
    Object* draggingSource() const { return source_.lock().get(); }
    unsigned draggingSourceOperationMask() const { return sourceMask_; }
    // In the destination window's base coordinates.
    Point draggingLocation() const { return location_; }
    Window* draggingDestinationWindow() const { return window_; }
    qint64 draggingSequenceNumber() const { return sequence_; }

    unsigned _lastOperation() const { return lastOperation_; }

private:
    friend class DraggingSession;
    Ref<Pasteboard> pasteboard_;
    WeakRef<Object> source_;
    unsigned sourceMask_ = DragOperationEvery;
    Point location_;
    Window* window_ = nullptr;
    qint64 sequence_ = 0;
    unsigned lastOperation_ = DragOperationNone;
};

class DraggingSession : public Object {
    FW_OBJECT(DraggingSession, Object)
public:
    DraggingSession() = default;
    ~DraggingSession() override;

    // A drag of the pasteboard's contents; the source is not retained.
    static Ref<DraggingSession> beginDraggingSession(Pasteboard* pasteboard, Object* source, bool local = true);
    // Moves the drag over a window (null: off every window); answers the operation the
    // destination under the point accepts.
    unsigned moveTo(Window* window, const Point& locationInWindow);
    // Drops at the last location; answers whether the destination took it.
    bool drop();
    void cancel();
    View* currentDestination() const { return destination_.get(); }
    DraggingInfo* draggingInfo() const { return info_.get(); }
    unsigned operation() const { return info_->lastOperation_; }

    // A real drag with the pointer, through Qt; blocks until it ends and answers the operation.
    static unsigned runDrag(Pasteboard* pasteboard, Object* source, View* sourceView, const QImage& image,
                            const Point& hotSpot);

    // Starts the drag a mouse-dragged event asks for: the image's bottom-left corner at imageOrigin
    // (the source view's coordinates), the pasteboard's contents, the source answering the drag's
    // end. slideBack: a refused drag's image slides back (Qt's drag does by itself).
    using DragStarter = std::function<void(View* sourceView, const Ref<Image>& image, const Point& imageOrigin,
                                           Event* event, Pasteboard* pasteboard, Object* source, bool slideBack)>;
    static void dragImage(View* sourceView, const Ref<Image>& image, const Point& imageOrigin, Event* event,
                          Pasteboard* pasteboard, Object* source, bool slideBack);
    // Tests run drags as synthetic sessions instead of Qt's blocking drag; empty restores it.
    static void setDragStarter(DragStarter starter);

    // Qt's drag events for a view host.
    static void _qtDragEvent(View* view, QDropEvent* e);
    static void _qtDragLeave(View* view);

private:
    View* _destinationAt(Window* w, const Point& loc) const;
    void _ended(unsigned op);
    Ref<DraggingInfo> info_;
    Ref<View> destination_;
    bool finished_ = false;
};

}  // namespace fw
