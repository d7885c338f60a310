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

namespace plat {

class ColumnCatalog;
class Pipeline;
class Query;

// A named database: the connection every dataset of that name runs on. It
// either is given a connection, as one adopting the host's handle
// (attach), or opens its own from its NAME=VALUE parameters through its
// driver (open). It sees only the Connection interface.
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(const QString &name = {}, QObject *parent = nullptr);
    ~Database() override;

    // The living database of that name (case-insensitive), the newest when
    // several share it; nullptr when none.
    static Database *find(const QString &name);
    // The same, or plat::Error "Database 'X' not found".
    static Database &named(const QString &name);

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
    // attached connection, whose owner has set its session up already.
    std::function<void(Database &)> afterConnect;

    // Runs on the given connection from now on (an adopted one, such as
    // the host's handle, or one of its own); closes the datasets first.
    void attach(std::unique_ptr<Connection> connection);
    Connection *connection() const { return m_connection.get(); }
    // The client that open() connects with; the standard one (libpq)
    // unless set.
    void setDriver(const Driver &driver) { m_driver = &driver; }

    // Connects on its own from "SERVER NAME" (for libpq a service name or a
    // connection string), "USER NAME" and "PASSWORD", then runs
    // afterConnect. A failing afterConnect closes the connection again and
    // propagates. Nothing happens when already connected.
    void open();
    // Closes every dataset and the connection (an adopted handle is only
    // let go).
    void close();
    bool isConnected() const;
    // It had a connection and lost it (the server ended the session, the
    // network failed): every statement now fails with a DatabaseError
    // whose connectionLost() is true, until another connection is attached
    // or opened.
    bool connectionLost() const;
    int serverVersion() const;

    void closeDataSets();
    QList<Query *> dataSets() const;

    // In an open pipeline BEGIN, SAVEPOINT and RELEASE SAVEPOINT wait for
    // the statements after them, and COMMIT carries what waits (Pipeline.h).
    void startTransaction();
    // Throws when the server had to roll the transaction back (a statement
    // in it failed), instead of reporting success.
    void commit();
    // Nothing when none is active, also on a lost connection.
    void rollback();
    bool inTransaction() const;
    void setSavepoint(const QString &name);
    void releaseSavepoint(const QString &name);
    void rollbackToSavepoint(const QString &name);

    // Runs one statement with ":name" parameters taken from params (names
    // case-insensitive); returns the rows affected.
    int execute(const QString &sql, const QVariantMap &params = {});
    // The first column of the first row; null when there is no row.
    QVariant selectValue(const QString &sql, const QVariantMap &params = {});

    // Runs a parsed statement with its values in the order of its names,
    // recording it in the trace. The data layer's single way to the server:
    // statements waiting in an open pipeline travel with it, in one round
    // trip, and a failure among them is thrown here. plan: whether the
    // statement stays prepared on the connection (Connection::execKept).
    std::unique_ptr<Result> run(const ParsedSql &sql, const BoundValues &values,
                                PlanReuse plan = PlanReuse::None);

    // While set, a statement run on its own (outside a pipeline) calls
    // waiting again and again as long as it waits for the server
    // (Connection::execWaiting): a long transfer keeps the windows painted.
    // A statement of this database begun from inside waiting is refused.
    // Empty (the default): statements block.
    void setWaiting(std::function<void()> waiting) { m_waiting = std::move(waiting); }

    using ResultHandler = std::function<void(std::shared_ptr<const Result>)>;
    // A statement that needs no answer now: while a pipeline is open on the
    // database (Pipeline.h) it waits there, otherwise it runs at once. The
    // handler gets its rows when they arrive.
    void queue(const ParsedSql &sql, const BoundValues &values, ResultHandler handler = {},
               PlanReuse plan = PlanReuse::None);
    void queue(const QString &sql, const QVariantMap &params = {});
    bool pipelineOpen() const { return m_pipelines > 0; }

    // What the server declares of the tables' columns, as far as asked
    // (ColumnCatalog); forgotten when the connection changes.
    ColumnCatalog &catalog();

signals:
    void connected();
    void disconnected();

private:
    friend class Pipeline;
    friend class Query;
    struct Queued {
        ParsedSql sql;
        BoundValues values;
        ResultHandler handler;
        PlanReuse plan = PlanReuse::None;
    };
    // Sends what waits, with own (when given) last; answers own's rows.
    std::unique_ptr<Result> sendQueued(const ParsedSql *own = nullptr,
                                       const BoundValues *ownValues = nullptr,
                                       PlanReuse ownPlan = PlanReuse::None,
                                       const std::function<void()> &meanwhile = {});
    // Sends what waits and runs meanwhile while the server answers
    // (Pipeline::send).
    void sendQueuedMeanwhile(const std::function<void()> &meanwhile);
    // Puts a transaction command among the waiting statements of an open
    // pipeline; false when none is open or the client runs the command
    // only on its own.
    bool queueCommand(TransactionCommand command, const QString &savepoint,
                      ResultHandler handler = {});
    void dropQueued();
    void registerDataSet(Query *query);
    void unregisterDataSet(Query *query);
    Connection &checkedConnection();
    BoundValues valuesFor(const ParsedSql &sql, const QVariantMap &params) const;

    void record(const QString &command, bool ok, const QString &sqlState) const;
    void transactionCommand(const QString &command, const std::function<void(Connection &)> &run);

    QStringList m_params;
    std::unique_ptr<Connection> m_connection;
    const Driver *m_driver;
    std::vector<Queued> m_queued;
    int m_pipelines = 0;
    // A BEGIN waits in the pipeline: the transaction counts as begun.
    bool m_beginWaits = false;
    QList<QPointer<Query>> m_dataSets;
    std::function<void()> m_waiting;
    // Inside m_waiting, while a statement waits, or inside a pipeline's
    // meanwhile, while its statements are answered.
    bool m_inWaiting = false;
    std::unique_ptr<ColumnCatalog> m_catalog;
};

} // namespace plat
