/*
 * Answers requests for view instructions when no overlay layer is installed: it logs the lack and
 * returns null, which callers must take as no instructions.
 */
#include "Classes/Model/ViewInstructionSeams.h"

namespace {
struct AbsentViewInstructionContainers final : IViewInstructionContainers {
    std::unique_ptr<IViewInstructions> makeInstructions(GraphicsView*, DocumentHandle*) override
    {
        fw::logMissing("ACContainer");
        return nullptr;
    }
};
}  // namespace

IViewInstructionContainers& IViewInstructionContainers::absent()
{
    static AbsentViewInstructionContainers a;
    return a;
}
FW_SEAM_NAME(IViewInstructionContainers);
