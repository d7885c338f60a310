/*
 * Tests the date edit that may be empty, bound to the items' born column and also unbound. It
 * checks the dd/mm/yyyy display and the blank mask for a null, dates typed as bare digits into the
 * mask and written on exit, and an emptied edit written as null. Refused dates, impossible or
 * outside 01/01/1900 to 31/12/2099, must show a box in the session's language naming the edit's
 * label, keep the focus and leave the field untouched. An unbound edit keeps its own date.
 */
#include "ControlTest.h"
#include "ModalAnswerer.h"

#include "data/Field.h"
#include "dbcontrols/DBDateEdit.h"
#include <QtTest>

using plat::DBDateEdit;
using plat::Query;

// The date edit that may be empty: its display, typed dates, empty as
// null both ways, refused texts, and the unbound edit of a period.
class tst_DBDateEdit : public ControlTest {
    Q_OBJECT
public:
    tst_DBDateEdit() : ControlTest(QStringLiteral("dbdate")) {}

private slots:
    void showsDateOrEmptyMask();
    void typedDateReachesField_data();
    void typedDateReachesField();
    void refusedDateKeepsFocus_data();
    void refusedDateKeepsFocus();
    void unboundKeepsItsOwnDate();
};

void tst_DBDateEdit::showsDateOrEmptyMask() {
    auto *edit = m_window->add(new DBDateEdit(m_source.get(), QStringLiteral("born")));
    // Row 1 holds 2024-01-31, shown day first with slashes.
    QCOMPARE(edit->displayText(), QStringLiteral("31/01/2024"));
    QCOMPARE(edit->date(), QDate(2024, 1, 31));
    m_items->next();
    // A null date shows only the mask's slashes among blanks, and date() is invalid rather than
    // some default day.
    QCOMPARE(edit->displayText(), QStringLiteral("  /  /    "));
    QVERIFY(edit->isEmpty());
    QVERIFY(!edit->date().isValid());
    m_items->next();
    QCOMPARE(edit->displayText(), QStringLiteral("31/12/1999"));
}

void tst_DBDateEdit::typedDateReachesField_data() {
    QTest::addColumn<int>("recNo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("written");
    // Only digits are typed; the mask supplies the slashes, so "15032025" becomes 15/03/2025. An
    // empty string leaves the cleared edit empty, which must be written as null, and the last two
    // rows are the bounds of the period the refusals quote.
    QTest::newRow("over a date") << 1 << "15032025" << QDate(2025, 3, 15);
    QTest::newRow("into an empty one") << 2 << "01022024" << QDate(2024, 2, 1);
    QTest::newRow("emptied is null") << 1 << "" << QDate();
    QTest::newRow("first plausible day") << 1 << "01011900" << QDate(1900, 1, 1);
    QTest::newRow("last plausible day") << 2 << "31122099" << QDate(2099, 12, 31);
}

void tst_DBDateEdit::typedDateReachesField() {
    QFETCH(int, recNo);
    QFETCH(QString, typed);
    QFETCH(QDate, written);
    auto *edit = m_window->add(new DBDateEdit(m_source.get(), QStringLiteral("born")));
    QList<QDate> exits;
    // The handler reads the field itself, so each recorded date proves the write happened before
    // OnExit ran.
    edit->OnExit = [&](QObject *) {
        exits << m_items->fieldByName(QStringLiteral("born")).asDate();
    };
    m_items->setRecNo(recNo);
    QVERIFY(m_window->showActive());
    ControlWindow::enter(edit);
    // Select all and Delete clear the mask, and home(false) puts the cursor on the first position
    // without a selection, so the digits fill day, month and year in turn.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->home(false);
    QTest::keyClicks(edit, typed);
    // Typing alone puts the query into Edit, while the field is read only after the edit is left.
    QCOMPARE(m_items->state(), Query::State::Edit);
    m_window->leave();
    const plat::Field &born = m_items->fieldByName(QStringLiteral("born"));
    QCOMPARE(born.isNull(), !written.isValid());
    QCOMPARE(born.asDate(), written);
    QCOMPARE(edit->date(), written);
    // OnExit ran exactly once, after the write, with the new date or an invalid one for null.
    QCOMPARE(exits, QList<QDate>{written});
}

void tst_DBDateEdit::refusedDateKeepsFocus_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // In the session's language, by the date's label.
    QTest::newRow("Portuguese") << 1 << "&Validade:"
                                << "3102"
                                << "'31/02/2024' não é uma data válida para \"Validade\".";
    QTest::newRow("Spanish") << 2 << "&Validez:"
                             << "3102"
                             << "'31/02/2024' no es una fecha válida para \"Validez\".";
    QTest::newRow("English") << 3 << "&Valid until:"
                             << "3102"
                             << "'31/02/2024' is not a valid date for \"Valid until\".";
    QTest::newRow("no label") << 3 << ""
                              << "3102"
                              << "'31/02/2024' is not a valid date.";
    // A date of a year no record holds is a slip of the finger.
    QTest::newRow("year 1") << 1 << "&Validade:"
                            << "01010001"
                            << "'01/01/0001' está fora do período aceito para \"Validade\" "
                               "(01/01/1900 a 31/12/2099).";
    QTest::newRow("year 9999") << 2 << "&Validez:"
                               << "31129999"
                               << "'31/12/9999' está fuera del período aceptado para "
                                  "\"Validez\" (01/01/1900 a 31/12/2099).";
    QTest::newRow("year 1899") << 3 << "&Valid until:"
                               << "31121899"
                               << "'31/12/1899' is outside the period accepted for \"Valid "
                                  "until\" (01/01/1900 to 31/12/2099).";
    // Without a label the period message drops the field's name but still gives the bounds.
    QTest::newRow("year 2100, no label") << 3 << ""
                                         << "01012100"
                                         << "'01/01/2100' is outside the period accepted "
                                            "(01/01/1900 to 31/12/2099).";
}

