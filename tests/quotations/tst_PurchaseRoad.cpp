// The whole road of one purchase on the demo database, as the buyer walks
// it through the real windows, in three sittings at the sheet: a new
// process from the process list, its sheet filled before it was ever
// saved: the paper and the pens requisitions added
// with the picker (one approval rule for both, as the company's rules
// want), Ferragens Progresso and Rolamentos Paraná added with the
// participant search and invited by e-mail; prices with cents and taxes
// typed into their columns, their terms chosen and each quote closed; the
// winners obtained (the paper to Ferragens, the pens to Rolamentos), the
// purchase closed into two orders whose instalments the closing form
// shows, and sent for approval. Then the workflow approves the orders and
// the buyer sends them from the list by e-mail. Checked on the way: what
// the list shows of the process at each stage, the invitations and orders
// queued for the outside sender, and each order's file read back as a PDF
// naming its approver.

#include "ClosingSheetFixture.h"
#include "ModalAnswerer.h"
#include "PdfText.h"
#include "SheetDialogsFixture.h"
#include "SupplierColumn.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheFechamento.h"
#include "U_CotacaoCompraDetalheParticipante.h"
#include "U_CotacaoCompraEnviarOrdemCompra.h"
#include "data/Query.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBRadioGroup.h"
#include "dbcontrols/DBText.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using closingsheet::noteText;
using Sheet = TF_CotacaoCompraDetalhe;

// The demo's suppliers and materials on the road.
constexpr int Hardware = 1001; // Ferragens Progresso
constexpr int Bearings = 1002; // Rolamentos Paraná
constexpr int Paper = 101;     // 30 packs requested (requisition 2), ICMS 18 %
constexpr int Pens = 104;      // 10 boxes requested, ICMS 18 %

// Does what opens no window (a click, a key that saves); one that opens
// anyway is closed and its text reported, so the road never waits on it.
void quietly(const QString &what, const std::function<void()> &act) {
    QString said;
    {
        ModalAnswerer guard(noteText(said), 30000);
        act();
        guard.takeError(); // no window came: as it should
    }
    QVERIFY2(said.isEmpty(), qPrintable(what + QStringLiteral(": ") + said));
}

void clickQuietly(QAbstractButton *button) {
    quietly(button->objectName(), [button] { button->click(); });
}

// Puts the focus in a control, its window activated first as the buyer's
// click on it does (a dialog just closed leaves no window active here).
void giveFocus(QWidget *control) {
    QWidget *window = control->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    control->setFocus();
    QTRY_VERIFY2(control->hasFocus(), qPrintable(control->objectName()));
}

// Chooses a list's item with the arrow keys, as the buyer does.
void chooseWithKeys(QComboBox *box, int index) {
    giveFocus(box);
    for (int i = 0; i < box->count() && box->currentIndex() != index; ++i)
        QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(box->currentIndex(), index);
}

// Types text into an edit, replacing what it held, and leaves it with Tab.
void typeInto(QWidget *edit, const QString &text) {
    giveFocus(edit);
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->selectAll();
    QTest::keyClicks(edit, text);
    quietly(edit->objectName(), [edit] { QTest::keyClick(edit, Qt::Key_Tab); });
}

// Types the values into a row of a participant's grid from the column
// given on, one cell after the other, each ended with Enter (which moves
// to the next cell, as Tab does, and opens it).
void typeAlongRow(plat::GridTableView *grid, int row, plat::GridColumn *first,
                  const QStringList &values) {
    giveFocus(grid);
    const QModelIndex cell = grid->model()->index(row, grid->indexOf(first));
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    for (const QString &value : values) {
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY2(editor, qPrintable(QStringLiteral("no editor at column %1 for %2")
                                        .arg(grid->currentIndex().column())
                                        .arg(value)));
        editor->selectAll();
        QTest::keyClicks(editor, value);
        const int column = grid->currentIndex().column();
        quietly(grid->objectName(), [editor] { QTest::keyClick(editor, Qt::Key_Return); });
        // The move comes as a Tab of its own, after the key.
        QTRY_VERIFY(grid->currentIndex().column() != column);
    }
}

// A participant's quote of one material as typed: unit price, %ICMS, IPI.
struct Typed {
    int material;
    QString price, icms, ipi;
};

} // namespace

class tst_PurchaseRoad : public closingsheet::SheetSuite {
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_number = 0;
    int m_pens = 0; // the pens' requisition

