/*
 * Provides tests with PostgreSQL databases on the local test cluster through libpq. Connection
 * settings are read once from the cluster's settings.env. Each new database is cloned from
 * dorva_template under a unique name. A suite database also gets the suite_reset schema, so
 * reset() can put back only the tables written since the last reset; it drops and re-clones
 * instead when the schema changed or the restore fails. Statements go through run(), which sends
 * parameters as text and throws DbError with the SQLSTATE on any failure status. The first
 * connection attempt also starts a thread that ends the process when the cluster's server
 * disappears.
 */
#include "TestDb.h"
#include "TestPaths.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <vector>

namespace testdb {

namespace {

// Used as the unique_ptr deleter, so every PGresult is freed with PQclear on every path, including
// when run() throws.
struct ResultClearer {
    void operator()(PGresult *res) const { PQclear(res); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

// The environment variable, when set, overrides the default directory; it is looked up on every
// call.
QString clusterDir() {
    return qEnvironmentVariable("DORVA_TEST_DB_DIR", testpaths::clusterDir());
}

// settings.env holds shell lines KEY='value' (a quote inside written '\'').
QHash<QString, QString> readSettings() {
    const QString path = clusterDir() + QStringLiteral("/settings.env");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("cannot read %1 (is the test cluster started?)").arg(path));
    QHash<QString, QString> values;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Blank lines and lines with no key before the '=' are skipped.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1);
        // Only a value wrapped in single quotes is unquoted. For example, KEY='it'\''s' gives
        // it's, while an unquoted value is kept exactly as written.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) &&
            value.endsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2)
                        .replace(QStringLiteral("'\\''"), QStringLiteral("'"));
        // A repeated key keeps its last value.
        values.insert(line.left(eq), value);
    }
    return values;
}

// Produces a libpq conninfo value. Backslashes are doubled before quotes are escaped, so the
// backslash added for a quote is not doubled again: pa'ss becomes 'pa\'ss'.
QString quotedConnValue(const QString &value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Inner double quotes are doubled, so a"b becomes "a""b".
QString quotedIdentifier(const QString &name) {
    QString escaped = name;
    return QLatin1Char('"') + escaped.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

Result run(PGconn *conn, const QString &sql, const QStringList &params) {
    std::vector<QByteArray> values;
    std::vector<const char *> pointers;
    // Reserving space up front means push_back never reallocates, so the pointers taken into
    // earlier QByteArrays stay valid until PQexecParams has read them.
    values.reserve(params.size());
    for (const QString &param : params) {
        values.push_back(param.toUtf8());
        // A null QString is sent as SQL NULL, while an empty but non-null one is sent as ''.
        pointers.push_back(param.isNull() ? nullptr : values.back().constData());
    }
    // No parameter types are given, so the server infers them; results come back in text format.
    Result res(PQexecParams(conn, sql.toUtf8().constData(), int(pointers.size()), nullptr,
                            pointers.data(), nullptr, nullptr, 0));
    // A missing result counts as a fatal error, and its message is then taken from the connection.
    const ExecStatusType status = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char *message = res ? PQresultErrorMessage(res.get()) : PQerrorMessage(conn);
        const char *state = res ? PQresultErrorField(res.get(), PG_DIAG_SQLSTATE) : nullptr;
        throw DbError(QString::fromUtf8(message).trimmed(), QString::fromUtf8(state));
    }
    return res;
}

QString cell(const PGresult *res, int row, int column) {
    // SQL NULL reads as a null QString.
    if (PQgetisnull(res, row, column))
        return {};
    return QString::fromUtf8(PQgetvalue(res, row, column));
}

// The server's pid from its postmaster.pid; 0 when the file is gone.
long serverPid(const QByteArray &pidFile) {
    FILE *file = std::fopen(pidFile.constData(), "r");
    if (!file)
        return 0;
    long pid = 0;
    // A first line that does not parse as a number also gives 0.
    if (std::fscanf(file, "%ld", &pid) != 1)
        pid = 0;
    std::fclose(file);
    return pid;
}

// Once a test has reached the cluster, a watch ends the test at once with
// the reason when the cluster's server goes away under it: a test left
// waiting on a connection that is gone (or on the error box it raised)
// would otherwise stand until its time-out. A thread, so that it also
// ends a test whose main thread waits inside a modal loop.
void watchCluster() {
    // call_once ensures that only one watcher thread is ever started per process, however many
    // connections are opened.
    static std::once_flag once;
    std::call_once(once, [] {
        const QByteArray pidFile =
            (clusterDir() + QStringLiteral("/data/postmaster.pid")).toLocal8Bit();
        const QByteArray dir = clusterDir().toLocal8Bit();
        std::thread([pidFile, dir] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                const long pid = serverPid(pidFile);
                // Signal 0 only tests whether the process exists. EPERM means it exists but cannot
                // be signalled, so that also counts as alive.
                if (pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
                    continue;
                // Read again: the file may be rewritten while it was read.
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                const long again = serverPid(pidFile);
                if (again > 0 && (::kill(pid_t(again), 0) == 0 || errno == EPERM))
                    continue;
                std::fprintf(stderr,
                             "FAIL!  : the test cluster in %s is gone: its server stopped while "
                             "this test ran (another test run or a stop of the cluster)\n",
                             dir.constData());
                // _exit ends the process at once without running exit handlers or destructors, so
                // it does not wait for the main thread, wherever that thread is blocked.
                std::fflush(stderr);
                ::_exit(1);
            }
        }).detach();
    });
}

