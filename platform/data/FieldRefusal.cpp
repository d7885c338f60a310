/*
 * Turns a server error for a check failure or a numeric overflow into a FieldRefusal. The refusal
 * names the field's window caption in the session language. fieldRefusal keeps the dataset's
 * number fields that the filter accepts. For a check, it finds the constrained columns and the
 * fields written to them. For an overflow, it looks for a value whose whole part exceeds the
 * column. It then scans the record being edited and every fetched row. throwFieldRefusal always
 * throws: a worded refusal, the refusal just built, or the original error.
 */
#include "FieldRefusal.h"

#include "ColumnCatalog.h"
#include "Database.h"
#include "Field.h"
#include "Query.h"
#include "ValueText.h"
#include "lang/SessionLanguage.h"

#include <QRegularExpression>
#include <QStringList>

namespace plat {

namespace {

// Picks which of the three message lists refusalText uses.
enum class Refusal { Negative, Check, Digits };

QString refusalText(Refusal kind, const QString &caption) {
    // Portuguese, Spanish, English.
    static const QStringList negative{
        QStringLiteral("\"%1\" não pode ser negativo."),
        QStringLiteral("\"%1\" no puede ser negativo."),
        QStringLiteral("\"%1\" cannot be negative."),
    };
    static const QStringList check{
        QStringLiteral("O valor de \"%1\" não é aceito."),
        QStringLiteral("El valor de \"%1\" no es aceptado."),
        QStringLiteral("The value of \"%1\" is not accepted."),
    };
    static const QStringList digits{
        QStringLiteral("O valor de \"%1\" tem mais dígitos do que o campo comporta."),
        QStringLiteral("El valor de \"%1\" tiene más dígitos de los que el campo admite."),
        QStringLiteral("The value of \"%1\" has more digits than the field holds."),
    };
    // languageIndex turns the session language into a row of the lists; all three lists share that
    // row order.
    const int index = languageIndex(sessionLanguage());
    const QStringList &texts = kind == Refusal::Negative ? negative
                               : kind == Refusal::Check  ? check
                                                         : digits;
    return texts[index].arg(caption);
}

QString quotedName(const QString &name) {
    // Embedded double quotes are doubled, so a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The table's own name in a name as SQL writes it ("DORVA_MAT.X" is "X").
QString tableOf(const QString &name) {
    // Only the part after the last dot is kept, and surrounding quotes are removed: S."T" gives T.
    QString table = name.section(u'.', -1);
    if (table.startsWith(u'"') && table.endsWith(u'"'))
        table = table.mid(1, table.size() - 2);
    return table;
}

// The columns the refused check checks.
QStringList checkedColumns(const DatabaseError &error, Database *db) {
    // Without a constraint name or a table name, no column can be found.
    if (error.constraint().isEmpty() || error.table().isEmpty())
        return {};
    if (db) {
        // Builds the quoted, optionally schema-qualified name the catalog is asked with: schema s
        // and table t give "s"."t".
        const QString table = error.schema().isEmpty()
                                  ? quotedName(error.table())
                                  : quotedName(error.schema()) + u'.' + quotedName(error.table());
        const QStringList columns = db->catalog().checkedColumns(table, error.constraint());
        if (!columns.isEmpty())
            return columns;
    }
    // Where the catalog cannot be asked (the transaction failed), the name
    // PostgreSQL gives a column's check tells it.
    static const QRegularExpression own(QStringLiteral("^(.+)_check[0-9]*$"));
    // Example: table item and constraint item_price_check1 give the capture item_price. With
    // prefix item_ removed, the column is price.
    const QRegularExpressionMatch match = own.match(error.constraint());
    const QString prefix = error.table() + u'_';
    // The length test makes sure something remains after the prefix, so item__check yields
    // nothing.
    if (match.hasMatch() && match.captured(1).startsWith(prefix) &&
        match.captured(1).size() > prefix.size())
        return {match.captured(1).mid(prefix.size())};
    return {};
}

// A declared source column takes precedence and must match both column and table part. Otherwise
// only the field name is compared, and the table is not checked.
bool writtenTo(const Field &field, const QString &table, const QString &column) {
    if (!field.sourceColumn().isEmpty())
        return field.sourceColumn().compare(column, Qt::CaseInsensitive) == 0 &&
               tableOf(field.sourceTable()).compare(table, Qt::CaseInsensitive) == 0;
    return field.fieldName().compare(column, Qt::CaseInsensitive) == 0;
}

// The field's values: the record being edited and every row.
bool anyValue(const Query &dataSet, const Field &field, const std::function<bool(double)> &test) {
    // Null values and values that cannot become a double never pass the test.
    auto number = [&](const QVariant &v) {
        return !valuetext::isNull(v) && v.canConvert<double>() && test(v.toDouble());
    };
    // The pending value of the current record is tested first, then every row through the field's
    // index.
    if (number(field.value()))
        return true;
    for (int row = 0; row < dataSet.recordCount(); ++row)
        if (number(dataSet.valueAt(row, field.index())))
            return true;
    return false;
}

} // namespace

// The message puts the worded refusal on the first line and the server's message after it. The
// server's details and names are kept.
FieldRefusal::FieldRefusal(const DatabaseError &cause, const QString &refusal)
    : DatabaseError(refusal + u'\n' + cause.message(), cause.details(), cause.names()),
      m_refusal(refusal) {}

std::optional<FieldRefusal> fieldRefusal(const DatabaseError &error, const Query &dataSet,
                                         const std::function<bool(const Field &)> &filter) {
    // 23514 is the check failure and 22003 the overflow, as the header describes. No other
    // SQLSTATE is worded.
    const bool check = error.sqlState() == QLatin1String("23514");
    const bool overflow = error.sqlState() == QLatin1String("22003");
    if ((!check && !overflow) || !dataSet.isActive())
        return std::nullopt;
    QList<Field *> fields;
    // Only number fields can be refused, since each test reads values as doubles.
    for (Field *f : dataSet.fields())
        if ((!filter || filter(*f)) && isNumberType(f->dataType()))
            fields << f;
    const Field *refused = nullptr;
    // Digits is the overflow wording. The check branch always replaces it.
    Refusal kind = Refusal::Digits;
    if (check) {
        const QStringList columns = checkedColumns(error, dataSet.database());
        QList<const Field *> written;
        for (const Field *f : std::as_const(fields))
            for (const QString &column : columns)
                if (writtenTo(*f, error.table(), column))
                    written << f;
        // The first written field that holds a negative value anywhere is taken as the refused
        // one.
        for (const Field *f : std::as_const(written))
            if (anyValue(dataSet, *f, [](double v) { return v < 0; })) {
                refused = f;
                break;
            }
        kind = Refusal::Check;
        if (refused) {
            const ColumnFacts *facts = columnFacts(*refused);
            // With no known column facts, or a column known to be non-negative, the refusal is
            // worded as a negative value. Otherwise the generic check wording stays.
            if (!facts || facts->nonNegative)
                kind = Refusal::Negative;
        } else if (!written.isEmpty()) {
            // When no written field holds a negative value, the first written field gets the
            // generic check wording.
            refused = written.first();
        }
    } else {
        for (const Field *f : std::as_const(fields)) {
            // In the copy of the field's limits, decimals and digits are set to -1 and negatives
            // are allowed. holds() is then left to judge only the whole part.
            NumberLimits whole = numberLimits(*f);
            whole.decimals = -1;
            whole.digits = -1;
            whole.negative = true;
            if (anyValue(dataSet, *f, [&](double v) { return !whole.holds(v); })) {
                refused = f;
                break;
            }
        }
    }
    if (!refused)
        return std::nullopt;
    // An empty caption means no grid or control shows the field. The error then stays unworded.
    const QString caption = dataSet.fieldCaption(*refused);
    if (caption.isEmpty())
        return std::nullopt;
    return FieldRefusal(error, refusalText(kind, caption));
}

void throwFieldRefusal(const DatabaseError &error, const Query &dataSet,
                       const std::function<bool(const Field &)> &filter) {
    // Already worded (a write inside a write): as it is, not sliced.
    if (const auto *worded = dynamic_cast<const FieldRefusal *>(&error))
        throw *worded;
    if (std::optional<FieldRefusal> refusal = fieldRefusal(error, dataSet, filter))
        throw *refusal;
    // Throws a copy whose static type is DatabaseError.
    throw error;
}

} // namespace plat
