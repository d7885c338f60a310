// The supplier credit list on a loaded library: the identification state
// boxes and their coupling, the supplier and the period (its last day
// whole), the pending value of a credit paid in part, a held filter
// criterion, and the print with one total line per currency, against the
// demo credits of the real test database.

#include "C_PesquisaGlobal2.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "NumEdit.h"
#include "TestDb.h"
#include "TitleClick.h"
#include "U_DORVA.h"
#include "U_IdentificacaoCreditoPagar.h"
#include "U_Preview.h"
#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "grids/DBGrid.h"
#include "grids/GridCell.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPrimitive.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QtTest>

// Each test gets its own freshly shown list in init, dropped again in cleanup, so box states,
// dates and a held criterion set by one test never reach the next; only m_today lives for the
// whole run.
class tst_U_IdentificacaoCreditoPagar : public LibrarySuite {
    Q_OBJECT

    plat::FormPtr<TF_IdentificacaoCreditoPagar> m_form;
    // The server's date, read once in initTestCase; every expected period, stamp and print line is
    // built from it rather than from the test machine's clock.
    QDate m_today;

    // The listed credits' ids, in the list's order.
    QStringList listed() {
        // Walks the query from first to eof, so afterwards the current row is past the end; a test
        // that needs a current row must locate it again.
        QStringList ids;
        plat::Query &q = *m_form->Q_Credito;
        for (q.first(); !q.eof(); q.next())
            ids << q.fieldByName("ID_CREDITO_PAGAR").asString();
        return ids;
    }
    // Every demo credit's period.
    void demoPeriod() {
        // Only sets the two dates; nothing is listed until b_executa is clicked or F9 is pressed.
        m_form->AdrockDateTimeEdit1->setDate(m_today.addDays(-60));
        m_form->AdrockDateTimeEdit2->setDate(m_today);
    }
    // Collects only the text primitives, page after page in item order, so positions found in the
    // result, like the last "Total", follow the report's reading order.
    static QStringList texts(const plat::ReportDocument &doc) {
        QStringList t;
        for (const plat::ReportPage &page : doc.pages)
            for (const plat::ReportPrimitive &p : page.items)
                if (p.kind == plat::ReportPrimitive::Kind::Text)
                    t << p.text;
        return t;
    }

private slots:
    // The server date is read only after the base set-up has run.
    void initTestCase() {
        LibrarySuite::initTestCase();
        m_today = DataHoraServidor().date();
    }
    void cleanupTestCase() {
        // The form is freed before the base cleanup, while the library it was built on still
        // exists.
        m_form.reset();
        LibrarySuite::cleanupTestCase();
    }
    void init() {
        // Waiting until the window is exposed makes the clicks and key presses of each test reach
        // a window that is really shown.
        m_form = plat::makeForm<TF_IdentificacaoCreditoPagar>(&plat::Application::instance());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    // Every column title sorts the credits, both ways.
    void everyTitleSorts() {
        // Both states over the demo period give more than one row, so a sort that changes nothing
        // would still be caught; sortsByEveryTitle returns its faults as text, empty when every
        // column passed.
        demoPeriod();
        m_form->CheckBox1->setChecked(true);
        m_form->CheckBox2->setChecked(true);
        m_form->b_executa->click();
        QVERIFY(m_form->Q_Credito->recordCount() > 1);
        const QString faults = sortsByEveryTitle(m_form->DBGrid1, *m_form->Q_Credito);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    void opening() {
        // Defaults: both dates on today and only the pending box ticked.
        QCOMPARE(m_form->windowTitle(), QString("Identificação Crédito Fornecedor"));
        // The base captions "Altera" by the user's right as the list shows.
        QCOMPARE(m_form->B_Altera->caption(), QString("&Altera"));
        QCOMPARE(m_form->B_Altera->hint(), QString("Exibe detalhes do registro corrente"));
        QVERIFY(m_form->B_Novo->isHidden() && !m_form->B_Novo->isEnabled());
        QVERIFY(m_form->B_Exclui->isHidden() && !m_form->B_Exclui->isEnabled());
        QVERIFY(m_form->B_Print->isEnabled());
        QCOMPARE(m_form->AdrockDateTimeEdit1->date(), m_today);
        QCOMPARE(m_form->AdrockDateTimeEdit2->date(), m_today);
        QVERIFY(m_form->CheckBox1->isChecked());
        QVERIFY(!m_form->CheckBox2->isChecked());
        QCOMPARE(m_form->lbRazaoFornecedor->text(), QString("< Todos >"));
        // Nothing is bound yet: nothing is listed.
        QVERIFY(m_form->Q_Credito->isActive());
        QVERIFY(m_form->Q_Credito->isEmpty());
    }

    // The ids are in the list's own order; the "both" row is the identified credit 4 followed by
    // the pending ones.
    void states_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("identified");
        QTest::addColumn<QStringList>("ids");
        // By legal name, currency, date; credit 5 names no settlement type.
        QTest::newRow("pending") << true << false << QStringList{"2", "3", "6", "1"};
        QTest::newRow("identified") << false << true << QStringList{"4"};
        QTest::newRow("both") << true << true << QStringList{"4", "2", "3", "6", "1"};
    }
    // The boxes are set without clicks and the query is run once explicitly, so only the final
    // combination is checked.
    void states() {
        QFETCH(bool, pending);
        QFETCH(bool, identified);
        QFETCH(QStringList, ids);
        demoPeriod();
        m_form->CheckBox1->setChecked(pending);
        m_form->CheckBox2->setChecked(identified);
        m_form->b_executa->click();
        QCOMPARE(listed(), ids);
    }

    // Clearing one box leaves the other state; the last one cannot be
    // cleared: the other is ticked instead. Every click runs the query.
    void coupling() {
        // mouseClick, unlike setChecked elsewhere, goes through the boxes' click handling: pending
        // only, then 2 ticked gives all five, 1 cleared leaves {4}, and clearing 2 as the last
        // state ticks 1 again and lists the four pending credits.
        demoPeriod();
        QTest::mouseClick(m_form->CheckBox2, Qt::LeftButton);
        QCOMPARE(listed(), (QStringList{"4", "2", "3", "6", "1"}));
        QTest::mouseClick(m_form->CheckBox1, Qt::LeftButton);
        QVERIFY(!m_form->CheckBox1->isChecked());
        QCOMPARE(listed(), QStringList{"4"});
        QTest::mouseClick(m_form->CheckBox2, Qt::LeftButton);
        QVERIFY(m_form->CheckBox1->isChecked());
        QVERIFY(!m_form->CheckBox2->isChecked());
        QCOMPARE(listed(), (QStringList{"2", "3", "6", "1"}));
    }

    // With identified ticked too, supplier 1001 has credits 4 and 2; EdFornecedorExit is called by
    // hand because setValue alone does not leave the edit, and it is what fills the legal name.
    void supplier() {
        demoPeriod();
        m_form->CheckBox2->setChecked(true);
        m_form->EdFornecedor->setValue(1001);
        m_form->EdFornecedorExit(m_form->EdFornecedor);
        QCOMPARE(m_form->lbRazaoFornecedor->text(), QString("Ferragens Progresso Ltda"));
        // F9 runs the query ("Executar").
        m_form->DBGrid1->setFocus();
        QTest::keyClick(m_form->DBGrid1, Qt::Key_F9);
        QCOMPARE(listed(), (QStringList{"4", "2"}));
        m_form->EdFornecedor->setValue(0);
        m_form->EdFornecedorExit(m_form->EdFornecedor);
        QCOMPARE(m_form->lbRazaoFornecedor->text(), QString("< Todos >"));
    }

    // F3 in the supplier code looks the supplier up; the chosen code and
    // its legal name fill the filter.
    void supplierSearch() {
        // Runs inside the search's own modal loop: column 1 is "Código", so code 1008 is located
        // there and confirmed with B_OK; waitDone fails the test if the search never showed.
        ModalAnswerer search([](QWidget *modal) {
            plat::Query &q = *F_PesquisaGlobal2->Query;
            QCOMPARE(q.fieldNames().mid(0, 4),
                     (QStringList{"Razão Social", "Código", "CGC", "Fantasia"}));
            QVERIFY(q.locate(q.field(1).fieldName(), 1008));
            modal->findChild<QAbstractButton *>("B_OK")->click();
        });
        m_form->EdFornecedor->setFocus();
        QTest::keyClick(m_form->EdFornecedor, Qt::Key_F3);
        QVERIFY(search.waitDone());
        QCOMPARE(m_form->EdFornecedor->value(), 1008.0);
        QCOMPARE(m_form->lbRazaoFornecedor->text(), QString("Global Bearings Import Inc."));
    }

    // Credit 2 of 500,00 has a payment of 200,00 linked: 300,00 pending.
    void pendingValue() {
        // Default boxes (pending only) over the demo period.
        demoPeriod();
        m_form->b_executa->click();
        QVERIFY(m_form->Q_Credito->locate("ID_CREDITO_PAGAR", 2));
        QCOMPARE(m_form->Q_Credito->fieldByName("VALOR_PENDENTE").asFloat(), 300.0);
        QCOMPARE(m_form->Q_Credito->fieldByName("SITUACAO").asString(), QString("Pendente"));
        QCOMPARE(m_form->Q_Credito->fieldByName("CIFRA_INDICE").asString(), QString("R$"));
        QCOMPARE(m_form->Q_Credito->fieldByName("DOCUMENTO").asString(), QString("4502"));
        QCOMPARE(m_form->Q_Credito->fieldByName("CODIGO_EMPRESA").asInteger(), 1);
        // Pending credits are drawn red, identified ones blue.
        const plat::GridCell pendingCell{m_form->DBGrid1, m_form->Q_Credito->currentIndex(),
                                         m_form->DBGrid1->columnByField("VALOR")};
        // The same style object is reused for both cells; OnCellStyle is called directly instead
        // of painting the grid.
        plat::CellStyle style;
        m_form->DBGrid1->OnCellStyle(pendingCell, style);
        QCOMPARE(style.textColor, QColor(Qt::red));
        // Identified is ticked before pending is cleared, so at no step are both boxes clear.
        m_form->CheckBox2->setChecked(true);
        m_form->CheckBox1->setChecked(false);
        m_form->b_executa->click();
        QCOMPARE(m_form->Q_Credito->fieldByName("DATA_USUARIO_IDENTIFICACAO").asString(),
                 m_today.addDays(-38).toString("dd/MM/yyyy") + " - COMPRADOR");
        // Row 0 is credit 4, the only identified one, whose stamp is 38 days before today by
        // COMPRADOR.
        const plat::GridCell identifiedCell{m_form->DBGrid1, 0,
                                            m_form->DBGrid1->columnByField("VALOR")};
        m_form->DBGrid1->OnCellStyle(identifiedCell, style);
        QCOMPARE(style.textColor, QColor(Qt::blue));
    }

    // A credit stamped late on the period's last day is still in it.
    void lastDayWhole() {
        // Credit 90 is dated today at 23:30; with the opening period of today to today only it is
        // listed, which holds only if the period's end covers the whole day.
        testdb::exec(m_lib->admin(),
                     "INSERT INTO dorva_fin.credito_pagar (id_credito_pagar, codigo_fornecedor,"
                     " valor, data, codigo_tipo_baixa, id_nota_devolucao)"
                     " VALUES (90, 1002, 12.34, current_date + interval '23 hours 30 minutes',"
                     " 1, 5)");
        m_form->b_executa->click();
        QCOMPARE(listed(), QStringList{"90"});
        // Removed so the later tests see only the demo credits.
        testdb::exec(m_lib->admin(), "DELETE FROM dorva_fin.credito_pagar"
                                     " WHERE id_credito_pagar = 90");
    }

    // A held criterion wraps the principal text on every run, and the
    // print's totals follow it.
    void filterCriterion() {
        demoPeriod();
        m_form->CheckBox2->setChecked(true);
        // The criterion is set on the field directly; the run wraps the principal text as a
        // subquery filtered by it, leaving credits 3 and 6 of currency 2.
        m_form->ULTIMO_CRITERIO_Filtro = "codigo_indice = 2";
        m_form->b_executa->click();
        QCOMPARE(listed(), (QStringList{"3", "6"}));
        QVERIFY(m_form->Q_Credito->sqlText().startsWith("select * from ( "));
        // The summary then holds one line, US$, summing 3 and 6 to 1450.
        m_form->openSummary();
        QCOMPARE(m_form->Q_Resumo->recordCount(), 1);
        QCOMPARE(m_form->Q_Resumo->fieldByName("CIFRA_INDICE").asString(), QString("US$"));
        QCOMPARE(m_form->Q_Resumo->fieldByName("VALOR").asFloat(), 1450.0);
    }

    // Totals per currency symbol as printed: value then pending; "both" adds the rows, e.g. R$
    // 680,00 + 350,00 = 1.030,00 and pending 480,00 + 0,00 = 480,00.
    void print_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("identified");
        QTest::addColumn<QString>("stateLine");
        QTest::addColumn<QMap<QString, QStringList>>("totals");
        QTest::newRow("pending") << true << false << "Situação: Pendente"
                                 << QMap<QString, QStringList>{{"R$", {"680,00", "480,00"}},
                                                               {"US$", {"1.450,00", "1.450,00"}}};
        QTest::newRow("identified") << false << true << "Situação: Identificado"
                                    << QMap<QString, QStringList>{{"R$", {"350,00", "0,00"}}};
        QTest::newRow("both") << true << true << "Situação: Pendente, Identificado"
                              << QMap<QString, QStringList>{{"R$", {"1.030,00", "480,00"}},
                                                            {"US$", {"1.450,00", "1.450,00"}}};
    }
    // The print shows the period and the states, each supplier's credits
    // with their sums per currency, and a total line per currency.
    void print() {
        QFETCH(bool, pending);
        QFETCH(bool, identified);
        QFETCH(QString, stateLine);
        using Totals = QMap<QString, QStringList>;
        QFETCH(Totals, totals);
        demoPeriod();
        m_form->CheckBox1->setChecked(pending);
        m_form->CheckBox2->setChecked(identified);
        m_form->b_executa->click();

        QString window;
        int pages = 0;
        // Records which window opened and whether it generated pages, then closes it so the
        // B_Print click can return.
        ModalAnswerer preview([&](QWidget *modal) {
            window = modal->objectName();
            if (auto *p = qobject_cast<TF_Preview *>(modal))
                pages = p->generatedPages() ? 1 : 0;
            modal->close();
        });
        m_form->B_Print->click();
        QVERIFY(preview.waitDone());
        QCOMPARE(window, QString("F_Preview"));
        QCOMPARE(pages, 1);

        // Only the summary's set of currencies is compared against the row; the printed values are
        // checked in the report texts below.
        Totals read;
        plat::Query &r = *m_form->Q_Resumo;
        for (r.first(); !r.eof(); r.next())
            read.insert(r.fieldByName("CIFRA_INDICE").asString(),
                        {QString::number(r.fieldByName("VALOR").asFloat(), 'f', 2),
                         QString::number(r.fieldByName("VALOR_PENDENTE").asFloat(), 'f', 2)});
        QCOMPARE(read.keys(), totals.keys());

        // The layout's texts once the preview has been closed.
        const QStringList t = texts(m_form->ppReport1.layout());
        const QString period = "Período: " + m_today.addDays(-60).toString("dd/MM/yyyy") + " a " +
                               m_today.toString("dd/MM/yyyy");
        QVERIFY2(t.contains(period), qPrintable(t.join(" | ")));
        QVERIFY(t.contains(stateLine));
        QVERIFY(t.contains("Total"));
        QVERIFY(t.contains("Ferragens Progresso Ltda"));
        // The summary's lines close the report: symbol, value, pending.
        QStringList end = t.mid(t.lastIndexOf("Total") + 1);
        for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
            // Each symbol must be followed by its value and pending texts, e.g. "US$", "1.450,00",
            // "1.450,00".
            const int at = end.indexOf(it.key());
            QVERIFY2(at >= 0, qPrintable(end.join(" | ")));
            QCOMPARE(end.mid(at + 1, 2), it.value());
        }
    }
};

// Builds the application and runs the private slots in declaration order, each between init and
// cleanup.
QTEST_MAIN(tst_U_IdentificacaoCreditoPagar)
#include "tst_U_IdentificacaoCreditoPagar.moc"
