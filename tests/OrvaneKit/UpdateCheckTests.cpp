// The update check against a local server: the request, the answers, skip-version and consent.
#include "UpdateClientFixture.h"

#include "OrvaneKit/OrvPreferenceDomain.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/RichTextView.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtWidgets/QWidget>

// One fixture runs the silent check first and the asked-for check second against the same negative
// answer, so the test covers both what goes over the wire and how the dialog flag decides whether
// the user hears of it.
TEST(OVAutoUpdateCheck, SendsTheDocumentedRequestAndReadsANo)
{
    UpdateClientFixture f;
    auto no = fw::Dictionary::create();
    no->setObject(false, QStringLiteral("new_version_available"));
    // The handler keeps giving this answer, so the second check further down needs no new setup.
    f.answerWith(no);
    fw::LogCapture log;
    f.check(false);
    // Fatal on purpose: the next lines index requests[0].
    ASSERT_EQ(f.server.requests.size(), 1u);
    EXPECT_EQ(f.server.requests[0].method, "POST");
    EXPECT_EQ(f.server.requests[0].path, "/check");
    auto r = f.lastRequest();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->objectForKey("product_id").toString(), "DMV-TEST");
    // The fixture supplies CFBundleVersion as the string "120", but the request must carry an
    // integer, so the type is checked as well as the value.
    EXPECT_EQ(r->objectForKey("bundle_id").type(), fw::Value::Type::Integer);
    EXPECT_EQ(r->objectForKey("bundle_id").toInt(), 120);
    // The fresh store holds none of the accept keys, which gives the same 40 as the row with all
    // three false in ReleaseTypeFromTheAcceptKeys.
    EXPECT_EQ(r->objectForKey("release_type").toInt(), 40);
    // Only its presence is checked, as the value depends on the time zone of the machine running
    // the test.
    EXPECT_FALSE(r->objectForKey("timezone_offset").isNull());
    auto* languages = r->objectForKey("preferred_languages").as<fw::Array>();
    ASSERT_NE(languages, nullptr);
    // Only the last entry is compared, so the test does not depend on the languages that come
    // before it.
    EXPECT_EQ(languages->objectAtIndex(languages->count() - 1).toString(), "en");
    // No consent yet and no developer: nothing that identifies the computer.
    EXPECT_TRUE(r->objectForKey("session_id").isNull());
    EXPECT_TRUE(r->objectForKey("cpu_type").isNull());
    // The delegate gets 0 for a no. Later tests see 1 for an offer and -1 for an answer without
    // usable information.
    EXPECT_EQ(f.results, std::vector<int>{0});
    EXPECT_EQ(f.didEnd, 1);
    EXPECT_TRUE(f.alerts.isEmpty());
    EXPECT_EQ(f.defaults().objectForKey("lastUpdateCheckDate").type(), fw::Value::Type::Date);
    EXPECT_TRUE(log.contains("NO Update available! Your version: 2.1"));
    // A first check without consent sets the consent date a day ahead and shows no window.
    EXPECT_EQ(f.modalRuns, 0);
    // The tolerance of 10 seconds covers the time between the client's reading of the clock and
    // this one.
    EXPECT_NEAR(f.defaults().objectForKey("profile_time").toDate().secondsSinceReferenceDate -
                    fw::Date::now().secondsSinceReferenceDate, 86400, 10);

    f.check(true);
    ASSERT_EQ(f.alerts.size(), 1);
    // The fixture joins message and information text with " | ", so one comparison covers both.
    EXPECT_EQ(f.alerts[0], "You are up to date. | Domovia 2.1 is the newest version available.");
}

// DontCheckForUpdates stops a silent check before it contacts the server, while a check with the
// dialog goes past the switch. The server holds an offer throughout, so a request sent by mistake
// would have a visible outcome.
TEST(OVAutoUpdateCheck, SwitchedOffChecksSendNothingUnlessAsked)
{
    UpdateClientFixture f;
    f.answerWith(UpdateClientFixture::offer());
    f.defaults().setBool(true, "DontCheckForUpdates");
    f.check(false);
    EXPECT_TRUE(f.server.requests.empty());
    EXPECT_TRUE(f.results.empty());
    // A check that is switched off does not count as one that ended, so the delegate hears nothing
    // at all.
    EXPECT_EQ(f.didEnd, 0);
    f.check(true);
    EXPECT_EQ(f.server.requests.size(), 1u);
}

