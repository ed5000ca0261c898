#include "Classes/Materials/RemoveBlacklist.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

FW_DEFINE_CLASS(RemoveBlacklist, fw::Object, fw::NotArchivable)

namespace {
// The canonical folder, or empty when it does not exist.
QString canonical(const QString& path) { return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath(); }

bool removeTree(const QString& path, const QString& incompletePath)
{
    QDir dir(path);
    const bool ok = dir.removeRecursively();
    if (!ok)
        fw::logf("%s - %@ : %@", "-[RemoveBlacklist _cleanDocumentFromUnconfirmedImportedModels]", QString("!success"),
                 incompletePath);
    return ok;
}
}  // namespace

void RemoveBlacklist::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[RemoveBlacklist init]", QString(objectClass().name()));
}

void RemoveBlacklist::initWithDocument(IMaterialDocument* document) { document_ = document; }

void RemoveBlacklist::rememberImportModelIncompletePathToRemove(const QString& incompletePath)
{
    if (unconfirmedIncompletePathes_.contains(incompletePath)) {
        fw::logf("%s - %@ : %@", "-[RemoveBlacklist rememberImportModelIncompletePathToRemove:]",
                 QString("already remembered"), incompletePath);
        return;
    }
    unconfirmedIncompletePathes_.append(incompletePath);
}

void RemoveBlacklist::unrememberImportModelIncompletePathToRemove(const QString& incompletePath)
{
    if (!unconfirmedIncompletePathes_.removeOne(incompletePath))
        fw::logf("%s - %@ : %@", "-[RemoveBlacklist unrememberImportModelIncompletePathToRemove:]",
                 QString("not remembered"), incompletePath);
}

void RemoveBlacklist::documentDidLoad()
{
    _cleanDocumentFromUnconfirmedImportedModels();
    _cleanDocumentFromUnnescessaryImplicitlyImportedTextures();
}

void RemoveBlacklist::documentWillClose()
{
    _cleanDocumentFromUnconfirmedImportedModels();
    _cleanDocumentFromUnnescessaryImplicitlyImportedTextures();
}

void RemoveBlacklist::_cleanDocumentFromUnconfirmedImportedModels()
{
    static const char* const op = "-[RemoveBlacklist _cleanDocumentFromUnconfirmedImportedModels]";
    if (!document_) {
        fw::logf("%s - %@ == NULL", op, QString("_document"));
        return;
    }
    const QString importModels =
        canonical(MaterialPaths::importModelsPathFromBundlePath(document_->currentBundlePath()));
    for (const QString& incompletePath : std::as_const(unconfirmedIncompletePathes_)) {
        // Only a model's own folder, directly inside the package's imported models, is removed.
        if (MaterialPaths::prefixOf(incompletePath) != QLatin1String("DocImportModels")) {
            fw::logf("%s - %@ : %@", op, QString("not an imported model"), incompletePath);
            continue;
        }
        const QString complete = MaterialPaths::completePath(document_, incompletePath);
        const QString folder = canonical(QFileInfo(complete).absolutePath());
        if (complete.isEmpty() || folder.isEmpty() || !QFileInfo(folder).isDir()) {
            fw::logf("%s - %@ : %@", op, QString("file doesn't exist"), incompletePath);
            continue;
        }
        if (importModels.isEmpty() || QFileInfo(folder).absolutePath() != importModels) {
            fw::logf("%s - %@ : %@", op, QString("not a model folder of the package"), incompletePath);
            continue;
        }
        removeTree(folder, incompletePath);
    }
    unconfirmedIncompletePathes_.clear();
}

void RemoveBlacklist::_cleanDocumentFromUnnescessaryImplicitlyImportedTextures()
{
    static const char* const op = "-[RemoveBlacklist _cleanDocumentFromUnnescessaryImplicitlyImportedTextures]";
    if (!document_) {
        fw::logf("%s - %@ == NULL", op, QString("_document"));
        return;
    }
    MaterialConfig* table = document_->materialConfig();
    if (!table) {
        fw::logf("%s - %@ == NULL", op, QString("materialConfig"));
        return;
    }
    QSet<QString> needed;
    for (const fw::Ref<MConfig>& c : table->configsForImplicitlyImportedTextureMaterials()) {
        const QString path = c->properties()->objectForKey("incompletePath").toString();
        if (path == kNoMConfigIncompletePath)
            continue;
        const QString suffix = MaterialPaths::suffixOf(path);
        if (suffix.isEmpty())
            fw::logf("%s - %@ == NULL", op, QString("suffix"));
        else
            needed.insert(suffix);
    }
    const QString bundle = document_->currentBundlePath();
    const QString textures = canonical(MaterialPaths::importTexturesPathFromBundlePath(bundle));
    const QString models = MaterialPaths::importModelsPathFromBundlePath(bundle);
    if (textures.isEmpty() || !QFileInfo(textures).isDir()) {
        fw::logf("%s - %@ : %@", op, QString("can't access path"), textures);
        return;
    }
    // Folders come before their contents; links are listed as themselves, never followed.
    QStringList candidates;
    {
        QDirIterator it(textures, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString full = it.next();
            const QString rel = QDir(textures).relativeFilePath(full);
            if (!needed.contains(rel))
                candidates << rel;
        }
    }
    std::sort(candidates.begin(), candidates.end());
    for (const QString& rel : candidates) {
        const QString full = textures + QLatin1Char('/') + rel;
        const QFileInfo info(full);
        if (!info.exists() && !info.isSymLink()) {
            fw::logf("%s - %@ : %@", op, QString("can't remove"), full);
            continue;
        }
        if (info.isDir() && !info.isSymLink()) {
            if (QDir(full).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) &&
                !QDir().rmdir(full))
                fw::logf("%s - %@", op, QString("!succes removing directory"));
            continue;
        }
        const QStringList parts = rel.split(QLatin1Char('/'));
        if (parts.size() != 2)
            continue;
        if (QFileInfo(models + QLatin1Char('/') + parts[0]).isDir())
            continue;
        if (table->containsTextureWithPathRelativeToImportTextureFolder(rel))
            continue;
        if (!QFile::remove(full))
            fw::logf("%s - %@ : %@", op, QString("fmRemoveFileAtPath"), full);
    }
}
