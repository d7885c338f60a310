/*
 * Drives a data-aware look-up combo box bound to the fixture's items dataset and listing a units
 * query that init opens fresh for each test. boundBox wires the list source, key field, list field
 * and data field in one place. Each test then does one of these: moves the item records, presses
 * keys, opens the popup or reopens the list. It then checks the box text, the written unit_code,
 * the dataset state and the list's current record. As the tests read them, the units are code 1
 * Unidade, 2 Caixa and 3 Pacote.
 */
#include "ControlTest.h"

#include "data/Field.h"
#include "dbcontrols/DBLookupComboBox.h"

#include <QAbstractItemView>
#include <QtTest>

using plat::DBLookupComboBox;
using plat::Query;

// The look-up box over a list of units: the list text of the key value,
// choosing writes the key and moves the list, the unbound box of a list
// window, a list that is reopened, and refused choices.
class tst_DBLookupComboBox : public ControlTest {
    Q_OBJECT
public:
    tst_DBLookupComboBox() : ControlTest(QStringLiteral("dblookup")) {}

private slots:
    void init();
    void cleanup();

    void showsListTextOfKey_data();
    void showsListTextOfKey();
    void choosingWritesKey();
    void unboundChoiceMovesList();
    void reopenedListIsShownAnew();
    void readOnlyRefusesChoice();

private:
    DBLookupComboBox *boundBox(const QString &listField = QStringLiteral("description"));
    std::unique_ptr<Query> m_units;
    std::unique_ptr<plat::DataSource> m_listSource;
};

void tst_DBLookupComboBox::init() {
    ControlTest::init();
    // Each test gets a new units query and data source, so a list moved or closed by one test is
    // not carried into the next.
    m_units = std::make_unique<Query>();
    openSql(*m_units, QStringLiteral("SELECT code, description FROM public.units ORDER BY code"));
    m_listSource = std::make_unique<plat::DataSource>(m_units.get());
}

void tst_DBLookupComboBox::cleanup() {
    // The base cleanup runs while the list source is still alive; the source is reset before the
    // query because it was built from a raw pointer to it.
    ControlTest::cleanup();
    m_listSource.reset();
    m_units.reset();
}

DBLookupComboBox *tst_DBLookupComboBox::boundBox(const QString &listField) {
    auto *box = m_window->add(new DBLookupComboBox);
    box->setObjectName(QStringLiteral("DBLookupComboBox1"));
    box->setListSource(m_listSource.get());
    // The key is named in upper case while the query's column is code, so the box is expected to
    // find fields regardless of case.
    box->setKeyField(QStringLiteral("CODE"));
    box->setListField(listField);
    box->setDataField(QStringLiteral("unit_code"));
    box->setDataSource(m_source.get());
    return box;
}

void tst_DBLookupComboBox::showsListTextOfKey_data() {
    QTest::addColumn<QString>("listField");
    QTest::addColumn<QStringList>("shown");
    // Item rows 1 and 2 hold units 1 and 2; row 3 holds a unit missing from the list, so the box
    // shows empty text.
    QTest::newRow("one list field") << "description" << QStringList{"Unidade", "Caixa", ""};
    // With two list fields separated by a semicolon, the shown text joins them with a hyphen, e.g.
    // code 1 and Unidade give 1 - Unidade.
    QTest::newRow("code and text")
        << "code;description" << QStringList{"1 - Unidade", "2 - Caixa", ""};
}

void tst_DBLookupComboBox::showsListTextOfKey() {
    QFETCH(QString, listField);
    QFETCH(QStringList, shown);
    auto *box = boundBox(listField);
    QCOMPARE(box->count(), 3);
    for (int row = 0; row < shown.size(); ++row) {
        m_items->setRecNo(row + 1);
        QCOMPARE(box->text(), shown[row]);
    }
    // Item 3's unit is no row of the list.
    QCOMPARE(box->keyValue().toInt(), 9);
    // A closed items dataset leaves no key to look up: the text clears and editing is refused.
    m_items->close();
    QCOMPARE(box->text(), QString());
    QVERIFY(!box->canEdit());
}

