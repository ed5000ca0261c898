/*
 * Undoes and redoes a resize or a rotation by exchanging the recorded values with those the item
 * has now. The shared doExecute looks the item up, lets a new twin from _makeOpposite record the
 * current state, registers that twin and then writes its own values. Resize and rotate differ in
 * what _record and _write handle, undo and redo only in the twin they make. Recording has to come
 * before writing, or the twin would hold the values just restored.
 */
#include "Classes/Transactions/UndoResizeRotateCommands.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(UndoTransformSelectableBase, UndoEditorCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoResizeSelectableBase, UndoTransformSelectableBase, fw::Abstract)
FW_DEFINE_CLASS(UndoResizeSelectable, UndoResizeSelectableBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoResizeSelectable, UndoResizeSelectableBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoRotateSelectableBase, UndoTransformSelectableBase, fw::Abstract)
FW_DEFINE_CLASS(UndoRotateSelectable, UndoRotateSelectableBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoRotateSelectable, UndoRotateSelectableBase, fw::NotArchivable)

void UndoTransformSelectableBase::_recordIdentity(fw::Object* item)
{
    // The item is remembered by floor, unique and class, not by pointer, and is looked up anew at
    // each execution. Something that is not selectable leaves both strings null.
    auto* s = dynamic_cast<Selectable*>(item);
    _floorUnique = s ? s->floorUnique() : QString();
    _itemUnique = s ? s->unique() : QString();
    _itemClass = item ? &item->objectClass() : nullptr;
}

fw::Ref<fw::Array> UndoTransformSelectableBase::doGetDesiredFloorUniques()
{
    auto a = fw::make<fw::Array>();
    // Without a recorded floor the answer is an empty array, not an array holding a null string.
    if (!_floorUnique.isNull())
        a->addObject(fw::Value(_floorUnique));
    return a;
}

fw::Ref<UndoCmdSelection> UndoTransformSelectableBase::doExecute(AccessorDoc& accessor)
{
    Floor* floor = floorForUnique(_floorUnique);
    fw::Object* item =
        floor ? fw::Seam<IUndoEditorModel>::get().selectableForUnique(_itemUnique, _itemClass, accessor, floor) : nullptr;
    // Leaving here means no twin is registered and nothing is written.
    if (!item) {
        fw::logf("%s - %@ == NULL", _executeName(), "item");
        return {};
    }
    fw::Ref<UndoTransformSelectableBase> twin = _makeOpposite();
    // Only the common base part is set up by this call; the next two fill in identity and values,
    // as the subclasses' own initWithActionName does for a first command. For a width changed from
    // 100 to 150, the undo holds 100, its twin records 150 here, and the undo then writes 100.
    twin->UndoCommandBase::initWithActionName(actionName(), accessor);
    twin->_recordIdentity(item);
    twin->_record(item);
    registerOpposite(twin);

    if (auto* s = dynamic_cast<Selectable*>(item))
        s->flushLastBaseHeight();
    _write(item);
    return UndoCmdSelection::selectionWithItem(item, UndoCmdSelection::PlanItems);
}

// ---------------------------------------------------------------------------

UndoResizeSelectableBase* UndoResizeSelectableBase::initWithActionName(const QString& actionName,
                                                                       fw::Object* xmlSelectable, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _recordIdentity(xmlSelectable);
    _record(xmlSelectable);
    return this;
}

void UndoResizeSelectableBase::_record(fw::Object* item)
{
    auto* g = dynamic_cast<GraphicsBaseObject*>(item);
    if (!g)
        return;
    _origin = g->origin();
    _size = g->size();
    // Height is optional: a null value records that the item had none, which differs from a height
    // of 0.
    const fw::Value height = g->properties()->objectForKey("height");
    _height = height.isNull() ? fw::Value() : fw::Value(height.toFloat());
}

void UndoResizeSelectableBase::_write(fw::Object* item) const
{
    ObjectExt::bcPutPoint(item, _origin, "properties.origin");
    ObjectExt::bcPutSize(item, _size, "properties.size");
    // A recorded height is written back. If none was recorded but the item has one now, it is
    // overwritten with a null value, and the twin has already kept it for the way back. If neither
    // side has a height, the property is not touched, so no key is added.
    if (!_height.isNull())
        ObjectExt::bcPutFloat(item, _height.toFloat(), "properties.height");
    else if (auto* g = dynamic_cast<GraphicsBaseObject*>(item); g && g->properties()->containsKey("height"))
        item->setValueForKeyPath(fw::Value(), "properties.height");
}

fw::Ref<UndoTransformSelectableBase> UndoResizeSelectable::_makeOpposite() const
{
    return fw::make<RedoResizeSelectable>();
}
fw::Ref<UndoTransformSelectableBase> RedoResizeSelectable::_makeOpposite() const
{
    return fw::make<UndoResizeSelectable>();
}

// ---------------------------------------------------------------------------

UndoRotateSelectableBase* UndoRotateSelectableBase::initWithActionName(const QString& actionName,
                                                                       fw::Object* selectable, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _recordIdentity(selectable);
    _record(selectable);
    return this;
}

void UndoRotateSelectableBase::_record(fw::Object* item)
{
    if (auto* g = dynamic_cast<GraphicsBaseObject*>(item))
        _rotation = g->rotation();
}

void UndoRotateSelectableBase::_write(fw::Object* item) const
{
    // The angle is absolute, not a difference, so repeated undo and redo add up no error: a turn
    // from 30 to 90 switches between exactly these two values.
    ObjectExt::bcPutFloat(item, _rotation, "properties.rotation");
}

fw::Ref<UndoTransformSelectableBase> UndoRotateSelectable::_makeOpposite() const
{
    return fw::make<RedoRotateSelectable>();
}
fw::Ref<UndoTransformSelectableBase> RedoRotateSelectable::_makeOpposite() const
{
    return fw::make<UndoRotateSelectable>();
}
