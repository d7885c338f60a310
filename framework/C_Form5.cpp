/*
 * Wires the fifth-generation dialog's exit command from the DialogGeneration5 settings. The menu
 * item forwards to the button, and key presses go through plat::applyEnterRule with that
 * generation's spared controls.
 */
#include "C_Form5.h"

#include "BaseGenerations.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QCoreApplication>

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent) {
    const ExitCommand exit = createExitCommand(this, ToolBar1, DialogGeneration5);
    B_Sair = exit.B_Sair;
    PopupMenu3 = exit.PopupMenu3;
    Sair1 = exit.Sair1;

    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    Sair1->OnClick = [this](QObject *sender) { Sair1Click(sender); };
}

void TF_Single_Form5::B_SairClick(QObject *) {
    // Closes directly, because TF_Global_Form5 has no B_SairClick of its own.
    close();
}

void TF_Single_Form5::Sair1Click(QObject *) {
    // Clicking the button lets an override of B_SairClick also handle the menu item.
    B_Sair->click();
}

void TF_Single_Form5::FormCreate(QObject *) {
    // Let the window settle before the descendant's initialization runs.
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormShow(QObject *) {}

void TF_Single_Form5::FormDestroy(QObject *) {}

bool TF_Single_Form5::FormKeyPress(QObject *, QKeyEvent *key) {
    return plat::applyEnterRule(*this, key, DialogGeneration5.enterSpared);
}
