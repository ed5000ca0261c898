// Room planes kept through a move (a room that moves as a whole takes its sloped floor and ceiling
// along), and what of a selection may be deleted.
#include "Classes/Building/Building.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Wall.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/SFMarker.h"

#include "Platform/Core/Log.h"

// Compares by identity, not by equal content. An empty node list gives true.
bool Building::_allNodes(const fw::Array& nodes, const fw::Array& objects)
{
    for (const fw::Value& n : nodes.values())
        if (objects.indexOfObjectIdenticalTo(n) == NotFound)
            return false;
    return true;
}

// Joins ceilings that are in the objects themselves with ceilings whose room has all its nodes
// among them. With three of four corner nodes dragged the room changes shape and is left out; with
// all four it moves as a whole and is taken. The set keeps a ceiling found both ways only once.
fw::Ref<fw::Set> Building::_ceilingsTouchedByObjects(const fw::Array& objects, AccessorDoc& accessor)
{
    auto result = fw::make<fw::Set>();
    for (const fw::Value& v : objects.values())
        if (v.as<Ceiling>())
            result->addObject(v);
    if (fw::Array* ceilings = accessor.behaviour ? accessor.behaviour->CeilingsInFloor() : nullptr)
        for (const fw::Value& c : ceilings->values()) {
            Ceiling* ceiling = c.as<Ceiling>();
            if (!ceiling || !ceiling->room())
                continue;
            auto nodes = fw::make<fw::Array>();
            // The nodes are cast to fw::Object because the dragged objects are compared by that
            // pointer.
            for (const RoomNodeRef& n : ceiling->room()->nodes())
                nodes->addObject(fw::Value(dynamic_cast<fw::Object*>(n.get())));
            if (_allNodes(*nodes, objects))
                result->addObject(c);
        }
    return result;
}

// Must run before the move, while the ceilings still have their old planes. The key is the
// ceiling's unique, not its pointer, so the ceiling is looked up afresh each time the planes are
// applied.
fw::Ref<fw::Dictionary> Building::pkKeptRoomPlaneDescsFromObjects(const fw::Array& objects, AccessorDoc& accessor)
{
    auto descs = fw::make<fw::Dictionary>();
    const fw::Ref<fw::Set> touched = _ceilingsTouchedByObjects(objects, accessor);
    for (const fw::Value& c : touched->values())
        if (Ceiling* ceiling = c.as<Ceiling>()) {
            fw::Ref<Characteristic> kept =
                Characteristic::characteristicOf(Characteristic::Plain, Characteristic::Translated, ceiling, false);
            descs->setObject(fw::Value(static_cast<fw::Object*>(kept.get())), ceiling->unique());
        }
    return descs;
}

void Building::pkApplyRoomPlaneDescs_Translated(const fw::Dictionary& descs, AccessorDoc& accessor)
{
    // The mode is 0 for the translated planes and 1 for the original ones; it goes to each kept
    // Characteristic before its planes are read.
    _applyRoomPlaneDescs(descs, accessor, 0);
}

void Building::pkApplyRoomPlaneDescs_Original(const fw::Dictionary& descs, AccessorDoc& accessor)
{
    _applyRoomPlaneDescs(descs, accessor, 1);
}

void Building::_applyRoomPlaneDescs(const fw::Dictionary& descs, AccessorDoc& accessor, int translatableMode)
{
    static const char* const function = "+[Building(PlaneKeeping) _applyRoomPlaneDescs:accessor:translatableMode:]";
    // With nothing kept, no update is requested, which spares drag steps that move no whole room.
    if (descs.count() == 0)
        return;
    Floor* floor = accessor.behaviour ? accessor.behaviour->GetFloor() : nullptr;
    for (const QString& key : descs.allKeys()) {
        auto* ceiling = dynamic_cast<Ceiling*>(CeilingForUnique(key, accessor, floor));
        // A ceiling that cannot be found is logged and skipped, and the others still get their
        // planes.
        if (!ceiling) {
            fw::logf("%s - %@ == NULL ( %@ )", function, "c", key);
            continue;
        }
        Characteristic* kept = descs.objectForKey(key).as<Characteristic>();
        if (!kept) {
            fw::logf("%s - %@ == NULL", function, "pd");
            continue;
        }
        kept->resetTranslatableMode(translatableMode);
        // Read once before either write, so the ceiling and floor planes are both worked out at
        // the same point.
        const fw::Point center = ceiling->centerPoint();
        ceiling->setValueForKeyPath(kept->ceilingPlaneDescStrAtPoint(center), "properties.ceilingPlaneDescStr");
        ceiling->setValueForKeyPath(kept->floorPlaneDescStrAtPoint(center), "properties.floorPlaneDescStr");
    }
    accessor.MarkTrigger(UpdateMap::ROOM_PLANES);
    accessor.fullUpdateRequested = true;
    if (SFMarker* marker = accessor.GetSFMarker())
        marker->SetWNCGeometryDidChangeFully();
}

// True only if the room has walls and each of them names a counterpart ceiling for this one. One
// wall without a counterpart is enough to make it false.
bool Building::_selectableIsInnerCeiling(fw::Object* item)
{
    auto* ceiling = dynamic_cast<Ceiling*>(item);
    if (!ceiling || !ceiling->room() || ceiling->room()->walls().empty())
        return false;
    const QString unique = ceiling->unique();
    for (const RoomWallRef& rw : ceiling->room()->walls()) {
        auto* w = dynamic_cast<Wall*>(rw.get());
        if (!w || w->counterPartCeilingUnique(unique).isNull())
            return false;
    }
    return true;
}

// Leaves out cameras and inner ceilings and keeps the order of the rest. The given array is not
// changed.
fw::Ref<fw::Array> Building::filteredForDeleting(const fw::Array& items)
{
    auto result = fw::make<fw::Array>();
    for (const fw::Value& v : items.values()) {
        fw::Object* item = v.toObject();
        if (!dynamic_cast<CameraRep*>(item) && !_selectableIsInnerCeiling(item))
            result->addObject(v);
    }
    return result;
}
