/*
 * Builds banded reports over the report_rows table that initTestCase creates through DataTestDb,
 * lays them out with Report::layout into a ReportDocument of pages of primitives, and checks both
 * the primitives and what the poppler tools or a painted image show. openRows, buildListing,
 * addGroupOnNewPages and addParts put together the common queries and bands. itemsOf picks an
 * element's primitives by name, on all pages or on one page. Two kinds of process-wide state are
 * changed here and set back before the checks or the next test: the default locale and the
 * printer's output file.
 */
#include "PdfText.h"
#include "ReportFixture.h"

#include "reports/Report.h"
#include "reports/ReportPagePainter.h"
#include "reports/ReportPdfWriter.h"
#include "reports/ReportPrinter.h"
#include "reports/ReportSubDetail.h"
#include "reports/TextMeasurer.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using plat::PageOrientation;
using plat::PaperSize;
using plat::Query;
using plat::Report;
using plat::ReportDocument;
using plat::ReportElement;
using plat::ReportPrimitive;

// These declarations let the data-driven tests put the two enums in QTest columns and read them
// back with QFETCH.
Q_DECLARE_METATYPE(plat::PaperSize)
Q_DECLARE_METATYPE(plat::PageOrientation)

// Laying a banded report out over a real dataset and writing it to PDF:
// page breaks, page numbers, orientation, growing memos, groups with
// totals, sub-details and the empty-dataset rule.
class tst_Report : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void listingToPdf();
    void paperAndOrientation_data();
    void paperAndOrientation();
    void memoGrowsItsBand();
    void shiftedElementsMoveTogether();
    void memoTallerThanPageSplits();
    void numbersByTheProductRule_data();
    void numbersByTheProductRule();
    void figuresShrinkToTheirBox_data();
    void figuresShrinkToTheirBox();
    void longTextsStayInTheirBox_data();
    void longTextsStayInTheirBox();
    void longTextsStayInTheirBoxOnScreen_data();
    void longTextsStayInTheirBoxOnScreen();
    void fittedTextsWholeOnScreen_data();
    void fittedTextsWholeOnScreen();
    void emptyDataset_data();
    void emptyDataset();
    void groupsWithTotalsAndNewPages();
    void groupPagesNumberedOnTheirOwn();
    void subDetailPerRowAndCallbacks();
    void subDetailRowRange();
    void logoOnEveryPage();
    void logoKeepsItsColours_data();
    void logoKeepsItsColours();

private:
    // With an empty where, the query reads all 200 rows. ORDER BY id keeps the row order that the
    // checks on printed sequences rely on.
    void openRows(Query &q, const QString &where = {});
    void buildListing(Report &report, Query &q);
    // A group on GRP whose header (G_Grp) starts a new page.
    static plat::ReportGroup &addGroupOnNewPages(Report &report);
    // The parts of the band's rows: id * 10 of the ids up to `upTo` (a
    // value or a parameter), a line each, closed by "--".
    static plat::ReportSubDetail &addParts(plat::ReportBand &band, Query &sub, const QString &upTo);
    // A negative page, the default, searches every page; any other value searches only that
    // zero-based page.
    static QList<ReportPrimitive> itemsOf(const ReportDocument &doc, const QString &element,
                                          int page = -1);

    std::unique_ptr<DataTestDb> m_db;
    QTemporaryDir m_dir;
};

// The database and its table are created once for all tests, and only after the temporary folder
// for the PDFs is known to exist.
void tst_Report::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_db = std::make_unique<DataTestDb>(QStringLiteral("report"), reportRowsTable());
}

void tst_Report::cleanupTestCase() {
    m_db.reset();
}

// The where text is spliced in before ORDER BY, for example "WHERE id BETWEEN 6 AND 8".
void tst_Report::openRows(Query &q, const QString &where) {
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT * FROM public.report_rows %1 ORDER BY id").arg(where));
    q.open();
}

