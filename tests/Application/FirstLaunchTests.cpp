// The first-launch notice: asked before sending, sent once per key, percent-encoded, retried after a failure.
#include "DocumentFixture.h"

#include "../support/LocalHTTPServer.h"

#include "Classes/Application/FirstLaunchNotification.h"

#include "Platform/Core/RunLoop.h"

#include <QtCore/QUrlQuery>

namespace {
// The fixture points the notice at a local server through the user defaults, so tests can steer it
// by changing settings and read what arrived from the server's request list. The server is
// declared before the notice and is therefore destroyed after it.
struct FirstLaunchTest : DocumentTest {
    void SetUp() override
    {
        DocumentTest::SetUp();
        OrvaneFirstLaunchNotification::setIdentifierForFirstLaunchCheck("Domovia WebStore");
        OrvaneFirstLaunchNotification::setPreferenceKeyForFirstLaunchCheck("OrvaneFirstLaunchNotificationCheckKeyWebStore");
        // These settings are static and outlive a test. The tests below change the version and the
        // identifier, so both are set again for the next one.
        OrvaneFirstLaunchNotification::setFirstLaunchVersion(0);
        server.handler = [](const LocalHTTPServer::Request&) { return LocalHTTPServer::Response{200, "ok"}; };
        fw::UserDefaults::standardUserDefaults().setObject(fw::Value(server.url().toString()),
                                                           OrvaneFirstLaunchNotification::ServerKey);
        notice = fw::make<OrvaneFirstLaunchNotification>();
    }
    // The wait ends when the notice stops running or the limit passes. A timeout is not reported
    // here; the checks that follow have to show it.
    void waitForIt()
    {
        fw::RunLoop::main().runFor(5, [&] { return !notice->isRunning(); });
    }
    // The key is asked for on each call, so the answer concerns the version set at that moment.
    bool delivered() { return fw::UserDefaults::standardUserDefaults().boolForKey(OrvaneFirstLaunchNotification::completeKeyForFirstLaunch()); }
    LocalHTTPServer server;
    fw::Ref<OrvaneFirstLaunchNotification> notice;
};
}  // namespace

TEST_F(FirstLaunchTest, TheNoticeGoesOnceAndOnlyAfterTheUserAgreed)
{
    // Without an answer nothing is sent; a refusal is kept.
    EXPECT_FALSE(notice->checkFirstLaunch());
    int asked = 0;
    notice->askUser = [&] {
        ++asked;
        return false;
    };
    EXPECT_FALSE(notice->checkFirstLaunch());
    EXPECT_FALSE(notice->checkFirstLaunch());
    // Two checks but one question: the refusal of the first must have been remembered for the
    // second.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(server.requests.empty());

    // Writing the consent directly replaces the stored refusal, so the next check can go ahead
    // although askUser would still say no.
    fw::UserDefaults::standardUserDefaults().setInteger(1, OrvaneFirstLaunchNotification::ConsentKey);
    ASSERT_TRUE(notice->checkFirstLaunch());
    waitForIt();
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].method, "GET");
    const QUrl sent(server.url().toString() + QString::fromLatin1(server.requests[0].path));
    EXPECT_EQ(sent.path(), "/firstlaunch.php");
    const QUrlQuery query(sent);
    EXPECT_EQ(query.queryItemValue("product", QUrl::FullyDecoded), "Domovia WebStore");
    // The raw path is examined too, because the decoded value above cannot show how the space
    // travelled.
    EXPECT_TRUE(server.requests[0].path.contains("product=Domovia%20WebStore"));
    EXPECT_FALSE(query.queryItemValue("version").isEmpty());
    EXPECT_TRUE(delivered());
    // Delivered: no second request.
    EXPECT_FALSE(notice->checkFirstLaunch());
    EXPECT_EQ(server.requests.size(), 1u);

    // With version 3 the flag has a key of its own.
    OrvaneFirstLaunchNotification::setFirstLaunchVersion(3);
    // The version is appended to the preference key, so the delivery recorded under the earlier
    // key does not count and the notice goes out again.
    EXPECT_EQ(OrvaneFirstLaunchNotification::completeKeyForFirstLaunch(), "OrvaneFirstLaunchNotificationCheckKeyWebStore3");
    ASSERT_TRUE(notice->checkFirstLaunch());
    waitForIt();
    EXPECT_TRUE(fw::UserDefaults::standardUserDefaults().boolForKey("OrvaneFirstLaunchNotificationCheckKeyWebStore3"));
}

TEST_F(FirstLaunchTest, EveryValueIsEncodedAndTheServerMustBeSafe)
{
    // A product text cannot add parameters of its own.
    OrvaneFirstLaunchNotification::setIdentifierForFirstLaunchCheck("Dom&locale=xx#frag");
    const QUrl url = notice->noticeURL();
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("product", QUrl::FullyDecoded), "Dom&locale=xx#frag");
    // Inserted unencoded, this text would end the product at "Dom", add a second locale and turn
    // "frag" into a fragment. One locale and an empty fragment show that it stayed a single value.
    EXPECT_EQ(query.allQueryItemValues("locale").size(), 1);
    EXPECT_TRUE(url.fragment().isEmpty());

    // Without a configured server nothing is asked or sent; plain HTTP to another host is refused.
    fw::UserDefaults::standardUserDefaults().removeObjectForKey(OrvaneFirstLaunchNotification::ServerKey);
    bool asked = false;
    // The answer would be yes, so it is the absent server and not a refusal that stops the check.
    notice->askUser = [&] { return asked = true; };
    EXPECT_FALSE(notice->checkFirstLaunch());
    EXPECT_FALSE(asked);
    fw::UserDefaults::standardUserDefaults().setObject(fw::Value("http://notify.example.org"), OrvaneFirstLaunchNotification::ServerKey);
    EXPECT_TRUE(notice->noticeURL().isEmpty());
    fw::UserDefaults::standardUserDefaults().setObject(fw::Value("https://notify.example.org"), OrvaneFirstLaunchNotification::ServerKey);
    EXPECT_EQ(notice->noticeURL().host(), "notify.example.org");
    EXPECT_EQ(notice->noticeURL().scheme(), "https");
}

TEST_F(FirstLaunchTest, AFailedNoticeIsSentAgainNextTime)
{
    fw::UserDefaults::standardUserDefaults().setInteger(1, OrvaneFirstLaunchNotification::ConsentKey);
    // The defaults still name this server's address, so the notice has a target but nobody answers
    // there.
    server.close();
    notice->checkFirstLaunch();  // refused at once or failing later: either way nothing is stored
    waitForIt();
    EXPECT_FALSE(delivered());
    LocalHTTPServer again;
    again.handler = [](const LocalHTTPServer::Request&) { return LocalHTTPServer::Response{200, ""}; };
    // The new address is read from the defaults by the same notice object, which shows that the
    // failed attempt does not block a later one.
    fw::UserDefaults::standardUserDefaults().setObject(fw::Value(again.url().toString()), OrvaneFirstLaunchNotification::ServerKey);
    ASSERT_TRUE(notice->checkFirstLaunch());
    waitForIt();
    EXPECT_EQ(again.requests.size(), 1u);
    // The second server's reply has an empty body, so the 200 status is enough to count as
    // delivered.
    EXPECT_TRUE(delivered());
}
