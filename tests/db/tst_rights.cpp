// The user's own rights held by the server: every insert, update and
// delete that DORVA.PKG_DORVA's rights deny is refused (42501), from any
// client and through the server's routines, while the per-connection rows
// that reading needs stay writable; an order's approval written only by
// the approval workflow; quantities and amounts that cannot be negative.

#include "DatabaseSuite.h"
#include "TestDb.h"

#include <QtTest>

using testdb::Connection;
using testdb::DbError;
using testdb::failureState;

namespace {

// The SQLSTATE of a statement ("" when it succeeded) run inside a
// transaction rolled back afterwards, so that the demo rows stay as they
// are for the next case.
QString stateRolledBack(PGconn *conn, const QString &sql) {
    // The statement runs between BEGIN and ROLLBACK, so a statement that succeeds leaves no rows
    // behind. The ROLLBACK also ends a transaction that the refused statement aborted, so the
    // connection can take the next case's statements.
    testdb::exec(conn, QStringLiteral("BEGIN"));
    const QString state = testdb::failureState(conn, sql);
    testdb::exec(conn, QStringLiteral("ROLLBACK"));
    return state;
}

// The standard PostgreSQL SQLSTATE for insufficient privilege. Every case that expects a refusal
// by rights compares against it, so any other failure, such as a syntax error or a check
// violation, does not pass as a refusal.
const QString Denied = QStringLiteral("42501");

} // namespace

class tst_Rights : public DatabaseSuite {
    Q_OBJECT

public:
    tst_Rights() : DatabaseSuite(QStringLiteral("rights"), true) {}

private:
    // COMPRADOR's rights as the administrator keeps them; each 1 denies.
    void setBuyerRights(int noInsert, int noUpdate, int noDelete) {
        // Uses the admin connection, because the rights being changed are COMPRADOR's own. The
        // three flags are written as 0 or 1, with 1 denying. Callers pass bools, which convert to
        // 1 for true and 0 for false.
        testdb::exec(
            admin(),
            QStringLiteral("UPDATE dorva.direito_usuario SET no_insert = $1,"
                           " no_update = $2, no_delete = $3 WHERE usuario = 'COMPRADOR'"),
            {QString::number(noInsert), QString::number(noUpdate), QString::number(noDelete)});
    }

    // Returns "aprovado data_aprovado" with '-' for each null. A waiting order reads "- -", and an
    // order approved at the fixed clock reads "S 2026-12-18 10:30:00". Callers read it before and
    // after the same way, so comparing the two holds even for an order with no row.
    QString approvalOf(const QString &number) {
        return testdb::scalar(admin(),
                              QStringLiteral("SELECT coalesce(aprovado, '-') || ' '"
                                             " || coalesce(data_aprovado::text, '-')"
                                             " FROM dorva_mat.ordem_compra"
                                             " WHERE ano_ordem_compra = 2026"
                                             " AND numero_ordem_compra = $1"),
                              {number});
    }

private slots:
    // Restores every right after each case. Without it, rights would leak into later cases:
    // deniedWithoutTheRight ends with two of the three rights denied, and the audit case leaves
    // the insert right denied.
    void cleanup() { setBuyerRights(0, 0, 0); }

