#include "PgConnection.h"

#include "DatabaseError.h"
#include "PgResult.h"
#include "ValueText.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <exception>
#include <poll.h>
#include <vector>

namespace plat {

namespace {

Q_LOGGING_CATEGORY(lcPg, "plat.data.pg", QtWarningMsg)

QString field(const PGresult *result, int code) {
    return QString::fromUtf8(PQresultErrorField(result, code)).trimmed();
}

// The failure a result (or, without one, the connection) reports; the
// result is cleared.
DatabaseError errorOf(PGconn *conn, PGresult *result) {
    DatabaseError::Details details;
    DatabaseError::Names names;
    QString message;
    // A fatal error ends the session, also when libpq has not yet seen
    // the connection close (the first answer of a pipeline).
    bool fatal = false;
    if (result) {
        const QString severity = field(result, PG_DIAG_SEVERITY_NONLOCALIZED);
        fatal = severity == QLatin1String("FATAL") || severity == QLatin1String("PANIC");
        details.sqlState = field(result, PG_DIAG_SQLSTATE);
        details.primary = field(result, PG_DIAG_MESSAGE_PRIMARY);
        details.detail = field(result, PG_DIAG_MESSAGE_DETAIL);
        details.hint = field(result, PG_DIAG_MESSAGE_HINT);
        names.schema = field(result, PG_DIAG_SCHEMA_NAME);
        names.table = field(result, PG_DIAG_TABLE_NAME);
        names.column = field(result, PG_DIAG_COLUMN_NAME);
        names.constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
        message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        PQclear(result);
    }
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (details.primary.isEmpty())
        details.primary = message;
    details.connectionLost = fatal || PQstatus(conn) != CONNECTION_OK;
    if (details.sqlState.isEmpty() && details.connectionLost)
        details.sqlState = QStringLiteral("08006"); // connection failure
    return DatabaseError(message, std::move(details), std::move(names));
}

DatabaseError copyRefused() {
    return DatabaseError(QStringLiteral("COPY statements are not supported"),
                         {QStringLiteral("0A000"), {}, {}, {}, {}, false});
}

// A statement's values as libpq takes them: texts (null for NULL) and
// types (0, untyped, unless a type was given).
struct EncodedParams {
    explicit EncodedParams(const BoundValues &params)
        : texts(params.size()), values(params.size(), nullptr), types(params.size(), 0) {
        for (size_t i = 0; i < params.size(); ++i) {
            const BoundValue &p = params[i];
            types[i] = pgcodec::oidOf(p.type);
            if (!valuetext::isNull(p.value)) {
                texts[i] = pgcodec::encode(p.value, p.type);
                // libpq takes values as C strings: a NUL would cut the value
                // short without a word. Bytes travel hex-encoded, never with one.
                if (texts[i].contains('\0'))
                    throw Error(
                        QStringLiteral("A text cannot hold the NUL character (parameter :%1)")
                            .arg(p.name));
                values[i] = texts[i].constData();
            }
        }
    }
    int count() const { return int(values.size()); }
    std::vector<QByteArray> texts;
    std::vector<const char *> values;
    std::vector<Oid> types;
};

QByteArray statementText(const QString &sql) {
    QByteArray text = sql.toUtf8();
    if (text.contains('\0'))
        throw Error(QStringLiteral("A statement cannot hold the NUL character"));
    return text;
}

// Savepoints are named by the program, never by data; anything but a plain
// identifier is a mistake.
const QString &checkedName(const QString &name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw Error(QStringLiteral("Invalid savepoint name '%1'").arg(name));
    return name;
}

void logNotice(void *, const char *message) {
    qCDebug(lcPg) << QString::fromUtf8(message).trimmed();
}

// A name for a statement kept on the session, used by no connection before
// it: a connection adopted anew on the same handle (the host syncs again)
// may take its former one's address while the session still holds that
// one's statements, and the other library, with its own copy of this
// counter, keeps statements on the same handle.
QByteArray keptName() {
    static const QByteArray library =
        QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    static std::atomic<quint64> serial{0};
    return "plat_kept_" + library + '_' + QByteArray::number(++serial);
}

} // namespace

PgConnection::PgConnection(PGconn *handle, bool owned) : m_conn(handle), m_owned(owned) {}

std::unique_ptr<PgConnection> PgConnection::adopt(PGconn *handle) {
    return std::unique_ptr<PgConnection>(new PgConnection(handle, false));
}

std::unique_ptr<PgConnection> PgConnection::open(const ConnectionParams &params) {
    const QString server = params.server.trimmed();
    const bool connectionString = server.contains(u'=') ||
                                  server.startsWith(QLatin1String("postgresql://")) ||
                                  server.startsWith(QLatin1String("postgres://"));
    // A connection string in "dbname" is expanded first, so that the
    // keywords after it win.
    QList<QPair<QString, QString>> keywords{
        {connectionString ? QStringLiteral("dbname") : QStringLiteral("service"), server},
        {QStringLiteral("user"), params.user},
        {QStringLiteral("password"), params.password},
        {QStringLiteral("client_encoding"), QStringLiteral("UTF8")},
        {QStringLiteral("fallback_application_name"), QCoreApplication::applicationName().isEmpty()
                                                          ? QStringLiteral("suprimentos")
                                                          : QCoreApplication::applicationName()},
    };
    std::vector<QByteArray> storage;
    for (const auto &[key, value] : keywords) {
        if (value.isEmpty())
            continue;
        storage.push_back(key.toUtf8());
        storage.push_back(value.toUtf8());
    }
    std::vector<const char *> keys, values;
    for (size_t i = 0; i < storage.size(); i += 2) {
        keys.push_back(storage[i].constData());
        values.push_back(storage[i + 1].constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);

    PGconn *conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn)
        throw DatabaseError(QStringLiteral("Out of memory opening a database connection"),
                            {QStringLiteral("08001"), {}, {}, {}, {}, false});
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw DatabaseError(message, {QStringLiteral("08001"), message, {}, {}, {}, false});
    }
    PQsetNoticeProcessor(conn, logNotice, nullptr);
    return std::unique_ptr<PgConnection>(new PgConnection(conn, true));
}

