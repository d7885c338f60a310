// The stand-in database behind the quotation spreadsheet: participants
// numbered 1 to N without gaps, their quote rows going with them, the
// currency values, the purchase units, the quotation unit, the orders
// following changed terms, and the demo quotations.

#include "DatabaseSuite.h"
#include "TestDb.h"

#include <QtTest>

using testdb::Connection;
using testdb::DbError;

namespace {

// Returns the SQLSTATE of the error a statement raises, or a null QString when it succeeds. Unlike
// the approved-orders helper, it opens no transaction and rolls nothing back, so a statement that
// succeeds here keeps its effect. Only a DbError is caught; any other exception passes through.
QString failureState(PGconn *conn, const QString &sql, const QStringList &params = {}) {
    try {
        testdb::exec(conn, sql, params);
    } catch (const DbError &e) {
        return e.sqlState();
    }
    return {};
}

} // namespace

class tst_CotacaoCompra : public DatabaseSuite {
    Q_OBJECT

public:
    tst_CotacaoCompra() : DatabaseSuite(QStringLiteral("cotacao")) {}

private:
    // Reads through user(), so every check made with it sees what the product's role may see, not
    // what admin() sees.
    QString value(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(user(), sql, params);
    }
    // The participants of quotation 14 as "supplier:ordem", in ORDEM order.
    QString ordens(int quotation = 14) {
        // Because string_agg is ordered by ordem, a renumbering shows up in the text. For example,
        // participants 1002 and 1008 at 1 and 2 give "1002:1,1008:2".
        return value("SELECT string_agg(codigo_fornecedor || ':' || ordem, ',' ORDER BY ordem)"
                     " FROM dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra = $1",
                     {QString::number(quotation)});
    }

private slots:

    // The demo quotations: 1, 3, 5 and 12 participants, every participant
    // quoting every material of its process, two currencies, a contract
    // item and a box-bought material.
    void demoQuotations() {
        // Quotations 13 to 16, in id order, must have 1, 3, 5 and 12 participants. A quotation
        // with no participant yields no group, so it would shorten the string rather than show a
        // 0.
        QCOMPARE(value("SELECT string_agg(n::text, ',' ORDER BY id_cotacao_compra) FROM"
                       " (SELECT id_cotacao_compra, count(*) AS n FROM"
                       " dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra BETWEEN 13"
                       " AND 16 GROUP BY id_cotacao_compra) x"),
                 QStringLiteral("1,3,5,12"));
        // Counts participants that lack a quote row for some material their process asks for. Zero
        // means every participant quotes every material.
        QCOMPARE(value("SELECT count(*) FROM dorva_mat.cotacao_compra_fornecedor cf"
                       " JOIN dorva_mat.cotacao_compra c USING (id_cotacao_compra)"
                       " JOIN dorva_mat.solicitacao_compra s ON s.ano_processo = c.ano_processo"
                       " AND s.numero_processo = c.numero_processo"
                       " WHERE c.id_cotacao_compra BETWEEN 13 AND 16 AND NOT EXISTS (SELECT 1"
                       " FROM dorva_mat.cotacao_compra_material cm WHERE"
                       " cm.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor AND"
                       " cm.codigo_material = s.codigo_material)"),
                 QStringLiteral("0"));
        QCOMPARE(value("SELECT count(DISTINCT codigo_moeda) FROM"
                       " dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra = 14"),
                 QStringLiteral("2"));
        // The text compare also checks the stored scale of the price: 78.5 stored with another
        // scale would print differently.
        QCOMPARE(value("SELECT codigo_unidade_medida || ' ' || valor_unitario FROM"
                       " dorva_mat.cotacao_compra_material WHERE id_contrato_fornecedor_item = 1"),
                 QStringLiteral("UN 78.50"));
    }

