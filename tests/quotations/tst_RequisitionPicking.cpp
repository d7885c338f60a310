// What the requisition picker decides and writes, on the real server over
// the demo data: the approval-rule refusals with their texts (stock and
// direct application, levels and bands), the BRC refusals, the contract
// suppliers of the process's company each once, the link that takes only
// a free requisition (two sessions racing for one), and one requisition's
// write undone whole when a part of it fails.

#include "DataTestDb.h"
#include "QuotationParticipants.h"
#include "RequisitionPicking.h"
#include "data/PgConnection.h"
#include "data/Query.h"

#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// Tests what the requisition picker decides and writes, using a database made by DataTestDb and
// seeded through its admin handle while the code under test runs on db(). stock, direct and first
// build in-memory rows for the checks that need no database, approvalRefusal and brcRefusal.
// process, requisition and pending create and describe rows for contractSuppliers, freeSlots, link
// and addRequisition. Each database test uses its own process and requisition numbers (9101, 9201,
// 9301 and so on) because rows stay in place between tests. Some tests rely on state left by
// earlier ones: the banded rule from initTestCase, the switch that approvalSwitch turns on, and
// contract 9401.
picking::Requisition stock(int family, int group, const char *familyName = "F",
                           const char *groupName = "G") {
    picking::Requisition r;
    r.year = 2026;
    r.number = 9001;
    r.type = 1;
    r.family = family;
    r.group = group;
    r.familyName = QString::fromUtf8(familyName);
    r.groupName = QString::fromUtf8(groupName);
    return r;
}

// Builds a direct-application requisition (type 2, directApplication set). It is identified by a
// cost object instead of a family and group, and its number, 9002, differs from stock's.
picking::Requisition direct(int costObject, const char *name = "OBJ") {
    picking::Requisition r;
    r.year = 2026;
    r.number = 9002;
    r.type = 2;
    r.directApplication = true;
    r.costObject = costObject;
    r.costObjectName = QString::fromUtf8(name);
    return r;
}

// Setting exists marks the process as already holding an item. A default FirstIncluded (the `none`
// in approvalRules_data) stands for an empty process.
picking::FirstIncluded first(int type, int family, int group, int costObject = 0) {
    picking::FirstIncluded f;
    f.exists = true;
    f.type = type;
    f.family = family;
    f.group = group;
    f.costObject = costObject;
    return f;
}

// Prefix that approvalRules_data puts before most approval refusals. The type-mix refusal does not
// use it.
const QString Start =
    QStringLiteral("Essa solicitação não pode ser incluída no processo de compras porque ");

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the two structs as data columns.
Q_DECLARE_METATYPE(picking::Requisition)
Q_DECLARE_METATYPE(picking::FirstIncluded)

class tst_RequisitionPicking : public QObject {
    Q_OBJECT

