#pragma once
// The parts of the system the 3D resources call but may not include: scene node kinds (mesh,
// material and object root nodes), the triangle ray visitors, the material table (provided by the
// materials) and the model readers. Each is reached with fw::Seam<I>::get(); the defaults log once
// and answer nothing.

#include "Classes/3D/Resources/MeshMath.h"
#include "Classes/Base/FilePath.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QString>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class ObjectNode;
class ObjectNodeResource;
class ObjectRootResource;
class MeshNodeResource;
class MaterialNodeResource;
class ModelResource;
class DocumentHandle;
class MConfig;
class MaterialConfig;
class LibDataMaterialMappings;
class TriangleOctree;
class StencilTriangleSource;
class TemplateObjectRootNode;
class Material;
struct Ray;
struct RayQuery;
struct RayHitRecord;
struct UpdateSceneObjectParams;
template <class T>
class SmartPointer;

// The node kinds of the scene graph that the resources make and fill.
class ISceneNodeKinds {
public:
    virtual ~ISceneNodeKinds() = default;
    // A mesh node (its flags get 32) whose instance data the resource makes.
    virtual ObjectNode* CreateMeshNode(int meshKind, MeshNodeResource* resource, uint32_t renderFlags) = 0;
    virtual uint32_t GetMeshRenderFlags(ObjectNode* meshNode) = 0;
    virtual void SetMeshRenderFlags(ObjectNode* meshNode, uint32_t flags) = 0;
    virtual ObjectNode* CreateMaterialNode(int sourceType, LibDataMaterialMappings* mappings,
                                           MaterialNodeResource* resource) = 0;
    virtual void SetMaterialNodeMaterial(ObjectNode* materialNode, const SmartPointer<Material>& material) = 0;
    virtual QString GetMaterialNodeName(ObjectNode* materialNode) = 0;
    // An object root node bound to the root resource.
    virtual ObjectNode* CreateObjectRootNode(ObjectRootResource* resource) = 0;
    // The root node holds the model (one retain) instead of the root resource.
    virtual void SetObjectRootResource(ObjectNode* rootNode, ModelResource* model) = 0;
    static ISceneNodeKinds& absent();
};

// The triangle visitors that walk a mesh's triangle octree along a ray.
class IMeshRayTests {
public:
    virtual ~IMeshRayTests() = default;
    // The stencil triangles, when given, let rays through the openings in mode 0.
    virtual bool TraceInverseRay(TriangleOctree& octree, const Ray& ray, int mode, RayQuery* query,
                                 StencilTriangleSource* stencils, float maxDistance) = 0;
    virtual bool TraceClosest(TriangleOctree& octree, const Ray& ray, int mode, RayHitRecord& hit,
                              StencilTriangleSource* stencils, float maxDistance) = 0;
    virtual bool TraceSecondaryRay(TriangleOctree& octree, const Vertex3f& from, const Vertex3f& to, int mode,
                                   StencilTriangleSource* stencils, float limit) = 0;
    static IMeshRayTests& absent();
};

// Material configurations, the document's material table and its texture cache.
class IMaterialTable {
public:
    virtual ~IMaterialTable() = default;
    virtual void Retain(MConfig* config) = 0;
    virtual void Release(MConfig* config) = 0;
    virtual QString ConfigID(MConfig* config) = 0;  // empty: none
    virtual QString Ref(MConfig* config) = 0;
    virtual QString DisplayName(MConfig* config) = 0;
    virtual void RetainIn3DUse(MConfig* config) = 0;
    virtual void ReleaseIn3DUse(MConfig* config) = 0;
    // The configuration's material; holds none without one.
    virtual SmartPointer<Material> MaterialOf(MConfig* config) = 0;
    virtual MaterialConfig* MaterialConfigOf(DocumentHandle* document) = 0;
    virtual MConfig* ConfigForID(MaterialConfig* table, const QString& id) = 0;
    virtual MConfig* ConfigForRef(MaterialConfig* table, const QString& ref) = 0;
    virtual void FlushColladaTemporaryConfigs(MaterialConfig* table, const std::map<QString, MConfig*>& configs) = 0;
    // The document's texture cache; false when the document has none.
    virtual bool HasMaterialCache(DocumentHandle* document) = 0;
    // A GL texture id, 0 or 1281 when the texture cannot be made.
    virtual unsigned int TextureIdForIncompletePath(DocumentHandle* document, const QString& path, bool grayscale) = 0;
    // The material mappings of a template.
    virtual QString MConfigIDMapping(LibDataMaterialMappings* mappings, const QString& name) = 0;  // empty: none
    virtual bool MappingsContain(LibDataMaterialMappings* mappings, const QString& name) = 0;
    virtual QString TranslateName(LibDataMaterialMappings* mappings, const QString& name) = 0;
    virtual int RefForTranslatedName(LibDataMaterialMappings* mappings, const QString& translated) = 0;
    virtual bool HasMConfigIDMappings(LibDataMaterialMappings* mappings) = 0;
    // Holds of a document's table itself, for what keeps one past a call (MaterialConfigRef). The
    // last hold may end on a scene thread: the provider lets the table go on the main thread. A
    // stand-in's table (a key of its own) needs no holds.
    virtual void RetainTable(MaterialConfig*) {}
    virtual void ReleaseTable(MaterialConfig*) {}
    static IMaterialTable& absent();
};

