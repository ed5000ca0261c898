#pragma once
// What the commands that delete and re-create walls and nodes share: uniques and copy
// descriptions of the items they name, the document's characteristic cache for re-creations,
// and re-creating descriptions on one floor with their uniques, connected to what exists.

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/IModelDocument.h"

#include "Classes/Model/Selectable.h"

namespace UndoGraphEditing {
inline QString uniqueOf(fw::Object* item)
{
    auto* s = dynamic_cast<Selectable*>(item);
    return s ? s->unique() : QString();
}
inline fw::Ref<CPDesc> descOf(fw::Object* item, AccessorDoc& accessor)
{
    auto* s = dynamic_cast<Selectable*>(item);
    return s ? fw::ref_cast<CPDesc>(s->cpdesc(accessor.services.get())) : fw::Ref<CPDesc>();
}
// The one floor unique a command asks to have selected.
inline fw::Ref<fw::Array> floorList(const QString& floorUnique)
{
    auto a = fw::make<fw::Array>();
    a->addObject(fw::Value(floorUnique));
    return a;
}
inline fw::Object* characteristicCache(AccessorDoc& accessor)
{
    return accessor.document ? accessor.document->characteristicCache() : nullptr;
}
// A floor accessor for the re-creations of one command, with the document's cache.
struct FloorEdit {
    FloorEdit(Floor* floor, AccessorDoc& document)
        : accessor(floor, AccessorReason::UndoRedo, true), cache(characteristicCache(document))
    {
        accessor.SetCharacteristicCache(cache);
    }
    fw::Ref<fw::Array> paste(const fw::Array* descs)
    {
        return CopyPasteManager::pasteItems(descs, true, true, cache, accessor);
    }
    AccessorFloor accessor;
    fw::Object* cache;
};
}  // namespace UndoGraphEditing