    std::unique_ptr<DataTestDb> m_db;
    // The database the picker functions get. Setup and read-back go through m_db->admin instead,
    // by way of admin() and scalar().
    plat::Database &db() { return *m_db->database; }
    // Parameters are positional $n strings, so the SQL casts each one (::numeric, ::integer).
    void admin(const QString &sql, const QStringList &params = {}) {
        testdb::exec(m_db->admin.get(), sql, params);
    }
    // Returns the first value as text, so counts are compared with strings such as "2".
    QString scalar(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(m_db->admin.get(), sql, params);
    }
    // Process 2026/number of company 1 with its quotation (id = number) and
    // the given participants (suppliers 1001 on, numbered 1..n).
    void process(int number, int participants = 0) {
        // The same text serves as the process number and the quotation id, because the quotation
        // id equals the number.
        const QString n = QString::number(number);
        admin("INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo,"
              " data_abertura, descricao, situacao, codigo_usuario, codigo_empresa,"
              " sequencial_local_entrega, redespacho) VALUES (2026, $1::numeric, current_date,"
              " 'PICKER', 'D', 'COMPRADOR', 1, 1, 0)",
              {n});
        admin("INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo,"
              " numero_processo) VALUES ($1::numeric, 2026, $1::numeric)",
              {n});
        // generate_series gives one participant per j. For example, process(9101, 1) writes id
        // 910101 for supplier 1001 with order 1. With participants = 0 the series is empty and no
        // row is written.
        admin("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
              " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda)"
              " SELECT $1::numeric * 100 + j, $1::numeric, 1000 + j, j, 0, 1"
              " FROM generate_series(1, $2::integer) j",
              {n, QString::number(participants)});
    }
    // An approved pending stock requisition 2026/number of the material.
    void requisition(int number, int material) {
        // INSERT ... SELECT takes the unit from the material row, so an unknown material code
        // inserts nothing and raises no error. The requisition is written with no process, so it
        // starts free.
        admin("INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
              " tipo, forma, codigo_empresa, data, codigo_material, quantidade,"
              " codigo_unidade_medida, aprovado, codigo_funcionario)"
              " SELECT 2026, $1::numeric, 1, 1, 1, current_date, m.codigo_material, 7.5,"
              " m.codigo_unidade_medida, 'S', 1 FROM dorva_mat.material m"
              " WHERE m.codigo_material = $2::numeric",
              {QString::number(number), QString::number(material)});
    }
    // Mirrors the key, company 1, material and type 1 that requisition() writes, so the picker is
    // handed the same requisition the database holds.
    picking::Requisition pending(int number, int material) {
        picking::Requisition r;
        r.year = 2026;
        r.number = number;
        r.company = 1;
        r.material = material;
        r.type = 1;
        return r;
    }
    // A null process number reads as 'free'. This is how the tests tell an unlinked requisition
    // from a linked one.
    QString linkedTo(int number) {
        return scalar("SELECT coalesce(numero_processo::text, 'free')"
                      " FROM dorva_mat.solicitacao_compra"
                      " WHERE ano_solicitacao = 2026 AND numero_solicitacao = $1::numeric",
                      {QString::number(number)});
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DataTestDb>(QStringLiteral("picking"));
        // A banded rule whose bands are some of family 2 group 1's.
        admin("INSERT INTO dorva_ger.alcada_wf_grupo (id_alcada_wf_grupo, id_alcada_wf,"
              " codigo_familia, codigo_grupo, alcada_valor) VALUES (90, 1, 4, 1, 1)");
        // Two bands, 1000 and 10000, under rule group 90 (family 4, group 1). The two "banded ...
        // first" cases with families 2 and 4 depend on how these compare with family 2 group 1's
        // bands.
        admin("INSERT INTO dorva_ger.alcada_wf_grupo_valor (id_alcada_wf_grupo_valor,"
              " id_alcada_wf_grupo, alcada_valor, nivel_1, nivel_2) VALUES"
              " (90, 90, 1000.00, 'COMPRADOR', NULL), (91, 90, 10000.00, 'COMPRADOR', 'GERENTE')");
    }
    // Releases the test database once all slots have run.
    void cleanupTestCase() { m_db.reset(); }

