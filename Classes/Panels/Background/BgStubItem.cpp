/*
 * Mirrors Selectables as highlight-only items of the current background layer. A rebuild clears
 * the earlier stubs, then wraps the Selectables that the accessor's behaviour supplies for the
 * stored hint mode. A stub holds its source weakly and asks it for identity and bounds on every
 * call, so nothing is cached here that could go stale.
 */
#include "Classes/Panels/Background/BgStubItem.h"

#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgContainerCopy.h"
#include "Classes/Panels/Background/BgLayer.h"

#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

FW_DEFINE_CLASS(BgStubItem, GraphicsBaseObject, fw::NotArchivable)

BgStubItem* BgStubItem::initWithLayer(BgLayer* layer, Selectable* source)
{
    BgContainer* container = layer ? layer->bgContainer() : nullptr;
    if (!container)
        fw::logf("%s - %@ == NULL", "-[BgStubItem initWithLayer:source:]", "bgContainer");
    initWithGraphicsLayer(container);
    _layer = layer;
    _source = fw::WeakRef<Selectable>(source);
    return this;
}

QString BgStubItem::unique()
{
    // The strong reference keeps the source alive for the length of the call; once the source is
    // gone the stub answers with an empty id, and likewise with empty bounds below.
    fw::Ref<Selectable> s = source();
    return s ? s->unique() : QString();
}

fw::Rect BgStubItem::bounds(float zoomFactor)
{
    fw::Ref<Selectable> s = source();
    return s ? s->bounds(zoomFactor) : fw::Rect();
}

ViewRegion BgStubItem::boundsForViewFrameCheck(float zoomFactor)
{
    fw::Ref<Selectable> s = source();
    return s ? s->boundsForViewFrameCheck(zoomFactor) : ViewRegion();
}

void BgStubItem::invalidateBgStubItemInViews()
{
    BgContainer* container = _layer ? _layer->bgContainer() : nullptr;
    IBgPreview* preview = container ? container->preview() : nullptr;
    // A missing layer, container or preview makes this a no-op; otherwise the whole view is
    // redrawn, not just the stub's bounds.
    if (GraphicsView* view = preview ? preview->bgPreviewView() : nullptr)
        view->setNeedsDisplay(true);
}

fw::Ref<fw::Object> BgStubItem::cpdesc()
{
    fw::logf("%s - call forbidden! '%@'", "-[BgStubItem cpdesc]", "must not be copied, just for highlighting");
    return nullptr;
}

fw::Ref<fw::Object> BgStubItem::cpdesc(AccessorServices*)
{
    fw::logf("%s - call forbidden! '%@'", "-[BgStubItem cpdesc:]", "must not be copied, just for highlighting");
    return nullptr;
}

void BgStubItem::rebuildBgStubItems(AccessorBG& accessor)
{
    auto* layer = accessor.currentLayer ? dynamic_cast<BgLayer*>(accessor.currentLayer->bgLayerObject()) : nullptr;
    // These checks come before the deletion, so a refused rebuild leaves the existing stubs alone.
    if (!layer || !layer->storedBgStubItems() || !accessor.newBgStubItems) {
        fw::logf("%s - %@", "-[BgContainer rebuildBgStubItems:]", "forbidden; call 'enableBgStubItems'");
        return;
    }
    BgItemFactory::deleteAllBgStubItems(accessor);
    // Without a behaviour there are no sources to ask, and the layer is left cleared.
    if (!accessor.behaviour)
        return;
    const qint64 mode = fw::UserDefaults::standardUserDefaults().integerForKey("bgHintMode");
    auto add = [&](const fw::Ref<fw::Array>& sources) {
        if (!sources)
            return;
        for (const fw::Value& v : *sources)
            if (auto* source = v.as<Selectable>()) {
                auto stub = fw::make<BgStubItem>();
                stub->initWithLayer(layer, source);
                accessor.AddBgStubItem(stub.get());
            }
    };
    // Mode 0 adds the WNC sources only, mode 1 adds WNC and then XML, and any other value, such as
    // 2, adds none.
    if (mode == 0 || mode == 1)
        add(accessor.behaviour->WNCSelectablesInFloor());
    if (mode == 1)
        add(accessor.behaviour->XMLSelectablesInFloor());
}
