/*
 * Chooses between the XML and binary forms of a property list and adds logging, messages and file
 * access around the readers and writers of each form. The file functions go through the data
 * functions, so a failed parse or encoding is logged there, and the file layer logs only its own
 * open and write failures.
 */
#include "Platform/Archive/PropertyList.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace fw {

namespace {
void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}
}  // namespace

Value PropertyList::propertyListFromData(const QByteArray& data, QString* error, Format* format)
{
    QString message;
    const bool binary = isBinaryData(data);
    // The message is collected locally so that it can be logged even when the caller passes no
    // error pointer.
    Value v = binary ? readBinary(data, &message) : readXML(data, &message);
    // Set even when reading fails. Whatever lacks the binary signature, empty data included, is
    // reported as XML.
    if (format)
        *format = binary ? Format::Binary : Format::XML;
    if (v.isNull()) {
        logf("PropertyList - cannot read a property list: %@", message);
        setError(error, message);
    }
    return v;
}

QByteArray PropertyList::dataFromPropertyList(const Value& plist, Format format, QString* error)
{
    QString message;
    QByteArray out = format == Format::Binary ? writeBinary(plist, &message) : writeXML(plist, &message);
    if (out.isEmpty()) {
        logf("PropertyList - cannot write a property list: %@", message);
        setError(error, message);
    }
    return out;
}

Value PropertyList::propertyListFromFile(const QString& path, QString* error, Format* format)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        const QString message = QStringLiteral("cannot open %1").arg(path);
        logf("PropertyList - cannot read a property list: %@", message);
        setError(error, message);
        return {};
    }
    QString message;
    Value v = propertyListFromData(f.readAll(), &message, format);
    // The inner call has already logged the failure; this only puts the path before the caller's
    // message.
    if (v.isNull())
        setError(error, QStringLiteral("%1: %2").arg(path, message));
    return v;
}

bool PropertyList::writePropertyListToFile(const Value& plist, const QString& path, Format format, QString* error)
{
    // Encoding comes before any file work, so a list that cannot be encoded leaves the directory
    // and an existing file untouched.
    QByteArray data = dataFromPropertyList(plist, format, error);
    if (data.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // A short write counts as failure. Without a successful commit, QSaveFile leaves the previous
    // file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        const QString message = QStringLiteral("cannot write %1").arg(path);
        logf("PropertyList - %@", message);
        setError(error, message);
        return false;
    }
    return true;
}

}  // namespace fw
