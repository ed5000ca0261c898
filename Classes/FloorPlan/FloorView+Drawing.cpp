// How the floor view composes the plan: the floor below faintly, then the selected floor's layers
// in their fixed order, the managers' feedback above every plan layer, and the drop highlight.
#include "Classes/FloorPlan/FloorView.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorPlanSeams.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/IPerspective.h"
#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "Classes/FloorPlan/LibDragAndDropManager.h"
#include "Classes/FloorPlan/MatDragAndDropManager.h"
#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/FloorPlan/NodeSnapManager.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/PlacementHints.h"
#include "Classes/FloorPlan/PlanBackground.h"
#include "Classes/FloorPlan/ContextMenuManager.h"
#include "Classes/FloorPlan/StairHintManager.h"
#include "Classes/FloorPlan/PlanHintManagers.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/FurnitureSnapManager.h"
#include "Classes/FloorPlan/GapSnapManager.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"
#include "Classes/FloorPlan/WallDragSnapManager.h"
#include "Classes/FloorPlan/WallSnapManager.h"
#include "Classes/Model/SelectionRect.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Shadow.h"

#include <memory>

namespace {
struct AbsentPlanInstructionDrawing : IPlanInstructionDrawing {
    void drawInstructionsInRect(fw::View*, const fw::Rect&) override
    {
        // The fallback paints nothing and leaves a note in the log, so drawing a plan does not
        // depend on a real implementation being present.
        fw::logMissing("IPlanInstructionDrawing::drawInstructionsInRect");
    }
};
}  // namespace

IPlanInstructionDrawing& IPlanInstructionDrawing::absent()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static AbsentPlanInstructionDrawing a;
    return a;
}
FW_SEAM_NAME(IPlanInstructionDrawing);

void FloorView::drawRect(const fw::Rect& dirtyRect)
{
    AccessorDoc* live = GetCurrentAccessor();
    // Declared outside the branch so that an accessor made here lives until the banded drawing
    // below has finished.
    std::unique_ptr<AccessorDoc> own;
    if (!live) {
        if (!modelDocument())
            return;
        own = std::make_unique<AccessorDoc>(modelDocument(), AccessorReason::AdHocRead, false);
        live = own.get();
    }
    // The plan's drawings are made here, on the main thread (material pictures and sketches are
    // made as they are asked for, the model is read under this accessor); the pool's threads then
    // paint them in bands of rows at once while this thread waits, so no edit meets a band.
    fw::GraphicsContext::drawInBands(fw::GraphicsContext::bandCount(), [&] { _drawRect(dirtyRect, *live); });
}

void FloorView::_drawRect(const fw::Rect& rect, AccessorDoc& accessor)
{
    Building* b = building();
    Floor* below = b ? b->selectedUnderlyingFloor() : nullptr;
    // The floor below goes first at a fifth of full opacity and fills the background. The upper
    // floor fills it only when there is none below (!below); a second fill would cover the faint
    // floor.
    if (below)
        _drawFloor(below, 0.2f, false, true, rect, accessor);
    if (Floor* top = selectedFloor())
        _drawFloor(top, 1.0f, true, !below, rect, accessor);
    if (_inDragAndDropOperation) {
        // The stroke is 4 wide and centred on a path 1 inside the visible edge, so it reaches from
        // 1 outside to 3 inside. For a visible width of 100 from x 0 the path runs from 1 to 99,
        // the left stroke covers -1 to 3, and 3 of its 4 units show.
        const fw::Rect v = clipViewBounds();
        auto frame = fw::BezierPath::bezierPathWithRect(
            fw::Rect(v.origin.x + 1, v.origin.y + 1, v.size.width - 2, v.size.height - 2));
        frame->setLineWidth(4);
        fw::Color::selectedControlColor().setStroke();
        frame->stroke();
    }
}

