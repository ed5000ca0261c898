#pragma once
// One level of the floor sheet as its preview stacks and builds it: the storey at the level's
// edited place and heights, the items of its floor by kind, and the read-only stand-ins the
// containers read them through. The level (EditingFloorStub) owns it; it holds no state of the
// edit itself.

#include "Classes/3D/Containers/AssemblyContainer.h"

#include <memory>
#include <optional>
#include <vector>

class DisplayingCeilingGroupStub;
class DisplayingCeilingStub;
class DisplayingGapStub;
class DisplayingFurnitureStub;
class DisplayingNodeStub;
class DisplayingStairStub;
class DisplayingStub;
class DisplayingWallStub;
class EditingFloorStub;
class Floor;
struct FPLevelLists;
struct FPLevelStubs;

class FPLevelDisplay : public IDisplayingLevel {
public:
    explicit FPLevelDisplay(EditingFloorStub* level);
    ~FPLevelDisplay() override;
    FPLevelDisplay(const FPLevelDisplay&) = delete;
    FPLevelDisplay& operator=(const FPLevelDisplay&) = delete;

    EditingFloorStub* level() const { return _level; }

    // IFloor: the storey as edited, at the level's place in the sheet's order.
    QString unique() const override;
    QString sourceFloorUnique() const override;
    float stackHeightStart() const override;
    float stackHeightSize() const override;
    float ceilingPanelThickness() const override;
    bool hasFloorPanel() const override { return true; }
    bool hasCeilingPanel() const override;
    bool isGroundFloor() const override;
    bool isHighestFloor() const override;
    FPLevelDisplay* overlyingLevel() const override;
    FPLevelDisplay* underlyingLevel() const override;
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
    // preview), in the order room walls, free walls, virtual walls, nodes, ceilings, groups,
    // openings, furniture, stairs.
    void rebuildDisplayingStubs();
    void releaseDisplayingStubs();
    // While held, each list of items is read from the floor once and kept: the preview's build
    // asks the same lists for the stand-ins, the containers and the materials, and nothing of the
    // building changes while it builds. A copy not applied yet keeps none.
    void holdItemLists();
    void releaseItemLists();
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

private:
    // The floor whose items are listed: none for a copy not applied yet, but while its own
    // stand-ins are made.
    Floor* _listedFloor() const;
    template <class T, class Keep>
    std::vector<T*> _itemsOf(fw::Array* (Floor::*list)(AccessorDoc&), Keep keep) const;
    template <class T>
    std::vector<T*> _wallsOf(fw::Ref<fw::Array> (Floor::*list)(AccessorDoc&)) const;
    // The held list of the slot, read once by make; make's answer when none is held.
    template <class T, class Make>
    std::vector<T*> _held(std::optional<std::vector<T*>> FPLevelLists::*slot, Make make);

    EditingFloorStub* _level = nullptr;  // the owner
    bool _listingForStandIns = false;    // while the stand-ins are made: a copy lists its floor's items too
    std::unique_ptr<FPLevelStubs> _displayingStubs;
    std::unique_ptr<FPLevelLists> _heldLists;
};
