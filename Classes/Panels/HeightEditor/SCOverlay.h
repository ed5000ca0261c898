#pragma once
// The height editor's handles drawn over its 3D view: a mark at every height with its value beside
// it, the selected room's triangle with its corner, edge and plane sliders, the track of a dragged
// slider with its snap and grid heights, and the warnings as banners at their handles. Everything
// is drawn in the view's orthographic overlay pass, in backing pixels.

#include "Classes/3D/View/GCControl.h"
#include "Classes/Base/pilTransform3D.h"
#include "Classes/Panels/HeightEditor/SCLabels.h"

#include <QtCore/QString>
#include <memory>
#include <optional>
#include <vector>

class CCInfo;
class ConnectInfo;
class EditingCeilingStub;
class GCGLView;
class LCInfo;
class Metrics;
class NCInfo;
class SCConnectInfoSnapManager;
class SCEditorController;
class SCTriSlider;

// What every render function of the editor shares: the view (its scale and text) and the lengths'
// format.
struct SCRenderer {
    GCGLView* view = nullptr;  // not retained
    const Metrics* metrics = nullptr;
    SCLabelLayout* labels = nullptr;  // the view's; none draws every label at its first place
};

// The render functions. Points are in backing pixels unless said otherwise.
void RenderCInfoMark(const SCRenderer& r, RenderContext& c, bool visible, bool focused, float x, float y, float height);
// The mark's image alone, and a height's label with its lower-left corner at (x, y).
void RenderCInfoMarkImage(const SCRenderer& r, RenderContext& c, bool focused, float x, float y);
void RenderCInfoLabel(const SCRenderer& r, RenderContext& c, float height, float x, float y);
// A label's size in backing pixels, and the handle's label asked for in this frame's layout.
fw::Size scLabelSize(const SCRenderer& r, const QString& text);
void scRequestLabel(const SCRenderer& r, const void* owner, ConnectInfo* cinfo, int rank, AccessorDoc& a);
// The mark's or knob's image at a handle (backing pixels), kept clear of labels.
fw::Rect scMarkImageRect(float x, float y);
fw::Rect scSliderKnobRect(const SCRenderer& r, float x, float y);
void RenderTriSlider(const SCRenderer& r, RenderContext& c, const float rgb[3], float x, float y);
// kind 1 a chosen corner, 2 a corner the cursor may add, 3 a dragged grip; x, y in view points.
void RenderTriSelection(const SCRenderer& r, RenderContext& c, const float rgb[3], int kind, float x, float y);
bool RenderTriSelectionHitTest(fw::Point p, fw::Point handle);
void RenderTriangle(const SCRenderer& r, RenderContext& c, const float rgb[3][3], const fw::Point p[3]);
void RenderSCMsg(const SCRenderer& r, RenderContext& c, const QString& text, float x, float y);
// A wedge from a strip row's end (s) to its mark (e), both in backing pixels.
void RenderTextToMarkConnection(const SCRenderer& r, RenderContext& c, const float rgb[3], fw::Point s, fw::Point e, float f);
struct SCSnapDrawing {
    fw::Point lineStart, lineEnd;  // the track, view points
    std::vector<fw::Point> snapPts, gridPts;
    std::vector<float> snapHeights, gridHeights;
    float current = 0, min = 0, max = 0, fraction = 0, snapFraction = 0;
    // Where the frame's label layout put each grid and snap label (lower-left, backing pixels),
    // none where it hid one; empty: every label at its own place.
    std::vector<std::optional<fw::Point>> gridLabelsAt, snapLabelsAt;
};
void RenderSnapHighlights(const SCRenderer& r, RenderContext& c, const SCSnapDrawing& d);
// "-0" is never shown: heights just below zero read as 0.
QString scHeightLabel(const Metrics* metrics, float height);
// What a mark's texture id lacks: "no textureID" for 0, or for 1281 (the value an error gives)
// when it names no texture; "invalid texture" for any other id that names none; empty when fine.
// 1281 alone proves nothing: the driver hands it out as an ordinary name once enough textures exist.
QString scMarkTextureFault(unsigned texture, bool namesTexture);
// The handle's screen point (view points) and depth for the pass's camera; zero without a view.
pilVector3D<float> scProjectCInfo(ConnectInfo* cinfo, GCGLView* view, const pilTransform3D<float>& t, AccessorDoc& a);

