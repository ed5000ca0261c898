/*
 * Answers the displayed-wall questions for a wall of the building itself by forwarding each one to
 * the wall's own accessors, with a flag picking the side or the end.
 */
#include "Classes/Model/DisplayedItems.h"

#include "Classes/Model/Node.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"

float Wall::displayedEndHeight(bool atOrigin, bool offset)
{
    return atOrigin ? (offset ? originOffsetToFloor() : originHeight()) : (offset ? destinationOffsetToFloor() : destinationHeight());
}

IDisplayedNode* Wall::displayedEndNode(bool atOrigin) { return atOrigin ? originNode() : destinationNode(); }

// The cast gives null both for a side without a room and for an object that lacks the interface,
// so callers check the result.
IDisplayedCeiling* Wall::displayedSideCeiling(bool left, AccessorServices* accessor)
{
    // The rooms live a layer up; they answer the interface themselves.
    return dynamic_cast<IDisplayedCeiling*>(left ? leftSideCeiling(accessor) : rightSideCeiling(accessor));
}

int32_t Wall::displayedPickId(bool left) { return left ? meshPIDSet().leftId : meshPIDSet().rightId; }

void Wall::displayedForcedOpacity(WallForcedOpacityDesc* desc, IAssemblySelectionDelegate*, AccessorServices* accessor)
{
    getForcedOpacityDesc(desc, nullptr, accessor);
}

bool VirtualWall::displayedStripIsVisible(int strip, AccessorServices* accessor)
{
    // Strips count from 0; an index outside 0 to 3, such as 4, reads as not visible.
    switch (strip) {
    case 0: return upperLeftVisible(this, accessor);
    case 1: return upperRightVisible(this, accessor);
    case 2: return lowerLeftVisible(this, accessor);
    case 3: return lowerRightVisible(this, accessor);
    default: return false;
    }
}
