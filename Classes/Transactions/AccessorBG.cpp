/*
 * Stages the images and hint items of one background layer together with the canvas selection, and
 * writes them back when the accessor ends. The constructors find container, layer and canvas from
 * whichever object they are given, then share _setUp, which fills working copies through _stage.
 * Staging calls change those copies and mark XML_COUNT; queries answer from the copies for the
 * current layer and from the stored lists for other layers. The two Apply functions at the end are
 * the commit steps: they compare copy and stored list, write what differs and report whether that
 * counts as a change. Switching container or layer stages anew and replaces the earlier copies.
 */
#include "Classes/Transactions/AccessorBG.h"

#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/UpdateGraphUpdaters.h"

#include "Platform/Core/Log.h"

namespace {
// These helpers accept null because the constructors call them in their initializer lists, before
// a body could check the argument. A null anywhere along layer, container, document ends as a null
// document, which the base constructor logs.
IModelDocument* documentOfContainer(IBgContainer* container) { return container ? container->bgDocument() : nullptr; }
IBgContainer* containerOfLayer(IBgLayer* layer) { return layer ? layer->bgLayerContainer() : nullptr; }
IBgContainer* containerOfPreview(IBgPreview* preview) { return preview ? preview->bgPreviewContainer() : nullptr; }

// Compares by object identity and position, so [A, B] and [B, A] differ: a layer's list is in
// drawing order, and a pure reorder has to be written back too. Two null lists are equal; a null
// and an empty list are not.
bool sameElements(const fw::Array* a, const fw::Array* b)
{
    if (!a || !b)
        return a == b;
    if (a->count() != b->count())
        return false;
    for (qint64 i = 0; i < a->count(); ++i)
        if (a->objectAtIndex(i).toObject() != b->objectAtIndex(i).toObject())
            return false;
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------
// Construction and end

AccessorBG::AccessorBG(IModelDocument* document, int reason, bool withUpdates)
    : AccessorDoc(document, reason, withUpdates, KindBG)
{
    _setUp(nullptr, nullptr, nullptr, false);
}

// The canvas comes from the layer's container, yet the zoom is the container's default rather than
// the canvas's live one. Without a container the zoom stays as the base constructor left it.
AccessorBG::AccessorBG(IBgLayer* layer, int reason, bool withUpdates)
    : AccessorDoc(documentOfContainer(containerOfLayer(layer)), reason, withUpdates, KindBG)
{
    IBgContainer* container = containerOfLayer(layer);
    _setUp(container, layer, container ? container->bgPreview() : nullptr, false);
    if (container)
        zoomFactor = container->bgPreviewZoomFactorDefault();
}

AccessorBG::AccessorBG(IBgContainer* container, int reason, bool withUpdates)
    : AccessorDoc(documentOfContainer(container), reason, withUpdates, KindBG)
{
    _setUp(container, container ? container->currentBgLayer() : nullptr, container ? container->bgPreview() : nullptr,
           false);
    if (container)
        zoomFactor = container->bgPreviewZoomFactorDefault();
}

// The one constructor that takes the live zoom of its canvas, through the last argument of _setUp.
// The canvas passed in is kept even if the container would name another.
AccessorBG::AccessorBG(IBgPreview* preview, int reason, bool withUpdates)
    : AccessorDoc(documentOfContainer(containerOfPreview(preview)), reason, withUpdates, KindBG)
{
    IBgContainer* container = containerOfPreview(preview);
    _setUp(container, container ? container->currentBgLayer() : nullptr, preview, true);
}

void AccessorBG::_setUp(IBgContainer* container, IBgLayer* layer, IBgPreview* p, bool zoomOfPreview)
{
    bgContainer = container;
    currentLayer = layer;
    // currentLayer is a plain pointer, so this reference to the object behind it is what holds the
    // layer. The two are set together wherever the layer changes.
    _keepLayer = fw::Ref<fw::Object>(layer ? layer->bgLayerObject() : nullptr);
    preview = p;
    // The base constructor has made the map by now if updates were asked for. It is converted
    // before any staging call can mark a trigger on it.
    if (updateMap)
        ConvertUpdaterBG(*updateMap);
    // Reads currentLayer and preview, so both must be set before this call.
    _stage();
    if (zoomOfPreview && preview)
        zoomFactor = preview->bgPreviewZoomFactor();
}

// The accessor has to end here and not in the base destructor, which runs after the members of
// this class are destroyed. The base destructor calls EndAccessor again, and that second call
// returns at once.
AccessorBG::~AccessorBG()
{
    // The commit runs while the staged lists are still there.
    EndAccessor();
    newBgItems = nullptr;
    newBgStubItems = nullptr;
    newSelection = nullptr;
}

// Refills the working copies from the model without marking a trigger. newBgItems is a fresh list
// even without a layer, which is why the staging methods use it unchecked. newBgStubItems stays
// null when the layer has no hint list, and they do check that one.
void AccessorBG::_stage()
{
    newBgItems = fw::make<fw::Array>();
    if (currentLayer && currentLayer->hasBgLayerInternals())
        if (fw::Array* stored = currentLayer->storedBgItems())
            newBgItems->setArray(*stored);
    newBgStubItems = nullptr;
    if (currentLayer && currentLayer->hasBgLayerInternals())
        if (fw::Array* stubs = currentLayer->storedBgStubItems())
            newBgStubItems = stubs->copy();
    // The base's selection operations work on a list: without a canvas it is an empty one.
    newSelection = fw::make<fw::Array>();
    // This replaces the selection the base constructor took from the floor view.
    if (GraphicsView* view = preview ? preview->bgPreviewView() : nullptr)
        if (GVInternals* internals = view->gvInternals())
            newSelection->setArray(*internals->selection);
}

// ---------------------------------------------------------------------------
// Staging

void AccessorBG::AddBgItem(fw::Object* item)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    if (!item)
        return;
    const QString unique = uniqueOf(item);
    for (const fw::Value& v : *newBgItems)
        if (uniqueOf(v.toObject()) == unique)
            fw::logf("%s - %@ : %@", "AddBgItem", "already added", unique);
    newBgItems->addObject(item);
}

void AccessorBG::AddBgItems(const fw::Array& items)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    newBgItems->addObjectsFromArray(items);
}

