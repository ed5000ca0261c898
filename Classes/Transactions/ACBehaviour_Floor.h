#pragma once
// Behaviour of a floor accessor: its own floor answers from the staged lists.

#include "Classes/Transactions/ACBehaviour_Doc.h"

class AccessorFloor;

class ACBehaviour_Floor : public ACBehaviour_Lists {
public:
    explicit ACBehaviour_Floor(AccessorDoc* accessor) : ACBehaviour_Lists(accessor) {}
    Floor* GetFloor() override;
    void ResortItemsInFloor(Floor* floor) override;
    using ACBehaviour_Lists::ResortItemsInFloor;

protected:
    fw::Array* list(FloorList kind, Floor* floor) override;
    bool nodesBeforeWalls() const override { return true; }
    AccessorFloor* floorAccessor() const;
};
