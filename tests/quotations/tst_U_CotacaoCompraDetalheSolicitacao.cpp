// The requisition picker over a quotation sheet, on a loaded library and
// the real test database, as the buyer opens it with "+ Sol.": its
// company and type filters, the families and groups, adding selected
// requisitions (the sheet rebuilt once, back on its material), a
// requisition another buyer took meanwhile, an approval refusal that hides
// the overlay, the contract suppliers that join as columns priced by the
// sheet's formula, the free filter that rebuilds the family list, and the
// layout. Every box is answered here.

#include "ClosingSheetFixture.h"
#include "LayoutCheck.h"
#include "ModalAnswerer.h"
#include "QuotationParticipants.h"
#include "SheetDialogsFixture.h"
#include "SupplierColumn.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheSolicitacao.h"
#include "U_Loading.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "grids/DBGrid.h"
#include "windows/Button.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QtTest>

namespace {

using closingsheet::noteText;
using sheetdialogs::addRequisitions;
using sheetdialogs::onFamily;
using sheetdialogs::selectRequisitions;
using Picker = sheetdialogs::Picker;
using Body = std::function<void(TF_CotacaoCompraDetalhe &, Picker &)>;

// The requisitions listed, as "year/number" in list order.
QStringList listed(Picker &p) {
    QStringList keys;
    plat::Query &q = *p.Q_Solicitacao_Pendente;
    for (q.first(); !q.eof(); q.next())
        keys << q.fieldByName(QStringLiteral("SOLICITACAO")).asString();
    return keys;
}

} // namespace

class tst_U_CotacaoCompraDetalheSolicitacao : public closingsheet::SheetSuite {
    Q_OBJECT

    // Process number with participants whose quotes are open, quoting the
    // first materials (101 on).
    void openProcess(int number, int participants, int materials) {
        closingsheet::createPricedProcess(admin(), number, participants, materials);
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
             " WHERE id_cotacao_compra = $1::numeric",
             {QString::number(number)});
    }
    // An approved pending requisition of company 1 (type 1 stock, 2 direct
    // application with cost object 20).
    void pending(int number, int material, int type = 1) {
        exec("INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
             " tipo, forma, codigo_empresa, data, codigo_material, quantidade,"
             " codigo_unidade_medida, aprovado, codigo_funcionario,"
             " codigo_objeto_custo_orcamento, prioridade)"
             " SELECT 2026, $1::numeric, $3::numeric, 1, 1, current_date, m.codigo_material,"
             " 12.5, m.codigo_unidade_medida, 'S', 1, CASE WHEN $3::numeric = 2 THEN 20 END,"
             " 0 FROM dorva_mat.material m WHERE m.codigo_material = $2::numeric",
             {QString::number(number), QString::number(material), QString::number(type)});
    }
    QString processOf(int number) {
        return scalar("SELECT coalesce(numero_processo::text, 'free')"
                      " FROM dorva_mat.solicitacao_compra"
                      " WHERE ano_solicitacao = 2026 AND numero_solicitacao = $1::numeric",
                      {QString::number(number)});
    }
    // Opens the sheet of the process, then the picker with "+ Sol.", runs
    // the body on both and leaves with "&Sair".
    void inPicker(int number, const Body &body) {
        closingsheet::openOnSheet(m_list, number, [&](TF_CotacaoCompraDetalhe &d) {
            QVERIFY(d.b_AdicionaSolicitacao->isEnabled());
            bool ran = false;
            ModalAnswerer answer([&](QWidget *modal) {
                auto *p = qobject_cast<Picker *>(modal);
                QVERIFY2(p, qPrintable(modal->objectName()));
                ran = true;
                body(d, *p);
                p->B_Cancela->click();
            });
            d.b_AdicionaSolicitacao->click();
            QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
            QVERIFY(ran);
            QVERIFY(!d.loading()); // released with the dialog
        });
    }

public:
    tst_U_CotacaoCompraDetalheSolicitacao()
        : SheetSuite({.ownProcessesOnly = true, .traced = true}) {}

