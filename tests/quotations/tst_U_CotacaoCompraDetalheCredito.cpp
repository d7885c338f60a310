// A participant supplier's open credits, opened from "Existem Créditos..."
// in its column of the quotation sheet: each with what is pending of it
// (the credit less the payments linked to that credit), and the one
// credit's identification shown as a viewer that writes nothing, whatever
// is pressed in it.

#include "ClosingSheetFixture.h"
#include "LayoutCheck.h"
#include "SupplierColumn.h"
#include "U_CotacaoCompraDetalheCredito.h"
#include "U_IdentificacaoCreditoPagar.h"
#include "U_IdentificacaoCreditoPagarDetalhe.h"
#include "WindowVisit.h"
#include "dbcontrols/DBText.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionViewItem>

namespace {

using Body = std::function<void(TF_CotacaoCompraDetalheCredito &)>;

using closingsheet::columnTexts;

// Everything the credit tables hold, as one text.
const char *const CreditTables =
    "SELECT md5(string_agg(t, '|' ORDER BY t)) FROM ("
    " SELECT 'c' || row(c.*)::text t FROM dorva_fin.credito_pagar c"
    " UNION ALL SELECT 'p' || row(p.*)::text FROM dorva_fin.pagamento_fatura p"
    " UNION ALL SELECT 'i' || row(i.*)::text FROM dorva_fin.credito_pagar_identificado i"
    " UNION ALL SELECT 't' || row(t.*)::text FROM dorva_fin.titulo_pagar t) x";

} // namespace

class tst_U_CotacaoCompraDetalheCredito : public closingsheet::SheetSuite {
    Q_OBJECT

    // Clicks the participant's "Existem Créditos..." on process 751's sheet
    // and runs body while the credits are shown (body closes them).
    void onCredits(const Body &body, int participant = 3) {
        closingsheet::openOnSheet(m_list, 751, [&](TF_CotacaoCompraDetalhe &d) {
            QLabel *label = d.supplierColumn(participant)->lblCreditoFornecedor;
            QVERIFY(label->isVisible());
            ModalAnswerer answer([&](QWidget *modal) {
                auto *form = qobject_cast<TF_CotacaoCompraDetalheCredito *>(modal);
                QVERIFY2(form, qPrintable(modal->objectName()));
                layoutcheck::showAndSettle(form);
                body(*form);
            });
            QTest::mouseClick(label, Qt::LeftButton);
            QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
        });
    }

private slots:
    void initTestCase();

    void pendingIsCreditLessItsPayments();
    void detailsShowTheOneCredit();
    void viewerWritesNothingWhateverIsPressed();
    void onlyPermittedCompanies();
    void detailsOpenOrSayWhy_data();
    void detailsOpenOrSayWhy();
};