    void approvalRules_data() {
        QTest::addColumn<picking::Requisition>("row");
        QTest::addColumn<picking::FirstIncluded>("firstItem");
        QTest::addColumn<QString>("refusal");
        const picking::FirstIncluded none;
        const QString diverge = QStringLiteral(" diverge da regra dos ítens já incluídos!");
        QTest::newRow("stock rule exists, empty process") << stock(1, 1) << none << QString();
        QTest::newRow("stock without rule")
            << stock(2, 2, "MANUTENÇÃO", "ELÉTRICA") << none
            << Start +
                   "não possui Regras de Alçada de compras tipo \"Estoque\" para a Família: 2 - "
                   "MANUTENÇÃO e o Grupo: 2 - ELÉTRICA";
        // A direct row against a first item of stock type is refused outright, whatever its rules.
        QTest::newRow("type mix")
            << direct(20) << first(1, 1, 1)
            << QStringLiteral("Não é permitido misturar solicitações de compras de \"Aplicação "
                              "Direta\" e \"Estoque\"  no memso processo de compras");
        // The same family and group as the first item pass.
        QTest::newRow("same levels") << stock(1, 1) << first(1, 1, 1) << QString();
        QTest::newRow("other levels")
            << stock(2, 3, "MANUT", "FIX") << first(1, 1, 1)
            << Start + "a Regra de Alçada para a Família 2 - MANUT e Grupo 3 - FIX" + diverge;
        // An unbanded row against a banded first item gets the refusal without the "(POR VALOR)"
        // marker.
        QTest::newRow("no bands against banded first")
            << stock(1, 1, "ESCR", "PAPEL") << first(1, 2, 1)
            << Start + "a Regra de Alçada para a Família 1 - ESCR e Grupo 1 - PAPEL" + diverge;
        // A banded row against an unbanded first item gets the refusal with the "(POR VALOR)"
        // marker.
        QTest::newRow("banded against no bands first")
            << stock(2, 1, "MANUT", "ROL") << first(1, 1, 1)
            << Start + "a Regra de Alçada (POR VALOR) para a Família 2 - MANUT e Grupo 1 - ROL" +
                   diverge;
        // Family 4 group 1's bands, seeded in initTestCase, are among family 2 group 1's, so this
        // row passes.
        QTest::newRow("banded subset of first's bands passes")
            << stock(4, 1) << first(1, 2, 1) << QString();
        // The reverse direction: family 2 group 1 has bands that family 4 group 1 lacks, so this
        // row is refused.
        QTest::newRow("banded with bands first lacks")
            << stock(2, 1, "MANUT", "ROL") << first(1, 4, 1)
            << Start + "a Regra de Alçada (POR VALOR) para a Família 2 - MANUT e Grupo 1 - ROL" +
                   diverge;
        // This expected text has a carriage return in the middle, unlike the stock counterpart.
        QTest::newRow("direct without rule")
            << direct(10, "ADMINISTRAÇÃO") << none
            << Start + "não possui Regras de Alçada de compras tipo \"Aplicação Direta\" para o \r"
                       "Objeto de Custo: 10 - ADMINISTRAÇÃO";
        QTest::newRow("direct same rule") << direct(20) << first(2, 0, 0, 20) << QString();
        QTest::newRow("direct banded against no bands")
            << direct(30, "MANUT IND") << first(2, 0, 0, 20)
            << Start + "a Regra de Alçada (POR VALOR) para o Objeto de Custo 30 - MANUT IND" +
                   diverge;
        QTest::newRow("direct no bands against banded")
            << direct(20, "PRODUÇÃO") << first(2, 0, 0, 30)
            << Start + "a Regra de Alçada para o Objeto de Custo 20 - PRODUÇÃO" + diverge;
    }
    void approvalRules() {
        QFETCH(picking::Requisition, row);
        QFETCH(picking::FirstIncluded, firstItem);
        QFETCH(QString, refusal);
        // An empty expected string means the row is accepted. Every case is checked for company 1.
        QCOMPARE(picking::approvalRefusal(db(), 1, row, firstItem), refusal);
    }

    void approvalSwitch() {
        // Checked before the update below. Note that the update leaves the switch on for company 1
        // for the rest of the run.
        QVERIFY(!picking::approvalLevelsActive(db(), 7));
        admin("UPDATE dorva_mat.parametro_materiais SET ativar_alcadas_compras = 1"
              " WHERE codigo_empresa = 1");
        QVERIFY(picking::approvalLevelsActive(db(), 1));
        // A company with no parameter row reads as switched off.
        QVERIFY(!picking::approvalLevelsActive(db(), 99)); // no parameter row
    }

