#include "OrvaneKit/OVAutoUpdate.h"

#include "OrvaneKit/OVComponentCheck.h"
#include "OrvaneKit/OVDownloader.h"
#include "OrvaneKit/OrvActions.h"
#include "OrvaneKit/OrvFrameworkBundle.h"
#include "OrvaneKit/OrvPreferenceDomain.h"
#include "OrvaneKit/OrvSystemInformation.h"
#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "OrvaneKit/OrvDefaults.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Panel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>
#include <QtCore/QUuid>

FW_DEFINE_CLASS(OVAutoUpdateClientDelegate, fw::Object, fw::NotArchivable)

static void setupAutoUpdate(fw::Class& c)
{
    auto action = [&c](const char* name, void (OVAutoUpdate::*fn)(fw::Object*)) { OrvAddAction(c, name, fn); };
    action("checkForUpdate:", &OVAutoUpdate::checkForUpdate);
    action("skipUpdate:", &OVAutoUpdate::skipUpdate);
    action("cancelAutoUpdate:", &OVAutoUpdate::cancelAutoUpdate);
    action("downloadUpdate:", &OVAutoUpdate::downloadUpdate);
    action("installUpdate:", &OVAutoUpdate::installUpdate);
    action("sendProfileInfo:", &OVAutoUpdate::sendProfileInfo);
    action("cancelProfileInfo:", &OVAutoUpdate::cancelProfileInfo);
}

FW_DEFINE_CLASS_WITH(OVAutoUpdate, fw::Object, fw::NotArchivable, setupAutoUpdate)

const QString OVAutoUpdate::DontCheckForUpdatesKey = QStringLiteral("DontCheckForUpdates");
const QString OVAutoUpdate::AcceptBetaUpdatesKey = QStringLiteral("acceptBetaUpdates");
const QString OVAutoUpdate::AcceptAlphaUpdatesKey = QStringLiteral("acceptOrvaneAlphaUpdates");
const QString OVAutoUpdate::AcceptDeveloperUpdatesKey = QStringLiteral("acceptOrvaneDeveloperUpdates");
const QString OVAutoUpdate::SendAnonymousSystemProfileKey = QStringLiteral("sendAnonymousSystemProfile");
const QString OVAutoUpdate::ProfileTimeKey = QStringLiteral("profile_time");
const QString OVAutoUpdate::LastUpdateCheckDateKey = QStringLiteral("lastUpdateCheckDate");
const QString OVAutoUpdate::SkipVersionKey = QStringLiteral("autoUpdateSkipVersion");
const QString OVAutoUpdate::ServerURLKey = QStringLiteral("OVAutoUpdateServerURL");
const QString OVAutoUpdate::PublicKeyKey = QStringLiteral("OVAutoUpdatePublicKey");
const QString OVAutoUpdate::SharedDomainKey = QStringLiteral("OrvaneSharedPreferenceDomain");

static constexpr double HalfAYear = 15724800;  // 182 days


void OVAutoUpdate::registerFactoryDefaults()
{
    // The maker's server and release key; settings, so that an installation can point elsewhere.
    auto d = fw::Dictionary::create();
    d->setObject(QStringLiteral("https://update.orvane.com"), ServerURLKey);
    d->setObject(QStringLiteral("lNfGChrGEsULYp7IPLmEyRMw5ixGeBACTebvXDKLrvg="), PublicKeyKey);
    d->setObject(QStringLiteral("com.orvane.shared"), SharedDomainKey);
    d->setObject(QStringLiteral("com.orvane.workingcomponents"), OVComponentCheck::ComponentDomainKey);
    OrvDefaults().registerDefaults(*d);
}

OVAutoUpdate::OVAutoUpdate() = default;

fw::Ref<OVAutoUpdate> OVAutoUpdate::autoUpdate()
{
    auto u = fw::make<OVAutoUpdate>();
    u->init();
    return u;
}

