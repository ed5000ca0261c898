#include "Classes/Transactions/UndoNodeCommands.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/UndoEditorSeams.h"
#include "Classes/Transactions/UndoGapUtils.h"
#include "Classes/Transactions/UndoMoveUtils.h"

#include "Classes/Model/Node.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(UndoMoveNodeAndDontConnectBase, UndoEditorCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoMoveNodeAndDontConnect, UndoMoveNodeAndDontConnectBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMoveNodeAndDontConnect, UndoMoveNodeAndDontConnectBase, fw::NotArchivable)

UndoMoveNodeAndDontConnectBase* UndoMoveNodeAndDontConnectBase::initWithActionName(
    const QString& actionName, fw::Object* node, fw::Point vector, const fw::Ref<fw::Dictionary>& influencedGapPositions,
    AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    auto* n = dynamic_cast<Node*>(node);
    if (!influencedGapPositions)
        fw::logf("%s - %@ == NULL", "-[UndoMoveNodeAndDontConnect initWithActionName:node:vector:influencedGapPositions:accessor:]",
                 "pInfluencedGapPositions");
    _floorUnique = n ? n->floorUnique() : QString();
    _identifiers = SelectableIdentifier::selectableIdentifiers(
        *fw::Seam<IUndoEditorModel>::get().draggingDependencies(*arrayWith({node}), accessor));
    _nodeUnique = n ? n->unique() : QString();
    _nodeVector = vector;
    _influencedGapPositions = influencedGapPositions ? influencedGapPositions : fw::make<fw::Dictionary>();
    return this;
}

fw::Ref<fw::Array> UndoMoveNodeAndDontConnectBase::doGetDesiredFloorUniques()
{
    auto a = fw::make<fw::Array>();
    a->addObject(fw::Value(_floorUnique));
    return a;
}

void UndoMoveNodeAndDontConnectBase::_moveInFloorAccessor(Floor* floor, const fw::Array& items)
{
    AccessorFloor accessor(floor, AccessorReason::UndoRedo, true);
    for (const fw::Value& v : items)
        if (auto* g = v.as<GraphicsBaseObject>()) {
            const fw::Point o = g->origin();
            UndoMoveUtils::applyOrigin(fw::Point(o.x + _nodeVector.x, o.y + _nodeVector.y), g);
        }
    UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), accessor, floor);
    // A key-path write of the origin only marks the geometry: surviving rooms learn of it here.
    for (const fw::Value& v : items)
        if (auto* s = v.as<Selectable>())
            s->triggerWNCChange();
}

fw::Ref<UndoMoveNodeAndDontConnectBase> UndoMoveNodeAndDontConnectBase::_twinFor(
    fw::Object* node, const fw::Ref<fw::Dictionary>& positions, AccessorDoc& accessor) const
{
    fw::Ref<UndoMoveNodeAndDontConnectBase> twin = _makeOpposite();
    twin->initWithActionName(actionName(), node, fw::Point(-_nodeVector.x, -_nodeVector.y), positions, accessor);
    return twin;
}

fw::Ref<UndoCmdSelection> UndoMoveNodeAndDontConnect::doExecute(AccessorDoc& accessor)
{
    Floor* floor = floorForUnique(_floorUnique);
    if (!floor)
        return {};
    fw::Object* node = fw::Seam<IUndoEditorModel>::get().nodeForUnique(_nodeUnique, accessor, floor);
    const fw::Ref<fw::Dictionary> positions = UndoGapUtils::unkeptInfluencedGapPositions(node);
    const fw::Ref<fw::Array> items = SelectableIdentifier::selectables(*_identifiers, accessor);
    _moveInFloorAccessor(floor, *items);
    if (!node) {
        fw::logf("%s - %@ == NULL", "-[UndoMoveNodeAndDontConnect doExecute:]", "node");
        return {};
    }
    registerOpposite(_twinFor(node, positions, accessor));
    return UndoCmdSelection::selectionWithItem(node, UndoCmdSelection::PlanItems);
}

fw::Ref<UndoCmdSelection> RedoMoveNodeAndDontConnect::doExecute(AccessorDoc& accessor)
{
    Floor* floor = floorForUnique(_floorUnique);
    if (!floor)
        return {};
    fw::Object* node = fw::Seam<IUndoEditorModel>::get().nodeForUnique(_nodeUnique, accessor, floor);
    const fw::Ref<fw::Array> items = SelectableIdentifier::selectables(*_identifiers, accessor);
    if (!node) {
        fw::logf("%s - %@ == NULL", "-[RedoMoveNodeAndDontConnect doExecute:]", "node");
        return {};
    }
    registerOpposite(_twinFor(node, UndoGapUtils::unkeptInfluencedGapPositions(node), accessor));
    _moveInFloorAccessor(floor, *items);
    return UndoCmdSelection::selectionWithItem(node, UndoCmdSelection::PlanItems);
}

fw::Ref<UndoMoveNodeAndDontConnectBase> UndoMoveNodeAndDontConnect::_makeOpposite() const
{
    return fw::make<RedoMoveNodeAndDontConnect>();
}
fw::Ref<UndoMoveNodeAndDontConnectBase> RedoMoveNodeAndDontConnect::_makeOpposite() const
{
    return fw::make<UndoMoveNodeAndDontConnect>();
}
