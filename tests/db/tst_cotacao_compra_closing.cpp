// The server routines that close a purchase, release its orders for
// approval and undo the closing, on quotes as the sheet stores them: the
// orders carry what was quoted and agree with their instalments to the
// cent, a winner without a payment term is refused, and release and undo
// of one process run one after the other across two sessions.

#include "DatabaseSuite.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

using testdb::Connection;
using testdb::DbError;

namespace {

// The message of the error a statement fails with; empty when it
// succeeds.
QString failure(PGconn *conn, const QString &sql) {
    try {
        testdb::exec(conn, sql);
    } catch (const DbError &e) {
        return QString::fromUtf8(e.what())
            .section(u'\n', 0, 0)
            .section(QStringLiteral("ERROR:  "), 1);
    }
    return {};
}

// A transaction on conn, rolled back unless it ended before.
struct Transaction {
    PGconn *conn;
    explicit Transaction(PGconn *c) : conn(c) { testdb::exec(conn, "BEGIN"); }
    ~Transaction() {
        if (PQtransactionStatus(conn) != PQTRANS_IDLE)
            PQclear(PQexec(conn, "ROLLBACK"));
    }
};

} // namespace

class tst_CotacaoCompraClosing : public DatabaseSuite {
    Q_OBJECT

public:
    tst_CotacaoCompraClosing() : DatabaseSuite(QStringLiteral("closing")) {}

private:
    Connection m_other;

    QString value(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(admin(), sql, params);
    }
    // Process 2026/number: materials 101, 102 and 105; participant 1
    // (1001) pays in three instalments, quotes freight and a percentage
    // discount and wins 101 (percent taxes, an item discount, its total
    // stored unrounded) and 102 (taxes quoted as amounts, ST and a
    // surcharge); participant 2 (1002) pays in one, quotes an amount of
    // discount and wins 105, of which the buyer takes 400 of the 500
    // quoted. The winners are obtained.
    // Process 2026/number of company 1 with its quotation, numbered as the
    // process.
    void insertProcess(int number);
    void createProcess(int number);
    // Process 2026/number whose one participant (1001, one instalment, no
    // freight) wins every material it quotes in rows, each "material,
    // quantity, price, tax type, ICMS, IPI, ST, discount" as SQL values;
    // every row's total is the sheet's, quantity times price plus its taxes
    // and ST less its discount, to the cent.
    void createWinningQuote(int number, const QStringList &rows);
    QString orders(int number) {
        return value("SELECT string_agg(ano_ordem_compra || '/' || numero_ordem_compra, '; '"
                     " ORDER BY numero_ordem_compra) FROM dorva_mat.ordem_compra"
                     " WHERE ano_processo = 2026 AND numero_processo = $1::numeric",
                     {QString::number(number)});
    }
    QString status(int number) {
        return value("SELECT situacao FROM dorva_mat.processo_compra WHERE ano_processo = 2026"
                     " AND numero_processo = $1::numeric",
                     {QString::number(number)});
    }
    // Sends sql on the second session and waits until the server holds it
    // waiting for a lock.
    void sendBlocked(const QString &sql);
    // The second session's result: its error text, empty on success.
    QString otherResult();

private slots:
    void initTestCase() {
        DatabaseSuite::initTestCase();
        m_other.reset(testdb::connect(m_db));
    }
    void cleanup() {
        // The second session's statement answered, whatever the test found.
        otherResult();
    }
    void cleanupTestCase() {
        m_other.reset();
        DatabaseSuite::cleanupTestCase();
    }

    void ordersCarryWhatWasQuoted();
    void ordersKeepTheQuotedCents();
    void figuresNoOrderHoldsRefused_data();
    void figuresNoOrderHoldsRefused();
    void demoProcessReadyForItsWinners();
    void winnerWithoutPaymentTermRefused();
    void generatingMakesTheProcessPendingAgain();
    void undoIsAllOrNothing_data();
    void undoIsAllOrNothing();
    void releaseWaitsAndLooksAgain_data();
    void releaseWaitsAndLooksAgain();
};

void tst_CotacaoCompraClosing::insertProcess(int number) {
    const QStringList n{QString::number(number)};
    testdb::exec(admin(),
                 "INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo,"
                 " data_abertura, descricao, situacao, codigo_usuario, codigo_empresa,"
                 " sequencial_local_entrega) VALUES (2026, $1::numeric, current_date, 'TESTE',"
                 " 'D', 'COMPRADOR', 1, 2)",
                 n);
    testdb::exec(admin(),
                 "INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo,"
                 " numero_processo) VALUES ($1::numeric, 2026, $1::numeric)",
                 n);
}

