/*
 * Deletes two kinds of leftovers from a document's package: the folders of imported models noted
 * for removal, and texture files that neither a material configuration nor a model folder accounts
 * for. Noting a model or taking it back only changes a list in memory. The disk is touched by
 * documentDidLoad() and documentWillClose(), which run the same two passes in the same order.
 * initWithDocument() must come first, since without a document the passes log and do nothing.
 */
#include "Classes/Materials/RemoveBlacklist.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"

#include "Classes/Base/PackageFiles.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

FW_DEFINE_CLASS(RemoveBlacklist, fw::Object, fw::NotArchivable)

namespace {
// The package's folder, when it is a real folder inside the package (never through a link).
QString plainFolder(const QString& bundle, const QString& path, const char* op)
{
    // A package without imported textures or models has no such folder: nothing to clean.
    if (!path.isEmpty() && PackageFiles::kindAt(path) == PackageFiles::Kind::Missing)
        return {};
    QString why;
    if (path.isEmpty() || !PackageFiles::isPlainInside(bundle, path, false, &why) ||
        PackageFiles::kindAt(path) != PackageFiles::Kind::Folder) {
        // When the check gave no reason, as for an empty path or one that is no folder, the path
        // itself is logged.
        fw::logf("%s - %@ : %@", op, QString("can't access path"), why.isEmpty() ? path : why);
        return {};
    }
    // The cleaned form has no doubled or trailing slashes, so the model pass can compare it as a
    // string with a folder's parent path.
    return QDir::cleanPath(path);
}
}  // namespace

void RemoveBlacklist::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[RemoveBlacklist init]", QString(objectClass().name()));
}

// The document is held as a plain pointer and is not owned.
void RemoveBlacklist::initWithDocument(IMaterialDocument* document) { document_ = document; }

void RemoveBlacklist::rememberImportModelIncompletePathToRemove(const QString& incompletePath)
{
    // The list holds no path twice, so a single removeOne() is enough to take a deletion back.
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
    // Models go first: the texture pass keeps a file while its model's folder exists, so the
    // textures of a model removed here can go in the same run.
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
    const QString bundle = document_->currentBundlePath();
    const QString modelsPath = MaterialPaths::importModelsPathFromBundlePath(bundle);
    const QString importModels = PackageFiles::kindAt(modelsPath) == PackageFiles::Kind::Missing
                                     ? QString()
                                     : plainFolder(bundle, modelsPath, op);
    for (const QString& incompletePath : std::as_const(unconfirmedIncompletePathes_)) {
        // Only a model's own folder, directly inside the package's imported models, is removed.
        if (MaterialPaths::prefixOf(incompletePath) != QLatin1String("DocImportModels")) {
            fw::logf("%s - %@ : %@", op, QString("not an imported model"), incompletePath);
            continue;
        }
        const QString complete = MaterialPaths::completePath(document_, incompletePath);
        // The model's folder is the one holding the completed path, and its parent must be the
        // imported models' folder. "ImportModels/Chair/a.xml" passes with the folder "Chair";
        // "ImportModels/a.xml" is refused, as its folder is "ImportModels" itself, and so is
        // "ImportModels/Chair/sub/a.xml".
        const QString folder = complete.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(complete).absolutePath());
        if (importModels.isEmpty() || QFileInfo(folder).absolutePath() != importModels) {
            fw::logf("%s - %@ : %@", op, QString("not a model folder of the package"), incompletePath);
            continue;
        }
        // Two remembered paths can share a folder; the first removes it and the second ends here.
        if (PackageFiles::kindAt(folder) != PackageFiles::Kind::Folder) {
            fw::logf("%s - %@ : %@", op, QString("file doesn't exist"), incompletePath);
            continue;
        }
        // Links inside are removed themselves, never followed.
        if (!PackageFiles::removeTree(folder))
            fw::logf("%s - %@ : %@", op, QString("!success"), incompletePath);
    }
    // The list is emptied whether or not the removals worked, so a failed one is not tried again
    // by the next pass.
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
    // Holds the texture paths still in use, relative to the imported textures' folder, so that
    // they can be compared with the files found there.
    QSet<QString> needed;
    for (const fw::Ref<MConfig>& c : table->configsForImplicitlyImportedTextureMaterials()) {
        const QString path = c->properties()->objectForKey("incompletePath").toString();
        // This value stands for a configuration without a path, so it is passed over without a log
        // entry.
        if (path == kNoMConfigIncompletePath)
            continue;
        const QString suffix = MaterialPaths::suffixOf(path);
        if (suffix.isEmpty())
            fw::logf("%s - %@ == NULL", op, QString("suffix"));
        else
            needed.insert(suffix);
    }
    const QString bundle = document_->currentBundlePath();
    const QString textures = plainFolder(bundle, MaterialPaths::importTexturesPathFromBundlePath(bundle), op);
    const QString models = MaterialPaths::importModelsPathFromBundlePath(bundle);
    if (textures.isEmpty())
        return;
    // Folders come before their contents; links are listed as themselves, never followed.
    QStringList candidates;
    {
        // Hidden and system entries are listed as well, which takes in broken links.
        QDirIterator it(textures, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        // The names are gathered first and removed later, so the tree does not change under the
        // iterator.
        while (it.hasNext()) {
            const QString full = it.next();
            const QString rel = QDir(textures).relativeFilePath(full);
            if (!needed.contains(rel))
                candidates << rel;
        }
    }
    // Sorting puts a folder before what it holds, "Chair" before "Chair/wood.png". The folder is
    // therefore tested before its files go, and one emptied by this run is left for a later run.
    std::sort(candidates.begin(), candidates.end());
    for (const QString& rel : candidates) {
        const QString full = textures + QLatin1Char('/') + rel;
        const PackageFiles::Kind kind = PackageFiles::kindAt(full);
        if (kind == PackageFiles::Kind::Missing) {
            fw::logf("%s - %@ : %@", op, QString("can't remove"), full);
            continue;
        }
        if (kind == PackageFiles::Kind::Folder) {
            // The emptiness test keeps a folder that still has contents from being logged as a
            // failed removal.
            if (QDir(full).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) &&
                !QDir().rmdir(full))
                fw::logf("%s - %@", op, QString("!succes removing directory"));
            continue;
        }
        const QStringList parts = rel.split(QLatin1Char('/'));
        // Only files exactly one folder deep can be removed: "Chair/wood.png" has two parts, while
        // "wood.png" and "Chair/maps/wood.png" stay.
        if (parts.size() != 2)
            continue;
        // The first part names the model, so "Chair/wood.png" stays as long as the imported models
        // hold a folder "Chair".
        if (PackageFiles::kindAt(models + QLatin1Char('/') + parts[0]) == PackageFiles::Kind::Folder)
            continue;
        // The table is asked as well, because the set above covers only the configurations for
        // implicitly imported textures.
        if (table->containsTextureWithPathRelativeToImportTextureFolder(rel))
            continue;
        // Only a plain file whose way from the package holds no link.
        if (!PackageFiles::removeFileInside(textures, full))
            fw::logf("%s - %@ : %@", op, QString("fmRemoveFileAtPath"), full);
    }
}
