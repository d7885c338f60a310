// The requisition list over a large set of requisitions (100 000 unless
// given), with the write-off, every status ticked and every permitted
// company ("<Todos>"):
// - the list window run ("Executar consulta", b_executa) until its grid
//   painted, beside bench_reference running the statements the run sent,
//   in the same round trips; target: at most 1.3x;
// - the list's statement beside the one it replaced (the company's
//   permission tested row by row), both through bench_reference, with the
//   same rows; target: at most half the time;
// - the server's estimate of the statement's rows; target: within 10x of
//   the rows it gives;
// - the permission test: how often the server's DORVA.PERMISSAO_EMPRESA ran
//   for one run; target: at most once per company.
// Run by hand against the test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_solicitacao_list [requisitions]

#include "BenchReference.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "LibraryFixture.h"
#include "TestDb.h"
#include "U_Solicitacao_Compra2_Novo.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QThread>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr double TimeTarget = 1.3;
constexpr double StatementTarget = 0.5;
constexpr double EstimateTarget = 10;
constexpr int Runs = 5;
const QStringList Statuses = {QStringLiteral("AGUARDANDO"),   QStringLiteral("APROVADA"),
                              QStringLiteral("NAO_APROVADA"), QStringLiteral("EM_COMPRA"),
                              QStringLiteral("COMPRADA"),     QStringLiteral("BAIXADA")};

// Copies of the demo requisitions of companies 1 and 2, in every state, as
// last year's requisitions 1 to n.
QString generation(int requisitions) {
    return QStringLiteral(
               "INSERT INTO dorva_mat.solicitacao_compra"
               " (ano_solicitacao, numero_solicitacao, tipo, forma, codigo_empresa, data,"
               "  codigo_material, quantidade, codigo_unidade_medida, codigo_almoxarifado,"
               "  previsao_entrega, marca, observacao, codigo_funcionario, codigo_empenho,"
               "  codigo_objeto_custo, codigo_objeto_custo_orcamento, aprovado, data_aprovacao,"
               "  autorizante, prioridade, codigo_usuario, ano_processo, numero_processo,"
               "  data_baixa, usuario_baixa)"
               " SELECT extract(year FROM current_date) - 1, g, s.tipo, s.forma,"
               "        s.codigo_empresa, s.data - (g % 300), s.codigo_material, s.quantidade,"
               "        s.codigo_unidade_medida, s.codigo_almoxarifado, s.previsao_entrega,"
               "        s.marca, s.observacao, s.codigo_funcionario, s.codigo_empenho,"
               "        s.codigo_objeto_custo, s.codigo_objeto_custo_orcamento, s.aprovado,"
               "        s.data_aprovacao, s.autorizante, s.prioridade, s.codigo_usuario,"
               "        s.ano_processo, s.numero_processo, s.data_baixa, s.usuario_baixa"
               "   FROM generate_series(1, %1) g"
               "   JOIN dorva_mat.solicitacao_compra s"
               "     ON s.ano_solicitacao = extract(year FROM current_date)"
               "    AND s.numero_solicitacao = g % 10 + 1")
        .arg(requisitions);
}

// The list's statement with the write-off as it was before: the company's
// permission tested on every row, and the company condition in a form the
// server cannot estimate; the columns and the status conditions are the
// list's. Kept as it stood, the measure of the list's.
const char *const ConditionBefore =
    R"SQL( WHERE S.CODIGO_EMPRESA = NVL(NULLIF(CAST(:CODIGO_EMPRESA AS NUMERIC), 0), S.CODIGO_EMPRESA)
   AND DORVA.PERMISSAO_EMPRESA(S.CODIGO_EMPRESA) = 1
)SQL";

QString statementNow() {
    return TF_Solicitacao_Compra2_Novo::requisitionWriteOffText().join(u'\n');
}