void tst_CotacaoCompraClosing::createProcess(int number) {
    const QStringList n{QString::number(number)};
    insertProcess(number);
    testdb::exec(admin(),
                 "INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                 " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda,"
                 " tipo_frete, valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo,"
                 " prazo_entrega, sequencial_local_entrega, id_condicao_pagamento_compra,"
                 " valor_total) VALUES"
                 " ($1::numeric * 10 + 1, $1::numeric, 1001, 1, 1, 1, 'F', 12.40, 1.5, 'P', 0,"
                 " 'P', 10, NULL, 4, 1814.78),"
                 " ($1::numeric * 10 + 2, $1::numeric, 1002, 2, 1, 1, 'C', 0, 10, 'V', 0, 'P', 5,"
                 " 1, 2, 1854.80)",
                 n);
    // Participant, material, bought and quoted quantities, price, tax type,
    // ICMS, IPI, ST, surcharge, discount, stored total, brand.
    testdb::exec(
        admin(),
        "INSERT INTO dorva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
        " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario,"
        " tipo_imposto, percentual_icms, valor_imposto, valor_icms_st, valor_acrescimo,"
        " valor_desconto, valor_total, marca) VALUES"
        " ($1::numeric * 10 + 1, 101, 'PC', 40, 40, 22.457, 'P', 18, 0, 0, 0, 3.10, 1056.8704,"
        " 'CHAMEX'),"
        " ($1::numeric * 10 + 1, 102, 'UN', 6, 6, 80.1234, 'V', 57.69, 24.04, 9.99, 4.50, 0,"
        " 576.96, 'SKF'),"
        " ($1::numeric * 10 + 1, 105, 'UN', 500, 500, 0.35, 'P', 12, 0, 0, 0, 0, 196.00, NULL),"
        " ($1::numeric * 10 + 2, 101, 'PC', 40, 40, 23.10, 'P', 18, 0, 0, 0, 0, 1090.32, NULL),"
        " ($1::numeric * 10 + 2, 102, 'UN', 6, 6, 84.00, 'P', 12, 5, 0, 0, 0, 589.68, 'NSK'),"
        " ($1::numeric * 10 + 2, 105, 'UN', 400, 500, 0.33, 'P', 12, 0, 0, 0, 0, 184.80,"
        " 'CISER')",
        n);
    testdb::exec(admin(),
                 "SELECT pkg_cotacao_compra.apurar_vencedor($1::numeric, current_date,"
                 " 'N')",
                 n);
}

void tst_CotacaoCompraClosing::createWinningQuote(int number, const QStringList &rows) {
    const QStringList n{QString::number(number)};
    insertProcess(number);
    testdb::exec(admin(),
                 "INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                 " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda,"
                 " tipo_frete, valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo,"
                 " prazo_entrega, id_condicao_pagamento_compra) VALUES ($1::numeric * 10 + 1,"
                 " $1::numeric, 1001, 1, 1, 1, 'C', 0, 0, 'P', 0, 'P', 10, 2)",
                 n);
    testdb::exec(admin(),
                 "INSERT INTO dorva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
                 " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra,"
                 " valor_unitario, tipo_imposto, percentual_icms, valor_imposto, valor_icms_st,"
                 " valor_desconto, valor_total, vencedor)"
                 " SELECT $1::numeric * 10 + 1, r.material, m.codigo_unidade_medida, r.q, r.q,"
                 " r.p, r.tipo, r.icms, r.ipi, r.st, r.discount,"
                 " round(r.q * r.p + CASE WHEN r.tipo = 'P' THEN r.q * r.p * (r.icms + r.ipi)"
                 " / 100 ELSE r.icms + r.ipi END + r.st - r.discount, 2), 1"
                 " FROM (VALUES (" +
                     rows.join(QStringLiteral("), (")) +
                     ")) r (material, q, p, tipo, icms, ipi, st, discount)"
                     " JOIN dorva_mat.material m ON m.codigo_material = r.material",
                 n);
    testdb::exec(admin(),
                 "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = (SELECT"
                 " sum(valor_total) FROM dorva_mat.cotacao_compra_material"
                 " WHERE id_cotacao_compra_fornecedor = $1::numeric * 10 + 1)"
                 " WHERE id_cotacao_compra_fornecedor = $1::numeric * 10 + 1",
                 n);
}