    // Removing a participant closes the gap it leaves and takes its quote
    // rows along; the renumbering routine does the same for any order.
    void removingAParticipantRenumbers() {
        // The renumbering is checked before the COMMIT, so it must already have happened when the
        // DELETE ran, not only at commit.
        testdb::exec(user(), "BEGIN");
        testdb::exec(user(), "DELETE FROM dorva_mat.cotacao_compra_fornecedor"
                             " WHERE id_cotacao_compra_fornecedor = 141");
        QCOMPARE(ordens(), QStringLiteral("1002:1,1008:2"));
        QCOMPARE(value("SELECT count(*) FROM dorva_mat.cotacao_compra_material"
                       " WHERE id_cotacao_compra_fornecedor = 141"),
                 QStringLiteral("0"));
        // This deletion is committed and stays, so the rest of the suite sees quotation 14 with
        // two participants.
        testdb::exec(user(), "COMMIT");
        testdb::exec(user(), "BEGIN");
        // Shifting every number by 5 turns 1,2 into 6,7. That would be a gap at commit, so
        // reorganiza_ordem has to bring them back to 1,2 before the COMMIT goes through.
        testdb::exec(user(), "UPDATE dorva_mat.cotacao_compra_fornecedor SET ordem = ordem + 5"
                             " WHERE id_cotacao_compra = 14");
        testdb::exec(user(), "SELECT pkg_cotacao_compra_fornecedor.reorganiza_ordem(14)");
        testdb::exec(user(), "COMMIT");
        // The same text as after the deletion shows that the routine keeps the participants'
        // relative order.
        QCOMPARE(ordens(), QStringLiteral("1002:1,1008:2"));
    }

