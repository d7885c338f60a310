/*
 * Tests the filter dialog's fixed size and captions, and shows that OK and Cancela only close it:
 * the modal result is mrCancel either way, and only OK reaches an overriding B_OKClick. It also
 * tests what Return does for each kind of focused control. The local Choice subclass puts a line
 * edit, a plain-text memo and a two-column grid in the client area, so one form covers every
 * Return case. Each test builds its own form with plat::makeForm and drives it either directly or
 * through a ModalAnswerer while showModal blocks.
 */
#include "C_Filter.h"
#include "ModalAnswerer.h"
#include "windows/Button.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A dialog that records its outcome before the inherited OK closes it.
class Choice : public TFilter {
public:
    // Children are parented to clientArea() so they sit inside the inherited form frame. The model
    // is a member, so it lives exactly as long as the dialog whose grid points at it.
    explicit Choice(QWidget *parent) : TFilter(parent) {
        auto *layout = new QVBoxLayout(clientArea());
        edit = new QLineEdit(clientArea());
        edit->setObjectName("edit");
        memo = new QPlainTextEdit(clientArea());
        memo->setObjectName("memo");
        grid = new QTableView(clientArea());
        grid->setObjectName("grid");
        // One row and two columns give the grid a last column (1) to start on and a first column
        // (0) to wrap back to.
        model.setRowCount(1);
        model.setColumnCount(2);
        grid->setModel(&model);
        layout->addWidget(edit);
        layout->addWidget(memo);
        layout->addWidget(grid);
    }
    // Sets the flag before delegating, because the base handler is what closes the dialog.
    void B_OKClick(QObject *sender) override {
        chosen = true;
        TFilter::B_OKClick(sender);
    }
    // Stays false unless OK's handler ran; okAndCancelOnlyClose compares it with the row's
    // expected value.
    bool chosen = false;
    QLineEdit *edit;
    QPlainTextEdit *memo;
    QTableView *grid;
    QStandardItemModel model;
};

} // namespace

class tst_C_Filter : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void okAndCancelOnlyClose_data();
    void okAndCancelOnlyClose();
    void enterRule_data();
    void enterRule();
    void enterOnFocusedButtonPressesIt();
};

void tst_C_Filter::layout() {
    auto filter = plat::makeForm<TFilter>(nullptr);
    QCOMPARE(filter->objectName(), "Filter");
    QCOMPARE(filter->windowTitle(), "Filter");
    QCOMPARE(filter->size(), QSize(356, 148));
    QCOMPARE(filter->B_OK->caption(), "&OK");
    QCOMPARE(filter->B_Cancela->caption(), "&Cancela");
    QCOMPARE(filter->B_Cancela->size(), QSize(76, 25));
}

// Each row gives the caption handed to the answerer and whether Choice::chosen must end up true.
void tst_C_Filter::okAndCancelOnlyClose_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("OK") << "&OK" << true;
    QTest::newRow("Cancela") << "&Cancela" << false;
}

void tst_C_Filter::okAndCancelOnlyClose() {
    QFETCH(QString, button);
    QFETCH(bool, chosen);
    auto dialog = plat::makeForm<Choice>(nullptr);
    // The answerer lives until the end of the test, so it is in place before showModal enters its
    // loop.
    ModalAnswerer answer(button);
    // Neither button sets a modal result of its own.
    QCOMPARE(dialog->showModal(), plat::mrCancel);
    QCOMPARE(dialog->chosen, chosen);
}

// Each row names the widget to focus, then the focus, memo text and grid column expected after one
// Return. The grid always starts on column 1. From edit, focus moves to memo. In memo, a newline
// is inserted and focus stays. In grid, the column goes from 1 to 0 and focus stays.
void tst_C_Filter::enterRule_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("expectedFocus");
    QTest::addColumn<QString>("expectedMemo");
    QTest::addColumn<int>("expectedColumn");
    QTest::newRow("edit moves on") << "edit"
                                   << "memo"
                                   << "" << 1;
    QTest::newRow("memo breaks the line") << "memo"
                                          << "memo"
                                          << "\n"
                                          << 1;
    QTest::newRow("grid wraps its column") << "grid"
                                           << "grid"
                                           << "" << 0;
}

void tst_C_Filter::enterRule() {
    QFETCH(QString, focus);
    QFETCH(QString, expectedFocus);
    QFETCH(QString, expectedMemo);
    QFETCH(int, expectedColumn);
    auto dialog = plat::makeForm<Choice>(nullptr);
    dialog->show();
    // Focus and synthetic keys only land reliably once the window is active, so the test waits
    // before touching either.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    // Set before focusing so every row starts with the grid on its last column.
    dialog->grid->setCurrentIndex(dialog->model.index(0, 1));
    dialog->findChild<QWidget *>(focus)->setFocus();
    // The key goes to whatever holds focus now, not to the widget named in the row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), expectedFocus);
    QCOMPARE(dialog->memo->toPlainText(), expectedMemo);
    QCOMPARE(dialog->grid->currentIndex().column(), expectedColumn);
    // In no row may Return close the dialog.
    QVERIFY(dialog->isVisible());
}

void tst_C_Filter::enterOnFocusedButtonPressesIt() {
    auto dialog = plat::makeForm<Choice>(nullptr);
    // The callback runs while the modal loop is live, so the Return goes through the dialog's key
    // handling as a user's would.
    ModalAnswerer answer([&](QWidget *) {
        dialog->B_OK->setFocus();
        QTest::keyClick(dialog->B_OK, Qt::Key_Return);
    });
    dialog->showModal();
    // True only if Return on the focused OK clicked it instead of moving focus on.
    QVERIFY(dialog->chosen);
}

QTEST_MAIN(tst_C_Filter)
#include "tst_C_Filter.moc"
