#pragma once
// A rectangle of a window that draws itself and takes events. Frames are in the superview's
// coordinates; bounds give the view's own (origin bottom left, y up, unless flipped).
// Each view is hosted by a Qt widget whose geometry follows the frame.

#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/Responder.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

class QWidget;
class QPainter;

namespace fw {

class Window;
class ScrollView;
class Cursor;
class TrackingArea;
class DraggingInfo;
class Pasteboard;

extern const QString ViewFrameDidChangeNotification;
extern const QString ViewBoundsDidChangeNotification;

// Autoresizing mask bits.
enum : unsigned {
    ViewNotSizable = 0,
    ViewMinXMargin = 1,
    ViewWidthSizable = 2,
    ViewMaxXMargin = 4,
    ViewMinYMargin = 8,
    ViewHeightSizable = 16,
    ViewMaxYMargin = 32,
};

enum class WindowOrderingMode { Below = -1, Out = 0, Above = 1 };

// Drag operations (masks).
enum : unsigned {
    DragOperationNone = 0,
    DragOperationCopy = 1,
    DragOperationLink = 2,
    DragOperationGeneric = 4,
    DragOperationPrivate = 8,
    DragOperationMove = 16,
    DragOperationDelete = 32,
    DragOperationEvery = 0xffffffffu,
};

class View : public Responder {
    FW_OBJECT(View, Responder)
public:
    View();
    ~View() override;

    template <class T = View>
    static Ref<T> create(const Rect& frame)
    {
        auto v = make<T>();
        v->initWithFrame(frame);
        return v;
    }
    virtual void initWithFrame(const Rect& frame);

    // Geometry.
    Rect frame() const { return frame_; }
    virtual void setFrame(const Rect& frame);
    void setFrameOrigin(const Point& origin) { setFrame(Rect(origin, frame_.size)); }
    void setFrameSize(const Size& size) { setFrame(Rect(frame_.origin, size)); }
    Rect bounds() const { return bounds_; }
    virtual void setBounds(const Rect& bounds);
    void setBoundsOrigin(const Point& origin) { setBounds(Rect(origin, bounds_.size)); }
    void setBoundsSize(const Size& size) { setBounds(Rect(bounds_.origin, size)); }
    virtual bool isFlipped() const { return false; }
    virtual bool isOpaque() const { return false; }
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    bool isHiddenOrHasHiddenAncestor() const;
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    virtual void resizeSubviewsWithOldSize(const Size& oldSize);
    virtual void resizeWithOldSuperviewSize(const Size& oldSize);
    bool postsFrameChangedNotifications() const { return postsFrame_; }
    void setPostsFrameChangedNotifications(bool on) { postsFrame_ = on; }
    bool postsBoundsChangedNotifications() const { return postsBounds_; }
    void setPostsBoundsChangedNotifications(bool on) { postsBounds_ = on; }

    // The view tree.
    View* superview() const { return superview_; }
    const std::vector<Ref<View>>& subviews() const { return subviews_; }
    void addSubview(const Ref<View>& view);
    void addSubview(const Ref<View>& view, WindowOrderingMode place, View* relativeTo);
    void removeFromSuperview();
    void replaceSubview(View* oldView, const Ref<View>& newView);
    // Puts the subviews in the order of a comparison (true when a goes before b); stable.
    void sortSubviewsUsing(const std::function<bool(View* a, View* b)>& before);
    Window* window() const { return window_; }
    bool isDescendantOf(const View* view) const;
    View* viewWithTag(qint64 tag);
    qint64 tag() const { return tag_; }
    void setTag(qint64 tag) { tag_ = tag; }
    QString identifier() const { return identifier_; }
    void setIdentifier(const QString& s) { identifier_ = s; }

    // Hooks around moves in the tree and live resizing.
    virtual void viewWillMoveToWindow(Window* window) {}
    virtual void viewDidMoveToWindow() {}
    virtual void viewWillMoveToSuperview(View* superview) {}
    virtual void viewDidMoveToSuperview() {}
    virtual void didAddSubview(View* view) {}
    virtual void willRemoveSubview(View* view) {}
    virtual void viewWillStartLiveResize() {}
    virtual void viewDidEndLiveResize() {}
    bool inLiveResize() const;
    // Called on the view and its subviews when the backing scale factor changes.
    virtual void viewDidChangeBackingProperties() {}
    double backingScaleFactor() const;

    // Drawing: drawRect runs with a current graphics context set up for the bounds.
    virtual void drawRect(const Rect& dirtyRect) {}
    void setNeedsDisplay(bool flag);
    void setNeedsDisplayInRect(const Rect& rect);
    bool needsDisplay() const { return needsDisplay_; }
    // Draws now (within the host's paint).
    void display();
    void displayIfNeeded();
    // The part not clipped by ancestors, in bounds coordinates.
    Rect visibleRect() const;
    Rect dirtyRectForTesting() const { return dirty_; }

    // Coordinates: a null view means the window's base coordinates.
    Point convertPointFromView(const Point& p, const View* from) const;
    Point convertPointToView(const Point& p, const View* to) const;
    Rect convertRectFromView(const Rect& r, const View* from) const;
    Rect convertRectToView(const Rect& r, const View* to) const;
    Size convertSizeFromView(const Size& s, const View* from) const;
    Size convertSizeToView(const Size& s, const View* to) const;

