#pragma once
// The height editor's 3D view: it owns the overlay handles of the selected room or free wall (its
// marks, its triangle and sliders, the warnings and the hint), rebuilds them when the selection or
// the key mode changes, and shows the cursor for the handle under the mouse. Its selection manager
// turns a click on a room or a free wall into that one's selection.

#include "Classes/3D/View/GLPanelScene.h"
#include "Classes/Panels/HeightEditor/SCOverlay.h"

#include <map>
#include <mutex>
#include <optional>

class SCEditorController;

// The editor's scene: the marks' images are held while it lives; the mouse messages it posts skip
// the meshes without faces.
class SCScene : public GLPanelScene {
    FW_OBJECT(SCScene, GLPanelScene)
public:
    ~SCScene() override;
    GLPanelScene* initWithDocument(IModelDocument* document) override;
    bool doGetIgnoreFE0Meshes() override { return true; }
    // What the camera frames: the chosen room or free wall when one is set, else the whole copy.
    void setFramedBox(const std::optional<AABB>& box);
    AABB objectAABB(ObjectNodeReadContext& context) override;
    // The camera looks down on what it frames, so that a room's corners stand apart.
    void resetCameraState() override;
    static constexpr float FramedTilt = 60;      // the camera's downward turn after a reset (half-degrees)
    static constexpr float FramedZoomOut = -10;  // and a tenth further out, a margin round what it frames

private:
    bool _holdsMarkTextures = false;
    std::mutex _framedLock;  // the scene's worker resets the camera
    std::optional<AABB> _framedBox;
};

class SCGLView : public GLPanelGLView {
    FW_OBJECT(SCGLView, GLPanelGLView)
public:
    ~SCGLView() override;
    SCGLView* initWithFrame(const fw::Rect& frame, INavController* nav, GLText* glText, SCEditorController* controller);
    void documentDidLoad(AccessorDoc& accessor) override;
    void documentWillClose() override;
    bool acceptsFirstResponder() override { return false; }
    bool doGetWantsClicksOnObjects() override { return true; }

    const SCRenderer& renderer() const { return _renderer; }
    // The labels drawn in the last frame, in view points (y up from the view's bottom).
    std::vector<fw::Rect> drawnLabelRects();
    // The selected stub's controls and marks made anew (the static ones stay).
    void rebuildControls(AccessorDoc& accessor);
    const std::vector<fw::Ref<SCMark>>& marks() const { return _marks; }
    const std::vector<fw::Ref<GCControl>>& selectionControls() const { return _selectionControls; }
    SCTriHint* triangleHint() const { return _triangleHint; }
    SCNCInfoMark* ncinfoMarkForCursorPos(fw::Point p) const;
    // Every slider among the controls (the triangle's and a free wall's).
    std::vector<SCTriSlider*> sliders() const;
    SCTriSlider* currentlyDraggedTriSlider() const { return _currentlyDraggedTriSlider; }
    // The line between a handle's row in the strip and its mark: shown while the mark or its
    // slider has the mouse, at most one per handle.
    void connectSCMarkToSCListItem(ConnectInfo* cinfo, AccessorDoc& accessor);
    void disconnectSCMarkFromSCListItem(ConnectInfo* cinfo);
    SCTextToMarkConnection* fetchTextToMarkConnectionForCInfo(ConnectInfo* cinfo) const;

    void mouseDown_accessor(fw::Event* e, AccessorDoc& accessor) override;
    void mouseDragged_accessor(fw::Event* e, AccessorDoc& accessor) override;
    void mouseUp_accessor(fw::Event* e, AccessorDoc& accessor) override;
    void forwardMouseMovedInWindow(fw::Event* e, AccessorDoc& accessor) override;
    // Ctrl+Z and Ctrl+Shift+Z in the sheet take back and redo the panel's own steps (the document's
    // Edit menu does not reach a sheet).
    bool performKeyEquivalent(fw::Event* e) override;

private:
    void _buildStaticControls(AccessorDoc& accessor);
    void _destroyStaticControls();
    void _buildDynamicControls(AccessorDoc& accessor);
    void _destroyDynamicControls();
    void _updateCursor(fw::Point p, bool pressed);
    SCTriSlider* _sliderAt(fw::Point p) const;

    SCEditorController* _scEditorController = nullptr;  // not retained
    SCRenderer _renderer;
    SCLabelLayout _labels;  // the marks' and sliders' labels of a frame
    SCTriHint* _triangleHint = nullptr;  // held in the controls
    SCMsgDisplay* _msgDisplay = nullptr;
    std::vector<fw::Ref<GCControl>> _selectionControls;
    std::vector<fw::Ref<SCMark>> _marks;
    std::map<QString, fw::Ref<SCTextToMarkConnection>> _ttmcs;  // by the handle's unique
    bool _dynamicBuilt = false;
    SCTriSlider* _currentlyDraggedTriSlider = nullptr;
};

class SCGLViewSelectionManager : public GLPanelGLViewSelectionManager {
    FW_OBJECT(SCGLViewSelectionManager, GLPanelGLViewSelectionManager)
public:
    SCGLViewSelectionManager* initWithSCEditorController(SCEditorController* controller);
    void selectByObjectNode(ObjectNode* node, ObjectNode* objectRootNode, int objectNodeRoomId, uint64_t modifierFlags,
                            AccessorDoc& accessor) override;
    void clearSelection(AccessorDoc&) override {}

private:
    bool _hitCeiling(const QString& ceilingUnique, const QString& floorUnique, AccessorDoc& accessor);
    bool _hitWall(const QString& wallUnique, const QString& floorUnique, int roomId, AccessorDoc& accessor);
    void _hitGap(const QString& gapUnique, const QString& floorUnique, int roomId, AccessorDoc& accessor);

    SCEditorController* _scEditorController = nullptr;  // not retained
};
