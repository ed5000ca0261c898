#pragma once
// The height editor's sliders: a handle's height dragged along an upright plane facing the eye,
// with the dragged slider's track, its grid and its snap heights.

#include "Classes/Panels/HeightEditor/SCRender.h"

#include <optional>

// A dragged slider's track, its snap heights and its grid.
class SCSnapHighlights : public GCControl {
    FW_OBJECT(SCSnapHighlights, GCControl)
public:
    SCSnapHighlights* initWithCInfo(ConnectInfo* cinfo, SCTriSlider* slider, const SCRenderer* renderer, AccessorDoc& a);
    void updateGridHighlightsVisible();
    void updateSnapHighlightsVisible();
    const SCSnapDrawing& drawing() const { return _drawing; }
    float fractionForSnapPts() const { return _fractionForSnapPts; }

    int doGetSortOffset() override { return 16; }
    bool doGetHitByCursor(fw::Point) override { return false; }
    void doPrepareForDrawing(RenderContext& context) override;
    void doDraw(RenderContext& context) override;

private:
    void _setFractionForSnapPts(float f);
    SCTriSlider* _triSlider = nullptr;  // the parent
    const SCRenderer* _renderer = nullptr;
    fw::Ref<ConnectInfo> _cinfo;
    SCSnapDrawing _drawing;
    float _fractionForSnapPts = 1, _minHeight = 0, _maxHeight = 0;
};

// A handle's slider: dragged up and down, it moves the height along a vertical plane through the
// handle facing the camera, within the handle's range, snapping unless Shift is held. One drag is
// one undo step.
class SCTriSlider : public GCControl {
    FW_OBJECT(SCTriSlider, GCControl)
public:
    SCTriSlider* initWithCInfo(ConnectInfo* cinfo, const SCRenderer* renderer, AccessorDoc& accessor);
    ConnectInfo* cinfo() const { return _cinfo.get(); }
    void setCInfo(ConnectInfo* cinfo) { _cinfo = fw::Ref<ConnectInfo>(cinfo); }
    SCConnectInfoSnapManager* snapManager() const { return _snapManager.get(); }
    SCSnapHighlights* snapHighlights() const { return _snapHighlights; }
    bool inDragging() const { return _inDragging; }
    float minHeight() const { return _min; }
    float maxHeight() const { return _max; }

    void prepareWithGLView(GCGLView* view, AccessorDoc* accessor) override;
    void unprepare() override;
    int doGetSortOffset() override { return 18; }
    float doGetZOffset() override;
    bool doGetHitByCursor(fw::Point p) override;
    void doPrepareForDrawing(RenderContext& context) override;
    void doDraw(RenderContext& context) override;
    void mouseDown(fw::Point p, AccessorDoc& accessor) override;
    void mouseDragged(fw::Point p, AccessorDoc& accessor) override;
    void mouseUp(fw::Point p, AccessorDoc& accessor) override;
    bool keyDown(unsigned short keyCode, AccessorDoc& accessor) override;
    void flagsChanged(unsigned flags, AccessorDoc& accessor) override;
    void doBecomeFocusedGCControl(AccessorDoc& accessor) override;
    void doResignFocusedGCControl() override;

    // The height above the handle's level that the cursor (view points) points at, limited to the
    // range; none when its ray misses the drag plane.
    std::optional<float> dragHeightForCursorPos(fw::Point p, AccessorDoc& accessor);

private:
    void _doBegin(AccessorDoc& accessor);
    void _recordPlanesForUndo(AccessorDoc& accessor);
    void _doDrag(AccessorDoc& accessor);
    void _doEnd(AccessorDoc& accessor);
    void _triSliderEsc(AccessorDoc& accessor);
    void _resignDragValues();

    SCEditorController* _scEditorController = nullptr;  // not retained
    const SCRenderer* _renderer = nullptr;
    fw::Ref<SCConnectInfoSnapManager> _snapManager;
    SCSnapHighlights* _snapHighlights = nullptr;  // a subcontrol
    fw::Ref<ConnectInfo> _cinfo;
    // The camera at mouse-down: the drag plane stays put if the camera moves during the drag.
    struct DragCamera {
        ObjectNode* camera = nullptr;
        pilTransform3D<float> transform;
    };
    std::optional<DragCamera> _dragCamera;
    bool _inDragging = false, _hasFocus = false;
    float _startDragY = 0, _currentDragY = 0, _heightAtDragStart = 0, _ciBaseHeightAtDragStart = 0;
    float _min = 0, _max = 0;
};
