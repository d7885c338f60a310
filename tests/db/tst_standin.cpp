// The stand-in product database: per-connection tables, the product role's
// password, rights, company, clock, error texts, accounting inconsistencies,
// audit log and demo data, all against the real test cluster.

#include "TestDb.h"

#include <QDateTime>
#include <QImage>
#include <QtTest>

using testdb::Connection;
using testdb::DbError;
using testdb::failureState;

namespace {

// Reads the role password from the test settings under this key. Every successful habilita_role
// call in these tests uses it, and the "right" and "lower case" password rows are built from it.
QString roleSecret() {
    return testdb::setting(QStringLiteral("DORVA_ROLE_PASSWORD"));
}

// The messages of a failing statement as a client receives them: libpq's
// default text and its verbose one (SQLSTATE, CONTEXT and LOCATION lines).
QStringList failureMessages(PGconn *conn, const QString &sql) {
    // The statement runs without parameters. Only a fatal error yields messages, so a statement
    // that succeeds returns an empty list. errorTextOfServerErrors relies on this when it checks
    // for exactly two messages.
    PGresult *res = PQexec(conn, sql.toUtf8().constData());
    QStringList messages;
    if (PQresultStatus(res) == PGRES_FATAL_ERROR) {
        // The verbose text is a separate allocation that the caller owns, so it is freed with
        // PQfreemem below. PQSHOW_CONTEXT_ALWAYS keeps the CONTEXT lines that errors raised from
        // PL/pgSQL blocks carry.
        char *verbose = PQresultVerboseErrorMessage(res, PQERRORS_VERBOSE, PQSHOW_CONTEXT_ALWAYS);
        messages << QString::fromUtf8(PQresultErrorMessage(res)) << QString::fromUtf8(verbose);
        PQfreemem(verbose);
    }
    PQclear(res);
    return messages;
}

// Field names come back in result order. A failed statement has no fields, so it yields an empty
// list, and the caller's exact comparison then fails.
QStringList columnNames(PGconn *conn, const QString &sql) {
    PGresult *res = PQexec(conn, sql.toUtf8().constData());
    QStringList names;
    for (int i = 0; i < PQnfields(res); ++i)
        names << QString::fromUtf8(PQfname(res, i));
    PQclear(res);
    return names;
}

} // namespace

// Qt Test runs each private slot as a test, feeding it the rows of its _data slot. Slots run in
// declaration order between initTestCase and cleanupTestCase. Some tests depend on state left by
// earlier ones, such as the company restored to 1 by companyPerSession and the clock setting
// restored by fixedClockOnlyInTestDatabases.
class tst_Standin : public QObject {
    Q_OBJECT

    QString m_db;
    // m_admin inspects the storage tables and changes settings. m_a and m_b are two sessions
    // opened the same way and are usable on product tables without further set-up. auditLog
    // expects m_a's user to be recorded as COMPRADOR.
    Connection m_admin, m_a, m_b;

    // A connection of COMPRADOR that passed habilita_role but has not run SET ROLE.
    Connection enabledOnly() {
        // The false argument gives a connection on which the role is not yet enabled, as
        // rolePassword and the bare connections show. After this returns, callers still need SET
        // ROLE dorva_user to reach product tables.
        Connection conn(testdb::connect(m_db, QStringLiteral("COMPRADOR"), false));
        testdb::exec(conn.get(), QStringLiteral("SELECT dorva.habilita_role($1)"), {roleSecret()});
        return conn;
    }

private slots:
    void initTestCase() {
        // Each run works on a freshly created database, so counts such as the storage totals below
        // start from the demo data alone.
        m_db = testdb::createDatabase(QStringLiteral("standin"));
        m_admin.reset(testdb::connectAdmin(m_db));
        m_a.reset(testdb::connect(m_db));
        m_b.reset(testdb::connect(m_db));
        // Scratch tables whose constraints the error texts are checked against.
        testdb::exec(
            m_admin.get(),
            QStringLiteral(
                "CREATE TABLE dorva.t_pai (id integer PRIMARY KEY, nome varchar(20) NOT NULL,"
                " qtd integer CONSTRAINT t_pai_qtd_positiva CHECK (qtd >= 0))"));
        // Child row 1 points at parent 1. Deleting that parent therefore fails with "dependent
        // rows", and a child pointing at 99 fails with "missing parent".
        testdb::exec(m_admin.get(), QStringLiteral("CREATE TABLE dorva.t_filho (id integer PRIMARY "
                                                   "KEY, pai integer REFERENCES dorva.t_pai)"));
        // Parent 1 already exists, so the "unique" error row's insert of id 1 collides with it.
        testdb::exec(m_admin.get(), QStringLiteral("INSERT INTO dorva.t_pai VALUES (1, 'um', 1)"));
        testdb::exec(m_admin.get(), QStringLiteral("INSERT INTO dorva.t_filho VALUES (1, 1)"));
        // The grant lets m_a run the error-text statements, so their failures come from the
        // constraints rather than from a missing privilege.
        testdb::exec(m_admin.get(),
                     QStringLiteral("GRANT ALL ON dorva.t_pai, dorva.t_filho TO dorva_user"));
    }

    // The connections are closed before the drop because PostgreSQL refuses to drop a database
    // that still has sessions. An empty m_db means createDatabase never returned, so there is
    // nothing to drop.
    void cleanupTestCase() {
        m_a.reset();
        m_b.reset();
        m_admin.reset();
        if (!m_db.isEmpty())
            testdb::dropDatabase(m_db);
    }

