/*
 * Logs a request to open the height editor and opens nothing; one stateless instance, made on
 * first use, serves every caller.
 */
#include "Classes/Model/SCEditorOpening.h"

#include "Platform/Core/Seam.h"

namespace {
struct AbsentSCEditorOpening final : ISCEditorOpening {
    void showSCEditorPanelWithFieSender(fw::Object*, AccessorServices*) override
    {
        fw::logMissing("-[Document showSCEditorPanelWithFieSender:accessor:]");
    }
};
}  // namespace

ISCEditorOpening& ISCEditorOpening::absent()
{
    static AbsentSCEditorOpening a;
    return a;
}
FW_SEAM_NAME(ISCEditorOpening);
