// The quotation spreadsheet on a loaded library and the real test
// database, opened from the process list as the buyer opens it: the
// columns built, named, coloured and reused, the comparison, typing prices
// and leaving the row (checks, totals, the lowest value, what is written
// and what is refused), the quote terms and their totals, the header's
// save, closing, and the read-only view.

#include "C_PesquisaGlobal2.h"
#include "ClosingSheetFixture.h"
#include "ComparisonStatement.h"
#include "LayoutCheck.h"
#include "LibraryFixture.h"
#include "ModalAnswerer.h"
#include "SupplierColumn.h"
#include "TestDb.h"
#include "U_CondicaoPagamentoCompra.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "dbcontrols/DBCheckBox.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBRadioGroup.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "grids/GridColumn.h"
#include "grids/GridModel.h"
#include "grids/GridTableView.h"
#include "lang/LangDispatcher.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>
#include <algorithm>

namespace {

using Corpo = std::function<void(TF_CotacaoCompraDetalhe &)>;

// Closes the boxes that come up while it lives, saying No where a box
// asks; what they said is kept.
class FechaCaixas {
public:
    FechaCaixas() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QStringLiteral("MessageBox"))
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                m_texts << box->text();
            if (auto *no = modal->findChild<QAbstractButton *>(QStringLiteral("No")))
                no->click();
            else
                modal->close();
        });
        m_timer.start(50);
    }
    QStringList textos() const { return m_texts; }

private:
    QTimer m_timer;
    QStringList m_texts;
};

} // namespace

class tst_U_CotacaoCompraDetalhe : public closingsheet::SheetSuite {
    Q_OBJECT

    // A process of company 1 opened today with `participantes` suppliers
    // (1001 on) quoting `materiais` materials (from 101), each requested
    // 10 times and offered as requested at 10 × the supplier's number plus
    // the material's position.
    void createProcess(int numero, int participantes, int materiais = 3);
    // Opens the sheet of the process from the list, as "Altera" does,
    // runs body inside it and closes it (boxes on closing answered No).
    void onScreen(int numero, const Corpo &body);
    QString item(int numero, int n, int material, const QString &coluna) {
        return scalar(
            QStringLiteral("SELECT %1 FROM dorva_mat.cotacao_compra_material"
                           " WHERE id_cotacao_compra_fornecedor = $1 AND codigo_material = $2")
                .arg(coluna),
            {QString::number(numero * 100 + n), QString::number(material)});
    }
    // Types text into participant n's cell of column stem on the grid's
    // row and ends it with Enter (which moves on, the row still edited).
    static void typeIntoCell(TF_CotacaoCompraDetalhe &d, int n, const char *stem, int row,
                             const QString &text) {
        plat::GridTableView *grid = d.supplierColumn(n)->cxGridFor;
        const int col = grid->indexOf(grid->columnByName(
            QStringLiteral("cxGridFor_%1%2_%1").arg(n).arg(QLatin1String(stem))));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, col));
        grid->edit(grid->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // Process numero's two materials, the first priced as the product
    // stores it: participant 1 at 10 × 32.8748 = 328.75 with a 10 %
    // discount on its quote (448.75 of items: 403.88), participant 2 at
    // 3 × 19.99 with ICMS 18 %, IPI 5 %, ST, surcharge and discount (77.21;
    // 297.21 with its second material).
    void precoComoGravado(int numero) {
        createProcess(numero, 2, 2);
        const QString n = QString::number(numero);
        exec(
            "UPDATE dorva_mat.cotacao_compra_material SET quantidade_compra = 10,"
            " valor_unitario = 32.8748, valor_total = 328.75"
            " WHERE id_cotacao_compra_fornecedor = $1::numeric * 100 + 1 AND codigo_material = 101",
            {n});
        exec("UPDATE dorva_mat.cotacao_compra_material SET quantidade_compra = 3,"
             " valor_unitario = 19.99, percentual_icms = 18, valor_imposto = 5,"
             " valor_icms_st = 4.2, valor_acrescimo = 0.35, valor_desconto = 1.1,"
             " valor_total = 77.21 WHERE id_cotacao_compra_fornecedor = $1::numeric * 100 + 2"
             " AND codigo_material = 101",
             {n});
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET desconto = CASE ordem WHEN 1 THEN"
             " 10 ELSE 0 END, valor_total = CASE ordem WHEN 1 THEN 403.88 ELSE 297.21 END"
             " WHERE id_cotacao_compra = $1::numeric",
             {n});
    }
    // No cell of a supplier's grid is narrower than what it shows, in the
    // font it is drawn in (the winners' bold), on any row.
    static void celulasInteiras(TF_CotacaoCompraDetalhe &d) {
        for (int n = 0; n <= d.participantTotal(); ++n) {
            // 0: the ideal values, drawn bold.
            plat::GridTableView *grid =
                n == 0 ? d.cxGrid5DBTableView1 : d.supplierColumn(n)->cxGridFor;
            for (int col = 0; col < grid->columnCount(); ++col) {
                if (grid->isColumnHidden(col))
                    continue;
                const int width = grid->horizontalHeader()->sectionSize(col);
                for (int row = 0; row < grid->model()->rowCount(); ++row) {
                    const QModelIndex cell = grid->model()->index(row, col);
                    QStyleOptionViewItem option;
                    option.initFrom(grid);
                    option.font = grid->font();
                    const QVariant font = cell.data(Qt::FontRole);
                    if (font.isValid())
                        option.font = font.value<QFont>();
                    option.fontMetrics = QFontMetrics(option.font);
                    const int needs =
                        grid->itemDelegateForIndex(cell)->sizeHint(option, cell).width();
                    QVERIFY2(
                        needs <= width,
                        qPrintable(QStringLiteral("column %1, %2 \"%3\"%4: %5 > %6")
                                       .arg(n)
                                       .arg(grid->columnAt(col)->name(), cell.data().toString(),
                                            font.isValid() ? QStringLiteral(" bold") : QString())
                                       .arg(needs)
                                       .arg(width)));
                }
            }
            if (n > 0)
                QVERIFY(d.supplierColumn(n)->pnlFornecedor->width() >=
                        grid->horizontalHeader()->length());
        }
    }
    static int writes() {
        int count = 0;
        for (const plat::TraceEntry &e : plat::Trace::entries())
            if (e.statement.startsWith(QStringLiteral("UPDATE DORVA_MAT.COTACAO_COMPRA_MATERIAL")))
                ++count;
        return count;
    }

public:
    tst_U_CotacaoCompraDetalhe() : SheetSuite({.traced = true}) {}

private slots:
    void initTestCase();

    void opensOneAndTwelve();
    void columnsReused();
    void columnsMadeWhileTheServerAnswers();
    void columnNamesAndColours();
    void winnerCellsAndButtons();
    void buttonStates();
    void typedPriceIsWritten();
    void taxTypeTotals_data();
    void taxTypeTotals();
    void taxTypeRefused();
    void typedNumbersHeldToTheirColumns_data();
    void typedNumbersHeldToTheirColumns();
    void serverRefusalNamesTheCaption_data();
    void serverRefusalNamesTheCaption();
    void unitCheck();
    void contractLock();
    void justificationCancel();
    void lowestAndPercentages();
    void onlyChangedParticipantsWritten();
    void typedPriceWritesOnlyItsParticipant();
    void supplierWebChangeNotRefused();
    void webPriceNeverOverwritten();
    void winnerLockFirst();
    void quoteTotal();
    void paymentTerm();
    void validityDate();
    void validityOfNoQuoteYearRefused_data();
    void validityOfNoQuoteYearRefused();
    void currencyFlag();
    void headerRefusedWhenChangedByAnother();
    void quoteTotalSummedWhenSaved();
    void unknownCodesRefused();
    void currencySearchByF3();
    void paymentTermRegister();
    void extendTermsAfterWinners();
    void closingWritesOnlyWithoutWinner();
    void closingKeepsPriceInEditor();
    void closingCancelledStaysOpen();
    void closingAfterRefusedRow();
    void closingAfterFailedTermsSave();
    void materialHint();
    void readOnlyView();
    void scrollToTheEnd();
    void pricesReadWhole_data();
    void pricesReadWhole();
    void winnerPricesReadWhole();
    void mailPasswordNotRead();
    void layoutInThreeLanguages();
    void columnTextsInEachLanguage_data();
    void columnTextsInEachLanguage();
};

void tst_U_CotacaoCompraDetalhe::createProcess(int numero, int participantes, int materiais) {
    const QString n = QString::number(numero);
    exec("INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo, data_abertura,"
         " descricao, situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega, "
         "redespacho)"
         " VALUES (2026, $1::numeric, current_date, 'TESTE ' || $1, 'D', 'COMPRADOR', 1, 1, 0)",
         {n});
    exec("INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
         " VALUES ($1::numeric, 2026, $1::numeric)",
         {n});
    exec("INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, tipo, "
         "forma,"
         " codigo_empresa, data, codigo_material, quantidade, codigo_unidade_medida, aprovado,"
         " codigo_funcionario, ano_processo, numero_processo)"
         " SELECT 2026, $1::numeric * 100 + k, 1, 1, 1, current_date, m.codigo_material, 10,"
         " m.codigo_unidade_medida, 'S', 1, 2026, $1::numeric"
         " FROM (SELECT codigo_material, codigo_unidade_medida,"
         " row_number() OVER (ORDER BY codigo_material) k FROM dorva_mat.material"
         " WHERE codigo_material BETWEEN 101 AND 108) m WHERE k <= $2::integer",
         {n, QString::number(materiais)});
    exec("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
         " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda, tipo_frete,"
         " valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega,"
         " data_validade, id_condicao_pagamento_compra, formato_envio, valor_total)"
         " SELECT $1::numeric * 100 + j, $1::numeric, 1000 + j, j, 0, 1, 'C', 0, 0, 'P', 0, 'P',"
         " 5, current_date + 10, 2, 'E', 0 FROM generate_series(1, $2::integer) j",
         {n, QString::number(participantes)});
    exec("INSERT INTO dorva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
         " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario,"
         " tipo_imposto, valor_total)"
         " SELECT cf.id_cotacao_compra_fornecedor, s.codigo_material, s.codigo_unidade_medida,"
         " 10, 10, 10 * cf.ordem + (s.numero_solicitacao % 100), 'P',"
         " 10 * (10 * cf.ordem + (s.numero_solicitacao % 100))"
         " FROM dorva_mat.cotacao_compra_fornecedor cf JOIN dorva_mat.solicitacao_compra s"
         " ON s.ano_processo = 2026 AND s.numero_processo = $1::numeric"
         " WHERE cf.id_cotacao_compra = $1::numeric",
         {n});
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor cf SET valor_total = (SELECT sum(valor_total)"
         " FROM dorva_mat.cotacao_compra_material cm WHERE cm.id_cotacao_compra_fornecedor ="
         " cf.id_cotacao_compra_fornecedor) WHERE cf.id_cotacao_compra = $1::numeric",
         {n});
}

