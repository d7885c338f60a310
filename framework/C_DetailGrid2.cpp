/*
 * Builds the first-generation record editor. The constructor takes its toolbar and menus from the
 * shared builders, loads a translator, and routes every menu item through its button. The list
 * calls NovoRegistro, AlteraRegistro, ExcluiRegistro or ConsultaRegistro. Each one points
 * MainTable at the list's query before anything reads it. Saving and deletion go through
 * RecordSaving with the OnCommit callback that FormCreate sets.
 */
#include "C_DetailGrid2.h"

#include "BaseMenus.h"
#include "RecordSaving.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "data/Query.h"
#include "lang/Translator.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

TF_DetailGrid2::TF_DetailGrid2(QWidget *parent)
    : TF_Global_Form(parent), RecordEditor(static_cast<plat::Form &>(*this)) {
    const EditorButtons buttons = createEditorToolbar(this, ToolBar1, EditorGeneration2);
    B_Novo = buttons.B_Novo;
    B_Grava = buttons.B_Grava;
    B_Sair = buttons.B_Sair;

    const EditorMenus menus = createEditorMenus(this, EditorGeneration2.modifyKey);
    PopupMenu1 = menus.PopupMenu1;
    Novo1 = menus.Novo1;
    Grava1 = menus.Grava1;
    Sair1 = menus.Sair1;
    PopupMenu2 = menus.PopupMenu2;
    Adiciona1 = menus.Adiciona1;
    Modifica1 = menus.Modifica1;
    Exclui1 = menus.Exclui1;

    siLang_F_DetailGrid2 = new plat::Translator(this, MainLangDispatcher());
    siLang_F_DetailGrid2->setObjectName(QStringLiteral("siLang_F_DetailGrid2"));
    addEditorTexts(*siLang_F_DetailGrid2, this);
    // Applied after all entries are added, so the translations take effect at construction.
    siLang_F_DetailGrid2->apply();

    B_Novo->OnClick = [this](QObject *sender) { B_NovoClick(sender); };
    B_Grava->OnClick = [this](QObject *sender) { B_GravaClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    // Menu items click the buttons, so both paths run the same handlers.
    clickButtonsFromMenu(menus, buttons);
}

void TF_DetailGrid2::NovoRegistro(plat::Query &MTable) {
    readRights();
    giveBackSavedStates();
    // MainTable must be set before Novo, which inserts into it.
    MainTable = &MTable;
    SaveObjectsNow = false;
    Novo();
    showEditing();
}

void TF_DetailGrid2::AlteraRegistro(plat::Query &MTable) {
    changeRecord(MTable);
}

void TF_DetailGrid2::ExcluiRegistro(plat::Query &MTable) {
    // On refusal MainTable is left as it was and nothing is removed.
    if (!plat::confirm(QStringLiteral("Deseja excluir registro?")))
        return;
    MainTable = &MTable;
    RecordSaving::remove(*MainTable, OnCommit);
}

void TF_DetailGrid2::ConsultaRegistro(plat::Query &MTable) {
    MainTable = &MTable;
    // Saving and new entry are switched off only while the modal window is open. Both buttons and
    // their menu items come back enabled after showModal returns.
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    showModal();
    B_Grava->setEnabled(true);
    B_Novo->setEnabled(true);
    Grava1->setEnabled(true);
    Novo1->setEnabled(true);
}

void TF_DetailGrid2::Novo() {
    MainTable->insert();
}

void TF_DetailGrid2::Grava() {
    // The focused edit's exit handler runs before saving, so its value is in the record that is
    // written.
    ExecutaOnExit();
    RecordSaving::save(*MainTable, OnCommit, [this] { Altera(); });
}

void TF_DetailGrid2::ExecutaOnExit() {
    runExitHandler(false);
}

// Saves the current record, inserts a fresh one, and reruns OnShow so the window refocuses as if
// newly shown.
void TF_DetailGrid2::B_NovoClick(QObject *sender) {
    Grava();
    Novo();
    if (OnShow)
        OnShow(sender);
}

void TF_DetailGrid2::B_GravaClick(QObject *) {
    Grava();
    close();
}

void TF_DetailGrid2::B_SairClick(QObject *) {
    close();
}

void TF_DetailGrid2::FormCreate(QObject *) {
    // A no-op default, so RecordSaving can always call OnCommit.
    OnCommit = [](bool) {};
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::FormShow(QObject *) {
    focusFirstField();
}

void TF_DetailGrid2::FormActivate(QObject *) {
    switchToReadOnlyView();
}

void TF_DetailGrid2::FormClose(QObject *, plat::CloseAction &action) {
    // With no query, or without the update right, closing never asks.
    if (!MainTable || NO_Update)
        return;
    // A value still being typed counts as a change, or closing would drop it
    // without asking.
    writeTypedValue(activeControl());
    // When mayClose returns false the close is cancelled by setting the action to None.
    if (!mayClose(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                  [this] { Grava(); }))
        action = plat::CloseAction::None;
}

bool TF_DetailGrid2::FormKeyPress(QObject *, QKeyEvent *key) {
    return applyEnterRule(key);
}
