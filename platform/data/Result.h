#pragma once

#include "FieldType.h"

#include <QString>
#include <QVariant>

namespace plat {

// The rows a statement returned. Values are converted on access, so a
// large result costs little more than the client library's own copy.
class Result {
public:
    virtual ~Result() = default;

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual FieldType columnType(int column) const = 0;
    // Declared length of a text column, or the precision of a numeric; 0
    // when the type has none.
    virtual int columnSize(int column) const = 0;
    virtual int columnScale(int column) const = 0;
    // The table column a result column was read from as it stands (the
    // table's identifier and the column's number in it); 0 for a column
    // the statement computed.
    virtual quint32 columnTable(int column) const = 0;
    virtual int columnNumber(int column) const = 0;

    virtual bool isNull(int row, int column) const = 0;
    virtual QVariant value(int row, int column) const = 0;

    // Rows inserted, changed or deleted (or returned, for a SELECT).
    virtual qint64 rowsAffected() const = 0;
    // The server's command tag ("INSERT 0 1", "UPDATE 3", "SELECT 10"...).
    virtual QString commandTag() const = 0;
    virtual bool hasRows() const = 0;
};

} // namespace plat
