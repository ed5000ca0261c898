/*
 * Holds a document's background layers in a dictionary keyed by floor unique, and handles pasting
 * and dragging of the images on them. An image file is first imported by BgBundle, and the
 * resulting description then takes the same paste route as any other. A drag runs through
 * beginMoveObjects, moveObjects and endMoveObjects in that order; they share a move counter and
 * the first item's starting origin, from which the end prepares one undo step. The current layer
 * isn't stored but looked up from the building's selected floor. A container read from an archive
 * starts without a document, so the code here allows for a null one.
 */
#include "Classes/Panels/Background/BgContainer.h"

#include "Classes/Panels/Background/BgBundle.h"
#include "Classes/Panels/Background/BgContainerCopy.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgItemCPDesc.h"
#include "Classes/Panels/Background/BgEditingManagers.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/Panels/Background/BgPreview.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/ZoomManager.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QFileInfo>
#include <algorithm>

FW_DEFINE_CLASS(BgContainer, GraphicsLayer, fw::Archivable)

BgContainer::BgContainer() = default;
BgContainer::~BgContainer() = default;

BgContainer* BgContainer::init()
{
    // Only logs. The layer dictionary is created by initWithDocument and initWithCoder, so a
    // container has to be set up through one of those.
    fw::logf("%s - invalid initializer! ('%@')", "-[BgContainer init]", className());
    return this;
}

BgContainer* BgContainer::initWithDocument(IModelDocument* document)
{
    GraphicsLayer::init();
    _document = document;
    _backgroundEditorController = nullptr;
    _bgLayersForFloorUniques = fw::make<fw::Dictionary>();
    _moveCmdCounter = 0;
    _firstItemOriginAtBegin = fw::Point();
    // The dictionary must exist by now, since each new layer is stored in it straight away. Floors
    // that share a sourceFloorUnique end up with a single layer, because the later one replaces
    // the earlier under the same key.
    if (Building* building = document ? document->building() : nullptr)
        for (const fw::Value& v : *building->floors())
            if (auto* floor = v.as<Floor>())
                makeLayerWithFloorUnique(floor->sourceFloorUnique());
    return this;
}

fw::Ref<BgContainer> BgContainer::containerWithDocument(IModelDocument* document)
{
    auto c = fw::make<BgContainer>();
    c->initWithDocument(document);
    return c;
}

void BgContainer::encodeWithCoder(fw::KeyedArchiver& coder)
{
    // Only the layers are archived. The document, the editor and the drag state belong to the
    // running session, and initWithCoder resets them.
    coder.encodeObject(fw::Value(_bgLayersForFloorUniques.get()), "_bgLayersForFloorUniques");
}

bool BgContainer::initWithCoder(fw::KeyedUnarchiver& coder)
{
    GraphicsLayer::init();
    _document = nullptr;
    _backgroundEditorController = nullptr;
    _bgLayersForFloorUniques = fw::make<fw::Dictionary>();
    _moveCmdCounter = 0;
    _firstItemOriginAtBegin = fw::Point();
    // Without a stored dictionary the container simply stays empty and the method still answers
    // true. Unlike initWithDocument, it makes no layers for floors that lack one.
    if (fw::Ref<fw::Dictionary> stored =
            coder.decodeDictionaryWithObjectsOfClass(BgLayer::staticClass(), "_bgLayersForFloorUniques"))
        for (const QString& key : stored->allKeys())
            if (auto* layer = stored->objectForKey(key).as<BgLayer>()) {
                // A layer is always stored under its own unique.
                if (layer->unique() != key) {
                    fw::logf("%s - %@ : %@", "-[BgContainer initWithCoder:]", "layer under another key", key);
                    continue;
                }
                // Code that starts from a layer, such as pasting for an undo command, asks it for
                // its container, so the link has to be set to this object.
                layer->setBgContainer(this);
                _bgLayersForFloorUniques->setObject(fw::Value(layer), key);
            }
    return true;
}

IBgPreview* BgContainer::preview() const
{
    return _backgroundEditorController ? _backgroundEditorController->bgEditorPreview() : nullptr;
}

std::vector<BgLayer*> BgContainer::sortedLayers() const
{
    QStringList keys = _bgLayersForFloorUniques->allKeys();
    // Sorts the keys as text, so "10" comes before "9". The point is an order that doesn't depend
    // on the dictionary, not a numeric one.
    std::sort(keys.begin(), keys.end());
    std::vector<BgLayer*> out;
    for (const QString& key : keys)
        if (auto* layer = _bgLayersForFloorUniques->objectForKey(key).as<BgLayer>())
            out.push_back(layer);
    return out;
}

BgLayer* BgContainer::currentLayer()
{
    Building* building = _document ? _document->building() : nullptr;
    Floor* floor = building ? building->selectedFloor() : nullptr;
    BgLayer* layer = floor ? _bgLayersForFloorUniques->objectForKey(floor->sourceFloorUnique()).as<BgLayer>() : nullptr;
    if (!layer)
        fw::logf("%s - %@ == NULL", "-[BgContainer currentLayer]", "result");
    return layer;
}

