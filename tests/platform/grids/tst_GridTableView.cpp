/*
 * Runs grid views against a real database. The tables processo and cotacao are built once by
 * DataTestDb. Before each test, init builds a GridWindow with eight columns over Q_Maintable: one
 * is bound to a field the table lacks, one is hidden and two are check boxes. It then opens the
 * query on processo's three rows. Tests drive the view through the dataset, the model's roles, and
 * mouse and key events. They then read the result back from the query's fields and state, the
 * model or the header. Process-wide settings that a test changes (exception handler, beep hook,
 * session dispatcher, component texts) are put back before it ends.
 */
#include "DataTestDb.h"

#include "LayoutCheck.h"
#include "app/Application.h"
#include "data/FieldRefusal.h"
#include "data/UpdateSQL.h"
#include "grids/BandedHeader.h"
#include "grids/Grid.h"
#include "grids/GridBandedView.h"
#include "grids/GridColumn.h"
#include "grids/GridFooter.h"
#include "grids/GridModel.h"
#include "grids/GridTableView.h"
#include "lang/ComponentTexts.h"
#include "lang/LangDispatcher.h"
#include "lang/SessionLanguage.h"
#include "windows/Beep.h"
#include "windows/EnterRule.h"
#include "windows/Form.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionHeader>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <array>

using plat::GridColumn;
using plat::GridTableView;
using plat::Query;

// Lets a Summary value sit in a QTest data column.
Q_DECLARE_METATYPE(GridColumn::Summary)

namespace {

// A window holding a grid over the test table, with the Enter rule of the
// fifth-generation windows (a grid view keeps Enter for itself).
class GridWindow : public plat::Form {
public:
    explicit GridWindow(QWidget *parent) : plat::Form(parent) {
        auto *layout = new QVBoxLayout(this);
        grid = new plat::Grid(this, QStringLiteral("cxGrid3"));
        layout->addWidget(grid);
        view = grid->createTableView(QStringLiteral("DTVMaintable"));
        // With key preview, OnKeyPress sees a key before the focused widget does. The handler
        // returns whatever applyEnterRule decides, with both grid cases spared.
        setKeyPreview(true);
        OnKeyPress = [this](QObject *, QKeyEvent *key) {
            using plat::EnterSpare;
            return plat::applyEnterRule(*this, key, EnterSpare::Grid | EnterSpare::GridSite);
        };
        resize(700, 300);
    }
    // The grid is parented to the window and is freed with it.
    plat::Grid *grid;
    GridTableView *view;
};

} // namespace

// Grid views over a real dataset: columns and formats, the current row,
// footers, check boxes, cell styles, title clicks, Enter and banded clones.
class tst_GridTableView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void cellsFollowColumns_data();
    void cellsFollowColumns();
    void currentRowFollowsBothWays();
    void cancelledInsertIsNotPosted();
    void modelFollowsTheDataSet();
    void footers_data();
    void footers();
    void checkBoxClickWrites_data();
    void checkBoxClickWrites();
    void readOnlyGridKeepsValues();
    void cellStyleByRecord();
    void titleClickSignalsColumn();
    void enterMovesToNextCell_data();
    void enterMovesToNextCell();
    void escCancelsTheRowsEdit_data();
    void escCancelsTheRowsEdit();
    void bandedViewClonesColumns();
    void columnsFitCaptionAndValues_data();
    void columnsFitCaptionAndValues();
    void fittedColumnsHoldEveryCell_data();
    void fittedColumnsHoldEveryCell();
    void fittedColumnsFollowTheRows();
    void unshownFieldRestylesItsRow();
    void cachedLookupsFollowTheirView();
    void singleLineRowsEndInEllipsis();
    void footerUnderItsColumn_data();
    void footerUnderItsColumn();
    void bandCaptionWidensItsColumns();
    void emptyGridShowsTheComponentText();
    void batchedColumnsShowAsOneByOne();
    void numberCellHeldToItsColumn_data();
    void numberCellHeldToItsColumn();
    void serverRefusalNamesTheColumn_data();
    void serverRefusalNamesTheColumn();

private:
    // A window over the quote prices: a price that cannot be negative
    // (shown also by a hidden column), delivery days of three digits.
    plat::FormPtr<GridWindow> quoteWindow(Query &quotes);
    // Finds a column by name (case is ignored) and turns it into this row's model index.
    QModelIndex cell(int row, const QString &columnName) const;
    // The database lives for the whole run; the window and query are rebuilt for each test.
    std::unique_ptr<DataTestDb> m_db;
    plat::FormPtr<GridWindow> m_window;
    std::unique_ptr<Query> m_query;
};

void tst_GridTableView::initTestCase() {
    // processo has a null valor in its second record and a null abertura in its third. cotacao's
    // check refuses a negative price, which the refusal test relies on.
    m_db = std::make_unique<DataTestDb>(
        QStringLiteral("grid"),
        testTable(QStringLiteral("processo"),
                  QStringLiteral("id numeric(10) PRIMARY KEY, descricao varchar(40), "
                                 "valor numeric(12,2), abertura timestamp(0), "
                                 "redespacho varchar(1), urgente numeric(1), cor varchar(10)"),
                  {QStringLiteral("1, 'Papel', 1234.5, '2026-01-31', '1', 1, 'vermelho'"),
                   QStringLiteral("2, 'Toner', NULL, '2026-02-01 10:30', '0', 0, 'verde'"),
                   QStringLiteral("3, 'Caneta', 0.25, NULL, '1', 0, 'amarelo'")}) +
            testTable(QStringLiteral("cotacao"),
                      QStringLiteral("id numeric(10) PRIMARY KEY, preco numeric CHECK (preco >= "
                                     "0), prazo numeric(3)"),
                      {QStringLiteral("1, 22, 5")}));
}

void tst_GridTableView::cleanupTestCase() {
    m_db.reset();
}

