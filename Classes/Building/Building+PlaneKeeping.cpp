// Room planes kept through a move (a room that moves as a whole takes its sloped floor and ceiling
// along), and what of a selection may be deleted.
#include "Classes/Building/Building.h"

#include "Classes/Building/ModelQuery.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/SFMarker.h"

#include "Platform/Core/Log.h"

bool Building::_allNodes(const fw::Array& nodes, const fw::Array& objects)
{
    for (const fw::Value& n : nodes.values())
        if (objects.indexOfObjectIdenticalTo(n) == NotFound)
            return false;
    return true;
}

fw::Ref<fw::Set> Building::_ceilingsTouchedByObjects(const fw::Array& objects, AccessorDoc& accessor)
{
    auto result = fw::make<fw::Set>();
    for (const fw::Value& v : objects.values())
        if (PlanItem::isKindOfClassNamed(v.toObject(), "Ceiling"))
            result->addObject(v);
    if (fw::Array* ceilings = accessor.behaviour ? accessor.behaviour->CeilingsInFloor() : nullptr)
        for (const fw::Value& c : ceilings->values()) {
            fw::Object* room = PlanItem::send(c.toObject(), "room").toObject();
            if (fw::Array* nodes = PlanItem::send(room, "nodes").toArray(); nodes && _allNodes(*nodes, objects))
                result->addObject(c);
        }
    return result;
}

fw::Ref<fw::Dictionary> Building::pkKeptRoomPlaneDescsFromObjects(const fw::Array& objects, AccessorDoc& accessor)
{
    auto descs = fw::make<fw::Dictionary>();
    const fw::Ref<fw::Set> touched = _ceilingsTouchedByObjects(objects, accessor);
    for (const fw::Value& c : touched->values())
        if (fw::Ref<fw::Object> kept = PlanItem::makeObject(
                "+[Building(PlaneKeeping) pkKeptRoomPlaneDescsFromObjects:accessor:]", "Characteristic",
                "initWithPriority:translatableMode:cselectable:doCopyName:",
                {fw::Value(0), fw::Value(0), c, fw::Value(false)}))
            descs->setObject(kept, PlanItem::unique(c.toObject()));
    return descs;
}

void Building::pkApplyRoomPlaneDescs_Translated(const fw::Dictionary& descs, AccessorDoc& accessor)
{
    _applyRoomPlaneDescs(descs, accessor, 0);
}

void Building::pkApplyRoomPlaneDescs_Original(const fw::Dictionary& descs, AccessorDoc& accessor)
{
    _applyRoomPlaneDescs(descs, accessor, 1);
}

void Building::_applyRoomPlaneDescs(const fw::Dictionary& descs, AccessorDoc& accessor, int translatableMode)
{
    static const char* const function = "+[Building(PlaneKeeping) _applyRoomPlaneDescs:accessor:translatableMode:]";
    if (descs.count() == 0)
        return;
    Floor* floor = accessor.behaviour ? accessor.behaviour->GetFloor() : nullptr;
    for (const QString& key : descs.allKeys()) {
        fw::Object* ceiling = CeilingForUnique(key, accessor, floor);
        if (!ceiling) {
            fw::logf("%s - %@ == NULL ( %@ )", function, "c", key);
            continue;
        }
        fw::Object* kept = descs.objectForKey(key).toObject();
        if (!kept) {
            fw::logf("%s - %@ == NULL", function, "pd");
            continue;
        }
        PlanItem::send(kept, "resetTranslatableMode:", {fw::Value(translatableMode)});
        const fw::Value center = PlanItem::send(ceiling, "centerPoint");
        ceiling->setValueForKeyPath(PlanItem::send(kept, "ceilingPlaneDescStrAtPoint:", {center}),
                                    "properties.ceilingPlaneDescStr");
        ceiling->setValueForKeyPath(PlanItem::send(kept, "floorPlaneDescStrAtPoint:", {center}),
                                    "properties.floorPlaneDescStr");
    }
    accessor.MarkTrigger(UpdateMap::ROOM_PLANES);
    accessor.fullUpdateRequested = true;
    if (SFMarker* marker = accessor.GetSFMarker())
        marker->SetWNCGeometryDidChangeFully();
}

bool Building::_selectableIsInnerCeiling(fw::Object* item)
{
    if (!PlanItem::isKindOfClassNamed(item, "Ceiling"))
        return false;
    fw::Object* room = PlanItem::send(item, "room").toObject();
    fw::Array* walls = PlanItem::send(room, "walls").toArray();
    if (!walls || walls->isEmpty())
        return false;
    const fw::Value unique(PlanItem::unique(item));
    for (const fw::Value& w : walls->values())
        if (PlanItem::send(w.toObject(), "counterPartCeilingUnique:", {unique}).isNull())
            return false;
    return true;
}

fw::Ref<fw::Array> Building::filteredForDeleting(const fw::Array& items)
{
    auto result = fw::make<fw::Array>();
    for (const fw::Value& v : items.values()) {
        fw::Object* item = v.toObject();
        if (!PlanItem::isKindOfClassNamed(item, "CameraRep") && !_selectableIsInnerCeiling(item))
            result->addObject(v);
    }
    return result;
}
