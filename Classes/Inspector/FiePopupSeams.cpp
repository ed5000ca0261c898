/*
 * Gives the add-texture dialog interface an implementation that opens nothing and only logs each
 * request, held in one shared static object.
 */
#include "Classes/Inspector/FiePopupSeams.h"

#include "Platform/Core/Log.h"

namespace {
struct AbsentFieMaterialDocuments final : IFieMaterialDocuments {
    void openAddTextureDialog(DocumentHandle*, ITextureMenu*) override { fw::logMissing("IFieMaterialDocuments::openAddTextureDialog"); }
};
}  // namespace

IFieMaterialDocuments& IFieMaterialDocuments::absent()
{
    static AbsentFieMaterialDocuments a;
    return a;
}

FW_SEAM_NAME(IFieMaterialDocuments);