void AccessorBG::RemoveBgItem(fw::Object* item)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    newBgItems->removeObjectIdenticalTo(item);
}

void AccessorBG::RemoveBgItems(const fw::Array& items)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    // The snapshot keeps the loop valid when the caller passes the staged list itself, which
    // shrinks with each removal.
    const auto snapshot = items.values();
    for (const fw::Value& v : snapshot)
        newBgItems->removeObjectIdenticalTo(v.toObject());
}

void AccessorBG::RemoveAllBgItems()
{
    MarkTrigger(UpdateMap::XML_COUNT);
    newBgItems->removeAllObjects();
}

void AccessorBG::AddBgStubItem(fw::Object* item)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    // Without a hint list the item is dropped, since null means that hint items are not enabled
    // for this layer. The trigger is marked all the same.
    if (newBgStubItems && item)
        newBgStubItems->addObject(item);
}

void AccessorBG::AddBgStubItems(const fw::Array& items)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    if (newBgStubItems)
        newBgStubItems->addObjectsFromArray(items);
}

void AccessorBG::RemoveBgStubItem(fw::Object* item)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    if (newBgStubItems)
        newBgStubItems->removeObjectIdenticalTo(item);
}

void AccessorBG::RemoveBgStubItems(const fw::Array& items)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    if (!newBgStubItems)
        return;
    const auto snapshot = items.values();
    for (const fw::Value& v : snapshot)
        newBgStubItems->removeObjectIdenticalTo(v.toObject());
}

void AccessorBG::RemoveAllBgStubItems()
{
    MarkTrigger(UpdateMap::XML_COUNT);
    if (newBgStubItems)
        newBgStubItems->removeAllObjects();
}

// ---------------------------------------------------------------------------
// Queries

fw::Array* AccessorBG::BgItemsOfLayer(IBgLayer* layer)
{
    // The null test matters when there is no current layer: a null argument would otherwise match
    // it and be given the staged list. The array returned is the live one, staged or stored, not a
    // copy.
    if (layer && layer == currentLayer)
        return newBgItems.get();
    return layer && layer->hasBgLayerInternals() ? layer->storedBgItems() : nullptr;
}

fw::Array* AccessorBG::BgStubItemsOfLayer(IBgLayer* layer)
{
    if (layer && layer == currentLayer)
        return newBgStubItems.get();
    return layer && layer->hasBgLayerInternals() ? layer->storedBgStubItems() : nullptr;
}

fw::Ref<fw::Array> AccessorBG::AllBgItems()
{
    // Appending to a copy leaves the staged list as it is. The current layer is skipped in the
    // loop because its staged items are already in, so its stored list neither doubles them nor
    // brings back removed ones. Current items therefore come first, then the other layers in
    // container order.
    auto all = newBgItems->copy();
    if (bgContainer)
        for (IBgLayer* layer : bgContainer->allBgLayers())
            if (layer != currentLayer && layer->hasBgLayerInternals())
                if (fw::Array* items = layer->storedBgItems())
                    all->addObjectsFromArray(*items);
    return all;
}

fw::Ref<fw::Array> AccessorBG::AllBgStubItems()
{
    auto all = newBgStubItems ? newBgStubItems->copy() : fw::make<fw::Array>();
    if (bgContainer)
        for (IBgLayer* layer : bgContainer->allBgLayers())
            if (layer != currentLayer && layer->hasBgLayerInternals())
                if (fw::Array* items = layer->storedBgStubItems())
                    all->addObjectsFromArray(*items);
    return all;
}

// ---------------------------------------------------------------------------
// Switching

void AccessorBG::SetBgContainer(IBgContainer* container)
{
    if (container == bgContainer)
        return;
    bgContainer = container;
    currentLayer = container ? container->currentBgLayer() : nullptr;
    _keepLayer = fw::Ref<fw::Object>(currentLayer ? currentLayer->bgLayerObject() : nullptr);
    preview = container ? container->bgPreview() : nullptr;
    // Runs before _stage swaps the list, while the old items are still there to have their bounds
    // invalidated and SELECTION marked.
    ClearSelection();
    _stage();
}

