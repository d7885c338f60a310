// The quotation spreadsheet of a process with P participants and M
// materials (24 and 1 000 unless given): from the list's "Altera" until the
// sheet has painted its data, beside bench_reference running the same
// statements (from the statement trace) in the same round trips. Every
// measure is taken RUNS times in turns with its yardstick, and each verdict
// is the median of the paired runs' ratios. Targets:
// - the first opening (every column built, in a list of its own each run)
//   at most 1.5x the reference, and with 2P participants at most 2.2x the
//   time with P (the same materials): it grows with the participants, not
//   with their square;
// - a re-opening (the columns reused) at most 1.5x the reference;
// - a participant added, from the participant search's OK until the sheet
//   painted its new column, at most 1.3x a re-opening of the same sheet;
// - the comparison statement's planning (parse and bind in the server's
//   log, against execute) at most a quarter of its server time on the
//   sheet's re-openings at P x M and at 2P x M;
// - the comparison statement's server time per cell at P x M at most 2x
//   that at P/2 x M/2, and no temporary file written at P x M;
// - the round trips of a re-opening the same for 3 x 50 as for P x M;
// - a typed price and the row left: one transaction with a write per
//   participant whose values changed.
// Run by hand against the test cluster (its log is read, so the cluster
// must be the one of DORVA_TEST_DB_DIR, on this machine):
//   DORVA_TEST_DB_DIR=<cluster folder> bench_cotacao_detalhe [participants] [materials] [add]
// ("add": the participant added alone; BENCH_TRIPS set: its round trips
// listed.)

#include "BenchQuotation.h"
#include "BenchReference.h"
#include "BenchServerLog.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "ComparisonStatement.h"
#include "LibraryFixture.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheParticipante.h"
#include "app/Application.h"
#include "data/ParsedSql.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "grids/DBGrid.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace {

constexpr double TimeTarget = 1.5;
constexpr double AddTarget = 1.3;
constexpr double GrowthTarget = 2.2;
constexpr double PlanningTarget = 0.25;
constexpr double PerCellTarget = 2.0;
constexpr int Runs = 5;
// The comparison statement's text begins so.
const QString ComparisonStart = QStringLiteral("SELECT Z.CODIGO_MATERIAL");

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
}

// From "Altera" on the list's row of the process until the sheet painted
// its data; inside runs in the shown sheet before it closes.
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
    // The columns' building lets events through while it runs; the loading
    // overlay is up until the end.
    bench::PaintClock clock(&detail, [&] { return detail.isVisible() && !detail.loading(); });
    clock.onPainted = [&](double ms) {
        opening.ms = ms;
        opening.statements = plat::Trace::entries();
        opening.roundTrips = plat::Trace::roundTrips();
        QTimer::singleShot(0, &detail, [&] {
            if (inside)
                inside(detail);
            plat::Trace::setEnabled(false);
            detail.close();
        });
    };
    plat::Trace::clear();
    plat::Trace::setEnabled(true);
    clock.start();
    list.B_Altera->click();
    if (!clock.done())
        throw std::runtime_error("the sheet closed before it painted");
    return opening;
}

// The list of company 1 shown and refreshed, as the buyer finds it.
TF_CotacaoCompra *newList() {
    auto *list = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
    list->show();
    list->B_Localiza->click();
    return list;
}

// The first opening of a process: in a list of its own, whose sheet builds
// every column.
Opening firstOpening(int numero) {
    TF_CotacaoCompra *list = newList();
    const Opening opening = open(*list, numero);
    list->free();
    return opening;
}

// On the shown sheet: "Incluir Participante", the first supplier of the
// search's "Todos" chosen, and from its OK until the sheet painted again
// with the new column (ms -1 when the search offered none), with the
// statements sent meanwhile.
struct Added {
    double ms = -1;
    QList<plat::TraceEntry> statements;
    int roundTrips = 0;
};

