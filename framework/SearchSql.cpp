/*
 * Builds and rewrites the SQL text of the search and filter dialogs. searchPredicate turns an
 * operator and typed text into a LIKE pattern or a comparison against the PALAVRA_PESQUISA
 * parameter, searchCondition chooses the column form and the value, and bindSearchValue puts that
 * value on the query. The statement rewrites either work on lists of lines split at plat::sqltext
 * marker lines (withSearchCondition, orderedByField, filterSections) or search one text for
 * keywords (orderedByTitle). filterStatements wraps a statement as a subquery for the free filter,
 * and smaller helpers read typed numbers and dates and write and read comma text.
 */
#include "SearchSql.h"

#include "app/Error.h"
#include "data/Query.h"
#include "dialect/Dialect.h"

#include <QRegularExpression>

using plat::sqltext::orderByMarker;
using plat::sqltext::quoteIdentifier;
using plat::sqltext::whereMarker;

namespace {

// The six operators that go into the SQL as they are; every other operator must be one of the
// named LIKE forms.
bool isComparison(const QString &op) {
    static const QStringList comparisons = {QStringLiteral("="),  QStringLiteral("<"),
                                            QStringLiteral("<="), QStringLiteral(">"),
                                            QStringLiteral(">="), QStringLiteral("<>")};
    return comparisons.contains(op);
}

} // namespace

bool isNumericType(plat::FieldType type) {
    return plat::isNumberType(type);
}

bool isDateType(plat::FieldType type) {
    return type == plat::FieldType::Date || type == plat::FieldType::DateTime;
}

// With a numeric field named VALOR the result is CAST(<quoted VALOR> AS text), so LIKE can match
// its digits; a date becomes TO_CHAR(<quoted column>, 'DD/MM/YYYY').
QString columnAsText(const QString &field, plat::FieldType type) {
    const QString column = quoteIdentifier(field);
    switch (type) {
    case plat::FieldType::String:
        return column;
    case plat::FieldType::Date:
    case plat::FieldType::DateTime:
        return QStringLiteral("TO_CHAR(%1, 'DD/MM/YYYY')").arg(column);
    default:
        return QStringLiteral("CAST(%1 AS text)").arg(column);
    }
}

// Example: op "Contendo" with " abc " gives text "LIKE :PALAVRA_PESQUISA" and value "%abc%"; op
// ">=" with "10" gives ">= :PALAVRA_PESQUISA" and "10".
SearchPredicate searchPredicate(const QString &op, const QString &value) {
    const QString trimmed = value.trimmed();
    const QString param = QLatin1Char(':') + SearchParameter;
    if (op == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + param, QLatin1Char('%') + trimmed + QLatin1Char('%')};
    if (op == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + param, trimmed + QLatin1Char('%')};
    if (op == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + param, QLatin1Char('%') + trimmed};
    if (isComparison(op))
        return {op + QLatin1Char(' ') + param, trimmed};
    // Any other operator, the empty one included, ends the search with a plat::Error.
    throw plat::Error(QStringLiteral("Operador inválido: %1").arg(op));
}

SearchCondition searchCondition(const QString &field, plat::FieldType type, const QString &op,
                                Comparison comparison, const QString &text) {
    if (comparison == Comparison::Identical && isComparison(op) &&
        (isNumericType(type) || isDateType(type))) {
        // The predicate is built with an empty value because only its text is used here; the op is
        // already known to be a comparison, so the call cannot throw.
        const QString predicate = searchPredicate(op, QString()).text;
        // readTypedValue may throw for text that is no number or date; a DateTime column is bound
        // as Date, so only the day is compared.
        return {QStringLiteral("WHERE ") + quoteIdentifier(field) + QLatin1Char(' ') + predicate,
                readTypedValue(text, type),
                isDateType(type) ? plat::FieldType::Date : plat::FieldType::Numeric};
    }
    // Example: Uppercase, op "Contendo" and text "ana" give "WHERE Upper(<column>) LIKE
    // :PALAVRA_PESQUISA" with value "%ANA%".
    const QString column = columnAsText(field, type);
    QString form;
    QString value;
    switch (comparison) {
    case Comparison::Uppercase:
        form = QStringLiteral("Upper(%1)").arg(column);
        value = text.toUpper();
        break;
    case Comparison::Lowercase:
        form = QStringLiteral("Lower(%1)").arg(column);
        value = text.toLower();
        break;
    case Comparison::Identical:
        form = column;
        value = text;
        break;
    }
    const SearchPredicate predicate = searchPredicate(op, value);
    return {QStringLiteral("WHERE ") + form + QLatin1Char(' ') + predicate.text,
            predicate.value.isEmpty() ? QVariant() : QVariant(predicate.value),
            plat::FieldType::String};
}