    void brcRules_data() {
        QTest::addColumn<int>("tracked");
        QTest::addColumn<int>("brcType");
        QTest::addColumn<QList<int>>("homologations");
        QTest::addColumn<QString>("refusal");
        const QString notIn = QStringLiteral(
            "ATENÇÃO! Não é permitido inserir um item rastreado pois existe(m) fornecedor(es) com "
            "homologação BRC não vigente . Por favor verifique.");
        // With tracked at -1, both a tracked type (3) and an untracked one (0) pass, whatever the
        // homologation list holds.
        QTest::newRow("no rows yet: tracked passes") << -1 << 3 << QList<int>{-1} << QString();
        QTest::newRow("no rows yet: untracked passes") << -1 << 0 << QList<int>{0} << QString();
        // brcType 0 marks the new item as untracked. It is refused when tracked items already
        // exist (tracked 2).
        QTest::newRow("untracked among tracked")
            << 2 << 0 << QList<int>{}
            << QStringLiteral("ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido "
                              "inserir um item não rastreado. Por favor verifique.");
        QTest::newRow("tracked among untracked")
            << 0 << 3 << QList<int>{}
            << QStringLiteral("ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido "
                              "inserir um item rastreado. Por favor verifique.");
        // Id 0 is not found by lookup, so one supplier has no homologation in force.
        QTest::newRow("supplier without homologation in force")
            << 1 << 3 << QList<int>{7, 0} << notIn;
        // Id 7 is found, but lookup gives no entry for type 3, so the message names the type and
        // lookup's supplier.
        QTest::newRow("type not homologated")
            << 1 << 3 << QList<int>{-1, 7}
            << QStringLiteral("ATENÇÃO! O Tipo de Material 3 - EMBALAGEM não está homologado "
                              "para o fornecedor 1001 - Ferragens Progresso Ltda. Por favor "
                              "verifique.");
        // Type 4 gets entry 70 from lookup, so the homologation covers it and the row passes.
        QTest::newRow("type homologated") << 1 << 4 << QList<int>{7, -1} << QString();
    }
    void brcRules() {
        QFETCH(int, tracked);
        QFETCH(int, brcType);
        QFETCH(QList<int>, homologations);
        QFETCH(QString, refusal);
        picking::Requisition row = stock(1, 1);
        row.brcType = brcType;
        row.brcTypeName = QStringLiteral("EMBALAGEM");
        // lookup answers found only for id 7, always with supplier 1001, and gives an entry only
        // for type 4. The cases above are built on this.
        const auto lookup = [](int type, int id) {
            picking::HomologationEntry e;
            e.found = id == 7;
            e.supplier = 1001;
            e.supplierName = QStringLiteral("Ferragens Progresso Ltda");
            e.entry = type == 4 ? QVariant(70) : QVariant();
            return e;
        };
        // brcRefusal takes the lookup as a parameter, so this slot needs no database rows.
        QCOMPARE(picking::brcRefusal(tracked, row, homologations, lookup), refusal);
    }

    // The homologation's entry for a type, read from the view.
    void homologationEntry() {
        admin("INSERT INTO dorva_mat.brc_tipo_material VALUES (901, 'EMBALAGEM PRIMÁRIA'),"
              " (902, 'QUÍMICOS')");
        // Homologation 901 for supplier 1001, valid from 30 days ago to 300 days ahead, so it is
        // in force today.
        admin("INSERT INTO dorva_mat.brc_homolog_fornecedor (id_homolog_fornecedor,"
              " codigo_fornecedor, data_inicial, data_final) VALUES"
              " (901, 1001, current_date - 30, current_date + 300)");
        // Covers type 901 under homologation 901 with entry 9011. Type 902 is left uncovered on
        // purpose.
        admin("INSERT INTO dorva_mat.brc_homolog_fornec_material VALUES (9011, 901, 901)");
        // The quotation detail's Q_TipoMaterialHomologBRC.
        plat::Query sheetQuery;
        sheetQuery.setDatabase(&db());
        // Uses the participants module's statement, so the test reads through the same SQL the
        // quotation detail uses.
        sheetQuery.setSql(participants::homologatedTypeSql());
        const picking::HomologationEntry covered = picking::homologationEntry(sheetQuery, 901, 901);
        QVERIFY(covered.found);
        QCOMPARE(covered.supplier.toInt(), 1001);
        QCOMPARE(covered.entry.toInt(), 9011);
        // Type 902 under homologation 901: the homologation is found, but its entry is null.
        const picking::HomologationEntry uncovered =
            picking::homologationEntry(sheetQuery, 902, 901);
        QVERIFY(uncovered.found);
        QVERIFY(uncovered.entry.isNull());
        // A homologation id that does not exist gives found = false.
        QVERIFY(!picking::homologationEntry(sheetQuery, 901, 999).found);
        // The expected text takes the supplier name read for the covered type. The uncovered
        // lookup is expected to report the same supplier.
        QCOMPARE(picking::notHomologatedMessage(902, QStringLiteral("QUÍMICOS"), uncovered),
                 QStringLiteral("ATENÇÃO! O Tipo de Material 902 - QUÍMICOS não está homologado "
                                "para o fornecedor 1001 - ") +
                     covered.supplierName.toString() + QStringLiteral(". Por favor verifique."));
    }

