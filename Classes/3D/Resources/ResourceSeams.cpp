#include "Classes/3D/Resources/ResourceSeams.h"

#include "Classes/3D/Resources/Material.h"
#include "Platform/Core/RunLoop.h"

namespace {

// Creation answers null and the setters drop their arguments, so a resource building its tree must
// cope with having no node to fill, and render flags set here read back as 0.
class AbsentSceneNodeKinds : public ISceneNodeKinds {
public:
    ObjectNode* CreateMeshNode(int, MeshNodeResource*, uint32_t) override
    {
        fw::logMissing("MeshNodeResource::UpdateSceneObject_Internal");
        return nullptr;
    }
    uint32_t GetMeshRenderFlags(ObjectNode*) override
    {
        fw::logMissing("MeshNode::GetRenderFlags");
        return 0;
    }
    void SetMeshRenderFlags(ObjectNode*, uint32_t) override { fw::logMissing("MeshNode::SetRenderFlags"); }
    ObjectNode* CreateMaterialNode(int, LibDataMaterialMappings*, MaterialNodeResource*) override
    {
        fw::logMissing("MaterialNode::CreateInstance");
        return nullptr;
    }
    void SetMaterialNodeMaterial(ObjectNode*, const SmartPointer<Material>&) override
    {
        fw::logMissing("MaterialNode::SetMaterial");
    }
    QString GetMaterialNodeName(ObjectNode*) override
    {
        fw::logMissing("MaterialNode::GetMaterialNodeName");
        return {};
    }
    ObjectNode* CreateObjectRootNode(ObjectRootResource*) override
    {
        fw::logMissing("ObjectNodeWriteContext::CreateObjectRootNode");
        return nullptr;
    }
    void SetObjectRootResource(ObjectNode*, ModelResource*) override
    {
        fw::logMissing("ObjectRootNode::SetResource");
    }
};

// False means no hit. The hit record and the query are left untouched, so a caller must test the
// result before reading them.
class AbsentMeshRayTests : public IMeshRayTests {
public:
    bool TraceInverseRay(TriangleOctree&, const Ray&, int, RayQuery*, StencilTriangleSource*, float) override
    {
        fw::logMissing("MeshNodeResource::TraceInverseRay");
        return false;
    }
    bool TraceClosest(TriangleOctree&, const Ray&, int, RayHitRecord&, StencilTriangleSource*, float) override
    {
        fw::logMissing("MeshNodeResource::TraceClosest");
        return false;
    }
    bool TraceSecondaryRay(TriangleOctree&, const Vertex3f&, const Vertex3f&, int, StencilTriangleSource*, float) override
    {
        fw::logMissing("MeshNodeResource::TraceSecondaryRay");
        return false;
    }
};

class AbsentMaterialTable : public IMaterialTable {
public:
    void Retain(MConfig*) override {}
    void Release(MConfig*) override {}
    QString ConfigID(MConfig*) override { return missing("MConfig::configID"); }
    QString Ref(MConfig*) override { return missing("MConfig::ref"); }
    QString DisplayName(MConfig*) override { return missing("MConfig::displayName"); }
    void RetainIn3DUse(MConfig*) override { fw::logMissing("MConfig::retainIn3DUse"); }
    void ReleaseIn3DUse(MConfig*) override { fw::logMissing("MConfig::releaseIn3DUse"); }
    SmartPointer<Material> MaterialOf(MConfig*) override
    {
        fw::logMissing("MConfig::material");
        return {};
    }
    MaterialConfig* MaterialConfigOf(DocumentHandle*) override
    {
        fw::logMissing("IMaterialTable::MaterialConfigOf");
        return nullptr;
    }
    MConfig* ConfigForID(MaterialConfig*, const QString&) override
    {
        fw::logMissing("MaterialConfig::configForID");
        return nullptr;
    }
    MConfig* ConfigForRef(MaterialConfig*, const QString&) override
    {
        fw::logMissing("MaterialConfig::configForRef");
        return nullptr;
    }
    void FlushColladaTemporaryConfigs(MaterialConfig*, const std::map<QString, MConfig*>&) override
    {
        fw::logMissing("MaterialConfig::flushColladaTemporaryConfigs");
    }
    bool HasMaterialCache(DocumentHandle*) override
    {
        fw::logMissing("IMaterialTable::HasMaterialCache");
        return false;
    }
    // The interface allows 0 or 1281 for a texture that cannot be made, so a caller testing only
    // for 0 would take this answer for a real texture.
    unsigned int TextureIdForIncompletePath(DocumentHandle*, const QString&, bool) override { return 1281; }
    QString MConfigIDMapping(LibDataMaterialMappings*, const QString&) override
    {
        return missing("LibDataMaterialMappings::GetMConfigIDMapping_");
    }
    bool MappingsContain(LibDataMaterialMappings*, const QString&) override
    {
        fw::logMissing("LibDataMaterialMappings::Contains");
        return false;
    }
    // The name comes back unchanged rather than empty, so a lookup can go on with the untranslated
    // name: "Oak" stays "Oak".
    QString TranslateName(LibDataMaterialMappings*, const QString& name) override
    {
        fw::logMissing("LibDataMaterialMappings::Translate");
        return name;
    }
    int RefForTranslatedName(LibDataMaterialMappings*, const QString&) override
    {
        fw::logMissing("LibDataMaterialMappings::GetRefForTranslatedMNN");
        return -9999;
    }
    // Agrees with the empty answer of MConfigIDMapping, so a caller that asks this first has no
    // reason to go on to that lookup.
    bool HasMConfigIDMappings(LibDataMaterialMappings*) override { return false; }

private:
    // Logs the operation and gives a null QString, whose isEmpty() is true: the "none" answer that
    // ConfigID and MConfigIDMapping define.
    static QString missing(const char* op)
    {
        fw::logMissing(op);
        return {};
    }
};

// Collada and 3DS reading end here, but the template calls are passed on to ITemplateFiles. A
// program that installs only a template reader can therefore still load DVT files through this
// class.
class AbsentModelReaders : public IModelReaders {
public:
    ObjectRootResource* ReadCollada(const QString&, const UpdateSceneObjectParams*, std::map<QString, MConfig*>&,
                                    bool& noDocument) override
    {
        fw::logMissing("ModelResource_Collada::Load");
        // Tells the caller that the null means there was nothing to read, as opposed to a failed
        // walk, which is reported by an exception. The map of temporary configurations stays as it
        // was passed in.
        noDocument = true;
        return nullptr;
    }
    ObjectRootResource* Import3DS(const QString&, DocumentHandle*, uint32_t*) override
    {
        fw::logMissing("ModelResource_3DS::Load");
        return nullptr;
    }
    // The seam is asked on each call, so a template reader installed later is picked up. A root
    // obtained here goes back through DeleteTemplateRoot, which reaches the same interface.
    TemplateObjectRootNode* ReadDVT(const QString& path) override { return fw::Seam<ITemplateFiles>::get().ReadDVT(path); }
    void DeleteTemplateRoot(TemplateObjectRootNode* root) override
    {
        fw::Seam<ITemplateFiles>::get().DeleteTemplateRoot(root);
    }
    ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode* root, const UpdateSceneObjectParams* params) override
    {
        return fw::Seam<ITemplateFiles>::get().TemplateRootSceneObject(root, params);
    }
};