void tst_GridTableView::init() {
    m_query = std::make_unique<Query>();
    m_query->setObjectName(QStringLiteral("Q_Maintable"));
    m_query->setDatabaseName(QStringLiteral("Data_Base"));
    // Ordered by id, so model row n is record n + 1 and has id n + 1.
    m_query->setSql(QStringLiteral("SELECT * FROM public.processo ORDER BY id"));
    m_window = plat::makeForm<GridWindow>(nullptr);
    GridTableView *view = m_window->view;
    // The columns are created in model order: 0 ID, 1 DESCRICAO (width 120), 2 VALOR, 3 ABERTURA,
    // 4 REDESPACHO, 5 URGENTE, 6 AUSENTE, 7 COR (hidden).
    view->createColumn("DTVMaintableID", "ID", "Processo");
    view->createColumn("DTVMaintableDESCRICAO", "DESCRICAO", "Descrição")->setWidth(120);
    GridColumn *valor = view->createColumn("DTVMaintableVALOR", "VALOR", "Valor");
    valor->setDisplayFormat("#,##0.00");
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    view->createColumn("DTVMaintableABERTURA", "ABERTURA", "Abertura");
    // setCheckBox() with no arguments uses the text values '1'/'0'; URGENTE passes the numbers 1
    // and 0.
    view->createColumn("DTVMaintableREDESPACHO", "REDESPACHO", "Redespacho")->setCheckBox();
    view->createColumn("DTVMaintableURGENTE", "URGENTE", "Urgente")->setCheckBox(1, 0);
    // NAO_EXISTE is not a column of processo, so this column's cells and footer stay empty.
    view->createColumn("DTVMaintableAUSENTE", "NAO_EXISTE", "Ausente");
    // COR is hidden and has no caption, yet cell styles can still read it through valueOfColumn.
    view->createColumn("DTVMaintableCOR", "COR")->setVisible(false);
    view->setDataSet(m_query.get());
    m_query->open();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_GridTableView::cleanup() {
    // The view keeps a pointer to the query, so the window is destroyed first.
    m_window.reset();
    m_query.reset();
}

QModelIndex tst_GridTableView::cell(int row, const QString &columnName) const {
    GridTableView *view = m_window->view;
    return view->model()->index(row, view->indexOf(view->columnByName(columnName)));
}

void tst_GridTableView::cellsFollowColumns_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("number by format") << 0 << "DTVMaintableVALOR"
                                      << "1.234,50";
    QTest::newRow("small number by format") << 2 << "DTVMaintableVALOR"
                                            << "0,25";
    QTest::newRow("null number") << 1 << "DTVMaintableVALOR"
                                 << "";
    QTest::newRow("date at midnight") << 0 << "DTVMaintableABERTURA"
                                      << "31/01/2026";
    QTest::newRow("date with time") << 1 << "DTVMaintableABERTURA"
                                    << "01/02/2026 10:30:00";
    QTest::newRow("text") << 1 << "DTVMaintableDESCRICAO"
                          << "Toner";
    QTest::newRow("missing field") << 0 << "DTVMaintableAUSENTE"
                                   << "";
    QTest::newRow("check box shows no text") << 0 << "DTVMaintableREDESPACHO"
                                             << "";
}

void tst_GridTableView::cellsFollowColumns() {
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, text);
    GridTableView *view = m_window->view;
    QCOMPARE(view->model()->rowCount(), 3);
    // The row's text must follow the column's format, type and check-box setting.
    QCOMPARE(cell(row, column).data().toString(), text);
    GridColumn *c = view->columnByName(column.toLower()); // names match without case
    QVERIFY(c);
    QCOMPARE(view->model()->headerData(view->indexOf(c), Qt::Horizontal).toString(), c->caption());
    QCOMPARE(cell(row, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), c->alignment());

    // Widths and visibility reach the header, and survive a reopen.
    m_query->close();
    // Closing and reopening must not reset header sizes or hidden columns. Section 1 is DESCRICAO
    // with its set width of 120.
    m_query->open();
    QCOMPARE(view->horizontalHeader()->sectionSize(1), 120);
    QVERIFY(view->isColumnHidden(view->indexOf(view->columnByName("DTVMaintableCOR"))));
    // Resizing a header section writes the width back to the column, here ID.
    view->horizontalHeader()->resizeSection(0, 90);
    QCOMPARE(view->columnAt(0)->width(), 90);
}

void tst_GridTableView::currentRowFollowsBothWays() {
    GridTableView *view = m_window->view;
    // recNo counts from 1 and model rows from 0, so record 3 is row 2.
    m_query->setRecNo(3);
    QCOMPARE(view->currentIndex().row(), 2);
    QCOMPARE(view->focusedRow(), 2);
    view->setCurrentIndex(cell(0, "DTVMaintableDESCRICAO"));
    // Going the other way, setting row 0 as current moves the query to record 1.
    QCOMPARE(m_query->recNo(), 1);
    QCOMPARE(view->focusedColumn()->name(), QString("DTVMaintableDESCRICAO"));

    // A dataset that refuses to scroll keeps the grid on its row.
    m_query->beforeScroll = [](Query &) { throw plat::Error("fixo"); };
    // Every scroll now throws. The empty handler keeps the refusal from being reported while the
    // grid is checked.
    plat::Application::instance().setExceptionHandler([](QObject *, const std::exception &) {});
    view->setCurrentIndex(cell(2, "DTVMaintableDESCRICAO"));
    // The current index is polled until it is back on row 0; the query never left record 1.
    QTRY_COMPARE(view->currentIndex().row(), 0);
    QCOMPARE(m_query->recNo(), 1);
    // Clearing the handler and hook lets later tests scroll and report errors again.
    plat::Application::instance().setExceptionHandler({});
    m_query->beforeScroll = nullptr;
}

void tst_GridTableView::cancelledInsertIsNotPosted() {
    // The row the grid loses when an appended record is cancelled moves its
    // current cell, and that move must not post the record being cancelled.
    GridTableView *view = m_window->view;
    // rows is 3 here.
    const int rows = m_query->recordCount();
    int posts = 0;
    // Counts every post the query makes, including one triggered by the grid's move when the
    // appended row goes away.
    m_query->beforePost = [&posts](Query &) { ++posts; };
    // From record 2, append adds a fourth model row.
    m_query->setRecNo(2);
    m_query->append();
    m_query->fieldByName("DESCRICAO").setValue("NOVO");
    QCOMPARE(view->model()->rowCount(), rows + 1);
    m_query->cancel();
    QCOMPARE(posts, 0);
    QCOMPARE(m_query->state(), Query::State::Browse);
    QCOMPARE(m_query->recordCount(), rows);
    QCOMPARE(view->model()->rowCount(), rows);
    m_query->beforePost = nullptr;
}

// The item model announces what the dataset does (rows inserted, removed,
// changed, the current row) as item views need it, and an edited cell
// writes into the record.
void tst_GridTableView::modelFollowsTheDataSet() {
    // The model is the GridModel, so its own currentRowChanged signal can be spied on.
    GridTableView *view = m_window->view;
    auto *model = qobject_cast<plat::GridModel *>(view->model());
    QVERIFY(model);
    // The tester checks every signal below for consistency with the model's contents and fails
    // through QtTest.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy current(model, &plat::GridModel::currentRowChanged);
    // This index is kept across the edits below; row 1 is "Toner".
    const QModelIndex descricao = cell(1, "DTVMaintableDESCRICAO");
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(descricao.data().toString(), QString("Toner"));
    // EditRole gives the raw double 0.25, not the formatted "0,25".
    QCOMPARE(cell(2, "DTVMaintableVALOR").data(Qt::EditRole), QVariant(0.25));

    m_query->setRecNo(3);
    // Moving to record 3 gives one signal, carrying row 2.
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.last().first().toInt(), 2);
    m_query->append();
    QCOMPARE(model->rowCount(), 4);
    // The appended record becomes row 3 and the current row.
    QCOMPARE(current.last().first().toInt(), 3);
    m_query->cancel();
    QCOMPARE(model->rowCount(), 3);

    // setData on row 1 moves the query to record 2 and leaves it in Edit without posting.
    QVERIFY(model->setData(descricao, QStringLiteral("Grafite")));
    QCOMPARE(m_query->state(), Query::State::Edit);
    QCOMPARE(m_query->recNo(), 2);
    QCOMPARE(descricao.data().toString(), QString("Grafite"));
    m_query->first(); // moving on posts
    QCOMPARE(m_query->state(), Query::State::Browse);
    QCOMPARE(cell(1, "DTVMaintableDESCRICAO").data().toString(), QString("Grafite"));
    m_query->setRecNo(2);
    // Removing record 2 leaves two rows, and closing leaves none. An index past the rows then
    // returns an invalid QVariant.
    m_query->remove();
    QCOMPARE(model->rowCount(), 2);
    m_query->close();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(cell(0, "DTVMaintableDESCRICAO").data(), QVariant());
}

