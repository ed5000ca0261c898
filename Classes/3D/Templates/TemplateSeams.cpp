/*
 * Keeps a template instance's attributes and editor entries in insertion-ordered lists that are
 * searched from the front, and provides the ITemplateSceneNodes implementation that creates
 * nothing. Adding under a known name overwrites the earlier record in its place.
 */
#include "Classes/3D/Templates/TemplateSeams.h"

#include "Platform/Core/Log.h"

void TemplateInstanceAttributes::Add(const TemplateAttribute& attribute)
{
    // Appended before the search, so this list can outgrow the attributes: adding A, B, A gives
    // three keys but two attributes, with A still first and holding the latest values.
    sortedKeys.append(attribute.name);
    for (TemplateAttribute& a : attributes)
        if (a.name == attribute.name) {
            a = attribute;
            return;
        }
    attributes.push_back(attribute);
}

void TemplateInstanceAttributes::SetEditorEntry(const QString& elementName, const fw::Ref<fw::Dictionary>& entry)
{
    for (auto& e : editorEntries)
        if (e.first == elementName) {
            // Keeps the position of the first entry, so EditorEntryNames lists a name once.
            e.second = entry;
            return;
        }
    editorEntries.emplace_back(elementName, entry);
}

void TemplateInstanceAttributes::Clear()
{
    attributes.clear();
    sortedKeys.clear();
    editorEntries.clear();
}

const TemplateAttribute* TemplateInstanceAttributes::Find(const QString& name) const
{
    // The result points into the vector: a later Add may move the elements and Clear destroys
    // them, so do not keep it.
    for (const TemplateAttribute& a : attributes)
        if (a.name == name)
            return &a;
    return nullptr;
}

fw::Dictionary* TemplateInstanceAttributes::EditorEntry(const QString& elementName) const
{
    for (const auto& e : editorEntries)
        if (e.first == elementName)
            return e.second.get();
    // Callers must expect null for an unknown element.
    return nullptr;
}

QStringList TemplateInstanceAttributes::EditorEntryNames() const
{
    QStringList names;
    for (const auto& e : editorEntries)
        names.append(e.first);
    return names;
}

namespace {

// Every call is logged; those with a result answer null, so instancing code has to cope with null
// nodes.
class AbsentTemplateSceneNodes : public ITemplateSceneNodes {
public:
    ObjectNode* CreateMeshNode(int) override
    {
        fw::logMissing("MeshNode::Create");
        return nullptr;
    }
    ObjectNode* CreateMaterialNode(LibDataMaterialMappings*, const QString&, MaterialConfig*, MConfig*) override
    {
        fw::logMissing("MaterialNode::CreateInstance");
        return nullptr;
    }
    ObjectNode* CreateNodeOfType(int, int) override
    {
        fw::logMissing("TemplateObjectNode::CreateObjectNodeInstance");
        return nullptr;
    }
    ObjectNode* CreateReflectionPlaneNode(const pilVector3D<float>&, float) override
    {
        fw::logMissing("ReflectionPlaneNode::Create");
        return nullptr;
    }
    ObjectNode* CreateRootNode(int) override
    {
        fw::logMissing("ObjectNodeWriteContext::CreateObjectRootNode");
        return nullptr;
    }
    TemplateInstanceAttributes* InstanceAttributes(ObjectNode*) override
    {
        fw::logMissing("ObjectRootNode::attributeDictionary");
        return nullptr;
    }
    void SetObjectRootFlag(ObjectNode*) override { fw::logMissing("ObjectNode::SetObjectRoot"); }
};

}  // namespace

ITemplateSceneNodes& ITemplateSceneNodes::absent()
{
    // Built at the first call and kept until the program ends; it has no state, so all callers can
    // share it.
    static AbsentTemplateSceneNodes a;
    return a;
}

FW_SEAM_NAME(ITemplateSceneNodes);