void FloorView::_drawFloor(Floor* floor, float opacity, bool onTop, bool fillBg, const fw::Rect& clipRect,
                           AccessorDoc& accessor)
{
    // Leaves before anything is pushed or saved, so the calls below remain balanced.
    IPerspective* style = _fvDocument ? _fvDocument->perspective() : nullptr;
    if (!style)
        return;
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    // The two user settings matter only for the floor below; the upper floor shows both its
    // footprint and its interior whatever they say.
    const bool footprint = onTop || defaults.integerForKey("showUnderlayingFootprint") != 0;
    const bool interior = onTop || defaults.integerForKey("showUnderlayingInterior") != 0;
    const double z = zoomFactor();
    const fw::Point off = drawOffset();
    // Takes the dirty rectangle from view to plan coordinates: divide by the zoom, then subtract
    // the drawing offset. With zoom 2, offset 10, x 100 and width 50, x becomes 100 / 2 - 10 = 40
    // and the width 25; the offset does not touch the size.
    const fw::Rect r(clipRect.origin.x / z - off.x, clipRect.origin.y / z - off.y, clipRect.size.width / z,
                     clipRect.size.height / z);
    fw::Object* bgLayer = CurrentPlanBackgroundLayer(accessor);

    // Paired with popRenderContext at the end, so an early return between the two would leave the
    // context pushed.
    style->pushRenderContext(accessor, floor, this, opacity);
    style->setPassRect(r);
    // The grid gets the untransformed clipRect and therefore has to be drawn before the plan
    // transform is applied below.
    if (fillBg)
        doDrawGridWithClipRect(clipRect);
    fw::GraphicsContext::saveGraphicsState();
    const fw::AffineTransform t = makeFVTransform();
    if (fw::GraphicsContext* gc = fw::GraphicsContext::currentContext())
        gc->concatCTM(t);

    if (onTop)
        style->renderBgLayerBeneathItems(r, bgLayer, false);
    if (footprint) {
        style->renderCeilingItemsLayer(r, t);
        style->renderCeilingGroupItemsLayer(r, t);
    }
    if (onTop)
        style->renderMDragCeilingItemsLayer(r, t);
    if (footprint)
        style->renderGapFlapsLayer(r);
    if (interior)
        style->renderFurnitureFlapsLayer(r);
    if (footprint)
        style->renderWNCMetricsLayer(r);
    // This inner save confines the shadow set by beginShadowLayer to the items; after the matching
    // restore, labels and metrics are drawn without it.
    fw::GraphicsContext::saveGraphicsState();
    // Read once, so that beginShadowLayer and endShadowLayer are either both called or both
    // skipped.
    const bool shadows = style->showShadows();
    if (shadows)
        beginShadowLayer(accessor);
    if (footprint) {
        style->renderWNCItemsLayer(r, t);
        // Unselected gaps and furniture come before the selected ones, so a selected item is
        // painted over an unselected neighbour that it overlaps.
        style->renderUnselectedGapItemsLayer(r);
    }
    if (interior)
        style->renderUnselectedFurnitureItemsLayer(r);
    if (footprint)
        style->renderSelectedGapItemsLayer(r);
    if (interior)
        style->renderSelectedFurnitureItemsLayer(r);
    // Only the camera's shadow belongs in this group; the camera representation itself follows
    // later, above the selection layer.
    if (onTop)
        style->renderCameraRepShadowLayer(r);
    if (shadows)
        endShadowLayer();
    fw::GraphicsContext::restoreGraphicsState();
    if (footprint)
        style->renderRoomLabelsLayer(r);
    if (interior) {
        style->renderMultiSelectionRepMetricsLayer(r);
        style->renderFurnitureMetricsLayer(r);
    }
    if (footprint)
        style->renderWNCMetricsUnderCursorLayer(r);
    if (onTop) {
        style->renderBgLayerOverItems(r, bgLayer, false);
        // The casts give the braced list a single element type, without which the loop does not
        // compile. The managers are called without a null test, so all must exist before the first
        // drawing. They paint beneath the selection, camera and highlight layers.
        for (Manager* m : {static_cast<Manager*>(_wallDragSnapManager), static_cast<Manager*>(_nodeSnapManager),
                           static_cast<Manager*>(_wallSnapManager), static_cast<Manager*>(_furnitureSnapManager),
                           static_cast<Manager*>(_gapSnapManager), static_cast<Manager*>(_cameraSnapManager),
                           static_cast<Manager*>(_multiSelectionSnapManager),
                           static_cast<Manager*>(_multiSelectionRotateManager)})
            m->drawRect(r, accessor);
        style->renderSelectionLayer(r);
        style->renderCameraRepLayer(r);
        style->renderHighlightLayer(r);
        // This second group paints over the selection, camera and highlight layers. Within it the
        // list order is the stacking order, so messages cover the other feedback.
        for (Manager* m : {static_cast<Manager*>(_libDragAndDropManager), static_cast<Manager*>(_matDragAndDropManager),
                           static_cast<Manager*>(_bgDragAndDropManager), static_cast<Manager*>(_hintManager),
                           static_cast<Manager*>(_gapHintManager), static_cast<Manager*>(_stairHintManager),
                           static_cast<Manager*>(_nodeDragHighlightManager),
                           static_cast<Manager*>(_furnitureRotateManager), static_cast<Manager*>(_alignManager),
                           static_cast<Manager*>(_messageManager)})
            m->drawRect(r, accessor);
        if (SelectionRect* rect = selectionRect())
            rect->drawSelectionRect(r);
        // Drawn last, so instructions lie over everything else of the floor, still under the plan
        // transform.
        fw::Seam<IPlanInstructionDrawing>::get().drawInstructionsInRect(this, r);
    }
    fw::GraphicsContext::restoreGraphicsState();
    style->popRenderContext();
}

