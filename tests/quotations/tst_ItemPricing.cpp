// The spreadsheet's pricing rules without windows or database: an item's
// tax and total, the lowest total and the percentages above it, a quote's
// total, and what the sheet shows against what the tables store.

#include "ItemPricing.h"

#include <QtTest>

using pricing::Item;
using pricing::Quote;

// Item and Quote must be registered as metatypes to serve as QTest data columns and to be read
// back with QFETCH.
Q_DECLARE_METATYPE(Item)
Q_DECLARE_METATYPE(Quote)

class tst_ItemPricing : public QObject {
    Q_OBJECT

private slots:
    // Taking the "percent" row: 10 × 5 = 50, and the tax is 12% + 5% of 50 = 8.5. As amounts the
    // tax is 12 + 5 = 17, and a missing type counts as an amount.
    void itemTotal_data() {
        QTest::addColumn<Item>("item");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("total");
        // q 10, p 5, %ICMS 12, IPI 5.
        QTest::newRow("percent") << Item{10, 5, 12, 5, 0, 0, 0, "%"} << 8.5 << 58.5;
        QTest::newRow("amount") << Item{10, 5, 12, 5, 0, 0, 0, "$"} << 17.0 << 67.0;
        QTest::newRow("no type is an amount") << Item{10, 5, 12, 5, 0, 0, 0, {}} << 17.0 << 67.0;
        // 58.5 + 3 (st) − 4 (discount) + 2.5 (surcharge) = 60. The fourth to sixth values are
        // added or subtracted as amounts.
        QTest::newRow("st, discount and surcharge")
            << Item{10, 5, 12, 5, 3, 4, 2.5, "%"} << 8.5 << 60.0;
        // 3 × 0.333 stays 0.999 without rounding.
        QTest::newRow("not rounded") << Item{3, 0.333, 0, 0, 0, 0, 0, "%"} << 0.0 << 0.999;
    }
    void itemTotal() {
        QFETCH(Item, item);
        QFETCH(double, tax);
        QFETCH(double, total);
        QCOMPARE(pricing::tax(item), tax);
        QCOMPARE(pricing::itemTotal(item), total);
    }

    // Zero totals are left out of the lowest and get a null percentage. With every total at 0
    // there is no lowest at all, which value_or turns into 0.
    void leastAndPercentages_data() {
        QTest::addColumn<QList<double>>("totals");
        QTest::addColumn<double>("least");
        QTest::addColumn<QVariantList>("percentages");
        QTest::newRow("0, 120, 100")
            << QList<double>{0, 120, 100} << 100.0 << QVariantList{QVariant(), 20.0, 0.0};
        QTest::newRow("below the least")
            << QList<double>{50, 100} << 50.0 << QVariantList{0.0, 100.0};
        QTest::newRow("all 0") << QList<double>{0, 0, 0} << 0.0
                               << QVariantList{QVariant(), QVariant(), QVariant()};
    }
    void leastAndPercentages() {
        QFETCH(QList<double>, totals);
        QFETCH(double, least);
        QFETCH(QVariantList, percentages);
        const std::optional<double> m = pricing::leastNonZero(totals);
        QCOMPARE(m.value_or(0), least);
        // The optional is empty exactly when the expected lowest is 0.
        QCOMPARE(m.has_value(), least != 0);
        for (int i = 0; i < totals.size(); ++i) {
            const QVariant got = pricing::percentAboveLeast(totals[i], least);
            QCOMPARE(got.isNull(), percentages[i].isNull());
            if (!got.isNull())
                QCOMPARE(got.toDouble(), percentages[i].toDouble());
        }
        // Below the lowest of the others, as a grid row recomputed with a
        // lower price shows it until the lowest is read again.
        QCOMPARE(pricing::percentAboveLeast(80, 100).toDouble(), -20.0);
    }

    // The percentage discount applies to the items total, not the freight: 1000 − 100 + 50 + 30 =
    // 980 (10% of 1030 would have given 977).
    void quoteTotal_data() {
        QTest::addColumn<Quote>("quote");
        QTest::addColumn<double>("total");
        QTest::newRow("10 % off, 50 more, freight 30")
            << Quote{1000, 30, 10, "%", 50, "$"} << 980.0;
        QTest::newRow("discount as an amount") << Quote{1000, 0, 10, "$", 0, "%"} << 990.0;
        QTest::newRow("surcharge as a percentage") << Quote{200, 0, 0, "%", 5, "%"} << 210.0;
        QTest::newRow("0 discount of any type") << Quote{1000, 0, 0, "%", 0, "$"} << 1000.0;
        // With no items, a 10% discount removes nothing and only the freight of 15 remains.
        QTest::newRow("no items") << Quote{0, 15, 10, "%", 0, "%"} << 15.0;
        // "%x" counts as a percentage because only its first character is read, so 100 − 10 = 90.
        QTest::newRow("type read by its first character")
            << Quote{100, 0, 10, "%x", 0, "%"} << 90.0;
    }
    void quoteTotal() {
        QFETCH(Quote, quote);
        QFETCH(double, total);
        QCOMPARE(pricing::quoteTotal(quote), total);
    }

