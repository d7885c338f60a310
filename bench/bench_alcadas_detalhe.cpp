// The approval-level detail opened over a header of 2 000 rules of each
// family (unless given), every rule with its value bands: from the list's
// "Altera" until the window painted its rules, beside bench_reference
// running the statements of the opening (from the statement trace) in the
// same round trips. Target: at most 1.3x. Run by hand against the test
// cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_alcadas_detalhe [rules]

#include "AlcaplugFixture.h"
#include "BenchReference.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "TestDb.h"
#include "U_Alcadas_Compra.h"
#include "U_Alcadas_Compra_Detalhe.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The verdict passes when the median of the paired ratios, detail time over reference time, is at
// most this.
constexpr double TimeTarget = 1.3;
// Each run of the detail is paired with one run of the reference; with 5 ratios the median is the
// third after sorting.
constexpr int Runs = 5;

// Header 1's rules replaced by generated ones: rules families 101 on of
// ten groups each, cost objects 1001 on; three bands per stock rule, two per
// cost-object rule.
void generate(AlcaplugFixture &lib, int rules) {
    const QString n = QString::number(rules);
    // Rounds up so the ten groups per family cover every rule: 2000 rules give 200 families, 15
    // give 2.
    const QString families = QString::number((rules + 9) / 10);
    lib.exec("DELETE FROM dorva_ger.alcada_wf_grupo WHERE id_alcada_wf = 1");
    lib.exec("DELETE FROM dorva_ger.alcada_wf_custo WHERE id_alcada_wf = 1");
    lib.exec("INSERT INTO dorva_mat.familia (codigo_familia, nome) SELECT 100 + f, 'FAMÍLIA ' || f"
             " FROM generate_series(1, " +
             families + ") f");
    lib.exec("INSERT INTO dorva_mat.grupo (codigo_familia, codigo_grupo, nome)"
             " SELECT 100 + f, g, 'GRUPO ' || f || '.' || g"
             " FROM generate_series(1, " +
             families + ") f, generate_series(1, 10) g");
    // Rule r gets family 100 + (r - 1) / 10 + 1 and group (r - 1) % 10 + 1. So r = 1 gets 101.1, r
    // = 10 gets 101.10 and r = 11 gets 102.1, always a group inserted just above.
    lib.exec("INSERT INTO dorva_ger.alcada_wf_grupo (id_alcada_wf_grupo, id_alcada_wf,"
             " codigo_familia, codigo_grupo, alcada_valor, nivel_1, nivel_2, alterado,"
             " data_criacao, usuario_criacao)"
             " SELECT 10000 + r, 1, 100 + (r - 1) / 10 + 1, (r - 1) % 10 + 1, 1, 'COMPRADOR',"
             " 'GERENTE', 1, now(), 'GERENTE' FROM generate_series(1, " +
             n + ") r");
    // Band ids 10000 + r * 3 + b with b from 1 to 3 never collide: rule 1 takes 10004 to 10006 and
    // rule 2 takes 10007 to 10009.
    lib.exec("INSERT INTO dorva_ger.alcada_wf_grupo_valor (id_alcada_wf_grupo_valor,"
             " id_alcada_wf_grupo, alcada_valor, nivel_1, nivel_2, nivel_3, alterado,"
             " data_criacao, usuario_criacao)"
             " SELECT 10000 + r * 3 + b, 10000 + r, b * 1000, 'COMPRADOR', 'GERENTE',"
             " 'MDIRETORA', 1, now(), 'GERENTE'"
             " FROM generate_series(1, " +
             n + ") r, generate_series(1, 3) b");
    lib.exec("INSERT INTO dorva_ger.objeto_custo (codigo_objeto_custo, descricao)"
             " SELECT 1000 + o, 'OBJETO DE CUSTO ' || o FROM generate_series(1, " +
             n + ") o");
    lib.exec("INSERT INTO dorva_ger.alcada_wf_custo (id_alcada_wf_custo, id_alcada_wf,"
             " codigo_objeto_custo, alcada_valor, nivel_1, alterado, data_criacao,"
             " usuario_criacao)"
             " SELECT 10000 + o, 1, 1000 + o, 1, 'PSUPERVISOR', 1, now(), 'GERENTE'"
             " FROM generate_series(1, " +
             n + ") o");
    // Same scheme with two bands: cost rule 1 takes 10003 and 10004, rule 2 takes 10005 and 10006.
    lib.exec("INSERT INTO dorva_ger.alcada_wf_custo_valor (id_alcada_wf_custo_valor,"
             " id_alcada_wf_custo, alcada_valor, nivel_1, alterado, data_criacao,"
             " usuario_criacao)"
             " SELECT 10000 + o * 2 + b, 10000 + o, b * 5000, 'PSUPERVISOR', 1, now(), 'GERENTE'"
             " FROM generate_series(1, " +
             n + ") o, generate_series(1, 2) b");
    // Refreshes the planner's statistics so the timed statements are planned for the generated
    // rows.
    lib.exec("ANALYZE");
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    // At least 10 rules, 2000 when no argument is given.
    const int rules = bench::size(argc, argv, 1, 2000, 10);
    try {
        AlcaplugFixture lib(QStringLiteral("GERENTE"));
        generate(lib, rules);
        std::printf("generated %d rules of each family, with 3 and 2 bands each\n", rules);

        plat::FormPtr<TF_Alcadas_Compra> list = plat::makeForm<TF_Alcadas_Compra>(nullptr);
        list->show();
        // Puts the list on company 1's header, the record AlteraRegistro opens below.
        if (!list->MainTable->locate(QStringLiteral("CODIGO_EMPRESA"), 1))
            throw std::runtime_error("no header of company 1");
        TF_Alcadas_Compra_Detalhe &detail = *list->F_Alcadas_Compra_Detalhe;

        // From "Altera" until the window painted its rules, then closed.
        QList<plat::TraceEntry> statements;
        int roundTrips = 0;
        auto open = [&] {
            bench::PaintClock clock(&detail, [&] { return detail.isVisible(); });
            // Keeps only this opening's trace, stops tracing and queues the exit button for the
            // next event-loop pass. The detail then closes after its paint and AlteraRegistro can
            // return.
            clock.onPainted = [&](double) {
                statements = plat::Trace::entries();
                roundTrips = plat::Trace::roundTrips();
                plat::Trace::setEnabled(false);
                QTimer::singleShot(0, &detail, [&] { detail.B_Sair->click(); });
            };
            // Clearing before enabling keeps statements of the setup and of earlier opens out of
            // the trace.
            plat::Trace::clear();
            plat::Trace::setEnabled(true);
            clock.start();
            detail.AlteraRegistro(*list->MainTable);
            if (!clock.done())
                throw std::runtime_error("the detail closed before it painted");
            // A timing counts only if both result sets hold every generated rule, not a partial
            // load.
            if (detail.Q_Estoque->recordCount() != rules ||
                detail.Q_AplicacaoDireta->recordCount() != rules)
                throw std::runtime_error("the detail does not hold every rule");
            return clock.ms();
        };
        // Besides warming the caches, this first open fills statements, the trace the reference
        // script is written from.
        open(); // warms the caches
        QTemporaryFile script;
        script.open();
        bench::writeRoundTrips(script.fileName(), statements);
        // The constructor waits until bench_reference reports ready, so its startup is not timed.
        bench::Reference reference(lib.database(), QStringLiteral("GERENTE"), script.fileName());
        std::vector<double> detailMs, referenceMs;
        // Alternating the two sides pairs each detail run with the reference run of the same index
        // for ratios().
        for (int i = 0; i < Runs; ++i) {
            detailMs.push_back(open());
            referenceMs.push_back(reference.run());
        }
        std::printf("opening: %lld statements in %d round trips:\n",
                    static_cast<long long>(statements.size()), roundTrips);
        for (const plat::TraceEntry &entry : statements)
            std::printf("  %s\n", qPrintable(entry.statement.simplified().left(110)));
        bench::printRunsHeader(Runs);
        bench::printRuns("libpq, same statements and trips:", referenceMs);
        bench::printRuns("detail opened, to painted:", detailMs);
        const int result =
            bench::verdict(detailMs, referenceMs, TimeTarget, "detail against libpq");
        // Destroys the list and its detail while the application still exists.
        list.reset();
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_alcadas_detalhe: %s\n", e.what());
        // Errors exit with 2, apart from 1 for a missed target.
        return 2;
    }
}
