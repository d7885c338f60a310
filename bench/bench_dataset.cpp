// Opening a large query into a dataset against a bare libpq fetch of the
// same rows: time and heap held, with their ratios. Targets: at most 1.3x
// the time and 2x the memory. Run by hand against the test cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_dataset [rows]

#include "BenchStats.h"
#include "TestDb.h"
#include "data/Database.h"
#include "data/PgConnection.h"
#include "data/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

// Upper limit on the dataset's time as a multiple of the bare fetch's time. It is handed to
// bench::verdict together with both series of times.
constexpr double TimeTarget = 1.3;
constexpr double MemoryTarget = 2.0;
// Each run times one bare fetch and then one dataset open, back to back. Alternating them this way
// lets both see much the same server and cache state.
constexpr int Runs = 9;

// Both paths send this one text: bareFetch passes it as is and the dataset gets it through
// fromLatin1. So both read the same rows in the same order.
const char *const Statement = "SELECT id, code, price, qty, name, descr, day, stamp "
                              "FROM public.bench_rows ORDER BY id";

// uordblks is glibc's count of bytes in chunks malloc has handed out and not yet freed.
// Subtracting a reading taken before a step from one taken after gives the heap that step still
// holds.
size_t heapInUse() {
    return mallinfo2().uordblks;
}

using bench::median;

// One run's result: the elapsed milliseconds and the heap growth over the measured step.
struct Sample {
    double ms = 0;
    size_t bytes = 0;
};

Sample bareFetch(PGconn *conn) {
    const size_t before = heapInUse();
    QElapsedTimer timer;
    timer.start();
    PGresult *result = PQexec(conn, Statement);
    // The sample is built before PQclear, so the held bytes include the whole PGresult.
    // nsecsElapsed / 1e6 keeps fractions, e.g. 12,345,678 ns gives 12.345678 ms.
    Sample sample{timer.nsecsElapsed() / 1e6, heapInUse() - before};
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "bare fetch failed: %s", PQresultErrorMessage(result));
        // A failed fetch ends the process with 2, the same code main returns on an exception.
        std::exit(2);
    }
    PQclear(result);
    return sample;
}

Sample datasetOpen(int expectedRows) {
    plat::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(QString::fromLatin1(Statement));
    query.prepare();
    // The heap is read and the timer started only after prepare(), so only open() is measured. The
    // query is destroyed on return, after the sample is taken.
    const size_t before = heapInUse();
    QElapsedTimer timer;
    timer.start();
    query.open();
    Sample sample{timer.nsecsElapsed() / 1e6, heapInUse() - before};
    // A dataset holding fewer rows than were inserted would look cheaper, so a wrong count stops
    // the benchmark instead of being reported.
    if (query.recordCount() != expectedRows) {
        std::fprintf(stderr, "dataset holds %d rows, not %d\n", query.recordCount(), expectedRows);
        std::exit(2);
    }
    return sample;
}

// The open is untimed; only the walk over every row, reading three fields, is timed. The sum and
// character count are printed so that the reads have a visible use.
double fullScan() {
    plat::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(QString::fromLatin1(Statement));
    query.open();
    QElapsedTimer timer;
    timer.start();
    double sum = 0;
    qsizetype chars = 0;
    // The fields are looked up by name once, outside the loop. The loop relies on these references
    // reading the current record as first() and next() move.
    plat::Field &price = query.fieldByName(QStringLiteral("price"));
    plat::Field &name = query.fieldByName(QStringLiteral("name"));
    plat::Field &day = query.fieldByName(QStringLiteral("day"));
    for (query.first(); !query.eof(); query.next()) {
        sum += price.asFloat();
        chars += name.asString().size() + day.asString().size();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("full scan reading 3 fields of every row: %.1f ms (checksum %.0f/%lld)\n", ms, sum,
                static_cast<long long>(chars));
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rows = bench::size(argc, argv, 1, 100000, 1);
    try {
        const QString db = testdb::createDatabase(QStringLiteral("bench_dataset"));
        {
            testdb::Connection admin(testdb::connectAdmin(db));
            testdb::exec(
                admin.get(),
                QStringLiteral("CREATE TABLE public.bench_rows (id numeric(10) PRIMARY KEY, "
                               "code integer, price numeric(12,2), qty numeric, "
                               "name varchar(60), descr text, day pg_catalog.date, "
                               "stamp timestamp(0))"));
            // For example, g = 7 gives code 7, price 0.07, qty 10.5, 'Material 7', descr
            // 'descricao ' four times (1 + 7 % 4) and day 2020-01-08.
            testdb::exec(admin.get(),
                         QStringLiteral("INSERT INTO public.bench_rows "
                                        "SELECT g, g % 1000, (g % 10000) / 100.0, g * 1.5, "
                                        "'Material ' || g, repeat('descricao ', 1 + g % 4), "
                                        "DATE '2020-01-01' + g % 1500, "
                                        "TIMESTAMP '2020-01-01 08:00' + g * INTERVAL '1 minute' "
                                        "FROM generate_series(1, %1) g")
                             .arg(rows));
            // The admin connection creates the table; this grant lets dorva_user read it.
            testdb::exec(admin.get(),
                         QStringLiteral("GRANT SELECT ON public.bench_rows TO dorva_user"));
            // VACUUM ANALYZE runs before any timing, so statistics and visibility upkeep do not
            // fall inside a measured run.
            testdb::exec(admin.get(), QStringLiteral("VACUUM ANALYZE public.bench_rows"));
        }
        testdb::Connection session(testdb::connect(db));
        plat::Database database(QStringLiteral("Data_Base"));
        // The name "Data_Base" is the one every Query sets with setDatabaseName. adopt wraps the
        // same PGconn, so bare and dataset runs share one server session.
        database.attach(plat::PgConnection::adopt(session.get()));

        bareFetch(session.get()); // warm the server's cache and both code paths
        datasetOpen(rows);
        std::vector<double> bareMs, dataMs, bareBytes, dataBytes;
        for (int i = 0; i < Runs; ++i) {
            const Sample bare = bareFetch(session.get());
            const Sample data = datasetOpen(rows);
            bareMs.push_back(bare.ms);
            dataMs.push_back(data.ms);
            bareBytes.push_back(double(bare.bytes));
            dataBytes.push_back(double(data.bytes));
        }
        std::printf("%d rows\n", rows);
        bench::printRunsHeader(Runs);
        bench::printRuns("bare PQexec:", bareMs);
        bench::printRuns("Query::open():", dataMs);
        // Dividing by 1048576 gives MiB, e.g. 52428800 bytes prints as 50.0.
        std::printf("heap held: bare PQexec %.1f MB, Query::open() %.1f MB (medians)\n",
                    median(bareBytes) / 1048576.0, median(dataBytes) / 1048576.0);
        int result = bench::verdict(dataMs, bareMs, TimeTarget, "time");
        // The |= keeps a nonzero result from either verdict, so a miss on time or on memory yields
        // a nonzero exit.
        result |= bench::verdict(dataBytes, bareBytes, MemoryTarget, "memory");
        // The full scan's time is only printed and takes no part in the verdicts.
        fullScan();

        // The dataset layer is closed before the session it adopted is reset. The database is
        // dropped only after the connection to it is gone.
        database.close();
        session.reset();
        testdb::dropDatabase(db);
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_dataset: %s\n", e.what());
        return 2;
    }
}
