/*
 * Follows a material dragged over the plan, previews it on the item under the pointer and assigns
 * it on the drop. Entering resets the hover state, an update finds the item and its material slot
 * and rebuilds the preview when either changed, and drawRect paints the result. The hovered item,
 * slot name, composite cell and dragged material form one shared state, which leaving, dropping or
 * deleting the item flushes together. Openings and room floors take the material during the drop
 * itself, while furniture waits for the scene's answer, which arrives in furnitureWasHit and
 * therefore uses none of the hover state.
 */
#include "Classes/FloorPlan/MatDragAndDropManager.h"

#include "Classes/Base/PlanDragTypes.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/FCondition.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/IPerspective.h"
#include "Classes/FloorPlan/PerspectiveTiling.h"
#include "Classes/FloorPlan/PlanRendering.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/PlanSymbolSeams.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Window.h"

FW_DEFINE_CLASS(MatDragAndDropManager, PendingManager, fw::NotArchivable)

namespace {
// Answers for a scene that is not there: hovering finds no slot, so furniture is refused as a
// target, and a drop on furniture reports that it was not taken. Both cases leave a log line.
struct AbsentPlanMaterialHits final : IPlanMaterialHits {
    std::optional<PlanMaterialHit> materialHitNow(IFloorViewDocument*, Selectable*, const PlanMaterialRay&) override
    {
        fw::logMissing("-[MatDragAndDropManager _rebuildData:oldItem:accessor:] scene ray");
        return std::nullopt;
    }
    bool postMaterialHitQuery(IFloorViewDocument*, Selectable*, const PlanMaterialRay&,
                              std::function<void(std::optional<PlanMaterialHit>)>) override
    {
        fw::logMissing("-[MatDragAndDropManager fvdPerformDragOperation:accessor:] scene query");
        return false;
    }
};

// A null info or a drag from some other source gives a null string, which the callers read as no
// material.
QString mddDraggedConfigID(fw::DraggingInfo* info)
{
    IMaterialDragSource* source = info ? materialDragSource(info->draggingSource()) : nullptr;
    return source ? source->draggedConfigID() : QString();
}

bool mddIsFurniture(fw::Object* o) { return dynamic_cast<Furniture*>(o); }
bool mddIsGap(fw::Object* o) { return dynamic_cast<Gap*>(o); }
bool mddIsCeiling(fw::Object* o) { return dynamic_cast<Ceiling*>(o); }
}  // namespace

IPlanMaterialHits& IPlanMaterialHits::absent()
{
    static AbsentPlanMaterialHits a;
    return a;
}
FW_SEAM_NAME(IPlanMaterialHits);

Manager* MatDragAndDropManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    _item = nullptr;
    _draggedConfigID.clear();
    _materialNodeName.clear();
    _compositeElementUnique.clear();
    _sketchImage = nullptr;
    return this;
}

// Tells whether a slot can take a material. Null means that nothing was hit and is refused, while
// an empty name is a slot without a name and is accepted. So "frame" passes and ".frame" or
// "*frame" does not. The empty test has to come before name[0], because an empty string has no
// first character.
bool MatDragAndDropManager::materialNodeNameIsVisible(const QString& name)
{
    if (name.isNull())
        return false;
    return name.isEmpty() || (name[0] != QLatin1Char('.') && name[0] != QLatin1Char('*'));
}

fw::Object* MatDragAndDropManager::ceiling() const { return mddIsCeiling(_item) ? _item : nullptr; }
fw::Object* MatDragAndDropManager::gap() const { return mddIsGap(_item) ? _item : nullptr; }
fw::Object* MatDragAndDropManager::furniture() const
{
    // Furniture counts as a target only while the ray meets a slot that takes materials, so
    // hovering a gap between its parts gives null here although _item is set.
    return mddIsFurniture(_item) && materialNodeNameIsVisible(_materialNodeName) ? _item : nullptr;
}

