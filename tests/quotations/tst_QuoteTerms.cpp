// Posting a participant's quote terms without the window: on a fresh copy
// of the demo database, its currencies and payment terms, the closed quotes of process 2026/20 and
// those of 2026/19, whose winners' orders were generated, with a second session obtaining winners
// or changing a quote meanwhile.

#include "PurchaseClosing.h"
#include "QuoteTerms.h"
#include "QuoteWinners.h"
#include "StoredQuotationFixture.h"
#include "SupplierColumn.h"
#include "app/Error.h"
#include "data/Trace.h"
#include "data/UpdateSQL.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <thread>

using storedquotation::StoredQuotation;

namespace {

// "PRAZO_ENTREGA=9;VALOR_FRETE=12.5" typed into the header.
void typeTerms(plat::Query &header, const QString &edits) {
    header.edit();
    for (const QString &edit : edits.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = edit.indexOf(u'=');
        header.fieldByName(edit.left(equals)).setValue(edit.mid(equals + 1).toDouble());
    }
}

} // namespace

class tst_QuoteTerms : public QObject {
    Q_OBJECT

    std::unique_ptr<StoredQuotation> m_stored;
    std::unique_ptr<plat::UpdateSQL> m_update;

    // Participant id's quote header as its column opens it: the column's
    // own statement, by the participant's order in its process.
    std::unique_ptr<plat::Query> header(int id) {
        const QStringList place =
            m_stored
                ->scalar(QStringLiteral("SELECT cf.ordem || ' ' || c.ano_processo || ' ' ||"
                                        " c.numero_processo"
                                        " FROM dorva_mat.cotacao_compra_fornecedor cf"
                                        " JOIN dorva_mat.cotacao_compra c"
                                        " ON c.id_cotacao_compra = cf.id_cotacao_compra"
                                        " WHERE cf.id_cotacao_compra_fornecedor = %1")
                             .arg(id))
                .split(u' ');
        auto q = m_stored->query(sheet::headerSql());
        q->paramByName(QStringLiteral("ordem")).setValue(place.value(0).toInt());
        q->paramByName(QStringLiteral("ano_processo")).setValue(place.value(1).toInt());
        q->paramByName(QStringLiteral("numero_processo")).setValue(place.value(2).toInt());
        q->setCachedUpdates(true);
        q->setUpdateObject(m_update.get());
        q->open();
        if (q->fieldByName(QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR")).asInteger() != id)
            qFatal("participant %d's header did not open", id);
        return q;
    }
    // A column of participant 203's header as stored.
    QString storedQuote203(const char *column) {
        return m_stored->scalar(QStringLiteral("SELECT %1 FROM dorva_mat.cotacao_compra_fornecedor"
                                               " WHERE id_cotacao_compra_fornecedor = 203")
                                    .arg(QLatin1String(column)));
    }
    // The sum of participant id's stored item totals.
    double storedItems(int id) {
        return m_stored
            ->scalar(QStringLiteral("SELECT coalesce(sum(valor_total), 0)"
                                    " FROM dorva_mat.cotacao_compra_material"
                                    " WHERE id_cotacao_compra_fornecedor = %1")
                         .arg(id))
            .toDouble();
    }
    // The header's total as the sheet works it out when a term is left:
    // its terms over the items stored now.
    void sumTotal(plat::Query &header) {
        header.fieldByName(QStringLiteral("VALOR_TOTAL"))
            .setValue(quoteterms::quoteTotal(
                header,
                storedItems(header.fieldByName(QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"))
                                .asInteger())));
    }
    // Writes the header of process 2026/20; the refusal, or nothing.
    QString writeRefusal(plat::Query &header, plat::Query &orders) {
        try {
            quoteterms::write(*m_stored->database, header, orders, 2026, 20);
        } catch (const plat::Error &e) {
            return e.message();
        }
        return {};
    }
    // Process 19's participant whose supplier has an order, and its order's
    // days from issue to expected delivery.
    QString orderedQuote() {
        return m_stored->scalar(
            "SELECT min(cf.id_cotacao_compra_fornecedor) FROM dorva_mat.cotacao_compra_fornecedor"
            " cf JOIN dorva_mat.ordem_compra o ON o.codigo_fornecedor = cf.codigo_fornecedor"
            " AND o.ano_processo = 2026 AND o.numero_processo = 19 WHERE cf.id_cotacao_compra = "
            "19");
    }
    QString orderDays(const QString &quote) {
        return m_stored->scalar(
            QStringLiteral("SELECT o.previsao_entrega::date - o.data_emissao::date"
                           " FROM dorva_mat.ordem_compra o"
                           " JOIN dorva_mat.cotacao_compra_fornecedor cf"
                           " ON cf.codigo_fornecedor = o.codigo_fornecedor"
                           " WHERE o.ano_processo = 2026 AND"
                           " o.numero_processo = 19 AND"
                           " cf.id_cotacao_compra_fornecedor = %1")
                .arg(quote));
    }

private slots:
    void initTestCase() {
        m_stored = std::make_unique<StoredQuotation>();
        m_update = std::make_unique<plat::UpdateSQL>();
        m_update->setModifySQL(sheet::headerModifySql());
    }
    void cleanupTestCase() {
        m_update.reset();
        m_stored.reset();
    }

    // The currencies with the header's own new one, the server's day and
    // the winners, in one round trip.
    void readBeforePost() {
        auto q = header(202);
        auto winners = m_stored->query(winners::existsSql());
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        auto reads = quoteterms::readBeforePost(*m_stored->database, *q, *winners, 20);
        QCOMPARE(plat::Trace::roundTrips(), 1);
        plat::Trace::setEnabled(false);
        QCOMPARE(reads.converter.toString(), QStringLiteral("N"));
        QCOMPARE(reads.today, QDate::currentDate());
        QVERIFY(!reads.winner);
        typeTerms(*q, QStringLiteral("CODIGO_MOEDA=2"));
        m_stored->change("UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1"
                         " WHERE id_cotacao_compra_fornecedor = 203 AND codigo_material = 103");
        reads = quoteterms::readBeforePost(*m_stored->database, *q, *winners, 20);
        QCOMPARE(reads.converter.toString(), QStringLiteral("S"));
        QVERIFY(reads.winner);
        m_stored->change("UPDATE dorva_mat.cotacao_compra_material SET vencedor = 0"
                         " WHERE id_cotacao_compra_fornecedor = 203 AND codigo_material = 103");
        q->cancel();
    }

    // The currency typed, and a payment term of every supplier's or the
    // supplier's own.
    void lookups() {
        plat::Database &db = *m_stored->database;
        const quoteterms::Currency dollar = quoteterms::currency(db, 2);
        QVERIFY(dollar.found);
        QCOMPARE(dollar.description.toString(), QStringLiteral("DÓLAR AMERICANO"));
        QCOMPARE(dollar.symbol.toString(), QStringLiteral("US$"));
        QVERIFY(!quoteterms::currency(db, 9).found);
        const quoteterms::PaymentTerm cash = quoteterms::paymentTerm(db, 1, 1002);
        QVERIFY(cash.found);
        QCOMPARE(cash.description.toString(), QStringLiteral("À VISTA"));
        QCOMPARE(cash.discount, 2.0);
        QVERIFY(quoteterms::paymentTerm(db, 6, 1001).found);
        QVERIFY(!quoteterms::paymentTerm(db, 6, 1002).found);
        QVERIFY(!quoteterms::paymentTerm(db, 99, 1001).found);
    }

    // With winners only a user allowed to extend terms gets through, and
    // only with delivery days and the payment term changed.
    void winnerLock_data() {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<bool>("winner");
        QTest::addColumn<int>("extendTerms");
        QTest::addColumn<bool>("onlyTerms");
        QTest::addColumn<bool>("terms");
        QTest::addColumn<bool>("locked");
        QTest::newRow("no winner, freight")
            << "VALOR_FRETE=12.5" << false << 0 << false << false << false;
        QTest::newRow("winner, freight, may extend")
            << "VALOR_FRETE=12.5" << true << 1 << false << false << true;
        QTest::newRow("winner, days, may extend")
            << "PRAZO_ENTREGA=9" << true << 1 << true << true << false;
        QTest::newRow("winner, days") << "PRAZO_ENTREGA=9" << true << 0 << true << true << true;
        QTest::newRow("winner, term and total, may extend")
            << "ID_CONDICAO_PAGAMENTO_COMPRA=3;VALOR_TOTAL=5600.1" << true << 1 << true << true
            << false;
        QTest::newRow("winner, days and discount, may extend")
            << "PRAZO_ENTREGA=9;DESCONTO=1.5" << true << 1 << false << true << true;
        QTest::newRow("same days typed again")
            << "PRAZO_ENTREGA=7" << true << 0 << true << false << true;
    }
    void winnerLock() {
        QFETCH(QString, edits);
        QFETCH(bool, winner);
        QFETCH(int, extendTerms);
        QFETCH(bool, onlyTerms);
        QFETCH(bool, terms);
        QFETCH(bool, locked);
        auto q = header(202);
        typeTerms(*q, edits);
        QCOMPARE(quoteterms::onlyTermsChanged(*q), onlyTerms);
        QCOMPARE(quoteterms::termsChanged(*q), terms);
        QCOMPARE(quoteterms::lockedByWinners(winner, extendTerms, *q), locked);
        q->cancel();
    }

    // Changed delivery days reach the process's orders in the same
    // transaction; a freight alone leaves them.
    void ordersFollowTerms() {
        const QString quote = orderedQuote();
        QVERIFY(!quote.isEmpty());
        auto orders = m_stored->query(purchaseclosing::ordersSql());
        auto q = header(quote.toInt());
        typeTerms(*q, QStringLiteral("VALOR_FRETE=12.5"));
        sumTotal(*q);
        const QString before = orderDays(quote);
        quoteterms::write(*m_stored->database, *q, *orders, 2026, 19);
        q->commitUpdates();
        QCOMPARE(orderDays(quote), before);
        typeTerms(*q, QStringLiteral("PRAZO_ENTREGA=30"));
        quoteterms::write(*m_stored->database, *q, *orders, 2026, 19);
        q->commitUpdates();
        QCOMPARE(orderDays(quote), QStringLiteral("30"));
        QCOMPARE(m_stored->scalar(QStringLiteral("SELECT prazo_entrega FROM"
                                                 " dorva_mat.cotacao_compra_fornecedor WHERE"
                                                 " id_cotacao_compra_fornecedor = %1")
                                      .arg(quote)),
                 QStringLiteral("30"));
    }

    // A header another session changed is refused by its supplier's name;
    // nothing is kept and the header stays in edit with what was typed.
    // "before" runs before the header opens; "meanwhile" is the other
    // session's change once it shows.
    void changedByAnother_data() {
        QTest::addColumn<int>("quote");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("storedDays");
        QTest::newRow("total changed")
            << 201 << ""
            << "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = 5366.56"
               " WHERE id_cotacao_compra_fornecedor = 201"
            << "6";
        // Quote 203 reopened as stored, then closed by another buyer: the
        // column's save must not undo that closing with its ENCERRADA = 0.
        QTest::newRow("closed meanwhile")
            << 203
            << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
               " WHERE id_cotacao_compra_fornecedor = 203"
            << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1"
               " WHERE id_cotacao_compra_fornecedor = 203"
            << "8";
    }
    void changedByAnother() {
        QFETCH(int, quote);
        QFETCH(QString, before);
        QFETCH(QString, meanwhile);
        QFETCH(QString, storedDays);
        if (!before.isEmpty())
            m_stored->change(before);
        auto orders = m_stored->query(purchaseclosing::ordersSql());
        auto q = header(quote);
        typeTerms(*q, QStringLiteral("PRAZO_ENTREGA=15"));
        m_stored->change(meanwhile);
        const QString refusal = writeRefusal(*q, *orders);
        QCOMPARE(refusal,
                 quoteterms::changedByAnother(
                     q->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString()));
        QVERIFY(refusal.contains(QStringLiteral("foram alterados por outro usuário")));
        QVERIFY(q->isEditing());
        QCOMPARE(q->fieldByName(QStringLiteral("PRAZO_ENTREGA")).asInteger(), 15);
        QCOMPARE(m_stored->scalar(QStringLiteral("SELECT prazo_entrega FROM"
                                                 " dorva_mat.cotacao_compra_fornecedor"
                                                 " WHERE id_cotacao_compra_fornecedor = %1")
                                      .arg(quote)),
                 storedDays);
        QCOMPARE(m_stored->scalar(QStringLiteral("SELECT encerrada FROM"
                                                 " dorva_mat.cotacao_compra_fornecedor"
                                                 " WHERE id_cotacao_compra_fornecedor = %1")
                                      .arg(quote)),
                 QStringLiteral("1"));
        q->cancel();
    }

    // Closing a quote stores the total the sheet summed of its items; the
    // write sums them again under the quote's lock, so a price another
    // buyer wrote into the quote since refuses the close instead of storing
    // a total its items no longer give.
    void closingSumsItemsAgain_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("written");
        QTest::newRow("items as summed") << "" << true;
        QTest::newRow("an item priced meanwhile")
            << "UPDATE dorva_mat.cotacao_compra_material SET valor_total = valor_total + 10.37"
               " WHERE id_cotacao_compra_fornecedor = 203 AND codigo_material = 102"
            << false;
    }
    void closingSumsItemsAgain() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, written);
        const QString totalBefore = storedQuote203("valor_total");
        m_stored->change("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
                         " WHERE id_cotacao_compra_fornecedor = 203");
        auto orders = m_stored->query(purchaseclosing::ordersSql());
        auto q = header(203);
        // As the close does: the items summed, the terms applied, closed.
        const double items = storedItems(203);
        q->edit();
        q->fieldByName(QStringLiteral("VALOR_TOTAL")).setValue(quoteterms::quoteTotal(*q, items));
        q->fieldByName(QStringLiteral("ENCERRADA")).setValue(1);
        const QString total = QString::number(quoteterms::quoteTotal(*q, items), 'f', 2);
        if (!meanwhile.isEmpty())
            m_stored->change(meanwhile);
        const QString refusal = writeRefusal(*q, *orders);
        if (written) {
            QCOMPARE(refusal, QString());
            QCOMPARE(storedQuote203("encerrada"), QStringLiteral("1"));
            QCOMPARE(storedQuote203("valor_total"), total);
        } else {
            QCOMPARE(refusal,
                     quoteterms::changedByAnother(
                         q->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString()));
            QCOMPARE(storedQuote203("encerrada"), QStringLiteral("0"));
            QCOMPARE(storedQuote203("valor_total"), totalBefore);
            q->cancel();
            m_stored->change("UPDATE dorva_mat.cotacao_compra_material"
                             " SET valor_total = valor_total - 10.37"
                             " WHERE id_cotacao_compra_fornecedor = 203 AND codigo_material = 102");
        }
        m_stored->change(QStringLiteral("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada"
                                        " = 1, valor_total = %1 WHERE"
                                        " id_cotacao_compra_fornecedor = 203")
                             .arg(totalBefore));
    }

