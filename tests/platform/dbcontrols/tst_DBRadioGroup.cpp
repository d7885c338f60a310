/*
 * Tests a radio group bound to a field of the fixture's items dataset, with two items whose stored
 * values come from setValues in item order. bind builds and shows the group. It attaches the
 * counters to OnChange and OnClick only after binding, so showing the first record is not counted.
 * Tests then scroll records, click buttons or set the field. They compare the checked item, the
 * field, the dataset state and both counts.
 */
#include "ControlTest.h"

#include "data/Field.h"
#include "dbcontrols/DBRadioGroup.h"

#include <QRadioButton>
#include <QtTest>

using plat::DBRadioGroup;
using plat::Query;

// The data-aware radio group: the item of the record's value, numbers and
// texts alike; a click writes the value at once; OnChange for every change
// of the shown item, OnClick for the user's choice only; read-only refuses.
class tst_DBRadioGroup : public ControlTest {
    Q_OBJECT
public:
    tst_DBRadioGroup() : ControlTest(QStringLiteral("dbradio")) {}

private:
    DBRadioGroup *m_group = nullptr;
    int m_changes = 0;
    int m_clicks = 0;

    void bind(const QString &field, const QStringList &values) {
        m_group = m_window->add(new DBRadioGroup(nullptr, QStringLiteral("group"), "Tipo"));
        m_group->setItems({QStringLiteral("One"), QStringLiteral("Two")});
        m_group->setColumns(2);
        m_group->setValues(values);
        m_group->setDataSource(m_source.get());
        m_group->setDataField(field);
        m_group->OnChange = [this](QObject *) { ++m_changes; };
        m_group->OnClick = [this](QObject *) { ++m_clicks; };
        QVERIFY(m_window->showActive());
    }

private slots:
    // The counters are members of the one test object, so they are zeroed before each test and
    // each data row.
    void init() {
        ControlTest::init();
        m_changes = m_clicks = 0;
    }

    void showsTheRecordsItem_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<int>>("items"); // per row 1, 2, 3
        // The third item row holds a value matching neither item, giving index -1 and no checked
        // button.
        QTest::newRow("numbers") << "unit_code" << QStringList{"1", "2"} << QList<int>{0, 1, -1};
        QTest::newRow("texts") << "flag" << QStringList{"1", "0"} << QList<int>{0, 1, -1};
        // For the letters row, record 1 matches s, the second value, and record 2 matches n.
        QTest::newRow("letters, any case")
            << "active" << QStringList{"n", "s"} << QList<int>{1, 0, -1};
    }
    void showsTheRecordsItem() {
        QFETCH(QString, field);
        QFETCH(QStringList, values);
        QFETCH(QList<int>, items);
        bind(field, values);
        // Record 1 is already current, so only the moves to records 2 and 3 change the item: with
        // items 0, 1, -1 that makes two changes.
        for (int row = 0; row < items.size(); ++row) {
            m_items->setRecNo(row + 1);
            QCOMPARE(m_group->itemIndex(), items[row]);
            for (int i = 0; i < 2; ++i)
                QCOMPARE(m_group->button(i)->isChecked(), i == items[row]);
        }
        // Scrolling changed the item each time: OnChange, never OnClick.
        QCOMPARE(m_changes, 2);
        QCOMPARE(m_clicks, 0);
    }

    void clickWritesAtOnce() {
        bind(QStringLiteral("unit_code"), {QStringLiteral("1"), QStringLiteral("2")});
        // A click on the second item writes its value 2 at once, without leaving the group, and
        // counts as both a change and a click.
        QTest::mouseClick(m_group->button(1), Qt::LeftButton);
        QCOMPARE(m_items->state(), Query::State::Edit);
        QCOMPARE(m_items->fieldByName("unit_code").asInteger(), 2);
        QCOMPARE(m_group->itemIndex(), 1);
        QCOMPARE(m_changes, 1);
        QCOMPARE(m_clicks, 1);
        // Clicking the chosen item again changes nothing.
        QTest::mouseClick(m_group->button(1), Qt::LeftButton);
        QCOMPARE(m_changes, 1);
        QCOMPARE(m_clicks, 1);
        QVERIFY(m_group->button(1)->isChecked());
        // The program's change shows too.
        m_items->fieldByName("unit_code").setValue(1);
        QCOMPARE(m_group->itemIndex(), 0);
        QCOMPARE(m_changes, 2);
    }

    void readOnlyRefusesClicks() {
        bind(QStringLiteral("unit_code"), {QStringLiteral("1"), QStringLiteral("2")});
        // The group's own read-only flag refuses the click: the dataset stays in Browse and item 0
        // stays checked.
        m_group->setReadOnly(true);
        QTest::mouseClick(m_group->button(1), Qt::LeftButton);
        QCOMPARE(m_items->state(), Query::State::Browse);
        QCOMPARE(m_group->itemIndex(), 0);
        QVERIFY(m_group->button(0)->isChecked());
        QVERIFY(!m_group->button(1)->isChecked());
        QCOMPARE(m_clicks, 0);
        // A read-only dataset refuses the same way.
        m_group->setReadOnly(false);
        m_items->setReadOnly(true);
        QTest::mouseClick(m_group->button(1), Qt::LeftButton);
        QCOMPARE(m_group->itemIndex(), 0);
        QCOMPARE(m_clicks, 0);
    }
};

QTEST_MAIN(tst_DBRadioGroup)
#include "tst_DBRadioGroup.moc"
