// A 200-line listing of a grid (unless given) rendered to PDF (build,
// layout and writing) against a bare QPainter pass that draws the same
// items at the same places on the same PDF writer: the texts, the lines,
// the boxes and the logo. Target: at most 2x. Run by hand against the test
// cluster:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_listing_pdf [rows]

#include "BenchPdf.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "TestDb.h"
#include "U_Listagem5.h"
#include "data/Database.h"
#include "data/PgConnection.h"
#include "data/Query.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "reports/PageLayout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Upper limit on the listing's time as a multiple of the bare QPainter pass's time.
constexpr double TimeTarget = 2.0;
constexpr int Runs = 9;

// The whole listing: columns from the grid, layout, PDF.
double listing(plat::GridTableView &view, const QString &file) {
    // Form creation, building columns from the grid, setting the title and writing the PDF all
    // fall inside the timer. Each run makes a fresh form, so every run pays the full cost.
    QElapsedTimer timer;
    timer.start();
    plat::FormPtr<TF_Listagem5> report = plat::makeForm<TF_Listagem5>(nullptr);
    report->CriaRelatorio(&view);
    report->QRLabel1->text = QStringLiteral("Listagem Materiais");
    report->exportPdf(file);
    return timer.nsecsElapsed() / 1e6;
}

// How many items of each kind the listing's pages hold.
void printItems(const plat::ReportDocument &doc) {
    // Counts are indexed by the numeric value of item.kind. The printf reads 0 to 3 as texts,
    // lines, boxes and images, so each kind must lie in that range to fit the array.
    int counts[4] = {};
    for (const plat::ReportPage &page : doc.pages)
        for (const plat::ReportPrimitive &item : page.items)
            ++counts[int(item.kind)];
    std::printf("items drawn: %d texts, %d lines, %d boxes, %d images\n", counts[0], counts[1],
                counts[2], counts[3]);
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    const int rows = bench::size(argc, argv, 1, 200, 1);
    try {
        const QString db = testdb::createDatabase(QStringLiteral("bench_listing"));
        {
            testdb::Connection admin(testdb::connectAdmin(db));
            testdb::exec(admin.get(),
                         QStringLiteral("CREATE TABLE public.bench_materiais (codigo integer, "
                                        "nome varchar(60), unidade varchar(6), "
                                        "preco numeric(12,2), cadastro timestamp(0))"));
            testdb::exec(admin.get(),
                         QStringLiteral("INSERT INTO public.bench_materiais "
                                        "SELECT g, 'Material de consumo ' || g, 'UN', g * 1.25, "
                                        "TIMESTAMP '2025-01-01 08:00' + g * INTERVAL '1 hour' "
                                        "FROM generate_series(1, %1) g")
                             .arg(rows));
            testdb::exec(admin.get(),
                         QStringLiteral("GRANT SELECT ON public.bench_materiais TO dorva_user"));
        }
        testdb::Connection session(testdb::connect(db));
        plat::Database database(QStringLiteral("Data_Base"));
        database.attach(plat::PgConnection::adopt(session.get()));

        plat::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(QStringLiteral("SELECT * FROM public.bench_materiais ORDER BY codigo"));
        query.open();
        plat::GridTableView view(nullptr, QStringLiteral("View"));
        // Field names are upper case and read with fromLatin1. Captions hold accented letters and
        // are read with fromUtf8. Each column's object name is "Col" plus its field, e.g.
        // "ColCODIGO".
        const struct {
            const char *field;
            const char *caption;
            int width;
        } columns[] = {{"CODIGO", "Código", 60},
                       {"NOME", "Nome", 260},
                       {"UNIDADE", "Un.", 40},
                       {"PRECO", "Preço", 90},
                       {"CADASTRO", "Cadastro", 120}};
        for (const auto &c : columns)
            view.createColumn(QStringLiteral("Col") + QString::fromLatin1(c.field),
                              QString::fromLatin1(c.field), QString::fromUtf8(c.caption))
                ->setWidth(c.width);
        // The view is bound to the already open query after its columns exist, so the listing
        // built from it sees both the columns and the rows.
        view.setDataSet(&query);

        QTemporaryDir dir;
        const QString listingFile = dir.filePath(QStringLiteral("listagem.pdf"));
        const QString bareFile = dir.filePath(QStringLiteral("bare.pdf"));
        // This form is built once, outside any timing. Its prepared document is what the bare pass
        // draws, so both sides draw the same items, and it also supplies the page count printed
        // below.
        plat::FormPtr<TF_Listagem5> sample = plat::makeForm<TF_Listagem5>(nullptr);
        sample->CriaRelatorio(&view);
        const plat::ReportDocument doc = sample->prepare();

        listing(view, listingFile); // warm fonts and code paths
        // The bare pass is warmed as well, on the same document and file it uses in the timed
        // runs.
        bench::barePdfPass(doc, bareFile);
        std::vector<double> listingMs, bareMs;
        // Listing and bare pass alternate within each run, and each overwrites its own file in the
        // temporary folder.
        for (int i = 0; i < Runs; ++i) {
            listingMs.push_back(listing(view, listingFile));
            bareMs.push_back(bench::barePdfPass(doc, bareFile));
        }
        std::printf("%d rows, %d pages\n", rows, doc.pageCount());
        printItems(doc);
        bench::printRunsHeader(Runs);
        bench::printRuns("bare QPainter pass:", bareMs);
        bench::printRuns("listing to PDF:", listingMs);
        // The listing's times are compared against the bare pass's times with the 2x target.
        const int result =
            bench::verdict(listingMs, bareMs, TimeTarget, "listing against bare pass");

        // The query is closed before the database it reads through, and the session is reset
        // before the database is dropped.
        query.close();
        database.close();
        session.reset();
        testdb::dropDatabase(db);
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_listing_pdf: %s\n", e.what());
        return 2;
    }
}
