// The criteria filter's builder without a window or a database: the WHERE
// section it writes between the list's markers, the values it binds with
// their types, and the criteria it refuses. The dialog's own test
// (tst_FiltroGlobal2) runs the statements on the server.
#include "CriteriaFilter.h"
#include "data/SqlText.h"

#include <QtTest>

using CriteriaFilter::Criterion;
using CriteriaFilter::Statement;
using Outcome = CriteriaFilter::Statement::Outcome;

namespace {

// The list's statement before any marker. The cases append Order to it, and the builder inserts
// its section between the two.
const QString Head = QStringLiteral("select * from (select codigo, nome, data, valor from t) x");
// The order marker and the order text. Every built statement is expected to keep these after the
// WHERE section.
const QStringList Order{plat::sqltext::orderByMarker, QStringLiteral("order by codigo")};

// "CODIGO" is upper case while criteria write "codigo", so the output shows the field by the
// list's spelling. The types decide how values are handled. DateTime values become QDate. LIKE on
// Integer or Numeric uses CAST AS text, and LIKE on DateTime uses TO_CHAR.
const QList<CriteriaFilter::Column> Columns{{QStringLiteral("CODIGO"), plat::FieldType::Integer},
                                            {QStringLiteral("nome"), plat::FieldType::String},
                                            {QStringLiteral("data"), plat::FieldType::DateTime},
                                            {QStringLiteral("valor"), plat::FieldType::Numeric}};

// Rows written "connector|field|operator|value1|value2".
QList<Criterion> criteria(const QStringList &rows) {
    QList<Criterion> list;
    for (const QString &row : rows) {
        // parts.value returns an empty string past the end, so a row with fewer than five parts
        // still makes a Criterion with blank fields.
        const QStringList parts = row.split(u'|');
        list << Criterion{parts.value(0), parts.value(1), parts.value(2), parts.value(3),
                          parts.value(4)};
    }
    return list;
}

// A value list written the way the cases read: the value of FILTRO_1,
// FILTRO_2 ... in order.
QList<CriteriaFilter::Value> values(const QVariantList &list) {
    QList<CriteriaFilter::Value> result;
    for (const QVariant &value : list)
        result << CriteriaFilter::Value(QStringLiteral("FILTRO_%1").arg(result.size() + 1), value);
    return result;
}

} // namespace

class tst_CriteriaFilter : public QObject {
    Q_OBJECT
private slots:
    void builds_data();
    void builds();
    void replacesTheListsSection();
    void withoutCriteria_data();
    void withoutCriteria();
    void refuses_data();
    void refuses();
    void operators();
};

