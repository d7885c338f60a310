/*
 * Tests TransactionScope on a one-column table work in a live PostgreSQL database, each case
 * starting with no open transaction and an empty table because init rolls back and deletes before
 * every data row. policies runs one row per policy, caller state and ending, and checks whether a
 * transaction is still open after the scope, what the caller's commit does and which ids end up
 * stored. savepointsNest traces the statements sent for two savepoint scopes inside a third to
 * check their order and savepoint names.
 */
#include "DataTestDb.h"

#include "data/DatabaseError.h"
#include "data/Transaction.h"

#include <QtTest>

using plat::Database;
using plat::TransactionPolicy;
using plat::TransactionScope;

// Needed so TransactionPolicy can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(plat::TransactionPolicy)

// The transaction scope's three policies, each with and without a
// transaction of the caller's, ending well, by a failing statement or by
// leaving the scope without a commit.
class tst_Transaction : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void policies_data();
    void policies();
    void savepointsNest();

private:
    // Stored ids as a sorted comma list, e.g. "1,2", read through adminScalar; in the data an
    // empty string stands for no rows.
    QString rows() {
        return m_db->adminScalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM public.work");
    }
    std::unique_ptr<DataTestDb> m_db;
};

void tst_Transaction::initTestCase() {
    m_db = std::make_unique<DataTestDb>(
        QStringLiteral("transaction"),
        testTable(QStringLiteral("work"), QStringLiteral("id integer PRIMARY KEY")));
}

// Runs before every data row, so a transaction left open by a failed check cannot carry into the
// next case.
void tst_Transaction::init() {
    m_db->database->rollback();
    testdb::exec(m_db->admin.get(), QStringLiteral("DELETE FROM public.work"));
}

void tst_Transaction::cleanupTestCase() {
    m_db.reset();
}

void tst_Transaction::policies_data() {
    QTest::addColumn<TransactionPolicy>("policy");
    QTest::addColumn<bool>("caller");          // the caller has a transaction open, holding row 1
    QTest::addColumn<QString>("ending");       // "commit", "failure" or "left"
    QTest::addColumn<bool>("stillOpen");       // the caller's transaction goes on after the scope
    QTest::addColumn<QString>("callerCommit"); // "ok", "fails" or "" (nothing left to commit)
    QTest::addColumn<QString>("stored");       // the rows in the end (the scope writes row 2)

    const struct {
        TransactionPolicy policy;
        const char *name;
    } policies[] = {{TransactionPolicy::Own, "own"},
                    {TransactionPolicy::JoinAndCommit, "join and commit"},
                    {TransactionPolicy::Savepoint, "savepoint"}};
    // Without a transaction of the caller's every policy works alike.
    for (const auto &p : policies) {
        QTest::addRow("%s, alone, commit", p.name) << p.policy << false << "commit" << false << ""
                                                   << "2";
        QTest::addRow("%s, alone, failure", p.name) << p.policy << false << "failure" << false << ""
                                                    << "";
        QTest::addRow("%s, alone, left", p.name) << p.policy << false << "left" << false << ""
                                                 << "";
    }
    // Own: the caller decides for the work too.
    QTest::newRow("own, inside, commit")
        << TransactionPolicy::Own << true << "commit" << true << "ok"
        << "1,2";
    // With Own the scope's failure is not undone on its own: the caller's transaction stays open,
    // but its commit throws and nothing, not even row 1, is stored.
    QTest::newRow("own, inside, failure")
        << TransactionPolicy::Own << true << "failure" << true << "fails"
        << "";
    // Leaving an Own scope without a commit leaves the decision to the caller, whose commit then
    // stores both rows.
    QTest::newRow("own, inside, left") << TransactionPolicy::Own << true << "left" << true << "ok"
                                       << "1,2";
    // Join and commit: the whole transaction commits or goes.
    QTest::newRow("join and commit, inside, commit")
        << TransactionPolicy::JoinAndCommit << true << "commit" << false << ""
        << "1,2";
    // The scope's commit also ends the caller's transaction, leaving nothing for the caller to
    // commit; a failure, or a scope left without a commit, takes row 1 with it.
    QTest::newRow("join and commit, inside, failure")
        << TransactionPolicy::JoinAndCommit << true << "failure" << false << ""
        << "";
    QTest::newRow("join and commit, inside, left")
        << TransactionPolicy::JoinAndCommit << true << "left" << false << ""
        << "";
    // Savepoint: the work alone goes, the caller's stays.
    QTest::newRow("savepoint, inside, commit")
        << TransactionPolicy::Savepoint << true << "commit" << true << "ok"
        << "1,2";
    // Savepoint undoes only row 2 on failure or on leaving, and the caller still commits row 1.
    QTest::newRow("savepoint, inside, failure")
        << TransactionPolicy::Savepoint << true << "failure" << true << "ok"
        << "1";
    QTest::newRow("savepoint, inside, left")
        << TransactionPolicy::Savepoint << true << "left" << true << "ok"
        << "1";
}