void tst_DBLookupComboBox::choosingWritesKey() {
    auto *box = boundBox();
    int closeUps = 0;
    box->OnCloseUp = [&](QObject *) { ++closeUps; };
    QVERIFY(m_window->showActive());
    ControlWindow::enter(box);
    // On item 1 (unit 1), Down selects the next list entry, so the item goes into Edit with
    // unit_code 2 and the list query follows to its record 2.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(m_items->state(), Query::State::Edit);
    QCOMPARE(m_items->fieldByName(QStringLiteral("unit_code")).asInteger(), 2);
    QCOMPARE(box->text(), QStringLiteral("Caixa"));
    QCOMPARE(m_units->recNo(), 2);

    box->showPopup();
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the next
    // line emits it to act as a choice of the third entry, unit 3.
    box->setCurrentIndex(2);
    emit box->activated(2);
    box->hidePopup();
    QCOMPARE(m_items->fieldByName(QStringLiteral("unit_code")).asInteger(), 3);
    QCOMPARE(m_units->recNo(), 3);
    // QTRY_COMPARE lets the event loop run, so a close-up reported after hidePopup returns is
    // still counted.
    QTRY_COMPARE(closeUps, 1);

    // Cancel drops the unsaved key, and the text goes back to the stored unit 1.
    m_items->cancel();
    QCOMPARE(box->text(), QStringLiteral("Unidade"));
}

void tst_DBLookupComboBox::unboundChoiceMovesList() {
    auto *box = m_window->add(new DBLookupComboBox);
    box->setListSource(m_listSource.get());
    box->setKeyField(QStringLiteral("code"));
    box->setListField(QStringLiteral("description"));
    // With no data field the box keeps its own key value, which starts out invalid.
    QVERIFY(!box->keyValue().isValid());
    QCOMPARE(box->text(), QString());
    // Setting the key moves the list query to that unit's record.
    box->setKeyValue(3);
    QCOMPARE(box->text(), QStringLiteral("Pacote"));
    QCOMPARE(m_units->recNo(), 3);
    QVERIFY(m_window->showActive());
    ControlWindow::enter(box);
    // Up from unit 3 selects unit 2 and moves the list query with it, though no dataset is
    // written.
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->keyValue().toInt(), 2);
    QCOMPARE(m_units->fieldByName(QStringLiteral("description")).asString(),
             QStringLiteral("Caixa"));
}

void tst_DBLookupComboBox::reopenedListIsShownAnew() {
    auto *box = boundBox();
    // The description is changed through the admin connection, so only reopening the list can show
    // it.
    testdb::exec(m_db->admin.get(),
                 QStringLiteral("UPDATE public.units SET description = 'Peça' WHERE code = 1"));
    m_units->close();
    QCOMPARE(box->count(), 0);
    QCOMPARE(box->text(), QString());
    m_units->open();
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->text(), QStringLiteral("Peça"));
    // The row is set back so later tests read Unidade again.
    testdb::exec(m_db->admin.get(),
                 QStringLiteral("UPDATE public.units SET description = 'Unidade' WHERE code = 1"));
}

void tst_DBLookupComboBox::readOnlyRefusesChoice() {
    m_items->setReadOnly(true);
    auto *box = boundBox();
    QVERIFY(m_window->showActive());
    ControlWindow::enter(box);
    // On a read-only dataset, Down, the popup and an emitted activation must all leave the key
    // alone; the item stays in Browse with unit 1.
    QTest::keyClick(box, Qt::Key_Down);
    box->showPopup();
    QVERIFY(!box->view()->isVisible());
    emit box->activated(2);
    QCOMPARE(box->text(), QStringLiteral("Unidade"));
    QCOMPARE(m_items->state(), Query::State::Browse);
    QCOMPARE(m_items->fieldByName(QStringLiteral("unit_code")).asInteger(), 1);
}

QTEST_MAIN(tst_DBLookupComboBox)
#include "tst_DBLookupComboBox.moc"
