/*
 * Lets undo commands work on a building's floors through one stateless provider, with the building
 * and document arriving in the accessor of each call. Floors are named by their source unique and
 * looked up when needed, so a command can hold strings and bytes instead of pointers. A floor
 * leaves as the archive from archiveOfFloor and returns through restoreFloor, which decodes it,
 * puts it into a sorted copy of the floor list, announces the change and then runs the load steps.
 * Changes to the stack of floors end in floorStackDidChange, which marks plan and scene for
 * renewal.
 */
#include "Classes/Building/UndoBuildingSupport.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Room.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/PlanReadingCoder.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoSeams.h"

#include "Classes/Model/SFItem.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"

// A floor read back into its building: the floor and its items take the document and the
// building from the reader, as when the document itself is read.
class FloorRestoreUnarchiver : public fw::KeyedUnarchiver, public IPlanReadingCoder {
    FW_OBJECT(FloorRestoreUnarchiver, fw::KeyedUnarchiver)
public:
    // Objects being decoded get their document and building from here, so both fields have to be
    // set before decoding starts.
    IModelDocument* documentBeingRead() const override { return document; }
    Building* buildingBeingRead() const override { return building; }

    IModelDocument* document = nullptr;  // not retained
    Building* building = nullptr;        // not retained
};
FW_DEFINE_CLASS(FloorRestoreUnarchiver, fw::KeyedUnarchiver, fw::NotArchivable)

