#pragma once
// Reading, copying and removing what a document package holds. A package comes from others, so
// only plain files and folders inside it are taken: a link, pipe, device or socket is never
// followed, opened, read or removed through. Names are taken byte for byte, whatever their encoding.
// A class of class operations only.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class PackageFiles {
public:
    PackageFiles() = delete;

    enum class Kind { Missing, File, Folder, Other };  // Other: a link, pipe, device or socket
    // The entry itself, never what a link names.
    static Kind kindAt(const QString& path);
    static Kind kindAtNative(const QByteArray& path);
    // The path's bytes on disk. A name that is not UTF-8 reaches the program with its stray bytes
    // replaced (U+FFFD): where nothing exists under the path so encoded, the one entry of its
    // folder whose name reads as the path's last part is meant.
    static QByteArray nativePath(const QString& path);
    // True when path is root or lies below it, every folder from root down is a real folder, and
    // the entry is a plain file or folder (or absent, when mayBeMissing). why names the entry refused.
    static bool isPlainInside(const QString& root, const QString& path, bool mayBeMissing, QString* why = nullptr);
    // The bytes of a plain file of at most maxBytes; nothing (why says which entry and why) for a
    // link, pipe, device, a larger file or one that cannot be read. Never blocks on a pipe.
    static std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes, QString* why = nullptr);
    // Copies the folder tree from into the new folder to, plain files and folders only, each with
    // its permissions (the owner's read and write kept, and search on folders); the other
    // entries are left out and listed in skipped (relative to from). False when from is not a
    // plain folder or a copy failed (to is then removed).
    static bool copyTree(const QString& from, const QString& to, QStringList* skipped, QString* why = nullptr);
    static bool copyTreeFromNative(const QByteArray& from, const QString& to, QStringList* skipped, QString* why = nullptr);
    // The permission bits a copied or saved folder takes from its original's mode: the original's,
    // with the owner's read, write and search always kept.
    static unsigned keptFolderMode(unsigned originalMode) { return (originalMode & 0777) | 0700; }
    // Removes a file, a link (itself) or a folder tree; links inside are removed, never followed.
    static bool removeTree(const QString& path);
    // Puts every plain file and folder of the tree on the disk (fsync), the folder itself last.
    static bool syncTree(const QString& path);
    // Removes a plain file below root; refused when the way to it or the entry is not plain.
    static bool removeFileInside(const QString& root, const QString& path);
};
