/*
 * Tests plat::Database, the connection a name refers to: it either adopts a libpq handle the host
 * already opened, leaving that handle open on close, or opens one of its own from SERVER NAME,
 * USER NAME and PASSWORD lines through a Driver and then runs afterConnect. The tests cover the
 * case-insensitive registry of names, transactions and what a commit of a broken one reports, how
 * server errors split into SQLSTATE, primary text, detail, hint and a plain user message, a lost
 * connection, a row held by another session, the trace that masks secret parameters, and the
 * waiting callback called while a statement is outstanding. initTestCase creates the notes table
 * with the single row (1, 'um'), and cleanup resets every Trace setting and rolls back any
 * transaction a test left open.
 */
#include "DataTestDb.h"

#include "data/DatabaseError.h"
#include "data/Pipeline.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using plat::Database;
using plat::Query;
using plat::Trace;

// The named database: adopting the host's handle, opening its own
// connection from parameters, transactions, server errors and the trace.
class tst_Database : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void registry();
    void paramValue_data();
    void paramValue();
    void attachAndDetachSkipTheHook();
    void openFromParamsRunsTheHook_data();
    void openFromParamsRunsTheHook();
    void openGoesThroughItsDriver();
    void failingHookLeavesNoConnection();
    void openErrors();
    void transactions();
    void commitOfAFailedTransactionFails();
    void serverErrors_data();
    void serverErrors();
    void refusalOfARoutine_data();
    void refusalOfARoutine();
    void executeAndSelectValue();
    void traceMasksSecrets();
    void traceIsOffByDefault();
    void lostConnection_data();
    void lostConnection();
    void rowHeldByAnotherSession_data();
    void rowHeldByAnotherSession();

    void waitingWhileTheServerWorks_data();
    void waitingWhileTheServerWorks();

private:
    // Builds a libpq keyword/value string for the test server from the PGHOST and PGPORT settings
    // and the test database's name, each value in single quotes.
    QString serverConnInfo() const;
    void enableRole(Database &db);
    std::unique_ptr<DataTestDb> m_db;
};

void tst_Database::initTestCase() {
    m_db = std::make_unique<DataTestDb>(
        QStringLiteral("database"),
        testTable(QStringLiteral("notes"), QStringLiteral("id integer PRIMARY KEY, txt text"),
                  {QStringLiteral("1, 'um'")}));
}

void tst_Database::init() {
    Trace::clear();
}

void tst_Database::cleanup() {
    Trace::setEnabled(false);
    Trace::setSink({});
    Trace::setCapacity(10000);
    Trace::clear();
    m_db->database->rollback();
}

void tst_Database::cleanupTestCase() {
    m_db.reset();
}

QString tst_Database::serverConnInfo() const {
    return QStringLiteral("host='%1' port='%2' dbname='%3'")
        .arg(testdb::setting(QStringLiteral("PGHOST")), testdb::setting(QStringLiteral("PGPORT")),
             m_db->name);
}

// The session set-up of a connection of our own: the role's password is
// a bound, secret parameter.
void tst_Database::enableRole(Database &db) {
    Query role;
    role.setDatabase(&db);
    role.setSql(QStringLiteral("SELECT dorva.habilita_role(:senha)"));
    role.paramByName("senha").setSecret(true);
    role.paramByName("senha").setValue(testdb::setting(QStringLiteral("DORVA_ROLE_PASSWORD")));
    role.execSQL();
    db.execute(QStringLiteral("SET ROLE dorva_user"));
}

void tst_Database::registry() {
    // Names are looked up regardless of case.
    QCOMPARE(Database::find(QStringLiteral("DATA_BASE")), m_db->database.get());
    QVERIFY(!Database::find(QStringLiteral("Outra")));
    {
        Database shadow(QStringLiteral("Outra"));
        // Two databases whose names differ only in case: find returns the one made later, and once
        // both are destroyed at the end of the block the name finds nothing.
        Database newer(QStringLiteral("outra"));
        QCOMPARE(Database::find(QStringLiteral("Outra")), &newer);
    }
    QVERIFY(!Database::find(QStringLiteral("Outra")));
}