void tst_GridTableView::footers_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<GridColumn::Summary>("summary");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The blank after "Total:" is kept. The count of ID is 3, and 4 once a record is added.
    QTest::newRow("count with blank") << "ID" << GridColumn::Summary::Count << "Total: ,0"
                                      << "Total: 3"
                                      << "Total: 4";
    QTest::newRow("count") << "ID" << GridColumn::Summary::Count << "Total:,0"
                           << "Total:3"
                           << "Total:4";
    // The null in record 2 is not counted: 2 values, then 3 with the new 1000.
    QTest::newRow("count skips nulls") << "VALOR" << GridColumn::Summary::Count << "0"
                                       << "2"
                                       << "3";
    // 1234.5 + 0.25 = 1234.75, and adding 1000 gives 2234.75.
    QTest::newRow("sum") << "VALOR" << GridColumn::Summary::Sum << "#,##0.00"
                         << "1.234,75"
                         << "2.234,75";
    // A field missing from the dataset gives an empty footer rather than failing.
    QTest::newRow("missing field") << "NAO_EXISTE" << GridColumn::Summary::Sum << "0"
                                   << ""
                                   << "";
}

void tst_GridTableView::footers() {
    QFETCH(QString, field);
    QFETCH(GridColumn::Summary, summary);
    QFETCH(QString, format);
    QFETCH(QString, before);
    QFETCH(QString, after);
    GridTableView *view = m_window->view;
    // The footer stays hidden until some column has a summary.
    QVERIFY(!view->footer()->isVisible());
    // The summary column is added after the eight built by init, over a field they may already
    // show.
    GridColumn *column = view->createColumn("Total", field);
    column->setFooterSummary(summary, format);
    QVERIFY(view->footer()->isVisible());
    QCOMPARE(view->footerText(column), before);

    QSignalSpy changed(view, &GridTableView::footerChanged);
    m_query->append();
    m_query->fieldByName("ID").setValue(4);
    m_query->fieldByName("VALOR").setValue(1000);
    m_query->post();
    // Posting the new record must signal the footer, not just change its text when next read.
    QVERIFY(changed.count() > 0);
    QCOMPARE(view->footerText(column), after);
    m_query->cancelUpdates();
}

void tst_GridTableView::checkBoxClickWrites_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("unticked");
    QTest::addColumn<QVariant>("ticked");
    // Row 0 is ticked and row 1 unticked in both columns; the stored values differ only in type.
    QTest::newRow("text '1'/'0'") << "DTVMaintableREDESPACHO" << QVariant("0") << QVariant("1");
    QTest::newRow("number 1/0") << "DTVMaintableURGENTE" << QVariant(0) << QVariant(1);
}

void tst_GridTableView::checkBoxClickWrites() {
    QFETCH(QString, column);
    QFETCH(QVariant, unticked);
    QFETCH(QVariant, ticked);
    GridTableView *view = m_window->view;
    const QModelIndex first = cell(0, column);
    QCOMPARE(first.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(cell(1, column).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The field is read through the column, so the check compares the stored value and not the
    // check state.
    const QString field = view->columnByName(column)->fieldName();

    // A click anywhere in the cell toggles; the first click on another row
    // moves there and toggles that row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(first).topLeft() + QPoint(3, 3));
    // Row 0 was already current, so the click stays on record 1. It unticks, writing the
    // "unticked" value and putting the record in Edit.
    QCOMPARE(m_query->recNo(), 1);
    QCOMPARE(m_query->state(), Query::State::Edit);
    QCOMPARE(m_query->fieldByName(field).value(), unticked);
    QCOMPARE(first.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // This click moves to record 2, which posts record 1's change, and ticks row 1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(cell(1, column)).center());
    QCOMPARE(m_query->recNo(), 2);
    QCOMPARE(m_query->fieldByName(field).value(), ticked);
    m_query->post();
    m_query->first();
    QCOMPARE(m_query->fieldByName(field).value(), unticked); // the first change was posted
}

void tst_GridTableView::readOnlyGridKeepsValues() {
    GridTableView *view = m_window->view;
    // A read-only view neither toggles a check box nor offers an editor for any cell.
    view->setReadOnly(true);
    const QModelIndex check = cell(0, "DTVMaintableREDESPACHO");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(check).center());
    QCOMPARE(m_query->state(), Query::State::Browse);
    QCOMPARE(m_query->fieldByName("REDESPACHO").asString(), QString("1"));
    QVERIFY(!(cell(0, "DTVMaintableDESCRICAO").flags() & Qt::ItemIsEditable));
    view->setReadOnly(false);
    // Read-only on one column affects that column alone; VALOR stays editable.
    view->columnByName("DTVMaintableDESCRICAO")->setReadOnly(true);
    QVERIFY(!(cell(0, "DTVMaintableDESCRICAO").flags() & Qt::ItemIsEditable));
    QVERIFY(cell(0, "DTVMaintableVALOR").flags() & Qt::ItemIsEditable);
}

void tst_GridTableView::cellStyleByRecord() {
    GridTableView *view = m_window->view;
    // The "Cotações" rule: the colour of one column by another field.
    int calls = 0;
    // Called for each cell to be styled. DESCRICAO is coloured from the hidden COR column by
    // column name, and is made bold from the ID field by field name.
    view->OnCellStyle = [&calls](const plat::GridCell &cell, plat::CellStyle &style) {
        ++calls;
        if (cell.column->name() != QLatin1String("DTVMaintableDESCRICAO"))
            return;
        const QString cor = cell.valueOfColumn("DTVMaintableCOR").toString();
        // The third record, "amarelo", would be yellow, but its row throws before returning.
        style.textColor = cor == "vermelho" ? QColor(Qt::red)
                          : cor == "verde"  ? QColor(Qt::green)
                                            : QColor(Qt::yellow);
        style.bold = cell.valueOf("ID").toInt() == 1;
        // The throw comes after textColor is set, yet row 2's colour below is invalid. The whole
        // style of a failing call is dropped.
        if (cell.row == 2)
            throw plat::Error("a failing callback only loses its style");
    };
    auto colour = [&](int row, const char *column) {
        return cell(row, column).data(Qt::ForegroundRole).value<QColor>();
    };
    QCOMPARE(colour(0, "DTVMaintableDESCRICAO"), QColor(Qt::red));
    QCOMPARE(colour(1, "DTVMaintableDESCRICAO"), QColor(Qt::green));
    QVERIFY(!colour(2, "DTVMaintableDESCRICAO").isValid());
    // The callback returns early for VALOR, so no colour is set there.
    QVERIFY(!colour(0, "DTVMaintableVALOR").isValid());
    QVERIFY(cell(0, "DTVMaintableDESCRICAO").data(Qt::FontRole).value<QFont>().bold());
    // A row that is not bold has no FontRole at all, rather than a plain font.
    QVERIFY(!cell(1, "DTVMaintableDESCRICAO").data(Qt::FontRole).isValid());
    // A cell drawn asks for its colours and font at once: one call.
    std::array<QModelRoleData, 4> roles{
        QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::BackgroundRole),
        QModelRoleData(Qt::ForegroundRole), QModelRoleData(Qt::FontRole)};
    // calls is reset so that only the multiData request is counted.
    calls = 0;
    view->model()->multiData(cell(0, "DTVMaintableDESCRICAO"), roles);
    // All four roles come from one callback run, not one per role.
    QCOMPARE(calls, 1);
    QCOMPARE(roles[0].data().toString(), QString("Papel"));
    // The callback sets no background, so none is given.
    QVERIFY(!roles[1].data().isValid());
    QCOMPARE(roles[2].data().value<QColor>(), QColor(Qt::red));
    QVERIFY(roles[3].data().value<QFont>().bold());
    // Painting runs the callback for every drawn cell, row 2's throwing one included, and grab
    // must still return.
    view->grab(); // painting runs the callback too
}

void tst_GridTableView::titleClickSignalsColumn() {
    GridTableView *view = m_window->view;
    QSignalSpy clicked(view, &GridTableView::titleClicked);
    QHeaderView *header = view->horizontalHeader();
    // Clicks 5 pixels into the section's left edge, inside the header's viewport.
    auto clickTitle = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, 5));
    };
    // Section 1 is DESCRICAO.
    GridColumn *descricao = view->columnAt(1);
    clickTitle(1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).value<GridColumn *>(), descricao);
    // The first click sorts ascending and moves focus to the column, and the second sorts
    // descending. A click on another title clears this column's order and sorts the new one
    // ascending.
    QCOMPARE(descricao->sortOrder(), GridColumn::Sort::Ascending);
    QCOMPARE(view->focusedColumn(), descricao);
    clickTitle(1);
    QCOMPARE(descricao->sortOrder(), GridColumn::Sort::Descending);
    clickTitle(2);
    QCOMPARE(clicked.count(), 3);
    QCOMPARE(descricao->sortOrder(), GridColumn::Sort::None);
    QCOMPARE(view->columnAt(2)->sortOrder(), GridColumn::Sort::Ascending);
}