void tst_CotacaoCompraClosing::sendBlocked(const QString &sql) {
    const QByteArray text = sql.toUtf8();
    QVERIFY(PQsendQuery(m_other.get(), text.constData()) == 1);
    const QString pid = QString::number(PQbackendPID(m_other.get()));
    QElapsedTimer clock;
    clock.start();
    while (value("SELECT wait_event_type FROM pg_stat_activity WHERE pid = $1::int", {pid}) !=
           QLatin1String("Lock")) {
        QVERIFY2(clock.elapsed() < 10000, "the second session never waited for the lock");
        QThread::msleep(20);
    }
}

QString tst_CotacaoCompraClosing::otherResult() {
    QString error;
    while (PGresult *r = PQgetResult(m_other.get())) {
        if (PQresultStatus(r) == PGRES_FATAL_ERROR)
            error = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        PQclear(r);
    }
    return error;
}

// Each order holds its winning items with price, unit, brand, taxes and
// ST as quoted, and its parts add up to what was accepted: the stored item
// totals (to the cent) with the participant's freight, discount and
// surcharge over the items won. Its instalments pay exactly that.
void tst_CotacaoCompraClosing::ordersCarryWhatWasQuoted() {
    createProcess(801);
    testdb::exec(user(), "SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 801)");
    // Supplier: currency, freight type, freight, IPI, discounts,
    // surcharges, total; the first's discount is 1.5 % of 1633.83 plus
    // the item's 3.10, the second's 10 in the share 147.84 of 1864.80.
    QCOMPARE(value("SELECT string_agg(concat_ws(':', codigo_fornecedor, codigo_indice, tipo_frete,"
                   " frete, ipi, valor_descontos, valor_acrescimos, valor_total),"
                   " ' ' ORDER BY numero_ordem_compra) FROM dorva_mat.ordem_compra"
                   " WHERE numero_processo = 801"),
             QStringLiteral("1001:1:F:12.40:24.04:27.61:4.50:1621.72 "
                            "1002:1:C:0.00:0.00:0.79:0.00:147.05"));
    // Material, quantity, price, unit, brand, ICMS %, IPI %, ST, value;
    // 102's taxes, quoted as amounts, as the percentages giving them back.
    QCOMPARE(value("SELECT string_agg(concat_ws(':', i.codigo_material, i.quantidade::float8,"
                   " i.valor_unitario::float8, i.codigo_unidade_medida, i.marca,"
                   " i.percentual_icms, i.percentual_ipi, i.valor_icms_st, i.valor_total),"
                   " ' ' ORDER BY i.codigo_material) FROM dorva_mat.item_compra i"
                   " JOIN dorva_mat.ordem_compra o USING (ano_ordem_compra, numero_ordem_compra)"
                   " WHERE o.numero_processo = 801"),
             QStringLiteral("101:40:22.457:PC:CHAMEX:18.00:0.00:0.00:898.28 "
                            "102:6:80.1234:UN:SKF:12.0002396:5.0006199:9.99:480.74 "
                            "105:400:0.33:UN:CISER:12.00:0.00:0.00:132.00"));
    QCOMPARE(value("SELECT string_agg(codigo_fornecedor || ':' || valor_parcela, ' '"
                   " ORDER BY codigo_fornecedor, data_vencimento) FROM dorva_mat.pagamento_compra"
                   " WHERE numero_processo = 801"),
             QStringLiteral("1001:540.52 1001:540.52 1001:540.68 1002:147.05"));
    // The first participant names no place: the process's.
    QCOMPARE(value("SELECT string_agg(sequencial_local_entrega::text, ' ' ORDER BY"
                   " numero_ordem_compra) FROM dorva_mat.ordem_compra WHERE numero_processo = 801"),
             QStringLiteral("2 1"));
    QCOMPARE(status(801), QStringLiteral("D"));
}