BgLayer* BgContainer::layerForUnique(const QString& floorUnique)
{
    BgLayer* layer = _bgLayersForFloorUniques->objectForKey(floorUnique).as<BgLayer>();
    if (!layer)
        fw::logf("%s - %@ == NULL", "-[BgContainer layerForUnique:]", "result");
    return layer;
}

void BgContainer::appendLayer(BgLayer* layer)
{
    // A layer already stored under the same unique is replaced; null is ignored.
    if (layer)
        _bgLayersForFloorUniques->setObject(fw::Value(layer), layer->unique());
}

void BgContainer::makeLayerWithFloorUnique(const QString& floorUnique)
{
    auto layer = fw::make<BgLayer>();
    layer->initWithContainer(this, floorUnique);
    appendLayer(layer.get());
}

void BgContainer::removeLayer(const QString& floorUnique) { _bgLayersForFloorUniques->removeObjectForKey(floorUnique); }

void BgContainer::removeAllLayers() { _bgLayersForFloorUniques->removeAllObjects(); }

IBgLayer* BgContainer::currentBgLayer() { return currentLayer(); }

IBgLayer* BgContainer::bgLayerForUnique(const QString& floorUnique) { return layerForUnique(floorUnique); }

std::vector<IBgLayer*> BgContainer::allBgLayers()
{
    // A vector of BgLayer pointers doesn't convert to one of IBgLayer pointers, so they are copied
    // one by one. The pointers don't own the layers; the dictionary does.
    std::vector<IBgLayer*> out;
    for (BgLayer* layer : sortedLayers())
        out.push_back(layer);
    return out;
}

float BgContainer::bgPreviewZoomFactorDefault()
{
    // The step is clamped to the table: a damaged defaults store cannot index past it.
    return ZoomManager::zoomFactorForIndex(
        int(fw::UserDefaults::standardUserDefaults().integerForKey("bgPreviewZoomIndex")));
}

// ---------------------------------------------------------------------------
// Pasting

BgItem* BgContainer::pasteItemFromCPDesc(const BgItemCPDesc* cpdesc, BgLayer* layer, bool identicalID,
                                         AccessorBG& accessor)
{
    static const char* const function = "-[BgContainer pasteItemFromCPDesc:inLayer:identicalID:accessor:]";
    // Taken only when both layers are known and differ. A null layer, or an accessor that stages
    // none, goes through the factory below.
    if (layer && accessor.currentLayer && layer != accessor.currentLayer) {
        // Another floor's layer than the one the accessor stages: the item goes straight into
        // that layer, so that a restored image never lands on the wrong storey.
        auto made = fw::make<BgItem>();
        made->initWithLayer(layer, cpdesc, identicalID);
        AddItemToLayer(made.get(), layer);
        accessor.MarkTrigger(UpdateMap::XML_COUNT);
        // made gives up its reference on return, so the plain pointer stays valid only because the
        // layer now holds the item.
        return made.get();
    }
    BgItem* item = BgItemFactory::addBgItem(cpdesc, identicalID, accessor);
    if (!item) {
        fw::logf("%s - %@ == NULL", function, "newItem");
        return nullptr;
    }
    // Only an item added through the accessor is selected and scrolled into view; one put directly
    // into another floor's layer is not.
    accessor.SetSelection(item);
    scrollItemToVisible(item);
    return item;
}

BgItem* BgContainer::pasteItemFromSrcPath_(const QString& path, fw::Point origin, AccessorBG& accessor, QString* problem)
{
    if (!QFileInfo::exists(path)) {
        fw::logf("%s - %@ : %@", "-[BgContainer pasteItemFromSrcPath_:atOrigin:accessor:]", "no file found at", path);
        return nullptr;
    }
    // Without a staged layer the floor unique is empty. BgBundle::itemFolderPath refuses that as
    // not decimal, so the import answers null and nothing is pasted.
    const QString floorUnique = accessor.currentLayer ? accessor.currentLayer->bgLayerUnique() : QString();
    const fw::Ref<BgItemCPDesc> desc = BgBundle::importCompletePath(path, floorUnique, origin, _document, problem);
    if (!desc)
        return nullptr;
    // The null layer keeps pasteItemFromCPDesc out of its branch for other floors, so the item is
    // added through the accessor.
    return pasteItemFromCPDesc(desc.get(), nullptr, false, accessor);
}

void BgContainer::enableBgStubItems(AccessorBG& accessor) { accessor.EnableBgStubItems(); }

void BgContainer::scrollItemToVisible(BgItem* item)
{
    if (!item) {
        fw::logf("%s - %@ == NULL", "-[BgContainer scrollItemToVisible:]", "pItem");
        return;
    }
    if (GraphicsView* view = graphicsView())
        view->focusModelPoint(item->centerPoint(), true);
}

QString BgContainer::descriptionForLogging(AccessorBG& accessor)
{
    QString text = fw::format("\rlayer count %i\r\r", int(_bgLayersForFloorUniques->count()));
    for (BgLayer* layer : sortedLayers())
        text += layer->descriptionForLogging(accessor) + QStringLiteral("\r\r");
    return text + QStringLiteral("\r") + _bgLayersForFloorUniques->description() + QStringLiteral("\r\r");
}

