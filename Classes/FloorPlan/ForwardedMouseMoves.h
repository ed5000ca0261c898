#pragma once
// Mouse-moved events of a window handed to views that are not its own content under the pointer: the
// plan, the 3D views, the editors and the material items track the pointer while it is over another
// pane. The document windows and the inspector windows forward; both hand on the accessor in effect, or
// else a document accessor of their own (reason 6, with updates) that commits after the last listener.

namespace fw {
class Event;
}
class AccessorDoc;

class IForwardedMouseMovedEventListener {
public:
    virtual ~IForwardedMouseMovedEventListener() = default;
    virtual void forwardMouseMovedInWindow(fw::Event* event, AccessorDoc& accessor) = 0;
};

// A window that forwards its mouse-moved events to registered listeners.
class IMouseMovedForwarding {
public:
    virtual ~IMouseMovedForwarding() = default;
    virtual void registerForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener) = 0;
    virtual void unregisterForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener) = 0;
};
