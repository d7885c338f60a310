// What the quotation sheet reads of its process when it opens or
// refreshes, without the window: on a fresh copy of the demo database
// whose process 2026/20 has three closed quotes in reais, with a second
// session changing a currency and adding a participant meanwhile.

#include "ComparisonStatement.h"
#include "PurchaseClosing.h"
#include "QuoteWinners.h"
#include "SheetOpening.h"
#include "StoredQuotationFixture.h"
#include "data/Trace.h"

#include <QtTest>

using storedquotation::StoredQuotation;

// Tests what sheetopening reads when the quotation sheet opens or refreshes, on a StoredQuotation
// whose process 20 has three closed quotes. initTestCase prepares six queries from the modules'
// statements, and queries() hands them to readState as one bundle. process20 describes the
// process, with an opening date 20 days back. state checks one round trip of seven statements and
// which queries are left open. shapeAsStoredNow checks that a refresh sees another session's
// changes and then restores them. The two comparison slots check how the comparison statement is
// prepared and that the server plans it once per session.
class tst_SheetOpening : public QObject {
    Q_OBJECT

    std::unique_ptr<StoredQuotation> m_stored;
    std::unique_ptr<plat::Query> m_count, m_conversion, m_parameters, m_orders, m_winners,
        m_company;

    // Process number and quotation id are both StoredQuotation::Quotation, and the company is 1.
    static sheetopening::Process process20() {
        sheetopening::Process p;
        p.year = 2026;
        p.number = StoredQuotation::Quotation;
        p.quotation = StoredQuotation::Quotation;
        p.company = 1;
        p.opening = QDate::currentDate().addDays(-20);
        return p;
    }
    sheetopening::Queries queries() {
        // The braces fill sheetopening::Queries by position, so this order must follow its
        // members.
        return {*m_count, *m_conversion, *m_parameters, *m_orders, *m_winners, *m_company};
    }

private slots:
    void initTestCase() {
        m_stored = std::make_unique<StoredQuotation>();
        m_count = m_stored->query(sheetopening::participantCountSql());
        m_conversion = m_stored->query(sheetopening::conversionSql());
        m_parameters = m_stored->query(sheetopening::parametersSql());
        m_orders = m_stored->query(purchaseclosing::ordersSql());
        m_winners = m_stored->query(winners::existsSql());
        m_company = m_stored->query(sheetopening::companyDataSql());
    }
    // The queries are released before m_stored, the fixture that created them.
    void cleanupTestCase() {
        m_count.reset();
        m_conversion.reset();
        m_parameters.reset();
        m_orders.reset();
        m_winners.reset();
        m_company.reset();
        m_stored.reset();
    }

