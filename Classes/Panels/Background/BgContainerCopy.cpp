/*
 * Copies background content between containers by way of descriptions, and adds, deletes and finds
 * images among those staged in a background accessor. A copy takes the source's layer
 * descriptions, empties the destination and rebuilds its layers and items inside one accessor,
 * which then has to let go of its old current layer. The rebuild fills layers directly, while the
 * factory works on the accessor's staged list. The lookups read that same list, so they see images
 * that the factory has just added.
 */
#include "Classes/Panels/Background/BgContainerCopy.h"

#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgItemCPDesc.h"
#include "Classes/Panels/Background/BgLayer.h"

#include "Classes/Transactions/AccessorBG.h"

#include "Platform/Core/Log.h"

#include <optional>

fw::Ref<fw::Array> LayerCPDescsOfContainer(BgContainer* container)
{
    auto descs = fw::make<fw::Array>();
    if (container)
        for (BgLayer* layer : container->sortedLayers())
            descs->addObject(layer->cpdesc());
    return descs;
}

void CopyBgContainer(BgContainer* source, BgContainer* destination)
{
    const fw::Ref<fw::Array> descs = LayerCPDescsOfContainer(source);
    ApplyBgContainerDesc(*descs, destination);
}

void ApplyBgContainerDesc(const fw::Array& layerCPDescs, BgContainer* container)
{
    if (!container)
        return;
    if (AccessorBG* current = GetCurrentAccessorBG()) {
        ApplyBgContainerDescWithAccessor(layerCPDescs, container, *current);
        return;
    }
    // This accessor lives until the function returns, so its end comes after the rebuild has made
    // it drop the old current layer.
    AccessorBG accessor(static_cast<IBgContainer*>(container), AccessorReason::AdHocChange, true);
    ApplyBgContainerDescWithAccessor(layerCPDescs, container, accessor);
}

void ApplyBgContainerDescWithAccessor(const fw::Array& layerCPDescs, BgContainer* container, AccessorBG& accessor)
{
    if (!container)
        return;
    // Emptying first means the container ends up with just the described layers; an empty array
    // leaves it with none.
    container->removeAllLayers();
    for (const fw::Value& v : layerCPDescs) {
        auto* layerDesc = v.as<BgLayerCPDesc>();
        // Entries of another type are passed over without a log line.
        if (!layerDesc)
            continue;
        auto layer = fw::make<BgLayer>();
        layer->initWithContainer(container, layerDesc->unique());
        for (const fw::Value& d : *layerDesc->itemCPDescs())
            if (auto* itemDesc = d.as<BgItemCPDesc>()) {
                auto item = fw::make<BgItem>();
                // The last argument is the identicalID flag: rebuilt items keep the uniques of
                // their descriptions, so lookups by unique still find them.
                item->initWithLayer(layer.get(), itemDesc, true);
                AddItemToLayer(item.get(), layer.get());
            }
        // The layer joins the container once its items are in, so the container does not hold a
        // half-filled one.
        container->appendLayer(layer.get());
    }
    // The staged list belongs to a layer that is gone: the accessor's end must not write it back.
    if (accessor.bgContainer == container)
        accessor.DropCurrentLayer();
}

// Puts the item straight into the layer's own array, past the accessor's staged list. A missing
// layer or missing internals is logged; a null item is ignored silently.
void AddItemToLayer(BgItem* item, BgLayer* layer)
{
    if (!layer || !layer->bgLayerInternals()) {
        fw::logf("%s - %@ == NULL", "AddItemToLayer", "bgLayerInternals");
        return;
    }
    if (item)
        layer->bgLayerInternals()->bgItems->addObject(item);
}

// ---------------------------------------------------------------------------
// Factory

BgItem* BgItemFactory::addBgItem(const BgItemCPDesc* cpdesc, bool identicalID, AccessorBG& accessor)
{
    // New images go to the accessor's current layer; without one of type BgLayer nothing is made
    // and the answer is null.
    auto* layer = dynamic_cast<BgLayer*>(accessor.currentLayer);
    if (!layer) {
        fw::logf("%s - %@ == NULL", "+[BgItemFactory addBgItem:identicalID:accessor:]", "currentLayer");
        return nullptr;
    }
    auto item = fw::make<BgItem>();
    item->initWithLayer(layer, cpdesc, identicalID);
    accessor.AddBgItem(item.get());  // the staged list keeps it alive
    return item.get();
}