// A listing as the product's templates print it: title, column titles,
// one line per row and a footer with emission date and page numbers.
void tst_Report::buildListing(Report &report, Query &q) {
    report.title = QStringLiteral("Listagem de Itens");
    report.creator = QStringLiteral("Programa de Teste");
    report.dataSet = &q;
    report.printTime = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    const double width = report.page.bodyRect().width();
    report.pageHeader.height = 12;
    report.pageHeader
        .addLabel(QStringLiteral("QRLabel1"), QRectF(0, 0, width, 8),
                  QStringLiteral("Relação de Itens"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    report.pageHeader.addLine(QStringLiteral("QRShape1"), QPointF(0, 10), QPointF(width, 10));
    report.columnHeader.height = 6;
    report.columnHeader.fill = Qt::lightGray;
    report.columnHeader.addLabel(QStringLiteral("H_Id"), QRectF(0, 0, 20, 5),
                                 QStringLiteral("Código"));
    report.columnHeader.addLabel(QStringLiteral("H_Name"), QRectF(25, 0, 60, 5),
                                 QStringLiteral("Nome"));
    report.detail.height = 5;
    report.detail.addDataText(QStringLiteral("D_Id"), QRectF(0, 0, 20, 5), QStringLiteral("ID"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    report.detail.addDataText(QStringLiteral("D_Name"), QRectF(25, 0, 60, 5),
                              QStringLiteral("NAME"));
    // With this format, a price of 1.5 prints as "1,50" and 300 as "300,00", as listingToPdf
    // expects.
    report.detail
        .addDataText(QStringLiteral("D_Price"), QRectF(90, 0, 30, 5), QStringLiteral("PRICE"))
        .displayFormat = QStringLiteral("#,0.00;-#,0.00");
    report.pageFooter.height = 8;
    report.pageFooter.addLabel(QStringLiteral("QRLabel4"), QRectF(0, 2, 80, 5),
                               QStringLiteral("DORVA - Sistemas Corporativos"));
    report.pageFooter.addSystemValue(QStringLiteral("QRSysData1"), QRectF(85, 2, 50, 5),
                                     QStringLiteral("Emissão: {datetime}"));
    report.pageFooter.addSystemValue(QStringLiteral("QRSysData2"), QRectF(140, 2, 50, 5),
                                     QStringLiteral("Página: {page} de {pages}"));
}

// Grouping on GRP means that a new group starts wherever the value of grp changes between rows,
// and the group header prints that value.
plat::ReportGroup &tst_Report::addGroupOnNewPages(Report &report) {
    plat::ReportGroup &group = report.addGroup(QStringLiteral("GRP"));
    group.header.height = 6;
    group.header.newPageBefore = true;
    group.header.addDataText(QStringLiteral("G_Grp"), QRectF(0, 0, 40, 5), QStringLiteral("GRP"));
    return group;
}

// Primitives with no source element are never matched.
QList<ReportPrimitive> tst_Report::itemsOf(const ReportDocument &doc, const QString &element,
                                           int page) {
    QList<ReportPrimitive> found;
    for (int p = 0; p < doc.pageCount(); ++p)
        if (page < 0 || p == page)
            for (const ReportPrimitive &item : doc.pages[p].items)
                if (item.source && item.source->name() == element)
                    found << item;
    return found;
}

// The cursor is moved to row 42 before layout so the test can check that layout reads every row
// and then puts the caller's row back.
void tst_Report::listingToPdf() {
    Query q;
    openRows(q);
    q.setRecNo(42);
    Report report;
    buildListing(report, q);
    const ReportDocument doc = report.layout();
    QVERIFY(doc.pageCount() > 1);
    QCOMPARE(itemsOf(doc, QStringLiteral("D_Id")).size(), 200);
    QCOMPARE(q.recNo(), 42); // the caller's row is kept

    const QString file = m_dir.filePath(QStringLiteral("listing.pdf"));
    // Title and creator are checked through pdfinfo, so they must reach the PDF's document
    // information.
    QVERIFY(plat::ReportPdfWriter::write(doc, file));
    const int pages = doc.pageCount();
    QCOMPARE(pdfInfo(file, QStringLiteral("Pages")), QString::number(pages));
    QCOMPARE(pdfInfo(file, QStringLiteral("Title")), QStringLiteral("Listagem de Itens"));
    QCOMPARE(pdfInfo(file, QStringLiteral("Creator")), QStringLiteral("Programa de Teste"));

    const QString first = pdfText(file, 1);
    QVERIFY2(first.contains(QStringLiteral("Relação de Itens")), qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("DORVA - Sistemas Corporativos")));
    QVERIFY(first.contains(QStringLiteral("Emissão: 05/03/2024 14:30:00")));
    QVERIFY(first.contains(QStringLiteral("Página: 1 de %1").arg(pages)));
    QVERIFY(first.contains(QStringLiteral("Item 1 ")));
    QVERIFY(first.contains(QStringLiteral("1,50")));
    const QString last = pdfText(file, pages);
    QVERIFY(last.contains(QStringLiteral("Página: %1 de %1").arg(pages)));
    QVERIFY(last.contains(QStringLiteral("Item 200")));
    QVERIFY(last.contains(QStringLiteral("300,00")));
    QVERIFY(last.contains(QStringLiteral("Código"))); // column titles on every page

    // No row is lost or printed twice across the page breaks.
    QString all;
    for (int p = 1; p <= pages; ++p)
        all += pdfText(file, p);
    // The word boundaries keep "Item 1" from also matching "Item 10" or "Item 100", so each
    // sampled id must appear exactly once across all pages.
    for (int id : {1, 49, 50, 51, 99, 100, 150, 199, 200})
        QCOMPARE(all.count(QRegularExpression(QStringLiteral("\\bItem %1\\b").arg(id))), 1);
}

// Page sizes are in points as pdfinfo reports them. Landscape swaps A4's 595 x 842 to 842 x 595.
void tst_Report::paperAndOrientation_data() {
    QTest::addColumn<PaperSize>("paper");
    QTest::addColumn<PageOrientation>("orientation");
    QTest::addColumn<QString>("pageSize");
    QTest::newRow("A4 portrait") << PaperSize::A4 << PageOrientation::Portrait
                                 << QStringLiteral("595 x 842");
    QTest::newRow("A4 landscape") << PaperSize::A4 << PageOrientation::Landscape
                                  << QStringLiteral("842 x 595");
    QTest::newRow("Letter portrait")
        << PaperSize::Letter << PageOrientation::Portrait << QStringLiteral("612 x 792");
}

void tst_Report::paperAndOrientation() {
    QFETCH(PaperSize, paper);
    QFETCH(PageOrientation, orientation);
    QFETCH(QString, pageSize);
    Query q;
    openRows(q);
    Report report;
    report.page.paper = paper;
    report.page.orientation = orientation;
    buildListing(report, q);
    const ReportDocument doc = report.layout();
    const QString file = m_dir.filePath(QStringLiteral("paper.pdf"));
    QVERIFY(plat::ReportPdfWriter::write(doc, file));
    QVERIFY2(pdfInfo(file, QStringLiteral("Page size")).startsWith(pageSize),
             qPrintable(pdfInfo(file, QStringLiteral("Page size"))));
    // A landscape page holds fewer rows, so it needs more pages.
    const double rowsPerPage = 200.0 / doc.pageCount();
    // Rows per page times the 5 mm detail height must stay under the body height, so no page holds
    // more rows than fit.
    QVERIFY(rowsPerPage * 5 < report.page.bodyRect().height());
    QVERIFY(pdfText(file, doc.pageCount()).contains(QStringLiteral("Item 200")));
}

void tst_Report::memoGrowsItsBand() {
    Query q;
    // Rows 6 to 8 put id 7, the only long note, between two short ones.
    openRows(q, QStringLiteral("WHERE id BETWEEN 6 AND 8"));
    Report report;
    report.dataSet = &q;
    report.detail.height = 6;
    report.detail.addDataText(QStringLiteral("D_Id"), QRectF(0, 0, 15, 5), QStringLiteral("ID"));
    ReportElement &memo = report.detail.addMemo(QStringLiteral("D_Note"), QRectF(20, 0, 60, 5));
    memo.fieldName = QStringLiteral("NOTE");
    // Follows the memo down as it grows.
    report.detail
        .addLabel(QStringLiteral("D_After"), QRectF(20, 5, 60, 4), QStringLiteral("fim da nota"))
        .shiftRelativeTo = &memo;
    const ReportDocument doc = report.layout();
    QCOMPARE(doc.pageCount(), 1);

    const auto notes = itemsOf(doc, QStringLiteral("D_Note"));
    const auto ids = itemsOf(doc, QStringLiteral("D_Id"));
    const auto after = itemsOf(doc, QStringLiteral("D_After"));
    QCOMPARE(notes.size(), 3);
    QCOMPARE(notes[0].rect.height(), 5.0); // "curta" fits the design height
    QVERIFY(notes[1].rect.height() > 20);  // id 7 wraps over many lines
    QVERIFY(notes[1].text.count(u'\n') >= 4);
    QVERIFY(notes[1].text.simplified().startsWith(QStringLiteral("palavra longa palavra")));
    // The 0.01 mm tolerance absorbs floating-point error in positions built from summed heights.
    QVERIFY(after[1].rect.top() >= notes[1].rect.bottom() - 0.01);
    // The next row starts below the grown band; a short row keeps its
    // height (the label reaches 9 mm).
    QVERIFY(ids[2].rect.top() >= after[1].rect.bottom() - 0.01);
    QCOMPARE(ids[1].rect.top() - ids[0].rect.top(), 9.0);
}

// Elements hung one below the other move together: a memo's growth
// carries the memo under it and whatever hangs below that one, past a
// hidden element too, so no line is printed over another.
void tst_Report::shiftedElementsMoveTogether() {
    // Forty words do not fit a 40 mm line, so both memos grow past their 5 mm design height.
    const QString words = QStringLiteral("palavra ").repeated(40);
    Report report;
    plat::ReportBand &band = report.titleBand;
    band.height = 20;
    ReportElement &first = band.addMemo(QStringLiteral("First"), QRectF(0, 0, 40, 5), words);
    ReportElement &second = band.addMemo(QStringLiteral("Second"), QRectF(0, 6, 40, 5), words);
    second.shiftRelativeTo = &first;
    ReportElement &hidden =
        band.addLabel(QStringLiteral("Hidden"), QRectF(50, 12, 40, 5), QStringLiteral("oculto"));
    hidden.shiftRelativeTo = &second;
    hidden.visible = false;
    band.addLabel(QStringLiteral("Below"), QRectF(0, 12, 40, 5), QStringLiteral("abaixo"))
        .shiftRelativeTo = &second;
    band.addLabel(QStringLiteral("BelowHidden"), QRectF(50, 18, 40, 5), QStringLiteral("fim"))
        .shiftRelativeTo = &hidden;
    const ReportDocument doc = report.layout();
    const ReportPrimitive one = itemsOf(doc, QStringLiteral("First")).first();
    const ReportPrimitive two = itemsOf(doc, QStringLiteral("Second")).first();
    const ReportPrimitive below = itemsOf(doc, QStringLiteral("Below")).first();
    const ReportPrimitive last = itemsOf(doc, QStringLiteral("BelowHidden")).first();
    QVERIFY(itemsOf(doc, QStringLiteral("Hidden")).isEmpty());
    QVERIFY(one.rect.height() > 10);
    // Each keeps its gap under the one above it.
    QCOMPARE(two.rect.top() - one.rect.bottom(), 1.0);
    QCOMPARE(below.rect.top() - two.rect.bottom(), 1.0);
    QCOMPARE(last.rect.top() - two.rect.bottom(), 7.0);
}

void tst_Report::memoTallerThanPageSplits() {
    // No dataset: the title prints once; its memo needs about three pages.
    QStringList words;
    // Numbered words w1 to w1500 make any lost, repeated or reordered word visible in the joined
    // text.
    for (int i = 1; i <= 1500; ++i)
        words << QStringLiteral("w%1").arg(i);
    Report report;
    report.titleBand.addMemo(QStringLiteral("Texto"), QRectF(0, 0, 100, 5), words.join(u' '));
    report.pageFooter.height = 6;
    report.pageFooter.addSystemValue(QStringLiteral("Pag"), QRectF(0, 0, 40, 5),
                                     QStringLiteral("Pág. {page}"));
    const ReportDocument doc = report.layout();
    QVERIFY2(doc.pageCount() >= 2, qPrintable(QString::number(doc.pageCount())));
    QString joined;
    for (const auto &part : itemsOf(doc, QStringLiteral("Texto"))) {
        // Each piece of the split memo must end above the 6 mm page footer at the bottom of the
        // body.
        QVERIFY(part.rect.bottom() <= report.page.bodyRect().bottom() - 6 + 0.01);
        joined += part.text + u'\n';
    }
    QCOMPARE(joined.simplified(), words.join(u' ')); // every word, once, in order
    // The footer on the last page shows the page count, for example "Pág. 3" on a three-page
    // document.
    QCOMPARE(itemsOf(doc, QStringLiteral("Pag"), doc.pageCount() - 1).first().text,
             QStringLiteral("Pág. %1").arg(doc.pageCount()));
}

void tst_Report::numbersByTheProductRule_data() {
    workstationRows();
}

// Formatted or not, numbers and dates print with the product's separators
// whatever the workstation's locale: no "6172.835" beside "12,50".
void tst_Report::numbersByTheProductRule() {
    QFETCH(QString, workstation);
    // The default locale is set back right after layout, before any comparison, so a failing check
    // cannot leave it changed for the tests that follow.
    QLocale::setDefault(QLocale(workstation));
    Query q;
    Report report;
    report.detail.height = 10;
    // Six boxes on the first line, the rest on the second.
    typedValuesReport(report, q, [](int n) { return QRectF(n % 6 * 31, n / 6 * 5, 30, 5); });
    report.summary.height = 5;
    ReportElement &soma = report.summary.addDataText(QStringLiteral("Soma"), QRectF(0, 0, 40, 5),
                                                     QStringLiteral("TOTAL"));
    soma.aggregate = ReportElement::Aggregate::Sum;
    soma.displayFormat = QStringLiteral("#,0.00;-#,0.00");
    ReportElement &bruto = report.summary.addDataText(
        QStringLiteral("SomaBruta"), QRectF(50, 0, 40, 5), QStringLiteral("BRUTO"));
    bruto.aggregate = ReportElement::Aggregate::Sum;
    const ReportDocument doc = report.layout();
    QLocale::setDefault(QLocale::system());

    const QStringList expectedRows{QStringLiteral("6172,835"),
                                   QStringLiteral("12,50"),
                                   QStringLiteral("1.234.567,89"),
                                   QStringLiteral("1234"),
                                   QStringLiteral("01/02/2026 09:05:00"),
                                   QStringLiteral("01/02/2026"),
                                   QStringLiteral("01/02/2026"),
                                   QStringLiteral("01/02/2026 09:05"),
                                   QStringLiteral("Caneta")};
    for (int i = 0; i < expectedRows.size(); ++i)
        QCOMPARE(itemsOf(doc, QStringLiteral("C%1").arg(i)).first().text, expectedRows[i]);
    // TOTAL is 1234567.891 in both rows. Their sum, 2469135.782, prints as "2.469.135,78" with the
    // format, while the unformatted sum of BRUTO, 12345.67, prints with no group separator.
    QCOMPARE(itemsOf(doc, QStringLiteral("Soma")).first().text, QStringLiteral("2.469.135,78"));
    QCOMPARE(itemsOf(doc, QStringLiteral("SomaBruta")).first().text, QStringLiteral("12345,67"));
    // Printed as laid out.
    const QString file = m_dir.filePath(QStringLiteral("numeros-%1.pdf").arg(workstation));
    QVERIFY(plat::ReportPdfWriter::write(doc, file));
    const QString text = pdftext::text(file);
    for (const QString &e : expectedRows)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
}

void tst_Report::figuresShrinkToTheirBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("smaller");
    QTest::addColumn<bool>("whole"); // on one line, not cut
    // Columns: the figure, its box width in mm, whether it wraps, whether the font must shrink and
    // whether it must print whole on one line.
    QTest::newRow("fits") << "1.100,03" << 20.0 << false << false << true;
    QTest::newRow("wider: smaller") << "9.999.999,99999" << 19.0 << false << true << true;
    QTest::newRow("wider than at the floor: cut")
        << "99.999.999.999,99999" << 12.0 << false << true << false;
    QTest::newRow("wider than at the floor: wrapped")
        << "99.999.999.999,99999" << 12.0 << true << true << false;
}

// A figure wider than its box prints in a smaller font, no smaller than
// its floor, on the baseline of its row; only what is still too wide at
// the floor is cut, or wrapped where its box grows.
void tst_Report::figuresShrinkToTheirBox() {
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(bool, wrap);
    QFETCH(bool, smaller);
    QFETCH(bool, whole);
    Report report;
    report.titleBand.height = 5;
    QFont font;
    font.setPointSizeF(7.5);
    ReportElement &figure =
        report.titleBand.addLabel(QStringLiteral("Figure"), QRectF(10, 1, width, 4.2), text);
    figure.font = font;
    figure.alignment = Qt::AlignRight | Qt::AlignTop;
    // The font may shrink from 7.5 points to no less than this 6-point floor.
    figure.minimumPointSize = 6;
    figure.wordWrap = wrap;
    const ReportPrimitive item = itemsOf(report.layout(), QStringLiteral("Figure")).first();
    const double points = item.font.pointSizeF();
    QVERIFY2(smaller ? points < 7.5 && points >= 6 : points == 7.5,
             qPrintable(QString::number(points)));
    // A figure counts as whole only when the printed text equals the original, with no cut and no
    // line break.
    QCOMPARE(item.text == text, whole);
    for (const QString &line : item.text.split(u'\n'))
        QVERIFY2(plat::TextMeasurer::textWidth(line, item.font) <= width, qPrintable(line));
    if (!whole)
        QCOMPARE(points, 6.0);
    // When the figure wraps, removing the line breaks must give back every character of the
    // original.
    if (!whole && wrap)
        QCOMPARE(QString(item.text).remove(u'\n'), text);
    // The printed top plus the ascent of the printed font must equal the designed top plus the
    // ascent of the 7.5-point font. A smaller font therefore starts lower, so the baseline does
    // not move.
    QCOMPARE(item.rect.top() + plat::TextMeasurer::ascent(item.font),
             1 + report.page.margins.top() + plat::TextMeasurer::ascent(font));
}

void tst_Report::longTextsStayInTheirBox_data() {
    QTest::addColumn<bool>("printer");
    QTest::newRow("pdf file") << false;
    QTest::newRow("printer") << true;
}

// A company name longer than its column is cut with an ellipsis instead of
// running over the amount beside it; a label with more lines than its box
// holds keeps the lines that fit; a page number too wide for its box too.
void tst_Report::longTextsStayInTheirBox() {
    QFETCH(bool, printer);
    const QString longName = QStringLiteral("Companhia Brasileira de Distribuição Atacadista "
                                            "de Materiais Elétricos e Hidráulicos do Nordeste");
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The name comes from a bound parameter, so every row gets the long text with its id appended.
    // Price times 4115.5 gives amounts such as 1.5 * 4115.5 = 6173.25, printed as "6.173,25".
    q.setSql(QStringLiteral("SELECT id, :nome || ' ' || id AS name, price * 4115.5 AS price "
                            "FROM public.report_rows WHERE id <= 40 ORDER BY id"));
    q.paramByName(QStringLiteral("nome")).setAsString(longName);
    q.open();
    Report report;
    report.dataSet = &q;
    report.pageHeader.height = 12;
    // Four lines in a 9 mm box: only as many lines as int(9 / lineHeight) are kept, and the last
    // kept line ends with an ellipsis.
    report.pageHeader.addLabel(QStringLiteral("Head"), QRectF(0, 0, 40, 9),
                               QStringLiteral("linha um\nlinha dois\nlinha três\nlinha quatro"));
    report.pageHeader.addLabel(QStringLiteral("Right"), QRectF(42, 0, 40, 5),
                               QStringLiteral("ao lado"));
    report.detail.height = 5;
    report.detail.addDataText(QStringLiteral("D_Id"), QRectF(0, 0, 8, 5), QStringLiteral("ID"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    report.detail.addDataText(QStringLiteral("D_Name"), QRectF(10, 0, 60, 5),
                              QStringLiteral("NAME"));
    ReportElement &price = report.detail.addDataText(QStringLiteral("D_Price"),
                                                     QRectF(70, 0, 25, 5), QStringLiteral("PRICE"));
    price.alignment = Qt::AlignRight | Qt::AlignTop;
    price.displayFormat = QStringLiteral("#,0.00");
    report.pageFooter.height = 6;
    // A 10 mm box is too narrow for the page text, so it must be cut as well.
    report.pageFooter.addSystemValue(QStringLiteral("Pag"), QRectF(150, 0, 10, 5),
                                     QStringLiteral("Página {page} de {pages}"));
    const ReportDocument doc = report.layout();

    // Every text line of the laid-out pages fits the width of its box.
    for (const auto &page : doc.pages)
        for (const ReportPrimitive &item : page.items)
            if (item.kind == ReportPrimitive::Kind::Text)
                for (const QString &line : item.text.split(u'\n'))
                    QVERIFY2(plat::TextMeasurer::textWidth(line, item.font) <=
                                 item.rect.width() + 0.01,
                             qPrintable(line));
    const auto names = itemsOf(doc, QStringLiteral("D_Name"));
    QCOMPARE(names.size(), 40);
    // QChar(0x2026) is the ellipsis. wholeText() still gives the uncut value.
    QVERIFY2(names[0].text.endsWith(QChar(0x2026)), qPrintable(names[0].text));
    QCOMPARE(names[0].wholeText(), longName + QStringLiteral(" 1"));
    const auto head = itemsOf(doc, QStringLiteral("Head"), 0).first();
    QCOMPARE(head.text.count(u'\n') + 1, int(9 / head.lineHeight));
    QVERIFY(head.text.endsWith(QChar(0x2026)));

    const QString file = m_dir.filePath(QStringLiteral("long-%1.pdf").arg(printer));
    if (printer) {
        // The printer's output is sent to the file only for this call and cleared afterwards, so
        // later direct printing goes to the printer again.
        plat::ReportPrinter::setOutputFile(file);
        QVERIFY(plat::ReportPrinter::printDirect(doc));
        plat::ReportPrinter::setOutputFile(QString());
    } else {
        QVERIFY(plat::ReportPdfWriter::write(doc, file));
    }
    // Read back: nothing printed over anything else, the names end before
    // the amounts begin, and each amount is printed whole.
    const double ptPerMm = 72 / 25.4;
    // The price box starts at 70 mm inside the left margin, converted to points to match the word
    // boxes that pdftext reports, with 0.5 pt allowed for rounding.
    const double nameEnd = (report.page.margins.left() + 70) * ptPerMm;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const QList<pdftext::Word> words = pdftext::words(file, p);
        QVERIFY2(!words.isEmpty(), "nothing printed");
        const QStringList over = pdftext::overprints(words);
        QVERIFY2(over.isEmpty(), qPrintable(over.join(u'\n')));
        for (const pdftext::Word &w : words)
            if (longName.contains(w.text))
                QVERIFY2(w.box.right() <= nameEnd + 0.5, qPrintable(w.text));
    }
    QStringList printed;
    for (const pdftext::Word &w : pdftext::words(file, 1))
        printed << w.text;
    // Each amount on the first page must come back as one word, so none was cut or split.
    for (const ReportPrimitive &item : itemsOf(doc, QStringLiteral("D_Price"), 0))
        QVERIFY2(printed.contains(item.text), qPrintable(item.text));
    // The label beside the cut heading must still print.
    QVERIFY(printed.contains(QStringLiteral("ao")));
}

void tst_Report::longTextsStayInTheirBoxOnScreen_data() {
    QTest::addColumn<double>("zoom");
    QTest::newRow("whole page") << 0.35;
    QTest::newRow("half") << 0.5;
    QTest::newRow("real size") << 1.0;
    QTest::newRow("enlarged") << 1.7;
}

// On the screen, at any zoom, a cut text leaves the paper right of its box
// blank, although the screen's glyphs are not as wide as the layout's.
void tst_Report::longTextsStayInTheirBoxOnScreen() {
    QFETCH(double, zoom);
    Report report;
    report.detail.height = 5;
    report.titleBand.height = 30;
    // Label i repeats its text i + 1 times, so every label is wider than its 60 mm box.
    for (int i = 0; i < 5; ++i)
        report.titleBand.addLabel(QStringLiteral("L%1").arg(i), QRectF(10, i * 5, 60, 5),
                                  QStringLiteral("Companhia Brasileira de Distribuição de "
                                                 "Materiais Elétricos %1")
                                      .arg(i)
                                      .repeated(i + 1));
    const ReportDocument doc = report.layout();
    // At zoom 1 this is about 3.78 px per mm, so the image of an A4 page is 793 x 1122 px.
    const double pxPerMm = 96 / 25.4 * zoom;
    QImage page(QSize(int(210 * pxPerMm), int(297 * pxPerMm)), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter lives in its own block so painting has finished before the pixels are read.
        QPainter painter(&page);
        plat::ReportPagePainter::paint(painter, doc.pages.front(), zoom);
    }
    // The boxes end at 10 + 10 + 60 mm from the paper's left edge.
    const int from = int(std::ceil(80 * pxPerMm)) + 1;
    const int to = int(95 * pxPerMm);
    int inked = 0;
    for (int y = int(10 * pxPerMm); y < int(35 * pxPerMm); ++y)
        for (int x = from; x < to; ++x)
            inked += page.pixelColor(x, y) != QColor(Qt::white);
    QCOMPARE(inked, 0);
    // Inside the boxes, the texts are there.
    int inside = 0;
    for (int y = int(10 * pxPerMm); y < int(35 * pxPerMm); ++y)
        for (int x = int(25 * pxPerMm); x < int(75 * pxPerMm); ++x)
            inside += page.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(inside > 0);
}

void tst_Report::fittedTextsWholeOnScreen_data() {
    QTest::addColumn<double>("zoom");
    QTest::newRow("real size") << 1.0;
    QTest::newRow("page width") << 1.3;
    QTest::newRow("enlarged") << 1.7;
    QTest::newRow("twice") << 2.0;
}

// A text the layout found room for keeps every letter on the screen, even
// where the screen's glyphs come out wider than the layout measured them:
// in a box just as wide as the layout measures it, a line ending in a
// block shows the whole block, as in a box with room to spare.
void tst_Report::fittedTextsWholeOnScreen() {
    QFETCH(double, zoom);
    const QString text = QStringLiteral("lançamento; Conta contábil 3.1.02.004 sem centro \u2588");
    Report report;
    report.detail.height = 5;
    report.titleBand.height = 20;
    QFont font;
    font.setPointSizeF(10);
    // The Fitted box is exactly as wide as the layout measures the text, plus 0.01 mm so the text
    // is not cut. Roomy has 40 mm more.
    const double width = plat::TextMeasurer::textWidth(text, font) + 0.01;
    for (const auto &[name, top, room] : {std::tuple{"Fitted", 2.0, 0.0}, {"Roomy", 10.0, 40.0}})
        report.titleBand.addLabel(QString::fromLatin1(name), QRectF(10, top, width + room, 5), text)
            .font = font;
    const ReportDocument doc = report.layout();
    const double pxPerMm = 96 / 25.4 * zoom;
    QImage page(QSize(int(210 * pxPerMm), int(40 * pxPerMm)), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        plat::ReportPagePainter::paint(painter, doc.pages.front(), zoom);
    }
    // The block: the widest last dark run along the rows of a line.
    auto block = [&](double fromMm, double toMm) {
        int widest = 0;
        for (int y = int((10 + fromMm) * pxPerMm); y < int((10 + toMm) * pxPerMm); ++y) {
            int run = 0;
            int last = 0;
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 128) {
                    ++run;
                    last = run;
                } else {
                    run = 0;
                }
            }
            widest = std::max(widest, last);
        }
        return widest;
    };
    // Roomy's line lies 10 to 15 mm below the page top (10 mm margin plus its top of 10), and more
    // than 3 px of block proves the block was painted.
    const int whole = block(10, 15);
    QVERIFY(whole > 3);
    // The block of the Fitted line must show at least 80 percent of the width it has in the roomy
    // box.
    QVERIFY2(block(2, 7) >= 0.8 * whole,
             qPrintable(QStringLiteral("%1 of %2 px").arg(block(2, 7)).arg(whole)));
}

void tst_Report::emptyDataset_data() {
    QTest::addColumn<bool>("printIfEmpty");
    QTest::addColumn<int>("pages");
    QTest::newRow("prints title and summary") << true << 1;
    QTest::newRow("prints nothing") << false << 0;
}

void tst_Report::emptyDataset() {
    QFETCH(bool, printIfEmpty);
    QFETCH(int, pages);
    Query q;
    // No id is negative, so the query opens empty.
    openRows(q, QStringLiteral("WHERE id < 0"));
    Report report;
    buildListing(report, q);
    report.printIfEmpty = printIfEmpty;
    report.titleBand.height = 8;
    report.titleBand.addLabel(QStringLiteral("T"), QRectF(0, 0, 80, 6), QStringLiteral("Título"));
    report.summary.height = 6;
    report.summary.addLabel(QStringLiteral("S"), QRectF(0, 0, 80, 5), QStringLiteral("Fim"));
    const ReportDocument doc = report.layout();
    QCOMPARE(doc.pageCount(), pages);

    const QString file = m_dir.filePath(QStringLiteral("empty.pdf"));
    // A file left from before must be removed, or left unwritten, when the report has no pages, so
    // write() returns false and the file no longer exists.
    QFile stale(file);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("old report");
    stale.close();
    QCOMPARE(plat::ReportPdfWriter::write(doc, file), pages > 0);
    QCOMPARE(QFile::exists(file), pages > 0); // no stale file left to mail
    if (pages > 0) {
        const QString text = pdfText(file, 1);
        QVERIFY(text.contains(QStringLiteral("Título")));
        QVERIFY(text.contains(QStringLiteral("Fim")));
        // With printIfEmpty, the column titles still print while no detail row does.
        QVERIFY(text.contains(QStringLiteral("Código")));
        QVERIFY(itemsOf(doc, QStringLiteral("D_Id")).isEmpty());
    }
}

void tst_Report::groupsWithTotalsAndNewPages() {
    Query q;
    openRows(q);
    Report report;
    buildListing(report, q);
    plat::ReportGroup &group = addGroupOnNewPages(report);
    group.footer.height = 6;
    ReportElement &count = group.footer.add(ReportElement::Kind::DataText,
                                            QStringLiteral("G_Count"), QRectF(0, 0, 40, 5));
    count.aggregate = ReportElement::Aggregate::Count;
    // The text before the comma is printed as is, so a count of 49 shows as "Total:49".
    count.displayFormat = QStringLiteral("Total:,0");
    ReportElement &sum = group.footer.addDataText(QStringLiteral("G_Sum"), QRectF(50, 0, 40, 5),
                                                  QStringLiteral("PRICE"));
    sum.aggregate = ReportElement::Aggregate::Sum;
    sum.displayFormat = QStringLiteral("#,0.00");
    report.summary.height = 6;
    ReportElement &all =
        report.summary.addDataText(QStringLiteral("S_Count"), QRectF(0, 0, 40, 5), QString());
    all.aggregate = ReportElement::Aggregate::Count;

    const ReportDocument doc = report.layout();
    QStringList counts;
    for (const auto &item : itemsOf(doc, QStringLiteral("G_Count")))
        counts << item.text;
    // grp is g / 50 in whole numbers: ids 1 to 49 give 0 (49 rows), each next 50 ids give 1 to 3,
    // and id 200 alone gives 4.
    QCOMPARE(counts, QStringList({QStringLiteral("Total:49"), QStringLiteral("Total:50"),
                                  QStringLiteral("Total:50"), QStringLiteral("Total:50"),
                                  QStringLiteral("Total:1")}));
    // Sum of 1.5 * id for ids 50..99.
    QCOMPARE(itemsOf(doc, QStringLiteral("G_Sum"))[1].text, QStringLiteral("5.587,50"));
    QCOMPARE(itemsOf(doc, QStringLiteral("S_Count")).first().text, QStringLiteral("200"));
    // Every group header opens a page; the first group shares the title page.
    const auto headers = itemsOf(doc, QStringLiteral("G_Grp"));
    QCOMPARE(headers.size(), 5);
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto onPage = itemsOf(doc, QStringLiteral("G_Grp"), p);
        QVERIFY(onPage.size() <= 1);
    }
    QCOMPARE(itemsOf(doc, QStringLiteral("G_Grp"), 0).size(), 1);
    QCOMPARE(itemsOf(doc, QStringLiteral("G_Grp"), doc.pageCount() - 1).first().text,
             QStringLiteral("4"));
}

