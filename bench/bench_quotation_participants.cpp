// Adding a participant and searching for one: on processes of 3 open
// participants and M materials (500 unless given, and 50 beside it), the
// round trips and time of adding one supplier from the quotation detail
// (InsereFornecedor: its number, terms, quote rows and contract price);
// target: the round trips the same for 50 and for M materials. Then, among
// S generated suppliers (50 000 unless given), a search of the participant
// search's "Todos" list until its grid painted, beside bench_reference
// running the statements it sent in the same round trips; target: at most
// 1.3x. Run by hand against the test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_quotation_participants [materials] [suppliers]

#include "BenchQuotation.h"
#include "BenchReference.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "LibraryFixture.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheParticipante.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "grids/DBGrid.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 3;
constexpr double TimeTarget = 1.3;

// Process `numero` with 3 open participants (1001 on) quoting `materiais`
// generated materials, and a contract of supplier 1020 for the first.
void generate(LibraryFixture &lib, int numero, int materiais) {
    const bench::GeneratedQuotation q{lib, numero, 3, materiais};
    q.processWithRequisitions();
    q.run("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
          " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda, tipo_frete,"
          " valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega,"
          " data_validade, id_condicao_pagamento_compra, formato_envio, valor_total)"
          " SELECT $1 * 100 + j, $1, 1000 + j, j, 0, 1, 'C', 0, 0, 'P', 0, 'P', 5,"
          " current_date + 10, 3, 'E', 0 FROM generate_series(1, 3) j");
    q.run("SELECT pkg_cotacao_compra_material.gera_cotacao_material($1, 'F', $1 * 100 + j)"
          " FROM generate_series(1, 3) j");
}

void generateSuppliers(LibraryFixture &lib, int suppliers) {
    testdb::exec(
        lib.admin(),
        QStringLiteral("INSERT INTO dorva_mat.fornecedor (codigo_fornecedor, razao_social,"
                       " nome_fantasia, cgc, id_entidade)"
                       " SELECT 100000 + s, 'FORNECEDOR GERADO ' || s || ' LTDA', 'GERADO ' || s,"
                       " lpad(s::text, 14, '0'), 1 FROM generate_series(1, %1) s"
                       " ON CONFLICT DO NOTHING")
            .arg(suppliers));
    // One in ten registered for a generated material.
    testdb::exec(lib.admin(),
                 QStringLiteral("INSERT INTO dorva_mat.material_fornecedor (codigo_material,"
                                " codigo_fornecedor) SELECT 100001 + s % 50, 100000 + s"
                                " FROM generate_series(1, %1, 10) s ON CONFLICT DO NOTHING")
                     .arg(suppliers));
    testdb::exec(lib.admin(), QStringLiteral("INSERT INTO dorva_mat.fornecedor (codigo_fornecedor,"
                                             " razao_social, id_entidade) VALUES (1020,"
                                             " 'FORNECEDOR DE CONTRATO', 1)"));
    testdb::exec(lib.admin(),
                 QStringLiteral("INSERT INTO dorva_mat.contrato_fornecedor"
                                " (id_contrato_fornecedor, codigo_fornecedor, codigo_empresa,"
                                " data_validade, tipo_frete, prazo_entrega)"
                                " VALUES (900, 1020, 1, current_date + 30, 'F', 3)"));
    testdb::exec(lib.admin(),
                 QStringLiteral("INSERT INTO dorva_mat.contrato_fornecedor_item"
                                " (id_contrato_fornecedor_item, id_contrato_fornecedor,"
                                " codigo_material, valor_unitario, valor_imposto)"
                                " VALUES (900, 900, 100001, 12.5, 5)"));
}

// Runs body on the process's detail, opened from the list, and closes it.
// The body runs from the modal detail's event loop, which no exception may
// cross: what it throws is kept, the detail closed, and thrown again here,
// so that a failure ends the benchmark with its message.
void onDetail(TF_CotacaoCompra &list, int numero,
              const std::function<void(TF_CotacaoCompraDetalhe &)> &body) {
    list.B_Localiza->click();
    if (!list.Q_Maintable->locate(QStringLiteral("NUMERO_PROCESSO"), numero))
        throw std::runtime_error("the process is not listed");
    TF_CotacaoCompraDetalhe &detail = *F_CotacaoCompraDetalhe;
    std::exception_ptr failure;
    std::function<void()> shown = [&] {
        if (!detail.isVisible() || detail.loading()) {
            QTimer::singleShot(0, &detail, shown);
            return;
        }
        try {
            body(detail);
        } catch (...) {
            failure = std::current_exception();
        }
        QTimer::singleShot(0, &detail, [&detail] { detail.close(); });
    };
    QTimer::singleShot(0, &detail, shown);
    const bench::AnsweringYes yes;
    list.B_Altera->click();
    if (failure)
        std::rethrow_exception(failure);
    if (yes.printUnanswered("the sheet"))
        throw std::runtime_error("the sheet showed a box not answered Yes");
}