class AbsentDocumentModelPaths : public IDocumentModelPaths {
public:
    QString CompletePath(const FilePath& path, DocumentHandle* document) override
    {
        // Without a document the answer below is the expected one, so only a call that passes a
        // document is logged.
        if (document)
            fw::logMissing("IDocumentModelPaths::CompletePath");
        // Null is passed even when a document was given, so the document's package bases play no
        // part in the result.
        return path.GetCompletePath(nullptr);
    }
};

class AbsentTemplateFiles : public ITemplateFiles {
public:
    TemplateObjectRootNode* ReadDVT(const QString&) override
    {
        fw::logMissing("ModelResource_DVT::Load");
        return nullptr;
    }
    void DeleteTemplateRoot(TemplateObjectRootNode*) override { fw::logMissing("TemplateObjectNode::Delete"); }
    ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode*, const UpdateSceneObjectParams*) override
    {
        return nullptr;
    }
};

}  // namespace

// The static is built on the first call, which C++ makes thread-safe, and it lasts until the
// process exits, so callers may keep the reference. The other absent() functions work the same
// way.
ITemplateFiles& ITemplateFiles::absent()
{
    static AbsentTemplateFiles a;
    return a;
}

ISceneNodeKinds& ISceneNodeKinds::absent()
{
    static AbsentSceneNodeKinds a;
    return a;
}
IMeshRayTests& IMeshRayTests::absent()
{
    static AbsentMeshRayTests a;
    return a;
}
// The provider is looked up once and remembered, even for a null configuration, which takes no
// holds.
MConfigIn3DUse::MConfigIn3DUse(MConfig* c) : config(c), holder(&fw::Seam<IMaterialTable>::get())
{
    if (config) {
        holder->Retain(config);
        holder->RetainIn3DUse(config);
    }
}

