// The purchase-process list's main query over the large generated set
// (db/demo/large/generate.sql), in one run:
// - psql running and fetching the list's statement beside the statement the
//   list ran before (nine correlated subqueries per row for the status),
//   both with the same rows; target: the list's at most 0.5x the other's;
// - the list's statement opened into its dataset against psql; target: at
//   most 1.3x the time of psql;
// - the list window's refresh with every status ticked: its statements and
//   round trips (target: at most 3) beside its time.
// Run by hand against the test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_cotacao_list [processes]

#include "BenchPsql.h"
#include "BenchStats.h"
#include "Library.h"
#include "TestDb.h"
#include "TestPaths.h"
#include "U_CotacaoCompra.h"
#include "app/Application.h"
#include "data/Database.h"
#include "data/PgConnection.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "dbcontrols/DBDateEdit.h"
#include "dialect/Dialect.h"
#include "windows/Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using bench::fastest;
using bench::psqlEnvironment;
using bench::psqlProgram;

constexpr double TimeTarget = 1.3;
constexpr int RoundTripTarget = 3;
constexpr double StatementTarget = 0.5;
constexpr int Runs = 5;
const QDate From(2025, 1, 1);
const QDate To(2025, 12, 31);

QString runPsql(const QString &db, const QProcessEnvironment &env, const QStringList &args) {
    QProcess psql;
    psql.setProcessEnvironment(env);
    psql.setStandardOutputFile(QProcess::nullDevice());
    psql.start(psqlProgram(),
               QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                           QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), db} +
                   args);
    psql.waitForFinished(-1);
    const QString err = QString::fromUtf8(psql.readAllStandardError());
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        throw std::runtime_error(("psql failed: " + err).toStdString());
    return err;
}

// The list's statement as it was before the status took one pass over the
// orders: each process's status from nine correlated subqueries, the history
// count from one more. Kept as it stood, the measure of the list's.
const char *const StatementBefore = R"SQL(SELECT *
  FROM (SELECT p.*,
               p.ano_processo || '-' || p.numero_processo AS documento,
               to_char(p.data_abertura, 'MM') AS mes_abertura,
               to_char(p.data_abertura, 'YYYY') AS ano_abertura,
               p.ano_processo || '/' || p.numero_processo AS processo_compra,
               c.id_cotacao_compra,
               l.descricao_local,
               u.username AS nome_usuario,
               substr(pkg_cotacao_compra.concatena_ordem_compra(p.ano_processo, p.numero_processo), 1, 100) AS ordem_compra,
               s.codigo_situacao_compra,
               CASE s.codigo_situacao_compra WHEN 1 THEN 'Pendente' WHEN 2 THEN 'Liberado Aprovação'
                    WHEN 3 THEN 'Aprovado' WHEN 4 THEN 'Reprovado' WHEN 5 THEN 'Aguardando Recebimento'
                    WHEN 6 THEN 'Recebimento em Atraso' WHEN 7 THEN 'Recebimento Parcial'
                    WHEN 8 THEN 'Recebimento Integral' ELSE 'Baixadas' END AS situacao_compra,
               (SELECT count(*) FROM dorva_mat.hist_alt_cotacao_compra h
                 WHERE h.id_cotacao_compra = c.id_cotacao_compra) AS existe_historico,
               nvl(f.qtde_encerrada, 0) AS qtde_encerrada,
               nvl(f.qtde_total, 0) AS qtde_total,
               nvl(f.qtde_encerrada, 0) || '/' || nvl(f.qtde_total, 0) AS qtde_grid,
               CASE WHEN nvl(f.qtde_encerrada, 0) = 0 THEN 'vermelho'
                    WHEN nvl(f.qtde_encerrada, 0) = nvl(f.qtde_total, 0) THEN 'verde'
                    ELSE 'amarelo' END AS situacao_cor_grid
          FROM dorva_mat.processo_compra p
          JOIN all_users u ON u.username = p.codigo_usuario
          JOIN dorva_mat.local_entrega l ON l.sequencial_local_entrega = p.sequencial_local_entrega
          JOIN dorva_mat.cotacao_compra c
            ON c.ano_processo = p.ano_processo AND c.numero_processo = p.numero_processo
          LEFT JOIN (SELECT cf.id_cotacao_compra, sum(cf.encerrada) AS qtde_encerrada, count(*) AS qtde_total
                       FROM dorva_mat.cotacao_compra_fornecedor cf
                      GROUP BY cf.id_cotacao_compra) f ON f.id_cotacao_compra = c.id_cotacao_compra
          CROSS JOIN LATERAL (
               SELECT CASE
                   WHEN EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                  JOIN dorva_mat.item_compra i
                                    ON i.ano_ordem_compra = o.ano_ordem_compra AND i.numero_ordem_compra = o.numero_ordem_compra
                                 WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo
                                   AND o.data_baixa IS NOT NULL AND i.quantidade_recebida = 0) THEN 9
                   WHEN EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                 WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo)
                    AND NOT EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                      JOIN dorva_mat.item_compra i
                                        ON i.ano_ordem_compra = o.ano_ordem_compra AND i.numero_ordem_compra = o.numero_ordem_compra
                                     WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo
                                       AND o.data_baixa IS NULL AND i.quantidade_recebida <> i.quantidade) THEN 8
                   WHEN EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                 WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo
                                   AND o.data_baixa IS NULL
                                   AND EXISTS (SELECT 1 FROM dorva_mat.item_compra i
                                                WHERE i.ano_ordem_compra = o.ano_ordem_compra AND i.numero_ordem_compra = o.numero_ordem_compra
                                                  AND i.quantidade_recebida < i.quantidade)
                                   AND EXISTS (SELECT 1 FROM dorva_mat.ordem_compra_entregue e
                                                WHERE e.ano_ordem_compra = o.ano_ordem_compra AND e.numero_ordem_compra = o.numero_ordem_compra)) THEN 7
                   WHEN EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                 WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo
                                   AND o.enviada = 1 AND o.previsao_entrega < trunc(SYSDATE)
                                   AND NOT EXISTS (SELECT 1 FROM dorva_mat.ordem_compra_entregue e
                                                    WHERE e.ano_ordem_compra = o.ano_ordem_compra AND e.numero_ordem_compra = o.numero_ordem_compra)) THEN 6
                   WHEN EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                 WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo
                                   AND o.enviada = 1 AND o.previsao_entrega >= trunc(SYSDATE)
                                   AND NOT EXISTS (SELECT 1 FROM dorva_mat.ordem_compra_entregue e
                                                    WHERE e.ano_ordem_compra = o.ano_ordem_compra AND e.numero_ordem_compra = o.numero_ordem_compra)) THEN 5
                   WHEN EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                 WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo)
                    AND NOT EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                     WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo
                                       AND (o.aprovado <> 'N' OR o.aprovado IS NULL)) THEN 4
                   WHEN EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                 WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo
                                   AND o.aprovado = 'S' AND o.enviada = 0) THEN 3
                   WHEN p.situacao = 'E'
                    AND EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                 WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo
                                   AND o.aprovado IS NULL) THEN 2
                   WHEN NOT EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                                     WHERE o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo)
                     OR p.situacao <> 'E' THEN 1
               END AS codigo_situacao_compra
               OFFSET 0 /* keeps the status computed once per process */) s
         WHERE p.codigo_empresa = :codigo_empresa
           AND p.data_abertura BETWEEN :data_inicial AND :data_final) x
 WHERE x.codigo_situacao_compra IN (SELECT numero FROM dorva.clausula_in WHERE chave = 99)
