#pragma once

// Access to the throw-away test cluster that the CTest fixture starts
// (db/cluster.sh test-start): each test, or suite (SuiteDatabase), clones
// its own database from the template dorva_template and connects to it as
// the demo users or the admin. Plain libpq and Qt Core, so benchmarks can use it too.
//
// The cluster folder is the build's (testpaths::clusterDir()), or
// DORVA_TEST_DB_DIR when set.

#include <QList>
#include <QString>
#include <QStringList>

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace testdb {

// A failed connection or statement; sqlState() is the server's SQLSTATE
// when the server sent one.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, const QString &sqlState = {});
    const QString &sqlState() const { return m_sqlState; }

private:
    QString m_sqlState;
};

struct ConnectionCloser {
    void operator()(PGconn *conn) const { PQfinish(conn); }
};
// Owns a connection from connect() or connectAdmin().
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;

// A value of the cluster's settings.env (DORVA_ROLE_PASSWORD, PGHOST, ...);
// empty when the key is missing. Throws DbError when the file is unreadable.
QString setting(const QString &key);

// A new database cloned from dorva_template, named after prefix and unique
// per process and call.
QString createDatabase(const QString &prefix = QStringLiteral("t"));
void dropDatabase(const QString &name);

// One database for a whole suite, cloned from dorva_template once, where
// each test still starts from the clone as it was made: reset() brings back
// the rows of every table a test wrote and every sequence, and makes the
// clone anew (under the same name) after a test changed the schema.
// Cloning per test costs far more than putting back the few rows a test
// writes. Every connection to the database must be closed before reset().
class SuiteDatabase {
public:
    explicit SuiteDatabase(const QString &prefix);
    ~SuiteDatabase();
    SuiteDatabase(const SuiteDatabase &) = delete;
    SuiteDatabase &operator=(const SuiteDatabase &) = delete;

    const QString &name() const { return m_name; }
    void reset();

private:
    void prepare();
    QString m_name;
};

// libpq connection string for a user of the cluster (the demo users and
// "DORVA" share DORVA_DEMO_PASSWORD; the admin user has its own).
QString connInfo(const QString &db, const QString &user = QStringLiteral("COMPRADOR"));

// Connects; with productSession, also sets the session up as the host does:
// dorva.habilita_role with the role password, SET ROLE dorva_user,
// dorva.set_nls_parameters() and pkg_dorva.set_empresa(1). The caller owns
// the connection (PQfinish, or wrap it in a Connection).
PGconn *connect(const QString &db, const QString &user = QStringLiteral("COMPRADOR"),
                bool productSession = true);
// A superuser connection.
PGconn *connectAdmin(const QString &db);

// Runs one statement; params are bound as untyped text, a null QString as
// SQL NULL. Throws DbError on failure.
void exec(PGconn *conn, const QString &sql, const QStringList &params = {});
// Runs a statement expected to fail: the server's SQLSTATE, or an empty
// text when it succeeded.
QString failureState(PGconn *conn, const QString &sql, const QStringList &params = {});
// The first column of the first row; a null QString for no row or NULL.
QString scalar(PGconn *conn, const QString &sql, const QStringList &params = {});
// Every row, each as its columns' texts (null QString for NULL).
QList<QStringList> rows(PGconn *conn, const QString &sql, const QStringList &params = {});

} // namespace testdb
