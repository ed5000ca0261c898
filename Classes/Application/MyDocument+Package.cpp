// The document's package: its paths, the archive "Objects", and the flows that save and open.
#include "Classes/Application/BundleAccess.h"
#include "Classes/Application/KeyedArchiverWithAccessors.h"
#include "Classes/Application/KeyedUnarchiverWithAccessors.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/TmpDirAccess.h"
#include "Classes/Base/PackageFiles.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Transactions/AccessorBG.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/UpdateMap.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
void saveStep(const char* step)
{
    if (TmpDirAccess::stepHook)
        TmpDirAccess::stepHook(step);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

}  // namespace

QString MyDocument::currentBundlePath()
{
    if (!_savingBundlePath.isEmpty())
        return _savingBundlePath;
    if (!_tmpBundlePath.isEmpty())
        return _tmpBundlePath;
    if (!_workingBundlePath.isEmpty())
        return _workingBundlePath;
    if (!_myFileURL.isEmpty())
        return _myFileURL;
    fw::logf("%s - %@ == NULL", "-[MyDocument currentBundlePath]", "result");
    return {};
}

void MyDocument::setFileURL(const QString& path)
{
    _myFileURL = path;
    _myFileNative = QFile::encodeName(path);
}

QString MyDocument::importModelsPath() { return BundleAccess::importModelsPathFromBundlePath(currentBundlePath()); }
QString MyDocument::importTexturesPath() { return BundleAccess::importTexturesPathFromBundlePath(currentBundlePath()); }
QString MyDocument::bgLayersPath() { return BundleAccess::backgroundPathFromBundlePath(currentBundlePath()); }

QString MyDocument::displayName() const
{
    if (_myFileURL.isEmpty())
        return QStringLiteral("Untitled");
    return QFileInfo(_myFileURL).completeBaseName();
}

void MyDocument::becomeTemporaryAgain(const QString& path)
{
    _tmpBundlePath = path;
    _myFileURL.clear();
    _myFileNative.clear();
    if (!_workingBundlePath.isEmpty() && _workingBundlePath != path)
        TmpDirAccess::removeBundleStructureAt(_workingBundlePath);
    _workingBundlePath.clear();
    // After the name changed: the window's title follows the count.
    updateChangeCount(2);
}

// ---------------------------------------------------------------------------
// The archive

QByteArray MyDocument::dataOfType(const QString&, QString* error)
{
    auto archiver = fw::make<KeyedArchiverWithAccessors>();
    archiver->initForWritingWithDocument(this);
    fw::Ref<fw::Dictionary> properties = _properties->copy();
    properties->removeObjectForKey(QStringLiteral("guiprefs"));
    archiver->encodeObject(QStringLiteral("1.1"), QStringLiteral("mlrVersion"));
    archiver->encodeObject(fw::Value(static_cast<fw::Object*>(properties.get())), QStringLiteral("properties"));
    archiver->encodeObject(fw::Value(static_cast<fw::Object*>(_characteristicCache.get())), QStringLiteral("characteristicCache"));
    archiver->encodeObject(fw::Value(static_cast<fw::Object*>(_building.get())), QStringLiteral("building"));
    archiver->encodeObject(fw::Value(static_cast<fw::Object*>(_bgContainer.get())), QStringLiteral("bgContainer"));
    archiver->finishEncoding();
    if (archiver->hasFailed())
        setError(error, archiver->error());
    return archiver->encodedData();
}

void MyDocument::_applyStoredProperties(fw::Dictionary* stored)
{
    // Only the known keys, as entries of the dictionary: a stored key never becomes a key path.
    for (const QString& key : storedPropertyKeys()) {
        const fw::Value value = stored->objectForKey(key);
        if (!value.isNumber())
            continue;
        if (key == QLatin1String("floorUnique") &&
            value.toInt() < _properties->objectForKey(key).toInt())
            continue;
        if (_properties->objectForKey(key) != value)
            _properties->setObject(fw::Value(value.toInt()), key);
    }
    for (const QString& key : stored->allKeys())
        if (!storedPropertyKeys().contains(key))
            fw::logf("%s - %@ : %@", "-[MyDocument readFromData:ofType:error:]", "unknown property", key);
}

