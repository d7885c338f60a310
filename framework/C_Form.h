#pragma once

#include "C_Global_Form.h"

namespace plat {
class MenuItem;
class PopupMenu;
class ToolButton;
} // namespace plat

// The first-generation dialog base: a sizeable window with "&Sair" on its
// toolbar, Esc as "&Sair", and Enter moving to the next field (a grid moves
// its column on instead).
class TF_Single_Form : public TF_Global_Form {
    Q_OBJECT
public:
    explicit TF_Single_Form(QWidget *parent = nullptr);

    plat::ToolButton *B_Sair;
    plat::PopupMenu *PopupMenu3;
    plat::MenuItem *Sair1;

    void B_SairClick(QObject *sender) override;
    virtual void Sair1Click(QObject *sender);
    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormDestroy(QObject *sender) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
};