PgConnection::~PgConnection() {
    if (m_owned && m_conn)
        PQfinish(m_conn);
}

bool PgConnection::isOpen() const {
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

pgcodec::DateStyle PgConnection::dateStyle() const {
    return pgcodec::DateStyle::fromSetting(PQparameterStatus(m_conn, "DateStyle"));
}

std::unique_ptr<Result> PgConnection::exec(const QString &sql, const BoundValues &params) {
    const EncodedParams p(params);
    const QByteArray text = statementText(sql);
    return answerOf(PQexecParams(m_conn, text.constData(), p.count(), p.types.data(),
                                 p.values.data(), nullptr, nullptr, 0));
}

std::unique_ptr<Result> PgConnection::answerOf(PGresult *result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    switch (status) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        break;
    case PGRES_COPY_IN:
    case PGRES_COPY_OUT:
    case PGRES_COPY_BOTH:
        PQclear(result);
        // Leave the copy state so the connection stays usable.
        PQputCopyEnd(m_conn, "COPY is not supported");
        while ((result = PQgetResult(m_conn)))
            PQclear(result);
        throw copyRefused();
    default:
        throw errorOf(m_conn, result);
    }
    return std::make_unique<PgResult>(result, dateStyle());
}

std::unique_ptr<Result> PgConnection::execWaiting(const QString &sql, const BoundValues &params,
                                                  const std::function<void()> &waiting) {
    if (!waiting)
        return exec(sql, params);
    // What waiting throws waits until the statement is over: the
    // connection stays usable.
    std::exception_ptr thrown;
    const std::function<void()> waitingSafely = [&] {
        if (thrown)
            return;
        try {
            waiting();
        } catch (...) {
            thrown = std::current_exception();
        }
    };
    const EncodedParams p(params);
    const QByteArray text = statementText(sql);
    // Sent without blocking, so that waiting runs while the values travel.
    const bool wasNonBlocking = PQisnonblocking(m_conn);
    if (!wasNonBlocking && PQsetnonblocking(m_conn, 1) != 0)
        return exec(sql, params);
    const int sent = PQsendQueryParams(m_conn, text.constData(), p.count(), p.types.data(),
                                       p.values.data(), nullptr, nullptr, 0);
    // Once the connection failed on the way, libpq answers with the
    // failure (or nothing) without waiting.
    if (sent == 1)
        flushAndWait(waitingSafely);
    if (!wasNonBlocking)
        PQsetnonblocking(m_conn, 0);
    if (sent != 1)
        throw errorOf(m_conn, nullptr);
    // As PQexecParams: the first failure, else the last result.
    PGresult *kept = nullptr;
    bool failed = false;
    while (PGresult *result = PQgetResult(m_conn)) {
        if (failed) {
            PQclear(result);
            continue;
        }
        if (kept)
            PQclear(kept);
        kept = result;
        const ExecStatusType status = PQresultStatus(result);
        failed = status == PGRES_FATAL_ERROR;
        // A copy's state is left by answerOf.
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH)
            break;
    }
    std::unique_ptr<Result> answer = answerOf(kept);
    if (thrown)
        std::rethrow_exception(thrown);
    return answer;
}

