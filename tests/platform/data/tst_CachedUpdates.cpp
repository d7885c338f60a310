/*
 * Tests how a Query writes its edits back through an UpdateSQL: under cached updates changes wait
 * in the dataset until applyUpdates sends them and commitUpdates clears the cache; without cached
 * updates each post writes at once, and with no update object edits stay in memory. initTestCase
 * creates the orders table with its qty check and the shared modify, insert and delete statements;
 * init refills the same three rows and turns the trace on before every test; cleanup turns it off
 * and rolls back whatever transaction a test left open. openOrders clears the trace after its
 * SELECT, so every trace count a test checks holds only writes.
 */
#include "DataTestDb.h"

#include "data/DatabaseError.h"

#include <QtTest>

using plat::Query;
using plat::Trace;
using plat::UpdateSQL;

// Writing a dataset's changes: cached updates applied inside a
// transaction, old values, immediate writes and in-memory tables.
class tst_CachedUpdates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void failedApplyKeepsCacheForRetry();
    void oldValuesIdentifyTheRow();
    void changesApplyInTheOrderMade();
    void cancelUpdatesRestoresRows();
    void writeModes_data();
    void writeModes();
    void failedImmediatePostKeepsEdit();
    void rowChangedByAnotherUser();
    void applyWithoutTransactionIsAllOrNothing();
    void statementsThatWriteNothing();

private:
    void openOrders(Query &q, bool cached);
    // Reads one value through the admin connection rather than through the dataset's database, so
    // the checks see what the server holds.
    QString stored(const QString &sql) { return m_db->adminScalar(sql); }
    std::unique_ptr<DataTestDb> m_db;
    // Shared by most tests; OLD_ID binds the key as it was read, so a row whose key is being
    // changed is still found, and it is also the key the delete uses.
    UpdateSQL m_update;
};

void tst_CachedUpdates::initTestCase() {
    m_db = std::make_unique<DataTestDb>(
        QStringLiteral("cached"),
        testTable(QStringLiteral("orders"),
                  QStringLiteral("id numeric(10) PRIMARY KEY, descr varchar(30) NOT NULL, "
                                 "qty integer CHECK (qty > 0)")));
    m_update.modifySQL() << QStringLiteral("UPDATE public.orders")
                         << QStringLiteral("SET id = :ID, descr = :DESCR, qty = :QTY")
                         << QStringLiteral("WHERE id = :OLD_ID");
    m_update.insertSQL() << QStringLiteral("INSERT INTO public.orders (id, descr, qty)")
                         << QStringLiteral("VALUES (:ID, :DESCR, :QTY)");
    m_update.deleteSQL() << QStringLiteral("DELETE FROM public.orders WHERE id = :OLD_ID");
}

void tst_CachedUpdates::init() {
    testdb::exec(m_db->admin.get(), QStringLiteral("TRUNCATE public.orders"));
    testdb::exec(
        m_db->admin.get(),
        QStringLiteral("INSERT INTO public.orders VALUES (1, 'a', 1), (2, 'b', 2), (3, 'c', 3)"));
    Trace::clear();
    Trace::setEnabled(true);
}

void tst_CachedUpdates::cleanup() {
    Trace::setEnabled(false);
    Trace::clear();
    // Ends a transaction a failed check may have left open, so the next test begins outside one.
    m_db->database->rollback();
}

void tst_CachedUpdates::cleanupTestCase() {
    m_db.reset();
}

void tst_CachedUpdates::openOrders(Query &q, bool cached) {
    q.setObjectName(QStringLiteral("Q_Orders"));
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT * FROM public.orders ORDER BY id"));
    q.setCachedUpdates(cached);
    q.setUpdateObject(&m_update);
    q.open();
    Trace::clear();
}