// A height's mark.
class SCMark : public GCControl {
    FW_OBJECT(SCMark, GCControl)
public:
    SCMark* initWithCInfo(ConnectInfo* cinfo, const SCRenderer* renderer, NCInfo* counterCInfo = nullptr);
    ConnectInfo* cinfo() const { return _cinfo; }
    virtual bool doGetMarkIsHiddenBySlider() const { return true; }
    virtual bool doGetSelectingAllowed() const { return true; }
    bool pointIsCloseToCursorPos(fw::Point p) const;
    fw::Point cursorPos() const { return _cursorPos; }
    // How much its label matters beside the others (SCLabelRank).
    virtual int labelRank() const;

    int doGetSortOffset() override { return 14; }
    float doGetZOffset() override;
    bool doGetWantsMouseMovedEvents() override { return true; }
    bool doGetHitByCursor(fw::Point p) override;
    void forwardMouseMoved(fw::Point p, AccessorDoc& accessor) override;
    void doBecomeFocusedGCControl(AccessorDoc& accessor) override;
    void doResignFocusedGCControl() override;
    void doPrepareForDrawing(RenderContext& context) override;
    void doDraw(RenderContext& context) override;

protected:
    const SCRenderer* _renderer = nullptr;  // the view's
    ConnectInfo* _cinfo = nullptr;          // not retained: its stub owns it
    NCInfo* _counterCInfo = nullptr;
    bool _hasFocus = false;
    fw::Point _cursorPos;
};

class SCCCInfoMark : public SCMark {
    FW_OBJECT(SCCCInfoMark, SCMark)
};
class SCFCInfoMark : public SCMark {
    FW_OBJECT(SCFCInfoMark, SCMark)
};
class SCHCInfoMark : public SCMark {
    FW_OBJECT(SCHCInfoMark, SCMark)
};

// A room corner's mark: clicked, it joins the room's triangle.
class SCNCInfoMark : public SCMark {
    FW_OBJECT(SCNCInfoMark, SCMark)
public:
    NCInfo* ncinfo() const;
    int labelRank() const override;
    bool doGetMarkIsHiddenBySlider() const override { return false; }
    bool doGetSelectingAllowed() const override;
    bool doGetHitByCursor(fw::Point p) override;
    void mouseUp(fw::Point p, AccessorDoc& accessor) override;
    void doBecomeFocusedGCControl(AccessorDoc& accessor) override;
    void doResignFocusedGCControl() override;
    void doDraw(RenderContext& context) override;
};

// The line from a handle's row in the strip to its mark while the mark (or its slider) has the
// mouse.
class SCTextToMarkConnection : public GCControl {
    FW_OBJECT(SCTextToMarkConnection, GCControl)
public:
    SCTextToMarkConnection* initWithStartPt(fw::Point start, fw::View* row, ConnectInfo* cinfo, const float rgb[3],
                                            const SCRenderer* renderer);
    void prepareWithGLView(GCGLView* view, AccessorDoc* accessor) override;
    ConnectInfo* cinfo() const { return _cinfo; }
    fw::Point startPt() const { return _startPt; }
    int doGetSortOffset() override { return 13; }
    bool doGetHitByCursor(fw::Point) override { return false; }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext& context) override;

private:
    const SCRenderer* _renderer = nullptr;
    fw::Ref<fw::View> _row;
    ConnectInfo* _cinfo = nullptr;  // not retained
    fw::Point _startPt;
    float _rgb[3] = {1, 1, 1};
};

