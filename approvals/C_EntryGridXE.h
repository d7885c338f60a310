#pragma once

#include "C_Global_FormXE.h"

namespace plat {
class DataSource;
class MenuItem;
class PopupMenu;
class Query;
class ToolButton;
} // namespace plat

// The list window base of the library: a main query on the library's
// connection (the derived window gives its statement), the toolbar of
// list actions and the button rule that follows the user's rights and the
// current row. Only "&Sair" acts in the base.
class TCF_EntryGridXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_EntryGridXE(QWidget *parent = nullptr);

    plat::Query *MainTable;
    plat::DataSource *dsMainTable;
    plat::ToolButton *btnNovo;
    plat::ToolButton *btnAltera;
    plat::ToolButton *btnExclui;
    plat::ToolButton *btnLocaliza;
    plat::ToolButton *btnPesquisa;
    plat::ToolButton *btnFiltro;
    plat::ToolButton *btnImprime;
    plat::ToolButton *btnSair;
    // Attached to no control; its items have no actions.
    plat::PopupMenu *Main_PopupMenu;
    plat::MenuItem *Novo1;
    plat::MenuItem *Altera1;
    plat::MenuItem *Exclui1;
    plat::MenuItem *Localizar;
    plat::MenuItem *LimparFiltro;
    plat::MenuItem *Imprime1;
    plat::MenuItem *Sair1;

    virtual void FormCreate(QObject *sender);
    // Reads the user's rights; a derived window then reads its list.
    virtual void FormShow(QObject *sender);
    virtual void btnSairClick(QObject *sender);
    virtual void MainTableAfterOpen(plat::Query &DataSet);
    virtual void MainTableAfterPost(plat::Query &DataSet);
    virtual void MainTableAfterDelete(plat::Query &DataSet);
    // "&Novo" unless insertion is denied; with a current row "&Altera" and
    // "&Imprime" and, unless deletion is denied, "&Exclui" (each only while
    // visible); the menu items follow their buttons.
    void Ativa_Desativa_Botoes();

protected:
    bool notInsert = false;
    bool notUpdate = false;
    bool notDelete = false;
};
