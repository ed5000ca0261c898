#pragma once
// A graphics view's on-view instruction messages, kept for it by the overlay layer's instruction
// container (ACContainer): the view has them made when its document has loaded and ends them when
// the document closes. Provided by the overlay layer; the absent default makes none and logs once.

#include "Classes/Base/DocumentHandle.h"
#include "Platform/Core/Seam.h"

#include <memory>

class ACContainer;
class GraphicsView;

struct IViewInstructions {
    virtual ~IViewInstructions() = default;
    virtual ACContainer* container() const = 0;
    // The document is closing: the container lets it go.
    virtual void documentWillClose() = 0;
};

struct IViewInstructionContainers {
    virtual ~IViewInstructionContainers() = default;
    // The view's instructions for the document (which may be null); null when none are made.
    virtual std::unique_ptr<IViewInstructions> makeInstructions(GraphicsView* view, DocumentHandle* document) = 0;
    static IViewInstructionContainers& absent();
};