// Groups whose pages are numbered on their own: each group's first page
// is its page 1, and every page counts the pages of its group only; the
// expression of a system value gets the same numbers.
void tst_Report::groupPagesNumberedOnTheirOwn() {
    Query q;
    openRows(q);
    Report report;
    buildListing(report, q);
    // Pages restart their numbering at each group header, which also opens a new page.
    addGroupOnNewPages(report).resetPageNumber = true;
    report.pageFooter.addSystemValue(QStringLiteral("G_Pages"), QRectF(0, 0, 30, 2), QString())
        .expression = [](int page, int count) {
        return QStringLiteral("%1/%2").arg(page).arg(count);
    };

    const ReportDocument doc = report.layout();
    QList<int> starts;
    for (int p = 0; p < doc.pageCount(); ++p)
        if (!itemsOf(doc, QStringLiteral("G_Grp"), p).isEmpty())
            starts << p;
    QCOMPARE(starts.size(), 5);
    QVERIFY(doc.pageCount() > starts.size()); // some group runs over two pages
    for (int p = 0; p < doc.pageCount(); ++p) {
        // run is the last group start at or before page p; page 0 holds the first group header.
        // Example: with starts 0 and 2, page 1 has n = 2 and m = 2, and page 2 has n = 1.
        int run = int(starts.size()) - 1;
        while (starts[run] > p)
            --run;
        const int end = run + 1 < starts.size() ? starts[run + 1] : doc.pageCount();
        const QString n = QString::number(p - starts[run] + 1),
                      m = QString::number(end - starts[run]);
        QCOMPARE(itemsOf(doc, QStringLiteral("QRSysData2"), p).first().text,
                 QStringLiteral("Página: %1 de %2").arg(n, m));
        QCOMPARE(itemsOf(doc, QStringLiteral("G_Pages"), p).first().text, n + u'/' + m);
    }
}

