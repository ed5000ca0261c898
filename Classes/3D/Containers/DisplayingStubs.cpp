#include "Classes/3D/Containers/DisplayingStubs.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

namespace {
IDisplayingLevel* dsLevelOf(IFloor* storey) { return dynamic_cast<IDisplayingLevel*>(storey); }

// The level's stand-in's answer for the item, else the item's own (a floor, or no stand-in).
template <class Stub, class Item, class StubAnswer, class ItemAnswer>
auto dsShown(Item* item, IFloor* storey, Stub* (IDisplayingLevel::*find)(const QString&), StubAnswer fromStub,
             ItemAnswer fromItem) -> decltype(fromItem(item))
{
    if (!item)
        return {};
    IDisplayingLevel* level = dsLevelOf(storey);
    Stub* stub = level ? (level->*find)(item->unique()) : nullptr;
    return stub ? fromStub(stub) : fromItem(item);
}
}  // namespace

PlaneDesc* DisplayedFloorPlaneDesc(Ceiling* ceiling, IFloor* storey)
{
    return dsShown(ceiling, storey, &IDisplayingLevel::displayingCeilingForUnique,
                   [](IDisplayingCeilingStub* s) { return s->floorPlaneDesc(); }, [](Ceiling* c) { return c->floorPlaneDesc(); });
}

PlaneDesc* DisplayedCeilingPlaneDesc(Ceiling* ceiling, IFloor* storey)
{
    return dsShown(ceiling, storey, &IDisplayingLevel::displayingCeilingForUnique,
                   [](IDisplayingCeilingStub* s) { return s->ceilingPlaneDesc(); }, [](Ceiling* c) { return c->ceilingPlaneDesc(); });
}

float DisplayedNodeHeight(Node* node, IFloor* storey)
{
    return dsShown(node, storey, &IDisplayingLevel::displayingNodeForUnique,
                   [](IDisplayingNodeStub* s) { return s->height(); }, [](Node* n) { return n->height(); });
}

float DisplayedNodeOffsetToFloor(Node* node, IFloor* storey)
{
    return dsShown(node, storey, &IDisplayingLevel::displayingNodeForUnique,
                   [](IDisplayingNodeStub* s) { return s->offsetToFloor(); }, [](Node* n) { return n->offsetToFloor(); });
}

float DisplayedWallEndHeight(Wall* wall, IFloor* storey, bool atOrigin, bool offset)
{
    if (!wall)
        return 0;
    IDisplayingLevel* level = dsLevelOf(storey);
    if (IDisplayingWallStub* stub = level ? level->displayingWallForUnique(wall->unique()) : nullptr)
        return atOrigin ? (offset ? stub->originOffsetToFloor() : stub->originHeight())
                        : (offset ? stub->destinationOffsetToFloor() : stub->destinationHeight());
    return atOrigin ? (offset ? wall->originOffsetToFloor() : wall->originHeight())
                    : (offset ? wall->destinationOffsetToFloor() : wall->destinationHeight());
}
