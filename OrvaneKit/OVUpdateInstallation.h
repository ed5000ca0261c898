#pragma once
// The installer program's work: wait for the application to end, unpack the update archive into a
// new folder beside the application's folder and swap it in. Whatever fails leaves the old folder
// as it was. Qt Core only: the installer program is built from this file alone.

#include <QtCore/QString>
#include <QtCore/QStringList>

class OVUpdateInstallation {
public:
    enum Result { Installed = 0, BadArguments = 2, ApplicationStillRunning = 3, UnpackFailed = 4, SwapFailed = 5 };

    // The installer's command line: application folder, process id, archive.
    static Result runWithArguments(const QStringList& arguments, QString* message = nullptr);
    static Result install(const QString& applicationPath, qint64 pid, const QString& archivePath,
                          double waitSeconds = 600, QString* message = nullptr);

    // True once the process has ended (a zombie counts as ended).
    static bool processHasEnded(qint64 pid);
    // Member names of a tar archive that stay inside the folder (no absolute path, no "..").
    static bool archiveMembersAreConfined(const QStringList& members);
};
