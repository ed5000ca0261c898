#include "Classes/Inspector/FiePopupSeams.h"

#include "Platform/Core/Log.h"

namespace {
struct AbsentFieMaterialDocuments final : IFieMaterialDocuments {
    IMaterialDocument* materialDocument(MyDocument*) override
    {
        fw::logMissing("-[MyDocument materialConfig]");
        return nullptr;
    }
    void openAddTextureDialog(MyDocument*, ITextureMenu*) override { fw::logMissing("-[MyDocument openAddTextureDialog:]"); }
};
}  // namespace

IFieMaterialDocuments& IFieMaterialDocuments::absent()
{
    static AbsentFieMaterialDocuments a;
    return a;
}

FW_SEAM_NAME(IFieMaterialDocuments);
