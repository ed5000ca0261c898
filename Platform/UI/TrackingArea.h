#pragma once
// A region of a view that reports the pointer entering, leaving and moving to its owner.

#include "Platform/Core/Value.h"
#include "Platform/Graphics/Geometry.h"

namespace fw {

class Responder;
class View;

enum : unsigned {
    TrackingMouseEnteredAndExited = 0x01,
    TrackingMouseMoved = 0x02,
    TrackingCursorUpdate = 0x04,
    TrackingActiveWhenFirstResponder = 0x10,
    TrackingActiveInKeyWindow = 0x20,
    TrackingActiveInActiveApp = 0x40,
    TrackingActiveAlways = 0x80,
    TrackingAssumeInside = 0x100,
    TrackingInVisibleRect = 0x200,
    TrackingEnabledDuringMouseDrag = 0x400,
};

class TrackingArea : public Object {
    FW_OBJECT(TrackingArea, Object)
public:
    TrackingArea() = default;
    // The owner is not retained. The rect is in the view's bounds coordinates.
    static Ref<TrackingArea> trackingArea(const Rect& rect, unsigned options, Responder* owner, const Value& userInfo = {});

    Rect rect() const { return rect_; }
    void setRect(const Rect& r) { rect_ = r; }
    unsigned options() const { return options_; }
    Responder* owner() const { return owner_; }
    Value userInfo() const { return userInfo_; }
    View* view() const { return view_; }
    qint64 tag() const { return tag_; }

    // Internal: set by the view and the window's tracking.
    void _setView(View* v, qint64 tag) { view_ = v; tag_ = tag; }
    bool _isInside() const { return inside_; }
    void _setInside(bool in) { inside_ = in; }
    void _setOwner(Responder* owner) { owner_ = owner; }

private:
    Rect rect_;
    unsigned options_ = 0;
    Responder* owner_ = nullptr;
    Value userInfo_;
    View* view_ = nullptr;
    qint64 tag_ = 0;
    bool inside_ = false;
};

}  // namespace fw
