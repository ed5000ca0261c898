#pragma once
// Hands a downloaded update to the installer program, after its signature has been checked:
// the program gets the application's folder, the process id and the archive, waits for the
// application to end and swaps the new folder in.

#include "Platform/Core/Object.h"

class OVInstaller : public fw::Object {
    FW_OBJECT(OVInstaller, fw::Object)
public:
    OVInstaller() = default;
    static fw::Ref<OVInstaller> installerWithPath(const QString& archivePath, const QByteArray& signature,
                                                  const QByteArray& publicKey);

    void initWithDMGPath(const QString& archivePath);
    void setSignature(const QByteArray& signature, const QByteArray& publicKey);
    // Checks the archive and starts the installer; false (with why) when nothing was started.
    bool run(QString* why = nullptr);

    QString dmgPath() const { return dmgPath_; }
    QString pathToApplication() const { return pathToApplication_; }
    QString pid() const { return pid_; }
    QStringList installerArguments() const { return {pathToApplication_, pid_, dmgPath_}; }

    // The folder the application runs from, when it is a self-contained folder that can be
    // replaced (its Resources/ beside the program); empty for a system-wide installation.
    static QString applicationFolder();
    static QString installerProgramPath();
    static void setApplicationFolder(const QString& path);     // tests
    static void setInstallerProgramPath(const QString& path);  // tests

private:
    QString dmgPath_, pathToApplication_, pid_;
    QByteArray signature_, publicKey_;
};