bool PgConnection::flushAndWait(const std::function<void()> &waiting) {
    const auto waitFor = [this](short events) {
        pollfd socket{PQsocket(m_conn), events, 0};
        return ::poll(&socket, 1, WaitSliceMs) >= 0;
    };
    // What is left to send goes out as the socket takes it; the server's
    // words meanwhile are read so that it never waits on us.
    for (;;) {
        const int flushed = PQflush(m_conn);
        if (flushed < 0)
            return false;
        if (flushed == 0)
            break;
        waitFor(POLLIN | POLLOUT);
        waiting();
        if (PQconsumeInput(m_conn) != 1)
            return false;
    }
    while (PQisBusy(m_conn)) {
        waitFor(POLLIN);
        waiting();
        if (PQconsumeInput(m_conn) != 1)
            return false;
    }
    return true;
}

const char *const PgConnection::GenericPlanBefore =
    "SELECT set_config('plan_cache_mode', 'force_generic_plan', true)"
    " FROM (SELECT set_config('plat.plan_cache_mode', current_setting('plan_cache_mode'), true)"
    " OFFSET 0) saved";
const char *const PgConnection::GenericPlanAfter =
    "SELECT set_config('plan_cache_mode', current_setting('plat.plan_cache_mode'), true)";

std::unique_ptr<Result> PgConnection::execKept(const QString &sql, const BoundValues &params,
                                               PlanReuse plan) {
    std::vector<PipelineOutcome> outcome =
        execPipeline({{sql, params, plan == PlanReuse::None ? PlanReuse::Kept : plan}}, {});
    if (outcome.front().error)
        throw *outcome.front().error;
    if (!outcome.front().result)
        throw errorOf(m_conn, nullptr);
    return std::move(outcome.front().result);
}

std::vector<PipelineOutcome>
PgConnection::execPipeline(const std::vector<PipelineStatement> &statements,
                           const std::function<void()> &meanwhile) {
    const auto generic = [](const PipelineStatement &s) { return s.plan == PlanReuse::Generic; };
    if (std::none_of(statements.begin(), statements.end(), generic))
        return sendPipeline(statements, meanwhile);
    // The server plans a kept statement for each run's values its first
    // five runs, unless the session's plan mode says otherwise: a Generic
    // one runs with the mode set for it alone (the setting is the
    // transaction's, so the round trip's implicit transaction ends it
    // too).
    std::vector<PipelineStatement> wire;
    std::vector<size_t> own(statements.size());
    for (size_t i = 0; i < statements.size(); ++i) {
        if (generic(statements[i]))
            wire.push_back({QString::fromLatin1(GenericPlanBefore), {}, PlanReuse::None});
        own[i] = wire.size();
        wire.push_back(statements[i]);
        if (generic(statements[i])) {
            wire.back().plan = PlanReuse::Kept;
            wire.push_back({QString::fromLatin1(GenericPlanAfter), {}, PlanReuse::None});
        }
    }
    std::vector<PipelineOutcome> sent = sendPipeline(wire, meanwhile);
    std::vector<PipelineOutcome> outcomes(statements.size());
    for (size_t i = 0; i < statements.size(); ++i) {
        outcomes[i] = std::move(sent[own[i]]);
        if (!generic(statements[i]))
            continue;
        // A failure around the statement is its own: it stopped it, or
        // undid it with the implicit transaction.
        for (const size_t around : {own[i] - 1, own[i] + 1})
            if (sent[around].error && !outcomes[i].error) {
                outcomes[i].error = std::move(sent[around].error);
                outcomes[i].result.reset();
            }
    }
    return outcomes;
}