    // What the windows hide from a user without the right, typed from any
    // client: refused for CONSULTA, done by COMPRADOR, refused again for
    // COMPRADOR once that one right is taken (at once, on the connection
    // already open), and done while only the other two are.
    void deniedWithoutTheRight_data() {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("sql");
        QTest::newRow("every open quote's price at 0,01")
            << "update"
            << "UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 0.01"
               " WHERE id_cotacao_compra_fornecedor IN (SELECT id_cotacao_compra_fornecedor"
               " FROM dorva_mat.cotacao_compra_fornecedor WHERE encerrada = 0)";
        QTest::newRow("every winner marked")
            << "update"
            << "UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1";
        // The routine is called by the user, so the same update right must stop it.
        QTest::newRow("winner changed through the server's routine")
            << "update"
            << "SELECT pkg_cotacao_compra_material.mudar_vencedor(18, 1802, 102, 'melhor prazo')";
        // The refusal is expected even though no row matches, so it must not depend on a row being
        // changed.
        QTest::newRow("a change that matches no row")
            << "update"
            << "UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1 WHERE false";
        QTest::newRow("instalment changed")
            << "update"
            << "UPDATE dorva_mat.pagamento_compra SET valor_parcela = 359.99,"
               " data_vencimento = '2027-02-01' WHERE numero_processo = 19";
        QTest::newRow("instalment added")
            << "insert"
            << "INSERT INTO dorva_mat.pagamento_compra (ano_processo, numero_processo,"
               " codigo_fornecedor, codigo_forma_pagamento, data_vencimento, valor_parcela)"
               " VALUES (2026, 19, 1001, 8, '2026-12-20', 100.50)";
        // (An approved order's instalments stay whatever the rights.)
        QTest::newRow("instalments removed")
            << "delete"
            << "DELETE FROM dorva_mat.pagamento_compra WHERE numero_processo = 19";
        QTest::newRow("attachments removed") << "delete"
                                             << "DELETE FROM dorva_mat.solicitacao_compra_anexos";
        QTest::newRow("attachment added")
            << "insert"
            << "INSERT INTO dorva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
               " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo)"
               " VALUES (nextval('dorva_mat.sq_solicitacao_compra_anexos'), 2026, 1,"
               " 'orcamento.pdf', '\\x255044462d')";
        QTest::newRow("credits zeroed") << "update"
                                        << "UPDATE dorva_fin.credito_pagar SET valor = 0";
        QTest::newRow("credit identifications removed")
            << "delete"
            << "DELETE FROM dorva_fin.credito_pagar_identificado";
        QTest::newRow("approval rule's approver changed")
            << "update"
            << "UPDATE dorva_ger.alcada_wf_grupo SET nivel_1 = 'CONSULTA'";
        QTest::newRow("value bands removed") << "delete"
                                             << "DELETE FROM dorva_ger.alcada_wf_grupo_valor";
        QTest::newRow("approval header added")
            << "insert"
            << "INSERT INTO dorva_ger.alcada_wf (id_alcada_wf, codigo_empresa)"
               " VALUES (nextval('dorva_ger.sq_alcada_wf'), 7)";
        QTest::newRow("workflow items removed") << "delete"
                                                << "DELETE FROM dorva_ger.workflow_item";
        QTest::newRow("workflow group deactivated")
            << "update"
            << "UPDATE dorva_ger.grupo_workflow SET ativo = 0";
        QTest::newRow("requisition added")
            << "insert"
            << "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
               " tipo, codigo_empresa, data, codigo_material, quantidade, aprovado)"
               " VALUES (2026, 9901, 1, 1, '2026-12-18 09:15', 101, 12.5, 'P')";
    }
    // A worked trace for an "update" row follows. CONSULTA is refused. COMPRADOR, with all rights
    // back after cleanup, succeeds. setBuyerRights(0, 1, 0) makes COMPRADOR refused.
    // setBuyerRights(1, 0, 1) lets it succeed again, so only the matching right decides. Each
    // attempt is rolled back, so every attempt sees the same demo rows.
    void deniedWithoutTheRight() {
        QFETCH(QString, right);
        QFETCH(QString, sql);
        QCOMPARE(stateRolledBack(m_consulta.get(), sql), Denied);
        // This success shows the statement itself is valid, so CONSULTA's refusal comes from its
        // rights and not from the SQL.
        QCOMPARE(stateRolledBack(m_user.get(), sql), QString());
        const bool insert = right == u"insert", update = right == u"update",
                   remove = right == u"delete";
        setBuyerRights(insert, update, remove);
        // m_user stays the connection opened before the change. This refusal therefore shows the
        // rights are read when a statement runs, not when the connection opens.
        QCOMPARE(stateRolledBack(m_user.get(), sql), Denied);
        setBuyerRights(!insert, !update, !remove);
        QCOMPARE(stateRolledBack(m_user.get(), sql), QString());
    }

    // The refusal names the user and what was refused; the error window
    // shows that line.
    void refusalText() {
        const QString text = QStringLiteral("O usuário CONSULTA não tem permissão para excluir "
                                            "registros (DORVA_GER.WORKFLOW_ITEM).");
        // testdb::exec throws DbError when the server refuses the statement. If it returns
        // normally, the delete went through, and QFAIL ends the case.
        try {
            testdb::exec(m_consulta.get(), QStringLiteral("DELETE FROM dorva_ger.workflow_item"));
            QFAIL("the delete was not refused");
        } catch (const DbError &e) {
            // The raw error text goes through pkg_erro.mensagem_erro on the same connection. The
            // result must equal the exact sentence above, including the user name and the table
            // name in upper case.
            QCOMPARE(testdb::scalar(m_consulta.get(),
                                    QStringLiteral("SELECT pkg_erro.mensagem_erro($1)"),
                                    {QString::fromUtf8(e.what())}),
                     text);
        }
    }