MConfigIn3DUse::~MConfigIn3DUse()
{
    if (config) {
        // The 3D use ends first, while the plain hold still keeps the configuration alive. In the
        // other order Release could drop the last hold and leave ReleaseIn3DUse with a dead
        // pointer.
        holder->ReleaseIn3DUse(config);
        holder->Release(config);
    }
}

// Uses up one 3D use that the caller has already taken. A plain hold the caller may have is left
// alone.
void ReleaseIn3DUseOnMainThread(IMaterialTable& holder, MConfig* config)
{
    if (!config)
        return;
    if (fw::RunLoop::isMainThread()) {
        holder.ReleaseIn3DUse(config);
        return;
    }
    // Keeps the configuration alive until the queued call runs, since the caller may drop its own
    // hold as soon as this returns. With one plain hold: 2 here, 1 after the caller lets go, 0
    // after the lambda's Release.
    holder.Retain(config);
    // The lambda copies this pointer, not the provider, so the provider must still exist when the
    // main run loop gets to the call.
    IMaterialTable* h = &holder;
    fw::RunLoop::main().performOnMainThread(
        [h, config] {
            h->ReleaseIn3DUse(config);
            h->Release(config);
        },
        false);
}

MaterialConfigRef::MaterialConfigRef(MaterialConfig* t) : MaterialConfigRef(t, &fw::Seam<IMaterialTable>::get()) {}

// The copy constructor also comes here with the source's holder, so a copy is counted by the
// provider that counted the original. A null table takes no hold.
MaterialConfigRef::MaterialConfigRef(MaterialConfig* t, IMaterialTable* h) : table(t), holder(h)
{
    if (table)
        holder->RetainTable(table);
}

MaterialConfigRef::~MaterialConfigRef()
{
    // The test covers moved-from and default-constructed objects. Both have a null table, and the
    // default one has a null holder as well.
    if (table)
        holder->ReleaseTable(table);
}

// The constructor runs on the calling thread, and only the deletion is moved: if the last owner
// lets go elsewhere, the deleter posts it to the main run loop, where the destructor ends both
// holds. A null configuration still gives a non-null shared pointer, whose get() answers null.
std::shared_ptr<MConfigIn3DUse> MConfigIn3DUse::Shared(MConfig* config)
{
    return std::shared_ptr<MConfigIn3DUse>(new MConfigIn3DUse(config), [](MConfigIn3DUse* held) {
        if (fw::RunLoop::isMainThread())
            delete held;
        else
            fw::RunLoop::main().performOnMainThread([held] { delete held; }, false);
    });
}

IMaterialTable& IMaterialTable::absent()
{
    static AbsentMaterialTable a;
    return a;
}
IModelReaders& IModelReaders::absent()
{
    static AbsentModelReaders a;
    return a;
}
IDocumentModelPaths& IDocumentModelPaths::absent()
{
    static AbsentDocumentModelPaths a;
    return a;
}

FW_SEAM_NAME(ISceneNodeKinds);
FW_SEAM_NAME(IMeshRayTests);
FW_SEAM_NAME(IMaterialTable);
FW_SEAM_NAME(IModelReaders);
FW_SEAM_NAME(IDocumentModelPaths);
FW_SEAM_NAME(ITemplateFiles);
