/*
 * Runs statement batching against a live database and checks round trips and sent statements
 * through the Trace log. A Pipeline scoped on the Database holds queued statements and dataset
 * opens until send() or until a statement needs an answer, then ships them together, and leaving
 * its scope without sending drops what waits. Cases cover answers reaching each Query, failures
 * carrying the server's state code, transaction and savepoint commands, plans kept on the
 * connection, and client work run between sending and reading. init empties the table and the
 * trace, and cleanup rolls back.
 */
#include "DataTestDb.h"

#include "data/DatabaseError.h"
#include "data/Pipeline.h"
#include "data/Transaction.h"

#include <QtTest>

using plat::Database;
using plat::Pipeline;
using plat::Query;
using plat::Trace;

// Statements of one action sent together: what waits in a pipeline travels
// in one round trip with the next statement that needs an answer, datasets
// open together, and a failure stops the rest and reaches the caller.
class tst_Pipeline : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void writesTravelWithTheNextAnswer();
    void datasetsOpenTogether();
    void failureStopsTheRest_data();
    void failureStopsTheRest();
    void withoutAPipelineStatementsRunAtOnce();
    void leftWithoutSendDropsWhatWaits();
    void transactionCommandsSendWhatWaitsFirst();
    void transactionTravelsWithItsStatements_data();
    void transactionTravelsWithItsStatements();
    void savepointsWaitInTheirPlace();
    void keptPlanIsPreparedOnce();
    void keptPlanFailures_data();
    void keptPlanFailures();
    void keptPlansOfTwoClientsOnOneHandle();
    void keptPlansAfterTheHandleIsHandedOverAgain();
    void genericPlanFromTheFirstRun_data();
    void genericPlanFromTheFirstRun();
    void workRunsWhileTheServerAnswers();
    void workAndStatementFailures_data();
    void workAndStatementFailures();

private:
    // Reads the ids through the admin connection, comma-joined in order or empty when there are
    // none, so it reflects what the tested connection has committed.
    QString rows() {
        return m_db->adminScalar(
            "SELECT coalesce(string_agg(id::text, ',' ORDER BY id), '') FROM public.fila");
    }
    Database &db() { return *m_db->database; }
    std::unique_ptr<DataTestDb> m_db;
};

void tst_Pipeline::initTestCase() {
    // Creates table fila empty and table outra holding rows 7 and 8, which later cases read as a
    // two-row result.
    m_db = std::make_unique<DataTestDb>(
        QStringLiteral("pipeline"),
        testTable(QStringLiteral("fila"), QStringLiteral("id integer PRIMARY KEY, txt text")) +
            testTable(QStringLiteral("outra"), QStringLiteral("n integer"),
                      {QStringLiteral("7"), QStringLiteral("8")}));
}

void tst_Pipeline::init() {
    // Emptying fila and the trace before each case lets counts such as roundTrips start from zero.
    testdb::exec(m_db->admin.get(), QStringLiteral("DELETE FROM public.fila"));
    Trace::setEnabled(true);
    Trace::clear();
}

void tst_Pipeline::cleanup() {
    Trace::setEnabled(false);
    Trace::clear();
    // Rolls back any transaction a failing case left open, so the next case starts outside one.
    db().rollback();
}

void tst_Pipeline::cleanupTestCase() {
    m_db.reset();
}

