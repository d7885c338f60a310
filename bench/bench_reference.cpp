// The benchmarks' yardstick: a bare libpq program that runs a screen's
// statements as the screen sent them, in the same round trips (a trip of
// several statements as one pipeline), kept prepared where the screen kept
// them, and fetches every row, with nothing of the program's own around
// them. It opens a product session as the
// user and repeats the trips; the first pass warms the server's caches and
// is not counted. Written by the benchmarks (BenchReference.h):
//   bench_reference SCRIPT RUNS|- [COMPANY]
// with the connection from the environment (PGHOST, PGPORT, PGDATABASE,
// PGUSER, PGPASSWORD) and the role's password in DORVA_ROLE_PASSWORD.
// Prints each run's time in milliseconds on one line; with "-" it prints
// "ready" once warm, then runs once for every line it reads and prints
// that run's time, so that a benchmark can take turns with it.

#include <libpq-fe.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Statement {
    std::string text;
    std::vector<std::optional<std::string>> params;
    // Prepared on the session the first time, then run by its name.
    bool kept = false;
};

using Trip = std::vector<Statement>;

// The script: "setup N" and N statements run once before the trips, then
// "trip N" before each trip's N statements; each statement is "statement
// LENGTH" ("kept LENGTH" for one kept prepared), its text, "params K" and K
// values, each "LENGTH" and the value, or "null".
std::string readChunk(std::istream &in, size_t length) {
    std::string chunk(length, '\0');
    in.read(chunk.data(), std::streamsize(length));
    in.ignore(1); // the newline after it
    if (!in)
        throw std::runtime_error("the script ends inside a text");
    return chunk;
}

size_t expect(std::istream &in, const std::string &word) {
    std::string got;
    size_t n = 0;
    if (!(in >> got >> n) || got != word)
        throw std::runtime_error("the script lacks '" + word + "'");
    in.ignore(1);
    return n;
}

struct Script {
    Trip setup;
    std::vector<Trip> trips;
};

Script readScript(const char *path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    Script script;
    std::string word;
    while (in >> word) {
        if (word != "trip" && (word != "setup" || !script.trips.empty()))
            throw std::runtime_error("the script lacks 'trip'");
        size_t count = 0;
        in >> count;
        in.ignore(1);
        Trip trip;
        for (size_t i = 0; i < count; ++i) {
            Statement s;
            std::string kind;
            size_t length = 0;
            if (!(in >> kind >> length) || (kind != "statement" && kind != "kept"))
                throw std::runtime_error("the script lacks 'statement'");
            in.ignore(1);
            s.kept = kind == "kept";
            s.text = readChunk(in, length);
            const size_t params = expect(in, "params");
            for (size_t p = 0; p < params; ++p) {
                std::string value;
                in >> value;
                if (value == "null") {
                    in.ignore(1);
                    s.params.emplace_back();
                } else {
                    in.ignore(1);
                    s.params.emplace_back(readChunk(in, std::stoul(value)));
                }
            }
            trip.push_back(std::move(s));
        }
        if (word == "setup")
            script.setup = std::move(trip);
        else
            script.trips.push_back(std::move(trip));
    }
    return script;
}

[[noreturn]] void fail(PGconn *conn, const std::string &what) {
    throw std::runtime_error(what + ": " + PQerrorMessage(conn));
}

void check(PGconn *conn, PGresult *result, const std::string &what) {
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        (void)conn;
        throw std::runtime_error(what + ": " + message);
    }
    PQclear(result);
}

struct Values {
    explicit Values(const Statement &s) {
        for (const auto &p : s.params)
            pointers.push_back(p ? p->c_str() : nullptr);
    }
    std::vector<const char *> pointers;
};

// The names of the statements kept on the session, by text.
std::map<std::string, std::string> &keptNames() {
    static std::map<std::string, std::string> names;
    return names;
}

// The kept statement's name; empty when it is still to be prepared under
// the name it is then given in *preparing.
std::string keptName(const Statement &s, std::string *preparing) {
    auto &names = keptNames();
    const auto found = names.find(s.text);
    if (found != names.end())
        return found->second;
    *preparing = "bench_kept_" + std::to_string(names.size() + 1);
    names.emplace(s.text, *preparing);
    return {};
}

