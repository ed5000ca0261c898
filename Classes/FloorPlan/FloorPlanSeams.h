#pragma once
// What the plan editor reaches in the layers above it.

#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Geometry.h"

namespace fw {
class View;
}

// The view's animated instruction messages, drawn over the plan.
struct IPlanInstructionDrawing {
    virtual ~IPlanInstructionDrawing() = default;
    virtual void drawInstructionsInRect(fw::View* view, const fw::Rect& rect) = 0;
    static IPlanInstructionDrawing& absent();
};
