#include "OrvaneKit/OVComponentCheck.h"

#include "OrvaneKit/OrvFrameworkBundle.h"
#include "OrvaneKit/OrvPreferenceDomain.h"
#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringConverter>

FW_DEFINE_CLASS(OVComponentCheck, fw::Object, fw::NotArchivable)

const QString OVComponentCheck::AllWorkingComponentPathsKey = QStringLiteral("OV_ALL_WORKING_MEDIA_COMPONENT_PATHS");
const QString OVComponentCheck::NewWorkingComponentPathsKey = QStringLiteral("OV_NEW_WORKING_MEDIA_COMPONENT_PATHS");
const QString OVComponentCheck::ComponentDomainKey = QStringLiteral("OrvaneWorkingComponentsDomain");

static QStringList& folders()
{
    static QStringList f{QStringLiteral("/usr/local/lib/orvane/components/"), QStringLiteral("/usr/lib/orvane/components/"),
                         QStringLiteral("~/.local/lib/orvane/components/")};
    return f;
}

OVComponentCheck* OVComponentCheck::sharedInstance()
{
    static fw::Ref<OVComponentCheck> shared = fw::make<OVComponentCheck>();
    return shared.get();
}

QString OVComponentCheck::componentDomain()
{
    const QString d = fw::UserDefaults::standardUserDefaults().stringForKey(ComponentDomainKey);
    return d.isEmpty() ? QStringLiteral("com.orvane.workingcomponents") : d;
}

QStringList OVComponentCheck::componentFolders() { return folders(); }
void OVComponentCheck::setComponentFolders(const QStringList& f) { folders() = f; }

void OVComponentCheck::forgetCachedLists()
{
    installed_.reset();
    whitelist_.reset();
    blacklist_.reset();
}

const OVComponentCheck::ComponentList& OVComponentCheck::mediaComponentPaths()
{
    if (installed_)
        return *installed_;
    installed_ = std::make_unique<ComponentList>();
    for (QString folder : folders()) {
        if (folder.startsWith(QLatin1Char('~')))
            folder = QDir::homePath() + folder.mid(1);
        QDir dir(folder);
        if (!dir.isReadable())
            continue;
        for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!entry.endsWith(QLatin1String(".component")))
                continue;
            const QString path = dir.filePath(entry);
            const QString plist = path + QStringLiteral("/Contents/Info.plist");
            const fw::Value info = QFileInfo::exists(plist) ? fw::PropertyList::propertyListFromFile(plist) : fw::Value();
            QString identifier, version;
            if (auto* d = info.as<fw::Dictionary>()) {
                identifier = d->objectForKey(QStringLiteral("CFBundleIdentifier")).toString();
                version = d->objectForKey(QStringLiteral("CFBundleVersion")).toString();
            }
            if (identifier.isEmpty())
                identifier = entry;
            installed_->push_back(OVComponent::component(identifier, version, path));
        }
    }
    return *installed_;
}

static QString decodeAnyEncoding(const QByteArray& data)
{
    // A byte-order mark names the encoding; otherwise UTF-8 when it decodes cleanly, else Latin-1.
    if (auto e = QStringConverter::encodingForData(data))
        return QStringDecoder(*e).decode(data);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    return utf8.hasError() ? QString::fromLatin1(data) : text;
}

OVComponentCheck::ComponentList OVComponentCheck::parseComponentList(const QString& text)
{
    ComponentList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Spaces and tabs only: the fields keep any other white space.
        qsizetype b = 0, e = line.size();
        while (b < e && (line[b] == u' ' || line[b] == u'\t'))
            ++b;
        while (e > b && (line[e - 1] == u' ' || line[e - 1] == u'\t'))
            --e;
        line = line.mid(b, e - b);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("//")))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() > 2) {
            fw::logf("invalid component list line format: %@", line);
            continue;
        }
        out.push_back(OVComponent::component(fields[0], fields.size() == 2 ? fields[1] : QString()));
    }
    return out;
}

std::unique_ptr<OVComponentCheck::ComponentList> OVComponentCheck::parseComponentsFromListNamed(const QString& name)
{
    const QString path = OrvFrameworkBundle::frameworkBundle().pathForResource(name, QString());
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        fw::logf("unable to locate component list with name '%@'", name);
        return nullptr;
    }
    return std::make_unique<ComponentList>(parseComponentList(decodeAnyEncoding(f.readAll())));
}

const OVComponentCheck::ComponentList* OVComponentCheck::componentsOnWhitelist()
{
    if (!whitelist_)
        whitelist_ = parseComponentsFromListNamed(QStringLiteral("MediaComponentWhiteList"));
    return whitelist_.get();
}

const OVComponentCheck::ComponentList* OVComponentCheck::componentsOnBlacklist()
{
    if (!blacklist_)
        blacklist_ = parseComponentsFromListNamed(QStringLiteral("MediaComponentBlackList"));
    return blacklist_.get();
}

bool OVComponentCheck::isComponentWhiteListed(const OVComponent* c)
{
    const ComponentList* list = componentsOnWhitelist();
    if (!c || !list)
        return false;
    for (const auto& entry : *list) {
        if (entry->bundleId() != c->bundleId())
            continue;
        if (entry->version().isNull())
            return true;
        if (c->version().isNull())
            return false;
        if (entry->version() == c->version())
            return true;
    }
    return false;
}

bool OVComponentCheck::isComponentBlackListed(const OVComponent* c)
{
    const ComponentList* list = componentsOnBlacklist();
    if (!c || !list)
        return false;
    for (const auto& entry : *list) {
        if (entry->bundleId() != c->bundleId())
            continue;
        if (c->version().isNull() || entry->version().isNull() || entry->version() == c->version())
            return true;
    }
    return false;
}

static QStringList workingPaths()
{
    QStringList out;
    const fw::Value v = OrvPreferenceDomain::valueForKey(OVComponentCheck::AllWorkingComponentPathsKey,
                                                         OVComponentCheck::componentDomain());
    if (auto* a = v.as<fw::Array>())
        for (qint64 i = 0; i < a->count(); ++i)
            if (a->objectAtIndex(i).isString())
                out << a->objectAtIndex(i).toString();
    return out;
}

bool OVComponentCheck::isComponentWorkingOnThisComputer(const OVComponent* c) const
{
    return c && !c->path().isEmpty() && workingPaths().contains(c->path());
}

void OVComponentCheck::addComponentToListofWorkingComponentOnThisComputer(const OVComponent* c)
{
    if (!c || c->path().isEmpty())
        return;
    QStringList paths = workingPaths();
    if (paths.contains(c->path()))
        return;
    paths << c->path();
    auto array = fw::Array::create();
    for (const QString& p : paths)
        array->addObject(p);
    OrvPreferenceDomain::setValueForKey(fw::Value(array), AllWorkingComponentPathsKey, componentDomain());
}