void tst_CriteriaFilter::builds_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("where");
    QTest::addColumn<QVariantList>("bound");
    // A null QVariant, expected wherever a blank value is bound.
    const QVariant null;
    // The first condition gets no connector, only two spaces. Each later one starts with AND or
    // OR. The Integer value "2" stays a string and is not converted.
    QTest::newRow("equal, then OR greater")
        << QStringList{"E|nome|IGUAL|Alfa|", "OU|codigo|MAIOR|2|"}
        << QStringList{"  \"nome\" = :FILTRO_1", "OR  \"CODIGO\" > :FILTRO_2"}
        << QVariantList{"Alfa", "2"};
    QTest::newRow("AND for E and for anything else")
        << QStringList{"E|codigo|MAIOR IGUAL|2|", "E|codigo|MENOR|3|", "X|codigo|DIFERENTE|9|"}
        << QStringList{"  \"CODIGO\" >= :FILTRO_1", "AND  \"CODIGO\" < :FILTRO_2",
                       "AND  \"CODIGO\" <> :FILTRO_3"}
        << QVariantList{"2", "3", "9"};
    // Names, operators and values are trimmed. The quote stays unchanged in the bound value
    // because it is a parameter, not text in the statement.
    QTest::newRow("blanks around names and values")
        << QStringList{" E | nome | MENOR IGUAL |  D'Ávila  | "}
        << QStringList{"  \"nome\" <= :FILTRO_1"} << QVariantList{"D'Ávila"};
    QTest::newRow("a blank value is null")
        << QStringList{"E|nome|IGUAL||"} << QStringList{"  \"nome\" = :FILTRO_1"}
        << QVariantList{null};
    // BETWEEN always writes two placeholders, so a blank second value is bound as null rather than
    // dropped.
    QTest::newRow("between, blank second value")
        << QStringList{"E|codigo|ENTRE| 1 |"}
        << QStringList{"  \"CODIGO\" BETWEEN :FILTRO_1 AND :FILTRO_2"} << QVariantList{"1", null};
    // On a Numeric column, a decimal comma becomes a dot: "0,5" is bound as "0.5".
    QTest::newRow("between with decimal commas")
        << QStringList{"E|valor|ENTRE|0,5|12"}
        << QStringList{"  \"valor\" BETWEEN :FILTRO_1 AND :FILTRO_2"} << QVariantList{"0.5", "12"};
    // "1.234,5" holds both a dot and a comma and is bound exactly as typed, not rewritten.
    QTest::newRow("a number that is none stays for the server to refuse")
        << QStringList{"E|valor|IGUAL|1.234,5|"} << QStringList{"  \"valor\" = :FILTRO_1"}
        << QVariantList{"1.234,5"};
    // For DENTRO the comma separates elements, so on a Numeric column "1,5" becomes the two values
    // "1" and "5", not 1.5.
    QTest::newRow("in, elements trimmed and typed")
        << QStringList{"E|valor|DENTRO|1,5|"}
        << QStringList{"  \"valor\" IN (:FILTRO_1, :FILTRO_2)"} << QVariantList{"1", "5"};
    // Dates are read day first: "1/2/2024" is 1 February. The elements are trimmed before reading.
    QTest::newRow("in dates") << QStringList{"E|data|DENTRO| 1/2/2024 , 31/12/2024|"}
                              << QStringList{"  \"data\" IN (:FILTRO_1, :FILTRO_2)"}
                              << QVariantList{QDate(2024, 2, 1), QDate(2024, 12, 31)};
    // NULO binds nothing, so the next row's value is FILTRO_1.
    QTest::newRow("null takes no value")
        << QStringList{"E|data|NULO|ignored|", "OU|nome|IGUAL|x|"}
        << QStringList{"  \"data\" IS NULL", "OR  \"nome\" = :FILTRO_1"} << QVariantList{"x"};
    QTest::newRow("starts, on text")
        << QStringList{"E|nome|INICIADO|Al|"} << QStringList{"  \"nome\" LIKE :FILTRO_1"}
        << QVariantList{"Al%"};
    // FINALIZADO puts % in front ("%2"), INICIADO puts it after ("Al%"), and CONTENDO puts it on
    // both sides.
    QTest::newRow("ends, on a number's text")
        << QStringList{"E|codigo|FINALIZADO|2|"}
        << QStringList{"  CAST(\"CODIGO\" AS text) LIKE :FILTRO_1"} << QVariantList{"%2"};
    QTest::newRow("contains, on a date's text, no date read")
        << QStringList{"E|data|CONTENDO|/2024|"}
        << QStringList{"  TO_CHAR(\"data\", 'DD/MM/YYYY') LIKE :FILTRO_1"}
        << QVariantList{"%/2024%"};
    QTest::newRow("date compared as a date")
        << QStringList{"E|data|MAIOR|10/1/2024|"} << QStringList{"  \"data\" > :FILTRO_1"}
        << QVariantList{QDate(2024, 1, 10)};
    QTest::newRow("field by the list's own name, any case")
        << QStringList{"E|Codigo|IGUAL|1|"} << QStringList{"  \"CODIGO\" = :FILTRO_1"}
        << QVariantList{"1"};
}

void tst_CriteriaFilter::builds() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, where);
    QFETCH(QVariantList, bound);
    const Statement statement =
        CriteriaFilter::build(QStringList{Head} + Order, Columns, criteria(rows));
    QCOMPARE(statement.outcome, Outcome::Built);
    // The section expected in every built statement: Head, the where marker, "WHERE ", then the
    // conditions.
    const QStringList section = QStringList{Head, plat::sqltext::whereMarker, "WHERE "} + where;
    QCOMPARE(statement.lines, section + Order);
    // The test statement ends with an always false condition instead of the order lines, so
    // running it returns no rows.
    QCOMPARE(statement.test, section + QStringList{"AND 1 = 0"});
    QCOMPARE(statement.values, values(bound));
    // The type of each bound value is checked on its own, so a value that compares equal but was
    // bound with another type still fails.
    for (int i = 0; i < bound.size(); ++i)
        QCOMPARE(statement.values.at(i).second.typeId(), bound.at(i).typeId());
}

