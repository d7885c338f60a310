// What a row's post reads per participant before it decides, without the
// window: on a fresh copy of the demo database whose process 20 has three
// quotes of 12 bearings (material 102, "UN") stored as the product stores
// them, with bearings also bought in boxes of ten, participant 2's row on
// its supplier's contract item and the dollar recorded every fifteen days.

#include "ItemPricing.h"
#include "RowPostChecks.h"
#include "RowTyping.h"
#include "StoredQuotationFixture.h"
#include "data/Pipeline.h"
#include "data/Trace.h"

#include <QtTest>

using rowtyping::typeInto;
using storedquotation::StoredQuotation;

// Tests sheet::RowPostChecks, which is built from a database, a comparison row placed on material
// 102, participants 1 to 3 (quote ids 201 to 203), a company and an opening date. Each slot types
// edits into the row with typeInto, using strings such as
// "2:UNIDADE_COMPRA=CX;2:QUANTIDADE_COMPRA=1.2", and reads one check's result in participant
// order. initTestCase adds a box conversion (factor 10) for material 102. It also ties participant
// 2's quote to contract item 1 at 78.5, so an edit to 70 counts as a price change. oneRoundTrip
// shows that open() on a Pipeline batches every check's reads into one trip, while a check asked
// alone reads its own.
class tst_RowPostChecks : public QObject {
    Q_OBJECT

    std::unique_ptr<StoredQuotation> m_stored;

    // The comparison on material 102, converter as given.
    std::unique_ptr<plat::Query> bearings(const QString &converter = QStringLiteral("N")) {
        // The converter parameter only takes effect on open, so the query is closed, given the new
        // value and reopened.
        auto rows = m_stored->comparisonRows();
        if (converter != QStringLiteral("N")) {
            rows->close();
            rows->paramByName(QStringLiteral("converter")).setValue(converter);
            rows->open();
        }
        // Returns an empty pointer when material 102 is missing, which the slots catch with
        // QVERIFY(row).
        if (!rows->locate(QStringLiteral("CODIGO_MATERIAL"), 102))
            return {};
        return rows;
    }
    // Participants 201 to 203; those in absent show no participant.
    static QList<sheet::RowParticipant> participants(const QList<int> &absent = {}) {
        // Absent participants keep a default quoteId, so they show no participant.
        QList<sheet::RowParticipant> out;
        for (int n = 1; n <= 3; ++n) {
            sheet::RowParticipant p;
            p.number = n;
            if (!absent.contains(n))
                p.quoteId = 200 + n;
            out << p;
        }
        return out;
    }
    sheet::RowPostChecks checks(plat::Query &row, const QList<int> &absent = {},
                                const QVariant &company = 1,
                                const QDate &opening = QDate::currentDate()) {
        return sheet::RowPostChecks(*m_stored->database, row, participants(absent), company,
                                    opening);
    }

private slots:
    void initTestCase() {
        m_stored = std::make_unique<StoredQuotation>();
        m_stored->change("INSERT INTO dorva_mat.conversao_unidade (codigo_material,"
                         " unidade_medida_conversao, fator_conversao, unidade_default)"
                         " VALUES (102, 'CX', 10, 0);"
                         "UPDATE dorva_mat.cotacao_compra_material SET id_contrato_fornecedor_item"
                         " = 1, valor_unitario = 78.5"
                         " WHERE id_cotacao_compra_fornecedor = 202 AND codigo_material = 102");
    }
    void cleanupTestCase() { m_stored.reset(); }

