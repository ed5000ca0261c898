#pragma once
// The background editor: a sheet over the document window that edits a copy of the document's
// background (its plan images per storey) on its canvas, with the storey switch, the zoom step, the
// plan style of the hints, Add and Remove, and the inspector of the selected images. Every change
// is a step on the sheet's own undo level; OK and Apply write the copy back as one document step,
// Cancel leaves the document's background as it was.

#include "Classes/GUIUtilities/ExtPanelController.h"
#include "Classes/Transactions/AccessorBG.h"

#include "Platform/Core/Seam.h"
#include "Platform/UI/ScrollView.h"

#include <QtCore/QStringList>

class BgContainer;
class BgCropPercentsController;
class BgItem;
class BgPreview;
class IModelDocument;
namespace fw {
class Alert;
class Button;
class PopUpButton;
}

// What the editor needs of the application: the document as a sheet's document and the sheet's
// window, which forwards its mouse moves inside background accessors of the edited container.
class IBgEditorHost {
public:
    virtual ~IBgEditorHost() = default;
    virtual IExtPanelDocument* panelDocument(IModelDocument* document) = 0;
    virtual fw::Ref<fw::Window> makeWindow(const fw::Rect& contentRect, unsigned styleMask, IModelDocument* document,
                                           fw::Object* bgContainer) = 0;
    virtual void setWindowBgContainer(fw::Window* window, fw::Object* bgContainer) = 0;
    // The editor's inspector (the inspector lives above this layer): the selected images' fields,
    // or a message while nothing is selected.
    virtual fw::Ref<fw::View> makeFieldsView(const fw::Rect& frame) = 0;
    virtual void showSelectionInFieldsView(fw::View* fieldsView, const fw::Array* selection, AccessorDoc& accessor) = 0;
    virtual void clearFieldsView(fw::View* fieldsView) = 0;
    static IBgEditorHost& absent();
};

class BackgroundEditorController : public ExtPanelController, public IBgEditorController {
    FW_OBJECT(BackgroundEditorController, ExtPanelController)
public:
    BackgroundEditorController();
    ~BackgroundEditorController() override;
    BackgroundEditorController* initWithDocument(IExtPanelDocument* panelDocument, IModelDocument* document,
                                                 BgContainer* editingContainer);

    // Opens the editor for the document (once: a second request while it is open does nothing),
    // then pastes the image files at the plan point. Answers the open editor.
    static BackgroundEditorController* showBackgroundEditorPanel(IModelDocument* document, const QStringList& paths,
                                                                 fw::Point origin);
    static BackgroundEditorController* openEditorOfDocument(IModelDocument* document);
    // The document closes: its open editor (and crop sheet) is cancelled first, nothing written.
    static void documentIsClosing(IModelDocument* document);

    BgContainer* editingContainer() const { return _editingContainer.get(); }
    BgPreview* preview() const { return _preview.get(); }
    fw::View* inspectorView() const { return _inspectorView.get(); }
    fw::ScrollView* editorScrollView() const { return _editorScrollView.get(); }
    fw::PopUpButton* floorSwitchControl() const { return _floorSwitchControl.get(); }
    fw::PopUpButton* zoomControl() const { return _zoomControl.get(); }
    fw::Button* addButton() const { return _addButton.get(); }
    fw::Button* removeButton() const { return _removeButton.get(); }
    IModelDocument* modelDocument() const { return _modelDocument; }
    BgCropPercentsController* cropPercentsController() const { return _bgCropPercentsController.get(); }

    // Items.
    fw::Ref<fw::Array> pasteItemsFromSrcPathes_SetupUndo(const QStringList& paths, fw::Point origin,
                                                          AccessorBG& accessor);
    void doAddNewItem(fw::Object* sender);
    void doRemoveSelectedItem(fw::Object* sender);
    bool canRemoveSelectedItems();
    void focusItemAfterInitializing(BgItem* item);
    // The messages of the last paste for files that could not be taken (empty when all were).
    const QStringList& refusedFiles() const { return _refusedFiles; }
    // What the refusal alert says of each: the reason for an image too large, else the path.
    const QStringList& refusalTexts() const { return _refusalTexts; }

    // Storey switch, zoom and style controls.
    void floorSwitchChanged(fw::Object* sender);
    void zoomChanged(fw::Object* sender);
    void perspectiveChanged(fw::Object* sender);
    void selectFloorAtSwitchIndex(int index);
    void updateControls();

    // Crop editor.
    void showBgCropPercentsPanel(BgItem* item, AccessorBG& accessor);
    void closeBgCropPercentsPanel();

    // IBgEditorController.
    IBgPreview* bgEditorPreview() override;
    void canRemoveSelectedItemsDidChange() override;
    void updateBgFieldsView(AccessorDoc& accessor) override;
    // The inspector shows the selected images' values again (a turn, resize or move in progress).
    void refreshBgFieldValues();

    // Sheet configuration.
    fw::Size doGetMinWindowSize() override { return fw::Size(800, 600); }
    bool doGetContentHasDistanceToTopBorder() override { return false; }
    fw::Ref<fw::Window> doMakeWindow(const fw::Rect& contentRect, unsigned styleMask) override;
    void doEmbeddDidFinish() override;

protected:
    fw::Size doGetContainerSize() override { return fw::Size(1000, 700); }
    std::vector<fw::ScrollView*> doGetAllInspectorScrollViews() override;
    void doAlignCustomElementsInBox(const fw::Rect& box, float controlDist) override;
    void doDocumentDidLoad(AccessorServices* accessor) override;
    void doTriggerShutdownPanel(AccessorServices* accessor) override;
    void doRegisterKVO() override {}
    void doUnregisterKVO() override {}
    fw::Ref<fw::Object> _keepCurrentStateForFinalUndo(AccessorServices* accessor) override;
    void _applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor) override;
    void _cleanUpEditingData(AccessorServices*) override {}

private:
    void _shutdown(AccessorServices* accessor);
    void _makeControls();

    IModelDocument* _modelDocument = nullptr;  // not retained
    fw::Ref<fw::View> _inspectorView;
    fw::Ref<fw::ScrollView> _editorScrollView;
    fw::Ref<fw::ScrollView> _inspectorScrollView;
    fw::Ref<fw::PopUpButton> _floorSwitchControl;
    fw::Ref<fw::PopUpButton> _zoomControl;
    fw::Ref<fw::PopUpButton> _perspectiveControl;
    fw::Ref<fw::Button> _addButton;
    fw::Ref<fw::Button> _removeButton;
    fw::Ref<BgContainer> _editingContainer;
    fw::Ref<BgPreview> _preview;
    fw::Ref<BgCropPercentsController> _bgCropPercentsController;
    QStringList _refusedFiles;
    QStringList _refusalTexts;
    // The refusal alert outlives the click on its button: the sheet's end lets go of it while the
    // button's own click is still being delivered.
    fw::Ref<fw::Alert> _refusalAlert;
    bool _shutDown = false;
};