void tst_GridTableView::enterMovesToNextCell_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<QString>("to");
    // Enter goes to the next column on the same row.
    QTest::newRow("next column") << 0 << "DTVMaintableID" << 0 << "DTVMaintableDESCRICAO";
    // COR is hidden, so AUSENTE is the last shown column and Enter wraps to ID on the next row.
    QTest::newRow("last visible column wraps to the next row")
        << 0 << "DTVMaintableAUSENTE" << 1 << "DTVMaintableID";
    // On the last row, the last column keeps the cell where it is.
    QTest::newRow("last row stays") << 2 << "DTVMaintableAUSENTE" << 2 << "DTVMaintableAUSENTE";
}

void tst_GridTableView::enterMovesToNextCell() {
    QFETCH(int, row);
    QFETCH(QString, from);
    QFETCH(int, toRow);
    QFETCH(QString, to);
    GridTableView *view = m_window->view;
    // The window must be active for its key preview and for focus on the view.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    view->setFocus();
    view->setCurrentIndex(cell(row, from));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(view->focusedColumn()->name(), to);
    QCOMPARE(view->currentIndex().row(), toRow);
    // The query follows the row: model row toRow is record toRow + 1.
    QCOMPARE(m_query->recNo(), toRow + 1);
    // Enter does not open an editor; focus stays on the view.
    QCOMPARE(QApplication::focusWidget(), view);

    // As a plain data grid the window's rule wraps within the row.
    view->setGridKind(plat::GridNavigation::Kind::Plain);
    // As Plain, Enter from AUSENTE on row 0 goes back to ID on row 0 instead of going down.
    view->setCurrentIndex(cell(0, "DTVMaintableAUSENTE"));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(view->currentIndex().row(), 0);
    QCOMPARE(view->focusedColumn()->name(), QString("DTVMaintableID"));
}

void tst_GridTableView::escCancelsTheRowsEdit_data() {
    QTest::addColumn<bool>("plain");
    QTest::newRow("grid view") << false;
    QTest::newRow("plain data grid") << true;
}

// Esc in a cell's editor gives the cell back; Esc on a row being edited
// cancels the row, before the window's own Esc; with nothing to cancel Esc
// is the window's.
void tst_GridTableView::escCancelsTheRowsEdit() {
    QFETCH(bool, plain);
    GridTableView *view = m_window->view;
    view->setGridKind(plain ? plat::GridNavigation::Kind::Plain : plat::GridNavigation::Kind::Site);
    // The window's Esc, as the windows' exit item has it.
    int windowEsc = 0;
    // A popup menu item with Esc as its shortcut stands in for the window's exit and counts how
    // often the window gets Esc.
    auto *menu = new plat::PopupMenu(m_window.get(), QStringLiteral("PopupMenu3"));
    plat::MenuItem *exit = menu->addItem(QStringLiteral("Sair1"), QStringLiteral("Sair"),
                                         QKeySequence(Qt::Key_Escape));
    exit->OnClick = [&windowEsc](QObject *) { ++windowEsc; };
    menu->attachTo(m_window.get());
    // Deletes the menu when the test leaves, even when a check fails early.
    struct Detach {
        plat::PopupMenu *menu;
        ~Detach() { delete menu; }
    } detach{menu};
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Record 1 is row 0, whose text is kept to compare after the cancel.
    m_query->setRecNo(1);
    const QString before = m_query->fieldByName("DESCRICAO").asString();
    view->setFocus();
    view->setCurrentIndex(cell(0, "DTVMaintableDESCRICAO"));
    view->edit(view->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "TROCADO");
    // Esc in the editor drops the typed text. The record never enters Edit, and the window's Esc
    // does not fire.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(m_query->state(), Query::State::Browse);
    QCOMPARE(windowEsc, 0);
    // Typed and taken into the row, then cancelled.
    view->edit(view->currentIndex());
    // commitData and closeEditor are called as the delegate would call them. The text reaches the
    // record while the cell stays current, so the row is in Edit with no editor open.
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "TROCADO");
    QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
    QMetaObject::invokeMethod(
        view, "closeEditor", Q_ARG(QWidget *, editor),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    QCOMPARE(m_query->state(), Query::State::Edit);
    QCOMPARE(m_query->fieldByName("DESCRICAO").asString(), QStringLiteral("TROCADO"));
    // The first Esc on the view cancels the row's edit and gives back the old text, both in the
    // field and in the cell.
    QTest::keyClick(view, Qt::Key_Escape);
    QCOMPARE(m_query->state(), Query::State::Browse);
    QCOMPARE(m_query->fieldByName("DESCRICAO").asString(), before);
    QCOMPARE(cell(0, "DTVMaintableDESCRICAO").data().toString(), before);
    QCOMPARE(windowEsc, 0);
    // With nothing left to cancel, the next Esc goes to the window.
    QTest::keyClick(view, Qt::Key_Escape);
    QCOMPARE(windowEsc, 1);
}