    // Saving a header holds the quote's row and sums its stored items under
    // that lock. Another buyer writing a price into the quote meanwhile
    // (holding the row shared, as the sheet's row write does) is waited
    // for: the write then finds the total moved and refuses, the header
    // showing the total the items give now, which the next write stores.
    void totalSummedUnderTheLock() {
        const QString totalBefore = storedQuote203("valor_total");
        m_stored->change("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
                         " WHERE id_cotacao_compra_fornecedor = 203");
        auto orders = m_stored->query(purchaseclosing::ordersSql());
        auto q = header(203);
        typeTerms(*q, QStringLiteral("PRAZO_ENTREGA=9"));
        sumTotal(*q);
        q->post();
        PGconn *other = m_stored->copy.admin.get();
        testdb::exec(other, "BEGIN");
        testdb::exec(other, "SELECT 1 FROM dorva_mat.cotacao_compra_fornecedor"
                            " WHERE id_cotacao_compra_fornecedor = 203 FOR SHARE");
        testdb::exec(other, "UPDATE dorva_mat.cotacao_compra_material"
                            " SET valor_unitario = valor_unitario + 0.97,"
                            " valor_total = valor_total + 7.76"
                            " WHERE id_cotacao_compra_fornecedor = 203 AND codigo_material = 103");
        // The other buyer commits once this write waits for the row.
        const QString writer = QString::number(PQbackendPID(m_stored->copy.session.get()));
        bool waited = false;
        std::thread commit([&] {
            try {
                testdb::Connection watch(testdb::connectAdmin(m_stored->copy.name));
                QElapsedTimer clock;
                clock.start();
                while (!waited && clock.elapsed() < 10000) {
                    waited = testdb::scalar(watch.get(),
                                            "SELECT wait_event_type FROM pg_stat_activity"
                                            " WHERE pid = $1::int",
                                            {writer}) == QLatin1String("Lock");
                    QThread::msleep(20);
                }
                testdb::exec(other, "COMMIT");
            } catch (...) {
                PQclear(PQexec(other, "ROLLBACK"));
            }
        });
        const QString refusal = writeRefusal(*q, *orders);
        commit.join();
        QVERIFY(waited);
        QCOMPARE(refusal,
                 quoteterms::changedByAnother(
                     q->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString()));
        QCOMPARE(storedQuote203("valor_total"), totalBefore);
        const double withPrice = totalBefore.toDouble() + 7.76;
        QCOMPARE(q->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat(), withPrice);
        q->post();
        QCOMPARE(writeRefusal(*q, *orders), QString());
        q->commitUpdates();
        QCOMPARE(storedQuote203("valor_total").toDouble(), withPrice);
        m_stored->change(QStringLiteral("UPDATE dorva_mat.cotacao_compra_material"
                                        " SET valor_unitario = valor_unitario - 0.97,"
                                        " valor_total = valor_total - 7.76"
                                        " WHERE id_cotacao_compra_fornecedor = 203"
                                        " AND codigo_material = 103;"
                                        "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada"
                                        " = 1, prazo_entrega = 8, valor_total = %1 WHERE"
                                        " id_cotacao_compra_fornecedor = 203")
                             .arg(totalBefore));
    }
};

QTEST_GUILESS_MAIN(tst_QuoteTerms)
#include "tst_QuoteTerms.moc"
