/*
 * Builds the first-generation list window. Its toolbar and popup menu come from the shared
 * builders. On show it reads the user's rights and opens the main query. MainTableFiltro, which
 * defaults to MainTable, is the query the filter dialog rewrites. SQL_INICIAL_Filtro holds its
 * statement at show time, and every filter is built from that statement. The ULTIMO_ fields keep
 * the last criterion, order and extra condition between filter runs. Title sorting rewrites SQL
 * text through TitleSort, and AtualizaValueFields refreshes the current row from the database
 * without writing it back.
 */
#include "C_EntryGrid2.h"

#include "BaseMenus.h"
#include "C_FiltroGlobal.h"
#include "TitleSort.h"
#include "U_DORVA.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/SqlText.h"
#include "data/UpdateSQL.h"
#include "dialect/Dialect.h"
#include "grids/DBGrid.h"
#include "grids/GridBandedView.h"
#include "grids/GridColumn.h"
#include "windows/EnterRule.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"
#include "windows/WaitCursor.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

TF_EntryGrid2::TF_EntryGrid2(QWidget *parent) : TF_Global_Form(parent) {
    setObjectName(QStringLiteral("F_EntryGrid2"));
    setKeyPreview(true);
    // A list: it opens as large as its rows need and the user may resize it.
    setBorderStyle(plat::BorderStyle::Sizeable);
    setBorderIcons(
        {plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize, plat::BorderIcon::Maximize});
    // The window opens as large as its content needs.
    setOpeningSize(plat::OpeningSize::Content);

    const ListButtons buttons = createListToolbar(ToolBar1, ListGeneration2);
    B_Novo = buttons.B_Novo;
    B_Altera = buttons.B_Altera;
    B_Exclui = buttons.B_Exclui;
    B_Filtro = buttons.B_Filtro;
    B_Print = buttons.B_Print;
    B_Sair = buttons.B_Sair;

    const ListMenus menus = createListMenus(this);
    PopupMenu1 = menus.PopupMenu1;
    Novo1 = menus.Novo1;
    Altera1 = menus.Altera1;
    Exclui1 = menus.Exclui1;
    Filtro1 = menus.Filtro1;
    Imprime1 = menus.Imprime1;
    Sair1 = menus.Sair1;

    // B_Novo gets no handler here, so Novo1 clicks a button that does nothing until a descendant
    // sets one.
    B_Altera->OnClick = [this](QObject *sender) { B_AlteraClick(sender); };
    B_Exclui->OnClick = [this](QObject *sender) { B_ExcluiClick(sender); };
    B_Filtro->OnClick = [this](QObject *sender) { B_FiltroClick(sender); };
    B_Print->OnClick = [this](QObject *sender) { B_PrintClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    clickButtonsFromMenu(menus, buttons);
}

void TF_EntryGrid2::FormCreate(QObject *) {
    enableAuditLog();
}

void TF_EntryGrid2::FormShow(QObject *) {
    // A descendant may point the filter at another query before show through SetMaintableFiltro.
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    // Captured once. Later filters rebuild from this text, not from the current filtered
    // statement.
    SQL_INICIAL_Filtro = MainTableFiltro ? MainTableFiltro->sqlText() : QString();
    // Pending events are handled before rights are loaded.
    QCoreApplication::processEvents();
    const Rights rights = loadRights();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
    B_Novo->setEnabled(!NO_Insert);
    B_Exclui->setEnabled(!NO_Delete);
    // Altera stays enabled even without the update right. Only its caption changes, to Visualiza.
    B_Altera->setEnabled(true);
    B_Altera->setCaption(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    // Each menu item mirrors its button's enabled state.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    if (MainTable)
        MainTable->open();
}

void TF_EntryGrid2::FormDestroy(QObject *) {
    if (MainTable)
        MainTable->close();
}

bool TF_EntryGrid2::FormKeyPress(QObject *, QKeyEvent *key) {
    return plat::applyEnterRule(*this, key, {});
}

void TF_EntryGrid2::B_FiltroClick(QObject *) {
    // The dialog is shown, and the last stored extra condition is passed back.
    runFilter(true, ULTIMA_CONDICAO_EXTRA);
}

void TF_EntryGrid2::AplicaFiltro(const QString &Condicao) {
    // Applies Condicao without showing the dialog.
    runFilter(false, Condicao);
}

void TF_EntryGrid2::runFilter(bool shown, const QString &extraCondition) {
    if (!MainTableFiltro)
        return;
    const QString before = MainTableFiltro->sqlText();
    QString statement, criterion, order, extra;
    QList<QVariantList> parameters;
    {
        // The dialog lives only in this block. Forget clears the global F_FiltroGlobal when the
        // block ends, including on an exception.
        plat::FormPtr<TF_FiltroGlobal> dialog(
            plat::createForm<TF_FiltroGlobal>(&plat::Application::instance()));
        F_FiltroGlobal = dialog.get();
        struct Forget {
            ~Forget() { F_FiltroGlobal = nullptr; }
        } forget;
        dialog->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        dialog->MemoWhere->setPlainText(ULTIMO_CRITERIO_Filtro);
        dialog->CONDICAO_EXTRA = extraCondition;
        dialog->setOrderSelectCommaText(ULTIMO_ORDER_BY_Filtro);
        // The second argument tells the dialog to apply without being shown.
        statement = dialog->Filtro(*MainTableFiltro, !shown);
        parameters = dialog->ParametersValues;
        // The parameters are copied out and then cleared from the dialog.
        dialog->ParametersValues.clear();
        dialog->ParametersCount = 0;
        criterion = dialog->MemoWhere->toPlainText();
        order = dialog->OrderSelectCommaText();
        extra = dialog->CONDICAO_EXTRA;
    }
    // Compared exactly: a filter that differs only in the case of a value
    // is a new filter.
    if (statement == before)
        return;
    // The hourglass stays for the rest of the method, covering the reopen.
    plat::WaitCursor hourglass;
    ULTIMO_CRITERIO_Filtro = criterion;
    ULTIMO_ORDER_BY_Filtro = order;
    // The extra condition is stored only by AplicaFiltro. A shown dialog keeps the stored one.
    if (!shown)
        ULTIMA_CONDICAO_EXTRA = extra;
    MainTableFiltro->setSql(statement);
    // Each entry holds the value at index 0, the name at 1 and the type at 2. Names the statement
    // has no parameter for are skipped.
    for (const QVariantList &parameter : std::as_const(parameters)) {
        plat::Param *param = MainTableFiltro->findParam(parameter.value(1).toString());
        if (!param)
            continue;
        param->setDataType(plat::FieldType(parameter.value(2).toInt()));
        param->setValue(parameter.value(0));
    }
    MainTableFiltro->open();
}

// With toggle, toggledOrderBy flips the direction of the current order on the same field;
// otherwise a plain ORDER BY is used. The rewritten text is split on newlines into lines for
// reopen.
void TF_EntryGrid2::sortBy(plat::GridColumn *column, bool toggle) {
    plat::Query *dataSet = TitleSort::dataSetOf(column);
    if (!dataSet)
        return;
    const QString field = TitleSort::sortField(dataSet, column->fieldName());
    const QString text = dataSet->sqlText();
    const QString orderBy =
        toggle ? TitleSort::toggledOrderBy(text, field) : QStringLiteral("ORDER BY ") + field;
    TitleSort::reopen(*dataSet, TitleSort::cutAtFirstMarker(text, orderBy).split(u'\n'));
    // The filter dialog then starts from this order.
    if (dataSet == MainTableFiltro)
        ULTIMO_ORDER_BY_Filtro = field;
}

void TF_EntryGrid2::OnCliqueTitulo(plat::GridColumn *Column) {
    sortBy(Column, true);
}

// When the column's view sits in a TF_EntryGrid2 window, that window's sortBy runs without
// toggling, so its stored order is updated. For any other window the SQL is rewritten directly.
void OrdenaPorColuna(QWidget *, plat::GridColumn *Column) {
    auto *view = Column ? qobject_cast<plat::GridTableView *>(Column->parent()) : nullptr;
    if (auto *list = view ? qobject_cast<TF_EntryGrid2 *>(view->window()) : nullptr) {
        list->sortBy(Column, false);
        return;
    }
    plat::Query *dataSet = TitleSort::dataSetOf(Column);
    if (!dataSet)
        return;
    const QString orderBy =
        QStringLiteral("ORDER BY ") + TitleSort::sortField(dataSet, Column->fieldName());
    TitleSort::reopen(*dataSet,
                      TitleSort::cutAtFirstMarker(dataSet->sqlText(), orderBy).split(u'\n'));
}

// Grid takes precedence. Otherwise cxGridTV is preferred over cxGridBandTV, and nothing is printed
// when none exists.
void TF_EntryGrid2::B_PrintClick(QObject *) {
    const QString title = QStringLiteral("Listagem ") + windowTitle();
    if (Grid) {
        plat::FormPtr<TF_Listagem> listing(
            plat::createForm<TF_Listagem>(&plat::Application::instance()));
        F_Listagem = listing.get();
        listing->CriaRelatorio(Grid);
        listing->QRLabel1->text = title;
        listing->Preview();
        return;
    }
    if (!cxGridTV && !cxGridBandTV)
        return;
    plat::FormPtr<TF_Listagem5> listing(
        plat::createForm<TF_Listagem5>(&plat::Application::instance()));
    F_Listagem5 = listing.get();
    if (cxGridTV)
        listing->CriaRelatorio(cxGridTV);
    else
        listing->CriaRelatorio(cxGridBandTV);
    listing->QRLabel1->text = title;
    listing->Preview();
}

// Re-reads the current row by its key and copies the values into MainTable as a cached change.
// While that change is applied, the update object's modify SQL is a comment, so nothing is
// written. PutBack restores the original modify SQL on every return path.
void TF_EntryGrid2::AtualizaValueFields(const QString &pChaveUnica) {
    if (!MainTable || MainTable->isEmpty())
        return;
    plat::UpdateSQL *update = MainTable->updateObject();
    const QStringList keptModify = update ? update->modifySQL() : QStringList();
    struct PutBack {
        plat::UpdateSQL *update;
        QStringList modify;
        ~PutBack() {
            if (update)
                update->modifySQL() = modify;
        }
    } putBack{update, keptModify};

    // The initial statement becomes a subquery filtered on the key. For example, pChaveUnica "ID"
    // ends the text with " WHERE ID = :pChaveUnica".
    auto reread =
        newQuery({plat::dialect::subquery(SQL_INICIAL_Filtro, QStringLiteral("SELECT * FROM ( "),
                                          QStringLiteral(" )")),
                  QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica")});
    plat::Params &params = reread->params();
    plat::Params &own = MainTable->params();
    // The key parameter takes its type and value from MainTable's key field. The other parameters
    // are copied by position from MainTable's own parameters, which assumes both queries list them
    // in the same order.
    for (int i = 0; i < params.count(); ++i) {
        plat::Param &param = params.at(i);
        if (param.name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0) {
            const plat::Field &key = MainTable->fieldByName(pChaveUnica);
            param.setDataType(key.dataType());
            param.setValue(key.value());
        } else if (i < own.count()) {
            param.setDataType(own.at(i).dataType());
            param.setValue(own.at(i).value());
        }
    }
    reread->open();
    // If the row is gone from the database, MainTable is left untouched.
    if (reread->isEmpty())
        return;
    // The row is only shown anew: the cached change it becomes writes nothing.
    if (update)
        update->modifySQL() = {QStringLiteral("/* re-read from the database */")};
    MainTable->edit();
    // Values are copied by position up to the smaller field count.
    const int count = std::min(MainTable->fieldCount(), reread->fieldCount());
    for (int i = 0; i < count; ++i)
        MainTable->field(i).setValue(reread->field(i).value());
    MainTable->post();
    // Applying runs the commented modify SQL, and committing clears the cached change.
    MainTable->applyUpdates();
    MainTable->commitUpdates();
}

void TF_EntryGrid2::SetMaintableFiltro(plat::Query *Query) {
    MainTableFiltro = Query;
}

void TF_EntryGrid2::B_SairClick(QObject *) {
    close();
}

// Empty here, so Altera and Exclui do nothing unless a descendant overrides these handlers.
void TF_EntryGrid2::B_AlteraClick(QObject *) {}

void TF_EntryGrid2::B_ExcluiClick(QObject *) {}
