#include "OrvaneKit/OrvHiddenFiles.h"

#include "OrvaneKit/OrvPreferenceDomain.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

QString OrvHiddenFiles::pathForIdentifier(const QString& identifier)
{
    // The identifier names one file in the folder: no separators, no "..".
    if (!OrvPreferenceDomain::isValidDomainName(identifier))
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/.") + identifier;
}

bool OrvHiddenFiles::writeData(const QByteArray& data, const QString& identifier)
{
    const QString path = pathForIdentifier(identifier);
    if (data.isNull() || path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        fw::logf("hidden file '%@' not written: %@", path, f.errorString());
        return false;
    }
    return true;
}

QByteArray OrvHiddenFiles::readDataWithIdentifier(const QString& identifier)
{
    const QString path = pathForIdentifier(identifier);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