void tst_CriteriaFilter::replacesTheListsSection() {
    // A list already filtered: its section up to the order goes, the text
    // after the order stays.
    const QStringList list{Head,
                           plat::sqltext::whereMarker,
                           "WHERE ",
                           "  \"nome\" = :FILTRO_1",
                           plat::sqltext::orderByMarker,
                           "order by codigo",
                           "-- after"};
    const Statement statement =
        CriteriaFilter::build(list, Columns, criteria({"E|codigo|IGUAL|3|"}));
    QCOMPARE(statement.outcome, Outcome::Built);
    // Only the old conditions between the where marker and the order marker are replaced. The
    // order marker and everything after it, including "-- after", are kept.
    QCOMPARE(statement.lines,
             (QStringList{Head, plat::sqltext::whereMarker, "WHERE ", "  \"CODIGO\" = :FILTRO_1",
                          plat::sqltext::orderByMarker, "order by codigo", "-- after"}));
    QCOMPARE(statement.values, values({"3"}));
}

void tst_CriteriaFilter::withoutCriteria_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("test");
    // With no criteria, the markers and the WHERE are removed, and the test statement is Head with
    // "WHERE 1 = 0" and no order lines.
    QTest::newRow("a filtered list loses its section")
        << QStringList{Head, plat::sqltext::whereMarker, "WHERE ", "  \"nome\" = :FILTRO_1"} + Order
        << QStringList{Head} + Order << QStringList{Head, "WHERE 1 = 0"};
    // A list without markers comes back unchanged.
    QTest::newRow("a list without markers")
        << QStringList{Head} << QStringList{Head} << QStringList{Head, "WHERE 1 = 0"};
}

void tst_CriteriaFilter::withoutCriteria() {
    QFETCH(QStringList, list);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, test);
    const Statement statement = CriteriaFilter::build(list, Columns, {});
    QCOMPARE(statement.outcome, Outcome::Built);
    QCOMPARE(statement.lines, lines);
    QCOMPARE(statement.test, test);
    QVERIFY(statement.values.isEmpty());
}

void tst_CriteriaFilter::refuses_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<Outcome>("outcome");
    // A field name that is not one of Columns is refused, so text like this never reaches the
    // statement.
    QTest::newRow("a field the list lacks")
        << QStringList{"E|nome\" or 1=1 --|IGUAL|x|"} << Outcome::UnknownCriterion;
    QTest::newRow("an operator that does not exist")
        << QStringList{"E|nome|PARECIDO|x|"} << Outcome::UnknownCriterion;
    // Only day/month/year dates are accepted; an ISO date is refused.
    QTest::newRow("a date in another form")
        << QStringList{"E|data|IGUAL|2024-12-31|"} << Outcome::InvalidDate;
    // The second value of a range is checked as a date too.
    QTest::newRow("a second date of a range")
        << QStringList{"E|data|ENTRE|1/1/2024|31.12.2024"} << Outcome::InvalidDate;
    // Row 2 has an unknown field and row 3 an invalid date. The outcome comes from row 2, so rows
    // are checked in order and checking stops at the first refusal.
    QTest::newRow("the first refused row decides")
        << QStringList{"E|nome|IGUAL|x|", "E|semcampo|IGUAL|x|", "E|data|IGUAL|x|"}
        << Outcome::UnknownCriterion;
    // The reverse order gives InvalidDate, which confirms that row order decides and not the kind
    // of error.
    QTest::newRow("a date refused before a field")
        << QStringList{"E|data|IGUAL|x|", "E|semcampo|IGUAL|x|"} << Outcome::InvalidDate;
}

void tst_CriteriaFilter::refuses() {
    QFETCH(QStringList, rows);
    QFETCH(Outcome, outcome);
    const Statement statement =
        CriteriaFilter::build(QStringList{Head} + Order, Columns, criteria(rows));
    QCOMPARE(statement.outcome, outcome);
    // Every refusal leaves lines, test and values empty.
    QVERIFY(statement.lines.isEmpty());
    QVERIFY(statement.test.isEmpty());
    QVERIFY(statement.values.isEmpty());
}

void tst_CriteriaFilter::operators() {
    // Sorted alphabetically, which puts "MAIOR" before "MAIOR IGUAL".
    QCOMPARE(CriteriaFilter::operators(),
             (QStringList{"CONTENDO", "DENTRO", "DIFERENTE", "ENTRE", "FINALIZADO", "IGUAL",
                          "INICIADO", "MAIOR", "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO"}));
}

QTEST_GUILESS_MAIN(tst_CriteriaFilter)
#include "tst_CriteriaFilter.moc"
