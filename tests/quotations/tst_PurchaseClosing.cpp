// Closing a purchase on the real test database.
//
// Without the window, on a fresh copy of the demo database whose process 20
// holds winners with cents over taxes, discounts and surcharges: what the
// database holds against the button's caption, the orders generated with
// the comparison rebuilt inside the transaction, and a second session
// closing the purchase first.
//
// On a loaded library, from the process list's detail as the buyer works: the winners become one
// order per winning supplier, the screen and the list follow, the closing
// opens again on existing orders, and what another session did first or a
// failed generation leave nothing behind. Every box is answered here.

#include "ClosingSheetFixture.h"
#include "LayoutCheck.h"
#include "LibraryFixture.h"
#include "ModalAnswerer.h"
#include "PdfText.h"
#include "PurchaseClosing.h"
#include "PurchaseOrderReport.h"
#include "QuoteWinners.h"
#include "StoredQuotationFixture.h"
#include "SupplierColumn.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheFechamento.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "dbcontrols/DBCheckBox.h"
#include "dbcontrols/DBText.h"
#include "grids/GridTableView.h"
#include "lang/LangDispatcher.h"
#include "reports/Report.h"
#include "reports/ReportPdfWriter.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using closingsheet::columnTexts;
using closingsheet::noteText;
using storedquotation::StoredQuotation;

// A second session's steps on process 20.
const QString ObtainWinners =
    QStringLiteral("SELECT pkg_cotacao_compra.apurar_vencedor(20, current_date, 'N')");
const QString GenerateOrders =
    QStringLiteral("SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 20)");
// Process 20's orders as "year/number", in number order.
const QString StoredOrders =
    QStringLiteral("SELECT string_agg(ano_ordem_compra || '/' || numero_ordem_compra, ' '"
                   " ORDER BY numero_ordem_compra) FROM dorva_mat.ordem_compra"
                   " WHERE ano_processo = 2026 AND numero_processo = 20");
// Each order's supplier and its items' materials.
const QString OrderItems =
    QStringLiteral("SELECT string_agg(oc.codigo_fornecedor || ':' || ic.codigo_material, ' '"
                   " ORDER BY oc.codigo_fornecedor, ic.codigo_material)"
                   " FROM dorva_mat.ordem_compra oc JOIN dorva_mat.item_compra ic"
                   " ON ic.ano_ordem_compra = oc.ano_ordem_compra"
                   " AND ic.numero_ordem_compra = oc.numero_ordem_compra"
                   " WHERE oc.ano_processo = 2026 AND oc.numero_processo = 20");

using Step = ModalAnswerer::Action;

// The one participant of process 2026/number quotes its materials 101 on
// as the sheet stores them: ICMS and IPI as amounts on 8 x 312,45 with a
// discount, a five-decimal price with ST, an ICMS of 100,00 on 3 x 0,05,
// percentages on a five-decimal price; each total to the cent.
void quoteTheCents(PGconn *admin, int number) {
    testdb::exec(
        admin,
        "UPDATE dorva_mat.cotacao_compra_material cm SET quantidade = r.q,"
        " quantidade_compra = r.q, valor_unitario = r.p, tipo_imposto = r.tipo,"
        " percentual_icms = r.icms, valor_imposto = r.ipi, valor_icms_st = r.st,"
        " valor_desconto = r.discount, valor_total = round(r.q * r.p + CASE WHEN"
        " r.tipo = 'P' THEN r.q * r.p * (r.icms + r.ipi) / 100 ELSE r.icms + r.ipi END"
        " + r.st - r.discount, 2)"
        " FROM (VALUES (101, 8, 312.45, 'V', 14.37, 31.24, 0, 2.50),"
        " (102, 3, 280.12345, 'V', 11.76, 0, 4.20, 0), (103, 3, 0.05, 'V', 100.00, 0, 0, 0),"
        " (104, 10, 12.34567, 'P', 18, 5, 0, 0))"
        " r (material, q, p, tipo, icms, ipi, st, discount)"
        " WHERE cm.id_cotacao_compra_fornecedor = $1::numeric * 100 + 1"
        " AND cm.codigo_material = r.material",
        {QString::number(number)});
    testdb::exec(admin,
                 "UPDATE dorva_mat.cotacao_compra_fornecedor cf SET valor_total = (SELECT"
                 " sum(valor_total) FROM dorva_mat.cotacao_compra_material cm"
                 " WHERE cm.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor)"
                 " WHERE cf.id_cotacao_compra = $1::numeric",
                 {QString::number(number)});
}

} // namespace