void tst_CachedUpdates::failedApplyKeepsCacheForRetry() {
    plat::Database &db = *m_db->database;
    Query q;
    openOrders(q, true);
    q.edit();
    q.fieldByName("descr").setValue("a2");
    q.post();
    // Under cached updates a post leaves oldValue at the value read from the server until the
    // changes are committed.
    QCOMPARE(q.fieldByName("descr").oldValue(), QVariant("a"));
    q.append();
    q.fieldByName("id").setValue(4);
    q.fieldByName("descr").setValue("d");
    q.fieldByName("qty").setValue(0); // breaks the check constraint
    q.post();
    QVERIFY(q.locate("id", 3));
    q.remove();
    QVERIFY(q.updatesPending());
    QVERIFY(Trace::entries().isEmpty()); // nothing written yet

    db.startTransaction();
    try {
        q.applyUpdates();
        QFAIL("the constraint did not stop the apply");
    } catch (const plat::DatabaseError &e) {
        // 23514 is PostgreSQL's check_violation code; the statement reported is the insert of row
        // 4, the one carrying qty 0.
        QCOMPARE(e.sqlState(), QString("23514"));
        QVERIFY(e.isConstraintViolation());
        QVERIFY(e.message().contains("orders_qty_check"));
        QCOMPARE(e.statement(), m_update.insertSQL().join(u'\n'));
    }
    // The rollback also undoes the update of row 1 that ran before the failing insert.
    db.rollback();
    QVERIFY(!db.inTransaction());

    // The cache is as it was and the database unchanged.
    QVERIFY(q.updatesPending());
    // Row 3 removed and row 4 appended leaves three rows in the dataset, with row 1 still showing
    // its cached edit.
    QCOMPARE(q.recordCount(), 3);
    QVERIFY(q.locate("id", 1));
    QCOMPARE(q.fieldByName("descr").asString(), QString("a2"));
    QCOMPARE(q.updateStatus(), Query::UpdateStatus::Modified);
    QCOMPARE(stored("SELECT string_agg(id || descr, ',' ORDER BY id) FROM public.orders"),
             QString("1a,2b,3c"));

    QVERIFY(q.locate("id", 4));
    QCOMPARE(q.updateStatus(), Query::UpdateStatus::Inserted);
    // Correcting the pending insert in place keeps its status Inserted, so the retry below still
    // sends it as an INSERT.
    q.edit();
    q.fieldByName("qty").setValue(4);
    q.post();
    Trace::clear();
    db.startTransaction();
    q.applyUpdates();
    db.commit();
    // The cache is cleared only once the database commit has succeeded; then the posted values
    // become the old values, as checked below.
    q.commitUpdates();

    QStringList writes;
    for (const QString &statement : Trace::statements())
        writes << statement.section(u' ', 0, 0);
    // Changes go out in the order they were made: row 1's edit, the new row 4, then the delete of
    // row 3, between the test's own BEGIN and COMMIT.
    QCOMPARE(writes, (QStringList{"BEGIN", "UPDATE", "INSERT", "DELETE", "COMMIT"}));
    // Each row concatenates id, descr and qty: row 1 gives "1a21" from 1, a2 and 1, and row 3 is
    // gone.
    QCOMPARE(stored("SELECT string_agg(id || descr || qty, ',' ORDER BY id) FROM public.orders"),
             QString("1a21,2b2,4d4"));
    QVERIFY(!q.updatesPending());
    QVERIFY(q.locate("id", 1));
    QCOMPARE(q.fieldByName("descr").oldValue(), QVariant("a2")); // the new old value
    QCOMPARE(q.updateStatus(), Query::UpdateStatus::Unmodified);
}

void tst_CachedUpdates::oldValuesIdentifyTheRow() {
    Query q;
    openOrders(q, true);
    // Record numbers count from 1, so record 2 is the row with id 2.
    q.setRecNo(2);
    q.edit();
    q.fieldByName("id").setValue(20); // the key itself changes
    // QVariant(2LL): the numeric(10) key is read as a 64-bit integer.
    QCOMPARE(q.fieldByName("id").oldValue(), QVariant(2LL));
    QVERIFY(q.fieldByName("id").isChanged());
    QVERIFY(!q.fieldByName("descr").isChanged());
    q.post();
    QCOMPARE(q.fieldByName("id").oldValue(), QVariant(2LL)); // still pending
    q.applyUpdates();
    const plat::TraceEntry modify = Trace::entries().at(1); // after our BEGIN
    QCOMPARE(modify.paramValue("ID"), QString("20"));
    // The WHERE binds OLD_ID = 2, so the UPDATE finds the row even though its key becomes 20.
    QCOMPARE(modify.paramValue("OLD_ID"), QString("2"));
    QCOMPARE(stored("SELECT string_agg(id::text, ',' ORDER BY id) FROM public.orders"),
             QString("1,3,20"));
}

