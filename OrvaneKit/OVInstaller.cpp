#include "OrvaneKit/OVInstaller.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Ed25519.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

FW_DEFINE_CLASS(OVInstaller, fw::Object, fw::NotArchivable)

static QString& folderOverride()
{
    static QString s;
    return s;
}
static QString& programOverride()
{
    static QString s;
    return s;
}

void OVInstaller::setApplicationFolder(const QString& path) { folderOverride() = path; }
void OVInstaller::setInstallerProgramPath(const QString& path) { programOverride() = path; }

QString OVInstaller::applicationFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    const QString dir = QCoreApplication::applicationDirPath();
    const QString resources = QDir(dir).filePath(QStringLiteral("Resources"));
    if (QFileInfo(resources).isDir() &&
        QFileInfo(resources).canonicalFilePath() == QFileInfo(fw::Bundle::mainBundle().resourcePath()).canonicalFilePath())
        return dir;
    return {};
}

QString OVInstaller::installerProgramPath()
{
    if (!programOverride().isEmpty())
        return programOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("OrvaneUpdateInstaller"));
}

fw::Ref<OVInstaller> OVInstaller::installerWithPath(const QString& archivePath, const QByteArray& signature,
                                                    const QByteArray& publicKey)
{
    auto i = fw::make<OVInstaller>();
    i->initWithDMGPath(archivePath);
    i->setSignature(signature, publicKey);
    return i;
}

void OVInstaller::initWithDMGPath(const QString& archivePath)
{
    dmgPath_ = archivePath;
    pathToApplication_ = applicationFolder();
    pid_ = QString::number(QCoreApplication::applicationPid());
}

void OVInstaller::setSignature(const QByteArray& signature, const QByteArray& publicKey)
{
    signature_ = signature;
    publicKey_ = publicKey;
}

bool OVInstaller::run(QString* why)
{
    auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (pathToApplication_.isEmpty())
        return refuse(QStringLiteral("this installation of the application cannot replace itself"));
    // Checked again right before use: nothing from the download runs unless it verifies.
    if (!fw::Ed25519::verifyFile(dmgPath_, signature_, publicKey_))
        return refuse(QStringLiteral("the update's signature does not verify"));
    const QFileInfo program(installerProgramPath());
    if (!program.isFile() || !program.isExecutable())
        return refuse(QStringLiteral("no installer program at %1").arg(program.filePath()));
    if (!QProcess::startDetached(program.absoluteFilePath(), installerArguments()))
        return refuse(QStringLiteral("the installer program could not be started"));
    return true;
}
