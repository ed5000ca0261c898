#pragma once
// A model's path in a folder of small files made once for the fuzz run, so that what a model names
// beside it is looked up among real entries (names matched in any case, sub-folders).
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <initializer_list>

inline QString fuzzModelInFolder(const char* model, std::initializer_list<const char*> files)
{
    static QTemporaryDir folder;
    for (const char* name : files) {
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }
    return QDir(folder.path()).filePath(QString::fromLatin1(model));
}
