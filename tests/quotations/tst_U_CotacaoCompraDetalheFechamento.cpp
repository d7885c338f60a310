// The closing form on a loaded library and the real test database: the
// orders of a closed process one per tab with header, items, instalments
// and totals; sending them for approval with the payment-preference and
// instalment-sum checks; undoing the closing; and the instalment editor's
// tolerance rule. The process is opened in the list's detail as the buyer
// works; every box is answered here.

#include "ClosingSheetFixture.h"
#include "LayoutCheck.h"
#include "LibraryFixture.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheFechamento.h"
#include "U_CotacaoCompraDetalheFechamentoCondicao.h"
#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBText.h"
#include "grids/GridColumn.h"
#include "grids/GridFooter.h"
#include "grids/GridTableView.h"
#include "windows/ToolButton.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QtTest>

namespace {

using closingsheet::noteText;

using Closing = TF_CotacaoCompraDetalheFechamento;
using Body = std::function<void(TF_CotacaoCompraDetalhe &)>;

const int Process = 19;

// The cells and footers of the view whose text is wider than its column
// at its opening size, as "FIELD \"text\": needs n px, has m".
QStringList cutTexts(const plat::GridTableView &view) {
    QStringList cut;
    const QHeaderView *header = view.horizontalHeader();
    for (int c = 0; c < view.columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const plat::GridColumn *column = view.columnAt(c);
        const int has = header->sectionSize(c);
        auto check = [&](const QString &text, int needs) {
            if (needs > has)
                cut << QStringLiteral("%1 \"%2\": needs %3 px, has %4")
                           .arg(column->fieldName(), text)
                           .arg(needs)
                           .arg(has);
        };
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            const QModelIndex at = view.model()->index(row, c);
            QStyleOptionViewItem cell;
            cell.initFrom(&view);
            cell.font = view.font();
            cell.fontMetrics = view.fontMetrics();
            check(at.data().toString(), view.itemDelegateForIndex(at)->sizeHint(cell, at).width());
        }
        // The footer writes its sum 3 px inside the column's edges.
        if (column->summary() != plat::GridColumn::Summary::None) {
            const QString sum = view.footerText(column);
            check(sum, view.footer()->fontMetrics().horizontalAdvance(sum) + 6);
        }
    }
    return cut;
}

} // namespace

class tst_U_CotacaoCompraDetalheFechamento : public closingsheet::SheetSuite {
    Q_OBJECT

    // The keys of the process's orders, in order-number order.
    QStringList ordens() {
        return scalar("SELECT string_agg(ano_ordem_compra || '/' || numero_ordem_compra, ','"
                      " ORDER BY numero_ordem_compra) FROM dorva_mat.ordem_compra"
                      " WHERE ano_processo = 2026 AND numero_processo = $1::numeric",
                      {QString::number(Process)})
            .split(',', Qt::SkipEmptyParts);
    }
    // Opens the process in the list's detail and runs body on it.
    void onScreen(const Body &body);
    // The detail's closing form on the process's orders, shown modally;
    // body runs on it, then it is closed unless body closed it.
    void inClosing(TF_CotacaoCompraDetalhe &detailForm, const std::function<void(Closing &)> &body);
    // Both at once.
    void closing(const std::function<void(Closing &)> &body) {
        onScreen([&](TF_CotacaoCompraDetalhe &d) { inClosing(d, body); });
    }
    // The first instalment's expected due date: the order's expected
    // delivery plus the payment form's days, as the finance rule makes it.
    QDate expectedDueDate(Closing &f);
    // Opens the instalment editor on the first instalment, enters the due
    // date (and the value, when given) and saves; the editor is closed
    // afterwards whatever happened. The box the save shows lands in warningText;
    // with recusa it must show one, otherwise a short wait tells.
    // meanwhile runs while the editor is open, before the save.
    void changeInstalment(Closing &f, const QDate &dueDate, QString &warningText, bool recusa,
                          const QVariant &valorParcela = {},
                          const std::function<void()> &meanwhile = {});
    // The first order's instalment of the payment form as stored:
    // due date (ISO) and value.
    QStringList savedInstalment(Closing &f);
    // Runs sql as another buyer, on a connection of its own.
    void otherSession(const QString &sql) {
        testdb::Connection other(testdb::connect(m_lib->database(), QStringLiteral("GERENTE")));
        testdb::exec(other.get(), sql);
    }
    QString storedStatus(int process = Process) {
        return scalar("SELECT situacao FROM dorva_mat.processo_compra WHERE ano_processo = 2026"
                      " AND numero_processo = $1::numeric",
                      {QString::number(process)});
    }
    // The first instalment's due date as listed.
    static QDate listedDueDate(Closing &f) {
        f.Q_CondicaoPagamento->first();
        return f.Q_CondicaoPagamento->fieldByName("DATA_VENCIMENTO").asDateTime().date();
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tabKeyGivesYearAndNumber_data();
    void tabKeyGivesYearAndNumber();
    void showsEachOrderWithItemsInstalmentsAndTotals();
    void largestFiguresShowWhole();
    void sendRefusesInstalmentsNotMatchingTheTotal();
    void sendReleasesTheOrders();
    void sendStopsOnPendingPaymentData();
    void undoDeletesTheOrdersAndWritesTheAudit();
    void undoRefusedKeepsTheOrders();
    void ordersAgreeWithTheirInstalments();
    void sendRefusedWhenUndoneMeanwhile();
    void actionsRefusedWhenReleasedMeanwhile_data();
    void actionsRefusedWhenReleasedMeanwhile();
    void noInstalmentsToChange();
    void toleranceRule_data();
    void toleranceRule();
    void sameDayPostsWithoutTheRule();
    void acceptedSaturdayMovesToMonday();
    void noExpectedDeliveryIsRefused();
    void instalmentEditWritesOnlyItsRow();
    void instalmentGoneMeanwhileFails();
    void actionsFollowTheStatus_data();
    void actionsFollowTheStatus();
};

void tst_U_CotacaoCompraDetalheFechamento::onScreen(const Body &body) {
    closingsheet::openOnSheet(m_list, Process, body);
}

void tst_U_CotacaoCompraDetalheFechamento::inClosing(TF_CotacaoCompraDetalhe &detailForm,
                                                     const std::function<void(Closing &)> &body) {
    // The detail's own closing form, as its closing shows it.
    Closing *form = detailForm.F_CotacaoCompraDetalheFechamento;
    form->setOrders(ordens());
    bool ran = false;
    ModalAnswerer answer([&](QWidget *modal) {
        QCOMPARE(modal, form);
        ran = true;
        body(*form);
        if (form->isVisible())
            form->close();
    });
    form->showModal();
    QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
    QVERIFY(ran);
}

void tst_U_CotacaoCompraDetalheFechamento::initTestCase() {
    SheetSuite::initTestCase();
    // Only the process worked on is in the list's period.
    exec("UPDATE dorva_mat.processo_compra SET data_abertura = CASE WHEN ano_processo = 2026"
         " AND numero_processo = $1::numeric THEN current_date ELSE DATE '2020-01-01' END",
         {QString::number(Process)});
}

void tst_U_CotacaoCompraDetalheFechamento::init() {
    // The process closed afresh: its orders generated again from its winners.
    const QStringList p{QString::number(Process)};
    exec("UPDATE dorva_mat.ordem_compra SET aprovado = NULL, enviada = 0"
         " WHERE ano_processo = 2026 AND numero_processo = $1::numeric",
         p);
    exec("SELECT pkg_cotacao_compra.excluir_ordem_compra(2026, $1::numeric)", p);
    exec("SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, $1::numeric)", p);
    exec("UPDATE dorva_mat.parametro_materiais SET ativa_validacao_pagamento_oc = 0,"
         " tipo_tolerancia_prazo_pagto = 'D', valor_tolerancia_prazo_pagto = 0"
         " WHERE codigo_empresa = 1");
    SheetSuite::init();
}

void tst_U_CotacaoCompraDetalheFechamento::cleanup() {
    if (m_list)
        m_list->close();
    SheetSuite::cleanup();
}

void tst_U_CotacaoCompraDetalheFechamento::tabKeyGivesYearAndNumber_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("numero");
    QTest::newRow("two digits") << "2024/15" << 2024 << 15;
    QTest::newRow("four digits") << "2024/1234" << 2024 << 1234;
}