void tst_U_CotacaoCompraDetalhe::onScreen(int numero, const Corpo &body) {
    m_list->B_Localiza->click();
    QVERIFY2(m_list->Q_Maintable->locate("NUMERO_PROCESSO", numero),
             qPrintable(QString::number(numero)));
    bool rodou = false;
    ModalAnswerer answer([&](QWidget *modal) {
        auto *detailForm = qobject_cast<TF_CotacaoCompraDetalhe *>(modal);
        QVERIFY(detailForm);
        rodou = true;
        body(*detailForm);
        FechaCaixas caixas;
        detailForm->close();
        QTRY_VERIFY(!detailForm->isVisible());
    });
    m_list->B_Altera->click();
    QVERIFY(answer.waitDone());
    QVERIFY(rodou);
}

void tst_U_CotacaoCompraDetalhe::initTestCase() {
    SheetSuite::initTestCase();
    // Only this test's processes in the list.
    exec("UPDATE dorva_mat.processo_compra SET data_abertura = DATE '2020-01-01'"
         " WHERE numero_processo < 13");
}

// The comparison and the columns follow the participant count: one and
// twelve, with fields suffixed without leading zeros.
void tst_U_CotacaoCompraDetalhe::opensOneAndTwelve() {
    onScreen(13, [](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.participantTotal(), 1);
        QVERIFY(d.Q_Material->findField("VALOR_UNITARIO_1"));
        QVERIFY(!d.Q_Material->findField("VALOR_UNITARIO_2"));
        QCOMPARE(d.Q_Material->recordCount(), 2);
        QVERIFY(d.supplierColumn(1)->pnlFornecedor->isVisible());
        QCOMPARE(d.supplierColumn(1)->txtRazaoFornecedor->text(),
                 QStringLiteral("Papelaria Central"));
    });
    onScreen(16, [](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.participantTotal(), 12);
        QCOMPARE(d.columnsBuilt(), 12);
        QVERIFY(d.Q_Material->findField("VALOR_UNITARIO_12"));
        QVERIFY(d.Q_Material->findField("PERCENTUAL_MENOR_VALOR_10"));
        QCOMPARE(d.Q_Material->recordCount(), 10);
        for (int n = 1; n <= 12; ++n)
            QVERIFY2(d.supplierColumn(n)->pnlFornecedor->isVisibleTo(&d),
                     qPrintable(QString::number(n)));
        QCOMPARE(d.supplierColumn(12)->txtRazaoFornecedor->text(), QStringLiteral("Euro Tools"));
        // Every grid shows the one comparison dataset, on one current row.
        d.Q_Material->setRecNo(4);
        QCOMPARE(d.cxGridDBTableView5->currentIndex().row(), 3);
        QCOMPARE(d.supplierColumn(7)->cxGridFor->currentIndex().row(), 3);
        QCOMPARE(d.cxGrid5DBTableView1->dataSet(), d.Q_Material);
    });
}

// Columns are built once: a process with 3 participants after one with 5
// shows columns 1 to 3; 4 and 5 stay, hidden.
void tst_U_CotacaoCompraDetalhe::columnsReused() {
    createProcess(501, 5);
    createProcess(502, 3);
    QPointer<plat::Panel> quinta;
    onScreen(501, [&](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.columnsBuilt(), 5);
        quinta = d.supplierColumn(5)->pnlFornecedor;
        QVERIFY(quinta->isVisibleTo(&d));
    });
    onScreen(502, [&](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.participantTotal(), 3);
        QVERIFY(quinta);
        QCOMPARE(d.supplierColumn(5)->pnlFornecedor, quinta.data());
        QVERIFY(!d.supplierColumn(4)->pnlFornecedor->isVisibleTo(&d));
        QVERIFY(!d.supplierColumn(5)->pnlFornecedor->isVisibleTo(&d));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(d.supplierColumn(n)->pnlFornecedor->isVisibleTo(&d));
        QCOMPARE(d.supplierColumn(3)->txtRazaoFornecedor->text(), QStringLiteral("Luz & Força"));
        QVERIFY(!d.Q_Material->findField("VALOR_TOTAL_4"));
    });
}

// A first opening makes its columns while the server works on the
// comparison and the headers: when the first column is made, the sheet's
// session is already on them (as another session sees it).
void tst_U_CotacaoCompraDetalhe::columnsMadeWhileTheServerAnswers() {
    createProcess(506, 4);
    const QString pid = testdb::scalar(m_lib->hostConnection(), "SELECT pg_backend_pid()");
    struct FirstColumn : QObject {
        tst_U_CotacaoCompraDetalhe *suite;
        QString pid;
        QString query; // the session's statement when the first column was made
        bool eventFilter(QObject *watched, QEvent *event) override {
            if (query.isNull() && event->type() == QEvent::ChildAdded &&
                watched->objectName() == QStringLiteral("ScrollBox1Conteudo")) {
                QElapsedTimer waited;
                waited.start();
                do {
                    query = suite->scalar("SELECT left(query, 40) FROM pg_stat_activity"
                                          " WHERE pid = $1::integer",
                                          {pid});
                    if (!query.startsWith(QStringLiteral("SELECT E.CODIGO_EMPRESA")))
                        break;
                    QThread::msleep(5);
                } while (waited.elapsed() < 3000);
            }
            return false;
        }
    } watch;
    watch.suite = this;
    watch.pid = pid;
    qApp->installEventFilter(&watch);
    onScreen(506, [&](TF_CotacaoCompraDetalhe &d) {
        qApp->removeEventFilter(&watch);
        QCOMPARE(d.columnsBuilt(), 4);
        QCOMPARE(d.supplierColumn(4)->txtRazaoFornecedor->text(), QStringLiteral("Rápido Sul"));
        QCOMPARE(d.Q_Material->recordCount(), 3);
    });
    qApp->removeEventFilter(&watch);
    // The comparison, the plan mode set around it in its round trip, or a
    // header: any statement of that round trip.
    const QStringList sentTogether = {QStringLiteral("SELECT Z.CODIGO_MATERIAL"),
                                      QStringLiteral("SELECT set_config('plan_cache_mode'"),
                                      QStringLiteral("SELECT /*PRG# 7131*/ CF.*")};
    QVERIFY2(std::any_of(sentTogether.begin(), sentTogether.end(),
                         [&](const QString &start) { return watch.query.startsWith(start); }),
             qPrintable(watch.query));
}

// Clones carry the template's names with "_" and their number; odd columns
// are light blue under aqua, even ones light yellow under yellow.
void tst_U_CotacaoCompraDetalhe::columnNamesAndColours() {
    onScreen(15, [](TF_CotacaoCompraDetalhe &d) {
        for (const char *name : {"pnlFornecedor_3",
                                 "Q_Fornecedor_3",
                                 "Upd_Fornecedor_3",
                                 "DS_Fornecedor_3",
                                 "Q_PrazoPagamento_3",
                                 "DS_PrazoPagamento_3",
                                 "cxGrid_3",
                                 "cxGridLevel_3",
                                 "cxGridFor_3",
                                 "cxGridFor_3VALOR_UNITARIO_3",
                                 "cxGridFor_3ST_3",
                                 "cxGridFor_3VENCEDOR",
                                 "cxGridFor_3VENCEDOR_3",
                                 "PanelFornecedorCotacao_3",
                                 "edtMoeda_3",
                                 "cmbPrazoPagamento_3",
                                 "rdgFretePorConta_3",
                                 "btnEncerrarCotacao_3",
                                 "ComboProposta_3",
                                 "lblCreditoFornecedor_3"})
            QVERIFY2(d.BuscaComponenteFornecedor(QLatin1String(name)), name);
        QVERIFY(d.BuscaComponenteFornecedor("pnlFornecedor"));
        QCOMPARE(TF_CotacaoCompraDetalhe::SufixoNomeComponente("btnVencedor_3"),
                 QStringLiteral("_3"));
        QCOMPARE(TF_CotacaoCompraDetalhe::SufixoNomeComponente("B_Sair"), QStringLiteral("_Sair"));
        QCOMPARE(TF_CotacaoCompraDetalhe::SufixoNomeComponente("Timer1"), QStringLiteral("Timer1"));
        QCOMPARE(d.supplierColumn(2)->pnlFornecedor->color(), QColor(255, 255, 206));
        QCOMPARE(d.supplierColumn(2)->PanelFornecedor->color(), QColor(Qt::yellow));
        QCOMPARE(d.supplierColumn(3)->pnlFornecedor->color(), QColor(215, 255, 255));
        QCOMPARE(d.supplierColumn(3)->PanelFornecedor->color(), QColor(Qt::cyan));
        QCOMPARE(d.supplierColumn(3)
                     ->cxGridFor->columnByName("cxGridFor_3VALOR_UNITARIO_3")
                     ->fieldName(),
                 QStringLiteral("VALOR_UNITARIO_3"));
        // Credits pending for Química Limpa (column 2) only.
        QVERIFY(d.supplierColumn(2)->lblCreditoFornecedor->isVisibleTo(&d));
        QVERIFY(!d.supplierColumn(1)->lblCreditoFornecedor->isVisibleTo(&d));
        // Closed quotes (1 and 2): their terms and item fields are locked.
        QVERIFY(!d.supplierColumn(1)->edtMoeda->isEnabled());
        QCOMPARE(d.supplierColumn(1)->btnEncerrarCotacao->caption(),
                 QStringLiteral("Desfazer Encerramento Cotação"));
        QVERIFY(d.Q_Material->fieldByName("VALOR_UNITARIO_1").isReadOnly());
        QVERIFY(!d.Q_Material->fieldByName("VALOR_UNITARIO_3").isReadOnly());
        QVERIFY(d.supplierColumn(3)->edtMoeda->isEnabled());
        QCOMPARE(d.supplierColumn(3)->btnEncerrarCotacao->caption(),
                 QStringLiteral("Encerrar Cotação"));
        // Freight paid by the issuer: no freight value to type.
        QVERIFY(!d.supplierColumn(3)->edtValorFrete->isEnabled());
        QCOMPARE(d.supplierColumn(2)->imgFornecedor->toolTip(),
                 QStringLiteral("Cotação encerrada"));
        QCOMPARE(d.supplierColumn(3)->imgFornecedor->toolTip(),
                 QStringLiteral("Liberado para digitação de preços"));
        QVERIFY(d.supplierColumn(5)->imgFornecedor->toolTip().isEmpty());
    });
}

