/*
 * Gives each model path a short id, remembers it in memory, and reads and writes the table as a
 * property list inside the document package. The expected order is initWithDocument,
 * documentDidLoad, then idForIncompletePath, with saveToDisk to keep new ids. A load replaces
 * whatever is in memory, so unsaved ids are lost by it.
 */
#include "Classes/Materials/ModelIDMap.h"

#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"

#include "Classes/Base/IDUtils.h"
#include "Classes/Base/PackageFiles.h"

#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QUrl>

FW_DEFINE_CLASS(ModelIDMap, fw::Object, fw::NotArchivable)

void ModelIDMap::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[ModelIDMap init]", QString(objectClass().name()));
}

// The document is kept as a plain pointer and not owned, so it must outlive the map's use of it.
void ModelIDMap::initWithDocument(IMaterialDocument* document) { document_ = document; }

void ModelIDMap::documentDidLoad()
{
    // The result is not looked at: after a failed load the map is empty, still counts as inited
    // and hands out new ids.
    loadFromDisk();
    inited_ = true;
}

QString ModelIDMap::storagePath() const
{
    // Without a document the package path is empty and so is this one; loadFromDisk takes that as
    // nothing stored, and saveToDisk refuses to write.
    return MaterialPaths::modelIDMapPathFromBundlePath(document_ ? document_->currentBundlePath() : QString());
}

QString ModelIDMap::storageURL() const { return QUrl::fromLocalFile(storagePath()).toString(); }

QString ModelIDMap::idForIncompletePath(const QString& incompletePath)
{
    // Asking too early is only logged; an id is still made and returned.
    if (!inited_)
        fw::logf("%s - %@", "-[ModelIDMap idForIncompletePath:]", QString("!_inited"));
    const QString found = map_.value(incompletePath);
    if (!found.isNull())
        return found;
    // Ids name thumbnail files: two models never share one.
    QSet<QString> taken;
    for (const QString& v : map_)
        taken.insert(v);
    const QString id = IDUtils::generateGenericID([&](const QString& candidate) { return taken.contains(candidate); });
    map_.insert(incompletePath, id);
    return id;
}

bool ModelIDMap::loadFromDisk()
{
    const QString path = storagePath();
    // Cleared before anything can fail, so a failed load leaves no ids of an earlier one behind.
    map_.clear();
    if (path.isEmpty() || PackageFiles::kindAt(path) == PackageFiles::Kind::Missing)
        return true;
    QString why;
    if (!PackageFiles::isPlainInside(document_ ? document_->currentBundlePath() : QString(), path, false, &why)) {
        fw::logf("%s - %@ : %@", "-[ModelIDMap loadFromDisk]", QString("left out"), why);
        return false;
    }
    const fw::Value plist = fw::PropertyList::propertyListFromFile(path);
    const fw::Dictionary* d = plist.toDictionary();
    if (!d)
        return false;
    // Only decimal ids are taken: they become file names.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,10}$"));
    // The text 42 is kept; a7, eleven digits or a value that is no string are left out, and that
    // model gets a new id when next asked for.
    for (const auto& [key, value] : d->entries())
        if (value.isString() && decimal.match(value.toString()).hasMatch())
            map_.insert(key, value.toString());
    return true;
}

bool ModelIDMap::saveToDisk()
{
    const QString path = storagePath();
    QString why;
    if (path.isEmpty() || !PackageFiles::isPlainInside(document_ ? document_->currentBundlePath() : QString(), path, true, &why)) {
        fw::logf("%s - %@ : %@", "-[ModelIDMap saveToDisk]", QString("not written"), why);
        return false;
    }
    auto d = fw::make<fw::Dictionary>();
    // QHash has no fixed order; with sorted keys the same contents enter the dictionary in the
    // same order each time.
    QStringList keys = map_.keys();
    keys.sort();
    for (const QString& k : keys)
        d->setObject(map_.value(k), k);
    return fw::PropertyList::writePropertyListToFile(fw::Value(d), path, fw::PropertyList::Format::XML);
}
