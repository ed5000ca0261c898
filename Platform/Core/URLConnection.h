#pragma once
// URL loading over Qt Network: a request, the response head, streamed data and the end, delivered
// on the thread that started the connection. Outside addresses must be HTTPS with the certificate
// checked; plain HTTP is allowed only to the loopback host (local servers, tests).

#include "Platform/Core/Object.h"

#include <QtCore/QHash>
#include <QtCore/QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace fw {

enum class URLRedirectPolicy {
    Refuse,      // a 3xx arrives as the final answer
    SameOrigin,  // followed only to the same scheme, host and port
    Safe,        // followed unless it leaves HTTPS
};

struct URLRequest {
    QUrl url;
    QByteArray method = "GET";
    QByteArray body;
    QHash<QByteArray, QByteArray> headers;
    double timeoutInterval = 60;  // seconds
    URLRedirectPolicy redirects = URLRedirectPolicy::SameOrigin;
};

struct URLResponse {
    QUrl url;
    int statusCode = 0;
    qint64 expectedContentLength = -1;  // -1: not announced
    QString suggestedFilename;          // from Content-Disposition, else the last path segment
    QHash<QByteArray, QByteArray> headers;  // names in lower case
};

struct URLError {
    QString domain;  // "URL" for transport failures, "StatusCode" where callers add it
    int code = 0;
    QString localizedDescription;
    bool isError() const { return !domain.isEmpty(); }
};

class URLConnection : public Object {
    FW_OBJECT(URLConnection, Object)
public:
    URLConnection();
    ~URLConnection() override;

    // Callbacks, on the starting thread. onResponse may answer false to cancel.
    std::function<bool(const URLResponse&)> onResponse;
    std::function<void(const QByteArray&)> onData;
    std::function<void()> onFinished;
    std::function<void(const URLError&)> onFailed;

    // Starts the request; an address the policy refuses fails at once (onFailed, false).
    bool start(const URLRequest& request);
    void cancel();  // no callback follows
    bool isRunning() const;

    // Sends the request and waits for the whole answer, running a local event loop on the
    // calling thread (any thread). Answers the body; error set on failure.
    static QByteArray sendSynchronousRequest(const URLRequest& request, URLResponse* response, URLError* error);

    // HTTPS, or HTTP to 127.0.0.1, ::1 or localhost; why says what is wrong.
    static bool isAllowedURL(const QUrl& url, QString* why = nullptr);
    static QString suggestedFilenameFromDisposition(const QByteArray& contentDisposition);

private:
    bool _sendHead(QNetworkReply* reply);
    void _finished();
    std::unique_ptr<QNetworkAccessManager> manager_;
    QNetworkReply* reply_ = nullptr;
    URLResponse response_;
    bool headSent_ = false;
};

}  // namespace fw