// The least stable channel that is accepted wins: developer gives 10 whatever the others say, then
// alpha 20, then beta 30, and 40 is left when none is set. With alpha and beta both on, the result
// is 20.
TEST(OVAutoUpdateCheck, ReleaseTypeFromTheAcceptKeys)
{
    // Selected before the reference below is taken, so the keys land in the isolated store and not
    // in the user's own settings.
    fw::UserDefaults::useIsolatedStore();
    fw::UserDefaults& d = fw::UserDefaults::standardUserDefaults();
    struct Case { bool developer, alpha, beta; int type; };
    const Case cases[] = {{false, false, false, 40}, {false, false, true, 30}, {false, true, true, 20},
                          {true, false, false, 10},  {true, true, true, 10}};
    for (const Case& c : cases) {
        // All three keys are written on each pass, so nothing from the row before survives.
        d.setBool(c.developer, "acceptOrvaneDeveloperUpdates");
        d.setBool(c.alpha, "acceptOrvaneAlphaUpdates");
        d.setBool(c.beta, "acceptBetaUpdates");
        EXPECT_EQ(OVAutoUpdate::releaseType(), c.type);
    }
    // Half hours are cut towards zero: 19800 s is 5.5 hours and gives 5, and -12600 s is -3.5
    // hours and gives -3, not -4.
    EXPECT_EQ(OVAutoUpdate::timezoneOffsetHours(19800), 5);
    EXPECT_EQ(OVAutoUpdate::timezoneOffsetHours(-12600), -3);
}

// The same offer of build 130 is checked twice. The silent check respects the stored skip, while
// the check with the dialog clears it and shows the window, after which skipUpdate stores it anew.
TEST(OVAutoUpdateCheck, SkippedBuildIsSilentOnlyWithoutDialog)
{
    UpdateClientFixture f;
    f.answerWith(UpdateClientFixture::offer(130));
    // The skip is kept by build number, although the log line below names the marketing version
    // 2.2.
    f.defaults().setInteger(130, "autoUpdateSkipVersion");
    fw::LogCapture log;
    f.check(false);
    EXPECT_FALSE(f.windowShown());
    EXPECT_TRUE(f.client->isIdle());
    EXPECT_TRUE(log.contains("Auto Update skipping update 2.2"));
    // The delegate still gets 1, so it learns that an update exists even when the user is shown
    // nothing.
    EXPECT_EQ(f.results, std::vector<int>{1});

    f.check(true);
    ASSERT_TRUE(f.windowShown());
    // The old skip is gone as soon as the window is up, before the user has chosen anything.
    EXPECT_EQ(f.defaults().integerForKey("autoUpdateSkipVersion"), 0);
    EXPECT_FALSE(f.client->isIdle());  // busy while the window is open

    // Checking again while the window is open does nothing.
    f.client->checkForUpdateWithDialog(true);
    // The client is called directly, because check() would return at once with the window already
    // visible. The short run gives a request sent by mistake time to arrive.
    fw::RunLoop::main().runFor(0.1);
    EXPECT_EQ(f.server.requests.size(), 2u);

    // Skipping stores the build and ends the check.
    f.client->skipUpdate(nullptr);
    EXPECT_EQ(f.defaults().integerForKey("autoUpdateSkipVersion"), 130);
    EXPECT_TRUE(f.client->isIdle());
    EXPECT_FALSE(f.windowShown());
    // The same steps as at the end of check(): join the thread, then give the main loop a turn, so
    // the end callback is in before it is counted. The total of 2 is one end for the silent check
    // and one for this.
    f.client->waitForCheckThread();
    fw::RunLoop::main().runFor(0.02);
    EXPECT_EQ(f.didEnd, 2);
}

// An offer without build_number cannot be compared by build, so new_version_available alone has to
// bring up the window, with marketing_number as the version shown.
TEST(OVAutoUpdateCheck, OfferWithoutAnyBuildNumbersIsShownWithSafeReleaseNotes)
{
    UpdateClientFixture f;
    auto offer = UpdateClientFixture::offer();
    offer->removeObjectForKey("build_number");
    f.answerWith(offer);
    f.check(false);
    // Fatal, since the lines below reach into the window's controls.
    ASSERT_TRUE(f.windowShown());
    OVAutoUpdate& c = *f.client;
    EXPECT_EQ(c.updateWindow->title(), "Software Update (Domovia)");
    EXPECT_EQ(c.currentVersionTextField->stringValue(), "Installed version: 2.1");
    EXPECT_EQ(c.newVersionTextField->stringValue(), "New version: 2.2");
    // The fixture's changelog ends in a script element. Both the tag and the text inside it must
    // be gone, while heading, paragraph and bold stay.
    EXPECT_EQ(c.webView->shownHTML(), "<h2>What is new</h2><p>Faster <b>walls</b>.</p>");
    // Ends the panel animation at once, so the checks below see the final panel and not a step in
    // between.
    c.finishControllerViewAnimation();
    EXPECT_EQ(c.shownControlPanel(), c.controlViewDownloadButtons.get());
    EXPECT_EQ(c.loadButton->title(), "Download");
    EXPECT_GE(c.loadButton->frame().size.width, 96);
    // The button grows to the left when its title needs room: at the minimum width of 96 it starts
    // at 424, and a wider one starts further left but still ends at 520.
    EXPECT_DOUBLE_EQ(c.loadButton->frame().origin.x + c.loadButton->frame().size.width, 540 - 20);  // right edge kept
    EXPECT_DOUBLE_EQ(c.cancelButton->frame().origin.x, 20);  // left edge kept
    // With ORVANE_SHOTS_DIR set, the window is also saved as a picture. No assertion depends on
    // it.
    const QByteArray dir = qgetenv("ORVANE_SHOTS_DIR");
    if (!dir.isEmpty()) {
        fw::RunLoop::main().runFor(0.2);
        QDir().mkpath(QString::fromLocal8Bit(dir));
        c.updateWindow->widget()->grab().toImage().save(QString::fromLocal8Bit(dir) + "/update-window.png");
    }
}

