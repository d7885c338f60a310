/*
 * Tests plat::numberLimits, which derives the integer digits, decimals and significant digits a
 * numeric field may take, and whether it may be negative, from the column's declared type and the
 * table's CHECK constraints as the database's ColumnCatalog learns them from the server. The
 * prices table gives one column per case, and odd has a check whose evaluation divides by zero for
 * one value. cleanup clears the catalog after each test, so every test asks the server afresh and
 * the trace counts those questions.
 */
#include "DataTestDb.h"

#include "data/ColumnCatalog.h"
#include "data/Field.h"

#include <QtTest>

using plat::NumberLimits;
using plat::Query;
using plat::Trace;

// What the server declares of a table's columns, as the cells and boxes
// that write them read it: digits from the column's type, no minus where
// one of its own checks refuses a negative value, asked once.
class tst_ColumnCatalog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void limitsOfReadColumns_data();
    void limitsOfReadColumns();
    void computedFieldByItsDeclaredColumn();
    void askedOncePerTable();
    void failedTransactionAsksNothing();
    void checkThatFailsKeepsTheTransaction();
    void checkedColumnsOfAConstraint();

private:
    void open(Query &q, const QString &sql);
    std::unique_ptr<DataTestDb> m_db;
};

void tst_ColumnCatalog::initTestCase() {
    m_db = std::make_unique<DataTestDb>(
        QStringLiteral("catalog"),
        testTable(
            QStringLiteral("prices"),
            QStringLiteral("id numeric(10) PRIMARY KEY, price numeric CHECK (price >= 0), "
                           "amount numeric(12, 2) CHECK (amount >= 0 AND amount <> 'NaN'), "
                           "rate numeric(5, 2) CHECK (rate BETWEEN -5 AND 5), "
                           "pct numeric(5, 2) CONSTRAINT pct_range CHECK (pct BETWEEN 0 AND 100), "
                           "qty integer CHECK (qty > 0), days numeric(5), free numeric, "
                           "name varchar(10), lo numeric, hi numeric, "
                           "CONSTRAINT lo_below_hi CHECK (lo <= hi)"),
            {QStringLiteral("1, 10.5, 2, 0, 50, 1, 7, -3, 'x', 1, 2")}) +
            testTable(QStringLiteral("odd"),
                      QStringLiteral("share numeric CHECK (share >= 0), "
                                     "odd integer CHECK (100 / (odd + 1) > 0)")));
}

void tst_ColumnCatalog::init() {
    Trace::clear();
    Trace::setEnabled(true);
}

void tst_ColumnCatalog::cleanup() {
    Trace::setEnabled(false);
    Trace::clear();
    m_db->database->rollback();
    // Forgetting what the catalog learned makes the first lookup of every test go to the server.
    m_db->database->catalog().clear();
}

void tst_ColumnCatalog::cleanupTestCase() {
    m_db.reset();
}

void tst_ColumnCatalog::open(Query &q, const QString &sql) {
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(sql);
    q.open();
}

void tst_ColumnCatalog::limitsOfReadColumns_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("integerDigits");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("significant");
    QTest::addColumn<bool>("negative");
    // An unconstrained numeric keeps what a double holds exactly.
    QTest::newRow("price >= 0") << "price" << -1 << -1 << 15 << false;
    // numeric(12, 2) leaves 12 - 2 = 10 integer digits and 2 decimals; amount >= 0 removes the
    // minus even with a second condition in the check.
    QTest::newRow("amount >= 0 and not NaN") << "amount" << 10 << 2 << 15 << false;
    // A check that allows -5 keeps the minus; numeric(5, 2) leaves 3 integer digits.
    QTest::newRow("rate between -5 and 5") << "rate" << 3 << 2 << 15 << true;
    // BETWEEN 0 AND 100 refuses negatives whether or not the constraint carries a name of its own.
    QTest::newRow("pct between 0 and 100") << "pct" << 3 << 2 << 15 << false;
    // An integer column has no integer-digit limit (-1), no decimals and 9 significant digits.
    QTest::newRow("qty > 0") << "qty" << -1 << 0 << 9 << false;
    // numeric(5) with no check: five integer digits, no decimals, negatives allowed.
    QTest::newRow("days numeric(5)") << "days" << 5 << 0 << 18 << true;
    QTest::newRow("free") << "free" << -1 << -1 << 15 << true;
    // A check over two columns says nothing of either column's sign on its own, so lo may still be
    // negative.
    QTest::newRow("two-column check") << "lo" << -1 << -1 << 15 << true;
}

void tst_ColumnCatalog::limitsOfReadColumns() {
    QFETCH(QString, field);
    QFETCH(int, integerDigits);
    QFETCH(int, decimals);
    QFETCH(int, significant);
    QFETCH(bool, negative);
    Query q;
    open(q, QStringLiteral("SELECT * FROM public.prices"));
    const NumberLimits limits = plat::numberLimits(q.fieldByName(field));
    QCOMPARE(limits.integerDigits, integerDigits);
    QCOMPARE(limits.decimals, decimals);
    QCOMPARE(limits.digits, significant);
    QCOMPARE(limits.negative, negative);
    // A varchar column gets no number limits at all.
    QVERIFY(plat::numberLimits(q.fieldByName(QStringLiteral("name"))).isUnlimited());
}