void tst_U_CotacaoCompraDetalheFechamento::tabKeyGivesYearAndNumber() {
    QFETCH(QString, chave);
    QFETCH(int, year);
    QFETCH(int, numero);
    auto form = plat::makeForm<Closing>(&plat::Application::instance());
    form->setOrders({QStringLiteral("2026/1"), chave});
    form->atualizaDados(1);
    QCOMPARE(form->Q_OrdemCompra->paramByName("ano_ordem_compra").value().toInt(), year);
    QCOMPARE(form->Q_OrdemCompra->paramByName("numero_ordem_compra").value().toInt(), numero);
    QCOMPARE(form->Q_Materiais->paramByName("numero_ordem_compra").value().toInt(), numero);
    QCOMPARE(form->Q_CondicaoPagamento->paramByName("NUMERO_ORDEM_COMPRA").value().toInt(), numero);
}

void tst_U_CotacaoCompraDetalheFechamento::showsEachOrderWithItemsInstalmentsAndTotals() {
    const QStringList keys = ordens();
    QCOMPARE(keys.size(), 2);
    // The second order gets freight, a discount, an unapproved item with
    // ICMS and an item with IPI and ST, so every part of the total shows.
    const QString year = keys[1].section('/', 0, 0), numero = keys[1].section('/', 1);
    exec("UPDATE dorva_mat.ordem_compra SET frete = 10, valor_descontos = 2.5, tipo_frete = 'F',"
         " observacao = 'Entregar pela manhã' WHERE ano_ordem_compra = $1::numeric"
         " AND numero_ordem_compra = $2::numeric",
         {year, numero});
    exec("UPDATE dorva_mat.item_compra SET percentual_ipi = 10, valor_icms_st = 1.25"
         " WHERE ano_ordem_compra = $1::numeric AND numero_ordem_compra = $2::numeric"
         " AND sequencial_item_compra = 1",
         {year, numero});
    exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
         " sequencial_item_compra, codigo_material, quantidade, valor_unitario, percentual_icms,"
         " aprovado) VALUES ($1::numeric, $2::numeric, 99, 101, 2, 50, 12, 0)",
         {year, numero});
    const QList<QStringList> expected = testdb::rows(
        admin(),
        "SELECT sum(round(valor_total, 2)), sum(round(quantidade * valor_unitario * percentual_icms"
        " / 100, 2)), count(*) FILTER (WHERE aprovado = 1)"
        " FROM dorva_mat.item_compra WHERE ano_ordem_compra = $1::numeric"
        " AND numero_ordem_compra = $2::numeric",
        {year, numero});
    const double subtotal = expected[0][0].toDouble();
    const double icms = expected[0][1].toDouble();
    QCOMPARE(icms, 12.0);

    closing([&](Closing &f) {
        QCOMPARE(f.tabOC->count(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(f.tabOC->tabText(i), keys[i]);
        QCOMPARE(f.DBTxtOC->text(), keys[0]);
        QVERIFY(f.btnEnviarParaAprovacao->isEnabled());
        QVERIFY(f.B_AlteraServico->isEnabled());
        QVERIFY(f.btnDesfazerFechamento->isEnabled());
        LAYOUT_CHECK(&f);

        f.tabOC->setCurrentIndex(1);
        QCOMPARE(f.DBTxtOC->text(), keys[1]);
        QCOMPARE(f.DBTxtProcesso->text(), QStringLiteral("2026 / 19"));
        QVERIFY(f.DBTxtFornecedor->text().startsWith(QStringLiteral("1002 - ")));
        QCOMPARE(f.DBTxtTipoFrete->text(), QStringLiteral("FOB"));
        QCOMPARE(f.DBTxtPrazoEntrega->text(), QStringLiteral("7 Dia(s)"));
        QCOMPARE(f.DBTxtPrevisaoEntrega->text(),
                 QDate::currentDate().addDays(7).toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(f.DBTxtDataEmissao->text(),
                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

        // Items: only the approved ones; the total carries IPI and ST.
        plat::Query &itens = *f.Q_Materiais;
        QCOMPARE(itens.recordCount(), expected[0][2].toInt());
        itens.first();
        const double base = itens.fieldByName("QUANTIDADE").asFloat() *
                            itens.fieldByName("VALOR_UNITARIO").asFloat();
        QCOMPARE(itens.fieldByName("VALOR").asFloat(),
                 std::round(base * 100) / 100 + std::round(base * 10) / 100 + 1.25);

        // Totals: ICMS of the unapproved item counts, added to the total.
        const plat::Field &st = f.Q_OrdemCompra->fieldByName("TOTAL_ST");
        QCOMPARE(st.asFloat(), 1.25);
        const double total = std::round((subtotal + icms + 1.25 + 10 - 2.5) * 100) / 100;
        QCOMPARE(f.Q_OrdemCompra->fieldByName("TOTAL_ORDEM").asFloat(), total);
        QCOMPARE(f.DBTxtTotalCompra->text(),
                 QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total, 'f', 2));
        QCOMPARE(f.DBTxtDesconto->text(), QStringLiteral("2,50"));
        QCOMPARE(f.DBTxtICMS->text(), QStringLiteral("12,00"));
        QCOMPARE(f.DBMObservacao->toPlainText(), QStringLiteral("Entregar pela manhã"));

        // Instalments of the order's supplier, with their footer sum.
        plat::Query &parcelas = *f.Q_CondicaoPagamento;
        QVERIFY(parcelas.recordCount() > 0);
        const QString soma = scalar("SELECT to_char(sum(valor_parcela), 'FM999G999G990D00')"
                                    " FROM dorva_mat.pagamento_compra WHERE ano_processo = 2026"
                                    " AND numero_processo = 19 AND codigo_fornecedor = 1002");
        QCOMPARE(f.cxGridCondicaoDBTableView1->footerText(
                     f.cxGridCondicaoDBTableView1->columnByField("VALOR_PARCELA")),
                 QString(soma).replace(',', '#').replace('.', ',').replace('#', '.'));
        QVERIFY(!f.gbCondicaoPagamento->title().isEmpty());
    });
}

// The largest figures an order reaches show whole at the form's opening
// size: in the items' columns (taxes quoted as amounts held as exact
// percentages, the largest price, quantity, ST and total), in the
// instalments and their sum, and in the totals.
void tst_U_CotacaoCompraDetalheFechamento::largestFiguresShowWhole() {
    const QStringList keys = ordens();
    const QString year = keys[0].section('/', 0, 0), numero = keys[0].section('/', 1);
    exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
         " sequencial_item_compra, codigo_material, quantidade, valor_unitario, percentual_icms,"
         " percentual_ipi, valor_icms_st, valor_total) SELECT $1::numeric, $2::numeric, s, m, q,"
         " p, icms, ipi, st, round(q * p, 2) FROM (VALUES (97, 102, 3, 0.05, 66666.6667,"
         " 99999.99, NULL), (98, 103, 9, 9999999.99999, 18, 5, 9999999.99),"
         " (99, 104, 999999.9999, 99.99999, 12, 300, 99999999.99)) v (s, m, q, p, icms, ipi, st)",
         {year, numero});
    exec("UPDATE dorva_mat.ordem_compra SET frete = 99999999.99, valor_descontos = 44.33,"
         " valor_acrescimos = 12.50, ipi = 3004500000.00 WHERE ano_ordem_compra = $1::numeric"
         " AND numero_ordem_compra = $2::numeric",
         {year, numero});
    // A second instalment, 30 days after the first, under a payment form
    // the supplier's instalments do not use yet.
    exec("INSERT INTO dorva_mat.pagamento_compra (ano_processo, numero_processo,"
         " codigo_fornecedor, codigo_forma_pagamento, data_vencimento, valor_parcela)"
         " SELECT p.ano_processo, p.numero_processo, p.codigo_fornecedor,"
         " (SELECT min(f.codigo_forma_pagamento) FROM dorva_mat.forma_pagamento f"
         " WHERE f.codigo_forma_pagamento <> p.codigo_forma_pagamento), p.data_vencimento + 30, 1"
         " FROM dorva_mat.pagamento_compra p JOIN dorva_mat.ordem_compra o"
         " ON p.ano_processo = o.ano_processo AND p.numero_processo = o.numero_processo"
         " AND p.codigo_fornecedor = o.codigo_fornecedor"
         " WHERE o.ano_ordem_compra = $1::numeric AND o.numero_ordem_compra = $2::numeric",
         {year, numero});
    exec("UPDATE dorva_mat.pagamento_compra p SET valor_parcela = 999999999.99"
         " FROM dorva_mat.ordem_compra o WHERE o.ano_ordem_compra = $1::numeric"
         " AND o.numero_ordem_compra = $2::numeric AND p.ano_processo = o.ano_processo"
         " AND p.numero_processo = o.numero_processo AND p.codigo_fornecedor = o.codigo_fornecedor",
         {year, numero});
    closing([&](Closing &f) {
        QCOMPARE(f.DBTxtOC->text(), keys[0]);
        QVERIFY(f.Q_Materiais->recordCount() >= 4);
        // The instalments' sum is wider than each of them.
        QVERIFY(f.Q_CondicaoPagamento->recordCount() >= 2);
        LAYOUT_CHECK(&f);
        for (const plat::GridTableView *view :
             {f.cxGridMateriaisDBTableView1, f.cxGridCondicaoDBTableView1}) {
            const QStringList cut = cutTexts(*view);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        }
        QCOMPARE(f.DBTxtTotalCompra->text().size(), 16); // "3.7xx.xxx.xxx,xx"
    });
}

void tst_U_CotacaoCompraDetalheFechamento::sendRefusesInstalmentsNotMatchingTheTotal() {
    const QStringList keys = ordens();
    // The last order's supplier pays one cent less than its total.
    exec("UPDATE dorva_mat.pagamento_compra SET valor_parcela = valor_parcela - 0.01"
         " WHERE (ano_processo, numero_processo, codigo_fornecedor, codigo_forma_pagamento) ="
         " (SELECT ano_processo, numero_processo, codigo_fornecedor, max(codigo_forma_pagamento)"
         " FROM dorva_mat.pagamento_compra WHERE ano_processo = 2026 AND numero_processo = 19"
         " AND codigo_fornecedor = 1002 GROUP BY 1, 2, 3)");
    closing([&](Closing &f) {
        QString warningText;
        clickAnswering(f.btnEnviarParaAprovacao,
                       {ModalAnswerer::clickButton("Yes"), noteText(warningText)});
        QCOMPARE(f.tabOC->currentIndex(), 1);
        // The amounts as the screens show them.
        QCOMPARE(warningText,
                 QStringLiteral("Atenção! Ordem de Compra (") + keys[1] +
                     QStringLiteral("), não confere os valores das parcelas com os valores "
                                    "da compra, total das parcelas (399,99), total da "
                                    "compra (400,00)."));
        QVERIFY(f.isVisible());
    });
    QCOMPARE(scalar("SELECT situacao FROM dorva_mat.processo_compra WHERE ano_processo = 2026"
                    " AND numero_processo = 19"),
             QStringLiteral("D"));
}

void tst_U_CotacaoCompraDetalheFechamento::sendReleasesTheOrders() {
    closing([&](Closing &f) {
        QString ignorado;
        clickAnswering(f.btnEnviarParaAprovacao, {ModalAnswerer::clickButton("Yes")});
        QTRY_VERIFY(!f.isVisible());
        auto *d = qobject_cast<TF_CotacaoCompraDetalhe *>(f.parent());
        QCOMPARE(d->MainTable->fieldByName("SITUACAO_COMPRA").asString(),
                 QStringLiteral("Liberado Aprovação"));
    });
    QCOMPARE(scalar("SELECT situacao FROM dorva_mat.processo_compra WHERE ano_processo = 2026"
                    " AND numero_processo = 19"),
             QStringLiteral("E"));
}

void tst_U_CotacaoCompraDetalheFechamento::sendStopsOnPendingPaymentData() {
    // Two orders of one supplier whose payment data are incomplete.
    const QStringList keys = ordens();
    exec("UPDATE dorva_mat.parametro_materiais SET ativa_validacao_pagamento_oc = 1"
         " WHERE codigo_empresa = 1");
    exec("UPDATE dorva_mat.ordem_compra SET codigo_fornecedor = 1001"
         " WHERE ano_processo = 2026 AND numero_processo = 19 AND codigo_fornecedor = 1002");
    const QString salvo = scalar("SELECT forma_lancamento FROM dorva_mat.fornecedor"
                                 " WHERE codigo_fornecedor = 1001");
    exec("UPDATE dorva_mat.fornecedor SET forma_lancamento = NULL WHERE codigo_fornecedor = 1001");
    closing([&](Closing &f) {
        QString warningText;
        QStringList abas;
        clickAnswering(
            f.btnEnviarParaAprovacao,
            {ModalAnswerer::clickButton("Yes"), noteText(warningText), [&](QWidget *dialogo) {
                 auto *tabs = dialogo->findChild<QTabBar *>(QStringLiteral("TabOCFornecedor"));
                 for (int i = 0; tabs && i < tabs->count(); ++i)
                     abas << tabs->tabText(i);
                 dialogo->close();
             }});
        QCOMPARE(abas, (QStringList{keys[0], keys[1]}));
        QCOMPARE(warningText,
                 QStringLiteral("Não foi possível Enviar as Ordens de Compra ") + keys[0] + " ," +
                     keys[1] +
                     QStringLiteral(" para aprovação porque os Fornecedores 1001 ,1001 "
                                    "estão com a Preferência de Pagamento e Dados "
                                    "Bancários incompletos! Por favor preencha essas "
                                    "informações para prosseguir!"));
        QVERIFY(f.isVisible());
    });
    exec("UPDATE dorva_mat.fornecedor SET forma_lancamento = NULLIF($1, '')"
         " WHERE codigo_fornecedor = 1001",
         {salvo});
    QCOMPARE(scalar("SELECT situacao FROM dorva_mat.processo_compra WHERE ano_processo = 2026"
                    " AND numero_processo = 19"),
             QStringLiteral("D"));
}

void tst_U_CotacaoCompraDetalheFechamento::undoDeletesTheOrdersAndWritesTheAudit() {
    const QStringList keys = ordens();
    onScreen([&](TF_CotacaoCompraDetalhe &d) {
        inClosing(d, [&](Closing &f) {
            clickAnswering(f.btnDesfazerFechamento, {ModalAnswerer::clickButton("Yes")});
            QTRY_VERIFY(!f.isVisible());
        });
        QCOMPARE(d.MainTable->fieldByName("SITUACAO_COMPRA").asString(),
                 QStringLiteral("Pendente"));
        QVERIFY(d.lbOrdemCompra->isHidden());
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Fechar Compra"));
        QVERIFY(d.b_vencedor->isEnabled());
    });
    QCOMPARE(ordens(), QStringList());
    QCOMPARE(lastLog("F_CotacaoCompraDetalhe"),
             QStringLiteral("Reaberto a cotaçao do Processo de Compra: 2026/19.\r"
                            "Excluída as ordens de compra: ") +
                 keys.join("; "));
}

void tst_U_CotacaoCompraDetalheFechamento::undoRefusedKeepsTheOrders() {
    const QStringList keys = ordens();
    const QString antes = lastLog("F_CotacaoCompraDetalhe");
    closing([&](Closing &f) {
        // Sent to its supplier meanwhile.
        exec("UPDATE dorva_mat.ordem_compra SET enviada = 1 WHERE ano_ordem_compra || '/' ||"
             " numero_ordem_compra = $1",
             {keys[1]});
        QString warningText;
        clickAnswering(f.btnDesfazerFechamento,
                       {ModalAnswerer::clickButton("Yes"), noteText(warningText)});
        QCOMPARE(warningText,
                 QStringLiteral("Não é possível desfazer o fechamento: a Ordem de Compra ") +
                     keys[1] + QStringLiteral(" já foi aprovada, enviada ou recebida!"));
        QVERIFY(f.isVisible());
        QCOMPARE(f.tabOC->count(), 2);
    });
    // Nothing undone: every order with its instalments, no audit entry.
    QCOMPARE(ordens(), keys);
    QCOMPARE(scalar("SELECT count(DISTINCT codigo_fornecedor) FROM dorva_mat.pagamento_compra"
                    " WHERE ano_processo = 2026 AND numero_processo = 19"),
             QStringLiteral("2"));
    QCOMPARE(lastLog("F_CotacaoCompraDetalhe"), antes);
}

// The demo's process 20 closed from its sheet: every order the closing
// form shows totals what its instalments pay, the quoted taxes, ST,
// discounts and surcharges included; amounts that do not agree are named
// as the screens show them; agreeing, the orders are sent.
void tst_U_CotacaoCompraDetalheFechamento::ordersAgreeWithTheirInstalments() {
    exec("UPDATE dorva_mat.processo_compra SET data_abertura = current_date"
         " WHERE ano_processo = 2026 AND numero_processo = 20");
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(20, current_date, 'N')");
    closingsheet::openOnSheet(m_list, 20, [&](TF_CotacaoCompraDetalhe &d) {
        QStringList totals, instalments, items;
        QString warning;
        clickAnswering(
            d.b_FecharCotacao,
            {ModalAnswerer::clickButton("Yes"), [&](QWidget *m) {
                 auto *f = qobject_cast<Closing *>(m);
                 QVERIFY(f);
                 for (int tab = 0; tab < f->tabOC->count(); ++tab) {
                     f->tabOC->setCurrentIndex(tab);
                     totals << f->DBTxtTotalCompra->text();
                     instalments << f->cxGridCondicaoDBTableView1->footerText(
                         f->cxGridCondicaoDBTableView1->columnByField("VALOR_PARCELA"));
                     plat::Query &i = *f->Q_Materiais;
                     items << i.fieldByName("MARCA").asString() + ' ' +
                                  i.fieldByName("PERCENTUAL_ICMS").asString() + ' ' +
                                  i.fieldByName("PERCENTUAL_IPI").asString() + ' ' +
                                  i.fieldByName("VALOR_ICMS_ST").asString();
                 }
                 // One cent short on the first order.
                 exec("UPDATE dorva_mat.pagamento_compra SET valor_parcela = valor_parcela"
                      " - 0.01 WHERE ano_processo = 2026 AND numero_processo = 20"
                      " AND codigo_fornecedor = 1001 AND codigo_forma_pagamento = 5");
                 clickAnswering(f->btnEnviarParaAprovacao,
                                {ModalAnswerer::clickButton("Yes"), noteText(warning)});
                 exec("UPDATE dorva_mat.pagamento_compra SET valor_parcela = valor_parcela"
                      " + 0.01 WHERE ano_processo = 2026 AND numero_processo = 20"
                      " AND codigo_fornecedor = 1001 AND codigo_forma_pagamento = 5");
                 // Agreeing, the send asks and closes the form; a
                 // refusal would show one box more.
                 QString extra;
                 ModalAnswerer send(ModalAnswerer::clickButton("Yes"), 1500);
                 send.then(noteText(extra));
                 f->btnEnviarParaAprovacao->click();
                 send.waitDone();
                 send.takeError();
                 QVERIFY2(extra.isEmpty(), qPrintable(extra));
                 QTRY_VERIFY(!f->isVisible());
             }});
        QCOMPARE(totals, (QStringList{"1.142,11", "1.070,38", "3.145,34"}));
        QCOMPARE(instalments, totals);
        QCOMPARE(items, (QStringList{"HP 18 15 0", "SKF 12 5 0", "COBRECOM 18 10 13.95"}));
        QVERIFY2(warning.endsWith(QStringLiteral("total das parcelas (1.142,10), total da compra "
                                                 "(1.142,11).")),
                 qPrintable(warning));
    });
    QCOMPARE(storedStatus(20), QStringLiteral("E"));
}

// Another buyer undid the closing and closed it again while this form
// showed the first orders: the send is refused, releases nothing, and the
// tabs show the orders there are now.
void tst_U_CotacaoCompraDetalheFechamento::sendRefusedWhenUndoneMeanwhile() {
    const QStringList before = ordens();
    closing([&](Closing &f) {
        otherSession("SELECT pkg_cotacao_compra.excluir_ordem_compra(2026, 19)");
        otherSession("SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 19)");
        QString text;
        clickAnswering(f.btnEnviarParaAprovacao,
                       {ModalAnswerer::clickButton("Yes"), noteText(text)});
        QCOMPARE(text, QStringLiteral("O Fechamento desta Compra já foi desfeito por outro "
                                      "usuário! Por favor, saia e entre novamente neste Processo "
                                      "de Compra para Atualizar sua tela! "));
        QStringList tabs;
        for (int i = 0; i < f.tabOC->count(); ++i)
            tabs << f.tabOC->tabText(i);
        QCOMPARE(tabs, ordens());
        QVERIFY(tabs != before);
        QVERIFY(!f.btnEnviarParaAprovacao->isEnabled());
        QVERIFY(!f.B_AlteraServico->isEnabled());
        QVERIFY(f.isVisible());
    });
    QCOMPARE(storedStatus(), QStringLiteral("D"));
}

void tst_U_CotacaoCompraDetalheFechamento::actionsRefusedWhenReleasedMeanwhile_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("send") << "send";
    QTest::newRow("instalment edit") << "edit";
    QTest::newRow("instalment saved") << "save";
}