void AccessorBG::SetCurrentLayer(IBgLayer* layer)
{
    if (layer == currentLayer)
        return;
    // The container and canvas stay, so _stage reads the selection from the same canvas again.
    currentLayer = layer;
    _keepLayer = fw::Ref<fw::Object>(layer ? layer->bgLayerObject() : nullptr);
    ClearSelection();
    _stage();
}

void AccessorBG::SetPreview(IBgPreview* p)
{
    if (p == preview)
        return;
    preview = p;
    // Unlike a layer switch this leaves the item lists and the zoom alone and marks no trigger.
    newSelection = fw::make<fw::Array>();
    if (GraphicsView* view = preview ? preview->bgPreviewView() : nullptr)
        if (GVInternals* internals = view->gvInternals())
            newSelection->setArray(*internals->selection);
}

void AccessorBG::DropCurrentLayer()
{
    // With no current layer the item commit step logs and returns false, so the lists still staged
    // are not written anywhere.
    currentLayer = nullptr;
    _keepLayer = nullptr;
}

void AccessorBG::EnableBgStubItems()
{
    newBgStubItems = fw::make<fw::Array>();
    if (!bgContainer)
        return;
    for (IBgLayer* layer : bgContainer->allBgLayers()) {
        if (!layer->hasBgLayerInternals()) {
            fw::logf("%s - %@ == NULL", "EnableBgStubItems", "internals");
            continue;
        }
        if (layer->storedBgStubItems()) {
            fw::logf("%s - %@ != NULL", "EnableBgStubItems", "internals->bgStubItems");
            continue;
        }
        // Written straight to the layer, without waiting for the commit. Layers that already have
        // a hint list, or whose record is gone, were passed over above.
        layer->setStoredBgStubItems(fw::make<fw::Array>());
    }
}

// ---------------------------------------------------------------------------
// Commit steps

bool ApplyItemsToDataModel_BG(AccessorBG& a)
{
    static const char* const function = "ApplyItemsToDataModel_BG";
    if (!a.currentLayer || !a.currentLayer->hasBgLayerInternals()) {
        fw::logf("%s - %@ == NULL", function, "bgLayerInternals");
        return false;
    }
    bool changed = false;
    fw::Array* stored = a.currentLayer->storedBgItems();
    if (!a.newBgItems)
        fw::logf("%s - %@ == NULL", function, "this->newBgItems");
    else if (stored && !sameElements(a.newBgItems.get(), stored)) {
        stored->setArray(*a.newBgItems);
        changed = true;
    }
    fw::Array* stubs = a.currentLayer->storedBgStubItems();
    if (!a.newBgStubItems) {
        if (stubs)
            fw::logf("%s - %@ == NULL", function, "this->newBgStubItems");
    } else if (!stubs) {
        // The layer gets its own copy, so later staging cannot reach into the stored list.
        a.currentLayer->setStoredBgStubItems(a.newBgStubItems->copy());
    } else if (!sameElements(a.newBgStubItems.get(), stubs)) {
        stubs->setArray(*a.newBgStubItems);  // hint items do not count as a change
    }
    if (!changed)
        return false;
    // A change was found, so newBgItems is known to be non-null here.
    if (a.preview)
        a.preview->bgItemCountDidChange(int(a.newBgItems->count()));
    return true;
}

// Returns true if the canvas selection was rewritten. With A and B shown, B and C staged and all
// three on the layer, A is marked deselected, then B and C are marked selected.
bool ApplySelectionToDataModel_BG(AccessorBG& a)
{
    if (!a.preview)
        return false;
    if (!a.newSelection) {
        fw::logf("%s - %@ == NULL", "ApplySelectionToDataModel_BG", "this->newSelection");
        return false;
    }
    GraphicsView* view = a.preview->bgPreviewView();
    GVInternals* internals = view ? view->gvInternals() : nullptr;
    if (!internals)
        return false;
    fw::Array* shown = internals->selection.get();
    if (sameElements(shown, a.newSelection.get()))
        return false;
    // Collected before the shown list is overwritten, and held by reference so that the items
    // outlive that. Items no longer among the staged images are left out and get no deselect call.
    std::vector<fw::Ref<fw::Object>> deselected;
    for (const fw::Value& v : *shown) {
        fw::Object* item = v.toObject();
        if (a.newBgItems && a.newBgItems->indexOfObjectIdenticalTo(item) != fw::Array::NotFound &&
            a.newSelection->indexOfObjectIdenticalTo(item) == fw::Array::NotFound)
            deselected.emplace_back(item);
    }
    shown->setArray(*a.newSelection);
    for (const fw::Ref<fw::Object>& item : deselected)
        if (auto* gbo = dynamic_cast<GraphicsBaseObject*>(item.get()))
            gbo->markAsDeselected();
    for (const fw::Value& v : *a.newSelection)
        if (auto* gbo = dynamic_cast<GraphicsBaseObject*>(v.toObject()))
            gbo->markAsSelected();
    return true;
}