    // The user's right to extend terms, the count and the sheet's queries
    // left open on the process, all in one round trip.
    void state_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("extendTerms");
        QTest::newRow("manager") << "GERENTE" << 1;
        QTest::newRow("buyer") << "COMPRADOR" << 0;
        // A user with no employee row reads as having no right to extend terms.
        QTest::newRow("no employee") << "NOBODY" << 0;
    }
    void state() {
        QFETCH(QString, user);
        QFETCH(int, extendTerms);
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        const sheetopening::State state =
            sheetopening::readState(*m_stored->database, queries(), process20(), user);
        const int trips = plat::Trace::roundTrips();
        const int statements = int(plat::Trace::entries().size());
        plat::Trace::setEnabled(false);
        QCOMPARE(state.extendTerms, extendTerms);
        QCOMPARE(state.participants, 3);
        QCOMPARE(trips, 1);
        // One round trip carries seven statements.
        QCOMPARE(statements, 7);
        // The count query is closed once read, while the sheet's other queries stay open on the
        // process.
        QVERIFY(!m_count->isActive());
        QCOMPARE(m_conversion->fieldByName(QStringLiteral("CONVERTER")).asString(),
                 QStringLiteral("N"));
        QCOMPARE(m_parameters->fieldByName(QStringLiteral("PERMITE_VARIOS_VENCEDORES")).asInteger(),
                 0);
        // The stored process has no orders and no winners yet, so these queries are open and
        // empty.
        QVERIFY(m_orders->isActive() && m_orders->isEmpty());
        QVERIFY(m_winners->isActive() && m_winners->isEmpty());
        QVERIFY(m_company->isActive());
    }

    // A refresh counts what the database holds now: a participant added
    // and a currency changed by another session since the opening.
    void shapeAsStoredNow() {
        auto shape =
            sheetopening::readShape(*m_stored->database, *m_count, *m_conversion, process20());
        QCOMPARE(shape.participants, 3);
        QCOMPARE(shape.converter.toString(), QStringLiteral("N"));
        // Another session adds participant 204 and moves participant 202 to currency 2. The
        // converter flag then reads S.
        m_stored->change(
            "INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
            " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, encerrada_web,"
            " enviou_proposta, codigo_moeda) VALUES (204, 20, 1004, 4, 0, 0, 0, 1);"
            "UPDATE dorva_mat.cotacao_compra_fornecedor SET codigo_moeda = 2"
            " WHERE id_cotacao_compra_fornecedor = 202");
        shape = sheetopening::readShape(*m_stored->database, *m_count, *m_conversion, process20());
        QCOMPARE(shape.participants, 4);
        QCOMPARE(shape.converter.toString(), QStringLiteral("S"));
        // participantCount on its own also sees 4 and leaves the count query closed.
        QCOMPARE(sheetopening::participantCount(*m_count, process20()), 4);
        QVERIFY(!m_count->isActive());
        // Restores three participants in reais for the slots that follow.
        m_stored->change("DELETE FROM dorva_mat.cotacao_compra_fornecedor"
                         " WHERE id_cotacao_compra_fornecedor = 204;"
                         "UPDATE dorva_mat.cotacao_compra_fornecedor SET codigo_moeda = 1"
                         " WHERE id_cotacao_compra_fornecedor = 202");
        QCOMPARE(sheetopening::participantCount(*m_count, process20()), 3);
    }

    // The comparison's statement for the count; the opening date and the
    // currencies' flag ('N' when unknown) only with participants.
    void comparisonPrepared() {
        auto rows = m_stored->query({});
        // An unknown (null) flag becomes 'N' in the converter parameter.
        sheetopening::prepareComparison(*rows, 3, process20(), QVariant());
        QCOMPARE(rows->sql(), comparison::statement(3));
        QCOMPARE(rows->paramByName(QStringLiteral("converter")).asString(), QStringLiteral("N"));
        QCOMPARE(rows->paramByName(QStringLiteral("data_base")).value().toDate(),
                 process20().opening);
        rows->open();
        QCOMPARE(rows->recordCount(), 3);
        // Changing the flag closes the query, so the caller must reopen it.
        sheetopening::prepareComparison(*rows, 3, process20(), QStringLiteral("S"));
        QCOMPARE(rows->paramByName(QStringLiteral("converter")).asString(), QStringLiteral("S"));
        QVERIFY(!rows->isActive());
        // With zero participants the statement has no converter parameter, yet the open still
        // returns the three rows.
        sheetopening::prepareComparison(*rows, 0, process20(), QStringLiteral("S"));
        QCOMPARE(rows->sql(), comparison::statement(0));
        QVERIFY(!rows->findParam(QStringLiteral("converter")));
        rows->open();
        QCOMPARE(rows->recordCount(), 3);
    }

    // The sheet's comparison is planned once per session, whatever the
    // process and the currencies' flag, and gives the rows the statement
    // gives planned for its values.
    void comparisonPlannedOnce_data() {
        QTest::addColumn<QString>("converter");
        QTest::newRow("one currency") << "N";
        QTest::newRow("converted") << "S";
    }
    void comparisonPlannedOnce() {
        QFETCH(QString, converter);
        // Reads the generic and custom plan counts of the prepared comparison from
        // pg_prepared_statements. The result is empty before the statement is prepared, which the
        // baseline below treats as 0.
        const auto plans = [this] {
            return m_stored->database
                ->selectValue(
                    QStringLiteral("SELECT generic_plans || '/' || custom_plans FROM"
                                   " pg_prepared_statements WHERE statement LIKE"
                                   " 'SELECT Z.CODIGO_MATERIAL%PERCENTUAL_MENOR_VALOR_3%'"))
                .toString();
        };
        auto rows = m_stored->query({});
        auto plain = m_stored->query(comparison::statement(3));
        const QString before = plans();
        const int planned = before.isEmpty() ? 0 : before.section(u'/', 0, 0).toInt();
        for (int run = 1; run <= 2; ++run) {
            sheetopening::prepareComparison(*rows, 3, process20(), converter);
            rows->open();
            // Copies the parameters into a plain query of the same statement, so the two results
            // can be compared cell by cell.
            for (const char *name : {"ano_processo", "numero_processo", "data_base", "converter"})
                plain->paramByName(name).setValue(rows->paramByName(name).value());
            plain->close();
            plain->open();
            QCOMPARE(rows->recordCount(), 3);
            QCOMPARE(rows->fieldNames(), plain->fieldNames());
            for (int row = 0; row < plain->recordCount(); ++row)
                for (int column = 0; column < plain->fieldCount(); ++column)
                    QCOMPARE(rows->valueAt(row, column), plain->valueAt(row, column));
            // Each run adds one generic plan and no custom plan, for both flags.
            QCOMPARE(plans(), QStringLiteral("%1/0").arg(planned + run));
        }
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(tst_SheetOpening)
#include "tst_SheetOpening.moc"
