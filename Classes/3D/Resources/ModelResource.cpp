/*
 * Turns a model file's path into a scene subtree, reading the file at most once while somebody
 * holds its resource. LoadModelFromFile asks the cache for the resource under the complete path,
 * then calls its UpdateSceneObject, which brackets the walk with Acquire(params) and Release so
 * that the tree is loaded before it is used. Reading itself is left to the IModelReaders seam. The
 * kinds differ in lifetime: Collada and DVT free their tree in Unload, while 3DS keeps it until
 * the next Load or its destructor. The map of resources is touched only under the cache's
 * recursive mutex.
 */
#include "Classes/3D/Resources/ModelResource.h"

#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/Base/pilException.h"
#include "Platform/Core/Log.h"

#include <QtCore/QFileInfo>

// The complete path stays empty here; the model cache fills it in after construction.
FileResource::FileResource(ResourceCache* cache, const QString& p, bool deleteWhenUnused)
    : Resource(cache, deleteWhenUnused), path(p)
{
}

// A resource the cache has not given a complete path resolves its own path without a document.
QString FileResource::completePath() const { return complete.isEmpty() ? path.GetCompletePath(nullptr) : complete; }

// ---- Collada

ModelResource_Collada::~ModelResource_Collada()
{
    // The member is cleared before Release, so nothing that runs during the release can reach the
    // tree through this resource.
    if (data) {
        ObjectRootResource* d = data;
        data = nullptr;
        d->Release();
    }
}

void ModelResource_Collada::Load(const UpdateSceneObjectParams* params)
{
    // A tree that is present is kept together with its loadError, so the file is not read again
    // until Unload has dropped it.
    if (data)
        return;
    std::map<QString, MConfig*> collected;
    bool noDocument = false;
    loadError.clear();
    try {
        data = fw::Seam<IModelReaders>::get().ReadCollada(completePath(), params, collected, noDocument);
    } catch (const pilException& e) {
        // After an exception an empty root takes the tree's place. The data is then not null, so
        // the model still yields a root node, and a further Load returns at once instead of
        // failing again; loadError tells this case from a real read.
        data = new ObjectRootResource;
        loadError = e.GetMessage();
        fw::logf("%s - %@ : %@", "Load", "couldn't load collada resource", e.GetDescription());
    }
    // Stays false after an exception, even if the reader had already set noDocument, because the
    // empty root counts as data.
    loadFoundNoDocument = noDocument && !data;
    if (noDocument && !data) {
        fw::logf("%s - %@ == NULL", "Load", "xmlDocument");
        return;
    }
    // This reference belongs to the resource and is given back by Unload or the destructor.
    if (data)
        data->Acquire();
    if (hasTempConfigs && !tempConfigs.empty())
        fw::logf("%s - %@ : %i", "Load", "[this->tempConfigs count]", int(tempConfigs.size()));
    tempConfigs = collected;
    hasTempConfigs = true;
}

void ModelResource_Collada::Unload()
{
    if (data) {
        ObjectRootResource* d = data;
        data = nullptr;
        d->Release();
    } else {
        fw::logf("%s - %@ == NULL", "Unload", "this->data");
    }
    tempConfigs.clear();
    hasTempConfigs = false;
}

ObjectNode* ModelResource_Collada::UpdateSceneObject(const UpdateSceneObjectParams* params)
{
    // If this is the first holder, Load runs in here with these params, so the data is tested only
    // afterwards.
    Acquire(params);
    ObjectNode* node = nullptr;
    if (data)
        node = data->UpdateSceneObject(params, this);
    else
        fw::logf("%s - %@ == NULL", "UpdateSceneObject", "this->data");
    // Must follow the walk, as giving up the last hold unloads the tree. The new root node has
    // been made to hold the model by then, which keeps it loaded.
    Release();
    return node;
}

