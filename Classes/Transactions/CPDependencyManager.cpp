/*
 * Works out which model objects belong with a given list, once for copying and once for undoing a
 * deletion. The copy path duplicates the list and sends the duplicate through a row of in-place
 * edits, whose order matters because the expansion reads ceilings that the last edit drops. The
 * undo path collects into a set instead, following links outwards from walls, nodes and ceilings.
 * No state is kept between calls, and questions about rooms go to the ICPBuilding seam.
 */
#include "Classes/Transactions/CPDependencyManager.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"

#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Set.h"

namespace {
template <class Keep>
void cpdKeepOnly(fw::Array& items, Keep keep)
{
    fw::Ref<fw::Array> kept = fw::make<fw::Array>();
    for (const fw::Value& v : items)
        if (keep(v.toObject()))
            kept->addObject(v);
    items.setArray(*kept);
}

void cpdAppendOnce(fw::Array& items, fw::Object* item)
{
    if (item && items.indexOfObjectIdenticalTo(fw::Value(item)) == fw::Array::NotFound)
        items.addObject(fw::Value(item));
}

void cpdAppendWallWithGaps(fw::Array& items, Wall* wall)
{
    cpdAppendOnce(items, wall);
    if (fw::Array* gaps = wall->gaps())
        for (const fw::Value& g : *gaps)
            cpdAppendOnce(items, g.toObject());
}
}  // namespace

void CPDependencyManager::removeAllNodes(fw::Array& items)
{
    // A null entry passes this test and stays in the list; the later steps have to cope with it.
    cpdKeepOnly(items, [](fw::Object* o) { return !(o && o->isKindOf<Node>()); });
}

void CPDependencyManager::removeAllCeilings(fw::Array& items)
{
    ICPBuilding& building = fw::Seam<ICPBuilding>::get();
    cpdKeepOnly(items, [&building](fw::Object* o) { return !building.isRoomSurface(o); });
}

void CPDependencyManager::removeCameraRep(fw::Array& items, AccessorDoc& accessor)
{
    if (accessor.newCameraRep)
        items.removeObjectIdenticalTo(fw::Value(accessor.newCameraRep));
}

void CPDependencyManager::addDependentObjects(fw::Array& items)
{
    ICPBuilding& building = fw::Seam<ICPBuilding>::get();
    // The loop runs over a copy because items grows underneath it. Appended walls are therefore
    // not visited themselves, which is why the ceiling branch adds the room's nodes as well as its
    // walls.
    const fw::Ref<fw::Array> snapshot = items.copy();
    for (const fw::Value& v : *snapshot) {
        fw::Object* item = v.toObject();
        if (auto* wall = dynamic_cast<Wall*>(item)) {
            cpdAppendOnce(items, wall->originNode());
            cpdAppendOnce(items, wall->destinationNode());
            cpdAppendWallWithGaps(items, wall);
        } else if (building.isExactlyCeiling(item)) {
            for (Node* n : building.roomNodes(item))
                cpdAppendOnce(items, n);
            for (Wall* w : building.roomWalls(item))
                cpdAppendWallWithGaps(items, w);
        }
    }
}

fw::Ref<fw::Array> CPDependencyManager::dependenciesForItems(const fw::Array& items, AccessorDoc& accessor)
{
    fw::Ref<fw::Array> out = items.copy();
    // Nodes go first so that the expansion can bring back just those a wall or room needs. A
    // selection of one wall with one door plus a lone node shrinks to the wall, then grows to the
    // wall, its two nodes and the door: four objects.
    removeAllNodes(*out);
    addDependentObjects(*out);
    removeCameraRep(*out, accessor);
    removeAllCeilings(*out);
    return out;
}

fw::Ref<fw::Array> CPDependencyManager::fullUndoDependenciesForItems(const fw::Array& items, AccessorDoc& accessor)
{
    ICPBuilding& building = fw::Seam<ICPBuilding>::get();
    auto set = fw::make<fw::Set>();
    auto add = [&set](fw::Object* o) {
        if (o)
            set->addObject(fw::Value(o));
    };
    auto addAll = [&add](const fw::Array* list) {
        if (list)
            for (const fw::Value& v : *list)
                add(v.toObject());
    };
    for (const fw::Value& v : items) {
        auto* selectable = dynamic_cast<Selectable*>(v.toObject());
        fw::Object* item = selectable ? selectable->representedSelectable() : v.toObject();
        if (auto* wall = dynamic_cast<Wall*>(item)) {
            add(wall);
            add(wall->originNode());
            add(wall->destinationNode());
            addAll(building.ceilingsForWall(wall, accessor, wall->floor()).get());
        } else if (auto* node = dynamic_cast<Node*>(item)) {
            add(node);
            // A node that joins three walls with three different far ends adds seven objects here:
            // itself, three walls and three nodes. A far end that is null is dropped by add.
            for (const fw::Ref<Wall>& w : node->walls()) {
                add(w.get());
                add(w->counterPart(node));
            }
            addAll(building.ceilingsForNode(node, accessor, node->floor()).get());
        } else if (building.isExactlyCeiling(item)) {
            add(item);
            for (Node* n : building.roomNodes(item))
                add(n);
            for (Wall* w : building.roomWalls(item))
                add(w);
        } else if (dynamic_cast<Furniture*>(item) || dynamic_cast<Gap*>(item)) {
            add(item);
        }
    }
    return set->allObjects();
}
