#pragma once
// The process of a bench that draws in a window's GL context: configuration, data and cache folders of
// the run's own, isolated defaults, the GL mutexes and the shared context made current, and the
// program's services connected. Made first in main and kept for the run.

#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/Application/Services.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace bench {

struct GLBenchHome {
    QTemporaryDir home;
    GLBenchHome()
    {
        qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath("cache").toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    }
};

// The folders are set before the application starts: the base comes first.
struct GLBenchApp : GLBenchHome {
    QApplication app;
    GLBenchApp(int& argc, char** argv) : app(argc, argv)
    {
        fw::RunLoop::attachToQtEventLoop();
        fw::UserDefaults::useIsolatedStore();
        OpenGL::InitializeMutexes();
        OpenGL::InitializeStateCacheMutex();
        OpenGL::MakeCurrentContext(fw::GLContext::globalGLContext());
        connectServices();
    }
};

}  // namespace bench
