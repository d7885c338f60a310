#pragma once

// SQL text shared by the search and filter dialogs: the text form of a
// column, the search condition, whose value always travels as a bound
// parameter, and the rewrites of the dialogs' statements. Marker lines,
// quoting and keyword searches are plat::sqltext's.

#include "data/FieldType.h"
#include "data/SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace plat {
class Query;
}

// The parameter that carries the typed search text.
inline const QString SearchParameter = QStringLiteral("PALAVRA_PESQUISA");

// The kinds of column whose values are read as numbers or as dates.
bool isNumericType(plat::FieldType type);
bool isDateType(plat::FieldType type);

// The column as text, for searches that compare what the user sees: text
// columns as they are, dates in the session's day/month/year form, other
// columns cast to text.
QString columnAsText(const QString &field, plat::FieldType type);

// The comparison forms of the search panels.
// ("Maiúsculas", "Minúsculas", "Idêntico").
enum class Comparison { Uppercase, Lowercase, Identical };

// The comparison of a search operator with a bound value.
struct SearchPredicate {
    QString text;  // "LIKE :PALAVRA_PESQUISA", "= :PALAVRA_PESQUISA" ...
    QString value; // the value bound to SearchParameter
};

// "Contendo", "Iniciado", "Finalizado" as LIKE patterns, "=", "<", "<=",
// ">", ">=", "<>" as comparisons; the value is trimmed. Any other operator
// is refused.
SearchPredicate searchPredicate(const QString &op, const QString &value);

// The search line "WHERE <column form> <predicate>" on the column field
// (a name of the result's own columns), and the value to bind. "Idêntico"
// with a comparison ("=", "<" ... "<>") on a column that is not text
// compares in the column's own type: the typed value is read as a number
// or a date (readTypedValue) and bound as one. Every other search compares
// the column's text form with the text.
struct SearchCondition {
    QString line;
    QVariant value; // null for a blank text
    plat::FieldType type = plat::FieldType::String;
};
SearchCondition searchCondition(const QString &field, plat::FieldType type, const QString &op,
                                Comparison comparison, const QString &text);

// Binds the search value with its type: a blank text is null, as the
// product's database reads an empty text.
void bindSearchValue(plat::Query &query, const SearchCondition &condition);

// A number as typed, with a decimal comma ("12,5") or point ("12.5"), as
// the decimal text the server reads ("12.5"); empty when it is no number.
QString readTypedNumber(const QString &text);

// A typed value for a column of the given type: a number (readTypedNumber)
// or a date (readTypedDate), null for a blank text. Throws plat::Error with
// "Valor Inválido!" or "Data Inválida!" when the text is neither.
QVariant readTypedValue(const QString &text, plat::FieldType type);

// The search of the wrapping dialogs: the section from the WHERE marker
// line to the ORDER BY marker line replaced by the WHERE marker and line
// (a statement without the WHERE marker gets it before the ORDER BY marker,
// or at its end). The order and everything after it stay.
QStringList withSearchCondition(const QStringList &statement, const QString &line);

// The title sort of the wrapping dialogs: from the ORDER BY marker line to
// the end replaced by the marker and "ORDER BY " + field (quoted here).
QStringList orderedByField(const QStringList &statement, const QString &field);

// The toggled title sort of the older look-up (OrdenaGridPorTitulo): the
// statement cut at its first "where" and first "order by" (anywhere in its
// code, subqueries included), its condition kept, and sorted by the field
// (quoted here): ascending, descending after an ascending sort by it; no
// ORDER BY when the old order was exactly the quoted field.
QString orderedByTitle(const QString &sql, const QString &field);

// The statements of the free filter: the list's statement wrapped, the
// condition (already parenthesised, or empty) and the order clause (or
// empty). test returns no row; command is the filter itself.
struct FilterStatements {
    QString test;
    QString command;
};
// The sections of a statement that the criteria filter rewrites: the text
// before its WHERE marker line (all of it without one, less the order), and
// its ORDER BY marker line with every line after it. The filter's lines go
// between the two.
struct FilterSections {
    QStringList head;
    QStringList order;
};
FilterSections filterSections(const QStringList &lines);

// The order clause of the free filter for its chosen entries (a field name,
// or a field name followed by " desc"): "/* Clausula ORDER BY */ order by "
// and the quoted names; empty without entries.
QString filterOrderClause(const QStringList &entries);
FilterStatements filterStatements(const QString &mainSql, const QString &condition,
                                  const QString &orderClause);

// A text as a string literal: between single quotes, inner quotes doubled.
QString stringLiteral(const QString &text);

// A list as comma text: items joined by commas, an item holding a blank,
// a comma or a double quote written in double quotes (inner ones doubled).
QString toCommaText(const QStringList &items);
// The items of a comma text; blanks outside quotes also separate items.
QStringList fromCommaText(const QString &text);

// A date typed as day/month/year; an invalid QDate when it is none.
QDate readTypedDate(const QString &text);
