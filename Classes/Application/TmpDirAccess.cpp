/*
 * Creates, copies, replaces and removes document packages on disk, and hands out paths in a
 * private per-user folder. A save has two stages: stageCopyOfBundle() writes a full copy beside
 * the destination, then commitStagedBundle() puts it in place by renaming, so a failure during the
 * copy leaves the existing package as it was. moveBundleStructureFrom() chains the two and removes
 * the staged copy if the commit fails. Failures come back as false or an empty string.
 */
#include "Classes/Application/TmpDirAccess.h"

#include "Classes/Application/BundleAccess.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialPaths.h"

#include "Classes/Base/PackageFiles.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// While this is null the steps pass silently. When set, it receives "copy" before a package is
// staged, "swap" before the renaming and "cleanup" before the old package is deleted. A commit to
// an unused name ends without "cleanup".
void (*TmpDirAccess::stepHook)(const char* step) = nullptr;

namespace {
void tmpStep(const char* step)
{
    if (TmpDirAccess::stepHook)
        TmpDirAccess::stepHook(step);
}

// QSaveFile writes to a temporary file and renames it on commit(), so a failed write leaves
// earlier content intact. The result of write() needs no check, since commit() returns false after
// a write error.
bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

bool makeFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (QDir().mkpath(path))
        return true;
    fw::logf("%s - %@", "+[TmpDirAccess createBundleStructureAt:]",
             fw::format("%@ : %@", "fmCreateDirectoryAtPath", path));
    return false;
}

// A hidden sibling name of the destination, unused.
QString siblingName(const QString& destination, const char* kind)
{
    const QFileInfo info(destination);
    // The name stays in the destination's own folder because rename() cannot cross file systems.
    // exists() follows links and is false for a dangling one, hence the extra isSymLink() test.
    for (;;) {
        const QString name = fw::format(".%@.%s-%u", info.fileName(), kind, QRandomGenerator::global()->generate());
        const QString path = info.dir().filePath(name);
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
            return path;
    }
}

// Also used on folders: syncing the parent folder is what makes a rename inside it durable.
bool fsyncPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
}  // namespace

QString TmpDirAccess::privateTmpFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    const QString folder = base + QStringLiteral("/Domovia/Untitled");
    QDir().mkpath(folder);
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    // lstat() does not follow links, so a link in place of the folder is refused, as is a folder
    // owned by another user. This check also covers a failed mkpath() above.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        fw::logf("%s - %@ : %@", "+[TmpDirAccess privateTmpFolder]", "unusable folder", folder);
        return {};
    }
    // mkpath() leaves the mode to the umask, so a new folder may come out as 0755; it is then
    // narrowed to 0700.
    if ((st.st_mode & 0777) != 0700)
        ::chmod(native.constData(), 0700);
    return folder;
}

QString TmpDirAccess::findTmpPath()
{
    const QString folder = privateTmpFolder();
    if (folder.isEmpty())
        return {};
    // Takes the lowest free number: with tmp0 and tmp1 present the result ends in tmp2. Nothing is
    // created here, so a second call before the path is used returns the same one.
    for (int i = 0;; ++i) {
        const QString path = folder + fw::format("/tmp%i.domovia", i);
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return path;
    }
}

bool TmpDirAccess::createBundleStructureAt(const QString& path)
{
    bool ok = makeFolder(path);
    // The call stands before "&& ok" so that each step still runs after an earlier one has failed.
    // Files already present are kept, which lets this fill the gaps of an existing package.
    ok = makeFolder(BundleAccess::contentPathFromBundlePath(path)) && ok;
    const QString pkg = BundleAccess::pkgPathFromBundlePath(path);
    if (!QFileInfo::exists(pkg))
        ok = writeWholeFile(pkg, QByteArrayLiteral("????????")) && ok;
    ok = makeFolder(BundleAccess::importModelsPathFromBundlePath(path)) && ok;
    ok = makeFolder(BundleAccess::importTexturesPathFromBundlePath(path)) && ok;
    const QString materials = BundleAccess::materialConfigPathFromBundlePath(path);
    if (!QFileInfo::exists(materials)) {
        QFile templ(MaterialPaths::materialsTemplatePath());
        const bool copied = templ.open(QIODevice::ReadOnly) && writeWholeFile(materials, templ.readAll());
        if (!copied)
            fw::logf("%s - %@ : %@", "+[TmpDirAccess createBundleStructureAt:]", "fmCopyPath", materials);
        ok = copied && ok;
    }
    const QString cacheRef = BundleAccess::cacheRefPathFromBundlePath(path);
    // A failure here does not change the result, unlike the steps above.
    if (!QFileInfo::exists(cacheRef))
        _buildCacheRefAtPath(cacheRef);
    return ok;
}

