#include "Platform/Core/Bundle.h"
#include "Platform/Core/RunLoop.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Domovia"));
    fw::RunLoop::attachToQtEventLoop();
    fw::Bundle::mainBundle();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Untitled"));
    window.resize(1100, 720);
    window.show();
    return app.exec();
}
