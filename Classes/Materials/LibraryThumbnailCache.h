#pragma once
// A document's thumbnails as PNG files in the user's cache folder: the library models' (named by
// the model id map's id of their path) and the material configurations' (named by their id). A
// missing file is rendered and written in the background; the next request reads the file.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/Materials/ThumbnailCache.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/Image.h"

#include <atomic>
#include <functional>
#include <shared_mutex>

class LibData;
class MConfig;
class ModelIDMap;

// The file store under both caches: reads images, writes them on a thread of their own.
class CacheFacade : public fw::Object {
    FW_OBJECT(CacheFacade, fw::Object)
public:
    void init();  // refused
    void initWithDocument(IMaterialDocument* document) { _document = document; }

    // Null when no file is there (or it does not decode).
    fw::Ref<fw::Image> getImageForAbsoluteFilePath(const QString& path);
    void setImage(fw::Image* image, const QString& absoluteFilePath);
    void invalidateEntryForAbsoluteFilePath(const QString& path);
    void invalidateEverything(const QString& folderPath);
    // After each background write, on the main thread.
    void didWriteEntry(const QString&) {}

    // Removes a cache folder with all it holds; a background write never lands in it meanwhile
    // (it ends first, or finds the folder gone and fails quietly).
    static bool removeFolder(const QString& folderPath);

    // Writes not finished yet, of every facade (tests and benchmarks wait for them).
    static int writesInFlight() { return s_writesInFlight.load(); }
    // Runs the main run loop until every write has ended, at most the given seconds.
    static bool waitForWrites(double seconds = 10);

private:
    friend class WriteToFileCmd;
    IMaterialDocument* _document = nullptr;
    static std::atomic<int> s_writesInFlight;
    // Held shared by each write, alone by a removal of a folder.
    static std::shared_mutex s_folderMutex;
};

// How a kind of entry goes to and from a file.
class IWriteToFileBehavior {
public:
    virtual ~IWriteToFileBehavior() = default;
    virtual fw::Ref<fw::Object> readEntryFromAbsoluteFilePath(const QString& path) const = 0;
    virtual bool writeEntry(fw::Object* entry, const QString& path) const = 0;
};

class WriteToFileBehaviorImage final : public IWriteToFileBehavior {
public:
    static const WriteToFileBehaviorImage& shared();
    fw::Ref<fw::Object> readEntryFromAbsoluteFilePath(const QString& path) const override;
    bool writeEntry(fw::Object* entry, const QString& path) const override;
};

// One background write; owns itself until it has written.
class WriteToFileCmd : public fw::Object {
    FW_OBJECT(WriteToFileCmd, fw::Object)
public:
    void init();  // refused
    void initWithBehavior(const IWriteToFileBehavior* behavior, fw::Object* entry, const QString& absoluteFilePath,
                          CacheFacade* cacheFacade);
    // On the command's own thread.
    void performCmd();

private:
    const IWriteToFileBehavior* _behavior = nullptr;
    fw::Ref<fw::Object> _entry;
    QString _absoluteFilePath;
    fw::Ref<CacheFacade> _cacheFacade;
};

// The library's view of the thumbnail caches (ILibraryThumbnails, LibData.h): the document's
// library thumbnail cache forgets a removed model's picture.
class ILibraryThumbnails;
ILibraryThumbnails& libraryThumbnailsOfCaches();

// The document's cache folder name: made by the program from the package's cache reference (or,
// without one, its path), so that no text of a document ever becomes a folder name.
QString thumbnailCacheFolderName(IMaterialDocument* document);

class LibraryThumbnailCache : public ThumbnailCache {
    FW_OBJECT(LibraryThumbnailCache, ThumbnailCache)
public:
    // Makes a picture of a model; RenderLibraryThumbnail unless a test or tool sets another.
    using Renderer = std::function<fw::Ref<fw::Image>(LibData*)>;

    void initWithDocument(IMaterialDocument* document, ModelIDMap* modelIDMap, CacheFacade* facade);
    void documentDidLoad(AccessorDoc* accessor) override;
    void documentWillClose() override {}

    fw::Ref<fw::Image> thumbnailForLibData(LibData* libData);
    // "input" → "output" (the queue's form).
    void getThumbnail(fw::Dictionary* table);
    void invalidateEverything() override;
    void invalidateForLibData(LibData* libData);
    void invalidateForMConfig(MConfig* config);

    QString filePathForLibData(LibData* libData) const;
    void setRenderer(Renderer renderer) { _renderer = std::move(renderer); }
    int renderCount() const { return _renderCount; }

private:
    fw::Ref<ModelIDMap> _modelIDMap;
    fw::Ref<CacheFacade> _facade;
    Renderer _renderer;
    int _renderCount = 0;
};

class MaterialsThumbnailCache : public ThumbnailCache, public IPreferenceListener<MaterialLibraryDisplayModePreference> {
    FW_OBJECT(MaterialsThumbnailCache, ThumbnailCache)
public:
    void initWithDocument(IMaterialDocument* document, CacheFacade* facade);
    ~MaterialsThumbnailCache() override;
    void documentDidLoad(AccessorDoc* accessor) override;
    void documentWillClose() override;

    fw::Ref<fw::Image> thumbnailForMConfig(MConfig* config);
    void getThumbnail(fw::Dictionary* table);
    void invalidateEverything() override;
    void invalidateForDisplayMode();
    void invalidateForMConfig(MConfig* config);
    void preferenceDidChange(MaterialLibraryDisplayModePreference) override;

private:
    void _stopObserving();
    fw::Ref<CacheFacade> _facade;
    bool _observing = false;
};
