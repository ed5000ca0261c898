/*
 * Runs one HTTP request at a time through a QNetworkAccessManager and reports it by callbacks: the
 * head, the body in chunks, then an end or a failure. reply_ is the state they share: it is set
 * while a request runs, and the handlers compare it with their own reply to notice that a callback
 * has cancelled or replaced the request. cancel() ends a request without calling back. The
 * synchronous call wraps the same path in a nested event loop.
 */
#include "Platform/Core/URLConnection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace fw {

FW_DEFINE_CLASS(URLConnection, Object, fw::NotArchivable)

URLConnection::URLConnection() = default;

// The reply's handlers hold a bare this, so cancel() has to disconnect them before the members go.
URLConnection::~URLConnection()
{
    cancel();
    // Later: the last release may come from inside one of the manager's replies' signals.
    if (manager_)
        manager_.release()->deleteLater();
}

// Accepts https to a named host, and plain http only to this machine. Nothing is resolved: apart
// from "localhost", the host must be a literal loopback address. An ftp address with a host is
// refused with "scheme 'ftp' is not allowed" in why, which may be null.
bool URLConnection::isAllowedURL(const QUrl& url, QString* why)
{
    auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("not a valid address"));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return refuse(QStringLiteral("scheme '%1' is not allowed").arg(scheme));
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost") || QHostAddress(host).isLoopback())
        return true;
    return refuse(QStringLiteral("plain HTTP to '%1' is not allowed").arg(host));
}

// Prefers the encoded form: filename*=UTF-8''a%20b.txt gives "a b.txt". The result is empty when
// neither form matches, and _sendHead then takes the last part of the URL's path.
QString URLConnection::suggestedFilenameFromDisposition(const QByteArray& value)
{
    static const QRegularExpression star(QStringLiteral("filename\\*\\s*=\\s*(?:UTF-8|utf-8)''([^;]+)"));
    static const QRegularExpression plain(QStringLiteral("filename\\s*=\\s*(\"([^\"]*)\"|[^;]+)"));
    const QString text = QString::fromLatin1(value);
    if (auto m = star.match(text); m.hasMatch())
        return QUrl::fromPercentEncoding(m.captured(1).trimmed().toLatin1());
    // Group 2 is null only when the unquoted branch matched, so a quoted empty name stays empty
    // instead of coming back with its quotes.
    if (auto m = plain.match(text); m.hasMatch())
        return m.captured(2).isNull() ? m.captured(1).trimmed() : m.captured(2);
    return QString();
}

bool URLConnection::isRunning() const { return reply_ != nullptr; }

// Answers false without a callback while a request is running. A refused address calls onFailed
// before false is returned, so a caller that handles both sees one failure twice.
bool URLConnection::start(const URLRequest& request)
{
    if (reply_)
        return false;
    QString why;
    if (!isAllowedURL(request.url, &why)) {
        if (onFailed)
            onFailed(URLError{QStringLiteral("URL"), QNetworkReply::ProtocolUnknownError, why});
        return false;
    }
    if (!manager_)
        manager_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest r(request.url);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Seconds to milliseconds: 1.5 becomes 1500. Qt counts the time without progress, not the
    // whole transfer.
    r.setTransferTimeout(int(request.timeoutInterval * 1000));
    // With Refuse the redirect answer itself is delivered like any other response; otherwise Qt
    // waits at each redirect for redirectAllowed().
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   request.redirects == URLRedirectPolicy::Refuse ? QNetworkRequest::ManualRedirectPolicy
                                                                  : QNetworkRequest::UserVerifiedRedirectPolicy);
    for (auto it = request.headers.begin(); it != request.headers.end(); ++it)
        r.setRawHeader(it.key(), it.value());
    response_ = URLResponse{};
    headSent_ = false;
    reply_ = manager_->sendCustomRequest(r, request.method, request.body);
    QNetworkReply* reply = reply_;
    const QUrl origin = request.url;
    const URLRedirectPolicy policy = request.redirects;

    // The target is compared with the first address, not with the previous hop. keepsTLS is needed
    // besides isAllowedURL: https redirected to http on localhost passes the address check but is
    // still stopped. The abort ends the reply as cancelled, which _finished hands to onFailed.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin, policy](const QUrl& to) {
        const bool sameOrigin = to.scheme() == origin.scheme() && to.host() == origin.host() && to.port() == origin.port();
        const bool keepsTLS = origin.scheme() != QLatin1String("https") || to.scheme() == QLatin1String("https");
        if (isAllowedURL(to) && keepsTLS && (policy != URLRedirectPolicy::SameOrigin || sameOrigin))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply] { _sendHead(reply); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] {
        // _sendHead drops its own reference on return, and reply_ is read after that.
        const Ref<URLConnection> keep(this);
        if (!_sendHead(reply) || reply != reply_)
            return;
        const QByteArray chunk = reply->readAll();
        if (!chunk.isEmpty() && onData)
            onData(chunk);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
        if (reply == reply_)
            _finished();
    });
    return true;
}

