/*
 * Builds the scene node for a named model material and decides which document configuration it
 * wears. The source type selects a shared accessor in the constructor; UpdateSceneObject_Internal
 * then creates the node, lets the accessor turn mappings, names or ids into an MConfig, and passes
 * that to the node's instance data. The instance data counts the configuration as in 3D use for as
 * long as it wears it. Changes of material therefore retain the new configuration before releasing
 * the old one.
 */
#include "Classes/3D/Resources/MaterialNodeResource.h"

#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/3D/Scene/DebugAids.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Platform/Core/Log.h"

#include <mutex>

namespace {

// Looks the provider up at each call, so nothing here keeps a pointer to a table that has since
// been replaced.
IMaterialTable& table() { return fw::Seam<IMaterialTable>::get(); }

// Last resort of the Collada lookup: the configuration the resource's own material already holds,
// or null with a log entry.
MConfig* configOfResourceMaterial(MaterialNodeResource* resource, ObjectNode*, const char* typeName)
{
    if (MConfig* c = resource->GetMaterial() ? resource->GetMaterial()->GetConfig() : nullptr)
        return c;
    fw::logf("%s - %@ : %@, %@", "FindConfig", "configID == NULL", resource->GetMaterialName(),
             QString::fromLatin1(typeName));
    return nullptr;
}

}  // namespace

class MaterialNodeResource::MConfigAccessorCollada : public MConfigAccessor {
public:
    const char* TypeName() const override { return "MaterialNodeResource::MConfigAccessorCollada"; }
    MConfig* FindConfig(LibDataMaterialMappings* mappings, MaterialNodeResource* resource, ObjectNode* node,
                        const UpdateSceneObjectParams* params) override
    {
        if (!resource->GetMaterial())
            return nullptr;
        MaterialConfig* materials = params ? params->materialConfig : nullptr;
        const QString name = fw::Seam<ISceneNodeKinds>::get().GetMaterialNodeName(node);
        // Mode 0 maps the node's name to a configuration id. If the id is empty or the document
        // has no such configuration, control falls through to the resource's own material.
        if (mappings && params && params->mode == 0) {
            const QString id = table().MConfigIDMapping(mappings, name);
            if (!id.isEmpty())
                if (MConfig* c = table().ConfigForID(materials, id))
                    return c;
        } else if (mappings && params && params->mode == 1) {
            // Mode 1 is final once the name is mapped: the result of ConfigForRef is returned even
            // when it is null. An unmapped name still reaches the fallback below.
            if (table().MappingsContain(mappings, name)) {
                const int ref = table().RefForTranslatedName(mappings, table().TranslateName(mappings, name));
                return table().ConfigForRef(materials, QString::number(ref));
            }
        }
        return configOfResourceMaterial(resource, node, TypeName());
    }
};

// Unlike the Collada accessor this one searches by the resource's material name, not the node's,
// and has no fallback: without a document configuration set, mappings or a mapped name the result
// is null and logged.
class MaterialNodeResource::MConfigAccessor3DS : public MConfigAccessor {
public:
    const char* TypeName() const override { return "MaterialNodeResource::MConfigAccessor3DS"; }
    MConfig* FindConfig(LibDataMaterialMappings* mappings, MaterialNodeResource* resource, ObjectNode*,
                        const UpdateSceneObjectParams* params) override
    {
        MaterialConfig* materials = params ? params->materialConfig : nullptr;
        if (!materials) {
            fw::logf("%s - %@", "FindConfig", "UNIMPLEMENTED : config = [materialConfig registerMaterial:this->material]");
            return nullptr;
        }
        const QString name = resource->GetMaterialName();
        if (!mappings) {
            fw::logf("%s - %@ == NULL", "FindConfig", "libDataMaterialMappings");
            return nullptr;
        }
        if (!table().MappingsContain(mappings, name)) {
            fw::logf("%s - %@ : %@", "FindConfig", "material node not contained", name);
            return nullptr;
        }
        const QString translated = table().TranslateName(mappings, name);
        const int ref = table().RefForTranslatedName(mappings, translated);
        // An id mapping, looked up by the translated name, takes precedence over the numeric
        // reference. Once a non-empty id exists its result stands, null included; the reference is
        // used when there are no id mappings or the id is empty.
        if (table().HasMConfigIDMappings(mappings)) {
            const QString id = table().MConfigIDMapping(mappings, translated);
            if (!id.isEmpty())
                return table().ConfigForID(materials, id);
        }
        return table().ConfigForRef(materials, QString::number(ref));
    }
};

