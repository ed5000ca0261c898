/*
 * Builds, loads, saves and tears down the material objects of one document. The constructor
 * creates them and hands each the document; documentDidLoad then fills them, starting with the
 * material table. Saving writes three of them, and closing notifies those that need it while all
 * of them still exist. Only the destructor drops the references, so the objects stay reachable
 * between documentWillClose and destruction.
 */
#include "Classes/Materials/MaterialDocument.h"

#include "Classes/Materials/LibData.h"

#include "Classes/Materials/LMDependencyList.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MConfigUpdater.h"
#include "Classes/Materials/MConfigWriter.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/ModelIDMap.h"
#include "Classes/Materials/PatternCache.h"
#include "Classes/Materials/RemoveBlacklist.h"

// MaterialDocumentHolder runs this while its own materials pointer is still null, so no
// initWithDocument called here may ask the document for another material object.
DocumentMaterials::DocumentMaterials(IMaterialDocument* document)
{
    materialCache_ = fw::make<MaterialCache>();
    materialCache_->initWithDocument(document);
    materialConfig_ = fw::make<MaterialConfig>();
    materialConfig_->initWithDocument(document);
    modelIDMap_ = fw::make<ModelIDMap>();
    modelIDMap_->initWithDocument(document);
    removeBlacklist_ = fw::make<RemoveBlacklist>();
    removeBlacklist_->initWithDocument(document);
    lmDependencyList_ = fw::make<LMDependencyList>();
    lmDependencyList_->initWithDocument(document);
    libDataFactory_ = fw::make<LibDataFactory>();
    libDataFactory_->initWithDocument(document);
    patternCache_ = fw::make<PatternCache>();
    patternCache_->initWithDocument(document);
    mconfigUpdater_ = fw::make<MConfigUpdater>();
    mconfigUpdater_->initWithDocument(document);
    libraryThumbnailCache_ = fw::make<LibraryThumbnailCache>();
    cacheFacade_ = fw::make<CacheFacade>();
    cacheFacade_->initWithDocument(document);
    // Waits until the facade exists, because this cache receives raw pointers to the facade and
    // the id map.
    libraryThumbnailCache_->initWithDocument(document, modelIDMap_.get(), cacheFacade_.get());
    materialsThumbnailCache_ = fw::make<MaterialsThumbnailCache>();
    materialsThumbnailCache_->initWithDocument(document, cacheFacade_.get());
}

DocumentMaterials::~DocumentMaterials()
{
    // Written out because member order alone would release libDataFactory_ before mconfigUpdater_.
    materialsThumbnailCache_ = nullptr;
    libraryThumbnailCache_ = nullptr;
    cacheFacade_ = nullptr;
    mconfigUpdater_ = nullptr;
    patternCache_ = nullptr;
    libDataFactory_ = nullptr;
    lmDependencyList_ = nullptr;
    removeBlacklist_ = nullptr;
    modelIDMap_ = nullptr;
    materialConfig_ = nullptr;
    materialCache_ = nullptr;
}

void DocumentMaterials::documentDidLoad(bool openedFromFile)
{
    materialConfig_->initiallySyncWithFile();
    modelIDMap_->documentDidLoad();
    libDataFactory_->documentDidLoad();
    lmDependencyList_->documentDidLoad();
    libraryThumbnailCache_->documentDidLoad(nullptr);
    materialsThumbnailCache_->documentDidLoad(nullptr);
    // The blacklist is loaded only for a document opened from a file; a new one skips this step.
    if (openedFromFile)
        removeBlacklist_->documentDidLoad();
}

bool DocumentMaterials::saveToBundle()
{
    // Each result is stored before they are combined, so a failed write doesn't stop the later
    // ones: if the table fails, the map and dependencies are still written and the answer is
    // false.
    const bool table = MConfigWriter::writeXMLDocumentToDocumentBundle(materialConfig_->document());
    const bool map = modelIDMap_->saveToDisk();
    const bool dependencies = lmDependencyList_->saveToDisk();
    return table && map && dependencies;
}

void DocumentMaterials::bundlePathDidChange(const QString& oldPath, const QString& newPath)
{
    materialCache_->changeBundlePathOld(oldPath, newPath);
}

void DocumentMaterials::documentWillClose()
{
    textureMenuTree_ = nullptr;  // its entries keep the document unretained
    materialsThumbnailCache_->documentWillClose();
    libraryThumbnailCache_->documentWillClose();
    removeBlacklist_->documentWillClose();
    materialConfig_->documentWillClose();
}
