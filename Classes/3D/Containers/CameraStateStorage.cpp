/*
 * Keeps camera states in a hash under a text key built from the selected items' uniques, so a
 * lookup finds a state only when its items give the same key, in the same order.
 */
#include "Classes/3D/Containers/CameraStateStorage.h"

#include "Classes/3D/Containers/PreviewCameraState.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Platform/Core/Array.h"

FW_DEFINE_CLASS(CameraStateStorage, fw::Object, fw::NotArchivable)

namespace {
QString uniqueOfStoredItem(fw::Object* item)
{
    auto* selectable = dynamic_cast<InspectorEditable*>(item);
    return selectable ? selectable->unique() : QString();
}
}  // namespace

QString CameraStateStorage::_uniqueForSelectables(const fw::Array& items)
{
    if (items.count() == 1)
        return uniqueOfStoredItem(items.objectAtIndex(0).toObject());
    // Items A and B give "A*B*", while B and A give "B*A*", a different entry.
    QString key;
    for (const fw::Value& v : items)
        key += uniqueOfStoredItem(v.toObject()) + QLatin1Char('*');
    return key;
}

fw::Object* CameraStateStorage::stateForSelectables(const fw::Array& items) const
{
    const auto it = _states.constFind(_uniqueForSelectables(items));
    return it == _states.constEnd() ? nullptr : it->get();
}

void CameraStateStorage::storeState_forSelectables(fw::Object* state, const fw::Array& items)
{
    auto* desc = dynamic_cast<ICameraStateDesc*>(state);
    if (!desc || !desc->isValid())
        return;
    // A state already held under this key is replaced.
    _states.insert(_uniqueForSelectables(items), fw::Ref<fw::Object>(state));
}

// Uses the same key as a selection of this single item.
void CameraStateStorage::itemWillBeDeleted(fw::Object* item) { _states.remove(uniqueOfStoredItem(item)); }
