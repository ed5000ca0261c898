/*
 * Splits texts such as "Models:Stairs/a.xml" into a base id and a relative part, and joins them
 * again with an absolute folder. Parsing accepts whatever it is given and marks unknown bases
 * Invalid; the checks run in GetCompletePath, on each call, because the base folders are asked
 * from FilePathFolders at that moment. The folders allowed for Untranslated paths are a
 * process-wide table behind one mutex, so they apply to all FilePath objects, whereas the user's
 * choice is a flag of the single object.
 */
#include "Classes/Base/FilePath.h"

#include "Classes/Base/FilePathFolders.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <map>
#include <mutex>

namespace {

// Indexed by the value of FilePathBaseId, so the order must follow the enum. The upper bound 4 is
// repeated in known() and FilePathBaseIdFromName; a new base has to change all three.
const char* const kWords[] = {"Untranslated", "Models", "Textures", "DocImportModels", "DocImportTextures"};

bool known(FilePathBaseId id)
{
    int i = int(id);
    return i >= 0 && i <= 4;
}

// True means that the id has no word in kWords and the caller must return before indexing it.
bool logInvalid(const char* fn, FilePathBaseId id)
{
    if (id == FilePathBaseId::Invalid) {
        fw::logf("%s - %@", fn, "FilePathBaseId::Invalid");
        return true;
    }
    if (!known(id)) {
        fw::logf("%s - %@ : %i", fn, "unknown PathBaseId", int(id));
        return true;
    }
    return false;
}

// Only logs; the caller itself still has to return the empty string.
void refuse(const QString& incomplete)
{
    fw::logf("%s - %@ : %@", "GetCompletePath", "path outside its base folder", incomplete);
}

// Compares whole components, so "a..b/c" passes and "a/../b" does not. It must see the text before
// cleanPath, which folds the ".." away.
bool hasParentComponent(const QString& rel)
{
    for (const QString& part : rel.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return true;
    return false;
}

// Whether path lies in folder (both absolute and clean), lexically and, once links are
// resolved, the file or (when it does not exist) its nearest existing folder.
bool inside(const QString& folder, const QString& path)
{
    // The closing "/" keeps a sibling with the same beginning out: "/lib/Models2/a" does not start
    // with "/lib/Models/". The root folder already ends with one.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (path != folder && !path.startsWith(prefix))
        return false;
    if (!QFileInfo::exists(folder))
        return true;  // nothing on the way exists, so no link can lead out
    return fw::resolvedPathLiesInside(path, folder);
}

std::mutex& allowedFoldersMutex()
{
    static std::mutex m;
    return m;
}

// Cleaned absolute folder to the number of allows not yet undone. Hold allowedFoldersMutex for as
// long as the map or an iterator into it is used.
std::map<QString, int>& allowedFolders()
{
    static std::map<QString, int> folders;
    return folders;
}

// The folder itself does not count, only what lies below it. The lock is held during the link
// checks too, and it is not recursive, so nothing called from here may allow or forbid a folder.
bool insideAllowedFolder(const QString& cleanPath)
{
    std::lock_guard<std::mutex> g(allowedFoldersMutex());
    for (const auto& [folder, count] : allowedFolders())
        if (count > 0 && cleanPath != folder && inside(folder, cleanPath))
            return true;
    return false;
}

}  // namespace

void FilePath::AllowUntranslatedFolder(const QString& absoluteFolder)
{
    if (!QDir::isAbsolutePath(absoluteFolder))
        return;
    std::lock_guard<std::mutex> g(allowedFoldersMutex());
    // Cleaning makes "/a/b/" and "/a/./b" share one count, and lets the forbid find the entry
    // under either spelling.
    ++allowedFolders()[QDir::cleanPath(absoluteFolder)];
}

void FilePath::ForbidUntranslatedFolder(const QString& absoluteFolder)
{
    if (!QDir::isAbsolutePath(absoluteFolder))
        return;
    std::lock_guard<std::mutex> g(allowedFoldersMutex());
    auto it = allowedFolders().find(QDir::cleanPath(absoluteFolder));
    // Two allows and one forbid leave a count of 1, so the folder stays allowed for the other
    // user. A forbid with no entry changes nothing.
    if (it != allowedFolders().end() && --it->second <= 0)
        allowedFolders().erase(it);
}

FilePathBaseId FilePathBaseIdFromName(const QString& word)
{
    for (int i = 0; i <= 4; ++i)
        if (word == QLatin1String(kWords[i]))
            return FilePathBaseId(i);
    return FilePathBaseId::Invalid;
}

QString FilePathBaseIdName(FilePathBaseId id)
{
    return known(id) ? QString::fromLatin1(kWords[int(id)]) : QStringLiteral("NO_MCONFIG_INCOMPLETE_PATH");
}

QString GetBasePath_Incomplete(FilePathBaseId id)
{
    if (logInvalid("GetBasePath_Incomplete", id))
        return QString();
    return QString::fromLatin1(kWords[int(id)]) + QLatin1Char(':');
}

QString GetBasePath_Complete(FilePathBaseId id, fw::Object* document)
{
    if (logInvalid("GetBasePath_Complete", id))
        return QString();
    QString folder;
    switch (id) {
    case FilePathBaseId::Untranslated: return QStringLiteral("/");
    case FilePathBaseId::Models: folder = FilePathFolders::modelPath(); break;
    case FilePathBaseId::Textures: folder = FilePathFolders::texturePath(); break;
    case FilePathBaseId::DocImportModels: folder = FilePathFolders::importModelsPath(document); break;
    case FilePathBaseId::DocImportTextures: folder = FilePathFolders::importTexturesPath(document); break;
    default: break;
    }
    // Must come before the "/" is added, or an absent folder would turn into "/", the root of the
    // file system.
    if (folder.isEmpty())
        return QString();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

FilePath::FilePath(const QString& incompletePath)
{
    if (!incompletePath.isNull())
        SetFromIncompletePath(incompletePath);
}

// A null path is stored as an empty, non-null one; Set stores its argument as it is.
FilePath::FilePath(FilePathBaseId b, const QString& p) : base(b), path(p.isNull() ? QStringLiteral("") : p) {}

FilePath FilePath::userChosenPath(const QString& absolutePath)
{
    FilePath f;
    // A path that is not absolute is replaced by a null string, which parses to an Invalid base
    // with no path.
    f.SetFromIncompletePath(absolutePath.startsWith(QLatin1Char('/')) ? absolutePath : QString());
    // Set after the parsing, because SetFromIncompletePath clears the flag.
    f.userChosen = f.base == FilePathBaseId::Untranslated;
    return f;
}

void FilePath::SetFromIncompletePath(const QString& text)
{
    // The user's choice belongs to the old path; a new text must not inherit it.
    userChosen = false;
    // The first colon separates, and later ones stay in the path: "Models:a:b" gives the path
    // "a:b".
    int colon = int(text.indexOf(QLatin1Char(':')));
    if (colon >= 0) {
        base = FilePathBaseIdFromName(text.left(colon));
        path = text.mid(colon + 1);
    } else if (text.startsWith(QLatin1Char('/'))) {
        // The leading "/" is dropped here and put back on completion: "/tmp/a.xml" is stored as
        // "tmp/a.xml" and written as "Untranslated:tmp/a.xml", which parses to the same pair.
        base = FilePathBaseId::Untranslated;
        path = text.mid(1);
    } else {
        base = FilePathBaseId::Invalid;
        path = text;
    }
}

void FilePath::Set(FilePathBaseId b, const QString& p)
{
    base = b;
    path = p;
    userChosen = false;
}

QString FilePath::GetIncompletePath() const
{
    return GetBasePath_Incomplete(base) + path;
}

QString FilePath::GetBasePath_Complete(fw::Object* document) const
{
    return ::GetBasePath_Complete(base, document);
}

QString FilePath::GetCompletePath(fw::Object* document) const
{
    // Asked before the base is tested, so that an Invalid or unknown id gets its log line.
    QString folder = ::GetBasePath_Complete(base, document);
    if (base == FilePathBaseId::Invalid || !known(base))
        return QString();  // no base: not a path
    if (base == FilePathBaseId::Untranslated) {
        // Cleaned first, so that the folder comparison sees the real target: "a/../b" is tested as
        // "/b".
        const QString complete = QDir::cleanPath(QLatin1Char('/') + path);
        if (!userChosen && !insideAllowedFolder(complete)) {
            refuse(GetIncompletePath());
            return QString();
        }
        return complete;
    }
    if (folder.isEmpty())
        return QString();  // the base folder cannot be found
    // One leading "/" is tolerated: "Models:/a.xml" completes like "Models:a.xml", while a second
    // one is refused below. A null character is refused because C file functions would end the
    // path there.
    QString rel = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    if (rel.startsWith(QLatin1Char('/')) || hasParentComponent(rel) || rel.contains(QChar(0))) {
        refuse(GetIncompletePath());
        return QString();
    }
    // inside() needs both paths clean, without a trailing "/". An empty relative part gives the
    // folder itself, which inside() accepts.
    QString cleanFolder = QDir::cleanPath(folder);
    QString full = QDir::cleanPath(cleanFolder + QLatin1Char('/') + rel);
    if (!inside(cleanFolder, full)) {
        refuse(GetIncompletePath());
        return QString();
    }
    // Keep the text as joined (a trailing "/" of a folder reference included).
    return folder + rel;
}

QString FilePath::GetLastPathComponent() const
{
    QString p = path;
    // Trailing slashes are dropped first, so "Stairs/Structure/" answers "Structure" and not an
    // empty string.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    int slash = int(p.lastIndexOf(QLatin1Char('/')));
    return slash >= 0 ? p.mid(slash + 1) : p;
}
