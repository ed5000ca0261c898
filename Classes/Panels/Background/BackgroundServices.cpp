/*
 * Adapts the background classes to two interfaces used by other layers: one through which undo
 * commands read and change images, and one through which the plan draws them. Arguments arrive as
 * generic objects and accessors and are narrowed with dynamic_cast, so the item methods answer an
 * empty value or do nothing when handed something else. Neither adapter has data of its own; the
 * state lives in the document, its container and the accessor passed in. connectBackgroundServices
 * installs one instance of each in its seam, which has to happen before anything asks those seams
 * for a service.
 */
#include "Classes/Panels/Background/BackgroundServices.h"

#include "Classes/Panels/Background/BackgroundEditorController.h"

#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgContainerCopy.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgItemCPDesc.h"
#include "Classes/Panels/Background/BgLayer.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/PlanBackground.h"
#include "Classes/Transactions/AccessorBG.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoBgCommands.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

namespace {
// A null object and an object of another class look the same to callers: both come back as null.
BgItem* itemOf(fw::Object* object) { return dynamic_cast<BgItem*>(object); }
// Casts the address rather than the reference, so an accessor of another kind gives null instead
// of throwing std::bad_cast.
AccessorBG* backgroundAccessor(AccessorDoc& accessor) { return dynamic_cast<AccessorBG*>(&accessor); }
BgContainer* containerOf(IModelDocument* document)
{
    return document ? dynamic_cast<BgContainer*>(document->bgContainer()) : nullptr;
}

struct UndoBackground final : IUndoBackground {
    fw::Object* bgItemForUnique(AccessorDoc& accessor, const QString& unique) override
    {
        AccessorBG* bg = backgroundAccessor(accessor);
        return bg ? BgItemForUnique(unique, *bg) : nullptr;
    }
    QString uniqueOfBgItem(fw::Object* item) override { return itemOf(item) ? itemOf(item)->unique() : QString(); }
    fw::Ref<fw::Object> cpdescOfBgItem(fw::Object* item) override
    {
        return itemOf(item) ? fw::Ref<fw::Object>(itemOf(item)->bgItemCPDesc()) : fw::Ref<fw::Object>();
    }
    fw::Object* pasteItemFromCPDesc(fw::Object* cpdesc, fw::Object* layer, bool identicalID,
                                    AccessorDoc& accessor) override
    {
        AccessorBG* bg = backgroundAccessor(accessor);
        auto* desc = dynamic_cast<BgItemCPDesc*>(cpdesc);
        auto* bgLayer = dynamic_cast<BgLayer*>(layer);
        // The layer's own container is preferred; the accessor's is the fallback when the layer is
        // null or belongs to no container. In that case a null bgLayer is passed on below, which
        // the container accepts: it then adds the item through the accessor.
        BgContainer* container = bgLayer ? bgLayer->bgContainer() : nullptr;
        if (!container && bg)
            container = dynamic_cast<BgContainer*>(bg->bgContainer);
        if (!bg || !desc || !container)
            return nullptr;
        return container->pasteItemFromCPDesc(desc, bgLayer, identicalID, *bg);
    }
    void deleteBgItems(const fw::Array& items, AccessorDoc& accessor) override
    {
        // With an accessor of another kind nothing is deleted, and the caller isn't told.
        if (AccessorBG* bg = backgroundAccessor(accessor))
            BgItemFactory::deleteBgItems(items, *bg);
    }
    fw::Point originOf(fw::Object* item) override { return itemOf(item) ? itemOf(item)->origin() : fw::Point(); }
    fw::Size sizeOf(fw::Object* item) override { return itemOf(item) ? itemOf(item)->size() : fw::Size(); }
    // An answer of 0 can mean an unrotated item or an object that is no BgItem; the caller can't
    // tell them apart from this value.
    float rotationOf(fw::Object* item) override { return itemOf(item) ? itemOf(item)->rotation() : 0.0f; }
    void translateAbout(fw::Object* item, fw::Point vector) override
    {
        if (BgItem* i = itemOf(item))
            i->translateAbout(vector);
    }
    void setOrigin(fw::Object* item, fw::Point origin) override
    {
        if (BgItem* i = itemOf(item))
            i->setOrigin(origin);
    }
    void setSize(fw::Object* item, fw::Size size) override
    {
        if (BgItem* i = itemOf(item))
            i->setSize(size);
    }
    void setRotation(fw::Object* item, float rotation) override
    {
        if (BgItem* i = itemOf(item))
            i->setRotation(rotation);
    }
    // Three sources are tried in a fixed order: the layer staged by the accessor, the open
    // editor's copy, then the document's stored container. The accessor may be null, in which case
    // the cast gives null and the search moves on to the editor.
    fw::Object* bgLayerForUndo(IModelDocument* document, AccessorDoc* accessor) override
    {
        // The editor's layer while a background accessor stages one, else the selected floor's.
        if (auto* bg = dynamic_cast<AccessorBG*>(accessor); bg && bg->currentLayer)
            return bg->currentLayer->bgLayerObject();
        // While the editor is open its steps act on its copy.
        if (BackgroundEditorController* editor = BackgroundEditorController::openEditorOfDocument(document))
            if (BgLayer* layer = editor->editingContainer() ? editor->editingContainer()->currentLayer() : nullptr)
                return layer;
        // Reached only when neither an accessor nor an open editor supplied a layer. For a
        // BgContainer this lookup writes a log line if the selected floor has no layer.
        IBgContainer* container = document ? document->bgContainer() : nullptr;
        IBgLayer* layer = container ? container->currentBgLayer() : nullptr;
        return layer ? layer->bgLayerObject() : nullptr;
    }
    fw::Ref<fw::Array> layerCPDescsOfContainer(fw::Object* container) override
    {
        return LayerCPDescsOfContainer(dynamic_cast<BgContainer*>(container));
    }
    void applyBgContainerDesc(fw::Object* container, const fw::Array& layerCPDescs, AccessorDoc& accessor) override
    {
        auto* bgContainer = dynamic_cast<BgContainer*>(container);
        // Both variants take the same descriptions and container; the kind of accessor alone
        // decides which one runs.
        if (AccessorBG* bg = backgroundAccessor(accessor))
            ApplyBgContainerDescWithAccessor(layerCPDescs, bgContainer, *bg);
        else
            ApplyBgContainerDesc(layerCPDescs, bgContainer);
    }
};

struct PlanBackground final : IPlanBackground {
    fw::Object* currentBgLayer(IModelDocument* document) override
    {
        // Asked on every draw: a floor without a layer is no error here.
        BgContainer* container = containerOf(document);
        Building* building = document ? document->building() : nullptr;
        Floor* floor = building ? building->selectedFloor() : nullptr;
        // Reads the dictionary directly instead of calling currentLayer(), which logs a missing
        // layer and would do so on every draw. The key is sourceFloorUnique, the one
        // initWithDocument creates the layers under.
        return container && floor ? container->layers()->objectForKey(floor->sourceFloorUnique()).toObject() : nullptr;
    }
    void drawBgLayer(fw::Rect clipRect, fw::Object* layer, GraphicsView* view, float maxOpacity,
                     bool itemsAreEditable) override
    {
        auto* bgLayer = dynamic_cast<BgLayer*>(layer);
        if (fw::Array* items = bgLayer ? bgLayer->storedBgItems() : nullptr)
            BgLayer::drawInClipRect(clipRect, view, maxOpacity, itemsAreEditable, *items);
    }
    ViewRegion bgLayerRegion(fw::Object* layer, float zoomFactor) override
    {
        ViewRegion region;
        auto* bgLayer = dynamic_cast<BgLayer*>(layer);
        fw::Array* items = bgLayer ? bgLayer->storedBgItems() : nullptr;
        if (!items)
            return region;
        // Each item's bounds are grown by 100 before they are united. Horizontally, items at 0..50
        // and 300..400 become -100..150 and 200..500, giving a region of -100..500. The first
        // rectangle replaces the initial one instead of being united with it, so the initial value
        // has no influence. Without any BgItem, isEmpty is left as it was constructed.
        for (const fw::Value& v : *items) {
            auto* item = dynamic_cast<BgItem*>(v.toObject());
            if (!item)
                continue;
            const fw::Rect r = fw::insetRect(item->bounds(zoomFactor), -100, -100);
            region.rect = region.isEmpty ? r : fw::unionRect(region.rect, r);
            region.isEmpty = false;
        }
        return region;
    }
    void previewDraggedImage(const fw::Image& image, fw::Rect clipRect, fw::Point origin, fw::Size size) override
    {
        BgItem::previewDraggedImage(image, clipRect, origin, size);
    }
    // Dropped image files open the editor with them placed at the drop point.
    void showBackgroundEditorPanel(IModelDocument* document, const QStringList& imagePaths, fw::Point origin,
                                   AccessorDoc&) override
    {
        // The accessor parameter is unnamed because it isn't used: the editor is opened from the
        // document, the paths and the drop point alone.
        BackgroundEditorController::showBackgroundEditorPanel(document, imagePaths, origin);
    }
};
}  // namespace

void connectBackgroundServices()
{
    // The seams are given plain pointers, so the adapters must outlive this call. As function
    // statics they last until the program exits, and a second call installs the same two objects
    // again.
    static UndoBackground undo;
    static PlanBackground plan;
    fw::Seam<IUndoBackground>::install(&undo);
    fw::Seam<IPlanBackground>::install(&plan);
}
