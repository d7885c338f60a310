// The requisition's save statements on the stored data: the stock account
// of a stock requisition by the group-accounts setting (the company's own,
// its parent company's for a branch, none for a company without one), the
// warehouse check without a material, and a whole save on the list's
// record through a window of the test's own: the account, the warehouse's
// cost object (null as well), the unit and the approval written in, the
// focus after a warehouse refusal and the question asked.

#include "RequisitionFixture.h"
#include "RequisitionSaveChecks.h"
#include "data/RowValues.h"

using requisitiontest::aborts;

namespace {

// The detail as the save sees it, answering as each test sets it.
struct TestEditor : RequisitionEditor {
    // Mirrors the chart setting the save reads through unifiedChart.
    bool unified = false;
    bool shown = true;
    // Pending amounts handed to the save. Any value above zero on a new record leads to a
    // question, as pendingDemandAsksTheEditor shows.
    double requisitions = 0;
    double orders = 0;
    // The answer confirm gives. false makes the save abort.
    bool answer = true;
    // Counts focusWarehouse calls, so a test can check that the refusal moved the focus exactly
    // once.
    int focused = 0;
    // Every question the save put to the editor, in order. Questions go through here and not
    // through a modal dialog.
    QStringList questions;

    bool unifiedChart() const override { return unified; }
    bool classificationShown() const override { return shown; }
    double pendingRequisitions() const override { return requisitions; }
    double pendingOrders() const override { return orders; }
    void focusWarehouse() override { ++focused; }
    // Returns an empty Account whatever amount is passed.
    Account applyAccount(double) override { return {}; }
    bool confirm(const QString &question) override {
        questions << question;
        return answer;
    }
};

} // namespace

class tst_RequisitionSaveChecks : public QObject {
    Q_OBJECT

    requisitiontest::Base *m_base = nullptr;
    // m_base is created in initTestCase, so b() is valid only between initTestCase and
    // cleanupTestCase.
    requisitiontest::Base &b() { return *m_base; }

    // A new stock requisition on the list's record, as the detail leaves
    // it before the save.
    plat::Query &newRequisition(const QVariantMap &values) {
        // q() is the list's own query. The appended row is discarded in cleanup, so it is never
        // kept.
        plat::Query &q = b().q();
        q.append();
        const QVariantMap base = {{"ANO_SOLICITACAO", 2025},
                                  {"NUMERO_SOLICITACAO", 99001},
                                  {"TIPO", 1},
                                  {"FORMA", 1},
                                  {"DATA", QDateTime(QDate(2025, 7, 1), QTime(9, 0))},
                                  {"CODIGO_EMPRESA", 1},
                                  {"CODIGO_MATERIAL", 101},
                                  {"QUANTIDADE", 2.5},
                                  {"CODIGO_ALMOXARIFADO", 1},
                                  {"CODIGO_EMPENHO", 3101},
                                  {"CODIGO_OBJETO_CUSTO_ORCAMENTO", 20}};
        // Only the keys of base are written. A value in values overrides the default for that key,
        // and keys outside base are ignored.
        for (auto it = base.cbegin(); it != base.cend(); ++it)
            q.fieldByName(it.key()).setValue(values.value(it.key(), it.value()));
        return q;
    }

private slots:
    // The fixture is built once, and every slot below shares its data.
    void initTestCase() {
        m_base = new requisitiontest::Base();
        // A stock account of the group of paper (family 1, group 1) of its
        // own, so the two settings tell apart; a warehouse of company 1
        // without a cost object.
        b().exec("INSERT INTO dorva_fis.conta_contabil (codigo_conta_contabil, conta, descricao,"
                 " codigo_empresa, codigo_conta_contabil_pai, possui_centro_custo)"
                 " VALUES (30, 1102, 'ESTOQUE DE PAPELARIA', 1, 10, 0)");
        // Group 1 of family 1 of company 1 now points at account 30, whose conta is 1102. The "1"
        // setting rows expect 1102, while the "0" rows expect 1101.
        b().exec("UPDATE dorva_mat.grupo_conta_contabil SET conta_estoque = 30"
                 " WHERE codigo_empresa = 1 AND codigo_familia = 1 AND codigo_grupo = 1");
        // Warehouse 9 belongs to company 1 and has a NULL cost object, the case the second
        // saveFillsTheRecord row checks.
        b().exec("INSERT INTO dorva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa,"
                 " codigo_objeto_custo, ativo) VALUES (9, 'ALMOXARIFADO SEM CENTRO', 1, NULL, 1)");
        // The active stock row with unit PC lets the save's warehouse and unit checks pass for
        // material 101 in warehouse 9.
        b().exec("INSERT INTO dorva_mat.estoque (codigo_material, codigo_almoxarifado,"
                 " codigo_unidade_medida, ativo) VALUES (101, 9, 'PC', 1)");
    }
    void cleanupTestCase() { delete m_base; }
    // The three settings are reset before each test, so a data row's config call never carries
    // into the next row.
    void init() {
        b().config("utiliza_baixa_solicit_compra = 0, plano_contas_unificado = 0,"
                   " utiliza_grupo_contas = 0");
        b().openList();
    }
    // Discarding before closing drops the appended requisition, so the next test starts from the
    // stored rows only.
    void cleanup() {
        b().discardEdits();
        b().closeList();
    }

