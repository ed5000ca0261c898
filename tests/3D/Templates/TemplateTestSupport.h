/*
 * Lets template XML be read, instanced and inspected without a real scene. Installed puts one
 * SceneKinds behind both node-creation seams, readTemplate parses the XML that inData wraps, and
 * Instancer::Run turns the tree into KindNode objects that simply remember what was set on them.
 * The remaining helpers walk the resulting nodes or evaluate the variables left by the run.
 * Installed has to be alive before instancing starts, since new nodes are requested through the
 * seams.
 */
#pragma once
// Stand-ins for the scene node kinds a template instance is made of: each node keeps its type
// code, its kind and the properties instancing set on it; roots keep the attribute record.

#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Templates/ModelImporter_DVT.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Classes/Base/FilePathFolders.h"
#include "Classes/Base/FormulaContainer.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>

#include <map>
#include <memory>

namespace templates_test {

class KindNode : public ObjectNode {
public:
    KindNode(int t, int k) : type(t), kind(k) {}
    // The node frees itself, so nodes that are deleted this way must come from new.
    void Delete() override { delete this; }
    int GetType() const override { return type; }
    bool IsObjectRoot() const override { return rootFlag; }
    bool SetProperty(const QString& n, bool v) override { return put(n, v); }
    bool SetProperty(const QString& n, float v) override { return put(n, v); }
    bool SetProperty(const QString& n, int v) override { return put(n, v); }
    bool SetProperty(const QString& n, const QString& v) override { return put(n, v); }
    bool SetProperty(const QString& n, const pilVector3D<float>& v) override
    {
        // Vectors and colours are kept as lists of three numbers, so a test reads z with at(2) and
        // green with at(1).
        return put(n, QVariantList{v.x, v.y, v.z});
    }
    bool SetProperty(const QString& n, const pilColorRGB<float>& v) override
    {
        return put(n, QVariantList{v.r, v.g, v.b});
    }
    ObjectNode* GetAnchorNode(const QString& name) override
    {
        // Type 2 is the anchor here. A match on its own name ends the search; otherwise the base
        // class carries on.
        if (type == 2 && properties.value(QStringLiteral("name")).toString() == name)
            return this;
        return ObjectNode::GetAnchorNode(name);
    }
    unsigned int GetPolygonCount() const override
    {
        auto* data = dynamic_cast<MeshNodeResourceInstanceData*>(GetInstanceData());
        // The vertex buffer holds three corners per triangle, so 36 entries mean 12 triangles. A
        // node without mesh data counts as 0.
        return data && data->GetMeshResource() ? data->GetMeshResource()->GetDescriptor().vertexCount / 3 : 0;
    }
    // A name that was not set gives an invalid QVariant, which converts to 0, false or an empty
    // string.
    QVariant Property(const char* name) const { return properties.value(QString::fromLatin1(name)); }

    int type, kind;
    bool rootFlag = false;
    // Counts calls to SetProperty and not distinct names: setting one property twice adds two.
    int setCount = 0;
    QVariantMap properties;
    TemplateInstanceAttributes attributes;

private:
    // Shared end of the SetProperty overloads. The value keeps the type it was passed with, and a
    // later value replaces the earlier one under the same name.
    template <class V>
    bool put(const QString& n, const V& v)
    {
        properties.insert(n, QVariant::fromValue(v));
        ++setCount;
        return true;
    }
};

// Serves both seams with one object, so the flags the mesh builder records can be found again for
// nodes the template side created. Created nodes are handed out as raw pointers and belong to the
// caller. The resource-side creators return null.
struct SceneKinds : ITemplateSceneNodes, ISceneNodeKinds {
    // Template side.
    ObjectNode* CreateMeshNode(int meshKind) override { return new KindNode(5, meshKind); }
    ObjectNode* CreateMaterialNode(LibDataMaterialMappings*, const QString& name, MaterialConfig*, MConfig*) override
    {
        auto* n = new KindNode(3, 3);
        // The name goes straight into the map, so it does not show up in setCount.
        n->properties.insert(QStringLiteral("name"), name);
        return n;
    }
    ObjectNode* CreateNodeOfType(int type, int kind) override { return new KindNode(type, kind); }
    ObjectNode* CreateReflectionPlaneNode(const pilVector3D<float>& n, float d) override
    {
        auto* node = new KindNode(11, 1);
        node->SetProperty(QStringLiteral("normal"), n);
        node->SetProperty(QStringLiteral("d"), d);
        return node;
    }
    ObjectNode* CreateRootNode(int type) override { return new KindNode(type, 0); }
    TemplateInstanceAttributes* InstanceAttributes(ObjectNode* root) override
    {
        auto* k = dynamic_cast<KindNode*>(root);
        // Points into the node itself, so the record is valid as long as the root is. Anything but
        // a KindNode, null included, gives null.
        return k ? &k->attributes : nullptr;
    }
    void SetObjectRootFlag(ObjectNode* root) override
    {
        if (auto* k = dynamic_cast<KindNode*>(root))
            k->rootFlag = true;
    }
    // Resource side: the mesh builder's render flags.
    ObjectNode* CreateMeshNode(int, MeshNodeResource*, uint32_t) override { return nullptr; }
    uint32_t GetMeshRenderFlags(ObjectNode* n) override { return flags[n]; }
    void SetMeshRenderFlags(ObjectNode* n, uint32_t f) override { flags[n] = f; }
    ObjectNode* CreateMaterialNode(int, LibDataMaterialMappings*, MaterialNodeResource*) override { return nullptr; }
    void SetMaterialNodeMaterial(ObjectNode*, const SmartPointer<Material>&) override {}
    QString GetMaterialNodeName(ObjectNode*) override { return {}; }
    ObjectNode* CreateObjectRootNode(ObjectRootResource*) override { return nullptr; }
    void SetObjectRootResource(ObjectNode*, ModelResource*) override {}