// Another buyer sent the orders for approval while this form was open:
// sending again, opening the instalment editor and saving an instalment
// in an editor already open are refused; the instalment stays as stored.
void tst_U_CotacaoCompraDetalheFechamento::actionsRefusedWhenReleasedMeanwhile() {
    QFETCH(QString, action);
    const QString release = "SELECT pkg_cotacao_compra.liberar_ordem_compra(2026, 19)";
    const QString refusal = "As Ordens de Compra desta Compra já foram enviadas para aprovação por "
                            "outro usuário! Por favor, saia e entre novamente neste Processo de "
                            "Compra para Atualizar sua tela! ";
    closing([&](Closing &f) {
        const QStringList stored = savedInstalment(f);
        QString text;
        if (action == "save") {
            changeInstalment(f, listedDueDate(f), text, true, 55.55,
                             [&] { otherSession(release); });
        } else {
            otherSession(release);
            clickAnswering(action == "send" ? f.btnEnviarParaAprovacao : f.B_AlteraServico,
                           action == "send"
                               ? QList<ModalAnswerer::Action>{ModalAnswerer::clickButton("Yes"),
                                                              noteText(text)}
                               : QList<ModalAnswerer::Action>{noteText(text)});
        }
        QCOMPARE(text, refusal);
        QCOMPARE(savedInstalment(f), stored);
        QVERIFY(!f.btnEnviarParaAprovacao->isEnabled());
        QVERIFY(!f.B_AlteraServico->isEnabled());
        QVERIFY(f.btnDesfazerFechamento->isEnabled());
    });
    QCOMPARE(storedStatus(), QStringLiteral("E"));
}

