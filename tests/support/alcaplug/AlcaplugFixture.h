#pragma once

// A started alcaplug on a test database: the hand-over text the host would
// pass, and the library connected with it as the given user. The database
// is the running suite's (AlcaplugSuite), or else a fresh clone of its own.

#include "LibraryXE.h"
#include "TestDb.h"
#include "U_Global_Library.h"
#include "data/Database.h"
#include "windows/WindowPlaces.h"

#include <libpq-fe.h>

class AlcaplugFixture {
public:
    explicit AlcaplugFixture(const QString &user = QStringLiteral("COMPRADOR"), bool connect = true)
        : m_user(user), m_database(suiteDatabase()), m_ownsDatabase(m_database.isEmpty()) {
        qputenv("DORVA_ROLE_PASSWORD",
                testdb::setting(QStringLiteral("DORVA_ROLE_PASSWORD")).toUtf8());
        if (m_ownsDatabase)
            m_database = testdb::createDatabase(QStringLiteral("alca"));
        alcaplug::LibInit();
        if (connect)
            alcaplug::DBSyncXE(handover());
        // The tests' windows open at their opening size, each time: none
        // comes back where an earlier test left it.
        plat::WindowPlaces::setUser({});
    }
    ~AlcaplugFixture() {
        alcaplug::LibExit();
        alcaplug::LibUnload();
        if (m_admin)
            PQfinish(m_admin);
        if (m_ownsDatabase)
            testdb::dropDatabase(m_database);
    }
    AlcaplugFixture(const AlcaplugFixture &) = delete;
    AlcaplugFixture &operator=(const AlcaplugFixture &) = delete;

    const QString &database() const { return m_database; }

    // The database of the suite that runs, which the fixtures open on
    // instead of cloning their own; empty outside such a suite.
    static QString &suiteDatabase() {
        static QString name;
        return name;
    }

    // SERVER NAME as the host gives it: a libpq connection string.
    QString serverName() const {
        return QStringLiteral("host='%1' port='%2' dbname='%3'")
            .arg(testdb::setting(QStringLiteral("PGHOST")),
                 testdb::setting(QStringLiteral("PGPORT")), m_database);
    }
    static QString password() { return testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD")); }

    // The host's text for this database, lines separated by separator.
    QString handover(const QString &company = QStringLiteral("1"),
                     const QString &separator = QStringLiteral("\r\n")) const {
        QStringList lines = {QStringLiteral("SERVER NAME=") + serverName(),
                             QStringLiteral("USER NAME=") + m_user,
                             QStringLiteral("PASSWORD=") + password()};
        if (!company.isNull())
            lines << QStringLiteral("DEFAULT COMPANY=") + company;
        return lines.join(separator);
    }

    plat::Database &connection() const { return *Global_Library->DBXConnection; }
    // Pins the server's clock of the library's session.
    void fixServerClock(const QString &timestamp) const {
        connection().execute(QStringLiteral("SET dorva.fixed_clock = '%1'").arg(timestamp));
    }

    // Admin connection to the test database, for fixtures and checks.
    PGconn *admin() {
        if (!m_admin)
            m_admin = testdb::connectAdmin(m_database);
        return m_admin;
    }
    QString scalar(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(admin(), sql, params);
    }
    void exec(const QString &sql, const QStringList &params = {}) {
        testdb::exec(admin(), sql, params);
    }

private:
    QString m_user;
    QString m_database;
    bool m_ownsDatabase;
    PGconn *m_admin = nullptr;
};