void ModelResource_Collada::CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>& collector)
{
    // Tested before Acquire, so a model that is not loaded is logged and not read from disk just
    // to list its materials.
    if (!data) {
        fw::logf("%s - %@ == NULL", "CollectMaterialNodes", "this->data");
        return;
    }
    Acquire();
    if (data)
        data->CollectMaterialNodes(collector);
    Release();
}

std::map<QString, MConfig*> ModelResource_Collada::TakeTemporaryConfigs(MaterialConfig* table)
{
    // Copied first because the map is cleared below. The flag stays set, so a second call without
    // a load in between passes the table an empty map and returns an empty one.
    std::map<QString, MConfig*> copy = tempConfigs;
    if (hasTempConfigs) {
        fw::Seam<IMaterialTable>::get().FlushColladaTemporaryConfigs(table, tempConfigs);
        tempConfigs.clear();
    }
    return copy;
}

// ---- 3DS

ModelResource_3DS::~ModelResource_3DS() { letGoOfData(); }

void ModelResource_3DS::letGoOfData()
{
    if (ObjectRootResource* d = data) {
        data = nullptr;
        d->Release();
    }
}

void ModelResource_3DS::Load(const UpdateSceneObjectParams* params)
{
    // There is no early return for a present tree: the old one goes first and the file is read
    // again.
    letGoOfData();
    data = fw::Seam<IModelReaders>::get().Import3DS(completePath(), params ? params->document : nullptr, &importOption);
    loadFoundNoDocument = !data;
    if (data)
        data->Acquire();
}

// The tree outlives its last holder on purpose of this empty body; Load and the destructor are
// where it is released.
void ModelResource_3DS::Unload() {}

ObjectNode* ModelResource_3DS::UpdateSceneObject(const UpdateSceneObjectParams* params)
{
    Acquire(params);
    ObjectNode* node = nullptr;
    if (data) {
        node = data->UpdateSceneObject(params, this);
        if (node)
            node->UpdateTexCoordProjection(pilTransform3D<float>::Identity());
    } else {
        fw::logf("%s - %@ == NULL", "UpdateSceneObject", "this->data");
    }
    Release();
    return node;
}

void ModelResource_3DS::CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>& collector)
{
    // Needs no Acquire, since Unload leaves the tree in place. A resource that was never loaded
    // adds nothing, silently.
    if (data)
        data->CollectMaterialNodes(collector);
}

// ---- DVT

ModelResource_DVT::~ModelResource_DVT()
{
    // A template tree is not reference counted here: it is deleted through the reader seam, and
    // the null pointer afterwards prevents a second delete.
    if (data)
        fw::Seam<IModelReaders>::get().DeleteTemplateRoot(data);
    data = nullptr;
}

void ModelResource_DVT::Load(const UpdateSceneObjectParams*)
{
    if (data)
        return;
    data = fw::Seam<IModelReaders>::get().ReadDVT(completePath());
}

void ModelResource_DVT::Unload()
{
    if (data)
        fw::Seam<IModelReaders>::get().DeleteTemplateRoot(data);
    data = nullptr;
}

ObjectNode* ModelResource_DVT::UpdateSceneObject(const UpdateSceneObjectParams* params)
{
    Acquire(params);
    ObjectNode* node = data ? fw::Seam<IModelReaders>::get().TemplateRootSceneObject(data, params) : nullptr;
    Release();
    return node;
}

void ModelResource_DVT::CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>&)
{
    fw::logf("%s - %@", "CollectMaterialNodes", "not supported for model templates");
}

// ---- cache

ModelResourceCache& ModelResourceCache::Shared()
{
    // Allocated once and never deleted, so resources that go away during program exit still find
    // the mutex and the map.
    static ModelResourceCache* cache = new ModelResourceCache;
    return *cache;
}

// The caller must hold the mutex.
ModelResource* ModelResourceCache::lookUp(const QString& key) const
{
    auto it = resources.find(key);
    return it == resources.end() ? nullptr : it->second;
}