void tst_U_CotacaoCompraDetalheFechamento::noInstalmentsToChange() {
    exec("DELETE FROM dorva_mat.pagamento_compra WHERE ano_processo = 2026"
         " AND numero_processo = 19 AND codigo_fornecedor = 1001");
    closing([&](Closing &f) {
        QCOMPARE(f.Q_CondicaoPagamento->recordCount(), 0);
        QString warningText;
        clickAnswering(f.B_AlteraServico, {noteText(warningText)});
        QCOMPARE(warningText,
                 QStringLiteral("Atenção! Não existem Parcelas cadastradas para a Condição "
                                "de Pagamento informada. Por favor, verifique!"));
    });
}

void tst_U_CotacaoCompraDetalheFechamento::toleranceRule_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("tolerancia");
    QTest::addColumn<int>("desvio");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("days, at the limit") << "D" << 3 << 3 << true;
    QTest::newRow("days, one past") << "D" << 3 << 4 << false;
    QTest::newRow("days, none allowed, the expected date") << "D" << 0 << 0 << true;
    QTest::newRow("percent of the average days, at the limit") << "P" << 10 << 0 << true;
    QTest::newRow("percent of the average days, one past") << "P" << 10 << 0 << false;
}

QDate tst_U_CotacaoCompraDetalheFechamento::expectedDueDate(Closing &f) {
    plat::Query &p = *f.Q_CondicaoPagamento;
    p.first();
    return QDate::fromString(
        scalar("SELECT to_char(pkg_financeiro.vencimento_prorrogado(1,"
               " oc.previsao_entrega + make_interval(days => $2::int)), 'YYYY-MM-DD')"
               " FROM dorva_mat.ordem_compra oc"
               " WHERE ano_ordem_compra || '/' || numero_ordem_compra = $1",
               {f.tabOC->tabText(0), p.fieldByName("DIAS").asString()}),
        Qt::ISODate);
}

