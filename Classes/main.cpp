#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/Application/MyApplication.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/Services.h"
#include "Classes/Base/SpecialFilePathDescriptorBase.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/ProcessorCheck.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    fw::requireProcessorSupportsBuild();
    // The special paths: bundle, resources, document package and the named library folders.
    RegisterApplicationSpecialFilePaths();
    auto* app = static_cast<MyApplication*>(fw::Application::initWithArguments(argc, argv, fw::make<MyApplication>()));
    QApplication::setApplicationName(QStringLiteral("Domovia"));
    fw::Bundle::mainBundle();
    // GL: the shared context and its locks exist before any GL work.
    OpenGL::InitializeMutexes();
    OpenGL::InitializeStateCacheMutex();
    OpenGL::MakeCurrentContext(fw::GLContext::globalGLContext());
    connectServices();

    // Documents named on the command line (and by the file manager through the desktop entry).
    QStringList paths = QApplication::arguments();
    paths.removeFirst();
    MyDocumentController controller;
    controller.setInteractive(true);
    app->finishLaunching();
    controller.applicationDidFinishLaunching(paths);
    const int result = app->run();
    controller.applicationWillTerminate();
    return result;
}
