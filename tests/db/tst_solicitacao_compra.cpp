// The stand-in database behind the purchase requisitions: the stock and
// consumption functions, the pending quantities, the latest price, the
// chart of accounts, the company permission, new material codes, the
// requisition views, the keys that keep attachments with their
// requisition, and the demo requisitions.

#include "DatabaseSuite.h"
#include "TestDb.h"

#include <QtTest>

using testdb::Connection;
using testdb::DbError;

namespace {

// The material and warehouse the fixtures below move: company 1's
// central warehouse, a material of its own.
const QString Material = QStringLiteral("9001");

// Runs a statement on the given connection with no transaction around it, so a statement that
// succeeds stays in the database. A DbError becomes its SQLSTATE, and an empty string means the
// statement went through. Only DbError is caught, so any other exception passes on to the caller.
QString failureState(PGconn *conn, const QString &sql, const QStringList &params = {}) {
    try {
        testdb::exec(conn, sql, params);
    } catch (const DbError &e) {
        return e.sqlState();
    }
    return {};
}

} // namespace

// The slots run in declaration order and share one database's rows. The requisitions stored in
// requisitionQuantity are the ones views and requisitionKeys read. The attachment stored in
// requisitionKeys is the one demo leaves out with its below-900 filter.
class tst_SolicitacaoCompra : public DatabaseSuite {
    Q_OBJECT

public:
    tst_SolicitacaoCompra() : DatabaseSuite(QStringLiteral("solic")) {}

private:
    QString value(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(user(), sql, params);
    }
    // A requisition of the fixture material: number, state, days before
    // 2026-06-15, warehouse, company, quantity, process and write-off.
    void requisitiontest(int numero, const QString &approved, int days, int warehouse, int company,
                         const QString &quantidade, const QString &processo = {},
                         bool writtenOff = false, bool item = false) {
        // Every row is year 2026 and material 9001, dated 09:30 on 2026-06-15 less days: 3 gives
        // 2026-06-12 09:30 and -5 gives 2026-06-20 09:30. The process year goes in only together
        // with a process number. A write-off dates the row 2026-06-01, and item links it to order
        // item 77. The parameters follow the placeholders $1 to $11 in order, so a new column
        // needs its placeholder and its list entry at the same position.
        testdb::exec(
            admin(),
            "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, tipo,"
            " forma, codigo_empresa, data, codigo_material, quantidade, codigo_almoxarifado,"
            " aprovado, ano_processo, numero_processo, data_baixa, id_item_compra)"
            " VALUES (2026, $1, 1, 1, $2, TIMESTAMP '2026-06-15 09:30:00' - make_interval(days =>"
            " $3::integer), $4, $5, $6, $7, $8, $9, $10, $11)",
            {QString::number(numero), QString::number(company), QString::number(days), Material,
             quantidade, QString::number(warehouse), approved,
             processo.isEmpty() ? QString() : QStringLiteral("2026"),
             processo.isEmpty() ? QString() : processo,
             writtenOff ? QStringLiteral("2026-06-01") : QString(), item ? "77" : QString()});
    }

private slots:
    // The suite's own setup runs before the material and its movements are stored once for the
    // whole run.
    void initTestCase() {
        DatabaseSuite::initTestCase();
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.material (codigo_material, nome, codigo_familia,"
                     " codigo_grupo, codigo_unidade_medida, codigo_identificacao,"
                     " codigo_almoxarifado) VALUES ($1, 'MATERIAL DE TESTE', 1, 1, 'UN', 1, 1)",
                     {Material});
        // Warehouse 2 gets a stock row but no movement, which the stock test reads as 0.
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)"
                     " VALUES ($1, 1, 1), ($1, 2, 1), ($1, 3, 1)",
                     {Material});
        // Central (company 1): 100 in on 2026-01-01; out 10 on the 10th of
        // January to May and 7 on 2026-06-15. Branch warehouse (company 2):
        // out 50 in May.
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.saldo_estoque (codigo_material, codigo_almoxarifado,"
                     " data_saldo, quantidade_entrada, quantidade_saida) VALUES"
                     " ($1, 1, '2026-01-01', 100, 0),"
                     " ($1, 1, '2026-01-10', 0, 10), ($1, 1, '2026-02-10', 0, 10),"
                     " ($1, 1, '2026-03-10', 0, 10), ($1, 1, '2026-04-10', 0, 10),"
                     " ($1, 1, '2026-05-10', 0, 10), ($1, 1, '2026-06-15', 0, 7),"
                     " ($1, 3, '2026-05-20', 80, 50)",
                     {Material});
    }

    void stock_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // 100 in, then five outputs of 10 from January to May: 100 - 50 = 50.
        QTest::newRow("central at the end of May")
            << "SELECT dorva_mat.estoque_atual_almoxarifado($1, 1, TIMESTAMP '2026-05-31')"
            << "50";
        // A timestamp at midnight still counts the 7 taken out that day: 50 - 7 = 43.
        QTest::newRow("central on the day of an output counts it")
            << "SELECT dorva_mat.estoque_atual_almoxarifado($1, 1, TIMESTAMP '2026-06-15')"
            << "43";
        QTest::newRow("a warehouse without movements")
            << "SELECT dorva_mat.estoque_atual_almoxarifado($1, 2, TIMESTAMP '2026-06-15')"
            << "0";
        // The 43 is warehouse 1 alone; warehouse 3's 30 is not added.
        QTest::newRow("company 1 leaves the branch's warehouse out")
            << "SELECT dorva_mat.estoque_atual($1, TIMESTAMP '2026-06-30', 1)"
            << "43";
        // Warehouse 3's 80 in and 50 out leave 30.
        QTest::newRow("company 2")
            << "SELECT dorva_mat.estoque_atual($1, TIMESTAMP '2026-06-30', 2)"
            << "30";
        // May 10's 10 and June 15's 7 fall on the two ends of the range: 10 + 7 = 17.
        QTest::newRow("outputs of a month, both ends included")
            << "SELECT dorva_mat.saidas($1, TIMESTAMP '2026-05-10', TIMESTAMP '2026-06-15', 1)"
            << "17";
        // From 2026-06-20 the range runs from 2026-05-01 to 2026-05-31, which holds only the 10 of
        // May 10.
        QTest::newRow("outputs of the month before, as the panel asks")
            << "SELECT dorva_mat.saidas($1, add_months(trunc(TIMESTAMP '2026-06-20', 'MONTH'), -1),"
               " last_day(add_months(TIMESTAMP '2026-06-20', -1)), 1)"
            << "10";
        // March to May, the three whole months before June 15, at 10 each: 30 / 3 = 10.00. June's
        // 7 is not included.
        QTest::newRow("average of the three months before")
            << "SELECT round(pkg_solicitacao_compra.consumo_medio_trimestre($1,"
               " TIMESTAMP '2026-06-15', 1), 2)"
            << "10.00";
        // Seen from July 15, April to June for company 2 hold only warehouse 3's 50 of May, still
        // divided by three: 16.67.
        QTest::newRow("average with two of three months moved")
            << "SELECT round(pkg_solicitacao_compra.consumo_medio_trimestre($1,"
               " TIMESTAMP '2026-07-15', 2), 2)"
            << "16.67";
    }

    // Compared as doubles, so 10.00 and 10 match whatever scale the server's numeric has.
    void stock() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(value(sql, {Material}).toDouble(), expected.toDouble());
    }

    // For warehouse 1 and company 1 on 2026-06-15, only 901, 902 and 910 count: 5 + 7 + 37 = 49.
    // The rest are refused, written off, already an order item, dated later, elsewhere, or in a
    // process that has orders.
    void requisitionQuantity_data() {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("expected");
        // The fixtures of quantidadeSolicitacao(): 901 (5, waiting), 902 (7,
        // approved), 903 (11, not approved), 904 (13, written off), 905 (17,
        // already an order item), 906 (19, made after the day), 907 (23,
        // warehouse 2), 908 (29, company 2's warehouse 3), 909 (31, in a
        // process with orders), 910 (37, in a process without orders).
        QTest::newRow("warehouse and company") << "1, 1, DATE '2026-06-15', 2026, 0"
                                               << "49";
        // 902's own 7 comes out of the 49: 42.
        QTest::newRow("the requisition itself does not count")
            << "1, 1, DATE '2026-06-15', 2026, 902"
            << "42";
        // Adds 907's 23 from warehouse 2: 49 + 23 = 72.
        QTest::newRow("any warehouse") << "0, 1, DATE '2026-06-15', 2026, 0"
                                       << "72";
        // Adds company 2's 908 as well: 72 + 29 = 101.
        QTest::newRow("any company and warehouse") << "0, 0, DATE '2026-06-15', 2026, 0"
                                                   << "101";
        // 906, dated 2026-06-20, now counts: 49 + 19 = 68.
        QTest::newRow("a later day counts later requisitions") << "1, 1, DATE '2026-06-25', 2026, 0"
                                                               << "68";
        // No requisition is in warehouse 2 of company 2, so the expected value is empty, and the
        // check at the end of the test tells it apart from 0.
        QTest::newRow("nothing pending") << "2, 2, DATE '2026-06-15', 2026, 0"
                                         << "";
    }

    void requisitionQuantity() {
        QFETCH(QString, args);
        QFETCH(QString, expected);
        // The requisitions go in on the first data row only and stay for the rest of the run,
        // since later slots read 901, 905, 909 and 910.
        static bool prontas = false;
        if (!prontas) {
            prontas = true;
            requisitiontest(901, "P", 3, 1, 1, "5");
            requisitiontest(902, "S", 3, 1, 1, "7");
            requisitiontest(903, "N", 3, 1, 1, "11");
            requisitiontest(904, "S", 3, 1, 1, "13", {}, true);
            requisitiontest(905, "S", 3, 1, 1, "17", {}, false, true);
            requisitiontest(906, "S", -5, 1, 1, "19");
            requisitiontest(907, "S", 3, 2, 1, "23");
            requisitiontest(908, "S", 3, 3, 2, "29");
            requisitiontest(909, "S", 3, 1, 1, "31", "2");
            requisitiontest(910, "S", 3, 1, 1, "37", "1");
        }
        // An empty expectation converts to 0.0, so this comparison alone would also pass if the
        // server returned 0.
        QCOMPARE(value("SELECT pkg_solicitacao_compra.quantidade_solicitacao($1, " + args + ")",
                       {Material})
                     .toDouble(),
                 expected.toDouble());
        // The empty case must also come back as a null string.
        if (expected.isEmpty())
            QVERIFY(value("SELECT pkg_solicitacao_compra.quantidade_solicitacao($1, " + args + ")",
                          {Material})
                        .isNull());
    }

    void ordersAndPrices() {
        // Orders of the material: 10 of 4 received, 6 of 6, 9 written off, 8 refused.
        testdb::exec(
            admin(),
            "INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
            " ano_processo, numero_processo, codigo_empresa, data_baixa, aprovado) VALUES"
            " (2026, 901, 2026, 3, 1, NULL, 'S'), (2026, 902, 2026, 3, 1, NULL, NULL),"
            " (2026, 903, 2026, 3, 1, '2026-06-01', 'S'), (2026, 904, 2026, 3, 1, NULL, 'N'),"
            " (2026, 905, 2026, 3, 2, NULL, 'S')");
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
                     " sequencial_item_compra, codigo_material, quantidade, quantidade_recebida)"
                     " VALUES (2026, 901, 1, $1, 10, 4), (2026, 902, 1, $1, 6, 6),"
                     " (2026, 902, 2, $1, 3, NULL), (2026, 903, 1, $1, 9, 0),"
                     " (2026, 904, 1, $1, 8, 0), (2026, 905, 1, $1, 2, 0)",
                     {Material});
        // Pending counts the unreceived part of orders that are neither written off nor refused.
        // Company 1 has 10 - 4 = 6 from order 901, plus 0 and 3 from order 902, whose approval is
        // NULL and whose NULL received quantity counts as none: 9. Any company adds order 905's 2:
        // 11.
        QCOMPARE(value("SELECT pkg_ordem_compra.quantidade_pendente($1, 1)", {Material}).toDouble(),
                 9.0);
        QCOMPARE(value("SELECT pkg_ordem_compra.quantidade_pendente($1, 0)", {Material}).toDouble(),
                 11.0);

        // Note 902 was issued on June 14 but entered on June 15 at 17:00, and note 903 belongs to
        // company 2 at a price of 99.
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa,"
                     " codigo_fornecedor, nota_entrada, data_emissao, data_entrada) VALUES"
                     " (901, 1, 1001, 1, '2026-05-01', '2026-05-02'),"
                     " (902, 1, 1001, 2, '2026-06-14', '2026-06-15 17:00'),"
                     " (903, 2, 1002, 3, '2026-06-10', '2026-06-10')");
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.item_entrada (sequencial_nota_entrada,"
                     " sequencial_item_entrada, codigo_material, quantidade, quantidade_conversao,"
                     " valor_unitario, valor_total) VALUES (901, 1, $1, 1, 1, 11.5, 11.5),"
                     " (902, 1, $1, 1, 1, 12.75, 12.75), (903, 1, $1, 1, 1, 99, 99)",
                     {Material});
        // The date goes into the statement as a timestamp literal, while the material and the
        // company are bound.
        auto price = [&](const QString &data, int company) {
            return value("SELECT pkg_solicitacao_compra.valor_ultima_compra($1, TIMESTAMP '" +
                             data + "', $2)",
                         {Material, QString::number(company)});
        };
        QCOMPARE(price("2026-06-15 08:00", 1).toDouble(), 12.75); // the day counts, not the hour
        // On June 14 note 902 is not yet entered, so the entry date decides, not the issue date:
        // 11.5.
        QCOMPARE(price("2026-06-14", 1).toDouble(), 11.5);
        // Company 2 sees only its own note 903.
        QCOMPARE(price("2026-06-14", 2).toDouble(), 99.0);
        // No note for company 7 gives an empty value.
        QCOMPARE(price("2026-06-14", 7), QString());
    }

    // possui_filhos returns a count, 8 for account 1, not just a flag.
    void accountsAndPermissions() {
        // Accounts 1 and 10 are headings in the demo chart; 2 is a last level.
        QCOMPARE(value("SELECT pkg_conta_contabil.possui_filhos(1)"), QString("8"));
        QCOMPARE(value("SELECT pkg_conta_contabil.possui_filhos(10)"), QString("1"));
        QCOMPARE(value("SELECT pkg_conta_contabil.possui_filhos(2)"), QString("0"));
        // COMPRADOR works in companies 1 and 2, CONSULTA in 1 only.
        QCOMPARE(value("SELECT string_agg(dorva.permissao_empresa(codigo_empresa)::text, ','"
                       " ORDER BY codigo_empresa) FROM dorva_fis.empresa"),
                 QString("1,1,0"));
        // A second connection logged in as CONSULTA reads the same function with that user's
        // companies.
        Connection query(testdb::connect(m_db, QStringLiteral("CONSULTA")));
        QCOMPARE(testdb::scalar(query.get(),
                                "SELECT string_agg(dorva.permissao_empresa(codigo_empresa)::text,"
                                " ',' ORDER BY codigo_empresa) FROM dorva_fis.empresa"),
                 QString("1,0,0"));
    }

    // Two calls in a row give two increasing codes, and the material table holds neither, so a
    // call hands out a number without creating the material.
    void newMaterialCodes() {
        const int first = value("SELECT dorva_mat.ultima_material() FROM DUAL").toInt();
        const int second = value("SELECT dorva_mat.ultima_material() FROM DUAL").toInt();
        QVERIFY(first > 114);
        QVERIFY(second > first);
        QCOMPARE(value("SELECT count(*) FROM dorva_mat.material WHERE codigo_material IN ($1, $2)",
                       {QString::number(first), QString::number(second)}),
                 QString("0"));
    }

    // 909's process 2 has one order and 910's process 1 has none; 901 has no process and shows 0.
    void views() {
        // ORDEM_COMPRA counts the orders of the requisition's process.
        QCOMPARE(value("SELECT string_agg(numero_solicitacao || ':' || ordem_compra, ','"
                       " ORDER BY numero_solicitacao) FROM dorva_mat.v_solicitacao_compra_aberto"
                       " WHERE numero_solicitacao IN (909, 910, 901)"),
                 QString("901:0,909:1,910:0"));
        // The view joins year 2026 and number 905 into 2026905.
        QCOMPARE(value("SELECT sequencial_solicitacao FROM dorva_mat.v_historico_consumo_compra"
                       " WHERE ano_solicitacao = 2026 AND numero_solicitacao = 905"),
                 QString("2026905"));
    }

    // 23503 is PostgreSQL's foreign key violation; number 999 has no requisition.
    void requisitionKeys() {
        // An attachment needs its requisition, and keeps it from changing
        // its key or going without it.
        QCOMPARE(failureState(user(), "INSERT INTO dorva_mat.solicitacao_compra_anexos"
                                      " (id_solicitacao_compra_anexos, ano_solicitacao,"
                                      " numero_solicitacao, nome_arquivo) VALUES (900, 2026, 999,"
                                      " 'x.txt')"),
                 QString("23503"));
        // This attachment stays, since no transaction surrounds it, and makes 901 a referenced row
        // that the next two statements try to rekey and delete.
        testdb::exec(user(), "INSERT INTO dorva_mat.solicitacao_compra_anexos"
                             " (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao,"
                             " nome_arquivo, anexo) VALUES (900, 2026, 901, 'x.txt', '\\x00ff')");
        QCOMPARE(failureState(user(), "UPDATE dorva_mat.solicitacao_compra SET numero_solicitacao"
                                      " = 999 WHERE ano_solicitacao = 2026 AND"
                                      " numero_solicitacao = 901"),
                 QString("23503"));
        QCOMPARE(failureState(user(), "DELETE FROM dorva_mat.solicitacao_compra WHERE"
                                      " ano_solicitacao = 2026 AND numero_solicitacao = 901"),
                 QString("23503"));
        // A requisition takes its chave from its own sequence.
        QVERIFY(value("SELECT count(DISTINCT id_solicitacao_compra) = count(*)"
                      " FROM dorva_mat.solicitacao_compra") == "t");
    }

    // The CASE takes the first state that holds, so a written-off requisition counts as baixada
    // even if it has orders. Numbers below 900 keep this suite's own requisitions out.
    void demo() {
        // Every state the list shows has demo requisitions: waiting,
        // approved, not approved, in a purchase, bought, written off.
        QCOMPARE(
            value("SELECT string_agg(DISTINCT CASE"
                  " WHEN data_baixa IS NOT NULL THEN 'baixada'"
                  " WHEN ordem_compra > 0 THEN 'comprada'"
                  " WHEN nvl(numero_processo, 0) <> 0 THEN 'em compra'"
                  " WHEN aprovado = 'P' THEN 'aguardando'"
                  " WHEN aprovado = 'N' THEN 'nao aprovada' ELSE 'aprovada' END, ',')"
                  " FROM dorva_mat.v_solicitacao_compra_aberto WHERE numero_solicitacao < 900"),
            QString("aguardando,aprovada,baixada,comprada,em compra,nao aprovada"));
        // The 900 attachment stored by requisitionKeys is excluded by the id filter.
        QCOMPARE(value("SELECT count(*) FROM dorva_mat.solicitacao_compra_anexos"
                       " WHERE octet_length(anexo) > 0 AND id_solicitacao_compra_anexos < 900"),
                 QString("3"));
        // Six months of consumption and more for paper, fewer for bearings.
        QCOMPARE(value("SELECT count(DISTINCT date_trunc('month', data_saldo))"
                       " FROM dorva_mat.saldo_estoque WHERE codigo_material = 101"
                       " AND quantidade_saida > 0"),
                 QString("9"));
        QCOMPARE(value("SELECT count(DISTINCT date_trunc('month', data_saldo))"
                       " FROM dorva_mat.saldo_estoque WHERE codigo_material = 102"
                       " AND quantidade_saida > 0"),
                 QString("3"));
    }
};

// Runs the suite with a core application only, with no GUI.
QTEST_GUILESS_MAIN(tst_SolicitacaoCompra)
#include "tst_solicitacao_compra.moc"