// Needs no mappings: the material read from the source carries a configuration whose id is looked
// up again among the document's own configurations.
class MaterialNodeResource::MConfigAccessorDVT : public MConfigAccessor {
public:
    const char* TypeName() const override { return "MaterialNodeResource::MConfigAccessorDVT"; }
    MConfig* FindConfig(LibDataMaterialMappings*, MaterialNodeResource* resource, ObjectNode*,
                        const UpdateSceneObjectParams* params) override
    {
        const QString id = resource->GetMaterial() ? resource->GetMaterial()->GetConfigID() : QString();
        if (!id.isEmpty())
            return table().ConfigForID(params ? params->materialConfig : nullptr, id);
        // TypeName is virtual, so the WNC accessor, which inherits this search unchanged, logs
        // under its own name.
        fw::logf("%s - %@ : %@, %@", "FindConfig", "configID == NULL", resource->GetMaterialName(),
                 QString::fromLatin1(TypeName()));
        return nullptr;
    }
};

class MaterialNodeResource::MConfigAccessorWNC : public MConfigAccessorDVT {
public:
    const char* TypeName() const override { return "MaterialNodeResource::MConfigAccessorWNC"; }
};

// The first call makes all four accessors, whichever type it asks for, and they are not deleted.
// Resources of one type share an instance, so an accessor must keep no state about a particular
// resource.
MaterialNodeResource::MConfigAccessor* MaterialNodeResource::MConfigAccessor::FindInstance(int type)
{
    static MConfigAccessorCollada* collada = new MConfigAccessorCollada;
    static MConfigAccessor3DS* threeDS = new MConfigAccessor3DS;
    static MConfigAccessorDVT* dvt = new MConfigAccessorDVT;
    static MConfigAccessorWNC* wnc = new MConfigAccessorWNC;
    switch (type) {
    case Collada:
        return collada;
    case ThreeDS:
        return threeDS;
    case DVT:
        return dvt;
    case WNC:
        return wnc;
    default:
        fw::logf("%s - %@ : %i", "FindInstance", "unknown type", type);
        return nullptr;
    }
}

MaterialNodeResource::MaterialNodeResource(int type, const QString& name, const SmartPointer<Material>* m)
    : materialName(name), sourceType(type), accessor(MConfigAccessor::FindInstance(type))
{
    // A null pointer and a pointer to an empty SmartPointer are both logged and leave material
    // empty; the resource stays usable, and later code checks for that.
    if (!m)
        fw::logf("%s - %@ == NULL", "SmartPointer", "fpPointer");
    else if (!*m)
        fw::log("moep");
    else
        material = *m;
}

ObjectNodeResourceInstanceData* MaterialNodeResource::CreateInstanceData(ObjectNode*)
{
    return new MaterialNodeResourceInstanceData(this);
}

void MaterialNodeResource::CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>& collector)
{
    // Adds itself before the base class runs, so it precedes whatever that call appends.
    collector.Add(this);
    ObjectNodeResource::CollectMaterialNodes(collector);
}

