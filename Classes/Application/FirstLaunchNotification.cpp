/*
 * Sends one notice of the first launch and remembers its delivery in the user defaults. The
 * identifier, preference key and version are process-wide settings and should be set before
 * checkFirstLaunch runs, since they form both the flag's name and the product sent. That method
 * goes through delivery flag, running request, server address and consent in this order, and
 * starts the connection only when all of them allow it. The connection's callbacks then either
 * store the flag or leave it unset for another try.
 */
#include "Classes/Application/FirstLaunchNotification.h"

#include "Classes/Application/DomoviaVersion.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/URLConnection.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QOperatingSystemVersion>
#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>
#include <QtCore/QUrlQuery>

FW_DEFINE_CLASS(OrvaneFirstLaunchNotification, fw::Object, fw::NotArchivable)

const QString OrvaneFirstLaunchNotification::ServerKey = QStringLiteral("firstLaunchNotificationServer");
const QString OrvaneFirstLaunchNotification::ConsentKey = QStringLiteral("firstLaunchNotificationConsent");
// No server is built in: the notice goes only where a packager's or the user's setting names one.
const QString OrvaneFirstLaunchNotification::DefaultServer;

namespace {
// Shared by the static setters and the object's methods, so the settings can be made before the
// shared object exists.
struct FirstLaunchState {
    QString identifier;
    QString preferenceKey;
    int version = 0;
    fw::Ref<OrvaneFirstLaunchNotification> shared;
};
FirstLaunchState& firstLaunchState()
{
    static FirstLaunchState* s = new FirstLaunchState;  // lives to the end of the process
    return *s;
}
}  // namespace

// Cancelling matters because the connection's callbacks hold a plain pointer to this object.
OrvaneFirstLaunchNotification::~OrvaneFirstLaunchNotification()
{
    if (_connection)
        _connection->cancel();
}

OrvaneFirstLaunchNotification* OrvaneFirstLaunchNotification::sharedFirstLaunch()
{
    if (!firstLaunchState().shared)
        firstLaunchState().shared = fw::make<OrvaneFirstLaunchNotification>();
    return firstLaunchState().shared.get();
}

void OrvaneFirstLaunchNotification::setIdentifierForFirstLaunchCheck(const QString& identifier) { firstLaunchState().identifier = identifier; }
void OrvaneFirstLaunchNotification::setPreferenceKeyForFirstLaunchCheck(const QString& key) { firstLaunchState().preferenceKey = key; }
void OrvaneFirstLaunchNotification::setFirstLaunchVersion(int version) { firstLaunchState().version = version; }

// A version other than 0 is appended to the preference key, so each version has its own flag: key
// "launch" with version 3 gives "launch3", with version 0 just "launch". Raising the version
// therefore allows a new notice.
QString OrvaneFirstLaunchNotification::completeKeyForFirstLaunch()
{
    return firstLaunchState().version != 0 ? firstLaunchState().preferenceKey + fw::format("%d", firstLaunchState().version) : firstLaunchState().preferenceKey;
}

QString OrvaneFirstLaunchNotification::product() const
{
    return firstLaunchState().identifier.isEmpty() ? QCoreApplication::applicationName() : firstLaunchState().identifier;
}

QString OrvaneFirstLaunchNotification::version() { return DomoviaVersionString(); }

// Qt gives -1 for a part it does not know, which is raised to 0, so 14 with no minor or micro
// version becomes "14.0.0".
QString OrvaneFirstLaunchNotification::systemVersion()
{
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.majorVersion() >= 0)
        return fw::format("%d.%d.%d", std::max(0, os.majorVersion()), std::max(0, os.minorVersion()), std::max(0, os.microVersion()));
    // On Linux the kernel's version stands for the system's.
    const QStringList parts = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
    // A kernel version such as 6.8.0-45-generic splits into 6, 8, 0 and 45 and gives "6.8.0". A
    // part beyond the end of the list reads as an empty string and counts as 0, so 6.8 also gives
    // "6.8.0".
    return fw::format("%d.%d.%d", parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt());
}

// The first entry is the user's preferred interface language; an empty list gives an empty string,
// which noticeURL replaces before sending.
QString OrvaneFirstLaunchNotification::locale()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QString() : languages.first();
}

