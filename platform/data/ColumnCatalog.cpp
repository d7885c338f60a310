/*
 * Learns from the server's catalog what each table column is: its name, whether it holds numbers,
 * its declared precision and scale, its check constraints, and whether a one-column check refuses
 * a negative value. read sends the column and check queries in one pipeline, builds a Table, then
 * has refusingNegatives run each such check against the column's least negative value. Tables are
 * cached by identifier, and names map to identifiers. columnFacts and numberLimits apply those
 * facts to a Field.
 */
#include "ColumnCatalog.h"

#include "Connection.h"
#include "Database.h"
#include "Field.h"
#include "Pipeline.h"
#include "Query.h"

#include <QSet>
#include <memory>

namespace plat {

namespace {

// The table by identifier or, without one, by name.
const char *const TableKey =
    "c.oid = COALESCE(CAST(CAST(:table_oid AS bigint) AS oid), to_regclass(CAST(:table_name AS "
    "text)))";

// Only live user columns are listed (attnum > 0, not dropped). A numeric's precision and scale are
// packed into atttypmod after an offset of 4: numeric(12, 2) stores 786438, so 786434 >> 16 gives
// 12 and & 65535 gives 2. An undeclared numeric (atttypmod -1) gives 0 for both.
const char *const ColumnsSql =
    R"SQL(SELECT c.oid::bigint AS table_oid, a.attnum::integer AS column_number,
       a.attname::text AS column_name, quote_ident(a.attname) AS quoted_name,
       format_type(a.atttypid, a.atttypmod) AS column_type,
       a.atttypid IN ('pg_catalog.int2'::regtype, 'pg_catalog.int4'::regtype,
                      'pg_catalog.int8'::regtype, 'pg_catalog.numeric'::regtype,
                      'pg_catalog.float4'::regtype, 'pg_catalog.float8'::regtype) AS is_number,
       CASE WHEN a.atttypid = 'pg_catalog.numeric'::regtype AND a.atttypmod >= 4
            THEN ((a.atttypmod - 4) >> 16) & 65535 ELSE 0 END AS numeric_precision,
       CASE WHEN a.atttypid = 'pg_catalog.numeric'::regtype AND a.atttypmod >= 4
            THEN (a.atttypmod - 4) & 65535 ELSE 0 END AS numeric_scale
  FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
 WHERE %1)SQL";

// unnest yields one row per column of each check. key_columns picks out the one-column checks, and
// pg_get_expr gives the condition as SQL text to run again.
const char *const ChecksSql =
    R"SQL(SELECT co.conname::text AS constraint_name, k.attnum::integer AS column_number,
       cardinality(co.conkey) AS key_columns, pg_get_expr(co.conbin, co.conrelid) AS expression
  FROM pg_catalog.pg_constraint co
  JOIN pg_catalog.pg_class c ON c.oid = co.conrelid
 CROSS JOIN LATERAL unnest(co.conkey) AS k(attnum)
 WHERE co.contype = 'c' AND %1)SQL";

// The least negative value a column of that type and scale holds: what a
// check refusing negative values refuses first.
QString leastNegative(const QString &type, int precision, int scale) {
    // Whole-number types hold nothing between -1 and 0.
    if (!type.startsWith(QLatin1String("numeric")) && !type.startsWith(QLatin1String("double")) &&
        !type.startsWith(QLatin1String("real")))
        return QStringLiteral("-1");
    // numeric(12, 2) gives -0.01 and numeric(5, 0) gives -1. An undeclared numeric, double
    // precision or real gets a small fixed fraction.
    if (precision > 0)
        return scale > 0 ? QStringLiteral("-0.") + QString(scale - 1, u'0') + u'1'
                         : QStringLiteral("-1");
    return QStringLiteral("-0.000000001");
}

std::unique_ptr<Query> catalogQuery(Database &db, const char *sql, quint32 oid,
                                    const QString &name) {
    auto q = std::make_unique<Query>();
    q->setDatabase(&db);
    // Only one parameter is bound, and the other stays null, so COALESCE uses the identifier when
    // given and to_regclass of the name otherwise. For an unknown name to_regclass gives null and
    // no rows come back.
    q->setSql(QString::fromLatin1(sql).arg(QLatin1String(TableKey)));
    q->paramByName(QStringLiteral("table_oid"))
        .setValue(oid ? QVariant(qlonglong(oid)) : QVariant());
    q->paramByName(QStringLiteral("table_name")).setValue(oid ? QVariant() : QVariant(name));
    return q;
}

} // namespace

