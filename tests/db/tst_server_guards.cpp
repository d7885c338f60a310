// What the server holds whatever the client, typed through a plain client
// with the product's role enabled as the windows do, as COMPRADOR (every
// right) and CONSULTA (read-only): no number is NaN or an infinity, and
// one stored before the server refused them never wins; a closed quote
// keeps what it quoted; the change log of the quoted values is only
// annotated; a read-only user holds no row locks.

#include "DatabaseSuite.h"
#include "TestDb.h"

#include <QtTest>

using testdb::failureState;

namespace {

const QString CheckViolation = QStringLiteral("23514");

// The SQLSTATE of a statement ("" when it succeeded) in a transaction
// rolled back afterwards, so that the demo rows stay as they are.
QString stateRolledBack(PGconn *conn, const QString &sql, const QStringList &params = {}) {
    testdb::exec(conn, QStringLiteral("BEGIN"));
    const QString state = failureState(conn, sql, params);
    testdb::exec(conn, QStringLiteral("ROLLBACK"));
    return state;
}

} // namespace

class tst_ServerGuards : public DatabaseSuite {
    Q_OBJECT

public:
    tst_ServerGuards() : DatabaseSuite(QStringLiteral("guards"), true) {}

private slots:
    // NaN passes "cannot be negative" ('NaN' >= 0 holds) and the columns
    // without a precision take the infinities: refused wherever a user
    // writes an amount or a quantity, typed or bound, in any spelling the
    // server reads; a number stays writable.
    void noNaNOrInfinity_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("state");
        const QString price = QStringLiteral(
            "UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = $1::numeric"
            " WHERE id_cotacao_compra_fornecedor = 153 AND codigo_material = 106");
        QTest::newRow("quoted price NaN") << price << "NaN" << CheckViolation;
        QTest::newRow("quoted price nan") << price << "nan" << CheckViolation;
        QTest::newRow("quoted price Infinity") << price << "Infinity" << CheckViolation;
        QTest::newRow("quoted price with cents") << price << "12.37125" << QString();
        QTest::newRow("item total -Infinity")
            << "UPDATE dorva_mat.cotacao_compra_material SET valor_total = $1::numeric"
               " WHERE id_cotacao_compra_fornecedor = 153 AND codigo_material = 106"
            << "-Infinity" << CheckViolation;
        QTest::newRow("quoted quantity")
            << "UPDATE dorva_mat.cotacao_compra_material SET quantidade_compra = $1::numeric"
               " WHERE id_cotacao_compra_fornecedor = 153 AND codigo_material = 106"
            << "NaN" << CheckViolation;
        QTest::newRow("ICMS") << "UPDATE dorva_mat.cotacao_compra_material"
                                 " SET percentual_icms = $1::numeric"
                                 " WHERE id_cotacao_compra_fornecedor = 153"
                              << "NaN" << CheckViolation;
        QTest::newRow("requisition quantity")
            << "UPDATE dorva_mat.solicitacao_compra SET quantidade = $1::numeric"
               " WHERE ano_solicitacao = 2026 AND numero_solicitacao = 1"
            << "NaN" << CheckViolation;
        QTest::newRow("new requisition")
            << "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
               " tipo, codigo_empresa, data, codigo_material, quantidade, aprovado)"
               " VALUES (2026, 9911, 1, 1, '2026-12-18 09:15', 101, $1::numeric, 'P')"
            << "NaN" << CheckViolation;
        QTest::newRow("quote freight")
            << "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_frete = $1::numeric"
               " WHERE id_cotacao_compra_fornecedor = 153"
            << "NaN" << CheckViolation;
        QTest::newRow("quote discount")
            << "UPDATE dorva_mat.cotacao_compra_fornecedor SET desconto = $1::numeric"
               " WHERE id_cotacao_compra_fornecedor = 153"
            << "Infinity" << CheckViolation;
        QTest::newRow("quote total") << "UPDATE dorva_mat.cotacao_compra_fornecedor"
                                        " SET valor_total = $1::numeric"
                                        " WHERE id_cotacao_compra_fornecedor = 153"
                                     << "NaN" << CheckViolation;
        QTest::newRow("instalment")
            << "UPDATE dorva_mat.pagamento_compra SET valor_parcela = $1::numeric"
               " WHERE numero_processo = 19 AND codigo_fornecedor = 1001"
            << "NaN" << CheckViolation;
        QTest::newRow("order total")
            << "UPDATE dorva_mat.ordem_compra SET valor_total = $1::numeric"
               " WHERE ano_ordem_compra = 2026"
               " AND numero_ordem_compra = 1000"
            << "NaN" << CheckViolation;
        QTest::newRow("order item price")
            << "UPDATE dorva_mat.item_compra SET valor_unitario = $1::numeric"
               " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 1000"
            << "NaN" << CheckViolation;
        QTest::newRow("contract price")
            << "UPDATE dorva_mat.contrato_fornecedor_item SET valor_unitario = $1::numeric"
            << "Infinity" << CheckViolation;
        QTest::newRow("credit") << "UPDATE dorva_fin.credito_pagar SET valor = $1::numeric"
                                   " WHERE id_credito_pagar = 1"
                                << "NaN" << CheckViolation;
        QTest::newRow("payment's gross value")
            << "UPDATE dorva_fin.pagamento_fatura SET valor_bruto = $1::numeric"
            << "NaN" << CheckViolation;
        QTest::newRow("payment term's discount")
            << "UPDATE dorva_mat.condicao_pagamento_compra SET desconto = $1::numeric"
            << "NaN" << CheckViolation;
    }
    void noNaNOrInfinity() {
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(QString, state);
        QCOMPARE(stateRolledBack(user(), sql, {value}), state);
    }

    // A NaN or an infinity stored before the server refused them (the
    // check added without validating the rows it found) is no price: the
    // material that only that participant priced gets no winner, the
    // others theirs as ever.
    void storedNaNNeverWins_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("NaN") << "NaN";
        QTest::newRow("Infinity") << "Infinity";
    }
    void storedNaNNeverWins() {
        QFETCH(QString, value);
        const QString check = QStringLiteral("cotacao_compra_material_valor_total_check");
        testdb::exec(admin(), QStringLiteral("ALTER TABLE dorva_mat.cotacao_compra_material"
                                             " DROP CONSTRAINT %1")
                                  .arg(check));
        testdb::exec(admin(),
                     QStringLiteral("UPDATE dorva_mat.cotacao_compra_material"
                                    " SET valor_total = CASE id_cotacao_compra_fornecedor"
                                    " WHEN 1703 THEN $1::numeric ELSE 0 END"
                                    " WHERE id_cotacao_compra_fornecedor IN (1701, 1702, 1703)"
                                    " AND codigo_material = 108"),
                     {value});
        testdb::exec(admin(), QStringLiteral("ALTER TABLE dorva_mat.cotacao_compra_material ADD"
                                             " CONSTRAINT %1 CHECK (dorva.is_finite(valor_total))"
                                             " NOT VALID")
                                  .arg(check));
        testdb::exec(user(), QStringLiteral("SELECT pkg_cotacao_compra.apurar_vencedor(17,"
                                            " '2026-12-13', 'N')"));
        const QList<QStringList> winners =
            testdb::rows(admin(), QStringLiteral("SELECT codigo_material::text || ' '"
                                                 " || id_cotacao_compra_fornecedor::text"
                                                 " FROM dorva_mat.cotacao_compra_material"
                                                 " WHERE id_cotacao_compra_fornecedor IN"
                                                 " (1701, 1702, 1703) AND vencedor = 1"
                                                 " ORDER BY codigo_material"));
        // As the demo stores them: 280,00, 230,00 and the rest dearer.
        QCOMPARE(winners, (QList<QStringList>{{"101 1701"}, {"104 1701"}}));

        testdb::exec(admin(), QStringLiteral("UPDATE dorva_mat.cotacao_compra_material cm"
                                             " SET vencedor = 0, valor_total = CASE"
                                             " codigo_material WHEN 108 THEN"
                                             " round(quantidade_compra * valor_unitario, 2)"
                                             " ELSE valor_total END"
                                             " WHERE id_cotacao_compra_fornecedor IN"
                                             " (1701, 1702, 1703)"));
        testdb::exec(admin(), QStringLiteral("ALTER TABLE dorva_mat.cotacao_compra_material"
                                             " VALIDATE CONSTRAINT %1")
                                  .arg(check));
    }

    // A closed quote keeps what it quoted, whatever the client: a buyer
    // with every right, by a plain statement, changes none of it, nor
    // prices a row into it; the won quantity, the justification and the
    // winners the server's routines mark stay writable, and an open quote
    // takes its prices.
    void closedQuoteKeepsItsPrices_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("state");
        const QString closed = QStringLiteral("55000");
        // A statement on participant 1701's closed quote of material 101.
        const auto quoted = [](const char *set) {
            return QStringLiteral("UPDATE dorva_mat.cotacao_compra_material SET %1"
                                  " WHERE id_cotacao_compra_fornecedor = 1701"
                                  " AND codigo_material = 101")
                .arg(QLatin1String(set));
        };
        QTest::newRow("price") << quoted("valor_unitario = 13.99") << closed;
        QTest::newRow("total") << quoted("valor_total = 279.80") << closed;
        QTest::newRow("quantity offered") << quoted("quantidade_compra = 25") << closed;
        QTest::newRow("taxes as amounts")
            << quoted("tipo_imposto = 'V', valor_imposto = 14.37") << closed;
        QTest::newRow("discount") << quoted("valor_desconto = 0.01") << closed;
        QTest::newRow("unit") << quoted("codigo_unidade_medida = 'CX'") << closed;
        QTest::newRow("delivery days and brand")
            << quoted("prazo_entrega = 2, marca = 'BIC'") << closed;
        QTest::newRow("every price of the quote")
            << "UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 0.01"
               " WHERE id_cotacao_compra_fornecedor = 1701"
            << closed;
        QTest::newRow("a priced row added")
            << "INSERT INTO dorva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
               " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra,"
               " valor_unitario, tipo_imposto, valor_total)"
               " VALUES (1701, 102, 'UN', 5, 5, 2.5, 'P', 12.5)"
            << closed;
        QTest::newRow("the same values again")
            << quoted("valor_unitario = valor_unitario, valor_total = valor_total * 1.000")
            << QString();
        QTest::newRow("won quantity") << quoted("quantidade = 15") << QString();
        QTest::newRow("quantity justified")
            << quoted("justificativa_quantidade = 'Embalagem com 25 unidades',"
                      " usuario_justificativa_qtd = 'COMPRADOR'")
            << QString();
        QTest::newRow("winners obtained")
            << "SELECT pkg_cotacao_compra.apurar_vencedor(17, '2026-12-13', 'N')" << QString();
        QTest::newRow("winner changed")
            << "SELECT pkg_cotacao_compra_material.mudar_vencedor(18, 1801, 102, 'Melhor prazo"
               " de entrega')"
            << QString();
        QTest::newRow("open quote's price")
            << "UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 12.37125,"
               " valor_total = 742.28 WHERE id_cotacao_compra_fornecedor = 153"
               " AND codigo_material = 106"
            << QString();
    }
    void closedQuoteKeepsItsPrices() {
        QFETCH(QString, sql);
        QFETCH(QString, state);
        QCOMPARE(stateRolledBack(user(), sql), state);
    }

    // Another buyer closes the quote while a price is being written: the
    // write waits for the close and then finds the quote closed.
    void priceWaitsForTheClose() {
        testdb::Connection other(testdb::connect(m_db));
        testdb::exec(other.get(), QStringLiteral("BEGIN"));
        testdb::exec(other.get(), QStringLiteral("UPDATE dorva_mat.cotacao_compra_fornecedor"
                                                 " SET encerrada = 1"
                                                 " WHERE id_cotacao_compra_fornecedor = 154"));
        QVERIFY(PQsendQuery(user(), "UPDATE dorva_mat.cotacao_compra_material"
                                    " SET valor_unitario = 0.29, valor_total = 145"
                                    " WHERE id_cotacao_compra_fornecedor = 154"
                                    " AND codigo_material = 105"));
        // The write is waiting for the close's lock.
        QTRY_COMPARE(testdb::scalar(admin(), QStringLiteral("SELECT count(*) FROM pg_stat_activity"
                                                            " WHERE wait_event_type = 'Lock'"
                                                            " AND datname = current_database()")),
                     QStringLiteral("1"));
        testdb::exec(other.get(), QStringLiteral("COMMIT"));
        QString state;
        while (PGresult *res = PQgetResult(user())) {
            if (PQresultStatus(res) == PGRES_FATAL_ERROR)
                state = QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE));
            PQclear(res);
        }
        testdb::exec(admin(), QStringLiteral("UPDATE dorva_mat.cotacao_compra_fornecedor"
                                             " SET encerrada = 0"
                                             " WHERE id_cotacao_compra_fornecedor = 154"));
        QCOMPARE(state, QStringLiteral("55000"));
        QCOMPARE(testdb::scalar(admin(), QStringLiteral("SELECT valor_unitario"
                                                        " FROM dorva_mat.cotacao_compra_material"
                                                        " WHERE id_cotacao_compra_fornecedor = 154"
                                                        " AND codigo_material = 105")),
                 QStringLiteral("0.30"));
    }

    // The change log of the quoted values is the server's: a buyer
    // annotates an entry and changes nothing else of it; the read-only
    // user not even that.
    void changeLogOnlyAnnotated_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("readOnly");
        const QString denied = QStringLiteral("42501");
        // A change of entry 3 (a price the supplier lowered on the web).
        const auto entry = [](const char *set) {
            return QStringLiteral("UPDATE dorva_mat.cotacao_compra_material_log SET %1"
                                  " WHERE id_cotacao_compra_material_log = 3")
                .arg(QLatin1String(set));
        };
        QTest::newRow("annotation")
            << entry("observacao = 'Contraproposta aceita por telefone em 14/12/2026.'")
            << QString() << denied;
        QTest::newRow("old value") << entry("valor_anterior = '318,5'") << denied << denied;
        QTest::newRow("new value") << entry("valor_atual = '335,9'") << denied << denied;
        QTest::newRow("user") << entry("usuario = 'COMPRADOR'") << denied << denied;
        QTest::newRow("when and which field")
            << entry("data_alteracao = '2026-12-13 08:00', nome_campo = 'VALOR_DESCONTO'") << denied
            << denied;
        QTest::newRow("annotation with the value")
            << entry("observacao = 'x', valor_atual = '300'") << denied << denied;
        QTest::newRow("entry added")
            << "INSERT INTO dorva_mat.cotacao_compra_material_log"
               " (id_cotacao_compra_material_log, id_cotacao_compra_material, data_alteracao,"
               " usuario, nome_campo, valor_anterior, valor_atual)"
               " VALUES (9901, 10, '2026-12-14 10:17', 'DORVA_WEB', 'VALOR_UNITARIO', '318,5',"
               " '300')"
            << denied << denied;
        QTest::newRow("entries removed")
            << "DELETE FROM dorva_mat.cotacao_compra_material_log" << denied << denied;
    }
    void changeLogOnlyAnnotated() {
        QFETCH(QString, sql);
        QFETCH(QString, buyer);
        QFETCH(QString, readOnly);
        QCOMPARE(stateRolledBack(user(), sql), buyer);
        QCOMPARE(stateRolledBack(m_consulta.get(), sql), readOnly);
    }

    // A read-only user takes no row lock, by a plain statement of any
    // strength or through the routines that lock before they write: it
    // would only hold the buyers back. Its transaction stays open after
    // the refusal, and a buyer locks the row at once all the same.
    void readOnlyTakesNoLocks_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("locked");
        const QString quotation =
            QStringLiteral("dorva_mat.cotacao_compra WHERE id_cotacao_compra = 15");
        const QString process = QStringLiteral(
            "dorva_mat.processo_compra WHERE ano_processo = 2026 AND numero_processo = 15");
        const QString quoteRow = QStringLiteral("dorva_mat.cotacao_compra_material"
                                                " WHERE id_cotacao_compra_fornecedor = 153"
                                                " AND codigo_material = 106");
        QTest::newRow("quote row for update")
            << "SELECT valor_unitario FROM " + quoteRow + " FOR UPDATE" << quoteRow;
        QTest::newRow("quote row for no key update")
            << "SELECT valor_unitario FROM " + quoteRow + " FOR NO KEY UPDATE" << quoteRow;
        QTest::newRow("process for share")
            << "SELECT situacao FROM " + process + " FOR SHARE" << process;
        QTest::newRow("quote header for key share")
            << "SELECT encerrada FROM dorva_mat.cotacao_compra_fornecedor"
               " WHERE id_cotacao_compra_fornecedor = 153 FOR KEY SHARE"
            << "dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra_fornecedor = 153";
        QTest::newRow("quotation with its participants")
            << "SELECT c.id_cotacao_compra, f.ordem FROM dorva_mat.cotacao_compra c"
               " JOIN dorva_mat.cotacao_compra_fornecedor f"
               " ON f.id_cotacao_compra = c.id_cotacao_compra"
               " WHERE c.id_cotacao_compra = 15 FOR UPDATE OF c"
            << quotation;
        QTest::newRow("quotation locked by the server's routine")
            << "SELECT pkg_cotacao_compra.trava_cotacao(15)" << quotation;
        QTest::newRow("process locked by the server's routine")
            << "SELECT pkg_cotacao_compra.lock_process(2026, 15)" << process;
        QTest::newRow("credit")
            << "SELECT valor FROM dorva_fin.credito_pagar WHERE id_credito_pagar = 1 FOR UPDATE"
            << "dorva_fin.credito_pagar WHERE id_credito_pagar = 1";
        QTest::newRow("approval rule")
            << "SELECT codigo_empresa FROM dorva_ger.alcada_wf WHERE id_alcada_wf = 1 FOR UPDATE"
            << "dorva_ger.alcada_wf WHERE id_alcada_wf = 1";
        QTest::newRow("change log entry")
            << "SELECT observacao FROM dorva_mat.cotacao_compra_material_log"
               " WHERE id_cotacao_compra_material_log = 3 FOR UPDATE"
            << "dorva_mat.cotacao_compra_material_log WHERE id_cotacao_compra_material_log = 3";
    }
    void readOnlyTakesNoLocks() {
        QFETCH(QString, sql);
        QFETCH(QString, locked);
        PGconn *readOnly = m_consulta.get();
        testdb::exec(readOnly, QStringLiteral("BEGIN"));
        const QString state = failureState(readOnly, sql);
        testdb::exec(user(), QStringLiteral("BEGIN"));
        testdb::exec(user(), QStringLiteral("SET LOCAL lock_timeout = '1s'"));
        const QString buyer = failureState(user(), "SELECT 1 FROM " + locked + " FOR UPDATE");
        testdb::exec(user(), QStringLiteral("ROLLBACK"));
        testdb::exec(readOnly, QStringLiteral("ROLLBACK"));
        QCOMPARE(state, QStringLiteral("42501"));
        QCOMPARE(buyer, QString());
        // Reading stays the read-only user's.
        QCOMPARE(failureState(readOnly, "SELECT * FROM " + locked), QString());
    }

    // The right is read at each statement: a buyer whose update right is
    // taken locks nothing more on the connection already open, and locks
    // again once it is given back.
    void lockRightReadAfresh() {
        const QString lock = QStringLiteral("SELECT situacao FROM dorva_mat.processo_compra"
                                            " WHERE ano_processo = 2026 AND numero_processo = 15"
                                            " FOR UPDATE");
        const QString rights = QStringLiteral("UPDATE dorva.direito_usuario SET no_update = $1"
                                              " WHERE usuario = 'COMPRADOR'");
        testdb::exec(admin(), rights, {QStringLiteral("1")});
        const QString denied = stateRolledBack(user(), lock);
        testdb::exec(admin(), rights, {QStringLiteral("0")});
        QCOMPARE(denied, QStringLiteral("42501"));
        QCOMPARE(stateRolledBack(user(), lock), QString());
    }
};

QTEST_MAIN(tst_ServerGuards)
#include "tst_server_guards.moc"
