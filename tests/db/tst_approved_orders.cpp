// An approved order stays what was approved, held by the server: from a
// plain client with the product's role, as the buyer and as the manager
// (both with every right), its items, instalments, amounts, currency,
// supplier and terms cannot change, while what follows the approval (the
// sent mark, the write-off, receiving) and the orders not approved stay
// writable; a change made while the workflow is approving the order waits
// for it and is then refused.

#include "DatabaseSuite.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

using testdb::Connection;
using testdb::DbError;

namespace {

// The demo's approved order in reais, waiting to be sent: Ferragens
// Progresso's of process 2026/40.
const QString ApprovedOrder =
    QStringLiteral("ano_ordem_compra = 2026 AND numero_ordem_compra = 1002");
const QString ApprovedInstalments =
    QStringLiteral("ano_processo = 2026 AND numero_processo = 40 AND codigo_fornecedor = 1001");

// The SQLSTATE of a statement ("" when it succeeded), rolled back
// afterwards so that every case meets the demo's rows.
QString stateRolledBack(PGconn *conn, const QString &sql) {
    testdb::exec(conn, QStringLiteral("BEGIN"));
    const QString state = testdb::failureState(conn, sql);
    testdb::exec(conn, QStringLiteral("ROLLBACK"));
    return state;
}

} // namespace

class tst_ApprovedOrders : public DatabaseSuite {
    Q_OBJECT

public:
    tst_ApprovedOrders() : DatabaseSuite(QStringLiteral("approved")) {}

private:
    Connection m_manager;

    PGconn *as(const QString &user) { return user == u"GERENTE" ? m_manager.get() : m_user.get(); }
    // Each case as the buyer and as the manager.
    static void bothUsers(const char *name, const QString &sql) {
        for (const char *user : {"COMPRADOR", "GERENTE"})
            QTest::addRow("%s, %s", name, user) << QString::fromLatin1(user) << sql;
    }

private slots:
    void initTestCase() {
        DatabaseSuite::initTestCase();
        m_manager.reset(testdb::connect(m_db, QStringLiteral("GERENTE")));
    }
    void cleanupTestCase() {
        m_manager.reset();
        DatabaseSuite::cleanupTestCase();
    }

