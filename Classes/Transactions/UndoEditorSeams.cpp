/*
 * Supplies an IUndoEditorModel that does no work: each call logs the name of the operation asked
 * for and returns a neutral result. Lookups give null, collection queries give real arrays or
 * dictionaries, and deletions and moves leave the plan untouched. The object holds no state, so a
 * single shared instance serves all callers of absent().
 */
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Platform/Core/Log.h"

namespace {
struct AbsentUndoEditorModel final : IUndoEditorModel {
    Floor* floorForUnique(AccessorDoc&, const QString&) override
    {
        // The null result takes the path of an unknown floor: UndoEditorCmd::floorForUnique logs
        // it a second time, and the creation commands return without registering an opposite.
        fw::logMissing("-[Building floorForUnique:]");
        return nullptr;
    }
    QString uniqueOfFloor(Floor*) override { fw::logMissing("-[Floor unique]"); return {}; }
    fw::Object* nodeForUnique(const QString&, AccessorDoc&, Floor*) override
    {
        fw::logMissing("NodeForUnique");
        return nullptr;
    }
    fw::Object* wallForUnique(const QString&, AccessorDoc&, Floor*) override
    {
        fw::logMissing("WallForUnique");
        return nullptr;
    }
    fw::Object* gapForUnique(const QString&, AccessorDoc&, Floor*) override
    {
        fw::logMissing("GapForUnique");
        return nullptr;
    }
    fw::Object* furnitureForUnique(const QString&, AccessorDoc&, Floor*) override
    {
        fw::logMissing("FurnitureForUnique");
        return nullptr;
    }
    // Null reads as an item that no longer exists, which UndoCreateXMLSelectable handles by
    // logging and stopping before any deletion.
    fw::Object* selectableForUnique(const QString&, const fw::Class*, AccessorDoc&, Floor*) override
    {
        fw::logMissing("SelectableForUnique");
        return nullptr;
    }
    fw::Object* wallForPoint(int, fw::Point, AccessorDoc&, Floor*) override
    {
        fw::logMissing("WallForPoint");
        return nullptr;
    }
    // The deletions return nothing, so a caller cannot tell that the items are still there; the
    // log is the one trace.
    void deleteItems(const fw::Array&, AccessorFloor&) override { fw::logMissing("+[FloorItemFactory deleteItems:accessor:]"); }
    void deleteNode(fw::Object*, AccessorFloor&) override { fw::logMissing("+[FloorItemFactory deleteNode:accessor:]"); }
    void deleteWall(fw::Object*, AccessorFloor&) override { fw::logMissing("+[FloorItemFactory deleteWall:accessor:]"); }
    void deleteFurniture(fw::Object*, AccessorFloor&) override
    {
        fw::logMissing("+[FloorItemFactory deleteFurniture:accessor:]");
    }
    void deleteGap(fw::Object*, AccessorFloor&) override { fw::logMissing("+[FloorItemFactory deleteGap:accessor:]"); }
    fw::Ref<fw::Array> draggingDependencies(const fw::Array&, AccessorDoc&) override
    {
        fw::logMissing("+[DependencyManager draggingDependenciesForSelectables:accessor:]");
        // Empty rather than null, because dependentGaps and dragObjects take their arrays by
        // reference and a caller may dereference this result at once.
        return fw::make<fw::Array>();
    }
    fw::Ref<fw::Array> dependentGaps(const fw::Array&, AccessorDoc&) override
    {
        fw::logMissing("+[DependencyManager dependentGapsForDraggingDependencies:accessor:]");
        return fw::make<fw::Array>();
    }
    void dragObjects(Floor*, const fw::Array&, fw::Point, AccessorDoc&) override
    {
        fw::logMissing("-[Floor dragObjects:aboutVector:accessor:]");
    }
    fw::Ref<fw::Dictionary> keptRoomPlaneDescs(const fw::Array&, AccessorDoc&) override
    {
        fw::logMissing("+[Building pkKeptRoomPlaneDescsFromObjects:accessor:]");
        // An empty dictionary can likewise be handed straight to applyRoomPlaneDescsOriginal,
        // which takes a reference.
        return fw::make<fw::Dictionary>();
    }
    void applyRoomPlaneDescsOriginal(const fw::Dictionary&, AccessorDoc&) override
    {
        fw::logMissing("+[Building pkApplyRoomPlaneDescs_Original:accessor:]");
    }
    fw::Ref<fw::Array> filteredForDeleting(const fw::Array& items) override
    {
        fw::logMissing("+[Building filteredForDeleting:]");
        // Passes every item on in a new array, so nothing is filtered out. UndoDelete and
        // RedoDelete dereference this result without a check, so it must not be null.
        return fw::make<fw::Array>(items.values());
    }
    void forecastCeilingsBeforeRemovingNode(const QString&, const QString&, const QString&, AccessorDoc&, Floor*) override
    {
        fw::logMissing("-[Ceiling storeForecastedCharacteristicBeforeRemovingNodeUnique:]");
    }
    void forecastCeilingsBeforeAddingNode(fw::Object*, const QString&, AccessorDoc&, Floor*) override
    {
        fw::logMissing("-[Ceiling storeForecastedCharacteristicBeforeAddingNodeUnique:]");
    }
};
}  // namespace

IUndoEditorModel& IUndoEditorModel::absent()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold on to it. The language makes this first construction
    // thread-safe.
    static AbsentUndoEditorModel a;
    return a;
}
FW_SEAM_NAME(IUndoEditorModel);
