#pragma once
// The process of a bench over whole documents: off screen unless a platform is named, a cache
// folder of the run's own (where untitled and opened documents are worked on), isolated defaults
// and the program's services connected. Made first in main and kept for the run.

#include "Classes/Application/Services.h"

#include "Platform/Core/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

namespace bench {

struct DocumentBenchHome {
    QTemporaryDir home;
    DocumentBenchHome()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath("cache").toUtf8());
    }
};

// The home is set up before the application starts: the base comes first.
struct DocumentBenchApp : DocumentBenchHome {
    QGuiApplication app;
    DocumentBenchApp(int& argc, char** argv) : app(argc, argv)
    {
        fw::UserDefaults::useIsolatedStore();
        connectServices();
    }
};

}  // namespace bench
