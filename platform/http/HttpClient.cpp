#include "HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <dlfcn.h>

namespace plat {

namespace {

// Qt Network ties objects of its own to the host's application object
// (torn down, through Qt Network's code, when that object is destroyed).
// The host need not link Qt Network itself, so once the plug-in that loaded
// it is unloaded that code would be gone: keep Qt Network loaded for the
// rest of the process.
void keepNetworkLoaded() {
    static const bool kept = [] {
        Dl_info info{};
        const void *symbol =
            reinterpret_cast<const void *>(&QNetworkAccessManager::staticMetaObject);
        return dladdr(symbol, &info) && info.dli_fname &&
               dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }();
    (void)kept;
}

} // namespace

HttpClient::HttpClient(QObject *parent) : QObject(parent), m_manager(nullptr) {
    keepNetworkLoaded();
    m_manager = new QNetworkAccessManager(this);
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
}

HttpClient::~HttpClient() = default;

void HttpClient::setBasicAuth(const QString &user, const QString &password) {
    if (user.isEmpty() && password.isEmpty()) {
        m_authorization.clear();
        return;
    }
    m_authorization = "Basic " + (user + u':' + password).toUtf8().toBase64();
}

QByteArray HttpClient::get(const QUrl &url) {
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw HttpError(HttpError::Kind::Connection,
                        QStringLiteral("Invalid address: %1").arg(url.toDisplayString()));
    QNetworkRequest request(url);
    request.setRawHeader("Accept", m_accept.toUtf8());
    if (!m_authorization.isEmpty())
        request.setRawHeader("Authorization", m_authorization);
    // A redirect is an error: the credentials must not follow it elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply *reply = m_manager->get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    timer.start(m_timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QByteArray body = timedOut ? QByteArray() : reply->readAll();
    reply->deleteLater();

    if (timedOut)
        throw HttpError(HttpError::Kind::Timeout,
                        QStringLiteral("No answer within %1 ms").arg(m_timeoutMs));
    if (status >= 300 || (status == 0 && error != QNetworkReply::NoError))
        throw status
            ? HttpError(HttpError::Kind::Status, QStringLiteral("HTTP %1").arg(status), status)
            : HttpError(HttpError::Kind::Connection, errorText);
    return body;
}

} // namespace plat