void bindSearchValue(plat::Query &query, const SearchCondition &condition) {
    plat::Param &param = query.paramByName(SearchParameter);
    // The type is set before the value, so a cleared parameter still carries the condition's type.
    param.setDataType(condition.type);
    if (condition.value.isNull())
        param.clear();
    else
        param.setValue(condition.value);
}

QString readTypedNumber(const QString &text) {
    QString number = text.trimmed();
    // The comma counts as the decimal point only when it is the sole one and no point is present:
    // "12,5" becomes "12.5", while "1.234,5" and "1,2,3" stay as typed and then fail the pattern.
    if (number.count(u',') == 1 && !number.contains(u'.'))
        number.replace(u',', u'.');
    // Digits as the server reads a number: no grouping, no exponent.
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    // Accepts "12", "12.", ".5" and "-3.25"; refuses "1e5", "1 000" and an empty text.
    return plain.match(number).hasMatch() ? number : QString();
}

QVariant readTypedValue(const QString &text, plat::FieldType type) {
    // A blank text gives an invalid QVariant, so no type is checked and bindSearchValue clears the
    // parameter.
    if (text.trimmed().isEmpty())
        return {};
    if (isDateType(type)) {
        const QDate date = readTypedDate(text);
        if (!date.isValid())
            throw plat::Error(QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA"));
        return date;
    }
    if (isNumericType(type)) {
        const QString number = readTypedNumber(text);
        if (number.isEmpty())
            throw plat::Error(
                QStringLiteral("Valor Inválido!\nNúmero esperado: %1").arg(text.trimmed()));
        // The number stays as its decimal text in the QVariant rather than being converted to a
        // double.
        return number;
    }
    // Any other type gets the text untrimmed.
    return text;
}

QStringList withSearchCondition(const QStringList &statement, const QString &line) {
    QStringList lines = statement;
    int where = plat::sqltext::lastMarkerLine(lines, whereMarker);
    const int order = plat::sqltext::lastMarkerLine(lines, orderByMarker);
    if (where < 0)
        where = order < 0 ? int(lines.size()) : order;
    else if (order > where)
        lines.remove(where, order - where);
    lines.insert(where, whereMarker);
    lines.insert(where + 1, line);
    return lines;
}

QStringList orderedByField(const QStringList &statement, const QString &field) {
    QStringList lines = statement;
    // Everything from the last ORDER BY marker to the end is dropped, and then the marker and the
    // new clause are appended, so repeated title clicks never stack clauses.
    const int order = plat::sqltext::lastMarkerLine(lines, orderByMarker);
    if (order >= 0)
        lines.remove(order, lines.size() - order);
    lines << orderByMarker << QStringLiteral("ORDER BY ") + quoteIdentifier(field);
    return lines;
}

QString orderedByTitle(const QString &sql, const QString &field) {
    const QString quoted = quoteIdentifier(field);
    // The text as one block that ends in a line break.
    const QString text = sql + u'\n';
    const plat::sqltext::Match w = plat::sqltext::findKeyword(text, QStringLiteral("where"));
    const plat::sqltext::Match o = plat::sqltext::findKeyword(text, QStringLiteral("order by"));
    // end is the index of the added line break, so every slice up to end leaves it out.
    const qsizetype end = text.size() - 1;
    QString head;
    QString condition;
    QString order;
    if (w.found() && (!o.found() || w.position < o.position)) {
        head = text.left(w.position);
        // The +1 skips the single character after the keyword, the blank or line break that
        // separates it from the condition.
        const qsizetype from = w.position + w.length + 1;
        condition = text.mid(from, (o.found() ? o.position : end) - from);
    } else {
        // With no "where", or one that comes only after "order by", no condition is taken apart:
        // the head is everything before "order by", or the whole text.
        head = o.found() ? text.left(o.position) : text;
    }
    if (o.found()) {
        const qsizetype from = o.position + o.length + 1;
        order = text.mid(from, end - from);
    }

    // Blanks at the end of the head would pile up, one per click.
    while (head.endsWith(u' ') || head.endsWith(u'\t'))
        head.chop(1);
    QString sorted = head;
    if (!condition.trimmed().isEmpty())
        sorted = plat::sqltext::append(sorted, QStringLiteral(" where ") + condition.trimmed());
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = text.contains(QStringLiteral(" order by ") + quoted + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    if (order != quoted)
        sorted = plat::sqltext::append(sorted, QStringLiteral(" order by ") + quoted + direction);
    return sorted;
}

// Example: [select, from, WHERE marker, cond, ORDER BY marker, order line] gives head [select,
// from] and order [ORDER BY marker, order line]; without either marker, head is every line and
// order is empty.
FilterSections filterSections(const QStringList &lines) {
    const int where = plat::sqltext::lastMarkerLine(lines, whereMarker);
    const int order = plat::sqltext::lastMarkerLine(lines, orderByMarker);
    FilterSections sections;
    if (order >= 0)
        sections.order = lines.mid(order);
    // Without a WHERE marker the head stops at the ORDER BY marker, so the old order never ends up
    // in the head.
    const int end = where >= 0 ? where : order;
    sections.head = end >= 0 ? lines.mid(0, end) : lines;
    return sections;
}

QString filterOrderClause(const QStringList &entries) {
    static const QString desc = QStringLiteral(" desc");
    QStringList orderList;
    for (const QString &item : entries) {
        const QString entry = item.trimmed();
        // The " desc" test ignores case: " data DESC " is trimmed, matched, and written as the
        // quoted "data" followed by " desc"; entries are joined with bare commas.
        if (entry.endsWith(desc, Qt::CaseInsensitive))
            orderList << quoteIdentifier(entry.left(entry.size() - desc.size()).trimmed()) + desc;
        else
            orderList << quoteIdentifier(entry);
    }
    if (orderList.isEmpty())
        return {};
    return orderByMarker + QStringLiteral(" order by ") + orderList.join(u',');
}

FilterStatements filterStatements(const QString &mainSql, const QString &condition,
                                  const QString &orderClause) {
    const QString wrapped = plat::dialect::subquery(mainSql, QStringLiteral("SELECT * FROM ( "));
    using plat::sqltext::append;
    FilterStatements result;
    // "1 = 0" makes the test statement return no row, joined with "and" after a condition or
    // standing alone as the where clause.
    result.test = condition.isEmpty()
                      ? append(wrapped, QStringLiteral(" where 1 = 0"))
                      : append(append(wrapped, QStringLiteral(" where ") + condition),
                               QStringLiteral(" and 1 = 0"));
    result.test = append(result.test, orderClause);
    // The command is the same wrapped statement and condition without "1 = 0", with the same order
    // clause.
    result.command =
        condition.isEmpty() ? wrapped : append(wrapped, QStringLiteral(" where ") + condition);
    result.command = append(result.command, orderClause);
    return result;
}

// Example: O'Brien becomes 'O''Brien'.
QString stringLiteral(const QString &text) {
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString toCommaText(const QStringList &items) {
    QStringList written;
    for (const QString &item : items) {
        // An empty item is quoted, so it is written as "" and comes back from fromCommaText as an
        // empty item.
        bool quote = item.isEmpty();
        for (QChar c : item)
            if (c.isSpace() || c == u',' || c == u'"')
                quote = true;
        // Example: ["a b", "c"] becomes "a b" in double quotes, a comma, then c.
        if (quote) {
            QString inner = item;
            inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            written << QLatin1Char('"') + inner + QLatin1Char('"');
        } else {
            written << item;
        }
    }
    return written.join(u',');
}

// Example: a, "b ""x""" c gives [a, b "x", c]; an empty text gives no items, and a trailing comma
// adds no empty item.
QStringList fromCommaText(const QString &text) {
    QStringList items;
    const int n = int(text.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    // A doubled quote inside quotes is one literal quote; a single quote closes
                    // the item.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // An unquoted item ends at a comma or at a blank, so a blank without a comma also
            // separates items.
            while (i < n && text[i] != u',' && !text[i].isSpace())
                item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == u',') {
            ++i;
            skipBlanks();
        }
    }
    return items;
}

// Day and month take one or two digits and the year four; an impossible day for its month, such as
// a 31st in a 30-day month, still matches the pattern, but QDate makes it invalid.
QDate readTypedDate(const QString &text) {
    const QString trimmed = text.trimmed();
    const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}
