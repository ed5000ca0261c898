// Dragging, room helpers and copying a template floor.
#include "Classes/Building/CSelectable.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Node.h"

#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"

#include "Platform/Core/Log.h"

namespace {
// Every plan item is a selectable and translates by type (furniture and gaps answer no
// operation of that name).
void translateOne(fw::Object* item, const fw::Point& vector)
{
    // A null item is passed over without a log; an object that is not a Selectable is logged with
    // its class and stays where it is.
    if (auto* selectable = dynamic_cast<Selectable*>(item))
        selectable->translateAbout(vector);
    else if (item)
        fw::logf("%s - %@ : %@", "translateEach", "not a plan item", item->className());
}

void translateEach(const fw::Array& dependencies, const fw::Point& vector)
{
    for (const fw::Value& d : dependencies.values())
        translateOne(d.toObject(), vector);
}
}  // namespace

// Moves what the dependency manager answers for the items, not the items as handed in. Whether an
// item itself moves therefore depends on its being in that answer.
void Floor::dragObjects(const fw::Array& items, const fw::Point& vector, AccessorDoc& accessor)
{
    // The plan view's dependency manager knows what moves with the items.
    const fw::Ref<fw::Array> dependencies =
        fw::Seam<ISelectionDragSnapping>::get().draggingDependencies(items, accessor.services.get());
    // Null means there is no dependency manager, which is different from an empty list: nothing is
    // moved, not even the items themselves.
    if (!dependencies) {
        PlanItem::logAbsentOnce("-[Floor(Drag) dragObjects:aboutVector:accessor:]", "dependencyManager");
        return;
    }
    translateEach(*dependencies, vector);
}

// Works like dragObjects, except that the current selection is the starting point, so no items are
// handed in.
void Floor::dragSelectionDependentObjectsAbout(const fw::Point& vector, AccessorDoc& accessor)
{
    const fw::Ref<fw::Array> dependencies =
        fw::Seam<ISelectionDragSnapping>::get().selectionDraggingDependencies(accessor.services.get());
    if (!dependencies) {
        PlanItem::logAbsentOnce("-[Floor(Drag) dragSelectionDependentObjectsAbout:accessor:]", "dependencyManager");
        return;
    }
    translateEach(*dependencies, vector);
}

void Floor::translateCPDescs(const fw::Array& descs, const fw::Point& vector)
{
    CPDesc::translateCPDescs(descs, vector);
}

// Despite its name it adds nothing to the floor. It has the ceilings and ceiling groups store
// their forecast for the node's unique, and must therefore run before the node really joins them.
// Entries that are not a CSelectable are skipped, and the last two arguments are not used.
void Floor::addNode(fw::Object* node, const fw::Array& toCeilings, const fw::Array& toCeilingGroups, fw::Object*, fw::Object*)
{
    const QString unique = uniqueOf(node);
    for (const fw::Array* list : {&toCeilings, &toCeilingGroups})
        for (const fw::Value& s : list->values())
            if (CSelectable* surface = s.as<CSelectable>())
                surface->storeForecastedCharacteristicBeforeAddingNodeUnique(unique);
}

// The counterpart of addNode, to be called while the surfaces still have the node.
void Floor::deleteNode(fw::Object* node, const fw::Array& fromCeilings, const fw::Array& fromCeilingGroups)
{
    const QString unique = uniqueOf(node);
    for (const fw::Array* list : {&fromCeilings, &fromCeilingGroups})
        for (const fw::Value& s : list->values())
            if (CSelectable* surface = s.as<CSelectable>())
                surface->storeForecastedCharacteristicBeforeRemovingNodeUnique(unique);
}

// Gathers the undo descriptions of both plane properties, surface by surface, floor plane before
// ceiling plane. Two surfaces answering one description per key give a list of four. The result is
// never null, but it is empty when no surface is undoable or none answers.
fw::Ref<fw::Array> Floor::ceilingPlaneDescs(const fw::Array& surfaces, AccessorDoc& accessor)
{
    auto result = fw::make<fw::Array>();
    for (const fw::Value& s : surfaces.values())
        for (const char* key : {"floorPlaneDescStr", "ceilingPlaneDescStr"})
            if (auto* surface = dynamic_cast<IUndoChangeable*>(s.toObject()))
                if (const fw::Ref<fw::Array> descs = surface->undoPropertiesDescsForKey(key, accessor.services.get()))
                    result->addObjectsFromArray(*descs);
    return result;
}

// Decides by type which items of a template floor are taken over. The tests run from top to bottom
// and the first type that matches settles it, so their order matters for an object that fits more
// than one.
bool Floor::ftDoCopyItem(fw::Object* item)
{
    if (dynamic_cast<Wall*>(item) || dynamic_cast<Node*>(item))
        return true;
    if (dynamic_cast<CSelectable*>(item) || dynamic_cast<CameraRep*>(item))
        return false;
    // Furniture is copied only when it belongs to the room structure, and stairs are left out even
    // then.
    if (auto* furniture = dynamic_cast<Furniture*>(item))
        return furniture->isPartOfRoomStructure() && !furniture->isStair();
    if (auto* gap = dynamic_cast<Gap*>(item)) {
        if (!gap->isDockedToWall())
            return false;
        // A gap has to be docked to a wall. Of the docked ones, exterior doors are left out, while
        // an exterior gap that is not a Door is copied.
        return !(dynamic_cast<Door*>(gap) && gap->isExteriorGap());
    }
    // A null item ends here as well: each cast above fails, and it is logged with an empty class
    // name.
    fw::logf("%s - %@ : %@", "ftDoCopyItem", "item type not supported", item ? item->className() : QString());
    return false;
}

// Copies in two steps: the chosen items are described first, then the descriptions are pasted into
// this floor. The template floor is only read.
void Floor::copyItemsFromTemplateFloor(Floor* templateFloor, AccessorDoc& accessor)
{
    auto items = fw::make<fw::Array>();
    if (fw::Array* all = accessor.behaviour ? accessor.behaviour->ItemsInFloor(templateFloor) : nullptr)
        for (const fw::Value& v : all->values())
            if (ftDoCopyItem(v.toObject()))
                items->addObject(v);
    // Described with the caller's accessor, and with the items' dependencies rather than the
    // chosen items alone.
    const fw::Ref<fw::Array> descs = CPDescManager::cpdescsForFullUndoDependenciesForItems(*items, accessor);
    // The paste goes through an accessor of this floor, which is what directs the copies here and
    // not to the template.
    AccessorFloor floorAccessor(this, AccessorReason::AdHocChange, true);
    // New uniques, no connection to existing items; the copies keep the template's positions.
    CopyPasteManager::pasteItems(descs.get(), false, false, document() ? document()->characteristicCache() : nullptr,
                                 floorAccessor);
}
