/*
 * Runs the report preview window through Qt Test. Each test builds a report whose page count is
 * set by the height of its title band, then shows the preview modally through execute. A
 * ModalAnswerer callback runs the test's checks while the window is up and closes it with Escape
 * afterwards. The checks click page buttons, type into the page box NumEdit1, send paging keys to
 * it, change zoom through the combo box, and print to a PDF whose page count pdfinfo reads back.
 * Scrolling and position turn named scroll positions into scrollbar values, so data rows can say
 * where the view starts and ends.
 */
#include "ModalAnswerer.h"
#include "NumEdit.h"
#include "U_Preview.h"
#include "reports/Report.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPrinter.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A report of `pages` pages: a title band that long, page numbers below.
void buildPreview(plat::Report &report, double pages) {
    // The footer's 8 units are taken off the page height in the title band formula below, so the
    // two numbers must change together.
    report.pageFooter.height = 8;
    report.pageFooter.addSystemValue(QStringLiteral("N"), QRectF(0, 0, 80, 6),
                                     QStringLiteral("Página {page} de {pages}"));
    // Half a page less makes the band end halfway down the last page instead of on a page edge.
    // Example: with 269 of band per page, pages 3 gives 269 * 2.5 = 672.5, which is two full pages
    // and half of a third.
    report.titleBand.height = (277 - 8) * (pages - 0.5);
}

// Named scroll positions for the pageBoxKeys rows: Topo is the bar's minimum, Background its
// maximum, and the other three are offsets counted in single steps from one end.
enum class Scrolling { Topo, Background, Step, TenSteps, TenAboveBottom };

// Reads the bar's range at the time of the call, so a row's expected position uses the range as it
// stands after the key press. Example: minimum 0 and singleStep 20 give Step 20 and TenSteps 200.
int position(QScrollBar *bar, Scrolling at) {
    switch (at) {
    case Scrolling::Topo:
        return bar->minimum();
    case Scrolling::Background:
        return bar->maximum();
    case Scrolling::Step:
        return bar->minimum() + bar->singleStep();
    case Scrolling::TenSteps:
        return bar->minimum() + 10 * bar->singleStep();
    case Scrolling::TenAboveBottom:
        return bar->maximum() - 10 * bar->singleStep();
    }
    // Reached only for a value that is none of the five enumerators.
    return -1;
}

} // namespace

// Registers Scrolling with the meta-type system so it can be a QTest data column and be read back
// with QFETCH; the macro sits outside the namespace because it must be at global scope.
Q_DECLARE_METATYPE(Scrolling)

// The report preview window on the offscreen platform: pages produced when
// it opens, page buttons and the page box, zoom, printing and its keys.
class tst_U_Preview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensOnFirstPageAndNavigates();
    void pageBoxKeys_data();
    void pageBoxKeys();
    void zoomPrintAndMenuKeys();
    void eachShowingProducesThePagesAgain();

private:
    // Runs the preview over report; check acts on it while it is shown.
    void execute(plat::Report &report, const std::function<void(TF_Preview *)> &check);
    // Holds the PDF written by the print test; by default QTemporaryDir deletes the folder and its
    // contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Stops the run at the start when no temporary folder could be made, since the print test writes
// its file there.
void tst_U_Preview::initTestCase() {
    QVERIFY(m_dir.isValid());
}

// Execute blocks while the window is modal, so every check has to run inside the answerer's
// callback. closed is set there, right after Escape, and is asserted only after Execute has
// returned.
void tst_U_Preview::execute(plat::Report &report, const std::function<void(TF_Preview *)> &check) {
    auto preview = plat::makeForm<TF_Preview>(nullptr);
    bool closed = false;
    ModalAnswerer answer([&](QWidget *modal) {
        QCOMPARE(modal, preview.get());
        // Pages are produced after the window opens, so page counts, buttons and the status text
        // only mean something once generatedPages turns true.
        QTRY_VERIFY(preview->generatedPages());
        check(preview.get());
        // Escape goes to the page box because that is where focus rests when the window opens.
        QTest::keyClick(preview->NumEdit1, Qt::Key_Escape);
        closed = !preview->isVisible();
    });
    preview->Execute(report);
    QVERIFY(answer.waitDone());
    QVERIFY(closed);
}