// With one winner per material, the winner's cells are bold in the winner
// colour and "Adicionar Vencedor" is hidden; with several allowed, each
// column's own flag decides and the button shows. Drawing changes nothing.
void tst_U_CotacaoCompraDetalhe::winnerCellsAndButtons() {
    createProcess(503, 3);
    exec("UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1"
         " WHERE id_cotacao_compra_fornecedor = 50302 AND codigo_material = 101");
    auto fundo = [](TF_CotacaoCompraDetalhe &d, int n, int row) {
        plat::GridTableView *grid = d.supplierColumn(n)->cxGridFor;
        const int col = grid->indexOf(
            grid->columnByName(QStringLiteral("cxGridFor_%1VALOR_UNITARIO_%1").arg(n)));
        return grid->model()->index(row, col).data(Qt::BackgroundRole).value<QColor>();
    };
    onScreen(503, [&](TF_CotacaoCompraDetalhe &d) {
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 101));
        const int row = d.Q_Material->currentIndex();
        QCOMPARE(d.Q_Material->fieldByName("VENCEDOR").asInteger(), 2);
        QCOMPARE(fundo(d, 2, row), d.AmareloVencedor);
        QCOMPARE(fundo(d, 1, row), d.AzulClaro);
        QCOMPARE(fundo(d, 3, row), d.AzulClaro);
        QCOMPARE(fundo(d, 2, (row + 1) % 3), d.AmereloClaro);
        for (int n = 1; n <= 3; ++n)
            QVERIFY(!d.supplierColumn(n)->btnAlteraVencedor->isVisibleTo(&d));
    });
    exec("UPDATE dorva_mat.parametro_materiais SET permite_varios_vencedores = 1 WHERE "
         "codigo_empresa = 1");
    exec("UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1"
         " WHERE id_cotacao_compra_fornecedor = 50301 AND codigo_material = 101");
    onScreen(503, [&](TF_CotacaoCompraDetalhe &d) {
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 101));
        const int row = d.Q_Material->currentIndex();
        QCOMPARE(fundo(d, 1, row), d.AzulVencedor);
        QCOMPARE(fundo(d, 2, row), d.AmareloVencedor);
        for (int n = 1; n <= 3; ++n)
            QVERIFY(d.supplierColumn(n)->btnAlteraVencedor->isVisibleTo(&d));
    });
    exec("UPDATE dorva_mat.parametro_materiais SET permite_varios_vencedores = 0 WHERE "
         "codigo_empresa = 1");
}

// The three states: open, winners obtained, purchase closed.
void tst_U_CotacaoCompraDetalhe::buttonStates() {
    createProcess(504, 2);
    onScreen(504, [](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("&Obter Vencedor"));
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Fechar Compra"));
        QVERIFY(!d.b_vencedor->isEnabled()); // quotes still open
        QVERIFY(!d.b_FecharCotacao->isEnabled());
        QVERIFY(d.b_EnviarConvite->isEnabled());
        QVERIFY(d.b_AdicionaSolicitacao->isEnabled());
        QVERIFY(d.supplierColumn(1)->btnEncerrarCotacao->isEnabled());
        QVERIFY(!d.supplierColumn(1)->btnVencedor->isEnabled());
        QVERIFY(!d.lbOrdemCompra->isVisibleTo(&d));
    });
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1 WHERE id_cotacao_compra = "
         "504");
    exec("UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1"
         " WHERE id_cotacao_compra_fornecedor = 50401");
    onScreen(504, [](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("Limpar Venced&or"));
        QVERIFY(d.b_vencedor->isEnabled());
        QVERIFY(d.b_FecharCotacao->isEnabled());
        QVERIFY(!d.b_EnviarConvite->isEnabled());
        QVERIFY(!d.btnAdicionaFornecedor->isEnabled());
        QVERIFY(!d.b_AdicionaSolicitacao->isEnabled());
        QVERIFY(d.supplierColumn(2)->btnVencedor->isEnabled());
        QVERIFY(!d.supplierColumn(2)->btnEncerrarCotacao->isEnabled());
    });
    exec("INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo,"
         " numero_processo, codigo_empresa, codigo_fornecedor, data_emissao) VALUES"
         " (2026, 50401, 2026, 504, 1, 1001, current_date)");
    // An item still to be received keeps the process pending in the list.
    exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
         " sequencial_item_compra, codigo_material, quantidade, quantidade_recebida)"
         " VALUES (2026, 50401, 1, 101, 10, 0)");
    onScreen(504, [](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.b_FecharCotacao->caption(), QStringLiteral("&Reabrir Compra"));
        QVERIFY(d.b_FecharCotacao->isEnabled());
        QVERIFY(!d.b_vencedor->isEnabled());
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("Limpar Venced&or"));
        QVERIFY(!d.supplierColumn(1)->PanelFornecedorBotoes->isEnabled());
        QVERIFY(d.lbOrdemCompra->isVisibleTo(&d));
        QCOMPARE(d.DBTxtOrdemCompra->text(), QStringLiteral("2026/50401"));
        QVERIFY(!d.DBCkB_Redespacho->isEnabled());
    });
}

// A price typed into a supplier's cell and the row left: the item's total,
// the lowest value and the database row follow.
void tst_U_CotacaoCompraDetalhe::typedPriceIsWritten() {
    createProcess(505, 2);
    onScreen(505, [&](TF_CotacaoCompraDetalhe &d) {
        plat::GridTableView *grid = d.supplierColumn(2)->cxGridFor;
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 102));
        const int row = d.Q_Material->currentIndex();
        const int col = grid->indexOf(grid->columnByName("cxGridFor_2VALOR_UNITARIO_2"));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, col));
        grid->edit(grid->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("22"));
        editor->selectAll();
        QTest::keyClicks(editor, "7,5");
        QTest::keyClick(editor, Qt::Key_Return); // moves on as Tab does
        QTRY_COMPARE(d.Q_Material->fieldByName("VALOR_UNITARIO_2").asFloat(), 7.5);
        QCOMPARE(d.Q_Material->state(), plat::Query::State::Edit);
        QCOMPARE(grid->currentIndex().column(), col + 1);
        plat::Trace::clear();
        grid->setCurrentIndex(grid->model()->index((row + 1) % 3, col)); // leaves the row
        QCOMPARE(d.Q_Material->state(), plat::Query::State::Browse);
        QCOMPARE(writes(), 1);
        QCOMPARE(item(505, 2, 102, "valor_unitario"), QStringLiteral("7.5"));
        QCOMPARE(item(505, 2, 102, "valor_total"), QStringLiteral("75"));
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 102));
        QCOMPARE(d.Q_Material->fieldByName("MENOR_VALOR").asFloat(), 75.0);
        QCOMPARE(d.Q_Material->fieldByName("PERCENTUAL_MENOR_VALOR_2").asFloat(), 0.0);
        // 12 × 10 = 120 against 75.
        QCOMPARE(d.Q_Material->fieldByName("PERCENTUAL_MENOR_VALOR_1").asFloat(), 60.0);
        // The participant's quote total is recomputed from its stored items
        // and waits in its header.
        QVERIFY(d.supplierColumn(2)->Q_Fornecedor->isEditing());
        QCOMPARE(d.supplierColumn(2)->Q_Fornecedor->fieldByName("VALOR_TOTAL").asFloat(),
                 210.0 + 230 + 75);
    });
    // Closing saved the header's new total.
    QCOMPARE(scalar("SELECT valor_total FROM dorva_mat.cotacao_compra_fornecedor WHERE"
                    " id_cotacao_compra_fornecedor = 50502"),
             QStringLiteral("515"));
}

void tst_U_CotacaoCompraDetalhe::taxTypeTotals_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("total");
    QTest::newRow("%") << "%" << 58.5;
    QTest::newRow("$") << "$" << 67.0;
}

// Quantity 10, price 5, %ICMS 12, IPI 5: "%" adds 8.5, "$" 17.
void tst_U_CotacaoCompraDetalhe::taxTypeTotals() {
    QFETCH(QString, tipo);
    QFETCH(double, total);
    static int numero = 510;
    createProcess(++numero, 1);
    onScreen(numero, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        QVERIFY(q.locate("CODIGO_MATERIAL", 101));
        q.edit();
        q.fieldByName("VALOR_UNITARIO_1").setValue(5);
        q.fieldByName("PERCENTUAL_ICMS_1").setValue(12);
        q.fieldByName("VALOR_IMPOSTO_1").setValue(5);
        q.fieldByName("TIPO_IMPOSTO_1").setValue(tipo);
        q.post();
        QCOMPARE(q.fieldByName("VALOR_TOTAL_1").asFloat(), total);
        QCOMPARE(item(numero, 1, 101, "valor_total").toDouble(), total);
        QCOMPARE(item(numero, 1, 101, "tipo_imposto"), tipo == "%" ? QString("P") : QString("V"));
    });
}

// A tax type other than "%" or "$" is refused and the row stays in edit.
void tst_U_CotacaoCompraDetalhe::taxTypeRefused() {
    createProcess(520, 1);
    onScreen(520, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        q.edit();
        q.fieldByName("TIPO_IMPOSTO_1").setValue("X");
        q.fieldByName("VALOR_UNITARIO_1").setValue(99);
        ModalAnswerer answer("OK");
        QVERIFY_THROWS_EXCEPTION(plat::SilentAbort, q.post());
        QVERIFY(answer.waitDone());
        QCOMPARE(
            answer.text(),
            QStringLiteral("Tipo imposto inválido. Os valores permitidos são \"%\" e \"$\" !"));
        QCOMPARE(q.state(), plat::Query::State::Edit);
        QCOMPARE(item(520, 1, 101, "valor_unitario"), QStringLiteral("11"));
        q.cancel();
    });
}

void tst_U_CotacaoCompraDetalhe::typedNumbersHeldToTheirColumns_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("pt") << 1;
    QTest::newRow("es") << 2;
    QTest::newRow("en") << 3;
}

// As they are typed, a price takes no minus and no more digits than it is
// kept with exactly, the freight no minus (the quote rows' and headers'
// checks refuse a negative value), and nothing of it is stored.
void tst_U_CotacaoCompraDetalhe::typedNumbersHeldToTheirColumns() {
    QFETCH(int, language);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
    const auto restore =
        qScopeGuard([] { DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1); });
    static int numero = 590;
    createProcess(++numero, 1, 1);
    onScreen(numero, [&](TF_CotacaoCompraDetalhe &d) {
        layoutcheck::showAndSettle(&d);
        LAYOUT_CHECK(&d);
        sheet::SupplierColumn &c = *d.supplierColumn(1);
        plat::GridTableView *grid = c.cxGridFor;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(
            0, grid->indexOf(grid->columnByName("cxGridFor_1VALOR_UNITARIO_1"))));
        grid->edit(grid->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "-12345678901234567890");
        const QString price = editor->text();
        QTest::keyClick(editor, Qt::Key_Escape);
        d.Q_Material->cancel();

        c.rdgFretePorConta->button(1)->click(); // freight paid by the recipient
        c.edtValorFrete->setFocus();
        QTRY_VERIFY(c.edtValorFrete->hasFocus());
        c.edtValorFrete->selectAll();
        QTest::keyClicks(c.edtValorFrete, "-7,5");
        const QString freight = c.edtValorFrete->text();
        c.Q_Fornecedor->cancel();
        QCOMPARE(price, QStringLiteral("123456789012345"));
        QCOMPARE(freight, QStringLiteral("7,5"));
    });
    QCOMPARE(item(numero, 1, 101, "valor_unitario"), QStringLiteral("11"));
    QCOMPARE(scalar("SELECT valor_frete FROM dorva_mat.cotacao_compra_fornecedor"
                    " WHERE id_cotacao_compra_fornecedor = $1::numeric * 100 + 1",
                    {QString::number(numero)}),
             QStringLiteral("0"));
}

