#pragma once
// The 3D view that every 3D view of the system is: over the rendered scene it draws a tree of
// overlay controls in an orthographic pass, lets the control under the cursor take the mouse
// before the navigation controller does, shows every top-level control the keys, and keeps the
// focused control from the mouse-moved events its window forwards.

#include "Classes/3D/View/GCControl.h"
#include "Classes/3D/View/GLView.h"
#include "Classes/Base/pilTransform3D.h"

#include <vector>

class GCAnimator;
class GCNavPanel;
class GLText;
class INavPanelFocusController;
class INavPanelModeController;
class INavVis;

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

    // The animator of the controls' fades and flashes; shut down when the document closes.
    GCAnimator* gcAnimator();
    // The navigation panel (one at a time): made, prepared and added; flushNavPanel removes it
    // with every tooltip of the view.
    GCNavPanel* addNavPanelWalk(INavPanelModeController* controller, int positionMode, INavVis* navVis, AccessorDoc* accessor);
    GCNavPanel* addNavPanelFly(INavPanelModeController* controller, int positionMode, INavVis* navVis, AccessorDoc* accessor);
    GCNavPanel* addNavPanelFocus(INavPanelFocusController* controller, int positionMode, INavVis* navVis, AccessorDoc* accessor);
    void flushNavPanel();
    GCNavPanel* navPanel() const { return _navPanel; }
    // A tooltip rectangle whose text is the user data itself.
    qint64 addControlToolTipRect(const fw::Rect& rect, const QString& text);
    void setFrame(const fw::Rect& frame) override;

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
    fw::Ref<GCAnimator> _gcAnimator;
    GCNavPanel* _navPanel = nullptr;  // held in _controls
};
