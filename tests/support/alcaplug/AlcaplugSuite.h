#pragma once

// The set-up alcaplug's test suites share, in their lifecycle slots: a
// suite derives from one of these and adds to a slot only what is its own,
// calling the base's slot first (initTestCase, init) or last (cleanup,
// cleanupTestCase).

#include "AlcaplugFixture.h"

#include <QObject>
#include <functional>
#include <memory>

namespace testdb {
class SuiteDatabase;
}

// The library started once for the whole suite, as user, on a database of
// the suite's own that prepare (when given) readies first; the tests share
// it and put back themselves what they change.
class AlcaplugSuite : public QObject {
    Q_OBJECT
protected:
    explicit AlcaplugSuite(const QString &user = QStringLiteral("COMPRADOR"),
                           std::function<void(AlcaplugFixture &)> prepare = {});
    ~AlcaplugSuite() override;

    AlcaplugFixture *lib = nullptr;

protected slots:
    void initTestCase();
    void cleanupTestCase();

private:
    QString m_user;
    std::function<void(AlcaplugFixture &)> m_prepare;
};

// One database for the whole suite, cloned once and brought back after
// every test to how it was cloned, so no test sees what another wrote; the
// library starts for each test (with a user given here, or the test's own
// startLibrary or fixture) and ends before the database is put back.
class AlcaplugDatabaseSuite : public QObject {
    Q_OBJECT
protected:
    explicit AlcaplugDatabaseSuite(const QString &user = {});
    ~AlcaplugDatabaseSuite() override;

    // Starts the library for this test as user.
    void startLibrary(const QString &user);

    AlcaplugFixture *lib = nullptr;

protected slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

private:
    QString m_user;
    std::unique_ptr<testdb::SuiteDatabase> m_database;
};