    // A cell of the process's row on the list, as it reads; "not listed"
    // when the list does not show the process.
    QString shown(const char *field) {
        plat::Query &q = *m_list->Q_Maintable;
        if (!q.locate(QStringLiteral("NUMERO_PROCESSO"), m_number))
            return QStringLiteral("not listed");
        plat::GridTableView *view = m_list->DTVMaintable;
        const int column = view->indexOf(view->columnByField(QLatin1String(field)));
        return view->model()->index(q.currentIndex(), column).data().toString();
    }
    // Its "Situação".
    QString shownStatus() { return shown("SITUACAO_COMPRA"); }
    // Its "Cotações" (closed of all), once the list is refreshed.
    QString shownQuotes() {
        m_list->B_Localiza->click();
        return shown("QTDE_GRID");
    }
    // Ticks a status box of the list (which refreshes it).
    void tick(QCheckBox *box) {
        if (!box->isChecked())
            box->click();
    }
    QStringList orders() {
        return scalar("SELECT string_agg(ano_ordem_compra || '/' || numero_ordem_compra, ','"
                      " ORDER BY numero_ordem_compra) FROM dorva_mat.ordem_compra"
                      " WHERE ano_processo = extract(year FROM current_date)"
                      " AND numero_processo = $1::numeric",
                      {QString::number(m_number)})
            .split(u',', Qt::SkipEmptyParts);
    }
    void onSheet(const std::function<void(Sheet &)> &body);
    void lastYearsTwin();
    void fillNewProcess();
    void addRequisitions(Sheet &d);
    void addParticipant(Sheet &d, int supplier, int n);
    void chooseTerms(Sheet &d, int n, const QString &days, const QString &term);
    void invite(Sheet &d, int n);
    void typePrices(Sheet &d, int n, const QList<Typed> &quotes);
    void closeAndReview(Sheet &d);
    void sendOrders();
    void checkQueuedOrders();

    // Only the process of the road in the list's period; the login handed
    // over for the order sending's own connection.
    void prepareSuite() override {
        SheetSuite::prepareSuite();
        QVERIFY(m_tmp.isValid());
        m_pens = scalar("SELECT numero_solicitacao FROM dorva_mat.solicitacao_compra"
                        " WHERE codigo_material = 104 AND codigo_empresa = 1 AND aprovado = 'S'"
                        " AND numero_processo IS NULL")
                     .toInt();
        QVERIFY(m_pens > 0);
        lastYearsTwin();
    }

public:
    // The send folders are made in a temporary folder of this test's own.
    tst_PurchaseRoad() : SheetSuite({.ownProcessesOnly = true, .handOverLogin = true}) {
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }

private slots:

    void roadOfOneRequest();
};

// Last year's process of the number the new process will get, bought from
// the same suppliers: paper from Ferragens Progresso, its order approved
// and waiting to be sent, its instalments and its requisition's file for
// the supplier. Nothing of it may show on the road.
void tst_PurchaseRoad::lastYearsTwin() {
    const QString number =
        scalar("SELECT CASE WHEN is_called THEN last_value + 1 ELSE last_value END"
               " FROM dorva_mat.sq_numero_processo_compra");
    const QString year = scalar("SELECT extract(year FROM current_date)::integer - 1");
    const QStringList key{year, number};
    exec("INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo, data_abertura,"
         " descricao, situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega,"
         " redespacho) VALUES ($1::numeric, $2::numeric, current_date - 365, 'PAPEL',"
         " 'D', 'COMPRADOR', 1, 1, 0)",
         key);
    exec("INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo,"
         " numero_processo) VALUES (90000 + $2::numeric, $1::numeric, $2::numeric)",
         key);
    exec("INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, tipo,"
         " forma, codigo_empresa, data, codigo_material, quantidade, codigo_unidade_medida,"
         " aprovado, codigo_funcionario, ano_processo, numero_processo)"
         " VALUES ($1::numeric, 9101, 1, 1, 1, current_date - 366, 101, 12, 'PC', 'S', 1,"
         " $1::numeric, $2::numeric)",
         key);
    exec("INSERT INTO dorva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
         " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo, enviar_fornecedor)"
         " VALUES (9101, $1::numeric, 9101, 'ano_passado.txt', 'x', 1)",
         {year});
    exec("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
         " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda, tipo_frete,"
         " valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega,"
         " data_validade, id_condicao_pagamento_compra, formato_envio, valor_total)"
         " VALUES (900000 + $1::numeric, 90000 + $1::numeric, 1001, 1, 1, 1, 'C', 0, 0, 'P', 0,"
         " 'P', 3, current_date - 300, 1, 'E', 199.99)",
         {number});
    exec("INSERT INTO dorva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
         " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario,"
         " tipo_imposto, percentual_icms, valor_total)"
         " VALUES (900000 + $1::numeric, 101, 'PC', 12, 12, 14.1236, 'P', 18, 199.99)",
         {number});
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(90000 + $1::numeric, current_date, 'N')",
         {number});
    exec("SELECT pkg_cotacao_compra.gerar_ordem_compra($1::numeric, $2::numeric)", key);
    exec("SELECT pkg_cotacao_compra.liberar_ordem_compra($1::numeric, $2::numeric)", key);
    exec("SELECT pkg_workflow.approve_purchase_order(ano_ordem_compra, numero_ordem_compra)"
         " FROM dorva_mat.ordem_compra WHERE ano_processo = $1::numeric"
         " AND numero_processo = $2::numeric",
         key);
    QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.pagamento_compra WHERE ano_processo ="
                    " $1::numeric AND numero_processo = $2::numeric",
                    key),
             QStringLiteral("1"));
}

