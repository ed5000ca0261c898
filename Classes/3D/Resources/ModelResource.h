#pragma once
// Model files as shared resources: a Collada or 3DS file's tree of node resources, or a DVT
// model template's template tree. They are kept process-wide by the model cache, keyed by the
// file's complete path, loaded at their first holder and unloaded at their last.

#include "Classes/3D/Scene/Resource.h"
#include "Classes/Base/FilePath.h"
#include "Classes/Base/pilMutableArray.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <map>

class ObjectNode;
class ObjectRootResource;
class MaterialNodeResource;
class TemplateObjectRootNode;
class MConfig;
class MaterialConfig;
class DocumentHandle;
class LibDataMaterialMappings;
struct UpdateSceneObjectParams;

class FileResource : public Resource {
public:
    FileResource(ResourceCache* cache, const QString& path, bool deleteWhenUnused);
    const FilePath& GetPath() const { return path; }
    QString completePath() const;

private:
    FilePath path;
    QString complete;
    friend class ModelResourceCache;
};

class ModelResource : public FileResource {
public:
    using FileResource::FileResource;
    // A new scene subtree for the model (an object root node at its top), or null.
    virtual ObjectNode* UpdateSceneObject(const UpdateSceneObjectParams* params) = 0;
    virtual void CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>& collector) = 0;

    // Why the last load gave no model: the reader's message, or that the file is no document of
    // its kind at all. Empty and false when it read.
    QString loadError;
    bool loadFoundNoDocument = false;
};

class ModelResource_Collada : public ModelResource {
public:
    using ModelResource::ModelResource;
    ~ModelResource_Collada() override;
    void Load(const UpdateSceneObjectParams* params) override;
    void Unload() override;
    ObjectNode* UpdateSceneObject(const UpdateSceneObjectParams* params) override;
    void CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>& collector) override;
    // A copy of the temporary configurations of the last load; the material table is told to
    // drop them and the resource forgets them.
    std::map<QString, MConfig*> TakeTemporaryConfigs(MaterialConfig* table);
    ObjectRootResource* GetData() const { return data; }

private:
    ObjectRootResource* data = nullptr;
    std::map<QString, MConfig*> tempConfigs;
    bool hasTempConfigs = false;
};

class ModelResource_3DS : public ModelResource {
public:
    using ModelResource::ModelResource;
    ~ModelResource_3DS() override;
    // Reads the file at every first holder.
    void Load(const UpdateSceneObjectParams* params) override;
    void Unload() override;
    ObjectNode* UpdateSceneObject(const UpdateSceneObjectParams* params) override;
    void CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>& collector) override;
    ObjectRootResource* GetData() const { return data; }

private:
    void letGoOfData();
    // Retained while the resource points to it, so that neither its holders nor the resource
    // free a tree the other still uses.
    ObjectRootResource* data = nullptr;
    uint32_t importOption = 0;
};

class ModelResource_DVT : public ModelResource {
public:
    using ModelResource::ModelResource;
    ~ModelResource_DVT() override;
    void Load(const UpdateSceneObjectParams* params) override;
    void Unload() override;
    // A DVT file read through the cache yields no scene nodes.
    ObjectNode* UpdateSceneObject(const UpdateSceneObjectParams* params) override;
    // Not supported: logged, nothing collected.
    void CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>& collector) override;
    TemplateObjectRootNode* GetData() const { return data; }

private:
    TemplateObjectRootNode* data = nullptr;
};

class ModelResourceCache : public ResourceCache {
public:
    static ModelResourceCache& Shared();

    ObjectNode* LoadModelFromFile(int32_t mode, const QString& path, bool import, LibDataMaterialMappings* mappings,
                                  uint32_t* loadOptions, DocumentHandle* document, int32_t forceReload,
                                  const QHash<QString, int>* importedMaterialRefs = nullptr);
    // Null for an extension the cache does not know.
    ModelResource* GetModelResource(const FilePath& path, bool deleteWhenUnused, uint32_t* loadOptions,
                                    DocumentHandle* document, int32_t forceReload);
    void RemoveResource(Resource* resource) override;
    std::recursive_mutex& CacheMutex() override { return mutex; }
    void DocumentWillClose(DocumentHandle* document);
    static QStringList ImportableFileTypes();
    static bool IsImportableExtension(const QString& extension);

    int GetCount() const;
    // Forgets every entry (tests); the resources are not touched.
    void RemoveAllForTesting();

private:
    ModelResource* lookUp(const QString& key) const;
    mutable std::recursive_mutex mutex;
    std::map<QString, ModelResource*> resources;
};