bool TmpDirAccess::removeBundleStructureAt(const QString& path)
{
    static const char* const function = "+[TmpDirAccess removeBundleStructureAt:]";
    if (path.isEmpty()) {
        fw::logf("%s - %@ == NULL", function, "pPath");
        return false;
    }
    // Nothing to remove also yields false, but without a log entry.
    if (PackageFiles::kindAt(path) == PackageFiles::Kind::Missing)
        return false;
    // A link is removed itself, never what it points to; names are removed whatever their encoding.
    const bool ok = PackageFiles::removeTree(path);
    if (!ok)
        fw::logf("%s - %@ : %@", function, "error happened during removal of path", path);
    return ok;
}

QString TmpDirAccess::makeWorkingCopyOfBundle(const QByteArray& package, QStringList* skipped, QString* why)
{
    const QString folder = privateTmpFolder();
    if (folder.isEmpty()) {
        if (why)
            *why = QStringLiteral("there is no private folder to work in");
        return {};
    }
    QString path;
    // kindAt() decides whether a number is free, and the loop ends at the first candidate reported
    // as Missing.
    for (int i = 0; path.isEmpty(); ++i) {
        const QString candidate = folder + fw::format("/open%i.domovia", i);
        if (PackageFiles::kindAt(candidate) == PackageFiles::Kind::Missing)
            path = candidate;
    }
    // The caller has to pass a valid "skipped" list, since it is read after the copy; "why" may be
    // null in this function's own check. Entries left out are logged but do not make the opening
    // fail, unlike in copyTree().
    if (!PackageFiles::copyTreeFromNative(package, path, skipped, why))
        return {};
    // Links, pipes and devices are no part of a document: they are left behind.
    if (!skipped->isEmpty())
        fw::logf("%s - %@ : %@", "+[TmpDirAccess makeWorkingCopyOfBundle:]", "entries left out (not plain files)",
                 skipped->join(QStringLiteral(", ")));
    return path;
}