void tst_Database::paramValue_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("by name, any case")
        << QStringList{"LANGUAGE=2", "SERVER NAME=X"} << "server name"
        << "X";
    // When a key appears twice, the first line wins.
    QTest::newRow("first of two") << QStringList{"LANGUAGE=2", "LANGUAGE=3"} << "LANGUAGE"
                                  << "2";
    QTest::newRow("missing") << QStringList{"LANGUAGE=2"} << "PASSWORD"
                             << "";
    // Only the first '=' splits a line, so the value may contain more of them.
    QTest::newRow("equals sign in the value")
        << QStringList{"SERVER NAME=host=a port=1"} << "SERVER NAME"
        << "host=a port=1";
    QTest::newRow("empty value") << QStringList{"DEFAULT COMPANY="} << "DEFAULT COMPANY"
                                 << "";
}

void tst_Database::paramValue() {
    QFETCH(QStringList, lines);
    QFETCH(QString, name);
    QFETCH(QString, value);
    Database db(QStringLiteral("Params_Base"));
    db.setParams(lines);
    QCOMPARE(db.paramValue(name), value);
    // params() gives the list itself: a line appended to it is seen by paramValue at once.
    db.params() << QStringLiteral("EXTRA=1");
    QCOMPARE(db.paramValue(QStringLiteral("extra")), QString("1"));
}

void tst_Database::attachAndDetachSkipTheHook() {
    // The host's own connection, opened outside Database; attach adopts its handle.
    testdb::Connection host(testdb::connect(m_db->name));
    Database db(QStringLiteral("Attach_Base"));
    int hookRuns = 0;
    db.afterConnect = [&](Database &) { ++hookRuns; };
    db.attach(plat::PgConnection::adopt(host.get()));
    // attach does not run afterConnect, whose set-up belongs to connections the database opens
    // itself.
    QCOMPARE(hookRuns, 0);
    QVERIFY(db.isConnected());
    auto *pg = dynamic_cast<plat::PgConnection *>(db.connection());
    // The adopted wrapper exposes the very PGconn the host opened and does not own it.
    QVERIFY(pg && pg->handle() == host.get() && !pg->ownsHandle());
    QVERIFY(db.serverVersion() >= 150000);

    Query q;
    q.setDatabaseName(QStringLiteral("Attach_Base"));
    q.setSql(QStringLiteral("SELECT txt FROM public.notes"));
    q.open();
    // An open query registers itself with its database, which is how close can find and close it.
    QCOMPARE(db.dataSets(), QList<Query *>{&q});
    db.close();
    QVERIFY(!q.isActive()); // its datasets close with it
    QVERIFY(!db.isConnected());
    QVERIFY(!db.connection());
    // The host's handle still answers after close, because the database never owned it.
    QCOMPARE(testdb::scalar(host.get(), QStringLiteral("SELECT 1")), QString("1")); // not closed
    db.attach(plat::PgConnection::adopt(host.get()));
    q.open();
    QCOMPARE(q.fieldByName("txt").asString(), QString("um"));
    // Re-attaching after close still does not run the hook.
    QCOMPARE(hookRuns, 0);
}

void tst_Database::openFromParamsRunsTheHook_data() {
    QTest::addColumn<bool>("asService");
    QTest::newRow("connection string") << false;
    QTest::newRow("service name") << true;
}

