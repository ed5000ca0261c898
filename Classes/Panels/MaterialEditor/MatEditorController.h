#pragma once
// The material editor: a sheet that edits one configuration of the document's material table on a
// working copy, through the inspector's field editors, beside a preview of the copy on a body the
// user turns with the mouse; a picture file dropped on the sheet becomes the copy's texture. Apply
// and OK copy the edited values into the configuration as one undo step, Cancel leaves it as it was.

#include "Classes/Panels/MaterialEditor/MaterialEditorDocument.h"

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Model/SelectableProtocols.h"

#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/View.h"

#include <QtCore/QStringList>

class GraphicsInspectorView;
class MatEditorController;

// The working copy: a configuration the inspector edits, whose edits are undone on the panel's level
// and reach no updater of the document's materials.
class MatEditorConfig : public MConfig, public InspectorEditable {
    FW_OBJECT(MatEditorConfig, MConfig)
public:
    void initWithMConfig_document(MConfig* original, IMaterialEditorDocument* document);
    void doValueDidChangeForKeyPath(const fw::Value&, const QString&) override {}
    // Its field editors and the preview follow every write, undos inside the sheet included.
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;

    // InspectorEditable.
    fw::Dictionary* properties() const override { return MConfig::properties(); }
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor) override;
    fw::Dictionary* userInterfaceProperties() const override;
    QString unique() override { return MConfig::unique(); }
    QString floorUnique() override { return {}; }
    Floor* floor() const override { return nullptr; }
    Building* building() const override { return nullptr; }
    DocumentHandle* document() const override;
    void editDidBeginForKey(const QString& key, AccessorServices* accessor) override;
    void editDidEndForKey(const QString& key, AccessorServices* accessor) override;
    void setFloatPropertyForKey(const QString& key, float value, float min, float max) override
    {
        MConfig::setFloatPropertyForKey(key, value, min, max);
    }
    void setVirtualFloatPropertyForKey(const QString& key, float min, float max) override
    {
        MConfig::setVirtualFloatPropertyForKey(key, min, max);
    }
    void setStringPropertyForKey(const QString& key, const QString& value) override
    {
        MConfig::setStringPropertyForKey(key, value);
    }
    void setUIPropertiesForKey(const QString& key) override { MConfig::setUIPropertiesForKey(key); }
    void removeUIPropertiesForKey(const QString& key) override { MConfig::removeUIPropertiesForKey(key); }
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override { return MConfig::uiPropertiesForKey(key); }
    QStringList uiPropertiesSortOrder() override { return MConfig::uiPropertiesSortOrder(); }
    void fieldEditorsWillBeRebuilt(AccessorServices*) override {}

private:
    IMaterialEditorDocument* _panelDocument = nullptr;  // not retained
    PanelEditSteps _steps;
};

// The preview: the working copy on a sphere, cube or torus ("matPreviewDisplayMode"), turned by the
// offset of a virtual cursor from the view's centre (half the view's size is half a turn).
class MatEditorPreview : public fw::View {
    FW_OBJECT(MatEditorPreview, fw::View)
public:
    void setMatEditorController(MatEditorController* controller) { _matEditorController = controller; }
    void documentDidLoad();
    void documentWillClose();
    bool isOpaque() const override { return false; }
    fw::Point cursorPoint() const { return _cursorPt; }
    // The turns in degrees, x about the vertical axis and y about the horizontal one.
    static std::pair<float, float> anglesForCursor(const fw::Rect& bounds, const fw::Point& cursor);

    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    void scrollWheel(fw::Event* e) override;
    void drawRect(const fw::Rect& dirty) override;
    int drawCount() const { return _drawCount; }

private:
    bool _didShutDown = false;
    bool _inMouseDown = false;
    fw::Point _cursorPt;
    MatEditorController* _matEditorController = nullptr;  // not retained
    int _drawCount = 0;
};

// The drop target behind the sheet's content: picture files become the working copy's texture.
class MatEditorBackground : public fw::View {
    FW_OBJECT(MatEditorBackground, fw::View)
public:
    void setEditorController(MatEditorController* controller) { _editorController = controller; }
    void documentDidLoad();
    void removeFromDocument();
    unsigned draggingEntered(fw::DraggingInfo* info) override;
    unsigned draggingUpdated(fw::DraggingInfo* info) override;
    void draggingExited(fw::DraggingInfo* info) override;
    bool performDragOperation(fw::DraggingInfo* info) override;
    void drawRect(const fw::Rect& dirty) override;
    // Imports each loadable picture in turn as the working copy's texture; true when one was imported.
    bool performDrag(const QStringList& paths, AccessorDoc* accessor);

private:
    MatEditorController* _editorController = nullptr;  // not retained
    bool _dragSession = false;
};

class MatEditorController : public ExtPanelController, public IPreferenceListener<MaterialPreviewDisplayModePreference> {
    FW_OBJECT(MatEditorController, ExtPanelController)
public:
    static const QStringList EditedKeys;  // the 13 keys an apply copies and its undo step restores

    MatEditorController* initWithDocument_config(IMaterialEditorDocument* document, MConfig* config);

    MConfig* originalConfig() const { return _originalConfig; }
    MatEditorConfig* editingConfig() const { return _editingConfig.get(); }
    GraphicsInspectorView* inspectorView() const;
    MatEditorPreview* preview() const { return _preview.get(); }
    MatEditorBackground* background() const { return _background.get(); }
    IMaterialEditorDocument* panelDocument() const { return _panelDocument; }
    // The texture field of the working copy (the first editor that takes imported textures).
    ITextureMenu* textureMenu() const;
    void removeFromDocument();
    void setShutdownHandler(std::function<void()> handler) { _shutdown = std::move(handler); }
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void preferenceDidChange(MaterialPreviewDisplayModePreference) override;  // the preview is redrawn
    void displayModeChanged();

protected:
    fw::Size doGetMinWindowSize() override { return fw::Size(650, 610); }
    bool doGetContentHasDistanceToTopBorder() override { return false; }
    std::vector<fw::ScrollView*> doGetAllInspectorScrollViews() override;
    void doAlignCustomElementsInBox(const fw::Rect& box, float controlDist) override;
    void doDocumentDidLoad(AccessorServices* accessor) override;
    void doTriggerShutdownPanel(AccessorServices* accessor) override;
    void _forceApplyTextFieldValues() override;
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    fw::Ref<fw::Object> _keepCurrentStateForFinalUndo(AccessorServices* accessor) override;
    void _applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor) override;
    void _cleanUpEditingData(AccessorServices* accessor) override;

private:
    IMaterialEditorDocument* _panelDocument = nullptr;  // not retained
    MConfig* _originalConfig = nullptr;                 // not retained: the table's
    fw::Ref<MatEditorConfig> _editingConfig;
    QStringList _keysForKVO;
    fw::Ref<MatEditorBackground> _background;
    fw::Ref<MatEditorPreview> _preview;
    fw::Ref<fw::SegmentedControl> _displayMode;
    fw::Ref<fw::View> _inspectorView;  // a GraphicsInspectorView
    fw::Ref<fw::ScrollView> _leftScrollView;
    bool _addedToTable = false;
    std::function<void()> _shutdown;
};
