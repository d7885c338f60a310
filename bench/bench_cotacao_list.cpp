// The purchase-process list's main query over the large generated set
// (db/demo/large/generate.sql): opened into the list's dataset, against
// psql running and fetching the same statement. Target: at most 1.3x the
// time of psql. Then the list window's refresh with every status ticked:
// its statements and round trips (target: at most 3) beside its time. Run
// by hand against the test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_cotacao_list [processes]

#include "BenchPsql.h"
#include "BenchStats.h"
#include "Library.h"
#include "TestDb.h"
#include "TestPaths.h"
#include "U_CotacaoCompra.h"
#include "app/Application.h"
#include "data/Database.h"
#include "data/PgConnection.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "dbcontrols/DBDateEdit.h"
#include "windows/Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::fastest;
using bench::psqlEnvironment;
using bench::psqlProgram;

constexpr double TimeTarget = 1.3;
constexpr int RoundTripTarget = 3;
constexpr int Runs = 3;
const QDate From(2025, 1, 1);
const QDate To(2025, 12, 31);

QString runPsql(const QString &db, const QProcessEnvironment &env, const QStringList &args) {
    QProcess psql;
    psql.setProcessEnvironment(env);
    psql.setStandardOutputFile(QProcess::nullDevice());
    psql.start(psqlProgram(),
               QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                           QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), db} +
                   args);
    psql.waitForFinished(-1);
    const QString err = QString::fromUtf8(psql.readAllStandardError());
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        throw std::runtime_error(("psql failed: " + err).toStdString());
    return err;
}

// The statement with its parameters written in, as psql runs it.
QString literalStatement() {
    return TF_CotacaoCompra::TextoMaintable()
        .join(u'\n')
        .replace(QStringLiteral(":codigo_empresa"), QStringLiteral("1"))
        .replace(QStringLiteral(":data_inicial"),
                 QStringLiteral("'%1'").arg(From.toString(Qt::ISODate)))
        .replace(QStringLiteral(":data_final"),
                 QStringLiteral("'%1'").arg(To.toString(Qt::ISODate)));
}

// psql's own time of the statement (\timing): run and fetch, inside psql.
double psqlRun(const QString &db, const QProcessEnvironment &env, const QString &scriptPath) {
    return bench::psqlTimes(db, env, scriptPath).first();
}

double listOpen(int expected) {
    plat::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.sql() = TF_CotacaoCompra::TextoMaintable();
    query.paramByName(QStringLiteral("codigo_empresa")).setValue(1);
    query.paramByName(QStringLiteral("data_inicial")).setAsDate(From);
    query.paramByName(QStringLiteral("data_final")).setAsDate(To);
    QElapsedTimer timer;
    timer.start();
    query.open();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (query.recordCount() != expected)
        throw std::runtime_error(QStringLiteral("the list holds %1 rows, not %2")
                                     .arg(query.recordCount())
                                     .arg(expected)
                                     .toStdString());
    return ms;
}

// The list window's refresh (B_Localiza) with every status ticked, over
// the period of the generated set.
struct Refresh {
    int statements = 0;
    int roundTrips = 0;
    double ms = 0;
};

Refresh refreshWithEveryStatus(int expected) {
    auto *list = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
    list->Q_Empresa->open();
    list->cxDateEdit1->setDate(From);
    list->cxDateEdit2->setDate(To);
    for (QCheckBox *box : list->findChildren<QCheckBox *>())
        box->setChecked(true);
    plat::Trace::setEnabled(true);
    plat::Trace::clear();
    QElapsedTimer timer;
    timer.start();
    list->B_LocalizaClick(nullptr);
    Refresh refresh{int(plat::Trace::entries().size()), plat::Trace::roundTrips(),
                    timer.nsecsElapsed() / 1e6};
    plat::Trace::setEnabled(false);
    plat::Trace::clear();
    const int rows = list->Q_Maintable->recordCount();
    list->free();
    if (rows != expected)
        throw std::runtime_error(QStringLiteral("the refresh lists %1 rows, not %2")
                                     .arg(rows)
                                     .arg(expected)
                                     .toStdString());
    return refresh;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int processes = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100000;
    // One process in ten is never listed (orders and no SITUACAO).
    const int expected = processes - processes / 10;
    try {
        const QString db = testdb::createDatabase(QStringLiteral("bench_cotacao"));
        const QProcessEnvironment admin =
            psqlEnvironment(testdb::setting(QStringLiteral("DORVA_ADMIN_USER")),
                            testdb::setting(QStringLiteral("DORVA_ADMIN_PASSWORD")));
        QElapsedTimer load;
        load.start();
        runPsql(db, admin,
                {QStringLiteral("-v"), QStringLiteral("processos=%1").arg(processes),
                 QStringLiteral("-f"),
                 testpaths::sourceDir() + QStringLiteral("/db/demo/large/generate.sql")});
        std::printf("generated %d processes in %.1f s\n", processes, load.elapsed() / 1000.0);

        // psql as the buyer, in a product session with every status ticked.
        QTemporaryFile script;
        script.open();
        script.write("\\getenv senha DORVA_ROLE_PASSWORD\n"
                     "SELECT dorva.habilita_role(:'senha');\n"
                     "SET ROLE dorva_user;\n"
                     "SELECT dorva.set_nls_parameters();\n"
                     "INSERT INTO dorva.clausula_in (chave, numero)"
                     " SELECT 99, g FROM generate_series(1, 9) g;\n"
                     "\\timing on\n");
        script.write(literalStatement().toUtf8() + ";\n");
        script.flush();
        const QProcessEnvironment buyer = psqlEnvironment(
            QStringLiteral("COMPRADOR"), testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD")));

        testdb::Connection session(testdb::connect(db));
        testdb::exec(session.get(), QStringLiteral("INSERT INTO dorva.clausula_in (chave, numero)"
                                                   " SELECT 99, g FROM generate_series(1, 9) g"));
        plat::Database database(QStringLiteral("Data_Base"));
        database.attach(plat::PgConnection::adopt(session.get()));

        psqlRun(db, buyer, script.fileName()); // warm the server's cache
        listOpen(expected);
        std::vector<double> psqlMs, listMs;
        for (int i = 0; i < Runs; ++i) {
            psqlMs.push_back(psqlRun(db, buyer, script.fileName()));
            listMs.push_back(listOpen(expected));
        }
        const double ratio = fastest(listMs) / fastest(psqlMs);
        std::printf("%d rows listed, %d runs each (fastest)\n", expected, Runs);
        std::printf("psql:                %8.1f ms\n", fastest(psqlMs));
        std::printf("Q_Maintable open():  %8.1f ms\n", fastest(listMs));
        int result = bench::verdict(ratio, TimeTarget);

        // The library started on the same session, as the host starts it.
        cotaplug::LibInit();
        cotaplug::DBSync(session.get());
        const Refresh refresh = refreshWithEveryStatus(expected);
        std::printf("refresh, every status: %d statements, %d round trips (target %d), %.1f ms\n",
                    refresh.statements, refresh.roundTrips, RoundTripTarget, refresh.ms);
        if (refresh.roundTrips > RoundTripTarget) {
            std::printf("TARGET MISSED\n");
            result = 1;
        }
        cotaplug::LibExit();

        database.close();
        session.reset();
        testdb::dropDatabase(db);
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_cotacao_list: %s\n", e.what());
        return 2;
    }
}