QString statementBefore() {
    QString sql = statementNow();
    const qsizetype where = sql.indexOf(QStringLiteral("\n WHERE "));
    const qsizetype status = sql.indexOf(QStringLiteral("/* filtro situacao */"));
    if (where < 0 || status < where)
        throw std::runtime_error("the list's statement has changed its shape");
    return sql.replace(where + 1, status - where - 1, QString::fromUtf8(ConditionBefore));
}

// A statement of the list as the trace keeps one: every company, every
// status.
plat::TraceEntry listStatement(const QString &text) {
    plat::TraceEntry entry;
    entry.statement = text;
    entry.paramNames << QStringLiteral("CODIGO_EMPRESA");
    entry.paramValues << QStringLiteral("0");
    for (const QString &situacao : Statuses) {
        entry.paramNames << situacao;
        entry.paramValues << QStringLiteral("'S'");
    }
    return entry;
}

// The statement with its parameters written in.
QString literal(QString sql) {
    sql.replace(QStringLiteral(":CODIGO_EMPRESA"), QStringLiteral("0"));
    for (const QString &situacao : Statuses)
        sql.replace(u':' + situacao, QStringLiteral("'S'"));
    return sql;
}

// The rows one statement gives and the other does not, both ways.
int differentRows(PGconn *session) {
    const QString before = u'(' + literal(statementBefore()) + QStringLiteral("\n)");
    const QString now = u'(' + literal(statementNow()) + QStringLiteral("\n)");
    return testdb::scalar(session, QStringLiteral("SELECT (SELECT count(*) FROM (") + before +
                                       QStringLiteral(" EXCEPT ALL ") + now +
                                       QStringLiteral(") a) + (SELECT count(*) FROM (") + now +
                                       QStringLiteral(" EXCEPT ALL ") + before +
                                       QStringLiteral(") b)"))
        .toInt();
}

// The server's estimate of the statement's rows against the rows it gave.
std::pair<double, double> estimate(PGconn *session) {
    const QJsonObject plan =
        QJsonDocument::fromJson(
            testdb::scalar(session, QStringLiteral("EXPLAIN (ANALYZE, "
                                                   "TIMING OFF, FORMAT JSON) ") +
                                        literal(statementNow()))
                .toUtf8())
            .array()[0]
            .toObject()[QStringLiteral("Plan")]
            .toObject();
    return {plan[QStringLiteral("Plan Rows")].toDouble(),
            plan[QStringLiteral("Actual Rows")].toDouble()};
}

