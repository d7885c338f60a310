#pragma once

#include "Connection.h"

#include <QMap>
#include <libpq-fe.h>

namespace plat {

// The libpq client: either adopts a connection that someone else opened
// (and will close), or opens and owns one.
class PgConnection : public Connection {
public:
    // Adopts an open handle; the handle stays the caller's.
    explicit PgConnection(PGconn *handle);
    // Opens a connection from libpq keywords ("service", "dbname" holding a
    // connection string or URI, "user", "password", ...). Empty values are
    // left out. Throws DatabaseError when the server cannot be reached.
    static std::unique_ptr<PgConnection> open(const QMap<QString, QString> &keywords);
    ~PgConnection() override;
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    PGconn *handle() const { return m_conn; }
    bool ownsHandle() const { return m_owned; }

    bool isOpen() const override;
    std::unique_ptr<Result> exec(const QString &sql, const BoundValues &params) override;
    QString placeholder(int index) const override;
    TransactionStatus transactionStatus() const override;
    int serverVersion() const override;
    QString databaseName() const override;
    QString userName() const override;

private:
    PgConnection(PGconn *handle, bool owned);
    PGconn *m_conn;
    bool m_owned;
};

} // namespace plat