// "&Novo" on the list: the sheet opens on a new process; its description
// typed, the requisitions and participants added at once (which saves the
// process first), the participants invited; "&Grava" asks nothing more
// and the list shows the process pending.
void tst_PurchaseRoad::fillNewProcess() {
    ModalAnswerer answer([&](QWidget *modal) {
        auto *d = qobject_cast<Sheet *>(modal);
        QVERIFY2(d, qPrintable(modal->objectName()));
        typeInto(d->DBEdit2, QStringLiteral("PAPEL E CANETAS DO ESCRITÓRIO"));
        addRequisitions(*d);
        if (QTest::currentTestFailed())
            return;
        addParticipant(*d, Hardware, 1);
        addParticipant(*d, Bearings, 2);
        if (QTest::currentTestFailed())
            return;
        for (int n : {1, 2}) {
            invite(*d, n);
            if (QTest::currentTestFailed())
                return;
        }
        clickQuietly(d->B_Grava);
    });
    m_list->B_Novo->click();
    QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
    m_number = m_list->Q_Maintable->fieldByName(QStringLiteral("NUMERO_PROCESSO")).asInteger();
    // The number last year's process has.
    QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.processo_compra WHERE numero_processo ="
                    " $1::numeric",
                    {QString::number(m_number)}),
             QStringLiteral("2"));
    m_list->B_Localiza->click();
    QCOMPARE(shownStatus(), QStringLiteral("Pendente"));
}

// "+ Sol.": the paper's requisition and the pens', both of family 1 and
// group 1.
void tst_PurchaseRoad::addRequisitions(Sheet &d) {
    QVERIFY(d.b_AdicionaSolicitacao->isEnabled());
    QStringList said;
    clickAnswering(d.b_AdicionaSolicitacao, {[&](QWidget *modal) {
                       auto *p = qobject_cast<sheetdialogs::Picker *>(modal);
                       QVERIFY2(p, qPrintable(modal->objectName()));
                       sheetdialogs::onFamily(*p, 1, 1);
                       sheetdialogs::selectRequisitions(*p, {2, m_pens});
                       said << sheetdialogs::addRequisitions(*p, 0);
                       p->B_Cancela->click();
                   }});
    QCOMPARE(said, QStringList());
    QCOMPARE(d.Q_Material->recordCount(), 2);
    QCOMPARE(d.participantTotal(), 0);
}

// "+ Part.": the supplier from the list that offers it; it becomes column n.
void tst_PurchaseRoad::addParticipant(Sheet &d, int supplier, int n) {
    clickAnswering(d.btnAdicionaFornecedor, {[&](QWidget *modal) {
                       auto *s = qobject_cast<TF_CotacaoCompraDetalheParticipante *>(modal);
                       QVERIFY2(s, qPrintable(modal->objectName()));
                       plat::DBGrid *grid =
                           sheetdialogs::supplierCodes(s->DBGrid1).contains(supplier) ? s->DBGrid1
                                                                                      : s->DBGrid2;
                       QVERIFY(sheetdialogs::supplierCodes(grid).contains(supplier));
                       grid->setFocus();
                       sheetdialogs::selectSuppliers(grid, {supplier});
                       s->B_OK->click();
                       QVERIFY(!s->isVisible());
                   }});
    QCOMPARE(d.participantTotal(), n);
    QCOMPARE(
        Sheet::currentValue(d.supplierColumn(n)->Q_Fornecedor, QStringLiteral("CODIGO_FORNECEDOR"))
            .toInt(),
        supplier);
}

