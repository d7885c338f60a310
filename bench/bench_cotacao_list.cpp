// The purchase-process list over the large generated set
// (db/demo/large/generate.sql, 100 000 processes unless given):
// - the list's statement beside the statement it replaced (nine
//   correlated subqueries per row for the status), with the same rows, JIT
//   as the cluster has it (off for both), in turns, through bench_reference
//   (libpq) and through psql (a session of its own for each run, the rows
//   sent to nowhere, psql's own timing); target: at most half the time by
//   the median of the paired runs in both, or the output says why not;
// - the list window's refresh with every status ticked ("Localiza") until
//   its grid painted, beside bench_reference running the statements the
//   refresh sent, in the same round trips; targets: at most 1.3x, and at
//   most 3 round trips.
// Run by hand against the test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_cotacao_list [processes]

#include "BenchReference.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "Library.h"
#include "TestDb.h"
#include "TestPaths.h"
#include "U_CotacaoCompra.h"
#include "app/Application.h"
#include "data/Database.h"
#include "data/ParsedSql.h"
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
#include <QSignalBlocker>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// The median ratio of the window's refresh time to the reference's time over the paired runs may
// be at most this. It is checked by bench::verdict with listMs against referenceMs.
constexpr double TimeTarget = 1.3;
// Compared with the last refresh's round trips using >, so exactly 3 still passes.
constexpr int RoundTripTarget = 3;
// The now/before time ratio, checked separately for the libpq pairs and for the psql pairs. A miss
// in either makes the result non-zero, which also triggers the routine's breakdown below.
constexpr double StatementTarget = 0.5;
// Each measure is taken this many times, always paired with its yardstick in the same loop turn.
constexpr int Runs = 5;
// The period is bound to data_inicial and data_final in listStatement, differentRows and the
// window's two date edits, so all three measures cover the same processes.
const QDate From(2025, 1, 1);
const QDate To(2025, 12, 31);
// The login used by every bench::Reference and by psqlRun, so each timed statement runs under the
// same user.
const QString Buyer = QStringLiteral("COMPRADOR");
// The status codes every box ticked puts into key 99.
const QString EveryStatus = QStringLiteral(
    "INSERT INTO dorva.clausula_in (chave, numero) SELECT 99, g FROM generate_series(1, 9) g");

// DORVA_PG_BIN, when set, replaces the default folder. Both loadLargeSet and psqlRun start the
// psql found here.
QString psqlProgram() {
    return qEnvironmentVariable("DORVA_PG_BIN", QStringLiteral("/usr/lib/postgresql/15/bin")) +
           QStringLiteral("/psql");
}

// Loads the large set with psql, as its file says.
void loadLargeSet(const QString &db, int processes) {
    // The caller's environment is copied, and its connection settings are then overwritten. psql
    // therefore reaches the test cluster as the admin user, whatever PG variables the shell
    // already had.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), testdb::setting(QStringLiteral("PGHOST")));
    env.insert(QStringLiteral("PGPORT"), testdb::setting(QStringLiteral("PGPORT")));
    env.insert(QStringLiteral("PGUSER"), testdb::setting(QStringLiteral("DORVA_ADMIN_USER")));
    env.insert(QStringLiteral("PGPASSWORD"),
               testdb::setting(QStringLiteral("DORVA_ADMIN_PASSWORD")));
    QProcess psql;
    psql.setProcessEnvironment(env);
    // Standard output is thrown away; only standard error is read, and only when the load fails.
    psql.setStandardOutputFile(QProcess::nullDevice());
    // -X skips any psqlrc, and ON_ERROR_STOP=1 makes the first failing statement end psql with a
    // non-zero exit, so a partial load is caught below. The processos variable hands the count to
    // generate.sql.
    psql.start(psqlProgram(),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), db, QStringLiteral("-v"),
                QStringLiteral("processos=%1").arg(processes), QStringLiteral("-f"),
                testpaths::sourceDir() + QStringLiteral("/db/demo/large/generate.sql")});
    // -1 means no timeout: at 100 000 processes the load can outlast QProcess's default wait.
    psql.waitForFinished(-1);
    // A crash and a non-zero exit code both throw with psql's stderr. main catches this and exits
    // with 2.
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        throw std::runtime_error(
            ("psql failed: " + QString::fromUtf8(psql.readAllStandardError())).toStdString());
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

// The statement calls SYSDATE inside trunc(), so its text goes through plat::dialect::withSysdate
// before it is sent anywhere.
QString statementBefore() {
    return plat::dialect::withSysdate(QString::fromUtf8(StatementBefore));
}