void tst_DBDateEdit::refusedDateKeepsFocus() {
    QFETCH(int, language);
    QFETCH(QString, label);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // The guard lives to the end of the function, so the box's text is built in the row's
    // language.
    const SessionLanguage session(language);
    auto *edit = m_window->add(new DBDateEdit(m_source.get(), QStringLiteral("born")));
    // With no label the edit has no buddy text, which gives the rows with messages that name no
    // field.
    if (!label.isEmpty())
        m_window->label(edit, label);
    int exits = 0;
    edit->OnExit = [&](QObject *) { ++exits; };
    QVERIFY(m_window->showActive());
    ControlWindow::enter(edit);
    edit->home(false);
    QTest::keyClicks(edit, typed);
    // After the refusal the focus stays on the edit, OnExit never runs and born keeps row 1's
    // 2024-01-31.
    QCOMPARE(m_window->leaveRefused(), message);
    QCOMPARE(m_window->focusWidget(), edit);
    QCOMPARE(exits, 0);
    QCOMPARE(m_items->fieldByName(QStringLiteral("born")).asDate(), QDate(2024, 1, 31));
}

void tst_DBDateEdit::unboundKeepsItsOwnDate() {
    // Built with no data source the edit starts empty and holds the date it is given.
    auto *edit = m_window->add(new DBDateEdit);
    QVERIFY(edit->isEmpty());
    edit->setDate(QDate(2024, 5, 6));
    QCOMPARE(edit->displayText(), QStringLiteral("06/05/2024"));
    QVERIFY(m_window->showActive());
    ControlWindow::enter(edit);
    edit->home(false);
    // "07" overwrites the day of "06/05/2024", giving 7 May 2024 once the edit is left.
    QTest::keyClicks(edit, QStringLiteral("07"));
    m_window->leave();
    QCOMPARE(edit->date(), QDate(2024, 5, 7));
    // An invalid QDate empties the edit back to the blank mask.
    edit->setDate(QDate());
    QVERIFY(edit->isEmpty());
    QCOMPARE(edit->displayText(), QStringLiteral("  /  /    "));
}

QTEST_MAIN(tst_DBDateEdit)
#include "tst_DBDateEdit.moc"
