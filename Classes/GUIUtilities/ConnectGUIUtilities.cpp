/*
 * Installs the overlay layer's two providers in their seams, so that other code reaches them
 * through interfaces only.
 */
#include "Classes/GUIUtilities/ConnectGUIUtilities.h"

#include "Classes/FloorPlan/FloorPlanSeams.h"
#include "Classes/GUIUtilities/ACContainer.h"
#include "Platform/Core/Seam.h"

namespace {
// The plan's instruction messages are drawn by the overlay layer.
struct PlanInstructionDrawing : IPlanInstructionDrawing {
    void drawInstructionsInRect(fw::View* view, const fw::Rect& rect) override { ViewACAnimate::drawACInstructionsInRect(view, rect); }
};
}  // namespace

void connectGUIUtilitiesServices()
{
    fw::Seam<IViewInstructionContainers>::install(&viewInstructionContainers());
    // The seam is given a pointer, so the object is static and outlives this call.
    static PlanInstructionDrawing planInstructionDrawing;
    fw::Seam<IPlanInstructionDrawing>::install(&planInstructionDrawing);
}