    // The deepest visible view under a point of the superview's coordinates.
    virtual View* hitTest(const Point& pointInSuperview);
    bool mouseInRect(const Point& p, const Rect& r) const;
    virtual bool acceptsFirstMouse(Event* e) { return false; }

    // Scrolling within an enclosing scroll view.
    ScrollView* enclosingScrollView() const;
    void scrollPoint(const Point& p);
    bool scrollRectToVisible(const Rect& r);
    // Scrolls when a drag leaves the visible part; answers whether it scrolled.
    bool autoscroll(Event* e);

    // Tracking areas and tracking rectangles.
    void addTrackingArea(const Ref<TrackingArea>& area);
    void removeTrackingArea(TrackingArea* area);
    const std::vector<Ref<TrackingArea>>& trackingAreas() const { return trackingAreas_; }
    virtual void updateTrackingAreas() {}
    qint64 addTrackingRect(const Rect& rect, Responder* owner, const Value& userData, bool assumeInside);
    void removeTrackingRect(qint64 tag);

    // Cursor rectangles, rebuilt through resetCursorRects when the window asks.
    virtual void resetCursorRects() {}
    void addCursorRect(const Rect& rect, const Ref<Cursor>& cursor);
    void removeCursorRect(const Rect& rect, Cursor* cursor);
    void discardCursorRects();
    struct CursorRect {
        Rect rect;
        Ref<Cursor> cursor;
    };
    const std::vector<CursorRect>& cursorRects() const { return cursorRects_; }

    // Tool tips; a rect tool tip asks its owner's provider for the text.
    QString toolTip() const { return toolTip_; }
    void setToolTip(const QString& tip);
    using ToolTipProvider = std::function<QString(View* view, qint64 tag, const Point& point, const Value& userData)>;
    qint64 addToolTipRect(const Rect& rect, ToolTipProvider provider, const Value& userData);
    void removeToolTip(qint64 tag);
    void removeAllToolTips();
    QString toolTipAtPoint(const Point& p);

    // Context menus.
    Menu* menu() const { return menu_.get(); }
    void setMenu(const Ref<Menu>& menu) { menu_ = menu; }
    Menu* menuForEvent(Event* e) override { return menu_.get(); }
    // Shows menuForEvent's menu, or passes the click up.
    void rightMouseDown(Event* e) override;

    // Drag destination.
    void registerForDraggedTypes(const QStringList& types);
    void unregisterDraggedTypes() { draggedTypes_.clear(); }
    const QStringList& registeredDraggedTypes() const { return draggedTypes_; }
    virtual unsigned draggingEntered(DraggingInfo* info) { return DragOperationNone; }
    virtual unsigned draggingUpdated(DraggingInfo* info);
    virtual void draggingExited(DraggingInfo* info) {}
    virtual bool prepareForDragOperation(DraggingInfo* info) { return true; }
    virtual bool performDragOperation(DraggingInfo* info) { return false; }
    virtual void concludeDragOperation(DraggingInfo* info) {}

    // Undo manager of the window.
    UndoManager* undoManager() override;

    // Keys with Command held reach the view tree before the first responder.
    virtual bool performKeyEquivalent(Event* e);

    // The Qt widget hosting the view.
    QWidget* widget() const { return host_; }
    // Whether the host's geometry reflects the frame (tests compare them).
    QRect widgetGeometryForFrame() const;

    // Internal: the window sets these.
    void _setWindow(Window* w);
    void _setSuperview(View* v) { superview_ = v; }
    void _syncGeometry();
    void _paint(QPainter& painter, const QRect& dirty);
    void _backingChanged();
    Rect _lastDrawnDirtyRect() const { return lastDrawn_; }

protected:
    // The host widget; controls put their Qt widget inside it.
    virtual QWidget* makeHostWidget();
    // Where a point of the superview's coordinates lies in the superview's widget (pixels).
    QPointF _superviewWidgetPoint(const Point& p) const;

private:
    friend class Window;
    Point _toSuperview(const Point& p) const;
    Point _fromSuperview(const Point& p) const;
    void _postFrameChanged();
    void _postBoundsChanged();
    bool _frameChanging = false;
    Rect frame_;
    Rect bounds_;
    bool hidden_ = false;
    unsigned autoresizingMask_ = ViewNotSizable;
    bool autoresizesSubviews_ = true;
    bool postsFrame_ = true;
    bool postsBounds_ = true;
    View* superview_ = nullptr;
    std::vector<Ref<View>> subviews_;
    Window* window_ = nullptr;
    qint64 tag_ = -1;
    QString identifier_;
    bool needsDisplay_ = false;
    Rect dirty_;
    Rect lastDrawn_;
    QPointer<QWidget> host_;
    std::vector<Ref<TrackingArea>> trackingAreas_;
    std::vector<CursorRect> cursorRects_;
    QString toolTip_;
    struct ToolTipRect {
        qint64 tag;
        Rect rect;
        ToolTipProvider provider;
        Value userData;
    };
    std::vector<ToolTipRect> toolTipRects_;
    qint64 nextTag_ = 1;
    Ref<Menu> menu_;
    QStringList draggedTypes_;
};

}  // namespace fw
