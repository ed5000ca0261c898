/*
 * Runs undo and redo of moves in the floor plan: several items, one wall, a piece of furniture, or
 * a door or window. A command keeps uniques and identifiers instead of object pointers, so
 * doExecute looks its items up again before it moves them. The run also sets up a twin of the
 * opposite kind with the negated vector and registers it, which lets undo and redo alternate. The
 * twin's gap positions, rotation, wall or placement must be read before the move, since the move
 * changes them. When a single item can't be found, the run logs, moves nothing and registers no
 * twin.
 */
#include "Classes/Transactions/UndoMoveCommands.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/UndoEditorSeams.h"
#include "Classes/Transactions/UndoGapUtils.h"
#include "Classes/Transactions/UndoMoveUtils.h"

#include "Classes/Model/Gap.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/XMLSelectable.h"

#include "Platform/Core/Log.h"

// The abstract bases hold the behaviour. The concrete classes choose the twin to create and, for
// some kinds, supply a direction flag or a name for the log.
FW_DEFINE_CLASS(UndoMoveSelectedItemsBase, UndoEditorCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoMoveSelectedItems, UndoMoveSelectedItemsBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMoveSelectedItems, UndoMoveSelectedItemsBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoMoveSelectableBase, UndoEditorCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoMoveSelectable, UndoMoveSelectableBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMoveSelectable, UndoMoveSelectableBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoMoveFurnitureBase, UndoEditorCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoMoveFurniture, UndoMoveFurnitureBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMoveFurniture, UndoMoveFurnitureBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoMoveGapBase, UndoEditorCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoMoveGap, UndoMoveGapBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMoveGap, UndoMoveGapBase, fw::NotArchivable)

namespace {
// Reverses a move for the twin: (-30, 12) becomes (30, -12).
fw::Point mvNegated(fw::Point v) { return fw::Point(-v.x, -v.y); }

// Gives a null string for a null item or one that is not Selectable, so the init methods can be
// called without checking the item first.
QString mvFloorUniqueOf(fw::Object* item)
{
    auto* s = dynamic_cast<Selectable*>(item);
    return s ? s->floorUnique() : QString();
}

QString mvUniqueOf(fw::Object* item)
{
    auto* s = dynamic_cast<Selectable*>(item);
    return s ? s->unique() : QString();
}

// Items that are not GraphicsBaseObjects report a default point instead of failing.
fw::Point mvOriginOf(fw::Object* item)
{
    auto* g = dynamic_cast<GraphicsBaseObject*>(item);
    return g ? g->origin() : fw::Point();
}

void mvFlushLastBaseHeight(fw::Object* item)
{
    if (auto* s = dynamic_cast<Selectable*>(item))
        s->flushLastBaseHeight();
}

// Walls follow their nodes; everything else takes the vector on its origin.
void mvApplyVector(const fw::Array& items, fw::Point vector)
{
    // The vector is relative, so running this twice moves the items twice. With vector (-30, 0) a
    // node at (130, 50) goes to (100, 50). applyOrigin writes only to nodes and XMLSelectables, so
    // other entries in the array pass through unchanged.
    for (const fw::Value& v : items) {
        const fw::Point o = mvOriginOf(v.toObject());
        UndoMoveUtils::applyOrigin(fw::Point(o.x + vector.x, o.y + vector.y), v.toObject());
    }
}

// The multi-item command passes true for invalidate, the wall command passes false. Entries that
// are not Selectable are skipped.
void mvTriggerWNCChange(const fw::Array& items, bool invalidate)
{
    for (const fw::Value& v : items)
        if (auto* s = v.as<Selectable>()) {
            s->triggerWNCChange();
            if (invalidate)
                s->invalidateWNCInvalRect();
        }
}

// Wraps the one floor of a single-item command in the array form that doGetDesiredFloorUniques
// must return. The array has one entry even if the unique is null.
fw::Ref<fw::Array> mvSingle(const QString& unique)
{
    auto a = fw::make<fw::Array>();
    a->addObject(fw::Value(unique));
    return a;
}

// Keeps the stored dictionary non-null, so a command built without gap positions behaves like one
// with no entries.
fw::Ref<fw::Dictionary> mvOrEmpty(const fw::Ref<fw::Dictionary>& d) { return d ? d : fw::make<fw::Dictionary>(); }
}  // namespace