bool MatDragAndDropManager::fvdAcceptsDraggingInfo(fw::DraggingInfo* info)
{
    return info && materialDragSource(info->draggingSource());
}

// Returns whether the material changed. The patterns are dropped before the member is overwritten,
// since the old ID is needed to name them. Null and empty compare equal here, so clearing an
// already empty ID does nothing.
bool MatDragAndDropManager::_changeDraggedConfigID(const QString& configID)
{
    if (configID == _draggedConfigID)
        return false;
    // The plan patterns the preview made for the material that leaves go with it.
    if (!_draggedConfigID.isEmpty())
        if (IModelDocument* model = _document ? _document->modelDocument() : nullptr)
            fw::Seam<IPlanMaterialTiles>::get().invalidateConfigID(model, _draggedConfigID);
    _draggedConfigID = configID;
    return true;
}

// QString's == treats null and empty as equal, hence the extra isNull comparison. Without it,
// moving from a miss onto a nameless slot would count as no change and no sketch would be made.
bool MatDragAndDropManager::_changeMaterialNodeName(const QString& name)
{
    // A null name (nothing hit) differs from an empty one (a slot without a name).
    if (name == _materialNodeName && name.isNull() == _materialNodeName.isNull())
        return false;
    _materialNodeName = name;
    return true;
}

// Null and empty may be mixed here, as both mean that no composite cell owns the slot.
bool MatDragAndDropManager::_changeCompositeElementUnique(const QString& unique)
{
    if (unique == _compositeElementUnique)
        return false;
    _compositeElementUnique = unique;
    return true;
}

// Ends the preview. The material goes through its setter rather than a plain clear, so that the
// plan patterns made for it are released too, and the repaint removes what was drawn.
void MatDragAndDropManager::_flushData()
{
    _item = nullptr;
    _changeDraggedConfigID(QString());
    _materialNodeName = QString();
    _compositeElementUnique.clear();
    _sketchImage = nullptr;
    if (_floorView)
        _floorView->setNeedsDisplay(true);
}

// The first match wins: furniture standing in a room is found before the room's floor, and so is a
// door or window. Null when no floor is selected or nothing lies under the point.
fw::Object* MatDragAndDropManager::_hitForPoint(fw::Point p, AccessorFloor& a)
{
    Floor* floor = a.building ? a.building->selectedFloor() : nullptr;
    if (!floor)
        return nullptr;
    // Walls take no material on the plan.
    if (fw::Object* f = FurnitureForPoint(a, floor, AcceptEverythingFCondition::Instance(), p.x, p.y))
        return f;
    if (fw::Object* g = GapForPoint(a, floor, p.x, p.y))
        return g;
    return CeilingForPoint(a, floor, p.x, p.y);
}

unsigned MatDragAndDropManager::fvdDraggingEntered(fw::DraggingInfo* info, AccessorFloor&)
{
    // Forgetting the item makes the first update over something count as a change, which builds
    // the preview. Nothing is hit-tested yet, so the answer below is a link for the moment.
    _item = nullptr;
    _materialNodeName = QString();
    _compositeElementUnique.clear();
    _changeDraggedConfigID(mddDraggedConfigID(info));
    if (_floorView)
        _floorView->setNeedsDisplay(true);
    return fw::DragOperationLink;
}

unsigned MatDragAndDropManager::fvdDraggingUpdated(fw::DraggingInfo* info, AccessorFloor& a)
{
    if (!_floorView || !info)
        return fw::DragOperationLink;
    const fw::Point p = _floorView->localCor(info->draggingLocation());
    // Kept for comparison and for the repaint below: when the pointer moves from one item to
    // another, the one left behind must be redrawn without the preview as well.
    fw::Object* old = _item;
    _item = _hitForPoint(p, a);
    if (_rebuildData(p, old, a)) {
        const float z = _floorView->zoomFactor();
        if (auto* g = dynamic_cast<GraphicsBaseObject*>(_item))
            _floorView->invalidateModelBounds(g->bounds(z));
        if (old != _item)
            if (auto* g = dynamic_cast<GraphicsBaseObject*>(old))
                _floorView->invalidateModelBounds(g->bounds(z));
    }
    // Where nothing takes the material the drop is refused, and the pointer says so.
    return ceiling() || gap() || furniture() ? fw::DragOperationLink : fw::DragOperationNone;
}

