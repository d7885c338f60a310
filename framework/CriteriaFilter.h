#pragma once

// The criteria filter's statement without any window: how the rows of
// connector, field, operator and values become the WHERE section of a
// list's statement and the values bound to it. The dialog
// (TF_FiltroGlobal2) shows what is refused, tests the statement on the
// server and reopens the list with it.

#include "data/FieldType.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace CriteriaFilter {

// One row as typed: connector "E" (AND) or "OU" (OR), a column of the
// list, an operator name and one or two values.
struct Criterion {
    QString connector;
    QString field;
    QString op;
    QString value1;
    QString value2;
};

// A column of the list's result, by its own name and type.
struct Column {
    QString name;
    plat::FieldType type = plat::FieldType::String;
};

// The operator names, sorted: "CONTENDO", "DENTRO", "DIFERENTE", "ENTRE",
// "FINALIZADO", "IGUAL", "INICIADO", "MAIOR", "MAIOR IGUAL", "MENOR",
// "MENOR IGUAL", "NULO".
QStringList operators();

// A value to bind: its parameter name (FILTRO_n, numbered in the order
// the values appear) and the value, null for a blank one.
using Value = QPair<QString, QVariant>;

struct Statement {
    enum class Outcome {
        Built,
        // A field the list does not have or an operator that does not exist.
        UnknownCriterion,
        // A date typed in another form than day/month/year.
        InvalidDate,
    };
    Outcome outcome = Outcome::Built;
    // The statement: the list's text before its WHERE marker line, the
    // marker, "WHERE " and one line per criterion ("AND"/"OR", two blanks,
    // the quoted column, the operator and its parameters; the first without
    // a connector), then the list's ORDER BY marker and what follows it.
    // Without criteria the WHERE section is gone.
    QStringList lines;
    // The same without the order and returning no row ("AND 1 = 0", or
    // "WHERE 1 = 0" without criteria): opened to test the criteria.
    QStringList test;
    QList<Value> values;
};

// The statement of the criteria over the list's text (listLines) with the
// list's result columns. The rows are read in order; the first refused one
// decides the outcome, and then lines, test and values are empty.
// Comparisons, ranges and lists ("IGUAL" ... "MENOR IGUAL", "ENTRE",
// "DENTRO", whose values are split at commas and trimmed) compare in the
// column's type: a date column's value is read as day/month/year and bound
// as a date, a number column's decimal comma becomes a point (any other
// text stays as typed, and the server's test refuses it). The LIKE
// operators ("INICIADO", "FINALIZADO", "CONTENDO") compare the column's
// text form with the value and "%". Every value travels as a parameter;
// a column name is only ever one of the list's own, quoted.
Statement build(const QStringList &listLines, const QList<Column> &columns,
                const QList<Criterion> &criteria);

} // namespace CriteriaFilter