private slots:
    void initTestCase() {
        SheetSuite::initTestCase();
        // The approval rules only where a test turns them on.
        exec("UPDATE dorva_mat.parametro_materiais SET ativar_alcadas_compras = 0");
    }

    void openingAndTypes() {
        openProcess(701, 1, 1);
        pending(7011, 109);
        pending(7012, 105, 2);
        inPicker(701, [&](TF_CotacaoCompraDetalhe &, Picker &p) {
            QCOMPARE(p.windowTitle(), QStringLiteral("Adiciona Solicitação na Cotação de Compra"));
            QCOMPARE(p.DBLookupComboBox1->keyValue().toInt(), 1);
            QVERIFY(p.DBLookupComboBox1->findText(QStringLiteral("(0) <Todas>")) >= 0);
            QVERIFY(p.cbEstoque->isChecked() && p.cbAplicacaoDireta->isChecked());
            QCOMPARE(p.cbEstoque->focusPolicy() & Qt::TabFocus, 0);
            onFamily(p, 2, 3);
            QVERIFY(listed(p).contains(QStringLiteral("2026/7011")));
            QVERIFY(listed(p).contains(QStringLiteral("2026/7012")));
            p.cbEstoque->click();
            onFamily(p, 2, 3);
            QCOMPARE(listed(p), QStringList{QStringLiteral("2026/7012")});
            p.cbAplicacaoDireta->click();
            QVERIFY(p.Q_Familia_Grupo->isEmpty());
            QVERIFY(p.Q_Solicitacao_Pendente->isEmpty());
            QCOMPARE(addRequisitions(p, 1),
                     QStringList{QStringLiteral("Selecione pelo menos uma Solicitação")});
        });
        QCOMPARE(processOf(7011), QStringLiteral("free"));
    }

    // Two requisitions at once: both linked, their quote rows made for each
    // participant, the sheet rebuilt once and back on its material, the
    // overlay hidden and both lists without them.
    void addsTwoAndRebuildsOnce() {
        openProcess(702, 2, 3);
        pending(7021, 104);
        pending(7022, 101); // a second requisition of a quoted material
        inPicker(702, [&](TF_CotacaoCompraDetalhe &d, Picker &p) {
            QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 102));
            onFamily(p, 1, 1);
            selectRequisitions(p, {7021, 7022});
            plat::Trace::clear();
            QCOMPARE(addRequisitions(p, 0), QStringList());
            int rebuilds = 0;
            for (const QString &s : plat::Trace::statements())
                rebuilds += s.contains(QStringLiteral("ITENS_BRC_RASTREADO"), Qt::CaseInsensitive);
            QCOMPARE(rebuilds, 1);
            QCOMPARE(d.Q_Material->recordCount(), 4);
            QCOMPARE(d.Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asInteger(), 102);
            QVERIFY(d.loading() && !d.loading()->isVisible());
            QVERIFY(!listed(p).contains(QStringLiteral("2026/7021")));
            QVERIFY(!listed(p).contains(QStringLiteral("2026/7022")));
        });
        QCOMPARE(processOf(7021), QStringLiteral("702"));
        QCOMPARE(processOf(7022), QStringLiteral("702"));
        QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.cotacao_compra_material cm"
                        " JOIN dorva_mat.cotacao_compra_fornecedor cf"
                        " ON cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor"
                        " WHERE cf.id_cotacao_compra = 702 AND cm.codigo_material = 104"),
                 QStringLiteral("2"));
    }

    // Another buyer links one of the selected requisitions first: that one
    // is refused by name, the other is added.
    void takenMeanwhile() {
        openProcess(703, 1, 1);
        openProcess(704, 1, 1);
        pending(7031, 109);
        pending(7032, 109);
        inPicker(703, [&](TF_CotacaoCompraDetalhe &d, Picker &p) {
            onFamily(p, 2, 3);
            selectRequisitions(p, {7031, 7032});
            exec("UPDATE dorva_mat.solicitacao_compra SET ano_processo = 2026,"
                 " numero_processo = 704 WHERE ano_solicitacao = 2026 AND numero_solicitacao = "
                 "7031");
            QCOMPARE(addRequisitions(p, 1),
                     QStringList{QStringLiteral(
                         "A solicitação 2026/7031 já foi incluída em outro processo de compras por "
                         "outro usuário e não foi adicionada.")});
            QVERIFY(d.loading() && !d.loading()->isVisible());
            QVERIFY(!listed(p).contains(QStringLiteral("2026/7031")));
            QVERIFY(!listed(p).contains(QStringLiteral("2026/7032")));
            QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 109));
        });
        QCOMPARE(processOf(7031), QStringLiteral("704"));
        QCOMPARE(processOf(7032), QStringLiteral("703"));
    }

    // With approval levels on, a requisition without a rule stops the batch
    // with its warning and the overlay hidden; the rows before it stay in.
    void approvalRefusalHidesOverlay() {
        exec("UPDATE dorva_mat.parametro_materiais SET ativar_alcadas_compras = 1"
             " WHERE codigo_empresa = 1");
        openProcess(705, 1, 0);
        pending(7051, 104); // family 1 group 1: rule of one approver
        pending(7052, 108); // family 1 group 2: no rule in company 1
        inPicker(705, [&](TF_CotacaoCompraDetalhe &d, Picker &p) {
            onFamily(p, 1, 1);
            selectRequisitions(p, {7051});
            QCOMPARE(addRequisitions(p, 0), QStringList());
            onFamily(p, 1, 2);
            selectRequisitions(p, {7052});
            const QStringList texts = addRequisitions(p, 1);
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts.first().startsWith(QStringLiteral(
                         "Essa solicitação não pode ser incluída no processo de compras porque "
                         "não possui Regras de Alçada de compras tipo \"Estoque\" para a "
                         "Família: 1 - ")),
                     qPrintable(texts.first()));
            QVERIFY(d.loading() && !d.loading()->isVisible());
            QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 104));
        });
        exec("UPDATE dorva_mat.parametro_materiais SET ativar_alcadas_compras = 0"
             " WHERE codigo_empresa = 1");
        QCOMPARE(processOf(7051), QStringLiteral("705"));
        QCOMPARE(processOf(7052), QStringLiteral("free"));
    }

    // Another buyer obtained the winners, or closed every quote, while the
    // sheet still offered "+ Sol.": the requisition is refused in the
    // sheet's wording and stays pending, the won quotes keep the requested
    // quantity they were closed with.
    void refusedAfterAnotherBuyer_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        const QString closeAll = QStringLiteral("UPDATE dorva_mat.cotacao_compra_fornecedor"
                                                " SET encerrada = 1 WHERE id_cotacao_compra = %1");
        QTest::newRow("winners obtained")
            << 708
            << closeAll.arg(708) +
                   "; SELECT pkg_cotacao_compra.apurar_vencedor(708, current_date, 'N')"
            << TF_CotacaoCompraDetalhe::winnerObtainedMessage();
        QTest::newRow("every quote closed")
            << 709 << closeAll.arg(709) << participants::closedByAnotherUser();
    }
    void refusedAfterAnotherBuyer() {
        QFETCH(int, number);
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        openProcess(number, 2, 1); // 10 sheets of paper (101) quoted by two
        const int requisition = number * 10 + 1;
        pending(requisition, 101); // 12.5 more
        inPicker(number, [&](TF_CotacaoCompraDetalhe &d, Picker &p) {
            onFamily(p, 1, 1);
            selectRequisitions(p, {requisition});
            for (const QString &statement : meanwhile.split(u';'))
                exec(statement);
            QCOMPARE(addRequisitions(p, 1), QStringList{refusal});
            QVERIFY(d.loading() && !d.loading()->isVisible());
            QVERIFY(listed(p).contains(QStringLiteral("2026/%1").arg(requisition)));
        });
        QCOMPARE(processOf(requisition), QStringLiteral("free"));
        QCOMPARE(scalar("SELECT string_agg(trim_scale(cm.quantidade)::text, ' ')"
                        " FROM dorva_mat.cotacao_compra_material cm"
                        " JOIN dorva_mat.cotacao_compra_fornecedor cf"
                        " ON cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor"
                        " WHERE cf.id_cotacao_compra = $1::numeric",
                        {QString::number(number)}),
                 QStringLiteral("10 10"));
    }

    // Two buyers add to one empty process at once with approval levels on,
    // one a direct-application requisition, the other a stock one: the
    // second waits for the first, then sees its requisition and refuses
    // the mix; both cannot pass.
    void typeMixOfTwoBuyers() {
        exec("UPDATE dorva_mat.parametro_materiais SET ativar_alcadas_compras = 1"
             " WHERE codigo_empresa = 1");
        openProcess(710, 1, 0);
        pending(7101, 104);    // stock, family 1 group 1: a rule
        pending(7102, 105, 2); // direct application, cost object 20: a rule
        closingsheet::SecondBuyer other(m_lib->database());
        inPicker(710, [&](TF_CotacaoCompraDetalhe &, Picker &p) {
            onFamily(p, 1, 1);
            selectRequisitions(p, {7101});
            // The other buyer's picker, halfway through its requisition.
            other.exec("BEGIN");
            other.exec("SELECT pkg_cotacao_compra.trava_cotacao(710)");
            other.exec("UPDATE dorva_mat.solicitacao_compra SET ano_processo = 2026,"
                       " numero_processo = 710 WHERE ano_solicitacao = 2026"
                       " AND numero_solicitacao = 7102");
            other.commitOnceWaitedOn();
            QCOMPARE(addRequisitions(p, 1),
                     QStringList{QStringLiteral(
                         "Não é permitido misturar solicitações de compras de \"Aplicação "
                         "Direta\" e \"Estoque\"  no memso processo de compras")});
            QVERIFY(other.wasWaitedOn());
        });
        exec("UPDATE dorva_mat.parametro_materiais SET ativar_alcadas_compras = 0"
             " WHERE codigo_empresa = 1");
        QCOMPARE(processOf(7101), QStringLiteral("free"));
        QCOMPARE(processOf(7102), QStringLiteral("710"));
    }

    // A requisition of a material under supplier contracts: each contract
    // supplier of the process's company joins once as the next column
    // (however many valid contracts it holds), priced by the sheet's own
    // item total with its tax, in cents (12.5 discs at 12.37 with 5 % IPI:
    // 154.625 + 7.73125 = 162.36, not the 154.625 of quantity by price; at
    // 11.15 without tax 139.375, stored 139.38); a supplier whose contract
    // is of another company, or expired, does not join. The sheet behind
    // shows the columns at once, and the priced row of another participant
    // (ICMS, IPI, ST and a discount) as it was.
    void contractSuppliersBecomeColumns() {
        openProcess(707, 2, 1); // suppliers 1001 and 1002 quoting the paper (101)
        // 10 × 10.37 + 17 % of it + 3.10 ST − 2.50 discount = 121.929.
        exec("UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 10.37,"
             " percentual_icms = 12, valor_imposto = 5, valor_icms_st = 3.10,"
             " valor_desconto = 2.50, valor_total = 121.93"
             " WHERE id_cotacao_compra_fornecedor = 70701 AND codigo_material = 101");
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = 121.93"
             " WHERE id_cotacao_compra_fornecedor = 70701");
        pending(7071, 109); // 12.5 cutting discs
        exec("INSERT INTO dorva_mat.contrato_fornecedor (id_contrato_fornecedor,"
             " codigo_fornecedor, codigo_empresa, data_validade, tipo_frete, prazo_entrega)"
             " VALUES (7071, 1006, 1, current_date + 20, 'F', 6),"
             " (7072, 1006, 1, current_date + 60, 'F', 9),"
             " (7073, 1007, 2, current_date + 30, 'C', 3),"
             " (7074, 1008, 1, current_date - 1, 'C', 3),"
             " (7075, 1010, 1, current_date + 45, 'R', 2)");
        exec("INSERT INTO dorva_mat.contrato_fornecedor_item (id_contrato_fornecedor_item,"
             " id_contrato_fornecedor, codigo_material, valor_unitario, valor_imposto) VALUES"
             " (7071, 7071, 109, 12.37, 5), (7072, 7072, 109, 11.90, 5),"
             " (7073, 7073, 109, 9.99, 0), (7074, 7074, 109, 8.50, 0),"
             " (7075, 7075, 109, 11.15, 0)");
        const auto sheetValue = [](TF_CotacaoCompraDetalhe &d, const char *stem, int n) {
            return d.Q_Material
                ->fieldByName(QStringLiteral("%1_%2").arg(QLatin1String(stem)).arg(n))
                .asFloat();
        };
        inPicker(707, [&](TF_CotacaoCompraDetalhe &d, Picker &p) {
            QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 101));
            onFamily(p, 2, 3);
            selectRequisitions(p, {7071});
            QCOMPARE(addRequisitions(p, 1),
                     QStringList{QStringLiteral("Existe fornecedor com contrato para "
                                                "esse material. Será incluso "
                                                "automaticamente.")});
            QCOMPARE(d.participantTotal(), 4);
            for (int n : {3, 4}) {
                QVERIFY(d.supplierColumn(n) && d.supplierColumn(n)->pnlFornecedor->isVisibleTo(&d));
                QCOMPARE(TF_CotacaoCompraDetalhe::currentValue(d.supplierColumn(n)->Q_Fornecedor,
                                                               QStringLiteral("CODIGO_FORNECEDOR"))
                             .toInt(),
                         n == 3 ? 1006 : 1010);
            }
            QVERIFY(!d.supplierColumn(5) || !d.supplierColumn(5)->pnlFornecedor->isVisibleTo(&d));
            QCOMPARE(d.Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asInteger(), 101);
            QCOMPARE(sheetValue(d, "VALOR_TOTAL", 1), 121.93);
            QCOMPARE(sheetValue(d, "VALOR_TOTAL", 3), 0.0);
            QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 109));
            QCOMPARE(sheetValue(d, "VALOR_UNITARIO", 3), 12.37);
            QCOMPARE(sheetValue(d, "VALOR_TOTAL", 3), 162.36);
            QCOMPARE(sheetValue(d, "VALOR_UNITARIO", 4), 11.15);
            QCOMPARE(sheetValue(d, "VALOR_TOTAL", 4), 139.38);
            QCOMPARE(d.Q_Material->fieldByName(QStringLiteral("MENOR_VALOR")).asFloat(), 139.38);
        });
        QCOMPARE(processOf(7071), QStringLiteral("707"));
        QCOMPARE(
            testdb::rows(admin(),
                         "SELECT cf.ordem, cf.codigo_fornecedor, cf.tipo_frete,"
                         " cf.prazo_entrega, trim_scale(cf.valor_total),"
                         " trim_scale(cm.valor_unitario), trim_scale(cm.valor_total),"
                         " cm.id_contrato_fornecedor_item"
                         " FROM dorva_mat.cotacao_compra_fornecedor cf"
                         " LEFT JOIN dorva_mat.cotacao_compra_material cm"
                         " ON cm.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor"
                         " AND cm.codigo_material = 109"
                         " WHERE cf.id_cotacao_compra = 707 ORDER BY cf.ordem"),
            (QList<QStringList>{{"1", "1001", "C", "5", "121.93", "0", "0", ""},
                                {"2", "1002", "C", "5", "210", "0", "0", ""},
                                // With its latest proposal's freight of 26.
                                {"3", "1006", "F", "6", "188.36", "12.37", "162.36", "7071"},
                                {"4", "1010", "R", "2", "139.38", "11.15", "139.38", "7075"}}));
    }

    // Portuguese only: the dialog has no translator.
    void layout() {
        openProcess(706, 1, 1);
        pending(7061, 109);
        inPicker(706, [&](TF_CotacaoCompraDetalhe &, Picker &p) {
            onFamily(p, 2, 3);
            layoutcheck::showAndSettle(&p);
            LAYOUT_CHECK(&p);
        });
    }
};

QTEST_MAIN(tst_U_CotacaoCompraDetalheSolicitacao)
#include "tst_U_CotacaoCompraDetalheSolicitacao.moc"