    // A number used twice, or a gap left at commit, is refused.
    void gapsAndRepeatsRefused_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("state");
        // Quotation 13 has only supplier 1005 at 1, so ordem 3 skips 2. That fails with
        // check_violation (23514), while a repeated number or supplier fails with unique_violation
        // (23505).
        QTest::newRow("a gap") << "INSERT INTO dorva_mat.cotacao_compra_fornecedor"
                                  " (id_cotacao_compra_fornecedor, id_cotacao_compra,"
                                  " codigo_fornecedor, ordem) VALUES (9001, 13, 1001, 3)"
                               << "23514";
        QTest::newRow("a repeat") << "INSERT INTO dorva_mat.cotacao_compra_fornecedor"
                                     " (id_cotacao_compra_fornecedor, id_cotacao_compra,"
                                     " codigo_fornecedor, ordem) VALUES (9001, 13, 1001, 1)"
                                  << "23505";
        QTest::newRow("a supplier twice") << "INSERT INTO dorva_mat.cotacao_compra_fornecedor"
                                             " (id_cotacao_compra_fornecedor, id_cotacao_compra,"
                                             " codigo_fornecedor, ordem) VALUES (9001, 13, 1005, 2)"
                                          << "23505";
        QTest::newRow("renumbered with a gap") << "UPDATE dorva_mat.cotacao_compra_fornecedor"
                                                  " SET ordem = 7 WHERE id_cotacao_compra = 13"
                                               << "23514";
    }
    void gapsAndRepeatsRefused() {
        QFETCH(QString, sql);
        QFETCH(QString, state);
        QCOMPARE(failureState(user(), sql), state);
        // Whatever row was refused, quotation 13 must still read "1005:1", so the refused
        // statement left nothing behind.
        QCOMPARE(ordens(13), QStringLiteral("1005:1"));
        // The next number is accepted.
        testdb::exec(user(), "BEGIN");
        // Number 2 is the next free one and is accepted. The rollback keeps quotation 13 at one
        // participant for the following data rows.
        testdb::exec(user(), "INSERT INTO dorva_mat.cotacao_compra_fornecedor"
                             " (id_cotacao_compra_fornecedor, id_cotacao_compra,"
                             " codigo_fornecedor, ordem) VALUES (9002, 13, 1001, 2)");
        testdb::exec(user(), "ROLLBACK");
    }

    // One unit of a currency: 1 for the real; the latest value on or
    // before the day for the others; null before any.
    // The due date the finance rules make of a date: weekends and the
    // company's or everyone's holidays move to the next working day.
    void dueDateMovesToAWorkingDay_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("dueDate");
        QTest::newRow("a Wednesday stays") << "2026-12-16 10:30"
                                           << "1"
                                           << "2026-12-16";
        QTest::newRow("a Saturday to Monday") << "2026-12-19"
                                              << "1"
                                              << "2026-12-21";
        QTest::newRow("a Sunday to Monday") << "2026-12-20"
                                            << "1"
                                            << "2026-12-21";
        QTest::newRow("everyone's holiday, then the weekend") << "2026-12-25"
                                                              << "1"
                                                              << "2026-12-28";
        QTest::newRow("the company's holiday") << "2026-12-22"
                                               << "1"
                                               << "2026-12-23";
        QTest::newRow("another company's holiday") << "2026-12-22"
                                                   << "2"
                                                   << "2026-12-22";
    }
    void dueDateMovesToAWorkingDay() {
        QFETCH(QString, data);
        QFETCH(QString, company);
        QFETCH(QString, dueDate);
        // Holidays are cleared first, because a failing QCOMPARE returns before the cleanup at the
        // end. After that, only Dec 25 (every company, NULL) and Dec 22 (company 1) count.
        testdb::exec(admin(), "DELETE FROM dorva_fin.feriado");
        testdb::exec(admin(), "INSERT INTO dorva_fin.feriado (data, codigo_empresa) VALUES"
                              " ('2026-12-25', NULL), ('2026-12-22', 1)");
        // The result is formatted with its time, and the expected date gets " 00:00", so the time
        // of day must be dropped: "2026-12-16 10:30" gives "2026-12-16 00:00". Dec 25 is a Friday
        // holiday, so it moves past Saturday and Sunday to Monday the 28th.
        QCOMPARE(testdb::scalar(admin(),
                                "SELECT to_char(pkg_financeiro.vencimento_prorrogado($1::numeric,"
                                " $2::timestamp), 'YYYY-MM-DD HH24:MI')",
                                {company, data}),
                 dueDate + " 00:00");
        testdb::exec(admin(), "DELETE FROM dorva_fin.feriado");
    }
    void currencyValue_data() {
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("valor");
        QTest::newRow("real") << "1"
                              << "2000-01-01"
                              << "1";
        QTest::newRow("dollar today") << "2"
                                      << "today 23:59"
                                      << "5.20";
        QTest::newRow("dollar between values") << "2"
                                               << "today -20 days"
                                               << "5.16";
        QTest::newRow("before any value") << "2"
                                          << "today -400 days"
                                          << "";
        QTest::newRow("unknown") << "9"
                                 << "today"
                                 << "";
    }
    void currencyValue() {
        QFETCH(QString, indice);
        QFETCH(QString, data);
        QFETCH(QString, valor);
        QString when = data;
        // A "today" value is turned into SQL, so the day comes from the server. Three words add an
        // interval ("today -20 days" gives current_date + interval '-20 days'), two words add a
        // time of day, and "today" alone is current_date.
        if (data.startsWith("today")) {
            const QStringList parts = data.split(' ');
            QString expr = "current_date";
            if (parts.size() > 2)
                expr += QStringLiteral(" + interval '%1 %2'").arg(parts[1], parts[2]);
            else if (parts.size() > 1)
                expr += " + time '" + parts[1] + "'";
            when = value("SELECT (" + expr + ")::timestamp");
        }
        const QString got =
            value("SELECT round(dorva_fin.valor_indice($1, $2::timestamp), 2)", {indice, when});
        QCOMPARE(got.isNull() ? QString() : QString::number(got.toDouble()),
                 valor.isEmpty() ? QString() : QString::number(valor.toDouble()));
    }

    // Paper is bought in packs or in boxes of ten; a unit without a
    // conversion counts 1. The quotation unit is the one its quote rows
    // carry, else the material's purchase unit, else the requisition's.
    void units() {
        // A stored factor comes back with six decimals ("10.000000", "1.000000"), while a unit
        // without a conversion gives a plain "1". The string compare therefore tells the default
        // apart from a stored factor of 1.
        QCOMPARE(value("SELECT dorva_mat.f_fator_conversao_compra(101, 'CX')"),
                 QStringLiteral("10.000000"));
        QCOMPARE(value("SELECT dorva_mat.f_fator_conversao_compra(101, 'PC')"),
                 QStringLiteral("1.000000"));
        QCOMPARE(value("SELECT dorva_mat.f_fator_conversao_compra(101, 'KG')"),
                 QStringLiteral("1"));
        // Quotation 14's quote rows for material 101 carry CX, which wins over the 'PC' passed in.
        // Quotation 1 has none, so material 101 falls back to its purchase unit PC, and material
        // 110, with neither, keeps the KG given.
        QCOMPARE(value("SELECT pkg_cotacao_compra_material.retorna_unidade_cotacao(14, 101, 'PC')"),
                 QStringLiteral("CX"));
        QCOMPARE(value("SELECT pkg_cotacao_compra_material.retorna_unidade_cotacao(1, 101, 'UN')"),
                 QStringLiteral("PC"));
        QCOMPARE(value("SELECT pkg_cotacao_compra_material.retorna_unidade_cotacao(1, 110, 'KG')"),
                 QStringLiteral("KG"));
        QCOMPARE(value("SELECT count(*) FROM dorva_mat.v_conversao_unidade"
                       " WHERE codigo_material = 101 AND unidade_medida_conversao = 'CX'"),
                 QStringLiteral("1"));
    }

    // An order follows its supplier's new delivery days; a sent one and an
    // approved one keep their dates.
    void ordersFollowDeliveryDays() {
        // Three orders of process 2026/15, all issued 2026-05-01: 9151 not sent and not approved,
        // 9152 sent and approved, 9153 approved but not sent. They are not deleted afterwards.
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra,"
                     " numero_ordem_compra, ano_processo, numero_processo, codigo_empresa,"
                     " codigo_fornecedor, data_emissao, previsao_entrega, enviada, aprovado)"
                     " VALUES (2026, 9151, 2026, 15, 1, 1006, DATE '2026-05-01',"
                     " DATE '2026-05-08', 0, NULL), (2026, 9152, 2026, 15, 1, 1007,"
                     " DATE '2026-05-01', DATE '2026-05-06', 1, 'S'), (2026, 9153, 2026,"
                     " 15, 1, 1006, DATE '2026-05-01', DATE '2026-05-11', 0, 'S')");
        testdb::exec(user(), "UPDATE dorva_mat.cotacao_compra_fornecedor SET prazo_entrega = 20"
                             " WHERE id_cotacao_compra = 15");
        testdb::exec(user(), "SELECT pkg_cotacao_compra.alterar_ordem_compra(2026, 15)");
        // Only 9151 moves: 2026-05-01 plus the new 20 days gives 2026-05-21. The sent 9152 and the
        // approved 9153 keep 05-06 and 05-11.
        QCOMPARE(value("SELECT string_agg(numero_ordem_compra || ':' ||"
                       " to_char(previsao_entrega, 'YYYY-MM-DD'), ',' ORDER BY numero_ordem_compra)"
                       " FROM dorva_mat.ordem_compra WHERE numero_processo = 15"),
                 QStringLiteral("9151:2026-05-21,9152:2026-05-06,9153:2026-05-11"));
    }
};

// Runs the suite without a GUI application, since it only talks to the database.
QTEST_GUILESS_MAIN(tst_CotacaoCompra)
#include "tst_cotacao_compra.moc"