void OVAutoUpdate::init()
{
    registerFactoryDefaults();
    showAlert = [](const QString& message, const QString& informative) {
        auto alert = fw::Alert::alert();
        alert->setMessageText(message);
        alert->setInformativeText(informative);
        alert->addButtonWithTitle(QStringLiteral("OK"));
        alert->runModal();
    };
    runModalWindow = [](fw::Window* w) { fw::Application::sharedApplication()->runModalForWindow(w); };
    terminateApplication = [] {
        fw::Application::sharedApplication()->terminate(0);
        return true;
    };
}

OVAutoUpdate::~OVAutoUpdate()
{
    _becomeIdle();
    waitForCheckThread();
    if (downloader_)
        downloader_->cancelDownload();
}

void OVAutoUpdate::waitForCheckThread()
{
    // The check thread may wait for the main thread; keep serving it until it ends.
    while (threadRunning_.load())
        fw::RunLoop::main().runFor(0.01);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

OVAutoUpdateClientDelegate* OVAutoUpdate::clientDelegate()
{
    if (!_client_delegate)
        if (auto* app = fw::Application::sharedApplication())
            if (auto* d = dynamic_cast<OVAutoUpdateClientDelegate*>(app->delegate()))
                _client_delegate = fw::Ref<OVAutoUpdateClientDelegate>(d);
    return _client_delegate.get();
}

fw::Dictionary* OVAutoUpdate::infoDictionary()
{
    if (!info_) {
        const QString path = fw::Bundle::mainBundle().pathForResource(QStringLiteral("Info"), QStringLiteral("plist"));
        const fw::Value v = path.isEmpty() ? fw::Value() : fw::PropertyList::propertyListFromFile(path);
        info_ = v.as<fw::Dictionary>() ? v.asRef<fw::Dictionary>() : fw::Dictionary::create();
    }
    return info_.get();
}

QString OVAutoUpdate::appName()
{
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        const QString name = infoDictionary()->objectForKey(QString::fromLatin1(key)).toString();
        if (!name.isEmpty())
            return name;
    }
    return QCoreApplication::applicationName();
}

QString OVAutoUpdate::installedVersion()
{
    return infoDictionary()->objectForKey(QStringLiteral("CFBundleShortVersionString")).toString();
}

QUrl OVAutoUpdate::serverURL()
{
    QString base = OrvDefaults().stringForKey(ServerURLKey);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base);
}

QUrl OVAutoUpdate::checkURL()
{
    QUrl u = serverURL();
    u.setPath(u.path() + QStringLiteral("/check"));
    return u;
}

bool OVAutoUpdate::isAllowedDownloadURL(const QUrl& url, QString* why)
{
    if (!fw::URLConnection::isAllowedURL(url, why))
        return false;
    if (url.host().compare(serverURL().host(), Qt::CaseInsensitive) != 0) {
        if (why)
            *why = QStringLiteral("the update is not on the update server");
        return false;
    }
    return true;
}

QByteArray OVAutoUpdate::publicKey()
{
    return QByteArray::fromBase64(OrvDefaults().stringForKey(PublicKeyKey).toLatin1());
}

void OVAutoUpdate::_becomeIdle()
{
    {
        std::lock_guard lock(idleMutex_);
        _stop_auto_update = true;
    }
    idleChanged_.notify_all();
}

void OVAutoUpdate::_alert(const QString& messageKey, const QString& informative)
{
    if (showAlert)
        showAlert(OrvLocalizedString(messageKey), informative);
}

// The check.

void OVAutoUpdate::checkForUpdateWithDialog(bool showDialog)
{
    if (!clientDelegate())
        return;
    bool idle = true;
    if (!_stop_auto_update.compare_exchange_strong(idle, false))
        return;
    if (thread_.joinable())
        thread_.join();
    threadRunning_ = true;
    thread_ = std::thread(&OVAutoUpdate::_checkThread, this, showDialog);
}

