#include "Classes/Inspector/InspectorSeams.h"
#include "Classes/Inspector/FieMConfigEditor.h"

#include "Classes/Base/MValueTransformerFacade.h"
#include "Classes/Inspector/FieEditorDefinition.h"
#include "Classes/Model/ModelSeams.h"

#include "Platform/Core/Log.h"

namespace {
struct AbsentInspectorDocuments final : IInspectorDocuments {
    IModelDocument* modelDocument(DocumentHandle*) override
    {
        fw::logMissing("IInspectorDocuments::modelDocument");
        return nullptr;
    }
    MConfigUpdater* mconfigUpdater(DocumentHandle*) override
    {
        fw::logMissing("IInspectorDocuments::mconfigUpdater");
        return nullptr;
    }
};

struct RegistryDescriptions final : IFieldEditorDescriptions {
    fw::Ref<fw::Dictionary> uiProperties(const fw::Dictionary& attribute) override
    {
        return FieEditorDefinition::shared()->uiProperties(attribute);
    }
};
}  // namespace

IInspectorDocuments& IInspectorDocuments::absent()
{
    static AbsentInspectorDocuments a;
    return a;
}
FW_SEAM_NAME(IInspectorDocuments);

void connectInspectorServices()
{
    // The field editors show their values through the named transformers.
    MValueTransformerFacade::registerValueTransformerNames();
    static RegistryDescriptions descriptions;
    fw::Seam<IFieldEditorDescriptions>::install(&descriptions);
    connectWallConfigCollector();
}