// The window's own statement lines, joined with newlines, so the comparison measures exactly the
// text the list sends.
QString statementNow() {
    return TF_CotacaoCompra::mainTableText().join(u'\n');
}

// The statement as the list sends it, for the generated period.
plat::TraceEntry listStatement(const QString &text) {
    // paramNames and paramValues are parallel lists that psqlRun pairs index by index, so they
    // must stay the same length and order. The values are text: company 1 and the two dates in ISO
    // form.
    plat::TraceEntry entry = bench::traced(text);
    entry.paramNames = QStringList{QStringLiteral("codigo_empresa"), QStringLiteral("data_inicial"),
                                   QStringLiteral("data_final")};
    entry.paramValues =
        QStringList{QStringLiteral("1"), From.toString(Qt::ISODate), To.toString(Qt::ISODate)};
    return entry;
}

// A script of the statement for bench_reference, in a session whose key 99
// holds every status.
void writeStatement(QTemporaryFile &script, const plat::TraceEntry &statement) {
    // Opening the temporary file creates it and gives it a name. The caller must keep the
    // QTemporaryFile alive for as long as a Reference reads that name.
    script.open();
    // EveryStatus goes in as the session's setup, ahead of the statement.
    bench::writeRoundTrips(script.fileName(), {statement}, {EveryStatus});
}

