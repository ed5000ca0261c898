#include "Classes/3D/Containers/DisplayingStubs.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

namespace {
template <class Shown, class Item>
Shown* dsShownOn(IFloor* storey, Item* item, Shown* (IDisplayingLevel::*find)(const QString&))
{
    if (!item)
        return nullptr;
    auto* level = dynamic_cast<IDisplayingLevel*>(storey);
    Shown* stub = level ? (level->*find)(item->unique()) : nullptr;
    return stub ? stub : item;
}
}  // namespace

IDisplayedNode* DisplayedNodeOn(IFloor* storey, Node* node)
{
    return dsShownOn<IDisplayedNode>(storey, node, &IDisplayingLevel::displayingNodeForUnique);
}

IDisplayedCeiling* DisplayedCeilingOn(IFloor* storey, Ceiling* ceiling)
{
    return dsShownOn<IDisplayedCeiling>(storey, ceiling, &IDisplayingLevel::displayingCeilingForUnique);
}

IDisplayedWall* DisplayedWallOn(IFloor* storey, Wall* wall)
{
    return dsShownOn<IDisplayedWall>(storey, wall, &IDisplayingLevel::displayingWallForUnique);
}
