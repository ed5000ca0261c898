#include "OrvaneKit/OVUpdateInstallation.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

namespace {

OVUpdateInstallation::Result fail(OVUpdateInstallation::Result r, const QString& why, QString* message)
{
    if (message)
        *message = why;
    return r;
}

bool runTar(const QStringList& args, QByteArray* out, QString* error)
{
    QProcess tar;
    tar.setProgram(QStringLiteral("tar"));
    tar.setArguments(args);
    tar.start();
    if (!tar.waitForFinished(120000) || tar.exitStatus() != QProcess::NormalExit || tar.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(tar.readAllStandardError()).trimmed();
        return false;
    }
    if (out)
        *out = tar.readAllStandardOutput();
    return true;
}

}  // namespace

bool OVUpdateInstallation::processHasEnded(qint64 pid)
{
    if (pid <= 0)
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close > 0 && close + 2 < line.size() && (line[close + 2] == 'Z' || line[close + 2] == 'X'))
            return true;
    }
    return false;
}

bool OVUpdateInstallation::archiveMembersAreConfined(const QStringList& members)
{
    for (const QString& m : members) {
        if (m.isEmpty())
            continue;
        if (m.startsWith(QLatin1Char('/')))
            return false;
        for (const QString& part : m.split(QLatin1Char('/')))
            if (part == QLatin1String(".."))
                return false;
    }
    return true;
}

OVUpdateInstallation::Result OVUpdateInstallation::runWithArguments(const QStringList& args, QString* message)
{
    if (args.size() != 3)
        return fail(BadArguments, QStringLiteral("usage: OrvaneUpdateInstaller <application folder> <pid> <archive>"),
                    message);
    bool ok = false;
    const qint64 pid = args[1].toLongLong(&ok);
    if (!ok || pid <= 0)
        return fail(BadArguments, QStringLiteral("not a process id: %1").arg(args[1]), message);
    return install(args[0], pid, args[2], 600, message);
}

OVUpdateInstallation::Result OVUpdateInstallation::install(const QString& applicationPath, qint64 pid,
                                                           const QString& archivePath, double waitSeconds,
                                                           QString* message)
{
    const QFileInfo app(applicationPath);
    if (!app.isAbsolute() || !app.isDir() || app.isSymLink() || app.isRoot())
        return fail(BadArguments, QStringLiteral("not an application folder: %1").arg(applicationPath), message);
    if (!QFileInfo(archivePath).isFile())
        return fail(BadArguments, QStringLiteral("no update archive: %1").arg(archivePath), message);

    QElapsedTimer waited;
    waited.start();
    while (!processHasEnded(pid)) {
        if (waited.elapsed() > qint64(waitSeconds * 1000))
            return fail(ApplicationStillRunning, QStringLiteral("the application %1 is still running").arg(pid), message);
        QThread::msleep(50);
    }

    const QString appPath = app.absoluteFilePath();
    const QString parent = app.absolutePath();
    const QString name = app.fileName();
    QString error;
    QByteArray listing;
    if (!runTar({QStringLiteral("-tf"), archivePath}, &listing, &error))
        return fail(UnpackFailed, QStringLiteral("unreadable archive: %1").arg(error), message);
    const QStringList members = QString::fromLocal8Bit(listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (members.isEmpty() || !archiveMembersAreConfined(members))
        return fail(UnpackFailed, QStringLiteral("the archive is empty or leaves its folder"), message);

    QByteArray pattern = QFile::encodeName(parent + QStringLiteral("/.") + name + QStringLiteral(".new-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return fail(UnpackFailed, QStringLiteral("cannot make a folder beside %1").arg(appPath), message);
    const QString fresh = QFile::decodeName(pattern);
    auto dropFresh = [&] { QDir(fresh).removeRecursively(); };
    if (!runTar({QStringLiteral("-xf"), archivePath, QStringLiteral("-C"), fresh, QStringLiteral("--no-same-owner")},
                nullptr, &error)) {
        dropFresh();
        return fail(UnpackFailed, QStringLiteral("unpacking failed: %1").arg(error), message);
    }
    if (QDir(fresh).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        dropFresh();
        return fail(UnpackFailed, QStringLiteral("the archive holds nothing"), message);
    }
    QFile::setPermissions(fresh, QFile::permissions(appPath));

    const QString old = parent + QStringLiteral("/.") + name + QStringLiteral(".old-%1").arg(qint64(::getpid()));
    if (QFileInfo::exists(old))
        QDir(old).removeRecursively();
    if (!QDir().rename(appPath, old)) {
        dropFresh();
        return fail(SwapFailed, QStringLiteral("cannot move %1 aside").arg(appPath), message);
    }
    if (!QDir().rename(fresh, appPath)) {
        QDir().rename(old, appPath);
        dropFresh();
        return fail(SwapFailed, QStringLiteral("cannot move the new folder to %1").arg(appPath), message);
    }
    QDir(old).removeRecursively();
    QFile::remove(archivePath);
    return Installed;
}