class tst_PurchaseClosing : public closingsheet::SheetSuite {
    Q_OBJECT

public:
    tst_PurchaseClosing()
        : SheetSuite({.ownProcessesOnly = true, .traced = true, .oneWinnerPerMaterial = true}) {}

private:
    // The closing form the closing opens: its tabs kept, then closed.
    static Step closing(QStringList &tabs) {
        return [&tabs](QWidget *m) {
            auto *f = qobject_cast<TF_CotacaoCompraDetalheFechamento *>(m);
            QVERIFY2(f, qPrintable(m->objectName()));
            for (int i = 0; i < f->tabOC->count(); ++i)
                tabs << f->tabOC->tabText(i);
            f->close();
        };
    }

    int ordens(int numero) {
        return scalar("SELECT count(*) FROM dorva_mat.ordem_compra WHERE ano_processo = 2026"
                      " AND numero_processo = $1::numeric",
                      {QString::number(numero)})
            .toInt();
    }

private slots:
    void closeIntoThreeOrders();
    void reopenGeneratesNothing();
    void declinedOnlyResetsRedispatch();
    void closedByAnotherSession();
    void refusedWithoutPaymentTerm();
    void ordersShowTheQuotedCents();
    void refusedWhenNoOrderHoldsTheFigures();
    void generationFailureLeavesNothing();
    void processLeftTheList();

    // Without the window.
    void storedStateAgainstCaption_data();
    void storedStateAgainstCaption();
    void generateStored();
    void closedMeanwhile();
};

// Three winning suppliers give three orders with their items and totals;
// the screen shows the closed state, the list ticks "Liberado Aprovação",
// adds status 2 to its filter and keeps the process current, in edit.
void tst_PurchaseClosing::closeIntoThreeOrders() {
    createProcess(701, 3, 3);
    // The third pays half at 30 and half at 60 days.
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET id_condicao_pagamento_compra = 3"
         " WHERE id_cotacao_compra_fornecedor = 70103");
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(701, current_date, 'N')");
    m_list->ckbLiberadoAprovacao->setChecked(false);
    onScreen(701, [&](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Fechar Compra"));
        QVERIFY(d.b_FecharCotacao->isEnabled());
        QString question;
        QStringList tabs;
        QString header;
        clickAnswering(d.b_FecharCotacao, {[&](QWidget *m) {
                                               question = qobject_cast<QMessageBox *>(m)->text();
                                               ModalAnswerer::clickButton("Yes")(m);
                                           },
                                           [&](QWidget *m) {
                                               header = d.DBTxtOrdemCompra->text();
                                               closing(tabs)(m);
                                           }});
        QCOMPARE(question, QStringLiteral("Deseja fechar a compra?"));
        QCOMPARE(ordens(701), 3);
        QStringList textos;
        for (d.Q_ExisteOrdemCompra->first(); !d.Q_ExisteOrdemCompra->eof();
             d.Q_ExisteOrdemCompra->next())
            textos << d.Q_ExisteOrdemCompra->fieldByName("ORDEM_COMPRA").asString();
        QCOMPARE(textos,
                 QString(scalar("SELECT string_agg(ano_ordem_compra || '/' || numero_ordem_compra,"
                                " ';' ORDER BY numero_ordem_compra) FROM dorva_mat.ordem_compra"
                                " WHERE numero_processo = 701"))
                     .split(';'));
        // The closing form opened on them, one tab per order, in order.
        QCOMPARE(tabs, textos);
        QCOMPARE(header, textos.join(QStringLiteral("; ")));
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Reabrir Compra"));
        QVERIFY(!d.b_vencedor->isEnabled());
        QVERIFY(!d.DBCkB_Redespacho->isEnabled());
        QVERIFY(d.lbOrdemCompra->isVisibleTo(&d));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(!d.supplierColumn(n)->PanelFornecedorBotoes->isEnabled());
        QVERIFY(m_list->ckbLiberadoAprovacao->isChecked());
        QCOMPARE(m_list->Q_Maintable->fieldByName("NUMERO_PROCESSO").asInteger(), 701);
        QVERIFY(m_list->Q_Maintable->isEditing());
        QVERIFY(testdb::scalar(m_lib->hostConnection(),
                               "SELECT count(*) FROM dorva.clausula_in WHERE chave = 99"
                               " AND numero = 2")
                    .toInt() >= 1);
    });
    // One order per supplier, in column order, with its winning items.
    QCOMPARE(scalar("SELECT string_agg(o.codigo_fornecedor || ':' || i.codigo_material || ':'"
                    " || i.quantidade::numeric(10) || ':' || o.valor_total, ' '"
                    " ORDER BY o.numero_ordem_compra)"
                    " FROM dorva_mat.ordem_compra o JOIN dorva_mat.item_compra i"
                    " ON i.ano_ordem_compra = o.ano_ordem_compra"
                    " AND i.numero_ordem_compra = o.numero_ordem_compra"
                    " WHERE o.numero_processo = 701"),
             QStringLiteral("1001:101:10:110.00 1002:102:10:120.00 1003:103:10:130.00"));
    // The instalments of each supplier's term, due after the expected
    // delivery (5 days): supplier, form, value, days from today.
    QCOMPARE(scalar("SELECT string_agg(codigo_fornecedor || ':' || codigo_forma_pagamento || ':'"
                    " || valor_parcela || ':' || (data_vencimento::pg_catalog.date - "
                    "dorva.sysdate()::pg_catalog.date),"
                    " ' ' ORDER BY codigo_fornecedor, data_vencimento)"
                    " FROM dorva_mat.pagamento_compra WHERE numero_processo = 701"),
             QStringLiteral("1001:2:110.00:33 1002:2:120.00:33 1003:3:65.00:35 1003:5:65.00:65"));
}

