/*
 * Answers questions about materials for template objects by going from a document handle to the
 * document, and from there to its material table or its building. Each lookup checks every link of
 * that chain for null and returns an empty answer when one is absent.
 */
#include "Classes/Application/TemplateMaterialsSupport.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Model/TemplateObjectSeams.h"

namespace {
MaterialConfig* tableOf(DocumentHandle* handle)
{
    MyDocument* document = MyDocument::of(handle);
    return document ? document->materialConfig() : nullptr;
}

class DocumentTemplateMaterials final : public ITemplateMaterials {
public:
    // An empty string stands for no document, no table or no configuration for the reference; the
    // caller cannot tell these apart.
    QString configIDForRef(DocumentHandle* document, const QString& ref) override
    {
        MaterialConfig* table = tableOf(document);
        MConfig* config = table ? table->configForRef(ref) : nullptr;
        return config ? config->configID() : QString();
    }
    std::optional<bool> isTransparent(DocumentHandle* document, const QString& configID) override
    {
        MaterialConfig* table = tableOf(document);
        // An id the table does not hold is no answer; the table's fallback would be a wrong one.
        if (!table || !table->containsConfigID(configID))
            return std::nullopt;
        MConfig* config = table->configForID(configID);
        return config ? std::optional<bool>(config->isTransparent()) : std::nullopt;
    }
    QString brickConfigID(DocumentHandle* handle) override
    {
        MyDocument* document = MyDocument::of(handle);
        Building* building = document ? document->building() : nullptr;
        return building ? building->brickConfigID() : QString();
    }
};
}  // namespace

// The one instance is built on the first call, lasts until the program exits and has no data
// members, so callers may keep the reference.
ITemplateMaterials& applicationTemplateMaterials()
{
    static DocumentTemplateMaterials materials;
    return materials;
}