void tst_Database::openFromParamsRunsTheHook() {
    QFETCH(bool, asService);
    QTemporaryDir dir;
    QString server = serverConnInfo();
    if (asService) {
        QFile file(dir.filePath(QStringLiteral("pg_service.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[teste_dorva]\n");
        // Writes a libpq service file: replacing each "' " with a newline puts every key='value'
        // pair on its own line and dropping the quotes leaves lines like host=...; the section
        // name then serves as SERVER NAME.
        file.write(
            server.replace(QStringLiteral("' "), QStringLiteral("'\n")).remove(u'\'').toUtf8());
        file.write("\n");
        file.close();
        // PGSERVICEFILE is the libpq variable naming the service file; the guard below unsets it
        // when the test ends, whether it passes or not.
        qputenv("PGSERVICEFILE", file.fileName().toLocal8Bit());
        server = QStringLiteral("teste_dorva");
    }
    const QString password = testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD"));
    Database db(QStringLiteral("Own_Base"));
    db.setParams({QStringLiteral("SERVER NAME=") + server, QStringLiteral("USER NAME=COMPRADOR"),
                  QStringLiteral("PASSWORD=") + password});
    int hookRuns = 0;
    db.afterConnect = [&](Database &self) {
        ++hookRuns;
        // The hook runs on the freshly opened connection before open returns, so it can use the
        // database it is handed.
        enableRole(self);
    };
    Trace::setEnabled(true);
    const auto unset = qScopeGuard([] { qunsetenv("PGSERVICEFILE"); });
    db.open();
    QCOMPARE(hookRuns, 1);
    // After the hook current_user is the role SET ROLE chose, while session_user stays the login
    // user.
    QCOMPARE(db.selectValue(QStringLiteral("SELECT current_user")).toString(),
             QString("dorva_user"));
    QCOMPARE(db.selectValue(QStringLiteral("SELECT session_user")).toString(),
             QString("COMPRADOR"));
    db.open(); // already connected: nothing happens
    QCOMPARE(hookRuns, 1);

    const QString rolePassword = testdb::setting(QStringLiteral("DORVA_ROLE_PASSWORD"));
    const QList<plat::TraceEntry> entries = Trace::entries();
    // The hook's statement is the first traced, and its bound password shows only as ***.
    QCOMPARE(entries.first().statement, QString("SELECT dorva.habilita_role(:senha)"));
    QCOMPARE(entries.first().paramValue("senha"), QString("***"));
    for (const plat::TraceEntry &entry : entries) {
        // Neither the role password nor the login password appears in any trace entry.
        QVERIFY(!entry.toString().contains(rolePassword));
        QVERIFY(!entry.toString().contains(password));
    }
    db.close();
    QVERIFY(!db.isConnected());
    db.open();
    // Opening again after close runs the hook again.
    QCOMPARE(hookRuns, 2);
}

// Another client stands in for libpq: the database hands it the three
// parameters and runs its set-up on whatever connection comes back.
void tst_Database::openGoesThroughItsDriver() {
    // Records every set of parameters it is handed, then opens through the standard driver so a
    // real connection comes back.
    struct Recording : plat::Driver {
        mutable QList<plat::ConnectionParams> opened;
        std::unique_ptr<plat::Connection> open(const plat::ConnectionParams &p) const override {
            opened << p;
            return plat::standardDriver().open(p);
        }
    } driver;
    const QString password = testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD"));
    Database db(QStringLiteral("Own_Base"));
    db.setDriver(driver);
    // SERVER NAME carries a space on each side; the driver receives it trimmed, exactly
    // serverConnInfo().
    db.setParams({QStringLiteral("SERVER NAME= ") + serverConnInfo() + u' ',
                  QStringLiteral("USER NAME=COMPRADOR"), QStringLiteral("PASSWORD=") + password});
    int hookRuns = 0;
    db.afterConnect = [&](Database &) { ++hookRuns; };
    db.open();
    QCOMPARE(driver.opened.size(), 1);
    QCOMPARE(driver.opened[0].server, serverConnInfo());
    QCOMPARE(driver.opened[0].user, QString("COMPRADOR"));
    QCOMPARE(driver.opened[0].password, password);
    QCOMPARE(hookRuns, 1);
    QCOMPARE(db.selectValue(QStringLiteral("SELECT session_user")).toString(),
             QString("COMPRADOR"));
}

void tst_Database::failingHookLeavesNoConnection() {
    Database db(QStringLiteral("Own_Base"));
    db.setParams(
        {QStringLiteral("SERVER NAME=") + serverConnInfo(), QStringLiteral("USER NAME=COMPRADOR"),
         QStringLiteral("PASSWORD=") + testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD"))});
    // The hook binds a wrong role password, so its statement fails inside open.
    db.afterConnect = [](Database &self) {
        self.execute(QStringLiteral("SELECT dorva.habilita_role(:senha)"),
                     {{QStringLiteral("senha"), QStringLiteral("ERRADA")}});
    };
    try {
        db.open();
        QFAIL("the set-up failure did not propagate");
    } catch (const plat::DatabaseError &e) {
        // The hook's own server error, with its SQLSTATE, is what reaches the caller of open.
        QCOMPARE(e.sqlState(), QString("28P01"));
    }
    // The connection opened before the hook failed is not kept.
    QVERIFY(!db.isConnected());
}

void tst_Database::openErrors() {
    Database db(QStringLiteral("Own_Base"));
    QVERIFY_THROWS_EXCEPTION(plat::Error, db.open()); // no SERVER NAME: no guessing
    const QString wrong = QStringLiteral("senha-que-nao-vale");
    db.setParams({QStringLiteral("SERVER NAME=") + serverConnInfo(),
                  QStringLiteral("USER NAME=COMPRADOR"), QStringLiteral("PASSWORD=") + wrong});
    try {
        db.open();
        QFAIL("a wrong password connected");
    } catch (const plat::DatabaseError &e) {
        // 08001 is the class for a connection the client could not establish; the message never
        // repeats the password tried.
        QCOMPARE(e.sqlState(), QString("08001"));
        QVERIFY(!e.message().contains(wrong));
    }
    QVERIFY(!db.isConnected());
}

void tst_Database::transactions() {
    Database &db = *m_db->database;
    QVERIFY(!db.inTransaction());
    db.startTransaction();
    QVERIFY(db.inTransaction());
    // Transactions do not nest: a second start while one is open throws.
    QVERIFY_THROWS_EXCEPTION(plat::Error, db.startTransaction());
    // Parameter names match regardless of case (ID for :id), and execute returns the number of
    // rows affected.
    QCOMPARE(
        db.execute(QStringLiteral("INSERT INTO public.notes VALUES (:id, :txt)"),
                   {{QStringLiteral("ID"), 2}, {QStringLiteral("txt"), QStringLiteral("dois")}}),
        1);
    db.rollback();
    QVERIFY(!db.inTransaction());
    // The admin session sees only row 1, so the rollback undid the insert.
    QCOMPARE(m_db->adminScalar("SELECT count(*) FROM public.notes"), QString("1"));
    db.startTransaction();
    db.execute(QStringLiteral("INSERT INTO public.notes VALUES (2, 'dois')"));
    db.commit();
    QCOMPARE(m_db->adminScalar("SELECT txt FROM public.notes WHERE id = 2"), QString("dois"));
    db.rollback(); // none active: nothing to do
    // Removes row 2 so that later tests find notes as initTestCase left it.
    db.execute(QStringLiteral("DELETE FROM public.notes WHERE id = 2"));
}

void tst_Database::commitOfAFailedTransactionFails() {
    Database &db = *m_db->database;
    db.startTransaction();
    db.execute(QStringLiteral("INSERT INTO public.notes VALUES (3, 'tres')"));
    // A duplicate of row 1 breaks the open transaction.
    QVERIFY_THROWS_EXCEPTION(plat::DatabaseError, db.execute(QStringLiteral(
                                                      "INSERT INTO public.notes VALUES (1, 'x')")));
    try {
        db.commit();
        QFAIL("a rolled back transaction was reported as committed");
    } catch (const plat::DatabaseError &e) {
        // 25P02 is PostgreSQL's code for a transaction a failed statement broke; the commit throws
        // rather than reporting success.
        QCOMPARE(e.sqlState(), QString("25P02"));
    }
    QVERIFY(!db.inTransaction());
    // The database has left the transaction, and row 3, inserted before the failure, was never
    // stored.
    QCOMPARE(m_db->adminScalar("SELECT count(*) FROM public.notes WHERE id = 3"), QString("0"));
}

void tst_Database::serverErrors_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlState");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("hint");
    QTest::newRow("unique violation")
        << "INSERT INTO public.notes VALUES (:id, 'x')"
        << "23505"
        << "duplicate key value violates unique constraint \"notes_pkey\""
        << "Key (id)=(1) already exists."
        << "";
    QTest::newRow("unknown function") << "SELECT no_such_function(:id)"
                                      << "42883"
                                      << "function no_such_function(unknown) does not exist"
                                      << ""
                                      << "No function matches";
    // Sent with a bound parameter, the text goes as one prepared statement, which the server
    // refuses to split into two commands.
    QTest::newRow("two statements in one call")
        << "SELECT :id; SELECT 2"
        << "42601"
        << "cannot insert multiple commands into a prepared statement"
        << ""
        << "";
}

void tst_Database::serverErrors() {
    QFETCH(QString, sql);
    QFETCH(QString, sqlState);
    QFETCH(QString, primary);
    QFETCH(QString, detail);
    QFETCH(QString, hint);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(sql);
    // Every row's statement has an :id parameter, set to 1, which duplicates the key in the first
    // row.
    q.paramByName("id").setValue(1);
    try {
        q.execSQL();
        QFAIL("no error");
    } catch (const plat::DatabaseError &e) {
        QCOMPARE(e.sqlState(), sqlState);
        QCOMPARE(e.primary(), primary);
        QCOMPARE(e.detail(), detail);
        // The hint is compared only by its start; an empty expected hint requires the error to
        // have none.
        QVERIFY(hint.isEmpty() ? e.hint().isEmpty() : e.hint().startsWith(hint));
        QCOMPARE(e.statement(), sql); // as the program wrote it
        QVERIFY(e.message().startsWith(QLatin1String("ERROR:")));
        QVERIFY(e.message().contains(primary));
        // userMessage is the primary text alone, without the ERROR: prefix, detail or hint.
        QCOMPARE(e.userMessage(), primary);
        QVERIFY(!e.isTransient());
    }
}

// A routine's refusal: the user reads its words alone, never where in the
// server's routines it came from; a conflict with another transaction or
// a lock wait given up may succeed when tried again, a refusal never.
void tst_Database::refusalOfARoutine_data() {
    QTest::addColumn<QString>("sqlState");
    QTest::addColumn<bool>("transient");
    QTest::newRow("insufficient privilege") << "42501" << false;
    QTest::newRow("raised by a rule") << "P0001" << false;
    QTest::newRow("check violation") << "23514" << false;
    QTest::newRow("serialization failure") << "40001" << true;
    QTest::newRow("deadlock") << "40P01" << true;
    QTest::newRow("lock not available") << "55P03" << true;
    QTest::newRow("statement cancelled") << "57014" << true;
}

void tst_Database::refusalOfARoutine() {
    QFETCH(QString, sqlState);
    QFETCH(bool, transient);
    try {
        m_db->database->execute(
            QStringLiteral("DO $$ BEGIN RAISE EXCEPTION 'Recusado pela regra' USING ERRCODE = "
                           "'%1'; END $$")
                .arg(sqlState));
        QFAIL("no error");
    } catch (const plat::DatabaseError &e) {
        QCOMPARE(e.sqlState(), sqlState);
        // The full message keeps the server's CONTEXT line, while the user message carries none of
        // it.
        QVERIFY2(e.message().contains(QLatin1String("CONTEXT")), qPrintable(e.message()));
        // A lock wait given up is told in plain words, whatever the text.
        const QString told = sqlState == QLatin1String("55P03")
                                 ? plat::rowLockedText()
                                 : QStringLiteral("Recusado pela regra");
        QCOMPARE(e.userMessage(), told);
        QCOMPARE(plat::userMessageOf(e), told);
        QCOMPARE(e.isTransient(), transient);
    }
}

void tst_Database::executeAndSelectValue() {
    Database &db = *m_db->database;
    // MIN binds :min regardless of case, and the UPDATE of the single row returns 1.
    QCOMPARE(db.execute(QStringLiteral("UPDATE public.notes SET txt = txt WHERE id >= :min"),
                        {{QStringLiteral("MIN"), 0}}),
             1);
    // A parameter in the text with no value supplied makes execute throw.
    QVERIFY_THROWS_EXCEPTION(plat::Error, db.execute(QStringLiteral("SELECT :faltando")));
    QCOMPARE(db.selectValue(QStringLiteral("SELECT txt FROM public.notes WHERE id = :id"),
                            {{QStringLiteral("id"), 1}}),
             QVariant("um"));
    // A query with no row gives an invalid QVariant, not an error.
    QVERIFY(
        !db.selectValue(QStringLiteral("SELECT txt FROM public.notes WHERE id = 99")).isValid());
    Query call;
    call.setDatabaseName(QStringLiteral("Data_Base"));
    call.setSql(QStringLiteral("DO $$BEGIN PERFORM 1; END$$"));
    // A DO block affects no rows, so execSQL returns 0.
    QCOMPARE(call.execSQL(), 0);
}

void tst_Database::traceMasksSecrets() {
    QList<plat::TraceEntry> sunk;
    Trace::setSink([&](const plat::TraceEntry &entry) { sunk << entry; });
    Trace::setEnabled(true);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT :texto, :nada, :numero, :data, :senha"));
    q.paramByName("texto").setValue("O'Hara");
    q.paramByName("nada").clear();
    q.paramByName("numero").setAsFloat(12.5);
    q.paramByName("data").setAsDate(QDate(2024, 1, 31));
    q.paramByName("senha").setValue("segredo");
    // Marking the parameter secret after its value was set still masks it in the trace.
    q.paramByName("senha").setSecret(true);
    q.open();
    QCOMPARE(Trace::entries().size(), 1);
    const plat::TraceEntry entry = Trace::entries().first();
    QCOMPARE(entry.database, QString("Data_Base"));
    // Strings are quoted as they are, with the inner quote not doubled; a cleared parameter shows
    // NULL, the date in ISO form and the secret as ***.
    QCOMPARE(entry.toString(),
             QString("SELECT :texto, :nada, :numero, :data, :senha [texto='O'Hara', nada=NULL, "
                     "numero=12.5, data=2024-01-31, senha=***]"));
    QCOMPARE(sunk.size(), 1);
    QVERIFY(!sunk.first().toString().contains("segredo"));
    // Masking touches only the trace: the server got the real value and returned it as the fifth
    // unnamed column.
    QCOMPARE(q.fieldByName("?column?_4").asString(), QString("segredo")); // sent all the same

    // A capacity of 2 keeps only the two newest entries: of SELECT 0, 1 and 2 the oldest goes, and
    // so does the entry traced before.
    Trace::setCapacity(2);
    for (int i = 0; i < 3; ++i)
        m_db->database->execute(QStringLiteral("SELECT %1").arg(i));
    QCOMPARE(Trace::statements(), (QStringList{"SELECT 1", "SELECT 2"}));
}

void tst_Database::traceIsOffByDefault() {
    // Relies on cleanup having switched the trace off after the earlier tests.
    QVERIFY(!Trace::isEnabled());
    m_db->database->execute(QStringLiteral("SELECT 1"));
    QVERIFY(Trace::entries().isEmpty());
}

void tst_Database::lostConnection_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("statement") << "statement";
    QTest::newRow("dataset") << "dataset";
    QTest::newRow("in a transaction") << "transaction";
    QTest::newRow("in a pipeline") << "pipeline";
}

// The server ends the session (as when it restarts or the network fails):
// the first statement and every one after it fail as a lost connection,
// told in plain words, with the driver's text kept for the technical copy.
void tst_Database::lostConnection() {
    QFETCH(QString, action);
    // A session of its own, so ending it leaves the admin connection untouched.
    testdb::Connection session(testdb::connect(m_db->name));
    Database db(QStringLiteral("Perdida"));
    db.attach(plat::PgConnection::adopt(session.get()));
    const QString pid =
        QString::number(db.selectValue(QStringLiteral("SELECT pg_backend_pid()")).toInt());
    if (action == "transaction") {
        db.startTransaction();
        db.execute(QStringLiteral("INSERT INTO public.notes VALUES (40, 'quarenta')"));
    }
    // The admin session ends this session's backend, as a server restart would.
    testdb::exec(m_db->admin.get(), "SELECT pg_terminate_backend($1::int)", {pid});

    auto act = [&] {
        if (action == "dataset") {
            Query q;
            q.setDatabase(&db);
            q.setSql(QStringLiteral("SELECT txt FROM public.notes WHERE id = :id"));
            q.paramByName("id").setValue(1);
            q.open();
        } else if (action == "pipeline") {
            plat::Pipeline batch(db);
            db.queue(QStringLiteral("UPDATE public.notes SET txt = txt WHERE id = 1"));
            db.queue(QStringLiteral("UPDATE public.notes SET txt = txt WHERE id = 2"));
            batch.send();
        } else {
            db.execute(QStringLiteral("UPDATE public.notes SET txt = txt WHERE id = 1"));
        }
    };
    // A second attempt must fail the same way: once the loss is known the database stays
    // disconnected rather than connecting again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            act();
            QFAIL("a statement ran on a lost connection");
        } catch (const plat::DatabaseError &e) {
            QVERIFY2(e.connectionLost(), qPrintable(e.message()));
            QVERIFY(plat::isConnectionLost(e));
            // The 08 class covers connection exceptions and 57P the operator interventions, such
            // as a terminated backend.
            QVERIFY(e.sqlState().startsWith(QLatin1String("08")) ||
                    e.sqlState().startsWith(QLatin1String("57P")));
            QVERIFY(!e.message().isEmpty());
            QCOMPARE(e.userMessage(), plat::connectionLostText(1));
            QCOMPARE(plat::userMessageOf(e), plat::connectionLostText(1));
        }
        QVERIFY(!db.isConnected());
        QVERIFY(db.connectionLost());
    }
    // The server undid the open transaction with the session: rolling back
    // does nothing, committing tells the loss.
    QVERIFY(!db.inTransaction());
    db.rollback();
    try {
        db.commit();
        QFAIL("a commit on a lost connection was reported as done");
    } catch (const plat::DatabaseError &e) {
        QVERIFY(e.connectionLost());
    }
    // The row inserted in the transaction case never reached the table.
    QCOMPARE(m_db->adminScalar("SELECT count(*) FROM public.notes WHERE id = 40"), QString("0"));

    // Every language has its words; an unknown one gets Portuguese.
    QVERIFY(plat::connectionLostText(1).startsWith(QStringLiteral("A conexão")));
    QVERIFY(plat::connectionLostText(2).startsWith(QStringLiteral("Se perdió")));
    QVERIFY(plat::connectionLostText(3).startsWith(QStringLiteral("The connection")));
    // An unknown language number, 9, falls back to the language-1 text.
    QCOMPARE(plat::connectionLostText(9), plat::connectionLostText(1));
}