    // Each row gives an insert with its parameters, a count through the product name, a delete
    // through that name, and the dorva_internal table holding the rows of every connection. The
    // storage count has no filter, so each storage table must hold no other rows when its row
    // starts.
    void rowsStayWithTheirConnection_data() {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("storage");

        // This row uses upper-case names, extra spaces and line breaks, so the per-connection
        // routing is also checked for a statement in that shape.
        QTest::newRow("clausula_in")
            << "INSERT INTO DORVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( $1 , $2 )"
            << QStringList{"41", "10"} << "SELECT count(*) FROM dorva.clausula_in WHERE chave = 41"
            << "DELETE FROM DORVA.CLAUSULA_IN WHERE CHAVE = 41"
            << "dorva_internal.clausula_in";
        QTest::newRow("dorva_session")
            << "INSERT INTO dorva.dorva_session (name, c_value, n_value) VALUES ($1, $2, $3)"
            << QStringList{"*BDE*PASSWORD", "segredo", "1"}
            << "select count(*) from dorva.dorva_session where name like '*BDE*%'"
            << "delete from dorva.dorva_session where name like '*BDE*%'"
            << "dorva_internal.dorva_session";
        // The count and the delete have no filter. This only works because they see just this
        // connection's rows, and accountingInconsistencies deletes its own rows at the end.
        QTest::newRow("inconsistencia_contabilizacao")
            << "INSERT INTO dorva_fis.inconsistencia_contabilizacao (codigo_empresa, especie) "
               "VALUES ($1, $2)"
            << QStringList{"1", "NF"}
            << "SELECT count(*) FROM dorva_fis.inconsistencia_contabilizacao"
            << "DELETE FROM dorva_fis.inconsistencia_contabilizacao"
            << "dorva_internal.inconsistencia_contabilizacao";
    }

    // m_a inserts twice and m_b once. Each then counts only its own rows (2 and 1), while the
    // admin sees all 3 in storage. m_b's delete empties only m_b's view and leaves m_a's 2 rows;
    // m_a then cleans up after itself.
    void rowsStayWithTheirConnection() {
        QFETCH(QString, insert);
        QFETCH(QStringList, values);
        QFETCH(QString, count);
        QFETCH(QString, remove);
        QFETCH(QString, storage);

        testdb::exec(m_a.get(), insert, values);
        testdb::exec(m_a.get(), insert, values);
        testdb::exec(m_b.get(), insert, values);
        QCOMPARE(testdb::scalar(m_a.get(), count), QStringLiteral("2"));
        QCOMPARE(testdb::scalar(m_b.get(), count), QStringLiteral("1"));
        QCOMPARE(
            testdb::scalar(m_admin.get(), QStringLiteral("SELECT count(*) FROM %1").arg(storage)),
            QStringLiteral("3"));

        testdb::exec(m_b.get(), remove);
        QCOMPARE(testdb::scalar(m_b.get(), count), QStringLiteral("0"));
        QCOMPARE(testdb::scalar(m_a.get(), count), QStringLiteral("2"));
        testdb::exec(m_a.get(), remove);
        QCOMPARE(testdb::scalar(m_a.get(), count), QStringLiteral("0"));
    }

    // The expected lists are exact and ordered, so any extra column in the views fails the
    // comparison.
    void sessionTableShowsOnlyItsColumns() {
        QCOMPARE(columnNames(m_a.get(), QStringLiteral("select * from dorva.dorva_session")),
                 (QStringList{"name", "c_value", "n_value"}));
        QCOMPARE(columnNames(m_a.get(), QStringLiteral("select * from dorva.clausula_in")),
                 (QStringList{"chave", "numero", "data", "caracter"}));
    }

    // m_a's row 42 belongs to a live session, and row 43 belongs to a session that is closed here.
    // The test then checks that 43 is removed only when a later session is set up, and that 42
    // survives.
    void rowsOfEndedConnectionsAreCleared() {
        const QString insert =
            QStringLiteral("INSERT INTO dorva.clausula_in (chave, numero) VALUES ($1, 1)");
        const QString stored =
            QStringLiteral("SELECT count(*) FROM dorva_internal.clausula_in WHERE chave = $1");
        testdb::exec(m_a.get(), insert, {"42"});
        Connection ending(testdb::connect(m_db));
        // The backend pid is taken before closing, so the wait below can tell when the server has
        // ended that session.
        const QString pid = testdb::scalar(ending.get(), QStringLiteral("SELECT pg_backend_pid()"));
        testdb::exec(ending.get(), insert, {"43"});
        ending.reset();
        // Closing the client does not end the backend at once. The test polls pg_stat_activity for
        // up to 10000 ms until the pid is gone.
        QTRY_COMPARE_WITH_TIMEOUT(
            testdb::scalar(m_admin.get(),
                           QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1"),
                           {pid}),
            QStringLiteral("0"), 10000);
        // Row 43 is still stored after its backend has exited, so nothing removes it at disconnect
        // time.
        QCOMPARE(testdb::scalar(m_admin.get(), stored, {"43"}), QStringLiteral("1"));

        // The next session set-up clears what ended connections left.
        Connection next(testdb::connect(m_db));
        // This is checked in storage through the admin connection, so the result does not depend
        // on what the new session can see.
        QCOMPARE(testdb::scalar(m_admin.get(), stored, {"43"}), QStringLiteral("0"));
        // Row 42 survives the clean-up because m_a is still connected, and m_a removes it
        // afterwards.
        QCOMPARE(testdb::scalar(
                     m_a.get(),
                     QStringLiteral("SELECT count(*) FROM dorva.clausula_in WHERE chave = 42")),
                 QStringLiteral("1"));
        testdb::exec(m_a.get(), QStringLiteral("DELETE FROM dorva.clausula_in WHERE chave = 42"));
    }