double permissionCalls(PGconn *admin) {
    testdb::exec(admin, QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    return testdb::scalar(admin, QStringLiteral("SELECT coalesce(sum(calls), 0)"
                                                "  FROM pg_stat_user_functions"
                                                " WHERE schemaname = 'dorva'"
                                                "   AND funcname = 'permissao_empresa'"))
        .toDouble();
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    const int requisitions = bench::size(argc, argv, 1, 100000, 10);
    try {
        LibraryFixture lib;
        lib.sync();
        const QString db = lib.database();
        PGconn *admin = lib.admin();
        QElapsedTimer load;
        load.start();
        testdb::exec(admin, generation(requisitions));
        testdb::exec(admin, QStringLiteral("UPDATE dorva.config_dorva"
                                           " SET utiliza_baixa_solicit_compra = 1"));
        testdb::exec(admin, QStringLiteral("ANALYZE"));
        // Sessions opened from now on count the calls of each routine.
        testdb::exec(admin,
                     QStringLiteral("ALTER DATABASE \"%1\" SET track_functions = 'all'").arg(db));
        std::printf("generated %d requisitions in %.1f s\n", requisitions, load.elapsed() / 1000.0);

        // The window: every status, every company, run until painted.
        auto *list = plat::createForm<TF_Solicitacao_Compra2_Novo>(&plat::Application::instance());
        list->show();
        QApplication::processEvents();
        for (QCheckBox *box : list->findChildren<QCheckBox *>())
            box->setChecked(true);
        list->DBLookupComboBox1->setKeyValue(0);
        QList<plat::TraceEntry> statements;
        int roundTrips = 0;
        auto run = [&] {
            bool loaded = false;
            bench::PaintClock clock(list, [&] { return loaded; });
            plat::Trace::clear();
            plat::Trace::setEnabled(true);
            clock.start();
            list->b_executa->click();
            loaded = true;
            const double ms = clock.waitForPaint();
            statements = plat::Trace::entries();
            roundTrips = plat::Trace::roundTrips();
            plat::Trace::setEnabled(false);
            if (list->Q_Solicitacao_Compra->recordCount() < requisitions)
                throw std::runtime_error("the list holds fewer rows than were generated");
            return ms;
        };
        run(); // warms the caches
        QTemporaryFile script;
        script.open();
        bench::writeRoundTrips(script.fileName(), statements);
        std::vector<double> listMs, referenceMs;
        {
            bench::Reference reference(db, QStringLiteral("COMPRADOR"), script.fileName());
            for (int i = 0; i < Runs; ++i) {
                listMs.push_back(run());
                referenceMs.push_back(reference.run());
            }
        }
        const int rows = list->Q_Solicitacao_Compra->recordCount();
        list->free();

        std::printf("%d rows listed: %lld statements in %d round trips\n", rows,
                    static_cast<long long>(statements.size()), roundTrips);
        bench::printRunsHeader(Runs);
        bench::printRuns("libpq, same statements and trips:", referenceMs);
        bench::printRuns("list run, to painted grid:", listMs);
        int result = bench::verdict(listMs, referenceMs, TimeTarget, "list against libpq");

        // The statement beside the one it replaced.
        QTemporaryFile before, now;
        before.open();
        now.open();
        bench::writeRoundTrips(before.fileName(), {listStatement(statementBefore())});
        bench::writeRoundTrips(now.fileName(), {listStatement(statementNow())});
        // One pass of the statement (the reference's warm-up) in a session
        // of its own, whose counts reach the statistics when it ends.
        const double callsBefore = permissionCalls(admin);
        { bench::Reference counted(db, QStringLiteral("COMPRADOR"), now.fileName()); }
        QThread::msleep(1500);
        const double calls = permissionCalls(admin) - callsBefore;
        std::vector<double> beforeMs, statementMs;
        {
            bench::Reference withBefore(db, QStringLiteral("COMPRADOR"), before.fileName());
            bench::Reference withNow(db, QStringLiteral("COMPRADOR"), now.fileName());
            for (int i = 0; i < Runs; ++i) {
                beforeMs.push_back(withBefore.run());
                statementMs.push_back(withNow.run());
            }
        }
        PGconn *session = testdb::connect(db);
        const int different = differentRows(session);
        const auto [estimated, actual] = estimate(session);
        PQfinish(session);
        std::printf("rows that differ between the two statements: %d\n", different);
        bench::printRuns("libpq, the statement before:", beforeMs);
        bench::printRuns("libpq, the list's statement:", statementMs);
        result = std::max(result, bench::verdict(statementMs, beforeMs, StatementTarget,
                                                 "statement against before"));
        if (different != 0)
            result = 1;

        const double companies =
            testdb::scalar(admin, QStringLiteral("SELECT count(*) FROM dorva_fis.empresa"))
                .toDouble();
        std::printf("permission test: %.0f call(s) of DORVA.PERMISSAO_EMPRESA per run, %.0f "
                    "companies\n",
                    calls, companies);
        if (calls > companies) {
            std::printf("TARGET MISSED: the permission is tested per row\n");
            result = 1;
        }
        const double off = std::max(estimated, actual) / std::max(1.0, std::min(estimated, actual));
        std::printf("rows estimated by the server: %.0f, given: %.0f (%.1fx apart, target %.0fx)\n",
                    estimated, actual, off, EstimateTarget);
        if (off > EstimateTarget) {
            std::printf("TARGET MISSED: the estimate is off by more than an order of magnitude\n");
            result = 1;
        }
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_solicitacao_list: %s\n", e.what());
        return 2;
    }
}
