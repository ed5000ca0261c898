/*
 * Default implementations of the two seams, used until real ones are installed at the composition
 * root. Most calls log the name of the operation they could not carry out and hand back an empty
 * result. Single floors, items and the cache come back null, so a caller must check them, while
 * lists come back as empty containers that can be iterated directly. The yes/no questions answer
 * false and the two plan view actions do nothing, both without a log line. The structs hold no
 * fields, so one shared instance of each serves every caller.
 */
#include "Classes/Transactions/CopyPasteManagerSeams.h"

#include "Classes/Model/ICharacteristicCache.h"

namespace {
// Changes nothing it is given. A new pure virtual in ICPBuilding needs an override here too, or
// the static object in absent() no longer compiles.
struct AbsentCPBuilding final : ICPBuilding {
    Floor* floorForUnique(Building*, const QString&) override
    {
        fw::logMissing("-[Building floorForUnique:]");
        return nullptr;
    }
    // Null is also the regular answer for a floor with none above it, so a caller cannot tell the
    // two cases apart; only the log does.
    QString overlyingFloorUnique(Building*, const QString&) override
    {
        fw::logMissing("-[Building overlyingFloorForFloorUnique:]");
        return {};
    }
    QString underlyingFloorUnique(Building*, const QString&) override
    {
        fw::logMissing("-[Building underlyingFloorForFloorUnique:]");
        return {};
    }
    // Leaves the vector in the order the caller built it, so lowest-first cannot be relied on
    // after this default.
    void sortFloorsInCurrentOrder(Building*, std::vector<Floor*>&) override
    {
        fw::logMissing("+[Building resortFloors:usingFloorUniqueArray:]");
    }
    void setDockingNode(Floor*, fw::Object*) override { fw::logMissing("-[Floor setDockingNode:]"); }
    fw::Rect closeBoundsForWNCItemsInItems(const fw::Array&) override
    {
        fw::logMissing("+[Floor closeBoundsForWNCItemsInItems:]");
        return {};
    }
    // Empty rather than null: a deletion working from this result finds nothing to delete.
    fw::Ref<fw::Array> filteredForDeleting(const fw::Array&) override
    {
        fw::logMissing("+[Building filteredForDeleting:]");
        return fw::make<fw::Array>();
    }
    // False from all three checks means no item passes for a ceiling or a ceiling group here.
    bool isRoomSurface(fw::Object*) override { return false; }
    bool isExactlyCeiling(fw::Object*) override { return false; }
    bool isCeilingGroup(fw::Object*) override { return false; }
    std::vector<Node*> roomNodes(fw::Object*) override
    {
        fw::logMissing("-[Room nodeList]");
        return {};
    }
    std::vector<Wall*> roomWalls(fw::Object*) override
    {
        fw::logMissing("-[Room wallList]");
        return {};
    }
    QString roomUniqueWithNodeUniques(const QStringList&) override
    {
        fw::logMissing("+[Room buildUniqueWithNodes:]");
        return {};
    }
    fw::Ref<fw::Array> ceilingsForWall(Wall*, AccessorDoc&, Floor*) override
    {
        fw::logMissing("CeilingsForWall");
        return fw::make<fw::Array>();
    }
    fw::Ref<fw::Array> ceilingsForNode(Node*, AccessorDoc&, Floor*) override
    {
        fw::logMissing("CeilingsForNode");
        return fw::make<fw::Array>();
    }
    // The null reference means there is no cache to read or fill.
    fw::Ref<ICharacteristicCache> makeCharacteristicCache(IModelDocument*) override
    {
        fw::logMissing("-[CharacteristicCache initWithDocument:]");
        return {};
    }
    // Null is the interface's regular answer for an item that was not made, so callers handle this
    // and the three create calls below like any failed creation.
    fw::Object* createNode(const fw::Dictionary*, const QString&, AccessorFloor&) override
    {
        fw::logMissing("+[FloorItemFactory createNode:properties:height:asDockingNode:accessor:]");
        return nullptr;
    }
    fw::Object* createWall(Node*, Node*, const fw::Dictionary*, bool, AccessorFloor&) override
    {
        fw::logMissing("+[FloorItemFactory createWall:node:properties:isVirtualWall:accessor:]");
        return nullptr;
    }
    fw::Object* createGap(bool, fw::Point, const fw::Dictionary*, const QString&, const QString&, const fw::Dictionary*,
                          Wall*, AccessorFloor&) override
    {
        fw::logMissing("+[FloorItemFactory createDoor:resetFlipped_:properties:name:incompletePath:mconfigIDMapping:wall:accessor:]");
        return nullptr;
    }
    fw::Object* createFurniture(const QString&, const fw::Dictionary*, const QString&, fw::Point, const fw::Dictionary*,
                                bool, bool, fw::Object*, fw::Object*, AccessorFloor&) override
    {
        fw::logMissing("+[FloorItemFactory createFurnitureWithIncompletePath:properties:name:pos:mconfigIDMapping:"
                       "isImported:isStair:sketchImageGray:sketchImageBlue:accessor:]");
        return nullptr;
    }
    void deleteItems(const fw::Array&, AccessorFloor&) override { fw::logMissing("+[FloorItemFactory deleteItems:accessor:]"); }
    void deleteSelectedItems(AccessorFloor&) override { fw::logMissing("+[FloorItemFactory deleteSelectedItems:]"); }
    // False means the view raises no objection to a deletion.
    bool viewBlocksDeleting(GraphicsView*) override { return false; }
    void hideAlignHandle(GraphicsView*) override {}
    void focusItems(GraphicsView*, const fw::Array&, bool) override {}
};
struct AbsentCPUndoDelete final : ICPUndoDelete {
    // Records nothing, so no undo step comes from here.
    void prepareUndoCut(const fw::Array&, AccessorDoc&) override { fw::logMissing("-[UndoFacade prepareUndoCut:accessor:]"); }
    void prepareUndoDelete(const fw::Array&, AccessorDoc&) override
    {
        fw::logMissing("-[UndoFacade prepareUndoDelete:accessor:]");
    }
};
}  // namespace

ICPBuilding& ICPBuilding::absent()
{
    // Built on the first call and initialised once even if several threads arrive together, so it
    // does not depend on the order in which other static objects are set up.
    static AbsentCPBuilding a;
    return a;
}
FW_SEAM_NAME(ICPBuilding);

ICPUndoDelete& ICPUndoDelete::absent()
{
    static AbsentCPUndoDelete a;
    return a;
}
FW_SEAM_NAME(ICPUndoDelete);
