/*
 * Implements the library's record editor window. A list window hands it a query through
 * NovoRegistro, AlteraRegistro, ExcluiRegistro or ConsultaRegistro, which keep the query in
 * MainTable, read the user's rights fresh from the library's connection and then prepare the row.
 * The toolbar buttons and the close handler lead to Grava, which checks the right that the row's
 * state needs before RecordSaving::save writes the row with OnCommit. Every refusal goes through
 * refuseWithout, which warns and ends the operation. Before any save, ExecutaOnExit makes the
 * focused control hand over its typed value.
 */
#include "C_DetailGridXE.h"

#include "RecordSaving.h"
#include "TitleSort.h"
#include "U_Global_Library.h"
#include "app/Error.h"
#include "data/Query.h"
#include "windows/EnterRule.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

// These refusal texts are shared through the header, so list windows that check a right themselves
// show the same wording.
const QString NoInsertRight = QStringLiteral("Usuário sem permissão para incluir registros.");
const QString NoChangeRight = QStringLiteral("Usuário sem permissão para alterar registros.");
const QString NoDeleteRight = QStringLiteral("Usuário sem permissão para excluir registros.");

TCF_DetailGridXE::TCF_DetailGridXE(QWidget *parent)
    : TCF_Global_FormXE(parent), RecordEditor(static_cast<plat::Form &>(*this)) {
    setObjectName(QStringLiteral("CF_DetailGridXE"));
    setBorderIcons({plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize});

    B_Novo = addToolButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                           QStringLiteral("Gravar e inserir um registro"), plat::Glyph::New);
    B_Grava = addToolButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                            QStringLiteral("Gravar e fechar a tela"), plat::Glyph::Save);
    B_Sair = addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"), plat::Glyph::Exit);

    Detail_PopupMenu = new plat::PopupMenu(this, QStringLiteral("Detail_PopupMenu"));
    Novo1 = Detail_PopupMenu->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                                      QKeySequence(Qt::Key_Insert));
    Grava1 = Detail_PopupMenu->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                                       QKeySequence(Qt::CTRL | Qt::Key_S));
    Sair1 = Detail_PopupMenu->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                      QKeySequence(Qt::CTRL | Qt::Key_F4));
    Detail_PopupMenu->attachTo(this);
    Child_PopupMenu = new plat::PopupMenu(this, QStringLiteral("Child_PopupMenu"));
    Adiciona1 = Child_PopupMenu->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                         QKeySequence(Qt::CTRL | Qt::Key_Insert));
    Modifica1 = Child_PopupMenu->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                         QKeySequence(Qt::CTRL | Qt::Key_Return));
    Exclui1 = Child_PopupMenu->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                       QKeySequence(Qt::CTRL | Qt::Key_Delete));

    B_Novo->OnClick = [this](QObject *sender) { B_NovoClick(sender); };
    B_Grava->OnClick = [this](QObject *sender) { B_GravaClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    // Each handler is a lambda that calls the virtual method, so a descendant's override of
    // FormCreate, FormShow, FormActivate or FormClose is the one that runs.
    OnCreate = [this](QObject *sender) { FormCreate(sender); };
    OnShow = [this](QObject *sender) { FormShow(sender); };
    OnActivate = [this](QObject *sender) { FormActivate(sender); };
    OnClose = [this](QObject *sender, plat::CloseAction &action) { FormClose(sender, action); };
}

void TCF_DetailGridXE::loadRightsXE() {
    readRights(Global_Library->DBXConnection);
}

// Does nothing when denied is false. Otherwise it warns and calls plat::abort, which ends the
// calling operation, so none of the caller's later steps run.
void TCF_DetailGridXE::refuseWithout(bool denied, const QString &message) {
    if (!denied)
        return;
    plat::showWarning(message);
    plat::abort();
}

void TCF_DetailGridXE::NovoRegistro(plat::Query &MTable) {
    // MainTable is stored first, so the Grava and FormClose that come later work on this query.
    MainTable = &MTable;
    loadRightsXE();
    giveBackSavedStates();
    // The insert right is checked only after the rights have just been re-read, so a right changed
    // since the last call is respected.
    refuseWithout(NO_Insert, NoInsertRight);
    SaveObjectsNow = false;
    Novo();
    showEditing();
}

void TCF_DetailGridXE::AlteraRegistro(plat::Query &MTable) {
    MainTable = &MTable;
    // There is no refusal here. A user without the update right still sees the row, and Grava
    // refuses any save of a row that is not being inserted.
    loadRightsXE();
    giveBackSavedStates();
    SaveObjectsNow = NO_Update;
    Altera();
    showEditing();
}

