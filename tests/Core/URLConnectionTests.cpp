// URL loading against a local server: answers, streamed data, status codes, refused addresses.
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/URLConnection.h"
#include "../support/LocalHTTPServer.h"

#include <gtest/gtest.h>
#include <thread>

using fw::URLConnection;

TEST(URLConnection, AllowsHTTPSAndLoopbackHTTPOnly)
{
    struct Case { const char* url; bool allowed; };
    const Case cases[] = {
        {"https://update.example.com/check", true}, {"http://127.0.0.1:8080/x", true}, {"http://localhost/x", true},
        {"http://[::1]:99/x", true},                {"http://update.example.com/check", false},
        {"ftp://update.example.com/x", false},       {"file:///etc/passwd", false}, {"http://10.0.0.1/", false},
        {"not a url", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLConnection::isAllowedURL(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

TEST(URLConnection, SuggestedFilenameFromDisposition)
{
    // A quoted name may contain blanks; an unquoted one ends at the next semicolon, so "; size=3"
    // is not part of it.
    EXPECT_EQ(URLConnection::suggestedFilenameFromDisposition("attachment; filename=\"Update 2.tar.gz\""), "Update 2.tar.gz");
    EXPECT_EQ(URLConnection::suggestedFilenameFromDisposition("attachment; filename=plain.tgz; size=3"), "plain.tgz");
    // The extended form names its character set and percent-encodes the bytes: %C3%A4 is the UTF-8
    // pair for one letter.
    EXPECT_EQ(URLConnection::suggestedFilenameFromDisposition("attachment; filename*=UTF-8''%C3%A4.tar"), QString::fromUtf8("ä.tar"));
    EXPECT_EQ(URLConnection::suggestedFilenameFromDisposition("inline"), QString());
}

TEST(URLConnection, StreamsAnAnswerWithItsHead)
{
    LocalHTTPServer server;
    server.handler = [](const LocalHTTPServer::Request&) {
        LocalHTTPServer::Response r;
        // The body is large and sent in pieces, so the data callback has to append. How many
        // pieces arrive is up to the transport, which is why the check below asks for at least one
        // and not for four.
        r.body = QByteArray(200000, 'x');
        r.headers.append(qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"a.bin\"")));
        r.chunks = 4;
        return r;
    };
    auto c = fw::make<URLConnection>();
    fw::URLResponse head;
    QByteArray body;
    int pieces = 0;
    bool finished = false, failed = false;
    c->onResponse = [&](const fw::URLResponse& r) { head = r; return true; };
    c->onData = [&](const QByteArray& d) { body += d; ++pieces; };
    c->onFinished = [&] { finished = true; };
    c->onFailed = [&](const fw::URLError&) { failed = true; };
    fw::URLRequest request;
    request.url = server.url(QStringLiteral("/file"));
    ASSERT_TRUE(c->start(request));
    // start() only begins the load; the callbacks come while the main loop runs. Waiting for
    // either outcome ends the wait early on a failure instead of using up the whole time limit.
    ASSERT_TRUE(fw::RunLoop::main().runFor(5, [&] { return finished || failed; }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(head.statusCode, 200);
    EXPECT_EQ(head.expectedContentLength, 200000);
    EXPECT_EQ(head.suggestedFilename, "a.bin");
    EXPECT_EQ(body.size(), 200000);
    EXPECT_GE(pieces, 1);
    // An ASSERT, because the lines after it index into the list and would read past its end if no
    // request had arrived.
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].method, "GET");
    EXPECT_EQ(server.requests[0].path, "/file");
}

TEST(URLConnection, ErrorStatusIsAnAnswerAndRefusedAddressFails)
{
    LocalHTTPServer server;
    auto c = fw::make<URLConnection>();
    int status = 0;
    bool finished = false;
    c->onResponse = [&](const fw::URLResponse& r) { status = r.statusCode; return true; };
    c->onFinished = [&] { finished = true; };
    fw::URLRequest request;
    // The server has no handler set and answers 404. That is still a complete answer, so it
    // arrives through onResponse and onFinished and not as a failure.
    request.url = server.url(QStringLiteral("/missing"));
    ASSERT_TRUE(c->start(request));
    ASSERT_TRUE(fw::RunLoop::main().runFor(5, [&] { return finished; }));
    EXPECT_EQ(status, 404);

    fw::URLError error;
    auto refused = fw::make<URLConnection>();
    refused->onFailed = [&](const fw::URLError& e) { error = e; };
    request.url = QUrl(QStringLiteral("http://example.com/x"));
    // No loop runs between this call and the checks, so onFailed must have been called before
    // start() returned false.
    EXPECT_FALSE(refused->start(request));
    EXPECT_TRUE(error.isError());
    EXPECT_TRUE(error.localizedDescription.contains("plain HTTP"));
}

TEST(URLConnection, SynchronousRequestFromAnotherThread)
{
    LocalHTTPServer server;
    server.handler = [](const LocalHTTPServer::Request& r) { return LocalHTTPServer::Response{200, "echo:" + r.body}; };
    QByteArray answer;
    fw::URLResponse response;
    fw::URLError error;
    // Atomic because the main thread polls it while the worker runs. The plain variables are
    // written before the flag is raised and read only after join(), so they need no lock.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        fw::URLRequest request;
        request.url = server.url(QStringLiteral("/check"));
        request.method = "POST";
        request.body = "hello";
        answer = URLConnection::sendSynchronousRequest(request, &response, &error);
        done = true;
    });
    // The call in the worker blocks until its answer is there, so the main thread keeps its loop
    // turning meanwhile and joins afterwards; joining at once would stall whatever the exchange
    // needs from the main loop.
    fw::RunLoop::main().runFor(5, [&] { return done.load(); });
    worker.join();
    EXPECT_FALSE(error.isError()) << error.localizedDescription.toStdString();
    EXPECT_EQ(answer, "echo:hello");
    EXPECT_EQ(response.statusCode, 200);

    // Nothing listens any more: a transport failure.
    const QUrl gone = server.url(QStringLiteral("/check"));
    // The address was read while the server was still listening, so the second request goes to the
    // same place and finds it closed.
    server.close();
    done = false;
    std::thread again([&] {
        fw::URLRequest request;
        request.url = gone;
        answer = URLConnection::sendSynchronousRequest(request, &response, &error);
        done = true;
    });
    fw::RunLoop::main().runFor(5, [&] { return done.load(); });
    again.join();
    EXPECT_TRUE(error.isError());
    // answer still held "echo:hello" from the first request, so an empty value shows that the
    // failed call replaced it.
    EXPECT_TRUE(answer.isEmpty());
}
