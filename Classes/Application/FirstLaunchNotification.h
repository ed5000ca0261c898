#pragma once
// Tells the maker's notification server once per product and version that the program started
// (product, version, operating system version and language), after the user agreed. The request
// goes over HTTPS to the server named by the setting "firstLaunchNotificationServer" (none is built
// in: without the setting nothing is asked or sent); every query value is percent-encoded. A flag in the user defaults remembers delivery; a failed notice is
// tried again at the next launch.

#include "Platform/Core/Object.h"
#include "Platform/Core/URLConnection.h"

#include <QtCore/QUrl>
#include <functional>

class OrvaneFirstLaunchNotification : public fw::Object {
    FW_OBJECT(OrvaneFirstLaunchNotification, fw::Object)
public:
    static const QString ServerKey;   // "firstLaunchNotificationServer": "https://host[:port]"
    static const QString ConsentKey;  // "firstLaunchNotificationConsent": 1 agreed, 0 refused, missing: not asked
    static const QString DefaultServer;

    ~OrvaneFirstLaunchNotification() override;
    static OrvaneFirstLaunchNotification* sharedFirstLaunch();
    static void setIdentifierForFirstLaunchCheck(const QString& identifier);
    static void setPreferenceKeyForFirstLaunchCheck(const QString& key);
    static void setFirstLaunchVersion(int version);
    static QString completeKeyForFirstLaunch();

    // Asks the user before the first notice; answers whether sending is allowed. The question is
    // asked once (interactive programs only) and the answer kept under ConsentKey.
    std::function<bool()> askUser;
    // Sends the notice unless it was delivered before or the user did not agree; true when sent.
    bool checkFirstLaunch();
    // The request's address, every value percent-encoded; empty when the server setting is not HTTPS.
    QUrl noticeURL() const;
    bool isRunning() const;
    void connectionDidFinishLoading();

    // What is sent, for tests.
    QString product() const;
    static QString version();
    static QString systemVersion();
    static QString locale();

private:
    bool _didFirstLaunchInPriorVersion() const;
    fw::Ref<fw::URLConnection> _connection;
};
