// A suite's one database, brought back after each test to how it was
// cloned: whatever a test wrote, through the product's users or the
// administrator, in rows, sequences or the schema, is gone for the next.
#include "TestDb.h"

#include <QtTest>

namespace {

// Every row of the product's tables and every sequence's value, as one
// digest.
const QString Contents = QStringLiteral(
    "SELECT md5(string_agg(part, ',' ORDER BY part)) FROM ("
    " SELECT c.oid::regclass::text || ':' || (xpath('/row/d/text()', query_to_xml(format("
    "  'SELECT md5(coalesce(string_agg(t::text, %L ORDER BY t::text), %L)) AS d FROM %s t',"
    "  '|', '', c.oid::regclass), false, true, '')))[1]::text AS part"
    "  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relkind = 'r' AND n.nspname LIKE 'dorva%'"
    " UNION ALL SELECT format('%I.%I=%s', schemaname, sequencename, last_value)"
    "  FROM pg_sequences WHERE schemaname LIKE 'dorva%') parts");

} // namespace

// Qt runs each slot in declaration order, and each row of whatATestWroteIsGone in the order its
// newRow call appears, so all rows share one suite database.
class tst_SuiteDatabase : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::SuiteDatabase> m_database;
    // Digest taken right after the database is made; every later reset must bring contents() back
    // to exactly this value.
    QString m_cloned;

    // Opens its own admin connection per call and closes it on return, so it reads only what other
    // sessions have committed.
    QString contents() {
        testdb::Connection admin(testdb::connectAdmin(m_database->name()));
        return testdb::scalar(admin.get(), Contents);
    }

private slots:
    void initTestCase() {
        m_database = std::make_unique<testdb::SuiteDatabase>(QStringLiteral("suite"));
        m_cloned = contents();
        // A non-empty digest shows the query found tables or sequences to compare; otherwise every
        // later comparison would pass trivially.
        QVERIFY(!m_cloned.isEmpty());
    }
    void cleanupTestCase() {
        const QString name = m_database->name();
        // Destroying the SuiteDatabase is what is expected to drop the database, which the count
        // below checks.
        m_database.reset();
        // Connects to the postgres database, since the suite's own database should no longer
        // exist.
        testdb::Connection admin(testdb::connectAdmin(QStringLiteral("postgres")));
        QCOMPARE(testdb::scalar(admin.get(), "SELECT count(*) FROM pg_database WHERE datname = $1",
                                {name}),
                 QString("0"));
    }

    void whatATestWroteIsGone_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("statements");
        // True when the statements leave a transaction open, so nothing they wrote is committed.
        QTest::addColumn<bool>("leftOpen");
        // Read from the same setting that whatATestWroteIsGone compares against to pick
        // connectAdmin.
        const QString admin = testdb::setting(QStringLiteral("DORVA_ADMIN_USER"));
        QTest::newRow("rows of the buyer's session")
            << "COMPRADOR"
            << QStringList{"UPDATE dorva_mat.processo_compra SET descricao = 'MUDADO'",
                           "DELETE FROM dorva_mat.cotacao_compra_material"
                           " WHERE id_cotacao_compra_fornecedor = 201",
                           "INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo,"
                           " data_abertura, descricao, situacao, codigo_usuario, codigo_empresa,"
                           " sequencial_local_entrega, redespacho) VALUES (2026, 990, current_date,"
                           " 'TESTE', 'D', 'COMPRADOR', 1, 1, 0)"}
            << false;
        // Calling nextval on every dorva sequence advances each last_value, which the digest
        // includes.
        QTest::newRow("a table emptied, sequences taken")
            << admin
            << QStringList{"TRUNCATE dorva.log_dorva",
                           "SELECT nextval(format('%I.%I', schemaname, sequencename)::regclass)"
                           " FROM pg_sequences WHERE schemaname LIKE 'dorva%'"}
            << false;
        // NOT VALID lets the always-false check be added without testing existing rows.
        QTest::newRow("a column and a constraint added")
            << admin
            << QStringList{"ALTER TABLE dorva_mat.processo_compra ADD COLUMN extra integer",
                           "UPDATE dorva_mat.processo_compra SET extra = 1",
                           "ALTER TABLE dorva_ger.alcada_wf ADD CONSTRAINT never CHECK (false)"
                           " NOT VALID"}
            << false;
        // Runs after the row that altered the schema, so it writes into the schema the previous
        // reset restored.
        QTest::newRow("rows after the schema's fresh clone")
            << "COMPRADOR" << QStringList{"UPDATE dorva_mat.material SET nome = 'MUDADO'"} << false;
        // BEGIN with no COMMIT keeps the update inside an open transaction.
        QTest::newRow("a session left inside its transaction")
            << "COMPRADOR"
            << QStringList{"BEGIN", "UPDATE dorva_mat.processo_compra SET descricao = 'MUDADO'"}
            << true;
    }
    void whatATestWroteIsGone() {
        QFETCH(QString, user);
        QFETCH(QStringList, statements);
        QFETCH(bool, leftOpen);
        testdb::Connection session(user == testdb::setting(QStringLiteral("DORVA_ADMIN_USER"))
                                       ? testdb::connectAdmin(m_database->name())
                                       : testdb::connect(m_database->name(), user));
        for (const QString &sql : statements)
            testdb::exec(session.get(), sql);
        // Uncommitted writes are invisible to contents()'s separate connection, so the
        // changed-digest check only runs when the session committed.
        if (!leftOpen) {
            session.reset();
            QVERIFY(contents() != m_cloned);
        }
        // In the left-open row the session is still connected with its transaction open when
        // reset() runs; it is released only afterwards.
        m_database->reset();
        session.reset();
        QCOMPARE(contents(), m_cloned);
        // Checks that the added column itself is gone, not just the row texts the digest covers.
        testdb::Connection admin(testdb::connectAdmin(m_database->name()));
        QCOMPARE(testdb::scalar(admin.get(), "SELECT count(*) FROM information_schema.columns"
                                             " WHERE table_name = 'processo_compra'"
                                             " AND column_name = 'extra'"),
                 QString("0"));
    }
};

QTEST_MAIN(tst_SuiteDatabase)
#include "tst_SuiteDatabase.moc"
