// Test entry: one Qt application for the whole run with the program's services connected, then GoogleTest.
#include "Platform/Core/Bundle.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

// The composition root (Classes/Application/Services.cpp) and the layers' parts of it. Weak: a test
// executable links only the layers its folder reaches, and connects what those layers provide, in
// the composition root's order; the seams of the layers it lacks keep their defaults.
[[gnu::weak]] void connectServices();
[[gnu::weak]] void connect3DServices();
[[gnu::weak]] void connectColladaServices();
[[gnu::weak]] void connect3DSServices();
[[gnu::weak]] void connectTransactionsServices();
[[gnu::weak]] void connectBuildingServices();
[[gnu::weak]] void connectContainersServices();
[[gnu::weak]] void connectFloorPlanServices();
[[gnu::weak]] void connectGUIUtilitiesServices();
[[gnu::weak]] void connectMaterialsServices();
[[gnu::weak]] void connectCameraServices();
[[gnu::weak]] void connectInspectorServices();
[[gnu::weak]] void connectBackgroundServices();

namespace {
void connectLinkedServices()
{
    if (connectServices) {
        connectServices();
        return;
    }
    for (void (*connect)() : {connect3DServices, connectColladaServices, connect3DSServices, connectTransactionsServices, connectBuildingServices,
                              connectContainersServices, connectFloorPlanServices, connectGUIUtilitiesServices,
                              connectMaterialsServices, connectCameraServices, connectInspectorServices,
                              connectBackgroundServices})
        if (connect)
            connect();
}
}  // namespace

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
        qputenv("DOMOVIA_RESOURCES", testResourcesDir().toLocal8Bit());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Domovia"));
    fw::RunLoop::attachToQtEventLoop();
    fw::UserDefaults::useIsolatedStore();
    connectLinkedServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
