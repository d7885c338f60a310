// Obtaining the winners of a process with P participants and M materials
// (12 and 500 unless given) and closing it into its orders, from the
// quotation detail's buttons (their questions answered Yes), on several
// processes alike: the time of each action and the round trips the data
// layer's trace counts. Target: the round trips of each action the same
// for 3 participants and 50 materials as for P x M. Run by hand against the
// test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_cotacao_vencedor [participants] [materials]

#include "BenchQuotation.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "LibraryFixture.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "windows/ToolButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 3;

// Process `numero` of company 1, opened today, with `participantes`
// suppliers (1001 on, quotes closed) quoting `materiais` generated
// materials, each cheapest at another participant.
void generate(LibraryFixture &lib, int numero, int participantes, int materiais) {
    const bench::GeneratedQuotation q{lib, numero, participantes, materiais};
    q.processWithRequisitions();
    q.run("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
          " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda, tipo_frete,"
          " valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega,"
          " data_validade, id_condicao_pagamento_compra, formato_envio, valor_total)"
          " SELECT $1 * 100 + j, $1, 1000 + j, j, 1, 1, 'C', 0, 0, 'P', 0, 'P', 5,"
          " current_date + 10, 3, 'E', 1000 FROM generate_series(1, $2) j");
    q.run("INSERT INTO dorva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
          " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario,"
          " tipo_imposto, valor_total)"
          " SELECT $1 * 100 + j, 100000 + m, 'UN', 10, 10, 1 + (j + m) % $2, 'P',"
          " 10 * (1 + (j + m) % $2)"
          " FROM generate_series(1, $2) j, generate_series(1, $3) m");
}

struct Measure {
    double ms = 0;
    int roundTrips = 0;
    int statements = 0;
};

// Clicks the button and measures it from the trace.
Measure measure(QAbstractButton *button) {
    plat::Trace::clear();
    plat::Trace::setEnabled(true);
    QElapsedTimer timer;
    timer.start();
    button->click();
    Measure m;
    m.ms = timer.nsecsElapsed() / 1e6;
    m.roundTrips = plat::Trace::roundTrips();
    m.statements = int(plat::Trace::entries().size());
    plat::Trace::setEnabled(false);
    return m;
}

// Obtaining and closing on the process's detail, opened from the list.
std::pair<Measure, Measure> obtainAndClose(TF_CotacaoCompra &list, int numero) {
    // Each closing ticks "Liberado Aprovação" and refreshes the list.
    list.ckbLiberadoAprovacao->setChecked(false);
    list.B_Localiza->click();
    if (!list.Q_Maintable->locate(QStringLiteral("NUMERO_PROCESSO"), numero))
        throw std::runtime_error("the process is not listed");
    TF_CotacaoCompraDetalhe &detail = *F_CotacaoCompraDetalhe;
    std::pair<Measure, Measure> result;
    std::function<void()> shown = [&] {
        if (!detail.isVisible() || detail.loading()) {
            QTimer::singleShot(0, &detail, shown);
            return;
        }
        result.first = measure(detail.b_vencedor);
        result.second = measure(detail.b_FecharCotacao);
        QTimer::singleShot(0, &detail, [&detail] { detail.close(); });
    };
    QTimer::singleShot(0, &detail, shown);
    list.B_Altera->click();
    return result;
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    const int participants = bench::size(argc, argv, 1, 12, 2, 99);
    const int materials = bench::size(argc, argv, 2, 500, 10);
    try {
        LibraryFixture lib;
        lib.sync();
        for (int run = 0; run < Runs; ++run)
            generate(lib, 911 + run, participants, materials);
        generate(lib, 919, 3, 50);
        testdb::exec(lib.admin(), QStringLiteral("ANALYZE"));
        std::printf("generated %d processes of %d participants and %d materials\n", Runs,
                    participants, materials);
        auto *list = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
        list->show();

        // Yes to every question the buttons ask; any other box is kept.
        const bench::AnsweringYes yes;
        std::vector<double> obtainMs, closeMs;
        Measure get, close;
        for (int run = 0; run < Runs; ++run) {
            std::tie(get, close) = obtainAndClose(*list, 911 + run);
            obtainMs.push_back(get.ms);
            closeMs.push_back(close.ms);
        }
        const auto [getSmall, closeSmall] = obtainAndClose(*list, 919);
        const QString ordens =
            testdb::scalar(lib.admin(), QStringLiteral("SELECT count(*) FROM dorva_mat.ordem_compra"
                                                       " WHERE numero_processo = 911"));
        std::printf("%d x %d: obtaining the winners, %d statements in %d round trips; closing "
                    "into %s orders, %d statements in %d round trips\n",
                    participants, materials, get.statements, get.roundTrips, qPrintable(ordens),
                    close.statements, close.roundTrips);
        bench::printRunsHeader(Runs);
        bench::printRuns("obtaining the winners:", obtainMs);
        bench::printRuns("closing into orders:", closeMs);
        std::printf("round trips 3 x 50: obtaining %d, closing %d\n", getSmall.roundTrips,
                    closeSmall.roundTrips);
        int result = 0;
        if (getSmall.roundTrips != get.roundTrips || closeSmall.roundTrips != close.roundTrips) {
            std::printf("TARGET MISSED: the round trips grow with the process\n");
            result = 1;
        } else {
            std::printf("target met: the round trips do not grow with the process\n");
        }
        if (yes.printUnanswered("the sheet")) {
            std::printf("TARGET MISSED: a box was left unanswered\n");
            result = 1;
        }
        list->free();
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 2;
    }
}