struct Added {
    double ms = 0;
    int roundTrips = 0;
    int statements = 0;
};

Added addOne(TF_CotacaoCompra &list, int numero, double supplier) {
    Added a;
    onDetail(list, numero, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Trace::clear();
        plat::Trace::setEnabled(true);
        QElapsedTimer timer;
        timer.start();
        d.InsereFornecedor(100001, supplier);
        a.ms = timer.nsecsElapsed() / 1e6;
        a.roundTrips = plat::Trace::roundTrips();
        a.statements = int(plat::Trace::entries().size());
        plat::Trace::setEnabled(false);
    });
    return a;
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    const int materials = bench::size(argc, argv, 1, 500, 10);
    const int suppliers = bench::size(argc, argv, 2, 50000, 100);
    try {
        LibraryFixture lib;
        lib.sync();
        for (int run = 0; run < Runs; ++run)
            generate(lib, 931 + run, materials);
        generate(lib, 939, 50);
        generateSuppliers(lib, suppliers);
        testdb::exec(lib.admin(), QStringLiteral("ANALYZE"));
        std::printf("generated %d processes of 3 participants and %d materials, %d suppliers\n",
                    Runs, materials, suppliers);
        auto *list = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
        list->show();

        // One participant added to each process; the contract supplier
        // prices the first material.
        std::vector<double> addMs;
        Added large;
        for (int run = 0; run < Runs; ++run) {
            large = addOne(*list, 931 + run, 1020);
            addMs.push_back(large.ms);
        }
        const Added small = addOne(*list, 939, 1020);
        std::printf("adding one participant to 3 x %d: %d statements in %d round trips\n",
                    materials, large.statements, large.roundTrips);
        bench::printRunsHeader(Runs);
        bench::printRuns("adding one participant:", addMs);
        std::printf("round trips 3 x 50: %d\n", small.roundTrips);
        int result = 0;
        if (small.roundTrips != large.roundTrips) {
            std::printf("TARGET MISSED: the round trips grow with the materials\n");
            result = 1;
        } else {
            std::printf("target met: the round trips do not grow with the materials\n");
        }

        // A search of "Todos" over the generated suppliers, to its painted
        // grid, beside the same statements through libpq.
        std::vector<double> searchMs, referenceMs;
        int rows = 0;
        onDetail(*list, 931, [&](TF_CotacaoCompraDetalhe &d) {
            auto *search = plat::createForm<TF_CotacaoCompraDetalheParticipante>(&d);
            search->show();
            QApplication::processEvents();
            search->ComboBox3->setCurrentIndex(1);
            search->ComboBox4->setCurrentIndex(0);
            search->Word_Search2->setText(QStringLiteral("GERADO 1"));
            QList<plat::TraceEntry> statements;
            auto once = [&] {
                bool loaded = false;
                bench::PaintClock clock(search, [&] { return loaded; });
                plat::Trace::clear();
                plat::Trace::setEnabled(true);
                clock.start();
                search->B_PesquisaTodos->click();
                loaded = true;
                const double ms = clock.waitForPaint();
                statements = plat::Trace::entries();
                plat::Trace::setEnabled(false);
                return ms;
            };
            once(); // warms the caches
            QTemporaryFile script;
            script.open();
            bench::writeRoundTrips(script.fileName(), statements);
            bench::Reference reference(lib.database(), QStringLiteral("COMPRADOR"),
                                       script.fileName());
            for (int i = 0; i < Runs; ++i) {
                searchMs.push_back(once());
                referenceMs.push_back(reference.run());
            }
            rows = search->Q_Todos->recordCount();
            search->free();
        });
        std::printf("participant search over %d suppliers: %d rows found\n", suppliers, rows);
        bench::printRunsHeader(Runs);
        bench::printRuns("libpq, same statements and trips:", referenceMs);
        bench::printRuns("search, to painted grid:", searchMs);
        result |= bench::verdict(searchMs, referenceMs, TimeTarget, "search against libpq");
        list->free();
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 2;
    }
}
