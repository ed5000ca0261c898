#pragma once
// Cutting a wall in two at a new node: from the menus and the context menu at the wall's middle,
// and as a class operation for the wall tool at any point.

#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/WallTool.h"

class Node;
class Wall;

class SplitManager : public PendingManager {
    FW_OBJECT(SplitManager, PendingManager)
public:
    // Twice the margin kept from either end, plus 1.0: the shortest wall the menus split.
    static constexpr float kSplitMargin = 2.0f;
    static constexpr float kMinSplittableLength = 2 * kSplitMargin + 1.0f;

    bool canSplit(AccessorDoc& accessor);
    // Under the live floor accessor, else one of its own on the selected floor.
    void split();
    void split(AccessorFloor& accessor);
    // Splits the splittable wall of the selection at the point, selects the new node and
    // registers the undo step; nothing without one.
    void splitAtPoint(fw::Point point, AccessorFloor& accessor);

    static Node* performSplitWall(Wall* wall, fw::Point point, AccessorFloor& accessor);
    // The wall tool's split where a chain starts or ends inside a wall.
    static IWallToolSplitting& wallToolSplitting();
    // Answers the new node, or null on invalid input.
    static Node* performSplitWall(Wall* wall, fw::Point point, const QString& nodeUnique, AccessorFloor& accessor);
    // The staged selection's only item when it is a wall longer than kMinSplittableLength.
    static Wall* splittableWall(AccessorDoc& accessor);
};
