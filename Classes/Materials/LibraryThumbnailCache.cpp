#include "Classes/Materials/MaterialDisplayMode.h"
#include "Classes/Materials/LibraryThumbnailCache.h"

#include "Classes/Materials/LMDependencyList.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialRenderer.h"
#include "Classes/Materials/ModelIDMap.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/SideViewRenderer.h"

#include "Classes/3D/Resources/ImageFBOContainer.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <mutex>
#include <thread>

FW_DEFINE_CLASS(CacheFacade, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(WriteToFileCmd, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(LibraryThumbnailCache, ThumbnailCache, fw::NotArchivable)
FW_DEFINE_CLASS(MaterialsThumbnailCache, ThumbnailCache, fw::NotArchivable)

std::atomic<int> CacheFacade::s_writesInFlight{0};
std::shared_mutex CacheFacade::s_folderMutex;

namespace {
const QString kMatLibDisplayMode = MaterialLibraryDisplayModePreference::key();

QString thumbnailFile(const QString& folder, const QString& id)
{
    return folder + QLatin1Char('/') + id + QStringLiteral(".png");
}

// Only ids of the program's own alphabet become file names.
bool thumbnailIdIsPlain(const QString& id)
{
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (QChar c : id)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------
// CacheFacade

void CacheFacade::init() { fw::logf("%s - invalid initializer! ('%@')", "-[CacheFacade init]", className()); }

fw::Ref<fw::Image> CacheFacade::getImageForAbsoluteFilePath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    return fw::ref_cast<fw::Image>(WriteToFileBehaviorImage::shared().readEntryFromAbsoluteFilePath(path));
}

void CacheFacade::setImage(fw::Image* image, const QString& absoluteFilePath)
{
    if (!image)
        return;
    auto cmd = fw::make<WriteToFileCmd>();
    cmd->initWithBehavior(&WriteToFileBehaviorImage::shared(), image, absoluteFilePath, this);
    ++s_writesInFlight;
    // The thread holds the command until it has written.
    std::thread([cmd] { cmd->performCmd(); }).detach();
}

void CacheFacade::invalidateEntryForAbsoluteFilePath(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fw::logf("%s - %@", "-[CacheFacade invalidateEntryForAbsoluteFilePath:]",
                 QStringLiteral("fmRemoveFileAtPath ") + path);
}

void CacheFacade::invalidateEverything(const QString& folderPath)
{
    if (folderPath.isEmpty() || !QFileInfo::exists(folderPath))
        return;
    // Only a folder inside the thumbnail caches' root is ever wiped.
    const QString root = PathFactory::shared().rootThumbnailCachePath();
    if (QDir::cleanPath(folderPath) == QDir::cleanPath(root) || !fw::resolvedPathLiesInside(folderPath, root)) {
        fw::logf("%s - %@ : %@", "-[CacheFacade invalidateEverything:]",
                 QStringLiteral("folder outside the thumbnail caches"), folderPath);
        return;
    }
    if (!removeFolder(folderPath))
        fw::logf("%s - %@", "-[CacheFacade invalidateEverything:]", QStringLiteral("fmRemoveFileAtPath"));
    if (!QDir().mkpath(folderPath))
        fw::logf("%s - %@", "-[CacheFacade invalidateEverything:]", QStringLiteral("fmCreateDirectoryAtPath"));
}

bool CacheFacade::removeFolder(const QString& folderPath)
{
    std::unique_lock<std::shared_mutex> l(s_folderMutex);
    return QDir(folderPath).removeRecursively();
}

bool CacheFacade::waitForWrites(double seconds)
{
    fw::RunLoop::main().runFor(seconds, [] { return s_writesInFlight.load() == 0; });
    return s_writesInFlight.load() == 0;
}

// ---------------------------------------------------------------------------
// Writing

const WriteToFileBehaviorImage& WriteToFileBehaviorImage::shared()
{
    static const WriteToFileBehaviorImage behavior;
    return behavior;
}

fw::Ref<fw::Object> WriteToFileBehaviorImage::readEntryFromAbsoluteFilePath(const QString& path) const
{
    return fw::Image::imageWithContentsOfFile(path);
}

bool WriteToFileBehaviorImage::writeEntry(fw::Object* entry, const QString& path) const
{
    auto* image = dynamic_cast<fw::Image*>(entry);
    if (!image)
        return false;
    const QByteArray png = image->PNGRepresentation();
    if (png.isEmpty())
        return false;
    // Written beside and renamed into place: a reader on the main thread never meets a half-written
    // picture.
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(png) == png.size() && f.commit();
}

void WriteToFileCmd::init() { fw::logf("%s - invalid initializer! ('%@')", "-[WriteToFileCmd init]", className()); }

void WriteToFileCmd::initWithBehavior(const IWriteToFileBehavior* behavior, fw::Object* entry,
                                      const QString& absoluteFilePath, CacheFacade* cacheFacade)
{
    _behavior = behavior;
    _entry = fw::Ref<fw::Object>(entry);
    _absoluteFilePath = absoluteFilePath;
    _cacheFacade = fw::Ref<CacheFacade>(cacheFacade);
}

void WriteToFileCmd::performCmd()
{
    // A folder removed meanwhile makes the write fail quietly; the picture is made again next time.
    if (_behavior) {
        std::shared_lock<std::shared_mutex> l(CacheFacade::s_folderMutex);
        _behavior->writeEntry(_entry.get(), _absoluteFilePath);
    }
    fw::Ref<CacheFacade> facade = _cacheFacade;
    const QString path = _absoluteFilePath;
    fw::RunLoop::main().performOnMainThread([facade, path] { facade->didWriteEntry(path); }, true);
    --CacheFacade::s_writesInFlight;
}

// ---------------------------------------------------------------------------
// Folder names

QString thumbnailCacheFolderName(IMaterialDocument* document)
{
    if (!document)
        return QStringLiteral("nodocument");
    QString key = document->thumbnailCacheReference();
    if (key.isEmpty())
        key = QStringLiteral("path:") + document->currentBundlePath();
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

static QString documentCacheFolder(IMaterialDocument* document, const char* kind)
{
    return PathFactory::shared().rootThumbnailCachePath() + QLatin1Char('/') + thumbnailCacheFolderName(document) +
           QLatin1Char('/') + QLatin1String(kind);
}

// ---------------------------------------------------------------------------
// LibraryThumbnailCache

namespace {
struct CachesLibraryThumbnails final : ILibraryThumbnails {
    void invalidateForLibData(IMaterialDocument* document, LibData* libData) override
    {
        if (LibraryThumbnailCache* cache = document ? document->libraryThumbnailCache() : nullptr)
            cache->invalidateForLibData(libData);
    }
};
}  // namespace

ILibraryThumbnails& libraryThumbnailsOfCaches()
{
    static CachesLibraryThumbnails provider;
    return provider;
}

void LibraryThumbnailCache::initWithDocument(IMaterialDocument* document, ModelIDMap* modelIDMap, CacheFacade* facade)
{
    ThumbnailCache::initWithDocument(document);
    if (!modelIDMap)
        fw::logf("%s - %@ == NULL", "-[LibraryThumbnailCache initWithDocument:]", QStringLiteral("modelIDMap"));
    _modelIDMap = fw::Ref<ModelIDMap>(modelIDMap);
    _facade = fw::Ref<CacheFacade>(facade);
}

void LibraryThumbnailCache::documentDidLoad(AccessorDoc*)
{
    setFolderPath(documentCacheFolder(document(), "Library"));
    PathFactory::ensureDirectoryExists(folderPath());
}

QString LibraryThumbnailCache::filePathForLibData(LibData* libData) const
{
    if (!libData || !_modelIDMap || folderPath().isEmpty())
        return {};
    const QString id = _modelIDMap->idForIncompletePath(libData->incompletePath());
    return thumbnailIdIsPlain(id) ? thumbnailFile(folderPath(), id) : QString();
}

fw::Ref<fw::Image> LibraryThumbnailCache::thumbnailForLibData(LibData* libData)
{
    if (!libData)
        return {};
    const QString file = filePathForLibData(libData);
    if (!file.isEmpty())
        if (fw::Ref<fw::Image> cached = _facade ? _facade->getImageForAbsoluteFilePath(file) : nullptr)
            return cached;
    fw::Ref<fw::Image> image;
    ++_renderCount;
    if (_renderer) {
        image = _renderer(libData);
    } else {
        const int type = CategoryDefinition::shared().sideViewTypeForIncompletePath(libData->incompletePath());
        if (SideViewRenderer_Default* renderer = GetSideViewRenderer(type))
            image = RenderLibraryThumbnail(renderer, document(), libData->incompletePath(),
                                           libData->mconfigIDMapping(), libData->representsImportedModel() ? 1 : 0);
    }
    if (image && !file.isEmpty() && _facade)
        _facade->setImage(image.get(), file);
    return image;
}

void LibraryThumbnailCache::getThumbnail(fw::Dictionary* table)
{
    const char* fn = "-[LibraryThumbnailCache getThumbnail:]";
    auto* libData = table ? table->objectForKey(QStringLiteral("input")).as<LibData>() : nullptr;
    if (!libData) {
        fw::logf("%s - %@ == NULL", fn, QStringLiteral("input"));
        return;
    }
    fw::Ref<fw::Image> image = thumbnailForLibData(libData);
    if (!image) {
        fw::logf("%s - %@ == NULL", fn, QStringLiteral("output"));
        return;
    }
    table->setObject(fw::Value(fw::Ref<fw::Object>(image)), QStringLiteral("output"));
}

void LibraryThumbnailCache::invalidateEverything()
{
    if (_facade)
        _facade->invalidateEverything(folderPath());
}

void LibraryThumbnailCache::invalidateForLibData(LibData* libData)
{
    const QString file = filePathForLibData(libData);
    if (!file.isEmpty() && _facade)
        _facade->invalidateEntryForAbsoluteFilePath(file);
}

void LibraryThumbnailCache::invalidateForMConfig(MConfig* config)
{
    if (!config || config->configID().isEmpty() || !document())
        return;
    LMDependencyList* dependencies = document()->lmDependencyList();
    LibDataFactory* factory = document()->libDataFactory();
    if (!dependencies || !factory)
        return;
    for (const QString& name : dependencies->configIDLastPathComponents(config->configID())) {
        LibData* libData = factory->libDataForLastPathComponent(name);
        if (!libData) {
            fw::logf("%s - %@ == NULL ( %@ )", "-[LibraryThumbnailCache invalidateForMConfig:]",
                     QStringLiteral("libData"), name);
            continue;
        }
        invalidateForLibData(libData);
    }
}

// ---------------------------------------------------------------------------
// MaterialsThumbnailCache

void MaterialsThumbnailCache::initWithDocument(IMaterialDocument* document, CacheFacade* facade)
{
    ThumbnailCache::initWithDocument(document);
    _facade = fw::Ref<CacheFacade>(facade);
}

MaterialsThumbnailCache::~MaterialsThumbnailCache() { _stopObserving(); }

void MaterialsThumbnailCache::documentDidLoad(AccessorDoc*)
{
    setFolderPath(documentCacheFolder(document(), "Materials"));
    PathFactory::ensureDirectoryExists(folderPath());
    if (!_observing) {
        _observing = true;
        Preferences::addListener<MaterialLibraryDisplayModePreference>(this);
    }
}

void MaterialsThumbnailCache::_stopObserving()
{
    if (_observing) {
        _observing = false;
        Preferences::removeListener<MaterialLibraryDisplayModePreference>(this);
    }
}

void MaterialsThumbnailCache::documentWillClose() { _stopObserving(); }

void MaterialsThumbnailCache::preferenceDidChange(MaterialLibraryDisplayModePreference)
{
    // The old shapes go first; those who hear of it then render the new ones.
    invalidateForDisplayMode();
    MaterialDisplayMode::announce();
}

fw::Ref<fw::Image> MaterialsThumbnailCache::thumbnailForMConfig(MConfig* config)
{
    if (!config)
        return {};
    const QString id = config->configID();
    const QString file = thumbnailIdIsPlain(id) && !folderPath().isEmpty() ? thumbnailFile(folderPath(), id) : QString();
    if (!file.isEmpty())
        if (fw::Ref<fw::Image> cached = _facade ? _facade->getImageForAbsoluteFilePath(file) : nullptr)
            return cached;
    const int mode = int(fw::UserDefaults::standardUserDefaults().integerForKey(kMatLibDisplayMode));
    fw::Ref<fw::Image> image =
        MaterialRenderer::materialImageWithConfig(config, document(), mode, ImageFBOContainer::GetSharedThumbnail());
    if (image && !file.isEmpty() && _facade)
        _facade->setImage(image.get(), file);
    return image;
}

void MaterialsThumbnailCache::getThumbnail(fw::Dictionary* table)
{
    const char* fn = "-[MaterialsThumbnailCache getThumbnail:]";
    auto* config = table ? table->objectForKey(QStringLiteral("input")).as<MConfig>() : nullptr;
    if (!config) {
        fw::logf("%s - %@ == NULL", fn, QStringLiteral("input"));
        return;
    }
    fw::Ref<fw::Image> image = thumbnailForMConfig(config);
    if (!image) {
        fw::logf("%s - %@ == NULL", fn, QStringLiteral("output"));
        return;
    }
    table->setObject(fw::Value(fw::Ref<fw::Object>(image)), QStringLiteral("output"));
}

void MaterialsThumbnailCache::invalidateEverything()
{
    if (_facade)
        _facade->invalidateEverything(folderPath());
}

void MaterialsThumbnailCache::invalidateForDisplayMode() { invalidateEverything(); }

void MaterialsThumbnailCache::invalidateForMConfig(MConfig* config)
{
    if (folderPath().isEmpty()) {
        fw::logf("%s - %@ == NULL", "-[MaterialsThumbnailCache invalidateForMConfig:]", QStringLiteral("_folderPath"));
        return;
    }
    if (config && thumbnailIdIsPlain(config->configID()) && _facade)
        _facade->invalidateEntryForAbsoluteFilePath(thumbnailFile(folderPath(), config->configID()));
}
