/*
 * Exercises the report preview widget against one five-page document that initTestCase lays out
 * once and every test shares. Each test builds its own preview, hands it the document with
 * setDocument, then drives page changes or zoom. It checks the current page, the pageChanged and
 * zoomChanged signals, the page view's size and the pixels it paints; emptyDocument runs the same
 * widget with no pages.
 */
#include "reports/Report.h"
#include "reports/ReportPageView.h"
#include "reports/ReportPreview.h"

#include <QSignalSpy>
#include <QtTest>

using plat::ReportPreview;

// The screen device on the offscreen platform: page navigation within
// the pages there are, zoom modes, and a page really painted.
class tst_ReportPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void navigation_data();
    void navigation();
    void zoomModes();
    void paintsThePage();
    void emptyDocument();

private:
    plat::ReportDocument m_doc;
};

// Five pages, each with its number at the top.
void tst_ReportPreview::initTestCase() {
    plat::Report report;
    report.pageHeader.height = 10;
    report.pageHeader.addSystemValue(QStringLiteral("N"), QRectF(0, 0, 80, 8),
                                     QStringLiteral("Página {page} de {pages}"));
    // A title four and a half pages tall (each page has 277 - 10 mm).
    report.titleBand.height = 267 * 4.5;
    // The title is 267 × 4.5 = 1201.5 mm and each page leaves 267 mm below the header, so it fills
    // four pages and half of a fifth: five pages.
    m_doc = report.layout();
    QCOMPARE(m_doc.pageCount(), 5);
}

void tst_ReportPreview::navigation_data() {
    // Each character of steps is one navigation call: n is next, p is prior, f is first, and any
    // other character is last.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("page");
    QTest::newRow("starts on the first page") << QString() << 1;
    QTest::newRow("next") << QStringLiteral("n") << 2;
    QTest::newRow("last") << QStringLiteral("l") << 5;
    QTest::newRow("next stays on the last") << QStringLiteral("ln") << 5;
    QTest::newRow("prior stays on the first") << QStringLiteral("p") << 1;
    QTest::newRow("last prior first") << QStringLiteral("lpf") << 1;
    QTest::newRow("last prior") << QStringLiteral("lp") << 4;
}

void tst_ReportPreview::navigation() {
    QFETCH(QString, steps);
    QFETCH(int, page);
    ReportPreview preview;
    preview.resize(600, 500);
    preview.show();
    preview.setDocument(m_doc);
    QSignalSpy changed(&preview, &ReportPreview::pageChanged);
    int expectedSignals = 0;
    // A pageChanged signal is expected only when a step really moves the page; for "ln" the last
    // call moves from 1 to 5 and next stays on 5, so one signal.
    int last = preview.currentPage();
    for (QChar step : steps) {
        if (step == u'n')
            preview.nextPage();
        else if (step == u'p')
            preview.priorPage();
        else if (step == u'f')
            preview.firstPage();
        else
            preview.lastPage();
        if (preview.currentPage() != last)
            ++expectedSignals;
        last = preview.currentPage();
    }
    QCOMPARE(preview.pageCount(), 5);
    QCOMPARE(preview.currentPage(), page);
    QCOMPARE(changed.size(), expectedSignals);
    QCOMPARE(preview.statusText(), QStringLiteral("Página %1 de 5").arg(page));
    // Asking for a page past the end is clamped to the last page rather than ignored.
    preview.setCurrentPage(99);
    QCOMPARE(preview.currentPage(), 5);
}

void tst_ReportPreview::zoomModes() {
    ReportPreview preview;
    preview.resize(600, 500);
    preview.show();
    // Waits until the window is exposed so the viewport has its real width before sizes are
    // compared.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.setDocument(m_doc);
    const int room = preview.viewport()->width();
    QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::PageWidth);
    // In page-width mode the page view fills the viewport width less 24 pixels, allowing 2 pixels
    // for rounding.
    QVERIFY(qAbs(preview.pageView()->width() - (room - 24)) <= 2);

    preview.setZoomMode(ReportPreview::ZoomMode::WholePage);
    QVERIFY(preview.pageView()->height() <= preview.viewport()->height());
    QVERIFY(preview.pageView()->width() < room - 24);

    QSignalSpy zoomed(&preview, &ReportPreview::zoomChanged);
    // Setting a factor leaves the fit modes for Factor and emits zoomChanged once; the page view
    // then takes its natural size times 1.5, rounded by toSize.
    preview.setZoom(1.5);
    QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::Factor);
    QCOMPARE(preview.zoom(), 1.5);
    QCOMPARE(zoomed.size(), 1);
    const QSizeF natural = preview.pageView()->naturalSize() * 1.5;
    QCOMPARE(preview.pageView()->size(), natural.toSize());
}

void tst_ReportPreview::paintsThePage() {
    ReportPreview preview;
    preview.resize(600, 500);
    preview.show();
    preview.setDocument(m_doc);
    preview.setZoom(1.0);
    const QImage page = preview.pageView()->grab().toImage();
    int dark = 0;
    // Counts pixels darker than middle gray in the top 120 rows, where the header text is drawn;
    // the bottom-right corner must stay white paper.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++dark;
    QVERIFY(dark > 50); // the page number text near the top
    QCOMPARE(page.pixelColor(page.width() - 2, page.height() - 2), QColor(Qt::white));
}

void tst_ReportPreview::emptyDocument() {
    ReportPreview preview;
    preview.setDocument(plat::ReportDocument());
    QCOMPARE(preview.pageCount(), 0);
    QCOMPARE(preview.currentPage(), 0);
    // With no pages the current page is 0 and navigation leaves it there; once shown, the view
    // must still give a non-null grab.
    preview.nextPage();
    QCOMPARE(preview.currentPage(), 0);
    preview.show();
    QVERIFY(!preview.pageView()->grab().isNull());
}

QTEST_MAIN(tst_ReportPreview)
#include "tst_ReportPreview.moc"
