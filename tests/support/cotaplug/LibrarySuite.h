#pragma once

// The set-up cotaplug's test suites share, in their lifecycle slots: the
// library loaded once for the suite on a database of its own, handed the
// host's connection. A kind of suite fills in what the suite readies first
// (prepareSuite) and what each of its tests starts and ends with
// (startTest, endTest); a suite adds to a slot only what is its own and
// calls the base's slot from it.

#include "LibraryFixture.h"

#include <QObject>

class LibrarySuite : public QObject {
    Q_OBJECT
protected:
    // handOverLogin: the host's login is handed over too, as the order
    // sending's own second connection reads it.
    explicit LibrarySuite(bool handOverLogin = false) : m_handOverLogin(handOverLogin) {}
    // The library loaded for user, whose host hands over these rows before
    // the library reads them.
    LibrarySuite(const QString &user, const QList<QPair<QString, QString>> &handOver)
        : m_handOverLogin(false), m_user(user), m_handOver(handOver) {}
    ~LibrarySuite() override;

    virtual void prepareSuite() {}
    virtual void startTest() {}
    virtual void endTest() {}
    virtual void finishSuite() {}

    void loadLibrary(bool handOverLogin = false);
    void unloadLibrary();
    // The rows this suite's host hands over before DBSync: the suite's own,
    // then the login when it hands that over.
    QList<QPair<QString, QString>> handOverRows(bool handOverLogin) const;

    LibraryFixture *m_lib = nullptr;
    // The test database through the administrator's connection.
    PGconn *admin() { return m_lib->admin(); }

protected slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

private:
    bool m_handOverLogin;
    QString m_user = QStringLiteral("COMPRADOR");
    QList<QPair<QString, QString>> m_handOver;
};