// upTo is spliced into the SQL, so ":n" makes a parameter set before each open and "5" a fixed
// limit.
plat::ReportSubDetail &tst_Report::addParts(plat::ReportBand &band, Query &sub,
                                            const QString &upTo) {
    sub.setDatabaseName(QStringLiteral("Data_Base"));
    sub.setSql(QStringLiteral("SELECT id * 10 AS part FROM public.report_rows "
                              "WHERE id <= %1 ORDER BY id")
                   .arg(upTo));
    plat::ReportSubDetail &parts = band.addSubDetail(&sub);
    parts.detail.height = 4;
    parts.detail.addDataText(QStringLiteral("Part"), QRectF(10, 0, 30, 4), QStringLiteral("part"));
    parts.footer.height = 4;
    parts.footer.addLabel(QStringLiteral("PartsEnd"), QRectF(10, 0, 30, 4), QStringLiteral("--"));
    return parts;
}

void tst_Report::subDetailPerRowAndCallbacks() {
    Query q;
    openRows(q, QStringLiteral("WHERE id <= 3"));
    Query sub;
    Report report;
    report.dataSet = &q;
    report.detail.height = 5;
    ReportElement &caption =
        report.detail.addLabel(QStringLiteral("Caption"), QRectF(0, 0, 40, 5), QString());
    // The caption is filled from the current row just before it prints.
    caption.beforePrint = [&](ReportElement &e) {
        e.text = QStringLiteral("Linha ") + q.fieldByName(QStringLiteral("id")).asString();
    };
    // Row 2 prints without its band; its parts do not print either.
    report.detail.beforePrint = [&](plat::ReportBand &band) {
        band.visible = q.fieldByName(QStringLiteral("id")).asInteger() != 2;
    };
    // The parts belong to the row just printed, as the reports reopen them.
    report.detail.afterPrint = [&](plat::ReportBand &) {
        // sub is first opened here, after row 1's band. The parts of id <= n printed after each
        // band come from this open.
        sub.close();
        sub.paramByName(QStringLiteral("n"))
            .setValue(q.fieldByName(QStringLiteral("id")).asInteger());
        sub.open();
    };
    // addParts sets the SQL that declares :n. The callback runs only during layout, so it finds
    // the parameter.
    addParts(report.detail, sub, QStringLiteral(":n"));

    const ReportDocument doc = report.layout();
    QStringList order;
    // The items of page 0 are read in the order they were printed.
    for (const ReportPrimitive &item : doc.pages[0].items)
        order << item.text;
    QCOMPARE(order,
             QStringList({QStringLiteral("Linha 1"), QStringLiteral("10"), QStringLiteral("--"),
                          QStringLiteral("Linha 3"), QStringLiteral("10"), QStringLiteral("20"),
                          QStringLiteral("30"), QStringLiteral("--")}));
}

