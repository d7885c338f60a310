// The shared readers of rows and fields on a real query: a row with values,
// a row of nulls, a name the statement does not have, and no rows at all.
#include "DataTestDb.h"
#include "data/Field.h"
#include "data/RowValues.h"

#include <QtTest>

using namespace plat;

// Queries are built per test case on the amounts table that initTestCase creates once and
// cleanupTestCase drops with m_db.
class tst_RowValues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hasRows();
    void valueOrNull_data();
    void valueOrNull();
    void numberOrZero_data();
    void numberOrZero();

private:
    void open(Query &q, const QString &where);
    std::unique_ptr<DataTestDb> m_db;
};

// Row 1 has a value in every column and row 2 has NULL in both total and name, so each reader is
// tried on a filled and an empty row of the same statement.
void tst_RowValues::initTestCase() {
    m_db = std::make_unique<DataTestDb>(
        QStringLiteral("rowvalues"),
        testTable(QStringLiteral("amounts"),
                  QStringLiteral("id integer PRIMARY KEY, total numeric(12,2), name varchar(20)"),
                  {QStringLiteral("1, 1234.56, 'ICMS'"), QStringLiteral("2, NULL, NULL")}));
}

void tst_RowValues::cleanupTestCase() {
    m_db.reset();
}

// The caller's condition is appended to a fixed select list, e.g. "id = 1" gives "... WHERE id =
// 1", and the query is opened only after its database name and text are set.
void tst_RowValues::open(Query &q, const QString &where) {
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT id, total, name FROM public.amounts WHERE ") + where);
    q.open();
}

// Four cases: no query at all, a query never opened, an opened query that matched nothing (id 0 is
// not in the table) and one that matched row 1.
void tst_RowValues::hasRows() {
    QVERIFY(!rows::hasRows(nullptr));
    Query closed;
    QVERIFY(!rows::hasRows(&closed));
    Query none;
    open(none, QStringLiteral("id = 0"));
    QVERIFY(none.isActive());
    QVERIFY(!rows::hasRows(&none));
    Query one;
    open(one, QStringLiteral("id = 1"));
    QVERIFY(rows::hasRows(&one));
}

// "TOTAL" against the column total checks that the name lookup ignores case, and "missing" is a
// name the select list lacks, which must give an invalid variant.
void tst_RowValues::valueOrNull_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("a number") << 1 << "TOTAL" << QVariant(1234.56);
    QTest::newRow("a text") << 1 << "name" << QVariant(QStringLiteral("ICMS"));
    QTest::newRow("a null number") << 2 << "total" << QVariant();
    QTest::newRow("a null text") << 2 << "name" << QVariant();
    QTest::newRow("no such field") << 1 << "missing" << QVariant();
}

void tst_RowValues::valueOrNull() {
    QFETCH(int, id);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    Query q;
    open(q, QStringLiteral("id = %1").arg(id));
    const QVariant byName = rows::valueOrNull(q, field);
    // Values are compared as text, so the check does not depend on which variant type the driver
    // returns for numeric(12,2).
    QCOMPARE(byName.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(byName.toString(), expected.toString());
    // The Field and plain-variant overloads are checked only when findField yields a field, so for
    // "missing" only the by-name reader is tested; all three must agree on null-ness.
    if (Field *f = q.findField(field)) {
        QCOMPARE(rows::valueOrNull(*f).isValid(), expected.isValid());
        QCOMPARE(rows::valueOrNull(f->value()).isValid(), expected.isValid());
    }
}

// The invalid variant that valueOrNull gives for NULL reads as 0.0, while real values, negatives
// included, pass through unchanged.
void tst_RowValues::numberOrZero_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("cents") << QVariant(1234.56) << 1234.56;
    QTest::newRow("a negative discount") << QVariant(-0.01) << -0.01;
    QTest::newRow("an invalid null") << QVariant() << 0.0;
}

void tst_RowValues::numberOrZero() {
    QFETCH(QVariant, value);
    QFETCH(double, expected);
    QCOMPARE(rows::numberOrZero(value), expected);
}

QTEST_MAIN(tst_RowValues)
#include "tst_RowValues.moc"