std::vector<PipelineOutcome>
PgConnection::sendPipeline(const std::vector<PipelineStatement> &statements,
                           const std::function<void()> &meanwhile) {
    std::vector<PipelineOutcome> outcomes(statements.size());
    if (statements.empty()) {
        if (meanwhile)
            meanwhile();
        return outcomes;
    }
    // Everything is encoded before anything is sent: a value that cannot
    // travel stops the pipeline before it starts.
    std::vector<EncodedParams> params;
    std::vector<QByteArray> texts;
    params.reserve(statements.size());
    texts.reserve(statements.size());
    for (const PipelineStatement &statement : statements) {
        params.emplace_back(statement.params);
        texts.push_back(statementText(statement.sql));
    }
    // The name each statement runs under (empty: unnamed), its key among
    // the kept ones, and whether this round trip prepares it (kept once
    // the server took it).
    std::vector<QByteArray> names(statements.size());
    std::vector<QByteArray> keys(statements.size());
    std::vector<bool> preparing(statements.size(), false);
    // Prepared in this round trip: a statement sent again after its
    // preparation uses it.
    QHash<QByteArray, QByteArray> preparedHere;
    for (size_t i = 0; i < statements.size(); ++i) {
        if (statements[i].plan == PlanReuse::None)
            continue;
        const EncodedParams &p = params[i];
        keys[i] = texts[i];
        keys[i].append('\0').append(reinterpret_cast<const char *>(p.types.data()),
                                    qsizetype(p.types.size() * sizeof(Oid)));
        if (const auto kept = m_kept.constFind(keys[i]); kept != m_kept.cend()) {
            names[i] = kept.value();
        } else if (const auto here = preparedHere.constFind(keys[i]); here != preparedHere.cend()) {
            names[i] = here.value();
        } else if (m_kept.size() + preparedHere.size() < MaxKeptStatements) {
            names[i] = keptName();
            preparing[i] = true;
            preparedHere.insert(keys[i], names[i]);
        }
    }
    if (PQenterPipelineMode(m_conn) != 1)
        throw errorOf(m_conn, nullptr);
    size_t sent = 0;
    // A statement whose preparation went out but not the statement itself.
    bool strayPrepare = false;
    for (; sent < statements.size(); ++sent) {
        const EncodedParams &p = params[sent];
        if (preparing[sent] &&
            PQsendPrepare(m_conn, names[sent].constData(), texts[sent].constData(), p.count(),
                          p.types.data()) != 1)
            break;
        const int ok = names[sent].isEmpty()
                           ? PQsendQueryParams(m_conn, texts[sent].constData(), p.count(),
                                               p.types.data(), p.values.data(), nullptr, nullptr, 0)
                           : PQsendQueryPrepared(m_conn, names[sent].constData(), p.count(),
                                                 p.values.data(), nullptr, nullptr, 0);
        if (ok != 1) {
            strayPrepare = preparing[sent];
            break;
        }
    }
    if (sent < statements.size())
        outcomes[sent].error = errorOf(m_conn, nullptr);
    if (PQpipelineSync(m_conn) != 1) {
        // Nothing reached the server.
        const DatabaseError failure = errorOf(m_conn, nullptr);
        PQexitPipelineMode(m_conn);
        if (sent == 0)
            throw failure;
        for (size_t i = 0; i < sent; ++i)
            outcomes[i].error = i == 0 ? std::optional<DatabaseError>(failure) : std::nullopt;
        return outcomes;
    }
    // The sync flushed the statements: the server works on them while the
    // client does what does not need their answers.
    if (meanwhile)
        meanwhile();
    const pgcodec::DateStyle style = dateStyle();
    // The answer to a preparation: the statement is kept when the server
    // took it; its failure, when given, goes there. False when the
    // connection went.
    auto preparation = [&](size_t i, std::optional<DatabaseError> *failure) {
        PGresult *result = PQgetResult(m_conn);
        if (!result) {
            if (failure)
                *failure = errorOf(m_conn, nullptr);
            return false;
        }
        switch (PQresultStatus(result)) {
        case PGRES_COMMAND_OK:
            m_kept.insert(keys[i], names[i]);
            PQclear(result);
            break;
        case PGRES_PIPELINE_ABORTED:
            PQclear(result);
            break;
        default:
            if (failure)
                *failure = errorOf(m_conn, result);
            else
                PQclear(result);
            break;
        }
        while (PGresult *rest = PQgetResult(m_conn))
            PQclear(rest);
        return true;
    };
    for (size_t i = 0; i < sent; ++i) {
        if (preparing[i] && !preparation(i, &outcomes[i].error))
            break;
        PGresult *result = PQgetResult(m_conn);
        if (!result) {
            // The connection went: this statement and the rest have no answer.
            outcomes[i].error = errorOf(m_conn, nullptr);
            break;
        }
        switch (PQresultStatus(result)) {
        case PGRES_COMMAND_OK:
        case PGRES_TUPLES_OK:
        case PGRES_EMPTY_QUERY:
            outcomes[i].result = std::make_unique<PgResult>(result, style);
            break;
        case PGRES_PIPELINE_ABORTED: // not run: one before it failed (or its preparation)
            PQclear(result);
            break;
        case PGRES_COPY_IN:
        case PGRES_COPY_OUT:
        case PGRES_COPY_BOTH:
            PQclear(result);
            outcomes[i].error = copyRefused();
            break;
        default:
            outcomes[i].error = errorOf(m_conn, result);
            // A kept statement the session no longer has is prepared anew
            // next time.
            if (!keys[i].isEmpty() && outcomes[i].error->sqlState() == QLatin1String("26000"))
                m_kept.remove(keys[i]);
            break;
        }
        // Each statement's answer ends with an empty one.
        while (PGresult *rest = PQgetResult(m_conn))
            PQclear(rest);
    }
    if (strayPrepare)
        preparation(sent, nullptr);
    // The sync point's own answer.
    if (PGresult *sync = PQgetResult(m_conn))
        PQclear(sync);
    PQexitPipelineMode(m_conn);
    return outcomes;
}