bool ColumnCatalog::canAsk() const {
    const Connection *connection = m_database.connection();
    // When this is false, read answers 0 and the table stays unknown, to be asked again on a later
    // lookup.
    return connection && connection->isOpen() &&
           connection->transactionStatus() != TransactionStatus::Failed &&
           !m_database.pipelineOpen();
}

quint32 ColumnCatalog::read(quint32 oid, const QString &name) {
    if (!canAsk())
        return 0;
    try {
        auto columns = catalogQuery(m_database, ColumnsSql, oid, name);
        auto checks = catalogQuery(m_database, ChecksSql, oid, name);
        {
            Pipeline pipeline(m_database);
            columns->open(pipeline);
            checks->open(pipeline);
            pipeline.send();
        }
        // Without column rows the table is unknown and nothing is cached.
        if (columns->isEmpty())
            return 0;
        // The cache is keyed by the identifier the table resolved to, even when it was asked by
        // name.
        const quint32 found =
            quint32(columns->fieldByName(QStringLiteral("table_oid")).asLargeInt());
        Table table;
        QHash<int, QString> quoted, types;
        for (columns->first(); !columns->eof(); columns->next()) {
            ColumnFacts facts;
            const int number = columns->fieldByName(QStringLiteral("column_number")).asInteger();
            facts.name = columns->fieldByName(QStringLiteral("column_name")).asString();
            facts.number = columns->fieldByName(QStringLiteral("is_number")).asBoolean();
            facts.precision = columns->fieldByName(QStringLiteral("numeric_precision")).asInteger();
            facts.scale = columns->fieldByName(QStringLiteral("numeric_scale")).asInteger();
            table.columns.insert(number, facts);
            table.numbers.insert(facts.name.toLower(), number);
            quoted.insert(number, columns->fieldByName(QStringLiteral("quoted_name")).asString());
            types.insert(number, columns->fieldByName(QStringLiteral("column_type")).asString());
        }
        // What each one-column check of a number column makes of that
        // column's least negative value, all in one statement.
        QStringList tests, values;
        QList<int> tested;
        QSet<int> valued;
        for (checks->first(); !checks->eof(); checks->next()) {
            const int number = checks->fieldByName(QStringLiteral("column_number")).asInteger();
            const QString constraint =
                checks->fieldByName(QStringLiteral("constraint_name")).asString();
            // Every check, whatever its width, is recorded under its lower-case name with all its
            // columns' names.
            table.checks[constraint.toLower()] << table.columns.value(number).name;
            // Only one-column checks on number columns are tested. tested[i] is the column of
            // tests[i], which maps answers back to columns.
            if (checks->fieldByName(QStringLiteral("key_columns")).asInteger() != 1 ||
                !table.columns.value(number).number)
                continue;
            // A check passes a row whose condition is true or null, so only false means refused.
            tests << QStringLiteral("(%1) IS FALSE")
                         .arg(checks->fieldByName(QStringLiteral("expression")).asString());
            tested << number;
            // Each column's value appears once in the row, even when several checks test it. For
            // example, valor numeric(12, 2) with check valor >= 0 adds CAST('-0.01' AS
            // numeric(12,2)) AS valor and the test (valor >= 0) IS FALSE. That test is true, so
            // valor becomes nonNegative.
            if (!valued.contains(number)) {
                valued.insert(number);
                const ColumnFacts &facts = table.columns[number];
                values << QStringLiteral("CAST('%1' AS %2) AS %3")
                              .arg(leastNegative(types.value(number), facts.precision, facts.scale),
                                   types.value(number), quoted.value(number));
            }
        }
        for (const int test : refusingNegatives(tests, values))
            table.columns[tested[test]].nonNegative = true;
        m_tables[found] = std::move(table);
        return found;
    } catch (const std::exception &) {
        return 0;
    }
}

