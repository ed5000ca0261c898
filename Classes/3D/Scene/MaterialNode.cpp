/*
 * Gives a subtree its material: drawing pushes the material on the context's stack, draws the
 * children and pops it again. The material sits in the node's instance data, which the SetMaterial
 * overloads fill, and node names are translated by source type on creation. Descriptors pair a
 * node name with a replacement material and keep its configuration retained; Render tries them
 * before the node's own material.
 */
#include "Classes/3D/Scene/MaterialNode.h"

#include "Classes/3D/Resources/LightingComputation.h"

#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Platform/Core/Log.h"

#include <typeinfo>

namespace {
IMaterialTable& materialTable() { return fw::Seam<IMaterialTable>::get(); }

// Two null strings count as equal.
bool sameName(const QString& a, const QString& b) { return (a.isNull() && b.isNull()) || a == b; }
}  // namespace

// --- MaterialDescriptor --------------------------------------------------------------------

MaterialDescriptor::MaterialDescriptor(const QString& name, MConfig* config, const QString& unique)
    : materialNodeName(name), mconfig(config), compositeElementUnique(unique)
{
    // The rule for the whole class: holder is set whenever mconfig is, and is used only behind a
    // test of mconfig.
    if (mconfig) {
        // The table is remembered so that the releases go to the same one that took the retains.
        holder = &materialTable();
        material = holder->MaterialOf(mconfig);
        // A missing material is only logged. The configuration is still retained below, which
        // keeps the destructor's releases balanced.
        if (!material)
            fw::logf("%s - %@ == NULL", "SmartPointer", QString("fpPointer"));
        holder->Retain(mconfig);
        holder->RetainIn3DUse(mconfig);
    }
}

MaterialDescriptor::MaterialDescriptor(const QString& name, const SmartPointer<Material>& m, const QString& unique)
    : materialNodeName(name), material(m), compositeElementUnique(unique)
{
}

MaterialDescriptor::MaterialDescriptor(const QString& name, const QString& unique)
    : materialNodeName(name), compositeElementUnique(unique)
{
}

MaterialDescriptor::MaterialDescriptor(const MaterialDescriptor& o)
    : materialNodeName(o.materialNodeName), material(o.material), mconfig(o.mconfig),
      compositeElementUnique(o.compositeElementUnique), holder(o.holder)
{
    // Each copy takes its own two counts, since each destructor gives two back.
    if (mconfig) {
        holder->RetainIn3DUse(mconfig);
        holder->Retain(mconfig);
    }
}

MaterialDescriptor& MaterialDescriptor::operator=(const MaterialDescriptor& o)
{
    if (this == &o)
        return *this;
    materialNodeName = o.materialNodeName;
    material = o.material;
    // The new configuration is taken before the old one is let go of: they may be the same.
    if (o.mconfig) {
        o.holder->RetainIn3DUse(o.mconfig);
        o.holder->Retain(o.mconfig);
    }
    // The old configuration must be released through the old holder, so both members are
    // overwritten only afterwards.
    if (mconfig) {
        holder->ReleaseIn3DUse(mconfig);
        holder->Release(mconfig);
    }
    mconfig = o.mconfig;
    holder = o.holder;
    compositeElementUnique = o.compositeElementUnique;
    return *this;
}

MaterialDescriptor::~MaterialDescriptor()
{
    if (mconfig) {
        holder->ReleaseIn3DUse(mconfig);
        holder->Release(mconfig);
    }
}

bool MaterialDescriptor::Matches(const QString& name, const RenderContext& context) const
{
    // Name and element must both agree. A descriptor with a null element therefore does not match
    // a context that has a non-empty one.
    return sameName(materialNodeName, name) && sameName(compositeElementUnique, context.compositeElementUnique);
}

QString MaterialDescriptor::Describe() const
{
    const QString display = mconfig ? holder->DisplayName(mconfig) : QString();
    return QStringLiteral("\rmaterialNodeName='%1'\r[this->mconfig displayName]='%2'\rcompositeElementUnique='%3'\r")
        .arg(materialNodeName, display, compositeElementUnique);
}

// --- translators ---------------------------------------------------------------------------

QString MaterialNode::MNNAccessor3DS::Translate(const QString& name, LibDataMaterialMappings* mappings) const
{
    // Without mappings, or with a name they do not contain, the name is logged and comes back
    // untranslated.
    if (mappings && materialTable().MappingsContain(mappings, name))
        return materialTable().TranslateName(mappings, name);
    fw::logf("%s - %@ : %@", "Translate", QString("couldn't translate"), name);
    return name;
}

