/*
 * Builds the fifth-generation list window: a toolbar and popup menu, a translator for their texts,
 * the main cached query with its data source, and a criteria query whose rows exist only in the
 * cache. FormShow loads the rights flags before it opens the main query. After that, each open,
 * post and delete on the main query re-runs Ativa_Desativa_Botoes, which passes those flags and
 * whether a row exists to enableListButtons. The filter button hands the kept criteria to a
 * TF_FiltroGlobal2 dialog and takes them back, through CopiaCriterios, only when the dialog
 * reports OK. Title clicks rewrite the ORDER BY of a dataset's statement and reopen it.
 */
#include "C_EntryGrid5.h"

#include "BaseMenus.h"
#include "C_FiltroGlobal2.h"
#include "TitleSort.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "U_Listagem5.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/SqlText.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DataSource.h"
#include "grids/DBGrid.h"
#include "grids/GridBandedView.h"
#include "grids/GridColumn.h"
#include "lang/Translator.h"
#include "windows/EnterRule.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolBarPanel.h"
#include "windows/ToolButton.h"

#include <QCoreApplication>

namespace {

// Each query the window owns shares this setup: owned by owner, on DATA_BASE, with cached updates
// going through the given update object.
plat::Query *cachedQuery(QObject *owner, const QString &name, plat::UpdateSQL *update) {
    auto *query = new plat::Query(owner);
    query->setObjectName(name);
    query->setDatabaseName(DATA_BASE);
    query->setCachedUpdates(true);
    query->setUpdateObject(update);
    return query;
}
} // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowTitle(QStringLiteral("EntryGrid5"));
    setKeyPreview(true);
    // A list: it opens as large as its rows need and the user may resize it.
    setBorderStyle(plat::BorderStyle::Sizeable);
    setBorderIcons(
        {plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize, plat::BorderIcon::Maximize});
    setOpeningSize(plat::OpeningSize::Content);
    // Template_Panel1 is another name for the inherited Panel_ToolBar, not a new panel.
    Template_Panel1 = Panel_ToolBar;
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));

    // The helper creates the buttons and the window only keeps pointers to them; B_Novo gets no
    // click handler below.
    const ListButtons buttons = createListToolbar(ToolBar1, ListGeneration5);
    B_Novo = buttons.B_Novo;
    B_Altera = buttons.B_Altera;
    B_Exclui = buttons.B_Exclui;
    B_Localiza = buttons.B_Localiza;
    B_Pesquisa_Principal = buttons.B_Pesquisa_Principal;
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

    siLang_F_EntryGrid5 = new plat::Translator(this, MainLangDispatcher());
    siLang_F_EntryGrid5->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));
    addListButtonTexts(*siLang_F_EntryGrid5);
    addListMenuTexts(*siLang_F_EntryGrid5);
    addBaseHintTexts(*siLang_F_EntryGrid5, this);
    siLang_F_EntryGrid5->addString(QStringLiteral("IDS_0"), {"Listagem", "Listado", "Report"});
    // Applied once, after every string has been added.
    siLang_F_EntryGrid5->apply();

    UPD_MainTable = new plat::UpdateSQL(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    MainTable = cachedQuery(this, QStringLiteral("MainTable"), UPD_MainTable);
    DS_MainTable = new plat::DataSource(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    // These hooks keep the buttons in step with whether the main query holds a row.
    MainTable->afterOpen = [this](plat::Query &) { Ativa_Desativa_Botoes(); };
    MainTable->afterPost = [this](plat::Query &) { Ativa_Desativa_Botoes(); };
    MainTable->afterDelete = [this](plat::Query &) { Ativa_Desativa_Botoes(); };

    // Rows are added, changed and removed in the cache; nothing is written.
    Upd_Criterio = new plat::UpdateSQL(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    Upd_Criterio->modifySQL() = {QStringLiteral("/* inserido para permitir alterar */")};
    Upd_Criterio->insertSQL() = {QStringLiteral("/* inserido para permitir inserir */")};
    Upd_Criterio->deleteSQL() = {QStringLiteral("/* inserido para permitir excluir */")};
    Q_Criterio_Filtro2 = cachedQuery(this, QStringLiteral("Q_Criterio_Filtro2"), Upd_Criterio);
    // The statement only defines five typed columns, CONECTOR, CAMPO, OPERADOR, VALOR1 and VALOR2;
    // WHERE 1 = 0 returns no row, so opening gives an empty set to fill in the cache.
    Q_Criterio_Filtro2->sql() = {QStringLiteral("SELECT CAST(NULL AS VARCHAR(2)) CONECTOR,"),
                                 QStringLiteral("       CAST(NULL AS VARCHAR(30)) CAMPO,"),
                                 QStringLiteral("       CAST(NULL AS VARCHAR(15)) OPERADOR,"),
                                 QStringLiteral("       CAST(NULL AS VARCHAR(40)) VALOR1,"),
                                 QStringLiteral("       CAST(NULL AS VARCHAR(40)) VALOR2"),
                                 QStringLiteral("  FROM DUAL"),
                                 QStringLiteral(" WHERE 1 = 0")};

    B_Altera->OnClick = [this](QObject *sender) { B_AlteraClick(sender); };
    B_Exclui->OnClick = [this](QObject *sender) { B_ExcluiClick(sender); };
    B_Localiza->OnClick = [this](QObject *sender) { B_LocalizaClick(sender); };
    B_Filtro->OnClick = [this](QObject *sender) { B_FiltroClick(sender); };
    B_Print->OnClick = [this](QObject *sender) { B_PrintClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    clickButtonsFromMenu(menus, buttons);
}

void TF_EntryGrid5::FormCreate(QObject *) {
    enableAuditLog();
}

void TF_EntryGrid5::FormShow(QObject *) {
    // The criteria query is opened first so the filter dialog can be given it; processEvents lets
    // queued events run before rights and main query are loaded.
    Q_Criterio_Filtro2->open();
    QCoreApplication::processEvents();
    // Rights must be read before MainTable->open, because its afterOpen hook calls
    // Ativa_Desativa_Botoes, which reads NO_Insert and NO_Delete; the other way round the first
    // pass would use the false defaults.
    const Rights rights = loadRights();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
    MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(QObject *, plat::CloseAction &) {
    // The kept criteria are forgotten with the window.
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::FormDestroy(QObject *) {
    MainTable->close();
}

bool TF_EntryGrid5::FormKeyPress(QObject *, QKeyEvent *key) {
    // Enter is handled by the shared rule, sparing grids.
    return plat::applyEnterRule(*this, key, plat::EnterSpare::Grid);
}

void TF_EntryGrid5::B_FiltroClick(QObject *) {
    // The dialog is held by FormPtr for this call only.
    plat::FormPtr<TF_FiltroGlobal2> dialog(plat::createForm<TF_FiltroGlobal2>(this));
    F_FiltroGlobal2 = dialog.get();
    // Forget is declared after dialog, so it is destroyed first: F_FiltroGlobal2 is cleared before
    // the dialog goes away, also when an exception leaves the method.
    struct Forget {
        TF_FiltroGlobal2 *&dialog;
        ~Forget() { dialog = nullptr; }
    } forget{F_FiltroGlobal2};
    // The dialog starts from the window's kept criteria.
    CopiaCriterios(*dialog->Q_Criterio, *Q_Criterio_Filtro2);
    dialog->Filtro(*MainTable);
    // Only an OK copies the dialog's criteria back; on cancel the kept set stays as it was.
    if (dialog->OK)
        CopiaCriterios(*Q_Criterio_Filtro2, *dialog->Q_Criterio);
}

void TF_EntryGrid5::B_LocalizaClick(QObject *) {
    removeFocus();
}

void TF_EntryGrid5::B_PrintClick(QObject *) {
    // Nothing to print when no grid is set.
    if (!Grid && !cxGridTV && !cxGridBandTV)
        return;
    plat::FormPtr<TF_Listagem5> listing(
        plat::createForm<TF_Listagem5>(&plat::Application::instance()));
    F_Listagem5 = listing.get();
    // The first grid set wins: Grid, then cxGridTV, then cxGridBandTV.
    if (Grid)
        listing->CriaRelatorio(static_cast<plat::GridTableView *>(Grid));
    else if (cxGridTV)
        listing->CriaRelatorio(cxGridTV);
    else
        listing->CriaRelatorio(cxGridBandTV);
    // The report heading is the translated IDS_0 text, a space and this window's title.
    listing->QRLabel1->text =
        siLang_F_EntryGrid5->string(QStringLiteral("IDS_0")) + QLatin1Char(' ') + windowTitle();
    listing->Preview();
}

void TF_EntryGrid5::CliqueTitulo(plat::GridColumn *Column) {
    TitleSort::sortByColumn(Column, TitleSort::WhereLine::WhenTextHasNone);
}

void TF_EntryGrid5::CliqueTituloCxGrid(plat::GridTableView *pGrid, plat::GridColumn *Column) {
    // The view is looked up by pGrid's name among this window's children; without such a view
    // there is no dataset and the click does nothing, even when Column is given.
    auto *view = pGrid ? findChild<plat::GridTableView *>(pGrid->objectName()) : nullptr;
    plat::Query *dataSet = view ? view->dataSet() : nullptr;
    plat::GridColumn *focused = view ? view->focusedColumn() : nullptr;
    // Column is only a fallback for a view with no focused column.
    if (!focused)
        focused = Column;
    if (!dataSet || !focused)
        return;
    // Any order but Ascending, including none, gives DESC.
    const QString direction = focused->sortOrder() == plat::GridColumn::Sort::Ascending
                                  ? QStringLiteral(" ASC")
                                  : QStringLiteral(" DESC");
    // The statement is cut at its last marker, the ORDER BY is added and the dataset is reopened.
    TitleSort::reopen(*dataSet,
                      TitleSort::cutAtLastMarker(
                          dataSet->sql(),
                          QStringLiteral("ORDER BY ") +
                              TitleSort::sortField(dataSet, focused->fieldName()) + direction,
                          TitleSort::WhereLine::WhenTextHasNone));
}

void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    // TemRegistro is true only when MainTable is open with at least one row; NO_Update is not
    // passed, so the change button ignores it.
    enableListButtons({B_Novo, B_Altera, B_Exclui, B_Print, Novo1, Altera1, Exclui1, Imprime1},
                      MainTable->isActive() && !MainTable->isEmpty(), NO_Insert, NO_Delete);
}

void enableListButtons(const ListButtonSet &Botoes, bool TemRegistro, bool NO_Insert,
                       bool NO_Delete) {
    // New is set even when hidden, unlike the other three buttons.
    Botoes.Novo->setEnabled(!NO_Insert);
    // A hidden button keeps its state.
    auto set = [](plat::ToolButton *button, bool enabled) {
        if (!button->isHidden())
            button->setEnabled(enabled);
    };
    set(Botoes.Altera, TemRegistro);
    set(Botoes.Imprime, TemRegistro);
    set(Botoes.Exclui, TemRegistro && !NO_Delete);
    // Items copy their button's state after the rule: with no record and a hidden, enabled Exclui,
    // set skips it, so Exclui1 stays enabled.
    Botoes.Novo1->setEnabled(Botoes.Novo->isEnabled());
    Botoes.Altera1->setEnabled(Botoes.Altera->isEnabled());
    Botoes.Exclui1->setEnabled(Botoes.Exclui->isEnabled());
    Botoes.Imprime1->setEnabled(Botoes.Imprime->isEnabled());
}

void TF_EntryGrid5::B_SairClick(QObject *) {
    close();
}

// Both do nothing here; descendants override them.
void TF_EntryGrid5::B_AlteraClick(QObject *) {}

void TF_EntryGrid5::B_ExcluiClick(QObject *) {}

void CopiaCriterios(plat::Query &Destino, plat::Query &Origem) {
    // Its statement returns no row: reopening empties it.
    Destino.close();
    Destino.open();
    // Origem is walked from its first row and left at eof; Destino gets one appended row per row
    // of Origem.
    Origem.first();
    while (!Origem.eof()) {
        Destino.append();
        // Fields pair by position; with 5 fields in Destino and 3 in Origem, Destino's last two
        // are not assigned.
        const int count = std::min(Destino.fieldCount(), Origem.fieldCount());
        for (int i = 0; i < count; ++i)
            Destino.field(i).setValue(Origem.field(i).value());
        Origem.next();
        Destino.post();
    }
}
