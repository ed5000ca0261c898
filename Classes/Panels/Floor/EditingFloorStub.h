#pragma once
// One storey as the floor properties panel edits it: an editable copy of the floor's name, default
// wall height and ceiling panel thickness, and the level the preview stacks it as. Its place and start
// height come from the panel's order of active levels, not from the building, so a reorder or a
// taller storey below restacks it before anything is applied. A copy made with the panel's duplicate
// shows its template's floor under a unique of its own.

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/View/GLPanelController.h"
#include "Classes/GUIUtilities/IAUAnimatable.h"
#include "Classes/Inspector/FieFloorFields.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/SelectableProtocols.h"

#include "Platform/Core/Dictionary.h"

#include <memory>

class DisplayingCeilingGroupStub;
class DisplayingCeilingStub;
class DisplayingGapStub;
class DisplayingFurnitureStub;
class DisplayingNodeStub;
class DisplayingStairStub;
class DisplayingStub;
class DisplayingWallStub;
class Floor;
class FloorPropertiesController;
struct FPLevelStubs;

class EditingFloorStub : public EditingStub, public IDisplayingLevel, public InspectorEditable, public IAUAnimatable,
                         public IFieFloorStub {
    FW_OBJECT(EditingFloorStub, EditingStub)
public:
    static constexpr float CollapsedRowHeight = 40;
    static constexpr float ExpandedRowHeight = 270;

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
    // The edited height minus the represented floor's own.
    float fpDelta() const;

    // Place among the panel's active levels, lowest first.
    qint64 numberOfLevelsInBuilding() const;
    QString levelDescription() const;
    QString levelDescriptionAndName() const;
    float stackHeightStartWithoutCeilingPanel() const;
    float absoluteHeight(float height) const { return stackHeightStartWithoutCeilingPanel() + height; }
    float relativeHeight(float height) const { return height - stackHeightStartWithoutCeilingPanel(); }
    float convertHeight(float height, const EditingFloorStub* fromLevel) const;

    // IFloor: the storey as edited.
    QString sourceFloorUnique() const override;
    float stackHeightStart() const override;
    float stackHeightSize() const override;
    float ceilingPanelThickness() const override;
    bool hasFloorPanel() const override { return true; }
    bool hasCeilingPanel() const override;
    bool isGroundFloor() const override;
    bool isHighestFloor() const override;
    EditingFloorStub* overlyingLevel() const override;
    EditingFloorStub* underlyingLevel() const override;
    quint64 indexInBuilding() const override;
    fw::Object* getCeilingForUnique(const QString& unique, AccessorDoc& accessor) override;
    FloorRefs& floorRefs() override;

    // The items the preview builds for this level: the represented floor's, by kind. A copy not
    // applied yet lists none: its template's level shows them already, and the assembly files an
    // item under its own floor's unique.
    std::vector<Wall*> roomWallStubs() override;
    std::vector<Wall*> freeWallStubs() override;
    std::vector<VirtualWall*> roomVirtualWallStubs() override;
    std::vector<Node*> nodeStubs() override;
    std::vector<Ceiling*> ceilingStubs() override;
    std::vector<CeilingGroup*> ceilingGroupStubs() override;
    std::vector<Gap*> gapStubs() override;
    std::vector<Stair*> stairStubs() override;
    std::vector<Furniture*> furnitureStubs() override;

    // The level's read-only stand-ins of its floor's items, one per item, made anew from the floor
    // (the preview does before it builds; a copy not applied yet has its own, read by the copy's
    // preview), in the order room walls,
    // free walls, virtual walls, nodes, ceilings, groups, openings, furniture, stairs.
    void rebuildDisplayingStubs();
    void releaseDisplayingStubs();
    // The level in the sheet's preview: its mirror plane at its start height, then each stand-in's
    // containers, in the stand-ins' order.
    void doUpdateScreen(AccessorDoc& accessor, bool carefully);
    std::vector<DisplayingStub*> displayingStubs() const;
    DisplayingWallStub* roomWallForUnique(const QString& unique) const;
    DisplayingWallStub* freeWallForUnique(const QString& unique) const;
    DisplayingWallStub* roomVirtualWallForUnique(const QString& unique) const;
    // The room wall with the unique, else the free wall.
    DisplayingWallStub* nonVirtualWallForUnique(const QString& unique) const;
    DisplayingNodeStub* nodeStubForUnique(const QString& unique) const;
    DisplayingCeilingStub* ceilingStubForUnique(const QString& unique) const;
    DisplayingCeilingGroupStub* ceilingGroupStubForUnique(const QString& unique) const;
    DisplayingGapStub* gapStubForUnique(const QString& unique) const;
    DisplayingFurnitureStub* furnitureStubForUnique(const QString& unique) const;
    DisplayingStairStub* stairStubForUnique(const QString& unique) const;
    // What the containers read through the level (IDisplayingLevel).
    IDisplayedNode* displayingNodeForUnique(const QString& unique) override;
    IDisplayedCeiling* displayingCeilingForUnique(const QString& unique) override;
    IDisplayedWall* displayingWallForUnique(const QString& unique) override;
    IDisplayedTemplateItem* displayingTemplateItemForUnique(const QString& unique) override;
    IDisplayedStair* displayingStairForUnique(const QString& unique) override;

    // Whether the level lists the items of its floor: a copy not applied yet does not.
    bool showsOwnItems() const { return _showsItems(); }
    // The level whose floor this one shows, following a copy's templates (the level itself when
    // it shows its own items).
    EditingFloorStub* itemsLevel();

    // The list's row and its order buttons.
    float rowHeight() const { return _rowHeight; }
    void setRowHeight(float height) { _rowHeight = height; }
    // The row's height animation (key "rowHeight").
    void animationDidBegin(const QString& key) override;
    void animationDidProgress(const fw::Value& value, const QString& key) override;
    void animationDidEnd(const QString& key) override;
    bool canMoveFloorUp() const { return overlyingLevel() != nullptr; }
    bool canMoveFloorDown() const { return underlyingLevel() != nullptr; }
    void doMoveFloorUp(AccessorDoc& accessor) { _moveFloor(true, accessor); }
    void doMoveFloorDown(AccessorDoc& accessor) { _moveFloor(false, accessor); }
    // The open row's floor fields in the inspector's list: the level's name line, its rooms and the
    // move buttons.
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
    MyDocument* document() const override;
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
    bool _showsItems() const;
    template <class T>
    std::vector<T*> _items(fw::Array* list) const;
    template <class T, class Keep>
    std::vector<T*> _itemsOf(fw::Array* (Floor::*list)(AccessorDoc&), Keep keep) const;
    template <class T>
    std::vector<T*> _wallsOf(fw::Ref<fw::Array> (Floor::*list)(AccessorDoc&)) const;

    FloorPropertiesController* _floorPropertiesController = nullptr;  // not retained
    fw::Ref<fw::Dictionary> _properties;
    fw::Ref<fw::Dictionary> _userInterfaceProperties;
    QString _unique;
    float _rowHeight = CollapsedRowHeight;
    Floor* _floor = nullptr;  // not retained: the building's, which outlives the panel
    bool _markedAsDeleted = false;
    bool _listingForStandIns = false;  // while the stand-ins are made: a copy lists its floor's items too
    std::unique_ptr<FPLevelStubs> _displayingStubs;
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
