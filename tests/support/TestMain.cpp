// Test entry: one Qt application for the whole run with the program's services connected, then GoogleTest.
#include "Platform/Core/Bundle.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

// The composition root (Classes/Application/Services.h). Weak: a test that links only lower layers
// has none, and runs with the seams' defaults, as those layers do without the program.
[[gnu::weak]] void connectServices();

int main(int argc, char** argv)
{
    // Keep the user's own configuration and data out of every test run.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath(QStringLiteral("cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("DOMOVIA_RESOURCES"))
        qputenv("DOMOVIA_RESOURCES", DOMOVIA_RESOURCES_DIR);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Domovia"));
    fw::RunLoop::attachToQtEventLoop();
    fw::UserDefaults::useIsolatedStore();
    if (connectServices)
        connectServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
