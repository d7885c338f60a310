/*
 * Drives TNumEdit inside a real, active window, placed between two plain line edits so that Tab
 * has somewhere to move the focus. Each test runs once per workstation locale, taken from
 * initTestCase_data. init sets that locale as default and builds a fresh window, so widths,
 * handlers and limits do not carry from one test to the next. Both locales expect the same texts,
 * with a comma for decimals and dots for thousands. Beeps are counted through the hook installed
 * in initTestCase and zeroed in init, so each row's expected beep count is its own.
 */
#include "NumEdit.h"
#include "windows/Beep.h"
#include "windows/Form.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The numeric edit between two plain edits.
class Window : public plat::Form {
public:
    // The window holds the two plain edits and the numeric edit, stacked top to bottom in a
    // vertical layout.
    explicit Window(QWidget *parent) : plat::Form(parent) {
        auto *layout = new QVBoxLayout(this);
        before = new QLineEdit(this);
        num = new TNumEdit(this);
        num->setObjectName("NumEdit1");
        after = new QLineEdit(this);
        layout->addWidget(before);
        layout->addWidget(num);
        layout->addWidget(after);
        setClientSize(300, 120);
    }
    QLineEdit *before, *after;
    TNumEdit *num;
};

// A caret position of -1 cannot occur, so it marks rows whose whole text is selected instead.
const int AllSelected = -1;

} // namespace

class tst_NumEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void init();
    void cleanupTestCase();
    void valueOfText_data();
    void valueOfText();
    void typing_data();
    void typing();
    void typingHeldToItsColumn_data();
    void typingHeldToItsColumn();
    void unfocusedDisplay_data();
    void unfocusedDisplay();
    void rangeCheckOnExit_data();
    void rangeCheckOnExit();
    void focusRewritesTextAndSelectsAll();
    void typingStopsAtTheControlsWidth();
    void pasting_data();
    void pasting();

private:
    // Replaced in every init. The previous window, with its handlers and fixed width, is destroyed
    // there.
    std::unique_ptr<Window, plat::FormDeleter> m_window;
    int m_beeps = 0;
};

// The product's separators, typed and shown, on a Brazilian and on an
// English workstation alike.
void tst_NumEdit::initTestCase_data() {
    QTest::addColumn<QString>("workstation");
    QTest::newRow("pt_BR") << QStringLiteral("pt_BR");
    QTest::newRow("en_US") << QStringLiteral("en_US");
}

void tst_NumEdit::initTestCase() {
    // The hook captures this, and cleanupTestCase removes it after the window is gone.
    plat::setBeepHook([this] { ++m_beeps; });
}

void tst_NumEdit::init() {
    QFETCH_GLOBAL(QString, workstation);
    QLocale::setDefault(QLocale(workstation));
    m_window.reset(plat::createForm<Window>(nullptr));
    m_window->show();
    // The keys and focus changes below reach the edit only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Any beep up to this point is not charged to the test row.
    m_beeps = 0;
}

void tst_NumEdit::cleanupTestCase() {
    m_window.reset();
    plat::setBeepHook({});
}

void tst_NumEdit::valueOfText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Dots are skipped as thousands separators, and the comma is the decimal point. In "1,2,3"
    // only the first comma counts, and later commas are skipped while their digits stay, giving
    // 1.23.
    QTest::newRow("thousands and decimals") << "1.234,56" << 1234.56;
    QTest::newRow("negative") << "-12,5" << -12.5;
    QTest::newRow("empty") << "" << 0.0;
    // This text matches the object name set in Window. It reads as 0 even though it contains a
    // digit.
    QTest::newRow("the control's name") << "NumEdit1" << 0.0;
    QTest::newRow("only the first separator counts") << "1,2,3" << 1.23;
    QTest::newRow("other characters skipped") << "R$ 7,5x" << 7.5;
}

void tst_NumEdit::valueOfText() {
    QFETCH(QString, text);
    QFETCH(double, value);
    m_window->num->setText(text);
    QCOMPARE(m_window->num->value(), value);
}