// ---------------------------------------------------------------------------
// Several items

UndoMoveSelectedItemsBase* UndoMoveSelectedItemsBase::initWithActionName(
    const QString& actionName, const fw::Array& selectedItems, fw::Point vector,
    const fw::Ref<fw::Dictionary>& influencedGapPositions, const fw::Dictionary* keptRoomPlaneDescs,
    AccessorDoc& accessor)
{
    // An empty selection is logged but does not stop the setup; the command is still filled in and
    // can be executed.
    UndoCommandBase::initWithActionName(actionName, accessor);
    if (selectedItems.isEmpty())
        fw::logf("%s - %@", _isUndo() ? "-[UndoMoveSelectedItems initWithActionName:selectedItems:vector:influencedGapPositions:keptRoomPlaneDescs:accessor:]"
                                      : "-[RedoMoveSelectedItems initWithActionName:selectedItems:vector:influencedGapPositions:keptRoomPlaneDescs:accessor:]",
                 "item count is 0!");
    // The selection is widened to everything that has to move with it, then reduced to identifiers
    // that doExecute resolves again.
    _identifiers = SelectableIdentifier::selectableIdentifiers(
        *fw::Seam<IUndoEditorModel>::get().draggingDependencies(selectedItems, accessor));
    _vector = vector;
    _influencedGapPositions = mvOrEmpty(influencedGapPositions);
    // The plane descriptions are copied, so later changes to the caller's dictionary don't reach
    // this command. The gap positions above are held by shared reference instead.
    _keptRoomPlaneDescs = keptRoomPlaneDescs ? keptRoomPlaneDescs->copy() : fw::make<fw::Dictionary>();
    return this;
}

fw::Ref<fw::Array> UndoMoveSelectedItemsBase::doGetDesiredFloorUniques()
{
    // The floors come from the identifiers, so a selection that spans floors can name more than
    // one.
    return floorUniquesForSelectableIdentifiers(*_identifiers);
}

fw::Ref<UndoCmdSelection> UndoMoveSelectedItemsBase::doExecute(AccessorDoc& accessor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    const fw::Ref<fw::Array> items = SelectableIdentifier::selectables(*_identifiers, accessor);

    // What the twin needs, before anything moves.
    const fw::Ref<fw::Dictionary> positions = UndoGapUtils::unkeptInfluencedGapPositionsForNSelectables(*items);
    const fw::Ref<fw::Dictionary> planes = model.keptRoomPlaneDescs(*items, accessor);
    // Both directions use this one lambda at different moments. It captures by reference, which
    // works because it is called only while doExecute is running. The positions and planes it
    // passes on are those read above, even when it is called after the move.
    auto registerTwin = [&] {
        fw::Ref<UndoMoveSelectedItemsBase> twin = _makeOpposite();
        twin->initWithActionName(actionName(), *items, mvNegated(_vector), positions, planes.get(), accessor);
        registerOpposite(twin);
    };
    // Redo registers its twin before the move, so the twin's dragging dependencies are worked out
    // from the items in their old places. Undo does so at the end, from the items in their new
    // places.
    if (!_isUndo())
        registerTwin();

    // Flushed for every item before the first floor is dragged.
    for (const fw::Value& v : *items)
        mvFlushLastBaseHeight(v.toObject());
    // Items are grouped by floor because dragging and restoring gaps both work on one floor at a
    // time under that floor's accessor.
    const std::vector<FloorItems> groups = fetchFloorsAndItems(*items);
    if (groups.empty())
        fw::logf("%s - %@", _isUndo() ? "-[UndoMoveSelectedItems doExecute:]" : "-[RedoMoveSelectedItems doExecute:]",
                 "floorCount == 0");
    for (const FloorItems& group : groups) {
        // The accessor lives for one pass of the loop, so each floor's accessor is gone before the
        // next floor starts.
        AccessorFloor floorAccessor(group.floor, AccessorReason::UndoRedo, true);
        model.dragObjects(group.floor, *group.items, _vector, floorAccessor);
        // Both branches do the same two steps in opposite order: undo triggers the change and then
        // restores the gaps, redo restores first. In both, the restore follows dragObjects, so the
        // stored gap positions are applied on top of the dragged state.
        if (_isUndo()) {
            mvTriggerWNCChange(*group.items, true);
            UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), floorAccessor, group.floor);
        } else {
            UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), floorAccessor, group.floor);
            mvTriggerWNCChange(*group.items, true);
        }
    }
    // Applied once, after the loop, because the descriptions cover the items of all floors
    // together.
    model.applyRoomPlaneDescsOriginal(*_keptRoomPlaneDescs, accessor);

    if (_isUndo())
        registerTwin();
    return UndoCmdSelection::selectionWithItems(items, UndoCmdSelection::PlanItems);
}

