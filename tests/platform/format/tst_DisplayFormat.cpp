#include "format/DisplayFormat.h"

#include <QtTest>

using namespace plat;

// Number and date display formats as the reports write them.
class tst_DisplayFormat : public QObject {
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void dates_data();
    void dates();
};

void tst_DisplayFormat::numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    const QString c = QStringLiteral("C");
    const QString br = QStringLiteral("pt_BR");
    QTest::newRow("amount") << 1234567.891 << QStringLiteral("#,0.00;-#,0.00") << br
                            << QStringLiteral("1.234.567,89");
    QTest::newRow("negative section")
        << -1234.5 << QStringLiteral("#,0.00;-#,0.00") << br << QStringLiteral("-1.234,50");
    QTest::newRow("unit price") << 3.5 << QStringLiteral("#,0.00000;-#,0.00000") << c
                                << QStringLiteral("3.50000");
    QTest::newRow("mask with hashes")
        << 12.3 << QStringLiteral("##,###,###,##0.00") << c << QStringLiteral("12.30");
    QTest::newRow("no grouping") << 1234567.0 << QStringLiteral("#########0.00") << c
                                 << QStringLiteral("1234567.00");
    QTest::newRow("literal prefix")
        << 3.0 << QStringLiteral("Total:,0") << c << QStringLiteral("Total:3");
    QTest::newRow("sign without section")
        << -2.5 << QStringLiteral("0.0") << c << QStringLiteral("-2.5");
    QTest::newRow("rounds to zero")
        << -0.001 << QStringLiteral("0.00") << c << QStringLiteral("0.00");
    QTest::newRow("zero section") << 0.0 << QStringLiteral("0.00;-0.00;'zero'") << c
                                  << QStringLiteral("zero");
    QTest::newRow("optional decimals")
        << 2.5 << QStringLiteral("0.##") << c << QStringLiteral("2.5");
    QTest::newRow("zero with hashes") << 0.0 << QStringLiteral("#.##") << c << QString();
    QTest::newRow("rounding carry")
        << 999.999 << QStringLiteral("#,0.00") << c << QStringLiteral("1,000.00");
}

void tst_DisplayFormat::numbers() {
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat::formatNumber(value, format, QLocale(locale)), expected);
}

void tst_DisplayFormat::dates_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short date") << QStringLiteral("dd/mm/yyyy") << QStringLiteral("05/03/2024");
    QTest::newRow("minutes after hours")
        << QStringLiteral("dd/mm/yyyy hh:mm") << QStringLiteral("05/03/2024 14:07");
    QTest::newRow("n for minutes") << QStringLiteral("hh:nn:ss") << QStringLiteral("14:07:09");
    QTest::newRow("quoted literal") << QStringLiteral("'Dia' d") << QStringLiteral("Dia 5");
}

void tst_DisplayFormat::dates() {
    QFETCH(QString, format);
    QFETCH(QString, expected);
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    QCOMPARE(DisplayFormat::formatDateTime(when, format), expected);
}

QTEST_MAIN(tst_DisplayFormat)
#include "tst_DisplayFormat.moc"
