/*
 * Supplies the fallback for opening the brick panel, which logs the call and opens nothing, so
 * callers need no test.
 */
#include "Classes/Model/BrickMaterialPanelSeams.h"

namespace {
struct AbsentBrickMaterialPanels final : IBrickMaterialPanels {
    void showBrickMaterialPanel(IModelDocument*) override { fw::logMissing("-[Document showBrickMaterialPanel:]"); }
};
}  // namespace

IBrickMaterialPanels& IBrickMaterialPanels::absent()
{
    static AbsentBrickMaterialPanels a;
    return a;
}
FW_SEAM_NAME(IBrickMaterialPanels);