fw::Ref<UndoMoveSelectedItemsBase> UndoMoveSelectedItems::_makeOpposite() const
{
    return fw::make<RedoMoveSelectedItems>();
}
fw::Ref<UndoMoveSelectedItemsBase> RedoMoveSelectedItems::_makeOpposite() const
{
    return fw::make<UndoMoveSelectedItems>();
}

// ---------------------------------------------------------------------------
// One wall

UndoMoveSelectableBase* UndoMoveSelectableBase::initWithActionName(const QString& actionName, fw::Object* selectable,
                                                                   fw::Point vector,
                                                                   const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                                   AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _floorUnique = mvFloorUniqueOf(selectable);
    // The wall's dependencies are fixed here, while the command is being set up. doExecute moves
    // this stored set and does not work it out again.
    _identifiers = SelectableIdentifier::selectableIdentifiers(
        *fw::Seam<IUndoEditorModel>::get().draggingDependencies(*arrayWith({selectable}), accessor));
    _senderUnique = mvUniqueOf(selectable);
    // The class is kept beside the unique because selectableForUnique takes both to find the item.
    // It stays null when there is no item.
    _senderClass = selectable ? &selectable->objectClass() : nullptr;
    _senderVector = vector;
    _influencedGapPositions = mvOrEmpty(influencedGapPositions);
    return this;
}

UndoMoveSelectableBase* UndoMoveSelectableBase::initWithActionName(const QString& actionName, fw::Object* selectable,
                                                                   const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                                   AccessorDoc& accessor)
{
    // The vector runs from the present origin back to the begin-of-drag origin, so this overload
    // needs the item at its dropped position with the begin origin still stored.
    return initWithActionName(actionName, selectable, UndoMoveUtils::vectorForSelectable(selectable),
                              influencedGapPositions, accessor);
}

fw::Ref<fw::Array> UndoMoveSelectableBase::doGetDesiredFloorUniques() { return mvSingle(_floorUnique); }

fw::Ref<UndoCmdSelection> UndoMoveSelectableBase::doExecute(AccessorDoc& accessor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    // Without the floor there is nowhere to search, so a missing floor ends in the same early
    // return as a missing item.
    fw::Object* item = floor ? model.selectableForUnique(_senderUnique, _senderClass, accessor, floor) : nullptr;
    const fw::Ref<fw::Array> dependencies = SelectableIdentifier::selectables(*_identifiers, accessor);
    if (!item) {
        fw::logf("%s - %@ == NULL", "-[UndoMoveSelectable doExecute:]", "sender");
        return {};
    }

    // Registered before the move because unkeptInfluencedGapPositions reads the gaps as they stand
    // now, which is the state the twin has to bring back.
    fw::Ref<UndoMoveSelectableBase> twin = _makeOpposite();
    twin->initWithActionName(actionName(), item, mvNegated(_senderVector),
                             UndoGapUtils::unkeptInfluencedGapPositions(item), accessor);
    registerOpposite(twin);

    mvFlushLastBaseHeight(item);
    {
        // Rooms are found again under a floor accessor only; the move can change them.
        AccessorFloor floorAccessor(floor, AccessorReason::UndoRedo, true);
        // Order matters: the nodes and carried gaps move first, and the influenced gaps are put
        // back last, once the walls are in their new places.
        mvApplyVector(*dependencies, _senderVector);
        mvTriggerWNCChange(*dependencies, false);
        UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), floorAccessor, floor);
    }
    return UndoCmdSelection::selectionWithItem(item, UndoCmdSelection::PlanItems);
}

