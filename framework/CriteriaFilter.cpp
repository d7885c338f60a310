/*
 * Turns typed criteria rows into the WHERE section of a list's statement, with every value passed
 * as a numbered parameter. build cuts the list's lines into head and order, looks up each row's
 * column and operation, and hands each row to criterionLine. criterionLine writes the line and
 * asks one shared Binder for each parameter. The Binder appends to the statement's values, so
 * their order matches the FILTRO_n names. Any refused row throws Refused out of that chain, and
 * build then returns an empty statement carrying the outcome.
 */
#include "CriteriaFilter.h"

#include "SearchSql.h"
#include "data/SqlText.h"

#include <QDate>
#include <QHash>

namespace CriteriaFilter {

namespace {

struct Operation {
    QString sql;
    enum Kind { Value, Starts, Ends, Contains, Between, In, None } kind;
};

// The table is built once, on the first call. Keys are matched exactly after trimming, so a
// lowercase operator name is refused as unknown.
const QHash<QString, Operation> &operations() {
    static const QHash<QString, Operation> table = {
        {QStringLiteral("IGUAL"), {QStringLiteral("="), Operation::Value}},
        {QStringLiteral("DIFERENTE"), {QStringLiteral("<>"), Operation::Value}},
        {QStringLiteral("MAIOR"), {QStringLiteral(">"), Operation::Value}},
        {QStringLiteral("MAIOR IGUAL"), {QStringLiteral(">="), Operation::Value}},
        {QStringLiteral("MENOR"), {QStringLiteral("<"), Operation::Value}},
        {QStringLiteral("MENOR IGUAL"), {QStringLiteral("<="), Operation::Value}},
        {QStringLiteral("INICIADO"), {QStringLiteral("LIKE"), Operation::Starts}},
        {QStringLiteral("FINALIZADO"), {QStringLiteral("LIKE"), Operation::Ends}},
        {QStringLiteral("CONTENDO"), {QStringLiteral("LIKE"), Operation::Contains}},
        {QStringLiteral("ENTRE"), {QStringLiteral("BETWEEN"), Operation::Between}},
        {QStringLiteral("DENTRO"), {QStringLiteral("IN"), Operation::In}},
        {QStringLiteral("NULO"), {QStringLiteral("IS NULL"), Operation::None}},
    };
    return table;
}

// Unlike operator names, column names match ignoring case; the first match wins.
const Column *findColumn(const QList<Column> &columns, const QString &name) {
    for (const Column &column : columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

struct Refused {
    Statement::Outcome outcome;
};

// The values of one statement, numbered as they are bound.
class Binder {
public:
    explicit Binder(QList<Value> &values) : m_values(values) {}

    // The parameter reference of one value, read in the column's type when
    // the operation compares in it.
    QString bind(const QString &value, const Column &column, bool typed) {
        // Numbered from the values already bound: the first is FILTRO_1, the next FILTRO_2, and so
        // on across all criteria.
        const QString name = QStringLiteral("FILTRO_%1").arg(m_values.size() + 1);
        QVariant bound;
        if (!value.isEmpty() && typed && isDateType(column.type)) {
            const QDate date = readTypedDate(value);
            if (!date.isValid())
                throw Refused{Statement::Outcome::InvalidDate};
            bound = date;
        } else if (!value.isEmpty() && typed && isNumericType(column.type)) {
            const QString number = readTypedNumber(value);
            bound = number.isEmpty() ? value : number;
        } else if (!value.isEmpty()) {
            bound = value;
        }
        // An empty value still gets a parameter, bound as a null QVariant.
        m_values << Value(name, bound);
        return QLatin1Char(':') + name;
    }

private:
    QList<Value> &m_values;
};

// The line of one criterion, without its connector.
QString criterionLine(const Criterion &criterion, const Column &column, const Operation &operation,
                      Binder &binder) {
    const QString value1 = criterion.value1.trimmed();
    QString columnText = plat::sqltext::quoteIdentifier(column.name);
    // Only the LIKE kinds compare the column's text form; the others compare the quoted column
    // itself in its own type.
    auto asText = [&] { columnText = columnAsText(column.name, column.type); };
    QString values;
    switch (operation.kind) {
    case Operation::Value:
        values = binder.bind(value1, column, true);
        break;
    case Operation::Starts:
        asText();
        values = binder.bind(value1 + u'%', column, false);
        break;
    case Operation::Ends:
        asText();
        values = binder.bind(u'%' + value1, column, false);
        break;
    case Operation::Contains:
        asText();
        // The pattern is never empty: a blank value gives "%%", bound as text.
        values = binder.bind(u'%' + value1 + u'%', column, false);
        break;
    case Operation::Between: {
        // One after the other: the parameters are numbered as they are bound.
        const QString low = binder.bind(value1, column, true);
        const QString high = binder.bind(criterion.value2.trimmed(), column, true);
        values = low + QStringLiteral(" AND ") + high;
        break;
    }
    case Operation::In: {
        QStringList elements;
        // A blank list still yields one element, so "DENTRO" with no value writes "IN (:FILTRO_n)"
        // with that parameter null.
        for (const QString &element : value1.split(u','))
            elements << binder.bind(element.trimmed(), column, true);
        values = u'(' + elements.join(QStringLiteral(", ")) + u')';
        break;
    }
    case Operation::None:
        break;
    }
    // "NULO" binds nothing and gives "<column> IS NULL".
    QString line = columnText + u' ' + operation.sql;
    if (!values.isEmpty())
        line += u' ' + values;
    return line;
}

} // namespace

QStringList operators() {
    QStringList names = operations().keys();
    names.sort();
    return names;
}

Statement build(const QStringList &listLines, const QList<Column> &columns,
                const QList<Criterion> &criteria) {
    const FilterSections sections = filterSections(listLines);
    Statement statement;
    QStringList lines = sections.head;
    Binder binder(statement.values);
    int written = 0;
    try {
        for (const Criterion &criterion : criteria) {
            const Column *column = findColumn(columns, criterion.field.trimmed());
            const auto operation = operations().constFind(criterion.op.trimmed());
            if (!column || operation == operations().constEnd())
                throw Refused{Statement::Outcome::UnknownCriterion};
            // This counts written lines, not row indexes, so the marker and "WHERE " come once,
            // before the first criterion.
            const bool first = written++ == 0;
            if (first)
                lines << plat::sqltext::whereMarker << QStringLiteral("WHERE ");
            // Only "OU" gives OR; "E", a blank or any other text gives AND.
            const QString connector = first ? QString()
                                            : (criterion.connector.trimmed() == QLatin1String("OU")
                                                   ? QStringLiteral("OR")
                                                   : QStringLiteral("AND"));
            lines << connector + QStringLiteral("  ") +
                         criterionLine(criterion, *column, *operation, binder);
        }
    } catch (const Refused &refused) {
        // The values bound by earlier rows are dropped with the rest.
        return Statement{refused.outcome, {}, {}, {}};
    }
    statement.test = lines;
    // Without criteria the head has no WHERE, so the test adds its own.
    statement.test << (criteria.isEmpty() ? QStringLiteral("WHERE 1 = 0")
                                          : QStringLiteral("AND 1 = 0"));
    statement.lines = lines + sections.order;
    return statement;
}

} // namespace CriteriaFilter
