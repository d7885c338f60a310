#pragma once

#include "app/Error.h"

#include <utility>

namespace plat {

// An error reported by the database server (or by the client library on
// its behalf). message() is the server's full text, as the error window
// expects it; the parts are kept for code that needs to tell errors apart.
class DatabaseError : public Error {
public:
    struct Details {
        QString sqlState;
        QString primary;
        QString detail;
        QString hint;
        QString statement;
    };

    DatabaseError(const QString &message, Details details)
        : Error(message), m_details(std::move(details)) {}

    const QString &sqlState() const { return m_details.sqlState; }
    const QString &primary() const { return m_details.primary; }
    const QString &detail() const { return m_details.detail; }
    const QString &hint() const { return m_details.hint; }
    // The statement as the program wrote it (":name" parameters).
    const QString &statement() const { return m_details.statement; }

    // Class 23: not null, foreign key, unique and check violations.
    bool isConstraintViolation() const { return sqlState().startsWith(QLatin1String("23")); }

private:
    Details m_details;
};

} // namespace plat
