#pragma once
// The building properties panel (the default wall thickness and the building's four default
// materials) and the brick panel (a wall's exterior material). Each edits a stub holding a copy of
// the building's properties through the inspector's field editors; the building changes only on
// Apply or OK, each time as one undo step.

#include "Classes/Panels/MaterialEditor/MaterialEditorDocument.h"

#include "Classes/Model/SelectableProtocols.h"

#include <QtCore/QStringList>

class GraphicsInspectorView;
class BuildingPropertiesController;

// The copy of the building's properties a panel edits.
class EditingBuildingStub : public fw::Object, public InspectorEditable {
    FW_OBJECT(EditingBuildingStub, fw::Object)
public:
    void initWithBuilding_controller(Building* building, ExtPanelController* controller, IMaterialEditorDocument* document,
                                     const QStringList& editedKeys);
    void init();  // refused

    // The localized title of a property key's editor; empty (logged) for another key.
    static QString editorTitleForPropertyKey(const QString& key);

    const QStringList& editedKeys() const { return _editedKeys; }

    // InspectorEditable.
    fw::Dictionary* properties() const override { return _properties.get(); }
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor) override;
    fw::Dictionary* userInterfaceProperties() const override { return _userInterfaceProperties.get(); }
    QString unique() override { return QStringLiteral("Building"); }
    QString floorUnique() override;
    Floor* floor() const override;
    Building* building() const override { return _building; }
    DocumentHandle* document() const override;
    void editDidBeginForKey(const QString& key, AccessorServices* accessor) override;
    void editDidEndForKey(const QString& key, AccessorServices* accessor) override;
    void setFloatPropertyForKey(const QString& key, float value, float min, float max) override;
    void setVirtualFloatPropertyForKey(const QString& key, float min, float max) override;
    void setStringPropertyForKey(const QString& key, const QString& value) override;
    void setUIPropertiesForKey(const QString& key) override;
    void removeUIPropertiesForKey(const QString& key) override;
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    void fieldEditorsWillBeRebuilt(AccessorServices*) override {}

protected:
    virtual bool doStoresSetters() const { return true; }

private:
    Building* _building = nullptr;                  // not retained
    ExtPanelController* _controller = nullptr;      // not retained
    IMaterialEditorDocument* _document = nullptr;   // not retained
    fw::Ref<fw::Dictionary> _properties;
    fw::Ref<fw::Dictionary> _userInterfaceProperties;
    QStringList _editedKeys;
    PanelEditSteps _steps;
};

// The brick panel's stub: only the exterior material, and the setters store nothing.
class EditingBrickMaterialStub : public EditingBuildingStub {
    FW_OBJECT(EditingBrickMaterialStub, EditingBuildingStub)
protected:
    bool doStoresSetters() const override { return false; }
};

class BuildingPropertiesController : public ExtPanelController {
    FW_OBJECT(BuildingPropertiesController, ExtPanelController)
public:
    // The building panel edits the width and four materials, the brick panel the exterior material.
    enum class Kind { Building, Brick };

    BuildingPropertiesController* initWithDocument_kind(IMaterialEditorDocument* document, Kind kind);
    Kind kind() const { return _kind; }
    EditingBuildingStub* editingStub() const { return _stub.get(); }
    GraphicsInspectorView* inspectorView() const;
    void removeFromDocument();

    // The keys the panel writes back, in the order of the undo step's descriptions.
    QStringList editedKeys() const;

    // Called when the sheet has ended (the document drops its panel).
    void setShutdownHandler(std::function<void()> handler) { _shutdown = std::move(handler); }

protected:
    fw::Size doGetMinWindowSize() override;
    std::vector<fw::ScrollView*> doGetAllInspectorScrollViews() override;
    void doAlignCustomElementsInBox(const fw::Rect& box, float controlDist) override;
    void doDocumentDidLoad(AccessorServices* accessor) override;
    void doTriggerShutdownPanel(AccessorServices* accessor) override;
    void _forceApplyTextFieldValues() override;
    void doRegisterKVO() override {}
    void doUnregisterKVO() override {}
    fw::Ref<fw::Object> _keepCurrentStateForFinalUndo(AccessorServices* accessor) override;
    void _applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor) override;
    void _cleanUpEditingData(AccessorServices*) override {}

private:
    IMaterialEditorDocument* _panelDocument = nullptr;  // not retained
    Kind _kind = Kind::Building;
    fw::Ref<EditingBuildingStub> _stub;
    fw::Ref<fw::View> _inspectorView;  // a GraphicsInspectorView
    fw::Ref<fw::ScrollView> _centralScrollView;
    std::function<void()> _shutdown;
};