// Taxes quoted as amounts and five-decimal prices reach the order as
// quoted: each item's value is quantity times price, its taxes through the
// order's formulas (rounded per item on the closing form, summed unrounded
// on the printed order) are the quoted amounts, however small the price,
// and the order's total and instalment are what the quote totals make.
void tst_CotacaoCompraClosing::ordersKeepTheQuotedCents() {
    createWinningQuote(821, {"101, 8, 312.45, 'V', 14.37, 31.24, 0, 2.50",
                             "102, 3, 280.12345, 'V', 11.76, 0, 4.20, 0",
                             "103, 3, 0.05, 'V', 100.00, 0, 0, 0",
                             "105, 10, 12.34567, 'P', 18, 5, 0, 0"});
    testdb::exec(user(), "SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 821)");
    // Material, price, value, ICMS and IPI as the closing form rounds them.
    QCOMPARE(value("SELECT string_agg(concat_ws(':', i.codigo_material, i.valor_unitario,"
                   " i.valor_total,"
                   " round(i.quantidade * i.valor_unitario * i.percentual_icms / 100, 2),"
                   " round(i.quantidade * i.valor_unitario * i.percentual_ipi / 100, 2),"
                   " i.valor_icms_st), ' ' ORDER BY i.codigo_material)"
                   " FROM dorva_mat.item_compra i JOIN dorva_mat.ordem_compra o"
                   " USING (ano_ordem_compra, numero_ordem_compra) WHERE o.numero_processo = 821"),
             QStringLiteral("101:312.45000:2499.60:14.37:31.24:0.00 "
                            "102:280.12345:840.37:11.76:0.00:4.20 "
                            "103:0.05000:0.15:100.00:0.00:0.00 "
                            "105:12.34567:123.46:22.22:6.17:0.00"));
    // Summed unrounded, as the printed order sums ICMS, the amounts quoted
    // still read their cents.
    QCOMPARE(value("SELECT round(sum(i.quantidade * i.valor_unitario * i.percentual_icms / 100),"
                   " 6) FROM dorva_mat.item_compra i JOIN dorva_mat.ordem_compra o"
                   " USING (ano_ordem_compra, numero_ordem_compra) WHERE o.numero_processo = 821"
                   " AND i.codigo_material <> 105"),
             QStringLiteral("126.130000"));
    // IPI, discounts, total and its instalment: the quote totals' 3651.04.
    QCOMPARE(value("SELECT concat_ws(':', o.ipi, o.valor_descontos, o.valor_total,"
                   " (SELECT sum(p.valor_parcela) FROM dorva_mat.pagamento_compra p"
                   " WHERE p.numero_processo = 821)) FROM dorva_mat.ordem_compra o"
                   " WHERE o.numero_processo = 821"),
             QStringLiteral("37.41:2.50:3651.04:3651.04"));
    QCOMPARE(value("SELECT valor_total FROM dorva_mat.cotacao_compra_fornecedor"
                   " WHERE id_cotacao_compra_fornecedor = 8211"),
             QStringLiteral("3651.04"));
}

void tst_CotacaoCompraClosing::figuresNoOrderHoldsRefused_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("items");
    const QString paper = QStringLiteral("101 - ") +
                          value("SELECT nome FROM dorva_mat.material WHERE codigo_material = 101");
    const QString bearing =
        QStringLiteral("102 - ") +
        value("SELECT nome FROM dorva_mat.material WHERE codigo_material = 102");
    const QString supplier = QStringLiteral(" do fornecedor 1001 - ") +
                             value("SELECT razao_social FROM dorva_mat.fornecedor"
                                   " WHERE codigo_fornecedor = 1001");
    const QString fine = QStringLiteral("102, 3, 280.12345, 'V', 11.76, 0, 4.20, 0");
    QTest::newRow("a price beyond five decimals")
        << QStringList{"101, 8, 312.451234, 'P', 18, 0, 0, 0", fine}
        << QStringLiteral("do item ") + paper + supplier + QStringLiteral(" (Unitário)");
    QTest::newRow("an ICMS in fractions of a cent")
        << QStringList{"101, 8, 312.45, 'V', 14.375, 31.24, 0, 0", fine}
        << QStringLiteral("do item ") + paper + supplier + QStringLiteral(" (%ICMS)");
    QTest::newRow("an IPI on no price")
        << QStringList{"101, 8, 0, 'V', 0, 5.00, 0, 0", fine}
        << QStringLiteral("do item ") + paper + supplier + QStringLiteral(" (IPI)");
    QTest::newRow("ST and discount in fractions of a cent, two items")
        << QStringList{"101, 8, 312.45, 'V', 14.37, 0, 1.005, 0",
                       "102, 3, 280.12345, 'P', 12, 0, 0, 0.125"}
        << QStringLiteral("dos itens ") + paper + supplier + QStringLiteral(" (ST); ") + bearing +
               supplier + QStringLiteral(" (Desc)");
}