    void contentsRefused_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("sql");
        bothUsers("prices times ten",
                  "UPDATE dorva_mat.item_compra SET valor_unitario = valor_unitario * 10,"
                  " valor_total = valor_total * 10 WHERE " +
                      ApprovedOrder);
        bothUsers("quantities times ten",
                  "UPDATE dorva_mat.item_compra SET quantidade = quantidade * 10 WHERE " +
                      ApprovedOrder);
        bothUsers("brand",
                  "UPDATE dorva_mat.item_compra SET marca = 'GENÉRICA' WHERE " + ApprovedOrder);
        bothUsers("every item deleted", "DELETE FROM dorva_mat.item_compra WHERE " + ApprovedOrder);
        bothUsers("item added",
                  "INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
                  " sequencial_item_compra, codigo_material, quantidade, valor_unitario)"
                  " VALUES (2026, 1002, 9, 103, 8, 338.10)");
        bothUsers("another order's item moved into it",
                  "UPDATE dorva_mat.item_compra SET numero_ordem_compra = 1002,"
                  " sequencial_item_compra = 9 WHERE ano_ordem_compra = 2026"
                  " AND numero_ordem_compra = 2");
        bothUsers("instalments rewritten",
                  "UPDATE dorva_mat.pagamento_compra SET valor_parcela = valor_parcela * 10,"
                  " data_vencimento = data_vencimento + 30 WHERE " +
                      ApprovedInstalments);
        bothUsers("instalments deleted",
                  "DELETE FROM dorva_mat.pagamento_compra WHERE " + ApprovedInstalments);
        bothUsers("instalment added",
                  "INSERT INTO dorva_mat.pagamento_compra (ano_processo, numero_processo,"
                  " codigo_fornecedor, codigo_forma_pagamento, data_vencimento, valor_parcela)"
                  " VALUES (2026, 40, 1001, 8, current_date, 0.01)");
        bothUsers("total", "UPDATE dorva_mat.ordem_compra SET valor_total = valor_total * 10"
                           " WHERE " +
                               ApprovedOrder);
        bothUsers("freight, IPI and discount",
                  "UPDATE dorva_mat.ordem_compra SET frete = 99.90, ipi = 0,"
                  " valor_descontos = 0 WHERE " +
                      ApprovedOrder);
        bothUsers("currency",
                  "UPDATE dorva_mat.ordem_compra SET codigo_indice = 2 WHERE " + ApprovedOrder);
        bothUsers("supplier", "UPDATE dorva_mat.ordem_compra SET codigo_fornecedor = 1002 WHERE " +
                                  ApprovedOrder);
        bothUsers("delivery term",
                  "UPDATE dorva_mat.ordem_compra SET prazo_entrega = 60, previsao_entrega ="
                  " previsao_entrega + 54 WHERE " +
                      ApprovedOrder);
        bothUsers("freight type and delivery place",
                  "UPDATE dorva_mat.ordem_compra SET tipo_frete = 'F', sequencial_local_entrega"
                  " = 2 WHERE " +
                      ApprovedOrder);
        bothUsers("order deleted", "DELETE FROM dorva_mat.ordem_compra WHERE ano_ordem_compra ="
                                   " 2026 AND numero_ordem_compra = 1003");
    }
    void contentsRefused() {
        QFETCH(QString, user);
        QFETCH(QString, sql);
        QCOMPARE(stateRolledBack(as(user), sql), QStringLiteral("42501"));
    }

    // What follows the approval, and the orders not approved (waiting,
    // refused, still being closed).
    void restStaysWritable_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("sql");
        bothUsers("sent mark", "UPDATE dorva_mat.ordem_compra SET enviada = 1, data_envio ="
                               " trunc(dorva.sysdate()) WHERE " +
                                   ApprovedOrder);
        bothUsers("written off",
                  "UPDATE dorva_mat.ordem_compra SET data_baixa = dorva.sysdate() WHERE " +
                      ApprovedOrder);
        bothUsers("received", "UPDATE dorva_mat.item_compra SET quantidade_recebida ="
                              " quantidade WHERE " +
                                  ApprovedOrder);
        bothUsers("waiting order's price",
                  "UPDATE dorva_mat.item_compra SET valor_unitario = 15.35 WHERE"
                  " ano_ordem_compra = 2026 AND numero_ordem_compra = 2");
        bothUsers("refused order's item removed",
                  "DELETE FROM dorva_mat.item_compra WHERE ano_ordem_compra = 2026"
                  " AND numero_ordem_compra = 4");
        bothUsers("closed order's instalments",
                  "UPDATE dorva_mat.pagamento_compra SET valor_parcela = valor_parcela + 0.01,"
                  " data_vencimento = data_vencimento + 1 WHERE ano_processo = 2026"
                  " AND numero_processo = 19");
        bothUsers("closed order's total",
                  "UPDATE dorva_mat.ordem_compra SET valor_total = 1500.75 WHERE"
                  " ano_ordem_compra = 2026 AND numero_ordem_compra = 1000");
    }
    void restStaysWritable() {
        QFETCH(QString, user);
        QFETCH(QString, sql);
        QCOMPARE(stateRolledBack(as(user), sql), QString());
    }

    // The refusal says which order and why, in the user's words.
    void refusalText() {
        try {
            testdb::exec(user(), "UPDATE dorva_mat.item_compra SET quantidade = 120 WHERE " +
                                     ApprovedOrder);
            QFAIL("the change was not refused");
        } catch (const DbError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(
                         "A Ordem de Compra 2026/1002 já foi aprovada: seus itens, parcelas, "
                         "valores, moeda, fornecedor e condições não podem mais ser alterados."),
                     e.what());
        }
    }

    // The buyer changes a waiting order's price while the workflow is
    // approving it: the change waits for the approval, then is refused,
    // and the order keeps the price it was approved at.
    void changeMeetingTheApproval() {
        Connection workflow(testdb::connectAdmin(m_db));
        const QString price = QStringLiteral(
            "SELECT valor_unitario FROM dorva_mat.item_compra WHERE ano_ordem_compra = 2026"
            " AND numero_ordem_compra = 2");
        const QString before = testdb::scalar(admin(), price);
        testdb::exec(workflow.get(), "BEGIN");
        testdb::exec(workflow.get(), "SELECT pkg_workflow.approve_purchase_order(2026, 2)");
        QVERIFY(PQsendQuery(user(), "UPDATE dorva_mat.item_compra SET valor_unitario = 150"
                                    " WHERE ano_ordem_compra = 2026"
                                    " AND numero_ordem_compra = 2") == 1);
        const QString pid = QString::number(PQbackendPID(user()));
        QElapsedTimer clock;
        clock.start();
        while (testdb::scalar(admin(),
                              "SELECT wait_event_type FROM pg_stat_activity"
                              " WHERE pid = $1::int",
                              {pid}) != QLatin1String("Lock")) {
            QVERIFY2(clock.elapsed() < 10000, "the change never waited for the approval");
            QThread::msleep(20);
        }
        testdb::exec(workflow.get(), "COMMIT");
        QString state;
        while (PGresult *r = PQgetResult(user())) {
            if (PQresultStatus(r) == PGRES_FATAL_ERROR)
                state = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
            PQclear(r);
        }
        QCOMPARE(state, QStringLiteral("42501"));
        QCOMPARE(testdb::scalar(admin(), price), before);
    }
};

QTEST_GUILESS_MAIN(tst_ApprovedOrders)
#include "tst_approved_orders.moc"