void tst_NumEdit::typing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // AllSelected: the whole text selected
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("keys"); // "<" is Backspace
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<int>("beeps");

    // Trace of the first two rows. With two decimals already typed and the caret at the end, the 5
    // is refused with one beep. With the caret before the 4, the 5 overwrites it, giving "12,35"
    // with the caret at 5.
    QTest::newRow("digit at the end of a full decimal part") << "12,34" << 5 << 2 << "5"
                                                             << "12,34" << 5 << 1;
    QTest::newRow("digit inside a full decimal part") << "12,34" << 4 << 2 << "5"
                                                      << "12,35" << 5 << 0;
    QTest::newRow("digit in the integer part") << "12,34" << 1 << 2 << "5"
                                               << "152,34" << 2 << 0;
    QTest::newRow("minus makes negative") << "15,00" << 5 << 2 << "-"
                                          << "-15,00" << 6 << 0;
    // A second minus takes the sign away again. On zero no sign is added.
    QTest::newRow("minus twice") << "15,00" << 5 << 2 << "--"
                                 << "15,00" << 5 << 0;
    QTest::newRow("minus on zero") << "0,00" << 4 << 2 << "-"
                                   << "0,00" << 4 << 0;
    QTest::newRow("minus over a selection") << "15,00" << AllSelected << 2 << "-"
                                            << "-" << 1 << 0;
    // A separator typed where one already exists moves the caret past it. A dot acts as the
    // separator too. In "123456" a separator at 2 keeps only two decimals, so the 56 is dropped.
    QTest::newRow("separator jumps past the one there") << "12,34" << 1 << 2 << ","
                                                        << "12,34" << 3 << 0;
    QTest::newRow("dot is the separator") << "1234" << 2 << 2 << "."
                                          << "12,34" << 3 << 0;
    QTest::newRow("separator cuts the decimals") << "123456" << 2 << 2 << ","
                                                 << "12,34" << 3 << 0;
    // With no decimals allowed, the separator is refused with a beep.
    QTest::newRow("separator without decimals") << "12" << 2 << 0 << ","
                                                << "12" << 2 << 1;
    QTest::newRow("letter refused") << "12" << 2 << 2 << "a"
                                    << "12" << 2 << 1;
    // Nothing may go before the sign: the "1" and the "," are each refused, giving two beeps.
    QTest::newRow("nothing before the sign") << "-5,00" << 0 << 2 << "1,"
                                             << "-5,00" << 0 << 2;
    QTest::newRow("backspace at the end of a full decimal part") << "12,34" << 5 << 2 << "<"
                                                                 << "12,3" << 4 << 0;
    QTest::newRow("backspace inside a full decimal part") << "12,34" << 4 << 2 << "<"
                                                          << "12,4" << 3 << 0;
    QTest::newRow("typing over a selection") << "12,34" << AllSelected << 2 << "7,5"
                                             << "7,5" << 3 << 0;
}

void tst_NumEdit::typing() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, decimals);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    QFETCH(int, beeps);
    TNumEdit *num = m_window->num;
    num->setDecimals(decimals);
    num->setFocus();
    num->setText(text);
    if (caret == AllSelected)
        num->selectAll();
    else
        num->setCursorPosition(caret);
    // '<' is sent as Backspace. Every other character is sent as the key of its Latin-1 code.
    for (QChar key : keys) {
        if (key == '<')
            QTest::keyClick(num, Qt::Key_Backspace);
        else
            QTest::keyClick(num, key.toLatin1());
    }
    QCOMPARE(num->text(), expected);
    QCOMPARE(num->cursorPosition(), expectedCaret);
    QCOMPARE(m_beeps, beeps);
}

