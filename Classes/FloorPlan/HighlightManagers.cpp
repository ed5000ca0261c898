/*
 * Keeps track of the plan item under the pointer and turns clicks in the 3D view into plan
 * selection changes. Each mouse event stores the position, looks up the item there and invalidates
 * the old and new highlight areas. A 3D click is resolved from scene node to plan item through a
 * replaceable scene interface, then applied to the accessor's selection. A click on a node without
 * an item sets the standard light flag, which the later selection notification keeps or clears.
 */
#include "Classes/FloorPlan/HighlightManagers.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

FW_DEFINE_CLASS(HighlightManager, PendingMouseManager, fw::NotArchivable)

// The update graph's selection updater tells the manager by name.
static void setupGLViewSelectionManager(fw::Class& c)
{
    // A call without arguments, or whose services carry no transaction, is ignored.
    c.addMethod("selectionDidChange:", [](fw::Object* o, const fw::Arguments& a) {
        AccessorServices* services = a.empty() ? nullptr : AccessorServices::unwrap(a[0]);
        if (AccessorDoc* accessor = services ? services->transaction() : nullptr)
            static_cast<GLViewSelectionManager*>(o)->selectionDidChange(*accessor);
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(GLViewSelectionManager, PendingManager, fw::NotArchivable, setupGLViewSelectionManager)

namespace {
// Its answers make every node count as outside the scene, so lookups give null and a click clears
// the selection.
struct AbsentPlanSceneSelection final : IPlanSceneSelection {
    bool registerGLViewSelectionManager(IFloorViewDocument*, GLViewSelectionManager*) override
    {
        fw::logMissing("-[BuildingScene setGLViewSelectionManager:]");
        return false;
    }
    bool nodeIsInScene(IFloorViewDocument*, void*, bool) override
    {
        fw::logMissing("-[GLViewSelectionManager _containedInScene:sceneIsLocked:]");
        return false;
    }
    fw::Object* stairOrCompositeOwnerOfNode(IFloorViewDocument*, void*, bool) override { return nullptr; }
};
}  // namespace

IPlanSceneSelection& IPlanSceneSelection::absent()
{
    static AbsentPlanSceneSelection a;
    return a;
}
FW_SEAM_NAME(IPlanSceneSelection);

// ---- highlight

Manager* HighlightManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    _item = nullptr;
    // Stands for no known pointer position; isActive answers false until a mouse event replaces
    // it.
    _cursor = fw::Point(-1, -1);
    return this;
}

bool HighlightManager::isActive() const
{
    // A default that was never stored counts as on; only a stored false turns highlighting off.
    const fw::Value stored = fw::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("highlightManagerIsActive"));
    if (!stored.isNull() && !fw::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("highlightManagerIsActive")))
        return false;
    ToolManager* tools = _floorView ? _floorView->toolManager() : nullptr;
    if (!tools || tools->toolIndex() != ToolManager::DragToolIndex)
        return false;
    return _cursor.x != -1 && _cursor.y != -1;
}

bool HighlightManager::highlightsItem(fw::Object* item) const { return _item && _item == item && isActive(); }

void HighlightManager::_invalidate(fw::Object* item) const
{
    auto* selectable = dynamic_cast<Selectable*>(item);
    if (selectable && _floorView)
        _floorView->invalidateModelBounds(selectable->highlightBounds(_floorView->zoomFactor()));
}

void HighlightManager::_track(fw::Point p, AccessorDoc& a)
{
    // Stored before the floor test, so the position is known even without a selected floor; the
    // remembered item then stays unchanged.
    _cursor = p;
    Floor* floor = a.building ? a.building->selectedFloor() : nullptr;
    if (!floor)
        return;
    // Every wall gets the point, including those the pointer has just left.
    if (fw::Array* walls = floor->getWalls(a))
        for (const fw::Value& v : *walls)
            if (auto* wall = dynamic_cast<Wall*>(v.toObject()))
                wall->updateIsUnderCursor(p);
    fw::Object* previous = _item;
    _item = SelectableForPoint(a, floor, p.x, p.y);
    // The current item is redrawn on each event, the previous one only if it differs. Moving from
    // A to B invalidates B, then A; staying on A invalidates A once.
    _invalidate(_item);
    if (previous != _item)
        _invalidate(previous);
}

void HighlightManager::mouseMovedWithLocalCor(fw::Point p, AccessorDoc& a) { _track(p, a); }
void HighlightManager::mouseDownWithLocalCor(fw::Point p, AccessorFloor& a) { _track(p, a); }
void HighlightManager::mouseUpWithLocalCor(fw::Point p, AccessorFloor& a) { _track(p, a); }

void HighlightManager::itemWillBeDeleted(fw::Object* item, AccessorDoc&)
{
    if (item && item == _item)
        itemMustStopBeingHighlighted();
}

