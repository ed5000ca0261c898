#pragma once
// The height editor's room triangle: its lines between the three chosen corners, the corner grips
// that swap a corner, and its corner, edge and plane sliders.

#include "Classes/Panels/HeightEditor/SCRender.h"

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
