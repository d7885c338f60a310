// The material history of the quotation sheet, opened from the material
// grid's button as the buyer does: the ten latest entries of the material
// newest first (the cut made after the order), its stock counted once per
// warehouse however many addresses hold it, and the adjusted quantities
// with their justification, edited through the justification dialog.

#include "ClosingSheetFixture.h"
#include "LayoutCheck.h"
#include "U_CotacaoCompraDetalheJustificativa.h"
#include "U_CotacaoCompraUltimasCompras.h"
#include "WindowVisit.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBText.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QLabel>
#include <QTabWidget>

namespace {

using Body = std::function<void(TF_CotacaoCompraUltimasCompras &)>;

using closingsheet::columnTexts;

} // namespace

class tst_U_CotacaoCompraUltimasCompras : public closingsheet::SheetSuite {
    Q_OBJECT

    // Opens the process's sheet (741 unless given) on the material and
    // presses its button; body runs while the history is shown (body
    // closes it).
    void onHistory(int material, const Body &body, int process = 741) {
        closingsheet::openOnSheet(m_list, process, [&](TF_CotacaoCompraDetalhe &d) {
            QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), material));
            ModalAnswerer answer([&](QWidget *modal) {
                auto *form = qobject_cast<TF_CotacaoCompraUltimasCompras *>(modal);
                QVERIFY2(form, qPrintable(modal->objectName()));
                layoutcheck::showAndSettle(form);
                body(*form);
            });
            d.cxGridDBTableView5Column4PropertiesButtonClick();
            QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
        });
    }

private slots:
    void initTestCase();

    void tenLatestEntriesNewestFirst();
    void stockOncePerWarehouse();
    void adjustedQuantitiesListed();
    void justificationEdited();
    void nothingToEditDoesNothing();
    void requestedInTheUnitShown_data();
    void requestedInTheUnitShown();
};

void tst_U_CotacaoCompraUltimasCompras::initTestCase() {
    SheetSuite::initTestCase();
    createProcess(741, 3, 2);
    // Material 102 came in twelve times over two years, the note numbers of
    // one year again in the other, the oldest entered last: the ten newest
    // are not the first ten the server reads. One item came with quantity
    // 0, its value per unit then its total.
    exec("DELETE FROM dorva_mat.item_entrada WHERE codigo_material = 102");
    exec("INSERT INTO dorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa,"
         " codigo_fornecedor, nota_entrada, data_emissao, data_entrada)"
         " SELECT 7400 + k, 1 + k % 2, 1001 + k % 3, 900 + k % 6,"
         " DATE '2026-11-30' - 61 * k, DATE '2026-11-30' - 61 * k + 1"
         " FROM generate_series(12, 1, -1) k");
    exec("INSERT INTO dorva_mat.item_entrada (sequencial_nota_entrada, sequencial_item_entrada,"
         " codigo_material, codigo_unidade_medida, quantidade, quantidade_conversao,"
         " valor_unitario, valor_total)"
         " SELECT 7400 + k, 1, 102, 'UN', 3, CASE WHEN k = 2 THEN 0 ELSE 3 END, 411.52,"
         " 1234.56 + k FROM generate_series(12, 1, -1) k");
    // Material 101 at two addresses of the central warehouse and in the
    // branch's: 40 in, 12,5 out at the central one, 7,25 at the branch.
    exec("DELETE FROM dorva_mat.saldo_estoque WHERE codigo_material = 101");
    exec("DELETE FROM dorva_mat.estoque WHERE codigo_material = 101");
    exec(
        "INSERT INTO dorva_mat.estoque (codigo_material, codigo_almoxarifado,"
        " id_endereco_almoxarifado, codigo_unidade_medida, ativo)"
        " SELECT 101, 1, e.id_endereco_almoxarifado, 'PC', 1 FROM dorva_mat.endereco_almoxarifado e"
        " WHERE e.codigo_almoxarifado = 1 ORDER BY 3 LIMIT 2");
    exec("INSERT INTO dorva_mat.estoque (codigo_material, codigo_almoxarifado,"
         " codigo_unidade_medida, ativo) VALUES (101, 3, 'PC', 1)");
    exec("INSERT INTO dorva_mat.saldo_estoque (codigo_material, codigo_almoxarifado, data_saldo,"
         " quantidade_entrada, quantidade_saida) VALUES"
         " (101, 1, current_date - 30, 40, 0), (101, 1, current_date - 3, 0, 12.5),"
         " (101, 3, current_date - 9, 7.25, 0)");
    // In 741 participant 1 buys 8 of its 10 of material 101, with a reason;
    // participant 3 keeps its quantity but has a justification stored.
    exec("UPDATE dorva_mat.cotacao_compra_material SET quantidade = 8,"
         " justificativa_quantidade = 'Entrega parcial: oito pacotes agora, dois depois.'"
         " WHERE id_cotacao_compra_fornecedor = 74101 AND codigo_material = 101");
    exec("UPDATE dorva_mat.cotacao_compra_material SET"
         " justificativa_quantidade = 'Quantidade conferida, sem mudança.'"
         " WHERE id_cotacao_compra_fornecedor = 74103 AND codigo_material = 101");
    // In 742, 25 packs of paper are quoted in boxes of 10.
    createProcess(742, 1, 1);
    exec("UPDATE dorva_mat.solicitacao_compra SET quantidade = 25"
         " WHERE ano_processo = 2026 AND numero_processo = 742");
    exec("UPDATE dorva_mat.cotacao_compra_material SET codigo_unidade_medida = 'CX',"
         " quantidade = 2.5, quantidade_compra = 2.5 WHERE id_cotacao_compra_fornecedor = 74201");
}

