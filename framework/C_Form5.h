#pragma once

#include "C_Global_Form5.h"

namespace plat {
class MenuItem;
class PopupMenu;
class ToolButton;
} // namespace plat

// The fifth-generation dialog base: "&Sair" with its glyph above the
// caption, Esc as "&Sair"; Enter moves to the next field except in a grid
// (which moves its column on or keeps the key) and in a memo.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    plat::ToolButton *B_Sair;
    plat::PopupMenu *PopupMenu3;
    plat::MenuItem *Sair1;

    virtual void B_SairClick(QObject *sender);
    virtual void Sair1Click(QObject *sender);
    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormDestroy(QObject *sender) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
};
