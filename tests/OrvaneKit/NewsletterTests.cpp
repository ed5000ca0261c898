// The newsletter form: the multipart body byte for byte, and the sign-up against a local server.
#include "OrvaneKit/MultipartForm.h"
#include "OrvaneKit/OVNewsletterSubscription.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "TestFiles.h"
#include "../support/LocalHTTPServer.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

TEST(MultipartForm, BodyByteForByte)
{
    QTemporaryDir dir;
    writeTestFile(dir.filePath("plan.txt"), "file bytes");
    auto fields = fw::Dictionary::create();
    // The parts are expected in insertion order: firstname comes before blob, which sorting by
    // name would reverse.
    fields->setObject(QString::fromUtf8("Jörg"), "firstname");
    // The kind of value decides the part's headers. A string gets only a name, raw bytes reuse the
    // field name as filename, and a file reference supplies its own file name.
    fields->setObject(QByteArray("\x01\x02", 2), "blob");
    fields->setObject(fw::Value(OVFileReference::fileWithPath(dir.filePath("plan.txt"))), "upload");
    // The ö takes two bytes in UTF-8, c3 b6. The r after \xb6 is no hex digit, so the escape ends
    // there.
    const QByteArray expected =
        "--B0UND\r\n"
        "Content-Disposition: form-data; name=\"firstname\"\r\n\r\n"
        "J\xc3\xb6rg\r\n"
        "--B0UND\r\n"
        "Content-Disposition: form-data; name=\"blob\"; filename=\"blob\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n"
        "\x01\x02\r\n"
        "--B0UND\r\n"
        "Content-Disposition: form-data; name=\"upload\"; filename=\"plan.txt\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n"
        "file bytes\r\n"
        "--B0UND--\r\n";
    EXPECT_EQ(MultipartForm::dataForPOSTWithDictionary(*fields, "B0UND"), expected);
    // Without fields only the closing delimiter is left.
    EXPECT_EQ(MultipartForm::dataForPOSTWithDictionary(*fw::Dictionary::create(), "X"), "--X--\r\n");
}

namespace {

// Counts the delegate calls. closed goes up after a successful sign-up as well as after a cancel,
// so it doesn't tell the two apart.
struct Recorder : OVNewsletterSubscriptionDelegate {
    void didSubscribeToNewsletter() override { ++subscribed; }
    void didCancelNewsletterSheet() override { ++closed; }
    int subscribed = 0, closed = 0;
};

struct NewsletterFixture {
    NewsletterFixture()
    {
        // Must come before the server URL is stored, so that the write lands in the isolated
        // store.
        fw::UserDefaults::useIsolatedStore();
        form = OVNewsletterSubscription::subscription();
        fw::UserDefaults::standardUserDefaults().setObject(server.url().toString(), OVNewsletterSubscription::ServerURLKey);
        form->setDelegate(&recorder);
        // Failures are collected here instead of shown, and only the first string is kept, so
        // tests can check both their number and their text.
        form->showFailure = [this](const QString& m, const QString&) { failures << m; };
        parent = fw::Window::create(fw::Rect(100, 100, 600, 400), fw::WindowStyleTitled);
        parent->makeKeyAndOrderFront(nullptr);
        form->openAsSheet(parent.get());
    }
    // Closes a sheet the test left open. Members are destroyed only after this body, so the
    // recorder is still there when cancel() reports to it. The short loop run lets pending
    // main-loop work finish first.
    ~NewsletterFixture()
    {
        if (form->window()->isVisible())
            form->cancel(nullptr);
        parent->orderOut(nullptr);
        fw::RunLoop::main().runFor(0.02);
    }
    void answer(int status)
    {
        // status is captured by value because the handler runs long after answer() has returned.
        server.handler = [status](const LocalHTTPServer::Request&) {
            LocalHTTPServer::Response r{status, "body"};
            // A redirect needs a target. With one given, a client that followed it would show up
            // as a second request.
            if (status == 302)
                r.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere")));
            return r;
        };
    }
    // Presses OK, checks that the button is locked while sending, then runs the main loop until
    // the reply is handled, for at most 10 seconds. Set the reply with answer() first. A failed
    // ASSERT leaves only this helper, not the calling test.
    void subscribe()
    {
        form->ok(nullptr);
        EXPECT_FALSE(form->okButton->isEnabled());
        ASSERT_TRUE(fw::RunLoop::main().runFor(10, [this] { return !form->isSending(); }));
    }
    // Declared first and so destroyed last: the server outlives the form that talks to it.
    LocalHTTPServer server;
    fw::Ref<OVNewsletterSubscription> form;
    fw::Ref<fw::Window> parent;
    Recorder recorder;
    QStringList failures;
};

}  // namespace

