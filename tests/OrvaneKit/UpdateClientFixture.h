/*
 * Builds an OVAutoUpdate on an isolated defaults store and swaps its alerts, modal runs and
 * termination for lambdas that only record. A test sets the reply with answerWith, runs check,
 * which turns the main run loop until the client is idle or its window is visible, and then reads
 * the counters or decodes the sent body with lastRequest. The lambdas capture the fixture's
 * address, so it must not be moved or copied while the client can call them. The destructor
 * therefore ends a running check before the members go.
 */
#pragma once
// An update client talking to a local server, with alerts, modal windows and the application's
// end answered by the test.

#include "OrvaneKit/OVAutoUpdate.h"
#include "OrvaneKit/OrvPreferenceDomain.h"
#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Ed25519.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "../support/LocalHTTPServer.h"

#include <gtest/gtest.h>

// Counters and lists add up over the fixture's life and are not reset between checks, so tests
// with several checks compare totals.
struct UpdateClientFixture {
    // RFC 8032 test key 2: the release key of these tests.
    static QByteArray releaseSeed() { return QByteArray::fromHex("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb"); }

    // Declared before the client, so it is destroyed after it.
    LocalHTTPServer server;
    fw::Ref<OVAutoUpdate> client;
    fw::Ref<OVAutoUpdateClientDelegate> delegate = fw::make<OVAutoUpdateClientDelegate>();
    std::vector<int> results;
    int didEnd = 0, modalRuns = 0, terminations = 0, installFailures = 0, prepares = 0;
    // Read at the moment the question comes up, so a test may change it between checks.
    bool consentAnswer = false;
    QStringList alerts;

    UpdateClientFixture()
    {
        // Has to come first: the address and key below are written to whichever store is current.
        fw::UserDefaults::useIsolatedStore();
        client = OVAutoUpdate::autoUpdate();
        defaults().setObject(server.url().toString(), OVAutoUpdate::ServerURLKey);
        // The public half of releaseSeed(), so data signed with that seed verifies against it.
        defaults().setObject(QString::fromLatin1(fw::Ed25519::publicKeyForPrivateKey(releaseSeed()).toBase64()),
                             OVAutoUpdate::PublicKeyKey);
        auto info = fw::Dictionary::create();
        info->setObject(QStringLiteral("DMV-TEST"), QStringLiteral("AppIdentifier"));
        info->setObject(QStringLiteral("120"), QStringLiteral("CFBundleVersion"));
        info->setObject(QStringLiteral("2.1"), QStringLiteral("CFBundleShortVersionString"));
        info->setObject(QStringLiteral("Domovia"), QStringLiteral("CFBundleName"));
        client->setInfoDictionary(info);
        delegate->updateResult = [this](int r) { results.push_back(r); };
        delegate->updateDidEnd = [this] { ++didEnd; };
        delegate->prepareForUpdateInstall = [this] { ++prepares; };
        delegate->updateInstallFailed = [this] { ++installFailures; };
        client->setClientDelegate(delegate);
        client->showAlert = [this](const QString& m, const QString& i) { alerts << m + " | " + i; };
        // No modal loop runs: the chosen action is called at once and control returns to the
        // client.
        client->runModalWindow = [this](fw::Window*) {
            ++modalRuns;
            if (consentAnswer)
                client->sendProfileInfo(nullptr);
            else
                client->cancelProfileInfo(nullptr);
        };
        client->terminateApplication = [this] {
            ++terminations;
            return true;
        };
        // A flag left by an earlier test would change the request.
        OrvPreferenceDomain::setValueForKey(fw::Value(), QStringLiteral("is_developer"), QStringLiteral("com.orvane.shared"));
    }
    // The order matters: cancel, join the thread, then turn the loop once more, so late callbacks
    // still find living members.
    ~UpdateClientFixture()
    {
        client->cancelAutoUpdate(nullptr);
        client->waitForCheckThread();
        fw::RunLoop::main().runFor(0.02);
    }
    static fw::UserDefaults& defaults() { return fw::UserDefaults::standardUserDefaults(); }

    static QByteArray plist(const fw::Ref<fw::Dictionary>& d)
    {
        return fw::PropertyList::dataFromPropertyList(fw::Value(d), fw::PropertyList::Format::XML);
    }
    void answerWith(const fw::Ref<fw::Dictionary>& answer)
    {
        // Encoded once and captured by value, because the handler outlives this call. Later
        // changes to the dictionary do not reach the server.
        const QByteArray body = plist(answer);
        server.handler = [body](const LocalHTTPServer::Request&) { return LocalHTTPServer::Response{200, body}; };
    }
    // The default 130 lies above the installed 120. The script element is there for the release
    // notes test.
    static fw::Ref<fw::Dictionary> offer(qint64 build = 130)
    {
        auto d = fw::Dictionary::create();
        d->setObject(true, QStringLiteral("new_version_available"));
        d->setObject(QStringLiteral("2.2"), QStringLiteral("marketing_number"));
        d->setObject(build, QStringLiteral("build_number"));
        d->setObject(QStringLiteral("<h2>What is new</h2><p>Faster <b>walls</b>.</p><script>alert(1)</script>"),
                     QStringLiteral("changelog"));
        return d;
    }
    // The window may not exist yet, hence the first test.
    bool windowShown() const { return client->updateWindow && client->updateWindow->isVisible(); }

    // Runs a check until the client is idle again or the update window is up.
    void check(bool dialog)
    {
        client->checkForUpdateWithDialog(dialog);
        // Gives up after 10 seconds. The fatal assertion leaves only this helper, and the calling
        // test goes on.
        ASSERT_TRUE(fw::RunLoop::main().runFor(10, [this] { return client->isIdle() || windowShown(); }));
        // With the window up the client is still busy, so the joining is left to whoever ends the
        // check.
        if (client->isIdle()) {
            client->waitForCheckThread();
            fw::RunLoop::main().runFor(0.02);
        }
    }
    // Empty when no request has come in.
    fw::Ref<fw::Dictionary> lastRequest() const
    {
        if (server.requests.empty())
            return {};
        return fw::PropertyList::propertyListFromData(server.requests.back().body).asRef<fw::Dictionary>();
    }
};