// "Enviar Proposta" by e-mail: the request goes through the composer into
// the queue, and the participant may now be priced.
void tst_PurchaseRoad::invite(Sheet &d, int n) {
    sheet::SupplierColumn &c = *d.supplierColumn(n);
    chooseWithKeys(c.ComboProposta, 1);
    QCOMPARE(c.btnEnviarProposta->caption(), QStringLiteral("Enviar Proposta"));
    sheetdialogs::Composed seen;
    QString sent;
    clickAnswering(c.btnEnviarProposta, {sheetdialogs::compose(seen, true),
                                         ModalAnswerer::clickButton("Yes"), noteText(sent)});
    QCOMPARE(sent, QStringLiteral("Notificações Geradas com Sucesso!"));
    QCOMPARE(seen.attachmentNames, QStringList{QStringLiteral("COTACAO.PDF")});
    QCOMPARE(c.imgFornecedor->toolTip(), QStringLiteral("Liberado para digitação de preços"));
}

// Prices typed into column n's grid down the column, row by row: the
// row left is written; the last one is left as the buyer leaves it, by
// going on to the terms.
void tst_PurchaseRoad::typePrices(Sheet &d, int n, const QList<Typed> &quotes) {
    sheet::SupplierColumn &c = *d.supplierColumn(n);
    for (const Typed &t : quotes) {
        QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), t.material));
        typeAlongRow(c.cxGridFor, d.Q_Material->currentIndex(),
                     c.column(QStringLiteral("VALOR_UNITARIO")), {t.price, t.icms, t.ipi});
    }
}

// Column n's terms typed and chosen: delivery days and payment term.
void tst_PurchaseRoad::chooseTerms(Sheet &d, int n, const QString &days, const QString &term) {
    sheet::SupplierColumn &c = *d.supplierColumn(n);
    typeInto(c.edtPrazoEntrega, days);
    chooseWithKeys(c.cmbPrazoPagamento, c.cmbPrazoPagamento->findText(term));
    quietly(c.cmbPrazoPagamento->objectName(),
            [&c] { QTest::keyClick(c.cmbPrazoPagamento, Qt::Key_Tab); });
    QCOMPARE(c.Q_Fornecedor->fieldByName(QStringLiteral("PRAZO_ENTREGA")).asString(), days);
}

// "&Fechar Compra": the orders made, the closing form showing each with its
// instalments adding up to its total; "&Enviar Aprovação" releases them.
void tst_PurchaseRoad::closeAndReview(Sheet &d) {
    QStringList tabs, totals, instalmentSums, instalments;
    clickAnswering(
        d.b_FecharCotacao,
        {ModalAnswerer::clickButton("Yes"), [&](QWidget *modal) {
             auto *f = qobject_cast<TF_CotacaoCompraDetalheFechamento *>(modal);
             QVERIFY2(f, qPrintable(modal->objectName()));
             for (int i = 0; i < f->tabOC->count(); ++i) {
                 f->tabOC->setCurrentIndex(i);
                 tabs << f->DBTxtOC->text();
                 totals << f->DBTxtTotalCompra->text();
                 plat::GridTableView *view = f->cxGridCondicaoDBTableView1;
                 instalmentSums << view->footerText(view->columnByField("VALOR_PARCELA"));
                 const int due = view->indexOf(view->columnByField("DATA_VENCIMENTO"));
                 const int value = view->indexOf(view->columnByField("VALOR_PARCELA"));
                 for (int row = 0; row < view->model()->rowCount(); ++row)
                     instalments << view->model()->index(row, due).data().toString() + u' ' +
                                        view->model()->index(row, value).data().toString();
             }
             QVERIFY(f->btnEnviarParaAprovacao->isEnabled());
             clickAnswering(f->btnEnviarParaAprovacao, {ModalAnswerer::clickButton("Yes")});
             QTRY_VERIFY(!f->isVisible());
         }});
    QCOMPARE(tabs, orders());
    // Ferragens' paper and Rolamentos' pens, in column order.
    // Ferragens' 650.30 less its 2 % (13.01); Rolamentos' 282.57 and its
    // freight.
    QCOMPARE(totals, (QStringList{QStringLiteral("637,29"), QStringLiteral("298,47")}));
    QCOMPARE(instalmentSums, totals);
    // 30, 60 and 90 days after Ferragens' delivery in 5 days, the last one
    // taking what the shares' rounding left; 28 days after Rolamentos' in 7.
    const QList<QStringList> due = testdb::rows(
        admin(), "SELECT to_char(current_date + d, 'DD/MM/YYYY') FROM unnest(ARRAY[35, 65, 95, 35])"
                 " d");
    QCOMPARE(instalments, (QStringList{due[0][0] + QStringLiteral(" 212,41"),
                                       due[1][0] + QStringLiteral(" 212,41"),
                                       due[2][0] + QStringLiteral(" 212,47"),
                                       due[3][0] + QStringLiteral(" 298,47")}));
    QCOMPARE(d.MainTable->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString(),
             QStringLiteral("Liberado Aprovação"));
}

