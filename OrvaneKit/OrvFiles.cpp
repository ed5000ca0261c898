#include "OrvaneKit/OrvFiles.h"

#include "Platform/Core/Format.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <sys/stat.h>

quint64 OrvFiles::fileSizeForFileAtPath(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return quint64(st.st_blocks) * 512u;
}

quint64 OrvFiles::fileSizeAtPath(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    if (!S_ISDIR(st.st_mode))
        return fileSizeForFileAtPath(path);
    quint64 total = 0;
    bool any = false;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString item = it.next();
        any = true;
        struct stat ist {};
        if (::lstat(QFile::encodeName(item).constData(), &ist) == 0 && !S_ISDIR(ist.st_mode))
            total += quint64(ist.st_blocks) * 512u;
    }
    return any ? total : fileSizeForFileAtPath(path);
}

QString OrvFiles::fileSizeStringForFileSize(quint64 size)
{
    if (size < 1024u)
        return fw::formatLocalized("%d bytes", qint64(size));
    if (size < 1048576u)
        return fw::formatLocalized("%.1f KB", double(size) / 1024.0);
    if (size < 1073741824u)
        return fw::formatLocalized("%.1f MB", double(size) / 1048576.0);
    return fw::formatLocalized("%.1f GB", double(size) / 1073741824.0);
}

QString OrvFiles::fileSizeStringForFileAtPath(const QString& path)
{
    return fileSizeStringForFileSize(fileSizeAtPath(path));
}