void TmpDirAccess::_buildCacheRefAtPath(const QString& filePath)
{
    static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // Milliseconds since the reference date, turned into seconds; exactly one day after it gives
    // 86400.0.
    const double seconds = double(referenceDate.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
    // The mask keeps 31 bits, so the random part is at most 2147483647. A random part of 12345 and
    // 86400 seconds give "12345.86400." followed by 26 zeros.
    const QString cacheRef = fw::format("%@.%1.26f", fw::format("%u", QRandomGenerator::global()->generate() & 0x7fffffff),
                                        seconds);
    writeWholeFile(filePath, cacheRef.toUtf8());
}

bool TmpDirAccess::copyTree(const QString& source, const QString& destination)
{
    QStringList skipped;
    if (!PackageFiles::copyTree(source, destination, &skipped))
        return false;
    if (skipped.isEmpty())
        return true;
    // A copy with entries left out counts as a failure, because it would otherwise replace a
    // fuller package. It is deleted so that no partial copy stays behind.
    PackageFiles::removeTree(destination);
    return false;
}

QString TmpDirAccess::stageCopyOfBundle(const QString& source, const QString& destination)
{
    // What an interrupted save of this package left beside it goes first.
    const QFileInfo target(destination);
    // For a destination named "House" the prefix is ".House.", which matches both kinds of name
    // that siblingName() makes here, such as ".House.saving-17" and ".House.old-17". QDir::Hidden
    // is needed because of the leading dot.
    const QString stalePrefix = QLatin1Char('.') + target.fileName() + QLatin1Char('.');
    for (const QFileInfo& e : target.dir().entryInfoList({stalePrefix + QStringLiteral("*")},
                                                           QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!e.isSymLink())
            PackageFiles::removeTree(e.filePath());
    const QString staged = siblingName(destination, "saving");
    tmpStep("copy");
    if (!copyTree(source, staged)) {
        fw::logf("%s - %@ : %@ -> %@", "+[TmpDirAccess stageCopyOfBundle:]",
                 "error happened during moving from 'pSrc' to 'pDest'", source, destination);
        return {};
    }
    return staged;
}

bool TmpDirAccess::commitStagedBundle(const QString& staged, const QString& destination,
                                      const QByteArray& nativeDestination)
{
    static const char* const function = "+[TmpDirAccess commitStagedBundle:]";
    // Everything staged reaches the disk before it takes the destination's place.
    PackageFiles::syncTree(staged);
    tmpStep("swap");
    const QByteArray from = QFile::encodeName(staged);
    // The native bytes win when given, since a file name that is not valid in the current encoding
    // may not survive the trip through QString.
    const QByteArray to = nativeDestination.isEmpty() ? QFile::encodeName(destination) : nativeDestination;
    // With nothing at the destination there is no old package to preserve, and a plain rename is
    // enough.
    if (PackageFiles::kindAtNative(to) == PackageFiles::Kind::Missing) {
        if (std::rename(from.constData(), to.constData()) != 0) {
            fw::logf("%s - %@ : %@", function, "rename failed", destination);
            return false;
        }
        fsyncPath(QFileInfo(destination).absolutePath());
        return true;
    }
    // The package keeps the permissions it has now, whatever they were when it was opened.
    struct stat st {};
    // Done before the exchange, so the new package already has its final mode when it appears
    // under the destination name. If the destination is not a real folder, the staged mode stays.
    if (::lstat(to.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        ::chmod(from.constData(), mode_t(PackageFiles::keptFolderMode(st.st_mode)));
    // One atomic exchange: the destination name always names a whole package.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0) {
        // Without exchange (some file systems): the old one moves aside first, and comes back on failure.
        const QString aside = siblingName(destination, "old");
        // Any error of the exchange leads here, not just a lack of support. Between the two
        // renames the destination name is briefly absent.
        const QByteArray asideName = QFile::encodeName(aside);
        if (std::rename(to.constData(), asideName.constData()) != 0) {
            fw::logf("%s - %@ : %@", function, "rename failed", destination);
            return false;
        }
        if (std::rename(from.constData(), to.constData()) != 0) {
            // Puts the old package back under its name. The staged copy is left for the caller to
            // remove, as after the other failures.
            std::rename(asideName.constData(), to.constData());
            fw::logf("%s - %@ : %@", function, "rename failed", destination);
            return false;
        }
        fsyncPath(QFileInfo(destination).absolutePath());
        tmpStep("cleanup");
        PackageFiles::removeTree(aside);
        return true;
    }
    fsyncPath(QFileInfo(destination).absolutePath());
    // From here on the save has succeeded, so trouble with deleting the old package does not
    // change the result.
    tmpStep("cleanup");
    // The staged name now holds the old package.
    removeBundleStructureAt(staged);
    return true;
}

bool TmpDirAccess::moveBundleStructureFrom(const QString& source, const QString& destination, MaterialCache* cache)
{
    static const char* const function = "+[TmpDirAccess moveBundleStructureFrom:to:materialCache:]";
    if (source.isEmpty() || destination.isEmpty()) {
        fw::logf("%s - %@", function, "!pSrc || !pDest");
        return false;
    }
    bool ok = false;
    if (QFileInfo::exists(source)) {
        // The source is copied and stays where it is, despite the method's name.
        const QString staged = stageCopyOfBundle(source, destination);
        ok = !staged.isEmpty() && commitStagedBundle(staged, destination);
        // After a failed commit the staged name still holds the new copy. After a successful one
        // it has already been renamed or cleaned up, so it must not be removed again.
        if (!staged.isEmpty() && !ok)
            removeBundleStructureAt(staged);
    } else {
        fw::logf("%s - %@ : %@", function, "no file at pSrc", source);
    }
    if (cache)
        cache->changeBundlePathOld(source, destination);
    return ok;
}