// "En&viar O.C." on the list: both approved orders by e-mail.
void tst_PurchaseRoad::sendOrders() {
    QVERIFY(m_list->b_EnviarOrdemCompra->isEnabled());
    QStringList rows;
    QStringList said;
    clickAnswering(m_list->b_EnviarOrdemCompra, {[&](QWidget *modal) {
                       auto *dialog = qobject_cast<TF_CotacaoCompraEnviarOrdemCompra *>(modal);
                       QVERIFY2(dialog, qPrintable(modal->objectName()));
                       plat::Query &q = *dialog->Q_Fornecedor;
                       for (q.first(); !q.eof(); q.next())
                           rows << q.fieldByName("ORDEM_COMPRA_FORNECEDOR").asString() + u' ' +
                                       q.fieldByName("FORMA_ENVIO").asString() + u' ' +
                                       q.fieldByName("ENVIAR_ORDEM").asString();
                       ModalAnswerer answer("&Sim");
                       dialog->b_Enviar->click();
                       QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
                       said = answer.texts();
                       dialog->close();
                   }});
    const QStringList keys = orders();
    QCOMPARE(keys.size(), 2);
    QCOMPARE(rows, (QStringList{keys[0] + QStringLiteral(" E-mail 1"),
                                keys[1] + QStringLiteral(" E-mail 1")}));
    QCOMPARE(said, QStringList{QStringLiteral(
                       "Deseja enviar o E-Mail para todos os fornecedores selecionados ?")});
}

