// The requisition picker over R pending requisitions and S suppliers
// (100 000 and 50 000 unless given), on a process of 12 participants:
// - the picker opened over the sheet until it painted its two lists,
//   beside bench_reference running the statements it sent in the same
//   round trips; target: at most 1.3x;
// - 20 requisitions of a family selected and added at once: the time, the
//   round trips, one transaction per requisition and the sheet rebuilt
//   once (the comparison statement run once for the batch).
// Run by hand against the test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_cotacao_solicitacao [requisitions] [suppliers]

#include "BenchQuotation.h"
#include "BenchReference.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "LibraryFixture.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheSolicitacao.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "grids/DBGrid.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double TimeTarget = 1.3;
constexpr int Runs = 5;
constexpr int Number = 951;
constexpr int Participants = 12;
constexpr int Batch = 20;

// R approved pending requisitions of generated materials spread over the
// demo's families and groups (a tenth of them in family 1 group 1), S
// suppliers, a valid contract of company 1 for every hundredth material.
// Company 1 approves by levels: every family and group without a rule of
// its own gets the buyer alone, the rule of the process's first materials
// (family 1 group 1), so that the picker may add them to the process.
void generate(LibraryFixture &lib, int requisitions, int suppliers) {
    const bench::GeneratedQuotation q{lib, Number, Participants, 10};
    q.processWithRequisitions();
    PGconn *admin = lib.admin();
    testdb::exec(admin,
                 QStringLiteral("INSERT INTO dorva_mat.fornecedor (codigo_fornecedor, razao_social)"
                                " SELECT 1000 + j, 'FORNECEDOR GERADO ' || j"
                                " FROM generate_series(1, %1) j ON CONFLICT DO NOTHING")
                     .arg(suppliers));
    testdb::exec(admin, QStringLiteral(
                            "INSERT INTO dorva_mat.material (codigo_material, nome, codigo_familia,"
                            " codigo_grupo, codigo_unidade_medida)"
                            " SELECT 200000 + m, 'MATERIAL PENDENTE ' || m, g.codigo_familia,"
                            " g.codigo_grupo, 'UN' FROM generate_series(1, 2000) m"
                            " JOIN (SELECT codigo_familia, codigo_grupo, row_number() OVER"
                            " (ORDER BY codigo_familia, codigo_grupo) - 1 k FROM dorva_mat.grupo) g"
                            " ON g.k = m % (SELECT count(*) FROM dorva_mat.grupo)"));
    testdb::exec(admin,
                 QStringLiteral("INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao,"
                                " numero_solicitacao, tipo, forma, codigo_empresa, data,"
                                " codigo_material, quantidade, codigo_unidade_medida, aprovado,"
                                " codigo_funcionario, prioridade)"
                                " SELECT 2025, 100000 + r, 1, 1, 1 + r % 2, current_date - r % 300,"
                                " 200000 + 1 + r % 2000, 1 + r % 50, 'UN', 'S', 1, r % 7 / 6"
                                " FROM generate_series(1, %1) r")
                     .arg(requisitions));
    q.run("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
          " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda, tipo_frete,"
          " valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega,"
          " data_validade, formato_envio, valor_total)"
          " SELECT $1 * 100 + j, $1, 1000 + j, j, 0, 1, 'C', 0, 0, 'P', 0, 'P', 5,"
          " current_date + 10, 'E', 0 FROM generate_series(1, $2) j");
    testdb::exec(
        admin, QStringLiteral("INSERT INTO dorva_ger.alcada_wf_grupo (id_alcada_wf_grupo,"
                              " id_alcada_wf, codigo_familia, codigo_grupo, alcada_valor, nivel_1,"
                              " alterado, data_criacao, usuario_criacao)"
                              " SELECT nextval('dorva_ger.sq_alcada_wf_grupo'), w.id_alcada_wf,"
                              " g.codigo_familia, g.codigo_grupo, 0, 'COMPRADOR', 0,"
                              " current_timestamp, 'COMPRADOR'"
                              " FROM dorva_ger.alcada_wf w CROSS JOIN dorva_mat.grupo g"
                              " WHERE w.codigo_empresa = 1 AND NOT EXISTS (SELECT 1"
                              " FROM dorva_ger.alcada_wf_grupo a"
                              " WHERE a.id_alcada_wf = w.id_alcada_wf"
                              " AND a.codigo_familia = g.codigo_familia"
                              " AND a.codigo_grupo = g.codigo_grupo)"));
    testdb::exec(admin, QStringLiteral("ANALYZE"));
}

// Whether company 1's rule for the family and group is the buyer alone, as
// for the process's first materials.
bool buyerAlone(PGconn *admin, const QVariant &family, const QVariant &group) {
    return testdb::scalar(admin,
                          QStringLiteral("SELECT count(*) FROM dorva_ger.alcada_wf_grupo a"
                                         " JOIN dorva_ger.alcada_wf w USING (id_alcada_wf)"
                                         " WHERE w.codigo_empresa = 1 AND a.codigo_familia = %1"
                                         " AND a.codigo_grupo = %2 AND a.alcada_valor = 0"
                                         " AND a.nivel_1 = 'COMPRADOR' AND a.nivel_2 IS NULL")
                              .arg(family.toInt())
                              .arg(group.toInt()))
               .toInt() == 1;
}