// The process list's refresh in small: a delete, inserts, then the query
// that reads them, all in one round trip.
void tst_Pipeline::writesTravelWithTheNextAnswer() {
    testdb::exec(m_db->admin.get(), QStringLiteral("INSERT INTO public.fila VALUES (9, 'velho')"));
    Query erase, insert, le;
    for (Query *q : {&erase, &insert, &le})
        q->setDatabase(&db());
    erase.setSql(QStringLiteral("DELETE FROM public.fila"));
    insert.setSql(QStringLiteral("INSERT INTO public.fila VALUES (:id, :txt)"));
    le.setSql(QStringLiteral("SELECT id, txt FROM public.fila ORDER BY id"));
    {
        Pipeline pipeline(db());
        erase.queueSQL();
        // The statement is queued but not yet sent, so it has no count yet and reports -1.
        QCOMPARE(erase.rowsAffected(), -1);
        for (int id = 1; id <= 3; ++id) {
            // Each queueSQL takes the values set just before it, which the trace entry for the
            // second insert confirms by showing id 2.
            insert.paramByName("id").setValue(id);
            insert.paramByName("txt").setValue(QString::number(id * 10));
            insert.queueSQL();
        }
        QVERIFY(Trace::entries().isEmpty()); // nothing sent yet
        // Opening needs an answer, so the delete, the three inserts and this select go together in
        // one round trip.
        le.open();
        pipeline.send(); // nothing left: no round trip
    }
    QCOMPARE(le.recordCount(), 3);
    le.last();
    QCOMPARE(le.fieldByName("txt").asString(), QString("30"));
    // The delete removed the single preloaded row 9, and the trace holds five entries: the delete,
    // three inserts and the select.
    QCOMPARE(erase.rowsAffected(), 1);
    // Only the last insert's count is kept here, one row.
    QCOMPARE(insert.rowsAffected(), 1);
    QCOMPARE(Trace::entries().size(), 5);
    QCOMPARE(Trace::roundTrips(), 1);
    QCOMPARE(Trace::entries().at(2).paramValue("id"), QString("2"));
    QCOMPARE(rows(), QString("1,2,3"));
}

void tst_Pipeline::datasetsOpenTogether() {
    testdb::exec(m_db->admin.get(), QStringLiteral("INSERT INTO public.fila VALUES (1, 'um')"));
    Query queue, outra;
    queue.setDatabase(&db());
    outra.setDatabase(&db());
    queue.setSql(QStringLiteral("SELECT txt FROM public.fila WHERE id = :id"));
    outra.setSql(QStringLiteral("SELECT n FROM public.outra ORDER BY n"));
    int opened = 0;
    // beforeOpen sets the parameter when open is called, while afterOpen waits for the answer, so
    // the counter stays 0 until send.
    queue.beforeOpen = [](Query &q) { q.paramByName("id").setValue(1); };
    queue.afterOpen = [&](Query &) { ++opened; };
    Pipeline pipeline(db());
    queue.open(pipeline);
    outra.open(pipeline);
    QVERIFY(!queue.isActive());
    QCOMPARE(opened, 0);
    pipeline.send();
    QCOMPARE(opened, 1);
    QCOMPARE(queue.fieldByName("txt").asString(), QString("um"));
    QCOMPARE(outra.recordCount(), 2);
    QCOMPARE(Trace::roundTrips(), 1);
    // Both queries stay registered on the database as datasets.
    QCOMPARE(db().dataSets().size(), 2);
}

void tst_Pipeline::failureStopsTheRest_data() {
    QTest::addColumn<bool>("callersTransaction");
    QTest::newRow("alone: the statements before it are undone too") << false;
    QTest::newRow("in the caller's transaction: it is failed") << true;
}

void tst_Pipeline::failureStopsTheRest() {
    QFETCH(bool, callersTransaction);
    if (callersTransaction)
        db().startTransaction();
    // Clearing after startTransaction keeps its BEGIN out of the counts below.
    Trace::clear();
    Query le;
    le.setDatabase(&db());
    le.setSql(QStringLiteral("SELECT count(*) FROM public.fila"));
    {
        Pipeline pipeline(db());
        db().queue(QStringLiteral("INSERT INTO public.fila VALUES (1, 'a')"));
        // This insert repeats id 1 on the primary key, so the server refuses it and neither the
        // third insert nor the select runs.
        db().queue(QStringLiteral("INSERT INTO public.fila VALUES (1, 'b')"));
        db().queue(QStringLiteral("INSERT INTO public.fila VALUES (2, 'c')"));
        try {
            le.open();
            QFAIL("the failure did not reach the caller");
        } catch (const plat::DatabaseError &e) {
            QCOMPARE(e.sqlState(), QString("23505"));
            QCOMPARE(e.statement(), QString("INSERT INTO public.fila VALUES (1, 'b')"));
        }
    }
    QVERIFY(!le.isActive());
    const QList<plat::TraceEntry> entries = Trace::entries();
    QCOMPARE(entries.size(), 2); // the ones after it never ran
    QVERIFY(entries[0].ok);
    QVERIFY(!entries[1].ok);
    QCOMPARE(Trace::roundTrips(), 1);
    // When the pipeline runs alone, its round trip is undone as a whole and the first insert
    // vanishes. Inside the caller's transaction, that transaction stays open but failed, so its
    // commit throws.
    QCOMPARE(db().inTransaction(), callersTransaction);
    if (callersTransaction)
        QVERIFY_THROWS_EXCEPTION(plat::DatabaseError, db().commit());
    QCOMPARE(rows(), QString(""));
    // The connection goes on.
    QCOMPARE(db().selectValue(QStringLiteral("SELECT 1")).toInt(), 1);
}