bool MyDocument::readFromData(const QByteArray& data, const QString&, QString* error)
{
    static const char* const function = "-[MyDocument readFromData:ofType:error:]";
    AccessorDoc accessor(this, AccessorReason::Load, true);
    auto unarchiver = fw::make<KeyedUnarchiverWithAccessors>();
    if (!unarchiver->initForReadingWithData(data, this)) {
        setError(error, unarchiver->error());
        fw::logf("%s - %@ : %@", function, "not a document archive", unarchiver->error());
        return false;
    }
    const fw::Ref<Building> building = unarchiver->decodeObjectOfClass<Building>(QStringLiteral("building"));
    const fw::Ref<fw::Dictionary> stored = unarchiver->decodeDictionaryForKey(QStringLiteral("properties"));
    // The rooms' names, materials and slopes: room surfaces are not archived themselves.
    const fw::Ref<CharacteristicCache> characteristics =
        unarchiver->containsValueForKey(QStringLiteral("characteristicCache"))
            ? unarchiver->decodeObjectOfClass<CharacteristicCache>(QStringLiteral("characteristicCache"))
            : nullptr;
    const fw::Ref<BgContainer> bgContainer = unarchiver->decodeObjectOfClass<BgContainer>(QStringLiteral("bgContainer"));
    unarchiver->finishDecoding();
    if (unarchiver->hasFailed() || !building || building->floors()->isEmpty()) {
        const QString why = unarchiver->hasFailed() ? unarchiver->error() : QStringLiteral("no building in the archive");
        setError(error, why);
        fw::logf("%s - %@ : %@", function, "unreadable archive", why);
        // The decoded building is dropped; the document's own one stays.
        return false;
    }
    _didLoadDocumentFromFile = true;

    // The new building takes the place of the one the document was made with.
    if (_building && _building != building)
        _building->documentWillClose();
    _building = building;
    accessor.SetBuilding(building.get());
    if (characteristics)
        _characteristicCache = characteristics;
    else if (!_characteristicCache)
        _characteristicCache = fw::make<CharacteristicCache>();
    _characteristicCache->setBuilding(building.get());
    for (const fw::Value& v : *building->floors())
        v.as<Floor>()->ensureUniqueExists(this);

    resetZoomFactorCache();
    // The items instance their templates below, and the templates' materials are looked up in the
    // table: it is filled from the package first. Bytes read without their package fill it when
    // the document has loaded.
    if (!_myFileURL.isEmpty() || !_tmpBundlePath.isEmpty() || !_workingBundlePath.isEmpty())
        if (MaterialConfig* table = materialConfig())
            table->initiallySyncWithFile();
    for (const fw::Value& v : *building->floors())
        v.as<Floor>()->afterDecodingSetDocumentAndBuildingFromDocument(this);
    building->afterDecodingSetDocument(this);

    for (const fw::Value& v : *building->floors()) {
        Floor* floor = v.as<Floor>();
        AccessorFloor floorAccessor(floor, AccessorReason::Load, true);
        floor->itemsDidLoadFromDisk(floorAccessor);
        if (stored)
            _applyStoredProperties(stored.get());
        updateChangeCount(2);
        if (floorAccessor.updateMap)
            floorAccessor.updateMap->InvalidateAll();
    }
    // Every item had its unique and its document before the commits above found the rooms (found
    // earlier, the walls' junctions would be worked out from half-restored nodes); a floor whose
    // commit found none finds them here.
    building->documentDidLoadFromDisk();
    if (bgContainer) {
        bgContainer->afterDecodingSetDocument(this);
        _bgContainer = bgContainer;
    } else {
        AccessorBG bgAccessor(static_cast<IModelDocument*>(this), AccessorReason::Load, true);
        _bgContainer = BgContainer::containerWithDocument(this);
    }
    // The floor counter never stays below a floor the building has, whatever the archive stored.
    qint64 highestFloor = 0;
    for (const fw::Value& v : *building->floors())
        highestFloor = std::max(highestFloor, v.as<Floor>()->unique().toLongLong());
    if (_properties->objectForKey(QStringLiteral("floorUnique")).toInt() < highestFloor)
        _properties->setObject(fw::Value(highestFloor), QStringLiteral("floorUnique"));
    resetZoomFactorCache();
    return true;
}

bool MyDocument::readFromURL(const QString& path, const QString& type, QString* error)
{
    static const char* const function = "-[MyDocument readFromURL:ofType:error:]";
    if (_materials)
        _materials->materialCache()->beginDelayRelease();
    bool ok = false;
    const QFileInfo info(path);
    const QString package = info.absoluteFilePath();
    const QByteArray native = PackageFiles::nativePath(package);
    QString why;
    if (PackageFiles::kindAtNative(native) != PackageFiles::Kind::Folder) {
        setError(error, fw::format("\"%@\" is not a document package.", path));
    } else {
        // The document works in a private copy: opening, editing and closing leave the package as
        // it was until a save. A package of the private folder is the document's own already.
        const QString privateFolder = TmpDirAccess::privateTmpFolder();
        const bool own = !privateFolder.isEmpty() && package.startsWith(privateFolder + QLatin1Char('/'));
        QStringList skipped;
        QString working = own ? package : TmpDirAccess::makeWorkingCopyOfBundle(native, &skipped, &why);
        // Without these there is no document: one that is a link, pipe or device is named.
        for (const QString& required : {QStringLiteral("Contents"), QStringLiteral("Contents/Objects")}) {
            if (working.isEmpty() || !(skipped.contains(required) ||
                                       (own && !PackageFiles::isPlainInside(package, package + QLatin1Char('/') + required, true))))
                continue;
            why = fw::format("\"%@\" is not a plain file or folder", required);
            if (!own)
                TmpDirAccess::removeBundleStructureAt(working);
            working.clear();
            break;
        }
        const QByteArray data = working.isEmpty() ? QByteArray() : BundleAccess::objectsDataFromBundlePath(working);
        if (working.isEmpty()) {
            setError(error, fw::format("The document \"%@\" cannot be opened: %@.", info.fileName(), why));
        } else if (data.isEmpty()) {
            fw::logf("%s - %@ == NULL", function, "objectsData");
            setError(error, fw::format("The document \"%@\" has no readable contents.", info.fileName()));
        } else {
            // The package is the document's while it is read: its material table is read from it.
            const QString previous = _myFileURL;
            const QByteArray previousNative = _myFileNative;
            const QString previousWorking = _workingBundlePath;
            _myFileURL = package;
            _myFileNative = native;
            _workingBundlePath = own ? QString() : working;
            ok = readFromData(data, type, &why);
            if (ok)
                _leftOutEntries = skipped;
            if (!ok) {
                _myFileURL = previous;
                _myFileNative = previousNative;
                _workingBundlePath = previousWorking;
                setError(error, fw::format("The document \"%@\" is damaged and cannot be opened (%@).",
                                           info.fileName(), why));
            }
        }
        if (!ok && !own && !working.isEmpty())
            TmpDirAccess::removeBundleStructureAt(working);
    }
    if (_materials)
        _materials->materialCache()->endDelayRelease();
    return ok;
}

