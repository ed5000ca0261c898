#include "Platform/UI/Workspace.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace fw {

void Workspace::openFile(const QString& path, std::function<void(const QString& reason)> failed)
{
    const auto fail = [&failed](const QString& reason) {
        if (failed)
            failed(reason);
    };
    if (!QFileInfo::exists(path)) {
        fail(QStringLiteral("There is no such file."));
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // Qt's own road (a desktop portal or a browser); it only says whether it found one.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            fail(QStringLiteral("This desktop has no program that opens files."));
        return;
    }
    // The opener answers only when it is done, which may be when the program it started ends: it
    // keeps no parent, so that quitting does not end a viewer still open.
    auto* process = new QProcess();
    process->setProgram(opener);
    process->setArguments({path});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (failed)
            failed(QStringLiteral("The desktop's opener could not be started."));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        // xdg-open: 3 when no program is set up for the file, 4 when the program failed.
        if ((status != QProcess::NormalExit || code != 0) && failed)
            failed(code == 3 ? QStringLiteral("No application is set up to open this kind of file.")
                             : QStringLiteral("The application for this kind of file could not open it."));
        process->deleteLater();
    });
    process->start();
}

}  // namespace fw