void HighlightManager::itemMustStopBeingHighlighted()
{
    // Has to precede the reset, since the area to redraw comes from the item itself.
    _invalidate(_item);
    _item = nullptr;
}

// ---- 3D-view selection

Manager* GLViewSelectionManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    _standardLightIsSelected = false;
    return this;
}

void GLViewSelectionManager::documentDidLoad(AccessorDoc&)
{
    if (!fw::Seam<IPlanSceneSelection>::get().registerGLViewSelectionManager(_document, this))
        fw::logf("%s - %@ == NULL", "-[GLViewSelectionManager documentDidLoad:]", QStringLiteral("scene"));
}

bool GLViewSelectionManager::_containedInScene(void* node, bool sceneIsLocked)
{
    return node && fw::Seam<IPlanSceneSelection>::get().nodeIsInScene(_document, node, sceneIsLocked);
}

fw::Object* GLViewSelectionManager::selectableForObject(void* node, AccessorDoc& accessor, bool sceneIsLocked)
{
    // The node is opaque and may have left the scene since the click, so membership is tested
    // before anything else is asked about it.
    if (!_containedInScene(node, sceneIsLocked))
        return nullptr;
    // A flight of a stair and an element of a composite piece stand for their plan item.
    if (fw::Object* owner = fw::Seam<IPlanSceneSelection>::get().stairOrCompositeOwnerOfNode(_document, node, sceneIsLocked))
        return owner;
    return itemForObjectNode(node, accessor, sceneIsLocked);
}

fw::Object* GLViewSelectionManager::itemForObjectNode(void* node, AccessorDoc& accessor, bool sceneIsLocked)
{
    if (!_containedInScene(node, sceneIsLocked) || !accessor.building)
        return nullptr;
    fw::Array* floors = accessor.building->floors();
    if (!floors)
        return nullptr;
    // Searches all floors, not just the selected one, and the first item that contains the node
    // wins.
    for (const fw::Value& f : *floors) {
        auto* floor = dynamic_cast<Floor*>(f.toObject());
        fw::Array* items = floor ? floor->getItems(accessor) : nullptr;
        if (!items)
            continue;
        for (const fw::Value& v : *items)
            if (auto* item = dynamic_cast<Selectable*>(v.toObject()); item && item->containsObject3D(node))
                return item;
    }
    return nullptr;
}

void GLViewSelectionManager::selectByObjectNode(void*, void* objectRootNode, int, unsigned long long flags, AccessorDoc& a)
{
    // Passing false has the scene lookups take the read lock themselves.
    fw::Object* item = objectRootNode ? selectableForObject(objectRootNode, a, false) : nullptr;
    if (!item) {
        // Shift or Command toggles the item and is tested before Option, so flags of 0xA0000
        // (Shift with Option) toggle rather than remove. A click that resolves to no item clears
        // the selection whatever the modifiers.
        a.ClearSelection();
    } else if (flags & (ShiftKeyFlag | CommandKeyFlag)) {
        const bool selected = a.newSelection && a.newSelection->indexOfObjectIdenticalTo(fw::Value(item)) != fw::Array::NotFound;
        if (selected)
            a.RemoveFromSelection(item);
        else
            a.AddToSelection(item);
    } else if (flags & OptionKeyFlag) {
        a.RemoveFromSelection(item);
    } else {
        a.SetSelection(item);
    }
    // A null item fails the cast, so the floor stays as it is. Otherwise the item's floor is
    // selected, even if the click has just deselected the item.
    if (auto* selectable = dynamic_cast<Selectable*>(item))
        a.SelectFloorForItem(selectable->floor(), item);
    // True only when a node was hit but no item belongs to it; a click into empty space leaves it
    // false.
    _standardLightIsSelected = objectRootNode && !item;
    _flagSetUnder = _standardLightIsSelected ? &a : nullptr;
}

void GLViewSelectionManager::selectionDidChange(AccessorDoc& a)
{
    // The emptied selection of the click that set the flag is applied at the end of the click's
    // own action: that change keeps it, any later one clears it.
    const bool ownChange = _flagSetUnder == &a && a.reason == AccessorReason::SceneClick &&
                           (!a.newSelection || a.newSelection->count() == 0);
    // The mark serves one notification only. The first empty change under the click's accessor
    // keeps the flag; the next finds no mark and clears it.
    _flagSetUnder = nullptr;
    if (!ownChange)
        _standardLightIsSelected = false;
}

void GLViewSelectionManager::clearSelection(AccessorDoc& a)
{
    _standardLightIsSelected = false;
    // Dropping the mark too means the change that follows cannot pass for the click's own.
    _flagSetUnder = nullptr;
    a.ClearSelection();
}