    // The first refusal in column order; a unit needs the material's
    // conversion into it.
    void typesAndUnits_data() {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("refusal"); // "n:tax", "n:unit" or empty
        // No edits: the stored quotes raise no refusal.
        QTest::newRow("as stored") << ""
                                   << "";
        QTest::newRow("amount type") << "3:TIPO_IMPOSTO=$"
                                     << "";
        // An unknown tax type on participant 2 is refused as a tax error.
        QTest::newRow("unknown type") << "2:TIPO_IMPOSTO=X"
                                      << "2:tax";
        // KG has no conversion for material 102, so it is refused as a unit error. CX, in the next
        // row, has one and passes.
        QTest::newRow("kilograms") << "2:UNIDADE_COMPRA=KG"
                                   << "2:unit";
        QTest::newRow("boxes") << "1:UNIDADE_COMPRA=CX"
                               << "";
        // Participant 1's unit refusal is reported before participant 2's tax refusal.
        QTest::newRow("column order") << "1:UNIDADE_COMPRA=KG;2:TIPO_IMPOSTO=X"
                                      << "1:unit";
        // Within one participant, the tax type is checked before the unit.
        QTest::newRow("type before unit") << "3:UNIDADE_COMPRA=KG;3:TIPO_IMPOSTO=X"
                                          << "3:tax";
    }
    void typesAndUnits() {
        QFETCH(QString, edits);
        QFETCH(QString, refusal);
        auto row = bearings();
        QVERIFY(row);
        typeInto(*row, edits);
        const auto found = checks(*row).typesAndUnits();
        QCOMPARE(found ? QStringLiteral("%1:%2")
                             .arg(found->number)
                             .arg(found->unit ? QStringLiteral("unit") : QStringLiteral("tax"))
                       : QString(),
                 refusal);
        // The unit refusal's message is built for material 102.
        if (found)
            QCOMPARE(found->message,
                     found->unit ? sheet::rowcheck::unitRefusal(102) : pricing::taxTypeError());
    }

    // A changed offered quantity, converted into the material's unit,
    // against the 12 requested.
    void offeredQuantities_data() {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QList<int>>("absent");
        QTest::addColumn<QString>("offered");
        // A price edit alone reports no offered quantity.
        QTest::newRow("unchanged") << "2:VALOR_UNITARIO=70" << QList<int>{} << "";
        QTest::newRow("ten") << "1:QUANTIDADE_COMPRA=10" << QList<int>{} << "1:differs";
        // 1.2 boxes × factor 10 = 12, which equals the 12 requested. The next row's 2 boxes give
        // 20, which differs.
        QTest::newRow("1.2 boxes")
            << "2:UNIDADE_COMPRA=CX;2:QUANTIDADE_COMPRA=1.2" << QList<int>{} << "2:matches";
        QTest::newRow("2 boxes") << "2:UNIDADE_COMPRA=CX;2:QUANTIDADE_COMPRA=2" << QList<int>{}
                                 << "2:differs";
        // 12.004 counts as equal to 12 while 11.99 does not. Results come in participant order
        // even though participant 3 was edited first.
        QTest::newRow("two") << "3:QUANTIDADE_COMPRA=11.99;1:QUANTIDADE_COMPRA=12.004"
                             << QList<int>{} << "1:matches 3:differs";
        // Participant 3 is absent, so only participant 1's changed quantity is reported.
        QTest::newRow("no participant shown")
            << "3:QUANTIDADE_COMPRA=5;1:QUANTIDADE_COMPRA=5" << QList<int>{3} << "1:differs";
    }
    void offeredQuantities() {
        QFETCH(QString, edits);
        QFETCH(QList<int>, absent);
        QFETCH(QString, offered);
        auto row = bearings();
        QVERIFY(row);
        typeInto(*row, edits);
        QStringList found;
        for (const auto &q : checks(*row, absent).offeredQuantities())
            found << QStringLiteral("%1:%2").arg(q.number).arg(
                q.differs ? QStringLiteral("differs") : QStringLiteral("matches"));
        QCOMPARE(found.join(u' '), offered);
    }

