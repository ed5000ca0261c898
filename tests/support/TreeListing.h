#pragma once
// Every entry below a folder, byte for byte: its kind, a file's bytes, a link's target. Names are
// taken as bytes, whatever their encoding; links and pipes are never followed or opened. What the
// package tests and the package fuzz target compare to see that nothing changed.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <cstdio>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace treelisting {

inline void listInto(const QByteArray& root, const QByteArray& prefix, std::map<QByteArray, QByteArray>& out)
{
    DIR* dir = ::opendir(root.constData());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray full = root + '/' + name;
        struct stat st {};
        if (::lstat(full.constData(), &st) != 0)
            continue;
        QByteArray& value = out[prefix + name];
        if (S_ISDIR(st.st_mode)) {
            value = "folder";
            listInto(full, prefix + name + '/', out);
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(full.constData(), target, sizeof target);
            value = "link " + QByteArray(target, int(n > 0 ? n : 0));
        } else if (S_ISREG(st.st_mode)) {
            value = "file " + QByteArray::number(qint64(st.st_size)) + " ";
            if (FILE* file = std::fopen(full.constData(), "rb")) {
                char buffer[4096];
                const size_t n = std::fread(buffer, 1, sizeof buffer, file);
                value += QByteArray(buffer, qsizetype(n));
                std::fclose(file);
            }
        } else {
            value = "other " + QByteArray::number(int(st.st_mode & S_IFMT));
        }
    }
    ::closedir(dir);
}

inline std::map<QByteArray, QByteArray> treeListing(const QString& root)
{
    std::map<QByteArray, QByteArray> out;
    listInto(QFile::encodeName(root), {}, out);
    return out;
}

}  // namespace treelisting
