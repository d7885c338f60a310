/*
 * Table-driven checks of NumberLimits, in two parts. admits() judges text a user has typed so far
 * into a number cell, and holds() judges a finished double. Each row builds its limits with
 * column(), which turns a numeric(p, s) column into counts of whole digits and decimals. Those
 * counts sit on top of the digit limit that a double keeps. The rows for admits() grow their text
 * the way typing does, so a partial entry such as a lone minus or a single dot is judged as it
 * stands.
 */
#include "format/NumberLimits.h"

#include <QtTest>

using plat::NumberLimits;

Q_DECLARE_METATYPE(NumberLimits)

namespace {

// A numeric(p, s) column held as a double, that may or may not be negative.
NumberLimits column(int precision, int scale, bool negative = true) {
    NumberLimits limits;
    // Every column keeps the double's digit limit. As the price rows show, fifteen significant
    // digits pass and sixteen are refused.
    limits.digits = plat::DoubleDigits;
    // A precision of 0 stands for a numeric with no precision: only the double's digits limit it.
    // For column(12, 2), there are 12 − 2 = 10 whole digits and 2 decimals.
    if (precision > 0) {
        limits.integerDigits = precision - scale;
        limits.decimals = scale;
    }
    limits.negative = negative;
    return limits;
}

} // namespace

// What a cell or a box for a number column lets the user type, as its
// text grows digit by digit.
class tst_NumberLimits : public QObject {
    Q_OBJECT
private slots:
    void admits_data();
    void admits();
    void holds_data();
    void holds();
};

void tst_NumberLimits::admits_data() {
    QTest::addColumn<NumberLimits>("limits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("admitted");
    // price is an unbounded numeric and amount is a numeric(12,2); neither may be negative.
    const NumberLimits price = column(0, 0, false);
    const NumberLimits amount = column(12, 2, false);
    QTest::newRow("no limits") << NumberLimits() << "-123456789012345678901234,123456" << true;
    QTest::newRow("price") << price << "280,12345" << true;
    QTest::newRow("price, fifteen digits") << price << "1234567890,12345" << true;
    QTest::newRow("price, twenty digits") << price << "99999999999999999999" << false;
    QTest::newRow("price, sixteen") << price << "1234567890123456" << false;
    QTest::newRow("ten to the twentieth") << price << "100000000000000000000" << false;
    // The trailing zero still counts, so this is sixteen significant digits and is refused.
    QTest::newRow("sixteen, the last a zero") << price << "1234567890123450" << false;
    QTest::newRow("fifteen decimals") << price << "0,000000000000001" << true;
    // Leading zeros and trailing decimal zeros are not counted: the text holds 12,5, which is two
    // whole digits and one decimal.
    QTest::newRow("leading and trailing zeros") << amount << "0000012,5000" << true;
    QTest::newRow("minus refused") << price << "-" << false;
    QTest::newRow("minus anywhere") << price << "12-" << false;
    QTest::newRow("minus taken") << column(0, 0) << "-12,5" << true;
    QTest::newRow("ten whole digits") << amount << "1234567890,12" << true;
    QTest::newRow("eleven whole digits") << amount << "12345678901" << false;
    QTest::newRow("third decimal") << amount << "1,125" << false;
    QTest::newRow("thousands dots") << amount << "1.234.567.890,12" << true;
    QTest::newRow("a single dot is the decimal point") << amount << "12.34" << true;
    // ... or the first thousands separator of "1.234,5" being typed.
    QTest::newRow("a single dot may be thousands") << amount << "1.234" << true;
    // For numeric(5,2), read as a decimal point this has three decimals where two are allowed.
    // Read as thousands it is 1234567, which has seven whole digits where three are allowed.
    QTest::newRow("neither way") << column(5, 2) << "1234.567" << false;
    QTest::newRow("dots as thousands") << amount << "12.345.678" << true;
    // Two commas make no number yet, and that text is admitted rather than refused.
    QTest::newRow("no number yet") << amount << "1,2,3" << true;
    QTest::newRow("whole number column") << column(5, 0) << "12345" << true;
    QTest::newRow("whole number, decimal") << column(5, 0) << "1,5" << false;
    QTest::newRow("whole number, sixth digit") << column(5, 0) << "123456" << false;
}

void tst_NumberLimits::admits() {
    QFETCH(NumberLimits, limits);
    QFETCH(QString, typed);
    QFETCH(bool, admitted);
    QCOMPARE(limits.admits(typed), admitted);
}

void tst_NumberLimits::holds_data() {
    QTest::addColumn<NumberLimits>("limits");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("held");
    QTest::newRow("cents") << column(12, 2) << 1234.56 << true;
    // The sum is not exactly 328.75, yet holds() still counts it as two decimals.
    QTest::newRow("a double's noise") << column(12, 2) << 328.74800000000005 + 0.002 << true;
    QTest::newRow("too many whole digits") << column(5, 0) << 123456.0 << false;
    QTest::newRow("ten to the twentieth") << column(0, 0) << 1e20 << false;
    // A column that may not be negative refuses even the smallest negative cent.
    QTest::newRow("negative") << column(12, 2, false) << -0.01 << false;
    QTest::newRow("not a number") << column(0, 0) << qQNaN() << false;
}

void tst_NumberLimits::holds() {
    QFETCH(NumberLimits, limits);
    QFETCH(double, value);
    QFETCH(bool, held);
    QCOMPARE(limits.holds(value), held);
}

QTEST_APPLESS_MAIN(tst_NumberLimits)
#include "tst_NumberLimits.moc"
