/*
 * Builds the shared modal look-up form: a query on Data_Base feeding a read-only grid, a toolbar
 * with OK and Cancel, an empty panel and a popup menu. The OK button, Enter in the grid and a
 * double-click all end in B_OKClick, which only sets the modal result, while both cancel paths end
 * in B_CancelaClick. Each opening of Query runs QueryAfterOpen, which rebuilds the grid's columns
 * from the query's fields. showAndChoose runs the modal loop, reads a field of the current row
 * only on OK, and then closes Query. searchClick is left to subclasses.
 */
#include "SearchDialogBase.h"

#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DataSource.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Glyphs.h"
#include "windows/KeyDispatcher.h"
#include "windows/MenuItem.h"
#include "windows/Panel.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolBarPanel.h"
#include "windows/ToolButton.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

SearchDialogBase::SearchDialogBase(QWidget *parent) : plat::Form(parent) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    setBorderStyle(plat::BorderStyle::Sizeable);

    Query = new plat::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    // Hooked up before anything can open the query, so every opening, the first included, gets
    // fresh grid columns.
    Query->afterOpen = [this](plat::Query &) { QueryAfterOpen(); };
    DataSource1 = new plat::DataSource(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    Panel_ToolBar = new plat::ToolBarPanel(this);
    plat::ToolBar *bar = Panel_ToolBar->toolBar();
    B_OK = bar->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), plat::Glyph::Ok,
                          QSize{65, 26}, plat::GlyphLayout::Top);
    B_Cancela = bar->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(),
                               plat::Glyph::Cancel, QSize{65, 26}, plat::GlyphLayout::Top);

    Panel1 = new plat::Panel(this, QStringLiteral("Panel1"));
    // clientArea() hands this panel to subclasses, which place their search controls in it.
    m_clientArea = Panel1;

    DBGrid1 = new plat::GridTableView(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Query);
    DBGrid1->setReadOnly(true);
    DBGrid1->setShowGrid(true);
    DBGrid1->setGridKind(plat::GridNavigation::Kind::Plain);
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    // The grid alone gets stretch 1 below, so extra height goes to the rows while the toolbar and
    // panel keep their own height.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = new plat::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"),
                                     QKeySequence(Qt::Key_F3),
                                     [this](QObject *sender) { searchClick(sender); });
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("&Cancela"),
                                   QKeySequence(Qt::Key_Escape),
                                   [this](QObject *sender) { B_CancelaClick(sender); });
    PopupMenu1->attachTo(this);

    B_OK->OnClick = [this](QObject *sender) { B_OKClick(sender); };
    B_Cancela->OnClick = [this](QObject *sender) { B_CancelaClick(sender); };
    onEnterPressed(DBGrid1, [this] { DBGrid1Enter(); });
    // Both grid signals run their virtual handlers through plat::guarded on the grid, as
    // onEnterPressed does for Enter.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { plat::guarded(DBGrid1, [this] { DBGrid1DblClick(); }); });
    connect(DBGrid1, &plat::GridTableView::titleClicked, this, [this](plat::GridColumn *column) {
        plat::guarded(DBGrid1, [this, column] { DBGrid1TitleClick(column); });
    });

    setClientSize(560, 400);
    // As wide as the columns of the statement it lists.
    setOpeningSize(plat::OpeningSize::Content);
}

SearchDialogBase::~SearchDialogBase() {
    // The grid may not outlive the rows it shows.
    DBGrid1->setDataSet(nullptr);
}

void SearchDialogBase::B_OKClick(QObject *) {
    setModalResult(plat::mrOk);
}

void SearchDialogBase::B_CancelaClick(QObject *) {
    setModalResult(plat::mrCancel);
}

// Does nothing by default; a subclass overrides it to sort by the clicked column.
void SearchDialogBase::DBGrid1TitleClick(plat::GridColumn *) {}

void SearchDialogBase::DBGrid1Enter() {
    B_OKClick(DBGrid1);
}

void SearchDialogBase::DBGrid1DblClick() {
    B_OKClick(DBGrid1);
}

void SearchDialogBase::QueryAfterOpen() {
    // The columns are copied out first, so deleting them does not disturb the list being walked.
    const QList<plat::GridColumn *> old = DBGrid1->columns();
    for (plat::GridColumn *column : old)
        DBGrid1->deleteColumn(column);
    // One column per field, in the query's field order, named after the grid plus the field, e.g.
    // "DBGrid1" + "CODIGO" gives "DBGrid1CODIGO".
    for (plat::Field *field : Query->fields())
        DBGrid1->createColumn(DBGrid1->objectName() + field->fieldName(), field->fieldName());
}

QVariant SearchDialogBase::fieldValue(int Index) const {
    // An inactive or empty query, or an index outside 0..fieldCount()-1, gives an invalid QVariant
    // instead of reading a field.
    if (!Query->isActive() || Query->isEmpty() || Index < 0 || Index >= Query->fieldCount())
        return {};
    const QVariant value = Query->field(Index).value();
    // A null field value comes back as a default QVariant, the same value as the refused cases
    // above.
    return value.isNull() ? QVariant() : value;
}

QVariant SearchDialogBase::showAndChoose(int Index) {
    const plat::ModalResult result = showModal();
    QVariant chosen;
    if (result == plat::mrOk)
        chosen = fieldValue(Index);
    // Closed whether the dialog ended in OK or Cancel, so the next showing starts from a closed
    // query.
    Query->close();
    return chosen;
}

void SearchDialogBase::onEnterPressed(QWidget *control, std::function<void()> action) {
    plat::bindKeyPress(control, [control, action](QObject *, QKeyEvent *key) {
        // Return and keypad Enter both count; KeypadModifier is masked out, but any other
        // modifier, such as Shift+Enter, leaves the key to the control.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        plat::guarded(control, action);
        // True consumes the key, so the control never sees an Enter that was handled.
        return true;
    });
}
