#pragma once

#include "app/Error.h"

#include <exception>
#include <utility>

namespace plat {

// An error reported by the database server (or by the client library on
// its behalf). message() is the server's full text, as the error window
// expects it; the parts are kept for code that needs to tell errors apart.
// The connection that raised it fills them in: callers never read the
// client library's codes themselves.
class DatabaseError : public Error {
public:
    struct Details {
        QString sqlState;
        QString primary;
        QString detail;
        QString hint;
        QString statement;
        // The connection itself is gone (the server ended it, the network
        // failed): nothing more can run on it.
        bool connectionLost = false;
    };

    // What the server names of a refused value, where it names them: the
    // table's schema and name, the column, the constraint.
    struct Names {
        QString schema;
        QString table;
        QString column;
        QString constraint;
    };

    DatabaseError(const QString &message, Details details, Names names = {})
        : Error(message), m_details(std::move(details)), m_names(std::move(names)) {}

    const QString &sqlState() const { return m_details.sqlState; }
    const QString &primary() const { return m_details.primary; }
    const QString &detail() const { return m_details.detail; }
    const QString &hint() const { return m_details.hint; }
    // The statement as the program wrote it (":name" parameters).
    const QString &statement() const { return m_details.statement; }
    bool connectionLost() const override { return m_details.connectionLost; }
    const QString &schema() const { return m_names.schema; }
    const QString &table() const { return m_names.table; }
    const QString &column() const { return m_names.column; }
    const QString &constraint() const { return m_names.constraint; }
    const Details &details() const { return m_details; }
    const Names &names() const { return m_names; }

    // The server's own words (primary()), without the context lines that
    // say where in its routines the error arose; a lost connection and a
    // row another user holds are told in plain words (connectionLostText,
    // rowLockedText). The full text stays in message() for the technical
    // copy.
    QString userMessage() const override;

    // Class 23: not null, foreign key, unique and check violations.
    bool isConstraintViolation() const { return sqlState().startsWith(QLatin1String("23")); }
    // The statement failed for the moment, not for what it asks: a
    // conflict with another transaction (class 40), a lock wait given up
    // (55P03), a cancelled statement (57014), a lack of resources (class
    // 53). The same statement may succeed when run again; any other error
    // of the server is a refusal that running it again cannot change.
    bool isTransient() const;

    // The same error, naming the statement that raised it.
    DatabaseError withStatement(const QString &statement) const {
        Details details = m_details;
        details.statement = statement;
        return DatabaseError(message(), std::move(details), m_names);
    }

private:
    Details m_details;
    Names m_names;
};

// What the user is told when the connection to the database is gone: the
// operation was not done and what was typed was not saved (a window closed
// on it closes all the same). In the language of that number (1 Portuguese,
// 2 Spanish, 3 English; any other gives Portuguese).
QString connectionLostText(int language = 1);

// The error tells that the connection is gone (Error::connectionLost).
bool isConnectionLost(const std::exception &e);

// What the user is told when a statement waited longer than the session's
// lock time-out for a row another user holds, or would not wait for it:
// nothing was done, what was typed stays. In the language of that number,
// as connectionLostText.
QString rowLockedText(int language = 1);

// The error is that wait (SQLSTATE 55P03, lock not available).
bool isRowLocked(const std::exception &e);

// Inside a handler that words a failure of its own ("Erro no filtro!"):
// a lost connection is no failure of that operation, so it passes on
// unchanged (rethrown) to the error window instead.
void rethrowIfConnectionLost(const std::exception &e);

} // namespace plat
