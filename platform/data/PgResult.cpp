/*
 * Wraps one libpq result behind the Result interface. The constructor reads each column's oid and
 * codec type once. value() passes the raw text of a non-null cell to pgcodec::decode, together
 * with that cached type and the session's DateStyle. Names, sizes, origins and status are asked of
 * libpq on every call.
 */
#include "PgResult.h"

namespace plat {

PgResult::PgResult(PGresult *result, pgcodec::DateStyle style)
    : m_result(result), m_style(style), m_rows(PQntuples(result)) {
    const int columns = PQnfields(result);
    m_types.reserve(size_t(columns));
    m_oids.reserve(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        m_oids.push_back(PQftype(result, c));
        m_types.push_back(pgcodec::typeOf(PQftype(result, c), PQfmod(result, c)));
    }
}

PgResult::~PgResult() {
    // The object owns the result and frees it here, which is why copying is deleted: two copies
    // would clear it twice.
    PQclear(m_result);
}

QString PgResult::columnName(int column) const {
    return QString::fromUtf8(PQfname(m_result, column));
}

int PgResult::columnSize(int column) const {
    return pgcodec::sizeOf(PQftype(m_result, column), PQfmod(m_result, column));
}

int PgResult::columnScale(int column) const {
    return pgcodec::scaleOf(PQftype(m_result, column), PQfmod(m_result, column));
}

quint32 PgResult::columnTable(int column) const {
    return PQftable(m_result, column);
}

int PgResult::columnNumber(int column) const {
    return PQftablecol(m_result, column);
}

bool PgResult::isNull(int row, int column) const {
    return PQgetisnull(m_result, row, column);
}

QVariant PgResult::value(int row, int column) const {
    // An SQL NULL becomes an invalid QVariant, so decode only ever sees values that are present.
    if (PQgetisnull(m_result, row, column))
        return {};
    return pgcodec::decode(m_types[size_t(column)], m_oids[size_t(column)],
                           PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column),
                           m_style);
}

qint64 PgResult::rowsAffected() const {
    if (PQresultStatus(m_result) == PGRES_TUPLES_OK)
        return m_rows;
    // For other commands the count comes from the status text, e.g. "UPDATE 3" gives 3; text that
    // is not a number reads as 0.
    return QByteArray(PQcmdTuples(m_result)).toLongLong();
}

QString PgResult::commandTag() const {
    return QString::fromUtf8(PQcmdStatus(m_result));
}

bool PgResult::hasRows() const {
    return PQresultStatus(m_result) == PGRES_TUPLES_OK;
}

} // namespace plat
