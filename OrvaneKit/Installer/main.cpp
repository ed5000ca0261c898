// The update installer: started by the application with its folder, its process id and the
// checked update archive; waits for the application to end and swaps the new folder in.
#include "OrvaneKit/OVUpdateInstallation.h"

#include <QtCore/QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString message;
    const auto result = OVUpdateInstallation::runWithArguments(args, &message);
    if (result != OVUpdateInstallation::Installed)
        std::fprintf(stderr, "OrvaneUpdateInstaller: %s\n", message.toLocal8Bit().constData());
    return int(result);
}
