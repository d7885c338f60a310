// The request for quotation of a participant of a 500-material quotation
// (unless given) rendered to PDF (layout and writing, the request's data
// read beforehand) against a bare QPainter pass that draws the same items
// at the same places on the same PDF writer. Target: at most 2x. Prints
// the data's read time beside. Run by hand against the test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_quote_request [materials]

#include "BenchPdf.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "QuoteRequestReport.h"
#include "TestDb.h"
#include "data/Database.h"
#include "data/PgConnection.h"
#include "data/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

// Passed to bench::verdict as the greatest allowed ratio of the request's time to the bare pass's
// time.
constexpr double TimeTarget = 2.0;
constexpr int Runs = 9;
constexpr int Participant = 900101;

// Process 2026/9001 of company 1 with one requisition of each of its
// materials (every tenth with a remark) and one participant.
void createQuotation(PGconn *admin, int materials) {
    // Each generated material copies its family, group and unit from material 101, so that row
    // must exist in the test database; codes run from 900001 to 900000 + n.
    const QString n = QString::number(materials);
    testdb::exec(
        admin,
        QStringLiteral("INSERT INTO dorva_mat.material (codigo_material, nome, codigo_familia,"
                       " codigo_grupo, codigo_unidade_medida)"
                       " SELECT 900000 + g, 'MATERIAL DE CONSUMO ' || g || ' PARA A MANUTENÇÃO"
                       " INDUSTRIAL', m.codigo_familia, m.codigo_grupo, m.codigo_unidade_medida"
                       " FROM generate_series(1, %1) g, dorva_mat.material m"
                       " WHERE m.codigo_material = 101")
            .arg(n));
    testdb::exec(admin, "INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo,"
                        " data_abertura, descricao, situacao, codigo_usuario, codigo_empresa,"
                        " sequencial_local_entrega, redespacho) VALUES (2026, 9001, current_date,"
                        " 'REPOSIÇÃO GERAL', 'D', 'COMPRADOR', 1, 1, 0)");
    testdb::exec(admin, "INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo,"
                        " numero_processo) VALUES (9001, 2026, 9001)");
    // Each requisition takes its unit from its generated material through the join. Its quantity g
    // % 40 + 1 runs from 1 to 40 (g = 39 gives 40, g = 40 gives 1). The CASE has no ELSE, so only
    // every tenth requisition gets a remark and the rest get NULL.
    testdb::exec(
        admin,
        QStringLiteral("INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao,"
                       " numero_solicitacao, tipo, forma, codigo_empresa, data, codigo_material,"
                       " quantidade, codigo_unidade_medida, aprovado, codigo_funcionario,"
                       " ano_processo, numero_processo, observacao)"
                       " SELECT 2026, 900000 + g, 1, 1, 1, current_date, 900000 + g, g % 40 + 1,"
                       " m.codigo_unidade_medida, 'S', 1, 2026, 9001,"
                       " CASE WHEN g % 10 = 0 THEN 'Entregar com nota fiscal separada e laudo"
                       " do fabricante.' END"
                       " FROM generate_series(1, %1) g JOIN dorva_mat.material m"
                       " ON m.codigo_material = 900000 + g")
            .arg(n));
    // The single participant ties supplier 1005 to quotation 9001 under the id Participant.
    testdb::exec(admin, QStringLiteral(
                            "INSERT INTO dorva_mat.cotacao_compra_fornecedor"
                            " (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor,"
                            " ordem, encerrada, codigo_moeda, tipo_frete, prazo_entrega,"
                            " data_validade, id_condicao_pagamento_compra, formato_envio)"
                            " VALUES (%1, 9001, 1005, 1, 0, 1, 'C', 10, current_date + 10, 2, 'E')")
                            .arg(Participant));
}

// Times one writeFile of the report, which was opened beforehand, and turns nanoseconds into
// milliseconds (12 500 000 ns gives 12.5 ms).
double request(QuoteRequestReport &report, const QString &file) {
    QElapsedTimer timer;
    timer.start();
    report.writeFile(file, QuoteRequestReport::FileFormat::Pdf);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    const int materials = bench::size(argc, argv, 1, 500, 1, 99999);
    try {
        const QString db = testdb::createDatabase(QStringLiteral("bench_quote_request"));
        {
            // The block closes the admin connection once the data is inserted, before the session
            // that the report reads through is opened.
            testdb::Connection admin(testdb::connectAdmin(db));
            createQuotation(admin.get(), materials);
        }
        testdb::Connection session(testdb::connect(db));
        plat::Database database(QStringLiteral("Data_Base"));
        // The database works on the session's connection, so the session must outlive it; the
        // teardown at the end closes them in that order.
        database.attach(plat::PgConnection::adopt(session.get()));

        QObject sheet;
        QuoteRequestReport report(&sheet);
        std::vector<double> readMs;
        // Three reads of the same participant; their times are only printed and take no part in
        // the verdict.
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            report.open(Participant);
            readMs.push_back(timer.nsecsElapsed() / 1e6);
        }

        QTemporaryDir dir;
        const QString requestFile = dir.filePath(QStringLiteral("COTACAO.PDF"));
        const QString bareFile = dir.filePath(QStringLiteral("bare.pdf"));
        // The layout is taken once, so every bare pass draws exactly the items and pages that the
        // report writes.
        const plat::ReportDocument doc = report.ppReportMail.layout();
        // Both writers run once untimed before the measured runs.
        request(report, requestFile); // warm fonts and code paths
        bench::barePdfPass(doc, bareFile);
        std::vector<double> requestMs, bareMs;
        // The two passes alternate so that any drift of the machine falls on both series alike.
        for (int i = 0; i < Runs; ++i) {
            requestMs.push_back(request(report, requestFile));
            bareMs.push_back(bench::barePdfPass(doc, bareFile));
        }
        std::printf("%d materials, %d pages\n", materials, doc.pageCount());
        bench::printRunsHeader(Runs);
        bench::printRuns("the request's data (Q_Proposta):", readMs);
        bench::printRuns("bare QPainter pass:", bareMs);
        bench::printRuns("request to PDF:", requestMs);
        // main returns this result; any exception instead gives 2.
        const int result =
            bench::verdict(requestMs, bareMs, TimeTarget, "request against bare pass");

        // Teardown closes the query, the database, then the session connection before dropping the
        // database, because PostgreSQL refuses to drop a database that still has connections.
        report.Q_Proposta->close();
        database.close();
        session.reset();
        testdb::dropDatabase(db);
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_quote_request: %s\n", e.what());
        return 2;
    }
}
