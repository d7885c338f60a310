#pragma once

#include "format/NumberLimits.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>

namespace plat {

class Database;
class Field;

// What the server declares of a table column, so that the client holds
// typed values to the server's own rules instead of a copy of them.
struct ColumnFacts {
    QString name;        // as the server spells it
    bool number = false; // of a number type
    int precision = 0;   // of a numeric(p, s); 0 when it declares none
    int scale = 0;
    // One of its own check constraints refuses the least negative value
    // the column holds (-0.01 in a numeric(12, 2)).
    bool nonNegative = false;
};

// The columns and check constraints of the tables a database's datasets
// read and write, asked of the server's catalog once per table while the
// connection lasts (two round trips: the columns with their checks, then
// what each one-column check makes of a negative value). Nothing is asked
// inside a transaction that already failed, and a question that fails
// leaves the table unknown, to be asked again later; it never throws.
class ColumnCatalog {
public:
    explicit ColumnCatalog(Database &database) : m_database(database) {}

    // A column by its table's identifier and its number in the table, or
    // by the table's name as SQL writes it ("DORVA_MAT.COTACAO_COMPRA",
    // "\"Odd\".\"Name\"") and the column's (in any case). Null when unknown.
    const ColumnFacts *column(quint32 table, int number);
    const ColumnFacts *column(const QString &table, const QString &column);
    // The columns a check constraint of the table checks; empty when unknown.
    QStringList checkedColumns(const QString &table, const QString &constraint);

    // Forgets everything (another connection).
    void clear();

private:
    struct Table {
        QHash<int, ColumnFacts> columns;
        QHash<QString, int> numbers; // lower-case name -> number
        QHash<QString, QStringList> checks;
    };
    const Table *table(quint32 oid);
    const Table *table(const QString &name);
    // Reads a table by identifier or name; 0 when it is unknown.
    quint32 read(quint32 oid, const QString &name);
    // Which of the tests (a check's "(expression) IS FALSE") hold over the
    // row of values (each column's least negative value).
    QList<int> refusingNegatives(const QStringList &tests, const QStringList &values);
    bool canAsk() const;

    Database &m_database;
    std::map<quint32, Table> m_tables;
    QHash<QString, quint32> m_names; // table name as asked, lower case
};

// What the field's column holds exactly, as typing into it is held to:
// its declared precision and scale (from the field as read, else from its
// column), the digits the client's value keeps exactly (a double's 15, an
// integer's 9 or 18), and no minus where the column's checks refuse a
// negative value. The column is the one the field was read from, else its
// declared source column. Unlimited for a field that is no number.
NumberLimits numberLimits(const Field &field);

// The facts of the field's column (as numberLimits finds it); null when
// unknown.
const ColumnFacts *columnFacts(const Field &field);

} // namespace plat