void tst_GridTableView::bandedViewClonesColumns() {
    // A grid of its own, with no parent and separate from the window.
    plat::Grid grid(nullptr, QStringLiteral("cxGrid_1"));
    plat::GridBandedView *view = grid.createBandedView(QStringLiteral("cxGridFor_1"));
    const int material = view->addBand("Material");
    const int fornecedor = view->addBand("Fornecedor");
    view->createBandColumn(material, "cxGridForDESCRICAO", "DESCRICAO", "Descrição");
    // The VALOR column is the template for the clones below. It is hidden, so the band's width
    // counts only the clones.
    GridColumn *tmpl = view->createBandColumn(fornecedor, "cxGridForVALOR", "VALOR", "Unitário");
    tmpl->setWidth(77);
    tmpl->setDisplayFormat(",0.00");
    tmpl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tmpl->setVisible(false);
    view->createColumn("cxGridForCOR", "COR");
    view->setDataSet(m_query.get());
    grid.resize(600, 200);
    grid.show();

    // Clones are named by the caller, copy the template and join its band.
    GridColumn *clone1 = view->cloneColumn(*tmpl, "cxGridFor_1VALOR_UNITARIO_1", "VALOR");
    GridColumn *clone2 = view->cloneColumn(*tmpl, "cxGridFor_1VALOR_UNITARIO_2", "ID");
    clone1->setVisible(true);
    clone2->setVisible(true);
    // The clone is found by name regardless of case.
    QCOMPARE(view->columnByName("cxgridfor_1valor_unitario_2"), clone2);
    QCOMPARE(clone1->caption(), QString("Unitário"));
    QCOMPARE(clone1->width(), 77);
    QCOMPARE(clone1->displayFormat(), QString(",0.00"));
    QCOMPARE(clone1->bandIndex(), fornecedor);
    QCOMPARE(view->bandColumns(fornecedor), (QList<GridColumn *>{tmpl, clone1, clone2}));
    // Clones follow the template inside its band, pushing COR from 2 to 4: DESCRICAO 0, template
    // 1, clone1 2, clone2 3.
    QCOMPARE(view->indexOf(view->columnByName("cxGridForCOR")), 4);
    const QModelIndex cell = view->model()->index(0, view->indexOf(clone1));
    // clone1 formats VALOR 1234.5 as "1.234,50". clone2, on ID, shows 1 as "1,00" through the same
    // format.
    QCOMPARE(cell.data().toString(), QString("1.234,50"));
    QCOMPARE(view->model()->index(0, view->indexOf(clone2)).data().toString(), QString("1,00"));

    // The band row above the titles spans the band's shown columns.
    GridTableView plain;
    plain.createColumn("X", "ID");
    QVERIFY(view->bandedHeader()->sizeHint().height() >
            plain.horizontalHeader()->sizeHint().height());
    const QRect band = view->bandedHeader()->bandRect(fornecedor);
    // The template is hidden, so the band spans only the two clones at 77 pixels each: 154.
    QCOMPARE(band.width(), 2 * 77);
    // The band starts where clone1's section starts.
    QCOMPARE(band.left(), view->horizontalHeader()->sectionViewportPosition(view->indexOf(clone1)));
    QVERIFY(view->bandedHeader()->bandRect(material).right() < band.left());
    view->grab();
}

namespace {

// The width a header needs for a caption with the sort mark beside it.
int captionWidth(const GridTableView *view, const QString &caption) {
    // Sized with a sort mark, so the room a sorted column needs is included; fitted widths are
    // compared against this exactly.
    QStyleOptionHeader title;
    title.initFrom(view->horizontalHeader());
    title.text = caption;
    title.fontMetrics = view->horizontalHeader()->fontMetrics();
    title.sortIndicator = QStyleOptionHeader::SortDown;
    return view->horizontalHeader()
        ->style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &title, QSize(), view->horizontalHeader())
        .width();
}

// The widest a fitted column grows to from its values: the view font's average character width
// times FittedMaxChars.
int maximumWidth(const GridTableView *view) {
    return view->fontMetrics().averageCharWidth() * GridTableView::FittedMaxChars;
}

} // namespace

void tst_GridTableView::columnsFitCaptionAndValues_data() {
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("widest");
    // widest: "caption", "values" or "maximum" decides the width.
    QTest::newRow("short values, long caption") << "'a', 'b'"
                                                << "Aguardando Recebimento"
                                                << "caption";
    QTest::newRow("long values, short caption") << "'MATERIAL DE ESCRITÓRIO', 'TINTAS'"
                                                << "Descrição"
                                                << "values";
    // repeat gives a value of two hundred characters, so the values would pass the maximum and are
    // cut to it.
    QTest::newRow("values beyond the maximum") << "repeat('PARAFUSO SEXTAVADO ', 10), 'x'"
                                               << "Descrição"
                                               << "maximum";
    // A caption past the maximum still sets the width; the maximum bounds values alone.
    QTest::newRow("caption beyond the maximum")
        << "'a'" << QString("Descrição do local de entrega ").repeated(3) << "caption";
}

void tst_GridTableView::columnsFitCaptionAndValues() {
    QFETCH(QString, values);
    QFETCH(QString, caption);
    QFETCH(QString, widest);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The values become the rows of one text column, TEXTO.
    q.setSql("SELECT v AS texto FROM unnest(ARRAY[" + values + "]) v");
    GridTableView *view = m_window->view;
    // Pointing the main view at q fits the new column when q opens, since it has no width of its
    // own.
    GridColumn *column = view->createColumn("DTVMaintableTEXTO", "TEXTO", caption);
    view->setDataSet(&q);
    q.open();
    QString longest;
    // The longest value by character count is measured in the view's font.
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName("TEXTO").asString().size() > longest.size())
            longest = q.fieldByName("TEXTO").asString();
    const int captionNeeds = captionWidth(view, caption);
    const int valueNeeds = view->fontMetrics().horizontalAdvance(longest);
    // When values decide, the width must be over their text width by less than 30 pixels of
    // padding.
    if (widest == "caption")
        QCOMPARE(column->width(), captionNeeds);
    else if (widest == "values")
        QVERIFY2(column->width() > valueNeeds && column->width() < valueNeeds + 30,
                 qPrintable(QString::number(column->width())));
    else
        QCOMPARE(column->width(), maximumWidth(view));
    // The fitted width must reach the header's section too.
    QCOMPARE(view->horizontalHeader()->sectionSize(view->indexOf(column)), column->width());
    // A fitted width is not the column's own, so it stays free to change with the rows.
    QVERIFY(!column->hasOwnWidth());
    // A width of the column's own is kept whatever it shows.
    QCOMPARE(view->columnByName("DTVMaintableDESCRICAO")->width(), 120);
}