// The editor's warnings, each a banner at its handle.
class SCMsgDisplay : public GCControl {
    FW_OBJECT(SCMsgDisplay, GCControl)
public:
    SCMsgDisplay* initWithSCEditorController(SCEditorController* controller, const SCRenderer* renderer);
    int doGetSortOffset() override { return 17; }
    bool doGetHitByCursor(fw::Point) override { return false; }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext& context) override;

private:
    SCEditorController* _scEditorController = nullptr;  // not retained
    const SCRenderer* _renderer = nullptr;
};

// What is missing: nothing to edit on the storey, or a room's triangle not complete.
class SCTriHint : public GCControl {
    FW_OBJECT(SCTriHint, GCControl)
public:
    SCTriHint* initWithSCEditorController(SCEditorController* controller, const SCRenderer* renderer);
    int doGetSortOffset() override { return 11; }
    bool doGetHitByCursor(fw::Point) override { return false; }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext& context) override;
    // The text shown now (empty when the triangle is complete).
    QString hintText() const;

private:
    SCEditorController* _scEditorController = nullptr;  // not retained
    const SCRenderer* _renderer = nullptr;
};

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

// A chosen corner's grip: dragged onto another corner's mark, that corner takes its place in the
// triangle (one undo step); Escape or a drop elsewhere leaves the triangle as it was.
class SCTriSelection : public GCControl {
    FW_OBJECT(SCTriSelection, GCControl)
public:
    SCTriSelection* initWithNCInfo(NCInfo* ncinfo, const SCRenderer* renderer);
    NCInfo* ncinfo() const { return _ncinfo; }
    bool inDrag() const { return _inDrag; }
    fw::Point dragOffset() const { return _dragOffset; }
    int doGetSortOffset() override { return 15; }
    float doGetZOffset() override;
    bool doGetHitByCursor(fw::Point p) override;
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext& context) override;
    void mouseDown(fw::Point p, AccessorDoc& accessor) override;
    void mouseDragged(fw::Point p, AccessorDoc& accessor) override;
    void mouseUp(fw::Point p, AccessorDoc& accessor) override;
    bool keyDown(unsigned short keyCode, AccessorDoc& accessor) override;

private:
    const SCRenderer* _renderer = nullptr;
    NCInfo* _ncinfo = nullptr;  // not retained
    float _rgb[3] = {1, 1, 1};
    bool _inDrag = false;
    fw::Point _dragStart, _dragOffset;
};

// A room's triangle: drawn between its three chosen corners, with a slider per corner and per edge
// while it is complete and always one for the whole plane.
class SCTriangle : public GCControl {
    FW_OBJECT(SCTriangle, GCControl)
public:
    SCTriangle* initWithCeilingStub(EditingCeilingStub* stub, const SCRenderer* renderer);
    void prepareWithGLView(GCGLView* view, AccessorDoc* accessor) override;
    void unprepare() override;
    int doGetSortOffset() override { return 12; }
    bool doGetHitByCursor(fw::Point) override { return false; }
    void doPrepareForDrawing(RenderContext& context) override;
    void doDraw(RenderContext& context) override;
    std::vector<SCTriSlider*> sliders() const;
    std::vector<SCTriSelection*> grips() const;
    SCTriSlider* ceilingSlider() const { return _ceilingSlider; }

private:
    void _constructSubControls(AccessorDoc& accessor);
    void _deconstructSubControls();

    EditingCeilingStub* _ceilingStub = nullptr;  // not retained
    const SCRenderer* _renderer = nullptr;
    SCTriSelection* _grips[3] = {};
    SCTriSlider* _nodeSliders[3] = {};
    SCTriSlider* _lineSliders[3] = {};
    SCTriSlider* _ceilingSlider = nullptr;
    std::vector<LCInfo*> _lcinfos;  // the edge handles, given back to the stub on removal
};