void tst_U_CotacaoCompraDetalheFechamento::changeInstalment(
    Closing &f, const QDate &dueDate, QString &warningText, bool recusa,
    const QVariant &valorParcela, const std::function<void()> &meanwhile) {
    plat::Query &p = *f.Q_CondicaoPagamento;
    QVERIFY(!p.isEmpty());
    p.first();
    bool open = false;
    clickAnswering(
        f.B_AlteraServico, {[&](QWidget *editor) {
            open = true;
            // Whatever the checks below find, the editor closes, what a
            // failed save left unwritten discarded.
            struct Close {
                QWidget *e;
                plat::Query &p;
                ~Close() {
                    if (!e->isVisible())
                        return;
                    if (p.isEditing())
                        p.cancel();
                    ModalAnswerer discard(ModalAnswerer::clickButton("No"), 500);
                    e->close();
                    discard.waitDone();
                    discard.takeError();
                }
            } close{editor, p};
            auto *e = qobject_cast<TF_CotacaoCompraDetalheFechamentoCondicao *>(editor);
            QVERIFY2(e, qPrintable(editor->objectName()));
            QCOMPARE(f.vDataOld.date(), p.fieldByName("DATA_VENCIMENTO").asDateTime().date());
            // The time of day the date edit gives makes no other day.
            p.fieldByName("DATA_VENCIMENTO").setValue(QDateTime(dueDate, QTime(10, 30)));
            if (valorParcela.isValid())
                p.fieldByName("VALOR_PARCELA").setValue(valorParcela);
            if (meanwhile)
                meanwhile();
            ModalAnswerer box(noteText(warningText), recusa ? ModalAnswerer::DefaultTimeout : 500);
            e->B_Grava->click();
            if (recusa)
                QVERIFY(box.waitDone());
            else
                box.takeError();
        }});
    QVERIFY(open);
}