// A winning item whose quoted figures no order holds as quoted refuses the
// closing, naming it with the figures, and nothing is generated.
void tst_CotacaoCompraClosing::figuresNoOrderHoldsRefused() {
    QFETCH(QStringList, rows);
    QFETCH(QString, items);
    static int next = 822;
    const int number = next++;
    createWinningQuote(number, rows);
    const bool several = items.startsWith(QStringLiteral("dos"));
    QCOMPARE(
        failure(
            user(),
            QStringLiteral("SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, %1)").arg(number)),
        QStringLiteral("Não é possível Fechar a Compra: os valores cotados ") + items +
            QStringLiteral(" não podem ser levados exatamente à Ordem de Compra! Por favor, "
                           "corrija a cotação ") +
            (several ? QStringLiteral("dos itens") : QStringLiteral("do item")) +
            QStringLiteral(" para prosseguir!"));
    QCOMPARE(orders(number), QString());
}

// The demo's process 20 has closed quotes with taxes, ST, discounts and
// surcharges and no winner yet; closed, each of its orders agrees with its
// instalments.
void tst_CotacaoCompraClosing::demoProcessReadyForItsWinners() {
    QCOMPARE(value("SELECT count(*) FILTER (WHERE cf.encerrada = 1) || '/' || count(*)"
                   " FROM dorva_mat.cotacao_compra_fornecedor cf WHERE id_cotacao_compra = 20"),
             QStringLiteral("3/3"));
    QCOMPARE(value("SELECT count(*) FROM dorva_mat.cotacao_compra_material cm"
                   " JOIN dorva_mat.cotacao_compra_fornecedor cf USING"
                   " (id_cotacao_compra_fornecedor) WHERE cf.id_cotacao_compra = 20"
                   " AND (cm.vencedor = 1 OR cm.percentual_icms = 0 OR cm.valor_imposto = 0)"),
             QStringLiteral("0"));
    const Transaction undone(user());
    testdb::exec(user(), "SELECT pkg_cotacao_compra.apurar_vencedor(20, current_date, 'N')");
    testdb::exec(user(), "SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 20)");
    QCOMPARE(testdb::scalar(user(), "SELECT string_agg(o.codigo_fornecedor || ':' || o.valor_total"
                                    " || ':' || (SELECT sum(p.valor_parcela)"
                                    " FROM dorva_mat.pagamento_compra p"
                                    " WHERE p.numero_processo = 20"
                                    " AND p.codigo_fornecedor = o.codigo_fornecedor), ' '"
                                    " ORDER BY o.numero_ordem_compra) FROM dorva_mat.ordem_compra o"
                                    " WHERE o.numero_processo = 20"),
             QStringLiteral("1001:1142.11:1142.11 1002:1070.38:1070.38 1009:3145.34:3145.34"));
}

// A winner whose participant has no payment term would get an order with
// no instalments, never to be sent: the closing is refused naming it, and
// nothing is generated.
void tst_CotacaoCompraClosing::winnerWithoutPaymentTermRefused() {
    createProcess(802);
    testdb::exec(admin(), "UPDATE dorva_mat.cotacao_compra_fornecedor"
                          " SET id_condicao_pagamento_compra = NULL"
                          " WHERE id_cotacao_compra_fornecedor = 8022");
    const QString name = value("SELECT razao_social FROM dorva_mat.fornecedor"
                               " WHERE codigo_fornecedor = 1002");
    QCOMPARE(failure(user(), "SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 802)"),
             QStringLiteral("Não é possível Fechar a Compra: o fornecedor 1002 - ") + name +
                 QStringLiteral(" não tem Prazo de Pagamento informado! Por favor, informe o "
                                "Prazo de Pagamento do participante para prosseguir!"));
    QCOMPARE(orders(802), QString());
    QCOMPARE(value("SELECT count(*) FROM dorva_mat.pagamento_compra WHERE numero_processo = 802"),
             QStringLiteral("0"));
}

// A process left marked released with no orders (as a release racing an
// undo left it) is pending again once its orders are generated anew.
void tst_CotacaoCompraClosing::generatingMakesTheProcessPendingAgain() {
    createProcess(803);
    testdb::exec(admin(), "UPDATE dorva_mat.processo_compra SET situacao = 'E'"
                          " WHERE numero_processo = 803");
    testdb::exec(user(), "SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 803)");
    QCOMPARE(status(803), QStringLiteral("D"));
}

