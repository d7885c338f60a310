#pragma once

#include "BoundValue.h"
#include "Result.h"

#include <QString>
#include <memory>

namespace plat {

enum class TransactionStatus { Idle, InTransaction, Failed, Unknown };

// A connection to a database server. PgConnection is the libpq one; the
// rest of the data layer sees only this interface, so another client can
// be added beside it.
class Connection {
public:
    virtual ~Connection() = default;

    virtual bool isOpen() const = 0;
    // Runs exactly one statement. Parameters appear in sql as the
    // placeholders that placeholder() gives; values bind in that order.
    // Throws DatabaseError when the server refuses the statement.
    virtual std::unique_ptr<Result> exec(const QString &sql, const BoundValues &params) = 0;
    virtual QString placeholder(int index) const = 0;
    virtual TransactionStatus transactionStatus() const = 0;
    // As a number, e.g. 150004 for 15.4.
    virtual int serverVersion() const = 0;
    // The server-side name of the connected database.
    virtual QString databaseName() const = 0;
    virtual QString userName() const = 0;
};

} // namespace plat
