// The multi-item move that the plan view runs on the building.
#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/Node.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoGapUtils.h"

#include "Classes/Model/GraphicsBaseObject.h"

#include "Platform/Core/Log.h"

namespace {
// Keeps the order and any duplicates of the items.
fw::Ref<fw::Array> arrayOf(const Building::Items& items)
{
    auto a = fw::make<fw::Array>();
    for (const auto& i : items)
        a->addObject(i);
    return a;
}

// Whether the plan object is hit at the click; an object of another kind is not, and says so.
bool hitAtClick(fw::Object* item, fw::Point click)
{
    // A null item fails this cast as well, so it is logged with an empty class name and counts as
    // not hit.
    if (auto* gbo = dynamic_cast<GraphicsBaseObject*>(item))
        return gbo->checkPointInObject(click);
    fw::logf("%s - %@ : %@", "+[Building _initiallyFilteredSelection:]", "not a plan item",
             item ? item->className() : QString());
    return false;
}

// Gives null both for null services and for services that are not an AccessorServicesBridge, so
// callers test the result before using it.
AccessorDoc* accessorOf(AccessorServices* services)
{
    auto* bridge = dynamic_cast<AccessorServicesBridge*>(services);
    return bridge ? bridge->accessor : nullptr;
}
}  // namespace

// Narrows the selection in passes: duplicates, camera, CSelectables, docked gaps, then nodes. A
// hit special item becomes the whole result and a missed one drops out. With a camera, a wall and
// a node selected, a click on the camera leaves the camera alone, and a click elsewhere leaves the
// wall and the node.
fw::Ref<fw::Array> Building::_initiallyFilteredSelection(const fw::Array& selection, fw::Object* cameraRep,
                                                         fw::Point click, AccessorDoc&)
{
    auto result = fw::make<fw::Array>();
    for (const fw::Value& v : selection)
        if (result->indexOfObjectIdenticalTo(v) == NotFound)
            result->addObject(v);
    // A single object is returned without a hit test, so it stays selected even when the click
    // misses it.
    if (result->count() <= 1)
        return result;
    auto onlyWhenHit = [&result, click](fw::Object* item) {
        if (hitAtClick(item, click)) {
            result->removeAllObjects();
            result->addObject(item);
        } else {
            result->removeObjectIdenticalTo(item);
        }
    };
    if (cameraRep && result->indexOfObjectIdenticalTo(cameraRep) != NotFound)
        onlyWhenHit(cameraRep);
    // This pass and the next walk the given selection, because onlyWhenHit empties or shrinks
    // result on the way. If several items are hit, the last one tested replaces the earlier ones.
    for (const fw::Value& v : selection.values())
        if (dynamic_cast<CSelectable*>(v.toObject()))
            onlyWhenHit(v.toObject());
    // Gaps that are not docked to a wall skip the hit test and stay in the result.
    for (const fw::Value& v : selection.values())
        if (auto* gap = dynamic_cast<Gap*>(v.toObject()); gap && gap->isDockedToWall())
            onlyWhenHit(v.toObject());
    // Of several nodes only the one nearest to the click moves.
    std::vector<fw::Object*> nodes;
    // Nodes are taken from what the passes above left over, so after a hit there is at most one
    // and the distance test is skipped.
    for (const fw::Value& v : result->values())
        if (dynamic_cast<Node*>(v.toObject()))
            nodes.push_back(v.toObject());
    if (nodes.size() >= 2) {
        fw::Object* nearest = nullptr;
        float best = 0;
        for (fw::Object* n : nodes) {
            const fw::Point o = originOf(n);
            const float dx = float(o.x - click.x), dy = float(o.y - click.y);
            // Squared distances are enough to find the nearest. For a click at (10, 10), a node at
            // (13, 14) scores 9 + 16 = 25 and beats one at (10, 16) with 36. On a tie the node met
            // first stays.
            const float d2 = dx * dx + dy * dy;
            if (!nearest || d2 < best) {
                nearest = n;
                best = d2;
            }
        }
        for (fw::Object* n : nodes)
            if (n != nearest)
                result->removeObjectIdenticalTo(n);
    }
    return result;
}

// Only records the drag. The per-object begin calls wait in pendingBeginObjects for the first
// moveObjects, so a press without a move never starts an edit and endMoveObjects has nothing to
// finish.
void Building::beginMoveObjects(const Items& objects, fw::Point atLocation, fw::Point, AccessorServices* services)
{
    static const char* const function = "-[Building(GraphicsLayerPatches) beginMoveObjects:atLocation:drawOffset:accessor:]";
    AccessorDoc* accessor = accessorOf(services);
    if (!accessor) {
        fw::logf("%s - %@ == NULL", function, "accessor");
        return;
    }
    const fw::Ref<fw::Array> filtered =
        _initiallyFilteredSelection(*accessor->newSelection, accessor->newCameraRep, atLocation, *accessor);
    // The filter returns distinct members of the selection, so an equal count means that nothing
    // was dropped. An empty result leaves the selection as it was.
    if (filtered->count() > 0 && filtered->count() != accessor->newSelection->count())
        accessor->SetSelection(filtered.get());
    const fw::Ref<fw::Array> items = arrayOf(objects);
    fw::Ref<fw::Array> dependencies = fw::Seam<ISelectionDragSnapping>::get().draggingDependencies(*items, services);
    // The calls below dereference the list, so an empty array takes the place of an absent one.
    if (!dependencies) {
        PlanItem::logAbsentOnce(function, "dependencyManager");
        dependencies = fw::make<fw::Array>();
    }
    fw::Object* first = dependencies->firstObject().toObject();
    BuildingDragInfo& drag = _buildingRefs->dragInfo;
    drag.pendingBeginObjects->setArray(*items);
    drag.moveCmdCounter = 0;
    // The first dependency and its origin are noted before anything moves; endMoveObjects hands
    // both to the undo step.
    drag.firstItem = first;
    drag.firstItemOriginAtBegin = originOf(first);
    drag.keptRoomPlaneDescs = pkKeptRoomPlaneDescsFromObjects(*dependencies, *accessor);
    // This is only logged, and the drag goes on with that object.
    if (first && (dynamic_cast<Wall*>(first) || dynamic_cast<CSelectable*>(first)))
        fw::logf("%s - %@ : %@", function, "invalid class for '_firstObject'", first->className());
}

