#pragma once

#include "Connection.h"
#include "PgTextCodec.h"

#include <QByteArray>
#include <QHash>
#include <libpq-fe.h>

namespace plat {

// The libpq client: either adopts a connection that someone else opened
// (and will close), or opens and owns one.
class PgConnection : public Connection {
public:
    // Adopts an open handle, such as the host's; the handle stays the
    // caller's and is never closed here.
    static std::unique_ptr<PgConnection> adopt(PGconn *handle);
    // Opens a connection of its own: the server is a service name, or a
    // connection string or URI whose keywords the user and password (when
    // not empty) override. Throws DatabaseError when the server cannot be
    // reached or refuses the login.
    static std::unique_ptr<PgConnection> open(const ConnectionParams &params);
    ~PgConnection() override;
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    PGconn *handle() const { return m_conn; }
    bool ownsHandle() const { return m_owned; }

    bool isOpen() const override;
    std::unique_ptr<Result> exec(const QString &sql, const BoundValues &params) override;
    std::unique_ptr<Result> execKept(const QString &sql, const BoundValues &params,
                                     PlanReuse plan = PlanReuse::Kept) override;
    std::unique_ptr<Result> execWaiting(const QString &sql, const BoundValues &params,
                                        const std::function<void()> &waiting) override;
    std::vector<PipelineOutcome> execPipeline(const std::vector<PipelineStatement> &statements,
                                              const std::function<void()> &meanwhile) override;
    QString placeholder(int index) const override;
    TransactionStatus transactionStatus() const override;
    void begin() override;
    void commit() override;
    void rollback() override;
    void savepoint(const QString &name) override;
    void releaseSavepoint(const QString &name) override;
    void rollbackToSavepoint(const QString &name) override;
    QString commandText(TransactionCommand command, const QString &savepoint) const override;
    void checkCommitted(const Result &answer) const override;
    int serverVersion() const override;
    QString databaseName() const override;
    QString userName() const override;

    // What a statement planned once for any values (PlanReuse::Generic)
    // travels between, in its round trip and transaction: the session's
    // plan mode saved and set to the generic plan, then put back.
    static const char *const GenericPlanBefore;
    static const char *const GenericPlanAfter;

private:
    PgConnection(PGconn *handle, bool owned);
    std::unique_ptr<Result> command(const QString &sql);
    // execPipeline for statements none of which is Generic.
    std::vector<PipelineOutcome> sendPipeline(const std::vector<PipelineStatement> &statements,
                                              const std::function<void()> &meanwhile);
    // The answer of exec and execWaiting: the result's rows, or its
    // failure thrown.
    std::unique_ptr<Result> answerOf(PGresult *result);
    // Sends what libpq holds of a statement sent without blocking, then
    // waits for its answer, calling waiting in between; false when the
    // connection failed on the way.
    bool flushAndWait(const std::function<void()> &waiting);
    pgcodec::DateStyle dateStyle() const;
    PGconn *m_conn;
    bool m_owned;
    // The statements kept prepared in this session, by text and parameter
    // types, under names of their own; at most MaxKeptStatements, the
    // rest run unnamed.
    static constexpr int MaxKeptStatements = 256;
    // How long execWaiting waits on the socket before calling its waiting.
    static constexpr int WaitSliceMs = 20;
    QHash<QByteArray, QByteArray> m_kept;
};

// Opens PgConnections.
class PgDriver : public Driver {
public:
    std::unique_ptr<Connection> open(const ConnectionParams &params) const override;
};

} // namespace plat
