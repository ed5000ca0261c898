/*
 * Checks, reads, copies, removes and flushes files and folder trees through POSIX calls. The tree
 * operations open each subfolder relative to its parent's descriptor and without following links,
 * so renaming a folder meanwhile does not lead them elsewhere. eachEntry lists one folder for all
 * of them, and its visitors call the operation again for subfolders. Failure is returned as false
 * or an empty optional, and where a why pointer is taken it may be null.
 */
#include "Classes/Base/PackageFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Owns one descriptor and closes it at the end of the scope; -1 stands for none. Copying is barred
// because two owners would close the same number twice, and the second close could hit a
// descriptor opened in between.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

void setWhy(QString* why, const QString& text)
{
    if (why)
        *why = text;
}

QString kindText(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("is a link");
    if (S_ISFIFO(mode))
        return QStringLiteral("is a pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("is a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("is a socket");
    return QStringLiteral("is not a plain file or folder");
}

bool copyFileAt(int fromDir, const char* name, int toDir, mode_t mode)
{
    // The entry may have changed since it was listed, so the kind is checked again on the opened
    // descriptor. O_NONBLOCK keeps the open from waiting if a pipe has taken the file's place.
    Fd in(::openat(fromDir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // O_EXCL refuses a name that already exists. The final mode follows from the mask below: 0444
    // becomes 0644, and 04755 becomes 0755 because the set-id bit is dropped.
    Fd out(::openat(toDir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // The copy keeps the file's permissions whatever the umask; its owner can always rewrite it.
    if (out.get() < 0 || ::fchmod(out.get(), (mode & 0777) | 0600) != 0)
        return false;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            // A signal arrived before any data was read; nothing is lost by trying again.
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than offered: of 65536 it may accept 40000, and the next
        // round offers the remaining 25536 from that offset.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.get(), buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            // Zero counts as failure too, otherwise the loop might never advance.
            if (w <= 0)
                return false;
            done += w;
        }
    }
}

// Calls visit(name, entry) for each entry of the folder but "." and "..", entry the entry itself
// (null when it cannot be seen), until visit answers false. False when the folder cannot be listed.
template <typename Visit>
bool eachEntry(int dirFd, Visit visit)
{
    // closedir closes the descriptor that fdopendir took over, so a duplicate is given away and
    // the caller keeps its own. Both share one read position, so list a folder only once through
    // the same descriptor.
    const int listFd = ::dup(dirFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return false;
    }
    bool listed = true;
    for (;;) {
        // readdir returns null at the end as well as on an error, and only errno tells them apart.
        // It is cleared before each call because the visitor's system calls may have set it.
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) {
            listed = errno == 0;
            break;
        }
        const char* name = e->d_name;
        if (!qstrcmp(name, ".") || !qstrcmp(name, ".."))
            continue;
        struct stat st {};
        // A visitor that stops early leaves listed true, so visitors record their own failures in
        // a separate flag.
        if (!visit(name, ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? &st : nullptr))
            break;
    }
    ::closedir(dir);
    return listed;
}

// A copied folder keeps the permissions of its original (made 0700 while it fills); its owner can
// always write in it.
bool keepFolderMode(int dirFd, mode_t mode) { return ::fchmod(dirFd, mode_t(PackageFiles::keptFolderMode(mode))) == 0; }

// Copies the content of one open folder into another and stops at the first failure. prefix is the
// path from the top, such as "a/b/", used only for messages and the skipped list. Links, pipes,
// devices and sockets are left out and do not count as failures.
bool copyFolderAt(int fromDir, int toDir, const QByteArray& prefix, QStringList* skipped, QString* why)
{
    bool ok = true;
    const bool listed = eachEntry(fromDir, [&](const char* name, const struct stat* st) {
        const QByteArray relative = prefix + name;
        if (!st) {
            ok = false;
        } else if (S_ISREG(st->st_mode)) {
            ok = copyFileAt(fromDir, name, toDir, st->st_mode);
        } else if (S_ISDIR(st->st_mode)) {
            Fd sub(::openat(fromDir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            ok = sub.get() >= 0 && ::mkdirat(toDir, name, 0700) == 0;
            Fd subTo(ok ? ::openat(toDir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1);
            // The checks run from left to right, so nothing is copied unless both folders opened,
            // and the mode is set after the content. Each level holds its descriptors until the
            // levels below return, so deep trees use up the process limit.
            ok = ok && subTo.get() >= 0 && copyFolderAt(sub.get(), subTo.get(), relative + '/', skipped, why) &&
                 keepFolderMode(subTo.get(), st->st_mode);
        } else if (skipped) {
            skipped->append(QFile::decodeName(relative));
        }
        // The innermost call writes first and outer ones find the text filled, so the message
        // names "a/b/c.txt" and not just "a".
        if (!ok && why && why->isEmpty())
            *why = QStringLiteral("\"%1\" could not be copied").arg(QFile::decodeName(relative));
        return ok;
    });
    return listed && ok;
}

// Empties a folder and carries on after a failure, so that as much as possible is removed.
bool removeInside(int dirFd)
{
    bool ok = true;
    const bool listed = eachEntry(dirFd, [&](const char* name, const struct stat* st) {
        if (!st) {
            ok = false;
        } else if (S_ISDIR(st->st_mode)) {
            Fd sub(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            // The old ok comes last in these conditions, so an earlier failure does not stop the
            // removal from being tried.
            ok = sub.get() >= 0 && removeInside(sub.get()) && ok;
            ok = ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 && ok;
        } else {
            // Unlinking a link removes the link itself and leaves its target alone.
            ok = ::unlinkat(dirFd, name, 0) == 0 && ok;
        }
        return true;
    });
    return listed && ok;
}

bool syncInside(int dirFd)
{
    bool ok = true;
    const bool listed = eachEntry(dirFd, [&](const char* name, const struct stat* st) {
        // Links, pipes, devices and sockets hold no file data to flush, so they are not opened.
        if (!st || !(S_ISDIR(st->st_mode) || S_ISREG(st->st_mode)))
            return true;
        const bool folder = S_ISDIR(st->st_mode);
        Fd sub(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0)));
        // A subfolder's content is flushed before the subfolder itself, and ok stands last so that
        // the remaining entries are still flushed after a failure.
        ok = sub.get() >= 0 && (!folder || syncInside(sub.get())) && ::fsync(sub.get()) == 0 && ok;
        return true;
    });
    return listed && ok;
}
}  // namespace

PackageFiles::Kind PackageFiles::kindAt(const QString& path) { return kindAtNative(native(path)); }

PackageFiles::Kind PackageFiles::kindAtNative(const QByteArray& path)
{
    struct stat st {};
    // lstat looks at the entry itself, so a link is Other whatever it points to. Any failure reads
    // as Missing, including a folder on the way that may not be searched.
    if (path.isEmpty() || ::lstat(path.constData(), &st) != 0)
        return Kind::Missing;
    if (S_ISREG(st.st_mode))
        return Kind::File;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    return Kind::Other;
}

bool PackageFiles::isPlainInside(const QString& root, const QString& path, bool mayBeMissing, QString* why)
{
    const QString cleanRoot = QDir::cleanPath(root);
    const QString cleanPath = QDir::cleanPath(path);
    // The paths were cleaned first, so "/doc/../x" is compared as "/x" and refused for the root
    // "/doc". The added slash keeps "/doc2/a" from passing as well. An empty root is refused
    // separately, since the slash alone would match every absolute path.
    if (root.isEmpty() || path.isEmpty() ||
        (cleanPath != cleanRoot && !cleanPath.startsWith(cleanRoot + QLatin1Char('/')))) {
        setWhy(why, QStringLiteral("\"%1\" is not inside the document").arg(path));
        return false;
    }
    // Each step from the root down: a real folder, and the last a plain file or folder.
    QString current = cleanRoot;
    const QStringList parts = cleanPath.mid(cleanRoot.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Starts at -1 to check the root itself: for "/d" and "/d/a/b" it looks at "/d", "/d/a" and
    // "/d/a/b". When the path equals the root, parts is empty and the root counts as the last
    // step.
    for (qsizetype i = -1; i < parts.size(); ++i) {
        if (i >= 0)
            current += QLatin1Char('/') + parts[i];
        struct stat st {};
        if (::lstat(native(current).constData(), &st) != 0) {
            // Nothing can exist below a missing step, so the rest needs no check. Other errors,
            // such as denied access, still refuse the path.
            if (errno == ENOENT && mayBeMissing)
                return true;
            setWhy(why, QStringLiteral("\"%1\" cannot be read").arg(current));
            return false;
        }
        const bool last = i == parts.size() - 1;
        if (S_ISDIR(st.st_mode) || (last && S_ISREG(st.st_mode)))
            continue;
        setWhy(why, QStringLiteral("\"%1\" %2").arg(current, kindText(st.st_mode)));
        return false;
    }
    return true;
}

std::optional<QByteArray> PackageFiles::readFile(const QString& path, qint64 maxBytes, QString* why)
{
    // Opened without following a link and without waiting for a pipe's writer; the kind is checked
    // on what was opened.
    Fd fd(path.isEmpty() ? -1 : ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0) {
        // With O_NOFOLLOW, open reports a link in the last position as ELOOP.
        if (errno == ELOOP)
            setWhy(why, QStringLiteral("\"%1\" is a link").arg(path));
        else
            setWhy(why, QStringLiteral("\"%1\" cannot be read").arg(path));
        return std::nullopt;
    }
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        setWhy(why, QStringLiteral("\"%1\" %2").arg(path, kindText(st.st_mode)));
        return std::nullopt;
    }
    // Checked before reading, so an oversized file costs no memory; exactly maxBytes is still
    // accepted.
    if (st.st_size > maxBytes) {
        setWhy(why, QStringLiteral("\"%1\" is too large").arg(path));
        return std::nullopt;
    }
    QFile file;
    // fd stays the owner of the descriptor; if QFile closed it too, it would be closed twice.
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        setWhy(why, QStringLiteral("\"%1\" cannot be read").arg(path));
        return std::nullopt;
    }
    // As large as it was found; a file that grows while it is read is refused.
    QByteArray data = file.read(qint64(st.st_size) + 1);
    // For a file of 10 bytes, 11 were asked for, so receiving 11 shows that it grew.
    if (data.size() > st.st_size) {
        setWhy(why, QStringLiteral("\"%1\" changed while it was read").arg(path));
        return std::nullopt;
    }
    return data;
}

QByteArray PackageFiles::nativePath(const QString& path)
{
    const QByteArray encoded = native(path);
    struct stat st {};
    // The plain encoding is kept when it names an existing entry, or when the path has no
    // replacement character and so shows no lost bytes.
    if (path.isEmpty() || ::lstat(encoded.constData(), &st) == 0 || !path.contains(QChar::ReplacementCharacter))
        return encoded;
    // The name as Qt gave it lost bytes that are not UTF-8: the one entry of the folder that reads so.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "x" gives ".", "/x" gives "/" and "a/x" gives "a". Only the last part is looked up; the
    // parent must encode correctly as it is.
    const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native(path.left(slash));
    const QString name = path.mid(slash + 1);
    Fd dir(::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QByteArray found;
    int matches = 0;
    if (dir.get() >= 0)
        eachEntry(dir.get(), [&](const char* entry, const struct stat*) {
            // Compared as Qt shows it: where names are UTF-8, the byte E9 on its own decodes to
            // the replacement character, so an entry "caf" plus that byte matches.
            if (QFile::decodeName(QByteArray(entry)) == name) {
                found = QByteArray(entry);
                ++matches;
            }
            return true;
        });
    // Two entries can read alike once decoded, and choosing one could pick the wrong file, so only
    // a single match counts.
    if (matches != 1)
        return encoded;
    return (slash < 0 ? QByteArray() : parent == "/" ? parent : parent + '/') + found;
}

bool PackageFiles::copyTree(const QString& from, const QString& to, QStringList* skipped, QString* why)
{
    return copyTreeFromNative(native(from), to, skipped, why);
}

bool PackageFiles::copyTreeFromNative(const QByteArray& from, const QString& to, QStringList* skipped, QString* why)
{
    Fd source(from.isEmpty() ? -1 : ::open(from.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (source.get() < 0) {
        setWhy(why, QStringLiteral("\"%1\" is not a folder").arg(QFile::decodeName(from)));
        return false;
    }
    // mkdir fails if the target exists, so a copy never merges into an existing folder and the
    // clean-up below removes only what this call made.
    if (::mkdir(native(to).constData(), 0700) != 0) {
        setWhy(why, QStringLiteral("\"%1\" could not be made").arg(to));
        return false;
    }
    Fd target(::open(native(to).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // Starts empty for each call, because copyFolderAt writes its message only into an empty
    // string; the caller's why may hold older text.
    QString failure;
    struct stat st {};
    if (target.get() >= 0 && ::fstat(source.get(), &st) == 0 &&
        copyFolderAt(source.get(), target.get(), QByteArray(), skipped, &failure) && keepFolderMode(target.get(), st.st_mode))
        return true;
    setWhy(why, failure.isEmpty() ? QStringLiteral("\"%1\" could not be copied").arg(QFile::decodeName(from)) : failure);
    removeTree(to);
    return false;
}

bool PackageFiles::removeTree(const QString& path)
{
    const QByteArray name = native(path);
    struct stat st {};
    if (path.isEmpty() || ::lstat(name.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(name.constData()) == 0;
    Fd dir(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const bool inside = dir.get() >= 0 && removeInside(dir.get());
    // rmdir stands first so that it is tried even when something inside failed; the answer is true
    // only if both succeeded.
    return ::rmdir(name.constData()) == 0 && inside;
}

bool PackageFiles::removeFileInside(const QString& root, const QString& path)
{
    // The path check also accepts folders, so the kind is tested separately to limit this to plain
    // files.
    if (!isPlainInside(root, path, false) || kindAt(path) != Kind::File)
        return false;
    return ::unlink(native(path).constData()) == 0;
}

bool PackageFiles::syncTree(const QString& path)
{
    Fd dir(path.isEmpty() ? -1 : ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // The content goes first and the top folder's own entries last. The entry for path in its
    // parent folder is not flushed here.
    return dir.get() >= 0 && syncInside(dir.get()) && ::fsync(dir.get()) == 0;
}
