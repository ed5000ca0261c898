#pragma once
// The inspector panel beside the plan: a small 3D view of the selected objects at the top (hidden
// while nothing or only the camera is selected) and, in a scroll view below, the field list of the
// selection. The controller follows the document's selection, rebuilds the list when the length or
// area unit changes, and tears everything down when the document closes.

#include "Classes/Inspector/GraphicsInspectorView.h"

#include "Platform/Core/Array.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

class AccessorDoc;
class FocusNavController;
class GCGLView;
class IModelDocument;
class InspectorController;
class InspectorScene;
class MyDocument;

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

class InspectorController : public fw::Object {
    FW_OBJECT(InspectorController, fw::Object)
public:
    InspectorController();
    ~InspectorController() override;
    InspectorController* initWithDocument(MyDocument* document, IModelDocument* modelDocument);
    // Builds the panel in the frame, its 3D part and the first field list.
    void documentDidLoad(AccessorDoc& accessor, const fw::Rect& frame);
    void documentWillClose(AccessorDoc& accessor);

    // The field list follows the accessor's new selection.
    void rebuildFieldEditors(AccessorDoc& accessor);
    void selectionDidChange(AccessorDoc& accessor);
    bool inspectorIsVisible() const;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

    InspectorPanel* panel() const { return _panel.get(); }
    InspectorFieldsView* inspectorView() const { return _inspectorView.get(); }
    GCGLView* glView() const { return _glView.get(); }
    InspectorScene* scene() const { return _scene.get(); }
    const fw::Array& selection() const { return *_selection; }
    MyDocument* document() const { return _document; }

private:
    void _applySelection(AccessorDoc& accessor);
    void _buildPreview(AccessorDoc& accessor);
    MyDocument* _document = nullptr;  // not retained
    IModelDocument* _modelDocument = nullptr;
    fw::Ref<InspectorPanel> _panel;
    fw::Ref<InspectorFieldsView> _inspectorView;
    fw::Ref<GCGLView> _glView;
    fw::Ref<InspectorScene> _scene;
    fw::Ref<FocusNavController> _navController;
    fw::Ref<fw::Array> _selection = fw::make<fw::Array>();
    bool _observingUnits = false;
};