// The 3D side's hold on a document's material table, whose class it does not see: taken through
// the table provider and given back to the same one, whichever is installed by then.
class MaterialConfigRef {
public:
    MaterialConfigRef() = default;
    explicit MaterialConfigRef(MaterialConfig* table);
    MaterialConfigRef(const MaterialConfigRef& o) : MaterialConfigRef(o.table, o.holder) {}
    MaterialConfigRef(MaterialConfigRef&& o) noexcept : table(o.table), holder(o.holder) { o.table = nullptr; }
    MaterialConfigRef& operator=(MaterialConfigRef o) noexcept
    {
        std::swap(table, o.table);
        std::swap(holder, o.holder);
        return *this;
    }
    ~MaterialConfigRef();
    MaterialConfig* get() const { return table; }
    explicit operator bool() const { return table != nullptr; }

private:
    MaterialConfigRef(MaterialConfig* t, IMaterialTable* h);
    MaterialConfig* table = nullptr;
    IMaterialTable* holder = nullptr;
};

// Holds a configuration, in 3D use, for as long as it lives: what a scene message carries from its
// posting to its destruction, so the texture stays loaded for the node that takes it.
class MConfigIn3DUse {
public:
    explicit MConfigIn3DUse(MConfig* config);
    ~MConfigIn3DUse();
    MConfigIn3DUse(const MConfigIn3DUse&) = delete;
    MConfigIn3DUse& operator=(const MConfigIn3DUse&) = delete;
    MConfig* get() const { return config; }
    // A holder that may be let go of on any thread: the configuration leaves 3D use on the main
    // thread (it belongs to the document's material table).
    static std::shared_ptr<MConfigIn3DUse> Shared(MConfig* config);

private:
    MConfig* config;
    IMaterialTable* holder;  // the provider that took the hold (a deleter may run it later)
};

// Ends a 3D use the provider took: at once on the main thread, else on the main thread (the
// configuration belongs to the document's model), through the same provider either way.
void ReleaseIn3DUseOnMainThread(IMaterialTable& holder, MConfig* config);

// The readers of model files, each into a tree of node resources or a template root.
class IModelReaders {
public:
    virtual ~IModelReaders() = default;
    // Null when there is no document to read. Throws pilException when the walk fails; fills the
    // temporary configurations the reader made.
    virtual ObjectRootResource* ReadCollada(const QString& completePath, const UpdateSceneObjectParams* params,
                                            std::map<QString, MConfig*>& temporaryConfigs, bool& noDocument) = 0;
    // Null when the file does not open.
    virtual ObjectRootResource* Import3DS(const QString& completePath, DocumentHandle* document, uint32_t* options) = 0;
    // The template part; the default hands it to ITemplateFiles.
    virtual TemplateObjectRootNode* ReadDVT(const QString& completePath) = 0;
    virtual void DeleteTemplateRoot(TemplateObjectRootNode* root) = 0;
    virtual ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode* root, const UpdateSceneObjectParams* params) = 0;
    static IModelReaders& absent();
};

// Paths completed against a document: its package bases (imported models and textures); the
// library bases need no document. The default completes without one.
class IDocumentModelPaths {
public:
    virtual ~IDocumentModelPaths() = default;
    virtual QString CompletePath(const FilePath& path, DocumentHandle* document) = 0;
    static IDocumentModelPaths& absent();
};

// The model-template files of the model cache (the template reader).
class ITemplateFiles {
public:
    virtual ~ITemplateFiles() = default;
    // Null when the file does not parse (the reader logs why).
    virtual TemplateObjectRootNode* ReadDVT(const QString& completePath) = 0;
    virtual void DeleteTemplateRoot(TemplateObjectRootNode* root) = 0;
    // The template root's scene object; model templates are instanced by the model manager.
    virtual ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode* root, const UpdateSceneObjectParams* params) = 0;
    static ITemplateFiles& absent();
};
