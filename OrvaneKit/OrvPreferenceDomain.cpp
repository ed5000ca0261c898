#include "OrvaneKit/OrvPreferenceDomain.h"

#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <mutex>

static std::mutex& domainMutex()
{
    static std::mutex m;
    return m;
}

bool OrvPreferenceDomain::isValidDomainName(const QString& domain)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    return plain.match(domain).hasMatch() && !domain.contains(QLatin1String(".."));
}

QString OrvPreferenceDomain::pathForDomain(const QString& domain)
{
    if (!isValidDomainName(domain))
        return {};
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Orvane/") + domain + QStringLiteral(".plist");
}

static fw::Ref<fw::Dictionary> readDomain(const QString& path)
{
    if (!QFileInfo::exists(path))
        return fw::Dictionary::create();
    QString error;
    fw::Value v = fw::PropertyList::propertyListFromFile(path, &error);
    if (auto* d = v.as<fw::Dictionary>())
        return fw::Ref<fw::Dictionary>(d);
    fw::logf("shared preferences '%@' unreadable: %@", path, error);
    return fw::Dictionary::create();
}

fw::Value OrvPreferenceDomain::valueForKey(const QString& key, const QString& domain)
{
    const QString path = pathForDomain(domain);
    if (path.isEmpty())
        return {};
    std::lock_guard lock(domainMutex());
    return readDomain(path)->objectForKey(key);
}

bool OrvPreferenceDomain::setValueForKey(const fw::Value& value, const QString& key, const QString& domain)
{
    const QString path = pathForDomain(domain);
    if (path.isEmpty())
        return false;
    std::lock_guard lock(domainMutex());
    auto dict = readDomain(path);
    if (value.isNull())
        dict->removeObjectForKey(key);
    else
        dict->setObject(value, key);
    QDir().mkpath(QFileInfo(path).path());
    QString error;
    const QByteArray data = fw::PropertyList::dataFromPropertyList(fw::Value(dict), fw::PropertyList::Format::XML, &error);
    QSaveFile f(path);
    if (data.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        fw::logf("shared preferences '%@' not written: %@", path, error.isEmpty() ? f.errorString() : error);
        return false;
    }
    return true;
}