// Runs for each step of the drag. The first step also does the begin work that beginMoveObjects
// put off.
void Building::moveObjects(const Items& objects, fw::Point start, fw::Point newLocation, AccessorServices* services)
{
    static const char* const function =
        "-[Building(GraphicsLayerPatches) moveObjects:draggingMouseStartPoint:newLocation:accessor:]";
    AccessorDoc* accessor = accessorOf(services);
    if (!accessor) {
        fw::logf("%s - %@ == NULL", function, "accessor");
        return;
    }
    // Large start coordinates are logged only; the move is still carried out.
    if (start.x > 10000)
        fw::logf("%s - %@ : %f", function, "pDraggingMouseStartPoint.x", start.x);
    if (start.y > 10000)
        fw::logf("%s - %@ : %f", function, "pDraggingMouseStartPoint.y", start.y);
    const fw::Ref<fw::Array> items = arrayOf(objects);
    accessor->MarkTrigger(UpdateMap::FV_DID_RESIZE);
    if (accessor->updateMap)
        accessor->updateMap->queueContext.movedObjects = items;
    BuildingDragInfo& drag = _buildingRefs->dragInfo;
    // The list is filled by beginMoveObjects and emptied below, so this block runs once per drag.
    // It has to come before GraphicsLayer::moveObjects, while the objects are still at their old
    // positions.
    if (!drag.pendingBeginObjects->isEmpty()) {
        // endMoveObjects reads and releases these positions under the same test of two or more
        // items, so the two conditions must stay alike.
        if (items->count() >= 2)
            UndoGapUtils::keepInfluencedGapPositionsForNSelectables(*items, this);
        // Opens the update that endMoveObjects closes with EndUpdateItems under the same test.
        if (editedObjectsRequireSceneUpdate(*items))
            if (SFMarker* marker = accessor->GetSFMarker())
                marker->BeginUpdateItems(*items, QString::fromLatin1(function));
        for (const auto& o : objects)
            o->performBeginMoveObject(accessor->wrapped());
        // The empty list also tells endMoveObjects that the begin calls have been made.
        drag.pendingBeginObjects->removeAllObjects();
    }
    GraphicsLayer::moveObjects(objects, start, newLocation, services);
    ++drag.moveCmdCounter;
    // Follows the move because the plane strings are worked out at the ceiling's new centre.
    pkApplyRoomPlaneDescs_Translated(*drag.keptRoomPlaneDescs, *accessor);
    // The list is held while the gaps follow: docking may change what the plan keeps.
    for (const fw::Ref<fw::Object>& g : fw::Seam<ISelectionDragSnapping>::get().dependentGaps(services))
        if (auto* gap = dynamic_cast<Gap*>(g.get()))
            gap->dragToWall(services);
}

void Building::endMoveObjects(const Items& objects, fw::Point, AccessorServices* services)
{
    static const char* const function = "-[Building(GraphicsLayerPatches) endMoveObjects:atLocation:accessor:]";
    AccessorDoc* accessor = accessorOf(services);
    BuildingDragInfo& drag = _buildingRefs->dragInfo;
    // A list that is still filled means no move took place, so there is no undo step to prepare
    // and no begin call to match.
    if (accessor && drag.pendingBeginObjects->isEmpty()) {
        const fw::Ref<fw::Array> items = arrayOf(objects);
        accessor->MarkTrigger(UpdateMap::FV_DID_RESIZE);
        accessor->MarkTrigger(UpdateMap::DRAGGING_ENDED);
        if (items->count() >= 2) {
            // The undo step takes the kept gap positions, so it must be prepared before they are
            // released below. The release happens with or without a facade.
            if (auto* facade = dynamic_cast<UndoFacade*>(document() ? document()->undoFacade() : nullptr))
                facade->prepareUndoMoveSelectedItems(*items, drag.firstItem, drag.firstItemOriginAtBegin,
                                                     UndoGapUtils::keptInfluencedGapPositions(this),
                                                     drag.keptRoomPlaneDescs.get(), *accessor);
            else
                PlanItem::logAbsentOnce(function, "undoFacade");
            UndoGapUtils::unkeepInfluencedGapPositions(this);
        }
        for (const auto& o : objects)
            o->performEndMoveObject(accessor->wrapped());
        if (editedObjectsRequireSceneUpdate(*items))
            if (SFMarker* marker = accessor->GetSFMarker())
                marker->EndUpdateItems(*items, QString::fromLatin1(function));
        // The planes are applied once more, after the end calls of the objects have run.
        pkApplyRoomPlaneDescs_Translated(*drag.keptRoomPlaneDescs, *accessor);
    }
    // Cleared even without an accessor or a move, so nothing of this drag reaches the next one.
    drag.pendingBeginObjects->removeAllObjects();
    drag.keptRoomPlaneDescs->removeAllObjects();
}