// One mail per order, keyed by its own order, to its supplier's purchasing
// addresses, with the order as a PDF that reads back as that order.
void tst_PurchaseRoad::checkQueuedOrders() {
    const QStringList keys = orders();
    const QList<QStringList> mails =
        testdb::rows(admin(), "SELECT chave, destinatario, assunto, id_notificacao::text"
                              " FROM dorva.notificacao WHERE tabela = 'DORVA_MAT.ORDEM_COMPRA'"
                              " ORDER BY id_notificacao");
    QCOMPARE(mails.size(), 2);
    const QStringList addresses{QStringLiteral("compras@progresso.example;"
                                               "cotacao@progresso.example"),
                                QStringLiteral("compras@rolpar.example")};
    const QStringList suppliers{QStringLiteral("Ferragens Progresso"),
                                QStringLiteral("Rolamentos Paraná")};
    const QStringList totals{QStringLiteral("637,29"), QStringLiteral("298,47")};
    const QStringList approvers{QStringLiteral("MARIA DIRETORA (MDIRETORA)"),
                                QStringLiteral("GERSON GERENTE (GERENTE)")};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(mails[i][0], QString(keys[i]).remove(u'/'));
        QCOMPARE(mails[i][1], addresses[i]);
        QCOMPARE(mails[i][2], QStringLiteral("Ordem de Compra ") + keys[i]);
        const QList<QStringList> files =
            testdb::rows(admin(),
                         "SELECT nome_arquivo, encode(anexo, 'hex') FROM dorva.notificacao_anexo"
                         " WHERE id_notificacao = $1::numeric ORDER BY id_notificacao_anexo",
                         {mails[i][3]});
        QVERIFY(!files.isEmpty());
        QCOMPARE(files[0][0], QStringLiteral("ORDEM_COMPRA.PDF"));
        const QString pdf = m_tmp.filePath(QStringLiteral("order%1.pdf").arg(i));
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromHex(files[0][1].toLatin1()));
        out.close();
        QVERIFY(pdftext::info(pdf, QStringLiteral("Pages")).toInt() >= 1);
        const QString text = pdftext::text(pdf);
        QVERIFY2(text.contains(keys[i]), qPrintable(text));
        QVERIFY2(text.contains(suppliers[i]), qPrintable(text));
        QVERIFY2(!text.contains(keys[1 - i]), qPrintable(text));
        // Its total as the closing form showed it.
        QVERIFY2(
            text.contains(QRegularExpression(QStringLiteral("Total:\\s+") + totals[i] + u'\n')),
            qPrintable(text));
        // Approved electronically, by its approver, when the workflow
        // approved it.
        const QString approved =
            scalar("SELECT to_char(data_aprovado, 'DD/MM/YYYY HH24:MI') FROM"
                   " dorva_mat.ordem_compra WHERE ano_ordem_compra = $1::numeric"
                   " AND numero_ordem_compra = $2::numeric",
                   {keys[i].section(u'/', 0, 0), keys[i].section(u'/', 1)});
        QVERIFY2(text.contains(QRegularExpression(
                     QStringLiteral("Ordem de Compra Aprovada Eletronicamente por:\\s+") +
                     QRegularExpression::escape(approvers[i] + QStringLiteral(" - ") + approved) +
                     u'\n')),
                 qPrintable(text));
        // The paper's requisition sends the file it marks for the supplier along.
        QStringList names;
        for (const QStringList &file : files)
            names << file[0];
        QCOMPARE(names, i == 0 ? (QStringList{QStringLiteral("ORDEM_COMPRA.PDF"),
                                              QStringLiteral("especificacao_papel.txt")})
                               : QStringList{QStringLiteral("ORDEM_COMPRA.PDF")});
    }
    QCOMPARE(scalar("SELECT string_agg(enviada::text, ',' ORDER BY numero_ordem_compra)"
                    " FROM dorva_mat.ordem_compra WHERE numero_processo = $1::numeric"
                    " AND ano_processo = extract(year FROM current_date)",
                    {QString::number(m_number)}),
             QStringLiteral("1,1"));
    // Every file written for sending went with its folder.
    QCOMPARE(QDir(m_tmp.path()).entryList({QStringLiteral("dorva-envio-*")}, QDir::AllEntries),
             QStringList());
}

// The sheet of the process opened from the list, body run on it and the
// sheet closed: closing asks nothing, everything being saved.
void tst_PurchaseRoad::onSheet(const std::function<void(Sheet &)> &body) {
    QString asked;
    closingsheet::openOnSheet(m_list, m_number, body, &asked);
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
}

