// The pending requisitions of a material on a base date, in both
// branches of the write-off setting, with their footer total.

#include "LibrarySuite.h"
#include "TestDb.h"
#include "U_SolicitacoesPendentes.h"
#include "app/Application.h"
#include "data/Query.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/ToolButton.h"

#include <QtTest>

namespace {

const QString Material = QStringLiteral("9201");
const QString OutOfStock = QStringLiteral("9202");

} // namespace

class tst_U_SolicitacoesPendentes : public LibrarySuite {
    Q_OBJECT

    void requisitiontest(int numero, const QString &material, const QString &approved,
                         const QString &data, int warehouse, int company, const QString &quantidade,
                         const QString &writeOff = {}, const QString &processo = {},
                         bool item = false) {
        // Inserts one 2025 requisition stamped at 09:00 on the given day. A non-empty processo
        // also sets ano_processo to 2026, and item true sets id_item_compra to 1; otherwise a null
        // QString is passed for that column.
        testdb::exec(
            m_lib->admin(),
            "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
            " tipo, forma, codigo_empresa, data, codigo_material, quantidade,"
            " codigo_almoxarifado, aprovado, data_baixa, ano_processo, numero_processo,"
            " id_item_compra)"
            " VALUES (2025, $1, 1, 1, $2, $3::timestamp + interval '9 hours', $4, $5, $6,"
            " $7, $8, $9, $10, $11)",
            {QString::number(numero), QString::number(company), data, material, quantidade,
             QString::number(warehouse), approved, writeOff,
             processo.isEmpty() ? QString() : "2026", processo, item ? "1" : QString()});
    }
    // The rows as "company year/number quantity", and the footer.
    QStringList shownList(int writeOff, double warehouse, double company,
                          const QString &material = Material, QString *footer = nullptr) {
        // Sets the write-off flag on every config_dorva row before the form is built, so each case
        // runs under the branch it names.
        testdb::exec(m_lib->admin(),
                     "UPDATE dorva.config_dorva SET utiliza_baixa_solicit_compra = $1",
                     {QString::number(writeOff)});
        // Each call builds a new form, so no grid state carries over between data rows.
        auto dialog = plat::makeForm<TF_SolicitacoesPendentes>(&plat::Application::instance());
        // The base date is 2025-06-10 and requisition 9299/2025 is the one being viewed. A
        // warehouse or company of 0 is what the "every warehouse and company" row passes to drop
        // that filter. The material code is handed over as a double.
        dialog->atualiza_Grid(9299, 2025, QDate(2025, 6, 10), warehouse, company,
                              material.toDouble());
        QStringList lines;
        // The query is walked in its own order, and that order is compared as it stands. The
        // quantity is read from the grid model rather than the field, so the shown text such as
        // "5,00" is what gets checked.
        plat::Query &q = *dialog->Q_SolicitacoesPendentes;
        plat::GridTableView *view = dialog->cxGrid1DBTableView1;
        plat::GridColumn *quantidade = view->columnByField("QUANTIDADE");
        for (q.first(); !q.eof(); q.next())
            lines << QStringLiteral("%1 %2/%3 %4")
                         .arg(q.fieldByName("CODIGO_EMPRESA").asString(),
                              q.fieldByName("ANO_SOLICITACAO").asString(),
                              q.fieldByName("NUMERO_SOLICITACAO").asString(),
                              view->model()
                                  ->index(q.currentIndex(), view->indexOf(quantidade))
                                  .data()
                                  .toString());
        // The footer is only read when the caller passes somewhere to store it.
        if (footer)
            *footer = view->footerText(quantidade);
        return lines;
    }

private slots:
    void initTestCase() {
        LibrarySuite::initTestCase();
        for (const QString &m : {Material, OutOfStock})
            testdb::exec(m_lib->admin(),
                         "INSERT INTO dorva_mat.material (codigo_material, nome, codigo_familia,"
                         " codigo_grupo, codigo_unidade_medida, codigo_identificacao,"
                         " codigo_almoxarifado) VALUES ($1, $2, 1, 1, 'UN', 1, 1)",
                         {m, "PENDENTE " + m});
        // Only Material gets stock rows, in warehouses 1 and 2; OutOfStock has none, which the
        // last two data rows rely on.
        testdb::exec(m_lib->admin(),
                     "INSERT INTO dorva_mat.estoque (codigo_material, codigo_almoxarifado)"
                     " VALUES ($1, 1), ($1, 2)",
                     {Material});
        // Each requisition below is built to fall on one side of a rule. 9201 is approved and
        // before the base date, so it shows in every Material case.
        requisitiontest(9201, Material, "S", "2025-06-01", 1, 1, "5");
        // 9202 was written off on 06-08, before the base date, so with the write-off it shows 0
        // and without it shows its full 7.
        requisitiontest(9202, Material, "P", "2025-06-05", 1, 1, "7", "2025-06-08");
        // 9203's write-off date falls after the base date, so it still counts as pending with its
        // 11.
        requisitiontest(9203, Material, "S", "2025-06-06", 1, 1, "11", "2025-06-20");
        // 9204 is not approved ("N") and appears in no case.
        requisitiontest(9204, Material, "N", "2025-06-02", 1, 1, "100");
        // 9205 is linked to a purchase item and appears in no case.
        requisitiontest(9205, Material, "S", "2025-06-02", 1, 1, "200", {}, {}, true);
        // 9206 is dated after the base date and appears in no case.
        requisitiontest(9206, Material, "S", "2025-06-12", 1, 1, "300");
        // 9207 is in warehouse 2 and only appears when the warehouse filter is 0.
        requisitiontest(9207, Material, "S", "2025-06-03", 2, 1, "13");
        // 9208 is in warehouse 3 of company 2 and only appears when both filters are 0, listed
        // after the company 1 rows.
        requisitiontest(9208, Material, "S", "2025-06-03", 3, 2, "17");
        // 9209 has a process, so it is kept with the write-off and dropped without it.
        requisitiontest(9209, Material, "S", "2025-06-04", 1, 1, "23", {}, "2");
        // 9299 is the requisition being viewed; it is included with the write-off and left out
        // without it.
        requisitiontest(9299, Material, "S", "2025-06-10", 1, 1, "19");
        // 9210 belongs to the material without stock rows.
        requisitiontest(9210, OutOfStock, "S", "2025-06-01", 1, 1, "29");
    }