Added addParticipant(TF_CotacaoCompraDetalhe &sheet) {
    bool offered = false;
    Added added;
    bench::PaintClock clock(&sheet, [&] {
        return sheet.isVisible() && !sheet.loading() && !F_CotacaoCompraDetalheParticipante;
    });
    clock.onPainted = [&](double) {
        added.statements = plat::Trace::entries();
        added.roundTrips = plat::Trace::roundTrips();
    };
    std::function<void()> choose = [&] {
        TF_CotacaoCompraDetalheParticipante *search = F_CotacaoCompraDetalheParticipante;
        if (!search || !search->isVisible()) {
            QTimer::singleShot(0, &sheet, choose);
            return;
        }
        // (No exception may cross the modal search's event loop.)
        plat::DBGrid *all = search->DBGrid2;
        offered = all->model()->rowCount() > 0;
        plat::Trace::clear();
        clock.start();
        if (!offered) {
            search->close();
            return;
        }
        all->selectionModel()->select(all->model()->index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        search->B_OK->click();
    };
    QTimer::singleShot(0, &sheet, choose);
    sheet.btnAdicionaFornecedor->click();
    const double ms = clock.waitForPaint();
    if (offered)
        added.ms = ms;
    return added;
}

// The statements of each round trip, their text shortened.
void printTrips(const QList<plat::TraceEntry> &entries) {
    quint64 trip = 0;
    int n = 0;
    for (const plat::TraceEntry &e : entries) {
        if (e.roundTrip != trip || n == 0)
            std::printf("  trip %d:\n", ++n);
        trip = e.roundTrip;
        std::printf("    %s\n", qPrintable(e.statement.simplified().left(100)));
    }
}

// A participant added RUNS times to process 905, each against the same
// sheet re-opened; the verdict's result.
int addVerdict(TF_CotacaoCompra &list, int participants, int materials,
               bench::ServerLog *log = nullptr) {
    const bench::AnsweringYes yes;
    std::vector<double> addMs, sameMs;
    Added last;
    open(list, 905);
    for (int i = 0; i < Runs; ++i) {
        open(list, 905, [&](TF_CotacaoCompraDetalhe &d) { last = addParticipant(d); });
        if (last.ms < 0)
            throw std::runtime_error("the participant search offered no supplier");
        addMs.push_back(last.ms);
        sameMs.push_back(open(list, 905).ms);
    }
    if (log) {
        log->mark();
        open(list, 905, [&](TF_CotacaoCompraDetalhe &d) { addParticipant(d); });
        for (const QString &line : log->each())
            std::printf("  %s\n", qPrintable(line));
    }
    std::printf("\nparticipant added to %d x %d (from the search's OK), %d to %d "
                "participants: %lld statements in %d round trips\n",
                participants, materials, participants + 1, participants + Runs,
                static_cast<long long>(last.statements.size()), last.roundTrips);
    if (qEnvironmentVariableIsSet("BENCH_TRIPS"))
        printTrips(last.statements);
    bench::printRunsHeader(Runs);
    bench::printRuns("sheet re-opened, to painted:", sameMs);
    bench::printRuns("participant added, to painted:", addMs);
    int result = bench::verdict(addMs, sameMs, AddTarget, "participant added / re-opening");
    if (yes.printUnanswered("the sheet"))
        result = 1;
    return result;
}

int count(const QList<plat::TraceEntry> &entries, const QString &start) {
    int n = 0;
    for (const plat::TraceEntry &e : entries)
        n += e.statement.startsWith(start);
    return n;
}

// The comparison statement of a process on the server, run once: its
// planning and execution time and the temporary blocks it wrote.
struct ServerTime {
    double ms = 0;
    long long tempBlocks = 0;
};

ServerTime serverTime(PGconn *conn, int numero, int participantes) {
    const plat::ParsedSql sql =
        plat::ParsedSql::parse(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS, FORMAT JSON) ") +
                               comparison::statement(participantes).join(u'\n'));
    const QByteArray text =
        sql.render([](int i) { return QStringLiteral("$%1").arg(i + 1); }).toUtf8();
    std::vector<QByteArray> values;
    for (const QString &name : sql.names()) {
        if (name == QLatin1String("ano_processo"))
            values.push_back("2026");
        else if (name == QLatin1String("numero_processo"))
            values.push_back(QByteArray::number(numero));
        else if (name == QLatin1String("converter"))
            values.push_back("N");
        else
            values.push_back(QDate::currentDate().toString(Qt::ISODate).toUtf8());
    }
    std::vector<const char *> pointers;
    for (const QByteArray &v : values)
        pointers.push_back(v.constData());
    PGresult *result = PQexecParams(conn, text.constData(), int(pointers.size()), nullptr,
                                    pointers.data(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        throw std::runtime_error(message);
    }
    const QJsonObject plan =
        QJsonDocument::fromJson(QByteArray(PQgetvalue(result, 0, 0))).array()[0].toObject();
    PQclear(result);
    const QJsonObject top = plan[QStringLiteral("Plan")].toObject();
    return {plan[QStringLiteral("Planning Time")].toDouble() +
                plan[QStringLiteral("Execution Time")].toDouble(),
            top[QStringLiteral("Temp Written Blocks")].toInteger() +
                top[QStringLiteral("Local Written Blocks")].toInteger()};
}

// The re-openings of a process in a shown list, RUNS times in turns with
// the reference running their statements, and what the server spent on
// the comparison statement in each, from its log.
struct Reopenings {
    Opening last;
    std::vector<double> sheetMs, referenceMs, planningMs, serverMs;
};

Reopenings reopenings(LibraryFixture &lib, TF_CotacaoCompra &list, int numero,
                      bench::ServerLog &log) {
    Reopenings r;
    r.last = open(list, numero);
    QTemporaryFile script;
    script.open();
    bench::writeRoundTrips(script.fileName(), r.last.statements);
    bench::Reference reference(lib.database(), QStringLiteral("COMPRADOR"), script.fileName());
    for (int i = 0; i < Runs; ++i) {
        log.mark();
        r.last = open(list, numero);
        const bench::ServerLog::Spent spent = log.spent(ComparisonStart);
        r.sheetMs.push_back(r.last.ms);
        r.planningMs.push_back(spent.beforeRunning());
        r.serverMs.push_back(spent.total());
        r.referenceMs.push_back(reference.run());
    }
    return r;
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    const int participants = bench::size(argc, argv, 1, 24, 2, 49);
    const int materials = bench::size(argc, argv, 2, 1000, 10);
    const int halfParticipants = participants / 2;
    const int halfMaterials = materials / 2;
    // "add" as third argument: the participant added alone.
    const bool addOnly = argc > 3 && qstrcmp(argv[3], "add") == 0;
    try {
        LibraryFixture lib;
        lib.sync();
        if (!addOnly) {
            generate(lib, 901, participants, materials);
            generate(lib, 902, 3, 50);
            generate(lib, 903, halfParticipants, halfMaterials);
            generate(lib, 904, 2 * participants, materials);
        }
        generate(lib, 905, participants, materials);
        // The suppliers the participant search offers to be added (one
        // more for the listed add).
        testdb::exec(lib.admin(),
                     QStringLiteral("INSERT INTO dorva_mat.fornecedor (codigo_fornecedor,"
                                    " razao_social, nome_fantasia, cgc, id_entidade)"
                                    " SELECT 5000 + s, 'FORNECEDOR A INCLUIR ' || s,"
                                    " 'A INCLUIR ' || s, lpad(s::text, 14, '0'), 1"
                                    " FROM generate_series(1, %1) s")
                         .arg(Runs + 1));
        testdb::exec(lib.admin(), QStringLiteral("ANALYZE"));
        std::printf("generated processes of %d x %d, %d x %d, %d x %d and 3 x 50 (participants x "
                    "materials)\n",
                    participants, materials, 2 * participants, materials, halfParticipants,
                    halfMaterials);
        if (addOnly) {
            TF_CotacaoCompra *list = newList();
            std::unique_ptr<bench::ServerLog> log;
            if (qEnvironmentVariableIsSet("BENCH_TRIPS"))
                log = std::make_unique<bench::ServerLog>(lib.admin(), lib.hostConnection());
            const int result = addVerdict(*list, participants, materials, log.get());
            list->free();
            return result;
        }
        bench::ServerLog log(lib.admin(), lib.hostConnection());
        int result = 0;

        // The first opening, every column built, at P and at 2P.
        {
            Opening first = firstOpening(901);
            QTemporaryFile script;
            script.open();
            bench::writeRoundTrips(script.fileName(), first.statements);
            bench::Reference reference(lib.database(), QStringLiteral("COMPRADOR"),
                                       script.fileName());
            firstOpening(904);
            std::vector<double> firstMs, doubleMs, referenceMs;
            for (int i = 0; i < Runs; ++i) {
                first = firstOpening(901);
                firstMs.push_back(first.ms);
                doubleMs.push_back(firstOpening(904).ms);
                referenceMs.push_back(reference.run());
            }
            std::printf("\nfirst opening %d x %d (its columns built): %lld statements in %d round "
                        "trips\n",
                        participants, materials, static_cast<long long>(first.statements.size()),
                        first.roundTrips);
            bench::printRunsHeader(Runs);
            bench::printRuns("libpq, same statements and trips:", referenceMs);
            bench::printRuns("first opening, to painted:", firstMs);
            bench::printRuns(
                qPrintable(QStringLiteral("first opening, %1 participants:").arg(2 * participants)),
                doubleMs);
            result = std::max(result, bench::verdict(firstMs, referenceMs, TimeTarget,
                                                     "first opening / reference"));
            result =
                std::max(result, bench::verdict(doubleMs, firstMs, GrowthTarget,
                                                qPrintable(QStringLiteral("first opening %1 / %2")
                                                               .arg(2 * participants)
                                                               .arg(participants))));
        }

        TF_CotacaoCompra *list = newList();
        open(*list, 901);
        const Reopenings again = reopenings(lib, *list, 901, log);
        std::printf("\nre-opening %d x %d: %lld statements in %d round trips\n", participants,
                    materials, static_cast<long long>(again.last.statements.size()),
                    again.last.roundTrips);
        bench::printRunsHeader(Runs);
        bench::printRuns("libpq, same statements and trips:", again.referenceMs);
        bench::printRuns("sheet re-opened, to painted:", again.sheetMs);
        result = std::max(result, bench::verdict(again.sheetMs, again.referenceMs, TimeTarget,
                                                 "re-opening / reference"));

        // A participant added, against the same sheet re-opened.
        result = std::max(result, addVerdict(*list, participants, materials));

        // What the server spends planning the comparison on each
        // re-opening, from its own log.
        open(*list, 904);
        const Reopenings doubled = reopenings(lib, *list, 904, log);
        for (const auto &[label, r] :
             {std::pair{QStringLiteral("%1 x %2").arg(participants).arg(materials), &again},
              std::pair{QStringLiteral("%1 x %2").arg(2 * participants).arg(materials),
                        &doubled}}) {
            std::printf("\ncomparison statement in the server's log, re-opening %s:\n",
                        qPrintable(label));
            bench::printRunsHeader(Runs);
            bench::printRuns("parse and bind:", r->planningMs);
            bench::printRuns("parse, bind and execute:", r->serverMs);
            result = std::max(result, bench::verdict(r->planningMs, r->serverMs, PlanningTarget,
                                                     "planning share"));
        }

        // The comparison statement's server time grows with its cells.
        PGconn *session = testdb::connect(lib.database());
        std::vector<double> fullMs, halfMs, perCell;
        long long tempBlocks = 0;
        serverTime(session, 901, participants);
        serverTime(session, 903, halfParticipants);
        for (int i = 0; i < Runs; ++i) {
            const ServerTime full = serverTime(session, 901, participants);
            const ServerTime half = serverTime(session, 903, halfParticipants);
            fullMs.push_back(full.ms);
            halfMs.push_back(half.ms);
            perCell.push_back((full.ms / (participants * materials)) /
                              (half.ms / (halfParticipants * halfMaterials)));
            tempBlocks = std::max(tempBlocks, full.tempBlocks);
        }
        PQfinish(session);
        std::printf("\ncomparison statement on the server (EXPLAIN ANALYZE, unprepared):\n");
        bench::printRunsHeader(Runs);
        bench::printRuns(qPrintable(QStringLiteral("%1 x %2:").arg(participants).arg(materials)),
                         fullMs);
        bench::printRuns(
            qPrintable(QStringLiteral("%1 x %2:").arg(halfParticipants).arg(halfMaterials)),
            halfMs);
        result =
            std::max(result, bench::verdict(perCell, PerCellTarget, "time per cell, full / half"));
        std::printf("temporary blocks written at %d x %d: %lld\n", participants, materials,
                    tempBlocks);
        if (tempBlocks != 0) {
            std::printf("TARGET MISSED: the statement spilled to disk\n");
            result = 1;
        }

        // The round trips of an opening grow neither with the materials nor
        // with the participants.
        open(*list, 902);
        const Opening small = open(*list, 902);
        std::printf("\nround trips re-opening 3 x 50: %d; %d x %d: %d\n", small.roundTrips,
                    participants, materials, again.last.roundTrips);
        if (small.roundTrips != again.last.roundTrips) {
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
            q.fieldByName(QStringLiteral("VALOR_UNITARIO_1")).setValue(1.5);
            q.fieldByName(comparison::field(QStringLiteral("VALOR_UNITARIO"), participants))
                .setValue(2.5);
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