    // A changed price of the row's own contract item, of a contract of the
    // process's company valid today or later.
    void contractPrices_data() {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<int>("validDays");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("locked");
        QTest::newRow("contract price") << "2:VALOR_UNITARIO=70" << 180 << 1 << "2";
        // A contract whose validity ends today still locks the price.
        QTest::newRow("valid today") << "2:VALOR_UNITARIO=70" << 0 << 1 << "2";
        QTest::newRow("expired") << "2:VALOR_UNITARIO=70" << -1 << 1 << "";
        QTest::newRow("another company") << "2:VALOR_UNITARIO=70" << 180 << 2 << "";
        // Only a price change counts. A brand edit locks nothing.
        QTest::newRow("brand only") << "2:MARCA=SKF" << 180 << 1 << "";
        // Participants 1 and 3 have no contract item, so their price changes lock nothing.
        QTest::newRow("no contract") << "1:VALOR_UNITARIO=70;3:VALOR_UNITARIO=70" << 180 << 1 << "";
    }
    void contractPrices() {
        QFETCH(QString, edits);
        QFETCH(int, validDays);
        QFETCH(int, company);
        QFETCH(QString, locked);
        // Moves contract 1's validity before every case, so each case sets the date it needs.
        m_stored->change(QStringLiteral("UPDATE dorva_mat.contrato_fornecedor SET data_validade ="
                                        " current_date + %1 WHERE id_contrato_fornecedor = 1")
                             .arg(validDays));
        auto row = bearings();
        QVERIFY(row);
        typeInto(*row, edits);
        QStringList found;
        for (int n : checks(*row, {}, company).contractPrices())
            found << QString::number(n);
        QCOMPARE(found.join(u' '), locked);
    }

    // Each participant's currency at the opening date when currencies
    // convert; 1 when they do not.
    void currencyFactors_data() {
        QTest::addColumn<QString>("converter");
        QTest::addColumn<int>("openedDaysAgo");
        QTest::addColumn<QString>("factors");
        // The list is indexed by participant number, so position 0 is filled with 1 too. With
        // converter N every factor is 1, even for participant 2's currency.
        QTest::newRow("one currency") << "N" << 0 << "1 1 1 1";
        QTest::newRow("dollar today") << "S" << 0 << "1 1 5.2 1";
        // An opening 20 days back reads the rate at that date, 5.16, instead of today's 5.2.
        QTest::newRow("dollar 20 days ago") << "S" << 20 << "1 1 5.16 1";
    }
    void currencyFactors() {
        QFETCH(QString, converter);
        QFETCH(int, openedDaysAgo);
        QFETCH(QString, factors);
        auto row = bearings(converter);
        QVERIFY(row);
        // Participant 2's quote is set to currency 2.
        typeInto(*row, QStringLiteral("2:CODIGO_MOEDA=2"));
        QStringList found;
        for (double f :
             checks(*row, {}, 1, QDate::currentDate().addDays(-openedDaysAgo)).currencyFactors())
            found << QString::number(f);
        QCOMPARE(found.join(u' '), factors);
    }

    // A post reads every check's part in its one round trip; a check asked
    // alone reads its own part.
    void oneRoundTrip() {
        auto row = bearings(QStringLiteral("S"));
        QVERIFY(row);
        typeInto(*row, QStringLiteral("1:UNIDADE_COMPRA=CX;1:QUANTIDADE_COMPRA=1.2;"
                                      "2:VALOR_UNITARIO=70;2:CODIGO_MOEDA=2"));
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        sheet::RowPostChecks post = checks(*row);
        {
            // The Pipeline lives only in this block, so the batch is sent and closed before any
            // check is read.
            plat::Pipeline pipeline(*m_stored->database);
            post.open(pipeline);
            pipeline.send();
        }
        QVERIFY(!post.typesAndUnits());
        QCOMPARE(post.offeredQuantities().size(), 1);
        QCOMPARE(post.contractPrices(), QList<int>{2});
        QCOMPARE(post.currencyFactors().value(2), 5.2);
        // The six statements are the unit conversion, one offered quantity, one contract item and
        // three currency factors, all in one trip.
        QCOMPARE(plat::Trace::roundTrips(), 1);
        // The unit conversion, a quantity, a contract item, three factors.
        QCOMPARE(plat::Trace::entries().size(), 6);

        plat::Trace::clear();
        // A new checks object that was never opened reads only the contract part when asked for
        // contract prices.
        sheet::RowPostChecks alone = checks(*row);
        QCOMPARE(alone.contractPrices(), QList<int>{2});
        QCOMPARE(plat::Trace::roundTrips(), 1);
        QCOMPARE(plat::Trace::entries().size(), 1);
        plat::Trace::setEnabled(false);
        // Discards the typed edits on the comparison row.
        row->cancel();
    }
};

QTEST_GUILESS_MAIN(tst_RowPostChecks)
#include "tst_RowPostChecks.moc"