void MatDragAndDropManager::fvdDraggingExited(fw::DraggingInfo*, AccessorFloor&)
{
    _flushData();
}

// Adds the storey's height in the stack to the item's upper edge. With a storey starting at 280
// and an item 40 high at base height 75, top is 280 + 75 + 40 = 395, and the ray starts one above
// that. An item without a floor counts from 0.
PlanMaterialRay MatDragAndDropManager::rayForFurniture(Selectable* furniture, fw::Point p)
{
    auto* item = dynamic_cast<XMLSelectable*>(furniture);
    Floor* floor = furniture ? furniture->floor() : nullptr;
    const double base = floor ? floor->stackHeightStart() : 0.0;
    const double top = item ? double(item->baseheight()) + double(item->height()) : 0.0;
    return PlanMaterialRay{p.x, p.y, base + top};
}

// Brings slot and sketch in line with the newly hit item and returns whether anything changed. A
// new slot on the same item is enough: moving from a seat to a leg of one chair makes a new
// sketch, while moving within the seat keeps the old one.
bool MatDragAndDropManager::_rebuildData(fw::Point p, fw::Object* oldItem, AccessorFloor&)
{
    bool changed = _item != oldItem;
    if (auto* furniture = dynamic_cast<Furniture*>(_item)) {
        const std::optional<PlanMaterialHit> hit =
            fw::Seam<IPlanMaterialHits>::get().materialHitNow(_document, furniture, rayForFurniture(furniture, p));
        // The |= form calls the setter even when changed is already true; a short-circuiting ||
        // would skip it and leave the old slot name in place.
        changed |= _changeMaterialNodeName(hit ? hit->nodeName : QString());
        changed |= _changeCompositeElementUnique(hit ? hit->compositeElementUnique : QString());
    } else if (mddIsGap(_item)) {
        // An opening has a single slot on the plan, so no ray is needed. The name matches the key
        // that the drop writes, mconfig_id_frame.
        changed |= _changeMaterialNodeName(QStringLiteral("frame"));
        changed |= _changeCompositeElementUnique(QString());
    } else {
        changed |= _changeMaterialNodeName(QString());
    }
    if (!changed)
        return false;
    // Openings are rendered directly in drawRect and room floors are not drawn by this manager, so
    // a sketch is made for furniture alone.
    if (mddIsFurniture(_item))
        _makeSketch();
    else
        _sketchImage = nullptr;
    if (_floorView)
        _floorView->setNeedsDisplay(true);
    return true;
}

// Renders the hovered furniture as it would look with the dragged material. The old sketch is
// cleared first, so an early return leaves none behind.
void MatDragAndDropManager::_makeSketch()
{
    _sketchImage = nullptr;
    auto* furniture = dynamic_cast<Furniture*>(_item);
    if (!furniture || !materialNodeNameIsVisible(_materialNodeName) || _draggedConfigID.isEmpty())
        return;
    // The item's own values with the hovered slot in the dragged material.
    fw::Ref<fw::Dictionary> values = furniture->properties() ? furniture->properties()->copy() : fw::make<fw::Dictionary>();
    // Written into a copy, so the preview never touches the model. The key is built as in
    // _furnitureWasHit: the slot "seat" gives "mconfig_id_seat".
    values->setObject(fw::Value(_draggedConfigID), QStringLiteral("mconfig_id_") + _materialNodeName);
    const fw::Size s = furniture->size();
    PlanSketchRequest request;
    request.incompletePath = furniture->incompletePath();
    request.properties = values.get();
    request.width = s.width;
    request.height = s.height;
    request.zoomFactor = _floorView ? _floorView->zoomFactor() : 1.0f;
    request.document = furniture->document();
    // Item, material, slot and cell are all part of the key, so two previews that differ in one of
    // them do not share a cached picture.
    request.cacheKey = furniture->unique() + QStringLiteral(" dropping ") + _draggedConfigID + QLatin1Char(' ') +
                       _materialNodeName + QLatin1Char(' ') + _compositeElementUnique;
    _sketchImage = fw::Seam<IPlanSymbols>::get().furnitureSketch(request);
}

