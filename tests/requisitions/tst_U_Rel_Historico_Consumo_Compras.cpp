// The six-month consumption report: the month list and its average with
// six months and with fewer, and the printed pages with the requisition,
// the stock figures, the three latest purchases and the four newest open
// requests.

#include "LibrarySuite.h"
#include "PdfText.h"
#include "TestDb.h"
#include "U_Historico_Consumo_Compras.h"
#include "U_Rel_Historico_Consumo_Compras.h"
#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBEdit.h"
#include "grids/DBGrid.h"
#include "windows/ToolButton.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// Builds its own materials, outputs, purchases and requisitions on top of LibrarySuite's library
// in initTestCase. It then checks the six-month text and average directly through sixMonths, and
// the printed pages through the selection form.
class tst_U_Rel_Historico_Consumo_Compras : public LibrarySuite {
    Q_OBJECT

    void exec(const QString &sql, const QStringList &params = {}) {
        // Every fixture goes through the admin connection with $n parameters, so values are passed
        // as text and cast in SQL.
        testdb::exec(m_lib->admin(), sql, params);
    }
    void material(int code, const QString &nome) {
        // Minimum stock 12 and lead time 8 set here are the figures the printed pages must show as
        // "Est. Mínimo: 12,00" and "Lead Time: 8".
        exec("INSERT INTO dorva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo,"
             " codigo_unidade_medida, codigo_identificacao, codigo_almoxarifado, estoque_minimo,"
             " lead_time, icms_entrada) VALUES ($1, $2, 2, 1, 'UN', 1, 1, 12, 8, 17)",
             {QString::number(code), nome});
        // Each material gets a stock row in warehouse 1, the warehouse the outputs and
        // requisitions below use.
        exec("INSERT INTO dorva_mat.estoque (codigo_material, codigo_almoxarifado) VALUES ($1, 1)",
             {QString::number(code)});
    }
    // An output of a month (YYYY-MM) of company 1's central warehouse.
    void output(int code, const QString &month, const QString &quantidade) {
        // The month text gets "-10" appended and is cast to a timestamp, so each output falls on
        // the tenth of its month. Entry quantity is 0, so only quantidade_saida counts.
        exec("INSERT INTO dorva_mat.saldo_estoque (codigo_material, codigo_almoxarifado,"
             " data_saldo, quantidade_entrada, quantidade_saida)"
             " VALUES ($1, 1, ($2 || '-10')::timestamp, 0, $3)",
             {QString::number(code), month, quantidade});
    }
    void requisitiontest(int numberOf, int code, const QString &data, const QString &quantidade,
                         const QString &processo = {}) {
        // The parameters are matched by number, not by order: $7 is the "OBS n" note, and $5 and
        // $6 are the process year and number. An empty processo passes a null QString as the year.
        exec("INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, tipo,"
             " forma, codigo_empresa, data, codigo_material, quantidade, codigo_unidade_medida,"
             " codigo_almoxarifado, previsao_entrega, codigo_funcionario, aprovado,"
             " observacao, ano_processo, numero_processo)"
             " VALUES (2025, $1, 1, 1, 1, $2::timestamp, $3, $4, 'UN', 1, $2::timestamp + interval "
             "'7 days',"
             " 1, 'S', $7, $5, $6)",
             {QString::number(numberOf), data, QString::number(code), quantidade,
              processo.isEmpty() ? QString() : "2026", processo,
              "OBS " + QString::number(numberOf)});
    }
    // A purchase received: order, invoice and delivery.
    void purchase(int numberOf, int code, const QString &entry, const QString &value) {
        // One numberOf keys the order, the invoice and the delivery, so each purchase is one
        // chain. The order is issued ten days before entry, and 10 units are received at value
        // each, totalling value × 10.
        const QString n = QString::number(numberOf);
        exec("INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
             " ano_processo, numero_processo, codigo_empresa, codigo_fornecedor, data_emissao,"
             " previsao_entrega, aprovado, enviada) VALUES (2026, $1, 2026, 11, 1, 1001,"
             " $2::timestamp - interval '10 days', $2::timestamp, 'S', 1)",
             {n, entry});
        exec("INSERT INTO dorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa,"
             " codigo_fornecedor, nota_entrada, data_emissao, data_entrada)"
             " VALUES ($1, 1, 1001, $1, $2::timestamp, $2::timestamp)",
             {n, entry});
        exec("INSERT INTO dorva_mat.item_entrada (sequencial_nota_entrada, sequencial_item_entrada,"
             " codigo_material, quantidade, quantidade_conversao, valor_unitario, valor_total)"
             " VALUES ($1, 1, $2, 10, 10, $3::numeric, $3::numeric * 10)",
             {n, QString::number(code), value});
        exec("INSERT INTO dorva_mat.ordem_compra_entregue (ano_ordem_compra, numero_ordem_compra,"
             " sequencial_entrega, data_entrada, sequencial_nota_entrada) VALUES (2026, $1, 1, "
             "$2::timestamp, $1)",
             {n, entry});
    }
    // Opens Q_Mes of a new report form for company 1 and the given material, then passes the open
    // query to the static sixMonths. The average comes back through the pointer, which must not be
    // null.
    QString monthsOf(int code, double *average) {
        auto report =
            plat::makeForm<TF_Rel_Historico_Consumo_Compras>(&plat::Application::instance());
        plat::Query &q = *report->Q_Mes;
        q.paramByName("EMPRESA").setValue(1);
        q.paramByName("MATERIAL").setValue(code);
        q.open();
        const auto consumption = TF_Rel_Historico_Consumo_Compras::sixMonths(q);
        *average = consumption.average;
        return consumption.text;
    }

private slots:
    void initTestCase() {
        LibrarySuite::initTestCase();
        // The session clock setting is made before any fixture exists, so every month list and
        // "latest" choice below is read with it in place.
        testdb::exec(m_lib->hostConnection(), "SET dorva.fixed_clock = '2025-08-20 10:00:00'");
        material(9301, "PAPEL DO RELATORIO");
        material(9302, "POUCO CONSUMO");
        material(9303, "SEM CONSUMO");
        // Eight months with outputs, with gaps; the newest six count.
        const QList<QPair<QString, QString>> months = {
            {"2024-10", "1"},  {"2024-12", "2"},  {"2025-01", "10"}, {"2025-02", "20"},
            {"2025-04", "30"}, {"2025-05", "40"}, {"2025-06", "50"}, {"2025-07", "60.5"}};
        // Material 9301 gets eight outputs in months with gaps; the six newest are 60.5, 50, 40,
        // 30, 20 and 10.
        for (const auto &[month, value] : months)
            output(9301, month, value);
        output(9302, "2025-05", "3");
        output(9302, "2025-06", "6");
        output(9302, "2025-07", "9");
        // Material 9304's four outputs span a change of year, so the month list has to keep time
        // order across it.
        material(9304, "ENTRE DOIS ANOS");
        output(9304, "2025-09", "1");
        output(9304, "2025-10", "2");
        output(9304, "2025-12", "3");
        output(9304, "2026-02", "4");
        // Received 100 on the first of the year.
        exec("INSERT INTO dorva_mat.saldo_estoque (codigo_material, codigo_almoxarifado,"
             " data_saldo, quantidade_entrada) VALUES (9301, 1, '2025-01-01', 1000)");
        // Four purchases of 9301 at values 11 to 14, each one newer than the last. Only the three
        // newest (14, 13, 12) may print.
        purchase(9301, 9301, "2025-03-01", "11.00");
        purchase(9302, 9301, "2025-05-01", "12.00");
        purchase(9303, 9301, "2025-06-01", "13.00");
        purchase(9304, 9301, "2025-07-01", "14.00");
        // Five requests without a process (the four newest print) and an
        // order not delivered yet.
        requisitiontest(9311, 9301, "2025-08-01", "1");
        requisitiontest(9312, 9301, "2025-08-02", "2");
        requisitiontest(9313, 9301, "2025-08-03", "3");
        requisitiontest(9314, 9301, "2025-08-04", "4");
        requisitiontest(9315, 9301, "2025-07-25", "5");
        requisitiontest(9316, 9301, "2025-07-20", "6", "12");
        // An approved order with one item of 6 units of 9301 but no delivery row: it must not
        // print as an undelivered order.
        exec("INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
             " ano_processo, numero_processo, codigo_empresa, codigo_fornecedor, data_emissao,"
             " aprovado) VALUES (2026, 9305, 2026, 12, 1, 1002, '2025-07-28', 'S')");
        exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
             " sequencial_item_compra, codigo_material, quantidade) VALUES (2026, 9305, 1, 9301, "
             "6)");
    }

    void sixMonths_data() {
        QTest::addColumn<int>("material");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("average");
        // The average of the six newest outputs: 60.5 + 50 + 40 + 30 + 20 + 10 = 210.5, and 210.5
        // / 6 is about 35.08. Values print with a decimal comma.
        QTest::newRow("more than six months")
            << 9301
            << "JUL/2025: 60,50 - JUN/2025: 50,00 - MAI/2025: 40,00 - ABR/2025: 30,00 - "
               "FEV/2025: 20,00 - JAN/2025: 10,00 - "
            << 210.5 / 6;
        // Fewer months list only those; the average is still over six.
        QTest::newRow("three months")
            << 9302 << "JUL/2025: 9,00 - JUN/2025: 6,00 - MAI/2025: 3,00 - " << 18.0 / 6;
        // Named in the session's language and still in the order of time.
        QTest::newRow("across a year")
            << 9304 << "FEV/2026: 4,00 - DEZ/2025: 3,00 - OUT/2025: 2,00 - SET/2025: 1,00 - "
            << 10.0 / 6;
        // Material 9303 has no outputs: empty text and an average of 0.
        QTest::newRow("none") << 9303 << "" << 0.0;
    }
    void sixMonths() {
        QFETCH(int, material);
        QFETCH(QString, text);
        QFETCH(double, average);
        // Starting at -1 shows that sixMonths really wrote the average, even in the zero case.
        double readAverage = -1;
        QCOMPARE(monthsOf(material, &readAverage), text);
        QCOMPARE(readAverage, average);
    }

    void pages() {
        auto selection =
            plat::makeForm<TF_Historico_Consumo_Compras>(&plat::Application::instance());
        // Selects material 9301, a date range and requisition years and numbers 9311 to 9312. The
        // selection must then hold exactly those two requisitions.
        selection->Edit1->setText("9301");
        selection->DateEdit1->setDate(QDate(2025, 7, 1));
        selection->DateEdit2->setDate(QDate(2025, 8, 31));
        selection->Edit_Ano_Sol_Inicial->setValue(2025);
        selection->Edit_Ano_Sol_Final->setValue(2025);
        selection->Edit_Numero_Sol_Inicial->setValue(9311);
        selection->Edit_Numero_Sol_Final->setValue(9312);
        selection->SpeedButton2->click();
        selection->Button1->click();
        QCOMPARE(selection->Q_Solicitacao->recordCount(), 2);
        // The report is built from the selection and exported to a temporary folder, which is
        // removed when the test ends.
        auto report = selection->prepareReport();
        QTemporaryDir folder;
        const QString pdf = folder.filePath("consumo.pdf");
        QVERIFY(report->exportPdf(pdf));
        // One page a requisition.
        QCOMPARE(pdftext::info(pdf, "Pages"), QString("2"));
        for (int page = 1; page <= 2; ++page) {
            const QString text = pdftext::text(pdf, page).simplified();
            const QString numberOf = page == 1 ? "2025/9311" : "2025/9312";
            // Each page repeats the material's figures: 786,50 in stock is 1000 received minus the
            // 213.5 output in all eight months, and 35,08 is the six-month average.
            for (const QString &expected :
                 {QString("( 01) Comércio de Peças Ação Ltda"), numberOf,
                  QString("PAPEL DO RELATORIO"), QString("Consumo nos últimos 6 meses"),
                  QString("JUL/2025: 60,50 - JUN/2025: 50,00 - MAI/2025: 40,00"),
                  QString("Média de Consumo: 35,08"), QString("Est. Mínimo: 12,00"),
                  QString("Qtd Estoque: 786,50"), QString("Lead Time: 8"),
                  QString("3 Últimas Compras"), QString("4 Últimas Solicitações")})
                QVERIFY2(text.contains(expected), qPrintable(expected + " in: " + text));
            // The three latest purchases, newest first.
            QVERIFY(text.indexOf("14,00") < text.indexOf("13,00"));
            // 12,00 is the third newest purchase and 11,00 the oldest, so only three purchases are
            // printed.
            QVERIFY(text.contains("12,00"));
            QVERIFY(!text.contains("11,00"));
            // The newest purchase's order number appears with its year.
            QVERIFY2(text.contains("Ordem Compra: 2026/9304"), qPrintable(text));
            // The four newest open requests.
            for (const QString &order : {QString("PEDIDOS SEM PROCESSO, SOLICITAÇÃO Nº:2025/9314"),
                                         QString("PEDIDOS SEM PROCESSO, SOLICITAÇÃO Nº:2025/9313"),
                                         QString("PEDIDOS SEM PROCESSO, SOLICITAÇÃO Nº:2025/9312"),
                                         QString("PEDIDOS SEM PROCESSO, SOLICITAÇÃO Nº:2025/9311")})
                QVERIFY2(text.contains(order), qPrintable(order));
            // 9315 is the fifth and oldest request without a process, so the four-request limit
            // leaves it out.
            QVERIFY(!text.contains("2025/9315"));
            QVERIFY(!text.contains("ORDEM_COMPRA NÃO ENTREGUE"));
            // overprints must find nothing among the page's words, so no printed text lies over
            // other text.
            QCOMPARE(pdftext::overprints(pdftext::words(pdf, page)), QStringList());
        }
    }
};

QTEST_MAIN(tst_U_Rel_Historico_Consumo_Compras)
#include "tst_U_Rel_Historico_Consumo_Compras.moc"
