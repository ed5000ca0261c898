#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/Application/Services.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/ProcessorCheck.h"
#include "Platform/GL/GLContext.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    fw::requireProcessorSupportsBuild();
    fw::Application* app = fw::Application::initWithArguments(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Domovia"));
    fw::Bundle::mainBundle();
    // GL: the shared context and its locks exist before any GL work.
    OpenGL::InitializeMutexes();
    OpenGL::InitializeStateCacheMutex();
    OpenGL::MakeCurrentContext(fw::GLContext::globalGLContext());
    connectServices();

    auto window = fw::Window::create(fw::Rect(100, 100, 1100, 720),
                                     fw::WindowStyleTitled | fw::WindowStyleClosable | fw::WindowStyleMiniaturizable |
                                         fw::WindowStyleResizable);
    window->setTitle(QStringLiteral("Untitled"));
    window->center();
    window->makeKeyAndOrderFront(nullptr);
    return app->run();
}