void tst_Database::rowHeldByAnotherSession_data() {
    // The same four actions as lostConnection, run against a held row instead of a lost session.
    lostConnection_data();
}

// Another session holds the row past the session's lock time-out (the
// library sets one on every connection it works on): the statement fails
// as a row another user holds, told in plain words (in Portuguese where no
// error window words it in the user's language), with the server's text
// kept; the connection goes on and writes the row once it is free.
void tst_Database::rowHeldByAnotherSession() {
    QFETCH(QString, action);
    testdb::Connection session(testdb::connect(m_db->name));
    Database db(QStringLiteral("Bloqueada"));
    db.attach(plat::PgConnection::adopt(session.get()));
    // A 200 ms lock time-out makes the blocked statement fail quickly.
    db.execute(QStringLiteral("SET lock_timeout = '200ms'"));
    PGconn *other = m_db->admin.get();
    testdb::exec(other, "BEGIN");
    // The admin session holds row 1 in an open transaction until the ROLLBACK below.
    testdb::exec(other, "SELECT txt FROM public.notes WHERE id = 1 FOR UPDATE");

    const QString update = QStringLiteral("UPDATE public.notes SET txt = 'um' WHERE id = 1");
    QString state, userMessage;
    // Starts true so that a statement which throws nothing fails the !lost check below.
    bool lost = true;
    try {
        if (action == "dataset") {
            Query q;
            q.setDatabase(&db);
            q.setSql(QStringLiteral("SELECT txt FROM public.notes WHERE id = :id FOR UPDATE"));
            q.paramByName("id").setValue(1);
            q.open();
        } else if (action == "pipeline") {
            plat::Pipeline batch(db);
            // The SELECT 1 queued first goes through; the pipeline's failure is the update's.
            db.queue(QStringLiteral("SELECT 1"));
            db.queue(update);
            batch.send();
        } else {
            if (action == "transaction")
                db.startTransaction();
            db.execute(update);
        }
    } catch (const plat::DatabaseError &e) {
        state = e.sqlState();
        userMessage = e.userMessage();
        lost = e.connectionLost();
        QVERIFY(plat::isRowLocked(e));
        QVERIFY(e.message().contains(QStringLiteral("lock")));
    }
    // The lock is released before any check, so a failing QCOMPARE, which returns at once, cannot
    // leave row 1 held for later tests.
    testdb::exec(other, "ROLLBACK");
    QCOMPARE(state, QStringLiteral("55P03"));
    QCOMPARE(userMessage, plat::rowLockedText(1));
    QVERIFY(!lost);
    // In the transaction case the failure leaves the transaction aborted, and it is rolled back
    // before the retry.
    if (db.inTransaction())
        db.rollback();
    // With the row free again, the same connection updates it.
    QCOMPARE(db.execute(update), 1);

    QVERIFY(plat::rowLockedText(2).startsWith(QStringLiteral("El registro")));
    QVERIFY(plat::rowLockedText(3).startsWith(QStringLiteral("The record")));
    QCOMPARE(plat::rowLockedText(9), plat::rowLockedText(1));
}

