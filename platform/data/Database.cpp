/*
 * Keeps every living Database in a process-wide list that find() searches newest first, and routes
 * each statement either through run() or through a batch sent in one round trip. While a pipeline
 * is open, statements and transaction commands collect in m_queued. run() and transactionCommand()
 * send what waits before their own work. sendQueued() hands each answer to its handler and throws
 * the first failure only after all answers are read. attach() and close() close the registered
 * datasets, drop the queue and forget the catalog before replacing or releasing the connection.
 */
#include "Database.h"

#include "ColumnCatalog.h"
#include "DatabaseError.h"
#include "Query.h"
#include "Trace.h"

#include <QScopedValueRollback>

namespace plat {

namespace {

// A function-local static, so the list exists before the first Database is built, whatever the
// order of static initialisation; constructors append and destructors remove, so it holds only
// objects not yet destroyed.
QList<Database *> &registry() {
    static QList<Database *> list;
    return list;
}

} // namespace

Database::Database(const QString &name, QObject *parent)
    : QObject(parent), m_driver(&standardDriver()) {
    setObjectName(name);
    registry().append(this);
}

Database::~Database() {
    registry().removeAll(this);
    closeDataSets();
}

// Walks from the back because constructors append: with two databases both named "main", the one
// built later is returned.
Database *Database::find(const QString &name) {
    const QList<Database *> &list = registry();
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if ((*it)->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

Database &Database::named(const QString &name) {
    Database *db = find(name);
    if (!db)
        throw Error(QStringLiteral("Database '%1' not found").arg(name));
    return *db;
}

// Each line is split at its first '='; a line without one counts as a key with an empty value.
// Keys compare trimmed and case-insensitively, but values come back untrimmed: "USER NAME= bob"
// matches "user name" and yields " bob".
QString Database::paramValue(const QString &name) const {
    for (const QString &line : m_params) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

// The datasets and the queue are cleared before the old connection is replaced. connected is
// emitted only for a non-null connection, and afterConnect is not run here.
void Database::attach(std::unique_ptr<Connection> connection) {
    closeDataSets();
    dropQueued();
    m_catalog.reset();
    m_connection = std::move(connection);
    if (m_connection)
        emit connected();
}

void Database::open() {
    if (isConnected())
        return;
    // Trimmed because paramValue keeps the spaces after '='; a value of only spaces counts as
    // missing.
    const QString server = paramValue(QStringLiteral("SERVER NAME")).trimmed();
    if (server.isEmpty())
        throw Error(
            QStringLiteral("Database '%1' has no SERVER NAME to connect to").arg(databaseName()));
    closeDataSets();
    m_catalog.reset();
    // If the driver throws, the assignment does not happen and m_connection keeps what it held
    // before, while the datasets and the catalog are already gone.
    m_connection = m_driver->open(
        {server, paramValue(QStringLiteral("USER NAME")), paramValue(QStringLiteral("PASSWORD"))});
    // A failing session set-up leaves the database without a connection rather than half set up,
    // and connected is not emitted.
    try {
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        m_connection.reset();
        throw;
    }
    emit connected();
}

// disconnected is emitted only when a connection was held, so a second close() emits nothing.
void Database::close() {
    closeDataSets();
    dropQueued();
    m_catalog.reset();
    if (m_connection) {
        m_connection.reset();
        emit disconnected();
    }
}

// Built lazily on first use; attach, open and close reset it, so it never outlives the connection
// it described.
ColumnCatalog &Database::catalog() {
    if (!m_catalog)
        m_catalog = std::make_unique<ColumnCatalog>(*this);
    return *m_catalog;
}

bool Database::isConnected() const {
    return m_connection && m_connection->isOpen();
}

// A held but closed connection is lost, not merely absent: isConnected and connectionLost are both
// false only when no connection is held at all.
bool Database::connectionLost() const {
    return m_connection && !m_connection->isOpen();
}

int Database::serverVersion() const {
    return m_connection ? m_connection->serverVersion() : 0;
}

// Iterates a copy, so the loop is unaffected if closing a query changes m_dataSets; null QPointers
// are queries already destroyed.
void Database::closeDataSets() {
    const QList<QPointer<Query>> sets = m_dataSets;
    for (const QPointer<Query> &query : sets) {
        if (query)
            query->close();
    }
    m_dataSets.clear();
}

QList<Query *> Database::dataSets() const {
    QList<Query *> out;
    for (const QPointer<Query> &query : m_dataSets) {
        if (query)
            out << query.data();
    }
    return out;
}

// m_beginWaits is cleared with the queue because a BEGIN dropped here never reaches the server.
void Database::dropQueued() {
    m_queued.clear();
    m_beginWaits = false;
}

void Database::registerDataSet(Query *query) {
    if (!m_dataSets.contains(query))
        m_dataSets.append(query);
}

void Database::unregisterDataSet(Query *query) {
    m_dataSets.removeAll(query);
}

// The checks run in this order, so a call made from inside a waiting callback is refused before
// anything else. A lost connection throws a DatabaseError marked connectionLost, which callers can
// tell apart from a database that was never connected.
Connection &Database::checkedConnection() {
    if (m_inWaiting)
        throw Error(QStringLiteral("Database '%1' is waiting for the server on a statement")
                        .arg(databaseName()));
    if (connectionLost())
        throw DatabaseError(
            QStringLiteral("The connection of database '%1' was lost").arg(databaseName()),
            {QStringLiteral("08003"), {}, {}, {}, {}, true});
    if (!isConnected())
        throw Error(QStringLiteral("Database '%1' is not connected").arg(databaseName()));
    return *m_connection;
}

void Database::record(const QString &command, bool ok, const QString &sqlState) const {
    Trace::record(databaseName(), command, {}, ok, sqlState, 0, Trace::nextRoundTrip());
}

void Database::startTransaction() {
    if (inTransaction())
        throw Error(
            QStringLiteral("A transaction is already active on database '%1'").arg(databaseName()));
    if (pipelineOpen()) {
        // What waits goes first, on its own: a BEGIN among the statements
        // would take them into the transaction.
        if (!m_queued.empty())
            sendQueued();
        // queueCommand returns false when the client cannot put BEGIN in a pipeline; the code then
        // falls through and runs it on its own.
        if (queueCommand(TransactionCommand::Begin, {})) {
            m_beginWaits = true;
            return;
        }
    }
    transactionCommand(QStringLiteral("BEGIN"), [](Connection &c) { c.begin(); });
}

void Database::commit() {
    // A failed transaction is ended on its own, as the connection does.
    if (pipelineOpen() && checkedConnection().transactionStatus() != TransactionStatus::Failed &&
        queueCommand(TransactionCommand::Commit, {}, [this](std::shared_ptr<const Result> answer) {
            m_connection->checkCommitted(*answer);
        })) {
        // COMMIT joins the queued statements and the whole batch goes at once. Its handler asks
        // the connection whether the server really committed, and sendQueued throws that failure
        // after reading every answer. A Failed transaction, or a client that cannot queue COMMIT,
        // takes the direct path below.
        sendQueued();
        return;
    }
    transactionCommand(QStringLiteral("COMMIT"), [](Connection &c) { c.commit(); });
}

void Database::rollback() {
    // Nothing to undo: none active, or the connection is gone and the
    // server undid it.
    if (!inTransaction())
        return;
    // inTransaction counts a BEGIN still waiting in the queue. A rollback then still comes here,
    // and transactionCommand first sends the queue, BEGIN included.
    transactionCommand(QStringLiteral("ROLLBACK"), [](Connection &c) { c.rollback(); });
}

void Database::setSavepoint(const QString &name) {
    // Queued inside an open pipeline when the client allows it; otherwise it runs at once.
    if (queueCommand(TransactionCommand::Savepoint, name))
        return;
    transactionCommand(QStringLiteral("SAVEPOINT ") + name,
                       [&](Connection &c) { c.savepoint(name); });
}

void Database::releaseSavepoint(const QString &name) {
    if (queueCommand(TransactionCommand::ReleaseSavepoint, name))
        return;
    transactionCommand(QStringLiteral("RELEASE SAVEPOINT ") + name,
                       [&](Connection &c) { c.releaseSavepoint(name); });
}

bool Database::queueCommand(TransactionCommand command, const QString &savepoint,
                            ResultHandler handler) {
    if (!pipelineOpen())
        return false;
    // The connection is checked here, so a dead or busy connection fails when the command is
    // queued rather than later at send. An empty text means the client runs this command only on
    // its own.
    const QString text = checkedConnection().commandText(command, savepoint);
    if (text.isEmpty())
        return false;
    // Transaction commands carry no bound values and no kept plan, only their rendered text.
    m_queued.push_back({ParsedSql::parse(text), {}, std::move(handler), PlanReuse::None});
    return true;
}

void Database::rollbackToSavepoint(const QString &name) {
    // Never queued, even in an open pipeline; transactionCommand sends what waits first.
    transactionCommand(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name,
                       [&](Connection &c) { c.rollbackToSavepoint(name); });
}

void Database::transactionCommand(const QString &command,
                                  const std::function<void(Connection &)> &run) {
    Connection &connection = checkedConnection();
    // What waits goes first, on its own: a BEGIN among the statements would
    // take them into the transaction.
    if (!m_queued.empty())
        sendQueued();
    // Only a DatabaseError is traced and rethrown naming the command text; any other exception
    // passes through without a trace entry.
    try {
        run(connection);
    } catch (const DatabaseError &e) {
        record(command, false, e.sqlState());
        throw e.withStatement(command);
    }
    record(command, true, {});
}

bool Database::inTransaction() const {
    if (m_beginWaits)
        return true;
    if (!m_connection)
        return false;
    const TransactionStatus status = m_connection->transactionStatus();
    // An aborted (Failed) transaction still counts as active, so rollback() goes on to end it.
    return status == TransactionStatus::InTransaction || status == TransactionStatus::Failed;
}

// Each name is looked up by a linear, case-insensitive search: ":ID" takes the value of
// params["id"]. When two keys differ only in case, the first in QVariantMap key order wins. A name
// with no value throws before anything is sent.
BoundValues Database::valuesFor(const ParsedSql &sql, const QVariantMap &params) const {
    BoundValues values;
    for (const QString &name : sql.names()) {
        auto it = params.cbegin();
        while (it != params.cend() && it.key().compare(name, Qt::CaseInsensitive) != 0)
            ++it;
        if (it == params.cend())
            throw Error(QStringLiteral("No value for parameter '%1'").arg(name));
        values.push_back({name, it.value(), FieldType::Unknown, false});
    }
    return values;
}

int Database::execute(const QString &sql, const QVariantMap &params) {
    const ParsedSql parsed = ParsedSql::parse(sql);
    // rowsAffected is narrowed to int.
    return int(run(parsed, valuesFor(parsed, params))->rowsAffected());
}

QVariant Database::selectValue(const QString &sql, const QVariantMap &params) {
    const ParsedSql parsed = ParsedSql::parse(sql);
    const std::unique_ptr<Result> result = run(parsed, valuesFor(parsed, params));
    // No row or no column gives a null QVariant instead of throwing.
    if (result->rowCount() == 0 || result->columnCount() == 0)
        return {};
    return result->value(0, 0);
}

std::unique_ptr<Result> Database::run(const ParsedSql &sql, const BoundValues &values,
                                      PlanReuse plan) {
    Connection &connection = checkedConnection();
    // This statement goes last in the batch, and the batch's answer for it is returned.
    if (!m_queued.empty())
        return sendQueued(&sql, &values, plan);
    // Each parameter is rendered into the client's own placeholder syntax, by its index.
    const QString text = sql.render([&](int index) { return connection.placeholder(index); });
    const quint64 trip = Trace::nextRoundTrip();
    try {
        std::unique_ptr<Result> result;
        if (m_waiting) {
            // Copied so the callback stays valid even if setWaiting runs from inside it.
            // m_inWaiting is raised only during each call, so checkedConnection refuses statements
            // begun from it. The rollback restores the flag even if waiting throws.
            const std::function<void()> waiting = m_waiting;
            result = connection.execWaiting(text, values, [this, &waiting] {
                const QScopedValueRollback<bool> inside(m_inWaiting, true);
                waiting();
            });
        } else {
            // Plan reuse applies only here: with a waiting callback set, the statement goes
            // through execWaiting whatever plan says.
            result = plan != PlanReuse::None ? connection.execKept(text, values, plan)
                                             : connection.exec(text, values);
        }
        Trace::record(databaseName(), sql.text(), values, true, {}, result->rowsAffected(), trip,
                      plan);
        return result;
    } catch (const DatabaseError &e) {
        Trace::record(databaseName(), sql.text(), values, false, e.sqlState(), 0, trip, plan);
        // An error that already names a statement is rethrown as it is; otherwise it gets this
        // statement's text.
        if (!e.statement().isEmpty())
            throw;
        throw e.withStatement(sql.text());
    }
}

void Database::queue(const ParsedSql &sql, const BoundValues &values, ResultHandler handler,
                     PlanReuse plan) {
    // Without a pipeline the statement runs now and the handler is called before queue() returns.
    if (!pipelineOpen()) {
        std::shared_ptr<const Result> result = run(sql, values, plan);
        if (handler)
            handler(std::move(result));
        return;
    }
    // Called only for its checks, so a lost or busy connection fails at queue time rather than at
    // send.
    checkedConnection();
    m_queued.push_back({sql, values, std::move(handler), plan});
}

void Database::queue(const QString &sql, const QVariantMap &params) {
    const ParsedSql parsed = ParsedSql::parse(sql);
    queue(parsed, valuesFor(parsed, params));
}

void Database::sendQueuedMeanwhile(const std::function<void()> &meanwhile) {
    // What meanwhile throws waits until every answer reached its statement:
    // the connection is left with none unread.
    std::exception_ptr thrown;
    bool ran = false;
    // guarded notes that it ran and keeps meanwhile's exception in thrown, so execPipeline never
    // sees it and can read every answer.
    const std::function<void()> guarded = [&] {
        ran = true;
        const QScopedValueRollback<bool> inside(m_inWaiting, true);
        try {
            if (meanwhile)
                meanwhile();
        } catch (...) {
            thrown = std::current_exception();
        }
    };
    std::exception_ptr failure;
    try {
        sendQueued(nullptr, nullptr, PlanReuse::None, guarded);
    } catch (...) {
        failure = std::current_exception();
    }
    // Nothing was sent, or nothing waited: the work is done all the same.
    if (!ran)
        guarded();
    // meanwhile's exception is thrown in preference to a failure of the batch, which is then
    // dropped.
    if (thrown)
        std::rethrow_exception(thrown);
    if (failure)
        std::rethrow_exception(failure);
}

std::unique_ptr<Result> Database::sendQueued(const ParsedSql *own, const BoundValues *ownValues,
                                             PlanReuse ownPlan,
                                             const std::function<void()> &meanwhile) {
    Connection &connection = checkedConnection();
    std::vector<Queued> batch;
    // The queue is swapped out first, so handlers that queue new statements fill a fresh queue
    // instead of this batch.
    batch.swap(m_queued);
    // From here on the connection tells whether the transaction began.
    m_beginWaits = false;
    if (own)
        batch.push_back({*own, *ownValues, {}, ownPlan});
    if (batch.empty())
        return nullptr;
    std::vector<PipelineStatement> statements;
    statements.reserve(batch.size());
    for (const Queued &q : batch)
        statements.push_back(
            {q.sql.render([&](int index) { return connection.placeholder(index); }), q.values,
             q.plan});
    const quint64 trip = Trace::nextRoundTrip();
    std::vector<PipelineOutcome> outcomes;
    try {
        // If the pipeline call itself throws, there is no outcome per statement: the trace and the
        // error name only the first statement, and the swapped-out batch is not queued again.
        outcomes = connection.execPipeline(statements, meanwhile);
    } catch (const DatabaseError &e) {
        Trace::record(databaseName(), batch.front().sql.text(), batch.front().values, false,
                      e.sqlState(), 0, trip);
        throw e.withStatement(batch.front().sql.text());
    }
    // Every answer reaches its statement; the first failure is thrown after.
    std::exception_ptr failure;
    std::unique_ptr<Result> ownResult;
    // Example with the batch [A, B, own]: A's handler throws, B fails, own succeeds. A's exception
    // is kept, B is traced, and own's rows are moved out. A's exception is then thrown after the
    // loop, so own's result is discarded.
    for (size_t i = 0; i < batch.size(); ++i) {
        const Queued &q = batch[i];
        PipelineOutcome &outcome = outcomes[i];
        if (outcome.result) {
            Trace::record(databaseName(), q.sql.text(), q.values, true, {},
                          outcome.result->rowsAffected(), trip, q.plan);
            // own is the last entry because it was appended after the queued statements.
            if (own && i + 1 == batch.size()) {
                ownResult = std::move(outcome.result);
            } else if (q.handler) {
                try {
                    q.handler(std::shared_ptr<const Result>(std::move(outcome.result)));
                } catch (...) {
                    if (!failure)
                        failure = std::current_exception();
                }
            }
        } else if (outcome.error) {
            Trace::record(databaseName(), q.sql.text(), q.values, false, outcome.error->sqlState(),
                          0, trip, q.plan);
            if (!failure)
                failure = std::make_exception_ptr(outcome.error->withStatement(q.sql.text()));
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return ownResult;
}

} // namespace plat