void tst_Pipeline::withoutAPipelineStatementsRunAtOnce() {
    Query insert;
    insert.setDatabase(&db());
    insert.setSql(QStringLiteral("INSERT INTO public.fila VALUES (5, 'e')"));
    // With no pipeline, queueSQL runs at once and its count is known right away.
    insert.queueSQL();
    QCOMPARE(insert.rowsAffected(), 1);
    QCOMPARE(rows(), QString("5"));
    QCOMPARE(Trace::roundTrips(), 1);
}

void tst_Pipeline::leftWithoutSendDropsWhatWaits() {
    try {
        Pipeline outer(db());
        {
            Pipeline inner(db());
            db().queue(QStringLiteral("INSERT INTO public.fila VALUES (1, 'a')"));
        } // the outer one still waits
        db().queue(QStringLiteral("INSERT INTO public.fila VALUES (2, 'b')"));
        // The throw leaves the outer scope without send, so both waiting inserts are dropped and
        // the only traced statement is the count below.
        throw plat::Error("the action failed before sending");
    } catch (const plat::Error &) {
    }
    QCOMPARE(db().selectValue(QStringLiteral("SELECT count(*) FROM public.fila")).toInt(), 0);
    QCOMPARE(Trace::statements(), QStringList{"SELECT count(*) FROM public.fila"});
}

// A BEGIN among the waiting statements would take them into the
// transaction: they are sent before it, on their own, and the BEGIN waits
// for the statements after it.
void tst_Pipeline::transactionCommandsSendWhatWaitsFirst() {
    {
        Pipeline pipeline(db());
        db().queue(QStringLiteral("INSERT INTO public.fila VALUES (1, 'a')"));
        db().startTransaction();
        db().queue(QStringLiteral("INSERT INTO public.fila VALUES (2, 'b')"));
        db().rollback();
        pipeline.send();
    }
    QCOMPARE(rows(), QString("1"));
    QCOMPARE(Trace::statements(),
             (QStringList{"INSERT INTO public.fila VALUES (1, 'a')", "BEGIN",
                          "INSERT INTO public.fila VALUES (2, 'b')", "ROLLBACK"}));
    // Four statements take three round trips, and only the insert sent ahead of BEGIN survives,
    // since ROLLBACK undid the second.
    QCOMPARE(Trace::roundTrips(), 3);
}

void tst_Pipeline::transactionTravelsWithItsStatements_data() {
    QTest::addColumn<int>("secondId");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("trips");
    // The second insert uses id 2, so both rows commit in the single round trip.
    QTest::newRow("committed") << 2 << "1,2" << 1;
    // The COMMIT does not run after the refused row; leaving the scope
    // rolls the transaction back.
    QTest::newRow("a row refused") << 1 << "" << 2;
}

// BEGIN, the statements and COMMIT in one round trip; the commit answers
// for all of them.
void tst_Pipeline::transactionTravelsWithItsStatements() {
    QFETCH(int, secondId);
    QFETCH(QString, kept);
    QFETCH(int, trips);
    bool refused = false;
    try {
        Pipeline pipeline(db());
        // Own opens a transaction here, and the database already reports it as open even though
        // the trace stays empty until the commit, so BEGIN waits in the pipeline.
        plat::TransactionScope transaction(db(), plat::TransactionPolicy::Own);
        QVERIFY(db().inTransaction());
        db().queue(QStringLiteral("INSERT INTO public.fila VALUES (1, 'a')"));
        // The parameter is passed as a name-value pair, and the trace keeps the text with :id
        // unrendered, as the expected list shows.
        db().queue(QStringLiteral("INSERT INTO public.fila VALUES (:id, 'b')"), {{"id", secondId}});
        QVERIFY(Trace::entries().isEmpty());
        // The commit also waits in the pipeline, so send ships BEGIN, both inserts and COMMIT
        // together.
        transaction.commit();
        pipeline.send();
    } catch (const plat::DatabaseError &e) {
        refused = true;
        QCOMPARE(e.sqlState(), QString("23505"));
    }
    // A refusal happens exactly when no rows are expected. In that case ROLLBACK runs in a second
    // round trip as the scope unwinds.
    QCOMPARE(refused, kept.isEmpty());
    QVERIFY(!db().inTransaction());
    QCOMPARE(rows(), kept);
    QCOMPARE(Trace::roundTrips(), trips);
    const QStringList sent{"BEGIN", "INSERT INTO public.fila VALUES (1, 'a')",
                           "INSERT INTO public.fila VALUES (:id, 'b')",
                           kept.isEmpty() ? "ROLLBACK" : "COMMIT"};
    QCOMPARE(Trace::statements(), sent);
}