// Called from whichever signal comes first, and sends the head at most once per request. Answers
// whether reply is still the current one; on false the caller must stop.
bool URLConnection::_sendHead(QNetworkReply* reply)
{
    const Ref<URLConnection> keep(this);  // the response callback may let go of the connection
    if (headSent_ || reply != reply_)
        return reply == reply_;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status yet: headSent_ stays false, so a later signal tries again.
    if (!status.isValid())
        return true;
    // Set before onResponse, so that a signal arriving while the callback runs does not send the
    // head again.
    headSent_ = true;
    response_.url = reply->url();
    response_.statusCode = status.toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    response_.expectedContentLength = length.isValid() ? length.toLongLong() : -1;
    for (const auto& pair : reply->rawHeaderPairs())
        response_.headers.insert(pair.first.toLower(), pair.second);
    response_.suggestedFilename = suggestedFilenameFromDisposition(reply->rawHeader("Content-Disposition"));
    if (response_.suggestedFilename.isEmpty())
        response_.suggestedFilename = reply->url().fileName();
    // A false answer from onResponse drops the request, and neither onFinished nor onFailed
    // follows.
    if (onResponse && !onResponse(response_)) {
        cancel();
        return false;
    }
    return reply == reply_;
}

// Delivers what is left in order: the head if still unsent, the remaining body, then one closing
// callback. Each earlier callback may cancel, so reply_ is checked again before going on.
void URLConnection::_finished()
{
    const Ref<URLConnection> keep(this);  // a callback may let go of the connection
    QNetworkReply* reply = reply_;
    const bool hadHead = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // The head arrives with the end for short answers.
    if (hadHead && !_sendHead(reply))
        return;
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty() && onData && headSent_)
        onData(rest);
    if (reply_ != reply)
        return;
    // Cleared before the closing callback, so isRunning() is already false there and the callback
    // can start the next request.
    reply_ = nullptr;
    reply->deleteLater();
    // An HTTP error status is an answer; only a transport failure is a failure.
    if (hadHead && reply->error() != QNetworkReply::OperationCanceledError) {
        if (onFinished)
            onFinished();
        return;
    }
    if (onFailed) {
        URLError e{QStringLiteral("URL"), int(reply->error()), reply->errorString()};
        // Ended with neither a status nor an error: a code is put in so that onFailed does not
        // receive NoError.
        if (reply->error() == QNetworkReply::NoError) {
            e.code = QNetworkReply::UnknownNetworkError;
            e.localizedDescription = QStringLiteral("no answer");
        }
        onFailed(e);
    }
}

void URLConnection::cancel()
{
    QNetworkReply* reply = reply_;
    if (!reply)
        return;
    // Cleared and disconnected first, so the later abort reaches none of the handlers and no
    // callback runs.
    reply_ = nullptr;
    reply->disconnect();
    // Queued: cancelling may happen inside one of the reply's own signals.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    reply->deleteLater();
}

// Blocks the caller, but other events of this thread still run inside the nested loop. On failure
// the partial body is dropped and an empty one returned; an HTTP error status still returns its
// body.
QByteArray URLConnection::sendSynchronousRequest(const URLRequest& request, URLResponse* response, URLError* error)
{
    QByteArray body;
    URLError failure;
    bool done = false;
    QEventLoop loop;
    auto connection = make<URLConnection>();
    connection->onResponse = [&](const URLResponse& r) {
        if (response)
            *response = r;
        return true;
    };
    connection->onData = [&](const QByteArray& d) { body += d; };
    connection->onFinished = [&] {
        done = true;
        loop.quit();
    };
    connection->onFailed = [&](const URLError& e) {
        failure = e;
        done = true;
        loop.quit();
    };
    // quit() before exec() has no effect, so a request already done must not enter the loop, which
    // would then have nothing to end it.
    if (connection->start(request) && !done)
        loop.exec();
    // The callbacks refer to locals of this function, so the connection is stopped and released
    // before they go.
    connection->cancel();
    connection = Ref<URLConnection>();
    // The manager and its replies are deleted later; let them go before this thread's loop ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (error)
        *error = failure;
    return failure.isError() ? QByteArray() : body;
}

}  // namespace fw
