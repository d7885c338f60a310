#include "C_Form.h"

#include "windows/EnterRule.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QCoreApplication>

TF_Single_Form::TF_Single_Form(QWidget *parent) : TF_Global_Form(parent) {
    setObjectName(QStringLiteral("F_Single_Form"));
    setBorderStyle(plat::BorderStyle::Sizeable);
    setBorderIcons({plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize});
    setKeyPreview(true);

    B_Sair = new plat::ToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                  QStringLiteral("Cerra la pantalla"));
    B_Sair->setGlyph(plat::glyph(plat::Glyph::Exit));
    B_Sair->setDesignSize({80, 26});
    ToolBar1->addControl(B_Sair);

    PopupMenu3 = new plat::PopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), QStringLiteral("&Salir"),
                                QKeySequence(Qt::Key_Escape));
    PopupMenu3->attachTo(this);

    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    Sair1->OnClick = [this](QObject *sender) { Sair1Click(sender); };
}

void TF_Single_Form::B_SairClick(QObject *sender) {
    TF_Global_Form::B_SairClick(sender);
}

void TF_Single_Form::Sair1Click(QObject *) {
    B_Sair->click();
}

void TF_Single_Form::FormCreate(QObject *) {
    // Let the window settle before the descendant's initialization runs.
    QCoreApplication::processEvents();
}

void TF_Single_Form::FormShow(QObject *) {}

void TF_Single_Form::FormDestroy(QObject *) {}

bool TF_Single_Form::FormKeyPress(QObject *, QKeyEvent *key) {
    return plat::applyEnterRule(*this, key, plat::EnterSpare::Grid);
}