// A fitted column holds every cell of the first rows whole, as the
// delegate sizes it in the cell's own font, and is no wider than its widest.
void tst_GridTableView::fittedColumnsHoldEveryCell_data() {
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("boldRow");
    // Character count is not width: eight W's, sixteen i's and MATERIAL measure differently.
    QTest::newRow("wide letters, fewer of them")
        << "ARRAY['WWWWWWWW', 'iiiiiiiiiiiiiiii', 'MATERIAL']" << -1;
    // The three values have the same digit count, so the bold row 1 is the widest.
    QTest::newRow("the bold value the widest")
        << "ARRAY['11.000,12500', '11.000,25000', '11.000,37500']" << 1;
    // The bold row is the 151st, so fitting must reach that far and measure it in bold.
    QTest::newRow("a bold value after many rows")
        << "array_fill('9.999,99'::text, ARRAY[150]) || ARRAY['1.234,50']" << 150;
    // The second value stacks several combining marks on single letters, so its width is not its
    // length in characters.
    QTest::newRow("letters that combine")
        << "ARRAY['Ação', 'Ac' || chr(807) || 'a' || chr(771) || 'o' || chr(807) || "
           "chr(807) || chr(807), 'ÁÉÍÓÚ']"
        << 2;
}

void tst_GridTableView::fittedColumnsHoldEveryCell() {
    QFETCH(QString, values);
    QFETCH(int, boldRow);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // WITH ORDINALITY and ORDER BY n keep the array's order, so model row n is element n.
    q.setSql("SELECT v AS texto FROM unnest(" + values + ") WITH ORDINALITY t(v, n) ORDER BY n");
    GridTableView *view = m_window->view;
    GridColumn *column = view->createColumn("DTVMaintableTEXTO", "TEXTO", "T");
    // Only boldRow is bold; -1 means no bold row.
    view->OnCellStyle = [boldRow](const plat::GridCell &cell, plat::CellStyle &style) {
        style.bold = cell.row == boldRow;
    };
    view->setDataSet(&q);
    q.open();
    const int index = view->indexOf(column);
    int widest = 0;
    // Each cell is measured as the view draws it: the view's font, or its bold font where FontRole
    // is set.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex at = view->model()->index(row, index);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        const QVariant font = at.data(Qt::FontRole);
        // FontRole is present only on the bold row.
        QCOMPARE(font.isValid(), row == boldRow);
        if (font.isValid())
            option.font = font.value<QFont>();
        option.fontMetrics = QFontMetrics(option.font);
        // The delegate's size hint is the width the cell needs to be drawn whole.
        const int needs = view->itemDelegateForIndex(at)->sizeHint(option, at).width();
        QVERIFY2(needs <= column->width(), qPrintable(QString("\"%1\": %2 > %3")
                                                          .arg(at.data().toString())
                                                          .arg(needs)
                                                          .arg(column->width())));
        widest = qMax(widest, needs);
    }
    // The column may be at most 4 pixels wider than its widest cell.
    QVERIFY2(column->width() <= widest + 4,
             qPrintable(QString("%1 for %2").arg(column->width()).arg(widest)));
}