// Inside the caller's transaction a savepoint and its release wait with
// the statements around them, and the caller's commit carries them all.
void tst_Pipeline::savepointsWaitInTheirPlace() {
    db().startTransaction();
    {
        Pipeline pipeline(db());
        {
            // Inside the caller's transaction this scope uses a savepoint, whose SAVEPOINT and
            // RELEASE wait in the pipeline instead of being sent at once.
            plat::TransactionScope work(db(), plat::TransactionPolicy::Savepoint);
            db().queue(QStringLiteral("INSERT INTO public.fila VALUES (1, 'a')"));
            work.commit();
        }
        db().queue(QStringLiteral("INSERT INTO public.fila VALUES (2, 'b')"));
        QCOMPARE(Trace::roundTrips(), 1); // the BEGIN alone
        db().commit();
    }
    QCOMPARE(rows(), QString("1,2"));
    // The BEGIN made one trip. SAVEPOINT, the first insert, RELEASE, the second insert and COMMIT
    // make the other, for six statements.
    QCOMPARE(Trace::roundTrips(), 2);
    const QStringList statements = Trace::statements();
    QCOMPARE(statements.size(), 6);
    QVERIFY2(statements[1].startsWith("SAVEPOINT ") && statements[3].startsWith("RELEASE "),
             qPrintable(statements.join(" | ")));
}

// A statement that keeps its plan is prepared once on the connection, in
// the round trip of its first run, alone or in a pipeline, and each run
// after that uses it with its own values.
void tst_Pipeline::keptPlanIsPreparedOnce() {
    for (int id = 1; id <= 3; ++id)
        testdb::exec(m_db->admin.get(),
                     QStringLiteral("INSERT INTO public.fila VALUES (%1, 'n%1')").arg(id));
    Query reader, other;
    reader.setDatabase(&db());
    other.setDatabase(&db());
    reader.setSql(QStringLiteral("SELECT txt FROM public.fila WHERE id = :id"));
    other.setSql(QStringLiteral("SELECT n FROM public.outra ORDER BY n"));
    reader.setKeepPlan(true);
    QStringList read;
    {
        // Twice in its first round trip: prepared once, before both.
        Query twin;
        twin.setDatabase(&db());
        // twin shares reader's text, so both use the same kept statement, which must be prepared
        // once although both open in one trip.
        twin.setSql(reader.sqlText());
        twin.setKeepPlan(true);
        twin.paramByName("id").setValue(3);
        reader.paramByName("id").setValue(2);
        Pipeline pipeline(db());
        reader.open(pipeline);
        twin.open(pipeline);
        pipeline.send();
        read << reader.fieldByName("txt").asString() << twin.fieldByName("txt").asString();
    }
    // Odd runs go through a pipeline behind other, and even runs go alone, with ids cycling 1, 2,
    // 3.
    for (int run = 0; run < 8; ++run) {
        reader.close();
        other.close();
        reader.paramByName("id").setValue(run % 3 + 1);
        if (run % 2) {
            Pipeline pipeline(db());
            other.open(pipeline);
            reader.open(pipeline);
            pipeline.send();
            QCOMPARE(other.recordCount(), 2);
        } else {
            reader.open();
        }
        read << reader.fieldByName("txt").asString();
    }
    // The first two values come from the twin trip, and the rest come from ids 1,2,3,1,2,3,1,2 in
    // the eight runs.
    QCOMPARE(read, (QStringList{"n2", "n3", "n1", "n2", "n3", "n1", "n2", "n3", "n1", "n2"}));
    // One trip for the twin pair plus one per loop run gives 9.
    QCOMPARE(Trace::roundTrips(), 9);
    // other does not keep its plan, so one prepared statement remains, with the rendered $1 in its
    // text. It ran ten times: twice in the first trip and once in each of the eight runs.
    QCOMPARE(db().selectValue(QStringLiteral("SELECT string_agg((generic_plans + custom_plans)"
                                             "::text || ':' || statement, ',') FROM"
                                             " pg_prepared_statements"))
                 .toString(),
             QStringLiteral("10:SELECT txt FROM public.fila WHERE id = $1"));
}

