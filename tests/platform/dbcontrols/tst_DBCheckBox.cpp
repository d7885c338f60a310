#include "ControlsFixture.h"

#include "data/Field.h"
#include "dbcontrols/DBCheckBox.h"

#include <QtTest>

using plat::DBCheckBox;
using plat::Query;

// The data-aware check box in the value styles the screens use: texts
// 'S'/'N' and '1'/'0', and a boolean column.
class tst_DBCheckBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showsAndWritesValues_data();
    void showsAndWritesValues();
    void readOnlyRefusesClicks_data();
    void readOnlyRefusesClicks();

private:
    std::unique_ptr<DataTestDb> m_db;
    std::unique_ptr<Query> m_items;
    std::unique_ptr<plat::DataSource> m_source;
    std::unique_ptr<ControlWindow> m_window;
};

void tst_DBCheckBox::initTestCase() {
    m_db = std::make_unique<DataTestDb>(QStringLiteral("dbcheck"), controlTables());
}

void tst_DBCheckBox::cleanupTestCase() {
    m_db.reset();
}

void tst_DBCheckBox::init() {
    m_items = std::make_unique<Query>();
    openSql(*m_items, QStringLiteral("SELECT * FROM public.items ORDER BY id"));
    m_source = std::make_unique<plat::DataSource>(m_items.get());
    m_window = std::make_unique<ControlWindow>();
}

void tst_DBCheckBox::cleanup() {
    m_window.reset();
    m_source.reset();
    m_items.reset();
}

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
    if (!checked.isEmpty()) {
        box->setValueChecked(checked);
        box->setValueUnchecked(unchecked);
    }
    const QList<bool> shown{true, false, false};
    for (int row = 0; row < 3; ++row) {
        m_items->setRecNo(row + 1);
        QCOMPARE(box->isChecked(), shown[row]);
    }
    QVERIFY(m_window->showActive());
    const QStringList written{writtenOnRow2, writtenOnRow3};
    for (int row = 2; row <= 3; ++row) {
        m_items->setRecNo(row);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCOMPARE(m_items->state(), Query::State::Edit);
        QVERIFY(box->isChecked());
        QCOMPARE(m_items->fieldByName(field).asString(), written[row - 2]);
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!box->isChecked());
        if (!checked.isEmpty())
            QCOMPARE(m_items->fieldByName(field).asString(), unchecked);
        else
            QCOMPARE(m_items->fieldByName(field).asBoolean(), false);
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
    if (dataSetReadOnly)
        m_items->setReadOnly(true);
    else
        box->setReadOnly(true);
    QVERIFY(m_window->showActive());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(!box->canEdit());
    QCOMPARE(m_items->state(), Query::State::Browse);
    QCOMPARE(m_items->fieldByName(QStringLiteral("flag")).asString(), QStringLiteral("1"));
}

QTEST_MAIN(tst_DBCheckBox)
#include "tst_DBCheckBox.moc"