QString PgConnection::placeholder(int index) const {
    return u'$' + QString::number(index + 1);
}

TransactionStatus PgConnection::transactionStatus() const {
    switch (PQtransactionStatus(m_conn)) {
    case PQTRANS_IDLE:
        return TransactionStatus::Idle;
    case PQTRANS_INTRANS:
    case PQTRANS_ACTIVE:
        return TransactionStatus::InTransaction;
    case PQTRANS_INERROR:
        return TransactionStatus::Failed;
    default:
        return TransactionStatus::Unknown;
    }
}

std::unique_ptr<Result> PgConnection::command(const QString &sql) {
    return exec(sql, {});
}

void PgConnection::begin() {
    command(commandText(TransactionCommand::Begin, {}));
}

void PgConnection::commit() {
    if (transactionStatus() == TransactionStatus::Failed) {
        command(QStringLiteral("ROLLBACK"));
        throw DatabaseError(
            QStringLiteral("The transaction was rolled back because a statement in it failed"),
            {QStringLiteral("25P02"), {}, {}, {}, {}, false});
    }
    checkCommitted(*command(commandText(TransactionCommand::Commit, {})));
}

void PgConnection::checkCommitted(const Result &answer) const {
    // The server answers a COMMIT it could not carry out (a deferred
    // constraint, a serialization failure) with ROLLBACK.
    if (answer.commandTag().startsWith(QLatin1String("ROLLBACK")))
        throw DatabaseError(QStringLiteral("The transaction was rolled back by the server"),
                            {QStringLiteral("40000"), {}, {}, {}, {}, false});
}

void PgConnection::rollback() {
    const TransactionStatus status = transactionStatus();
    if (status == TransactionStatus::InTransaction || status == TransactionStatus::Failed)
        command(QStringLiteral("ROLLBACK"));
}

void PgConnection::savepoint(const QString &name) {
    command(commandText(TransactionCommand::Savepoint, name));
}

void PgConnection::releaseSavepoint(const QString &name) {
    command(commandText(TransactionCommand::ReleaseSavepoint, name));
}

void PgConnection::rollbackToSavepoint(const QString &name) {
    command(QStringLiteral("ROLLBACK TO SAVEPOINT ") + checkedName(name));
}

QString PgConnection::commandText(TransactionCommand command, const QString &savepoint) const {
    switch (command) {
    case TransactionCommand::Begin:
        return QStringLiteral("BEGIN");
    case TransactionCommand::Commit:
        return QStringLiteral("COMMIT");
    case TransactionCommand::Savepoint:
        return QStringLiteral("SAVEPOINT ") + checkedName(savepoint);
    case TransactionCommand::ReleaseSavepoint:
        return QStringLiteral("RELEASE SAVEPOINT ") + checkedName(savepoint);
    }
    return {};
}

int PgConnection::serverVersion() const {
    return PQserverVersion(m_conn);
}

QString PgConnection::databaseName() const {
    return QString::fromUtf8(PQdb(m_conn));
}

QString PgConnection::userName() const {
    return QString::fromUtf8(PQuser(m_conn));
}

} // namespace plat

namespace plat {

std::unique_ptr<Connection> PgDriver::open(const ConnectionParams &params) const {
    return PgConnection::open(params);
}

const Driver &standardDriver() {
    static const PgDriver driver;
    return driver;
}

} // namespace plat