void BgItemFactory::deleteBgItem(fw::Object* object, AccessorBG& accessor)
{
    auto* item = dynamic_cast<BgItem*>(object);
    if (!item) {
        fw::logf("%s - %@ : %@", "+[BgItemFactory deleteBgItem:accessor:]", "invalid type",
                 object ? object->className() : QStringLiteral("nil"));
        return;
    }
    // The steps below take the item out of the selection and the staged list, which may hold the
    // last references; this one keeps it alive until the end.
    const fw::Ref<BgItem> keep(item);
    // Views and preview are told while the item is still staged; its removal from the list comes
    // last.
    item->invalidateBgItemInViews();
    accessor.RemoveFromSelection(item);
    if (accessor.preview)
        accessor.preview->itemWillBeDeleted(item, accessor);
    accessor.RemoveBgItem(item);
}

void BgItemFactory::deleteBgItems(const fw::Array& items, AccessorBG& accessor)
{
    // The caller may pass the accessor's own staged list, which shrinks with each deletion, so the
    // loop walks a copy.
    const fw::Ref<fw::Array> copy = items.copy();
    for (const fw::Value& v : *copy) {
        if (!v.as<BgItem>()) {
            fw::logf("%s - %@ : %@", "+[BgItemFactory deleteBgItems:accessor:]", "unsupported type",
                     v.toObject() ? v.toObject()->className() : QStringLiteral("nil"));
            continue;
        }
        deleteBgItem(v.toObject(), accessor);
    }
}

void BgItemFactory::deleteAllBgStubItems(AccessorBG& accessor)
{
    // A null list means stubs were not enabled on this accessor, which differs from an enabled but
    // empty list.
    if (!accessor.newBgStubItems) {
        fw::logf("%s - %@", "+[BgItemFactory deleteAllBgStubItems:]", "!bgStubItemsAreEnabled; call 'enableBgStubItems'");
        return;
    }
    accessor.RemoveAllBgStubItems();
}

// ---------------------------------------------------------------------------
// Lookups

BgItem* BgItemForUnique(const QString& unique, AccessorBG& accessor)
{
    // The first match wins. No match and no staged list end the same way, with a log line and
    // null.
    if (accessor.newBgItems)
        for (const fw::Value& v : *accessor.newBgItems)
            if (auto* item = v.as<BgItem>(); item && item->unique() == unique)
                return item;
    fw::logf("%s - %@ == NULL ( %@ )", "BgItemForUnique", "result", unique);
    return nullptr;
}

// The result follows the order of the uniques, not of the staged list. Uniques without an item are
// logged and left out, so positions may shift: asking for a, x, b with x unknown gives two items,
// b at index 1.
fw::Ref<fw::Array> BgItemsForUniques(const fw::Array& uniques, AccessorBG& accessor)
{
    auto out = fw::make<fw::Array>();
    for (const fw::Value& v : uniques) {
        BgItem* found = nullptr;
        if (accessor.newBgItems)
            for (const fw::Value& i : *accessor.newBgItems)
                if (auto* item = i.as<BgItem>(); item && item->unique() == v.toString()) {
                    found = item;
                    break;
                }
        if (!found) {
            fw::logf("%s - %@ == NULL", "BgItemsForUniques", "item");
            continue;
        }
        out->addObject(found);
    }
    return out;
}

// Answers every staged item hit, in staged order, so overlapping images all appear.
fw::Ref<fw::Array> BgItemsAtPoint(AccessorBG& accessor, fw::Point point)
{
    auto out = fw::make<fw::Array>();
    if (accessor.newBgItems)
        for (const fw::Value& v : *accessor.newBgItems)
            if (auto* item = v.as<BgItem>(); item && item->checkPointInObject(point))
                out->addObject(item);
    return out;
}

fw::Ref<fw::Array> srimGetBGItems(AccessorDoc& accessor)
{
    auto* bg = AssertIsAccessorBG(&accessor) ? dynamic_cast<AccessorBG*>(&accessor) : nullptr;
    if (!bg || !bg->newBgItems) {
        fw::logf("%s - %@", "srimGetBGItems", "invalid accessor type (using fallback)");
        return fw::make<fw::Array>();
    }
    // A copy, so the caller can stage or delete images while walking the result.
    return bg->newBgItems->copy();
}
