/*
 * Checks that plat::ReportXlsWriter and plat::XlsWorkbook write spreadsheet files that two
 * separate readers agree on. Each test either builds a Report over a Query against the fixture
 * database or fills an XlsWorkbook directly. It then writes the file into m_dir and reads the
 * bytes back with BiffReader, which exposes sheets, cells keyed by (row, column), formats and
 * shared strings. Where python3 with xlrd is present, a short xlrd script also prints the cells as
 * JSON, and the test compares that output too. initTestCase must create m_db before any query
 * opens, and every written file lives in the temporary directory that goes away with the test
 * object.
 */
#include "BiffReader.h"
#include "ReportFixture.h"

#include "reports/Report.h"
#include "reports/ReportXlsWriter.h"
#include "reports/XlsWorkbook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using plat::Query;
using plat::Report;
using plat::ReportElement;

// The spreadsheet device: a genuine Excel 97-2003 file (compound document
// with a BIFF8 workbook) whose cells come from the laid-out pages: typed
// numbers and dates with their formats, the report's columns and no
// others, rows beyond one sheet on the next, large files whole. Read back
// by a reader of our own and by another program's (python3-xlrd).
class tst_ReportXlsWriter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void listingAsCells();
    void textsRoundTrip_data();
    void textsRoundTrip();
    // Reuses the text rows of textsRoundTrip, so both readers are checked against the same
    // strings, including the ones long enough to need CONTINUE records.
    void readByXlrd_data() { textsRoundTrip_data(); }
    void readByXlrd();
    void typedCellsWithFormats_data();
    void typedCellsWithFormats();
    void titleAddsNoEmptyColumn();
    void longListingGoesOnInNextSheet();
    void emptyReportWritesNothing();

private:
    // A file that cannot be opened comes back as an empty buffer rather than an error, so the
    // reader's own checks report it.
    static QByteArray readFile(const QString &name);
    // A report over the 200 rows' id, name and price.
    static void itemsReport(Report &report, Query &q);
    // The JSON that a python3-xlrd script printed for the file; skips the
    // test when the reader is not installed.
    static QJsonDocument xlrd(const QString &script, const QString &file);
    // Holds the database with the report_rows table from initTestCase until cleanupTestCase resets
    // it; the items reports read its 200 rows.
    std::unique_ptr<DataTestDb> m_db;
    // Every file the tests write goes here; initTestCase checks that it is valid before any test
    // writes.
    QTemporaryDir m_dir;
};

void tst_ReportXlsWriter::initTestCase() {
    QVERIFY(m_dir.isValid());
    // ReportFixture supplies the table; the items report's checks rely on it giving ids 1 to 200,
    // names "Item n" and prices n * 1.5.
    m_db = std::make_unique<DataTestDb>(QStringLiteral("xls"), reportRowsTable());
}

void tst_ReportXlsWriter::cleanupTestCase() {
    m_db.reset();
}

QByteArray tst_ReportXlsWriter::readFile(const QString &name) {
    QFile file(name);
    // Any open failure yields an empty array instead of stopping the test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_ReportXlsWriter::itemsReport(Report &report, Query &q) {
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT id, name, price FROM public.report_rows ORDER BY id"));
    q.open();
    // The report keeps only a pointer, so the caller's Query must outlive both layout and writing.
    report.dataSet = &q;
}

