/*
 * Prints a three-page landscape document through ReportPrinter to a PDF file, then reads the file
 * back with pdfInfo and pdfText. It checks the page count, the page size and the footer text on
 * each page. The data rows cover the whole document, a page range, and two copies of one page.
 */
#include "ReportFixture.h"

#include "reports/Report.h"
#include "reports/ReportPrinter.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

// The printer device, on a printer that prints to a PDF file: every page
// in landscape when the report is, the page range and the copies chosen
// in a print dialog.
class tst_ReportPrinter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsPages_data();
    void printsPages();

private:
    plat::ReportDocument m_doc;
    QTemporaryDir m_dir;
};

void tst_ReportPrinter::initTestCase() {
    QVERIFY(m_dir.isValid());
    plat::Report report;
    report.page.orientation = plat::PageOrientation::Landscape;
    report.pageFooter.height = 8;
    report.pageFooter.addSystemValue(QStringLiteral("N"), QRectF(0, 0, 80, 6),
                                     QStringLiteral("Página: {page} de {pages}"));
    // A title two and a half pages tall (each page has 190 - 8 mm).
    report.titleBand.height = 182 * 2.5;
    m_doc = report.layout();
    QCOMPARE(m_doc.pageCount(), 3);
}

void tst_ReportPrinter::printsPages_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QStringList>("pageTexts");
    QTest::newRow("all") << 0 << 0 << 1
                         << QStringList{QStringLiteral("1 de 3"), QStringLiteral("2 de 3"),
                                        QStringLiteral("3 de 3")};
    QTest::newRow("range") << 2 << 3 << 1
                           << QStringList{QStringLiteral("2 de 3"), QStringLiteral("3 de 3")};
    QTest::newRow("two copies") << 3 << 3 << 2
                                << QStringList{QStringLiteral("3 de 3"), QStringLiteral("3 de 3")};
}

void tst_ReportPrinter::printsPages() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(QStringList, pageTexts);
    const QString file = m_dir.filePath(QStringLiteral("printed.pdf"));
    // Removes the file left by an earlier data row, so the checks read only this print.
    QFile::remove(file);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // A from of 0 leaves the printer's default range, the whole document; the "range" row sets
    // pages 2 to 3.
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    printer.setCopyCount(copies);
    QVERIFY(plat::ReportPrinter::print(m_doc, printer));
    QCOMPARE(pdfInfo(file, QStringLiteral("Pages")), QString::number(pageTexts.size()));
    // A first number larger than the second shows the pages came out in landscape.
    QVERIFY(pdfInfo(file, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")));
    // With two copies of page 3 the file holds two pages, both reading "3 de 3", so copies come
    // out as separate pages.
    for (int i = 0; i < pageTexts.size(); ++i)
        QVERIFY2(pdfText(file, i + 1).contains(QStringLiteral("Página: ") + pageTexts[i]),
                 qPrintable(pdfText(file, i + 1)));
}

QTEST_MAIN(tst_ReportPrinter)
#include "tst_ReportPrinter.moc"
