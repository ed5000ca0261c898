// Model templates of any content: they read or fail cleanly, and what reads is instanced
// (twice, the second time as an update in place) with stand-in scene node kinds, within the
// repeat and resolution bounds; includes find no library and insert nothing.
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Templates/ModelImporter_DVT.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Platform/Core/Log.h"

#include <cstdint>
#include <cstdlib>

namespace {

class FuzzKindNode : public ObjectNode {
public:
    explicit FuzzKindNode(int t) : type(t) {}
    void Delete() override { delete this; }
    int GetType() const override { return type; }
    TemplateInstanceAttributes attributes;
    int type;
};

struct FuzzKinds : ITemplateSceneNodes {
    ObjectNode* CreateMeshNode(int) override { return new FuzzKindNode(5); }
    ObjectNode* CreateMaterialNode(LibDataMaterialMappings*, const QString&, MaterialConfig*, MConfig*) override
    {
        return new FuzzKindNode(3);
    }
    ObjectNode* CreateNodeOfType(int t, int) override { return new FuzzKindNode(t); }
    ObjectNode* CreateReflectionPlaneNode(const pilVector3D<float>&, float) override { return new FuzzKindNode(11); }
    ObjectNode* CreateRootNode(int t) override { return new FuzzKindNode(t); }
    TemplateInstanceAttributes* InstanceAttributes(ObjectNode* root) override
    {
        auto* k = dynamic_cast<FuzzKindNode*>(root);
        return k ? &k->attributes : nullptr;
    }
    void SetObjectRootFlag(ObjectNode*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzKinds kinds;
    static bool installed = (fw::Seam<ITemplateSceneNodes>::install(&kinds), true);
    (void)installed;
    fw::LogCapture quiet;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    auto root = ModelImporter_DVT::ReadData(input, QStringLiteral("fuzz"));
    if (!root)
        return 0;
    (void)root->Debug();
    ModelManager manager;
    TemplateObjectNodeVisitor_UpdateInstance first(nullptr, nullptr, &manager, nullptr, nullptr, false, 0);
    ObjectNode* node = root->Instantiate(nullptr, nullptr, first);
    if (node) {
        TemplateObjectNodeVisitor_UpdateInstance again(nullptr, nullptr, &manager, nullptr, nullptr, false, 0);
        if (root->Instantiate(nullptr, node, again) != node)
            std::abort();
        node->Delete();
    }
    return 0;
}
