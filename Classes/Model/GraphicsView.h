#pragma once
// The base of the 2D editing views: the mapping between model coordinates (centimetres)
// and view points (zoom factor and draw offset), the routing of mouse gestures to handles,
// objects and the layer, and the sizing of the frame to the extent of the model.
//
// view = (model + draw offset) × zoom factor; the view is flipped (y downwards).
// The view lives as the document view of a scroll view; without one its whole bounds count as
// visible and nothing scrolls.

#include "Classes/Base/AppKitExt.h"
#include "Classes/Base/DocumentHandle.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Color.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/View.h"
#include "Platform/Graphics/Geometry.h"

#include <optional>
#include <vector>

class GraphicsLayer;
class SelectionRect;
class AccessorServices;
class ScrollProgress;
class ACContainer;
class IAVTechnique;
struct IViewInstructions;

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

class GraphicsView : public fw::View, public ViewExt::IViewScales {
    FW_OBJECT(GraphicsView, fw::View)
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
    bool isFlipped() const override { return _isFlipped; }
    bool acceptsFirstResponder() override { return true; }
    virtual bool editable() const { return true; }
    virtual bool doGetAllowsSelectionRect(AccessorServices* accessor) { return true; }
    virtual bool blockMouseAt(fw::Point) { return false; }
    void setGridColor(const fw::Color& c) { _gridColor = c; }
    fw::Color gridColor() const { return _gridColor; }
    bool neverSmallerSizeThanEnclosingScrollView() const { return _neverSmallerSizeThanEnclosingScrollView; }
    fw::Size size() const;
    DocumentHandle* document() const { return _document; }
    // The on-view instruction messages (made when the document has loaded) and the technique
    // that draws overlay controls on this view.
    ACContainer* doGetACContainer() const;
    IAVTechnique* doGetTechnique() const { return _technique.get(); }

    // The enclosing scroll view.
    void viewDidMoveToSuperview() override;
    // The clip view's bounds in view coordinates (scroll position and visible size).
    fw::Rect clipViewBounds() const;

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
    float zoomFactor() const override { return _zoomFactor; }
    void setZoomFactor(float zoomFactor);
    fw::Rect modelRect() const;
    fw::Rect visiblePartOfModelRect() const;
    fw::Rect doGetCurrentViewPortInModelBounds() const;
    void invalidateModelBounds(fw::Rect modelRect);
    // Told of every model rectangle invalidated (an index of the items there reads them again).
    virtual void modelBoundsInvalidated(const fw::Rect&) {}
    fw::Point modelCenter() const;
    fw::Point modelCenterWithZoomFactor(float zoomFactor) const;
    fw::Point cameraOverviewCenter() const;
    fw::Point cameraOverviewCenterWithZoomFactor(float zoomFactor) const;
    void focusViewPoint(fw::Point viewPoint, bool preserveAfterOptRectChange);
    void focusModelPoint(fw::Point modelPoint, bool preserveAfterOptRectChange);
    void focusItem(GraphicsBaseObject* item, bool preserveAfterOptRectChange);
    void focusItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, bool preserveAfterOptRectChange);
    // Scales by the zoom factor, then translates by the draw offset: model to view.
    fw::AffineTransform makeFVTransform() const;

    void itemWillBeDeleted(GraphicsBaseObject* item, AccessorServices* accessor);

    // Drawing: the concrete views draw the plan; these are the shared pieces.
    void drawRect(const fw::Rect& dirtyRect) override;
    virtual void doDrawGridWithClipRect(fw::Rect clipRect);
    void drawMessageBackground(fw::Rect rect);
    // A text centred in the visible part of the view, at the same size on screen at every zoom.
    void drawMessageText(const QString& text, fw::Rect clipRect);

    // Hooks of the concrete views.
    virtual std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_Drag(AccessorServices* accessor);
    virtual std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_OptRect(AccessorServices* accessor);
    virtual std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_Cursor(AccessorServices* accessor);
    // The region of those items' view-frame bounds, each grown by 100: by default one pass over
    // them (optimalRectForAllObjectsInCurrentLayer(view, accessor)); a view that keeps it does less.
    virtual ViewRegion doGetRegionOfItemsInCurrentLayer(AccessorServices* accessor);
    virtual void selectAll();
    virtual void deselectAll();
    virtual void cut();
    virtual void copy();
    virtual void paste();
    virtual void delete_();
    virtual void duplicate();
    virtual void moveToHigherFloor();
    virtual void moveToLowerFloor();
    virtual void zoomIn();
    virtual void zoomOut();
    virtual void zoomDefault();
    virtual void doScrollWheel(fw::Event* event) {}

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
    void scrollWheel(fw::Event* event) override;
    // The scroll gesture's hooks: the count of zoom steps restarts with every gesture.
    void myScrollProgressWillBegin();
    void myScrollProgressDidEnd(AccessorServices* accessor);
    ScrollProgress* scrollProgress() const;
    int zoomEventCountInCurrentScrollProgress() const { return _zoomEventCountInCurrentScrollProgress; }
    // Refused: the concrete view builds the event record and calls doMouse….
    void mouseDown(fw::Event* event) override;
    void mouseDragged(fw::Event* event) override;
    void mouseUp(fw::Event* event) override;
    int clickedHandle() const { return _clickedHandle; }
    // The pointer in window coordinates: the system's pointer for a view in a window, else where
    // the last mouse event put it.
    fw::Point pointerLocationInWindow() const;
    int clickedRotateHandle() const { return _clickedRotateHandle; }

protected:
    void _logHasToBeOverwritten(const char* operation) const;

private:
    bool _checkForHandleHitWithEvent(const GVEvent& event, GraphicsBaseObject* onObject, AccessorServices& accessor);
    bool _checkForRotateHandleHitWithEvent(const GVEvent& event, GraphicsBaseObject* onObject, AccessorServices& accessor);
    void _markFVDidResize(AccessorServices* accessor, int reason);
    void _resetGestureIdle();
    void _setClipBoundsOrigin(fw::Point origin);

    GraphicsLayer* _hostGraphicsLayer = nullptr;  // not retained
    DocumentHandle* _document = nullptr;              // not retained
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

    fw::WeakRef<ScrollProgress> _scrollProgress;  // the gesture owns itself
    int _zoomEventCountInCurrentScrollProgress = 0;
    std::unique_ptr<IViewInstructions> _instructions;
    std::unique_ptr<IAVTechnique> _technique;

    fw::Point _pointerLocationInWindow;
};