void tst_PurchaseRoad::roadOfOneRequest() {
    fillNewProcess();
    if (QTest::currentTestFailed())
        return;
    // One invitation per participant, to its purchasing addresses, with
    // the request.
    QCOMPARE(
        testdb::rows(admin(),
                     "SELECT n.destinatario, a.nome_arquivo FROM dorva.notificacao n"
                     " JOIN dorva.notificacao_anexo a ON a.id_notificacao = n.id_notificacao"
                     " WHERE n.tabela = 'DORVA_MAT.PROCESSO_COMPRA' ORDER BY n.id_notificacao"),
        (QList<QStringList>{{"compras@progresso.example;cotacao@progresso.example", "COTACAO.PDF"},
                            {"compras@rolpar.example", "COTACAO.PDF"}}));
    QCOMPARE(shownQuotes(), QStringLiteral("0/2"));
    QCOMPARE(shownStatus(), QStringLiteral("Pendente"));

    // The answers come in: prices and terms typed, each quote closed.
    onSheet([&](Sheet &d) {
        for (int n : {1, 2})
            QCOMPARE(d.supplierColumn(n)->ComboProposta->currentIndex(), 1);
        typePrices(d, 1,
                   {{Paper, QStringLiteral("18,37"), QStringLiteral("18"), QStringLiteral("0")},
                    {Pens, QStringLiteral("24,9"), QStringLiteral("18"), QStringLiteral("0")}});
        typePrices(d, 2,
                   {{Paper, QStringLiteral("19,05"), QStringLiteral("18"), QStringLiteral("0")},
                    {Pens, QStringLiteral("23,45"), QStringLiteral("18"), QStringLiteral("2,5")}});
        if (QTest::currentTestFailed())
            return;
        // 30 × 18.37 + 18 % = 650.298; 30 × 19.05 + 18 % = 674.37;
        // 10 × 24.90 + 18 % = 293.82; 10 × 23.45 + 20.5 % = 282.5725.
        QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), Paper));
        QCOMPARE(d.Q_Material->fieldByName(QStringLiteral("VALOR_TOTAL_1")).asFloat(), 650.3);
        QCOMPARE(d.Q_Material->fieldByName(QStringLiteral("VALOR_TOTAL_2")).asFloat(), 674.37);
        QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), Pens));
        QCOMPARE(d.Q_Material->fieldByName(QStringLiteral("VALOR_TOTAL_1")).asFloat(), 293.82);
        QCOMPARE(d.Q_Material->fieldByName(QStringLiteral("VALOR_TOTAL_2")).asFloat(), 282.57);

        chooseTerms(d, 1, QStringLiteral("5"), QStringLiteral("30/60/90 DIAS"));
        chooseTerms(d, 2, QStringLiteral("7"), QStringLiteral("28 DDL"));
        // Ferragens gives 2 % off; Rolamentos' freight, 15.90, is paid here.
        typeInto(d.supplierColumn(1)->edtDesconto, QStringLiteral("2"));
        const auto freight = d.supplierColumn(2)->rdgFretePorConta->findChildren<QRadioButton *>();
        for (QRadioButton *b : freight)
            if (b->text() == QStringLiteral("Destinatário"))
                QTest::mouseClick(b, Qt::LeftButton);
        typeInto(d.supplierColumn(2)->edtValorFrete, QStringLiteral("15,9"));
        for (int n : {1, 2}) {
            clickQuietly(d.supplierColumn(n)->btnEncerrarCotacao);
            QCOMPARE(d.supplierColumn(n)->btnEncerrarCotacao->caption(),
                     QStringLiteral("Desfazer Encerramento Cotação"));
        }
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(scalar("SELECT string_agg(codigo_fornecedor || ':' || valor_total, ' ' ORDER BY ordem)"
                    " FROM dorva_mat.cotacao_compra_fornecedor cf JOIN dorva_mat.cotacao_compra c"
                    " USING (id_cotacao_compra) WHERE c.numero_processo = $1::numeric"
                    " AND c.ano_processo = extract(year FROM current_date)",
                    {QString::number(m_number)}),
             QStringLiteral("1001:925.24 1002:972.84"));
    QCOMPARE(shownQuotes(), QStringLiteral("2/2"));
    QCOMPARE(shownStatus(), QStringLiteral("Pendente"));

    // The winners, the orders, their review and their release.
    onSheet([&](Sheet &d) {
        QVERIFY(d.b_vencedor->isEnabled());
        clickAnswering(d.b_vencedor, {ModalAnswerer::clickButton("Yes")});
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("Limpar Venced&or"));
        QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), Paper));
        QCOMPARE(d.Q_Material->fieldByName(QStringLiteral("VENCEDOR")).asInteger(), 1);
        QVERIFY(d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), Pens));
        QCOMPARE(d.Q_Material->fieldByName(QStringLiteral("VENCEDOR")).asInteger(), 2);
        if (QTest::currentTestFailed())
            return;
        closeAndReview(d);
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shownStatus(), QStringLiteral("Liberado Aprovação"));

    // The workflow approves both orders: the director Ferragens', the
    // manager (its approver unless another is named) Rolamentos'.
    const QStringList keys = orders();
    QCOMPARE(keys.size(), 2);
    exec("SELECT pkg_workflow.approve_purchase_order($1::numeric, $2::numeric, 'MDIRETORA')",
         {keys[0].section(u'/', 0, 0), keys[0].section(u'/', 1)});
    exec("SELECT pkg_workflow.approve_purchase_order($1::numeric, $2::numeric)",
         {keys[1].section(u'/', 0, 0), keys[1].section(u'/', 1)});
    tick(m_list->ckbAprovado);
    QCOMPARE(shownStatus(), QStringLiteral("Aprovado"));

    sendOrders();
    if (QTest::currentTestFailed())
        return;
    tick(m_list->ckbAguardandoRecebimento);
    QCOMPARE(shownStatus(), QStringLiteral("Aguardando Recebimento"));
    checkQueuedOrders();
}

QTEST_MAIN(tst_PurchaseRoad)
#include "tst_PurchaseRoad.moc"