PlanItemIndex& FloorView::planItemIndex(Floor* floor, const fw::Array& items, float zoomFactor)
{
    // The lookup creates an empty entry for a floor not seen before, and the index follows below.
    // As the map holds pointers, the returned reference stays valid when other floors are added.
    std::unique_ptr<PlanItemIndex>& index = _planItemIndexes[floor];
    if (!index)
        index = std::make_unique<PlanItemIndex>();
    index->refresh(items, zoomFactor);
    return *index;
}

void FloorView::modelBoundsInvalidated(const fw::Rect& modelRect)
{
    // The rectangle does not tell which floor it belongs to, so every index is marked. Nothing is
    // rebuilt here; planItemIndex calls refresh before it hands an index out.
    for (auto& [floor, index] : _planItemIndexes)
        index->markStale(modelRect);
}

void FloorView::beginShadowLayer(AccessorDoc& accessor)
{
    // Shadow layers are not meant to nest: a count other than 0 is logged, but drawing goes on.
    if (_inShadowLayers != 0)
        fw::logf("%s - %@ : %i", "-[FloorView beginShadowLayer:]", "_inShadowLayers", _inShadowLayers);
    // Counted before the test for a context, because endShadowLayer counts down even when there is
    // none.
    ++_inShadowLayers;
    fw::GraphicsContext* gc = fw::GraphicsContext::currentContext();
    if (!gc)
        return;
    // Offset and blur grow with the zoom, so the shadow keeps its proportion to the plan: at zoom
    // 2 the offset is 16 and -16 and the blur 12.
    const double z = accessor.zoomFactor;
    auto shadow = fw::Shadow::shadowWithOffset(fw::Size(8 * z, -8 * z), 6 * z, fw::Color::calibratedWhite(0, 0.33));
    gc->setShadow(shadow.get());
    // The transparency layer collects the items and composites them as one picture, so the shadow
    // falls from their joint outline and not from one item onto the next.
    gc->beginTransparencyLayer();
}

void FloorView::endShadowLayer()
{
    // Ending the layer is what puts the collected items and their shadow on the plan.
    if (fw::GraphicsContext* gc = fw::GraphicsContext::currentContext())
        gc->endTransparencyLayer();
    if (_inShadowLayers <= 0)
        fw::logf("%s - %@ : %i", "-[FloorView endShadowLayer:]", "_inShadowLayers", _inShadowLayers);
    --_inShadowLayers;
}