// The first tab, "Últimas Compras", open at once in the maximised
// "Detalhes": the ten latest of twelve entries, newest first, every
// company's, with the value per unit (the total where the quantity is 0).
void tst_U_CotacaoCompraUltimasCompras::tenLatestEntriesNewestFirst() {
    onHistory(102, [&](TF_CotacaoCompraUltimasCompras &f) {
        LAYOUT_CHECK(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Detalhes"));
        QVERIFY(f.isMaximized());
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        QCOMPARE(f.DBText1->text(), QStringLiteral("102"));
        QCOMPARE(f.lbnTextQtde->text(), QStringLiteral("10 UN"));
        QStringList dates;
        for (int k = 1; k <= 10; ++k)
            dates << QDate(2026, 11, 30).addDays(-61 * k).toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(columnTexts(f.DBGrid1, "DATA"), dates);
        QCOMPARE(columnTexts(f.DBGrid1, "CODIGO_EMPRESA").mid(0, 2), (QStringList{"2", "1"}));
        QCOMPARE(columnTexts(f.DBGrid1, "VALOR_ULTIMA_COMPRA").mid(0, 3),
                 (QStringList{"411,85", "1.236,56", "412,52"}));
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
}

// "Estoque": each warehouse once, with its own stock, though the central
// one holds the material at two addresses.
void tst_U_CotacaoCompraUltimasCompras::stockOncePerWarehouse() {
    onHistory(101, [&](TF_CotacaoCompraUltimasCompras &f) {
        f.PageControl1->setCurrentIndex(1);
        QCOMPARE(columnTexts(f.DBGrid2, "CODIGO_ALMOXARIFADO"), (QStringList{"1", "3"}));
        QCOMPARE(columnTexts(f.DBGrid2, "QUANTIDADE_ATUAL"), (QStringList{"27,50", "7,25"}));
        QCOMPARE(columnTexts(f.DBGrid2, "DESCRICAO"), (QStringList{"PC", "PC"}));
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
}

// "Quantidades Ajustadas": the participant whose quantity departs, with
// its justification; one whose quantity stands is not listed, though it has
// a justification stored.
void tst_U_CotacaoCompraUltimasCompras::adjustedQuantitiesListed() {
    onHistory(101, [&](TF_CotacaoCompraUltimasCompras &f) {
        f.PageControl1->setCurrentIndex(2);
        QCOMPARE(columnTexts(f.DBGrid3, "CODIGO_FORNECEDOR"), QStringList{"1001"});
        QCOMPARE(columnTexts(f.DBGrid3, "QUANTIDADE_AJUSTADA"), QStringList{"8,00"});
        QCOMPARE(columnTexts(f.DBGrid3, "JUSTIFICATIVA_QUANTIDADE"),
                 QStringList{"Entrega parcial: oito pacotes agora, dois depois."});
        QVERIFY(f.DBGrid3->isReadOnly());
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
}

// "Alterar Remessa" opens the justification with the stored text; a text
// shorter than 15 characters is refused, a longer one stored with the user
// and shown in the list at once.
void tst_U_CotacaoCompraUltimasCompras::justificationEdited() {
    onHistory(101, [&](TF_CotacaoCompraUltimasCompras &f) {
        f.PageControl1->setCurrentIndex(2);
        QString refusal;
        ModalAnswerer answer([&](QWidget *modal) {
            auto *dialog = qobject_cast<TF_CotacaoCompraDetalheJustificativa *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->Memo1->toPlainText(),
                     QStringLiteral("Entrega parcial: oito pacotes agora, dois depois."));
            QVERIFY(!dialog->vencedor);
            QVERIFY(dialog->alteracaoJustificativa);
            dialog->Memo1->setPlainText(QStringLiteral("  Curta demais "));
            ModalAnswerer box(closingsheet::noteText(refusal));
            dialog->B_OK->click();
            QVERIFY2(box.waitDone(), qPrintable(box.error()));
            QVERIFY(dialog->isVisible());
            dialog->Memo1->setPlainText(
                QStringLiteral("Remessa de oito pacotes, saldo em 15 dias."));
            dialog->B_OK->click();
        });
        f.btnAlterar->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
        QCOMPARE(refusal, QStringLiteral("A justificativa deve ter no mínimo 15 caracteres"));
        QCOMPARE(columnTexts(f.DBGrid3, "JUSTIFICATIVA_QUANTIDADE"),
                 QStringList{"Remessa de oito pacotes, saldo em 15 dias."});
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
    QCOMPARE(scalar("SELECT justificativa_quantidade || ' | ' || usuario_justificativa_qtd"
                    " FROM dorva_mat.cotacao_compra_material"
                    " WHERE id_cotacao_compra_fornecedor = 74101 AND codigo_material = 101"),
             QStringLiteral("Remessa de oito pacotes, saldo em 15 dias. | COMPRADOR"));
}

// A material without adjusted quantities: "Alterar Remessa" opens nothing.
void tst_U_CotacaoCompraUltimasCompras::nothingToEditDoesNothing() {
    onHistory(102, [&](TF_CotacaoCompraUltimasCompras &f) {
        f.PageControl1->setCurrentIndex(2);
        QCOMPARE(f.Q_QtdeAjustada->recordCount(), 0);
        {
            windowvisit::Watchdog noDialog;
            noDialog.watch(&f);
            f.btnAlterar->click();
            QTest::qWait(200);
        }
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
}

// "Qtde Solicitada" is the requested quantity in the unit shown beside
// it: 30 packs of paper requested for a quotation in boxes of 10 read
// "3 CX", not "30 CX".
void tst_U_CotacaoCompraUltimasCompras::requestedInTheUnitShown_data() {
    QTest::addColumn<int>("process");
    QTest::addColumn<int>("material");
    QTest::addColumn<QString>("shown");
    QTest::newRow("requested in the quotation's unit") << 741 << 102 << "10 UN";
    QTest::newRow("packs requested, quoted in boxes") << 14 << 101 << "3 CX";
    QTest::newRow("part of a box") << 742 << 101 << "2,5 CX";
}

void tst_U_CotacaoCompraUltimasCompras::requestedInTheUnitShown() {
    QFETCH(int, process);
    QFETCH(int, material);
    QFETCH(QString, shown);
    onHistory(
        material,
        [&](TF_CotacaoCompraUltimasCompras &f) {
            LAYOUT_CHECK(&f);
            QCOMPARE(f.lbnTextQtde->text(), shown);
            f.B_Sair->click();
            QTRY_VERIFY(!f.isVisible());
        },
        process);
}

QTEST_MAIN(tst_U_CotacaoCompraUltimasCompras)
#include "tst_U_CotacaoCompraUltimasCompras.moc"
