// The selection of requisitions for the consumption report: the date
// checks, the number range compared as (year, number) pairs, company and
// material 0 for any, permitted companies only, selecting every row, the
// labels, and the report previewed or printed for the rows selected.

#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "PdfText.h"
#include "TestDb.h"
#include "U_Historico_Consumo_Compras.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBEdit.h"
#include "grids/DBGrid.h"
#include "reports/ReportPrinter.h"
#include "windows/ToolButton.h"

#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test suite for the requisition consumption form, covering the date checks, the year/number
// band, the company and material filters, the field labels, and preview and printing. initTestCase
// inserts five requisitions once, all dated 10 June 2025, and init gives each test a freshly shown
// form. A test sets the filter widgets, clicks SpeedButton2 to run the query, then reads
// Q_Solicitacao back as year/number strings through listed(). Each modal message or dialog is
// answered by a ModalAnswerer that is created before the click that raises it.
class tst_U_Historico_Consumo_Compras : public LibrarySuite {
    Q_OBJECT

    plat::FormPtr<TF_Historico_Consumo_Compras> m_form;

    // Inserts one approved requisition through the admin connection, with quantity 1 and a fixed
    // timestamp of 2025-06-10 08:00. The five arguments become the strings bound to $1..$5 in that
    // order.
    void requisitiontest(int year, int numero, int company, int material, int warehouse) {
        testdb::exec(
            m_lib->admin(),
            "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
            " tipo, forma, codigo_empresa, data, codigo_material, quantidade,"
            " codigo_almoxarifado, aprovado) VALUES ($1, $2, 1, 1, $3, '2025-06-10 08:00',"
            " $4, 1, $5, 'S')",
            {QString::number(year), QString::number(numero), QString::number(company),
             QString::number(material), QString::number(warehouse)});
    }
    // Walks Q_Solicitacao from first to eof, which moves its cursor, and returns entries such as
    // "2025/9350" in query order. The order matters because QCOMPARE on lists compares element by
    // element.
    QStringList listed() {
        QStringList numbers;
        plat::Query &q = *m_form->Q_Solicitacao;
        for (q.first(); !q.eof(); q.next())
            numbers << q.fieldByName("ANO_SOLICITACAO").asString() + u'/' +
                           q.fieldByName("NUMERO_SOLICITACAO").asString();
        return numbers;
    }
    // Covers all of June 2025, so every row inserted by requisitiontest falls inside the period.
    void period() {
        m_form->DateEdit1->setDate(QDate(2025, 6, 1));
        m_form->DateEdit2->setDate(QDate(2025, 6, 30));
    }

private slots:
    void initTestCase() {
        LibrarySuite::initTestCase();
        // Only 9350 has material 104. 9351 belongs to company 2, and 9352 to company 7, which the
        // selection cases expect never to be listed.
        requisitiontest(2007, 5, 1, 101, 1);
        requisitiontest(2000, 12, 1, 101, 1);
        requisitiontest(2025, 9350, 1, 104, 1);
        requisitiontest(2025, 9351, 2, 101, 3);
        requisitiontest(2025, 9352, 7, 101, 7);
    }
    void cleanupTestCase() {
        m_form.reset();
        LibrarySuite::cleanupTestCase();
    }
    void init() {
        // A new form per test means each test starts from the defaults that initialValues checks.
        m_form = plat::makeForm<TF_Historico_Consumo_Compras>(&plat::Application::instance());
        m_form->show();
    }
    void cleanup() { m_form.reset(); }