void tst_Database::waitingWhileTheServerWorks_data() {
    QTest::addColumn<QString>("statement");
    // Rows read from a table another session has locked.
    QTest::newRow("rows") << "rows";
    // Four megabytes written into a row another session holds.
    QTest::newRow("bytes") << "bytes";
    // The session ended while the statement waits.
    QTest::newRow("lost") << "lost";
}

// While a statement waits for the server, the database calls its waiting
// again and again: another session holds what the statement needs and lets
// it go from inside the waiting, once it sees the statement wait for it. A
// statement begun inside the waiting is refused; the waited one answers as
// it would have without waiting, and the connection goes on as before.
void tst_Database::waitingWhileTheServerWorks() {
    QFETCH(QString, statement);
    // Row 50 is the row the holder blocks; the guard below deletes it whatever the outcome.
    testdb::exec(m_db->admin.get(), "INSERT INTO public.notes VALUES (50, 'cinquenta')");
    const auto drop = qScopeGuard(
        [this] { testdb::exec(m_db->admin.get(), "DELETE FROM public.notes WHERE id = 50"); });
    testdb::Connection session(testdb::connect(m_db->name));
    Database db(QStringLiteral("Esperando"));
    db.attach(plat::PgConnection::adopt(session.get()));
    const QString pid =
        QString::number(db.selectValue(QStringLiteral("SELECT pg_backend_pid()")).toInt());
    // A separate admin session holds the lock, since the waiting callback queries m_db->admin
    // while the holder's transaction is still open.
    testdb::Connection holder(testdb::connectAdmin(m_db->name));
    testdb::exec(holder.get(), "BEGIN");
    testdb::exec(holder.get(), statement == "bytes"
                                   ? "SELECT 1 FROM public.notes WHERE id = 50 FOR UPDATE"
                                   : "LOCK TABLE public.notes IN ACCESS EXCLUSIVE MODE");
    const QString holderPid = testdb::scalar(holder.get(), "SELECT pg_backend_pid()");
    int calls = 0;
    bool sawItWait = false;
    QString refused;
    // Until the wait has been seen, each call tries a statement on the waiting database, which
    // must be refused, and asks whether the holder blocks this session; once it does, the call
    // ends the session in the lost case and commits the holder so the statement can finish.
    db.setWaiting([&] {
        ++calls;
        // After the holder has committed, later calls only count.
        if (sawItWait)
            return;
        try {
            db.selectValue(QStringLiteral("SELECT 1"));
        } catch (const plat::Error &e) {
            refused = e.message();
        }
        // pg_blocking_pids lists the sessions blocking the given one; "t" is PostgreSQL's text
        // form of true.
        sawItWait = testdb::scalar(m_db->admin.get(), "SELECT $1::int = ANY(pg_blocking_pids($2))",
                                   {holderPid, pid}) == "t";
        if (!sawItWait)
            return;
        if (statement == "lost")
            testdb::exec(m_db->admin.get(), "SELECT pg_terminate_backend($1::int)", {pid});
        testdb::exec(holder.get(), "COMMIT");
    });
    // 4 * 1024 * 1024 = 4194304 characters of 'x', so the statement sends a large value while it
    // waits.
    const QString big(4 * 1024 * 1024, u'x');
    try {
        Query q;
        q.setDatabase(&db);
        if (statement == "bytes") {
            q.setSql(QStringLiteral("UPDATE public.notes SET txt = :txt WHERE id = 50"));
            q.paramByName("txt").setAsString(big);
            q.execSQL();
            QCOMPARE(q.rowsAffected(), 1);
        } else {
            q.setSql(QStringLiteral("SELECT txt FROM public.notes WHERE id = 50"));
            q.open();
            QCOMPARE(q.fieldByName("txt").asString(), QStringLiteral("cinquenta"));
        }
        // Reaching this line in the lost case would mean the waited statement succeeded on a
        // terminated session.
        QVERIFY(statement != "lost");
    } catch (const plat::DatabaseError &e) {
        QCOMPARE(statement, QStringLiteral("lost"));
        QVERIFY2(e.connectionLost(), qPrintable(e.message()));
    }
    QVERIFY(sawItWait);
    QVERIFY(calls >= 1);
    // The statement tried inside the waiting was refused with a message that speaks of waiting.
    QVERIFY2(refused.contains(QStringLiteral("waiting")), qPrintable(refused));
    // Clears the callback so the checks below run without it.
    db.setWaiting({});
    if (statement == "lost") {
        QVERIFY(db.connectionLost());
        return;
    }
    // The connection still answers after the wait.
    QCOMPARE(db.selectValue(QStringLiteral("SELECT 2")).toInt(), 2);
    if (statement == "bytes")
        QCOMPARE(m_db->adminScalar("SELECT length(txt) FROM public.notes WHERE id = 50"),
                 QString::number(big.size()));
}

QTEST_GUILESS_MAIN(tst_Database)
#include "tst_Database.moc"