PGconn *open(const QString &info) {
    // The watch starts before the first connection attempt, even if that attempt then fails.
    watchCluster();
    PGconn *conn = PQconnectdb(info.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        // The failed connection object is freed before throwing, so the caller never receives one.
        PQfinish(conn);
        throw DbError(message);
    }
    return conn;
}

// Runs a script of several statements (the simple protocol takes them in
// one go); throws DbError on the first failure.
void runScript(PGconn *conn, const char *script) {
    // PQexec without parameters is what allows several statements in one string. A DbError thrown
    // from here carries no SQLSTATE.
    const Result res(PQexec(conn, script));
    const ExecStatusType status = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw DbError(
            QString::fromUtf8(res ? PQresultErrorMessage(res.get()) : PQerrorMessage(conn))
                .trimmed());
}

// What a suite's database keeps to be put back after each test: a copy
// of every table as cloned, a trigger on each that notes the tables a
// statement wrote, the sequences' values, and an event trigger that notes
// a change of the schema (objects of a session's own temporary schema
// aside), after which only a fresh clone will do. restore() puts back the
// noted tables with triggers and foreign keys off, as the rows were
// consistent when copied.
constexpr char SuiteResetSql[] = R"sql(
CREATE SCHEMA suite_reset;
CREATE TABLE suite_reset.kept (rel regclass PRIMARY KEY, copy text NOT NULL, columns text NOT NULL);
CREATE TABLE suite_reset.changed (rel regclass PRIMARY KEY);
CREATE TABLE suite_reset.sequence_state (seq regclass PRIMARY KEY, value bigint NOT NULL, called boolean NOT NULL);
CREATE TABLE suite_reset.schema_changed (command text);
CREATE FUNCTION suite_reset.note_change() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog AS $$
BEGIN
    INSERT INTO suite_reset.changed VALUES (TG_RELID) ON CONFLICT DO NOTHING;
    RETURN NULL;
END $$;
CREATE FUNCTION suite_reset.note_schema_change() RETURNS event_trigger LANGUAGE plpgsql
    SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    INSERT INTO suite_reset.schema_changed
    SELECT c.command_tag FROM pg_event_trigger_ddl_commands() c
     WHERE c.schema_name IS NULL OR c.schema_name NOT LIKE 'pg\_temp%';
END $$;
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT c.oid, c.oid::regclass AS rel FROM pg_class c
               JOIN pg_namespace n ON n.oid = c.relnamespace
              WHERE c.relkind = 'r' AND n.nspname NOT IN ('information_schema', 'suite_reset')
                AND n.nspname NOT LIKE 'pg\_%'
    LOOP
        EXECUTE format('CREATE TABLE suite_reset.%I AS SELECT * FROM %s', 'copy_' || t.oid, t.rel);
        INSERT INTO suite_reset.kept
        SELECT t.rel, format('suite_reset.%I', 'copy_' || t.oid),
               string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum)
          FROM pg_attribute a
         WHERE a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = '';
        EXECUTE format('CREATE TRIGGER suite_reset_note AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE'
                       ' ON %s FOR EACH STATEMENT EXECUTE FUNCTION suite_reset.note_change()', t.rel);
    END LOOP;