// The statement run by psql as the buyer's session would run it at its
// prompt: a product session of its own, every status in key 99, the
// parameters as psql's variables, the rows sent to nowhere; psql's own
// timing of the statement, in milliseconds.
double psqlRun(const QString &db, const plat::TraceEntry &statement) {
    // Named placeholders are rendered as psql's :'name' form, which psql replaces with its -v
    // variable as a quoted literal. For example, :data_inicial becomes :'data_inicial', and psql
    // then sends '2025-01-01'.
    const plat::ParsedSql sql = plat::ParsedSql::parse(statement.statement);
    const QString text =
        sql.render([&](int i) { return QStringLiteral(":'%1'").arg(sql.names()[i]); });
    // -A -t print bare unaligned rows with no headers, which keeps formatting work small even
    // though the rows are discarded.
    QStringList arguments{QStringLiteral("-X"), QStringLiteral("-q"),
                          QStringLiteral("-A"), QStringLiteral("-t"),
                          QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                          QStringLiteral("-d"), db};
    // One -v pair per traced parameter, giving psql the variables the rendered text refers to.
    for (qsizetype i = 0; i < statement.paramNames.size(); ++i)
        arguments << QStringLiteral("-v")
                  << statement.paramNames[i] + u'=' + statement.paramValues[i];
    // The connection is made as the buyer. The role password travels only in the environment,
    // where \getenv reads it, so it appears in neither the arguments nor the script.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), testdb::setting(QStringLiteral("PGHOST")));
    env.insert(QStringLiteral("PGPORT"), testdb::setting(QStringLiteral("PGPORT")));
    env.insert(QStringLiteral("PGUSER"), Buyer);
    env.insert(QStringLiteral("PGPASSWORD"),
               testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD")));
    env.insert(QStringLiteral("DORVA_ROLE_PASSWORD"),
               testdb::setting(QStringLiteral("DORVA_ROLE_PASSWORD")));
    QProcess psql;
    psql.setProcessEnvironment(env);
    psql.start(psqlProgram(), arguments);
    // The product session is set up before timing starts. \o /dev/null sends every result from
    // here on, the setup SELECTs included, to nowhere, while the timing line still reaches
    // standard output, where the regex reads it.
    psql.write("\\getenv role_password DORVA_ROLE_PASSWORD\n"
               "\\o /dev/null\n"
               "SELECT dorva.habilita_role(:'role_password');\n"
               "SET ROLE dorva_user;\n"
               "SELECT dorva.set_nls_parameters();\n"
               "SELECT pkg_dorva.set_empresa(1);\n");
    // \timing is switched on only after the key-99 insert, so the one "Time:" line in the output
    // belongs to the statement; match() takes the first.
    psql.write(EveryStatus.toUtf8() + ";\n\\timing on\n" + text.toUtf8() + ";\n");
    // Closing the input makes psql quit after the last statement, so the wait below returns.
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    const QString out = QString::fromUtf8(psql.readAllStandardOutput());
    // The static regex is compiled once across all runs, and group 1 captures the milliseconds.
    static const QRegularExpression time(QStringLiteral("Time: ([0-9.]+) ms"));
    const QRegularExpressionMatch m = time.match(out);
    // A non-zero exit (from ON_ERROR_STOP) or a missing timing line both count as failure.
    if (psql.exitCode() != 0 || !m.hasMatch())
        throw std::runtime_error(
            ("psql failed: " + QString::fromUtf8(psql.readAllStandardError())).toStdString());
    return m.captured(1).toDouble();
}

// The rows one statement gives and the other does not, both ways.
int differentRows() {
    // EXCEPT ALL in both directions counts rows by multiplicity, ignoring order. For example, a
    // row that the old statement gives twice and the new one once adds 1. A sum of 0 means both
    // return the same rows.
    plat::Query query;
    // Data_Base is the Database attached in main, so this must run after the attach. Key 99 on
    // that session is already filled by main's EveryStatus, which both statements' IN list reads.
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
    // The combined query returns a single row, whose first field is the sum.
    query.open();
    return query.field(0).asInteger();
}

// The list window's refresh (B_Localiza) with every status ticked, over
// the period of the generated set, until its grid painted.
struct Refresh {
    QList<plat::TraceEntry> statements;
    int roundTrips = 0;
    double ms = 0;
    int rows = 0;
};

Refresh refreshWithEveryStatus(TF_CotacaoCompra &list) {
    // loaded turns true only after the click handler has returned. A paint during the refresh
    // therefore does not stop the clock; only one after the data is in does.
    bool loaded = false;
    bench::PaintClock clock(&list, [&] { return loaded; });
    // Tracing is enabled and emptied before the clock starts, so the entries below are only what
    // this refresh sent.
    plat::Trace::setEnabled(true);
    plat::Trace::clear();
    clock.start();
    // The handler is called directly, with no sender, as the Localiza button would call it.
    list.B_LocalizaClick(nullptr);
    loaded = true;
    Refresh refresh;
    refresh.ms = clock.waitForPaint();
    refresh.statements = plat::Trace::entries();
    refresh.roundTrips = plat::Trace::roundTrips();
    // Read before the trace is switched off, so the row count matches the statements just
    // captured.
    refresh.rows = list.Q_Maintable->recordCount();
    // Tracing is switched off and emptied, so statements outside a refresh are never recorded.
    plat::Trace::setEnabled(false);
    plat::Trace::clear();
    return refresh;
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    const int processes = bench::size(argc, argv, 1, 100000, 10);
    // One process in ten is never listed (orders and no SITUACAO).
    const int expected = processes - processes / 10;
    try {
        // A fresh database per run; it is dropped at the end of the successful path.
        const QString db = testdb::createDatabase(QStringLiteral("bench_cotacao"));
        QElapsedTimer load;
        load.start();
        loadLargeSet(db, processes);
        std::printf("generated %d processes in %.1f s\n", processes, load.elapsed() / 1000.0);

        // The insert into key 99 on this session serves everything that uses the session later:
        // differentRows through Data_Base, and the library after DBSync.
        testdb::Connection session(testdb::connect(db));
        testdb::exec(session.get(), EveryStatus);
        // Read from the same session, so the jit printed is the setting both statements ran under.
        const QString jit = testdb::scalar(session.get(), QStringLiteral("SHOW jit"));
        plat::Database database(QStringLiteral("Data_Base"));
        // The session's connection is adopted under the name Data_Base, which differentRows' Query
        // opens by name.
        database.attach(plat::PgConnection::adopt(session.get()));

        // The statement beside the one it replaced, in turns, in libpq and
        // in psql.
        QTemporaryFile before, now;
        // Each script is written once; its Reference below replays it on every run.
        writeStatement(before, listStatement(statementBefore()));
        writeStatement(now, listStatement(statementNow()));
        std::vector<double> beforeMs, nowMs, psqlBeforeMs, psqlNowMs;
        {
            // The references live only in this block, so both are gone before the psql runs begin.
            bench::Reference withBefore(db, Buyer, before.fileName());
            bench::Reference withNow(db, Buyer, now.fileName());
            // Before and now alternate within each turn, so drift in caches or load touches both
            // alike.
            for (int i = 0; i < Runs; ++i) {
                beforeMs.push_back(withBefore.run());
                nowMs.push_back(withNow.run());
            }
        }
        for (int i = 0; i < Runs; ++i) {
            // Each call starts a new psql process, and with it a new session.
            psqlBeforeMs.push_back(psqlRun(db, listStatement(statementBefore())));
            psqlNowMs.push_back(psqlRun(db, listStatement(statementNow())));
        }
        // Computed after the timings, so this query's work does not precede or warm any timed run.
        const int different = differentRows();
        std::printf("%d rows listed; rows that differ between the two statements: %d\n", expected,
                    different);
        std::printf("jit: %s for both statements\n", qPrintable(jit));
        bench::printRunsHeader(Runs);
        bench::printRuns("libpq, the statement before:", beforeMs);
        bench::printRuns("libpq, the list's statement:", nowMs);
        bench::printRuns("psql, the statement before:", psqlBeforeMs);
        bench::printRuns("psql, the list's statement:", psqlNowMs);
        // bench::verdict's result is combined with std::max, so the worst outcome is kept.
        int result = bench::verdict(nowMs, beforeMs, StatementTarget, "libpq, now / before");
        result = std::max(
            result, bench::verdict(psqlNowMs, psqlBeforeMs, StatementTarget, "psql, now / before"));
        // Only on a miss, the routine that the old statement calls per process is timed alone. The
        // list's median is then compared with the old median minus the routine's. For example, 240
        // / (800 − 500) gives 0.80x.
        if (result != 0) {
            // What the statement before spends in the server's list of
            // orders, the routine it calls for every row with orders.
            QTemporaryFile routineScript;
            writeStatement(routineScript,
                           listStatement(QStringLiteral(
                               "SELECT count(substr(pkg_cotacao_compra.concatena_ordem_compra("
                               "p.ano_processo, p.numero_processo), 1, 100))"
                               "  FROM dorva_mat.processo_compra p"
                               " WHERE p.codigo_empresa = :codigo_empresa"
                               "   AND p.data_abertura BETWEEN :data_inicial AND :data_final"
                               "   AND EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o"
                               " WHERE o.ano_processo = p.ano_processo"
                               " AND o.numero_processo = p.numero_processo)")));
            const std::vector<double> routineMs =
                bench::Reference(db, Buyer, routineScript.fileName()).runs(Runs);
            const double routine = bench::median(routineMs);
            std::printf("why: the server's PKG_COTACAO_COMPRA.CONCATENA_ORDEM_COMPRA, called once"
                        " per listed process with orders by the statement before, takes %.1f ms"
                        " (median);\n"
                        "     the list's statement takes %.2fx the rest of the one before\n",
                        routine, bench::median(nowMs) / (bench::median(beforeMs) - routine));
        }
        // Different rows fail the run even when every time target is met.
        if (different != 0)
            result = 1;

        // The library started on the same session, as the host starts it.
        cotaplug::LibInit();
        cotaplug::DBSync(session.get());
        auto *list = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
        list->show(); // opens on the last 30 days, "Pendente" alone
        // Lets the events queued by show() run before the period is changed.
        QApplication::processEvents();
        list->cxDateEdit1->setDate(From);
        list->cxDateEdit2->setDate(To);
        // findChildren returns every check box in the window, and each one is ticked.
        for (QCheckBox *box : list->findChildren<QCheckBox *>()) {
            const QSignalBlocker quiet(box); // no refresh per box
            box->setChecked(true);
        }
        // This refresh's statements become the script, so the reference runs exactly what the
        // window sent, in the same round trips.
        Refresh refresh = refreshWithEveryStatus(*list); // warms the caches
        QTemporaryFile script;
        script.open();
        bench::writeRoundTrips(script.fileName(), refresh.statements);
        std::vector<double> listMs, referenceMs;
        {
            bench::Reference reference(db, Buyer, script.fileName());
            for (int i = 0; i < Runs; ++i) {
                // The refresh and the reference alternate within each turn. The last refresh's
                // counts are the ones reported below.
                refresh = refreshWithEveryStatus(*list);
                listMs.push_back(refresh.ms);
                referenceMs.push_back(reference.run());
            }
        }
        // The window is freed first; refresh.rows was already copied when the refresh finished.
        list->free();
        // A wrong row count throws, and main then exits with 2 rather than 1.
        if (refresh.rows != expected)
            throw std::runtime_error(QStringLiteral("the refresh lists %1 rows, not %2")
                                         .arg(refresh.rows)
                                         .arg(expected)
                                         .toStdString());
        std::printf("refresh, every status: %lld statements, %d round trips (target %d)\n",
                    static_cast<long long>(refresh.statements.size()), refresh.roundTrips,
                    RoundTripTarget);
        bench::printRuns("libpq, same statements and trips:", referenceMs);
        bench::printRuns("refresh, to painted grid:", listMs);
        result = std::max(result,
                          bench::verdict(listMs, referenceMs, TimeTarget, "refresh / reference"));
        // A strict >, so exactly RoundTripTarget trips passes.
        if (refresh.roundTrips > RoundTripTarget) {
            std::printf("TARGET MISSED\n");
            result = 1;
        }
        // Teardown runs in order: the library ends, the Database closes, then the connection is
        // released. The database can only be dropped once no session is connected to it.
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