void TCF_DetailGridXE::ExcluiRegistro(plat::Query &MTable, bool Pergunta, int Retorno) {
    loadRightsXE();
    refuseWithout(NO_Delete, NoDeleteRight);
    // With Pergunta the user's answer becomes mrYes or mrNo. Without it, Retorno is taken as the
    // answer, so passing mrNo deletes nothing and passing mrYes deletes without asking.
    const int answer =
        Pergunta
            ? (plat::confirm(QStringLiteral("Deseja excluir registro?")) ? plat::mrYes : plat::mrNo)
            : Retorno;
    // Any answer other than mrYes leaves both the query and MainTable untouched.
    if (answer != plat::mrYes)
        return;
    // MainTable is replaced only once the deletion goes ahead.
    MainTable = &MTable;
    RecordSaving::remove(*MainTable, OnCommit);
}

void TCF_DetailGridXE::ConsultaRegistro(plat::Query &MTable) {
    // No rights are read here; the buttons and menu items passed are the ones that would save the
    // row or start a new one.
    showForConsultation(MTable, {B_Grava, B_Novo}, {Grava1, Novo1});
}

void TCF_DetailGridXE::Grava() {
    // The row's state picks the right: a row being inserted needs NO_Insert clear, and any other
    // row needs NO_Update clear.
    const bool inserting = MainTable->state() == plat::Query::State::Insert;
    refuseWithout(inserting ? NO_Insert : NO_Update, inserting ? NoInsertRight : NoChangeRight);
    RecordSaving::save(*MainTable, OnCommit, [this] { Altera(); });
}

void TCF_DetailGridXE::ExecutaOnExit() {
    // When no control has the focus there is no pending input, and nothing is done.
    QWidget *control = activeControl();
    if (!control)
        return;
    // Taking the focus away makes the control finish its input. writeTypedValue then writes what
    // it holds, so a value typed without leaving the field is not lost.
    removeFocus();
    writeTypedValue(control);
    // The focus goes back only to a control that is still enabled and visible after its input was
    // handled.
    if (control->isEnabled() && control->isVisible())
        control->setFocus();
}

void TCF_DetailGridXE::CliqueTitulo(plat::GridColumn *Column) {
    TitleSort::sortByColumn(Column, TitleSort::WhereLine::WhenNoOrderByMarker);
}

void TCF_DetailGridXE::B_NovoClick(QObject *sender) {
    // The insert right is checked before saving, so a user who may not insert does not get a save
    // followed by a refused new row.
    refuseWithout(NO_Insert, NoInsertRight);
    ExecutaOnExit();
    // If Grava is refused, the operation ends there, and no new row is started.
    Grava();
    Novo();
    // Re-running the show handler makes the view read-only again where needed and puts the focus
    // back on the first field of the new row.
    if (OnShow)
        OnShow(sender);
}

void TCF_DetailGridXE::B_GravaClick(QObject *) {
    // The typed input is completed before Grava so the last value is saved. When Grava refuses,
    // the operation ends and the window stays open.
    ExecutaOnExit();
    Grava();
    close();
}

void TCF_DetailGridXE::B_SairClick(QObject *) {
    close();
}

void TCF_DetailGridXE::Novo1Click(QObject *) {
    // Each menu item clicks its button, so the menu and the toolbar share one path, including its
    // right checks.
    B_Novo->click();
}

void TCF_DetailGridXE::Grava1Click(QObject *) {
    B_Grava->click();
}

void TCF_DetailGridXE::Sair1Click(QObject *) {
    B_Sair->click();
}

void TCF_DetailGridXE::FormCreate(QObject *) {
    // OnCommit starts as a no-op, so the save and delete calls always receive something callable.
    // A descendant may replace it.
    OnCommit = [](bool) {};
    // The control focused at creation is remembered as the first field of the tab order.
    FirstTabField = activeControl();
}

void TCF_DetailGridXE::FormShow(QObject *) {
    // Read-only from the moment the window is shown: a window not yet
    // activated (another one has the focus) offers nothing it would refuse.
    switchToReadOnlyView();
    focusFirstField();
}

void TCF_DetailGridXE::FormActivate(QObject *) {
    // The view is switched on every activation as well as on show, so returning to the window
    // applies the same read-only rule.
    switchToReadOnlyView();
}

void TCF_DetailGridXE::FormClose(QObject *, plat::CloseAction &action) {
    // There is nothing to ask when no query was ever given, or when the user may not update and
    // the row was read-only.
    if (!MainTable || NO_Update)
        return;
    // An edit in progress first hands over the focused control's value, so mayClose sees the last
    // change.
    if (MainTable->isEditing())
        ExecutaOnExit();
    // When mayClose returns false, setting CloseAction::None keeps the window open.
    if (!mayClose(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                  [this] { Grava(); }))
        action = plat::CloseAction::None;
}

bool TCF_DetailGridXE::FormKeyPress(QObject *, QKeyEvent *key) {
    using plat::EnterSpare;
    // Unlike the base window, memos and grid sites keep their own Enter as well as grids;
    // everywhere else Enter moves to the next control.
    return plat::applyEnterRule(*this, key,
                                EnterSpare::Grid | EnterSpare::Memo | EnterSpare::GridSite);
}
