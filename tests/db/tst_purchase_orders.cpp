// The stand-in database behind sending approved purchase orders: the
// workflow's answers written only by the workflow and keyed by the order,
// the requisitions an order's items buy, the payment condition's text,
// and the demo orders that show every way of sending.

#include "DatabaseSuite.h"
#include "TestDb.h"

#include <QtTest>

using testdb::Connection;

class tst_PurchaseOrders : public DatabaseSuite {
    Q_OBJECT

public:
    tst_PurchaseOrders() : DatabaseSuite(QStringLiteral("orders")) {}

private:
    QString value(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(admin(), sql, params);
    }

private slots:

    // The demo process 2026/40: one approved order in reais with two
    // electronic approvals, one in dollars with one, each with the
    // requisitions of its materials.
    void demoOrdersShowEveryPath() {
        const auto orders = testdb::rows(
            admin(), "SELECT o.codigo_fornecedor, n.descricao, o.aprovado,"
                     " (SELECT count(*) FROM dorva_ger.historico_workflow h"
                     "   WHERE h.id_tabela_base = 2 AND h.chave = o.sequencial_ordem_compra"
                     "     AND h.resposta = 'A'),"
                     " (SELECT string_agg(s.codigo_material::text, ',' ORDER BY s.codigo_material)"
                     "    FROM dorva_mat.item_compra i JOIN dorva_mat.solicitacao_compra s"
                     "      ON s.id_item_compra = i.id_item_compra"
                     "   WHERE i.ano_ordem_compra = o.ano_ordem_compra"
                     "     AND i.numero_ordem_compra = o.numero_ordem_compra)"
                     " FROM dorva_mat.ordem_compra o JOIN dorva_fin.indice n"
                     "   ON n.codigo_indice = o.codigo_indice"
                     " WHERE o.ano_processo = 2026 AND o.numero_processo = 40"
                     " ORDER BY o.numero_ordem_compra");
        QCOMPARE(orders, (QList<QStringList>{{"1001", "REAL", "S", "2", "102,108"},
                                             {"1008", "DÓLAR AMERICANO", "S", "1", "103"}}));
    }