// Three failures follow each other on one fixture, so the lists hold totals: the unreadable answer
// adds a result and an alert, the lost connection adds an alert only.
TEST(OVAutoUpdateCheck, NoInformationAndConnectionFailures)
{
    UpdateClientFixture f;
    // Here the connection works but the body is not a property list, which is reported as result
    // -1 and not as a connection failure.
    f.server.handler = [](const LocalHTTPServer::Request&) { return LocalHTTPServer::Response{500, "<html>oops</html>"}; };
    fw::LogCapture log;
    f.check(true);
    EXPECT_EQ(f.results, std::vector<int>{-1});
    EXPECT_TRUE(log.contains("NO Update Information!"));
    ASSERT_EQ(f.alerts.size(), 1);
    EXPECT_TRUE(f.alerts[0].startsWith("The update server could not be reached. | The update server did not send"));

    // The stored server address stays as it was, so the next check tries a port where nobody
    // listens any more.
    f.server.close();
    f.check(true);
    EXPECT_EQ(f.results.size(), 1u);  // no result after a connection failure
    EXPECT_TRUE(log.contains("AUTOUPDATE ERROR: Connection failed..."));
    EXPECT_EQ(f.alerts.size(), 2);
    // A failed check has to free the client, because a busy one ignores further checks.
    EXPECT_TRUE(f.client->isIdle());

    // Plain HTTP to an outside host is never tried.
    f.defaults().setObject(QStringLiteral("http://update.example.com"), OVAutoUpdate::ServerURLKey);
    f.check(true);
    // The fixture's own server is reached over plain HTTP too, so the host decides here and not
    // the scheme alone.
    EXPECT_TRUE(log.contains("plain HTTP to 'update.example.com' is not allowed"));
}

// A profile_time in the past makes the question due. The test lets it fall due twice, refusing
// first and agreeing second, with a check in between that must not ask.
TEST(OVAutoUpdateCheck, ConsentWindowOnceDueAndRefusalMovesItAHalfYear)
{
    UpdateClientFixture f;
    auto no = fw::Dictionary::create();
    no->setObject(false, QStringLiteral("new_version_available"));
    f.answerWith(no);
    // A date has to be stored for the window to appear now; with none, the first check would only
    // set one a day ahead.
    f.defaults().setObject(fw::Date{fw::Date::now().secondsSinceReferenceDate - 10}, "profile_time");
    f.consentAnswer = false;
    f.check(false);
    EXPECT_EQ(f.modalRuns, 1);
    EXPECT_FALSE(f.defaults().boolForKey("sendAnonymousSystemProfile"));
    // 15724800 seconds are 182 days of 86400 seconds.
    EXPECT_NEAR(f.defaults().objectForKey("profile_time").toDate().secondsSinceReferenceDate -
                    fw::Date::now().secondsSinceReferenceDate, 15724800, 10);
    EXPECT_TRUE(f.lastRequest()->objectForKey("session_id").isNull());
    ASSERT_TRUE(f.client->anonymSystemInfoWindow);
    EXPECT_EQ(f.client->profileQuestionTextfield->stringValue(),
              "May Domovia send an anonymous system profile with its update checks?");
    f.check(false);
    EXPECT_EQ(f.modalRuns, 1);  // not due again

    f.defaults().setObject(fw::Date{fw::Date::now().secondsSinceReferenceDate - 10}, "profile_time");
    f.consentAnswer = true;
    // The null value clears the stored session, so the check has to make a new one.
    OrvPreferenceDomain::setValueForKey(fw::Value(), "session_id", "com.orvane.shared");
    f.check(false);
    EXPECT_EQ(f.modalRuns, 2);
    auto r = f.lastRequest();
    // The question comes before the request is built, so the consent just given already counts for
    // this same check.
    EXPECT_FALSE(r->objectForKey("cpu_type").isNull());
    // The figures differ between machines, so they are only required to be above zero.
    EXPECT_GT(r->objectForKey("num_of_cpus").toInt(), 0);
    EXPECT_GT(r->objectForKey("mem_mb").toDouble(), 0);
    const QString session = r->objectForKey("session_id").toString();
    EXPECT_EQ(session.size(), 36);
    // The session that was sent is also the one stored in the shared domain.
    EXPECT_EQ(OrvPreferenceDomain::valueForKey("session_id", "com.orvane.shared").toString(), session);
}

