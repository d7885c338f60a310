// Sending approved purchase orders by e-mail (50 unless told), each with
// three items and a requisition attachment, through the sending dialog on
// a loaded library. The whole send, run several times, each run paired
// with its yardstick: the server's own time on the send's statements
// (its log) plus a bare QPainter pass drawing the same pages (target: at
// most 1.5x, by the median of the paired runs); its round trips (target:
// at most 4 per order) and one transaction per order. Besides, each
// order's PDF (report data, layout and writing) against the bare pass of
// its page (target: at most 2x). Run by hand against the test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_order_sending [orders=50] [runs=5]

#include "BenchPdf.h"
#include "BenchQuotation.h"
#include "BenchServerLog.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "LibraryFixture.h"
#include "PurchaseOrderReport.h"
#include "TestDb.h"
#include "U_CotacaoCompraEnviarOrdemCompra.h"
#include "U_DORVA.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "reports/PageLayout.h"
#include "reports/Report.h"
#include "reports/ReportPdfWriter.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

// Highest allowed ratio of an order's PDF time to the bare QPainter pass of the same page, handed
// to bench::verdict with the two series.
constexpr double PdfTarget = 2.0;
// Highest allowed ratio of the whole send to the server's logged time plus the bare pass of every
// order's pages.
constexpr double SendTarget = 1.5;
// Checked against the last run: with 50 orders, at most 200 round trips pass.
constexpr int TripsPerOrder = 4;