void OVAutoUpdate::_checkThread(bool showDialog)
{
    fw::RunLoop& main = fw::RunLoop::main();
    QByteArray body;
    QUrl url;
    main.performOnMainThread(
        [&] {
            body = updateRequestBody(showDialog);
            url = checkURL();  // the defaults are read on the main thread only
        },
        true);
    if (body.isEmpty()) {
        threadRunning_ = false;
        return;
    }
    fw::URLRequest request;
    request.url = url;
    request.method = "POST";
    request.body = body;
    request.headers.insert("Content-Type", "text/xml; charset=utf-8");
    request.timeoutInterval = 30;
    request.redirects = fw::URLRedirectPolicy::SameOrigin;
    fw::URLResponse response;
    fw::URLError error;
    const QByteArray data = fw::URLConnection::sendSynchronousRequest(request, &response, &error);
    if (error.isError()) {
        main.performOnMainThread([&] { handleConnectionFailure(error); }, true);
    } else {
        QString parseError;
        const fw::Value answer = fw::PropertyList::propertyListFromData(data, &parseError);
        if (!parseError.isEmpty())
            fw::logf("AUTOUPDATE ERROR: %@", parseError);
        main.performOnMainThread([&] { handleUpdateAnswer(answer); }, true);
    }
    {
        std::unique_lock lock(idleMutex_);
        while (!_stop_auto_update.load())
            idleChanged_.wait_for(lock, std::chrono::milliseconds(100));
    }
    fw::WeakRef<OVAutoUpdate> weak(this);
    main.performOnMainThread([weak] {
        if (fw::Ref<OVAutoUpdate> self = weak.lock())
            if (auto* d = self->clientDelegate(); d && d->updateDidEnd)
                d->updateDidEnd();
    });
    threadRunning_ = false;
}

int OVAutoUpdate::releaseType()
{
    if (OrvDefaults().boolForKey(AcceptDeveloperUpdatesKey))
        return 10;
    if (OrvDefaults().boolForKey(AcceptAlphaUpdatesKey))
        return 20;
    if (OrvDefaults().boolForKey(AcceptBetaUpdatesKey))
        return 30;
    return 40;
}

fw::Ref<fw::Dictionary> OVAutoUpdate::updateRequestDictionary()
{
    const QString product = infoDictionary()->objectForKey(QStringLiteral("AppIdentifier")).toString();
    const fw::Value build = infoDictionary()->objectForKey(QStringLiteral("CFBundleVersion"));
    if (product.isEmpty() || build.isNull())
        return {};
    auto request = fw::Dictionary::create();
    request->setObject(product, QStringLiteral("product_id"));
    request->setObject(build.isString() ? build.toString().toLongLong() : build.toInt(), QStringLiteral("bundle_id"));
    request->setObject(qint64(releaseType()), QStringLiteral("release_type"));
    const QTimeZone zone = QTimeZone::systemTimeZone();
    request->setObject(qint64(timezoneOffsetHours(zone.offsetFromUtc(QDateTime::currentDateTime()))),
                       QStringLiteral("timezone_offset"));
    return request;
}

