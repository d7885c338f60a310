/*
 * Checks formatNumber, formatDateTime and formatValue against one table of patterns and expected
 * texts. The global data runs every row twice, once with pt_BR and once with en_US as QLocale's
 * default. The expected texts are the same for both locales, so thousands and decimal separators
 * must not follow the workstation's locale. formatValue is checked next to each typed function and
 * must give the same text for a double and for a date-time.
 */
#include "grids/GridFormat.h"

#include <QDateTime>
#include <QtTest>

using namespace plat::gridformat;

// Number and date patterns as the screens and footers write them, with the
// product's separators on a Brazilian and on an English workstation.
class tst_GridFormat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void numbers_data();
    void numbers();
    void dates_data();
    void dates();
};

void tst_GridFormat::initTestCase_data() {
    QTest::addColumn<QString>("workstation");
    QTest::newRow("pt_BR") << QStringLiteral("pt_BR");
    QTest::newRow("en_US") << QStringLiteral("en_US");
}

void tst_GridFormat::init() {
    QFETCH_GLOBAL(QString, workstation);
    // init runs before every row, so each row sees the default locale set for the current global
    // data.
    QLocale::setDefault(QLocale(workstation));
}

void tst_GridFormat::numbers_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("money") << "#,##0.00" << 1234567.891 << "1.234.567,89";
    QTest::newRow("money below one") << "#,##0.00" << 0.5 << "0,50";
    // A leading comma alone turns on grouping: 1500 becomes "1.500,00".
    QTest::newRow("comma first") << ",0.00" << 1500.0 << "1.500,00";
    // Text before ",0" is written as it stands, so 3 gives "Total:3".
    QTest::newRow("footer count") << "Total:,0" << 3.0 << "Total:3";
    QTest::newRow("footer count with blank") << "Total: ,0" << 1234.0 << "Total: 1.234";
    QTest::newRow("optional decimals") << "0.##" << 2.5 << "2,5";
    QTest::newRow("negative") << "#,##0.00" << -1234.5 << "-1.234,50";
    // Rounded to two decimals, -0.001 is zero, and zero is shown without a minus.
    QTest::newRow("negative rounding to zero") << "0.00" << -0.001 << "0,00";
    QTest::newRow("negative section") << "0.00;(0.00)" << -5.0 << "(5,00)";
    // The three sections are positive, negative and zero, so 0 takes the quoted text of the third.
    QTest::newRow("zero section") << "0;-0;'nada'" << 0.0 << "nada";
    QTest::newRow("quoted suffix") << "0 'un'" << 7.0 << "7 un";
    QTest::newRow("no format") << "" << 12.5 << "12,5";
    // With no pattern, the value keeps its own decimals, here three, and is shown without
    // grouping.
    QTest::newRow("no format, many decimals") << "" << 6172.835 << "6172,835";
}

void tst_GridFormat::numbers() {
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatNumber(format, value), text);
    // Passing a double to formatValue must reach the same number formatting.
    QCOMPARE(formatValue(format, value), text);
}

void tst_GridFormat::dates_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // Next to a date part, mm is the month.
    QTest::newRow("short date") << "dd/mm/yyyy"
                                << "07/03/2026";
    QTest::newRow("date and minutes") << "dd/mm/yyyy hh:nn"
                                      << "07/03/2026 09:05";
    // Straight after hh, mm is read as minutes, not as the month.
    QTest::newRow("minutes after the hour") << "hh:mm:ss"
                                            << "09:05:04";
    QTest::newRow("two-digit year") << "d/m/yy"
                                    << "7/3/26";
}

void tst_GridFormat::dates() {
    QFETCH(QString, format);
    QFETCH(QString, text);
    // One fixed moment whose hour, minute and second each have a single digit, so the padded and
    // unpadded patterns differ.
    const QDateTime value(QDate(2026, 3, 7), QTime(9, 5, 4));
    QCOMPARE(formatDateTime(format, value), text);
    QCOMPARE(formatValue(format, value), text);
}

QTEST_GUILESS_MAIN(tst_GridFormat)
#include "tst_GridFormat.moc"