    // Keyed by address, and deleting a node does not remove its entry, so flags should be read
    // while the node is alive.
    std::map<ObjectNode*, uint32_t> flags;
};

// Installs the stand-ins for a test's scope.
struct Installed {
    // Must stay ahead of the two scopes: they are given its address, and members are destroyed in
    // reverse order.
    SceneKinds kinds;
    fw::Seam<ITemplateSceneNodes>::Scope a{&kinds};
    fw::Seam<ISceneNodeKinds>::Scope b{&kinds};
};

inline std::unique_ptr<TemplateObjectRootNode> readTemplate(const QString& xml)
{
    return ModelImporter_DVT::ReadData(xml.toUtf8(), QStringLiteral("test"));
}

// One instancing (or update) of a tree without a scene.
struct Instancer {
    ModelManager manager;
    // Passing an existing root makes this an update instead of a first instancing. The arguments
    // are copied into two separate dictionaries, one for the arguments and one for the variables,
    // so changes to one do not show in the other.
    ObjectNode* Run(TemplateObjectRootNode& root, ObjectNode* existing = nullptr,
                    const fw::Dictionary* args = nullptr, int rootType = 4)
    {
        auto a = fw::Dictionary::create();
        auto v = fw::Dictionary::create();
        if (args) {
            AddFormulaVariablesFromDictionary(*args, *v);
            AddFormulaVariablesFromDictionary(*args, *a);
        }
        TemplateObjectNodeVisitor_UpdateInstance visitor(nullptr, nullptr, &manager, a, v, false, 0);
        visitor.rootNodeType = rootType;
        ObjectNode* r = root.Instantiate(nullptr, existing, visitor);
        // Kept beyond the visitor's life so that a test can look at the variables with varValue.
        // The next run replaces them.
        variables = visitor.variables;
        return r;
    }
    fw::Ref<fw::Dictionary> variables;
};

// A model library folder of template files for the model manager.
struct Library {
    QTemporaryDir dir;
    Library()
    {
        const QString path = dir.path() + "/";
        // The path is captured by value, so the function stays usable after the constructor
        // returns.
        FilePathFolders::setModelPath([path] { return path; });
    }
    // The path setting is reset before the member dir is destroyed and its folder removed from
    // disk.
    ~Library() { FilePathFolders::reset(); }
    // Replaces a file of the same name. The file is closed when f goes out of scope, so the text
    // is on disk once this returns.
    void Write(const QString& name, const QString& xml)
    {
        QFile f(dir.path() + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(xml.toUtf8());
    }
};

inline std::vector<ObjectNode*> subNodesOf(ObjectNode* n)
{
    // Direct children in sibling order; a null node gives an empty list. Callers work on a copy of
    // the pointers, not on the live chain.
    std::vector<ObjectNode*> out;
    for (ObjectNode* c = n ? n->GetSubNodes().GetFirst() : nullptr; c; c = c->GetNext())
        out.push_back(c);
    return out;
}

inline int countNodes(ObjectNode* n)
{
    int c = n ? 1 : 0;
    for (ObjectNode* s : subNodesOf(n))
        c += countNodes(s);
    return c;
}

// A template body inside the model's data element.
inline QString inData(const QString& body) { return "<model><data>" + body + "</data></model>"; }

inline float varValue(const fw::Dictionary& vars, const QString& name)
{
    auto* c = vars.objectForKey(name).as<FormulaContainer>();
    // Evaluates the stored formula against the same dictionary, so it may refer to other
    // variables. The odd number marks a name that is missing or holds no formula, and a test
    // should not use it as a real value.
    return c && c->formula() ? c->formula()->Evaluate(&vars) : -12345.0f;
}

}  // namespace templates_test
