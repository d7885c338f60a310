#pragma once

#include "BoundValue.h"
#include "Connection.h"
#include "ParsedSql.h"
#include "app/Error.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

typedef struct pg_conn PGconn;

namespace plat {

class Query;

// A named database: the connection every dataset of that name runs on. It
// either adopts a connection that the host opened (attachHandle) or opens
// its own from its NAME=VALUE parameters (open).
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(const QString &name = {}, QObject *parent = nullptr);
    ~Database() override;

    // The living database of that name (case-insensitive), the newest when
    // several share it; nullptr when none.
    static Database *find(const QString &name);

    QString databaseName() const { return objectName(); }
    void setDatabaseName(const QString &name) { setObjectName(name); }

    // NAME=VALUE lines.
    QStringList &params() { return m_params; }
    const QStringList &params() const { return m_params; }
    void setParams(const QStringList &params) { m_params = params; }
    // The value of the first line with that name (case-insensitive); empty
    // when there is none.
    QString paramValue(const QString &name) const;

    // Runs after open() has connected: the session set-up. Not run for an
    // adopted handle, whose owner has set its session up already.
    std::function<void(Database &)> afterConnect;

    // Adopts the host's open handle (not owned, never closed here).
    void attachHandle(PGconn *handle);
    // Lets go of an adopted handle without closing it; closes the datasets.
    void detachHandle();
    // Adopts any connection (owned).
    void attachConnection(std::unique_ptr<Connection> connection);
    // The libpq handle, adopted or own; nullptr when not connected.
    PGconn *handle() const;
    Connection *connection() const { return m_connection.get(); }

    // Connects on its own from "SERVER NAME" (a libpq service name or a
    // connection string), "USER NAME" and "PASSWORD", then runs
    // afterConnect. A failing afterConnect closes the connection again and
    // propagates. Nothing happens when already connected.
    void open();
    // Closes every dataset and the connection (an adopted handle is only let go).
    void close();
    bool isConnected() const;
    int serverVersion() const;

    void closeDataSets();
    QList<Query *> dataSets() const;

    void startTransaction();
    // Throws when the server had to roll the transaction back (a statement
    // in it failed), instead of reporting success.
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs one statement with ":name" parameters taken from params (names
    // case-insensitive); returns the rows affected.
    int execute(const QString &sql, const QVariantMap &params = {});
    // The first column of the first row; null when there is no row.
    QVariant selectValue(const QString &sql, const QVariantMap &params = {});

    // Runs a parsed statement with its values in the order of its names,
    // recording it in the trace. The data layer's single way to the server.
    std::unique_ptr<Result> run(const ParsedSql &sql, const BoundValues &values);

signals:
    void connected();
    void disconnected();

private:
    friend class Query;
    void registerDataSet(Query *query);
    void unregisterDataSet(Query *query);
    Connection &checkedConnection();
    BoundValues valuesFor(const ParsedSql &sql, const QVariantMap &params) const;

    QStringList m_params;
    std::unique_ptr<Connection> m_connection;
    QList<QPointer<Query>> m_dataSets;
};

} // namespace plat