    // The typed codes "%" and "$" are stored as "P" and "V", and a null is stored as "V". A null
    // passes validation, while the stored code "P" does not count as a typed value.
    void storedCodes() {
        QCOMPARE(pricing::storedTaxType("%"), QStringLiteral("P"));
        QCOMPARE(pricing::storedTaxType("$"), QStringLiteral("V"));
        QCOMPARE(pricing::storedTaxType(QVariant()), QStringLiteral("V"));
        QVERIFY(pricing::isValidTaxType(QVariant()));
        QVERIFY(pricing::isValidTaxType("%"));
        QVERIFY(!pricing::isValidTaxType("P"));
        QCOMPARE(
            pricing::taxTypeError(),
            QStringLiteral("Tipo imposto inválido. Os valores permitidos são \"%\" e \"$\" !"));
        QCOMPARE(pricing::storedAdjustmentType("%"), QStringLiteral("P"));
        QCOMPARE(pricing::storedAdjustmentType(""), QStringLiteral("V"));
        QCOMPARE(pricing::storedAdjustmentType("$"), QStringLiteral("V"));
        // freightCode and freightItem round-trip every item from −1 to 2.
        for (int item = -1; item <= 2; ++item)
            QCOMPARE(pricing::freightItem(pricing::freightCode(item)), item);
        QCOMPARE(pricing::sendFormat(0), QStringLiteral("I"));
        QCOMPARE(pricing::sendFormat(1), QStringLiteral("E"));
        QCOMPARE(pricing::sendFormat(2), QStringLiteral("W"));
        // Any format other than 0 or 1, including −1, maps to "W".
        QCOMPARE(pricing::sendFormat(-1), QStringLiteral("W"));
    }

    void freight() {
        // The freight value is editable only for items 1 and −1, and only while the flag is true.
        // Items 0 and 2 clear the value; item 1 keeps it.
        QVERIFY(pricing::freightValueEditable(1, true));
        QVERIFY(pricing::freightValueEditable(-1, true));
        QVERIFY(!pricing::freightValueEditable(1, false));
        QVERIFY(!pricing::freightValueEditable(0, true));
        QVERIFY(!pricing::freightValueEditable(2, true));
        QVERIFY(pricing::freightClearsValue(0));
        QVERIFY(pricing::freightClearsValue(2));
        QVERIFY(!pricing::freightClearsValue(1));
    }

    // A term with a discount imposes it when chosen; leaving the box on the
    // term it held keeps a discount typed meanwhile; a term without one
    // never touches the discount.
    void paymentTermDiscount() {
        // A null held term counts as a change, so the chosen term's discount of 3 is imposed. A
        // discount of 0 is never imposed.
        QCOMPARE(pricing::imposedDiscount(5, 2, 2.0).value_or(-1), 2.0);
        QCOMPARE(pricing::imposedDiscount(5, QVariant(), 3.0).value_or(-1), 3.0);
        QVERIFY(!pricing::imposedDiscount(5, 5, 2.0));
        QVERIFY(!pricing::imposedDiscount(2, 5, 0.0));
    }

    void validity() {
        const QDate today(2026, 3, 15);
        // Refused only when the flag is true, the second argument is nonzero and the date is
        // before today. A date equal to today, or a null date, passes.
        QVERIFY(pricing::validityRefused(true, 1, today.addDays(-1), today));
        QVERIFY(!pricing::validityRefused(true, 1, today, today));
        QVERIFY(!pricing::validityRefused(true, 1, QDate(), today));
        QVERIFY(!pricing::validityRefused(false, 1, today.addDays(-1), today));
        QVERIFY(!pricing::validityRefused(true, 0, today.addDays(-1), today));
    }
};

// The pricing rules need neither widgets nor a database.
QTEST_GUILESS_MAIN(tst_ItemPricing)
#include "tst_ItemPricing.moc"
