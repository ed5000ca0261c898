/*
 * Answers every library-model question with empty facts, categories or sizes and logs it through
 * fw::logMissing; absent() hands out one static instance, made on first use, which callers must
 * not delete.
 */
#include "Classes/Building/LibraryModels.h"

#include "Platform/Core/Seam.h"

namespace {
struct AbsentLibraryModels final : ILibraryModels {
    LibraryModelFacts factsOf(fw::Object*) override
    {
        fw::logMissing("LibData");
        return {};
    }
    QStringList categoriesOf(fw::Object*) override
    {
        fw::logMissing("LibData::categories");
        return {};
    }
    fw::Size sizeInEditorOf(fw::Object*) override
    {
        fw::logMissing("LibData::sizeInEditor");
        return {};
    }
};
}  // namespace

ILibraryModels& ILibraryModels::absent()
{
    static AbsentLibraryModels a;
    return a;
}

FW_SEAM_NAME(ILibraryModels);