    // Contracts of the process's company only, valid ones, each supplier once,
    // never a participant already.
    void contractSuppliers() {
        process(9101, 1); // supplier 1001 takes part
        // 9101 and 9102 both belong to 1002, so 1002 is listed once. 9103 is company 2, 9104
        // expired yesterday and 9105's supplier 1001 already takes part, so all three drop out.
        // 9106, valid today, stays.
        admin("INSERT INTO dorva_mat.contrato_fornecedor (id_contrato_fornecedor,"
              " codigo_fornecedor, codigo_empresa, data_validade) VALUES"
              " (9101, 1002, 1, current_date + 30), (9102, 1002, 1, current_date + 90),"
              " (9103, 1003, 2, current_date + 30), (9104, 1004, 1, current_date - 1),"
              " (9105, 1001, 1, current_date + 30), (9106, 1005, 1, current_date)");
        // Each contract c+9100 (9101 to 9106) gets one item for material 109, so only the contract
        // headers tell them apart.
        admin("INSERT INTO dorva_mat.contrato_fornecedor_item (id_contrato_fornecedor_item,"
              " id_contrato_fornecedor, codigo_material, valor_unitario, valor_imposto)"
              " SELECT 9100 + c, c + 9100, 109, 12.34, 1.11 FROM generate_series(1, 6) c");
        const QVariantList suppliers = picking::contractSuppliers(db(), 109, 9101, 1);
        QStringList codes;
        for (const QVariant &s : suppliers)
            codes << QString::number(s.toInt());
        // Expected in this order: 1002, then 1005.
        QCOMPARE(codes.join(u' '), QStringLiteral("1002 1005"));
        // With one participant in process 9101, four places remain free.
        QCOMPARE(picking::freeSlots(db(), 9101), 4);
    }

    // The link takes a requisition only while it is free; another process
    // that took it first keeps it.
    void linkOnlyWhileFree() {
        process(9201);
        process(9202);
        requisition(9201, 101);
        QVERIFY(picking::link(db(), pending(9201, 101), 2026, 9201));
        QCOMPARE(linkedTo(9201), QStringLiteral("9201"));
        // The requisition is already linked to 9201, so a link to 9202 returns false and leaves
        // the row unchanged.
        QVERIFY(!picking::link(db(), pending(9201, 101), 2026, 9202));
        QCOMPARE(linkedTo(9201), QStringLiteral("9201"));
    }

    // Two buyers linking the same requisition at once: the second waits for
    // the first and then changes nothing.
    void twoSessionsRace() {
        process(9301);
        process(9302);
        requisition(9301, 102);
        // A second connection to the same database by name, wrapped as its own plat::Database,
        // stands for another buyer's session.
        testdb::Connection other(testdb::connect(m_db->name));
        plat::Database second(QStringLiteral("Second"));
        second.attach(plat::PgConnection::adopt(other.get()));

        // The transaction stays open across link, so the first buyer's change to the requisition
        // is uncommitted while the thread runs.
        db().startTransaction();
        QVERIFY(picking::link(db(), pending(9301, 102), 2026, 9301));
        // -1 means the thread has not finished, 1 means linked and 0 means refused. It is atomic
        // because the thread writes it and this thread reads it.
        std::atomic<int> secondResult{-1};
        std::thread buyer(
            [&] { secondResult = picking::link(second, pending(9301, 102), 2026, 9302) ? 1 : 0; });
        // Gives the thread time to reach the requisition. A -1 after the wait shows its link is
        // held up by the open transaction.
        QTest::qWait(300);
        QCOMPARE(secondResult.load(), -1); // waits on the first buyer's row
        // Committing releases the first buyer's row. The second link then finishes and, finding
        // the requisition taken, returns false.
        db().commit();
        buyer.join();
        QCOMPARE(secondResult.load(), 0);
        QCOMPARE(linkedTo(9301), QStringLiteral("9301"));
    }