void tst_U_CotacaoCompraDetalhe::serverRefusalNamesTheCaption_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("freight");
    QTest::newRow("pt") << 1 << -5.0 << "\"Unitário\" não pode ser negativo."
                        << "\"Valor Frete\" não pode ser negativo.";
    QTest::newRow("es") << 2 << -5.0 << "\"Unitario\" no puede ser negativo."
                        << "\"Valor Flete\" no puede ser negativo.";
    QTest::newRow("en") << 3 << -5.0 << "\"Unit Price\" cannot be negative."
                        << "\"Freight\" cannot be negative.";
    // The checks that refuse NaN are the columns' second ones (_check1).
    // A price that is none makes its row's total none too: only the
    // freight is looked at.
    QTest::newRow("NaN, pt") << 1 << qQNaN() << ""
                             << "O valor de \"Valor Frete\" não é aceito.";
    QTest::newRow("infinity, en") << 3 << qInf() << ""
                                  << "The value of \"Freight\" is not accepted.";
}

// A negative or non-finite price or freight set by the program (typing
// would not take it) is refused by the server's checks; the user is told by the column's
// caption or the row's title in the session's language, never by the
// constraint, and nothing is stored.
void tst_U_CotacaoCompraDetalhe::serverRefusalNamesTheCaption() {
    QFETCH(int, language);
    QFETCH(double, value);
    QFETCH(QString, price);
    QFETCH(QString, freight);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
    const auto restore =
        qScopeGuard([] { DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1); });
    static int numero = 580;
    createProcess(++numero, 2, 2);
    onScreen(numero, [&](TF_CotacaoCompraDetalhe &d) {
        if (!price.isEmpty()) {
            plat::Query &q = *d.Q_Material;
            plat::GridTableView *grid = d.supplierColumn(2)->cxGridFor;
            const int col = grid->indexOf(grid->columnByName("cxGridFor_2VALOR_UNITARIO_2"));
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, col));
            q.edit();
            q.fieldByName("VALOR_UNITARIO_2").setValue(value);
            QString said;
            ModalAnswerer answer(closingsheet::noteText(said));
            grid->setCurrentIndex(grid->model()->index(1, col)); // leaves the row
            const bool shown = answer.waitDone();
            const bool priceKept = q.state() == plat::Query::State::Edit;
            q.cancel();
            QVERIFY2(shown, qPrintable(answer.error()));
            QCOMPARE(said, price);
            QVERIFY(priceKept);
        }

        plat::Query &f = *d.supplierColumn(2)->Q_Fornecedor;
        f.edit();
        f.fieldByName("VALOR_FRETE").setValue(value);
        QString refused;
        try {
            f.post();
        } catch (const plat::Error &e) {
            refused = e.userMessage();
        }
        const bool freightKept = f.isEditing();
        f.cancel();
        QCOMPARE(refused, freight);
        QVERIFY(freightKept);
    });
    QCOMPARE(item(numero, 2, 101, "valor_unitario"), QStringLiteral("21"));
    QCOMPARE(scalar("SELECT valor_frete FROM dorva_mat.cotacao_compra_fornecedor"
                    " WHERE id_cotacao_compra_fornecedor = $1::numeric * 100 + 2",
                    {QString::number(numero)}),
             QStringLiteral("0"));
}

// A participant's unit other than the quotation's needs a conversion of
// the material.
void tst_U_CotacaoCompraDetalhe::unitCheck() {
    createProcess(521, 2);
    exec("UPDATE dorva_mat.cotacao_compra_material SET codigo_unidade_medida = 'KG'"
         " WHERE id_cotacao_compra_fornecedor = 52102 AND codigo_material = 102");
    exec("UPDATE dorva_mat.cotacao_compra_material SET codigo_unidade_medida = 'CX'"
         " WHERE id_cotacao_compra_fornecedor = 52102 AND codigo_material = 101");
    onScreen(521, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        QVERIFY(q.locate("CODIGO_MATERIAL", 102));
        q.edit();
        q.fieldByName("VALOR_UNITARIO_2").setValue(30);
        ModalAnswerer answer("OK");
        QVERIFY_THROWS_EXCEPTION(plat::SilentAbort, q.post());
        QVERIFY(answer.waitDone());
        QCOMPARE(
            answer.text(),
            QStringLiteral("A unidade de medida informada não está cadastrada para o material "
                           "102!\nPor favor informe uma unidade válida ou cadastre-a no Cadastro "
                           "de Materiais, aba Compras , grupo Conversão de Unidades!"));
        QCOMPARE(d.focusWidget(), d.supplierColumn(2)->cxGridFor);
        q.cancel();
        // Paper comes in boxes of ten: the box passes.
        QVERIFY(q.locate("CODIGO_MATERIAL", 101));
        q.edit();
        q.fieldByName("VALOR_UNITARIO_2").setValue(30);
        q.post();
        QCOMPARE(item(521, 2, 101, "valor_unitario"), QStringLiteral("30"));
    });
}

// A price from the row's own valid contract item cannot change; the rest
// of the row is written. A contract on another quotation's row of the same
// supplier and material locks nothing here.
void tst_U_CotacaoCompraDetalhe::contractLock() {
    createProcess(522, 2);
    exec("UPDATE dorva_mat.cotacao_compra_material SET id_contrato_fornecedor_item = 1,"
         " valor_unitario = 78.5 WHERE id_cotacao_compra_fornecedor = 52202 AND codigo_material = "
         "102");
    createProcess(523, 2);
    onScreen(522, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        QVERIFY(q.locate("CODIGO_MATERIAL", 102));
        q.edit();
        q.fieldByName("VALOR_UNITARIO_2").setValue(70);
        q.fieldByName("MARCA_2").setValue("SKF");
        ModalAnswerer answer("OK");
        q.post();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(), QStringLiteral("Não é possível alterar o valor do item, pois o "
                                               "mesmo é de origem de um contrato!"));
        QCOMPARE(q.fieldByName("VALOR_UNITARIO_2").asFloat(), 78.5);
        QCOMPARE(item(522, 2, 102, "valor_unitario"), QStringLiteral("78.5"));
        QCOMPARE(item(522, 2, 102, "marca"), QStringLiteral("SKF"));
    });
    onScreen(523, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        QVERIFY(q.locate("CODIGO_MATERIAL", 102));
        q.edit();
        q.fieldByName("VALOR_UNITARIO_2").setValue(70);
        q.post();
        QCOMPARE(item(523, 2, 102, "valor_unitario"), QStringLiteral("70"));
    });
}

// An offered quantity that differs from the requested one needs a
// justification; without one it goes back to the value of the opening,
// not to the one of the previous post. Typing the requested quantity again
// clears a stored justification.
void tst_U_CotacaoCompraDetalhe::justificationCancel() {
    createProcess(524, 1);
    exec("UPDATE dorva_mat.cotacao_compra_material SET quantidade_compra = 8,"
         " justificativa_quantidade = 'SÓ OITO EM ESTOQUE', usuario_justificativa_qtd = 'COMPRADOR'"
         " WHERE id_cotacao_compra_fornecedor = 52401 AND codigo_material = 101");
    onScreen(524, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        QVERIFY(q.locate("CODIGO_MATERIAL", 101));
        q.edit();
        q.fieldByName("QUANTIDADE_COMPRA_1").setValue(10);
        q.post();
        QCOMPARE(item(524, 1, 101, "quantidade_compra"), QStringLiteral("10"));
        QVERIFY(item(524, 1, 101, "justificativa_quantidade").isNull());
        q.edit();
        q.fieldByName("QUANTIDADE_COMPRA_1").setValue(7);
        // The justification asked for is cancelled.
        ModalAnswerer cancela("B_Cancela");
        q.post();
        QVERIFY(cancela.waitDone());
        QCOMPARE(cancela.names().value(0), QStringLiteral("F_CotacaoCompraDetalheJustificativa"));
        QCOMPARE(q.fieldByName("QUANTIDADE_COMPRA_1").asFloat(), 8.0);
        QVERIFY(!d.justificationGiven());
    });
}

// Totals 0, 120 and 100 give 100 as the lowest and no percentage for the
// unpriced; prices of 0 everywhere keep the lowest shown.
void tst_U_CotacaoCompraDetalhe::lowestAndPercentages() {
    createProcess(525, 3);
    onScreen(525, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        QVERIFY(q.locate("CODIGO_MATERIAL", 101));
        q.edit();
        q.fieldByName("VALOR_UNITARIO_1").setValue(0);
        q.fieldByName("VALOR_UNITARIO_2").setValue(12);
        q.fieldByName("VALOR_UNITARIO_3").setValue(10);
        q.post();
        QCOMPARE(q.fieldByName("MENOR_VALOR").asFloat(), 100.0);
        QVERIFY(q.fieldByName("PERCENTUAL_MENOR_VALOR_1").isNull());
        QCOMPARE(q.fieldByName("PERCENTUAL_MENOR_VALOR_2").asFloat(), 20.0);
        QCOMPARE(q.fieldByName("PERCENTUAL_MENOR_VALOR_3").asFloat(), 0.0);
        q.edit();
        for (int n = 1; n <= 3; ++n)
            q.fieldByName(comparison::field("VALOR_UNITARIO", n)).setValue(0);
        q.post();
        QCOMPARE(q.fieldByName("MENOR_VALOR").asFloat(), 100.0);
        for (int n = 1; n <= 3; ++n)
            QVERIFY(q.fieldByName(comparison::field("PERCENTUAL_MENOR_VALOR", n)).isNull());
    });
}

// A post writes the participants whose values changed, one statement each,
// in one transaction; a second post of the same values writes nothing.
void tst_U_CotacaoCompraDetalhe::onlyChangedParticipantsWritten() {
    createProcess(526, 12, 2);
    onScreen(526, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        QVERIFY(q.locate("CODIGO_MATERIAL", 102));
        plat::Trace::clear();
        q.edit();
        q.fieldByName("VALOR_UNITARIO_4").setValue(1.25);
        q.fieldByName("VALOR_UNITARIO_11").setValue(2.5);
        q.post();
        QCOMPARE(writes(), 2);
        int begins = 0, commits = 0;
        for (const plat::TraceEntry &e : plat::Trace::entries()) {
            begins += e.statement == QStringLiteral("BEGIN");
            commits += e.statement == QStringLiteral("COMMIT");
        }
        QCOMPARE(begins, 1);
        QCOMPARE(commits, 1);
        // The checks' reads travel together with the winner lock; then the
        // lowest value, and the transaction's own three.
        QVERIFY2(plat::Trace::roundTrips() <= 5, qPrintable(plat::Trace::statements().join('\n')));
        QCOMPARE(item(526, 11, 102, "valor_unitario"), QStringLiteral("2.5"));
        plat::Trace::clear();
        q.edit();
        q.post();
        QCOMPARE(writes(), 0);
        // Writing again after a write goes against what was written.
        q.edit();
        q.fieldByName("VALOR_UNITARIO_4").setValue(1.75);
        q.post();
        QCOMPARE(writes(), 1);
        QCOMPARE(item(526, 4, 102, "valor_unitario"), QStringLiteral("1.75"));
    });
}

