// The quotation spreadsheet opened over a process with 12 participants and
// 500 materials: from the list's "Altera" until the sheet shows, the first
// time (the columns built) and again (the columns reused), against psql
// running and fetching the statements of a re-opening (taken from the
// statement trace). Targets: a re-opening at most 1.5x psql's time; its
// round trips the same for 3 participants and 50 materials as for 12 and
// 500; a typed price and the row left, one transaction with a statement
// per participant whose values changed. Run by hand against the test
// cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_cotacao_detalhe [materials]

#include "BenchPsql.h"
#include "BenchQuotation.h"
#include "BenchStats.h"
#include "LibraryFixture.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

namespace {

using bench::fastest;

constexpr double TimeTarget = 1.5;
constexpr int Runs = 5;

// Process `numero` of company 1, opened today, with `participantes`
// suppliers (1001 on) quoting `materiais` generated materials, each
// requested once, in the quotation's currency.
void generate(LibraryFixture &lib, int numero, int participantes, int materiais) {
    const bench::GeneratedQuotation q{lib, numero, participantes, materiais};
    q.processWithRequisitions();
    q.run("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
          " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda, tipo_frete,"
          " valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega,"
          " data_validade, id_condicao_pagamento_compra, formato_envio, valor_total)"
          " SELECT $1 * 100 + j, $1, 1000 + j, j, 0, 1, 'C', 0, 0, 'P', 0, 'P', 5,"
          " current_date + 10, 2, 'E', 0 FROM generate_series(1, $2) j");
    q.run("INSERT INTO dorva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
          " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario,"
          " tipo_imposto, percentual_icms, valor_total)"
          " SELECT $1 * 100 + j, 100000 + m, 'UN', 10, 10, j + m / 100.0, 'P', 18,"
          " 10 * (j + m / 100.0) * 1.18"
          " FROM generate_series(1, $2) j, generate_series(1, $3) m");
    q.run("ANALYZE");
}

// From "Altera" on the list's row of the process until the sheet shows;
// inside runs in the shown sheet before it closes.
struct Opening {
    double ms = 0;
    QList<plat::TraceEntry> statements;
    int roundTrips = 0;
};

Opening open(TF_CotacaoCompra &list, int numero,
             const std::function<void(TF_CotacaoCompraDetalhe &)> &inside = {}) {
    if (!list.Q_Maintable->locate(QStringLiteral("NUMERO_PROCESSO"), numero))
        throw std::runtime_error("the process is not listed");
    TF_CotacaoCompraDetalhe &detail = *F_CotacaoCompraDetalhe;
    Opening opening;
    plat::Trace::clear();
    plat::Trace::setEnabled(true);
    QElapsedTimer timer;
    // Once the opening is over (the columns' building lets events through
    // while it runs, the loading overlay is up until the end).
    std::function<void()> shown = [&] {
        if (!detail.isVisible() || detail.FLoading) {
            QTimer::singleShot(0, &detail, shown);
            return;
        }
        opening.ms = timer.nsecsElapsed() / 1e6;
        opening.statements = plat::Trace::entries();
        opening.roundTrips = plat::Trace::roundTrips();
        if (inside)
            inside(detail);
        plat::Trace::setEnabled(false);
        detail.close();
    };
    QTimer::singleShot(0, &detail, shown);
    timer.start();
    list.B_Altera->click();
    return opening;
}

double psqlRun(const QString &db, const QString &scriptPath) {
    const QList<double> times = bench::psqlTimes(
        db,
        bench::psqlEnvironment(QStringLiteral("COMPRADOR"),
                               testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD"))),
        scriptPath);
    return std::accumulate(times.cbegin(), times.cend(), 0.0);
}

int count(const QList<plat::TraceEntry> &entries, const QString &start) {
    int n = 0;
    for (const plat::TraceEntry &e : entries)
        n += e.statement.startsWith(start);
    return n;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int materials = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    try {
        LibraryFixture lib;
        lib.sync();
        generate(lib, 901, 12, materials);
        generate(lib, 902, 3, 50);
        std::printf("generated a process of 12 participants and %d materials\n", materials);

        auto *list = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
        list->show();
        list->B_Localiza->click();

        const Opening first = open(*list, 901);
        std::printf("first opening (12 columns built): %8.1f ms, %d round trips\n", first.ms,
                    first.roundTrips);
        Opening again;
        std::vector<double> detailMs;
        for (int i = 0; i < Runs; ++i) {
            again = open(*list, 901);
            detailMs.push_back(again.ms);
        }

        QTemporaryFile script;
        script.open();
        script.write("\\getenv senha DORVA_ROLE_PASSWORD\n"
                     "SELECT dorva.habilita_role(:'senha');\n"
                     "SET ROLE dorva_user;\n"
                     "SELECT dorva.set_nls_parameters();\n"
                     "\\timing on\n");
        for (const plat::TraceEntry &entry : std::as_const(again.statements))
            script.write(bench::literal(entry).toUtf8() + ";\n");
        script.flush();
        psqlRun(lib.database(), script.fileName()); // warm the server's cache
        std::vector<double> psqlMs;
        for (int i = 0; i < Runs; ++i)
            psqlMs.push_back(psqlRun(lib.database(), script.fileName()));

        std::printf("re-opening: %lld statements in %d round trips\n",
                    static_cast<long long>(again.statements.size()), again.roundTrips);
        std::printf("%d runs each (fastest)\n", Runs);
        std::printf("psql, same statements: %8.1f ms\n", fastest(psqlMs));
        std::printf("sheet re-opened:       %8.1f ms\n", fastest(detailMs));
        int result = bench::verdict(fastest(detailMs) / fastest(psqlMs), TimeTarget);

        // The round trips of an opening grow neither with the materials nor
        // with the participants.
        open(*list, 902);
        const Opening small = open(*list, 902);
        std::printf("round trips re-opening 3 participants x 50 materials: %d; 12 x %d: %d\n",
                    small.roundTrips, materials, again.roundTrips);
        if (small.roundTrips != again.roundTrips) {
            std::printf("TARGET MISSED: the round trips grow with the process\n");
            result = 1;
        }

        // Two prices typed into one row, and the row left.
        QList<plat::TraceEntry> post;
        int postTrips = 0;
        double postMs = 0;
        open(*list, 901, [&](TF_CotacaoCompraDetalhe &d) {
            plat::Query &q = *d.Q_Material;
            q.first();
            q.edit();
            q.fieldByName(QStringLiteral("VALOR_UNITARIO_3")).setValue(1.5);
            q.fieldByName(QStringLiteral("VALOR_UNITARIO_9")).setValue(2.5);
            plat::Trace::clear();
            QElapsedTimer timer;
            timer.start();
            q.next();
            postMs = timer.nsecsElapsed() / 1e6;
            post = plat::Trace::entries();
            postTrips = plat::Trace::roundTrips();
        });
        const int begins = count(post, QStringLiteral("BEGIN"));
        const int updates = count(post, QStringLiteral("UPDATE DORVA_MAT.COTACAO_COMPRA_MATERIAL"));
        std::printf("typed price, row left: %lld statements, %d round trips, %d transaction(s),"
                    " %d item writes, %.1f ms\n",
                    static_cast<long long>(post.size()), postTrips, begins, updates, postMs);
        for (const plat::TraceEntry &entry : std::as_const(post))
            std::printf("  %s\n", qPrintable(entry.statement.simplified().left(110)));
        if (begins != 1 || updates != 2) {
            std::printf("TARGET MISSED: one transaction with a write per changed participant\n");
            result = 1;
        }
        list->free();
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_cotacao_detalhe: %s\n", e.what());
        return 2;
    }
}