    // A read-only user still writes the rows of its own connection that
    // reading needs: the IN-list, the hand-over rows, the accounting
    // inconsistencies of its session.
    void sessionRowsStayWritable_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("IN-list filled")
            << "INSERT INTO dorva.clausula_in (chave, numero) VALUES (99, 1)";
        // Rows run in order and are not rolled back, so this removes the key 99 that the previous
        // row inserted.
        QTest::newRow("IN-list cleared") << "DELETE FROM dorva.clausula_in WHERE chave = 99";
        QTest::newRow("hand-over row written")
            << "INSERT INTO dorva.dorva_session (name, c_value, n_value)"
               " VALUES ('*BDE*LANGUAGE', '1', 1)";
        QTest::newRow("hand-over row changed") << "UPDATE dorva.dorva_session SET c_value = '2'";
        // Consumes the hand-over rows that the two previous rows wrote and changed.
        QTest::newRow("hand-over rows consumed") << "DELETE FROM dorva.dorva_session";
        QTest::newRow("inconsistency registered")
            << "SELECT pkg_inconsistencia_contabil.registra(1, '2026-02-02'::timestamp,"
               " '20260202001', 'NFE', '000123456', 'Lançamento sem conta de contrapartida')";
        QTest::newRow("inconsistencies kept")
            << "SELECT pkg_inconsistencia_contabil.grava_inconsistencia()";
        QTest::newRow("inconsistencies cleared")
            << "SELECT pkg_inconsistencia_contabil.zera_inconsistencia()";
        QTest::newRow("inconsistency list emptied")
            << "DELETE FROM dorva_fis.inconsistencia_contabilizacao";
    }
    // Unlike the denial cases, there is no BEGIN/ROLLBACK here. Each statement commits as CONSULTA
    // writes it, and an empty state means it was allowed.
    void sessionRowsStayWritable() {
        QFETCH(QString, sql);
        QCOMPARE(failureState(m_consulta.get(), sql), QString());
    }

    // The audit trail is the server's: a user who may change but not insert
    // still leaves the entry of a change.
    void auditEntryWithoutTheInsertRight() {
        // Counted through the admin connection both before and after, so the comparison does not
        // depend on what COMPRADOR may read.
        const QString count = QStringLiteral("SELECT count(*) FROM dorva.log_dorva");
        const int before = testdb::scalar(admin(), count).toInt();
        // With only the insert right denied, a direct insert into the log would be refused. The
        // entry must still appear through the server's routine.
        setBuyerRights(1, 0, 0);
        testdb::exec(
            m_user.get(),
            QStringLiteral("SELECT dorva.grava_log_auditoria("
                           "'F_CotacaoCompraDetalheJustificativa', 'UPDATE', 'vencedor')"));
        // Exactly one entry per call. The call is not rolled back, which is why the count is taken
        // relative to the count read before.
        QCOMPARE(testdb::scalar(admin(), count).toInt(), before + 1);
    }

    // An order's approval, by a buyer with every right, through a plain
    // statement: refused, and the order keeps what it had.
    void approvalOnlyByTheWorkflow_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("sql");
        QTest::newRow("waiting order approved")
            << "2"
            << "UPDATE dorva_mat.ordem_compra SET aprovado = 'S'"
               " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 2";
        QTest::newRow("waiting order refused")
            << "2"
            << "UPDATE dorva_mat.ordem_compra SET aprovado = 'N'"
               " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 2";
        QTest::newRow("approval date set")
            << "2"
            << "UPDATE dorva_mat.ordem_compra SET data_aprovado = '2026-12-18 10:00'"
               " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 2";
        QTest::newRow("approved order back to waiting")
            << "3"
            << "UPDATE dorva_mat.ordem_compra SET aprovado = NULL"
               " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 3";
        QTest::newRow("refused order approved")
            << "4"
            << "UPDATE dorva_mat.ordem_compra SET aprovado = 'S'"
               " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 4";
        QTest::newRow("order written approved")
            << "9902"
            << "INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra,"
               " numero_ordem_compra, ano_processo, numero_processo, codigo_empresa,"
               " codigo_fornecedor, data_emissao, aprovado, valor_total)"
               " VALUES (2026, 9902, 2026, 2, 1, 1001, '2026-12-18', 'S', 1500.75)";
    }
    // Runs with every right, because cleanup restored them. So the refusal comes from the approval
    // rule, not from the update or insert rights.
    void approvalOnlyByTheWorkflow() {
        QFETCH(QString, order);
        QFETCH(QString, sql);
        // For the inserted order 9902, no row exists before or after. The comparison then shows
        // the refused insert left nothing behind.
        const QString before = approvalOf(order);
        QCOMPARE(failureState(m_user.get(), sql), Denied);
        QCOMPARE(approvalOf(order), before);
    }

    // The rest of an order stays the buyer's, and releasing the orders for
    // approval still runs.
    void orderStaysTheBuyers() {
        PGconn *buyer = m_user.get();
        testdb::exec(buyer, QStringLiteral("BEGIN"));
        // Setting aprovado to itself must pass: an approval column that is written but left
        // unchanged is not refused, while the other columns stay the buyer's. exec throws if this
        // statement is refused.
        testdb::exec(
            buyer, QStringLiteral("UPDATE dorva_mat.ordem_compra SET observacao = 'Entregar na"
                                  " doca 2', aprovado = aprovado"
                                  " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 1000"));
        // Releasing process 19 must run for the buyer. Its effect is counted on the same
        // connection before the rollback, because the rollback discards it.
        testdb::exec(buyer,
                     QStringLiteral("SELECT pkg_cotacao_compra.liberar_ordem_compra(2026, 19)"));
        const QString waiting = testdb::scalar(
            buyer, QStringLiteral("SELECT count(*) FROM dorva_mat.ordem_compra"
                                  " WHERE ano_processo = 2026 AND numero_processo = 19"
                                  " AND aprovado IS NULL"));
        // The rollback runs before the QCOMPARE. If the comparison failed first, the connection
        // would be left inside the transaction, and the demo data would keep the change.
        testdb::exec(buyer, QStringLiteral("ROLLBACK"));
        QCOMPARE(waiting, QStringLiteral("2"));
    }

    // The workflow's routine approves a waiting order at the server's time;
    // no product user may call it.
    void workflowApproves() {
        // Even COMPRADOR, with every right, is refused. Only the admin connection below may
        // approve.
        QCOMPARE(
            failureState(m_user.get(),
                         QStringLiteral("SELECT pkg_workflow.approve_purchase_order(2026, 2)")),
            Denied);
        QCOMPARE(approvalOf(QStringLiteral("2")), QStringLiteral("- -"));
        // Fixes the server time for the admin session, so the approval date is known in advance.
        // RESET follows at once, so later admin calls use the real time again.
        testdb::exec(admin(), QStringLiteral("SET dorva.fixed_clock = '2026-12-18 10:30:00'"));
        // Not rolled back: order 2 stays approved with this date for the cases that run after this
        // one.
        testdb::exec(admin(),
                     QStringLiteral("SELECT pkg_workflow.approve_purchase_order(2026, 2)"));
        testdb::exec(admin(), QStringLiteral("RESET dorva.fixed_clock"));
        QCOMPARE(approvalOf(QStringLiteral("2")), QStringLiteral("S 2026-12-18 10:30:00"));
        // The list now shows the process approved.
        QCOMPARE(testdb::scalar(m_user.get(),
                                QStringLiteral("SELECT count(*) FROM dorva_mat.ordem_compra"
                                               " WHERE ano_processo = 2026 AND numero_processo = 2"
                                               " AND aprovado = 'S' AND enviada = 0")),
                 QStringLiteral("1"));
    }

    // Each order is not waiting and is called by admin. A known order in the wrong state gives
    // 55000, PostgreSQL's code for an object not in the prerequisite state. An unknown order gives
    // P0002, PL/pgSQL's no-data-found code.
    void workflowApprovesOnlyWaitingOrders_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("state");
        QTest::newRow("already approved") << "3"
                                          << "55000";
        QTest::newRow("refused") << "4"
                                 << "55000";
        QTest::newRow("process not released") << "1000"
                                              << "55000";
        QTest::newRow("no such order") << "424242"
                                       << "P0002";
    }
    void workflowApprovesOnlyWaitingOrders() {
        QFETCH(QString, order);
        QFETCH(QString, state);
        const QString before = approvalOf(order);
        // The order number is bound as text and cast to numeric in the call.
        QCOMPARE(failureState(admin(),
                              QStringLiteral("SELECT pkg_workflow.approve_purchase_order(2026, "
                                             "$1::numeric)"),
                              {order}),
                 state);
        // A refused approval must leave the order's approval and date as they were.
        QCOMPARE(approvalOf(order), before);
    }

    // Quantities and amounts that cannot be negative, written by a user with
    // every right; zero stays allowed (a price not yet quoted).
    void noNegativeAmounts_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("state");
        // 23514 is PostgreSQL's check-violation code. Negative values are refused by table checks,
        // not by rights.
        const QString check = QStringLiteral("23514");
        QTest::newRow("requisition quantity")
            << "UPDATE dorva_mat.solicitacao_compra SET quantidade = -1"
               " WHERE ano_solicitacao = 2026 AND numero_solicitacao = 1"
            << check;
        QTest::newRow("new requisition of a negative quantity")
            << "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
               " tipo, codigo_empresa, data, codigo_material, quantidade, aprovado)"
               " VALUES (2026, 9903, 1, 1, '2026-12-18 09:15', 101, -12.5, 'P')"
            << check;
        QTest::newRow("quoted price")
            << "UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = -0.01"
               " WHERE id_cotacao_compra_fornecedor = 153 AND codigo_material = 106"
            << check;
        // Zero is allowed, as an unquoted price, so the expected state is empty. The check
        // therefore rejects only values below zero.
        QTest::newRow("quoted price not yet given")
            << "UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 0, valor_total = 0"
               " WHERE id_cotacao_compra_fornecedor = 153 AND codigo_material = 106"
            << QString();
        QTest::newRow("quoted quantity")
            << "UPDATE dorva_mat.cotacao_compra_material SET quantidade_compra = -3"
               " WHERE id_cotacao_compra_fornecedor = 153 AND codigo_material = 106"
            << check;
        QTest::newRow("winner's quantity")
            << "UPDATE dorva_mat.cotacao_compra_material SET quantidade = -3"
               " WHERE id_cotacao_compra_fornecedor = 1802 AND codigo_material = 103"
            << check;
        QTest::newRow("item discount")
            << "UPDATE dorva_mat.cotacao_compra_material SET valor_desconto = -5"
               " WHERE id_cotacao_compra_fornecedor = 153 AND codigo_material = 106"
            << check;
        QTest::newRow("quote freight")
            << "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_frete = -10.50"
               " WHERE id_cotacao_compra_fornecedor = 1802"
            << check;
        QTest::newRow("instalment") << "UPDATE dorva_mat.pagamento_compra SET valor_parcela = -360"
                                       " WHERE numero_processo = 19 AND codigo_fornecedor = 1001"
                                    << check;
        QTest::newRow("order freight")
            << "UPDATE dorva_mat.ordem_compra SET frete = -1"
               " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 1000"
            << check;
        QTest::newRow("order item quantity")
            << "UPDATE dorva_mat.item_compra SET quantidade = -2"
               " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 1000"
            << check;
        QTest::newRow("credit") << "UPDATE dorva_fin.credito_pagar SET valor = -180"
                                   " WHERE id_credito_pagar = 1"
                                << check;
        QTest::newRow("payment's gross value")
            << "UPDATE dorva_fin.pagamento_fatura SET valor_bruto = -100" << check;
        QTest::newRow("payment's discount")
            << "UPDATE dorva_fin.pagamento_fatura SET desconto1 = -2.5" << check;
    }
    void noNegativeAmounts() {
        QFETCH(QString, sql);
        QFETCH(QString, state);
        // COMPRADOR has every right here, so a refusal can only come from the check. The rollback
        // returns each row to its demo value for the next row.
        QCOMPARE(stateRolledBack(m_user.get(), sql), state);
    }
};

QTEST_MAIN(tst_Rights)
#include "tst_rights.moc"