/* Clausula WHERE */
/* Clausula ORDER BY */
 ORDER BY x.id_cotacao_compra DESC)SQL";

QString statementBefore() {
    return plat::dialect::withSysdate(QString::fromUtf8(StatementBefore));
}

QString statementNow() {
    return TF_CotacaoCompra::TextoMaintable().join(u'\n');
}

// The statement with its parameters written in, as psql runs it.
QString literalStatement(QString statement) {
    return statement.replace(QStringLiteral(":codigo_empresa"), QStringLiteral("1"))
        .replace(QStringLiteral(":data_inicial"),
                 QStringLiteral("'%1'").arg(From.toString(Qt::ISODate)))
        .replace(QStringLiteral(":data_final"),
                 QStringLiteral("'%1'").arg(To.toString(Qt::ISODate)));
}

// psql's own time of the statement (\timing): run and fetch, inside psql.
double psqlRun(const QString &db, const QProcessEnvironment &env, const QString &scriptPath) {
    return bench::psqlTimes(db, env, scriptPath).first();
}

// The rows one statement gives and the other does not, both ways.
int differentRows() {
    plat::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    const QString before = QStringLiteral("(") + statementBefore() + QStringLiteral("\n)");
    const QString now = QStringLiteral("(") + statementNow() + QStringLiteral("\n)");
    query.setSql(QStringLiteral("SELECT (SELECT count(*) FROM (") + before +
                 QStringLiteral(" EXCEPT ALL ") + now +
                 QStringLiteral(") a) + (SELECT count(*) FROM (") + now +
                 QStringLiteral(" EXCEPT ALL ") + before + QStringLiteral(") b) AS diferentes"));
    query.paramByName(QStringLiteral("codigo_empresa")).setValue(1);
    query.paramByName(QStringLiteral("data_inicial")).setAsDate(From);
    query.paramByName(QStringLiteral("data_final")).setAsDate(To);
    query.open();
    return query.field(0).asInteger();
}

double listOpen(int expected) {
    plat::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.sql() = TF_CotacaoCompra::TextoMaintable();
    query.paramByName(QStringLiteral("codigo_empresa")).setValue(1);
    query.paramByName(QStringLiteral("data_inicial")).setAsDate(From);
    query.paramByName(QStringLiteral("data_final")).setAsDate(To);
    QElapsedTimer timer;
    timer.start();
    query.open();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (query.recordCount() != expected)
        throw std::runtime_error(QStringLiteral("the list holds %1 rows, not %2")
                                     .arg(query.recordCount())
                                     .arg(expected)
                                     .toStdString());
    return ms;
}

