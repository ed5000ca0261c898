// Key-path writes and the change notices of the floor list and the selected floor.
#include "Classes/Building/Building.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Furniture.h"

#include "Classes/Building/Floor.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UpdateGraphSeams.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

// Uses the accessor already at work if there is one, so the change joins its marks. Otherwise a
// temporary one lives for the length of this call and is given this building if it has none.
void Building::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    if (AccessorDoc* current = GetCurrentAccessor()) {
        _setValue_forKeyPath_accessor(value, keyPath, *current);
        return;
    }
    AccessorDoc temporary(document(), AccessorReason::AdHocChange, true, AccessorDoc::KindDoc);
    if (!temporary.building)
        temporary.SetBuilding(this);
    _setValue_forKeyPath_accessor(value, keyPath, temporary);
}

// The floor list and the selected floor are handled here and return early. Other paths, the
// default wall width included, go on to the base class, which stores the value.
void Building::_setValue_forKeyPath_accessor(const fw::Value& value, const QString& keyPath, AccessorDoc& accessor)
{
    static const char* const function = "-[Building(PatchValue) _setValue:forKeyPath:accessor:]";
    if (keyPath == QLatin1String("properties.defaultWallWidth")) {
        // The last part, "defaultWallWidth", is the user default that _addStandardProperties reads
        // for a new building.
        const QStringList parts = keyPath.split(QLatin1Char('.'));
        if (parts.count() == 2) {
            // New documents start with the width last set.
            fw::UserDefaults::standardUserDefaults().setObject(value, parts.last());
            if (document())
                document()->updateChangeCount(0);
        } else {
            fw::logf("%s - %@ : %@", function, "key path is supposed to have 2 components", keyPath);
        }
    }
    if (keyPath == QLatin1String("_floors")) {
        // Without an array the floor list ends up empty. Entries that are not floors are logged
        // and dropped, so the casts to Floor elsewhere can count on the list.
        fw::Array* given = value.toArray();
        auto floors = fw::make<fw::Array>();
        if (given)
            for (const fw::Value& v : *given) {
                if (v.as<Floor>())
                    floors->addObject(v);
                else
                    fw::logf("%s - %@ : %@", function, "not a floor", v);
            }
        // The list is replaced between the two calls, so observers and the floors' height update
        // see the new content.
        _willChangeFloorsKey();
        _floors->setArray(*floors);
        _didChangeFloorsKey(accessor);
        if (SFMarker* marker = accessor.GetSFMarker()) {
            marker->SetFloorStructureDidChange();
            marker->UpdateAllGeometry();
            marker->SetWNCGeometryDidChangeFully();
        }
        return;
    }
    if (keyPath == QLatin1String("_selectedFloor")) {
        // A value that is not a Floor clears the selected floor.
        Floor* floor = value.as<Floor>();
        _willChangeSelectedFloorKey();
        _selectedFloor = floor;
        _didChangeSelectedFloorKey();
        if (AccessorDoc* current = GetCurrentAccessor()) {
            _updateForSelectedFloorDidChange(floor, *current);
        } else {
            AccessorDoc temporary(document(), AccessorReason::AdHocChange, true, AccessorDoc::KindDoc);
            _updateForSelectedFloorDidChange(floor, temporary);
        }
        return;
    }
    fw::Object::setValueForKeyPath(value, keyPath);
    // Marks the exterior walls for the new brick material, except while fillDefaultMaterialIDs is
    // at work.
    if (keyPath == QLatin1String("properties.mconfig_id_brickTexture") && !fillingDefaultMaterialIDs_)
        if (SFMarker* marker = accessor.GetSFMarker())
            marker->SetExteriorWallMaterialDidChange(true);
}

// Counts nested changes. Two nested pairs take the depth through 1, 2, 1 and 0, and only the step
// to 0 notifies. Each call needs its matching _didChangeFloorsKey, or the notices stop.
void Building::_willChangeFloorsKey() { ++_buildingRefs->floorsChangeDepth; }

void Building::_didChangeFloorsKey(AccessorDoc& accessor)
{
    if (--_buildingRefs->floorsChangeDepth != 0)
        return;
    willChangeValueForKey("_floors");
    didChangeValueForKey("_floors");
    // Stack heights depend on the floors below, so the floors are told once the outermost change
    // is done.
    stackHeightWillChange(accessor);
}

void Building::_willChangeSelectedFloorKey() { ++_buildingRefs->selectedFloorChangeDepth; }

void Building::_didChangeSelectedFloorKey()
{
    if (--_buildingRefs->selectedFloorChangeDepth != 0)
        return;
    willChangeValueForKey("_selectedFloor");
    didChangeValueForKey("_selectedFloor");
}

// Brings the view into line with the new floor. The floor may be null when the selection was
// cleared, and it is passed on as it is.
void Building::_updateForSelectedFloorDidChange(Floor* floor, AccessorDoc& accessor)
{
    // Covers the stairs of the whole building, not just those of the new floor.
    if (accessor.behaviour)
        for (const auto list = accessor.behaviour->StairsInBuilding(); const fw::Value& v : *list)
            if (auto* stair = dynamic_cast<Furniture*>(v.toObject()))
                stair->invalidateSketchImages();
    accessor.RestrictSelectionToFloor(floor);
    accessor.MarkTrigger(UpdateMap::FV_DID_RESIZE);
    // The plan's messages are rebuilt for the walls of the new floor.
    if (accessor.floorView)
        fw::Seam<IWallMessagesUpdater>::get().rebuildWallMessages(accessor, nullptr);
    // The camera moves only when this setting is not zero and the accessor has a CameraRep.
    if (fw::UserDefaults::standardUserDefaults().integerForKey("autoNavigateAfterFloorChange") != 0)
        if (auto* camera = dynamic_cast<CameraRep*>(accessor.newCameraRep))
            camera->animateToHumanPerspective_HeightOnly();
}