void OVAutoUpdate::addSystemProfile(fw::Dictionary& request)
{
    const QString system = OrvSystemInformation::systemVersion();
    if (!system.isEmpty())
        request.setObject(system, QStringLiteral("system"));
    auto languages = fw::Array::create();
    for (const QString& l : QLocale::system().uiLanguages())
        languages->addObject(l);
    languages->addObject(QStringLiteral("en"));
    request.setObject(fw::Value(languages), QStringLiteral("preferred_languages"));

    const QString shared = OrvDefaults().stringForKey(SharedDomainKey);
    bool consent = OrvDefaults().boolForKey(SendAnonymousSystemProfileKey);
    const bool developer = OrvPreferenceDomain::valueForKey(QStringLiteral("is_developer"), shared).toBool();
    if (!consent) {
        const fw::Value due = OrvDefaults().objectForKey(ProfileTimeKey);
        const double now = fw::Date::now().secondsSinceReferenceDate;
        if (due.isNull()) {
            OrvDefaults().setObject(fw::Date{now + 86400}, ProfileTimeKey);
        } else if (due.toDate().secondsSinceReferenceDate < now) {
            if (_loadConsentWindow()) {
                _localizeConsentWindow();
                if (runModalWindow)
                    runModalWindow(anonymSystemInfoWindow.get());
            }
            consent = OrvDefaults().boolForKey(SendAnonymousSystemProfileKey);
        }
    }
    if (!developer && !consent)
        return;

    QString session = OrvPreferenceDomain::valueForKey(QStringLiteral("session_id"), shared).toString();
    if (session.isEmpty()) {
        session = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        OrvPreferenceDomain::setValueForKey(session, QStringLiteral("session_id"), shared);
    }
    if (developer && !session.startsWith(QLatin1String("orvane_")))
        session = QStringLiteral("orvane_") + session;
    request.setObject(session, QStringLiteral("session_id"));
    if (!consent)
        return;

    request.setObject(OrvSystemInformation::cpuType(), QStringLiteral("cpu_type"));
    if (const int n = OrvSystemInformation::numberOfCPUs(); n > 0)
        request.setObject(qint64(n), QStringLiteral("num_of_cpus"));
    if (const int is64 = OrvSystemInformation::is64BitCPU(); is64 >= 0)
        request.setObject(is64 == 1, QStringLiteral("is_64_bit_cpu"));
    if (const QString model = OrvSystemInformation::model(); !model.isEmpty())
        request.setObject(model, QStringLiteral("model"));
    if (const quint64 mhz = OrvSystemInformation::cpuFrequencyHz() / 1000000u; mhz > 0)
        request.setObject(double(mhz), QStringLiteral("cpu_speed_mhz"));
    if (const quint64 mb = OrvSystemInformation::physicalMemory() >> 20; mb > 0)
        request.setObject(double(mb), QStringLiteral("mem_mb"));
    const QString components = OVComponentCheck::componentDomain();
    const fw::Value fresh = OrvPreferenceDomain::valueForKey(OVComponentCheck::NewWorkingComponentPathsKey, components);
    if (!fresh.isNull()) {
        request.setObject(fresh, QStringLiteral("new_qt_comps"));
        OrvPreferenceDomain::setValueForKey(fw::Value(), OVComponentCheck::NewWorkingComponentPathsKey, components);
    }
}

QByteArray OVAutoUpdate::updateRequestBody(bool showDialog)
{
    if (!showDialog && OrvDefaults().boolForKey(DontCheckForUpdatesKey)) {
        _becomeIdle();
        return {};
    }
    fw::Ref<fw::Dictionary> request = updateRequestDictionary();
    if (!request) {
        _becomeIdle();
        return {};
    }
    _showAlwaysResultDialog = showDialog;
    addSystemProfile(*request);
    QString error;
    const QByteArray data = fw::PropertyList::dataFromPropertyList(fw::Value(request), fw::PropertyList::Format::XML, &error);
    if (!error.isEmpty())
        fw::logf("AUTOUPDATE ERROR: %@", error);
    if (data.isEmpty())
        _becomeIdle();
    return data;
}

void OVAutoUpdate::handleConnectionFailure(const fw::URLError& error)
{
    fw::logf("AUTOUPDATE ERROR: Connection failed... %@", error.localizedDescription);
    if (_showAlwaysResultDialog)
        _alert(QStringLiteral("_AutoUpdateConnectionFailed"), error.localizedDescription);
    _becomeIdle();
}

static qint64 buildNumberOf(const fw::Value& v, qint64 absent)
{
    if (v.isNull())
        return absent;
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : absent;
    }
    return v.toInt();
}