END $$;
INSERT INTO suite_reset.sequence_state
SELECT format('%I.%I', schemaname, sequencename)::regclass, coalesce(last_value, start_value),
       last_value IS NOT NULL
  FROM pg_sequences;
CREATE FUNCTION suite_reset.restore() RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
    t record;
BEGIN
    IF EXISTS (SELECT FROM suite_reset.schema_changed) THEN
        RETURN false;
    END IF;
    PERFORM set_config('session_replication_role', 'replica', true);
    FOR t IN SELECT k.rel, k.copy, k.columns FROM suite_reset.kept k JOIN suite_reset.changed USING (rel)
    LOOP
        EXECUTE format('DELETE FROM %s', t.rel);
        EXECUTE format('INSERT INTO %s (%s) OVERRIDING SYSTEM VALUE SELECT %s FROM %s',
                       t.rel, t.columns, t.columns, t.copy);
    END LOOP;
    DELETE FROM suite_reset.changed;
    PERFORM setval(seq, value, called) FROM suite_reset.sequence_state;
    RETURN true;
END $$;
CREATE EVENT TRIGGER suite_reset_schema ON ddl_command_end
    EXECUTE FUNCTION suite_reset.note_schema_change();
)sql";

void cloneTemplate(const QString &name) {
    // The clone is created from a session in the postgres database, since PostgreSQL will not copy
    // a template that has other sessions connected to it.
    Connection admin(connectAdmin(QStringLiteral("postgres")));
    exec(admin.get(),
         QStringLiteral("CREATE DATABASE %1 TEMPLATE dorva_template").arg(quotedIdentifier(name)));
}

} // namespace

DbError::DbError(const QString &message, const QString &sqlState)
    : std::runtime_error(message.toStdString()), m_sqlState(sqlState) {}

// The settings are read once per process under a mutex, and read again only while none have been
// loaded. An unreadable file throws on every call, and a missing key gives an empty string.
QString setting(const QString &key) {
    static QMutex mutex;
    static QHash<QString, QString> values;
    QMutexLocker lock(&mutex);
    if (values.isEmpty())
        values = readSettings();
    return values.value(key);
}

QString createDatabase(const QString &prefix) {
    static QAtomicInt counter;
    // Characters outside [a-z0-9_] become '_', and the base is cut to 32 characters; "Cadastro-X"
    // becomes cadastro_x, giving something like cadastro_x_4711_0_0a3f. The pid separates
    // concurrent runs, the atomic counter separates calls within this process, and the four hex
    // digits separate reused pids.
    QString base = prefix.toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    const QString name =
        QStringLiteral("%1_%2_%3_%4")
            .arg(base.left(32))
            .arg(QCoreApplication::applicationPid())
            .arg(counter.fetchAndAddRelaxed(1))
            .arg(QRandomGenerator::global()->bounded(0x10000), 4, 16, QLatin1Char('0'));
    cloneTemplate(name);
    return name;
}

void dropDatabase(const QString &name) {
    Connection admin(connectAdmin(QStringLiteral("postgres")));
    // FORCE ends other sessions on the database first, and IF EXISTS makes dropping a database
    // that is already gone succeed.
    exec(admin.get(),
         QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedIdentifier(name)));
}

SuiteDatabase::SuiteDatabase(const QString &prefix) : m_name(createDatabase(prefix)) {
    prepare();
}

SuiteDatabase::~SuiteDatabase() {
    try {
        dropDatabase(m_name);
    } catch (...) {
        // A database left behind goes with the test cluster.
    }
}

// The kept copies are taken from the database exactly as cloned, that is, the template's rows.
// reset() runs this again after every re-clone.
void SuiteDatabase::prepare() {
    Connection admin(connectAdmin(m_name));
    runScript(admin.get(), SuiteResetSql);
}

