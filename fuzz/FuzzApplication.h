#pragma once
// One offscreen Qt GUI application per fuzz process, for targets that reach images or the
// pasteboard, and a private home for targets that reach documents.

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <cstdlib>

inline void ensureFuzzApplication()
{
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// A private home for the process: the user's cache and configuration folders point into it.
inline QTemporaryDir* fuzzHome()
{
    static QTemporaryDir* home = [] {
        auto* dir = new QTemporaryDir();
        qputenv("XDG_CACHE_HOME", QDir(dir->path()).filePath("cache").toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(dir->path()).filePath("config").toUtf8());
        return dir;
    }();
    return home;
}