// The orders' process 2026/90: one order per supplier-like row, all of
// supplier 1001, approved, with items of three materials and their
// requisitions, one attachment marked for the supplier each.
void createOrders(PGconn *admin, int orders) {
    // Passed as $1 to every generate_series below, so each per-order insert makes exactly `orders`
    // rows.
    const QString n = QString::number(orders);
    testdb::exec(admin, "INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo,"
                        " data_abertura, descricao, situacao, codigo_usuario, codigo_empresa,"
                        " sequencial_local_entrega) VALUES (2026, 90, current_date, 'BENCH', 'E',"
                        " 'COMPRADOR', 1, 1)");
    // Quotation 90 of process 2026/90, which the participant row below refers to.
    testdb::exec(admin, "INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo,"
                        " numero_processo) VALUES (90, 2026, 90)");
    // The process's only participant row, supplier 1001, closed (encerrada 1); every order below
    // is of the same supplier.
    testdb::exec(admin, "INSERT INTO dorva_mat.cotacao_compra_fornecedor"
                        " (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor,"
                        " ordem, encerrada, id_condicao_pagamento_compra, formato_envio)"
                        " VALUES (9001, 90, 1001, 1, 1, 3, 'E')");
    // Orders are numbered 9000 + g: with 50 orders, 9001 to 9050, all approved ('S'). These
    // numbers are the ones main puts in clause list 2 and opens one by one.
    testdb::exec(admin,
                 "INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
                 " ano_processo, numero_processo, codigo_empresa, codigo_fornecedor, data_emissao,"
                 " previsao_entrega, aprovado, data_aprovado, frete, ipi, usuario_criacao)"
                 " SELECT 2026, 9000 + g, 2026, 90, 1, 1001, current_date, current_date + 10, 'S',"
                 " current_date, 12.5, 3.21, 'COMPRADOR' FROM generate_series(1, $1::integer) g",
                 {n});
    // Three requisitions per order, numbered 90000 + g * 10 + k. Order 3's second material gets
    // 90032, so each order owns its own block of ten numbers.
    testdb::exec(admin,
                 "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao,"
                 " numero_solicitacao, tipo, codigo_empresa, data, codigo_material,"
                 " quantidade, codigo_funcionario, codigo_objeto_custo, codigo_empenho,"
                 " autorizante, codigo_usuario, ano_processo, numero_processo)"
                 " SELECT 2026, 90000 + g * 10 + m.k, 1, 1, current_date, m.codigo_material,"
                 " 4, 1, 10, 3101, 'GERENTE', 'COMPRADOR', 2026, 90"
                 " FROM generate_series(1, $1::integer) g,"
                 " (VALUES (1, 101), (2, 102), (3, 108)) m (k, codigo_material)",
                 {n});
    // Each order's items buy its own requisitions (the new items took them
    // all for the first order).
    testdb::exec(admin,
                 "INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
                 " sequencial_item_compra, codigo_material, quantidade, valor_unitario,"
                 " percentual_icms, percentual_ipi, valor_icms_st, valor_total)"
                 " SELECT 2026, 9000 + g, m.k, m.codigo_material, 4, 12.345 + m.k, 18, 5,"
                 " 0.37, round(4 * (12.345 + m.k), 2)"
                 " FROM generate_series(1, $1::integer) g,"
                 " (VALUES (1, 101), (2, 102), (3, 108)) m (k, codigo_material)",
                 {n});
    // Inverts the numbering above: div(90032 - 90000, 10) = 3 gives order 9003. Matching on
    // material then picks that order's single item for the material.
    testdb::exec(admin,
                 "UPDATE dorva_mat.solicitacao_compra s SET id_item_compra = i.id_item_compra"
                 " FROM dorva_mat.item_compra i WHERE s.ano_processo = 2026"
                 " AND s.numero_processo = 90 AND i.numero_ordem_compra = 9000"
                 " + div(s.numero_solicitacao - 90000, 10) AND i.codigo_material ="
                 " s.codigo_material");
    // Two installments of 100 for supplier 1001 on the process, due in 30 and 60 days.
    testdb::exec(admin, "INSERT INTO dorva_mat.pagamento_compra (ano_processo, numero_processo,"
                        " codigo_fornecedor, codigo_forma_pagamento, data_vencimento,"
                        " valor_parcela) VALUES (2026, 90, 1001, 3, current_date + 30, 100),"
                        " (2026, 90, 1001, 5, current_date + 60, 100)");
    // One attachment per order, on its first requisition (k = 1, so 90000 + g * 10 + 1), marked
    // enviar_fornecedor. The text is 27 characters, 29 UTF-8 bytes, repeated 400 times, so 11 600
    // bytes each.
    testdb::exec(admin,
                 "INSERT INTO dorva_mat.solicitacao_compra_anexos"
                 " (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao,"
                 " nome_arquivo, anexo, enviar_fornecedor)"
                 " SELECT 90000 + g, 2026, 90000 + g * 10 + 1, 'especificacao.txt',"
                 " convert_to(repeat('Especificação do material. ', 400), 'UTF8'), 1"
                 " FROM generate_series(1, $1::integer) g",
                 {n});
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    // Orders from the first argument, 50 by default. Runs come from the second, 5 by default.
    const int orders = bench::size(argc, argv, 1, 50, 1, 900);
    const int runs = bench::size(argc, argv, 2, 5, 1, 100);
    try {
        QTemporaryDir tmp;
        // Qt's temporary path follows TMPDIR on Unix, so temporary files made that way during the
        // run land in tmp and go when it is deleted.
        qputenv("TMPDIR", tmp.path().toUtf8());
        LibraryFixture lib;
        // Connection settings for the code under test: the library's database on the cluster's
        // host and port, as user COMPRADOR, company 1.
        lib.writeHandover(
            {{"*BDE*SERVER NAME",
              QStringLiteral("host=%1 port=%2 dbname=%3")
                  .arg(testdb::setting("PGHOST"), testdb::setting("PGPORT"), lib.database())},
             {"*BDE*USER NAME", "COMPRADOR"},
             {"*BDE*PASSWORD", testdb::setting("DORVA_DEMO_PASSWORD")},
             {"*BDE*DEFAULT COMPANY", "1"}});
        lib.sync();
        createOrders(lib.admin(), orders);

        // The sending dialog, parented to the application instance and kept for the whole
        // benchmark.
        auto sending =
            plat::makeForm<TF_CotacaoCompraEnviarOrdemCompra>(&plat::Application::instance());
        // Restricts the supplier query to process 2026/90, the one createOrders made. It is opened
        // before the dialog is shown.
        sending->Q_Fornecedor->paramByName("ano_processo").setValue(2026);
        sending->Q_Fornecedor->paramByName("numero_processo").setValue(90);
        sending->Q_Fornecedor->open();
        sending->show();

        // Each order's PDF alone, as the send renders it, against the bare pass.
        std::vector<double> pdfMs, bareMs, dataMs, layoutMs, writeMs;
        // Each order's pages, as the send draws them.
        std::vector<plat::ReportDocument> docs;
        // Both files are overwritten on every pass, so only the timings are kept.
        const QString pdf = tmp.filePath("ORDEM_COMPRA.PDF");
        const QString bare = tmp.filePath("bare.pdf");
        // Clause list 2 is emptied, then filled with 9001 up to 9000 + orders. The same list
        // number 2 is then passed to openOrders.
        LimpaClausulaIn(2);
        for (int g = 1; g <= orders; ++g)
            InsereClausulaIn(2, 9000 + g);
        // One pass more than there are orders. Pass 0 opens order 9001 (max(0, 1) = 1) and is
        // dropped at the g > 0 test, so each series gets exactly `orders` entries.
        for (int g = 0; g <= orders; ++g) {
            const int number = 9000 + std::max(g, 1);
            QElapsedTimer timer;
            timer.start();
            sending->Relatorio->openOrders(2, number, 2026, 2026, 90);
            // The marks are cumulative nanoseconds. The stage times are the differences between
            // them, turned into milliseconds by dividing by 1e6.
            const qint64 read = timer.nsecsElapsed();
            const plat::ReportDocument doc = sending->Relatorio->ppReport1->layout();
            const qint64 laid = timer.nsecsElapsed();
            plat::ReportPdfWriter::write(doc, pdf);
            const qint64 written = timer.nsecsElapsed();
            // Taken after the timed steps, so the reference pass does not fall inside the order's
            // own PDF time.
            const double reference = bench::barePdfPass(doc, bare);
            if (g > 0) { // the first warms fonts and code paths
                pdfMs.push_back(written / 1e6);
                dataMs.push_back(read / 1e6);
                layoutMs.push_back((laid - read) / 1e6);
                writeMs.push_back((written - laid) / 1e6);
                bareMs.push_back(reference);
                // Kept so each send run can redraw every order's pages as its yardstick.
                docs.push_back(doc);
            }
        }

        // The whole send, every order by e-mail, runs times, each run
        // beside the server's time on its statements and the bare pass of
        // its pages, taken in turn.
        bench::ServerLog log(lib.admin(), lib.hostConnection());
        // Lives across all runs. Any box it was left unanswered is reported at the end.
        bench::AnsweringYes yes;
        std::vector<double> sendMs, serverMs, drawMs, referenceMs;
        // sendTrips, begins and commits are overwritten each run, so the transaction check sees
        // only the last run. wrong adds up over all runs.
        int sendTrips = 0, begins = 0, commits = 0, wrong = 0;
        for (int run = 0; run < runs; ++run) {
            // Puts every order back to unsent and empties the notifications, so the counts after
            // the click reflect this run alone.
            testdb::exec(lib.admin(), "UPDATE dorva_mat.ordem_compra SET enviada = 0,"
                                      " data_envio = NULL WHERE numero_processo = 90");
            testdb::exec(lib.admin(), "DELETE FROM dorva.notificacao_anexo");
            testdb::exec(lib.admin(), "DELETE FROM dorva.notificacao");
            // Reopened so the dialog reads the orders as just reset.
            sending->Q_Fornecedor->close();
            sending->Q_Fornecedor->open();
            plat::Trace::setEnabled(true);
            // Enabled and cleared right before the click, so the entries and round trips are the
            // send's alone.
            plat::Trace::clear();
            log.mark();
            QElapsedTimer timer;
            timer.start();
            sending->b_Enviar->click();
            // The click returns after the whole send, so this is the full send time.
            sendMs.push_back(timer.nsecsElapsed() / 1e6);
            const QList<plat::TraceEntry> entries = plat::Trace::entries();
            sendTrips = plat::Trace::roundTrips();
            plat::Trace::setEnabled(false);
            serverMs.push_back(log.spent(QString()).total());
            // The redraw happens after the timer and with tracing off, so it adds nothing to the
            // send's figures.
            double draw = 0;
            for (const plat::ReportDocument &doc : docs)
                draw += bench::barePdfPass(doc, bare);
            drawMs.push_back(draw);
            // The paired yardstick for this run: server time plus drawing.
            referenceMs.push_back(serverMs.back() + draw);
            begins = commits = 0;
            for (const plat::TraceEntry &e : entries) {
                // startsWith gives a bool, which adds 0 or 1.
                begins += e.statement.startsWith(QLatin1String("BEGIN"));
                commits += e.statement.startsWith(QLatin1String("COMMIT"));
            }
            const QString queued =
                testdb::scalar(lib.admin(), "SELECT count(*) FROM dorva.notificacao");
            const QString marked =
                testdb::scalar(lib.admin(), "SELECT count(*) FROM dorva_mat.ordem_compra"
                                            " WHERE numero_processo = 90 AND enviada = 1");
            // A run counts as wrong when the notifications or the orders marked as sent differ
            // from `orders`. For example, 49 of 50 marked adds 1.
            wrong += queued.toInt() != orders || marked.toInt() != orders;
        }

        std::printf("%d orders of 3 items, each with an attachment, sent by e-mail %d times\n",
                    orders, runs);
        // The PDF series hold one entry per order, the warm-up dropped.
        bench::printRunsHeader(int(pdfMs.size()));
        bench::printRuns("bare QPainter pass:", bareMs);
        bench::printRuns("  its report data (Abre):", dataMs);
        bench::printRuns("  its layout:", layoutMs);
        bench::printRuns("  its PDF writing:", writeMs);
        bench::printRuns("order PDF:", pdfMs);
        int result = bench::verdict(pdfMs, bareMs, PdfTarget, "order PDF against bare pass");

        bench::printRunsHeader(runs);
        bench::printRuns("server's time (its log):", serverMs);
        bench::printRuns("bare pass of the send's pages:", drawMs);
        bench::printRuns("both:", referenceMs);
        bench::printRuns("whole send:", sendMs);
        result |= bench::verdict(sendMs, referenceMs, SendTarget,
                                 "whole send against server and bare pass");

        std::printf("round trips: %d (%.2f per order; target at most %d), %d transactions "
                    "begun, %d committed\n",
                    sendTrips, double(sendTrips) / orders, TripsPerOrder, begins, commits);
        // With 50 orders this needs at most 200 round trips and exactly 50 BEGINs and 50 COMMITs.
        if (sendTrips > TripsPerOrder * orders || begins != orders || commits != orders) {
            std::printf("TARGET MISSED: round trips, or one transaction per order\n");
            result = 1;
        }
        if (wrong > 0) {
            std::printf("TARGET MISSED: %d run(s) did not queue and mark every order\n", wrong);
            result = 1;
        }
        // The send may raise boxes. Any that were not answered Yes fail the benchmark.
        if (yes.printUnanswered("the send")) {
            std::printf("TARGET MISSED: a box was left unanswered\n");
            result = 1;
        }
        // A missed target gives 1.
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_order_sending: %s\n", e.what());
        // Exit code 2 keeps a thrown failure apart from a missed target.
        return 2;
    }
}
