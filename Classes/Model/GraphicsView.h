#pragma once
// The base of the 2D editing views: the mapping between model coordinates (centimetres)
// and view points (zoom factor and draw offset), the routing of mouse gestures to handles,
// objects and the layer, and the sizing of the frame to the extent of the model.
//
// view = (model + draw offset) × zoom factor; the view is flipped (y downwards).
//
// Until the platform's view and scroll view are available the view keeps its frame and the
// visible part of its enclosing scroll view (the clip view's bounds) itself, and collects the
// rectangles marked for redrawing; a host widget reads and clears them.

#include "Classes/Model/GraphicsBaseObject.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"

#include <optional>
#include <vector>

class GraphicsLayer;
class SelectionRect;
class AccessorServices;
class MyDocument;

// Modifier bits of the platform's events.
enum GVModifier : quint64 {
    GVShiftKeyMask = 1u << 17,
    GVControlKeyMask = 1u << 18,
    GVOptionKeyMask = 1u << 19,
    GVCommandKeyMask = 1u << 20,
};

// The mouse-event record of the 2D views.
struct GVEvent {
    fw::Point locationInWindow;
    fw::Point localCor;             // the same location in model coordinates
    bool isInVisibleRect = true;    // inside the visible part of the scroll view
    quint64 type = 0;               // the platform's event type code
    quint64 modifierFlags = 0;
    qint64 clickCount = 0;
    fw::Object* window = nullptr;
    bool synthetic = false;         // made by the view; the pointer position is read from the system
};

struct GVInternals {
    fw::Ref<fw::Array> selection = fw::make<fw::Array>();  // the objects shown as selected
};

class GraphicsView : public fw::Object {
    FW_OBJECT(GraphicsView, fw::Object)
public:
    GraphicsView();
    ~GraphicsView() override;

    GraphicsView* initWithGraphicsLayer(GraphicsLayer* layer);
    void documentDidLoad(AccessorServices* accessor);
    void documentWillClose();

    GraphicsLayer* graphicsLayer() const { return _hostGraphicsLayer; }
    void setGraphicsLayer(GraphicsLayer* layer);
    void setGraphicsLayer(GraphicsLayer* layer, AccessorServices* accessor);
    GVInternals* gvInternals() const { return _gvInternals.get(); }
    SelectionRect* selectionRect() const { return _selectionRect.get(); }
    bool selectionRectActive() const { return bool(_selectionRect); }
    bool inMouseDown_() const { return _inMouseDown_; }
    void setInMouseDown_(bool on) { _inMouseDown_ = on; }
    bool isFlipped() const { return _isFlipped; }
    bool acceptsFirstResponder() const { return true; }
    virtual bool editable() const { return true; }
    virtual bool doGetAllowsSelectionRect(AccessorServices* accessor) { return true; }
    virtual bool blockMouseAt(fw::Point) { return false; }
    void setGridColor(const fw::Color& c) { _gridColor = c; }
    fw::Color gridColor() const { return _gridColor; }
    bool neverSmallerSizeThanEnclosingScrollView() const { return _neverSmallerSizeThanEnclosingScrollView; }
    fw::Size size() const;
    MyDocument* document() const { return _document; }

    // Frame, scroll view and redrawing.
    fw::Rect frame() const { return _frame; }
    fw::Rect bounds() const { return fw::Rect(fw::Point(), _frame.size); }
    void setFrameSize(fw::Size size);
    // The clip view's bounds in view coordinates (scroll position and visible size).
    fw::Rect clipViewBounds() const { return _clipViewBounds; }
    void setClipViewBounds(fw::Rect r) { _clipViewBounds = r; }
    fw::Rect visibleRect() const;
    void setNeedsDisplayInRect(fw::Rect r);
    void setNeedsDisplay();
    std::optional<fw::Rect> takeNeedsDisplayRect();