    void dates_data() {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no initial date")
            << QDate() << QDate(2025, 6, 30) << "Data Inicial ou Data Final não pode ser nula !";
        QTest::newRow("no final date")
            << QDate(2025, 6, 1) << QDate() << "Data Inicial ou Data Final não pode ser nula !";
        QTest::newRow("reversed") << QDate(2025, 6, 30) << QDate(2025, 6, 1)
                                  << "Data Inicial não pode ser maior que Data Final !";
    }
    void dates() {
        QFETCH(QDate, initial);
        QFETCH(QDate, final);
        QFETCH(QString, mensagem);
        m_form->DateEdit1->setDate(initial);
        m_form->DateEdit2->setDate(final);
        // The answerer has to exist before the click, because the error message is modal and would
        // otherwise block the test.
        ModalAnswerer answer("OK");
        m_form->SpeedButton2->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(), mensagem);
        QCOMPARE(answer.type(), QString("Error"));
        // A rejected date pair leaves the query closed and Button1 disabled.
        QVERIFY(!m_form->Q_Solicitacao->isActive());
        QVERIFY(!m_form->Button1->isEnabled());
    }

    // band holds initial year, initial number, final year and final number, in the order applied
    // to the spin boxes in selection. An empty company or material text means no filter.
    void selection_data() {
        QTest::addColumn<QList<int>>("band");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QStringList>("numbers");
        // Year 2007 number 5 is not inside 2000/0 to 2000/999999.
        QTest::newRow("year 2000") << QList<int>{2000, 0, 2000, 999999} << ""
                                   << "" << QStringList{"2000/12"};
        // 2007/1 to 2007/10 contains number 5 of 2007, so only that row is selected.
        QTest::newRow("year 2007") << QList<int>{2007, 1, 2007, 10} << ""
                                   << "" << QStringList{"2007/5"};
        // The widest band, 1999/0 to 9999/999999, returns the four rows of permitted companies
        // ordered by year and then number. 2025/9352 is left out because company 7 is not
        // permitted.
        QTest::newRow("every number, permitted companies")
            << QList<int>{1999, 0, 9999, 999999} << ""
            << "" << QStringList{"2000/12", "2007/5", "2025/9350", "2025/9351"};
        QTest::newRow("company 2") << QList<int>{1999, 0, 9999, 999999} << "2"
                                   << "" << QStringList{"2025/9351"};
        // Asking for company 7 explicitly still gives no rows.
        QTest::newRow("company 7, not permitted") << QList<int>{1999, 0, 9999, 999999} << "7"
                                                  << "" << QStringList{};
        QTest::newRow("material") << QList<int>{1999, 0, 9999, 999999} << ""
                                  << "104" << QStringList{"2025/9350"};
        // 2025/9351 to 2025/9999 excludes 9350, whose number is below the start. 9352 lies inside
        // the band but belongs to company 7.
        QTest::newRow("within a year") << QList<int>{2025, 9351, 2025, 9999} << ""
                                       << "" << QStringList{"2025/9351"};
    }
    void selection() {
        QFETCH(QList<int>, band);
        QFETCH(QString, company);
        QFETCH(QString, material);
        QFETCH(QStringList, numbers);
        period();
        m_form->Edit_Ano_Sol_Inicial->setValue(band[0]);
        m_form->Edit_Numero_Sol_Inicial->setValue(band[1]);
        m_form->Edit_Ano_Sol_Final->setValue(band[2]);
        m_form->Edit_Numero_Sol_Final->setValue(band[3]);
        m_form->Edit2->setText(company);
        m_form->Edit1->setText(material);
        m_form->SpeedButton2->click();
        QStringList readRows = listed();
        // Drops any row that did not come from this suite's inserts, so other data in the database
        // does not disturb the comparison.
        readRows.removeIf([](const QString &n) {
            return !n.startsWith("2000/") && !n.startsWith("2007/") && !n.startsWith("2025/93");
        });
        QCOMPARE(readRows, numbers);
        // Button1 is enabled after any successful query, including the empty company 7 result.
        QVERIFY(m_form->Button1->isEnabled());
    }

    // The default band is 2000/0 to 2000/999999, and the year boxes accept 1999 to 9999.
    void initialValues() {
        QCOMPARE(m_form->windowTitle(), QString("Consulta e Impressão de Solicitações de Compra"));
        QCOMPARE(m_form->Edit_Ano_Sol_Inicial->value(), 2000);
        QCOMPARE(m_form->Edit_Ano_Sol_Final->value(), 2000);
        QCOMPARE(m_form->Edit_Numero_Sol_Inicial->value(), 0);
        QCOMPARE(m_form->Edit_Numero_Sol_Final->value(), 999999);
        QCOMPARE(m_form->Edit_Ano_Sol_Inicial->minimum(), 1999);
        QCOMPARE(m_form->Edit_Ano_Sol_Inicial->maximum(), 9999);
        QCOMPARE(m_form->Label4->text(), QString("< Todas >"));
        QCOMPARE(m_form->Label8->text(), QString("< Todas >"));
    }

    void labels() {
        m_form->Edit1->setText("101");
        m_form->Edit1Exit(m_form->Edit1);
        QCOMPARE(m_form->Label4->text(), QString("PAPEL SULFITE A4 75G"));
        m_form->Edit1->clear();
        m_form->Edit1Exit(m_form->Edit1);
        QCOMPARE(m_form->Label4->text(), QString("< Todos >"));
        m_form->Edit2->setText("2");
        m_form->Edit2Exit(m_form->Edit2);
        QCOMPARE(m_form->Label8->text(), QString("Indústria Metalúrgica São João S.A."));
        m_form->Edit2->clear();
        m_form->Edit2Exit(m_form->Edit2);
        QCOMPARE(m_form->Label8->text(), QString("< Todas >"));
    }

    // The query runs but Button1 is never clicked, so no grid rows are selected and the preview
    // button refuses with a message.
    void withoutSelection() {
        period();
        m_form->Edit_Ano_Sol_Final->setValue(9999);
        m_form->SpeedButton2->click();
        ModalAnswerer answer("OK");
        m_form->B_Visualiza->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(), QString("É necessário selecionar as solicitações !"));
    }

    // Material 104 narrows the rows inserted by this suite to 2025/9350. Button1 then selects
    // every row, which is checked by comparing the count of selected grid rows with recordCount.
    void viewsAndPrints() {
        period();
        m_form->Edit_Ano_Sol_Final->setValue(9999);
        m_form->Edit1->setText("104");
        m_form->SpeedButton2->click();
        m_form->Button1->click();
        QCOMPARE(m_form->DBGrid1->selectionModel()->selectedRows().size(),
                 m_form->Q_Solicitacao->recordCount());
        // The preview shows the selected requisitions.
        QString previewName;
        // Records the modal's object name to identify the preview window, then closes it so the
        // click can return.
        ModalAnswerer preview([&](QWidget *modal) {
            previewName = modal->objectName();
            modal->close();
        });
        m_form->B_Visualiza->click();
        QVERIFY(preview.waitDone());
        QCOMPARE(previewName, QString("PreviewHistoricoConsumo"));

        // Printing asks for the printer first; cancelled, nothing prints.
        QTemporaryDir folder;
        const QString pdf = folder.filePath("impresso.pdf");
        // Redirects the printed report into a PDF inside the temporary folder. The first print
        // dialog is rejected, and no file may appear.
        plat::ReportPrinter::setOutputFile(pdf);
        ModalAnswerer cancel([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
        m_form->B_Imprime->click();
        QVERIFY(cancel.waitDone());
        QVERIFY(!QFile::exists(pdf));
        ModalAnswerer confirm([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
        m_form->B_Imprime->click();
        QVERIFY(confirm.waitDone());
        // The redirection is cleared before the assertions, so a failing check cannot leave later
        // printing aimed at the file.
        plat::ReportPrinter::setOutputFile(QString());
        QVERIFY(QFile::exists(pdf));
        // The PDF has one page for each requisition in the query.
        QCOMPARE(pdftext::info(pdf, "Pages"),
                 QString::number(m_form->Q_Solicitacao->recordCount()));
    }
};

// Generates main(), which runs every private slot of the suite.
QTEST_MAIN(tst_U_Historico_Consumo_Compras)
#include "tst_U_Historico_Consumo_Compras.moc"
