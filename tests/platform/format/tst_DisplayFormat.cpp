/*
 * Checks the display rules for numbers and dates. These cover format masks with optional sign and
 * zero sections, plain values without a mask, and date masks. They also cover reading typed
 * numbers back and turning masks into spreadsheet format codes. Every test runs once per
 * workstation locale from the global data, with init setting the default locale before each row.
 * The same expectations hold for both, so the expected text uses a dot for thousands and a comma
 * for decimals either way. numbers and dates also check that displayText agrees with the direct
 * formatter.
 */
#include "format/DisplayFormat.h"

#include <QtTest>

#include <limits>

using namespace plat;

// The one display rule of numbers and dates, run on a Brazilian and on an
// English workstation: the product's separators either way.
class tst_DisplayFormat : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanupTestCase();

    void numbers_data();
    void numbers();
    void unformatted_data();
    void unformatted();
    void dates_data();
    void dates();
    void typedNumbers_data();
    void typedNumbers();
    void spreadsheetFormats_data();
    void spreadsheetFormats();
};

void tst_DisplayFormat::initTestCase_data() {
    QTest::addColumn<QString>("workstation");
    QTest::newRow("pt_BR") << QStringLiteral("pt_BR");
    QTest::newRow("en_US") << QStringLiteral("en_US");
}

void tst_DisplayFormat::init() {
    QFETCH_GLOBAL(QString, workstation);
    // Setting the default locale before each row makes the formatter run under that workstation's
    // locale, while the expected text stays the same.
    QLocale::setDefault(QLocale(workstation));
}

void tst_DisplayFormat::cleanupTestCase() {
    // The default goes back to the system locale so the last row's locale is not left in place.
    QLocale::setDefault(QLocale::system());
}

void tst_DisplayFormat::numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // The first section formats positive values and the second negative ones, so the second
    // supplies the minus sign.
    QTest::newRow("amount") << 1234567.891 << QStringLiteral("#,0.00;-#,0.00")
                            << QStringLiteral("1.234.567,89");
    QTest::newRow("negative section")
        << -1234.5 << QStringLiteral("#,0.00;-#,0.00") << QStringLiteral("-1.234,50");
    QTest::newRow("grid money") << 1234567.891 << QStringLiteral("#,##0.00")
                                << QStringLiteral("1.234.567,89");
    // A comma anywhere in the mask turns grouping on, even with nothing before it: 1500 becomes
    // 1.500,00.
    QTest::newRow("comma first") << 1500.0 << QStringLiteral(",0.00") << QStringLiteral("1.500,00");
    // A mask without a comma gives no grouping, and the mask's decimal point stands for the comma
    // in the output.
    QTest::newRow("three decimals")
        << 6172.835 << QStringLiteral("0.000") << QStringLiteral("6172,835");
    QTest::newRow("unit price") << 3.5 << QStringLiteral("#,0.00000;-#,0.00000")
                                << QStringLiteral("3,50000");
    QTest::newRow("mask with hashes")
        << 12.3 << QStringLiteral("##,###,###,##0.00") << QStringLiteral("12,30");
    QTest::newRow("no grouping") << 1234567.0 << QStringLiteral("#########0.00")
                                 << QStringLiteral("1234567,00");
    // Text before the digits is kept, and a comma after it still groups, as 1234 becoming Total:
    // 1.234 shows.
    QTest::newRow("literal prefix")
        << 3.0 << QStringLiteral("Total:,0") << QStringLiteral("Total:3");
    QTest::newRow("count with thousands")
        << 1234.0 << QStringLiteral("Total: ,0") << QStringLiteral("Total: 1.234");
    QTest::newRow("sign without section")
        << -2.5 << QStringLiteral("0.0") << QStringLiteral("-2,5");
    // -0.001 rounds to 0,00 and loses its minus sign rather than showing -0,00.
    QTest::newRow("rounds to zero") << -0.001 << QStringLiteral("0.00") << QStringLiteral("0,00");
    // A third section is used for zero, here a quoted word.
    QTest::newRow("zero section") << 0.0 << QStringLiteral("0.00;-0.00;'zero'")
                                  << QStringLiteral("zero");
    QTest::newRow("optional decimals") << 2.5 << QStringLiteral("0.##") << QStringLiteral("2,5");
    // With only optional digits, zero prints nothing at all.
    QTest::newRow("zero with hashes") << 0.0 << QStringLiteral("#.##") << QString();
    // Grouping is applied after rounding: 999.999 rounds to 1000,00 and then gets its thousands
    // separator.
    QTest::newRow("rounding carry")
        << 999.999 << QStringLiteral("#,0.00") << QStringLiteral("1.000,00");
    // No number: an error value, never "nan" or "inf".
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("NaN") << nan << QStringLiteral(",0.00") << QStringLiteral("#NUM!");
    QTest::newRow("NaN with a zero section")
        << nan << QStringLiteral("0.00;-0.00;'zero'") << QStringLiteral("#NUM!");
    QTest::newRow("infinity") << inf << QStringLiteral("#,0.00;-#,0.00") << QStringLiteral("#NUM!");
    QTest::newRow("minus infinity")
        << -inf << QStringLiteral("#,0.00;-#,0.00") << QStringLiteral("#NUM!");
    // Even with no format at all, a NaN gives the error text.
    QTest::newRow("NaN without a format") << nan << QString() << QStringLiteral("#NUM!");
}

void tst_DisplayFormat::numbers() {
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat::formatNumber(value, format), expected);
    // displayText given a mask must match formatNumber exactly.
    QCOMPARE(DisplayFormat::displayText(value, format), expected);
}