void tst_U_Preview::opensOnFirstPageAndNavigates() {
    plat::Report report;
    buildPreview(report, 3);
    execute(report, [](TF_Preview *f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Visualização"));
        QVERIFY(f->isMaximized());
        QCOMPARE(f->focusWidget(), f->NumEdit1);
        QCOMPARE(f->AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
        QCOMPARE(f->ppViewer1->zoomMode(), plat::ReportPreview::ZoomMode::PageWidth);
        QCOMPARE(f->ppViewer1->pageCount(), 3);
        QCOMPARE(f->NumEdit1->text(), QStringLiteral("1"));
        QCOMPARE(f->L_Status->text(), QStringLiteral("Página 1 de 3"));

        // Each click is paired with the page it must land on. The third row presses Next on the
        // last page and the sixth presses Previous on the first; in both cases the page must not
        // change.
        const QList<QPair<plat::ToolButton *, int>> steps = {
            {f->B_Proxima, 2},  {f->B_Ultima, 3},   {f->B_Proxima, 3},
            {f->B_Anterior, 2}, {f->B_Primeira, 1}, {f->B_Anterior, 1}};
        for (const auto &[button, page] : steps) {
            button->click();
            QCOMPARE(f->ppViewer1->currentPage(), page);
            // The box holds a number, so the expected page is compared as a double.
            QCOMPARE(f->NumEdit1->value(), double(page));
            QCOMPARE(f->L_Status->text(), QStringLiteral("Página %1 de 3").arg(page));
        }
        // A number typed into the box, then Enter.
        f->NumEdit1->selectAll();
        // The selection made just above is replaced by the typed digit, so the box reads only what
        // was typed.
        QTest::keyClicks(f->NumEdit1, QStringLiteral("3"));
        QTest::keyClick(f->NumEdit1, Qt::Key_Return);
        QCOMPARE(f->ppViewer1->currentPage(), 3);
        // Past the last page: the viewer stays on the last, and so does the box.
        f->NumEdit1->selectAll();
        QTest::keyClicks(f->NumEdit1, QStringLiteral("9"));
        // Enter on the keypad is tried here and Return above, so both keys have to commit the
        // number.
        QTest::keyClick(f->NumEdit1, Qt::Key_Enter);
        QCOMPARE(f->ppViewer1->currentPage(), 3);
        // The out-of-range 9 is replaced in the box by the page the viewer really shows.
        QCOMPARE(f->NumEdit1->text(), QStringLiteral("3"));
    });
}

// Each row gives the page and scroll position before the key, the key and whether Ctrl is held,
// and the page and position expected afterwards. Example: PageDown at the Background of page 1
// must go to page 2 at Topo. On page 3, the last one, the same key goes to the top of that same
// page.
void tst_U_Preview::pageBoxKeys_data() {
    QTest::addColumn<int>("startPage");
    QTest::addColumn<Scrolling>("startAt");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("page");
    QTest::addColumn<Scrolling>("at");
    using R = Scrolling;
    QTest::newRow("page down scrolls ten steps")
        << 1 << R::Topo << int(Qt::Key_PageDown) << false << 1 << R::TenSteps;
    QTest::newRow("page down at the bottom: next page, top")
        << 1 << R::Background << int(Qt::Key_PageDown) << false << 2 << R::Topo;
    QTest::newRow("page down at the bottom of the last page: its top")
        << 3 << R::Background << int(Qt::Key_PageDown) << false << 3 << R::Topo;
    QTest::newRow("page up scrolls ten steps")
        << 2 << R::Background << int(Qt::Key_PageUp) << false << 2 << R::TenAboveBottom;
    QTest::newRow("page up at the top: previous page, bottom")
        << 2 << R::Topo << int(Qt::Key_PageUp) << false << 1 << R::Background;
    QTest::newRow("page up at the top of the first page: its bottom")
        << 1 << R::Topo << int(Qt::Key_PageUp) << false << 1 << R::Background;
    QTest::newRow("ctrl+end: last page")
        << 1 << R::Topo << int(Qt::Key_End) << true << 3 << R::Topo;
    QTest::newRow("ctrl+home: first page")
        << 3 << R::Topo << int(Qt::Key_Home) << true << 1 << R::Topo;
    QTest::newRow("end: bottom of the page")
        << 2 << R::Topo << int(Qt::Key_End) << false << 2 << R::Background;
    QTest::newRow("home: top of the page")
        << 2 << R::Background << int(Qt::Key_Home) << false << 2 << R::Topo;
    QTest::newRow("down arrow: one step")
        << 2 << R::Topo << int(Qt::Key_Down) << false << 2 << R::Step;
}

void tst_U_Preview::pageBoxKeys() {
    QFETCH(int, startPage);
    QFETCH(Scrolling, startAt);
    QFETCH(int, key);
    QFETCH(bool, ctrl);
    QFETCH(int, page);
    QFETCH(Scrolling, at);
    plat::Report report;
    buildPreview(report, 3);
    execute(report, [&](TF_Preview *f) {
        QScrollBar *bar = f->ppViewer1->verticalScrollBar();
        // At page width the page is taller than the window.
        QVERIFY(bar->maximum() > 10 * bar->singleStep());
        // The scroll value is set after the page, so the row's start position is the one in effect
        // when the key arrives.
        f->ppViewer1->setCurrentPage(startPage);
        bar->setValue(position(bar, startAt));
        // Keys are stored as int in the table and cast back to Qt::Key here; they are sent to the
        // page box, not to the viewer.
        QTest::keyClick(f->NumEdit1, Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(f->ppViewer1->currentPage(), page);
        QCOMPARE(f->NumEdit1->value(), double(page));
        // The expected value is computed from the bar's range after the key, so a page change that
        // alters the range is still compared correctly.
        QCOMPARE(bar->value(), position(bar, at));
    });
}

// Uses a two-page report so the page count of the printed PDF can be checked.
void tst_U_Preview::zoomPrintAndMenuKeys() {
    plat::Report report;
    buildPreview(report, 2);
    const QString file = m_dir.filePath(QStringLiteral("impresso.pdf"));
    // Sends printing to this file instead of a printer. It is set back to an empty name after the
    // window closes, so later tests are not affected.
    plat::ReportPrinter::setOutputFile(file);
    execute(report, [&](TF_Preview *f) {
        // Ctrl+Z from the page box must move focus to the zoom combo box.
        QTest::keyClick(f->NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->focusWidget(), f->AdrockComboBox1);
        f->AdrockComboBox1->setCurrentText(QStringLiteral("50%"));
        // setCurrentText does not emit activated, because Qt sends that signal only for user
        // choices, so the test emits it by hand with the new index.
        emit f->AdrockComboBox1->activated(f->AdrockComboBox1->currentIndex());
        QCOMPARE(f->ppViewer1->zoom(), 0.5);
        // After a zoom choice, focus returns to the page box.
        QCOMPARE(f->focusWidget(), f->NumEdit1);
        f->AdrockComboBox1->setCurrentText(QStringLiteral("Tamanho Normal"));
        emit f->AdrockComboBox1->activated(f->AdrockComboBox1->currentIndex());
        QCOMPARE(f->ppViewer1->zoom(), 1.0);
        f->AdrockComboBox1->setCurrentText(QStringLiteral("Página Inteira"));
        emit f->AdrockComboBox1->activated(f->AdrockComboBox1->currentIndex());
        QCOMPARE(f->ppViewer1->zoomMode(), plat::ReportPreview::ZoomMode::WholePage);

        f->AdrockComboBox1->setFocus();
        // Ctrl+G pressed in the combo box must also send focus back to the page box.
        QTest::keyClick(f->AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(f->focusWidget(), f->NumEdit1);
        // Printing is what the preview tells its caller afterwards.
        QVERIFY(!f->printed());
        QTest::keyClick(f->NumEdit1, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(f->printed());
    });
    plat::ReportPrinter::setOutputFile(QString());
    QProcess info;
    // pdfinfo prints a "Pages:" line; its count must match the two pages the report was built
    // with.
    info.start(QStringLiteral("pdfinfo"), {file});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
}

// Reuses a single preview object across two showings, changing the report in between. The second
// showing must count 2 pages rather than keep the earlier 3, so the pages have to be produced
// again from the report each time Execute runs.
void tst_U_Preview::eachShowingProducesThePagesAgain() {
    plat::Report report;
    buildPreview(report, 3);
    auto preview = plat::makeForm<TF_Preview>(nullptr);
    for (int pages : {3, 2}) {
        // Same formula as buildPreview, so pages 2 gives 269 * 1.5 = 403.5 and a two-page report.
        report.titleBand.height = (277 - 8) * (pages - 0.5);
        int shown = 0;
        ModalAnswerer answer([&](QWidget *) {
            QTRY_VERIFY(preview->generatedPages());
            shown = preview->ppViewer1->pageCount();
            // Closing through the exit button, not Escape, also ends the modal run.
            preview->B_Sair->click();
        });
        preview->Execute(report);
        QVERIFY(answer.waitDone());
        QCOMPARE(shown, pages);
    }
}

// QTEST_MAIN builds a QApplication, which the widgets under test need.
QTEST_MAIN(tst_U_Preview)
#include "tst_U_Preview.moc"