// Typing one participant's price writes that participant alone, its total
// to the cent and every amount as the decimal it is; the other
// participant's stored total (with cents, not the formula's 328.748) and
// its quote total stay as they are, also once the window has closed.
void tst_U_CotacaoCompraDetalhe::typedPriceWritesOnlyItsParticipant() {
    precoComoGravado(561);
    onScreen(561, [&](TF_CotacaoCompraDetalhe &d) {
        plat::GridTableView *grid = d.supplierColumn(2)->cxGridFor;
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 101));
        const int row = d.Q_Material->currentIndex();
        const int col = grid->indexOf(grid->columnByName("cxGridFor_2VALOR_UNITARIO_2"));
        typeIntoCell(d, 2, "VALOR_UNITARIO", row, QStringLiteral("21,5"));
        plat::Trace::clear();
        grid->setCurrentIndex(grid->model()->index(1 - row, col)); // leaves the row
        QCOMPARE(d.Q_Material->state(), plat::Query::State::Browse);
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 101));
        QCOMPARE(writes(), 1);
        // 3 × 21.5 + 23 % + 4.2 − 1.1 + 0.35 = 82.785
        QCOMPARE(d.Q_Material->fieldByName("VALOR_TOTAL_2").asFloat(), 82.79);
        QCOMPARE(d.Q_Material->fieldByName("VALOR_TOTAL_1").asFloat(), 328.75);
        for (const plat::TraceEntry &e : plat::Trace::entries())
            if (e.statement.startsWith("UPDATE DORVA_MAT.COTACAO_COMPRA_MATERIAL"))
                // As decimal text (the trace quotes a text).
                QCOMPARE(e.paramValue("VALOR_TOTAL"), QStringLiteral("'82.79'"));
    });
    QCOMPARE(item(561, 2, 101, "valor_total"), QStringLiteral("82.79"));
    QCOMPARE(item(561, 1, 101, "valor_total"), QStringLiteral("328.75"));
    QCOMPARE(item(561, 1, 101, "valor_unitario"), QStringLiteral("32.8748"));
    QCOMPARE(scalar("SELECT valor_total FROM dorva_mat.cotacao_compra_fornecedor WHERE"
                    " id_cotacao_compra_fornecedor = 56101"),
             QStringLiteral("403.88"));
    QCOMPARE(scalar("SELECT valor_total FROM dorva_mat.cotacao_compra_fornecedor WHERE"
                    " id_cotacao_compra_fornecedor = 56102"),
             QStringLiteral("302.79"));
    // No amount of the sheet's writes, the closing's included, travelled
    // as a double's seventeen digits.
    static const QRegularExpression noise(QStringLiteral("\\.\\d{9,}"));
    for (const plat::TraceEntry &e : plat::Trace::entries())
        if (e.statement.startsWith("UPDATE"))
            for (const QString &value : e.paramValues)
                QVERIFY2(!value.contains(noise), qPrintable(e.toString()));
}

// The supplier changed its own price on the web (another participant)
// while the buyer typed: the buyer's post goes through and the supplier's
// price stands.
void tst_U_CotacaoCompraDetalhe::supplierWebChangeNotRefused() {
    precoComoGravado(562);
    onScreen(562, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        exec("UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 31.9, valor_total = 319"
             " WHERE id_cotacao_compra_fornecedor = 56201 AND codigo_material = 101");
        QVERIFY(q.locate("CODIGO_MATERIAL", 101));
        q.edit();
        q.fieldByName("VALOR_UNITARIO_2").setValue(21.5);
        try {
            q.post();
        } catch (const plat::Error &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(q.state(), plat::Query::State::Browse);
    });
    QCOMPARE(item(562, 2, 101, "valor_unitario"), QStringLiteral("21.5"));
    QCOMPARE(item(562, 1, 101, "valor_unitario"), QStringLiteral("31.9"));
    QCOMPARE(item(562, 1, 101, "valor_total"), QStringLiteral("319"));
}

// A price the supplier typed on the web meanwhile is never overwritten:
// the post is refused, nothing of it is written, the row stays in edit.
void tst_U_CotacaoCompraDetalhe::webPriceNeverOverwritten() {
    createProcess(527, 2);
    onScreen(527, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        QVERIFY(q.locate("CODIGO_MATERIAL", 101));
        exec(
            "UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 9.99, valor_total = 99.9"
            " WHERE id_cotacao_compra_fornecedor = 52702 AND codigo_material = 101");
        q.edit();
        q.fieldByName("VALOR_UNITARIO_1").setValue(5);
        q.fieldByName("VALOR_UNITARIO_2").setValue(6);
        QString erro;
        try {
            q.post();
        } catch (const plat::Error &e) {
            erro = e.message();
        }
        QVERIFY2(erro.contains(QStringLiteral("alterados por outro usuário")), qPrintable(erro));
        QCOMPARE(q.state(), plat::Query::State::Edit);
        QCOMPARE(q.fieldByName("VALOR_UNITARIO_1").asFloat(), 5.0);
        QCOMPARE(item(527, 2, 101, "valor_unitario"), QStringLiteral("9.99"));
        QCOMPARE(item(527, 1, 101, "valor_unitario"), QStringLiteral("11"));
        q.cancel();
    });
}

// With a winner nothing of a changed row is checked, asked or written.
void tst_U_CotacaoCompraDetalhe::winnerLockFirst() {
    createProcess(528, 1);
    exec("UPDATE dorva_mat.cotacao_compra_material SET justificativa_quantidade = 'NADA'"
         " WHERE id_cotacao_compra_fornecedor = 52801");
    onScreen(528, [&](TF_CotacaoCompraDetalhe &d) {
        exec("UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1 WHERE "
             "id_cotacao_compra_fornecedor = 52801");
        plat::Query &q = *d.Q_Material;
        QVERIFY(q.locate("CODIGO_MATERIAL", 101));
        plat::Trace::clear();
        q.edit();
        q.fieldByName("QUANTIDADE_COMPRA_1").setValue(10);
        q.fieldByName("VALOR_UNITARIO_1").setValue(1);
        ModalAnswerer answer("OK");
        QVERIFY_THROWS_EXCEPTION(plat::SilentAbort, q.post());
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(),
                 QStringLiteral("Não é possível alterar os dados, a cotação está encerrada!"));
        QCOMPARE(answer.type(), QStringLiteral("Information"));
        for (const plat::TraceEntry &e : plat::Trace::entries())
            QVERIFY2(!e.statement.contains("UPDATE"), qPrintable(e.statement));
        QCOMPARE(item(528, 1, 101, "justificativa_quantidade"), QStringLiteral("NADA"));
        q.cancel();
    });
}

// Items 1000, discount 10 %, surcharge 50 $, freight 30: 980. Freight by
// the issuer is none, and its value is not typed.
void tst_U_CotacaoCompraDetalhe::quoteTotal() {
    createProcess(529, 1, 1);
    exec("UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 100, valor_total = 1000"
         " WHERE id_cotacao_compra_fornecedor = 52901");
    onScreen(529, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &c = *d.supplierColumn(1);
        plat::Query &f = *c.Q_Fornecedor;
        c.rdgFretePorConta->button(1)->click();
        QCOMPARE(f.fieldByName("TIPO_FRETE").asString(), QStringLiteral("F"));
        QVERIFY(c.edtValorFrete->isEnabled());
        f.fieldByName("VALOR_FRETE").setValue(30);
        f.fieldByName("DESCONTO").setValue(10);
        f.fieldByName("DESCRICAO_TIPO_DESCONTO").setValue("%");
        f.fieldByName("ACRESCIMO").setValue(50);
        f.fieldByName("DESCRICAO_TIPO_ACRESCIMO").setValue("$");
        d.edtAcrescimoExit(c.edtAcrescimo);
        QCOMPARE(f.fieldByName("VALOR_TOTAL").asFloat(), 980.0);
        c.rdgFretePorConta->button(2)->click();
        QCOMPARE(f.fieldByName("VALOR_FRETE").asFloat(), 0.0);
        QVERIFY(!c.edtValorFrete->isEnabled());
        QCOMPARE(f.fieldByName("VALOR_TOTAL").asFloat(), 950.0);
        // Leaving the terms saves them, with the types as stored codes.
        d.AtualizaDadosFornecedor(1);
        QCOMPARE(f.state(), plat::Query::State::Browse);
    });
    QCOMPARE(
        scalar(
            "SELECT tipo_frete || valor_frete::text || '|' || tipo_desconto || desconto::text || "
            "'|' ||"
            " tipo_acrescimo || acrescimo::text || '|' || valor_total::text FROM"
            " dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra_fornecedor = 52901"),
        QStringLiteral("R0|P10|V50|950"));
}

// A term with a discount imposes it as a percentage when chosen; leaving
// the box on the same term keeps a discount typed meanwhile; a term of
// another supplier is refused.
void tst_U_CotacaoCompraDetalhe::paymentTerm() {
    createProcess(530, 2, 1);
    onScreen(530, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &c = *d.supplierColumn(2);
        plat::Query &f = *c.Q_Fornecedor;
        QCOMPARE(c.cmbPrazoPagamento->count(), 5); // the global terms only
        d.cmbPrazoPagamentoEnter(c.cmbPrazoPagamento);
        c.cmbPrazoPagamento->setKeyValue(1); // À VISTA, 2 %
        d.cmbPrazoPagamentoExit(c.cmbPrazoPagamento);
        QCOMPARE(f.fieldByName("DESCONTO").asFloat(), 2.0);
        QCOMPARE(f.fieldByName("DESCRICAO_TIPO_DESCONTO").asString(), QStringLiteral("%"));
        QCOMPARE(f.fieldByName("DESCRICAO_CONDICAO_PAGAMENTO").asString(),
                 QStringLiteral("À VISTA"));
        d.cmbPrazoPagamentoEnter(c.cmbPrazoPagamento);
        f.fieldByName("DESCONTO").setValue(1);
        d.cmbPrazoPagamentoExit(c.cmbPrazoPagamento);
        QCOMPARE(f.fieldByName("DESCONTO").asFloat(), 1.0);
        d.cmbPrazoPagamentoEnter(c.cmbPrazoPagamento);
        c.cmbPrazoPagamento->setKeyValue(3); // no discount of its own
        d.cmbPrazoPagamentoExit(c.cmbPrazoPagamento);
        QCOMPARE(f.fieldByName("DESCONTO").asFloat(), 1.0);
        f.fieldByName("ID_CONDICAO_PAGAMENTO_COMPRA").setValue(6); // Ferragens Progresso's own
        ModalAnswerer answer("OK");
        QVERIFY_THROWS_EXCEPTION(plat::SilentAbort, d.cmbPrazoPagamentoExit(c.cmbPrazoPagamento));
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(),
                 QStringLiteral("Prazo Pagamento não localizado para o Fornecedor!"));
        QVERIFY(f.isEditing());
        f.cancel();
        // Supplier 1001 is offered its own term besides the global ones.
        QCOMPARE(d.supplierColumn(1)->cmbPrazoPagamento->count(), 6);
    });
}