void tst_DisplayFormat::unformatted_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimals") << QVariant(6172.835) << QStringLiteral("6172,835");
    QTest::newRow("negative") << QVariant(-12.5) << QStringLiteral("-12,5");
    // A whole double shows no decimals and no separator.
    QTest::newRow("whole double") << QVariant(3.0) << QStringLiteral("3");
    QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN())
                         << QStringLiteral("#NUM!");
    QTest::newRow("integer") << QVariant(1234) << QStringLiteral("1234");
    // This value is one past 2^53, so a round trip through double would lose its last digit; the
    // exact digits are expected.
    QTest::newRow("large integer")
        << QVariant(qlonglong(9007199254740993)) << QStringLiteral("9007199254740993");
    // Dates show day, month and year in that order; a date-time at midnight drops its time part.
    QTest::newRow("date") << QVariant(QDate(2026, 2, 1)) << QStringLiteral("01/02/2026");
    QTest::newRow("date-time at midnight")
        << QVariant(QDateTime(QDate(2026, 2, 1), QTime(0, 0))) << QStringLiteral("01/02/2026");
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 2, 1), QTime(9, 5, 4)))
                               << QStringLiteral("01/02/2026 09:05:04");
    QTest::newRow("null") << QVariant() << QString();
    // A null value and an invalid date both show empty text.
    QTest::newRow("invalid date") << QVariant(QDate()) << QString();
    // Text is passed through as it is, not read as a number: 12.5 keeps its point.
    QTest::newRow("text") << QVariant(QStringLiteral("12.5")) << QStringLiteral("12.5");
}

void tst_DisplayFormat::unformatted() {
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat::displayText(value), expected);
}

void tst_DisplayFormat::dates_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short date") << QStringLiteral("dd/mm/yyyy") << QStringLiteral("05/03/2024");
    // mm after hh means minutes; elsewhere it means the month, as in the short date row.
    QTest::newRow("minutes after hours")
        << QStringLiteral("dd/mm/yyyy hh:mm") << QStringLiteral("05/03/2024 14:07");
    QTest::newRow("n for minutes") << QStringLiteral("hh:nn:ss") << QStringLiteral("14:07:09");
    QTest::newRow("quoted literal") << QStringLiteral("'Dia' d") << QStringLiteral("Dia 5");
    // Single letters show no leading zero, and yy shows the last two digits of the year.
    QTest::newRow("two-digit year") << QStringLiteral("d/m/yy") << QStringLiteral("5/3/24");
    // mmmm gives the Portuguese month name even on the en_US run.
    QTest::newRow("month name") << QStringLiteral("d 'de' mmmm") << QStringLiteral("5 de março");
}

void tst_DisplayFormat::dates() {
    QFETCH(QString, format);
    QFETCH(QString, expected);
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    QCOMPARE(DisplayFormat::formatDateTime(when, format), expected);
    QCOMPARE(DisplayFormat::displayText(when, format), expected);
}

void tst_DisplayFormat::typedNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal comma") << "12,5" << true << 12.5;
    // A comma is read as the decimal mark, with dots before it taken as thousands separators.
    QTest::newRow("thousands and comma") << "1.234.567,89" << true << 1234567.89;
    QTest::newRow("negative") << "-1.234,5" << true << -1234.5;
    // A single point is read as a decimal mark, while several dots with no comma are all thousands
    // separators.
    QTest::newRow("decimal point") << "12.5" << true << 12.5;
    QTest::newRow("thousands without decimals") << "1.234.567" << true << 1234567.0;
    QTest::newRow("blanks around") << " 7,25 " << true << 7.25;
    // More than one comma, words and empty text are refused.
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("words") << "doze" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void tst_DisplayFormat::typedNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double read = 0;
    QCOMPARE(DisplayFormat::parseNumber(text, read), ok);
    // read is compared only when parsing succeeds; its value after a failure is not checked.
    if (ok)
        QCOMPARE(read, value);
}

void tst_DisplayFormat::spreadsheetFormats_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("code");
    // A comma-zero grouping mask becomes the #,##0 code, with the negative section kept.
    QTest::newRow("amount") << "#,0.00;-#,0.00" << false << "#,##0.00;-#,##0.00";
    QTest::newRow("grid money") << "#,##0.00" << false << "#,##0.00";
    QTest::newRow("comma first") << ",0.00" << false << "#,##0.00";
    QTest::newRow("three decimals") << "0.000" << false << "0.000";
    QTest::newRow("optional decimals") << "0.##" << false << "0.##";
    // Literal text is wrapped in double quotes, and single-quoted text becomes double-quoted.
    QTest::newRow("literal") << "Total:,0" << false << "\"Total:\"#,##0";
    QTest::newRow("zero section") << "0;-0;'nada'" << false << "0;-0;\"nada\"";
    QTest::newRow("no format") << "" << false << "";
    QTest::newRow("short date") << "dd/mm/yyyy" << true << "dd/mm/yyyy";
    // nn for minutes becomes mm, which means minutes after hours in the spreadsheet code.
    QTest::newRow("minutes") << "dd/mm/yyyy hh:nn" << true << "dd/mm/yyyy hh:mm";
    QTest::newRow("quoted") << "'Dia' dd" << true << "\"Dia\" dd";
    // An empty number format stays empty, while an empty date format falls back to dd/mm/yyyy.
    QTest::newRow("no date format") << "" << true << "dd/mm/yyyy";
}

void tst_DisplayFormat::spreadsheetFormats() {
    QFETCH(QString, format);
    QFETCH(bool, date);
    QFETCH(QString, code);
    QCOMPARE(date ? DisplayFormat::spreadsheetDateFormat(format, false)
                  : DisplayFormat::spreadsheetNumberFormat(format),
             code);
}

QTEST_MAIN(tst_DisplayFormat)
#include "tst_DisplayFormat.moc"
