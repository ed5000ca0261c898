#pragma once
// The 3D view that every 3D view of the system is: over the rendered scene it draws a tree of
// overlay controls in an orthographic pass, lets the control under the cursor take the mouse
// before the navigation controller does, shows every top-level control the keys, and keeps the
// focused control from the mouse-moved events its window forwards.

#include "Classes/3D/View/GLView.h"
#include "Classes/Base/pilTransform3D.h"

#include <vector>

class GCGLView;
class GLText;

// An overlay control as its host sees it; the controls themselves extend it.
class GCControl : public fw::Object {
    FW_OBJECT(GCControl, fw::Object)
public:
    GCControl* parent() const { return _parent; }
    void setParent(GCControl* parent) { _parent = parent; }
    std::vector<GCControl*> parentsIncludingSelf();
    // Frame in the view's points, y up.
    fw::Rect frame() const { return _frame; }
    void setFrame(const fw::Rect& frame) { _frame = frame; }
    int sortOffset() const { return _sortOffset; }
    void setSortOffset(int offset) { _sortOffset = offset; }
    float zOffset() const { return _zOffset; }
    void setZOffset(float z) { _zOffset = z; }
    // Ascending sort offset, then descending z offset.
    static bool drawsBefore(const GCControl* a, const GCControl* b);

    virtual void prepareWithGLView(GCGLView* view, AccessorDoc*) { _host = view; }
    virtual void unprepare() { _host = nullptr; }
    virtual bool doGetWantsMouseMovedEvents() { return false; }
    virtual bool doGetHitByCursor(fw::Point p) { return fw::pointInRect(p, _frame); }
    virtual void doBecomeFocusedGCControl(AccessorDoc&) {}
    virtual void doResignFocusedGCControl() {}
    virtual void mouseDown(fw::Point, AccessorDoc&) {}
    virtual void mouseDragged(fw::Point, AccessorDoc&) {}
    virtual void mouseUp(fw::Point, AccessorDoc&) {}
    virtual void outerKeyDown(unsigned short, AccessorDoc&) {}
    virtual void outerKeyUp(unsigned short, AccessorDoc&) {}
    virtual void outerFlagsChanged(unsigned, AccessorDoc&) {}
    virtual void forwardMouseMoved(fw::Point, AccessorDoc&) {}
    virtual void doPrepareForDrawing(RenderContext&) {}
    virtual void doDraw(RenderContext&) {}
    virtual void recursiveCallViewSizeDidChange(fw::Size) {}
    virtual void backingScaleFactorDidChange(double) {}
    GCGLView* host() const { return _host; }

private:
    GCControl* _parent = nullptr;  // not retained
    GCGLView* _host = nullptr;     // not retained
    fw::Rect _frame;
    int _sortOffset = 0;
    float _zOffset = 0;
};

class GCGLView : public GLView {
    FW_OBJECT(GCGLView, GLView)
public:
    GCGLView();
    ~GCGLView() override;
    GCGLView* initWithFrame_navController_glText(const fw::Rect& frame, INavController* navController, GLText* glText);
    GLText* glText() const { return _glText; }
    virtual void documentDidLoad(AccessorDoc& accessor);
    void documentWillClose() override;
    bool acceptsFirstResponder() override { return true; }
    bool doGetWantsClicksOnObjects() override { return false; }

    // Controls.
    void addControl(GCControl* control, AccessorDoc* accessor);
    void removeControl(GCControl* control);
    void removeControls(const std::vector<fw::Ref<GCControl>>& controls);
    void subControlWillBeAdded(GCControl* control, AccessorDoc* accessor);
    void subControlWillBeRemoved(GCControl* control);
    bool hasFocus(GCControl* control) const;
    GCControl* focus() const { return _focus; }
    const std::vector<fw::Ref<GCControl>>& controls() const { return _controls; }
    const std::vector<GCControl*>& controlsFlatInDrawOrder() const { return _controlsFlatInDrawOrder; }
    fw::Point cursorPos() const { return _cursorPos; }

    // Geometry: world to clip space, and a world point to view coordinates.
    pilTransform3D<float> get3DTo2DTransform(SceneNode* graph);
    static pilVector3D<float> convert3DTo2D(const pilVector3D<float>& p, const pilTransform3D<float>& t,
                                            const pilRectangle<int>& viewport);

    // Events: the plain handlers open the accessor.
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    void keyDown(fw::Event* e) override;
    void keyUp(fw::Event* e) override;
    void flagsChanged(fw::Event* e) override;
    void mouseDown_accessor(fw::Event* e, AccessorDoc& accessor) override;
    void mouseDragged_accessor(fw::Event* e, AccessorDoc& accessor) override;
    void mouseUp_accessor(fw::Event* e, AccessorDoc& accessor) override;
    void keyDown_accessor(fw::Event* e, AccessorDoc& accessor) override;
    void keyUp_accessor(fw::Event* e, AccessorDoc& accessor) override;
    void flagsChanged_accessor(fw::Event* e, AccessorDoc& accessor) override;
    virtual void forwardMouseMovedInWindow(fw::Event* e, AccessorDoc& accessor);
    void viewDidMoveToWindow() override;
    void viewDidChangeBackingProperties() override;

    // One frame: the scene, then the controls in their draw order.
    void drawRect(const fw::Rect& rect) override;
    void drawFrame(AccessorDoc& accessor);

protected:
    void _updateFocus(AccessorDoc& accessor);
    void _overlayPass(RenderContext& context);
    GLText* _glText = nullptr;  // shared, not owned
    bool _inMouseDown = false;
    std::vector<fw::Ref<GCControl>> _controls;
    std::vector<GCControl*> _controlsFlatInDrawOrder;
    std::vector<GCControl*> _mouseMovedListeners;
    GCControl* _focus = nullptr;  // not retained
    fw::Point _cursorPos;
};
