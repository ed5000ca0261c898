#pragma once
// The GL panels' own 3D side: a preview scene whose camera model changes do not reset, edited
// through an edit camera state; the panel's 3D view, which builds no overlay controls of its own and
// takes its mouse-moved events from the panel's window; and the base of the panels' click selection.

#include "Classes/3D/Containers/ImportScene.h"
#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/3D/View/GCGLView.h"
#include "Classes/FloorPlan/ForwardedMouseMoves.h"

class GLPanelScene : public ImportScene {
    FW_OBJECT(GLPanelScene, ImportScene)
public:
    GLPanelScene* initWithDocument(IModelDocument* document) override;
};

class GLPanelGLView : public GCGLView, public IForwardedMouseMovedEventListener, public ISceneView {
    FW_OBJECT(GLPanelGLView, GCGLView)
public:
    ~GLPanelGLView() override;
    void rebuildControls(AccessorDoc&) {}

    // Mouse-moved events from the panel's window (unregistered again before the view goes).
    void setupMouseEvents(IMouseMovedForwarding* window);
    void shutdownMouseEvents();
    IMouseMovedForwarding* mouseEventSource() const { return _mouseEventSource; }
    void forwardMouseMovedInWindow(fw::Event* e, AccessorDoc& accessor) override { GCGLView::forwardMouseMovedInWindow(e, accessor); }

    void setNeedsDisplay(bool flag) override { GCGLView::setNeedsDisplay(flag); }

    // The sky under the preview and the seal over it (GLPanelSky.h), added once; taken away again
    // before the view's controls go.
    void addSky(AccessorDoc& accessor);
    void removeSky();

private:
    IMouseMovedForwarding* _mouseEventSource = nullptr;
    GCControl* _skyBackdrop = nullptr;  // the view's controls hold them
    GCControl* _opaqueSeal = nullptr;
};

// Subclasses give a panel's click selection; the base's operations log that they have to be.
class GLPanelGLViewSelectionManager : public fw::Object, public IGLViewSelectionManager {
    FW_OBJECT(GLPanelGLViewSelectionManager, fw::Object)
public:
    GLPanelGLViewSelectionManager* init();  // not to be used: logs
    GLPanelGLViewSelectionManager* initForPanel() { return this; }

    fw::Object* selectableForObject(ObjectNode* node, AccessorDoc& accessor, bool sceneIsLocked) override;
    fw::Object* itemForObjectNode(ObjectNode* node, AccessorDoc& accessor, bool sceneIsLocked) override;
    void selectByObjectNode(ObjectNode* node, ObjectNode* objectRootNode, int objectNodeRoomId, uint64_t modifierFlags,
                            AccessorDoc& accessor) override;
    void clearSelection(AccessorDoc& accessor) override;
    bool standardLightIsSelected() override;

private:
    void _mustBeOverwritten(const char* operation) const;
};
