#pragma once
// The 3D pane of the document window. MainGLView draws the building scene restricted to the
// rooms seen from the camera, takes library and material drops, hovers the object under the
// pointer and hands keys to the editor before navigation. GLController makes it for a document's
// building scene, binds it so that the scene redraws it, and takes it down when the document
// closes.

#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/3D/View/GCGLView.h"
#include "Classes/FloorPlan/FloorView.h"

class BuildingScene;
class GLController;
class NavController;

class MainGLView : public GCGLView, public IForwardedMouseMovedEventListener, public ISceneView {
    FW_OBJECT(MainGLView, GCGLView)
public:
    static const QString LibGalleryPboardType;  // furniture, doors and windows of the library
    static const QString MatGalleryPboardType;  // materials of the material gallery

    MainGLView();
    ~MainGLView() override;
    MainGLView* init();  // not to be used
    MainGLView* initWithFrame_navController_glText(const fw::Rect& frame, INavController* navController, GLText* glText);
    void documentDidLoad(AccessorDoc& accessor) override;
    void setGLController(GLController* controller) { _glController = controller; }
    GLController* glController() const { return _glController; }

    int doGetARSMode() override { return 1; }
    bool doGetWantsClicksOnObjects() override { return true; }
    bool acceptsFirstResponder() override { return true; }
    bool resignFirstResponder() override;
    void toggleModeChangeWillHideMainGLView();

    // ISceneView: the scene asks for a redraw.
    void setNeedsDisplay(bool flag) override { GCGLView::setNeedsDisplay(flag); }

    // Events.
    void mouseDown(fw::Event* e) override;
    void rightMouseDown(fw::Event* e) override;
    void mouseDoubleClicked_accessor(fw::Event* e, AccessorDoc& accessor) override;
    void keyUp_accessor(fw::Event* e, AccessorDoc& accessor) override;
    void forwardMouseMovedInWindow(fw::Event* e, AccessorDoc& accessor) override;
    void mouseEntered(fw::Event* e) override;
    void mouseExited(fw::Event* e) override;
    // Whether a pointer position (window coordinates) lies inside the view's frame.
    bool pointIsInView(fw::Point locationInWindow) const;

    // Drops: furniture copies, materials link.
    unsigned draggingEntered(fw::DraggingInfo* info) override;
    unsigned draggingUpdated(fw::DraggingInfo* info) override;
    void draggingExited(fw::DraggingInfo* info) override;
    bool performDragOperation(fw::DraggingInfo* info) override;
    static unsigned dragOperationForTypes(const QStringList& types);

private:
    // The plan's context menu at the click; answers whether one was shown.
    bool _handleContextMenu(fw::Event* e, AccessorDoc& accessor);
    pilRectangle<int> _dragBounds() const;
    GLController* _glController = nullptr;  // not retained
};

class GLController : public fw::Object {
    FW_OBJECT(GLController, fw::Object)
public:
    GLController();
    ~GLController() override;
    GLController* initWithDocument(IModelDocument* document);
    // Makes the view in the container for the document's building scene.
    void doDocumentDidLoad(AccessorDoc& accessor, fw::View* glViewContainer);
    void documentWillClose();
    void setDocumentToNull() { _document = nullptr; }
    MainGLView* glView() const { return _glView.get(); }
    INavController* navController() const { return _navController; }
    void setNavController(INavController* navController) { _navController = navController; }
    // The walk, fly and focus navigation the controller makes for its document (unless a
    // navigation controller was set before the document loaded).
    NavController* ownNavController() const { return _ownNavController.get(); }
    // Where the 3D bar embeds itself: a strip along the edge of the 3D pane.
    fw::View* barContainer() const { return _barContainer.get(); }
    static constexpr double kBarHeight = 24;

private:
    IModelDocument* _document = nullptr;  // not retained
    fw::View* _glViewContainer = nullptr;  // not retained
    fw::Ref<NavController> _ownNavController;
    fw::Ref<fw::View> _barContainer;
    INavController* _navController = nullptr;
    fw::Ref<MainGLView> _glView;
};
