#pragma once
// Moving items between storeys: the items are deleted on their floor and made again from their
// descriptions on the neighbour floor. Requests are collected per floor and carried out floor by
// floor, each under its own floor accessor, so that each floor finds its rooms when its part ends.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <vector>

class CPDesc;
class Floor;
class IModelDocument;

class IBuildingCPOperation {
public:
    virtual ~IBuildingCPOperation() = default;
    virtual void requestPaste(const fw::Array& cpdescs) = 0;
    virtual void requestDelete(const fw::Array& items) = 0;
};

class IBuildingCPResult {
public:
    virtual ~IBuildingCPResult() = default;
    virtual const std::vector<Floor*>& affectedFloors() const = 0;
    virtual fw::Array* pastedItems() const = 0;
};

// One floor's part: deletions first, then the pastes.
class BCPFloorOperation : public fw::Object {
    FW_OBJECT(BCPFloorOperation, fw::Object)
public:
    BCPFloorOperation* initWithFloor(Floor* floor);
    Floor* floor() const { return _floor; }
    fw::Array* pastedItems() const { return _pastedItems.get(); }
    void requestPaste(CPDesc* cpdesc);
    void requestDelete(fw::Object* item);
    void runOperation(IModelDocument* document);

private:
    Floor* _floor = nullptr;  // not retained
    fw::Ref<fw::Array> _cpdescsToPaste = fw::make<fw::Array>();
    fw::Ref<fw::Array> _itemsToDelete = fw::make<fw::Array>();
    fw::Ref<fw::Array> _pastedItems;
};

class BuildingCPOperation : public fw::Object, public IBuildingCPOperation {
    FW_OBJECT(BuildingCPOperation, fw::Object)
public:
    BuildingCPOperation* init();  // not to be used
    BuildingCPOperation* initWithDocument(IModelDocument* document);
    void requestPaste(const fw::Array& cpdescs) override;
    void requestDelete(const fw::Array& items) override;
    // Runs every floor's part; nothing guards against a second run.
    void runOperation();
    IModelDocument* document() const { return _document; }
    std::vector<Floor*> affectedFloors() const;
    fw::Ref<fw::Array> pastedItems() const;

private:
    BCPFloorOperation* _getFloorOp(const QString& floorUnique);
    IModelDocument* _document = nullptr;  // not retained
    fw::Ref<fw::Dictionary> _floorOperations = fw::make<fw::Dictionary>();
};

class BuildingCPResult : public fw::Object, public IBuildingCPResult {
    FW_OBJECT(BuildingCPResult, fw::Object)
public:
    enum ShiftMode : int { ToHigherFloor = 1, ToLowerFloor = 2 };

    BuildingCPResult* init();  // not to be used
    BuildingCPResult* initWithOperation(const BuildingCPOperation* operation);
    const std::vector<Floor*>& affectedFloors() const override { return _affectedFloors; }
    fw::Array* pastedItems() const override { return _pastedItems.get(); }
    // The only affected floor; null when there are none or several.
    Floor* singleAffectedFloor() const;
    // The floor to show after a shift: the highest affected floor for mode 1, the lowest for 2.
    Floor* destFloorForShiftMode(int shiftMode);

private:
    IModelDocument* _document = nullptr;  // not retained
    std::vector<Floor*> _affectedFloors;
    fw::Ref<fw::Array> _pastedItems = fw::make<fw::Array>();
};

class BuildingCPFacade {
public:
    static fw::Ref<BuildingCPOperation> makeOperation(IModelDocument* document);
    static fw::Ref<BuildingCPResult> runOperation(BuildingCPOperation* operation);
};