// The translators are function statics, so the returned reference stays valid after the call. An
// unknown source type is logged and leaves names as they are.
const MaterialNode::MNNAccessor& MaterialNode::FindInstance(int sourceType)
{
    static const MNNAccessorIdent identity;
    static const MNNAccessor3DS threeDS;
    switch (sourceType) {
    case MaterialNodeResource::Collada:
    case MaterialNodeResource::DVT:
    case MaterialNodeResource::WNC:
        return identity;
    case MaterialNodeResource::ThreeDS:
        return threeDS;
    default:
        fw::logf("%s - unhandled case : %i", "FindInstance", sourceType);
        fw::logf("%s - %@ : %i", "FindInstance", QString("unknown type"), sourceType);
        return identity;
    }
}

// --- construction ----------------------------------------------------------------------------

MemoryPool<MaterialNode>& MaterialNode::Pool()
{
    // The pool is never freed, so nodes deleted during static destruction still find it.
    static auto* pool = new MemoryPool<MaterialNode>;
    return *pool;
}

MaterialNode* MaterialNode::CreateInstance(int)
{
    // The node is built inside a pool slot, so it has to be disposed of through Delete, not a
    // plain delete expression. A null slot yields a null node.
    void* slot = Pool().Alloc();
    return slot ? new (slot) MaterialNode() : nullptr;
}

MaterialNode* MaterialNode::CreateInstance(int sourceType, LibDataMaterialMappings* mappings, MaterialNodeResource* r)
{
    void* slot = Pool().Alloc();
    if (!slot)
        return nullptr;
    auto* node = new (slot) MaterialNode(r);
    // Without a resource the node is still returned, but with neither name nor material set here.
    if (r) {
        node->name = FindInstance(sourceType).Translate(r->GetMaterialName(), mappings);
        node->SetMaterial(r->GetMaterial());
    }
    return node;
}

MaterialNode* MaterialNode::CreateInstance(int sourceType, LibDataMaterialMappings* mappings, const QString& n,
                                           MConfig* config)
{
    void* slot = Pool().Alloc();
    if (!slot)
        return nullptr;
    auto* node = new (slot) MaterialNode();
    node->name = FindInstance(sourceType).Translate(n, mappings);
    // A template makes its material nodes empty and fills them when it instances them.
    if (config)
        node->SetMaterial(config);
    return node;
}

void MaterialNode::Delete() { DeleteInto(this, Pool()); }

MaterialNodeResourceInstanceData* MaterialNode::materialData() const
{
    // Null means either no instance data or data of another class; callers treat both as having no
    // material.
    return dynamic_cast<MaterialNodeResourceInstanceData*>(GetInstanceData());
}

void MaterialNode::SetMaterial(const SmartPointer<Material>& m)
{
    MeshNode::BumpSeeThroughGeneration();
    // Existing data is updated in place; new data is made only when there is none of the right
    // class.
    if (MaterialNodeResourceInstanceData* data = materialData())
        data->AssignMaterial(m);
    else
        SetInstanceData(new MaterialNodeResourceInstanceData(m));
}

void MaterialNode::SetMaterial(MConfig* config)
{
    MeshNode::BumpSeeThroughGeneration();
    // Existing data is handed even a null configuration. Without data, null is logged and no
    // instance data is created.
    if (MaterialNodeResourceInstanceData* data = materialData()) {
        data->SetMaterial(config);
        return;
    }
    if (!config) {
        fw::logf("%s - %@ == NULL", "SetMaterial", QString("fpConfig"));
        return;
    }
    SetInstanceData(new MaterialNodeResourceInstanceData(config));
}

SmartPointer<Material> MaterialNode::GetMaterial() const
{
    MaterialNodeResourceInstanceData* data = materialData();
    return data ? data->GetMaterial() : SmartPointer<Material>();
}

QString MaterialNode::GetResourceMaterialName() const
{
    MaterialNodeResourceInstanceData* data = materialData();
    auto* r = data ? dynamic_cast<MaterialNodeResource*>(data->GetResource()) : nullptr;
    return r ? r->GetMaterialName() : QString();
}

// --- properties ------------------------------------------------------------------------------

bool MaterialNode::SetProperty(const QString& key, float value)
{
    // The value is kept only if the node has material data; otherwise it is dropped silently. The
    // answer is false in both cases.
    if (key == "forcedOpacity") {
        if (materialData()) {
            forcedOpacity = value;
            MeshNode::BumpSeeThroughGeneration();
        }
        return false;
    }
    return ObjectNode::SetProperty(key, value);
}