// Paints the hovered furniture or opening over the plan. A hovered room floor ends at the type
// check, since the render style draws it.
void MatDragAndDropManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    if (!_item || _draggedConfigID.isEmpty() || !materialNodeNameIsVisible(_materialNodeName))
        return;
    auto* furniture = dynamic_cast<Furniture*>(_item);
    auto* gap = dynamic_cast<Gap*>(_item);
    if (!furniture && !gap)
        return;
    // Furniture with a visible slot and a material should have a sketch by now, so a missing one
    // is logged and nothing is drawn.
    if (furniture && !_sketchImage) {
        fw::logf("%s - %@ == NULL", "-[MatDragAndDropManager drawRect:accessor:]", QStringLiteral("_sketchImage"));
        return;
    }
    const float z = _floorView ? _floorView->zoomFactor() : 1.0f;
    // The previewed item casts the plan's shadow as the item itself would.
    IPerspective* style = _document ? _document->perspective() : nullptr;
    // The flag is held in a variable because beginning and ending the shadow layer must stay
    // paired.
    const bool shadows = _floorView && style && style->showShadows();
    fw::GraphicsContext::saveGraphicsState();
    if (shadows)
        _floorView->beginShadowLayer(accessor);
    if (furniture) {
        const fw::Size s = furniture->size();
        fw::GraphicsContext::saveGraphicsState();
        // The furniture frame moves drawing into the item's own coordinates, which is why the
        // picture starts at 0, 0 in the item's size. The inner save and restore keep that
        // transform away from the closing of the shadow layer.
        PlanFurnitureFrame(furniture).concat();
        _sketchImage->drawInRect(fw::Rect(0, 0, s.width, s.height), fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
        fw::GraphicsContext::restoreGraphicsState();
    } else {
        fw::GraphicsContext::saveGraphicsState();
        gap->affineTransform(z).concat();
        // The dragged ID is passed in as the material, so the opening appears in it without a
        // change to its properties.
        Gap::renderGapOfType(gap, 1.0f, float(gap->size().width), float(gap->size().height), 0.0f, _draggedConfigID,
                             false, z);
        fw::GraphicsContext::restoreGraphicsState();
    }
    if (shadows)
        _floorView->endShadowLayer();
    fw::GraphicsContext::restoreGraphicsState();
}

// Assigns the material to whatever lies under the drop point, which is hit-tested afresh. For
// furniture, true means only that the query was posted: the ray may still miss and nothing be
// assigned. For an opening or a room floor the property is set before this returns.
bool MatDragAndDropManager::fvdPerformDragOperation(fw::DraggingInfo* info, AccessorFloor& a)
{
    const QString configID = mddDraggedConfigID(info);
    // A filled ID also proves that info is not null, so it can be used below without another test.
    if (configID.isEmpty() || !_floorView)
        return false;
    const fw::Point p = _floorView->localCor(info->draggingLocation());
    _item = _hitForPoint(p, a);
    _changeDraggedConfigID(configID);
    bool taken = false;
    if (auto* furniture = dynamic_cast<Furniture*>(_item)) {
        // The scene answers later, on the main thread; the item may be gone by then.
        fw::WeakRef<MatDragAndDropManager> self(this);
        fw::WeakRef<Selectable> item(furniture);
        // The callback carries the ID and weak references by value, because the flush below
        // empties the members long before the answer comes. Locking the manager keeps it alive
        // while it handles the answer.
        taken = fw::Seam<IPlanMaterialHits>::get().postMaterialHitQuery(
            _document, furniture, rayForFurniture(furniture, p),
            [self, item, configID](std::optional<PlanMaterialHit> hit) {
                if (fw::Ref<MatDragAndDropManager> m = self.lock())
                    m->furnitureWasHit(item, configID, hit);
            });
    } else if (auto* gap = dynamic_cast<Gap*>(_item)) {
        gap->gboUndoSupportSetPropertyValue(fw::Value(configID), QStringLiteral("mconfig_id_frame"), a.services.get(),
                                            false);
        taken = true;
    } else if (auto* ceiling = dynamic_cast<Ceiling*>(_item)) {
        // The room floor's material is stored on the ceiling object, under the floorTexture slot.
        ceiling->gboUndoSupportSetPropertyValue(fw::Value(configID), QStringLiteral("mconfig_id_floorTexture"),
                                                a.services.get(), false);
        taken = true;
    }
    // Comes after the branches, which still need _item; from here on the drop leaves no preview
    // behind.
    _flushData();
    if (fw::Window* w = _floorView->window())
        w->makeFirstResponder(_floorView);
    _floorView->setNeedsDisplay(true);
    return taken;
}

