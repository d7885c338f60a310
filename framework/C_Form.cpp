/*
 * Wires the first-generation dialog's exit command. createExitCommand builds the button, popup
 * menu and item from the DialogGeneration1 settings. The menu item forwards to the button, and key
 * presses go through plat::applyEnterRule with that generation's spared controls.
 */
#include "C_Form.h"

#include "BaseGenerations.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QCoreApplication>

TF_Single_Form::TF_Single_Form(QWidget *parent) : TF_Global_Form(parent) {
    const ExitCommand exit = createExitCommand(this, ToolBar1, DialogGeneration1);
    B_Sair = exit.B_Sair;
    PopupMenu3 = exit.PopupMenu3;
    Sair1 = exit.Sair1;

    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    Sair1->OnClick = [this](QObject *sender) { Sair1Click(sender); };
}

void TF_Single_Form::B_SairClick(QObject *sender) {
    // The base version closes the window.
    TF_Global_Form::B_SairClick(sender);
}

void TF_Single_Form::Sair1Click(QObject *) {
    // The item clicks the button, so an override of B_SairClick also runs for the menu item.
    B_Sair->click();
}

void TF_Single_Form::FormCreate(QObject *) {
    // Let the window settle before the descendant's initialization runs.
    QCoreApplication::processEvents();
}

void TF_Single_Form::FormShow(QObject *) {}

void TF_Single_Form::FormDestroy(QObject *) {}

bool TF_Single_Form::FormKeyPress(QObject *, QKeyEvent *key) {
    return plat::applyEnterRule(*this, key, DialogGeneration1.enterSpared);
}
