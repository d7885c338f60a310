#include "C_Form5.h"

#include "windows/EnterRule.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QCoreApplication>

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setBorderStyle(plat::BorderStyle::Sizeable);
    setBorderIcons({plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize});
    setKeyPreview(true);

    B_Sair = new plat::ToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                  QStringLiteral("Fechar a tela"));
    B_Sair->setGlyph(plat::glyph(plat::Glyph::Exit));
    B_Sair->setGlyphLayout(plat::GlyphLayout::Top);
    B_Sair->setDesignSize({65, 26});
    ToolBar1->addControl(B_Sair);

    PopupMenu3 = new plat::PopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                QKeySequence(Qt::Key_Escape));
    PopupMenu3->attachTo(this);

    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    Sair1->OnClick = [this](QObject *sender) { Sair1Click(sender); };
}

void TF_Single_Form5::B_SairClick(QObject *) {
    close();
}

void TF_Single_Form5::Sair1Click(QObject *) {
    B_Sair->click();
}

void TF_Single_Form5::FormCreate(QObject *) {
    // Let the window settle before the descendant's initialization runs.
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormShow(QObject *) {}

void TF_Single_Form5::FormDestroy(QObject *) {}

bool TF_Single_Form5::FormKeyPress(QObject *, QKeyEvent *key) {
    using plat::EnterSpare;
    return plat::applyEnterRule(*this, key,
                                EnterSpare::Grid | EnterSpare::Memo | EnterSpare::GridSite);
}