    void pending_data() {
        QTest::addColumn<int>("writeOff");
        QTest::addColumn<double>("warehouse");
        QTest::addColumn<double>("company");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("footer");
        // With the write-off: what is not written off by the base date, the
        // requisition viewed included, a written-off one with 0.
        QTest::newRow("write-off")
            << 1 << 1.0 << 1.0 << Material
            << QStringList{"1 2025/9201 5,00", "1 2025/9209 23,00", "1 2025/9202 0,00",
                           "1 2025/9203 11,00", "1 2025/9299 19,00"}
            << " 58,00";
        // Without: the full quantities of requisitions without an order,
        // the one viewed left out.
        QTest::newRow("no write-off")
            << 0 << 1.0 << 1.0 << Material
            << QStringList{"1 2025/9201 5,00", "1 2025/9202 7,00", "1 2025/9203 11,00"} << " 23,00";
        // Both filters at 0 add 9207 and 9208; the total is 5+13+7+11+17 = 53.
        QTest::newRow("every warehouse and company")
            << 0 << 0.0 << 0.0 << Material
            << QStringList{"1 2025/9201 5,00", "1 2025/9207 13,00", "1 2025/9202 7,00",
                           "1 2025/9203 11,00", "2 2025/9208 17,00"}
            << " 53,00";
        // With the write-off, a material with no stock row yields no rows and a zero footer, while
        // without it 9210 still shows.
        QTest::newRow("write-off, no stock row")
            << 1 << 1.0 << 1.0 << OutOfStock << QStringList{} << " 0,00";
        QTest::newRow("no write-off, no stock row")
            << 0 << 1.0 << 1.0 << OutOfStock << QStringList{"1 2025/9210 29,00"} << " 29,00";
    }
    void pending() {
        QFETCH(int, writeOff);
        QFETCH(double, warehouse);
        QFETCH(double, company);
        QFETCH(QString, material);
        QFETCH(QStringList, lines);
        QFETCH(QString, footer);
        QString total;
        QCOMPARE(shownList(writeOff, warehouse, company, material, &total), lines);
        QCOMPARE(total, footer);
    }

    void onlyCloses() {
        // Closing is all its toolbar offers.
        auto dialog = plat::makeForm<TF_SolicitacoesPendentes>(&plat::Application::instance());
        // The title is checked as a literal, accents included.
        QCOMPARE(dialog->windowTitle(), QString("Solicitações Pendentes"));
        QVERIFY(dialog->B_Localiza->isHidden());
        QVERIFY(dialog->b_detalhe->isHidden());
        QVERIFY(dialog->b_imprime->isHidden());
        QVERIFY(!dialog->B_Sair->isHidden());
    }
};

QTEST_MAIN(tst_U_SolicitacoesPendentes)
#include "tst_U_SolicitacoesPendentes.moc"