QStringList tst_U_CotacaoCompraDetalheFechamento::savedInstalment(Closing &f) {
    plat::Query &p = *f.Q_CondicaoPagamento;
    return testdb::rows(admin(),
                        "SELECT to_char(data_vencimento, 'YYYY-MM-DD'), valor_parcela::text"
                        " FROM dorva_mat.pagamento_compra WHERE ano_processo = 2026"
                        " AND numero_processo = 19 AND codigo_fornecedor = $1::numeric"
                        " AND codigo_forma_pagamento = $2::numeric",
                        {p.fieldByName("CODIGO_FORNECEDOR").asString(),
                         p.fieldByName("CODIGO_FORMA_PAGAMENTO").asString()})
        .value(0);
}

void tst_U_CotacaoCompraDetalheFechamento::toleranceRule() {
    QFETCH(QString, type);
    QFETCH(int, tolerancia);
    QFETCH(int, desvio);
    QFETCH(bool, aceita);
    // The first order's supplier pays in one instalment 30 days after the
    // expected delivery; the holidays make no difference here.
    exec("UPDATE dorva_mat.parametro_materiais SET tipo_tolerancia_prazo_pagto = $1,"
         " valor_tolerancia_prazo_pagto = $2::numeric WHERE codigo_empresa = 1",
         {type, QString::number(tolerancia)});
    closing([&](Closing &f) {
        const QDate previsto = expectedDueDate(f);
        QVERIFY(previsto.isValid());
        const double media = f.Q_CondicaoPagamento->fieldByName("MEDIA").asFloat();
        int d = desvio;
        if (type == "P")
            d = int(std::floor(tolerancia * media / 100)) + (aceita ? 0 : 1);
        const QDate nova = previsto.addDays(d);
        QString warningText;
        changeInstalment(f, nova, warningText, !aceita);
        const QString gravado = savedInstalment(f).value(0);
        if (aceita) {
            QVERIFY2(warningText.isEmpty(), qPrintable(warningText));
            // Stored as the finance rule makes it: a weekend moves on.
            const QString expected =
                scalar("SELECT to_char(pkg_financeiro.vencimento_prorrogado(1, $1::timestamp),"
                       " 'YYYY-MM-DD')",
                       {nova.toString(Qt::ISODate)});
            QCOMPARE(gravado, expected);
        } else {
            QCOMPARE(warningText,
                     QStringLiteral("Atenção! O prazo médio dos vencimentos ultrapassou o "
                                    "limite de dias de tolerância parametrizado (") +
                         QString::number(tolerancia) +
                         (type == "D" ? QStringLiteral(" dias) nos parâmetros de Compra.")
                                      : QStringLiteral(" %) nos parâmetros de Compra.")));
            QVERIFY(gravado != nova.toString(Qt::ISODate) || desvio == 0);
        }
    });
}