void MatDragAndDropManager::furnitureWasHit(const fw::WeakRef<Selectable>& furniture, const QString& configID,
                                            const std::optional<PlanMaterialHit>& hit)
{
    fw::Ref<Selectable> item = furniture.lock();
    // Deleted since the drop (or gone with its document): nothing is assigned.
    if (!item || !item->isValid() || !hit)
        return;
    // The document pointer is cleared when the document closes, so an answer that arrives after
    // that ends here.
    IModelDocument* model = _document ? _document->modelDocument() : nullptr;
    if (!model)
        return;
    // If an accessor is already open the change joins it; otherwise one is made for this call
    // alone.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        _furnitureWasHit(item.get(), configID, *hit, *live);
        return;
    }
    AccessorDoc accessor(model, AccessorReason::AdHocChange, true);
    _furnitureWasHit(item.get(), configID, *hit, accessor);
}

void MatDragAndDropManager::_furnitureWasHit(Selectable* furniture, const QString& configID, const PlanMaterialHit& hit,
                                             AccessorDoc& accessor)
{
    // The slot comes from the scene's own answer and not from the hover, so it has to pass the
    // visibility test again.
    if (!materialNodeNameIsVisible(hit.nodeName))
        return;
    const QString key = QStringLiteral("mconfig_id_") + hit.nodeName;
    if (!hit.compositeElementUnique.isEmpty()) {
        // A front's cell owns the slot: the cell takes the material, one undo step.
        auto* piece = dynamic_cast<Furniture*>(furniture);
        // The cell is looked up by its unique because the piece may have been rebuilt since the
        // query was posted. If it is gone nothing is assigned, rather than the material landing on
        // the whole piece.
        MutableComposite* composite = piece ? piece->getComposite() : nullptr;
        MutableCompositeElement* cell = composite ? composite->leafByUnique(hit.compositeElementUnique) : nullptr;
        if (!cell) {
            fw::logf("%s - %@ == NULL", "-[MatDragAndDropManager _compositeElementForFurniture:materialNode:]",
                     QStringLiteral("ce"));
            return;
        }
        cell->gboUndoSupportSetPropertyValue(fw::Value(configID), key, hit.nodeName, accessor.services.get(), false);
        return;
    }
    // Always one undo step: a model whose materials the editor does not list (one without a
    // material table) would otherwise take the change without one. The title is the slot's, as the
    // editor's.
    furniture->gboUndoSupportSetPropertyValue(fw::Value(configID), key, hit.nodeName, accessor.services.get(), false);
}

// The item is held unretained, so it must be forgotten before it dies; otherwise the next draw or
// update would read a dead pointer. Deleting some other item leaves the preview alone.
void MatDragAndDropManager::itemWillBeDeleted(fw::Object* item, AccessorDoc&)
{
    if (item && item == _item)
        _flushData();
}