    // A failure after the link and the quote rows leaves the requisition
    // pending and the quotation without its rows or suppliers.
    void failureUndoesTheRequisition() {
        // Two participants, suppliers 1001 and 1002, so two quote rows are expected per material.
        process(9401, 2);
        requisition(9401, 110);
        // A valid company 1 contract for supplier 1006 with an item for material 110, so
        // addRequisition hands 1006 to the callback.
        admin("INSERT INTO dorva_mat.contrato_fornecedor (id_contrato_fornecedor,"
              " codigo_fornecedor, codigo_empresa, data_validade) VALUES"
              " (9401, 1006, 1, current_date + 30)");
        admin("INSERT INTO dorva_mat.contrato_fornecedor_item (id_contrato_fornecedor_item,"
              " id_contrato_fornecedor, codigo_material, valor_unitario) VALUES"
              " (9401, 9401, 110, 5)");
        // Writes a supplier row through db() and only then throws. The checks below show that the
        // rollback also undoes writes made inside the callback.
        const auto fails = [this](const QVariant &, const QVariant &supplier) {
            db().execute(QStringLiteral("INSERT INTO dorva_mat.cotacao_compra_fornecedor"
                                        " (id_cotacao_compra_fornecedor, id_cotacao_compra,"
                                        " codigo_fornecedor, ordem) VALUES (940199, 9401, :f, 3)"),
                         {{QStringLiteral("f"), supplier}});
            throw std::runtime_error("insert failed");
        };
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            picking::addRequisition(db(), pending(9401, 110), 2026, 9401, 9401, 1, {}, fails));
        // The link made before the failure is gone.
        QCOMPARE(linkedTo(9401), QStringLiteral("free"));
        // Only process()'s two suppliers remain. Row 940199, written by the callback, was rolled
        // back.
        QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.cotacao_compra_fornecedor"
                        " WHERE id_cotacao_compra = 9401"),
                 QStringLiteral("2"));
        QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.cotacao_compra_material cm"
                        " JOIN dorva_mat.cotacao_compra_fornecedor cf"
                        " ON cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor"
                        " WHERE cf.id_cotacao_compra = 9401"),
                 QStringLiteral("0"));
        // The exception must not leave a transaction open on db().
        QVERIFY(!db().inTransaction());

        // The same without the failure: linked, with a quote row per
        // participant and the contract supplier handed over once.
        QVariantList handed;
        const picking::AddOutcome done = picking::addRequisition(
            db(), pending(9401, 110), 2026, 9401, 9401, 1, {},
            [&handed](const QVariant &, const QVariant &supplier) { handed << supplier; });
        QVERIFY(done.linked);
        // The contract supplier reaches the callback exactly once.
        QCOMPARE(handed, QVariantList{QVariant(1006)});
        QCOMPARE(linkedTo(9401), QStringLiteral("9401"));
        // One quote row per existing participant. This callback adds no supplier row, so the count
        // stays 2.
        QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.cotacao_compra_material cm"
                        " JOIN dorva_mat.cotacao_compra_fornecedor cf"
                        " ON cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor"
                        " WHERE cf.id_cotacao_compra = 9401 AND cm.codigo_material = 110"),
                 QStringLiteral("2"));
    }

    // More contract suppliers than free places: none is handed over.
    void contractLimit() {
        // Five participants: together with contract 9401 for material 110, left by
        // failureUndoesTheRequisition, this gives more contract suppliers than free places.
        process(9501, 5);
        requisition(9501, 110);
        bool called = false;
        const picking::AddOutcome done = picking::addRequisition(
            db(), pending(9501, 110), 2026, 9501, 9501, 1, {},
            [&called](const QVariant &, const QVariant &) { called = true; });
        QVERIFY(done.linked);
        // The requisition is still linked. Only the handing over of contract suppliers is skipped,
        // as the unset flag shows.
        QVERIFY(done.contractLimit);
        QVERIFY(!called);
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(tst_RequisitionPicking)
#include "tst_RequisitionPicking.moc"
