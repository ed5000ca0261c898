#pragma once
// Sizes of files and folders on disk and their display strings.

#include <QtCore/QString>

class OrvFiles {
public:
    // The space the file takes on disk (allocated blocks), 0 when it cannot be read.
    static quint64 fileSizeForFileAtPath(const QString& path);
    // A folder: the sum over every non-folder item below it (links not followed); else the item itself.
    static quint64 fileSizeAtPath(const QString& path);
    static QString fileSizeStringForFileSize(quint64 size);
    static QString fileSizeStringForFileAtPath(const QString& path);
};
