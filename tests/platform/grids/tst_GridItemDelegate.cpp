// How a grid view's cells are edited and drawn: numbers typed and shown
// by the product's rule, a blank cell written as null, an editor left as
// it opened writing nothing, a pick list's editor, a field's display
// format, a button column's click, and the editor's keys reaching the
// view first.
#include "data/Query.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridModel.h"
#include "grids/GridTableView.h"
#include "windows/Clipboard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using plat::FieldType;
using plat::GridColumn;
using plat::GridTableView;
using plat::Query;

class tst_GridItemDelegate : public QObject {
    Q_OBJECT

    std::unique_ptr<Query> m_query;
    std::unique_ptr<plat::Grid> m_grid;
    GridTableView *m_view = nullptr;

    // The cell's editor, opened as a typist opens it.
    QWidget *openEditor(int row, int column) {
        m_view->setFocus();
        m_view->setCurrentIndex(m_view->model()->index(row, column));
        m_view->edit(m_view->currentIndex());
        return QApplication::focusWidget();
    }

private slots:
    void init();
    void cleanup();
    void numbersTypedAndShown_data();
    void numbersTypedAndShown();
    void untouchedEditorWritesNothing();
    void pickList();
    void fieldFormatShows();
    void buttonColumn();
    void editorKeysReachTheView();
    void editorTakesWhatTheFieldHolds();
};

void tst_GridItemDelegate::init() {
    m_query = std::make_unique<Query>();
    m_query->createDataSet({{QStringLiteral("PRECO"), FieldType::Float},
                            {QStringLiteral("TIPO"), FieldType::String, 1},
                            {QStringLiteral("MARCA"), FieldType::String, 20}});
    m_query->append();
    m_query->fieldByName("PRECO").setValue(1234.5);
    m_query->fieldByName("TIPO").setValue("%");
    m_query->post();
    m_grid = std::make_unique<plat::Grid>(nullptr, QStringLiteral("cxGrid1"));
    m_view = m_grid->createTableView(QStringLiteral("cxGridView1"));
    m_view->createColumn(QStringLiteral("cxGridView1PRECO"), QStringLiteral("PRECO"), "Preço");
    m_view->createColumn(QStringLiteral("cxGridView1TIPO"), QStringLiteral("TIPO"), "Tipo")
        ->setPickList({QStringLiteral("%"), QStringLiteral("$")});
    m_view->createColumn(QStringLiteral("cxGridView1BOTAO"), QString(), QString())
        ->setEllipsisButton();
    m_view->setDataSet(m_query.get());
    m_grid->resize(400, 200);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
}

void tst_GridItemDelegate::cleanup() {
    m_grid.reset();
    m_query.reset();
}

void tst_GridItemDelegate::numbersTypedAndShown_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("comma") << "7,5" << QVariant(7.5);
    QTest::newRow("thousands") << "1.234,56" << QVariant(1234.56);
    QTest::newRow("blank is null") << "  " << QVariant();
}

void tst_GridItemDelegate::numbersTypedAndShown() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    auto *editor = qobject_cast<QLineEdit *>(openEditor(0, 0));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("1234,5"));
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(m_query->state(), Query::State::Edit);
    const plat::Field &preco = m_query->fieldByName("PRECO");
    if (stored.isNull())
        QVERIFY(preco.isNull());
    else
        QCOMPARE(preco.asFloat(), stored.toDouble());
}

// Looking at a cell does not put the record in edit.
void tst_GridItemDelegate::untouchedEditorWritesNothing() {
    QVERIFY(qobject_cast<QLineEdit *>(openEditor(0, 0)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(m_query->state(), Query::State::Browse);
}

void tst_GridItemDelegate::pickList() {
    auto *list = qobject_cast<QComboBox *>(openEditor(0, 1));
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentText(), QStringLiteral("%"));
    list->setCurrentIndex(1);
    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(m_query->fieldByName("TIPO").asString(), QStringLiteral("$"));
}

// A column without a format of its own shows its field's, at once.
void tst_GridItemDelegate::fieldFormatShows() {
    const QModelIndex cell = m_view->model()->index(0, 0);
    m_query->fieldByName("PRECO").setDisplayFormat(QStringLiteral(",0.00000"));
    QCOMPARE(cell.data().toString(), QStringLiteral("1.234,50000"));
    m_view->columnAt(0)->setDisplayFormat(QStringLiteral(",0.00"));
    QCOMPARE(cell.data().toString(), QStringLiteral("1.234,50"));
}

void tst_GridItemDelegate::buttonColumn() {
    QSignalSpy clicks(m_view, &GridTableView::buttonClicked);
    const QModelIndex cell = m_view->model()->index(0, 2);
    QCOMPARE(cell.data(), QVariant());
    const QRect rect = m_view->visualRect(cell);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {},
                      rect.center() + QPoint(rect.width() / 2 - 4, 0));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().at(1).toInt(), 0);
    // No editor opens on it.
    m_view->setCurrentIndex(cell);
    m_view->edit(cell);
    QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
}

// The view sees the editor's keys first: a key it takes never reaches the
// editor; a character typed is reported after the editor may have it.
void tst_GridItemDelegate::editorKeysReachTheView() {
    QStringList seen;
    m_view->OnEditKeyDown = [&](QKeyEvent *key) {
        seen << QStringLiteral("down %1").arg(key->text());
        return key->key() == Qt::Key_F3;
    };
    m_view->OnEditKeyPress = [&](QKeyEvent *key) {
        seen << QStringLiteral("press %1").arg(key->text());
    };
    auto *editor = qobject_cast<QLineEdit *>(openEditor(0, 0));
    QVERIFY(editor);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_F3);
    QTest::keyClick(editor, Qt::Key_5);
    QCOMPARE(editor->text(), QStringLiteral("5"));
    QCOMPARE(seen, (QStringList{"down ", "down 5", "press 5"}));
}

// A number's editor takes no letters as they are typed; a text's editor
// holds what its column holds (MARCA is 20 long) and drops a pasted NUL.
void tst_GridItemDelegate::editorTakesWhatTheFieldHolds() {
    auto *price = qobject_cast<QLineEdit *>(openEditor(0, 0));
    QVERIFY(price);
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("7a,b5"));
    QCOMPARE(price->text(), QStringLiteral("7,5"));
    QTest::keyClick(price, Qt::Key_Tab);
    QCOMPARE(m_query->fieldByName("PRECO").asFloat(), 7.5);
    m_view->createColumn(QStringLiteral("cxGridView1MARCA"), QStringLiteral("MARCA"), "Marca");
    auto *brand = qobject_cast<QLineEdit *>(openEditor(0, 3));
    QVERIFY(brand);
    plat::Clipboard::setText(QStringLiteral("Tra") + QChar(0) + QStringLiteral("montina ") +
                             QString(100, u'x'));
    brand->paste();
    QCOMPARE(brand->text(), QStringLiteral("Tramontina xxxxxxxx"));
    QTest::keyClick(brand, Qt::Key_Tab);
    QCOMPARE(m_query->fieldByName("MARCA").asString(), QStringLiteral("Tramontina xxxxxxxx"));
}

QTEST_MAIN(tst_GridItemDelegate)
#include "tst_GridItemDelegate.moc"
