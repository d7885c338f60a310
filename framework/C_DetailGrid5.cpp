/*
 * Builds the fifth-generation record editor on the same RecordEditor helpers as the first
 * generation. Its questions are translator strings IDS_0 and IDS_1, added next to the shared
 * editor texts. Unlike the first generation, Grava does not run the exit handler itself.
 * B_NovoClick, B_GravaClick and FormClose call ExecutaOnExit before Grava. Title clicks sort the
 * column's dataset through TitleSort.
 */
#include "C_DetailGrid5.h"

#include "BaseMenus.h"
#include "RecordSaving.h"
#include "TitleSort.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "data/Query.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "lang/Translator.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent)
    : TF_Global_Form5(parent), RecordEditor(static_cast<plat::Form &>(*this)) {
    const EditorButtons buttons = createEditorToolbar(this, ToolBar1, EditorGeneration5);
    B_Novo = buttons.B_Novo;
    B_Grava = buttons.B_Grava;
    B_Sair = buttons.B_Sair;

    const EditorMenus menus = createEditorMenus(this, EditorGeneration5.modifyKey);
    PopupMenu1 = menus.PopupMenu1;
    Novo1 = menus.Novo1;
    Grava1 = menus.Grava1;
    Sair1 = menus.Sair1;
    PopupMenu2 = menus.PopupMenu2;
    Adiciona1 = menus.Adiciona1;
    Modifica1 = menus.Modifica1;
    Exclui1 = menus.Exclui1;

    siLang_F_DetailGrid5 = new plat::Translator(this, MainLangDispatcher());
    siLang_F_DetailGrid5->setObjectName(QStringLiteral("siLang_F_DetailGrid5"));
    addEditorTexts(*siLang_F_DetailGrid5, this);
    siLang_F_DetailGrid5->addString(
        QStringLiteral("IDS_0"),
        {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    siLang_F_DetailGrid5->addString(QStringLiteral("IDS_1"),
                                    {"Dados alterados. Deseja gravar o registro?",
                                     "Desea gravar el registro?", "Do you save record?"});
    siLang_F_DetailGrid5->apply();

    B_Novo->OnClick = [this](QObject *sender) { B_NovoClick(sender); };
    B_Grava->OnClick = [this](QObject *sender) { B_GravaClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    clickButtonsFromMenu(menus, buttons);
}

void TF_DetailGrid5::NovoRegistro(plat::Query &MTable) {
    // MainTable is set before the rights are read and before Novo inserts into it.
    MainTable = &MTable;
    readRights();
    giveBackSavedStates();
    SaveObjectsNow = false;
    Novo();
    showEditing();
}

void TF_DetailGrid5::AlteraRegistro(plat::Query &MTable) {
    changeRecord(MTable);
}

// The answer is an int so a caller that already asked can pass its result. For example, Pergunta
// false with Retorno equal to mrYes deletes without a dialog, and any other Retorno returns at
// once.
void TF_DetailGrid5::ExcluiRegistro(plat::Query &MTable, bool Pergunta, int Retorno) {
    const int answer =
        Pergunta
            ? (plat::confirm(siLang_F_DetailGrid5->string(QStringLiteral("IDS_0"))) ? plat::mrYes
                                                                                    : plat::mrNo)
            : Retorno;
    if (answer != plat::mrYes)
        return;
    MainTable = &MTable;
    RecordSaving::remove(*MainTable, OnCommit);
}

void TF_DetailGrid5::ConsultaRegistro(plat::Query &MTable) {
    // The shared helper switches saving and new entry off for the look and restores them
    // afterwards.
    showForConsultation(MTable, {B_Grava, B_Novo}, {Grava1, Novo1});
}

void TF_DetailGrid5::Grava() {
    // No exit handler runs here. Callers must run ExecutaOnExit first, as the click handlers and
    // FormClose do.
    RecordSaving::save(*MainTable, OnCommit, [this] { Altera(); });
}

void TF_DetailGrid5::ExecutaOnExit() {
    // Passes true, where the first generation passes false.
    runExitHandler(true);
}

void TF_DetailGrid5::CliqueTitulo(plat::GridColumn *Column) {
    // The WHERE marker is added only when the statement has no ORDER BY marker.
    TitleSort::sortByColumn(Column, TitleSort::WhereLine::WhenNoOrderByMarker);
}

void TF_DetailGrid5::B_NovoClick(QObject *sender) {
    // Exit handler, save, insert, then OnShow. The same order as the first generation, with the
    // exit handler made explicit.
    ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow)
        OnShow(sender);
}

void TF_DetailGrid5::B_GravaClick(QObject *) {
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick(QObject *) {
    close();
}

void TF_DetailGrid5::FormCreate(QObject *) {
    OnCommit = [](bool) {};
    // Null unless the descendant set DesignedActiveControl before the window is created.
    FirstTabField = DesignedActiveControl;
}

void TF_DetailGrid5::FormShow(QObject *) {
    focusFirstField();
}

void TF_DetailGrid5::FormActivate(QObject *) {
    switchToReadOnlyView();
}

void TF_DetailGrid5::FormClose(QObject *, plat::CloseAction &action) {
    if (!MainTable || NO_Update)
        return;
    // The exit handler runs only while the record is in edit mode, so a clean record asks nothing
    // extra.
    if (MainTable->isEditing())
        ExecutaOnExit();
    // The question comes from the translator, so it follows the current language.
    if (!mayClose(siLang_F_DetailGrid5->string(QStringLiteral("IDS_1")), [this] { Grava(); }))
        action = plat::CloseAction::None;
}

bool TF_DetailGrid5::FormKeyPress(QObject *, QKeyEvent *key) {
    return applyEnterRule(key);
}
