/*
 * Each connection gathers its bytes in a buffer of its own until the headers and the announced
 * body are there. The request is then recorded and handed to the handler, and the answer goes out
 * in timed pieces before the socket is closed. All of this runs in socket and timer callbacks, so
 * nothing is answered while the event loop stands still.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: records each request and answers through a
// handler; runs on the main thread's event loop (tests spin the run loop while a request runs).

#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <functional>
#include <memory>
#include <vector>

class LocalHTTPServer {
public:
    struct Request {
        QByteArray method, path;
        QHash<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers = {};
        // When false, the client learns where the body ends only from the closing of the
        // connection.
        bool announceLength = true;
        int chunks = 1;  // the body in this many writes, a few milliseconds apart
    };
    std::function<Response(const Request&)> handler = [](const Request&) { return Response{404, "not found"}; };
    std::vector<Request> requests;

    LocalHTTPServer()
    {
        server_ = std::make_unique<QTcpServer>();
        // Port 0 lets the system choose a free port, which port() then reports.
        server_->listen(QHostAddress::LocalHost, 0);
        QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] {
            while (QTcpSocket* s = server_->nextPendingConnection())
                accept(s);
        });
    }
    quint16 port() const { return server_->serverPort(); }
    QUrl url(const QString& path = QString()) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
    }
    void close() { server_->close(); }

private:
    void accept(QTcpSocket* socket)
    {
        // The readyRead callback shares ownership of the buffer, so it outlives this call and
        // lasts as long as that connection.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // A request may arrive in several reads. Until it is complete the callback just
            // returns, and the next read parses the gathered bytes again from the start.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request r;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            // value() gives an empty array for a missing part, so a malformed request line leaves
            // method or path empty.
            r.method = first.value(0);
            r.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = r.headers.value("content-length", "0").toLongLong();
            // The 4 is the blank line's own length: with end at 100 and a body of 20, 124 bytes
            // must be there.
            if (buffer->size() < end + 4 + length)
                return;
            r.body = buffer->mid(end + 4, length);
            buffer->clear();
            requests.push_back(r);
            respond(socket, handler(r));
        });
    }
    static void respond(QTcpSocket* socket, const Response& a)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n";
        for (const auto& h : a.headers)
            head += h.first + ": " + h.second + "\r\n";
        if (a.announceLength)
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        const int chunks = std::max(1, a.chunks);
        // Rounded up so that no byte is left over: 10 bytes in 3 chunks go out as 4, 4 and 2.
        const qsizetype piece = (a.body.size() + chunks - 1) / chunks;
        // Only the pending timer holds the sender, so a socket that goes away early frees it too.
        auto sendPiece = std::make_shared<std::function<void(int)>>();
        std::weak_ptr<std::function<void(int)>> weakSend = sendPiece;
        *sendPiece = [socket, a, piece, chunks, weakSend](int i) {
            if (i < chunks) {
                socket->write(a.body.mid(i * piece, piece));
                socket->flush();
                // With the socket as the timer's context, a deleted socket gets no further piece.
                if (auto self = weakSend.lock())
                    QTimer::singleShot(5, socket, [self, i] { (*self)(i + 1); });
            } else {
                // Qt sends what is still waiting to be written before it closes the connection.
                socket->disconnectFromHost();
            }
        };
        (*sendPiece)(0);
    }
    std::unique_ptr<QTcpServer> server_;
};