ObjectNode* MaterialNodeResource::UpdateSceneObject_Internal(const UpdateSceneObjectParams* params)
{
    ISceneNodeKinds& kinds = fw::Seam<ISceneNodeKinds>::get();
    ObjectNode* node = kinds.CreateMaterialNode(sourceType, params ? params->materialMappings : nullptr, this);
    if (!node)
        return nullptr;
    // With temporary configurations the material from the file goes straight onto the node, and no
    // accessor is asked.
    if (params && params->createTemporaryConfigs) {
        kinds.SetMaterialNodeMaterial(node, material);
        return node;
    }
    // The accessor is null for an unknown source type; that ends in the same branch as a failed
    // search, where the node is still returned, just without a configuration set.
    MConfig* config = accessor ? accessor->FindConfig(params ? params->materialMappings : nullptr, this, node, params)
                               : nullptr;
    if (!config) {
        fw::logf("%s.%s - %@ : %i", accessor ? accessor->TypeName() : "MConfigAccessor", "UpdateSceneObject_Internal",
                 "no config found", sourceType);
        return node;
    }
    if (ObjectNodeResourceInstanceData* data = node->GetInstanceData()) {
        // The dynamic_cast guards against a node carrying another kind of instance data; such a
        // node keeps what it has.
        auto* m = dynamic_cast<MaterialNodeResourceInstanceData*>(data);
        if (!m) {
            DebugBreak();
            fw::logf("%s - %@", "GetInstanceData", "INVALID TYPE CAST");
        } else {
            m->SetMaterial(config);
        }
    }
    return node;
}

// ---- instance data

void MaterialNodeResourceInstanceData::retainIn3DUse(const SmartPointer<Material>& m)
{
    if (m && m->GetConfig())
        table().RetainIn3DUse(m->GetConfig());
}

void MaterialNodeResourceInstanceData::releaseIn3DUseOnMainThread(const SmartPointer<Material>& m)
{
    // At once on the main thread: a node deleted there must not leave its configuration in use,
    // held by its own scene material, until the run loop turns (or for ever, when the release ran
    // later through another table).
    ReleaseIn3DUseOnMainThread(table(), m ? m->GetConfig() : nullptr);
}

MaterialNodeResourceInstanceData::MaterialNodeResourceInstanceData(MaterialNodeResource* r)
    : ObjectNodeResourceInstanceData(r), material(r ? r->GetMaterial() : SmartPointer<Material>())
{
    retainIn3DUse(material);
}

MaterialNodeResourceInstanceData::MaterialNodeResourceInstanceData(const SmartPointer<Material>& m) : material(m)
{
    retainIn3DUse(material);
}

// Retains the configuration itself, while the destructor releases the one its material reports.
// The counts balance as long as MaterialOf(config) returns a material that holds this same config.
MaterialNodeResourceInstanceData::MaterialNodeResourceInstanceData(MConfig* config)
    : material(config ? table().MaterialOf(config) : SmartPointer<Material>())
{
    if (config)
        table().RetainIn3DUse(config);
}

MaterialNodeResourceInstanceData::~MaterialNodeResourceInstanceData()
{
    // The use is given back while the material is still held, because the configuration is reached
    // through it; after Release the pointer would be empty.
    releaseIn3DUseOnMainThread(GetMaterial());
    material.Release();
}

// An empty own material falls back to the resource's, so callers see what the node would wear by
// default.
SmartPointer<Material> MaterialNodeResourceInstanceData::GetMaterial() const
{
    if (!material && GetResource())
        return static_cast<MaterialNodeResource*>(GetResource())->GetMaterial();
    return material;
}

void MaterialNodeResourceInstanceData::SetMaterial(MConfig* config)
{
    if (!config) {
        fw::logf("%s - %@ == NULL", "SetMaterial", "fpConfig");
        return;
    }
    // The local pointer keeps the old material alive until its use is released. Retaining first
    // matters when old and new configuration are the same: a use count of 1 goes to 2 and back,
    // not through 0.
    const SmartPointer<Material> before = GetMaterial();
    table().RetainIn3DUse(config);
    material = table().MaterialOf(config);
    releaseIn3DUseOnMainThread(before);
}

void MaterialNodeResourceInstanceData::AssignMaterial(const SmartPointer<Material>& m)
{
    // Retained before the release for the same reason as in SetMaterial. Here the old use is taken
    // from the own material alone, without the resource fallback.
    retainIn3DUse(m);
    if (material && material->GetConfig())
        table().ReleaseIn3DUse(material->GetConfig());
    material = m;
}