namespace {
// Keeps the order of the strings, which resortFloors receives as the wanted floor order; an empty
// list gives an empty array, not null.
fw::Ref<fw::Array> arrayOfStrings(const QStringList& strings)
{
    auto a = fw::make<fw::Array>();
    for (const QString& s : strings)
        a->addObject(s);
    return a;
}

// Null when there is no building, the unique is a null string or the lookup finds nothing. An
// empty string that is not null is still looked up.
Floor* floorIn(AccessorDoc& accessor, const QString& unique)
{
    Floor* floor = nullptr;
    if (accessor.building && !unique.isNull())
        accessor.building->hasFloorForUnique(unique, &floor);
    return floor;
}

struct UndoBuildingOfFloors final : IUndoBuilding {
    fw::Object* selectableForUnique(const QString& floorUnique, const QString& itemUnique, const fw::Class* itemClass,
                                    AccessorDoc& accessor) override
    {
        return SelectableOnFloorForUnique(floorUnique, itemUnique, itemClass, accessor, "SelectableForIdentifier");
    }
    QString floorUniqueOfItem(fw::Object* item) override
    {
        // An object that is no Selectable, or one that stands on no floor, gives a null string,
        // which floorIn in turn answers with no floor.
        auto* s = dynamic_cast<Selectable*>(item);
        Floor* floor = s ? s->floor() : nullptr;
        return floor ? floor->sourceFloorUnique() : QString();
    }
    bool isFloor(fw::Object* object) override { return dynamic_cast<Floor*>(object) != nullptr; }
    fw::Object* floorForUnique(AccessorDoc& accessor, const QString& unique) override
    {
        return floorIn(accessor, unique);
    }
    QString uniqueOfFloor(fw::Object* floor) override
    {
        auto* f = dynamic_cast<Floor*>(floor);
        return f ? f->sourceFloorUnique() : QString();
    }
    QString levelDescriptionAndName(fw::Object* floor) override
    {
        auto* f = dynamic_cast<Floor*>(floor);
        return f ? f->levelDescriptionAndName() : QString();
    }
    QStringList floorUniques(AccessorDoc& accessor) override
    {
        // The order is the building's own; without a building the list is empty.
        QStringList out;
        if (!accessor.building)
            return out;
        const fw::Ref<fw::Array> uniques = accessor.building->floorUniques();
        for (const fw::Value& v : *uniques)
            out.append(v.toString());
        return out;
    }
    QString selectedFloorUnique(AccessorDoc& accessor) override
    {
        Floor* f = accessor.building ? accessor.building->selectedFloor() : nullptr;
        return f ? f->sourceFloorUnique() : QString();
    }
    void selectFloorWithUnique(AccessorDoc& accessor, const QString& unique) override
    {
        if (accessor.building)
            accessor.building->selectFloorWithUnique(unique);
    }
    void selectItemsOnSelectedFloor(AccessorDoc& accessor, const fw::Array& items) override
    {
        // The selection is set first and then cut down to the floor selected at this moment. A
        // caller that also switches floors must therefore do so before this call.
        accessor.SetSelection(&items);
        if (accessor.building)
            accessor.RestrictSelectionToFloor(accessor.building->selectedFloor());
    }
    QByteArray archiveOfFloor(fw::Object* floor) override
    {
        QString error;
        const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(floor), &error);
        // Failure is logged and shows to the caller only as an empty byte array.
        if (data.isEmpty())
            fw::logf("%s - %@ : %@", "-[FCPDesc fcpdescWithFloor:floorSortOrder:accessor:]", "archive failed", error);
        return data;
    }
    // Returns false, with the floor list untouched, when there is no building, the archive cannot
    // be decoded or a floor with the same unique is present. On success the order is fixed: list
    // and selection first, then loading, then the optional scene update, because the later steps
    // expect the floor to be in its building.
    bool restoreFloor(AccessorDoc& accessor, const QByteArray& archive, const QStringList& sortOrder,
                      bool doUpdateScene, bool doSelectNewFloor) override
    {
        static const char* const op = "-[FCPDesc restoreWithAccessor:doUpdateScene:doSelectNewFloor:]";
        Building* building = accessor.building;
        auto reader = fw::make<FloorRestoreUnarchiver>();
        // Set before the decode below, since the floor's items ask the reader for both while they
        // are being read.
        reader->document = accessor.document;
        reader->building = building;
        fw::Ref<Floor> floor;
        if (building && reader->initForReadingWithData(archive))
            floor = reader->decodeObjectOfClass<Floor>(fw::KeyedArchiver::RootKey);
        // Runs even if nothing was decoded. The error is read only afterwards, and a failed reader
        // discards the floor, so a half-read one never gets into the building.
        reader->finishDecoding();
        const QString error = reader->error();
        if (reader->hasFailed())
            floor = nullptr;
        if (!building || !floor) {
            fw::logf("%s - %@ : %@", op, "restore failed", error);
            return false;
        }
        // Floors are found by their unique, so a second one with the same unique would make every
        // later lookup ambiguous.
        if (building->hasFloorForUnique(floor->sourceFloorUnique())) {
            fw::logf("%s - %@ : %@", op, "floor exists already", floor->sourceFloorUnique());
            return false;
        }
        floor->floorRefs().building = building;
        floor->floorRefs().document = accessor.document;
        // Insertion and sorting happen on a copy; the building's list changes in a single step
        // when the copy is set under _floors.
        auto floors = building->floors()->copy();
        floors->addObject(fw::Value(static_cast<fw::Object*>(floor.get())));
        Building::resortFloors(*floors, *arrayOfStrings(sortOrder));
        // Both keys are announced before either value is set and closed after both are, so
        // observers meet the new list and the new selection together. The selected floor's pair is
        // sent even if doSelectNewFloor is false.
        building->_willChangeFloorsKey();
        building->_willChangeSelectedFloorKey();
        building->_setValue_forKeyPath_accessor(fw::Value(floors), "_floors", accessor);
        if (doSelectNewFloor)
            building->_setValue_forKeyPath_accessor(fw::Value(static_cast<fw::Object*>(floor.get())), "_selectedFloor",
                                                    accessor);
        building->_didChangeFloorsKey(accessor);
        building->_didChangeSelectedFloorKey();
        // As a document read does: the items first, then the rooms; the rooms' surfaces hang
        // under the floor's mirror plane, made before them.
        floor->ensureReflectionPlane();
        {
            // The inner block ends this accessor's life before documentDidLoad runs, so item
            // loading is finished with when the rooms begin.
            AccessorFloor floorAccessor(floor.get(), AccessorReason::Load, true);
            floor->itemsDidLoadFromDisk(floorAccessor);
            if (floorAccessor.updateMap)
                floorAccessor.updateMap->InvalidateAll();
        }
        floor->documentDidLoad();
        // The restored floor can shift the others in height, hence the full update over all floors
        // and not just this one.
        if (doUpdateScene)
            floorStackDidChange(accessor, true);
        return true;
    }
    void deleteFloorByUnique(AccessorDoc& accessor, const QString& unique, bool doUpdateScene) override
    {
        if (accessor.building)
            accessor.building->deleteFloorByUniqueAndDontSetupUndo(unique, accessor, doUpdateScene);
    }
    void resortFloors(AccessorDoc& accessor, const QStringList& uniques) override
    {
        Building* building = accessor.building;
        if (!building)
            return;
        // As in restoreFloor, a copy is sorted and then set as a whole between the two
        // notifications; the selected floor is left alone.
        auto floors = building->floors()->copy();
        Building::resortFloors(*floors, *arrayOfStrings(uniques));
        building->_willChangeFloorsKey();
        building->_setValue_forKeyPath_accessor(fw::Value(floors), "_floors", accessor);
        building->_didChangeFloorsKey(accessor);
    }
    fw::Ref<fw::Array> ceilingsOfFloor(fw::Object* floor, AccessorDoc& accessor) override
    {
        auto* f = dynamic_cast<Floor*>(floor);
        fw::Array* ceilings = f ? f->getCeilings(accessor) : nullptr;
        // The caller gets its own array, so later changes to the floor's ceiling list do not reach
        // it; a missing floor or list gives an empty array.
        return ceilings ? ceilings->copy() : fw::make<fw::Array>();
    }
    fw::Ref<fw::Array> freeWallsOfFloor(fw::Object* floor, AccessorDoc& accessor) override
    {
        auto* f = dynamic_cast<Floor*>(floor);
        return f ? f->getFreeWalls(accessor) : fw::make<fw::Array>();
    }
    fw::Ref<fw::Array> wallsOfCeilingRoom(fw::Object* ceiling) override
    {
        // Empty for an object that is no Ceiling or a ceiling without a room; walls that are no
        // fw::Object are left out, the rest keep the room's order.
        auto out = fw::make<fw::Array>();
        if (auto* c = dynamic_cast<Ceiling*>(ceiling); c && c->room())
            for (const RoomWallRef& w : c->room()->walls())
                if (auto* o = dynamic_cast<fw::Object*>(w.get()))
                    out->addObject(fw::Value(o));
        return out;
    }
    // fullUpdate governs only the pass that invalidates each floor's update map. The scene part
    // below runs in either case, provided there are both a marker and a behaviour.
    void floorStackDidChange(AccessorDoc& accessor, bool fullUpdate) override
    {
        Building* building = accessor.building;
        if (!building)
            return;
        SFMarker* marker = accessor.GetSFMarker();
        building->stackHeightWillChange(accessor);
        if (marker)
            marker->SetFloorStructureDidChange();
        const auto floors = building->floors()->values();
        if (fullUpdate)
            for (const fw::Value& v : floors) {
                // One accessor per floor, which ends with its turn of the loop.
                AccessorFloor floorAccessor(v.as<Floor>(), AccessorReason::AdHocChange, true);
                floorAccessor.fullUpdateRequested = true;
                if (floorAccessor.updateMap)
                    floorAccessor.updateMap->InvalidateAll();
            }
        if (!marker || !accessor.behaviour)
            return;
        // Every storey may now stand at another height: the library items reload, and every item
        // sends its scene updates again.
        for (const fw::Value& v : floors) {
            const fw::Ref<fw::Array> libraryItems = accessor.behaviour->XMLSelectablesInFloor(v.as<Floor>());
            for (const fw::Value& item : *libraryItems)
                marker->AddReloadModel(item.toObject(), true);
        }
        // A second pass, so the library items of all floors are marked for reload before any item
        // sends its updates. A floor without an item list and items that are no IRQItem are
        // skipped.
        for (const fw::Value& v : floors)
            if (fw::Array* items = accessor.behaviour->ItemsInFloor(v.as<Floor>()))
                for (const fw::Value& item : *items)
                    if (auto* updates = dynamic_cast<IRQItem*>(item.toObject()))
                        updates->rq_invokeAllSceneUpdates(marker);
    }
    void floorNamesWillChange(AccessorDoc& accessor) override
    {
        // Must be paired with floorNamesDidChange, which closes the same key once the names have
        // changed.
        if (accessor.building)
            accessor.building->willChangeValueForKey("_floorNamesForFloorsControl");
    }
    void floorNamesDidChange(AccessorDoc& accessor) override
    {
        if (accessor.building)
            accessor.building->didChangeValueForKey("_floorNamesForFloorsControl");
    }
};
}  // namespace

IUndoBuilding& buildingUndoBuilding()
{
    // Created on the first call and shared from then on; it has no fields, so nothing carries over
    // from one document to another.
    static UndoBuildingOfFloors provider;
    return provider;
}