ModelResource* ModelResourceCache::GetModelResource(const FilePath& path, bool deleteWhenUnused, uint32_t*,
                                                    DocumentHandle* document, int32_t forceReload)
{
    const QString complete = fw::Seam<IDocumentModelPaths>::get().CompletePath(path, document);
    std::lock_guard<std::recursive_mutex> g(mutex);
    // A hit keeps the deleteWhenUnused it was made with; the argument counts only for a new
    // resource.
    if (!forceReload)
        if (ModelResource* hit = lookUp(complete))
            return hit;
    // Only the text after the last dot counts, in any case: "house.v2.dae" gives "DAE".
    const QString ext = QFileInfo(complete).suffix().toUpper();
    ModelResource* made = nullptr;
    if (ext == "DAE") {
        made = new ModelResource_Collada(this, path.GetIncompletePath(), deleteWhenUnused);
    } else if (ext == "3DS" || ext == "XML") {
        // A forced reload of these kinds keeps the cached resource: only Collada files are
        // imported anew.
        if (ModelResource* hit = lookUp(complete))
            return hit;
        if (ext == "3DS")
            made = new ModelResource_3DS(this, path.GetIncompletePath(), deleteWhenUnused);
        else
            made = new ModelResource_DVT(this, path.GetIncompletePath(), deleteWhenUnused);
    } else {
        return nullptr;
    }
    // Set before the resource is handed out, so that Load reads the very file the map key names.
    made->complete = complete;
    // A Collada file imported anew replaces its resource: the old one is never found again.
    if (ModelResource* old = lookUp(complete)) {
        // Only a forced Collada load gets here with an entry. It leaves the map first, so no
        // lookup can return a resource that is being orphaned.
        resources.erase(complete);
        old->OrphanFromCache();
    }
    resources[complete] = made;
    return made;
}

ObjectNode* ModelResourceCache::LoadModelFromFile(int32_t mode, const QString& text, bool import,
                                                  LibDataMaterialMappings* mappings, uint32_t* loadOptions,
                                                  DocumentHandle* document, int32_t forceReload,
                                                  const QHash<QString, int>* importedMaterialRefs)
{
    const FilePath path = text.startsWith('/') ? FilePath(FilePathBaseId::Untranslated, text) : FilePath(text);
    ModelResource* model = GetModelResource(path, import, loadOptions, document, forceReload);
    if (!model) {
        fw::logf("%s - %@", "LoadModelFromFile", text);
        // Resolved again just for the log. GetModelResource does not test for the file, so an
        // existing "chair.obj" fails on its extension and logs YES.
        const QString complete = fw::Seam<IDocumentModelPaths>::get().CompletePath(path, document);
        fw::logf("%s - %@ : %@", "LoadModelFromFile", "exists",
                 QString(!complete.isEmpty() && QFileInfo::exists(complete) ? "YES" : "NO"));
        fw::logf("%s - %@ == NULL ( %@ )", "LoadModelFromFile", "modelResource", text);
        return nullptr;
    }
    // Lives on the stack, so it is valid only until UpdateSceneObject returns.
    UpdateSceneObjectParams params(mode, document, import, mappings);
    params.importedMaterialRefs = importedMaterialRefs;
    return model->UpdateSceneObject(&params);
}

void ModelResourceCache::RemoveResource(Resource* resource)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    // Searched by pointer, not by path: after a forced reload the old resource shares its path
    // with its successor, whose entry must stay.
    for (auto it = resources.begin(); it != resources.end(); ++it)
        if (it->second == resource) {
            resources.erase(it);
            return;
        }
}

void ModelResourceCache::DocumentWillClose(DocumentHandle*) {}

QStringList ModelResourceCache::ImportableFileTypes() { return {"dae"}; }

bool ModelResourceCache::IsImportableExtension(const QString& extension)
{
    // Takes the extension without its dot: "DAE" matches, ".dae" does not. 3DS and XML files are
    // refused here although GetModelResource opens them.
    for (const QString& type : ImportableFileTypes())
        if (extension.compare(type, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int ModelResourceCache::GetCount() const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return int(resources.size());
}

void ModelResourceCache::RemoveAllForTesting()
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    resources.clear();
}