// Builds the address from the server setting, or from the default when the setting is empty. An
// invalid address, one without a host or one that URLConnection does not allow is logged and gives
// an empty URL, which checkFirstLaunch takes as a reason to stop.
QUrl OrvaneFirstLaunchNotification::noticeURL() const
{
    QString server = fw::UserDefaults::standardUserDefaults().stringForKey(ServerKey);
    if (server.isEmpty())
        server = DefaultServer;
    if (server.isEmpty())
        return {};
    QUrl url(server);
    if (!url.isValid() || url.host().isEmpty() || !fw::URLConnection::isAllowedURL(url)) {
        fw::logf("%s - %@ : %@", "-[OrvaneFirstLaunchNotification checkFirstLaunch]", "refused server", server);
        return {};
    }
    // Replaces a path given in the setting; host and port stay.
    url.setPath(QStringLiteral("/firstlaunch.php"));
    const auto orUnknown = [](const QString& v) { return v.isEmpty() ? QStringLiteral("UNKOWN") : v; };
    // Every value is encoded, so that none can add parameters of its own.
    const auto encoded = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), encoded(orUnknown(product())));
    query.addQueryItem(QStringLiteral("version"), encoded(orUnknown(version())));
    query.addQueryItem(QStringLiteral("system"), encoded(orUnknown(systemVersion())));
    query.addQueryItem(QStringLiteral("locale"), encoded(orUnknown(locale())));
    // The query is already fully encoded, so it is handed over as it stands and parsed strictly,
    // without tolerant repairs.
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

bool OrvaneFirstLaunchNotification::_didFirstLaunchInPriorVersion() const
{
    for (const QString& key : fw::UserDefaults::standardUserDefaults().userKeys())
        if (!firstLaunchState().preferenceKey.isEmpty() && key.startsWith(firstLaunchState().preferenceKey))
            fw::logf("%s - %@", "-[OrvaneFirstLaunchNotification _didFirstLaunchInPriorVersion]", key);
    return false;
}

bool OrvaneFirstLaunchNotification::isRunning() const { return _connection && _connection->isRunning(); }

bool OrvaneFirstLaunchNotification::checkFirstLaunch()
{
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    const QString key = completeKeyForFirstLaunch();
    // The running test is needed because the flag is stored only at the end of a request: without
    // it a second call in the meantime would send the notice twice.
    if (key.isEmpty() || defaults.boolForKey(key) || isRunning())
        return false;
    const QUrl url = noticeURL();
    if (url.isEmpty())
        return false;  // no server to tell: nothing to ask either
    // Nothing leaves the computer before the user agreed.
    const fw::Value consent = defaults.objectForKey(ConsentKey);
    if (!consent.isNumber()) {
        // Without a way to ask, nothing is stored, so a later run that can ask still will.
        if (!askUser)
            return false;
        const bool agreed = askUser();
        // A refusal is stored as well. Later launches then find the number 0 and stop below
        // without asking again.
        defaults.setInteger(agreed ? 1 : 0, ConsentKey);
        if (!agreed)
            return false;
    } else if (consent.toInt() != 1) {
        return false;
    }
    // Holds a reference until this method returns, so that the object outlasts start() even if a
    // callback during it lets go of the last other reference.
    fw::Ref<OrvaneFirstLaunchNotification> keep(this);
    _connection = fw::make<fw::URLConnection>();
    _connection->onFinished = [this] { connectionDidFinishLoading(); };
    // A failure stores nothing: the next launch sends the notice again.
    _connection->onFailed = [this](const fw::URLError&) { _connection = nullptr; };
    fw::URLRequest request;
    request.url = url;
    // The query goes to the configured host alone; a redirect cannot carry it to another one.
    request.redirects = fw::URLRedirectPolicy::Refuse;
    request.timeoutInterval = 30;
    return _connection->start(request);
}

void OrvaneFirstLaunchNotification::connectionDidFinishLoading()
{
    _connection = nullptr;
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    // The key is put together again here, so the settings must not change while a request runs, or
    // the flag would be stored under another name than the one checked.
    defaults.setBool(true, completeKeyForFirstLaunch());
    defaults.synchronize();
}