// Closing a quote whose validity has passed is refused and the quote stays
// open; today passes.
void tst_U_CotacaoCompraDetalhe::validityDate() {
    createProcess(531, 1, 1);
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET data_validade = current_date - 1"
         " WHERE id_cotacao_compra_fornecedor = 53101");
    onScreen(531, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &f = *d.supplierColumn(1)->Q_Fornecedor;
        f.edit();
        f.fieldByName("ENCERRADA").setValue(1);
        ModalAnswerer answer("OK");
        QVERIFY_THROWS_EXCEPTION(plat::SilentAbort, f.post());
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(),
                 QStringLiteral("A Data de Validade deve ser maior ou igual a data atual! "));
        QCOMPARE(f.fieldByName("ENCERRADA").asInteger(), 0);
        QVERIFY(f.isEditing());
        f.fieldByName("DATA_VALIDADE").setValue(QDate::currentDate());
        f.fieldByName("ENCERRADA").setValue(1);
        f.post();
    });
    QCOMPARE(scalar("SELECT encerrada FROM dorva_mat.cotacao_compra_fornecedor WHERE"
                    " id_cotacao_compra_fornecedor = 53101"),
             QStringLiteral("1"));
}

void tst_U_CotacaoCompraDetalhe::validityOfNoQuoteYearRefused_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("pt") << 1 << "01010001"
                        << "'01/01/0001' está fora do período aceito para \"Validade\" "
                           "(01/01/1900 a 31/12/2099).";
    QTest::newRow("es") << 2 << "31129999"
                        << "'31/12/9999' está fuera del período aceptado para \"Validez\" "
                           "(01/01/1900 a 31/12/2099).";
    QTest::newRow("en") << 3 << "01010001"
                        << "'01/01/0001' is outside the period accepted for \"Valid Until\" "
                           "(01/01/1900 to 31/12/2099).";
}

// A validity date of a year no quote has (a slip of the finger) is
// refused when it is left, naming the row's title in the session's
// language; the focus stays and nothing of it is stored.
void tst_U_CotacaoCompraDetalhe::validityOfNoQuoteYearRefused() {
    QFETCH(int, language);
    QFETCH(QString, date);
    QFETCH(QString, refusal);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
    const auto restore =
        qScopeGuard([] { DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1); });
    static int numero = 574;
    createProcess(++numero, 1, 1);
    onScreen(numero, [&](TF_CotacaoCompraDetalhe &d) {
        layoutcheck::showAndSettle(&d);
        sheet::SupplierColumn &c = *d.supplierColumn(1);
        c.edtValidade->setFocus();
        QTRY_VERIFY(c.edtValidade->hasFocus());
        c.edtValidade->home(false);
        QTest::keyClicks(c.edtValidade, date);
        QString said;
        ModalAnswerer answer(closingsheet::noteText(said));
        c.edtDesconto->setFocus();
        const bool refused = answer.waitDone();
        const QWidget *focus = d.focusWidget();
        const QDate validity = c.Q_Fornecedor->fieldByName("DATA_VALIDADE").asDate();
        c.Q_Fornecedor->cancel();
        QVERIFY2(refused, qPrintable(answer.error()));
        QCOMPARE(said, refusal);
        QCOMPARE(focus, c.edtValidade);
        QCOMPARE(validity, QDate::currentDate().addDays(10));
    });
    QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.cotacao_compra_fornecedor"
                    " WHERE id_cotacao_compra_fornecedor = $1::numeric * 100 + 1"
                    " AND data_validade = current_date + 10",
                    {QString::number(numero)}),
             QStringLiteral("1"));
}

// One participant switched to dollars: the flag becomes 'S', the reopened
// comparison converts, a rebuild keeps the flag; back to reais gives 'N'.
void tst_U_CotacaoCompraDetalhe::currencyFlag() {
    createProcess(532, 2, 1);
    onScreen(532, [&](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.Q_Material->paramByName("converter").asString(), QStringLiteral("N"));
        plat::Query &f = *d.supplierColumn(2)->Q_Fornecedor;
        f.edit();
        f.fieldByName("CODIGO_MOEDA").setValue(2);
        d.edtMoedaExit(d.supplierColumn(2)->edtMoeda);
        QCOMPARE(f.fieldByName("DESCRICAO_MOEDA").asString(), QStringLiteral("DÓLAR AMERICANO"));
        QCOMPARE(f.fieldByName("CIFRA_MOEDA").asString(), QStringLiteral("US$"));
        f.post();
        QCOMPARE(d.Q_Material->paramByName("converter").asString(), QStringLiteral("S"));
        const double dolar = scalar("SELECT dorva_fin.valor_indice(2, current_date)").toDouble();
        QCOMPARE(d.Q_Material->fieldByName("VALOR_TOTAL_CONVERTIDO_2").asFloat(),
                 std::round(d.Q_Material->fieldByName("VALOR_TOTAL_2").asFloat() * dolar * 100) /
                     100);
        d.B_Localiza->click();
        QCOMPARE(d.Q_Material->paramByName("converter").asString(), QStringLiteral("S"));
        f.edit();
        f.fieldByName("CODIGO_MOEDA").setValue(1);
        f.post();
        QCOMPARE(d.Q_Material->paramByName("converter").asString(), QStringLiteral("N"));
    });
}

// A header whose state or total another user changed since it was read is
// not saved: the user is told to reopen, nothing is overwritten.
void tst_U_CotacaoCompraDetalhe::headerRefusedWhenChangedByAnother() {
    createProcess(533, 1, 1);
    onScreen(533, [&](TF_CotacaoCompraDetalhe &d) {
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = 1234"
             " WHERE id_cotacao_compra_fornecedor = 53301");
        plat::Query &f = *d.supplierColumn(1)->Q_Fornecedor;
        f.edit();
        f.fieldByName("OBSERVACAO_FORNECEDOR").setValue("ENTREGA PARCIAL");
        QString erro;
        try {
            f.post();
        } catch (const plat::Error &e) {
            erro = e.message();
        }
        QVERIFY2(erro.contains(QStringLiteral("saia e entre novamente")), qPrintable(erro));
        QVERIFY(f.isEditing());
        QVERIFY(scalar("SELECT observacao_fornecedor FROM dorva_mat.cotacao_compra_fornecedor"
                       " WHERE id_cotacao_compra_fornecedor = 53301")
                    .isNull());
        QCOMPARE(scalar("SELECT valor_total FROM dorva_mat.cotacao_compra_fornecedor"
                        " WHERE id_cotacao_compra_fornecedor = 53301"),
                 QStringLiteral("1234"));
        f.cancel();
    });
}

// Two buyers on one participant: this one leaves a row with a price of
// cents, and the participant's total waits in its header; the other prices
// another material of the same participant. Saving the header stores the
// total the stored items give, freight included, and the sheet shows it.
void tst_U_CotacaoCompraDetalhe::quoteTotalSummedWhenSaved() {
    createProcess(566, 1, 2);
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET tipo_frete = 'F', valor_frete = 18.35"
         " WHERE id_cotacao_compra_fornecedor = 56601");
    onScreen(566, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &c = *d.supplierColumn(1);
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 101));
        const int row = d.Q_Material->currentIndex();
        typeIntoCell(d, 1, "VALOR_UNITARIO", row, QStringLiteral("31,27"));
        plat::GridTableView *grid = c.cxGridFor;
        grid->setCurrentIndex(grid->model()->index(1 - row, grid->currentIndex().column()));
        QCOMPARE(item(566, 1, 101, "valor_total").toDouble(), 312.70);
        plat::Query &f = *c.Q_Fornecedor;
        QVERIFY(f.isEditing());
        QCOMPARE(f.fieldByName("VALOR_TOTAL").asFloat(), 18.35 + 312.70 + 120);
        // The other buyer's price of the second material, as its sheet
        // stores it.
        exec("UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 13.91,"
             " valor_total = 139.10 WHERE id_cotacao_compra_fornecedor = 56601"
             " AND codigo_material = 102");
        d.AtualizaDadosFornecedor(1);
        QCOMPARE(f.state(), plat::Query::State::Browse);
        QCOMPARE(c.txtValorTotal->text(), QStringLiteral("470,15"));
    });
    QCOMPARE(scalar("SELECT valor_total FROM dorva_mat.cotacao_compra_fornecedor"
                    " WHERE id_cotacao_compra_fornecedor = 56601")
                 .toDouble(),
             470.15);
}

// A currency or a delivery place that does not exist is refused with a
// message instead of being stored with no description.
void tst_U_CotacaoCompraDetalhe::unknownCodesRefused() {
    createProcess(534, 1, 1);
    onScreen(534, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &c = *d.supplierColumn(1);
        plat::Query &f = *c.Q_Fornecedor;
        f.edit();
        f.fieldByName("CODIGO_MOEDA").setValue(77);
        {
            ModalAnswerer answer("OK");
            QVERIFY_THROWS_EXCEPTION(plat::SilentAbort, d.edtMoedaExit(c.edtMoeda));
            QVERIFY(answer.waitDone());
            QCOMPARE(answer.text(), QStringLiteral("Moeda não localizada!"));
        }
        f.fieldByName("CODIGO_MOEDA").setValue(1);
        f.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").setValue(99);
        {
            ModalAnswerer answer("OK");
            QVERIFY_THROWS_EXCEPTION(plat::SilentAbort, d.edtLocalEntregaExit(c.edtLocalEntrega));
            QVERIFY(answer.waitDone());
            QCOMPARE(answer.text(), QStringLiteral("Local Entrega não localizado!"));
        }
        f.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").setValue(3);
        d.edtLocalEntregaExit(c.edtLocalEntrega);
        QCOMPARE(f.fieldByName("DESCRICAO_LOCAL").asString(),
                 QStringLiteral("MANUTENÇÃO INDUSTRIAL"));
        f.cancel();
    });
}