// A value the statement computes has no column of its own until the
// screen that writes it names one; the name survives a reopening.
void tst_ColumnCatalog::computedFieldByItsDeclaredColumn() {
    Query q;
    open(q, QStringLiteral("SELECT max(price) AS price_1, max(amount) AS amount_1 FROM "
                           "public.prices"));
    plat::Field &price = q.fieldByName(QStringLiteral("price_1"));
    // max(price) has no source column, so nothing refuses a minus.
    QVERIFY(plat::numberLimits(price).negative);
    // Table and column names match regardless of case: upper-case here and lower-case for amount_1
    // both resolve.
    price.setSourceColumn(QStringLiteral("PUBLIC.PRICES"), QStringLiteral("PRICE"));
    q.fieldByName(QStringLiteral("amount_1"))
        .setSourceColumn(QStringLiteral("public.prices"), QStringLiteral("amount"));
    // The declared sources survive the reopening, and the limits then come from prices' own
    // columns.
    q.close();
    q.open();
    QVERIFY(!plat::numberLimits(q.fieldByName(QStringLiteral("price_1"))).negative);
    const NumberLimits amount = plat::numberLimits(q.fieldByName(QStringLiteral("amount_1")));
    QCOMPARE(amount.integerDigits, 10);
    QCOMPARE(amount.decimals, 2);
    QVERIFY(!amount.negative);
}

void tst_ColumnCatalog::askedOncePerTable() {
    Query q;
    open(q, QStringLiteral("SELECT * FROM public.prices"));
    Trace::clear();
    for (const plat::Field *f : q.fields())
        plat::numberLimits(*f);
    // Looking up every field of the table costs two round trips in all, not one per field.
    QCOMPARE(Trace::roundTrips(), 2);
    Trace::clear();
    Query again;
    open(again, QStringLiteral("SELECT price FROM public.prices"));
    QVERIFY(!plat::numberLimits(again.fieldByName(QStringLiteral("price"))).negative);
    // The second query's field is answered from what the catalog already learned.
    QCOMPARE(Trace::statements().size(), 1); // the SELECT itself
}

// A transaction a statement broke takes no question; the table is asked
// once it is over.
void tst_ColumnCatalog::failedTransactionAsksNothing() {
    plat::Database &db = *m_db->database;
    Query q;
    open(q, QStringLiteral("SELECT * FROM public.prices"));
    db.startTransaction();
    // The division error leaves the server's transaction aborted.
    QVERIFY_THROWS_EXCEPTION(plat::Error, db.execute(QStringLiteral("SELECT 1 / 0")));
    Trace::clear();
    // In the aborted transaction nothing is asked, and the field gets the unrestricted answer that
    // allows a minus.
    QVERIFY(plat::numberLimits(q.fieldByName(QStringLiteral("price"))).negative);
    QVERIFY(Trace::entries().isEmpty());
    db.rollback();
    // After the rollback the server is asked and price's >= 0 check is found, so the unrestricted
    // answer was not kept.
    QVERIFY(!plat::numberLimits(q.fieldByName(QStringLiteral("price"))).negative);
}

// Working out what a check makes of a negative value may fail (odd's
// divides by zero): the other checks are worked out still, and the
// transaction the question ran in goes on.
void tst_ColumnCatalog::checkThatFailsKeepsTheTransaction() {
    plat::Database &db = *m_db->database;
    Query q;
    open(q, QStringLiteral("SELECT * FROM public.odd"));
    db.startTransaction();
    // odd's check cannot be worked out, so odd keeps its minus, while share's >= 0 is still found.
    QVERIFY(plat::numberLimits(q.fieldByName(QStringLiteral("odd"))).negative);
    QVERIFY(!plat::numberLimits(q.fieldByName(QStringLiteral("share"))).negative);
    // The transaction still runs statements and commits, so the failed evaluation left it intact.
    QCOMPARE(db.selectValue(QStringLiteral("SELECT 2")).toInt(), 2);
    db.commit();
}

void tst_ColumnCatalog::checkedColumnsOfAConstraint() {
    plat::ColumnCatalog &catalog = m_db->database->catalog();
    // The constraint name matches regardless of case, and the columns come back in lower case.
    QCOMPARE(catalog.checkedColumns(QStringLiteral("public.prices"), QStringLiteral("PCT_RANGE")),
             QStringList{"pct"});
    QCOMPARE(catalog.checkedColumns(QStringLiteral("public.prices"), QStringLiteral("lo_below_hi")),
             (QStringList{"lo", "hi"}));
    // An unknown table gives an empty list rather than an error, and an unknown column gives no
    // column.
    QVERIFY(
        catalog.checkedColumns(QStringLiteral("public.nothing"), QStringLiteral("x")).isEmpty());
    QVERIFY(!catalog.column(QStringLiteral("public.prices"), QStringLiteral("nothing")));
}

QTEST_GUILESS_MAIN(tst_ColumnCatalog)
#include "tst_ColumnCatalog.moc"
