/*
 * Connects the IUndoEditorModel interface to the application's floor queries, item factory and
 * drag dependencies. Callers name things by unique string, and the lookups here turn the string
 * into a live object on each call. Most methods only forward; the floor lookup, the drag and the
 * ceiling forecasts do work of their own. The adapter has no fields, so one shared instance serves
 * all callers.
 */
#include "Classes/Application/UndoEditorSupport.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/SelectionManagers.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Classes/Model/Selectable.h"

#include "Platform/Core/Set.h"

namespace {
struct ApplicationUndoEditorModel final : IUndoEditorModel {
    Floor* floorForUnique(AccessorDoc& accessor, const QString& unique) override
    {
        Floor* floor = nullptr;
        // The accessor's own building comes first; the document is asked only when there is none.
        // With neither, the result is null.
        Building* building = accessor.building ? accessor.building
                                               : (accessor.document ? accessor.document->building() : nullptr);
        // The floor comes back through the second argument and the returned value is ignored, so
        // floor stays null unless the lookup writes it. A null string is not looked up at all.
        if (building && !unique.isNull())
            building->hasFloorForUnique(unique, &floor);
        return floor;
    }
    // The reverse of floorForUnique, also for null: no floor gives a null string, and that string
    // gives no floor again.
    QString uniqueOfFloor(Floor* floor) override { return floor ? floor->sourceFloorUnique() : QString(); }

    fw::Object* nodeForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor) override
    {
        return NodeForUnique(unique, accessor, floor);
    }
    fw::Object* wallForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor) override
    {
        return WallForUnique(unique, accessor, floor);
    }
    fw::Object* wallForPoint(int hitMode, fw::Point point, AccessorDoc& accessor, Floor* floor) override
    {
        // The floor is tested here before the hit test. The lookups by unique string differ: they
        // pass a null floor on as it is.
        return floor ? WallForPoint(hitMode, accessor, floor, point.x, point.y) : nullptr;
    }
    fw::Object* gapForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor) override
    {
        return GapForUnique(unique, accessor, floor);
    }
    fw::Object* furnitureForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor) override
    {
        return FurnitureForUnique(unique, accessor, floor);
    }
    fw::Object* selectableForUnique(const QString& unique, const fw::Class* itemClass, AccessorDoc& accessor,
                                    Floor* floor) override
    {
        return SelectableForUnique(unique, itemClass, accessor, floor);
    }

    void deleteItems(const fw::Array& items, AccessorFloor& accessor) override
    {
        FloorItemFactory::deleteItems(items, accessor);
    }
    void deleteNode(fw::Object* node, AccessorFloor& accessor) override { FloorItemFactory::deleteNode(node, accessor); }
    void deleteWall(fw::Object* wall, AccessorFloor& accessor) override { FloorItemFactory::deleteWall(wall, accessor); }
    void deleteFurniture(fw::Object* furniture, AccessorFloor& accessor) override
    {
        FloorItemFactory::deleteFurniture(furniture, accessor);
    }
    void deleteGap(fw::Object* gap, AccessorFloor& accessor) override { FloorItemFactory::deleteGap(gap, accessor); }

    fw::Ref<fw::Array> draggingDependencies(const fw::Array& items, AccessorDoc& accessor) override
    {
        return DependencyManager::draggingDependenciesForSelectables(items, accessor)->allObjects();
    }
    fw::Ref<fw::Array> dependentGaps(const fw::Array& dependencies, AccessorDoc& accessor) override
    {
        // The dependency manager takes a set, so the array is copied into one first and duplicates
        // fall together: a, b, a becomes two members. The result is flattened from a set as well,
        // so don't rely on its order.
        auto deps = fw::make<fw::Set>();
        for (const fw::Value& v : dependencies)
            deps->addObject(v);
        return DependencyManager::dependentGapsForDraggingDependencies(*deps, accessor)->allObjects();
    }
    void dragObjects(Floor*, const fw::Array& items, fw::Point vector, AccessorDoc& accessor) override
    {
        // What the floor's drag does, without asking a plan view for its dependency manager.
        const fw::Ref<fw::Set> dependencies = DependencyManager::draggingDependenciesForSelectables(items, accessor);
        // Walks the set and not items: something that several dragged items depend on is in there
        // once and moves by vector once, not once for each of them. An item itself moves only if
        // the manager put it in the set. Members that are not Selectable are passed over.
        for (const fw::Value& v : *dependencies)
            if (auto* s = v.as<Selectable>())
                s->translateAbout(vector);
    }

    fw::Ref<fw::Dictionary> keptRoomPlaneDescs(const fw::Array& items, AccessorDoc& accessor) override
    {
        return Building::pkKeptRoomPlaneDescsFromObjects(items, accessor);
    }
    void applyRoomPlaneDescsOriginal(const fw::Dictionary& descs, AccessorDoc& accessor) override
    {
        Building::pkApplyRoomPlaneDescs_Original(descs, accessor);
    }
    fw::Ref<fw::Array> filteredForDeleting(const fw::Array& items) override
    {
        return Building::filteredForDeleting(items);
    }
    // Has to run before the node is removed, because each ceiling stores its forecast from the
    // state it has now. The two node uniques only serve to find the ceilings; the third names the
    // node about to go.
    void forecastCeilingsBeforeRemovingNode(const QString& nodeUnique1, const QString& nodeUnique2,
                                            const QString& removedNodeUnique, AccessorDoc& accessor, Floor* floor) override
    {
        const fw::Ref<fw::Array> ceilings = CeilingsForNodeUniques(nodeUnique1, nodeUnique2, accessor, floor);
        for (const fw::Value& v : *ceilings)
            if (auto* c = v.as<CSelectable>())
                c->storeForecastedCharacteristicBeforeRemovingNodeUnique(removedNodeUnique);
    }
    // The counterpart for an insertion, to be called before the node is added. The ceilings are
    // found through the wall, and the new node is passed on by its unique string alone.
    void forecastCeilingsBeforeAddingNode(fw::Object* wall, const QString& addedNodeUnique, AccessorDoc& accessor,
                                          Floor* floor) override
    {
        const fw::Ref<fw::Array> ceilings = CeilingsForWall(wall, accessor, floor);
        for (const fw::Value& v : *ceilings)
            if (auto* c = v.as<CSelectable>())
                c->storeForecastedCharacteristicBeforeAddingNodeUnique(addedNodeUnique);
    }
};
}  // namespace

IUndoEditorModel& applicationUndoEditorModel()
{
    // Built on the first call and kept until the program ends, so the reference stays valid and
    // the caller never deletes it. C++ guarantees that the first call constructs it only once,
    // even when threads race.
    static ApplicationUndoEditorModel model;
    return model;
}