QList<int> ColumnCatalog::refusingNegatives(const QStringList &tests, const QStringList &values) {
    // All at once; when one cannot be worked out, each on its own.
    QList<int> refusing;
    // Each call selects a slice of the tests over the full row of values, so every column alias is
    // in scope. It records the positions that answered true and reports whether the statement ran.
    auto ask = [&](int from, int count) {
        Query q;
        q.setDatabase(&m_database);
        q.setSql(QStringLiteral("SELECT ") + tests.mid(from, count).join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM (SELECT ") + values.join(QStringLiteral(", ")) +
                 QStringLiteral(") x"));
        // A check that fails must not spoil the caller's transaction.
        const bool inside = m_database.inTransaction();
        const QString savepoint = QStringLiteral("column_catalog");
        // A failing statement would leave the caller's transaction failed. Rolling back to the
        // savepoint undoes only that statement.
        if (inside)
            m_database.setSavepoint(savepoint);
        try {
            q.open();
            for (int i = 0; i < count; ++i)
                if (q.field(i).asBoolean())
                    refusing << from + i;
            if (inside)
                m_database.releaseSavepoint(savepoint);
            return true;
        } catch (const std::exception &) {
            if (inside)
                m_database.rollbackToSavepoint(savepoint);
            return false;
        }
    };
    // With no tests nothing is sent. If the combined statement fails, each test is retried alone
    // so that one failing test does not cost the others. A lone test is not retried.
    if (tests.isEmpty() || ask(0, int(tests.size())))
        return refusing;
    if (tests.size() > 1)
        for (int i = 0; i < tests.size(); ++i)
            ask(i, 1);
    return refusing;
}

const ColumnCatalog::Table *ColumnCatalog::table(quint32 oid) {
    if (oid == 0)
        return nullptr;
    auto it = m_tables.find(oid);
    // read answers the identifier it found, and only a matching one means the table is now cached.
    if (it == m_tables.end() && read(oid, QString()) == oid)
        it = m_tables.find(oid);
    return it == m_tables.end() ? nullptr : &it->second;
}

const ColumnCatalog::Table *ColumnCatalog::table(const QString &name) {
    // A name not yet seen is read once by name. After that its lower-cased form leads to the
    // identifier.
    const QString key = name.toLower();
    auto known = m_names.constFind(key);
    if (known != m_names.cend())
        return table(known.value());
    const quint32 oid = read(0, name);
    if (oid == 0)
        return nullptr;
    m_names.insert(key, oid);
    return table(oid);
}

const ColumnFacts *ColumnCatalog::column(quint32 table, int number) {
    const Table *t = this->table(table);
    if (!t)
        return nullptr;
    auto it = t->columns.constFind(number);
    return it == t->columns.cend() ? nullptr : &it.value();
}

const ColumnFacts *ColumnCatalog::column(const QString &table, const QString &column) {
    const Table *t = this->table(table);
    if (!t)
        return nullptr;
    // Catalog column numbers start at 1, so an unknown name's default 0 yields null.
    const int number = t->numbers.value(column.toLower(), 0);
    auto it = t->columns.constFind(number);
    return it == t->columns.cend() ? nullptr : &it.value();
}

QStringList ColumnCatalog::checkedColumns(const QString &table, const QString &constraint) {
    const Table *t = this->table(table);
    return t ? t->checks.value(constraint.toLower()) : QStringList();
}

void ColumnCatalog::clear() {
    m_tables.clear();
    m_names.clear();
}

const ColumnFacts *columnFacts(const Field &field) {
    Database *db = field.dataSet() ? field.dataSet()->database() : nullptr;
    if (!db)
        return nullptr;
    // The column the field was read from comes first, then its declared source column by name.
    if (field.originTable() != 0)
        return db->catalog().column(field.originTable(), field.originColumn());
    if (!field.sourceTable().isEmpty())
        return db->catalog().column(field.sourceTable(), field.sourceColumn());
    return nullptr;
}

NumberLimits numberLimits(const Field &field) {
    NumberLimits limits;
    int precision = field.size();
    int scale = field.scale();
    bool whole = true;
    switch (field.dataType()) {
    case FieldType::Integer:
        limits.digits = 9;
        break;
    case FieldType::LargeInt:
        limits.digits = 18;
        break;
    case FieldType::Float:
    case FieldType::Numeric:
        limits.digits = DoubleDigits;
        whole = false;
        break;
    default:
        return limits;
    }
    const ColumnFacts *facts = columnFacts(field);
    // The field's own size and scale win, and the column's fill in only when the field declares
    // none.
    if (facts && precision <= 0 && facts->precision > 0) {
        precision = facts->precision;
        scale = facts->scale;
    }
    if (whole)
        limits.decimals = 0;
    // Example: numeric(12, 2) gives 10 integer digits and 2 decimals. Integer and LargeInt always
    // keep 0 decimals.
    if (precision > 0) {
        limits.integerDigits = precision - scale;
        if (!whole)
            limits.decimals = scale;
    }
    // A minus is allowed unless the column is known to refuse its least negative value.
    limits.negative = !(facts && facts->nonNegative);
    return limits;
}

} // namespace plat
