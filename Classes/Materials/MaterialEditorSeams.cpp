/*
 * Gives the material editor seam its default: one shared object that logs the request to show the
 * editor and opens nothing.
 */
#include "Classes/Materials/MaterialEditorSeams.h"

namespace {
struct AbsentMaterialEditorPanels final : IMaterialEditorPanels {
    void showMaterialEditor(IMaterialDocument*, MConfig*) override
    {
        fw::logMissing("IMaterialEditorPanels::showMaterialEditor");
    }
};
}  // namespace

IMaterialEditorPanels& IMaterialEditorPanels::absent()
{
    static AbsentMaterialEditorPanels a;
    return a;
}
FW_SEAM_NAME(IMaterialEditorPanels);