void tst_Pipeline::keptPlanFailures_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlState");
    // The query names a column the table lacks, so preparing it fails.
    QTest::newRow("its own text refused") << QString() << "SELECT nada FROM public.fila"
                                          << "42703";
    // The kept statement follows a failing one in the same round trip, so it must still be
    // prepared and run on the next open.
    QTest::newRow("after a failing statement") << "SELECT 1 / 0"
                                               << "SELECT count(*) FROM public.fila"
                                               << "22012";
    // Run through the database, this removes a prepared statement that the query still holds as
    // kept.
    QTest::newRow("dropped by the session") << "DEALLOCATE ALL"
                                            << "SELECT count(*) FROM public.fila"
                                            << "26000";
}

// A failure reaches the caller with the server's code, and the statement
// runs again after it, prepared anew.
void tst_Pipeline::keptPlanFailures() {
    QFETCH(QString, before);
    QFETCH(QString, sql);
    QFETCH(QString, sqlState);
    Query q;
    q.setDatabase(&db());
    q.setSql(sql);
    q.setKeepPlan(true);
    // Opening once records the statement as kept, and the DEALLOCATE after it leaves the query
    // holding a name the session no longer has.
    if (before == QLatin1String("DEALLOCATE ALL")) {
        q.open(); // kept, then dropped behind the connection's back
        q.close();
        db().execute(before);
    }
    try {
        Pipeline pipeline(db());
        if (!before.isEmpty() && before != QLatin1String("DEALLOCATE ALL"))
            db().queue(before);
        q.open(pipeline);
        pipeline.send();
        QFAIL("the failure did not reach the caller");
    } catch (const plat::DatabaseError &e) {
        QCOMPARE(e.sqlState(), sqlState);
    }
    QVERIFY(!q.isActive());
    // The refused text can never succeed, so that case swaps in a valid query before checking
    // recovery.
    if (sqlState == QLatin1String("42703"))
        q.setSql(QStringLiteral("SELECT count(*) FROM public.fila"));
    // Two opens follow the failure, and the single catalog row for the text checks that the
    // statement was prepared again only once.
    q.open();
    QCOMPARE(q.field(0).asInteger(), 0);
    q.close();
    q.open();
    QCOMPARE(q.field(0).asInteger(), 0);
    QCOMPARE(db().selectValue(QStringLiteral("SELECT count(*) FROM pg_prepared_statements"
                                             " WHERE statement = :sql"),
                              {{QStringLiteral("sql"), q.sqlText()}})
                 .toInt(),
             1);
}

// Both libraries adopt the host's one handle, each with a data layer of
// its own: their kept statements stay apart.
void tst_Pipeline::keptPlansOfTwoClientsOnOneHandle() {
    // Both adopt the same session handle, and each runs twice so that its second run reuses what
    // it kept. The expected values show that neither gets the other's statement.
    const auto mine = plat::PgConnection::adopt(m_db->session.get());
    const auto theirs = plat::PgConnection::adopt(m_db->session.get());
    for (int run = 0; run < 2; ++run) {
        QCOMPARE(mine->execKept(QStringLiteral("SELECT 'mine'"), {})->value(0, 0).toString(),
                 QStringLiteral("mine"));
        QCOMPARE(theirs->execKept(QStringLiteral("SELECT 'theirs'"), {})->value(0, 0).toString(),
                 QStringLiteral("theirs"));
    }
}

// The host syncs again: the library's data layer adopts the same session
// anew, which still holds the statements its former connection kept.
void tst_Pipeline::keptPlansAfterTheHandleIsHandedOverAgain() {
    for (int handover = 0; handover < 3; ++handover) {
        // Closing and adopting the session again gives a new connection while the server session
        // still holds what the earlier one kept. Three handovers repeat that.
        db().close();
        db().attach(plat::PgConnection::adopt(m_db->session.get()));
        Query q;
        q.setDatabase(&db());
        q.setSql(QStringLiteral("SELECT count(*) FROM public.fila"));
        q.setKeepPlan(true);
        try {
            q.open();
        } catch (const plat::DatabaseError &e) {
            // Reports the server's message as the test failure instead of letting the exception
            // escape.
            QFAIL(e.what());
        }
        QCOMPARE(q.field(0).asInteger(), 0);
    }
}