void tst_Transaction::policies() {
    QFETCH(TransactionPolicy, policy);
    QFETCH(bool, caller);
    QFETCH(QString, ending);
    QFETCH(bool, stillOpen);
    QFETCH(QString, callerCommit);
    QFETCH(QString, stored);
    Database &db = *m_db->database;
    if (caller) {
        db.startTransaction();
        db.execute(QStringLiteral("INSERT INTO public.work VALUES (1)"));
    }
    try {
        // The scope is destroyed when the try block ends, also when an exception unwinds it, so
        // its end-of-scope work is done before the catch and before inTransaction is checked.
        TransactionScope scope(db, policy);
        // The scope owns the transaction only when the caller has none, whatever the policy.
        QCOMPARE(scope.ownsTransaction(), !caller);
        db.execute(QStringLiteral("INSERT INTO public.work VALUES (2)"));
        // Inserting id 2 a second time breaks the primary key, which PostgreSQL reports as
        // SQLSTATE 23505, unique violation.
        if (ending == QLatin1String("failure"))
            db.execute(QStringLiteral("INSERT INTO public.work VALUES (2)"));
        if (ending == QLatin1String("commit"))
            scope.commit();
    } catch (const plat::DatabaseError &e) {
        QCOMPARE(ending, QString("failure"));
        QCOMPARE(e.sqlState(), QString("23505"));
    }
    // Checked before the caller acts: stillOpen says whether the caller's transaction outlived the
    // scope.
    QCOMPARE(db.inTransaction(), stillOpen);
    if (callerCommit == QLatin1String("ok"))
        db.commit();
    else if (callerCommit == QLatin1String("fails"))
        QVERIFY_THROWS_EXCEPTION(plat::DatabaseError, db.commit());
    // Every row ends with no transaction, whether the caller committed, its commit failed or
    // nothing was left open.
    QVERIFY(!db.inTransaction());
    QCOMPARE(rows(), stored);
}

// A savepoint scope inside another: each undoes its own work only.
void tst_Transaction::savepointsNest() {
    Database &db = *m_db->database;
    plat::Trace::setEnabled(true);
    plat::Trace::clear();
    {
        TransactionScope outer(db, TransactionPolicy::Savepoint);
        db.execute(QStringLiteral("INSERT INTO public.work VALUES (1)"));
        {
            TransactionScope inner(db, TransactionPolicy::Savepoint);
            db.execute(QStringLiteral("INSERT INTO public.work VALUES (2)"));
        }
        {
            TransactionScope inner(db, TransactionPolicy::Savepoint);
            db.execute(QStringLiteral("INSERT INTO public.work VALUES (3)"));
            inner.commit();
        }
        outer.commit();
    }
    // Nine statements are expected: BEGIN, insert 1, SAVEPOINT, insert 2, ROLLBACK TO that
    // savepoint, SAVEPOINT, insert 3, RELEASE of it, COMMIT; the outer scope opens a real
    // transaction and only the inner ones use savepoints.
    const QStringList statements = plat::Trace::statements();
    // Tracing is turned off right after the copy so rows() and the checks below add nothing to it,
    // and a failing check, which returns at once, does not leave it on.
    plat::Trace::setEnabled(false);
    QCOMPARE(rows(), QString("1,3"));
    QCOMPARE(statements.size(), 9);
    QCOMPARE(statements.first(), QString("BEGIN"));
    QVERIFY(statements[2].startsWith("SAVEPOINT "));
    // Prefixing the whole earlier statement ties the rollback to that same savepoint name; the
    // RELEASE check does the same for the second savepoint.
    QCOMPARE(statements[4], "ROLLBACK TO " + statements[2]);
    QCOMPARE(statements[7], "RELEASE " + statements[5]);
    QCOMPARE(statements.last(), QString("COMMIT"));
}

QTEST_GUILESS_MAIN(tst_Transaction)
#include "tst_Transaction.moc"