void tst_U_CotacaoCompraDetalheCredito::initTestCase() {
    SheetSuite::initTestCase();
    createProcess(751, 3, 1);
    // Supplier 1003 (participant 3): two open credits of the same day, one
    // paid in part by two titles, the other by nothing yet; a third credit
    // identified in full; a payment of another supplier's credit.
    exec("INSERT INTO dorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa,"
         " numero_nota_saida, data_emissao, codigo_indice) VALUES"
         " (7501, 1, 7501, current_date - 8, 1), (7502, 1, 7502, current_date - 8, 1),"
         " (7503, 1, 7503, current_date - 30, 1)");
    exec("INSERT INTO dorva_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida,"
         " numero_nota_saida, codigo_fornecedor) VALUES (7501, 7501, 7501, 1003),"
         " (7502, 7502, 7502, 1003), (7503, 7503, 7503, 1003)");
    exec("INSERT INTO dorva_fin.credito_pagar (id_credito_pagar, codigo_fornecedor, valor, data,"
         " codigo_tipo_baixa, id_nota_devolucao, data_identificacao, usuario_identificacao)"
         " VALUES (7501, 1003, 1234.56, current_date - 8, 1, 7501, NULL, NULL),"
         " (7502, 1003, 80.00, current_date - 8, 1, 7502, NULL, NULL),"
         " (7503, 1003, 99.90, current_date - 30, 1, 7503, current_date - 20, 'GERENTE')");
    exec("INSERT INTO dorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa,"
         " codigo_empresa_local, codigo_fornecedor, codigo_indice, sequencial_especie_titulo,"
         " numero_titulo, data_emissao, data_vencimento, data_vencimento_original, valor)"
         " VALUES (7501, 1, 1, 1003, 1, 1, '7501/1', current_date - 40, current_date - 5,"
         " current_date - 5, 200.10), (7502, 1, 1, 1003, 1, 1, '7502/1', current_date - 40,"
         " current_date + 5, current_date + 5, 35.00), (7503, 1, 1, 1003, 1, 1, '7503/1',"
         " current_date - 40, current_date + 5, current_date + 5, 99.90)");
    exec("INSERT INTO dorva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar,"
         " codigo_tipo_baixa, data, valor_bruto, valor_liquido, acrescimo1, acrescimo2,"
         " desconto1, desconto2) VALUES"
         " (7501, 7501, 1, current_date - 2, 200.10, 200.10, 0, 0, 0, 0),"
         " (7502, 7502, 1, current_date - 2, 35.00, 34.46, 0, 0, 0.54, 0),"
         " (7503, 7503, 1, current_date - 20, 99.90, 99.90, 0, 0, 0, 0)");
    exec("INSERT INTO dorva_fin.credito_pagar_identificado (id_credito_pagar_identificado,"
         " id_credito_pagar, id_pagamento_fatura) VALUES (7501, 7501, 7501), (7502, 7501, 7502),"
         " (7503, 7503, 7503)");
    // Supplier 1002 (participant 2): besides the demo's credit of a
    // settlement type that has no entry (4505), open credits of companies
    // 1 and 2 and one of company 7, which the user may not use.
    exec("INSERT INTO dorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa,"
         " numero_nota_saida, data_emissao, codigo_indice) VALUES"
         " (7511, 1, 7511, current_date - 6, 1), (7512, 7, 7512, current_date - 5, 1),"
         " (7514, 2, 7514, current_date - 3, 1)");
    exec("INSERT INTO dorva_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida,"
         " numero_nota_saida, codigo_fornecedor) VALUES (7511, 7511, 7511, 1002),"
         " (7512, 7512, 7512, 1002), (7514, 7514, 7514, 1002)");
    exec("INSERT INTO dorva_fin.credito_pagar (id_credito_pagar, codigo_fornecedor, valor, data,"
         " codigo_tipo_baixa, id_nota_devolucao) VALUES"
         " (7511, 1002, 45.10, current_date - 6, 1, 7511),"
         " (7512, 1002, 950.00, current_date - 5, 1, 7512),"
         " (7514, 1002, 11200.00, current_date - 3, 1, 7514)");
}

namespace {

// Every value of the grid's column is drawn whole, not ended in "...".
void valuesFit(plat::DBGrid *grid, const char *field) {
    const int column = grid->indexOf(grid->columnByField(QLatin1String(field)));
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QModelIndex at = grid->model()->index(row, column);
        QStyleOptionViewItem cell;
        cell.initFrom(grid);
        cell.font = grid->font();
        cell.fontMetrics = grid->fontMetrics();
        const int needed = grid->itemDelegateForIndex(at)->sizeHint(cell, at).width();
        QVERIFY2(grid->columnWidth(column) >= needed,
                 qPrintable(QStringLiteral("%1 \"%2\": %3 < %4")
                                .arg(QLatin1String(field), at.data().toString())
                                .arg(grid->columnWidth(column))
                                .arg(needed)));
    }
}

} // namespace