void tst_CotacaoCompraClosing::undoIsAllOrNothing_data() {
    QTest::addColumn<QString>("mark");
    QTest::newRow("approved") << "UPDATE dorva_mat.ordem_compra SET aprovado = 'S'";
    QTest::newRow("sent") << "UPDATE dorva_mat.ordem_compra SET enviada = 1";
    QTest::newRow("received") << "INSERT INTO dorva_mat.ordem_compra_entregue"
                                 " (ano_ordem_compra, numero_ordem_compra, sequencial_entrega,"
                                 " data_entrada) SELECT ano_ordem_compra, numero_ordem_compra, 1,"
                                 " current_date FROM dorva_mat.ordem_compra";
}

// One order approved, sent or received: the undo is refused whole, naming
// it; every order keeps its items and instalments, the process its state.
// Without such an order the undo takes everything.
void tst_CotacaoCompraClosing::undoIsAllOrNothing() {
    QFETCH(QString, mark);
    static int next = 811;
    const int number = next++;
    createProcess(number);
    const QString n = QString::number(number);
    testdb::exec(user(), "SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, " + n + ")");
    testdb::exec(user(), "SELECT pkg_cotacao_compra.liberar_ordem_compra(2026, " + n + ")");
    const QString all = orders(number);
    const QString second = all.section(QStringLiteral("; "), 1);
    testdb::exec(admin(), mark + " WHERE (ano_ordem_compra || '/' || numero_ordem_compra) = '" +
                              second + "'");
    const QString counts = "SELECT (SELECT count(*) FROM dorva_mat.item_compra i JOIN"
                           " dorva_mat.ordem_compra o USING (ano_ordem_compra,"
                           " numero_ordem_compra) WHERE o.numero_processo = " +
                           n +
                           ") || ':' || (SELECT count(*) FROM dorva_mat.pagamento_compra"
                           " WHERE numero_processo = " +
                           n + ")";
    const QString before = value(counts);
    QCOMPARE(failure(user(), "SELECT pkg_cotacao_compra.excluir_ordem_compra(2026, " + n + ")"),
             QStringLiteral("Não é possível desfazer o fechamento: a Ordem de Compra ") + second +
                 QStringLiteral(" já foi aprovada, enviada ou recebida!"));
    QCOMPARE(orders(number), all);
    QCOMPARE(value(counts), before);
    QCOMPARE(status(number), QStringLiteral("E"));

    testdb::exec(admin(), "UPDATE dorva_mat.ordem_compra SET aprovado = NULL, enviada = 0"
                          " WHERE numero_processo = " +
                              n);
    testdb::exec(admin(), "DELETE FROM dorva_mat.ordem_compra_entregue");
    testdb::exec(user(), "SELECT pkg_cotacao_compra.excluir_ordem_compra(2026, " + n + ")");
    QCOMPARE(orders(number), QString());
    QCOMPARE(value(counts), QStringLiteral("0:0"));
    QCOMPARE(status(number), QStringLiteral("D"));
}

void tst_CotacaoCompraClosing::releaseWaitsAndLooksAgain_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("left");
    QTest::newRow("after an undo")
        << "excluir_ordem_compra"
        << "O Fechamento desta Compra já foi desfeito por outro usuário! Por favor, saia e entre "
           "novamente neste Processo de Compra para Atualizar sua tela! "
        << "D";
    QTest::newRow("after a release")
        << "liberar_ordem_compra"
        << "As Ordens de Compra desta Compra já foram enviadas para aprovação por outro usuário! "
           "Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! "
        << "E";
}

// While one session undoes the closing, or sends the orders itself,
// another sends them for approval: the release waits for the first and
// then finds the orders gone, or released, and is refused; the process is
// never left released without orders.
void tst_CotacaoCompraClosing::releaseWaitsAndLooksAgain() {
    QFETCH(QString, first);
    QFETCH(QString, refusal);
    QFETCH(QString, left);
    static int next = 804;
    const QString n = QString::number(next);
    createProcess(next++);
    testdb::exec(user(), "SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, " + n + ")");
    const QString generated = orders(n.toInt());
    {
        Transaction firstSession(user());
        testdb::exec(user(), "SELECT pkg_cotacao_compra." + first + "(2026, " + n + ")");
        sendBlocked("SELECT pkg_cotacao_compra.liberar_ordem_compra(2026, " + n + ")");
        testdb::exec(user(), "COMMIT");
    }
    QCOMPARE(otherResult(), refusal);
    QCOMPARE(status(n.toInt()), left);
    QCOMPARE(orders(n.toInt()), left == "D" ? QString() : generated);
}

QTEST_GUILESS_MAIN(tst_CotacaoCompraClosing)
#include "tst_cotacao_compra_closing.moc"
