#pragma once

// The set-up the stand-in database's test suites share, in their
// lifecycle slots: a database of the suite's own cloned in initTestCase,
// with the administrator's connection and the buyer's product session (and
// the read-only user's when asked), all closed and the database dropped in
// cleanupTestCase. A suite adds to a slot only what is its own and calls
// the base's slot from it.

#include "TestDb.h"

#include <QObject>

class DatabaseSuite : public QObject {
    Q_OBJECT
protected:
    explicit DatabaseSuite(const QString &prefix, bool readOnlyUser = false)
        : m_prefix(prefix), m_readOnlyUser(readOnlyUser) {}

    PGconn *admin() { return m_admin.get(); }
    PGconn *user() { return m_user.get(); }

    QString m_db;
    testdb::Connection m_admin;
    // COMPRADOR's product session; CONSULTA's when asked for.
    testdb::Connection m_user, m_consulta;

protected slots:
    void initTestCase();
    void cleanupTestCase();

private:
    QString m_prefix;
    bool m_readOnlyUser;
};
