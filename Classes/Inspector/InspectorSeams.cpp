/*
 * Connects the inspector's services to the rest of the program and finds a document's material
 * updater.
 */
#include "Classes/Inspector/InspectorSeams.h"
#include "Classes/Inspector/FieMConfigEditor.h"

#include "Classes/Base/MValueTransformerFacade.h"
#include "Classes/Inspector/FieEditorDefinition.h"
#include "Classes/Materials/ConnectMaterials.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Model/ModelSeams.h"

#include "Platform/Core/Seam.h"

namespace {
struct RegistryDescriptions final : IFieldEditorDescriptions {
    fw::Ref<fw::Dictionary> uiProperties(const fw::Dictionary& attribute) override
    {
        // Each request is passed on to the shared registry; nothing is kept here.
        return FieEditorDefinition::shared()->uiProperties(attribute);
    }
};
}  // namespace

MConfigUpdater* mconfigUpdaterOf(DocumentHandle* document)
{
    IMaterialDocument* materials = materialDocumentOf(document);
    // A document without a material side gives null, just as one without an updater may.
    return materials ? materials->mconfigUpdater() : nullptr;
}

void connectInspectorServices()
{
    // The field editors show their values through the named transformers.
    MValueTransformerFacade::registerValueTransformerNames();
    // Static because the seam is given its address, which must stay valid after this function
    // returns.
    static RegistryDescriptions descriptions;
    fw::Seam<IFieldEditorDescriptions>::install(&descriptions);
    connectWallConfigCollector();
}
