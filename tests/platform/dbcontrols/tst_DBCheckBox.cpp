/*
 * Tests the data-aware check box over the items table in three value styles. For each style it
 * reads all three rows, then on rows 2 and 3 clicks to tick the box and presses Space to untick
 * it, checking after each what reached the field; each row is posted before the next. A second
 * test makes either the dataset or the box read-only and expects a click to change nothing. The
 * boolean column gets no checked or unchecked values, so it runs on the box's defaults.
 */
#include "ControlTest.h"

#include "data/Field.h"
#include "dbcontrols/DBCheckBox.h"

#include <QtTest>

using plat::DBCheckBox;
using plat::Query;

// The data-aware check box in the value styles the screens use: texts
// 'S'/'N' and '1'/'0', and a boolean column.
class tst_DBCheckBox : public ControlTest {
    Q_OBJECT
public:
    tst_DBCheckBox() : ControlTest(QStringLiteral("dbcheck")) {}

private slots:
    void showsAndWritesValues_data();
    void showsAndWritesValues();
    void readOnlyRefusesClicks_data();
    void readOnlyRefusesClicks();
};

// writtenOnRow2 and writtenOnRow3 are the field's text just after the click ticks the box; for the
// boolean column checked and unchecked stay empty and the ticked value reads back as "True".
void tst_DBCheckBox::showsAndWritesValues_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("unchecked");
    QTest::addColumn<QString>("writtenOnRow2");
    QTest::addColumn<QString>("writtenOnRow3");
    // Rows: ticked, not ticked, null (shown unticked).
    QTest::newRow("S/N") << "active"
                         << "S"
                         << "N"
                         << "S"
                         << "S";
    QTest::newRow("1/0") << "flag"
                         << "1"
                         << "0"
                         << "1"
                         << "1";
    QTest::newRow("boolean") << "ok"
                             << ""
                             << ""
                             << "True"
                             << "True";
}

void tst_DBCheckBox::showsAndWritesValues() {
    QFETCH(QString, field);
    QFETCH(QString, checked);
    QFETCH(QString, unchecked);
    QFETCH(QString, writtenOnRow2);
    QFETCH(QString, writtenOnRow3);
    auto *box = m_window->add(new DBCheckBox(m_source.get(), field));
    // Only the text styles set their values; an empty checked value marks the boolean column,
    // which keeps the box's defaults.
    if (!checked.isEmpty()) {
        box->setValueChecked(checked);
        box->setValueUnchecked(unchecked);
    }
    // Row 1 holds the checked value, row 2 the unchecked one or false, and row 3 is null, so the
    // last two both show unticked.
    const QList<bool> shown{true, false, false};
    for (int row = 0; row < 3; ++row) {
        m_items->setRecNo(row + 1);
        QCOMPARE(box->isChecked(), shown[row]);
    }
    QVERIFY(m_window->showActive());
    const QStringList written{writtenOnRow2, writtenOnRow3};
    for (int row = 2; row <= 3; ++row) {
        m_items->setRecNo(row);
        // The click lands 6 pixels from the left edge at mid-height, inside the box near its check
        // mark.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        // The click alone must put the query into Edit with the new value already in the field,
        // with no focus change needed.
        QCOMPARE(m_items->state(), Query::State::Edit);
        QVERIFY(box->isChecked());
        QCOMPARE(m_items->fieldByName(field).asString(), written[row - 2]);
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!box->isChecked());
        // The boolean column has no text value to compare with, so its unticked state is read as a
        // boolean.
        if (!checked.isEmpty())
            QCOMPARE(m_items->fieldByName(field).asString(), unchecked);
        else
            QCOMPARE(m_items->fieldByName(field).asBoolean(), false);
        // Posting returns the query to Browse before the next row is made current.
        m_items->post();
    }
}

void tst_DBCheckBox::readOnlyRefusesClicks_data() {
    QTest::addColumn<bool>("dataSetReadOnly");
    QTest::newRow("read-only dataset") << true;
    QTest::newRow("read-only box") << false;
}

void tst_DBCheckBox::readOnlyRefusesClicks() {
    QFETCH(bool, dataSetReadOnly);
    auto *box = m_window->add(new DBCheckBox(m_source.get(), QStringLiteral("flag")));
    box->setValueChecked(QStringLiteral("1"));
    box->setValueUnchecked(QStringLiteral("0"));
    // Either cause alone must be enough to block the click.
    if (dataSetReadOnly)
        m_items->setReadOnly(true);
    else
        box->setReadOnly(true);
    QVERIFY(m_window->showActive());
    // Row 1 is already ticked with "1", so a click that got through would untick it; it must stay
    // ticked, with the query in Browse and the field still "1".
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(!box->canEdit());
    QCOMPARE(m_items->state(), Query::State::Browse);
    QCOMPARE(m_items->fieldByName(QStringLiteral("flag")).asString(), QStringLiteral("1"));
}

QTEST_MAIN(tst_DBCheckBox)
#include "tst_DBCheckBox.moc"
