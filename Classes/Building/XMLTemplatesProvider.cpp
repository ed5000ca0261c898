/*
 * Answers questions about a model template by fetching its root node from the shared ModelManager
 * and translating what it declares. Attributes and editor entries are copied into dictionaries,
 * while flaps are found by walking the node tree and evaluating their formulas with the caller's
 * properties. An empty path or an unknown template gives false or an empty list.
 */
#include "Classes/Building/XMLTemplatesProvider.h"

#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/3D/Templates/TemplateSceneObjectNodes.h"

namespace {
fw::Ref<fw::Dictionary> attributeRecord(const TemplateAttributeEntry& e)
{
    // The first four keys are always present; the three below only if the template gives them, so
    // readers must expect them to be missing.
    auto r = fw::Dictionary::create({{"name", e.name}, {"min", e.min}, {"max", e.max}, {"defaultvalue", e.defaultvalue}});
    if (!e.editor.isNull())
        r->setObject(e.editor, "editor");
    if (!e.enumgroup.isNull())
        r->setObject(e.enumgroup, "enumgroup");
    if (!e.unique.isNull())
        r->setObject(e.unique, "unique");
    return r;
}

// Adds a node's own flap before those of its children, so the result follows the tree from the top
// down. Flaps nested under other flaps are found too.
void collectFlaps(const TemplateObjectNode& node, const fw::Dictionary& variables, std::vector<FlapNodeProperties>& out)
{
    if (auto* f = dynamic_cast<const TemplateFlapNode*>(&node)) {
        FlapNodeProperties p;
        const Vertex3f pos = f->pos.Evaluate(&variables), size = f->size.Evaluate(&variables);
        p.pos = pilVector3D<float>(pos.x, pos.y, pos.z);
        p.size = pilVector3D<float>(size.x, size.y, size.z);
        p.direction = TemplateValues::ToInt32(TemplateValues::Evaluate(f->direction, &variables));
        p.maxAngle = TemplateValues::Evaluate(f->maxAngle, &variables);
        out.push_back(p);
    }
    for (const auto& c : node.GetChildren())
        collectFlaps(*c, variables, out);
}

class BuildingXMLTemplates final : public IXMLTemplates {
public:
    bool templateForPath(const QString& path, DocumentHandle* document, XMLTemplateDesc& out) override
    {
        TemplateObjectRootNode* root = path.isEmpty() ? nullptr : ModelManager::GetSharedInstance().GetTemplateRootNode(path, document, true);
        if (!root)
            return false;
        for (const TemplateAttributeEntry& e : root->DeclaredAttributes()) {
            if (e.name.isEmpty())
                continue;
            // A name declared twice keeps its first place but takes its last record: a, b, a gives
            // the keys a, b, with a's record from the third entry.
            if (!out.attributeDictionary->containsKey(e.name))
                out.sortedAttributeKeys.append(e.name);
            out.attributeDictionary->setObject(fw::Value(attributeRecord(e)), e.name);
        }
        for (const auto& [name, entry] : root->DeclaredEditorEntries())
            out.editorDictionary->setObject(fw::Value(entry), name);
        return true;
    }

    std::vector<FlapNodeProperties> flapsForPath(const QString& path, const fw::Dictionary& properties,
                                                 DocumentHandle* document) override
    {
        std::vector<FlapNodeProperties> flaps;
        TemplateObjectRootNode* root = path.isEmpty() ? nullptr : ModelManager::GetSharedInstance().GetTemplateRootNode(path, document, true);
        if (!root)
            return flaps;
        auto variables = fw::make<fw::Dictionary>();
        // The formulas read their variables from this dictionary, so it is filled before the walk
        // starts.
        AddFormulaVariablesFromDictionary(properties, *variables);
        collectFlaps(*root, *variables, flaps);
        return flaps;
    }
};
}  // namespace

IXMLTemplates& buildingXMLTemplates()
{
    static BuildingXMLTemplates templates;
    return templates;
}