    // An empty QVariant in the account column means stockAccount must return no value at all.
    void stockAccount_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("company");
        QTest::addColumn<QVariant>("account");
        QTest::newRow("the group's account") << "0" << 1 << QVariant(1101);
        // A NULL setting behaves like "0": company 7 still gets the group's account 1101.
        QTest::newRow("no setting is the group's account") << "NULL" << 7 << QVariant(1101);
        QTest::newRow("the company's group stock account") << "1" << 1 << QVariant(1102);
        // Company 2 is a branch. Under setting "1" it takes its parent company 1's account 30,
        // conta 1102.
        QTest::newRow("a branch takes its parent company's") << "1" << 2 << QVariant(1102);
        // Company 7 has no group stock account of its own, so under "1" the optional comes back
        // empty rather than holding a null QVariant.
        QTest::newRow("a company without one") << "1" << 7 << QVariant();
    }
    void stockAccount() {
        QFETCH(QString, setting);
        QFETCH(int, company);
        QFETCH(QVariant, account);
        b().config("utiliza_grupo_contas = " + setting);
        const std::optional<QVariant> found = RequisitionSaveChecks::stockAccount(101, company);
        // has_value is compared first, so an empty optional is never dereferenced below.
        QCOMPARE(found.has_value(), account.isValid());
        if (found)
            QCOMPARE(found->toInt(), account.toInt());
    }

    void warehouseWithoutMaterial_data() {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("warehouse");
        QTest::addColumn<QString>("message");
        // Material 0 asks only whether the warehouse is the company's.
        QTest::newRow("the company's") << 1 << 1 << "";
        // Warehouse 3 passes for company 2, the branch. Its parent company's warehouse 1 is
        // refused in the next row, so ownership is not inherited here.
        QTest::newRow("the branch's own") << 2 << 3 << "";
        QTest::newRow("the parent's, for the branch")
            << 2 << 1
            << "ATENÇÃO: O almoxarifado 1 não pertence a empresa 2, ou não pertence ao material 0! "
               "Por favor, verifique! ";
    }
    void warehouseWithoutMaterial() {
        QFETCH(int, company);
        QFETCH(int, warehouse);
        QFETCH(QString, message);
        // Material 0 is passed as the material code, and the message prints it as "material 0".
        const saverules::Verdict verdict = RequisitionSaveChecks::warehouse(0, company, warehouse);
        // A null verdict means the check passed and is compared as an empty message.
        QCOMPARE(verdict ? verdict->message : QString(), message);
    }

    void saveFillsTheRecord_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("warehouse");
        QTest::addColumn<int>("account");
        QTest::addColumn<QVariant>("costObject");
        // Branch 2 under setting "1" gets conta 1102 from the parent's group. Warehouse 3 leaves
        // cost object 20 on the record.
        QTest::newRow("branch under group accounts") << "1" << 2 << 3 << 1102 << QVariant(20);
        // Warehouse 9 has no cost object, so the record's cost object must end up null.
        QTest::newRow("warehouse without cost object") << "0" << 1 << 9 << 1101 << QVariant();
    }
    void saveFillsTheRecord() {
        QFETCH(QString, setting);
        QFETCH(int, company);
        QFETCH(int, warehouse);
        QFETCH(int, account);
        QFETCH(QVariant, costObject);
        b().config("utiliza_grupo_contas = " + setting);
        // The clock is pinned so DATA_APROVACAO can be compared exactly. The time is 15:30, but
        // the record keeps only the day.
        testdb::exec(b().host(), "SET dorva.fixed_clock = '2025-07-02 15:30:00'");
        plat::Query &q =
            newRequisition({{"CODIGO_EMPRESA", company}, {"CODIGO_ALMOXARIFADO", warehouse}});
        TestEditor editor;
        ModalAnswerer none("OK");
        // aborts runs the save and reports whether it aborted, so a refusal does not escape the
        // test.
        const bool aborted = aborts([&] { RequisitionSaveChecks::run(q, editor, false); });
        // The clock is reset before any comparison, since a failing QCOMPARE returns and would
        // leave it pinned.
        testdb::exec(b().host(), "RESET dorva.fixed_clock");
        // No dialog was shown: with a valid warehouse, unit and account, the save runs through
        // without a message.
        QCOMPARE(none.answered(), 0);
        none.takeError();
        QVERIFY(!aborted);
        // The typed 3101 is replaced by the conta of the stock account found.
        QCOMPARE(q.fieldByName("CODIGO_EMPENHO").asInteger(), account);
        // valueOrNull makes a null field compare as null rather than as 0.
        QCOMPARE(plat::rows::valueOrNull(q.fieldByName("CODIGO_OBJETO_CUSTO_ORCAMENTO")).isNull(),
                 costObject.isNull());
        if (!costObject.isNull())
            QCOMPARE(q.fieldByName("CODIGO_OBJETO_CUSTO_ORCAMENTO").asInteger(),
                     costObject.toInt());
        // The default conversion unit, the user and the approval of an
        // identification without confirmation, on the server's day.
        QCOMPARE(q.fieldByName("CODIGO_UNIDADE_MEDIDA").asString(), QString("PC"));
        QCOMPARE(q.fieldByName("CODIGO_USUARIO").asString(), QString("COMPRADOR"));
        QCOMPARE(q.fieldByName("APROVADO").asString(), QString("S"));
        QCOMPARE(q.fieldByName("DATA_APROVACAO").asDateTime(),
                 QDateTime(QDate(2025, 7, 2), QTime(0, 0)));
        QVERIFY(editor.questions.isEmpty());
    }

    // Warehouse 3 belongs to company 2, so the default company 1 is refused with an error dialog,
    // and the save aborts.
    void refusedWarehouseTakesTheFocus() {
        plat::Query &q = newRequisition({{"CODIGO_ALMOXARIFADO", 3}});
        TestEditor editor;
        ModalAnswerer answer("OK");
        QVERIFY(aborts([&] { RequisitionSaveChecks::run(q, editor, false); }));
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.type(), QString("Error"));
        QCOMPARE(answer.text(),
                 QString("ATENÇÃO: O almoxarifado 3 não pertence a empresa 1, ou não pertence ao "
                         "material 101! Por favor, verifique! "));
        // The editor is asked to focus the warehouse once, after the refusal.
        QCOMPARE(editor.focused, 1);
        // Nothing after the refusal ran: the account stays as typed.
        QCOMPARE(q.fieldByName("CODIGO_EMPENHO").asInteger(), 3101);
    }

    // The question goes to the editor. A yes lets the save finish, and a no aborts it.
    void pendingDemandAsksTheEditor_data() {
        QTest::addColumn<double>("requisitions");
        QTest::addColumn<double>("orders");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("aborted");
        QTest::newRow("nothing pending") << 0.0 << 0.0 << true << 0 << false;
        QTest::newRow("orders pending, yes") << 0.0 << 12.5 << true << 1 << false;
        // Requisitions alone are enough to ask. Answering no aborts the save.
        QTest::newRow("requisitions pending, no") << 3.0 << 0.0 << false << 1 << true;
    }
    void pendingDemandAsksTheEditor() {
        QFETCH(double, requisitions);
        QFETCH(double, orders);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        QFETCH(bool, aborted);
        // An empty map keeps every default, so only the pending amounts vary between rows.
        plat::Query &q = newRequisition({});
        TestEditor editor;
        editor.requisitions = requisitions;
        editor.orders = orders;
        editor.answer = answer;
        ModalAnswerer none("OK");
        QCOMPARE(aborts([&] { RequisitionSaveChecks::run(q, editor, false); }), aborted);
        // No modal dialog appears in any row; the only prompt is the editor's confirm.
        QCOMPARE(none.answered(), 0);
        none.takeError();
        QCOMPARE(editor.questions.size(), asked);
        if (asked)
            QCOMPARE(editor.questions.first(),
                     QString("Já existem Solicitações de Compra/Ordens de Compra pendentes deste "
                             "material. Realmente deseja continuar? "));
    }
};

QTEST_MAIN(tst_RequisitionSaveChecks)
#include "tst_RequisitionSaveChecks.moc"