// "Reabrir Compra" asks its own question and generates nothing.
void tst_PurchaseClosing::reopenGeneratesNothing() {
    createProcess(702, 2, 2);
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(702, current_date, 'N')");
    exec("SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 702)");
    onScreen(702, [&](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Reabrir Compra"));
        QString question;
        QStringList tabs;
        clickAnswering(d.b_FecharCotacao, {[&](QWidget *m) {
                                               question = qobject_cast<QMessageBox *>(m)->text();
                                               ModalAnswerer::clickButton("Yes")(m);
                                           },
                                           closing(tabs)});
        QCOMPARE(question, QStringLiteral("Deseja reabrir a compra?"));
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Reabrir Compra"));
    });
    QCOMPARE(ordens(702), 2);
}

// Declining leaves the data untouched; only the redispatch box is set by
// the caption.
void tst_PurchaseClosing::declinedOnlyResetsRedispatch() {
    createProcess(703, 2, 2);
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(703, current_date, 'N')");
    onScreen(703, [&](TF_CotacaoCompraDetalhe &d) {
        d.DBCkB_Redespacho->setEnabled(false);
        clickAnswering(d.b_FecharCotacao, {ModalAnswerer::clickButton("No")});
        QVERIFY(d.DBCkB_Redespacho->isEnabled());
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Fechar Compra"));
    });
    QCOMPARE(ordens(703), 0);
}

// Closed by another session since the screen opened: refused with the
// message, nothing generated twice.
void tst_PurchaseClosing::closedByAnotherSession() {
    createProcess(704, 2, 2);
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(704, current_date, 'N')");
    onScreen(704, [&](TF_CotacaoCompraDetalhe &d) {
        exec("SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 704)");
        QString texto;
        clickAnswering(d.b_FecharCotacao, {noteText(texto)});
        QCOMPARE(texto, QStringLiteral("Esta Compra já foi fechada por outro usuário! Por favor, "
                                       "saia e entre novamente neste Processo de Compra para "
                                       "Atualizar sua tela! "));
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Fechar Compra"));
    });
    QCOMPARE(ordens(704), 2);
    // The server itself refuses a second generation.
    PGresult *r = PQexec(admin(), "SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 704)");
    QCOMPARE(PQresultStatus(r), PGRES_FATAL_ERROR);
    PQclear(r);
    QCOMPARE(ordens(704), 2);
}