// ---------------------------------------------------------------------------
// Drag moves

namespace {
AccessorBG* bgcAccessorOf(AccessorServices* accessor)
{
    return accessor ? dynamic_cast<AccessorBG*>(accessor->transaction()) : nullptr;
}

// The drag snapping of the canvas the accessor edits; none outside the editor.
BgMultiSelectionSnapManager* bgcSnapManagerOf(AccessorServices* accessor)
{
    // Any link of this chain may be missing: no accessor, one of another kind, no preview, or a
    // view that isn't a BgPreview. Each gives null, and the drag then goes on without snapping.
    AccessorBG* bg = bgcAccessorOf(accessor);
    auto* preview = bg && bg->preview ? dynamic_cast<BgPreview*>(bg->preview->bgPreviewView()) : nullptr;
    return preview ? preview->multiSelectionSnapManager() : nullptr;
}
}  // namespace

void BgContainer::beginMoveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point,
                                   fw::Point, AccessorServices* accessor)
{
    // Reset before the check for an empty selection, so values from an earlier drag can't leak
    // into this one.
    _moveCmdCounter = 0;
    _firstItemOriginAtBegin = fw::Point();
    if (objects.empty()) {
        fw::logf("%s - %@", "-[BgContainer beginMoveObjects:atLocation:drawOffset:accessor:]", "edited objects count is zero!");
        return;
    }
    // The first object stands for the whole selection: its origin is what snapping works on and
    // what the undo step receives.
    _firstItemOriginAtBegin = objects.front()->origin();
    // A snap manager is found only through a background accessor, so a non-null snap means that
    // the accessor dereferenced here exists.
    if (BgMultiSelectionSnapManager* snap = bgcSnapManagerOf(accessor))
        snap->beginDragOrigin(_firstItemOriginAtBegin, objects.front().get(), *bgcAccessorOf(accessor));
}

void BgContainer::moveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point start,
                              fw::Point newLocation, AccessorServices* accessor)
{
    BgMultiSelectionSnapManager* snap = bgcSnapManagerOf(accessor);
    // Returns before the counter is raised, so a drag that was refused throughout leaves it at 0
    // and endMoveObjects prepares no undo step.
    if (snap && !snap->selectionIsDraggable())
        return;
    fw::Point to = newLocation;
    // A suggestion for the first item's origin moves the pointer's end by the same amount.
    if (snap && !objects.empty() && !objects.front()->originBeforeDragging().isNull()) {
        const fw::Point before = objects.front()->originBeforeDragging().toPoint();
        // Say the item began at x 100, the pointer went from 10 to 33 and the snap suggests 120.
        // The proposed origin is 123, so the pointer's end becomes 33 + 120 - 123 = 30. The
        // distance from start is then 20, which carries the item to 120, and the rest of the
        // selection gets the same shift.
        const fw::Point proposed(before.x + newLocation.x - start.x, before.y + newLocation.y - start.y);
        if (const std::optional<fw::Point> snapped = snap->snapOrigin(proposed, *bgcAccessorOf(accessor)))
            to = fw::Point(newLocation.x + snapped->x - proposed.x, newLocation.y + snapped->y - proposed.y);
    }
    GraphicsLayer::moveObjects(objects, start, to, accessor);
    ++_moveCmdCounter;
}

void BgContainer::endMoveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point,
                                 AccessorServices* accessor)
{
    auto* bg = accessor ? dynamic_cast<AccessorBG*>(accessor->transaction()) : nullptr;
    // An empty selection is logged but doesn't return, so the drag state is still reset below.
    if (objects.empty()) {
        fw::logf("%s - %@", "-[BgContainer endMoveObjects:atLocation:accessor:]", "edited objects count is zero!");
    } else if (_moveCmdCounter > 0 && bg) {
        // Reached only after at least one move was carried out, so a plain click makes no undo
        // step. The objects already stand at their new origins; _firstItemOriginAtBegin is the
        // record of the old position kept here, so it may be reset only after this call.
        auto items = fw::make<fw::Array>();
        for (const auto& o : objects)
            items->addObject(o.get());
        if (UndoFacade* facade = _document ? _document->undoFacade() : nullptr)
            facade->prepareUndoMoveBgItems(*items, bg->currentLayer ? bg->currentLayer->bgLayerObject() : nullptr,
                                           objects.front().get(), _firstItemOriginAtBegin, *bg);
    }
    // Runs even if nothing moved, so that each beginDragOrigin on a non-empty selection gets its
    // matching end.
    if (BgMultiSelectionSnapManager* snap = bgcSnapManagerOf(accessor); snap && !objects.empty())
        snap->endDragOrigin(objects.front()->origin(), objects.front().get());
    _moveCmdCounter = 0;
    _firstItemOriginAtBegin = fw::Point();
    if (bg)
        bg->MarkTrigger(UpdateMap::FV_DID_RESIZE);
}
