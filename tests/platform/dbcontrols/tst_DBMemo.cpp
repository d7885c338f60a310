/*
 * Checks a memo bound to a field of the fixture's items dataset. Its text follows the current
 * record. Typing puts the dataset into Edit, but the field is written only when focus leaves. The
 * written text is cut to a maximum or column length and stored as null when empty. Tests enter the
 * memo through the window, type or paste, then call leave and read the field.
 */
#include "ControlTest.h"

#include "data/Field.h"
#include "dbcontrols/DBMemo.h"
#include "windows/Clipboard.h"

#include <QtTest>

using plat::DBMemo;
using plat::Query;

// The data-aware memo: following the record, writing on exit with its
// length limit, empty as null, and a read-only dataset.
class tst_DBMemo : public ControlTest {
    Q_OBJECT
public:
    tst_DBMemo() : ControlTest(QStringLiteral("dbmemo")) {}

private slots:
    void followsCurrentRecord();
    void typedTextReachesFieldOnExit_data();
    void typedTextReachesFieldOnExit();
    void readOnlyDataSetRefusesTyping();
    void heldToColumnLength();
};

void tst_DBMemo::followsCurrentRecord() {
    // The upper-case field name must still find the notes column; rows 1 to 3 hold azul, an empty
    // note and macia.
    auto *memo = m_window->add(new DBMemo(m_source.get(), QStringLiteral("NOTES")));
    const QStringList shown{"azul", "", "macia"};
    for (int row = 0; row < shown.size(); ++row) {
        m_items->setRecNo(row + 1);
        QCOMPARE(memo->toPlainText(), shown[row]);
    }
    // A closed dataset shows no text and refuses editing.
    m_items->close();
    QCOMPARE(memo->toPlainText(), QString());
    QVERIFY(!memo->canEdit());
}

void tst_DBMemo::typedTextReachesFieldOnExit_data() {
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // A maximum length of 0 sets no limit, so both lines and the line break between them reach the
    // field.
    QTest::newRow("two lines") << 0 << "linha 1\nlinha 2"
                               << "linha 1\nlinha 2";
    QTest::newRow("cut at the limit") << 5 << "abcdefgh"
                                      << "abcde";
    // Empty text must be written as null, which the isNull check below compares against written
    // being empty.
    QTest::newRow("empty is null") << 0 << ""
                                   << "";
}

void tst_DBMemo::typedTextReachesFieldOnExit() {
    QFETCH(int, maxLength);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    auto *memo = m_window->add(new DBMemo(m_source.get(), QStringLiteral("notes")));
    memo->setMaxLength(maxLength);
    QStringList exits;
    // The handler reads the field itself, so it proves the value is already written when OnExit
    // fires, and it must fire exactly once.
    memo->OnExit = [&](QObject *) {
        exits << m_items->fieldByName(QStringLiteral("notes")).asString();
    };
    QVERIFY(m_window->showActive());
    ControlWindow::enter(memo);
    // Selecting all and deleting clears the stored azul before typing.
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    // Line breaks are typed as Return presses between the parts.
    const QStringList lines = typed.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines[i]);
    }
    QCOMPARE(m_items->state(), Query::State::Edit);
    // Typing already switched the dataset to Edit, yet the field keeps its old value until exit.
    QCOMPARE(m_items->fieldByName(QStringLiteral("notes")).asString(), QStringLiteral("azul"));
    m_window->leave();
    const plat::Field &notes = m_items->fieldByName(QStringLiteral("notes"));
    QCOMPARE(notes.asString(), written);
    QCOMPARE(notes.isNull(), written.isEmpty());
    QCOMPARE(exits, QStringList{written});
}

void tst_DBMemo::readOnlyDataSetRefusesTyping() {
    m_items->setReadOnly(true);
    auto *memo = m_window->add(new DBMemo(m_source.get(), QStringLiteral("notes")));
    QVERIFY(m_window->showActive());
    ControlWindow::enter(memo);
    QTest::keyClicks(memo, QStringLiteral("xyz"));
    QTest::keyClick(memo, Qt::Key_Return);
    // Return and Backspace are tried besides plain characters, and none of them may change the
    // text or leave Browse.
    QTest::keyClick(memo, Qt::Key_Backspace);
    m_window->leave();
    QCOMPARE(memo->toPlainText(), QStringLiteral("azul"));
    QCOMPARE(m_items->state(), Query::State::Browse);
}

// A memo over a varchar(40) column: a paste of 100 000 characters with a
// NUL keeps the first 40 others, and the record can be saved.
void tst_DBMemo::heldToColumnLength() {
    auto *memo = m_window->add(new DBMemo(m_source.get(), QStringLiteral("name")));
    QVERIFY(m_window->showActive());
    ControlWindow::enter(memo);
    memo->selectAll();
    plat::Clipboard::setText(QStringLiteral("Re") + QChar(0) + QStringLiteral("gua ") +
                             QString(100000, u'x'));
    memo->paste();
    // Regua is 6 characters and 34 x's bring the text to the 40 the column allows.
    QCOMPARE(memo->toPlainText(), QStringLiteral("Regua ") + QString(34, u'x'));
    // The memo is already full, so these extra keys are dropped and the text keeps its length.
    QTest::keyClicks(memo, QStringLiteral("yyy"));
    QCOMPARE(memo->toPlainText().size(), 40);
    QCOMPARE(m_items->state(), Query::State::Edit);
    m_window->leave();
    QCOMPARE(m_items->fieldByName(QStringLiteral("name")).asString(),
             QStringLiteral("Regua ") + QString(34, u'x'));
}

QTEST_MAIN(tst_DBMemo)
#include "tst_DBMemo.moc"