// The list window's refresh (B_Localiza) with every status ticked, over
// the period of the generated set.
struct Refresh {
    int statements = 0;
    int roundTrips = 0;
    double ms = 0;
};

Refresh refreshWithEveryStatus(int expected) {
    auto *list = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
    list->Q_Empresa->open();
    list->cxDateEdit1->setDate(From);
    list->cxDateEdit2->setDate(To);
    for (QCheckBox *box : list->findChildren<QCheckBox *>())
        box->setChecked(true);
    plat::Trace::setEnabled(true);
    plat::Trace::clear();
    QElapsedTimer timer;
    timer.start();
    list->B_LocalizaClick(nullptr);
    Refresh refresh{int(plat::Trace::entries().size()), plat::Trace::roundTrips(),
                    timer.nsecsElapsed() / 1e6};
    plat::Trace::setEnabled(false);
    plat::Trace::clear();
    const int rows = list->Q_Maintable->recordCount();
    list->free();
    if (rows != expected)
        throw std::runtime_error(QStringLiteral("the refresh lists %1 rows, not %2")
                                     .arg(rows)
                                     .arg(expected)
                                     .toStdString());
    return refresh;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int processes = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100000;
    // One process in ten is never listed (orders and no SITUACAO).
    const int expected = processes - processes / 10;
    try {
        const QString db = testdb::createDatabase(QStringLiteral("bench_cotacao"));
        const QProcessEnvironment admin =
            psqlEnvironment(testdb::setting(QStringLiteral("DORVA_ADMIN_USER")),
                            testdb::setting(QStringLiteral("DORVA_ADMIN_PASSWORD")));
        QElapsedTimer load;
        load.start();
        runPsql(db, admin,
                {QStringLiteral("-v"), QStringLiteral("processos=%1").arg(processes),
                 QStringLiteral("-f"),
                 testpaths::sourceDir() + QStringLiteral("/db/demo/large/generate.sql")});
        std::printf("generated %d processes in %.1f s\n", processes, load.elapsed() / 1000.0);

        // psql as the buyer, in a product session with every status ticked.
        auto writeScript = [](QTemporaryFile &script, const QString &statement) {
            script.open();
            script.write("\\getenv senha DORVA_ROLE_PASSWORD\n"
                         "SELECT dorva.habilita_role(:'senha');\n"
                         "SET ROLE dorva_user;\n"
                         "SELECT dorva.set_nls_parameters();\n"
                         "INSERT INTO dorva.clausula_in (chave, numero)"
                         " SELECT 99, g FROM generate_series(1, 9) g;\n"
                         "\\timing on\n");
            script.write(literalStatement(statement).toUtf8() + ";\n");
            script.flush();
        };
        QTemporaryFile script, scriptBefore;
        writeScript(script, statementNow());
        writeScript(scriptBefore, statementBefore());
        const QProcessEnvironment buyer = psqlEnvironment(
            QStringLiteral("COMPRADOR"), testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD")));

        testdb::Connection session(testdb::connect(db));
        testdb::exec(session.get(), QStringLiteral("INSERT INTO dorva.clausula_in (chave, numero)"
                                                   " SELECT 99, g FROM generate_series(1, 9) g"));
        plat::Database database(QStringLiteral("Data_Base"));
        database.attach(plat::PgConnection::adopt(session.get()));

        psqlRun(db, buyer, script.fileName()); // warm the server's cache
        psqlRun(db, buyer, scriptBefore.fileName());
        listOpen(expected);
        std::vector<double> psqlMs, beforeMs, listMs;
        for (int i = 0; i < Runs; ++i) {
            beforeMs.push_back(psqlRun(db, buyer, scriptBefore.fileName()));
            psqlMs.push_back(psqlRun(db, buyer, script.fileName()));
            listMs.push_back(listOpen(expected));
        }
        const int different = differentRows();
        std::printf("%d rows listed, %d runs each (fastest)\n", expected, Runs);
        std::printf("rows that differ between the two statements: %d\n", different);
        std::printf("psql, the statement before: %8.1f ms\n", fastest(beforeMs));
        std::printf("psql, the list's statement: %8.1f ms\n", fastest(psqlMs));
        int result = bench::verdict(fastest(psqlMs) / fastest(beforeMs), StatementTarget);
        std::printf("Q_Maintable open():         %8.1f ms\n", fastest(listMs));
        result = std::max(result, bench::verdict(fastest(listMs) / fastest(psqlMs), TimeTarget));
        if (different != 0)
            result = 1;

        // The library started on the same session, as the host starts it.
        cotaplug::LibInit();
        cotaplug::DBSync(session.get());
        const Refresh refresh = refreshWithEveryStatus(expected);
        std::printf("refresh, every status: %d statements, %d round trips (target %d), %.1f ms\n",
                    refresh.statements, refresh.roundTrips, RoundTripTarget, refresh.ms);
        if (refresh.roundTrips > RoundTripTarget) {
            std::printf("TARGET MISSED\n");
            result = 1;
        }
        cotaplug::LibExit();

        database.close();
        session.reset();
        testdb::dropDatabase(db);
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_cotacao_list: %s\n", e.what());
        return 2;
    }
}
