// The HTTP client against a server of the test's own on loopback.

#include "LoopbackHttpServer.h"
#include "http/HttpClient.h"

#include <QtTest>

using plat::HttpClient;
using plat::HttpError;

// Each slot builds its own server and client, so no cookie, credential or timeout carries over
// from one test to the next.
class tst_HttpClient : public QObject {
    Q_OBJECT

private slots:
    void bodyAndRequestHead();
    void failures_data();
    void failures();
    void keepsCookies();
};

void tst_HttpClient::bodyAndRequestHead() {
    LoopbackHttpServer server;
    server.body = "[abc]";
    HttpClient client;
    // The password contains '@' and ':', so the check below shows it is sent unchanged after the
    // first colon of the Basic pair.
    client.setBasicAuth(QStringLiteral("usuario"), QStringLiteral("s3nh@:doze12"));
    QCOMPARE(client.get(server.url(QStringLiteral("/cripto?id=42"))), QByteArray("[abc]"));

    // One request only: the credentials go with it, without a challenge.
    QCOMPARE(server.requests.size(), 1);
    const auto &request = server.requests.first();
    QCOMPARE(request.line, QByteArray("GET /cripto?id=42 HTTP/1.1"));
    QCOMPARE(request.header("Authorization"),
             "Basic " + QByteArray("usuario:s3nh@:doze12").toBase64());
    QCOMPARE(request.header("Accept"), QByteArray("text/html, */*"));
}

void tst_HttpClient::failures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("kind");

    // The kind is stored as an int because QTest data columns hold plain types; it is compared
    // against int(e.kind()) below.
    QTest::newRow("HTTP 500") << 500 << false << false << int(HttpError::Kind::Status);
    QTest::newRow("HTTP 401") << 401 << false << false << int(HttpError::Kind::Status);
    // The silent server never answers, so only the client's timeout can end this row.
    QTest::newRow("no answer") << 200 << true << false << int(HttpError::Kind::Timeout);
    // Pointing the URL at a closed port makes the connection itself fail before any status exists.
    QTest::newRow("refused") << 200 << false << true << int(HttpError::Kind::Connection);
}

void tst_HttpClient::failures() {
    QFETCH(int, status);
    QFETCH(bool, silent);
    QFETCH(bool, refused);
    QFETCH(int, kind);

    LoopbackHttpServer server;
    server.status = status;
    server.silent = silent;
    server.body = "erro";
    HttpClient client;
    client.setBasicAuth(QStringLiteral("usuario"), QStringLiteral("segredo-1234"));
    // The short limit applies only to the silent row to keep it fast; the others get ten seconds
    // so a slow machine cannot turn them into a Timeout.
    client.setTimeout(silent ? 300 : 10000);
    QUrl url = server.url();
    if (refused)
        url.setPort(LoopbackHttpServer::closedPort());

    try {
        client.get(url);
        QFAIL("the request did not fail");
    } catch (const HttpError &e) {
        QCOMPARE(int(e.kind()), kind);
        if (e.kind() == HttpError::Kind::Status)
            QCOMPARE(e.status(), status);
        // For every failure kind, the error text must not echo the password.
        QVERIFY(!e.message().contains(QStringLiteral("segredo-1234")));
    }
}

void tst_HttpClient::keepsCookies() {
    LoopbackHttpServer server;
    server.body = "ok";
    server.extraHeaders = "Set-Cookie: sessao=77; Path=/\r\n";
    HttpClient client;
    client.get(server.url(QStringLiteral("/a")));
    client.get(server.url(QStringLiteral("/b")));
    QCOMPARE(server.requests.size(), 2);
    // The cookie from the first reply comes back on the second request as name=value alone,
    // without the Path attribute.
    QVERIFY(server.requests.at(0).header("Cookie").isEmpty());
    QCOMPARE(server.requests.at(1).header("Cookie"), QByteArray("sessao=77"));
}

QTEST_GUILESS_MAIN(tst_HttpClient)
#include "tst_HttpClient.moc"