// The same day entered again (another time of day) is no change of day:
// no tolerance is tested, even with none allowed, and the date stays as it
// was while the new value is written.
void tst_U_CotacaoCompraDetalheFechamento::sameDayPostsWithoutTheRule() {
    // The stored date is a Sunday the rule would move; it must stay.
    exec("UPDATE dorva_mat.pagamento_compra p SET data_vencimento = date_trunc('week',"
         " p.data_vencimento) + interval '6 days' WHERE ano_processo = 2026"
         " AND numero_processo = 19");
    closing([&](Closing &f) {
        const QStringList antes = savedInstalment(f);
        const QDate dia = QDate::fromString(antes.value(0), Qt::ISODate);
        QCOMPARE(dia.dayOfWeek(), 7);
        QString warningText;
        changeInstalment(f, dia, warningText, false, 123.45);
        QVERIFY2(warningText.isEmpty(), qPrintable(warningText));
        QCOMPARE(savedInstalment(f), (QStringList{antes.value(0), QStringLiteral("123.45")}));
    });
}

// A Saturday within the tolerance is accepted and stored as the Monday
// after it (no holiday in between).
void tst_U_CotacaoCompraDetalheFechamento::acceptedSaturdayMovesToMonday() {
    exec("UPDATE dorva_mat.parametro_materiais SET tipo_tolerancia_prazo_pagto = 'D',"
         " valor_tolerancia_prazo_pagto = 10 WHERE codigo_empresa = 1");
    closing([&](Closing &f) {
        const QDate previsto = expectedDueDate(f);
        QDate sabado = previsto.addDays(6 - previsto.dayOfWeek());
        if (sabado == listedDueDate(f) || sabado <= previsto)
            sabado = sabado.addDays(7);
        QVERIFY(previsto.daysTo(sabado) <= 10);
        QString warningText;
        changeInstalment(f, sabado, warningText, false);
        QVERIFY2(warningText.isEmpty(), qPrintable(warningText));
        QCOMPARE(savedInstalment(f).value(0), sabado.addDays(2).toString(Qt::ISODate));
    });
}