void OVAutoUpdate::handleUpdateAnswer(const fw::Value& answer)
{
    fw::Ref<fw::Dictionary> info = answer.asRef<fw::Dictionary>();
    const fw::Value available = info ? info->objectForKey(QStringLiteral("new_version_available")) : fw::Value();
    OVAutoUpdateClientDelegate* delegate = clientDelegate();
    if (available.isNull()) {
        fw::log(QStringLiteral("NO Update Information!"));
        if (_showAlwaysResultDialog)
            _alert(QStringLiteral("_AutoUpdateConnectionFailed"), OrvLocalizedString(QStringLiteral("_AutoUpdateNoUpdateInformationError")));
        if (delegate && delegate->updateResult)
            delegate->updateResult(-1);
        _becomeIdle();
        return;
    }
    const bool offer = available.toBool();
    if (delegate && delegate->updateResult)
        delegate->updateResult(offer ? 1 : 0);
    OrvDefaults().setObject(fw::Date::now(), LastUpdateCheckDateKey);
    if (!offer) {
        fw::logf("NO Update available! Your version: %@", installedVersion());
        if (_showAlwaysResultDialog)
            _alert(QStringLiteral("_AutoUpdateNoNewerVersion"),
                   fw::format(OrvLocalizedString(QStringLiteral("_AutoUpdateNoNewerVersionInfo")), appName(), installedVersion()));
        _becomeIdle();
        return;
    }
    const fw::Value marketingValue = info->objectForKey(QStringLiteral("marketing_number"));
    const QString marketing = marketingValue.isString() ? marketingValue.toString() : marketingValue.description();
    fw::logf("Auto Update Check: Current Version:%@ This Version:%@", marketing, installedVersion());
    if (!loadNib()) {
        _becomeIdle();
        return;
    }
    update_info_dict = info;
    const qint64 skip = buildNumberOf(OrvDefaults().objectForKey(SkipVersionKey), -2);
    const qint64 build = buildNumberOf(info->objectForKey(QStringLiteral("build_number")), -1);
    if (!_showAlwaysResultDialog && skip == build) {
        fw::logf("Auto Update skipping update %@ (build %lld)", marketing, build);
        update_info_dict = nullptr;
        unloadNib();
        _becomeIdle();
        return;
    }
    _localizeWindow();
    OrvDefaults().setInteger(0, SkipVersionKey);
    changeControllerViewTo(controlViewDownloadButtons.get(), 0.2);
    const QString installed = installedVersion();
    currentVersionTextField->setStringValue(
        fw::format("%@ %@", OrvLocalizedString(QStringLiteral("_AutoUpdateInstalledVersion")), installed));
    newVersionTextField->setStringValue(
        fw::format("%@ %@", OrvLocalizedString(QStringLiteral("_AutoUpdateActualVersion")), marketing));
    changesDescriptionTextField->setStringValue(
        fw::format(OrvLocalizedString(QStringLiteral("_AutoUpdateChanges")), installed));
    // Release notes from the server: sanitized rich text that loads and runs nothing.
    webView->setHTML(info->objectForKey(QStringLiteral("changelog")).toString());
    updateWindow->center();
    updateWindow->makeKeyAndOrderFront(nullptr);
}

void OVAutoUpdate::skipUpdate(fw::Object*)
{
    fw::log(QStringLiteral("Updated skipped…"));
    if (update_info_dict) {
        const fw::Value build = update_info_dict->objectForKey(QStringLiteral("build_number"));
        if (!build.isNull())
            OrvDefaults().setInteger(buildNumberOf(build, -1), SkipVersionKey);
    }
    update_info_dict = nullptr;
    unloadNib();
    _becomeIdle();
}

void OVAutoUpdate::cancelAutoUpdate(fw::Object*)
{
    if (downloader_) {
        downloader_->cancelDownload();
        downloader_ = nullptr;
    }
    endUpdateWindow();
}

void OVAutoUpdate::endUpdateWindow()
{
    if (updateWindow)
        updateWindow->orderOut(nullptr);
    unloadNib();
    update_info_dict = nullptr;
    _becomeIdle();
}

void OVAutoUpdate::sendProfileInfo(fw::Object*)
{
    OrvDefaults().setBool(true, SendAnonymousSystemProfileKey);
    if (auto* app = fw::Application::sharedApplication(); app && app->modalWindow() == anonymSystemInfoWindow.get())
        app->stopModal();
    if (anonymSystemInfoWindow)
        anonymSystemInfoWindow->orderOut(nullptr);
}

void OVAutoUpdate::cancelProfileInfo(fw::Object*)
{
    OrvDefaults().setBool(false, SendAnonymousSystemProfileKey);
    OrvDefaults().setObject(fw::Date{fw::Date::now().secondsSinceReferenceDate + HalfAYear}, ProfileTimeKey);
    if (auto* app = fw::Application::sharedApplication(); app && app->modalWindow() == anonymSystemInfoWindow.get())
        app->stopModal();
    if (anonymSystemInfoWindow)
        anonymSystemInfoWindow->orderOut(nullptr);
}
