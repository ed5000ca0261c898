/*
 * Default titles for the case where no properties panel is installed: one shared object reports
 * the missed call and returns a null string.
 */
#include "Classes/Building/BuildingEditorSeams.h"

namespace {
struct AbsentBuildingEditorTitles final : IBuildingEditorTitles {
    QString editorTitleForPropertyKey(const QString&) override
    {
        fw::logMissing("+[EditingBuildingStub editorTitleForPropertyKey:]");
        return QString();
    }
};
}  // namespace

IBuildingEditorTitles& IBuildingEditorTitles::absent()
{
    static AbsentBuildingEditorTitles a;
    return a;
}
FW_SEAM_NAME(IBuildingEditorTitles);