void tst_GridTableView::fittedColumnsFollowTheRows() {
    GridTableView *view = m_window->view;
    GridColumn *id = view->columnByName("DTVMaintableID");
    GridColumn *descricao = view->columnByName("DTVMaintableDESCRICAO");
    GridColumn *opening = view->columnByName("DTVMaintableABERTURA");
    // ABERTURA was fitted to record 2's date with time, its longest shown text.
    const int before = opening->width();
    QVERIFY(before >= view->fontMetrics().horizontalAdvance("01/02/2026 10:30:00"));
    // Numbers without an alignment of their own stand right, texts left.
    QCOMPARE(cell(0, "DTVMaintableID").data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                 Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    // Neither ID nor ABERTURA sets an alignment: the numeric ID stands right and the timestamp
    // left.
    QCOMPARE(cell(0, "DTVMaintableABERTURA").data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                 Qt::AlignHorizontal_Mask,
             Qt::AlignLeft);

    // A row added with a longer value widens its column at once.
    m_query->append();
    // A nine-digit id widens ID as soon as it is posted, while DESCRICAO keeps its own 120.
    m_query->fieldByName("ID").setValue(123456789);
    m_query->post();
    QVERIFY(id->width() >= view->fontMetrics().horizontalAdvance("123456789"));
    QCOMPARE(descricao->width(), 120);

    // A column the user drags keeps that width from then on.
    view->horizontalHeader()->resizeSection(view->indexOf(opening), before + 40);
    QVERIFY(opening->hasOwnWidth());
    m_query->cancelUpdates();
    m_query->close();
    m_query->open();
    QCOMPARE(opening->width(), before + 40);

    // A new caption fits its column again.
    const QString longCaption = QStringLiteral("Número do processo de compra");
    // A new caption refits the column to exactly the caption's width.
    id->setCaption(longCaption);
    QCOMPARE(id->width(), captionWidth(view, longCaption));

    // A hidden column is fitted when it is shown.
    GridColumn *cor = view->columnByName("DTVMaintableCOR");
    // COR has been hidden since init and is fitted once shown, both in the column and in the
    // header.
    cor->setVisible(true);
    QVERIFY(cor->width() > view->fontMetrics().horizontalAdvance("vermelho"));
    QCOMPARE(view->horizontalHeader()->sectionSize(view->indexOf(cor)), cor->width());
}

// A field no column of the view shows changes none of its texts: its row
// is drawn again in the style the callback gives it now and is not
// measured again; a field it shows widens its column.
void tst_GridTableView::unshownFieldRestylesItsRow() {
    plat::Grid grid(nullptr, QStringLiteral("cxGrid_4"));
    // This view shows only DESCRICAO, so COR is a field no column shows.
    GridTableView *view = grid.createTableView(QStringLiteral("tvCor"));
    GridColumn *descricao = view->createColumn("tvCorDESCRICAO", "DESCRICAO", "Descrição");
    view->OnCellStyle = [](const plat::GridCell &cell, plat::CellStyle &style) {
        if (cell.valueOf("COR").toString() == "azul")
            style.textColor = Qt::blue;
    };
    view->setDataSet(m_query.get());
    const int width = descricao->width();
    m_query->first();
    m_query->edit();
    // The spy starts after edit(), so it counts only the two setValue calls.
    QSignalSpy changed(view->model(), &QAbstractItemModel::dataChanged);
    m_query->fieldByName("COR").setValue("azul");
    // Changing COR gives one dataChanged for row 0, naming only the three style roles, and the
    // width is left alone.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), 0);
    QCOMPARE(changed[0][2].value<QList<int>>(),
             (QList<int>{Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole}));
    QCOMPARE(view->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    QCOMPARE(descricao->width(), width);
    // A shown field's change signals all roles, as an empty list, and refits DESCRICAO to the
    // longer text.
    m_query->fieldByName("DESCRICAO").setValue("Papel sulfite A4 em resmas de 500 folhas");
    QCOMPARE(changed.count(), 2);
    QVERIFY(changed[1][2].value<QList<int>>().isEmpty());
    QVERIFY(descricao->width() > width);
    // Cancelling gives record 1 back its values for later tests.
    m_query->cancel();
}

void tst_GridTableView::singleLineRowsEndInEllipsis() {
    GridTableView *view = m_window->view;
    QVERIFY(!view->wordWrap());
    QCOMPARE(view->textElideMode(), Qt::ElideRight);
    // Cells' Latin text is not shaped (many are drawn and measured); the
    // captions are, as labels are.
    QVERIFY(view->font().styleStrategy() & QFont::PreferNoShaping);
    // Cells drop text shaping, while the header keeps it.
    QVERIFY(!(view->horizontalHeader()->font().styleStrategy() & QFont::PreferNoShaping));
    // Every row has the view's one row height, taller than a line and shorter than two.
    const int line = view->fontMetrics().height();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        QCOMPARE(view->rowHeight(row), view->rowHeight());
        QVERIFY(view->rowHeight(row) < 2 * line);
        QVERIFY(view->rowHeight(row) > line);
    }
    // What the view asks for: every shown column, and ten rows.
    int columns = 0;
    // Sums the sections of shown columns only; COR is hidden.
    for (int i = 0; i < view->columnCount(); ++i)
        if (!view->isColumnHidden(i))
            columns += view->horizontalHeader()->sectionSize(i);
    QVERIFY(view->sizeHint().width() > columns);
    // The height asked for holds more than ten rows.
    QVERIFY(view->sizeHint().height() > 10 * view->rowHeight());
}

void tst_GridTableView::footerUnderItsColumn_data() {
    QTest::addColumn<int>("scroll");
    // scroll is the horizontal scroll bar's value: 0 leaves the columns in place, 1 moves them.
    QTest::newRow("left") << 0;
    QTest::newRow("scrolled") << 1;
}

void tst_GridTableView::footerUnderItsColumn() {
    QFETCH(int, scroll);
    GridTableView *view = m_window->view;
    GridColumn *column = view->columnByName("DTVMaintableABERTURA");
    column->setFooterSummary(GridColumn::Summary::Count, "Total: ,0");
    // A narrow window, so that the columns overflow and the scroll bar moves.
    m_window->resize(360, 300);
    QCoreApplication::processEvents();
    view->horizontalScrollBar()->setValue(scroll);
    QCoreApplication::processEvents();
    plat::GridFooter *footer = view->footer();
    QVERIFY(footer->isVisible());
    // left and right bound the pixels written in the footer.
    const auto [left, right] = layoutcheck::drawnColumns(footer);
    QVERIFY2(right > left, "nothing written in the footer");
    // origin converts header positions, which count from the view's viewport, into the footer's
    // own x.
    const int origin = view->viewport()->mapTo(m_window.get(), QPoint(0, 0)).x() -
                       footer->mapTo(m_window.get(), QPoint(0, 0)).x();
    const int index = view->indexOf(column);
    const int start = origin + view->horizontalHeader()->sectionViewportPosition(index);
    const int end = start + view->horizontalHeader()->sectionSize(index);
    QVERIFY2(
        left >= start && right < end,
        qPrintable(QString("text %1-%2, column %3-%4").arg(left).arg(right).arg(start).arg(end)));
    // Written from the column's left edge, as its values are.
    QVERIFY(left - start < 10);
}

void tst_GridTableView::bandCaptionWidensItsColumns() {
    plat::Grid grid(nullptr, QStringLiteral("cxGrid_2"));
    plat::GridBandedView *view = grid.createBandedView(QStringLiteral("cxGridFor_2"));
    // A long caption over two narrow columns, Id and Urg.
    const QString caption = QStringLiteral("(1001) Ferragens Progresso Ltda");
    const int band = view->addBand(caption);
    view->createBandColumn(band, "cxGridFor_2ID", "ID", "Id");
    GridColumn *last = view->createBandColumn(band, "cxGridFor_2URGENTE", "URGENTE", "Urg");
    view->setDataSet(m_query.get());
    int taken = 0;
    for (GridColumn *c : view->bandColumns(band))
        taken += c->width();
    // The band's columns are widened so that together they exceed the caption's text width.
    QVERIFY(taken > view->bandedHeader()->fontMetrics().horizontalAdvance(caption));
    // Urg is given more than its own caption needs, so the added room reaches the last column.
    QVERIFY(last->width() > captionWidth(view, "Urg"));
}

void tst_GridTableView::emptyGridShowsTheComponentText() {
    GridTableView *view = m_window->view;
    // Before any text file is loaded, the English text is shown.
    QCOMPARE(view->emptyText(), QString("<No data to display>"));
    QTemporaryDir dir;
    QFile file(dir.filePath("traducaodevexpress.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[English]\nscxGridNoDataInfoText=<No data to display>\n"
               "[Portuguese]\nscxGridNoDataInfoText=<Nenhum registro>\n");
    file.close();
    // Loading with 1 takes the Portuguese section, as the next check expects.
    QVERIFY(plat::ComponentTexts::instance().loadFile(file.fileName(), 1));
    QCOMPARE(view->emptyText(), QString("<Nenhum registro>"));
    // Drawn where the rows would be.
    m_query->close();
    // With the query closed there are no rows, so the empty text is drawn in the viewport.
    const QImage empty = view->viewport()->grab().toImage();
    bool written = false;
    // Looks in the top two row heights for any pixel that differs from the background at (1, 1).
    for (int x = 0; x < empty.width() && !written; ++x)
        for (int y = 0; y < 2 * view->rowHeight() && !written; ++y)
            written = empty.pixelColor(x, y) != empty.pixelColor(1, 1);
    QVERIFY(written);
    // Reset so that later tests see the English text.
    plat::ComponentTexts::instance().reset();
}

// What the view keeps to find and fit its columns fast follows changes:
// a column found by name is the first of that name after a move, and a
// caption measured before the header took a bold font is measured again.
void tst_GridTableView::cachedLookupsFollowTheirView() {
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql("SELECT 'a' AS texto");
    GridTableView *view = m_window->view;
    // Two columns whose names differ only in case. Lookup gives the one first in order.
    GridColumn *first = view->createColumn("Coluna", "TEXTO", "Um");
    GridColumn *second = view->createColumn("COLUNA", "TEXTO", "Dois");
    QCOMPARE(view->columnByName("coluna"), first);
    view->moveColumn(second, 0);
    QCOMPARE(view->columnByName("coluna"), second);

    const QString caption = QStringLiteral("Descrição do local de entrega");
    // Deleting the first column leaves second as the only match.
    view->deleteColumn(first);
    second->setCaption(caption);
    view->setDataSet(&q);
    q.open();
    QCOMPARE(second->width(), captionWidth(view, caption));
    QFont bold = view->horizontalHeader()->font();
    bold.setBold(true);
    // Only the header's font changes, so fitColumns must measure the caption again in bold.
    view->horizontalHeader()->setFont(bold);
    view->fitColumns();
    QCOMPARE(second->width(), captionWidth(view, caption));
}

// Columns added and set up in a batch, over an open dataset, show as the
// same columns added one by one, and the model is reset once for them all.
void tst_GridTableView::batchedColumnsShowAsOneByOne() {
    GridTableView *single = m_window->view;
    // A second grid in the same window, whose view is filled in one batch.
    auto *grid = new plat::Grid(m_window.get(), QStringLiteral("cxGrid4"));
    m_window->layout()->addWidget(grid);
    GridTableView *batched = grid->createTableView(QStringLiteral("DTVBatched"));
    QAbstractItemModelTester tester(batched->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(batched->model(), &QAbstractItemModel::modelReset);
    QSignalSpy columnsChanged(batched, &GridTableView::columnsChanged);
    {
        // While the batch lives, the model is not reset. Destroying it gives exactly one reset and
        // one columnsChanged.
        const GridTableView::ColumnBatch batch(batched);
        batched->setDataSet(m_query.get());
        for (const GridColumn *c : single->columns()) {
            GridColumn *copy = batched->createColumn(c->name(), c->fieldName(), c->caption());
            // Each copy takes its properties from the matching column of the one-by-one view.
            copy->copyPropertiesFrom(*c);
        }
        QCOMPARE(resets.count(), 0);
    }
    // The single reset arrives only when the batch leaves scope.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(columnsChanged.count(), 1);
    QCOMPARE(batched->model()->columnCount(), single->model()->columnCount());
    QCOMPARE(batched->model()->rowCount(), 3);
    for (int i = 0; i < single->columnCount(); ++i) {
        const QString name = single->columnAt(i)->name();
        QCOMPARE(batched->isColumnHidden(i), single->isColumnHidden(i));
        // (The shown view's last column stretches over the room left.)
        QCOMPARE(batched->columnAt(i)->width(), single->columnAt(i)->width());
        if (!batched->isColumnHidden(i) && name != QLatin1String("DTVMaintableAUSENTE"))
            QCOMPARE(batched->horizontalHeader()->sectionSize(i),
                     single->horizontalHeader()->sectionSize(i));
        QCOMPARE(batched->model()->headerData(i, Qt::Horizontal),
                 single->model()->headerData(i, Qt::Horizontal));
        for (int row = 0; row < 3; ++row)
            for (int role :
                 {int(Qt::DisplayRole), int(Qt::TextAlignmentRole), int(Qt::CheckStateRole)})
                QVERIFY2(batched->model()->index(row, i).data(role) ==
                             single->model()->index(row, i).data(role),
                         qPrintable(QStringLiteral("%1, row %2").arg(name).arg(row)));
    }
    // The dataset's cursor is followed after the batch as before it.
    m_query->setRecNo(2);
    // Record 2 is row 1 in the batched view too.
    QCOMPARE(batched->currentIndex().row(), 1);
}

plat::FormPtr<GridWindow> tst_GridTableView::quoteWindow(Query &quotes) {
    quotes.setObjectName(QStringLiteral("Q_Cotacao"));
    quotes.setDatabaseName(QStringLiteral("Data_Base"));
    quotes.setSql(QStringLiteral("SELECT * FROM public.cotacao ORDER BY id"));
    auto window = plat::makeForm<GridWindow>(nullptr);
    GridTableView *view = window->view;
    // A hidden column over PRECO comes before the shown one, so a refusal must name the shown
    // column's caption.
    view->createColumn("DTVPrecoOculto", "PRECO", "Oculto")->setVisible(false);
    view->createColumn("DTVPreco", "PRECO", "Unitário");
    view->createColumn("DTVPrazo", "PRAZO", "Prazo");
    view->setDataSet(&quotes);
    quotes.open();
    window->show();
    window->activateWindow();
    // An empty FormPtr tells callers the window never became active.
    if (!QTest::qWaitForWindowActive(window.get()))
        return {};
    return window;
}

void tst_GridTableView::numberCellHeldToItsColumn_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    // cotacao refuses negative prices, so the minus beeps once and "7,5" is kept.
    QTest::newRow("minus where it cannot be negative") << "DTVPreco"
                                                       << "-7,5"
                                                       << "7,5" << 1;
    // Twenty nines keep fifteen, and each of the five refused keys beeps.
    QTest::newRow("twenty digits: a double holds fifteen") << "DTVPreco"
                                                           << "99999999999999999999"
                                                           << "999999999999999" << 5;
    // numeric(3) keeps three whole digits; the fourth is refused with one beep.
    QTest::newRow("numeric(3)") << "DTVPrazo"
                                << "1234"
                                << "123" << 1;
}

// A number cell's editor takes, as it is typed, no minus where the
// column's check refuses a negative value and no more digits than it keeps.
void tst_GridTableView::numberCellHeldToItsColumn() {
    QFETCH(QString, column);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    int beeped = 0;
    // setBeepHook returns the previous hook, which the scope guard puts back on any exit.
    const auto hook = plat::setBeepHook([&] { ++beeped; });
    const auto restore = qScopeGuard([&] { plat::setBeepHook(hook); });
    Query quotes;
    const plat::FormPtr<GridWindow> window = quoteWindow(quotes);
    QVERIFY(window);
    GridTableView *view = window->view;
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, view->indexOf(view->columnByName(column))));
    view->edit(view->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    // The old value is removed first, so the keys start from an empty editor.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, keys);
    QCOMPARE(editor->text(), shown);
    QCOMPARE(beeped, beeps);
}

void tst_GridTableView::serverRefusalNamesTheColumn_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    // The language numbers are 1 Portuguese, 2 Spanish, 3 English; the caption differs with each.
    QTest::newRow("Portuguese") << 1 << "Unitário"
                                << "\"Unitário\" não pode ser negativo.";
    QTest::newRow("Spanish") << 2 << "Unitario"
                             << "\"Unitario\" no puede ser negativo.";
    QTest::newRow("English") << 3 << "Unit Price"
                             << "\"Unit Price\" cannot be negative.";
}