// F3 in a column's currency opens the search; the chosen currency goes
// into the quote header, whose description and symbol follow.
void tst_U_CotacaoCompraDetalhe::currencySearchByF3() {
    createProcess(541, 2, 1);
    onScreen(541, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &c = *d.supplierColumn(2);
        c.edtMoeda->setFocus();
        int linhas = 0;
        ModalAnswerer answer([&](QWidget *modal) {
            auto *searchFor = qobject_cast<TF_PesquisaGlobal2 *>(modal);
            QVERIFY(searchFor);
            linhas = searchFor->Query->recordCount();
            for (searchFor->Query->first(); !searchFor->Query->eof(); searchFor->Query->next())
                if (searchFor->Query->field(0).asInteger() == 2)
                    break;
            QTest::keyClick(searchFor->DBGrid1, Qt::Key_Return);
        });
        QTest::keyClick(c.edtMoeda, Qt::Key_F3);
        QVERIFY(answer.waitDone());
        QCOMPARE(linhas, 3);
        plat::Query &f = *c.Q_Fornecedor;
        QVERIFY(f.isEditing());
        QCOMPARE(f.fieldByName("CODIGO_MOEDA").asInteger(), 2);
        QCOMPARE(f.fieldByName("DESCRICAO_MOEDA").asString(), QStringLiteral("DÓLAR AMERICANO"));
        QCOMPARE(c.txtCifraMoeda->text(), QStringLiteral("US$"));
        f.cancel();
    });
}

// The column's register button posts the typed row, then shows the
// payment-term register modally and releases it.
void tst_U_CotacaoCompraDetalhe::paymentTermRegister() {
    createProcess(542, 2, 1);
    onScreen(542, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &c = *d.supplierColumn(1);
        QString titulo;
        bool global = false;
        ModalAnswerer answer([&](QWidget *modal) {
            titulo = modal->windowTitle();
            global = modal == F_CondicaoPagamentoCompra;
            modal->close();
        });
        c.btnCadastroPrazoPagamento->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(titulo, QStringLiteral("Condições Pagamento"));
        QVERIFY(global);
        QVERIFY(!F_CondicaoPagamentoCompra);
    });
}

// A user allowed to extend terms changes delivery days of a closed quote
// after the winners: saved, and the order follows in the same
// transaction; any other change stays locked.
void tst_U_CotacaoCompraDetalhe::extendTermsAfterWinners() {
    createProcess(535, 1, 1);
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1 WHERE id_cotacao_compra = "
         "535");
    exec("UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1 WHERE "
         "id_cotacao_compra_fornecedor = 53501");
    exec("INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo,"
         " numero_processo, codigo_empresa, codigo_fornecedor, data_emissao, previsao_entrega)"
         " VALUES (2026, 53501, 2026, 535, 1, 1001, DATE '2026-05-01', DATE '2026-05-06')");
    exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
         " sequencial_item_compra, codigo_material, quantidade, quantidade_recebida)"
         " VALUES (2026, 53501, 1, 101, 10, 0)");
    exec("UPDATE dorva_rh.funcionario SET permite_prorrogar_entr_venc = 1 WHERE username = "
         "'COMPRADOR'");
    onScreen(535, [&](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.mayExtendTerms(), 1);
        sheet::SupplierColumn &c = *d.supplierColumn(1);
        QVERIFY(c.edtPrazoEntrega->isEnabled());
        QVERIFY(!c.edtMoeda->isEnabled());
        plat::Query &f = *c.Q_Fornecedor;
        f.edit();
        f.fieldByName("PRAZO_ENTREGA").setValue(12);
        f.post();
        QCOMPARE(f.state(), plat::Query::State::Browse);
        f.edit();
        f.fieldByName("OBSERVACAO_FORNECEDOR").setValue("OUTRA");
        ModalAnswerer answer("OK");
        QVERIFY_THROWS_EXCEPTION(plat::SilentAbort, f.post());
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(),
                 QStringLiteral("Não é possível alterar os dados, a cotação está encerrada!"));
        f.cancel();
    });
    exec("UPDATE dorva_rh.funcionario SET permite_prorrogar_entr_venc = 0 WHERE username = "
         "'COMPRADOR'");
    QCOMPARE(scalar("SELECT prazo_entrega FROM dorva_mat.cotacao_compra_fornecedor WHERE"
                    " id_cotacao_compra_fornecedor = 53501"),
             QStringLiteral("12"));
    QCOMPARE(scalar("SELECT to_char(previsao_entrega, 'YYYY-MM-DD') FROM dorva_mat.ordem_compra"
                    " WHERE numero_ordem_compra = 53501"),
             QStringLiteral("2026-05-13"));
}

// Closing writes a row left in edit while the quotation has no winner, and
// drops it once one exists.
void tst_U_CotacaoCompraDetalhe::closingWritesOnlyWithoutWinner() {
    createProcess(536, 1, 1);
    onScreen(536, [&](TF_CotacaoCompraDetalhe &d) {
        d.Q_Material->edit();
        d.Q_Material->fieldByName("VALOR_UNITARIO_1").setValue(4);
    });
    QCOMPARE(item(536, 1, 101, "valor_unitario"), QStringLiteral("4"));
    exec("UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1 WHERE "
         "id_cotacao_compra_fornecedor = 53601");
    onScreen(536, [&](TF_CotacaoCompraDetalhe &d) {
        d.Q_Material->edit();
        d.Q_Material->fieldByName("VALOR_UNITARIO_1").setValue(3);
    });
    QCOMPARE(item(536, 1, 101, "valor_unitario"), QStringLiteral("4"));
}

// A price still in its cell's editor when the window closes is written.
void tst_U_CotacaoCompraDetalhe::closingKeepsPriceInEditor() {
    createProcess(538, 2, 1);
    onScreen(538, [&](TF_CotacaoCompraDetalhe &d) {
        plat::GridTableView *grid = d.supplierColumn(2)->cxGridFor;
        const int col = grid->indexOf(grid->columnByName("cxGridFor_2VALOR_UNITARIO_2"));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, col));
        grid->edit(grid->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "4,25");
        QCOMPARE(d.Q_Material->state(), plat::Query::State::Browse);
    });
    QCOMPARE(item(538, 2, 101, "valor_unitario"), QStringLiteral("4.25"));
    QCOMPARE(item(538, 2, 101, "valor_total"), QStringLiteral("42.5"));
}

// Cancel at the closing question keeps the window open: nothing of the
// sheet is written and the list is not refreshed.
void tst_U_CotacaoCompraDetalhe::closingCancelledStaysOpen() {
    createProcess(540, 1, 1);
    onScreen(540, [&](TF_CotacaoCompraDetalhe &d) {
        d.MainTable->edit();
        d.MainTable->fieldByName("DESCRICAO").setValue("OUTRA");
        d.Q_Material->edit();
        d.Q_Material->fieldByName("VALOR_UNITARIO_1").setValue(3);
        plat::Trace::clear();
        ModalAnswerer answer("Cancel");
        d.close();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(), QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        QVERIFY(d.isVisible());
        QCOMPARE(d.Q_Material->state(), plat::Query::State::Edit);
        QVERIFY2(plat::Trace::entries().isEmpty(),
                 qPrintable(plat::Trace::statements().join('\n')));
        d.Q_Material->cancel();
    });
    QCOMPARE(item(540, 1, 101, "valor_unitario"), QStringLiteral("11"));
    QCOMPARE(scalar("SELECT descricao FROM dorva_mat.processo_compra WHERE numero_processo = 540"),
             QStringLiteral("TESTE 540"));
}

// Closing after a refused post (another session changed the participant
// the buyer typed) never traps the window: it asks whether to drop the
// row's typed values. No keeps the window and the typing, Esc in the grid
// then cancels the row and the window closes; Yes drops them and closes.
void tst_U_CotacaoCompraDetalhe::closingAfterRefusedRow() {
    createProcess(563, 2, 1);
    const QString pergunta = QStringLiteral(
        "Os dados digitados não puderam ser gravados. Deseja descartá-los e fechar a tela?");
    onScreen(563, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        exec(
            "UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 9.99, valor_total = 99.9"
            " WHERE id_cotacao_compra_fornecedor = 56302");
        q.edit();
        q.fieldByName("VALOR_UNITARIO_2").setValue(6);
        QString erro;
        ModalAnswerer answer(closingsheet::noteText(erro));
        answer.then("No");
        d.close();
        QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
        QVERIFY2(erro.contains(QStringLiteral("alterados por outro usuário")), qPrintable(erro));
        QCOMPARE(answer.text(1), pergunta);
        QVERIFY(d.isVisible());
        QCOMPARE(q.state(), plat::Query::State::Edit);
        QCOMPARE(q.fieldByName("VALOR_UNITARIO_2").asFloat(), 6.0);
        plat::GridTableView *grid = d.supplierColumn(2)->cxGridFor;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(q.state(), plat::Query::State::Browse);
        QCOMPARE(q.fieldByName("VALOR_UNITARIO_2").asFloat(), 21.0);
        QVERIFY(d.isVisible());
    });
    QCOMPARE(item(563, 2, 101, "valor_unitario"), QStringLiteral("9.99"));
    onScreen(563, [&](TF_CotacaoCompraDetalhe &d) {
        exec(
            "UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 8.88, valor_total = 88.8"
            " WHERE id_cotacao_compra_fornecedor = 56302");
        d.Q_Material->edit();
        d.Q_Material->fieldByName("VALOR_UNITARIO_2").setValue(5);
        QString erro;
        ModalAnswerer answer(closingsheet::noteText(erro));
        answer.then("Yes");
        d.close();
        QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
        QCOMPARE(answer.text(1), pergunta);
        QTRY_VERIFY(!d.isVisible());
    });
    QCOMPARE(item(563, 2, 101, "valor_unitario"), QStringLiteral("8.88"));
}

// A terms' save that fails on closing (the quote header changed by
// another session) offers to drop the terms, and the window closes; what
// the other session stored stands.
void tst_U_CotacaoCompraDetalhe::closingAfterFailedTermsSave() {
    createProcess(564, 1, 1);
    onScreen(564, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &f = *d.supplierColumn(1)->Q_Fornecedor;
        f.edit();
        f.fieldByName("OBSERVACAO_FORNECEDOR").setValue("ENTREGA PARCIAL");
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = 1234"
             " WHERE id_cotacao_compra_fornecedor = 56401");
        QString erro;
        ModalAnswerer answer(closingsheet::noteText(erro));
        answer.then("Yes");
        d.close();
        QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
        QVERIFY2(erro.contains(QStringLiteral("alterados por outro usuário")), qPrintable(erro));
        QTRY_VERIFY(!d.isVisible());
    });
    QVERIFY(scalar("SELECT observacao_fornecedor FROM dorva_mat.cotacao_compra_fornecedor"
                   " WHERE id_cotacao_compra_fornecedor = 56401")
                .isNull());
    QCOMPARE(scalar("SELECT valor_total FROM dorva_mat.cotacao_compra_fornecedor"
                    " WHERE id_cotacao_compra_fornecedor = 56401"),
             QStringLiteral("1234"));
}

