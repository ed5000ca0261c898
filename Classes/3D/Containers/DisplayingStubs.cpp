#include "Classes/3D/Containers/DisplayingStubs.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

namespace {
// Shown is the interface to answer with and Item the model class, which must convert to it because
// the item itself is the fallback. The member pointer picks the level's lookup for the kind, so
// the rule for falling back is written once.
template <class Shown, class Item>
Shown* dsShownOn(IFloor* storey, Item* item, Shown* (IDisplayingLevel::*find)(const QString&))
{
    // This has to come first, as the item's unique is read below.
    if (!item)
        return nullptr;
    // The cast gives null for a null storey and for a storey that is not a displaying level; in
    // both cases the item answers for itself.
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

// ---------------------------------------------------------------------------
// The item's shape

fw::Point DisplayingNodeShape::displayedOrigin() { return shownNode() ? shownNode()->origin() : fw::Point(); }
bool DisplayingNodeShape::displayedHasIntersectionPath() { return shownNode() && shownNode()->hasIntersectionPath(); }
ITriangulationSource* DisplayingNodeShape::displayedTriangulationSource() { return shownNode(); }

// The delegate passed in is not used; the node is asked with a null one. With the node gone, desc
// keeps whatever the caller put in it, so the caller must fill it beforehand.
void DisplayingNodeShape::displayedForcedOpacity(NodeForcedOpacityDesc* desc, IAssemblySelectionDelegate*,
                                                 AccessorServices* accessor)
{
    if (Node* n = shownNode())
        n->getForcedOpacityDesc(desc, nullptr, accessor);
}

Triangulation* DisplayingCeilingShape::displayedTriangulation() { return shownCeiling() ? shownCeiling()->triangulation() : nullptr; }
bool DisplayingCeilingShape::displayedContainsPoint(fw::Point point) { return shownCeiling() && shownCeiling()->containsPoint(point); }
QString DisplayingCeilingShape::displayedFloorConfigID() { return shownCeiling() ? shownCeiling()->floorConfigID() : QString(); }
QString DisplayingCeilingShape::displayedCeilingConfigID() { return shownCeiling() ? shownCeiling()->ceilingConfigID() : QString(); }
bool DisplayingCeilingShape::displayedFloorPartIsVisible() { return shownCeiling() && shownCeiling()->floorPartIsVisibleInScene(); }
bool DisplayingCeilingShape::displayedCeilingPartIsVisible()
{
    return shownCeiling() && shownCeiling()->ceilingPartIsVisibleInScene();
}
// A missing ceiling gives 0 for both sides, so a caller cannot tell the floor side from the
// ceiling side by that value.
int32_t DisplayingCeilingShape::displayedPickId(bool floorSide)
{
    return shownCeiling() ? shownCeiling()->displayedPickId(floorSide) : 0;
}

MLine DisplayingWallShape::displayedLeftLine() { return shownWall() ? shownWall()->leftLine() : MLine(); }
MLine DisplayingWallShape::displayedRightLine() { return shownWall() ? shownWall()->rightLine() : MLine(); }
MLine DisplayingWallShape::displayedOriginLine() { return shownWall() ? shownWall()->originLine() : MLine(); }
MLine DisplayingWallShape::displayedDestinationLine() { return shownWall() ? shownWall()->destinationLine() : MLine(); }
MLine DisplayingWallShape::displayedLeftLineWithInset() { return shownWall() ? shownWall()->leftLineWithInset() : MLine(); }
MLine DisplayingWallShape::displayedRightLineWithInset() { return shownWall() ? shownWall()->rightLineWithInset() : MLine(); }
fw::Point DisplayingWallShape::displayedSideNormal(bool left) { return shownWall() ? shownWall()->displayedSideNormal(left) : fw::Point(); }
bool DisplayingWallShape::displayedIsVirtualWall() { return shownWall() && shownWall()->isVirtualWall(); }
bool DisplayingWallShape::displayedIsFreeWall() { return shownWall() && shownWall()->isFreeWall(); }
fw::Point DisplayingWallShape::displayedEndOrigin(bool atOrigin)
{
    return shownWall() ? shownWall()->displayedEndOrigin(atOrigin) : fw::Point();
}

// With atOrigin true this is the wall's origin node, otherwise its destination node. A null end
// node passes through DisplayedNodeOn and comes back as null.
IDisplayedNode* DisplayingWallShape::displayedEndNode(bool atOrigin)
{
    Wall* w = shownWall();
    return w ? DisplayedNodeOn(displayingLevel(), atOrigin ? w->originNode() : w->destinationNode()) : nullptr;
}

IDisplayedCeiling* DisplayingWallShape::displayedSideCeiling(bool left, AccessorServices* accessor)
{
    Wall* w = shownWall();
    if (!w)
        return nullptr;
    // The wall names its side room by unique, not by pointer, so the level is searched directly
    // here instead of through DisplayedCeilingOn.
    const QString side = left ? w->leftSideCeilingUnique() : w->rightSideCeilingUnique();
    IDisplayingLevel* level = displayingLevel();
    // The condition groups as (null side or no level) ? nullptr : lookup, so the level is neither
    // dereferenced when absent nor searched for a null unique.
    if (IDisplayedCeiling* stub = side.isNull() || !level ? nullptr : level->displayingCeilingForUnique(side))
        return stub;
    return w->displayedSideCeiling(left, accessor);
}

int32_t DisplayingWallShape::displayedPickId(bool left) { return shownWall() ? shownWall()->displayedPickId(left) : 0; }

// As for nodes, the wall is asked without the delegate, and desc is left untouched once the wall
// is gone.
void DisplayingWallShape::displayedForcedOpacity(WallForcedOpacityDesc* desc, IAssemblySelectionDelegate*,
                                                 AccessorServices* accessor)
{
    if (Wall* w = shownWall())
        w->getForcedOpacityDesc(desc, nullptr, accessor);
}

bool DisplayingWallShape::displayedStripIsVisible(int strip, AccessorServices* accessor)
{
    return shownWall() && shownWall()->displayedStripIsVisible(strip, accessor);
}