int count(const QList<plat::TraceEntry> &entries, const QString &part) {
    int n = 0;
    for (const plat::TraceEntry &e : entries)
        n += e.statement.contains(part, Qt::CaseInsensitive);
    return n;
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    const int requisitions = bench::size(argc, argv, 1, 100000, 100);
    const int suppliers = bench::size(argc, argv, 2, 50000, 20);
    int result = 0;
    try {
        LibraryFixture lib;
        lib.sync();
        QElapsedTimer load;
        load.start();
        generate(lib, requisitions, suppliers);
        std::printf("generated %d pending requisitions and %d suppliers in %.1f s\n", requisitions,
                    suppliers, load.elapsed() / 1000.0);

        auto *list = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
        list->show();
        list->B_Localiza->click();
        if (!list->Q_Maintable->locate(QStringLiteral("NUMERO_PROCESSO"), Number))
            throw std::runtime_error("the process is not listed");
        TF_CotacaoCompraDetalhe &detail = *F_CotacaoCompraDetalhe;

        std::vector<double> pickerMs, referenceMs;
        QList<plat::TraceEntry> opening;
        int openingTrips = 0;
        double addMs = 0;
        QList<plat::TraceEntry> adding;
        int addTrips = 0;
        int added = 0;

        // Opens the picker over the sheet until it painted, then runs inside.
        auto openPicker =
            [&](const std::function<void(TF_CotacaoCompraDetalheSolicitacao &)> &inside) {
                auto picker = plat::makeForm<TF_CotacaoCompraDetalheSolicitacao>(&detail);
                bench::PaintClock clock(picker.get(), [&] { return picker->isVisible(); });
                double ms = 0;
                clock.onPainted = [&](double painted) {
                    ms = painted;
                    opening = plat::Trace::entries();
                    openingTrips = plat::Trace::roundTrips();
                    plat::Trace::setEnabled(false);
                    QTimer::singleShot(0, picker.get(), [&] {
                        if (inside)
                            inside(*picker);
                        picker->close();
                    });
                };
                plat::Trace::clear();
                plat::Trace::setEnabled(true);
                clock.start();
                picker->showModal();
                return ms;
            };

        // Every box of the run is answered, or closed and printed.
        const bench::AnsweringYes yes;
        QTimer::singleShot(0, &detail, [&] {
            try {
                openPicker({}); // warms the caches
                QTemporaryFile script;
                script.open();
                bench::writeRoundTrips(script.fileName(), opening);
                bench::Reference reference(lib.database(), QStringLiteral("COMPRADOR"),
                                           script.fileName());
                for (int i = 0; i < Runs; ++i) {
                    pickerMs.push_back(openPicker({}));
                    referenceMs.push_back(reference.run());
                }
                // Twenty requisitions of the first family at once.
                openPicker([&](TF_CotacaoCompraDetalheSolicitacao &p) {
                    // The first family and group with a batch of pending rows
                    // whose rule agrees with the process's.
                    plat::Query &families = *p.Q_Familia_Grupo;
                    for (families.first(); !families.eof(); families.next())
                        if (p.Q_Solicitacao_Pendente->recordCount() >= Batch &&
                            buyerAlone(
                                lib.admin(),
                                families.fieldByName(QStringLiteral("CODIGO_FAMILIA")).value(),
                                families.fieldByName(QStringLiteral("CODIGO_GRUPO")).value()))
                            break;
                    QItemSelectionModel *selection = p.DBGrid1->selectionModel();
                    const int rows = std::min(Batch, p.Q_Solicitacao_Pendente->recordCount());
                    for (int row = 0; row < rows; ++row)
                        selection->select(p.DBGrid1->model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    plat::Trace::clear();
                    plat::Trace::setEnabled(true);
                    QElapsedTimer timer;
                    timer.start();
                    p.B_OK->click();
                    addMs = timer.nsecsElapsed() / 1e6;
                    adding = plat::Trace::entries();
                    addTrips = plat::Trace::roundTrips();
                    plat::Trace::setEnabled(false);
                    added = rows;
                });
            } catch (const std::exception &e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
            detail.close();
        });
        list->B_Altera->click();
        list->free();

        std::printf("picker opened: %lld statements in %d round trips\n",
                    static_cast<long long>(opening.size()), openingTrips);
        bench::printRunsHeader(Runs);
        bench::printRuns("libpq, same statements and trips:", referenceMs);
        bench::printRuns("picker opened, to painted:", pickerMs);
        result = bench::verdict(pickerMs, referenceMs, TimeTarget, "picker against libpq");

        const int transactions = count(adding, QStringLiteral("COMMIT"));
        const int rebuilds = count(adding, QStringLiteral("ITENS_BRC_RASTREADO"));
        std::printf("%d requisitions added to %d participants: %.1f ms, %lld statements in %d "
                    "round trips, %d transaction(s), sheet rebuilt %d time(s)\n",
                    added, Participants, addMs, static_cast<long long>(adding.size()), addTrips,
                    transactions, rebuilds);
        const QString linked = testdb::scalar(
            lib.admin(), QStringLiteral("SELECT count(*) FROM dorva_mat.solicitacao_compra"
                                        " WHERE ano_processo = 2026 AND numero_processo = %1"
                                        " AND ano_solicitacao = 2025")
                             .arg(Number));
        std::printf("requisitions linked: %s\n", qPrintable(linked));
        if (yes.printUnanswered("the picker")) {
            std::printf("TARGET MISSED: a box was left unanswered\n");
            result = 1;
        }
        if (added != Batch || transactions != Batch || rebuilds != 1 || linked.toInt() != Batch) {
            std::printf("TARGET MISSED: one transaction per requisition and one rebuild\n");
            result = 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return result;
}