void tst_NumEdit::typingHeldToItsColumn_data() {
    // -1 leaves only the fifteen-digit ceiling that applies to every column.
    QTest::addColumn<int>("wholeDigits"); // -1: none
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // AllSelected: the whole text selected
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");
    // Whatever the column: what a double holds exactly, fifteen digits.
    QTest::newRow("sixteenth digit") << -1 << true << "1234567890123,45" << 0 << "9"
                                     << "1234567890123,45" << 1;
    QTest::newRow("twenty digits typed") << -1 << true << "" << 0 << "99999999999999999999"
                                         << "999999999999999" << 5;
    // Where the column cannot be negative, the minus is refused with a beep, even over a
    // selection. The text is kept, unlike the unlimited row in typing, where the selection becomes
    // "-".
    QTest::newRow("minus where it cannot be negative") << -1 << false << "15,00" << 5 << "-"
                                                       << "15,00" << 1;
    QTest::newRow("minus over a selection") << -1 << false << "15,00" << AllSelected << "-"
                                            << "15,00" << 1;
    QTest::newRow("a stored minus can go") << -1 << false << "-15,00" << 6 << "-"
                                           << "15,00" << 0;
    QTest::newRow("minus where it can") << -1 << true << "15,00" << 5 << "-"
                                        << "-15,00" << 0;
    // Three whole digits, as in numeric(5, 2): a fourth one is refused.
    QTest::newRow("numeric(5, 2): fourth whole digit") << 3 << true << "100,00" << 0 << "1"
                                                       << "100,00" << 1;
}

// A box for a column takes no more digits than the column holds exactly
// and no minus where it cannot be negative; a double holds fifteen.
void tst_NumEdit::typingHeldToItsColumn() {
    QFETCH(int, wholeDigits);
    QFETCH(bool, negative);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    TNumEdit *num = m_window->num;
    plat::NumberLimits limits;
    limits.integerDigits = wholeDigits;
    limits.negative = negative;
    num->setLimits(limits);
    num->setDecimals(2);
    num->setFocus();
    num->setText(text);
    if (caret == AllSelected)
        num->selectAll();
    else
        num->setCursorPosition(caret);
    QTest::keyClicks(num, keys);
    QCOMPARE(num->text(), expected);
    QCOMPARE(m_beeps, beeps);
    // Default limits put the edit back to no column limits.
    num->setLimits({});
}

void tst_NumEdit::unfocusedDisplay_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    QTest::newRow("thousands") << 1234567.8 << true << 2 << "1.234.567,80";
    QTest::newRow("no thousands separator") << 1234567.8 << false << 2 << "1234567,80";
    // With no decimals, 1234567.8 rounds to 1234568 before the thousands are grouped.
    QTest::newRow("no decimals") << 1234567.8 << true << 0 << "1.234.568";
    QTest::newRow("negative") << -1234.5 << true << 2 << "-1.234,50";
}

void tst_NumEdit::unfocusedDisplay() {
    QFETCH(double, value);
    QFETCH(bool, separator);
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    TNumEdit *num = m_window->num;
    num->setDecimals(decimals);
    num->setShowSeparator(separator);
    num->setValue(value);
    QVERIFY(!num->hasFocus());
    QCOMPARE(num->formattedText(), shown);
    // The text itself keeps fixed notation.
    QVERIFY(!num->text().contains('.'));
    // Painting the unfocused control must also work, giving a non-null pixmap.
    QVERIFY(!num->grab().isNull());
}

void tst_NumEdit::rangeCheckOnExit_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("outOfRange");
    // Above the range with no handler, the edit beeps and keeps the focus. With a handler, the
    // handler is called instead of the beep. A minimum and maximum of 0 mean no check at all, so
    // 999 leaves.
    QTest::newRow("above the range beeps") << 1.0 << 10.0 << 11.0 << false << false << 1 << 0;
    QTest::newRow("above the range, handler") << 1.0 << 10.0 << 11.0 << true << false << 0 << 1;
    QTest::newRow("in the range") << 1.0 << 10.0 << 10.0 << false << true << 0 << 0;
    QTest::newRow("no range") << 0.0 << 0.0 << 999.0 << false << true << 0 << 0;
}