fw::Ref<UndoMoveSelectableBase> UndoMoveSelectable::_makeOpposite() const { return fw::make<RedoMoveSelectable>(); }
fw::Ref<UndoMoveSelectableBase> RedoMoveSelectable::_makeOpposite() const { return fw::make<UndoMoveSelectable>(); }

// ---------------------------------------------------------------------------
// Furniture

UndoMoveFurnitureBase* UndoMoveFurnitureBase::initWithActionName(const QString& actionName, fw::Object* furniture,
                                                                 fw::Point vector, float rotation, AccessorDoc& accessor)
{
    // This overload does not set _target. A caller that knows the exact end point sets it after
    // this call; otherwise doExecute adds the vector to the origin it finds.
    UndoCommandBase::initWithActionName(actionName, accessor);
    _floorUnique = mvFloorUniqueOf(furniture);
    _unique = mvUniqueOf(furniture);
    _vector = vector;
    _rotation = rotation;
    return this;
}

UndoMoveFurnitureBase* UndoMoveFurnitureBase::initWithActionName(const QString& actionName, fw::Object* furniture,
                                                                 AccessorDoc& accessor)
{
    // Must run before the begin-of-drag values are removed. Without them the helpers log and
    // return a zero vector and rotation 0.
    initWithActionName(actionName, furniture, UndoMoveUtils::vectorForSelectable(furniture),
                       UndoMoveUtils::rotationAtBeginMoveObjectForSelectable(furniture), accessor);
    auto* g = dynamic_cast<GraphicsBaseObject*>(furniture);
    // An exact begin origin takes precedence over the vector in doExecute.
    if (g && !g->originAtBeginMoveObject().isNull())
        _target = g->originAtBeginMoveObject().toPoint();
    return this;
}

fw::Ref<fw::Array> UndoMoveFurnitureBase::doGetDesiredFloorUniques() { return mvSingle(_floorUnique); }

fw::Ref<UndoCmdSelection> UndoMoveFurnitureBase::doExecute(AccessorDoc& accessor)
{
    Floor* floor = floorForUnique(_floorUnique);
    auto* furniture =
        dynamic_cast<XMLSelectable*>(floor ? fw::Seam<IUndoEditorModel>::get().furnitureForUnique(_unique, accessor, floor)
                                           : nullptr);
    if (!furniture) {
        fw::logf("%s - %@ : %@", "-[UndoMoveFurniture doExecute:]", "no furniture", _unique);
        return {};
    }
    fw::Ref<UndoMoveFurnitureBase> twin = _makeOpposite();
    // The rotation is absolute, so the twin takes the present one and not a negated value. If undo
    // turns a piece from 90 back to 0, the redo twin holds 90.
    twin->initWithActionName(actionName(), furniture, mvNegated(_vector), furniture->rotation(), accessor);
    twin->_target = furniture->origin();
    registerOpposite(twin);

    furniture->flushLastBaseHeight();
    const fw::Point o = furniture->origin();
    // With _target set the vector is not used for the move. It still matters, because the twin
    // receives its negated value.
    UndoMoveUtils::applyOrigin(_target ? *_target : fw::Point(o.x + _vector.x, o.y + _vector.y), furniture);
    UndoMoveUtils::applyRotation(_rotation, furniture);
    return UndoCmdSelection::selectionWithItem(furniture, UndoCmdSelection::PlanItems);
}

fw::Ref<UndoMoveFurnitureBase> UndoMoveFurniture::_makeOpposite() const { return fw::make<RedoMoveFurniture>(); }
fw::Ref<UndoMoveFurnitureBase> RedoMoveFurniture::_makeOpposite() const { return fw::make<UndoMoveFurniture>(); }

// ---------------------------------------------------------------------------
// Doors and windows