// The developer flag alone brings a session into the request, marked by the prefix "orvane_"
// before the stored "ABC". The machine's data still needs consent, which nobody gave here.
TEST(OVAutoUpdateCheck, DeveloperSendsAPrefixedSessionWithoutProfile)
{
    UpdateClientFixture f;
    auto no = fw::Dictionary::create();
    no->setObject(false, QStringLiteral("new_version_available"));
    f.answerWith(no);
    OrvPreferenceDomain::setValueForKey(true, "is_developer", "com.orvane.shared");
    OrvPreferenceDomain::setValueForKey(QStringLiteral("ABC"), "session_id", "com.orvane.shared");
    f.check(false);
    auto r = f.lastRequest();
    EXPECT_EQ(r->objectForKey("session_id").toString(), "orvane_ABC");
    EXPECT_TRUE(r->objectForKey("cpu_type").isNull());
    // Cleared again so that the flag does not reach tests that run without this fixture.
    OrvPreferenceDomain::setValueForKey(fw::Value(), "is_developer", "com.orvane.shared");
}

// Each row is one rule of the sanitizer: attributes go while permitted tags stay, even a link
// without its target; script, style and iframe go together with their content; stray angle
// brackets become entities. Missing end tags are not added, as the list row shows, and a tag that
// never closes is kept as text.
TEST(RichTextView, SanitizesToPlainFormatting)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"<p class=x onclick=\"evil()\">Hi</p>", "<p>Hi</p>"},
        {"<script>steal()</script>ok", "ok"},
        {"<STYLE>p{}</STYLE><b>b</b>", "<b>b</b>"},
        {"<img src=\"http://x/y.png\">pic", "pic"},
        {"<a href=\"javascript:x\">link</a>", "<a>link</a>"},
        {"<iframe src=x>inner</iframe>after", "after"},
        {"1 < 2 and 3 > 2", "1 &lt; 2 and 3 &gt; 2"},
        {"<!-- c -->text<br/>", "text<br>"},
        {"<ul><li>one<li>two</ul>", "<ul><li>one<li>two</ul>"},
        {"unterminated <b", "unterminated &lt;b"},
    };
    // The input is printed on failure, which tells the rows apart.
    for (const Case& c : cases)
        EXPECT_EQ(fw::RichTextView::sanitizedHTML(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslServer>

// The server presents a self-signed certificate that the client has no reason to trust, so the
// handshake must fail. That has to end like any lost connection, with an alert and a log line but
// no result.
TEST(OVAutoUpdateCheck, UntrustedCertificateIsAConnectionFailure)
{
    QFile certFile(testSourceDir() + QStringLiteral("/OrvaneKit/fixtures/selfsigned.crt"));
    QFile keyFile(testSourceDir() + QStringLiteral("/OrvaneKit/fixtures/selfsigned.key"));
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
    // QSslKey must be told the algorithm; a key file of another kind would give a null key.
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    QSslServer tlsServer;
    tlsServer.setSslConfiguration(tls);
    // Port 0 lets the system pick a free port, which serverPort() then puts into the address
    // below.
    ASSERT_TRUE(tlsServer.listen(QHostAddress::LocalHost, 0));

    // Made after the TLS server and therefore destroyed before it, so the check thread is joined
    // while the server still exists.
    UpdateClientFixture f;
    // Replaces the address of the fixture's own server, which takes no part in this test.
    f.defaults().setObject(QStringLiteral("https://127.0.0.1:%1").arg(tlsServer.serverPort()), OVAutoUpdate::ServerURLKey);
    fw::LogCapture log;
    f.check(true);
    EXPECT_TRUE(f.results.empty());
    EXPECT_TRUE(log.contains("AUTOUPDATE ERROR: Connection failed..."));
    ASSERT_EQ(f.alerts.size(), 1);
    EXPECT_TRUE(f.alerts[0].startsWith("The update server could not be reached."));
    // The wording comes from the TLS backend, so either word will do.
    EXPECT_TRUE(f.alerts[0].contains("SSL", Qt::CaseInsensitive) || f.alerts[0].contains("certificate", Qt::CaseInsensitive))
        << f.alerts[0].toStdString();
}