    // The empty and null rows must both be rejected like a wrong password. The lower-case row
    // checks the comparison against the exact text of the setting.
    void rolePassword_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << roleSecret() << true;
        QTest::newRow("wrong") << "SENHAERRADA0000000000000000000" << false;
        QTest::newRow("lower case") << roleSecret().toLower() << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null") << QString() << false;
    }

    // testdb::exec throws DbError when the statement fails. A rejection must carry SQLSTATE 28P01
    // and the Portuguese message, and the return ends that row. An accepted row goes on to prove
    // the role is usable.
    void rolePassword() {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        Connection conn(testdb::connect(m_db, QStringLiteral("CONSULTA"), false));
        try {
            testdb::exec(conn.get(), QStringLiteral("SELECT dorva.habilita_role($1)"), {password});
            QVERIFY2(accepted, "a wrong password was accepted");
        } catch (const DbError &e) {
            QVERIFY2(!accepted, e.what());
            QCOMPARE(e.sqlState(), QStringLiteral("28P01"));
            QVERIFY(QString::fromUtf8(e.what()).contains(
                QStringLiteral("senha inválida para a role DORVA_USER")));
            return;
        }
        // After acceptance, SET ROLE must succeed and the configuration must be readable, with the
        // same 0 that demoData expects.
        testdb::exec(conn.get(), QStringLiteral("SET ROLE dorva_user"));
        QCOMPARE(
            testdb::scalar(conn.get(),
                           QStringLiteral("SELECT ativa_log_auditoria FROM dorva.config_dorva")),
            QStringLiteral("0"));
    }

    // Rows with setRole false check that a connection enabled by habilita_role still reads nothing
    // before SET ROLE. Rows with true check that dorva_user cannot reach the internal tables or
    // the clean-up routine, and cannot write its own rights, companies, audit log or
    // configuration, whether directly or through the view.
    void deniedStatements_data() {
        QTest::addColumn<bool>("setRole");
        QTest::addColumn<QString>("sql");
        QTest::newRow("config before SET ROLE") << false << "SELECT * FROM dorva.config_dorva";
        QTest::newRow("IN-list before SET ROLE")
            << false << "SELECT count(*) FROM dorva.clausula_in";
        QTest::newRow("company before SET ROLE") << false << "SELECT pkg_dorva.get_empresa()";
        QTest::newRow("role password hash") << true << "SELECT * FROM dorva_internal.role_password";
        QTest::newRow("rows of all connections")
            << true << "SELECT * FROM dorva_internal.clausula_in";
        QTest::newRow("clean-up") << true << "SELECT dorva_internal.clear_ended_sessions()";
        QTest::newRow("own rights") << true << "UPDATE dorva.direito_usuario SET no_insert = 0";
        QTest::newRow("own companies")
            << true << "INSERT INTO dorva.empresa_usuario SELECT * FROM dorva.empresa_usuario";
        QTest::newRow("forged audit row")
            << true << "INSERT INTO dorva.log_dorva (usuario) VALUES ('GERENTE')";
        QTest::newRow("erased audit rows") << true << "DELETE FROM dorva.log_dorva";
        // The view over the user's companies writes nothing either.
        QTest::newRow("own companies through the view")
            << true << "INSERT INTO dorva.empresas_permitidas VALUES (7)";
        QTest::newRow("own companies changed through the view")
            << true << "UPDATE dorva.empresas_permitidas SET codigo_empresa = 7";
        QTest::newRow("own companies removed through the view")
            << true << "DELETE FROM dorva.empresas_permitidas";
        // The configuration switches the audit log for everyone.
        QTest::newRow("audit log switched off")
            << true << "UPDATE dorva.config_dorva SET ativa_log_auditoria = 1";
        QTest::newRow("configuration removed") << true << "DELETE FROM dorva.config_dorva";
        QTest::newRow("configuration added")
            << true << "INSERT INTO dorva.config_dorva (ativa_log_auditoria) VALUES (1)";
    }

    // failureState returns the SQLSTATE of a failed statement and an empty string on success, as
    // the other tests' comparisons with QString() show. Every row here must fail with 42501.
    void deniedStatements() {
        QFETCH(bool, setRole);
        QFETCH(QString, sql);
        Connection conn = enabledOnly();
        if (setRole)
            testdb::exec(conn.get(), QStringLiteral("SET ROLE dorva_user"));
        QCOMPARE(failureState(conn.get(), sql), QStringLiteral("42501"));
    }

    // A member of the product role that runs a bare SET ROLE, without the
    // role password, reads and writes no product data: tables, views,
    // per-connection tables and routines alike. The same statements work
    // once habilita_role succeeded on that connection, and only on it.
    void bareSetRoleReachesNoProductData_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("table") << "SELECT razao_social FROM dorva_fis.empresa";
        QTest::newRow("view") << "SELECT codigo_empresa FROM dorva.empresas_permitidas";
        QTest::newRow("purchase processes") << "SELECT * FROM dorva_mat.processo_compra";
        QTest::newRow("per-connection table")
            << "INSERT INTO dorva.clausula_in (chave, numero) VALUES (52, 1)";
        QTest::newRow("hand-over rows")
            << "INSERT INTO dorva.dorva_session (name, c_value, n_value) VALUES ('x', 'y', 1)";
        QTest::newRow("change") << "UPDATE dorva_ven.entidade SET ativa = ativa";
        // Routines are covered too, not just tables and views.
        QTest::newRow("rights function") << "SELECT pkg_dorva.get_no_insert()";
        QTest::newRow("configuration") << "SELECT ativa_log_auditoria FROM dorva.config_dorva";
    }

    // SET ROLE succeeds on the bare connection, yet the statement still fails with 42501 and the
    // message naming this connection. Another connection of the same user that was enabled
    // succeeds, while the bare one keeps failing, so enabling is tied to the connection. Insert
    // rows that succeed stay with their own connections and go when those end.
    void bareSetRoleReachesNoProductData() {
        QFETCH(QString, sql);
        Connection bare(testdb::connect(m_db, QStringLiteral("COMPRADOR"), false));
        testdb::exec(bare.get(), QStringLiteral("SET ROLE dorva_user"));
        QCOMPARE(failureState(bare.get(), sql), QStringLiteral("42501"));
        QVERIFY(
            failureMessages(bare.get(), sql)
                .value(0)
                .contains(QStringLiteral("a role DORVA_USER não foi habilitada nesta conexão")));
        // Another connection of the same user that enabled the role changes
        // nothing for this one.
        Connection enabled = enabledOnly();
        testdb::exec(enabled.get(), QStringLiteral("SET ROLE dorva_user"));
        QCOMPARE(failureState(enabled.get(), sql), QString());
        QCOMPARE(failureState(bare.get(), sql), QStringLiteral("42501"));
        // Once enabled on this connection, the same statement runs.
        testdb::exec(bare.get(), QStringLiteral("RESET ROLE"));
        testdb::exec(bare.get(), QStringLiteral("SELECT dorva.habilita_role($1)"), {roleSecret()});
        testdb::exec(bare.get(), QStringLiteral("SET ROLE dorva_user"));
        QCOMPARE(failureState(bare.get(), sql), QString());
    }

    // The check leaves the product's plans as they are (no row-level qual
    // that would turn the scans into security barriers and lose indexes).
    void enabledSessionKeepsThePlans_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("keyed process") << "SELECT * FROM dorva_mat.processo_compra p"
                                          " WHERE p.ano_processo = 2026 AND p.numero_processo = 1";
        QTest::newRow("orders of a process")
            << "SELECT o.* FROM dorva_mat.processo_compra p JOIN dorva_mat.ordem_compra o"
               " ON o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo"
               " WHERE p.codigo_empresa = 1";
    }

    void enabledSessionKeepsThePlans() {
        QFETCH(QString, sql);
        // COSTS OFF removes the cost and row estimates, so the plan lines of the two sessions can
        // be compared as text. Each EXPLAIN row has one column, taken with value(0).
        auto plan = [&](PGconn *conn) {
            QStringList lines;
            for (const QStringList &row : testdb::rows(conn, "EXPLAIN (COSTS OFF) " + sql))
                lines << row.value(0);
            return lines;
        };
        // The admin connection's plan is the reference. An extra filter or subplan added for m_a's
        // session would make the line lists differ.
        QCOMPARE(plan(m_a.get()), plan(m_admin.get()));
    }

    // A wrong password enables nothing; the audit routine writes no row for
    // a connection that did not enable the role.
    void wrongPasswordEnablesNothing() {
        // GERENTE's connection is not enabled, and the wrong password is rejected with 28P01. SET
        // ROLE still succeeds afterwards, but reading a product table fails with 42501.
        Connection conn(testdb::connect(m_db, QStringLiteral("GERENTE"), false));
        QCOMPARE(failureState(conn.get(), QStringLiteral("SELECT dorva.habilita_role($1)"),
                              {QStringLiteral("SENHAERRADA")}),
                 QStringLiteral("28P01"));
        testdb::exec(conn.get(), QStringLiteral("SET ROLE dorva_user"));
        QCOMPARE(failureState(conn.get(), QStringLiteral("SELECT count(*) FROM dorva_fis.empresa")),
                 QStringLiteral("42501"));
        const QString count = QStringLiteral("SELECT count(*) FROM dorva.log_dorva");
        const QString before = testdb::scalar(m_admin.get(), count);
        // The call must not fail, since exec would throw, and the admin's count must stay
        // unchanged. So the routine returns quietly without writing.
        testdb::exec(conn.get(), QStringLiteral("SELECT dorva.grava_log_auditoria('F', 'A', 'L')"));
        QCOMPARE(testdb::scalar(m_admin.get(), count), before);
    }

    // functions holds the raw values of the three rights routines, and rights holds them after
    // NVL. For DORVA, which has no rights row, the routines return NULL (read as a null string)
    // and NVL turns it into 0.
    void rights_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QStringList>("rights");
        QTest::newRow("COMPRADOR")
            << "COMPRADOR" << QStringList{"0", "0", "0"} << QStringList{"0", "0", "0"};
        QTest::newRow("CONSULTA") << "CONSULTA" << QStringList{"1", "1", "1"}
                                  << QStringList{"1", "1", "1"};
        QTest::newRow("GERENTE") << "GERENTE" << QStringList{"0", "0", "0"}
                                 << QStringList{"0", "0", "0"};
        QTest::newRow("DORVA, no row") << "DORVA" << QStringList{QString(), QString(), QString()}
                                       << QStringList{"0", "0", "0"};
    }

    void rights() {
        QFETCH(QString, user);
        QFETCH(QStringList, functions);
        QFETCH(QStringList, rights);
        // No third argument is passed, so this opens the connection the same way as m_a and m_b.
        // The rights routines can run directly.
        Connection conn(testdb::connect(m_db, user));
        QCOMPARE(testdb::rows(
                     conn.get(),
                     QStringLiteral("SELECT pkg_dorva.get_no_insert(), pkg_dorva.get_no_update(),"
                                    " pkg_dorva.get_no_delete()")),
                 QList<QStringList>{functions});
        // This is the same call in Oracle style, with NVL, DUAL, a column alias and mixed-case
        // routine names. Unquoted names fold to lower case in PostgreSQL, so these must resolve to
        // the same routines.
        QCOMPARE(
            testdb::rows(conn.get(),
                         QStringLiteral("SELECT NVL(pkg_dorva.get_NO_INSERT(),0) NO_INSERT,"
                                        " NVL(pkg_dorva.get_NO_UPDATE(),0) NO_UPDATE,"
                                        " NVL(pkg_dorva.get_NO_DELETE(),0) NO_DELETE from DUAL")),
            QList<QStringList>{rights});
    }

    void companyPerSession() {
        const QString current = QStringLiteral("select pkg_dorva.get_empresa() EMPRESA from dual");
        // After m_a sets company 7, m_b still reads 1, so the company belongs to each session.
        testdb::exec(m_a.get(), QStringLiteral("SELECT pkg_dorva.set_empresa($1)"), {"7"});
        QCOMPARE(testdb::scalar(m_a.get(), current), QStringLiteral("7"));
        QCOMPARE(testdb::scalar(m_b.get(), current), QStringLiteral("1"));
        // A float8 argument is accepted as well, and 2 reads back as "2".
        testdb::exec(m_a.get(), QStringLiteral("SELECT pkg_dorva.set_empresa($1::float8)"), {"2"});
        QCOMPARE(testdb::scalar(m_a.get(), current), QStringLiteral("2"));
        // m_a goes back to company 1 because demoData reads the logo of the current company.
        testdb::exec(m_a.get(), QStringLiteral("SELECT pkg_dorva.set_empresa(1)"));

        // A session that never set a company reads NULL. So m_b's 1 comes from how the shared
        // sessions were opened, not from a default in get_empresa.
        Connection fresh = enabledOnly();
        testdb::exec(fresh.get(), QStringLiteral("SET ROLE dorva_user"));
        QCOMPARE(testdb::scalar(fresh.get(), current), QString());
    }

    // The "not set" row skips set_config. The "empty" row sets an empty clock and, like "not set",
    // must still return the server time. The "fixed" row must come back verbatim.
    void sysdate_data() {
        QTest::addColumn<QString>("fixed");
        QTest::newRow("not set") << QString();
        QTest::newRow("empty") << "";
        QTest::newRow("fixed") << "2026-01-01 12:00:00";
    }

    void sysdate() {
        QFETCH(QString, fixed);
        // Passing false to set_config makes the value last for the session, not just the current
        // transaction.
        if (!fixed.isNull())
            testdb::exec(m_a.get(),
                         QStringLiteral("SELECT set_config('dorva.fixed_clock', $1, false)"),
                         {fixed});
        const QString value =
            testdb::scalar(m_a.get(), QStringLiteral("SELECT dorva.sysdate() \"Data\" FROM DUAL"));
        // The clock is reset before any comparison. A failed QCOMPARE leaves the function, and the
        // fixed clock would otherwise stay on m_a for later tests.
        testdb::exec(m_a.get(), QStringLiteral("RESET dorva.fixed_clock"));

        // Null and empty both take the server-time branch, because isEmpty holds for each. Only
        // "2026-01-01 12:00:00" is compared verbatim.
        if (!fixed.isEmpty()) {
            QCOMPARE(value, fixed);
            return;
        }
        const QDateTime server =
            QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(server.isValid(), qPrintable(value));
        // The value must parse in the expected format and lie within 60 seconds of the test
        // machine's clock. This assumes both clocks and time zones agree.
        QVERIFY2(qAbs(server.secsTo(QDateTime::currentDateTime())) < 60, qPrintable(value));
    }

    // Removing the fixed_clock_allowed setting must make sysdate refuse a fixed clock with 42501.
    // The clock and the setting are both restored before the comparison, so a failure does not
    // break auditLog, which fixes the clock later.
    void fixedClockOnlyInTestDatabases() {
        const QString option =
            QStringLiteral("DELETE FROM dorva_internal.setting WHERE name = 'fixed_clock_allowed'");
        testdb::exec(m_admin.get(), option);
        testdb::exec(m_a.get(), QStringLiteral("SET dorva.fixed_clock = '2001-01-01 00:00:00'"));
        const QString state = failureState(m_a.get(), QStringLiteral("SELECT dorva.sysdate()"));
        testdb::exec(m_a.get(), QStringLiteral("RESET dorva.fixed_clock"));
        testdb::exec(
            m_admin.get(),
            QStringLiteral(
                "INSERT INTO dorva_internal.setting VALUES ('fixed_clock_allowed', 'yes')"));
        QCOMPARE(state, QStringLiteral("42501"));
    }

    // Dates are day first, so "01/02/2026" must be stored as 1 February. Numbers use a dot as the
    // decimal separator, and the text row carries non-ASCII letters.
    void clausulaInTakesText_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("date") << "DATA"
                              << "25/12/2026"
                              << "2026-12-25 00:00:00";
        QTest::newRow("day before month") << "DATA"
                                          << "01/02/2026"
                                          << "2026-02-01 00:00:00";
        QTest::newRow("date and time") << "DATA"
                                       << "31/01/2026 14:30:15"
                                       << "2026-01-31 14:30:15";
        QTest::newRow("number") << "NUMERO"
                                << "123.45"
                                << "123.45";
        QTest::newRow("negative number") << "NUMERO"
                                         << "-0.5"
                                         << "-0.5";
        QTest::newRow("text") << "CARACTER"
                              << "Conceição"
                              << "Conceição";
    }

    void clausulaInTakesText() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        // The column line varies the spacing. For NUMERO the statement becomes "INSERT INTO
        // DORVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( $1 , $2 )", while DATA gets no
        // trailing space.
        const QString columnLine =
            column == QLatin1String("DATA") ? QStringLiteral("DATA )") : column + " ) ";
        // Both parameters go as text, so the server converts "25/12/2026" or "123.45" to the
        // column's type. On m_a this works without calling set_nls_parameters here.
        testdb::exec(
            m_a.get(),
            QStringLiteral("INSERT INTO DORVA.CLAUSULA_IN ( CHAVE , \n%1\nVALUES ( $1 , $2 )")
                .arg(columnLine),
            {"50", text});
        const QList<QStringList> row = testdb::rows(
            m_a.get(),
            QStringLiteral(
                "SELECT numero, data, caracter FROM dorva.clausula_in WHERE chave = 50"));
        // Row 50 is deleted before the comparisons, so a failing row does not leave it behind for
        // the next one.
        testdb::exec(m_a.get(), QStringLiteral("DELETE FROM dorva.clausula_in WHERE chave = 50"));
        QCOMPARE(row.size(), 1);
        // Only the filled column may hold a value. For DATA the index is 1: row[0][1] must equal
        // "2026-12-25 00:00:00" for the first row, and numero and caracter must be NULL.
        const int index = QStringList{"NUMERO", "DATA", "CARACTER"}.indexOf(column);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(row[0][i], i == index ? stored : QString());
    }

    // A newly enabled session rejects the day-first date with 22008. The month is read as 25,
    // which does not exist. After set_nls_parameters the same insert succeeds, and the row it
    // leaves goes when the connection ends.
    void dateTextNeedsNlsParameters() {
        Connection conn = enabledOnly();
        testdb::exec(conn.get(), QStringLiteral("SET ROLE dorva_user"));
        const QString insert =
            QStringLiteral("INSERT INTO dorva.clausula_in (chave, data) VALUES (51, $1)");
        QCOMPARE(failureState(conn.get(), insert, {"25/12/2026"}), QStringLiteral("22008"));
        testdb::exec(conn.get(), QStringLiteral("SELECT dorva.set_nls_parameters()"));
        QCOMPARE(failureState(conn.get(), insert, {"25/12/2026"}), QString());
    }

    // Each statement fails on m_a. Both its default and its verbose text must map to the one given
    // line. Constraint failures get Portuguese texts with names in upper case, as in NOME and
    // T_PAI_QTD_POSITIVA.
    void errorTextOfServerErrors_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        QTest::newRow("unique") << "INSERT INTO dorva.t_pai VALUES (1, 'x', 0)"
                                << "Registro já cadastrado: já existe um registro com esta chave.";
        QTest::newRow("missing parent") << "INSERT INTO dorva.t_filho VALUES (2, 99)"
                                        << "O registro relacionado informado não existe.";
        QTest::newRow("dependent rows")
            << "DELETE FROM dorva.t_pai WHERE id = 1"
            << "O registro não pode ser excluído ou alterado: há registros que dependem dele.";
        QTest::newRow("not null") << "INSERT INTO dorva.t_pai (id) VALUES (5)"
                                  << "Campo obrigatório não informado: NOME.";
        QTest::newRow("check") << "UPDATE dorva.t_pai SET qtd = -1"
                               << "Valor inválido: a regra T_PAI_QTD_POSITIVA não foi atendida.";
        QTest::newRow("permission")
            << "SELECT * FROM dorva_internal.role_password"
            << "Permissão negada: o usuário não tem acesso a esta operação.";
        // A guard raising 42501 with its own text keeps that text and is not replaced by the
        // generic permission message.
        QTest::newRow("refused by a guard")
            << "DO $$BEGIN RAISE EXCEPTION 'A Ordem de Compra 2026/7 já foi aprovada' USING "
               "ERRCODE = '42501'; END$$"
            << "A Ordem de Compra 2026/7 já foi aprovada";
        // The verbose text of this raise carries a CONTEXT line from the DO block, and the result
        // must still be the bare message.
        QTest::newRow("raised, with context")
            << "DO $$BEGIN RAISE EXCEPTION 'Saldo insuficiente no item %', 3; END$$"
            << "Saldo insuficiente no item 3";
        QTest::newRow("product routine") << "SELECT dorva.habilita_role('x')"
                                         << "senha inválida para a role DORVA_USER";
        // An unknown relation keeps the server's English text. The verbose form adds its SQLSTATE
        // and LOCATION lines, which must not appear in the result.
        QTest::newRow("with position") << "SELECT * FROM tabela_inexistente"
                                       << "relation \"tabela_inexistente\" does not exist";
    }

    void errorTextOfServerErrors() {
        QFETCH(QString, sql);
        QFETCH(QString, text);
        const QStringList messages = failureMessages(m_a.get(), sql);
        // Exactly two messages also proves that the statement failed at all.
        QCOMPARE(messages.size(), 2);
        for (const QString &message : messages)
            QCOMPARE(testdb::scalar(
                         m_a.get(),
                         QStringLiteral("select pkg_erro.mensagem_erro($1) mensagem from dual"),
                         {message}),
                     text);
    }

    // A text without an "ERROR:" prefix comes back unchanged. Leading blank lines are skipped, the
    // prefix is removed, and the DETAIL line is dropped. A leading word with a colon that is not
    // that prefix is kept, and null maps to null.
    void errorTextOfPlainTexts_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("no prefix") << "Falha na conexão"
                                   << "Falha na conexão";
        QTest::newRow("blank lines first") << "\n\nERROR:  algo deu errado\nDETAIL:  mais"
                                           << "algo deu errado";
        QTest::newRow("word like a code") << "DORVA: sem código"
                                          << "DORVA: sem código";
        QTest::newRow("null") << QString() << QString();
    }

    void errorTextOfPlainTexts() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(testdb::scalar(m_a.get(), QStringLiteral("SELECT pkg_erro.mensagem_erro($1)"),
                                {message}),
                 text);
    }

    // registra queues an entry for the calling session, grava_inconsistencia writes the queue into
    // the table, and zera_inconsistencia discards it. Judging from the listed columns, $1 is the
    // company, $2 the date, $4 the especie, $5 the document and $6 the description.
    void accountingInconsistencies() {
        const QString queue =
            QStringLiteral("SELECT pkg_inconsistencia_contabil.registra($1, $2, $3, $4, $5, $6)");
        const QString record =
            QStringLiteral("SELECT pkg_inconsistencia_contabil.grava_inconsistencia()");
        const QString reset =
            QStringLiteral("SELECT pkg_inconsistencia_contabil.zera_inconsistencia()");
        // The description length is capped at 250 by substr, so the 300-character entry lists as
        // 250. This shows only that at least 250 characters were stored.
        const QString list = QStringLiteral(
            "SELECT i.codigo_empresa, i.especie, i.documento, length(substr(i.descricao_erro, 1, "
            "250)) descricao"
            " FROM dorva_fis.inconsistencia_contabilizacao i ORDER BY i.data, i.especie");
        const QString longText = QString(300, QLatin1Char('x'));
        testdb::exec(m_a.get(), queue, {"1", "02/01/2026", "10", "NF", "200", longText});
        testdb::exec(m_a.get(), queue, {"1", "01/01/2026", "11", "NF", "100", "Conta sem saldo"});
        testdb::exec(m_a.get(), queue,
                     {"1", "01/01/2026", "12", "CH", "101", "Centro de custo inválido"});
        testdb::exec(m_b.get(), queue, {"7", "01/01/2026", "20", "NF", "900", "Outra sessão"});

        // m_b discards its queued entry (document 900) before recording, so nothing is written and
        // m_b lists no rows.
        testdb::exec(m_b.get(), reset);
        testdb::exec(m_b.get(), record);
        QCOMPARE(testdb::rows(m_b.get(), list).size(), 0);

        testdb::exec(m_a.get(), record);
        // The rows are ordered by date and then especie. The two 1 January entries come first, CH
        // before NF, then 2 January. The lengths are 24 for "Centro de custo inválido" and 15 for
        // "Conta sem saldo".
        QCOMPARE(testdb::rows(m_a.get(), list), (QList<QStringList>{{"1", "CH", "101", "24"},
                                                                    {"1", "NF", "100", "15"},
                                                                    {"1", "NF", "200", "250"}}));
        // A second recording adds nothing, so the first one consumed the queue.
        testdb::exec(m_a.get(), record);
        QCOMPARE(testdb::rows(m_a.get(), list).size(), 3);

        testdb::exec(m_b.get(), queue, {"7", "01/01/2026", "21", "NF", "901", "Da outra sessão"});
        testdb::exec(m_b.get(), record);
        testdb::exec(m_a.get(), reset);
        // The upper-case table name reaches the same table. m_a's delete removes only m_a's rows,
        // and m_b keeps document 901, whose description "Da outra sessão" has 15 characters.
        testdb::exec(m_a.get(),
                     QStringLiteral("DELETE FROM DORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
        QCOMPARE(testdb::rows(m_a.get(), list).size(), 0);
        QCOMPARE(testdb::rows(m_b.get(), list), (QList<QStringList>{{"7", "NF", "901", "15"}}));
        testdb::exec(m_b.get(),
                     QStringLiteral("DELETE FROM dorva_fis.inconsistencia_contabilizacao"));
    }

    void auditLog() {
        const QString log = QStringLiteral("SELECT dorva.grava_log_auditoria($1, $2, $3)");
        const QString count = QStringLiteral("SELECT count(*) FROM dorva.log_dorva");
        const QString before = testdb::scalar(m_admin.get(), count);
        // The fixed clock makes the recorded date predictable. It is reset before the comparisons
        // below.
        testdb::exec(m_a.get(), QStringLiteral("SET dorva.fixed_clock = '2026-03-04 05:06:07'"));
        testdb::exec(m_a.get(), log, {"F_CotacaoCompraDetalhe", "UPDATE", "Vencedor alterado"});
        // A failing insert (a form name longer than its column) is ignored.
        testdb::exec(m_a.get(), log, {QString(200, QLatin1Char('F')), "UPDATE", "perdido"});
        testdb::exec(m_a.get(), QStringLiteral("RESET dorva.fixed_clock"));

        QCOMPARE(testdb::scalar(m_admin.get(), count).toInt(), before.toInt() + 1);
        // The row is read back through m_a. It carries m_a's user, the fixed clock value and the
        // three arguments unchanged.
        QCOMPARE(
            testdb::rows(
                m_a.get(),
                QStringLiteral("SELECT usuario, data, form, action, observacao FROM dorva.log_dorva"
                               " WHERE observacao = 'Vencedor alterado'")),
            (QList<QStringList>{{"COMPRADOR", "2026-03-04 05:06:07", "F_CotacaoCompraDetalhe",
                                 "UPDATE", "Vencedor alterado"}}));
    }

    // The demo data holds companies 1, 2 and 7, with non-ASCII names. There is a logo for the
    // current company, entities both active and inactive, a single configuration row with the
    // audit flag at 0, and a usable sequence.
    void demoData() {
        QCOMPARE(
            testdb::rows(m_a.get(),
                         QStringLiteral("SELECT codigo_empresa, razao_social FROM dorva_fis.empresa"
                                        " ORDER BY codigo_empresa")),
            (QList<QStringList>{{"1", "Comércio de Peças Ação Ltda"},
                                {"2", "Indústria Metalúrgica São João S.A."},
                                {"7", "Distribuidora Irmãos Conceição Ltda"}}));
        const QString logo = testdb::scalar(
            m_a.get(), QStringLiteral("SELECT LOGOTIPO FROM DORVA_FIS.EMPRESA\n"
                                      " WHERE CODIGO_EMPRESA = pkg_dorva.get_empresa()"));
        // The bytea arrives in hex output form, starting with "\x". mid(2) drops that prefix
        // before decoding, and the bytes must load as a 16 by 16 PNG.
        const QImage image = QImage::fromData(QByteArray::fromHex(logo.mid(2).toLatin1()), "PNG");
        QCOMPARE(image.size(), QSize(16, 16));

        // Both counts must be positive, so the entities include at least one active and one
        // inactive row.
        QCOMPARE(
            testdb::scalar(m_a.get(), QStringLiteral("SELECT count(*) FILTER (WHERE ativa = 1) > 0"
                                                     " AND count(*) FILTER (WHERE ativa = 0) > 0"
                                                     " FROM dorva_ven.entidade")),
            QStringLiteral("t"));
        QCOMPARE(
            testdb::scalar(m_a.get(),
                           QStringLiteral("SELECT ativa_log_auditoria FROM DORVA.CONFIG_DORVA")),
            QStringLiteral("0"));
        // One configuration row, whoever adds another.
        QCOMPARE(
            failureState(
                m_admin.get(),
                QStringLiteral("INSERT INTO dorva.config_dorva (ativa_log_auditoria) VALUES (1)")),
            QStringLiteral("23505"));
        QVERIFY(
            testdb::scalar(m_a.get(),
                           QStringLiteral("SELECT nextval('dorva.seq_demo') SEQUENCIAL FROM DUAL"))
                .toInt() > 0);
    }

    // Every sequence that numbers a table stands at or past the demo's own
    // ids, or the screens' inserts collide with a demo row after a while.
    void demoSequencesAheadOfTheirIds_data() {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // Each row names a sequence, the table it numbers and the column. The sequence name also
        // serves as the row name. ordem_compra and solicitacao_compra each appear twice, once for
        // each numbered column.
        const char *const rows[][3] = {
            {"dorva.sq_auto_texto", "dorva.auto_texto", "id_auto_texto"},
            {"dorva.sq_notificacao", "dorva.notificacao", "id_notificacao"},
            {"dorva.sq_notificacao_anexo", "dorva.notificacao_anexo", "id_notificacao_anexo"},
            {"dorva_fin.sq_credito_pagar_identificado", "dorva_fin.credito_pagar_identificado",
             "id_credito_pagar_identificado"},
            {"dorva_fin.sq_pagamento_fatura", "dorva_fin.pagamento_fatura", "id_pagamento_fatura"},
            {"dorva_ger.sq_alcada_wf", "dorva_ger.alcada_wf", "id_alcada_wf"},
            {"dorva_ger.sq_alcada_wf_custo", "dorva_ger.alcada_wf_custo", "id_alcada_wf_custo"},
            {"dorva_ger.sq_alcada_wf_custo_valor", "dorva_ger.alcada_wf_custo_valor",
             "id_alcada_wf_custo_valor"},
            {"dorva_ger.sq_alcada_wf_grupo", "dorva_ger.alcada_wf_grupo", "id_alcada_wf_grupo"},
            {"dorva_ger.sq_alcada_wf_grupo_valor", "dorva_ger.alcada_wf_grupo_valor",
             "id_alcada_wf_grupo_valor"},
            {"dorva_ger.sq_grupo_workflow", "dorva_ger.grupo_workflow", "id_grupo_workflow"},
            {"dorva_ger.sq_historico_workflow", "dorva_ger.historico_workflow",
             "id_historico_workflow"},
            {"dorva_ger.sq_workflow", "dorva_ger.workflow", "id_workflow"},
            {"dorva_ger.sq_workflow_item", "dorva_ger.workflow_item", "id_workflow_item"},
            {"dorva_mat.sq_condicao_pagamento_compra", "dorva_mat.condicao_pagamento_compra",
             "id_condicao_pagamento_compra"},
            {"dorva_mat.sq_condicao_pagamento_compra_i", "dorva_mat.condicao_pagamento_compra_item",
             "id_condicao_pagamento_compra_i"},
            {"dorva_mat.sq_cotacao_compra", "dorva_mat.cotacao_compra", "id_cotacao_compra"},
            {"dorva_mat.sq_cotacao_compra_forma_pagar", "dorva_mat.cotacao_compra_forma_pagar",
             "id_cotacao_compra_forma_pagar"},
            {"dorva_mat.sq_cotacao_compra_fornecedor", "dorva_mat.cotacao_compra_fornecedor",
             "id_cotacao_compra_fornecedor"},
            {"dorva_mat.sq_cotacao_compra_material", "dorva_mat.cotacao_compra_material",
             "id_cotacao_compra_material"},
            {"dorva_mat.sq_cotacao_compra_material_log", "dorva_mat.cotacao_compra_material_log",
             "id_cotacao_compra_material_log"},
            {"dorva_mat.sq_id_item_compra", "dorva_mat.item_compra", "id_item_compra"},
            {"dorva_mat.sq_id_solicitacao_compra", "dorva_mat.solicitacao_compra",
             "id_solicitacao_compra"},
            {"dorva_mat.sq_material", "dorva_mat.material", "codigo_material"},
            {"dorva_mat.sq_numero_processo_compra", "dorva_mat.processo_compra", "numero_processo"},
            {"dorva_mat.sq_ordem_compra", "dorva_mat.ordem_compra", "numero_ordem_compra"},
            {"dorva_mat.sq_sequencial_ordem_compra", "dorva_mat.ordem_compra",
             "sequencial_ordem_compra"},
            {"dorva_mat.sq_solicitacao_compra", "dorva_mat.solicitacao_compra",
             "numero_solicitacao"},
            {"dorva_mat.sq_solicitacao_compra_anexos", "dorva_mat.solicitacao_compra_anexos",
             "id_solicitacao_compra_anexos"},
            {"dorva_rh.sq_funcionario", "dorva_rh.funcionario", "id_funcionario"},
            {"dorva_ven.sq_entidade_email", "dorva_ven.entidade_email", "id_entidade_email"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1])
                                  << QString::fromLatin1(row[2]);
    }
    void demoSequencesAheadOfTheirIds() {
        QFETCH(QString, sequence);
        QFETCH(QString, table);
        QFETCH(QString, column);
        // The query returns "t" when the sequence's last_value is below the column's maximum.
        // coalesce turns an empty table into 0, so any sequence passes there. For example,
        // last_value 10 against a maximum id of 12 gives "t" and fails.
        const QString behind = testdb::scalar(
            m_admin.get(),
            QStringLiteral("SELECT (SELECT last_value FROM %1) < coalesce(max(%3), 0) FROM %2")
                .arg(sequence, table, column));
        QCOMPARE(behind, QStringLiteral("f"));
    }
};

// QTEST_GUILESS_MAIN builds main around a QCoreApplication. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Standin)
#include "tst_standin.moc"