// The open credits of the participant's supplier, oldest first, each less
// only its own payments: 1.234,56 less 200,10 and 34,46, and 80,00 whole;
// the identified credit is not listed.
void tst_U_CotacaoCompraDetalheCredito::pendingIsCreditLessItsPayments() {
    onCredits([&](TF_CotacaoCompraDetalheCredito &f) {
        LAYOUT_CHECK(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Detalhes Créditos"));
        QCOMPARE(columnTexts(f.DBGrid1, "DOCUMENTO"), (QStringList{"7501", "7502"}));
        QCOMPARE(columnTexts(f.DBGrid1, "VALOR"), (QStringList{"1.234,56", "80,00"}));
        QCOMPARE(columnTexts(f.DBGrid1, "VALOR_PENDENTE"), (QStringList{"1.000,00", "80,00"}));
        valuesFit(f.DBGrid1, "VALOR");
        valuesFit(f.DBGrid1, "VALOR_PENDENTE");
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
}

// "&Detalhes" on the second credit of the day, and a double click on the
// first: each time the identification shows that credit alone.
void tst_U_CotacaoCompraDetalheCredito::detailsShowTheOneCredit() {
    onCredits([&](TF_CotacaoCompraDetalheCredito &f) {
        QStringList seen;
        QStringList totals;
        const auto look = [&](const std::function<void()> &open) {
            ModalAnswerer detail([&](QWidget *modal) {
                auto *d = qobject_cast<TF_IdentificacaoCreditoPagarDetalhe *>(modal);
                QVERIFY2(d, qPrintable(modal->objectName()));
                QVERIFY(d->isViewer());
                const plat::Query &credit = *d->CreditList->Q_Credito;
                QCOMPARE(credit.recordCount(), 1);
                seen << TF_CotacaoCompraDetalhe::currentValue(&credit,
                                                              QStringLiteral("ID_CREDITO_PAGAR"))
                            .toString();
                // The net of its payments; none is a total of 0,00.
                totals << d->DBText11->text();
                d->B_Sair->click();
            });
            open();
            QVERIFY2(detail.waitDone(), qPrintable(detail.error()));
        };
        f.Q_Credito->last();
        look([&] { f.b_detalhes->click(); });
        f.Q_Credito->first();
        look([&] { emit f.DBGrid1->doubleClicked(f.DBGrid1->model()->index(0, 0)); });
        QCOMPARE(seen, (QStringList{"7502", "7501"}));
        QCOMPARE(totals, (QStringList{"0,00", "234,56"}));
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
}

// The viewer takes every key a write-off, a change or a deletion answers
// to, and the double click on its payments: nothing opens, nothing is
// written, and the credit keeps its pending value.
void tst_U_CotacaoCompraDetalheCredito::viewerWritesNothingWhateverIsPressed() {
    const QString before = scalar(QString::fromLatin1(CreditTables));
    onCredits([&](TF_CotacaoCompraDetalheCredito &f) {
        ModalAnswerer detail([&](QWidget *modal) {
            auto *d = qobject_cast<TF_IdentificacaoCreditoPagarDetalhe *>(modal);
            QVERIFY(d);
            layoutcheck::showAndSettle(d);
            QCOMPARE(d->DBGrid1->model()->rowCount(), 2);
            {
                windowvisit::Watchdog nothingOpens;
                nothingOpens.watch(d);
                d->edPesquisa->setText(QStringLiteral("7502"));
                const QList<QKeyCombination> keys = {
                    Qt::Key_F3,
                    Qt::Key_Return,
                    Qt::Key_Tab,
                    Qt::Key_Insert,
                    Qt::CTRL | Qt::Key_S,
                    Qt::ALT | Qt::Key_Return,
                    Qt::CTRL | Qt::Key_Delete,
                    Qt::CTRL | Qt::Key_Insert,
                    Qt::Key_Delete,
                    Qt::Key_F9,
                };
                for (QWidget *target :
                     {static_cast<QWidget *>(d->edPesquisa), static_cast<QWidget *>(d->DBGrid1),
                      static_cast<QWidget *>(d)})
                    for (const QKeyCombination key : keys)
                        QTest::keyClick(target, key.key(), key.keyboardModifiers());
                emit d->DBGrid1->doubleClicked(d->DBGrid1->model()->index(0, 0));
                for (plat::Button *b :
                     {d->b_baixar, d->b_baixardetalhe, d->b_modifica, d->b_exclui})
                    b->click();
                d->b_titulos->click();
                QTest::qWait(200);
            }
            d->B_Sair->click();
        });
        f.b_detalhes->click();
        QVERIFY2(detail.waitDone(), qPrintable(detail.error()));
        QCOMPARE(columnTexts(f.DBGrid1, "VALOR_PENDENTE"), (QStringList{"1.000,00", "80,00"}));
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
    QCOMPARE(scalar(QString::fromLatin1(CreditTables)), before);
}

// Only the credits of companies the user may use are listed, with their
// amounts drawn whole, also where a later row's is the widest.
void tst_U_CotacaoCompraDetalheCredito::onlyPermittedCompanies() {
    onCredits(
        [&](TF_CotacaoCompraDetalheCredito &f) {
            LAYOUT_CHECK(&f);
            QCOMPARE(columnTexts(f.DBGrid1, "DOCUMENTO"), (QStringList{"7511", "4505", "7514"}));
            QCOMPARE(columnTexts(f.DBGrid1, "VALOR"), (QStringList{"45,10", "90,00", "11.200,00"}));
            valuesFit(f.DBGrid1, "VALOR");
            valuesFit(f.DBGrid1, "VALOR_PENDENTE");
            f.B_Sair->click();
            QTRY_VERIFY(!f.isVisible());
        },
        2);
}

// "&Detalhes" on each credit listed: it opens, or it says why it cannot,
// also when another session changed the credit after it was listed.
void tst_U_CotacaoCompraDetalheCredito::detailsOpenOrSayWhy_data() {
    QTest::addColumn<int>("credit");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("said"); // "": the detail opens
    QTest::addColumn<QStringList>("listedAfter");
    const QStringList all{"7511", "4505", "7514"};
    QTest::newRow("opens") << 7511 << ""
                           << ""
                           << "" << all;
    QTest::newRow("settlement type without entry")
        << 5 << ""
        << ""
        << "Tipo de baixa 9 não cadastrado: não é possível exibir os detalhes deste crédito!"
        << all;
    QTest::newRow("company taken away meanwhile")
        << 7514
        << "DELETE FROM dorva.empresa_usuario WHERE usuario = 'COMPRADOR' AND codigo_empresa = 2"
        << "INSERT INTO dorva.empresa_usuario VALUES ('COMPRADOR', 2)"
        << "Usuário não tem Permissão para esta Empresa! - Verifique!"
        << QStringList{"7511", "4505"};
    QTest::newRow("deleted meanwhile")
        << 7514 << "DELETE FROM dorva_fin.credito_pagar WHERE id_credito_pagar = 7514"
        << "INSERT INTO dorva_fin.credito_pagar (id_credito_pagar, codigo_fornecedor, valor,"
           " data, codigo_tipo_baixa, id_nota_devolucao)"
           " VALUES (7514, 1002, 11200.00, current_date - 3, 1, 7514)"
        << "Crédito excluído por outro usuário!" << QStringList{"7511", "4505"};
}

void tst_U_CotacaoCompraDetalheCredito::detailsOpenOrSayWhy() {
    QFETCH(int, credit);
    QFETCH(QString, meanwhile);
    QFETCH(QString, undo);
    QFETCH(QString, said);
    QFETCH(QStringList, listedAfter);
    onCredits(
        [&](TF_CotacaoCompraDetalheCredito &f) {
            QVERIFY(f.Q_Credito->locate("ID_CREDITO_PAGAR", credit));
            if (!meanwhile.isEmpty())
                exec(meanwhile);
            ModalAnswerer answer([&](QWidget *modal) {
                if (auto *d = qobject_cast<TF_IdentificacaoCreditoPagarDetalhe *>(modal)) {
                    QVERIFY(d->isViewer());
                    QCOMPARE(TF_CotacaoCompraDetalhe::currentValue(
                                 d->CreditList->Q_Credito, QStringLiteral("ID_CREDITO_PAGAR"))
                                 .toInt(),
                             credit);
                    LAYOUT_CHECK(d);
                    d->B_Sair->click();
                } else {
                    ModalAnswerer::clickButton("OK")(modal);
                }
            });
            f.b_detalhes->click();
            const bool done = answer.waitDone();
            if (!undo.isEmpty())
                exec(undo);
            QVERIFY2(done, qPrintable(answer.error()));
            QCOMPARE(answer.types().value(0), said.isEmpty() ? QString() : QString("Error"));
            if (!said.isEmpty())
                QCOMPARE(answer.text(), said);
            QCOMPARE(columnTexts(f.DBGrid1, "DOCUMENTO"), listedAfter);
            f.B_Sair->click();
            QTRY_VERIFY(!f.isVisible());
        },
        2);
}

QTEST_MAIN(tst_U_CotacaoCompraDetalheCredito)
#include "tst_U_CotacaoCompraDetalheCredito.moc"