void runOne(PGconn *conn, const Statement &s) {
    const Values values(s);
    const int count = int(values.pointers.size());
    if (!s.kept) {
        check(conn,
              PQexecParams(conn, s.text.c_str(), count, nullptr, values.pointers.data(), nullptr,
                           nullptr, 0),
              s.text.substr(0, 60));
        return;
    }
    std::string preparing;
    std::string name = keptName(s, &preparing);
    if (name.empty()) {
        check(conn, PQprepare(conn, preparing.c_str(), s.text.c_str(), count, nullptr),
              s.text.substr(0, 60));
        name = preparing;
    }
    check(conn,
          PQexecPrepared(conn, name.c_str(), count, values.pointers.data(), nullptr, nullptr, 0),
          s.text.substr(0, 60));
}

// The rest of one answer of a pipeline, after its first result.
void drain(PGconn *conn) {
    while (PGresult *result = PQgetResult(conn))
        PQclear(result);
}

void runPipeline(PGconn *conn, const Trip &trip) {
    if (!PQenterPipelineMode(conn))
        fail(conn, "pipeline");
    std::vector<bool> prepared;
    for (const Statement &s : trip) {
        const Values values(s);
        const int count = int(values.pointers.size());
        std::string preparing;
        const std::string name = s.kept ? keptName(s, &preparing) : std::string();
        prepared.push_back(!preparing.empty());
        if (!preparing.empty() &&
            !PQsendPrepare(conn, preparing.c_str(), s.text.c_str(), count, nullptr))
            fail(conn, s.text.substr(0, 60));
        const int sent =
            s.kept ? PQsendQueryPrepared(conn, name.empty() ? preparing.c_str() : name.c_str(),
                                         count, values.pointers.data(), nullptr, nullptr, 0)
                   : PQsendQueryParams(conn, s.text.c_str(), count, nullptr, values.pointers.data(),
                                       nullptr, nullptr, 0);
        if (!sent)
            fail(conn, s.text.substr(0, 60));
    }
    if (!PQpipelineSync(conn))
        fail(conn, "pipeline sync");
    for (size_t i = 0; i < trip.size(); ++i) {
        const std::string what = trip[i].text.substr(0, 60);
        if (prepared[i]) {
            check(conn, PQgetResult(conn), what);
            drain(conn);
        }
        check(conn, PQgetResult(conn), what);
        drain(conn); // the end of this statement
    }
    PGresult *sync = PQgetResult(conn);
    if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC) {
        PQclear(sync);
        fail(conn, "pipeline end");
    }
    PQclear(sync);
    if (!PQexitPipelineMode(conn))
        fail(conn, "pipeline exit");
}

void runTrips(PGconn *conn, const std::vector<Trip> &trips) {
    for (const Trip &trip : trips) {
        if (trip.size() == 1)
            runOne(conn, trip.front());
        else
            runPipeline(conn, trip);
    }
}

void session(PGconn *conn, const char *company) {
    const char *password = std::getenv("DORVA_ROLE_PASSWORD");
    if (!password)
        throw std::runtime_error("DORVA_ROLE_PASSWORD is not set");
    runOne(conn, {"SELECT dorva.habilita_role($1)", {std::string(password)}});
    runOne(conn, {"SET ROLE dorva_user", {}});
    runOne(conn, {"SELECT dorva.set_nls_parameters()", {}});
    if (company)
        runOne(conn, {"SELECT pkg_dorva.set_empresa($1)", {std::string(company)}});
}

} // namespace

int main(int argc, char **argv) {
    // Keep the heap as a long-running client keeps it: a large result's
    // memory, handed back to the system when it is freed, would otherwise
    // be faulted in again by the next run, doubling its time.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_reference SCRIPT RUNS|- [COMPANY]\n");
        return 2;
    }
    PGconn *conn = PQconnectdb("");
    try {
        if (PQstatus(conn) != CONNECTION_OK)
            fail(conn, "connection");
        const Script script = readScript(argv[1]);
        const std::vector<Trip> &trips = script.trips;
        session(conn, argc > 3 ? argv[3] : nullptr);
        for (const Statement &s : script.setup)
            runOne(conn, s);
        runTrips(conn, trips); // warms the caches
        auto timed = [&] {
            const auto start = std::chrono::steady_clock::now();
            runTrips(conn, trips);
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                             start)
                .count();
        };
        if (std::string(argv[2]) == "-") {
            std::cout << "ready" << std::endl;
            std::string line;
            while (std::getline(std::cin, line))
                std::cout << timed() << std::endl;
            PQfinish(conn);
            return 0;
        }
        const int runs = std::max(1, std::atoi(argv[2]));
        std::ostringstream out;
        for (int i = 0; i < runs; ++i)
            out << (i ? " " : "") << timed();
        std::cout << out.str() << "\n";
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_reference: %s\n", e.what());
        PQfinish(conn);
        return 2;
    }
    PQfinish(conn);
    return 0;
}