// One dataset read once holds every row's parts: each row lists its own
// range of it, and a row without any lists nothing, not even the footer.
void tst_Report::subDetailRowRange() {
    Query q;
    openRows(q, QStringLiteral("WHERE id <= 3"));
    Query sub;
    Report report;
    report.dataSet = &q;
    report.detail.height = 5;
    report.detail.addDataText(QStringLiteral("Id"), QRectF(0, 0, 40, 5), QStringLiteral("id"));
    plat::ReportSubDetail &parts = addParts(report.detail, sub, QStringLiteral("5"));
    // Ids up to 5 give parts 10 to 50 at rows 0 to 4 of the one open dataset.
    sub.open();
    // Row 1: parts 10 and 20; row 2: none; row 3: from 30 to the end.
    report.detail.beforePrint = [&](plat::ReportBand &) {
        const int id = q.fieldByName(QStringLiteral("id")).asInteger();
        // A rowCount of -1 lists every row from firstRow on; for row 3 that is rows 2 to 4, the
        // parts 30, 40 and 50.
        parts.firstRow = id == 1 ? 0 : 2;
        parts.rowCount = id == 1 ? 2 : id == 2 ? 0 : -1;
    };
    // The sub-dataset's cursor is moved to row 4 before layout so the test can check that layout
    // puts it back.
    sub.setRecNo(4);

    const ReportDocument doc = report.layout();
    QStringList order;
    for (const ReportPrimitive &item : doc.pages[0].items)
        order << item.text;
    QCOMPARE(order, QStringList({"1", "10", "20", "--", "2", "3", "30", "40", "50", "--"}));
    QCOMPARE(sub.recNo(), 4);
}