QJsonDocument tst_ReportXlsWriter::xlrd(const QString &script, const QString &file) {
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess reader;
    // A first run only imports xlrd; if that fails or takes more than 30 seconds, a null document
    // comes back, and XLRD_READ turns it into a failure.
    reader.start(python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return {};
    // The caller's script follows the import line, and the file path becomes sys.argv[1], because
    // python passes the arguments after a -c script through to sys.argv.
    reader.start(python,
                 {QStringLiteral("-c"), QStringLiteral("import sys, json, xlrd\n") + script, file});
    // The wait allows up to five minutes, enough for the 70 000-row file. A reader error logs
    // stderr and returns an object marked "failed", so XLRD_READ can tell it apart from a missing
    // reader.
    if (!reader.waitForFinished(300000) || reader.exitCode() != 0) {
        qWarning() << reader.readAllStandardError();
        return QJsonDocument(QJsonObject{{QStringLiteral("failed"), true}});
    }
    // Output that is not JSON parses to a null document, which XLRD_READ also rejects.
    return QJsonDocument::fromJson(reader.readAllStandardOutput());
}

// The reader is part of the set-up (scripts/setup.sh installs python3-xlrd):
// a reader that gives nothing fails the test rather than skipping it.
#define XLRD_READ(json)                                                                            \
    do {                                                                                           \
        QVERIFY2(!(json).isNull(), "python3-xlrd, which scripts/setup.sh installs, gave nothing"); \
        QVERIFY2(!(json).object().contains(QStringLiteral("failed")), "xlrd could not read it");   \
    } while (false)

void tst_ReportXlsWriter::listingAsCells() {
    Query q;
    Report report;
    itemsReport(report, q);
    // The page header title is expected once, at row 0, even though the layout repeats it on every
    // page.
    report.pageHeader.addLabel(QStringLiteral("Title"), QRectF(0, 0, 120, 6),
                               QStringLiteral("Solicitação de Cotação"));
    report.columnHeader.addLabel(QStringLiteral("H1"), QRectF(0, 0, 20, 5),
                                 QStringLiteral("Código"));
    report.columnHeader.addLabel(QStringLiteral("H2"), QRectF(25, 0, 60, 5),
                                 QStringLiteral("Nome"));
    report.columnHeader.addLabel(QStringLiteral("H3"), QRectF(90, 0, 30, 5),
                                 QStringLiteral("Valor"));
    // The detail band is 5 high, so 200 rows spill over several pages; the check after layout
    // relies on this.
    report.detail.height = 5;
    report.detail.addDataText(QStringLiteral("D1"), QRectF(0, 0, 20, 5), QStringLiteral("id"));
    report.detail.addDataText(QStringLiteral("D2"), QRectF(25, 0, 60, 5), QStringLiteral("name"));
    // The report's "#,0.00" comes out in the sheet as "#,##0.00", as the format check in the loop
    // shows.
    report.detail.addDataText(QStringLiteral("D3"), QRectF(90, 0, 30, 5), QStringLiteral("price"))
        .displayFormat = QStringLiteral("#,0.00");
    report.pageFooter.height = 6;
    report.pageFooter.addSystemValue(QStringLiteral("F"), QRectF(0, 0, 60, 5),
                                     QStringLiteral("Página: {page} de {pages}"));
    const plat::ReportDocument doc = report.layout();
    // More than one page proves that page headers and column titles are merged into one sheet
    // rather than repeated per page.
    QVERIFY(doc.pageCount() > 1);

    const QString name = m_dir.filePath(QStringLiteral("COTACAO.XLS"));
    QVERIFY(plat::ReportXlsWriter::write(doc, name));
    const QByteArray bytes = readFile(name);
    QVERIFY(bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    // Bytes 24 to 29 of the compound-document header hold the minor version, the major version and
    // the byte order mark.
    QCOMPARE(bytes.mid(24, 6), QByteArray::fromHex("3E000300FEFF")); // version 3, little endian
    // A version-3 compound file is made of 512-byte sectors, so the size must be a whole multiple
    // of 512.
    QCOMPARE(bytes.size() % 512, 0);

    BiffReader xls(bytes);
    QVERIFY2(xls.ok(), qPrintable(xls.error()));
    QCOMPARE(xls.workbook().left(6), QByteArray::fromHex("090810000006")); // BIFF8 BOF
    // Two hundred rows fit easily in one sheet, so no second sheet may appear.
    QCOMPARE(xls.sheets.size(), 1);
    QCOMPARE(xls.cells.value({0, 0}).toString(), QStringLiteral("Solicitação de Cotação"));
    // Row 1 holds the column titles; dataset rows start at row 2.
    QCOMPARE(xls.cells.value({1, 0}).toString(), QStringLiteral("Código"));
    QCOMPARE(xls.cells.value({1, 2}).toString(), QStringLiteral("Valor"));
    // One row per dataset row, in order, numbers as numbers with the
    // amount's format; the page header and column titles once; no page
    // footer.
    const auto &formats = xls.sheets.front().formats;
    for (int id = 1; id <= 200; ++id) {
        // Id n sits at row n + 1. For example, id 7 is at row 8 with "Item 7" and the price 10.5,
        // and it is stored as a number, not as text.
        QCOMPARE(xls.cells.value({id + 1, 0}), QVariant(double(id)));
        QCOMPARE(xls.cells.value({id + 1, 1}).toString(), QStringLiteral("Item %1").arg(id));
        QCOMPARE(xls.cells.value({id + 1, 2}).toDouble(), id * 1.5);
        // The id column has no display format, so it keeps the General format.
        QCOMPARE(formats.value({id + 1, 0}), QStringLiteral("General"));
        QCOMPARE(formats.value({id + 1, 2}), QStringLiteral("#,##0.00"));
    }
    // The total is 3 column titles, 200 × 3 data cells and 1 page title, which makes 604. Any
    // extra cell, such as a footer, would break the count.
    QCOMPARE(xls.cells.size(), 3 + 3 * 200 + 1);
    // The page footer's text must not even reach the shared string table.
    QVERIFY(!xls.strings.contains(QStringLiteral("Página: 1 de %1").arg(doc.pageCount())));
}

void tst_ReportXlsWriter::textsRoundTrip_data() {
    QTest::addColumn<QStringList>("texts");
    // Accented letters check that non-ASCII text survives the string encoding.
    QTest::newRow("accents") << QStringList{QStringLiteral("Ação"), QStringLiteral("Município"),
                                            QStringLiteral("Ñandú")};
    // Over several CONTINUE records, split inside the strings.
    QTest::newRow("long texts") << QStringList{QString(3000, u'a'), QString(5000, u'é'),
                                               QStringLiteral("x"), QString(9000, u'z')};
}

void tst_ReportXlsWriter::textsRoundTrip() {
    QFETCH(QStringList, texts);
    plat::XlsWorkbook workbook;
    // Text i goes to row i, column i % 3; for example, the fourth text lands at (3, 0).
    for (int i = 0; i < texts.size(); ++i)
        workbook.sheet().setText(i, i % 3, texts[i]);
    // A negative fraction beside the texts checks that a number cell and the shared strings
    // coexist in one sheet.
    workbook.sheet().setNumber(0, 5, -12.25);
    const QString name = m_dir.filePath(QStringLiteral("texts.xls"));
    workbook.save(name);
    // The texts are read back cell by cell, so a string split across CONTINUE records must rejoin
    // exactly.
    BiffReader xls(readFile(name));
    QVERIFY2(xls.ok(), qPrintable(xls.error()));
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(xls.cells.value({i, i % 3}).toString(), texts[i]);
    QCOMPARE(xls.cells.value({0, 5}).toDouble(), -12.25);
}

// Another program's reader opens the workbook and sees the same cells.
void tst_ReportXlsWriter::readByXlrd() {
    QFETCH(QStringList, texts);
    plat::XlsWorkbook workbook;
    for (int i = 0; i < texts.size(); ++i)
        workbook.sheet().setText(i, i % 3, texts[i]);
    workbook.sheet().setNumber(0, 5, -12.25);
    // With three texts, this number lands on row 303, far past the other cells. 1e9 + 0.5 needs
    // full double precision to compare equal.
    workbook.sheet().setNumber(texts.size() + 300, 1, 1e9 + 0.5); // rows beyond the first block
    const QString name = m_dir.filePath(QStringLiteral("xlrd.xls"));
    workbook.save(name);

    // The script prints one [row, column, value] triple for each non-empty cell of the first
    // sheet.
    const QJsonDocument json = xlrd(
        QStringLiteral("s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                       "print(json.dumps([[r, c, s.cell_value(r, c)] for r in range(s.nrows)"
                       " for c in range(s.ncols) if s.cell_type(r, c) != xlrd.XL_CELL_EMPTY]))\n"),
        name);
    XLRD_READ(json);
    QMap<QPair<int, int>, QVariant> read;
    for (const QJsonValue &cell : json.array()) {
        const QJsonArray c = cell.toArray();
        read[{c[0].toInt(), c[1].toInt()}] = c[2].toVariant();
    }
    // The expected count is the texts plus the two numbers; for the accents row that makes 3 + 2 =
    // 5 cells, and any stray cell would change it.
    QCOMPARE(read.size(), texts.size() + 2);
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(read.value({i, i % 3}).toString(), texts[i]);
    QCOMPARE(read.value({0, 5}).toDouble(), -12.25);
    QCOMPARE(read.value({int(texts.size()) + 300, 1}).toDouble(), 1e9 + 0.5);
}

void tst_ReportXlsWriter::typedCellsWithFormats_data() {
    // workstationRows from ReportFixture supplies the "workstation" locale names, one row each.
    workstationRows();
}

// Numbers and dates reach the sheet as numbers and date serials shown by
// the spreadsheet forms of their display formats (the reader shows them in
// its own regional form); texts as texts. The same whatever the locale of
// the workstation that writes the file.
void tst_ReportXlsWriter::typedCellsWithFormats() {
    QFETCH(QString, workstation);
    // The writer runs under the workstation's default locale. The default is reset after writing,
    // so the reading and comparisons below do not depend on it.
    QLocale::setDefault(QLocale(workstation));
    Query q;
    Report report;
    report.detail.height = 5;
    // Element n is placed at 21 × n with width 20, giving one sheet column per typed value.
    typedValuesReport(report, q, [](int n) { return QRectF(n * 21, 0, 20, 5); });
    const plat::ReportDocument doc = report.layout();
    const QString name = m_dir.filePath(QStringLiteral("tipos-%1.xls").arg(workstation));
    QVERIFY(plat::ReportXlsWriter::write(doc, name));
    QLocale::setDefault(QLocale::system());

    // A date becomes a day serial, counted in days from the day spreadsheets treat as day zero.
    const double day = QDate(1899, 12, 30).daysTo(QDate(2026, 2, 1));
    // A time adds a fraction of a day: 9:05 is 545 minutes, and 545 / 1440 ≈ 0.378.
    const double moment = day + (9 * 60 + 5) / 1440.0;
    // These are the expected values per column: four numbers, then date-times and dates as
    // serials, then one text.
    const QVariantList values{
        6172.835, 12.5, 1234567.891, 1234.0, moment, day, day, moment, QStringLiteral("Caneta")};
    const QStringList codes{QStringLiteral("General"),
                            QStringLiteral("#,##0.00"),
                            QStringLiteral("#,##0.00"),
                            QStringLiteral("General"),
                            QStringLiteral("dd/mm/yyyy hh:mm:ss"),
                            QStringLiteral("dd/mm/yyyy"),
                            QStringLiteral("dd/mm/yyyy"),
                            QStringLiteral("dd/mm/yyyy hh:mm"),
                            QStringLiteral("General")};
    BiffReader xls(readFile(name));
    QVERIFY2(xls.ok(), qPrintable(xls.error()));
    // Two rows are checked, so the type and format must hold for each dataset row and not just the
    // first.
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < values.size(); ++c) {
            const QVariant cell = xls.cells.value({row, c});
            // Date-times carry fractional days, so every double is compared within 1e-6 rather
            // than exactly.
            if (values[c].typeId() == QMetaType::Double)
                QVERIFY2(qAbs(cell.toDouble() - values[c].toDouble()) < 1e-6,
                         qPrintable(QStringLiteral("%1: %2").arg(c).arg(cell.toString())));
            else
                QCOMPARE(cell, values[c]);
            // Each column must carry the format code it was given, whatever the workstation locale
            // was.
            QCOMPARE(xls.sheets.front().formats.value({row, c}), codes[c]);
        }

    // The other reader sees numbers, dates (at their date and time) and a
    // text, each with its format.
    const QJsonDocument json =
        xlrd(QStringLiteral(
                 "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                 "s = b.sheet_by_index(0)\n"
                 "def cell(c):\n"
                 "    t = s.cell_type(0, c)\n"
                 "    v = s.cell_value(0, c)\n"
                 "    if t == xlrd.XL_CELL_DATE: v = list(xlrd.xldate_as_tuple(v, b.datemode))\n"
                 "    f = b.format_map[b.xf_list[s.cell_xf_index(0, c)].format_key].format_str\n"
                 "    return [t, v, f]\n"
                 "print(json.dumps([cell(c) for c in range(s.ncols)]))\n"),
             name);
    XLRD_READ(json);
    const QJsonArray cells = json.array();
    QCOMPARE(cells.size(), values.size());
    // xlrd's xldate_as_tuple gives year, month, day, hour, minute and second; the expected tuples
    // are written the same way.
    const QJsonArray dateTime{2026, 2, 1, 9, 5, 0};
    const QJsonArray date{2026, 2, 1, 0, 0, 0};
    const QList<QJsonValue> read{6172.835, 12.5,     1234567.891,
                                 1234.0,   dateTime, date,
                                 date,     dateTime, QStringLiteral("Caneta")};
    for (int c = 0; c < cells.size(); ++c) {
        const QJsonArray cell = cells[c].toArray();
        // The codes are xlrd's cell types: 2 for a number (columns 0 to 3), 3 for a date (columns
        // 4 to 7) and 1 for text (column 8).
        const int type = c < 4 ? 2 : c < 8 ? 3 : 1; // number, date, text
        QCOMPARE(cell[0].toInt(), type);
        // Numbers are compared within a tolerance; date tuples and the text must match exactly.
        if (type == 2)
            QVERIFY(qAbs(cell[1].toDouble() - read[c].toDouble()) < 1e-9);
        else
            QCOMPARE(cell[1], read[c]);
        QCOMPARE(cell[2].toString(), codes[c]);
    }
}

// The templates' page header (the logo, the title right-aligned beside it)
// above a listing: the title goes into one of the listing's columns
// instead of making a column of its own that the rows leave empty.
void tst_ReportXlsWriter::titleAddsNoEmptyColumn() {
    Query q;
    Report report;
    itemsReport(report, q);
    // u is one pixel at 96 dpi expressed in millimetres (about 0.265), so the positions below are
    // given in pixels.
    constexpr double u = 25.4 / 96;
    QImage logo(16, 16, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    report.pageHeader.height = 68 * u;
    report.pageHeader.addImage(QStringLiteral("QRImage1"), QRectF(u, 2 * u, 150 * u, 56 * u), logo);
    // The title's left edge at 160 px falls after the second column's start at 51 px and before
    // the third's at 311 px; the check below expects it in column 1.
    report.pageHeader
        .addLabel(QStringLiteral("QRLabel1"), QRectF(160 * u, 20 * u, 558 * u, 26 * u),
                  QStringLiteral("Listagem Compra de Suprimentos"))
        .alignment = Qt::AlignRight | Qt::AlignVCenter;
    report.columnHeader.height = 20 * u;
    report.detail.height = 17 * u;
    // These three left edges become the sheet's three columns; nothing else may add one.
    const double lefts[] = {1, 51, 311};
    const char *fields[] = {"ID", "NAME", "PRICE"};
    for (int c = 0; c < 3; ++c) {
        report.columnHeader.addLabel(QStringLiteral("T%1").arg(c),
                                     QRectF(lefts[c] * u, u, 40 * u, 18 * u),
                                     QStringLiteral("T_%1").arg(QString::fromLatin1(fields[c])));
        report.detail.addDataText(QStringLiteral("D%1").arg(c),
                                  QRectF(lefts[c] * u, u, 40 * u, 15 * u),
                                  QString::fromLatin1(fields[c]));
    }
    const QString name = m_dir.filePath(QStringLiteral("titulo.xls"));
    QVERIFY(plat::ReportXlsWriter::write(report.layout(), name));
    BiffReader xls(readFile(name));
    QVERIFY2(xls.ok(), qPrintable(xls.error()));
    // The title in the column at its left edge; every column holds every row.
    QCOMPARE(xls.cells.value({0, 1}).toString(), QStringLiteral("Listagem Compra de Suprimentos"));
    // Row 1 holds the column titles and rows 2 to 201 the 200 dataset rows; each of them must fill
    // all three columns.
    for (int row = 1; row <= 201; ++row)
        for (int c = 0; c < 3; ++c)
            QVERIFY2(xls.cells.contains({row, c}),
                     qPrintable(QStringLiteral("%1,%2").arg(row).arg(c)));
    int columns = 0;
    for (auto it = xls.cells.cbegin(); it != xls.cells.cend(); ++it)
        columns = std::max(columns, it.key().second + 1);
    QCOMPARE(columns, 3);
}

// 70 000 rows: the title, the column titles and 65 534 rows fill the first
// sheet; the rest go on in a second, under the column titles again. The
// file is far beyond the 7 MB that the header's allocation table alone
// can address, and both readers read it whole.
void tst_ReportXlsWriter::longListingGoesOnInNextSheet() {
    constexpr int rows = 70000;
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // generate_series produces the 70 000 rows in the database. The day cycles through 365 dates
    // and the price is g × 1.25.
    q.setSql(QStringLiteral("SELECT g AS id, 'Item ' || g AS name, "
                            "'Descrição detalhada do material de número ' || g AS descricao, "
                            "date '2026-01-01' + g % 365 AS dia, g * 1.25 AS price "
                            "FROM generate_series(1, %1) g ORDER BY g")
                 .arg(rows));
    q.open();
    // This guard makes the row counts below meaningful.
    QCOMPARE(q.recordCount(), rows);
    Report report;
    report.dataSet = &q;
    report.pageHeader.height = 8;
    report.pageHeader.addLabel(QStringLiteral("Title"), QRectF(0, 0, 190, 6),
                               QStringLiteral("Listagem de Materiais"));
    report.columnHeader.height = 5;
    report.detail.height = 4;
    const QList<std::pair<const char *, double>> columns{
        {"ID", 0}, {"NAME", 20}, {"DESCRICAO", 45}, {"DIA", 130}, {"PRICE", 155}};
    for (int c = 0; c < columns.size(); ++c) {
        const QString field = QString::fromLatin1(columns[c].first);
        const double left = columns[c].second;
        // Each column reaches to 1 short of the next; for example, NAME is 45 − 20 − 1 = 24 wide.
        // The last column is 35 wide.
        const double width = c + 1 < columns.size() ? columns[c + 1].second - left - 1 : 35;
        report.columnHeader.addLabel(QStringLiteral("T_") + field, QRectF(left, 0, width, 4),
                                     field);
        ReportElement &d = report.detail.addDataText(QStringLiteral("D_") + field,
                                                     QRectF(left, 0, width, 4), field);
        if (field == QLatin1String("PRICE"))
            d.displayFormat = QStringLiteral("#,0.00");
    }
    report.pageFooter.height = 5;
    report.pageFooter.addSystemValue(QStringLiteral("F"), QRectF(0, 0, 60, 4),
                                     QStringLiteral("Página {page}"));
    const QString name = m_dir.filePath(QStringLiteral("longa.xls"));
    QVERIFY(plat::ReportXlsWriter::write(report.layout(), name));
    const QByteArray bytes = readFile(name);
    // The file must pass 10 MB, beyond what the header's own allocation table can address; this
    // holds only if the writer chains further allocation sectors.
    QVERIFY2(bytes.size() > 10 * 1024 * 1024, qPrintable(QString::number(bytes.size())));

    // The first sheet gives two rows to the title and the column titles, so with 65 536 rows it
    // takes ids 1 to 65 534.
    const int firstSheetRows = plat::XlsWorkbook::maxRows - 2;
    BiffReader xls(bytes);
    QVERIFY2(xls.ok(), qPrintable(xls.error()));
    QCOMPARE(xls.sheets.size(), 2);
    QCOMPARE(xls.sheets[0].name, QStringLiteral("Plan1"));
    QCOMPARE(xls.sheets[1].name, QStringLiteral("Plan2"));
    const auto &first = xls.sheets[0].cells;
    const auto &second = xls.sheets[1].cells;
    QCOMPARE(first.value({0, 0}).toString(), QStringLiteral("Listagem de Materiais"));
    for (int c = 0; c < columns.size(); ++c) {
        QCOMPARE(first.value({1, c}).toString(), QString::fromLatin1(columns[c].first));
        QCOMPARE(second.value({0, c}).toString(), QString::fromLatin1(columns[c].first));
    }
    QCOMPARE(first.value({2, 0}).toDouble(), 1.0);
    // The sheet's last row, at index maxRows − 1, holds the last id of the first sheet, and its
    // description is checked as text.
    QCOMPARE(first.value({plat::XlsWorkbook::maxRows - 1, 0}).toDouble(), double(firstSheetRows));
    QCOMPARE(first.value({plat::XlsWorkbook::maxRows - 1, 2}).toString(),
             QStringLiteral("Descrição detalhada do material de número %1").arg(firstSheetRows));
    // The second sheet repeats the column titles at row 0 and continues with the next id at row 1.
    QCOMPARE(second.value({1, 0}).toDouble(), double(firstSheetRows + 1));
    // The last id, 70 000, sits at row 70 000 − 65 534 = 4 466 of the second sheet, and its price
    // is 87 500.
    QCOMPARE(second.value({rows - firstSheetRows, 0}).toDouble(), double(rows));
    QCOMPARE(second.value({rows - firstSheetRows, 4}).toDouble(), rows * 1.25);
    // The total is 1 title, 5 column titles per sheet and 70 000 × 5 data cells: 350 011 cells.
    QCOMPARE(first.size() + second.size(), 1 + 2 * columns.size() + rows * int(columns.size()));

    // The other reader: every id once, in order, over the two sheets, each
    // row's date a date.
    const QJsonDocument json = xlrd(
        QStringLiteral(
            "b = xlrd.open_workbook(sys.argv[1])\n"
            "out = []\n"
            "for s in b.sheets():\n"
            "    ids = [int(s.cell_value(r, 0)) for r in range(s.nrows)"
            " if s.cell_type(r, 0) == xlrd.XL_CELL_NUMBER]\n"
            "    dates = sum(1 for r in range(s.nrows) if s.cell_type(r, 3) == xlrd.XL_CELL_DATE)\n"
            "    out.append({'name': s.name, 'nrows': s.nrows, 'ncols': s.ncols, 'ids': ids,"
            " 'dates': dates})\n"
            "print(json.dumps(out))\n"),
        name);
    XLRD_READ(json);
    const QJsonArray sheets = json.array();
    QCOMPARE(sheets.size(), 2);
    QList<int> ids;
    int dates = 0;
    for (const QJsonValue &sheet : sheets) {
        QCOMPARE(sheet[QStringLiteral("ncols")].toInt(), int(columns.size()));
        for (const QJsonValue &id : sheet[QStringLiteral("ids")].toArray())
            ids << id.toInt();
        dates += sheet[QStringLiteral("dates")].toInt();
    }
    // The first sheet is full to the last row; the second holds its title row plus 4 466 rows.
    QCOMPARE(sheets[0][QStringLiteral("nrows")].toInt(), plat::XlsWorkbook::maxRows);
    QCOMPARE(sheets[1][QStringLiteral("nrows")].toInt(), 1 + rows - firstSheetRows);
    QCOMPARE(ids.size(), rows);
    for (int i = 0; i < rows; ++i)
        QCOMPARE(ids[i], i + 1);
    // Every one of the 70 000 day cells must be typed as a date, not just as a plain number.
    QCOMPARE(dates, rows);
}

void tst_ReportXlsWriter::emptyReportWritesNothing() {
    const QString name = m_dir.filePath(QStringLiteral("empty.xls"));
    // A file already sits at the target name, so the test can show that a failed write leaves no
    // file behind, not even the old one.
    QFile stale(name);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    // A default ReportDocument has no pages, and writing it must report failure.
    QVERIFY(!plat::ReportXlsWriter::write(plat::ReportDocument(), name));
    QVERIFY(!QFile::exists(name));
}

QTEST_MAIN(tst_ReportXlsWriter)
#include "tst_ReportXlsWriter.moc"