// Without an expected delivery there is no expected due date to measure
// against: the change is refused with a message and nothing is written.
void tst_U_CotacaoCompraDetalheFechamento::noExpectedDeliveryIsRefused() {
    exec("UPDATE dorva_mat.parametro_materiais SET tipo_tolerancia_prazo_pagto = 'D',"
         " valor_tolerancia_prazo_pagto = 30 WHERE codigo_empresa = 1");
    closing([&](Closing &f) {
        exec("UPDATE dorva_mat.ordem_compra SET previsao_entrega = NULL"
             " WHERE ano_ordem_compra || '/' || numero_ordem_compra = $1",
             {f.tabOC->tabText(0)});
        const QStringList antes = savedInstalment(f);
        QString warningText;
        changeInstalment(f, listedDueDate(f).addDays(1), warningText, true);
        QCOMPARE(warningText,
                 QStringLiteral("Atenção! A Ordem de Compra não tem Previsão de Entrega; "
                                "o vencimento não pode ser conferido."));
        QCOMPARE(savedInstalment(f), antes);
    });
}

// An instalment is its process, supplier and payment form: the edit of
// one writes that row, not the other supplier's of the same form.
void tst_U_CotacaoCompraDetalheFechamento::instalmentEditWritesOnlyItsRow() {
    const QString outros = "SELECT string_agg(codigo_fornecedor || ':' || codigo_forma_pagamento"
                           " || ':' || valor_parcela || ':' || data_vencimento, ' ' ORDER BY 1)"
                           " FROM dorva_mat.pagamento_compra WHERE ano_processo = 2026"
                           " AND numero_processo = 19 AND codigo_fornecedor <> 1001";
    const QString antes = scalar(outros);
    QVERIFY(!antes.isEmpty());
    closing([&](Closing &f) {
        QVERIFY(f.DBTxtFornecedor->text().startsWith(QStringLiteral("1001 - ")));
        QString warningText;
        changeInstalment(f, listedDueDate(f), warningText, false, 77.70);
        QVERIFY2(warningText.isEmpty(), qPrintable(warningText));
        QCOMPARE(savedInstalment(f).value(1), QStringLiteral("77.70"));
    });
    QCOMPARE(scalar(outros), antes);
}

// The instalment removed by another session after it was listed: the
// write changes no row, so it fails and says why instead of passing.
void tst_U_CotacaoCompraDetalheFechamento::instalmentGoneMeanwhileFails() {
    closing([&](Closing &f) {
        exec("DELETE FROM dorva_mat.pagamento_compra WHERE ano_processo = 2026"
             " AND numero_processo = 19 AND codigo_fornecedor = 1001");
        QString error;
        changeInstalment(f, listedDueDate(f), error, true, 10);
        QVERIFY2(error.contains(QStringLiteral("changed or deleted by another user")),
                 qPrintable(error));
    });
    QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.pagamento_compra WHERE ano_processo = 2026"
                    " AND numero_processo = 19 AND codigo_fornecedor = 1001"),
             QStringLiteral("0"));
}

void tst_U_CotacaoCompraDetalheFechamento::actionsFollowTheStatus_data() {
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("desfaz");
    QTest::newRow("pending") << "Pendente" << true << true;
    QTest::newRow("released for approval") << "Liberado Aprovação" << false << true;
    QTest::newRow("approved") << "Aprovado" << false << false;
    QTest::newRow("awaiting delivery") << "Aguardando Recebimento" << false << false;
}

// Instalments and the send only while pending; the undo only while the
// orders can still be undone.
void tst_U_CotacaoCompraDetalheFechamento::actionsFollowTheStatus() {
    QFETCH(QString, situacao);
    QFETCH(bool, pending);
    QFETCH(bool, desfaz);
    onScreen([&](TF_CotacaoCompraDetalhe &d) {
        if (!d.MainTable->isEditing())
            d.MainTable->edit();
        d.MainTable->fieldByName("SITUACAO_COMPRA").setValue(situacao);
        inClosing(d, [&](Closing &f) {
            QCOMPARE(f.btnEnviarParaAprovacao->isEnabled(), pending);
            QCOMPARE(f.B_AlteraServico->isEnabled(), pending);
            QCOMPARE(f.btnDesfazerFechamento->isEnabled(), desfaz);
        });
        d.MainTable->cancel();
    });
}

QTEST_MAIN(tst_U_CotacaoCompraDetalheFechamento)
#include "tst_U_CotacaoCompraDetalheFechamento.moc"