void tst_Report::logoOnEveryPage() {
    Query q;
    openRows(q);
    Report report;
    buildListing(report, q);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // A 40 x 20 px image in a 30 x 30 mm box with keepAspect set.
    report.pageHeader.addImage(QStringLiteral("QRImage1"), QRectF(0, 0, 30, 30), logo).keepAspect =
        true;
    // A company without a logo leaves its box empty.
    report.pageHeader.addImage(QStringLiteral("NoLogo"), QRectF(40, 0, 30, 10), QImage());
    const ReportDocument doc = report.layout();
    const auto logos = itemsOf(doc, QStringLiteral("QRImage1"));
    QCOMPARE(logos.size(), doc.pageCount());
    QVERIFY(itemsOf(doc, QStringLiteral("NoLogo")).isEmpty());
    const QString file = m_dir.filePath(QStringLiteral("logo.pdf"));
    QVERIFY(plat::ReportPdfWriter::write(doc, file));
    // pdfimages -list prints one line per embedded image after its heading lines. There must be
    // one image per page, the first being page 1's, 40 x 20 as given, so the logo is embedded at
    // its own pixel size.
    const QStringList images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                                   .split(u'\n', Qt::SkipEmptyParts)
                                   .mid(2); // two heading lines
    QCOMPARE(images.size(), doc.pageCount());
    QVERIFY(images.first().simplified().startsWith(QStringLiteral("1 0 image 40 20")));
}

