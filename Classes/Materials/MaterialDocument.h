#pragma once
// What the materials need of the document that owns them, and the per-document objects of the
// materials. The document class implements IMaterialDocument and owns one DocumentMaterials, which
// makes the objects in the order the document makes them and lets them go in reverse; the material
// objects keep the document unretained.

#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class MaterialConfig;
class MaterialCache;
class PatternCache;
class MConfigUpdater;
class LMDependencyList;
class ModelIDMap;
class RemoveBlacklist;
class IModelDocument;
class LibDataFactory;
class DocumentHandle;
class LibraryThumbnailCache;
class MaterialsThumbnailCache;
class CacheFacade;

class IMaterialDocument {
public:
    virtual ~IMaterialDocument() = default;

    virtual QString currentBundlePath() = 0;  // the package folder
    // What incomplete paths complete against (FilePath::GetCompletePath's document).
    virtual fw::Object* pathDocument() = 0;

    virtual MaterialConfig* materialConfig() = 0;
    virtual MaterialCache* materialCache() = 0;
    virtual PatternCache* patternCache() = 0;
    virtual MConfigUpdater* mconfigUpdater() = 0;
    virtual LMDependencyList* lmDependencyList() = 0;

    // The building's default material ids (Building::configIDsUsedByDefaults); empty without one.
    virtual QStringList configIDsUsedByDefaults() = 0;
    // Uses of the configuration by the plan items of every floor (Selectable::configIDUseCount summed
    // over the floor-scope behaviour's items).
    virtual int configIDUseCountInItems(const QString& configID) = 0;
    // The category selected in the material gallery (GUIPrefs::matSelectedCategory).
    virtual QString matSelectedCategory() = 0;
    // Lowers the document property "mconfigImporterRefUnique" by one and answers it as "%i".
    virtual QString nextMConfigImporterRefUnique() = 0;
    // The model side of the document, for the accessors the refresh opens; null while there is none.
    virtual IModelDocument* modelDocument() { return nullptr; }
    // The document's library models; null for a document without materials of its own.
    virtual LibDataFactory* libDataFactory() { return nullptr; }
    // The document as the model templates take it (imported models complete in its package).
    virtual DocumentHandle* templateDocument() { return nullptr; }
    // The text of the package's cache reference (empty while there is none); the thumbnail
    // caches derive their folder's name from it.
    virtual QString thumbnailCacheReference() { return {}; }
    virtual LibraryThumbnailCache* libraryThumbnailCache() { return nullptr; }
    virtual MaterialsThumbnailCache* materialsThumbnailCache() { return nullptr; }
    virtual class DocumentMaterials* documentMaterials() { return nullptr; }
};

// The document's material objects.
class DocumentMaterials {
public:
    // Makes the texture cache, the material table, the model id map, the remove blacklist, the
    // dependency list, the pattern cache and the updater for the document.
    explicit DocumentMaterials(IMaterialDocument* document);
    ~DocumentMaterials();
    DocumentMaterials(const DocumentMaterials&) = delete;
    DocumentMaterials& operator=(const DocumentMaterials&) = delete;

    MaterialCache* materialCache() const { return materialCache_.get(); }
    MaterialConfig* materialConfig() const { return materialConfig_.get(); }
    ModelIDMap* modelIDMap() const { return modelIDMap_.get(); }
    RemoveBlacklist* removeBlacklist() const { return removeBlacklist_.get(); }
    LMDependencyList* lmDependencyList() const { return lmDependencyList_.get(); }
    PatternCache* patternCache() const { return patternCache_.get(); }
    MConfigUpdater* mconfigUpdater() const { return mconfigUpdater_.get(); }
    LibDataFactory* libDataFactory() const { return libDataFactory_.get(); }
    LibraryThumbnailCache* libraryThumbnailCache() const { return libraryThumbnailCache_.get(); }
    MaterialsThumbnailCache* materialsThumbnailCache() const { return materialsThumbnailCache_.get(); }

    // When the package has been read or the new document set up: the table fills itself from the
    // document's file and the template, then the id map and the dependency list load.
    void documentDidLoad(bool openedFromFile);
    // Every save, after the package is in place: the table file, the id map, the dependency list.
    bool saveToBundle();
    // The package moved (a save to another place): the texture cache re-keys its prototypes.
    void bundlePathDidChange(const QString& oldPath, const QString& newPath);
    void documentWillClose();
    // The document's texture menu tree (TextureMenu.h keeps it here): built on first request, kept
    // until flushed.
    fw::Object* textureMenuTree() const { return textureMenuTree_.get(); }
    void setTextureMenuTree(const fw::Ref<fw::Object>& tree) { textureMenuTree_ = tree; }

private:
    fw::Ref<fw::Object> textureMenuTree_;
    fw::Ref<MaterialCache> materialCache_;
    fw::Ref<MaterialConfig> materialConfig_;
    fw::Ref<ModelIDMap> modelIDMap_;
    fw::Ref<RemoveBlacklist> removeBlacklist_;
    fw::Ref<LMDependencyList> lmDependencyList_;
    fw::Ref<PatternCache> patternCache_;
    fw::Ref<MConfigUpdater> mconfigUpdater_;
    fw::Ref<LibDataFactory> libDataFactory_;
    fw::Ref<CacheFacade> cacheFacade_;
    fw::Ref<LibraryThumbnailCache> libraryThumbnailCache_;
    fw::Ref<MaterialsThumbnailCache> materialsThumbnailCache_;
};

// A document side that owns its DocumentMaterials and answers the material objects from it; the
// document class (and tools that need a document of their own) derive from it.
class MaterialDocumentHolder : public IMaterialDocument {
public:
    MaterialDocumentHolder() : materials(std::make_unique<DocumentMaterials>(this)) {}
    ~MaterialDocumentHolder() override { materials.reset(); }
    MaterialConfig* materialConfig() override { return materials->materialConfig(); }
    MaterialCache* materialCache() override { return materials->materialCache(); }
    PatternCache* patternCache() override { return materials->patternCache(); }
    MConfigUpdater* mconfigUpdater() override { return materials->mconfigUpdater(); }
    LMDependencyList* lmDependencyList() override { return materials->lmDependencyList(); }
    LibDataFactory* libDataFactory() override { return materials->libDataFactory(); }
    LibraryThumbnailCache* libraryThumbnailCache() override { return materials->libraryThumbnailCache(); }
    MaterialsThumbnailCache* materialsThumbnailCache() override { return materials->materialsThumbnailCache(); }
    DocumentMaterials* documentMaterials() override { return materials.get(); }

    std::unique_ptr<DocumentMaterials> materials;
};