    // Coordinates.
    fw::Point localCor(fw::Point windowPoint) const;
    fw::Point invLocalCor(fw::Point viewPoint) const;
    fw::Point modelPointToViewPoint(fw::Point p) const;
    fw::Rect modelRectToViewRect(fw::Rect r) const;
    fw::Point viewPointToModelPoint(fw::Point p) const;
    fw::Rect viewRectToModelRect(fw::Rect r) const;
    static fw::Point modelPointToViewPoint(fw::Point p, fw::Point drawOffsetRaw, float zoomFactor);
    static fw::Rect modelRectToViewRect(fw::Rect r, fw::Point drawOffsetRaw, float zoomFactor);
    static fw::Point viewPointToModelPoint(fw::Point p, fw::Point drawOffsetRaw, float zoomFactor);
    static fw::Rect viewRectToModelRect(fw::Rect r, fw::Point drawOffsetRaw, float zoomFactor);
    fw::Point drawOffset() const { return _drawOffset; }
    float zoomFactor() const { return _zoomFactor; }
    void setZoomFactor(float zoomFactor);
    fw::Rect modelRect() const;
    fw::Rect visiblePartOfModelRect() const;
    fw::Rect doGetCurrentViewPortInModelBounds() const;
    void invalidateModelBounds(fw::Rect modelRect);
    fw::Point modelCenter() const;
    fw::Point modelCenterWithZoomFactor(float zoomFactor) const;
    fw::Point cameraOverviewCenter() const;
    fw::Point cameraOverviewCenterWithZoomFactor(float zoomFactor) const;
    void focusViewPoint(fw::Point viewPoint, bool preserveAfterOptRectChange);
    void focusModelPoint(fw::Point modelPoint, bool preserveAfterOptRectChange);
    void focusItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, bool preserveAfterOptRectChange);
    // Scales by the zoom factor, then translates by the draw offset.
    void makeFVTransform(double m[6]) const;

    void itemWillBeDeleted(GraphicsBaseObject* item, AccessorServices* accessor);

    // Hooks of the concrete views.
    virtual std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_Drag(AccessorServices* accessor);
    virtual std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_OptRect(AccessorServices* accessor);
    virtual std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_Cursor(AccessorServices* accessor);
    virtual void zoomIn();
    virtual void zoomOut();
    virtual void zoomDefault();
    virtual void doScrollWheel(fw::Point delta, quint64 modifierFlags) {}

    // Sizing.
    static ViewRegion optimalRectForAllObjectsInCurrentLayer(GraphicsView* view, AccessorServices* accessor);
    ViewRegion optimalRectForAllObjectsInCurrentLayer(AccessorServices* accessor);
    bool optimalRectDidChange(AccessorServices* accessor);
    void beginFreezeResizeFlag_Everything();
    void endFreezeResizeFlag(AccessorServices* accessor, bool forceToZero);
    bool freezeResizeFlagHasRestraints() const { return _gvResizeFlag != 3; }
    int gvResizeFlag() const { return _gvResizeFlag; }
    void scrollViewFrameChanged();
    void viewDidEndLiveResize();
    void appDidResignActive();

    // Mouse.
    void doMouseDown(const GVEvent& event, AccessorServices& accessor);
    void doMouseDragged(const GVEvent& event, AccessorServices& accessor);
    void doMouseUp(const GVEvent& event, AccessorServices& accessor);
    void scrollWheel(fw::Point delta, quint64 modifierFlags);
    int clickedHandle() const { return _clickedHandle; }
    // Where the pointer was last seen, in window coordinates (the host updates it on mouse moves).
    fw::Point pointerLocationInWindow() const { return _pointerLocationInWindow; }
    void setPointerLocationInWindow(fw::Point p) { _pointerLocationInWindow = p; }
    int clickedRotateHandle() const { return _clickedRotateHandle; }

protected:
    void _logHasToBeOverwritten(const char* operation) const;

private:
    bool _checkForHandleHitWithEvent(const GVEvent& event, GraphicsBaseObject* onObject, AccessorServices& accessor);
    bool _checkForRotateHandleHitWithEvent(const GVEvent& event, GraphicsBaseObject* onObject, AccessorServices& accessor);
    void _markFVDidResize(AccessorServices* accessor, int reason);
    void _resetGestureIdle();

    GraphicsLayer* _hostGraphicsLayer = nullptr;  // not retained
    MyDocument* _document = nullptr;              // not retained
    fw::Ref<SelectionRect> _selectionRect;
    bool _inMouseDown_ = false;
    float _zoomFactor = 1.0f;
    fw::Point _drawOffset;
    std::optional<fw::Point> _keptModelCenter;
    bool _isFlipped = true;
    int _clickedHandle = -1;
    int _clickedRotateHandle = -1;
    float _lastRotationAngle;
    fw::Point _draggingMouseStartPoint;
    fw::Point _handleOffset;
    bool _currentlyMouseDown = false;
    bool _lastDontShrinkViewWhenResizing = false;
    bool _dontShrinkViewWhenResizing = false;
    bool _neverSmallerSizeThanEnclosingScrollView = true;
    fw::Color _gridColor = fw::Color::calibratedWhite(0.85, 1);
    std::unique_ptr<GVInternals> _gvInternals;
    int _gvResizeFlag = 3;  // 1 may grow, 2 may shrink, 0 frozen
    int _gvResizeSuspendCounter = 0;
    bool _optimalRectsDidInit = false;
    std::vector<fw::Ref<GraphicsBaseObject>> _itemsToDeselectInMouseUp;

    fw::Rect _frame;
    fw::Rect _clipViewBounds;
    std::optional<fw::Rect> _needsDisplayRect;
    fw::Point _pointerLocationInWindow;
};