void tst_CachedUpdates::changesApplyInTheOrderMade() {
    UpdateSQL generated;
    // generate builds the statements from the table name, the key columns and the written columns,
    // in place of the hand-written ones.
    generated.generate(QStringLiteral("public.orders"), {QStringLiteral("id")},
                       {QStringLiteral("id"), QStringLiteral("descr"), QStringLiteral("qty")});
    Query q;
    openOrders(q, true);
    q.setUpdateObject(&generated);
    q.setRecNo(2);
    q.remove(); // first the old row 2 goes ...
    q.append(); // ... then a new row takes its key
    q.fieldByName("id").setValue(2);
    q.fieldByName("descr").setValue("novo");
    q.fieldByName("qty").setValue(9);
    q.post();
    // Sending the delete before the insert is what lets the new row take key 2 without a duplicate
    // key.
    q.applyUpdates();
    q.commitUpdates();
    QCOMPARE(stored("SELECT descr || qty FROM public.orders WHERE id = 2"), QString("novo9"));
}

void tst_CachedUpdates::cancelUpdatesRestoresRows() {
    Query q;
    openOrders(q, true);
    q.edit();
    q.fieldByName("descr").setValue("x");
    q.post();
    q.setRecNo(2);
    q.remove();
    q.setRecNo(2); // the row with id 3
    q.insert();
    q.fieldByName("id").setValue(9);
    q.fieldByName("descr").setValue("novo");
    q.post();
    q.append();
    q.fieldByName("id").setValue(8);
    q.fieldByName("descr").setValue("apagado");
    q.post();
    q.remove(); // inserted and deleted: nothing to write
    // Tracing the steps: 1,2,3 lose id 2, id 9 is inserted before id 3 and id 8 is appended then
    // removed, leaving 1, 9 and 3.
    QCOMPARE(q.recordCount(), 3);
    q.setRecNo(3);
    // Every cached change is undone, the edit, the delete and the insert, so the rows come back as
    // read, in order, and nothing is traced because nothing was written.
    q.cancelUpdates();

    QVERIFY(!q.updatesPending());
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.fieldByName("id").asString() + q.fieldByName("descr").asString();
    QCOMPARE(rows, (QStringList{"1a", "2b", "3c"}));
    QVERIFY(Trace::entries().isEmpty());
}

void tst_CachedUpdates::writeModes_data() {
    QTest::addColumn<bool>("cached");
    QTest::addColumn<bool>("updateObject");
    QTest::addColumn<int>("statementsAtPost");
    QTest::addColumn<QString>("storedAfterPost");
    // statementsAtPost counts what the post alone sends; storedAfterPost is what the server holds
    // right after it.
    QTest::newRow("cached updates") << true << true << 0 << "b";
    QTest::newRow("update object only") << false << true << 1 << "b2";
    QTest::newRow("neither: memory only") << false << false << 0 << "b";
}

void tst_CachedUpdates::writeModes() {
    QFETCH(bool, cached);
    QFETCH(bool, updateObject);
    QFETCH(int, statementsAtPost);
    QFETCH(QString, storedAfterPost);
    Query q;
    openOrders(q, cached);
    if (!updateObject)
        q.setUpdateObject(nullptr);
    q.setRecNo(2);
    q.edit();
    q.fieldByName("descr").setValue("b2");
    q.post();
    QCOMPARE(Trace::entries().size(), statementsAtPost);
    QCOMPARE(stored("SELECT descr FROM public.orders WHERE id = 2"), storedAfterPost);
    QCOMPARE(q.fieldByName("descr").asString(), QString("b2"));
    QCOMPARE(q.updatesPending(), cached);
    // The posted value becomes the old value once the post has written it, or kept it in memory
    // with no update object; only a pending cached edit keeps "b".
    QCOMPARE(q.fieldByName("descr").oldValue(), QVariant(cached ? "b" : "b2"));
}

void tst_CachedUpdates::failedImmediatePostKeepsEdit() {
    Query q;
    openOrders(q, false);
    q.edit();
    q.fieldByName("qty").setValue(-1);
    // The CHECK refuses -1; the dataset stays in Edit with the refused value, so the user can
    // correct it and post again.
    QVERIFY_THROWS_EXCEPTION(plat::DatabaseError, q.post());
    QCOMPARE(q.state(), Query::State::Edit);
    QCOMPARE(q.fieldByName("qty").asInteger(), -1);
    q.fieldByName("qty").setValue(5);
    q.post();
    QCOMPARE(stored("SELECT qty FROM public.orders WHERE id = 1"), QString("5"));

    QVERIFY_THROWS_EXCEPTION(plat::DatabaseError, [&] {
        q.append();
        q.fieldByName("id").setValue(1); // duplicate key
        q.fieldByName("descr").setValue("dup");
        q.post();
    }());
    // The refused insert also stays in its state; cancel drops the new row, leaving the three
    // rows.
    QCOMPARE(q.state(), Query::State::Insert);
    q.cancel();
    QCOMPARE(q.recordCount(), 3);
}

