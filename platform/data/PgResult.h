/*
 * Declares the libpq-backed Result. It owns a PGresult for its whole life and cannot be copied. In
 * its constructor it builds one oid and one FieldType per column, in libpq's column order, so
 * columnType and value index them directly.
 */
#pragma once

#include "PgTextCodec.h"
#include "Result.h"

#include <libpq-fe.h>
#include <vector>

namespace plat {

// A libpq result kept as the server sent it; cells become QVariants only
// when read.
class PgResult : public Result {
public:
    PgResult(PGresult *result, pgcodec::DateStyle style);
    ~PgResult() override;
    PgResult(const PgResult &) = delete;
    PgResult &operator=(const PgResult &) = delete;

    int rowCount() const override { return m_rows; }
    int columnCount() const override { return int(m_types.size()); }
    QString columnName(int column) const override;
    FieldType columnType(int column) const override { return m_types[size_t(column)]; }
    int columnSize(int column) const override;
    int columnScale(int column) const override;
    quint32 columnTable(int column) const override;
    int columnNumber(int column) const override;
    bool isNull(int row, int column) const override;
    QVariant value(int row, int column) const override;
    qint64 rowsAffected() const override;
    QString commandTag() const override;
    bool hasRows() const override;

    // The pointer stays owned by this object; callers must not clear it, and it is freed when this
    // object is destroyed.
    PGresult *native() const { return m_result; }

private:
    PGresult *m_result;
    pgcodec::DateStyle m_style;
    int m_rows = 0;
    // Same length and index as libpq's columns; columnCount is this vector's size.
    std::vector<FieldType> m_types;
    std::vector<Oid> m_oids;
};

} // namespace plat
