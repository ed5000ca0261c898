#pragma once
// The inspector panel beside the plan: a small 3D view of the selected objects at the top (hidden
// while nothing or only the camera is selected) and, in a scroll view below, the field list of the
// selection. The controller follows the document's selection, rebuilds the list when the length or
// area unit changes, and tears everything down when the document closes.

#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/3D/View/GCGLView.h"
#include "Classes/GUIUtilities/MetricsLabel.h"
#include "Classes/Inspector/GraphicsInspectorView.h"

#include "Platform/Core/Array.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

#include <memory>

class AccessorDoc;
class FocusNavController;
class FocusPanelController;
class IModelDocument;
class InspectorController;
class InspectorScene;
class BuildingScene;
class DocumentHandle;
namespace fw { class Window; }

// The panel's root view: the 3D area on top, the scroll view with the field list below.
class InspectorPanel : public fw::View {
    FW_OBJECT(InspectorPanel, fw::View)
public:
    void initWithFrame_controller(const fw::Rect& frame, InspectorController* controller);
    void resizeSubviewsWithOldSize(const fw::Size& oldSize) override;
    void drawRect(const fw::Rect& dirty) override;
    fw::View* glViewContainer() const { return _glViewContainer.get(); }
    fw::ScrollView* scrollView() const { return _scrollView.get(); }
    // The 3D area's side: min(w, h / 2).
    static fw::Rect glAreaFrame(const fw::Size& panel);
    static fw::Rect scrollAreaFrame(const fw::Size& panel);

private:
    InspectorController* _inspectorController = nullptr;  // not retained
    fw::Ref<fw::View> _glViewContainer;
    fw::Ref<fw::ScrollView> _scrollView;
};

// The small 3D view of the selection.
class InspectorGLView : public GCGLView, public ISceneView {
    FW_OBJECT(InspectorGLView, GCGLView)
public:
    void setNeedsDisplay(bool flag) override { GCGLView::setNeedsDisplay(flag); }
};

// The inspector scene's selection manager: nothing in the small 3D view can be picked.
class InspectorGLViewSelectionManager final : public IGLViewSelectionManager {
public:
    fw::Object* selectableForObject(ObjectNode*, AccessorDoc&, bool) override { return nullptr; }
    fw::Object* itemForObjectNode(ObjectNode*, AccessorDoc&, bool) override { return nullptr; }
    void selectByObjectNode(ObjectNode*, ObjectNode*, int, uint64_t, AccessorDoc&) override {}
    void clearSelection(AccessorDoc&) override {}
    bool standardLightIsSelected() override { return false; }
};

class InspectorController : public fw::Object, public IMetricsUnitsListener {
    FW_OBJECT(InspectorController, fw::Object)
public:
    InspectorController();
    ~InspectorController() override;
    InspectorController* initWithDocument(DocumentHandle* document, IModelDocument* modelDocument);
    // Builds the panel in the frame, its 3D part and the first field list.
    void documentDidLoad(AccessorDoc& accessor, const fw::Rect& frame);
    void documentWillClose(AccessorDoc& accessor);
    // Lets go of the 3D preview (the document's layout changes or it closes).
    void releasePreview();
    // The redraw links of the previews' scenes still alive, in the whole process.
    static size_t previewViewLinkCount();

    // The field list follows the accessor's new selection.
    void rebuildFieldEditors(AccessorDoc& accessor);
    void selectionDidChange(AccessorDoc& accessor);
    bool inspectorIsVisible() const;
    // Ends the typing in the field list (before the document is saved or closed, and when a sheet
    // opens on the panel's window); whether there was any.
    bool endTyping();
    // A unit chosen in the preferences: the fields are built again in it.
    void metricsUnitsDidChange(const QString& key) override;

    InspectorPanel* panel() const { return _panel.get(); }
    InspectorFieldsView* inspectorView() const { return _inspectorView.get(); }
    InspectorGLView* glView() const { return _glView.get(); }
    InspectorScene* scene() const { return _scene.get(); }
    const fw::Array& selection() const { return *_selection; }
    DocumentHandle* document() const { return _document; }

private:
    void _applySelection(AccessorDoc& accessor);
    void _buildPreview(AccessorDoc& accessor);
    void _windowDidBecomeKey(fw::Window* window);
    DocumentHandle* _document = nullptr;  // not retained
    IModelDocument* _modelDocument = nullptr;
    fw::Ref<InspectorPanel> _panel;
    fw::Ref<InspectorFieldsView> _inspectorView;
    fw::Ref<InspectorGLView> _glView;
    fw::Ref<InspectorScene> _scene;
    fw::WeakRef<BuildingScene> _buildingScene;  // the scene that shows the preview's graph
    fw::Ref<FocusNavController> _navController;
    std::unique_ptr<FocusPanelController> _focusPanel;
    InspectorGLViewSelectionManager _glViewSelectionManager;
    fw::Ref<fw::Array> _selection = fw::make<fw::Array>();
};
