/*
 * Connects the plan's drawing to the provider of background images. CurrentPlanBackgroundLayer
 * asks the provider for the layer and RenderPlanBackground hands a layer back to be drawn, while
 * the fallback provider has no layer and logs the operations it cannot perform.
 */
#include "Classes/FloorPlan/PlanBackground.h"

#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Seam.h"

namespace {
struct AbsentPlanBackground final : IPlanBackground {
    // The null layer makes RenderPlanBackground return early, so ordinary repaints do not reach
    // the logging drawBgLayer below.
    fw::Object* currentBgLayer(IModelDocument*) override { return nullptr; }
    void drawBgLayer(fw::Rect, fw::Object*, GraphicsView*, float, bool) override
    {
        fw::logMissing("+[BgLayer drawInClipRect:view:maxOpacity:itemsAreEditable:bgItems:]");
    }
    ViewRegion bgLayerRegion(fw::Object*, float) override { return {}; }
    void previewDraggedImage(const fw::Image&, fw::Rect, fw::Point, fw::Size) override
    {
        fw::logMissing("+[BgItem previewDraggedImage:clipRect:view:origin:size:]");
    }
    void showBackgroundEditorPanel(IModelDocument*, const QStringList&, fw::Point, AccessorDoc&) override
    {
        fw::logMissing("IPlanBackground::showBackgroundEditorPanel");
    }
};
}  // namespace

IPlanBackground& IPlanBackground::absent()
{
    static AbsentPlanBackground a;
    return a;
}
FW_SEAM_NAME(IPlanBackground);

fw::Object* CurrentPlanBackgroundLayer(AccessorDoc& accessor)
{
    // An accessor without a document gives null, the same answer as a floor without a background.
    return accessor.document ? fw::Seam<IPlanBackground>::get().currentBgLayer(accessor.document) : nullptr;
}

void RenderPlanBackground(fw::Rect clipRect, fw::Object* bgLayer, FloorView* view, bool drawingToScreen,
                          float maxOpacity, bool itemsAreEditable)
{
    // Passes that do not draw to the screen leave the background out, even when a layer exists.
    if (!drawingToScreen || !bgLayer)
        return;
    fw::Seam<IPlanBackground>::get().drawBgLayer(clipRect, bgLayer, view, maxOpacity, itemsAreEditable);
}