void tst_NumEdit::rangeCheckOnExit() {
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    QFETCH(bool, handler);
    QFETCH(bool, leaves);
    QFETCH(int, beeps);
    QFETCH(int, outOfRange);
    TNumEdit *num = m_window->num;
    num->setMinValue(minimum);
    num->setMaxValue(maximum);
    int calls = 0, exits = 0;
    if (handler)
        num->OnOutOfRange = [&](QObject *) { ++calls; };
    num->OnExit = [&](QObject *) { ++exits; };
    num->setFocus();
    num->setValue(value);
    // Tab is what triggers the range check. OnExit runs only when the focus actually leaves.
    QTest::keyClick(num, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget() == num, !leaves);
    QCOMPARE(exits, leaves ? 1 : 0);
    QCOMPARE(m_beeps, beeps);
    QCOMPARE(calls, outOfRange);
    // When the focus is kept, the whole text is selected again for retyping.
    if (!leaves)
        QCOMPARE(num->selectedText(), num->text());
}

void tst_NumEdit::focusRewritesTextAndSelectsAll() {
    TNumEdit *num = m_window->num;
    // A click gives the focus, which rewrites the text without thousands and with two decimals,
    // then selects it all.
    num->setText("1.234,5");
    QTest::mouseClick(num, Qt::LeftButton, {}, QPoint(5, num->height() / 2));
    QVERIFY(num->hasFocus());
    QCOMPARE(num->text(), "1234,50");
    QCOMPARE(num->selectedText(), "1234,50");
}

void tst_NumEdit::typingStopsAtTheControlsWidth() {
    TNumEdit *num = m_window->num;
    // The width fits seven zeros plus 12 pixels. Typing stops once the text fills it, and each
    // refused key beeps, so beeps equal 20 minus the kept length. The bounds are loose because
    // digit widths vary by font.
    num->setFixedWidth(num->fontMetrics().horizontalAdvance("0000000") + 12);
    num->setFocus();
    num->setDecimals(0);
    num->clear();
    QTest::keyClicks(num, "12345678901234567890");
    QVERIFY(num->text().length() < 20);
    QVERIFY(num->text().length() >= 5);
    QCOMPARE(m_beeps, 20 - int(num->text().length()));
    // The kept text is a prefix of what was typed: keys are refused at the end, not reordered.
    QVERIFY(QString("12345678901234567890").startsWith(num->text()));
}

void tst_NumEdit::pasting_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("narrow"); // a control seven digits wide
    QTest::addColumn<bool>("byKey");  // Ctrl+V, or the context menu's paste
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");
    // Four hundred nines would overflow a double. The checks at the end show that value stays
    // finite and no "inf" is shown.
    const QString huge(400, u'9');
    QTest::newRow("a number") << "1234,5" << false << true << "1234,5" << 0;
    // The paste is refused and "7,00" stays. Ctrl+V beeps once, while the menu's paste is expected
    // to refuse silently.
    QTest::newRow("400 digits") << huge << false << true << "7,00" << 1;
    QTest::newRow("400 digits from the menu") << huge << false << false << "7,00" << 0;
    // Fourteen digits do not fit the seven-digit width and are refused. Five fit.
    QTest::newRow("wider than the control") << "12345678901234" << true << true << "7,00" << 1;
    QTest::newRow("fits the control") << "12345" << true << true << "12345" << 0;
}

void tst_NumEdit::pasting() {
    QFETCH(QString, clipboard);
    QFETCH(bool, narrow);
    QFETCH(bool, byKey);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    TNumEdit *num = m_window->num;
    if (narrow)
        num->setFixedWidth(num->fontMetrics().horizontalAdvance("0000000") + 12);
    num->setFocus();
    // The value 7 is shown as "7,00" while focused. selectAll makes the paste replace the whole
    // text.
    num->setValue(7);
    num->selectAll();
    QGuiApplication::clipboard()->setText(clipboard);
    if (byKey)
        QTest::keyClick(num, Qt::Key_V, Qt::ControlModifier);
    else
        num->paste();
    QCOMPARE(num->text(), expected);
    QCOMPARE(m_beeps, beeps);
    QVERIFY(std::isfinite(num->value()));
    QTest::keyClick(num, Qt::Key_Tab);
    QVERIFY(!num->formattedText().contains("inf"));
}

QTEST_MAIN(tst_NumEdit)
#include "tst_NumEdit.moc"
