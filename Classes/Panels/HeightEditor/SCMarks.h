#pragma once
// The height editor's marks (one per handle of the current key, its height beside it; a corner's
// mark joins the triangle when clicked), the wedge from a strip row to its mark, the warnings'
// banners and the hint.

#include "Classes/Panels/HeightEditor/SCRender.h"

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
