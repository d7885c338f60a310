#pragma once

// A one-thread HTTP server on loopback for tests of code that makes HTTP
// requests: it records each request's head and answers with a canned
// status and body, or never answers (to test timeouts).

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LoopbackHttpServer : public QObject {
public:
    struct Request {
        QByteArray line;    // "GET /path?x HTTP/1.1"
        QByteArray headers; // the raw header lines
        QByteArray header(const QByteArray &name) const {
            for (const QByteArray &h : headers.split('\n')) {
                const int colon = h.indexOf(':');
                if (colon > 0 && h.left(colon).trimmed().toLower() == name.toLower())
                    return h.mid(colon + 1).trimmed();
            }
            return {};
        }
    };

    int status = 200;
    QByteArray body;
    QByteArray extraHeaders; // e.g. "Set-Cookie: a=1\r\n"
    bool silent = false;     // accept and read, never answer
    QList<Request> requests;

    LoopbackHttpServer() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    QUrl url(const QString &path = QStringLiteral("/")) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    // A port on which nothing listens.
    static quint16 closedPort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

private:
    void accept() {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            auto *buffer = new QByteArray;
            connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end);
                buffer->remove(0, end + 4);
                const int firstLineEnd = head.indexOf("\r\n");
                requests.append({head.left(firstLineEnd), head.mid(firstLineEnd + 2)});
                if (silent)
                    return;
                QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n" +
                                    "Content-Type: text/html\r\n" + extraHeaders +
                                    "Content-Length: " + QByteArray::number(body.size()) +
                                    "\r\n\r\n" + body;
                socket->write(answer);
            });
        }
    }

    QTcpServer m_server;
};
