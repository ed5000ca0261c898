/*
 * Turns lists of items into lists of descriptions in two stages: CPDependencyManager first widens
 * the list, then cpdescsForItems describes each entry through its model object. The public
 * variants differ in which widening they use and where their items come from.
 */
#include "Classes/Transactions/CPDescManager.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/CPDependencyManager.h"
#include "Classes/Transactions/CPDesc.h"

#include "Classes/Model/Selectable.h"

fw::Ref<fw::Array> CPDescManager::cpdescsForSelectedItemsAndDependencies(AccessorDoc& accessor)
{
    // Works on a copy, because removing the camera edits the array in place and the staged
    // selection must keep it.
    fw::Ref<fw::Array> items = accessor.newSelection ? accessor.newSelection->copy() : fw::make<fw::Array>();
    CPDependencyManager::removeCameraRep(*items, accessor);
    return cpdescsForItemsAndDependencies(*items, accessor);
}

fw::Ref<fw::Array> CPDescManager::cpdescsForItemsAndDependencies(const fw::Array& items, AccessorDoc& accessor)
{
    return cpdescsForItems(*CPDependencyManager::dependenciesForItems(items, accessor), &accessor);
}

fw::Ref<fw::Array> CPDescManager::cpdescsForFullUndoDependenciesForItems(const fw::Array& items, AccessorDoc& accessor)
{
    return cpdescsForItems(*CPDependencyManager::fullUndoDependenciesForItems(items, accessor), &accessor);
}

fw::Ref<fw::Array> CPDescManager::cpdescsForItems(const fw::Array& items, AccessorDoc* accessor)
{
    auto out = fw::make<fw::Array>();
    for (const fw::Value& v : items) {
        auto* item = dynamic_cast<Selectable*>(v.toObject());
        Selectable* model = item ? item->representedSelectable() : nullptr;
        if (!model)
            continue;
        const fw::Ref<fw::Object> desc = model->cpdesc(accessor ? accessor->services.get() : nullptr);
        // Entries that are not selectable, represent nothing or yield no CPDesc are left out, so
        // the result can be shorter than the input and indexes need not match.
        if (dynamic_cast<CPDesc*>(desc.get()))
            out->addObject(fw::Value(desc));
    }
    return out;
}
