#pragma once

#include "app/Error.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace plat {

// A failed request: no connection, a timeout or an HTTP error status. The
// text never carries the credentials.
class HttpError : public Error {
public:
    enum class Kind { Connection, Timeout, Status };
    HttpError(Kind kind, const QString &message, int status = 0)
        : Error(message), m_kind(kind), m_status(status) {}
    Kind kind() const { return m_kind; }
    int status() const { return m_status; }

private:
    Kind m_kind;
    int m_status;
};

// A small blocking HTTP client for the few GET requests the screens make.
// Basic authentication is sent with the request itself (no challenge
// round-trip); cookies the server sets are kept for the client's later
// requests. The wait runs a local event loop that ignores user input.
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 15000;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    void setBasicAuth(const QString &user, const QString &password);
    void setAccept(const QString &accept) { m_accept = accept; }
    QString accept() const { return m_accept; }
    // The whole request, connection included; at least 1 ms.
    void setTimeout(int ms) { m_timeoutMs = ms > 0 ? ms : 1; }
    int timeout() const { return m_timeoutMs; }

    // The reply body of a 2xx answer; throws HttpError otherwise (a
    // redirect included).
    QByteArray get(const QUrl &url);

private:
    QNetworkAccessManager *m_manager;
    QByteArray m_authorization;
    QString m_accept = QStringLiteral("text/html, */*");
    int m_timeoutMs = DefaultTimeoutMs;
};

} // namespace plat