// A winner without a payment term would get an order that can never be
// sent: the closing refuses first, naming the supplier, and generates
// nothing.
void tst_PurchaseClosing::refusedWithoutPaymentTerm() {
    createProcess(708, 2, 2);
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET id_condicao_pagamento_compra = NULL"
         " WHERE id_cotacao_compra_fornecedor = 70802");
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(708, current_date, 'N')");
    const QString name = scalar("SELECT razao_social FROM dorva_mat.fornecedor"
                                " WHERE codigo_fornecedor = 1002");
    onScreen(708, [&](TF_CotacaoCompraDetalhe &d) {
        QString text;
        clickAnswering(d.b_FecharCotacao, {ModalAnswerer::clickButton("Yes"), noteText(text)});
        QCOMPARE(text, QStringLiteral("Não é possível Fechar a Compra: o fornecedor 1002 - ") +
                           name +
                           QStringLiteral(" não tem Prazo de Pagamento informado! Por favor, "
                                          "informe o Prazo de Pagamento do participante para "
                                          "prosseguir!"));
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Fechar Compra"));
    });
    QCOMPARE(ordens(708), 0);
}

// Closing a quote of taxes quoted as amounts and five-decimal prices: the
// closing form and the order's PDF show each item's price as quoted, its
// value with the quoted taxes, and the quoted ICMS, IPI and total, which
// the instalment pays.
void tst_PurchaseClosing::ordersShowTheQuotedCents() {
    createProcess(709, 1, 4);
    quoteTheCents(admin(), 709);
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(709, current_date, 'N')");
    QStringList prices, values, totals;
    onScreen(709, [&](TF_CotacaoCompraDetalhe &d) {
        clickAnswering(d.b_FecharCotacao,
                       {ModalAnswerer::clickButton("Yes"), [&](QWidget *m) {
                            auto *f = qobject_cast<TF_CotacaoCompraDetalheFechamento *>(m);
                            QVERIFY(f);
                            prices = columnTexts(f->cxGridMateriaisDBTableView1, "VALOR_UNITARIO");
                            values = columnTexts(f->cxGridMateriaisDBTableView1, "VALOR");
                            for (plat::DBText *t :
                                 {f->DBTxtSubTotal, f->DBTxtIPI, f->DBTxtICMS, f->DBTxtST,
                                  f->DBTxtDesconto, f->DBTxtTotalCompra})
                                totals << t->text();
                            totals << f->cxGridCondicaoDBTableView1->footerText(
                                f->cxGridCondicaoDBTableView1->columnByField("VALOR_PARCELA"));
                            f->close();
                        }});
    });
    QCOMPARE(prices, (QStringList{"312,45000", "280,12345", "0,05000", "12,34567"}));
    QCOMPARE(values, (QStringList{"2.545,21", "856,33", "100,15", "151,85"}));
    QCOMPARE(totals,
             (QStringList{"3.463,58", "37,41", "148,35", "4,20", "2,50", "3.651,04", "3.651,04"}));

    const QString order = scalar("SELECT numero_ordem_compra FROM dorva_mat.ordem_compra"
                                 " WHERE ano_processo = 2026 AND numero_processo = 709");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ORDEM_COMPRA.PDF"));
    {
        PurchaseOrderReport report;
        LimpaClausulaIn(1);
        InsereClausulaIn(1, order.toInt());
        QVERIFY(report.openOrders(1, 0, QVariant(), 2026, 709));
        QVERIFY(plat::ReportPdfWriter::write(report.ppReport1->layout(), pdf));
    }
    const QString text = pdftext::text(pdf);
    for (const char *figure :
         {"312,45000", "280,12345", "0,05000", "12,34567", "2.545,21", "856,33", "100,15"})
        QVERIFY2(text.contains(QLatin1String(figure)), figure);
    for (const char *total : {"Sub Total:\\s+3\\.463,58", "ICMS:\\s+148,35", "IPI:\\s+37,41",
                              "Descontos:\\s+2,50", "Total:\\s+3\\.651,04\\n"})
        QVERIFY2(text.contains(QRegularExpression(QLatin1String(total))), qPrintable(text));
}