void SuiteDatabase::reset() {
    bool restored = false;
    try {
        Connection admin(connectAdmin(m_name));
        // A connection still open in a transaction would hold the rows:
        // then the fresh clone below ends it.
        exec(admin.get(), QStringLiteral("SET lock_timeout = '5s'"));
        // restore() returns false once the event trigger has noted any schema change. The boolean
        // arrives as the text "t" or "f", and any DbError, such as the 5 s lock timeout, also
        // leads to a re-clone.
        restored = scalar(admin.get(), QStringLiteral("SELECT suite_reset.restore()")) ==
                   QStringLiteral("t");
    } catch (const DbError &) {
        restored = false;
    }
    if (restored)
        return;
    // The fallback costs a full drop and clone; dropping with FORCE also ends the sessions that
    // were holding the locks.
    dropDatabase(m_name);
    cloneTemplate(m_name);
    prepare();
}

QString connInfo(const QString &db, const QString &user) {
    const QString admin = setting(QStringLiteral("DORVA_ADMIN_USER"));
    // The admin user gets the admin password and every other user gets the demo password. Every
    // value is quoted, so spaces or quotes in it cannot break the conninfo string.
    const QString password = setting(user == admin ? QStringLiteral("DORVA_ADMIN_PASSWORD")
                                                   : QStringLiteral("DORVA_DEMO_PASSWORD"));
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5 client_encoding=UTF8 "
                          "application_name=testdb")
        .arg(quotedConnValue(setting(QStringLiteral("PGHOST"))),
             quotedConnValue(setting(QStringLiteral("PGPORT"))), quotedConnValue(db),
             quotedConnValue(user), quotedConnValue(password));
}

PGconn *connect(const QString &db, const QString &user, bool productSession) {
    PGconn *conn = open(connInfo(db, user));
    // A product session runs four setup statements in this order. The role password is passed as a
    // parameter rather than placed in the SQL text.
    if (!productSession)
        return conn;
    try {
        exec(conn, QStringLiteral("SELECT dorva.habilita_role($1)"),
             {setting(QStringLiteral("DORVA_ROLE_PASSWORD"))});
        exec(conn, QStringLiteral("SET ROLE dorva_user"));
        exec(conn, QStringLiteral("SELECT dorva.set_nls_parameters()"));
        exec(conn, QStringLiteral("SELECT pkg_dorva.set_empresa(1)"));
    } catch (...) {
        // On any failure the connection is closed before rethrowing, so no half-configured session
        // is returned.
        PQfinish(conn);
        throw;
    }
    return conn;
}

PGconn *connectAdmin(const QString &db) {
    return open(connInfo(db, setting(QStringLiteral("DORVA_ADMIN_USER"))));
}

void exec(PGconn *conn, const QString &sql, const QStringList &params) {
    run(conn, sql, params);
}

QString failureState(PGconn *conn, const QString &sql, const QStringList &params) {
    try {
        // Returns the failing statement's SQLSTATE, or empty on success. A failure that produced
        // no result object also has an empty state, so empty does not always mean success.
        run(conn, sql, params);
    } catch (const DbError &e) {
        return e.sqlState();
    }
    return {};
}

QString scalar(PGconn *conn, const QString &sql, const QStringList &params) {
    const Result res = run(conn, sql, params);
    // Only the first column of the first row is returned. No rows or no columns give an empty
    // string, which cannot be told apart from NULL or ''.
    if (PQntuples(res.get()) == 0 || PQnfields(res.get()) == 0)
        return {};
    return cell(res.get(), 0, 0);
}

QList<QStringList> rows(PGconn *conn, const QString &sql, const QStringList &params) {
    const Result res = run(conn, sql, params);
    QList<QStringList> result;
    // Every cell comes back as text, with NULL as a null QString.
    for (int row = 0; row < PQntuples(res.get()); ++row) {
        QStringList columns;
        for (int column = 0; column < PQnfields(res.get()); ++column)
            columns << cell(res.get(), row, column);
        result << columns;
    }
    return result;
}

} // namespace testdb