bool MaterialNode::SetProperty(const QString& key, int value)
{
    // Goes through the float overload so that an integer 1 gets the same material check and
    // generation bump as 1.0.
    if (key == "forcedOpacity")
        return SetProperty(key, float(value));
    return ObjectNode::SetProperty(key, value);
}

bool MaterialNode::SetProperty(const QString& key, const QString& value)
{
    if (key == "name") {
        name = value;
        return false;
    }
    return ObjectNode::SetProperty(key, value);
}

QString MaterialNode::GetProperty(const QString& key) const
{
    if (key == "name")
        return name;
    return ObjectNode::GetProperty(key);
}

void MaterialNode::GetMaterialNodesByName(const QString& n, pilMutableArray<ObjectNode*>& into)
{
    // A match does not end the search: the base call follows either way.
    if (sameName(name, n))
        into.Add(this);
    ObjectNode::GetMaterialNodesByName(n, into);
}

// The cast from a raw pointer is unchecked, so argument must really point to an MConfig. A null
// argument changes nothing on this node, and the base call follows whether or not the name
// matched.
void MaterialNode::SetMaterial_Recursive(const QString& n, void* argument, MaterialConfig* config)
{
    // The configuration travels as the call's argument.
    if (sameName(name, n) && argument)
        SetMaterial(static_cast<MConfig*>(argument));
    ObjectNode::SetMaterial_Recursive(n, argument, config);
}

void MaterialNode::LogModelStructureTree(int depth)
{
    if (depth == 0)
        fw::log(" ");
    const SmartPointer<Material> m = GetMaterial();
    const QString ref = m ? m->GetConfigRef() : QString("''");
    // Three spaces per level: a node at depth 2 is indented by 6.
    fw::logf("%s - %@", "LogModelStructureTree",
             QString(depth * 3, QLatin1Char(' ')) + QStringLiteral("%1 ref=%2").arg(GetTypeString(GetType()), ref));
    for (ObjectNode* c = GetSubNodes().GetFirst(); c; c = c->GetNext())
        c->LogModelStructureTree(depth + 1);
}

// --- drawing -------------------------------------------------------------------------------

bool MaterialNode::MayDrawMerged() const { return typeid(*this) == typeid(MaterialNode); }

void MaterialNode::Render(RenderContext& context)
{
    // A node listed as merged elsewhere is left out together with its whole subtree, since the
    // base Render is not reached.
    if (context.mergedElsewhere && context.mergedElsewhere->count(this))
        return;
    // The first matching descriptor wins and replaces the node's own material, including any
    // forced opacity.
    if (context.highlightInfos && !context.skipMaterialNodes) {
        for (const MaterialDescriptor& d : *context.highlightInfos) {
            if (!d.Matches(name, context))
                continue;
            const float* colour = context.highlightColor;
            // The highlight colour is switched off while the replacement material draws the
            // subtree, then put back for the nodes drawn after it.
            context.highlightColor = nullptr;
            context.PushMaterial(d.material);
            ObjectNode::Render(context);
            context.ValidateMaterialStack();
            context.PopMaterial();
            context.highlightColor = colour;
            return;
        }
    }
    const SmartPointer<Material> m = GetMaterial();
    // The children are still drawn, with whatever material is already on the stack.
    if (!m || context.skipMaterialNodes) {
        ObjectNode::Render(context);
        return;
    }
    // A forced opacity of 0.4 is pushed as 0.4 when context.isSceneNodeOwner is set and as 1.0
    // otherwise. Without one, the push carries no opacity argument.
    if (forcedOpacity)
        context.PushMaterial(m, context.isSceneNodeOwner ? *forcedOpacity : 1.0f);
    else
        context.PushMaterial(m);
    ObjectNode::Render(context);
    // Validated before the pop, while this node's own entry is still due to be on the stack. Each
    // push needs its pop on the same path, or later siblings would draw with this material.
    context.ValidateMaterialStack();
    context.PopMaterial();
}

UpdateLightingWork* MaterialNode::CreateUpdateLightingWork(UpdateLightingWork* parentWork, ObjectNode* child,
                                                           ObjectNode* objectRoot, int room,
                                                           LightingUpdateContext* context)
{
    UpdateLightingWork* work = ObjectNode::CreateUpdateLightingWork(parentWork, child, objectRoot, room, context);
    // The base builds the work item and this node only records itself on it, so the base must
    // return a non-null item.
    work->materialNode = this;
    return work;
}