TEST(OVNewsletterSubscription, SuccessSendsTheFormAndRemembersIt)
{
    NewsletterFixture f;
    EXPECT_TRUE(f.form->isOpenAsSheet());
    EXPECT_EQ(f.form->firstNameTextField->stringValue(), "");  // no address book is read
    f.form->firstNameTextField->setStringValue("Ada");
    f.form->lastNameTextField->setStringValue("Lovelace");
    f.form->eMailAddressTextField->setStringValue("ada@example.com");
    // Tag 1 is German, which the body check below sees as lng=de.
    f.form->languageSelectionPopUp->selectItemWithTag(1);
    const QByteArray dir = qgetenv("ORVANE_SHOTS_DIR");
    // A picture is saved only if the variable names a directory. The loop runs for 0.2 seconds
    // beforehand so the window can paint.
    if (!dir.isEmpty()) {
        fw::RunLoop::main().runFor(0.2);
        f.form->window()->widget()->grab().toImage().save(QString::fromLocal8Bit(dir) + "/newsletter.png");
    }
    f.answer(200);
    EXPECT_FALSE(OVNewsletterSubscription::hasAlreadySubscribedToNewsletter());
    f.subscribe();
    ASSERT_EQ(f.server.requests.size(), 1u);
    const auto& r = f.server.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/_newsletter/subscribe");
    const QByteArray type = r.headers.value("content-type");
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary="));
    // The first '=' is the one that ends "boundary=", so everything after it is the boundary.
    const QString boundary = QString::fromLatin1(type.mid(type.indexOf('=') + 1));
    EXPECT_EQ(boundary.size(), 36);
    // Rebuilds the body from the form with the boundary that was sent, so the fields must still
    // hold their values after success.
    EXPECT_EQ(r.body, MultipartForm::dataForPOSTWithDictionary(*f.form->formFields(), boundary));
    EXPECT_TRUE(r.body.contains("name=\"lng\"\r\n\r\nde\r\n"));
    EXPECT_TRUE(r.body.contains("name=\"email\"\r\n\r\nada@example.com\r\n"));
    EXPECT_TRUE(OVNewsletterSubscription::hasAlreadySubscribedToNewsletter());
    EXPECT_EQ(f.recorder.subscribed, 1);
    EXPECT_EQ(f.recorder.closed, 1);
    EXPECT_FALSE(f.form->window()->isVisible());
    EXPECT_TRUE(f.failures.isEmpty());
}

TEST(OVNewsletterSubscription, RedirectAndServerErrorAreFailuresThatKeepTheValues)
{
    for (int status : {302, 500}) {
        // A new fixture for each status starts the counters, the failure list and the request log
        // at zero.
        NewsletterFixture f;
        f.form->eMailAddressTextField->setStringValue("kept@example.com");
        f.answer(status);
        f.subscribe();
        EXPECT_EQ(f.server.requests.size(), 1u) << status;  // the redirect is not followed
        EXPECT_EQ(f.form->connectionResponse.statusCode, status);
        EXPECT_FALSE(OVNewsletterSubscription::hasAlreadySubscribedToNewsletter()) << status;
        ASSERT_EQ(f.failures.size(), 1) << status;
        EXPECT_EQ(f.failures[0], "The subscription could not be sent.");
        EXPECT_EQ(f.form->eMailAddressTextField->stringValue(), "kept@example.com");
        EXPECT_TRUE(f.form->okButton->isEnabled());
        EXPECT_TRUE(f.form->window()->isVisible());
        EXPECT_EQ(f.recorder.subscribed, 0);
        f.form->cancel(nullptr);
        // Exactly one close, from the cancel above: the failure itself must not have reported one.
        EXPECT_EQ(f.recorder.closed, 1);
    }
}

TEST(OVNewsletterSubscription, EmptyFieldsAreSentAndLocaleChoosesTheLanguage)
{
    NewsletterFixture f;
    f.answer(200);
    f.subscribe();
    ASSERT_EQ(f.server.requests.size(), 1u);
    // An empty value still gets its part: the blank line ends the headers, then zero bytes, then
    // the closing line break.
    EXPECT_TRUE(f.server.requests[0].body.contains("name=\"firstname\"\r\n\r\n\r\n"));
    EXPECT_EQ(OVNewsletterSubscription::languageTagForLocale("de_DE"), 1);
    // Austrian German gives 0, so the language prefix "de" alone isn't enough to select tag 1.
    EXPECT_EQ(OVNewsletterSubscription::languageTagForLocale("de_AT"), 0);
    EXPECT_EQ(OVNewsletterSubscription::languageTagForLocale("en_US"), 0);
}

TEST(OVNewsletterSubscription, PlainHTTPToAnOutsideHostIsNeverSent)
{
    NewsletterFixture f;
    // Replaces the local address after the sheet has opened, so ok() has to look the URL up when
    // it is pressed.
    fw::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://www.example.com"),
                                                       OVNewsletterSubscription::ServerURLKey);
    // Called directly because subscribe() expects a locked button. Here the refusal comes before
    // ok() returns, with one failure and the button still enabled.
    f.form->ok(nullptr);
    EXPECT_FALSE(f.form->isSending());
    EXPECT_EQ(f.failures.size(), 1);
    EXPECT_TRUE(f.form->okButton->isEnabled());
}
