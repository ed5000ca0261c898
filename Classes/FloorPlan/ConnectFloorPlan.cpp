/*
 * Plugs the plan's implementations into the seams, so that code which knows just the interfaces
 * can reach them. One call fills twelve seams, each keyed by its interface type and given the
 * address of one provider; most come from accessor functions of the plan's own headers, and the
 * label renderer is a small adapter defined here.
 */
#include "Classes/FloorPlan/ConnectFloorPlan.h"

#include "Classes/FloorPlan/FloorViewUpdaters.h"
#include "Classes/FloorPlan/GapTools.h"
#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/FloorPlan/PlanDragSnapping.h"
#include "Classes/FloorPlan/PlanRendering.h"
#include "Classes/FloorPlan/SplitManager.h"
#include "Classes/Model/ModelSeams.h"
#include "Platform/Core/Seam.h"

namespace {
// The rubber band's size labels are the plan's labelled tags, with dark grey text.
struct PlanLabelBoxes : ILabelBoxRenderer {
    void renderRotatedRoundedRect(const QString& text, const fw::Color& border, const fw::Color& from,
                                  const fw::Color& to, float zoomFactor, float angle, const fw::Rect& rect) override
    {
        // The 0 fills a parameter that the interface leaves out, so callers through the seam
        // cannot vary it.
        RenderRotatedRoundedRect(text, border, from, to, 0, zoomFactor, angle, rect);
    }
};
}  // namespace

void connectFloorPlanServices()
{
    fw::Seam<IViewUpdaters>::install(&floorViewUpdaters());
    // Static, since the seam is handed its address and goes on being used after this function
    // returns.
    static PlanLabelBoxes planLabelBoxes;
    fw::Seam<ILabelBoxRenderer>::install(&planLabelBoxes);
    fw::Seam<IFurnitureSnapping>::install(&planFurnitureSnapping());
    fw::Seam<IGapSnapping>::install(&planGapSnapping());
    fw::Seam<ISelectionDragSnapping>::install(&planSelectionDragSnapping());
    fw::Seam<IPlanItemDragging>::install(&planItemDragging());
    fw::Seam<IMultiSelectionReps>::install(&planMultiSelectionReps());
    fw::Seam<IGapToolDefaults>::install(&gapToolDefaults());
    // Not the interface installed two lines up: the names differ by one letter, and each has its
    // own provider.
    fw::Seam<IMultiSelectionRep>::install(&planMultiSelectionRepFollowing());
    fw::Seam<IWallMessagesUpdater>::install(&planWallMessagesUpdater());
    fw::Seam<IWallMessageRects>::install(&planWallMessageRects());
    fw::Seam<IWallToolSplitting>::install(&SplitManager::wallToolSplitting());
}