void tst_Pipeline::genericPlanFromTheFirstRun_data() {
    QTest::addColumn<bool>("piped");
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("alone") << false << false;
    QTest::newRow("in a pipeline") << true << false;
    QTest::newRow("in a transaction") << true << true;
}

// A statement planned once for any values has one plan from its first
// run on; the session's plan mode is the same after it, for the
// statements of its own round trip too, also when it fails.
void tst_Pipeline::genericPlanFromTheFirstRun() {
    QFETCH(bool, piped);
    QFETCH(bool, inTransaction);
    for (int id = 1; id <= 3; ++id)
        testdb::exec(m_db->admin.get(),
                     QStringLiteral("INSERT INTO public.fila VALUES (%1, 'n%1')").arg(id));
    // With custom plans forced for the session, a generic-plan count can only come from the
    // statement's own plan reuse setting.
    db().execute(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
    // Statements of this case alone.
    const QString tag = QStringLiteral(" /* %1 */").arg(QLatin1String(QTest::currentDataTag()));
    Query generic, after;
    generic.setDatabase(&db());
    after.setDatabase(&db());
    // Id 2 makes the divisor zero, while ids 1 and 3 give -10 and 10.
    generic.setSql(
        QStringLiteral("SELECT 10 / (id - 2) AS q, txt FROM public.fila WHERE id = :id") + tag);
    generic.setPlanReuse(plat::PlanReuse::Generic);
    // Reads the session setting in the same round trip, to confirm that the generic statement left
    // the forced mode in place.
    after.setSql(
        QStringLiteral("SELECT current_setting('plan_cache_mode') AS mode, :id::int AS id") + tag);
    after.setKeepPlan(true);
    if (inTransaction)
        db().startTransaction();
    QStringList read;
    for (int id : {1, 3, 1}) {
        generic.close();
        after.close();
        generic.paramByName("id").setValue(id);
        after.paramByName("id").setValue(id);
        if (piped) {
            Pipeline pipeline(db());
            generic.open(pipeline);
            after.open(pipeline);
            pipeline.send();
            QCOMPARE(after.fieldByName("mode").asString(), QStringLiteral("force_custom_plan"));
        } else {
            generic.open();
        }
        read << generic.fieldByName("q").asString() + generic.fieldByName("txt").asString();
    }
    QCOMPARE(read, (QStringList{"-10n1", "10n3", "-10n1"}));
    // The generic statement shows three generic plans and no custom ones, while the after
    // statement, run only in pipelines, shows three custom plans under the forced mode.
    QCOMPARE(db().selectValue(QStringLiteral("SELECT string_agg(generic_plans || '/' ||"
                                             " custom_plans, ',' ORDER BY statement)"
                                             " FROM pg_prepared_statements"
                                             " WHERE strpos(statement, :tag) > 0"),
                              {{QStringLiteral("tag"), tag}})
                 .toString(),
             piped ? QStringLiteral("3/0,0/3") : QStringLiteral("3/0"));
    generic.close();
    generic.paramByName("id").setValue(2);
    // Id 2 divides by zero, so the failure must reach the caller and the mode checked below must
    // still be force_custom_plan.
    try {
        generic.open();
        QFAIL("the division by zero did not reach the caller");
    } catch (const plat::DatabaseError &e) {
        QCOMPARE(e.sqlState(), QStringLiteral("22012"));
    }
    // In the transaction case the failure aborted the transaction, so it is rolled back before the
    // setting is read.
    if (inTransaction)
        db().rollback();
    QCOMPARE(db().selectValue(QStringLiteral("SELECT current_setting('plan_cache_mode')")),
             QVariant(QStringLiteral("force_custom_plan")));
    // Restores the server default so later cases plan normally.
    db().execute(QStringLiteral("RESET plan_cache_mode"));
}

// The client's work between sending and taking the answers runs while the
// server is still on the statement; a statement begun inside it is
// refused, and the answers reach their datasets after it.
void tst_Pipeline::workRunsWhileTheServerAnswers() {
    Query slow;
    slow.setDatabase(&db());
    // pg_sleep of 0.2 s on each of outra's two rows keeps the server busy long enough to be seen
    // from another session.
    slow.setSql(QStringLiteral("SELECT n, pg_sleep(0.2) AS pause FROM public.outra ORDER BY n"));
    QString seenRunning;
    bool activeInside = true;
    bool refusedInside = false;
    {
        Pipeline pipeline(db());
        slow.open(pipeline);
        // send runs this work after sending the batch and before taking its answers.
        pipeline.send([&] {
            activeInside = slow.isActive();
            // From another session: the statement is on the server now.
            for (int tries = 0; tries < 100 && seenRunning.isEmpty(); ++tries) {
                // Polls up to 100 times with 5 ms waits, and the pid filter excludes the admin
                // session's own query, whose text also contains the searched pattern.
                seenRunning =
                    m_db->adminScalar("SELECT state FROM pg_stat_activity WHERE state = 'active'"
                                      " AND query LIKE '%pg_sleep(0.2) AS pause%'"
                                      " AND pid <> pg_backend_pid()");
                if (seenRunning.isEmpty())
                    QTest::qWait(5);
            }
            try {
                // A new statement while answers are pending must throw, and the flag records that
                // it did.
                db().selectValue(QStringLiteral("SELECT 1"));
            } catch (const plat::Error &) {
                refusedInside = true;
            }
        });
    }
    QCOMPARE(seenRunning, QStringLiteral("active"));
    // The dataset is still inactive inside the work, because its rows arrive only after the work
    // returns.
    QVERIFY(!activeInside);
    QVERIFY(refusedInside);
    QCOMPARE(slow.recordCount(), 2);
    // Row 7 comes first because of the ORDER BY.
    QCOMPARE(slow.fieldByName("n").asInteger(), 7);
    QCOMPARE(Trace::roundTrips(), 1);
    QCOMPARE(db().selectValue(QStringLiteral("SELECT 2")).toInt(), 2);
}

void tst_Pipeline::workAndStatementFailures_data() {
    QTest::addColumn<bool>("workThrows");
    QTest::addColumn<bool>("statementFails");
    QTest::addColumn<QString>("thrown");
    QTest::newRow("the work fails: thrown after the answers") << true << false << "work";
    QTest::newRow("a statement fails: the work is done, then it is thrown")
        << false << true << "23505";
    QTest::newRow("both: the work's failure first") << true << true << "work";
    QTest::newRow("nothing waits: the work is done") << false << false << "";
}

void tst_Pipeline::workAndStatementFailures() {
    QFETCH(bool, workThrows);
    QFETCH(bool, statementFails);
    QFETCH(QString, thrown);
    // With neither failure nothing is queued, so send has nothing to ship and the work still runs.
    const bool nothingWaits = !workThrows && !statementFails;
    Query read;
    read.setDatabase(&db());
    read.setSql(QStringLiteral("SELECT n FROM public.outra ORDER BY n"));
    bool worked = false;
    QString caught;
    try {
        Pipeline pipeline(db());
        if (!nothingWaits) {
            read.open(pipeline);
            db().queue(QStringLiteral("INSERT INTO public.fila VALUES (1, 'a')"));
        }
        // This insert repeats id 1, so the server refuses it and the whole round trip, the first
        // insert included, is undone.
        if (statementFails)
            db().queue(QStringLiteral("INSERT INTO public.fila VALUES (1, 'b')"));
        pipeline.send([&] {
            worked = true;
            // When both fail, the work's error is the one thrown, as the third data row expects.
            if (workThrows)
                throw plat::Error(QStringLiteral("work"));
        });
    } catch (const plat::DatabaseError &e) {
        // A statement failure gives its state code here, and the work's failure gives its message
        // in the next handler.
        caught = e.sqlState();
    } catch (const plat::Error &e) {
        caught = e.message();
    }
    QVERIFY(worked);
    QCOMPARE(caught, thrown);
    // Every answer reached its dataset; the failed round trip undid its rows.
    QCOMPARE(read.isActive(), !nothingWaits);
    // The insert survives only when the work alone fails, since a failed statement undoes the
    // round trip and with nothing waiting no insert was queued.
    QCOMPARE(rows(), QString(nothingWaits || statementFails ? "" : "1"));
    QCOMPARE(db().selectValue(QStringLiteral("SELECT 3")).toInt(), 3);
}

QTEST_GUILESS_MAIN(tst_Pipeline)
#include "tst_Pipeline.moc"