// A winning price beyond the five decimals the order holds refuses the
// closing, naming the item; nothing is generated.
void tst_PurchaseClosing::refusedWhenNoOrderHoldsTheFigures() {
    createProcess(710, 1, 2);
    exec("UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 312.451234,"
         " valor_total = 3124.51 WHERE id_cotacao_compra_fornecedor = 71001"
         " AND codigo_material = 101");
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(710, current_date, 'N')");
    const QString refusal = scalar("SELECT pkg_cotacao_compra.inexact_items_refusal(710)");
    QVERIFY2(refusal.startsWith(QStringLiteral("Não é possível Fechar a Compra: os valores cotados"
                                               " do item 101 - PAPEL SULFITE A4 75G do fornecedor"
                                               " 1001 - ")),
             qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral(" (Unitário) ")), qPrintable(refusal));
    onScreen(710, [&](TF_CotacaoCompraDetalhe &d) {
        QString text;
        clickAnswering(d.b_FecharCotacao, {ModalAnswerer::clickButton("Yes"), noteText(text)});
        QCOMPARE(text, refusal);
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Fechar Compra"));
    });
    QCOMPARE(ordens(710), 0);
}

// A generation failing at its second order leaves no order; the screen
// keeps the state winners obtained.
void tst_PurchaseClosing::generationFailureLeavesNothing() {
    createProcess(705, 2, 2);
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(705, current_date, 'N')");
    exec("SELECT setval('dorva_mat.sq_ordem_compra', 90000)");
    exec("INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
         " ano_processo, numero_processo, codigo_empresa, codigo_fornecedor, data_emissao)"
         " VALUES (extract(year FROM dorva.sysdate()), 90002, 2026, 2, 1, 1001, current_date)");
    onScreen(705, [&](TF_CotacaoCompraDetalhe &d) {
        QString texto;
        clickAnswering(d.b_FecharCotacao, {ModalAnswerer::clickButton("Yes"), noteText(texto)});
        QVERIFY2(!texto.isEmpty(), "the failure is shown");
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Fechar Compra"));
        QVERIFY(d.b_vencedor->isEnabled());
    });
    QCOMPARE(ordens(705), 0);
    exec("DELETE FROM dorva_mat.ordem_compra WHERE numero_ordem_compra = 90002");
}

// The refreshed list no longer shows the process (its orders wait to be
// released while "Pendente" was unticked): the detail says so and closes,
// acting on no other process.
void tst_PurchaseClosing::processLeftTheList() {
    createProcess(706, 2, 2);
    createProcess(707, 2, 2);
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(706, current_date, 'N')");
    m_list->ckbLiberadoAprovacao->setChecked(false);
    onScreen(706, [&](TF_CotacaoCompraDetalhe &d) {
        m_list->ckbPendente->setChecked(false);
        QString texto;
        QStringList tabs;
        clickAnswering(d.b_FecharCotacao,
                       {ModalAnswerer::clickButton("Yes"), closing(tabs), noteText(texto)});
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(texto, QStringLiteral("O processo de compra 2026/706 não está mais na lista. Por "
                                       "favor, entre novamente neste Processo de Compra."));
        QTRY_VERIFY(!d.isVisible());
    });
    QCOMPARE(ordens(706), 2);
    QCOMPARE(ordens(707), 0);
    m_list->ckbPendente->setChecked(true);
}