// ---------------------------------------------------------------------------
// Saving

bool MyDocument::writeSafelyToURL(const QString& path, const QString& type, QString* error)
{
    static const char* const function = "-[MyDocument writeSafelyToURL:ofType:forSaveOperation:error:]";
    const QString destination = QFileInfo(path).absoluteFilePath();
    // The document's own package keeps its name's bytes, UTF-8 or not.
    const QByteArray native = destination == _myFileURL ? _myFileNative : QByteArray();
    const QString source = currentBundlePath();
    if (source.isEmpty() || !QFileInfo(source).isDir()) {
        fw::logf("%s - %@ : %@", function, "file was deleted!", source);
        setError(error, fw::format("The document's package \"%@\" no longer exists.", source));
        return false;
    }
    const QByteArray archive = dataOfType(type, error);
    if (archive.isEmpty()) {
        fw::logf("%s - %@", function, "no archive");
        return false;
    }
    // The new package: a copy of the current one beside the destination, then the new entries.
    const QString staged = TmpDirAccess::stageCopyOfBundle(source, destination);
    if (staged.isEmpty()) {
        setError(error, fw::format("The document could not be copied to \"%@\".", destination));
        return false;
    }
    bool ok = TmpDirAccess::createBundleStructureAt(staged);
    saveStep("objects");
    QSaveFile objects(BundleAccess::objectsPathFromBundlePath(staged));
    ok = ok && objects.open(QIODevice::WriteOnly) && objects.write(archive) == archive.size() && objects.commit();
    saveStep("materials");
    if (ok) {
        _savingBundlePath = staged;
        ok = _materials->saveToBundle();
        _savingBundlePath.clear();
    }
    if (ok)
        ok = TmpDirAccess::commitStagedBundle(staged, destination, native);
    if (!ok) {
        TmpDirAccess::removeBundleStructureAt(staged);
        setError(error, fw::format("The document could not be saved to \"%@\".", destination));
        return false;
    }
    saveStep("done");
    // The package is in place: only now does the document move there. It goes on working in its
    // private copy, which a save copies again.
    if (!_tmpBundlePath.isEmpty()) {
        if (!_workingBundlePath.isEmpty())
            TmpDirAccess::removeBundleStructureAt(_workingBundlePath);
        _workingBundlePath = _tmpBundlePath;
        _tmpBundlePath.clear();
    }
    _myFileURL = destination;
    _myFileNative = native.isEmpty() ? QFile::encodeName(destination) : native;
    if (source != currentBundlePath())
        _materials->bundlePathDidChange(source, currentBundlePath());
    ::utimensat(AT_FDCWD, _myFileNative.constData(), nullptr, 0);
    return true;
}

bool MyDocument::saveToURL(const QString& path, QString* error)
{
    const bool ok = writeSafelyToURL(path, DocumentType, error);
    if (ok)
        updateChangeCount(2);
    return ok;
}

bool MyDocument::revertToContentsOfURL(const QString&, const QString&)
{
    fw::logf("%s - unimplemented! ('%@')", "-[MyDocument revertToContentsOfURL:ofType:error:]", className());
    return false;
}

void MyDocument::docWillCloseUnsaved()
{
    // A never-saved document's thumbnails can never be asked for again.
    if (LibraryThumbnailCache* library = libraryThumbnailCache())
        library->removeFolderPath();
    if (MaterialsThumbnailCache* materials = materialsThumbnailCache())
        materials->removeFolderPath();
    const QString folder =
        PathFactory::shared().rootThumbnailCachePath() + QLatin1Char('/') + thumbnailCacheFolderName(this);
    if (QFileInfo::exists(folder) && !CacheFacade::removeFolder(folder))
        fw::logf("%s - %@", "fmRemoveFileAtPath", QStringLiteral("could not remove ") + folder);
}
