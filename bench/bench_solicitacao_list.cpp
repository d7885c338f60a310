// The requisition list's statement over a large set of requisitions, every
// status ticked and every permitted company ("<Todos>"), in the statement
// with the write-off: opened into the list's dataset against psql running
// and fetching the same statement; target: at most 1.3x the time of psql.
// Run by hand against the test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_solicitacao_list [requisitions]

#include "BenchPsql.h"
#include "BenchStats.h"
#include "TestDb.h"
#include "U_Solicitacao_Compra2_Novo.h"
#include "data/Database.h"
#include "data/PgConnection.h"
#include "data/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using bench::fastest;
using bench::psqlEnvironment;

constexpr double TimeTarget = 1.3;
constexpr int Runs = 5;
const QStringList Situacoes = {QStringLiteral("AGUARDANDO"),   QStringLiteral("APROVADA"),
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

// The statement with its parameters written in, as psql runs it.
QString literalStatement() {
    QString sql = TF_Solicitacao_Compra2_Novo::TextoSolicitacaoBaixa().join(u'\n');
    sql.replace(QStringLiteral(":CODIGO_EMPRESA"), QStringLiteral("0"));
    for (const QString &situacao : Situacoes)
        sql.replace(u':' + situacao, QStringLiteral("'S'"));
    return sql;
}

double listOpen(int expected) {
    plat::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.sql() = TF_Solicitacao_Compra2_Novo::TextoSolicitacaoBaixa();
    query.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(0);
    for (const QString &situacao : Situacoes)
        query.paramByName(situacao).setAsString(QStringLiteral("S"));
    QElapsedTimer timer;
    timer.start();
    query.open();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (query.recordCount() < expected)
        throw std::runtime_error(QStringLiteral("the list holds %1 rows, fewer than %2")
                                     .arg(query.recordCount())
                                     .arg(expected)
                                     .toStdString());
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int requisitions = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100000;
    try {
        const QString db = testdb::createDatabase(QStringLiteral("bench_solicitacao"));
        testdb::Connection admin(testdb::connectAdmin(db));
        QElapsedTimer load;
        load.start();
        testdb::exec(admin.get(), generation(requisitions));
        testdb::exec(admin.get(), QStringLiteral("ANALYZE dorva_mat.solicitacao_compra"));
        std::printf("generated %d requisitions in %.1f s\n", requisitions, load.elapsed() / 1000.0);

        // psql as the buyer, in a product session.
        QTemporaryFile script;
        script.open();
        script.write("\\getenv senha DORVA_ROLE_PASSWORD\n"
                     "SELECT dorva.habilita_role(:'senha');\n"
                     "SET ROLE dorva_user;\n"
                     "SELECT dorva.set_nls_parameters();\n"
                     "\\timing on\n");
        script.write(literalStatement().toUtf8() + ";\n");
        script.flush();
        const QProcessEnvironment buyer = psqlEnvironment(
            QStringLiteral("COMPRADOR"), testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD")));

        testdb::Connection session(testdb::connect(db));
        plat::Database database(QStringLiteral("Data_Base"));
        database.attach(plat::PgConnection::adopt(session.get()));

        bench::psqlTimes(db, buyer, script.fileName()); // warm the server's cache
        listOpen(requisitions);
        std::vector<double> psqlMs, listMs;
        for (int i = 0; i < Runs; ++i) {
            psqlMs.push_back(bench::psqlTimes(db, buyer, script.fileName()).first());
            listMs.push_back(listOpen(requisitions));
        }
        std::printf("%d requisitions and the demo ones, %d runs each (fastest)\n", requisitions,
                    Runs);
        std::printf("psql, the list's statement: %8.1f ms\n", fastest(psqlMs));
        std::printf("Q_Solicitacao_Compra open(): %7.1f ms\n", fastest(listMs));
        const int result = bench::verdict(fastest(listMs) / fastest(psqlMs), TimeTarget);

        database.close();
        session.reset();
        admin.reset();
        testdb::dropDatabase(db);
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_solicitacao_list: %s\n", e.what());
        return 2;
    }
}