void tst_Report::logoKeepsItsColours_data() {
    QTest::addColumn<bool>("printer");
    QTest::addColumn<int>("format");
    QTest::newRow("pdf file, rgb") << false << int(QImage::Format_RGB32);
    QTest::newRow("printer, rgb") << true << int(QImage::Format_RGB32);
    QTest::newRow("pdf file, with alpha") << false << int(QImage::Format_ARGB32);
    // Each row covers another image format, and the palette row also goes through the printer
    // path.
    QTest::newRow("printer, palette") << true << int(QImage::Format_Indexed8);
}

// A logo of small blue and orange squares, as company logos are, prints
// in those colours: the page rendered back from the file shows each
// square's own colour, not a blur of the two.
void tst_Report::logoKeepsItsColours() {
    QFETCH(bool, printer);
    QFETCH(int, format);
    const QColor blue(0x1f, 0x5f, 0xa8), orange(0xf2, 0xb1, 0x34);
    QImage logo(8, 4, QImage::Format_RGB32);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y)
            logo.setPixelColor(x, y, (x + y) % 2 ? orange : blue);
    // Converting after drawing gives every row the same squares in another format, an alpha or a
    // palette image.
    logo = logo.convertToFormat(QImage::Format(format));
    Report report;
    report.pageHeader.height = 45;
    // 10 mm per pixel of the logo.
    report.pageHeader.addImage(QStringLiteral("QRImage1"), QRectF(0, 0, 80, 40), logo);
    const ReportDocument doc = report.layout();
    // The name includes the printer flag and the format, so each row writes and renders its own
    // files.
    const QString name = QStringLiteral("cores-%1-%2").arg(printer).arg(format);
    const QString file = m_dir.filePath(name + QStringLiteral(".pdf"));
    if (printer) {
        plat::ReportPrinter::setOutputFile(file);
        QVERIFY(plat::ReportPrinter::printDirect(doc));
        plat::ReportPrinter::setOutputFile(QString());
    } else {
        QVERIFY(plat::ReportPdfWriter::write(doc, file));
    }
    QProcess render;
    // At 72 dpi one pixel of the rendered page is one point, and -singlefile writes name.png next
    // to the PDF.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), file, m_dir.filePath(name)});
    QVERIFY(render.waitForFinished(30000) && render.exitCode() == 0);
    const QImage page(m_dir.filePath(name + QStringLiteral(".png")));
    QVERIFY(!page.isNull());
    // About 2.83 px per mm. The square at x = 0, y = 0 has its middle at 15 mm, pixel 42, 42.
    const double pxPerMm = 72 / 25.4;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y) {
            // The middle of each square, from the 10 mm margins.
            const QColor seen =
                page.pixelColor(int((15 + 10 * x) * pxPerMm), int((15 + 10 * y) * pxPerMm));
            const QColor want = (x + y) % 2 ? orange : blue;
            // A tolerance of 15 per channel allows for colour conversion but would fail a blend of
            // blue and orange.
            const bool near = std::abs(seen.red() - want.red()) < 16 &&
                              std::abs(seen.green() - want.green()) < 16 &&
                              std::abs(seen.blue() - want.blue()) < 16;
            QVERIFY2(near, qPrintable(QStringLiteral("%1,%2: %3 instead of %4")
                                          .arg(x)
                                          .arg(y)
                                          .arg(seen.name(), want.name())));
        }
}

QTEST_MAIN(tst_Report)
#include "tst_Report.moc"