// What the database holds against the closing button's caption: the
// refusals of a purchase closed, reopened or left without winners by
// another session since the sheet showed it.
void tst_PurchaseClosing::storedStateAgainstCaption_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("refusal"); // how it begins, or empty
    const QString close = QStringLiteral("&Fechar Compra");
    const QString reopen = QStringLiteral("&Reabrir Compra");
    const QString noWinner =
        QStringLiteral("Não é possível Fechar a Compra sem antes Apurar o Vencedor! ");
    const QString reopened = QStringLiteral("Esta Compra já foi reaberta por outro usuário! ");
    const QString closed = QStringLiteral("Esta Compra já foi fechada por outro usuário! ");
    QTest::newRow("no winner, shown open") << "open" << close << noWinner;
    QTest::newRow("no winner, shown closed") << "open" << reopen << reopened;
    QTest::newRow("winners, shown open") << "winners" << close << "";
    QTest::newRow("winners, shown closed") << "winners" << reopen << reopened;
    QTest::newRow("orders, shown open") << "orders" << close << closed;
    QTest::newRow("orders, shown closed") << "orders" << reopen << "";
}

void tst_PurchaseClosing::storedStateAgainstCaption() {
    QFETCH(QString, state);
    QFETCH(QString, caption);
    QFETCH(QString, refusal);
    StoredQuotation q;
    if (state != QLatin1String("open"))
        q.change(ObtainWinners);
    if (state == QLatin1String("orders"))
        q.change(GenerateOrders);
    auto orders = q.query(purchaseclosing::ordersSql());
    auto winner = q.query(winners::existsSql());
    const purchaseclosing::StoredState stored =
        purchaseclosing::readState(*q.database, *orders, *winner, 2026, 20, 20);
    QCOMPARE(stored.orders, state == QLatin1String("orders"));
    QCOMPARE(stored.winner, state != QLatin1String("open"));
    const QString found =
        purchaseclosing::staleCaptionRefusal(stored.orders, stored.winner, caption);
    if (refusal.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.startsWith(refusal), qPrintable(found));
}

// The winners of totals with cents become one order per winning supplier
// with its winning material, the comparison rebuilt inside the
// transaction; a second run on existing orders generates nothing.
void tst_PurchaseClosing::generateStored() {
    StoredQuotation q;
    plat::Database &db = *q.database;
    q.change(ObtainWinners);
    QCOMPARE(purchaseclosing::closingRefusal(db, 20), QString());
    auto orders = q.query(purchaseclosing::ordersSql());
    int rebuilt = 0;
    const auto rebuild = [&] {
        ++rebuilt;
        QVERIFY(db.inTransaction());
    };
    const QStringList texts = purchaseclosing::generate(db, 2026, 20, false, *orders, rebuild);
    QCOMPARE(rebuilt, 1);
    QVERIFY(!db.inTransaction());
    QCOMPARE(texts.join(u' '), q.scalar(StoredOrders));
    QCOMPARE(texts.size(), 3);
    QCOMPARE(q.scalar(OrderItems), QStringLiteral("1001:108 1002:102 1009:103"));

    QCOMPARE(purchaseclosing::generate(db, 2026, 20, true, *orders, rebuild), texts);
    QCOMPARE(rebuilt, 2);
    QCOMPARE(q.scalar(StoredOrders), texts.join(u' '));
}

// Another session closes the purchase after this one read it open: the
// generation refuses with the sheet's text, nothing twice, no transaction
// left behind.
void tst_PurchaseClosing::closedMeanwhile() {
    StoredQuotation q;
    plat::Database &db = *q.database;
    q.change(ObtainWinners);
    auto orders = q.query(purchaseclosing::ordersSql());
    auto winner = q.query(winners::existsSql());
    QVERIFY(!purchaseclosing::readState(db, *orders, *winner, 2026, 20, 20).orders);
    q.change(GenerateOrders);
    const QString before = q.scalar(StoredOrders);
    int rebuilt = 0;
    QString error;
    try {
        purchaseclosing::generate(db, 2026, 20, false, *orders, [&] { ++rebuilt; });
    } catch (const plat::Error &e) {
        error = e.message();
    }
    QCOMPARE(error, purchaseclosing::closedByAnother());
    QCOMPARE(rebuilt, 0);
    QVERIFY(!db.inTransaction());
    QCOMPARE(q.scalar(StoredOrders), before);
}

QTEST_MAIN(tst_PurchaseClosing)
#include "tst_PurchaseClosing.moc"