UndoMoveGapBase* UndoMoveGapBase::initWithActionName(const QString& actionName, fw::Object* gap,
                                                     const QString& wallUnique, fw::Point vector, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _floorUnique = mvFloorUniqueOf(gap);
    _gapUnique = mvUniqueOf(gap);
    _gapVector = vector;
    // Null and empty both mean no wall. Folding them into null lets doExecute test isNull alone.
    _wallUnique = wallUnique.isEmpty() ? QString() : wallUnique;
    return this;
}

UndoMoveGapBase* UndoMoveGapBase::initWithActionName(const QString& actionName, fw::Object* gap, AccessorDoc& accessor)
{
    initWithActionName(actionName, gap, UndoMoveUtils::wallUniqueAtBeginMoveObjectForGap(gap),
                       UndoMoveUtils::vectorForSelectable(gap), accessor);
    // Null if no placement was stored for this gap, in which case doExecute relies on vector and
    // wall alone. The command keeps its own reference and does not have to go back to the table of
    // begin placements.
    _placement = fw::Ref<GapPlacement>(UndoMoveUtils::placementAtBeginMoveGap(gap));
    return this;
}

bool UndoMoveGapBase::gapRequiresRedock(fw::Object* gap, const QString& wallUnique)
{
    // Anything that is not a docked Gap counts as having no wall.
    auto* g = dynamic_cast<Gap*>(gap);
    const QString current = g && g->isDockedToWall() ? g->wall()->unique() : QString();
    const bool currentNone = current.isEmpty(), givenNone = wallUnique.isEmpty();
    // On wall A with A wanted gives false, A with B wanted gives true, A with none wanted gives
    // true, and undocked with none wanted gives false.
    if (currentNone != givenNone)
        return true;
    return !currentNone && current != wallUnique;
}

fw::Ref<fw::Array> UndoMoveGapBase::doGetDesiredFloorUniques() { return mvSingle(_floorUnique); }

fw::Ref<UndoCmdSelection> UndoMoveGapBase::doExecute(AccessorDoc& accessor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    auto* gap = dynamic_cast<Gap*>(floor ? model.gapForUnique(_gapUnique, accessor, floor) : nullptr);
    if (!gap) {
        fw::logf("%s - %@ == NULL", _executeName(), "gap");
        return {};
    }
    // Decided before anything changes, since undocking below would alter the answer.
    const bool redock = gapRequiresRedock(gap, _wallUnique);

    fw::Ref<UndoMoveGapBase> twin = _makeOpposite();
    // The twin records the present wall and placement, so this has to come before the undocking.
    twin->initWithActionName(actionName(), gap, gap->isDockedToWall() ? gap->wall()->unique() : QString(),
                             mvNegated(_gapVector), accessor);
    twin->_placement = GapPlacement::placementOfGap(gap);
    registerOpposite(twin);

    mvFlushLastBaseHeight(gap);
    // The gap leaves its old wall first, takes its new origin while free, and is docked
    // afterwards. A gap that stays on the same wall skips both docking steps and just has its
    // origin changed.
    if (redock && gap->isDockedToWall())
        gap->undockFromWall(accessor.services.get());
    const fw::Point o = gap->origin();
    UndoMoveUtils::applyOrigin(fw::Point(o.x + _gapVector.x, o.y + _gapVector.y), gap);
    // A null wall leaves the gap undocked. If the named wall can't be found, that is logged and
    // the gap also stays undocked, but the run goes on and the twin remains registered.
    if (redock && !_wallUnique.isNull()) {
        if (auto* wall = dynamic_cast<Wall*>(model.wallForUnique(_wallUnique, accessor, floor)))
            gap->dockToWall(wall, false, accessor.services.get());
        else
            fw::logf("%s - %@ == NULL", _executeName(), "wall");
    }
    // Has to be the last change, because docking would overwrite what it restores.
    if (_placement)
        _placement->restoreToGap(gap, accessor);
    return UndoCmdSelection::selectionWithItem(gap, UndoCmdSelection::PlanItems);
}

fw::Ref<UndoMoveGapBase> UndoMoveGap::_makeOpposite() const { return fw::make<RedoMoveGap>(); }
fw::Ref<UndoMoveGapBase> RedoMoveGap::_makeOpposite() const { return fw::make<UndoMoveGap>(); }
