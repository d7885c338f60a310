#pragma once

#include "BoundValue.h"
#include "DatabaseError.h"
#include "PlanReuse.h"
#include "Result.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

enum class TransactionStatus { Idle, InTransaction, Failed, Unknown };
// The transaction commands that may travel with other statements.
enum class TransactionCommand { Begin, Commit, Savepoint, ReleaseSavepoint };

// A statement sent with others in one round trip, and what became of it:
// its rows, or its failure, or neither when it did not run because one
// before it failed.
struct PipelineStatement {
    QString sql;
    BoundValues params;
    // Kept prepared on the connection, as execKept does.
    PlanReuse plan = PlanReuse::None;
};
struct PipelineOutcome {
    std::unique_ptr<Result> result;
    std::optional<DatabaseError> error;
};

// A connection to a database server. PgConnection is the libpq one; the
// rest of the data layer sees only this interface and Driver, so another
// client can be added beside it. Every failure is a DatabaseError carrying
// the server's code, and connectionLost() once the connection is gone.
class Connection {
public:
    virtual ~Connection() = default;

    // Connected, and not lost since.
    virtual bool isOpen() const = 0;
    // Runs exactly one statement. Parameters appear in sql as the
    // placeholders that placeholder() gives; values bind in that order.
    virtual std::unique_ptr<Result> exec(const QString &sql, const BoundValues &params) = 0;
    virtual QString placeholder(int index) const = 0;
    // Runs one statement as exec does, keeping it prepared on the
    // connection as plan says (Kept or Generic). A client that cannot keep
    // statements runs it as exec.
    virtual std::unique_ptr<Result> execKept(const QString &sql, const BoundValues &params,
                                             PlanReuse plan = PlanReuse::Kept) {
        (void)plan;
        return exec(sql, params);
    }
    // Runs one statement as exec does, calling waiting again and again
    // (every few hundredths of a second) while the statement travels and
    // the server works on it: a long transfer keeps the windows painted. A
    // client that cannot wait so runs it as exec.
    virtual std::unique_ptr<Result> execWaiting(const QString &sql, const BoundValues &params,
                                                const std::function<void()> &waiting) {
        (void)waiting;
        return exec(sql, params);
    }
    // Sends the statements together, in one round trip, and answers what
    // became of each, in order. A failing statement stops the ones after
    // it; outside a transaction the statements form one implicit
    // transaction, so a failure undoes the ones before it as well. Throws
    // only when nothing could be sent. meanwhile, when given, runs once
    // the statements are on their way and before their answers are read,
    // while the server works on them; it must not throw.
    virtual std::vector<PipelineOutcome>
    execPipeline(const std::vector<PipelineStatement> &statements,
                 const std::function<void()> &meanwhile) = 0;

    // Transactions, one at a time. commit() of a transaction in which a
    // statement failed, or that the server rolled back at commit, ends it
    // and throws instead of reporting success. rollback() does nothing
    // without a transaction, or on a lost connection (the server rolled it
    // back when it lost it). Savepoint names are plain identifiers.
    virtual TransactionStatus transactionStatus() const = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(const QString &name) = 0;
    virtual void releaseSavepoint(const QString &name) = 0;
    virtual void rollbackToSavepoint(const QString &name) = 0;
    // The statement text of a transaction command, for sending it among
    // others in one round trip (execPipeline); empty when this client runs
    // its transaction commands only on their own.
    virtual QString commandText(TransactionCommand command, const QString &savepoint) const {
        (void)command;
        (void)savepoint;
        return {};
    }
    // The answer to a COMMIT sent among other statements: throws as
    // commit() does when the server rolled back instead.
    virtual void checkCommitted(const Result &answer) const { (void)answer; }

    // As a number, e.g. 150004 for 15.4.
    virtual int serverVersion() const = 0;
    // The server-side name of the connected database.
    virtual QString databaseName() const = 0;
    virtual QString userName() const = 0;
};

// What a connection of one's own is opened with: the server (for libpq a
// service name or a connection string), the user and the password. Empty
// values are left to the client's defaults.
struct ConnectionParams {
    QString server;
    QString user;
    QString password;
};

// A database client: opens connections of its own.
class Driver {
public:
    virtual ~Driver() = default;
    // Throws DatabaseError when the server cannot be reached or refuses
    // the login; the password never appears in its text.
    virtual std::unique_ptr<Connection> open(const ConnectionParams &params) const = 0;
};

// The client databases open their own connections with unless given
// another: libpq.
const Driver &standardDriver();

} // namespace plat