// A value the server refuses (set by the program: the cell would not have
// taken it) is told by the shown column's caption in the session's
// language, never by the constraint.
void tst_GridTableView::serverRefusalNamesTheColumn() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    plat::LangDispatcher dispatcher;
    dispatcher.setActiveLanguage(language);
    // The dispatcher is made the session's and is cleared by the guard even if a check fails.
    plat::setSessionDispatcher(&dispatcher);
    const auto restore = qScopeGuard([] { plat::setSessionDispatcher(nullptr); });
    plat::UpdateSQL update;
    // With this statement, applyUpdates sends the new price to the server, whose check refuses it.
    update.modifySQL() << QStringLiteral("UPDATE public.cotacao SET preco = :PRECO")
                       << QStringLiteral(" WHERE id = :OLD_ID");
    Query quotes;
    // With cached updates, post keeps the change in the query until applyUpdates.
    quotes.setCachedUpdates(true);
    quotes.setUpdateObject(&update);
    const plat::FormPtr<GridWindow> window = quoteWindow(quotes);
    QVERIFY(window);
    window->view->columnByName("DTVPreco")->setCaption(caption);
    quotes.edit();
    // The program sets the value itself; a cell's editor would have refused the minus.
    quotes.fieldByName("PRECO").setValue(-5);
    quotes.post();
    try {
        quotes.applyUpdates();
        QFAIL("the server took a negative price");
    } catch (const plat::DatabaseError &e) {
        // The user's message names the caption in the session's language; the full message starts
        // with it and still carries the constraint's name.
        QCOMPARE(e.userMessage(), message);
        QCOMPARE(e.message().section(u'\n', 0, 0), message);
        QVERIFY(e.message().contains(QStringLiteral("cotacao_preco_check")));
        QCOMPARE(e.sqlState(), QStringLiteral("23514"));
    }
    // The refused change stays pending and is cancelled, so cotacao keeps its price for later
    // tests.
    QVERIFY(quotes.updatesPending());
    quotes.cancelUpdates();
}

QTEST_MAIN(tst_GridTableView)
#include "tst_GridTableView.moc"
