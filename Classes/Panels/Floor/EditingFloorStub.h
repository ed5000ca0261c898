#pragma once
// One storey as the floor properties panel edits it: an editable copy of the floor's name, default
// wall height and ceiling panel thickness, and the level the preview stacks it as. Its place and start
// height come from the panel's order of active levels, not from the building, so a reorder or a
// taller storey below restacks it before anything is applied. A copy made with the panel's duplicate
// shows its template's floor under a unique of its own.

#include "Classes/3D/View/GLPanelController.h"
#include "Classes/Inspector/FieFloorFields.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/SelectableProtocols.h"

#include "Platform/Core/Dictionary.h"

#include <memory>

class Floor;
class FloorPropertiesController;
class FPLevelDisplay;
class FPLevelRow;
class FPLevelUndo;

// What the sheet edits of the storey (its properties, its place in the order), as the inspector's
// floor fields edit it; the preview's level (FPLevelDisplay), the list's row (FPLevelRow) and the
// records for undo (FPLevelUndo) are its parts.
class EditingFloorStub : public EditingStub, public InspectorEditable, public IFieFloorStub {
    FW_OBJECT(EditingFloorStub, EditingStub)
public:
    EditingFloorStub* initWithFloor(Floor* floor, FloorPropertiesController* controller, bool isSelected,
                                    AccessorDoc& accessor);
    EditingFloorStub* init();  // not to be used: logs
    EditingFloorStub();
    ~EditingFloorStub() override;

    // The list's entry.
    QString unique() const override { return _unique; }
    bool markedAsDeleted() const override { return _markedAsDeleted; }
    void setMarkedAsDeleted(bool flag) override { _markedAsDeleted = flag; }

    FloorPropertiesController* floorPropertiesController() const { return _floorPropertiesController; }
    Floor* representedFloor() const { return _floor; }
    QString name() const;
    float defaultWallHeight() const;
    float ceilingPanelThickness() const;
    // The edited height minus the represented floor's own.
    float fpDelta() const;
    // The unique of the floor whose items it shows: its own, a copy's template's.
    virtual QString sourceFloorUnique() const;

    // Place among the panel's active levels, lowest first, and the heights stacked so.
    qint64 numberOfLevelsInBuilding() const;
    QString levelDescription() const;
    QString levelDescriptionAndName() const;
    quint64 indexInBuilding() const;
    bool isGroundFloor() const;
    bool isHighestFloor() const;
    EditingFloorStub* overlyingLevel() const;
    EditingFloorStub* underlyingLevel() const;
    bool hasCeilingPanel() const;
    float stackHeightStart() const;
    float stackHeightSize() const;
    float stackHeightStartWithoutCeilingPanel() const;
    float absoluteHeight(float height) const { return stackHeightStartWithoutCeilingPanel() + height; }
    float relativeHeight(float height) const { return height - stackHeightStartWithoutCeilingPanel(); }
    float convertHeight(float height, const EditingFloorStub* fromLevel) const;

    // Whether the level lists the items of its floor: a copy not applied yet does not.
    bool showsOwnItems() const;
    // The level whose floor this one shows, following a copy's templates (the level itself when
    // it shows its own items).
    EditingFloorStub* itemsLevel();

    // Its parts: the level in the preview, its row in the list.
    FPLevelDisplay& display() const { return *_display; }
    FPLevelRow* row() const { return _row.get(); }
    FPLevelUndo undo();

    // The order buttons and the open row's floor fields in the inspector's list: the level's name
    // line, its rooms and the move buttons.
    bool canMoveFloorUp() const { return overlyingLevel() != nullptr; }
    bool canMoveFloorDown() const { return underlyingLevel() != nullptr; }
    void doMoveFloorUp(AccessorDoc& accessor) { _moveFloor(true, accessor); }
    void doMoveFloorDown(AccessorDoc& accessor) { _moveFloor(false, accessor); }
    QString levelDescription() override { return static_cast<const EditingFloorStub*>(this)->levelDescription(); }
    Floor* stubFloor() override { return _floor; }
    bool canMoveFloorUp() override { return overlyingLevel() != nullptr; }
    bool canMoveFloorDown() override { return underlyingLevel() != nullptr; }
    void doMoveFloorUp(AccessorServices* accessor) override { moveFloorUnder(true, accessor); }
    void doMoveFloorDown(AccessorServices* accessor) override { moveFloorUnder(false, accessor); }
    void moveFloorUnder(bool up, AccessorServices* accessor)
    {
        if (AccessorDoc* a = accessor ? accessor->transaction() : nullptr)
            _moveFloor(up, *a);
        else
            doMoveFloor(up);
    }
    // As a button sends it: inside the current accessor or one of its own.
    void doMoveFloor(bool up);
    void updateFieReorderFPStubButtons();

    // Inspector editing of the copy.
    fw::Dictionary* properties() const override { return _properties.get(); }
    fw::Dictionary* userInterfaceProperties() const override { return _userInterfaceProperties.get(); }
    QString unique() override { return _unique; }
    QString floorUnique() override { return _unique; }
    Floor* floor() const override { return _floor; }
    Building* building() const override;
    DocumentHandle* document() const override;
    void editDidBeginForKey(const QString& key, AccessorServices* accessor) override;
    void editDidEndForKey(const QString&, AccessorServices*) override {}
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor) override;
    void setFloatPropertyForKey(const QString& key, float value, float min, float max) override;
    void setVirtualFloatPropertyForKey(const QString& key, float min, float max) override;
    void setStringPropertyForKey(const QString& key, const QString& value) override;
    void setUIPropertiesForKey(const QString& key) override;
    void removeUIPropertiesForKey(const QString& key) override;
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    void fieldEditorsWillBeRebuilt(AccessorServices*) override {}

    fw::Value valueForKey(const QString& key) override;

protected:
    virtual QString doMakeUnique(Floor* floor, AccessorDoc& accessor);
    EditingFloorStub* _initWithFloor(Floor* floor, FloorPropertiesController* controller, bool isSelected,
                                     AccessorDoc& accessor);
    void _setProperties(const fw::Ref<fw::Dictionary>& properties) { _properties = properties; }

private:
    qint64 _activeIndex() const;
    void _moveFloor(bool up, AccessorDoc& accessor);

    FloorPropertiesController* _floorPropertiesController = nullptr;  // not retained
    fw::Ref<fw::Dictionary> _properties;
    fw::Ref<fw::Dictionary> _userInterfaceProperties;
    QString _unique;
    Floor* _floor = nullptr;  // not retained: the building's, which outlives the panel
    bool _markedAsDeleted = false;
    std::unique_ptr<FPLevelDisplay> _display;
    fw::Ref<FPLevelRow> _row;
};

// A level made by the panel's duplicate: the template's floor and current properties, a unique of
// its own from the document.
class EditingNewFloorStub : public EditingFloorStub {
    FW_OBJECT(EditingNewFloorStub, EditingFloorStub)
public:
    EditingNewFloorStub* initWithTemplate(EditingFloorStub* templateStub, FloorPropertiesController* controller,
                                          bool isSelected, AccessorDoc& accessor);
    EditingFloorStub* templateStub() const { return _templateStub; }
    QString sourceFloorUnique() const override;

protected:
    QString doMakeUnique(Floor* floor, AccessorDoc& accessor) override;

private:
    EditingFloorStub* _templateStub = nullptr;  // not retained: the panel's list holds it
};