void tst_CachedUpdates::rowChangedByAnotherUser() {
    Query q;
    openOrders(q, false);
    q.setRecNo(3);
    // The row is deleted on another connection after the dataset read it, so the UPDATE matches no
    // row.
    testdb::exec(m_db->admin.get(), QStringLiteral("DELETE FROM public.orders WHERE id = 3"));
    q.edit();
    q.fieldByName("descr").setValue("perdido");
    try {
        q.post();
        QFAIL("an update of no row passed as success");
    } catch (const plat::DatabaseError &e) {
        // 02000 is the SQL no-data class: an update that changed no row is reported as an error
        // while rows affected are checked.
        QCOMPARE(e.sqlState(), QString("02000"));
    }
    QCOMPARE(q.state(), Query::State::Edit);
    // With the check off the same post passes on zero rows; it is switched back on so the shared
    // m_update keeps checking in later tests.
    m_update.setCheckRowsAffected(false);
    q.post(); // the caller asked not to check
    m_update.setCheckRowsAffected(true);
    QCOMPARE(q.state(), Query::State::Browse);
}

void tst_CachedUpdates::applyWithoutTransactionIsAllOrNothing() {
    plat::Database &db = *m_db->database;
    Query q;
    openOrders(q, true);
    q.edit();
    q.fieldByName("descr").setValue("mudou");
    q.post();
    q.next();
    q.edit();
    q.fieldByName("qty").setValue(0);
    q.post();
    QVERIFY(!db.inTransaction());
    // Neither change is left in the table and no transaction remains open, while the cache still
    // holds both changes for another try.
    QVERIFY_THROWS_EXCEPTION(plat::DatabaseError, q.applyUpdates());
    QVERIFY(!db.inTransaction());
    QCOMPARE(stored("SELECT descr FROM public.orders WHERE id = 1"), QString("a"));
    QVERIFY(q.updatesPending());
}

void tst_CachedUpdates::statementsThatWriteNothing() {
    UpdateSQL comments;
    // Statements that are only comments: the posts and the apply go through them yet nothing
    // reaches the trace.
    comments.modifySQL() << QStringLiteral("/* inserido para permitir alterar */");
    comments.insertSQL() << QStringLiteral("/* inserido para permitir inserir */");
    comments.deleteSQL() << QStringLiteral("/* inserido para permitir excluir */");
    Query criteria;
    criteria.setDatabaseName(QStringLiteral("Data_Base"));
    // WHERE 1 = 0 opens an empty dataset that still has typed fields; varchar(30) gives campo a
    // size of 30.
    criteria.setSql(QStringLiteral("SELECT CAST(NULL AS varchar(2)) AS conector, "
                                   "CAST(NULL AS varchar(30)) AS campo FROM dual WHERE 1 = 0"));
    criteria.setCachedUpdates(true);
    criteria.setUpdateObject(&comments);
    criteria.open();
    QCOMPARE(criteria.fieldByName("campo").size(), 30);
    Trace::clear();
    criteria.append();
    criteria.fieldByName("campo").setValue("NOME");
    criteria.post();
    criteria.edit();
    criteria.fieldByName("conector").setValue("E");
    criteria.post();
    criteria.applyUpdates();
    criteria.commitUpdates();
    QCOMPARE(criteria.recordCount(), 1);
    QVERIFY(Trace::entries().isEmpty());

    Query memory; // no statement at all
    // createDataSet builds the fields with no SQL at all; the string field gets a size of 80.
    memory.createDataSet(
        {{"SELECIONADO", plat::FieldType::Boolean}, {"EMAIL", plat::FieldType::String, 80}});
    memory.append();
    memory.fieldByName("email").setValue("a@b.c");
    memory.post();
    memory.first();
    memory.edit();
    memory.fieldByName("selecionado").setValue(true);
    memory.post();
    QCOMPARE(memory.recordCount(), 1);
    // Without cached updates the posted true becomes the old value at once, and nothing stays
    // pending.
    QCOMPARE(memory.fieldByName("selecionado").oldValue(), QVariant(true));
    QVERIFY(!memory.updatesPending());
    QVERIFY(Trace::entries().isEmpty());
}

QTEST_GUILESS_MAIN(tst_CachedUpdates)
#include "tst_CachedUpdates.moc"