    // The workflow's approval records who approved and when, where the
    // printed order reads it: the approver named (the manager unless
    // another is), at the level after the answers already given, at the
    // approval's time. An approver who is no employee approves nothing
    // (the refusal's SQLSTATE).
    void approvalRecordsTheApprover_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("answeredBefore");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("manager by default")
            << "pkg_workflow.approve_purchase_order(2026, 2)" << false
            << "GERENTE A 1 2026-12-18 10:30:00 S 2026-12-18 10:30:00";
        QTest::newRow("approver named")
            << "pkg_workflow.approve_purchase_order(2026, 2, 'MDIRETORA')" << false
            << "MDIRETORA A 1 2026-12-18 10:30:00 S 2026-12-18 10:30:00";
        QTest::newRow("after the first level")
            << "pkg_workflow.approve_purchase_order(2026, 2, 'MDIRETORA')" << true
            << "PSUPERVISOR A 1 2026-12-18 09:00:00|"
               "MDIRETORA A 2 2026-12-18 10:30:00 S 2026-12-18 10:30:00";
        QTest::newRow("no employee")
            << "pkg_workflow.approve_purchase_order(2026, 2, 'NINGUEM')" << true << "22023";
    }
    void approvalRecordsTheApprover() {
        QFETCH(QString, call);
        QFETCH(bool, answeredBefore);
        QFETCH(QString, recorded);
        PGconn *workflow = admin();
        testdb::exec(workflow, "BEGIN");
        if (answeredBefore) {
            testdb::exec(workflow, "SET LOCAL dorva.fixed_clock = '2026-12-18 09:00:00'");
            testdb::exec(workflow, "SELECT pkg_workflow.record_answer(2026, 2, 'PSUPERVISOR',"
                                   " 'A', 1)");
        }
        testdb::exec(workflow, "SET LOCAL dorva.fixed_clock = '2026-12-18 10:30:00'");
        const QString state = testdb::failureState(workflow, "SELECT " + call);
        QString rows = state;
        if (state.isEmpty())
            rows = value("SELECT string_agg(h.username || ' ' || h.resposta || ' ' || h.nivel"
                         " || ' ' || h.data, '|' ORDER BY h.nivel) || ' ' || o.aprovado || ' '"
                         " || o.data_aprovado FROM dorva_mat.ordem_compra o"
                         " JOIN dorva_ger.historico_workflow h ON h.id_tabela_base = 2"
                         " AND h.chave = o.sequencial_ordem_compra"
                         " WHERE o.ano_ordem_compra = 2026 AND o.numero_ordem_compra = 2"
                         " GROUP BY o.aprovado, o.data_aprovado");
        testdb::exec(workflow, "ROLLBACK");
        QCOMPARE(rows, recorded);
        // Not the users' to call, with or without an approver named.
        QCOMPARE(testdb::failureState(user(), "SELECT " + call), QStringLiteral("42501"));
    }

    // Only the workflow answers: a product user neither calls its routine
    // nor writes its table; the answer is keyed by the order's workflow
    // key, not its number.
    void answersAreTheWorkflows() {
        QCOMPARE(
            testdb::failureState(user(), "SELECT pkg_workflow.record_answer(2026, 3, 'COMPRADOR')"),
            QStringLiteral("42501"));
        QCOMPARE(testdb::failureState(user(), "INSERT INTO dorva_ger.historico_workflow"
                                              " (id_tabela_base, chave, username, resposta)"
                                              " VALUES (2, 1, 'COMPRADOR', 'A')"),
                 QStringLiteral("42501"));
        testdb::exec(admin(), "SELECT pkg_workflow.record_answer(2026, 3, 'GERENTE')");
        QCOMPARE(value("SELECT h.chave = o.sequencial_ordem_compra AND h.username = 'GERENTE'"
                       " FROM dorva_ger.historico_workflow h, dorva_mat.ordem_compra o"
                       " WHERE o.ano_ordem_compra = 2026 AND o.numero_ordem_compra = 3"
                       " ORDER BY h.id_historico_workflow DESC LIMIT 1"),
                 QStringLiteral("t"));
        QCOMPARE(
            testdb::failureState(admin(), "SELECT pkg_workflow.record_answer(2026, 99999, 'X')"),
            QStringLiteral("P0002"));
    }

    // An item buys its own process's requisitions of its material that no
    // order bought yet (never another process's, never one already
    // bought), and leaves them pending again when it goes.
    void itemsBuyTheirProcesssRequisitions() {
        // Process 2026/19's orders bought its requisitions when the demo
        // closed it; 2026/20 is open and has a requisition of 102 too.
        const QString pending20 =
            "SELECT count(*) FROM dorva_mat.solicitacao_compra WHERE ano_processo = 2026"
            " AND numero_processo = 20 AND id_item_compra IS NULL";
        QCOMPARE(value(pending20), QStringLiteral("3"));
        testdb::exec(admin(), "BEGIN");
        testdb::exec(admin(), "INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra,"
                              " numero_ordem_compra, ano_processo, numero_processo, codigo_empresa,"
                              " codigo_fornecedor, data_emissao) VALUES (2026, 9901, 2026, 20, 1,"
                              " 1001, current_date)");
        testdb::exec(admin(), "INSERT INTO dorva_mat.item_compra (ano_ordem_compra,"
                              " numero_ordem_compra, sequencial_item_compra, codigo_material,"
                              " quantidade, valor_unitario) VALUES (2026, 9901, 1, 102, 12, 79.9)");
        QCOMPARE(value(pending20), QStringLiteral("2"));
        QCOMPARE(value("SELECT count(*) FROM dorva_mat.solicitacao_compra s"
                       " JOIN dorva_mat.item_compra i ON i.id_item_compra = s.id_item_compra"
                       " WHERE i.numero_ordem_compra = 9901"),
                 QStringLiteral("1"));
        testdb::exec(admin(), "DELETE FROM dorva_mat.item_compra WHERE numero_ordem_compra = 9901");
        QCOMPARE(value(pending20), QStringLiteral("3"));
        testdb::exec(admin(), "ROLLBACK");
    }

    // The order's payment condition: its instalments' forms by their days;
    // none without instalments.
    void paymentConditionText() {
        QCOMPARE(value("SELECT dorva_mat.f_condicao_pagamento(o.ano_ordem_compra,"
                       " o.numero_ordem_compra) FROM dorva_mat.ordem_compra o"
                       " WHERE o.numero_processo = 40 AND o.codigo_fornecedor = 1001"),
                 QStringLiteral("30 DIAS / 60 DIAS"));
        QVERIFY(value("SELECT dorva_mat.f_condicao_pagamento(2026, 3)").isNull());
    }
};

QTEST_GUILESS_MAIN(tst_PurchaseOrders)
#include "tst_purchase_orders.moc"
