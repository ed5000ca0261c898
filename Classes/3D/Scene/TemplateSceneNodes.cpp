/*
 * Makes the scene graph nodes that template instancing asks for, choosing the class by a node,
 * root or light kind number. Instance roots come from a template that joins a root class with an
 * attribute record, so InstanceAttributes can later find that record from a plain ObjectNode
 * pointer. A kind the switches don't know is logged and answered with null, except for lights,
 * where it becomes an omni light.
 */
#include "Classes/3D/Scene/TemplateSceneNodes.h"

#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ModelMarkerNodes.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

namespace {

// Instance roots carry the attribute record of their template beside the root's own state.
struct InstanceAttributesHolder {
    TemplateInstanceAttributes instanceAttributes;
};

// One object that is both a scene root and a holder of the attribute record, the holder being a
// second base beside Root. Create and Delete must use the same Pool(), since the slot taken by one
// is given back by the other; each Root class has a pool of its own.
template <class Root>
class TemplateInstanceRoot : public Root, public InstanceAttributesHolder {
public:
    static MemoryPool<TemplateInstanceRoot>& Pool()
    {
        // Allocated on first use and not destroyed, so roots deleted late while the process ends
        // still find their pool.
        static auto* pool = new MemoryPool<TemplateInstanceRoot>;
        return *pool;
    }
    static TemplateInstanceRoot* Create()
    {
        // When the pool has no slot, no constructor runs and null goes back to the caller.
        void* slot = Pool().Alloc();
        return slot ? new (slot) TemplateInstanceRoot() : nullptr;
    }
    void Delete() override { ObjectNode::DeleteInto(this, Pool()); }
};

constexpr int kMaterialSourceOfTemplates = 3;
constexpr int kFurnitureContainerType = 16;
constexpr int kCompositeContainerType = 17;

// A template light by its kind (0 omni, 1 circular spot, 2 rectangular spot) with its class's
// defaults; the instancing sets its luminance, colour and shape next. It takes the instance's room
// from the furniture root above it.
ObjectNode* createLightSource(int kind)
{
    const pilColorRGB<float> white{1, 1, 1};
    switch (kind) {
    case 1: return CircularSpotLightSourceNode::Create(white, 1, 1, 1);
    case 2: return RectangularSpotLightSourceNode::Create(white, 1, 1, 1, 1);
    default: return OmniLightSourceNode::Create(white, 1);
    }
}

}  // namespace

TemplateSceneNodes& TemplateSceneNodes::Shared()
{
    static TemplateSceneNodes nodes;
    return nodes;
}

ObjectNode* TemplateSceneNodes::CreateMeshNode(int meshKind)
{
    // The geometry is written by the template node's builder once the node exists.
    return MeshNode::Create(meshKind);
}

ObjectNode* TemplateSceneNodes::CreateMaterialNode(LibDataMaterialMappings* mappings, const QString& name,
                                                   MaterialConfig*, MConfig* config)
{
    return MaterialNode::CreateInstance(kMaterialSourceOfTemplates, mappings, name, config);
}

ObjectNode* TemplateSceneNodes::CreateNodeOfType(int nodeType, int kind)
{
    // The kind matters for lights and stencils alone; the other node types ignore it.
    switch (nodeType) {
    case AnchorNode::kType: return AnchorNode::Create();
    case FlapNode::kType: return FlapNode::Create();
    case DetailMapNode::kType: return DetailMapNode::Create();
    case DayLightTagNode::kType: return DayLightTagNode::Create();
    case LightSourceNode::kType: return createLightSource(kind);
    case StencilNode::kType: return StencilNode::CreateOfKind(kind);
    default:
        fw::logf("%s - %@ : %i", "TemplateSceneNodes::CreateNodeOfType", QStringLiteral("no such node type"), nodeType);
        return nullptr;
    }
}

ObjectNode* TemplateSceneNodes::CreateReflectionPlaneNode(const pilVector3D<float>& normal, float d)
{
    constexpr int furnitureMirror = 1;
    return ReflectionPlaneNode::Create(furnitureMirror, nullptr, pilPlane<float>(normal, d));
}

ObjectNode* TemplateSceneNodes::CreateRootNode(int rootNodeType)
{
    switch (rootNodeType) {
    case ObjectRootNode::kType: return TemplateInstanceRoot<ObjectRootNode>::Create();
    case RoomConnectorNode::kType: return TemplateInstanceRoot<RoomConnectorNode>::Create();
    case kFurnitureContainerType: fw::logMissing("FurnitureContainerNode::Create"); return nullptr;
    case kCompositeContainerType: fw::logMissing("CompositeContainerNode::Create"); return nullptr;
    default:
        fw::logf("%s - %@ : %i", "TemplateSceneNodes::CreateRootNode", QStringLiteral("no such root type"), rootNodeType);
        return nullptr;
    }
}

TemplateInstanceAttributes* TemplateSceneNodes::InstanceAttributes(ObjectNode* root)
{
    // A cast sideways from ObjectNode to the second base, which works because the object's dynamic
    // type is TemplateInstanceRoot. A null root, or one made elsewhere without the holder, gives
    // null.
    auto* holder = dynamic_cast<InstanceAttributesHolder*>(root);
    return holder ? &holder->instanceAttributes : nullptr;
}

void TemplateSceneNodes::SetObjectRootFlag(ObjectNode* root)
{
    // A null pointer or a node that is no ObjectRootNode passes through without effect.
    if (auto* r = dynamic_cast<ObjectRootNode*>(root))
        r->SetRootFlag(true);
}