// Over a material's name (the focused column) the hint tells its code,
// name, requester and brand, once per cell, and goes after its pause.
void tst_U_CotacaoCompraDetalhe::materialHint() {
    createProcess(539, 1, 2);
    exec("UPDATE dorva_mat.solicitacao_compra SET marca = 'ACME' WHERE numero_processo = 539");
    onScreen(539, [&](TF_CotacaoCompraDetalhe &d) {
        plat::GridTableView *grid = d.cxGridDBTableView5;
        grid->setFocusedColumn(grid->columnByField("NOME_MATERIAL"));
        d.HintHidePause = 200;
        const QModelIndex cell =
            grid->model()->index(1, grid->indexOf(grid->columnByField("NOME_MATERIAL")));
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 102));
        const QPoint at = grid->visualRect(cell).center();
        auto move = [&](const QPoint &to) {
            QMouseEvent event(QEvent::MouseMove, to, grid->viewport()->mapToGlobal(to),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        };
        plat::Trace::clear();
        move(at);
        QTRY_VERIFY(d.hintDisplayed());
        const QString texto = QToolTip::text();
        QVERIFY2(texto.startsWith(QStringLiteral("Código: 102\nDescrição: ")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("\n\nSolicitante: 1 - ")), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral("\nMarca Solicitada: ACME")), qPrintable(texto));
        const int lidas = int(plat::Trace::entries().size());
        move(at + QPoint(1, 0));
        QCOMPARE(int(plat::Trace::entries().size()), lidas);
        QTRY_VERIFY(!d.hintDisplayed());
        QVERIFY(!d.Timer1->isActive());
    });
}

// Without the update right nothing of the sheet can be changed: grids and
// the columns' controls are read-only, action buttons off, and closing
// posts nothing.
void tst_U_CotacaoCompraDetalhe::readOnlyView() {
    createProcess(537, 2, 1);
    exec("UPDATE dorva.direito_usuario SET no_update = 1 WHERE usuario = 'COMPRADOR'");
    onScreen(537, [&](TF_CotacaoCompraDetalhe &d) {
        for (plat::GridTableView *grid :
             {d.cxGridDBTableView5, d.supplierColumn(1)->cxGridFor, d.supplierColumn(2)->cxGridFor})
            QVERIFY(grid->isReadOnly());
        QVERIFY(d.Q_Material->isReadOnly());
        QVERIFY_THROWS_EXCEPTION(plat::Error, d.Q_Material->edit());
        const int col =
            d.supplierColumn(1)->cxGridFor->indexOf(d.supplierColumn(1)->column("VALOR_UNITARIO"));
        QVERIFY(
            !(d.supplierColumn(1)->cxGridFor->model()->index(0, col).flags() & Qt::ItemIsEditable));
        for (QWidget *w : {static_cast<QWidget *>(d.supplierColumn(2)->edtMoeda),
                           static_cast<QWidget *>(d.supplierColumn(2)->cmbPrazoPagamento),
                           static_cast<QWidget *>(d.supplierColumn(2)->rdgFretePorConta)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        for (plat::ToolButton *b :
             {d.b_EnviarConvite, d.b_vencedor, d.b_FecharCotacao, d.btnAdicionaFornecedor,
              d.supplierColumn(2)->btnEncerrarCotacao, d.supplierColumn(2)->btnMoeda})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(d.supplierColumn(2)->Q_Fornecedor->isReadOnly());
        // The process header takes nothing either.
        for (plat::DBEdit *e : {d.DBEdit2, d.DBEdit3}) {
            const QString before = e->text();
            e->setFocus();
            QTest::keyClicks(e, "9X");
            QCOMPARE(e->text(), before);
        }
        QVERIFY(!d.DBCkB_Redespacho->isEnabled());
        plat::Trace::clear();
    });
    for (const plat::TraceEntry &e : plat::Trace::entries())
        QVERIFY2(!e.statement.startsWith("UPDATE"), qPrintable(e.statement));
    exec("UPDATE dorva.direito_usuario SET no_update = 0 WHERE usuario = 'COMPRADOR'");
    // A following opening with the right edits again.
    onScreen(537, [&](TF_CotacaoCompraDetalhe &d) {
        QVERIFY(!d.Q_Material->isReadOnly());
        QVERIFY(!d.supplierColumn(1)->cxGridFor->isReadOnly());
        QVERIFY(d.supplierColumn(2)->edtMoeda->isEnabled());
        QVERIFY(!d.DBEdit2->isReadOnly());
        QVERIFY(d.DBCkB_Redespacho->isEnabled());
    });
}

// "Final dos Fornecedores" goes to the real end, however many columns.
void tst_U_CotacaoCompraDetalhe::scrollToTheEnd() {
    onScreen(16, [&](TF_CotacaoCompraDetalhe &d) {
        QScrollBar *bar = d.ScrollBox1->horizontalScrollBar();
        QVERIFY(bar->maximum() > 817);
        d.SpeedButton2->click();
        QCOMPARE(bar->value(), bar->maximum());
        d.SpeedButton3->click();
        QCOMPARE(bar->value(), 0);
    });
}

// Every participant's values read whole, side by side: no cell of a
// supplier's grid is narrower than what it shows, and the sheet shows two
// participants' grids whole on the users' desktop.
void tst_U_CotacaoCompraDetalhe::pricesReadWhole_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("pt") << 1;
    QTest::newRow("es") << 2;
    QTest::newRow("en") << 3;
}

void tst_U_CotacaoCompraDetalhe::pricesReadWhole() {
    QFETCH(int, language);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
    onScreen(16, [&](TF_CotacaoCompraDetalhe &d) {
        layoutcheck::showAndSettle(&d);
        celulasInteiras(d);
        const int room = d.ScrollBox1->viewport()->width();
        QVERIFY2(d.supplierColumn(1)->pnlFornecedor->width() +
                         d.supplierColumn(2)->pnlFornecedor->width() <=
                     room,
                 qPrintable(QStringLiteral("%1 + %2 > %3")
                                .arg(d.supplierColumn(1)->pnlFornecedor->width())
                                .arg(d.supplierColumn(2)->pnlFornecedor->width())
                                .arg(room)));
    });
}

// The winners' prices and totals, drawn bold, read whole too, on every
// row, at the opening size on the users' desktop.
void tst_U_CotacaoCompraDetalhe::winnerPricesReadWhole() {
    createProcess(565, 3, 8);
    exec(
        "UPDATE dorva_mat.cotacao_compra_material cm SET valor_unitario = 11000 + cf.ordem * 0.125,"
        " percentual_icms = 18, valor_imposto = 5.5, valor_icms_st = 1234.56,"
        " valor_acrescimo = 999.99, valor_desconto = 888.88,"
        " valor_total = round(10 * (11000 + cf.ordem * 0.125) * 1.235 + 1234.56 + 999.99"
        " - 888.88, 2), vencedor = CASE WHEN cf.ordem = 1 + cm.codigo_material % 3 THEN 1"
        " ELSE 0 END FROM dorva_mat.cotacao_compra_fornecedor cf"
        " WHERE cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor"
        " AND cf.id_cotacao_compra = 565");
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1 WHERE id_cotacao_compra = "
         "565");
    onScreen(565, [&](TF_CotacaoCompraDetalhe &d) {
        layoutcheck::showAndSettle(&d);
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("Limpar Venced&or"));
        celulasInteiras(d);
    });
}

// The company's mail password is not read into the client.
void tst_U_CotacaoCompraDetalhe::mailPasswordNotRead() {
    onScreen(13, [&](TF_CotacaoCompraDetalhe &d) {
        QVERIFY(d.Q_Dados_Empresa->isActive());
        QCOMPARE(d.Q_Dados_Empresa->recordCount(), 1);
        QCOMPARE(d.Q_Dados_Empresa->fieldByName("NOME_COMPRADOR").asString(),
                 QStringLiteral("Carla Compradora"));
        // (whether to store it, GRAVAR_SENHA_AUTENTICACAO, is no secret)
        static const QRegularExpression senha(QStringLiteral("(^|[^_A-Z])SENHA_AUTENTICACAO"),
                                              QRegularExpression::CaseInsensitiveOption);
        QVERIFY(!d.Q_Dados_Empresa->sqlText().contains(senha));
        QVERIFY(!d.Q_Dados_Empresa->findField("SENHA_AUTENTICACAO"));
    });
}

// The sheet shows every caption whole in the three languages.
void tst_U_CotacaoCompraDetalhe::layoutInThreeLanguages() {
    for (int language : {1, 2, 3}) {
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
        onScreen(15, [&](TF_CotacaoCompraDetalhe &d) {
            layoutcheck::showAndSettle(&d);
            LAYOUT_CHECK(&d);
        });
    }
}

// Each column's texts reach its own components in the buyer's language
// as the column is built, once: the columns built later leave the earlier
// ones as they are, and a change of language reaches every column.
void tst_U_CotacaoCompraDetalhe::columnTextsInEachLanguage_data() {
    QTest::addColumn<int>("language");
    // The unit-price caption, "Alterar Vencedor" with its hint, the second
    // freight choice and the attachment's label.
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("pt") << 1
                        << QStringList{"Unitário", "Alterar Vencedor", "Alterar o vencedor",
                                       "Destinatário", "Anexo"};
    QTest::newRow("es") << 2
                        << QStringList{"Unitario", "Cambiar Ganador", "Cambiar el ganador",
                                       "Destinatario", "Anexo"};
    QTest::newRow("en") << 3
                        << QStringList{"Unit Price", "Change Winner", "Change the winner",
                                       "Recipient", "Attachment"};
}

void tst_U_CotacaoCompraDetalhe::columnTextsInEachLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    const auto shown = [](const sheet::SupplierColumn &c) {
        const auto *recipient = c.rdgFretePorConta->findChild<QRadioButton *>(
            c.name(QStringLiteral("rdgFretePorConta")) + QStringLiteral("_1"));
        return QStringList{c.column(QStringLiteral("VALOR_UNITARIO"))->caption(),
                           c.btnVencedor->caption(), c.btnVencedor->toolTip(),
                           recipient ? recipient->text() : QString(),
                           c.lblCaminhoDocumento->text()};
    };
    plat::LangDispatcher &dispatcher = *DataModule_Library->siLangDispatcher_Main;
    dispatcher.setActiveLanguage(language);
    const QString kept = QStringLiteral("kept");
    onScreen(13, [&](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(shown(*d.supplierColumn(1)), texts);
        d.supplierColumn(1)->lblCaminhoDocumento->setText(kept);
    });
    onScreen(16, [&](TF_CotacaoCompraDetalhe &d) {
        for (int n = 2; n <= 12; ++n)
            QCOMPARE(shown(*d.supplierColumn(n)), texts);
        QCOMPARE(d.supplierColumn(1)->lblCaminhoDocumento->text(), kept);
        dispatcher.setActiveLanguage(language % 3 + 1);
        QVERIFY(shown(*d.supplierColumn(12)) != texts);
        dispatcher.setActiveLanguage(language);
        for (int n = 1; n <= 12; ++n)
            QCOMPARE(shown(*d.supplierColumn(n)), texts);
    });
    dispatcher.setActiveLanguage(1);
}

QTEST_MAIN(tst_U_CotacaoCompraDetalhe)
#include "tst_U_CotacaoCompraDetalhe.moc"
