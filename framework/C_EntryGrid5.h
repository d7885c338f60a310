#pragma once

#include "C_Global_Form5.h"

class QKeyEvent;

namespace plat {
class DataSource;
class DBGrid;
class GridBandedView;
class GridColumn;
class GridTableView;
class MenuItem;
class Panel;
class PopupMenu;
class Query;
class ToolBarPanel;
class ToolButton;
class Translator;
class UpdateSQL;
} // namespace plat

class TF_FiltroGlobal2;

// The fifth-generation list window: owns its main query (the descendant
// gives it its statement and update statements) and filters through the
// criteria grid, keeping the criteria while the window is open.
class TF_EntryGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);

    plat::ToolBarPanel *Template_Panel1;
    plat::ToolButton *B_Novo;
    plat::ToolButton *B_Altera;
    plat::ToolButton *B_Exclui;
    plat::ToolButton *B_Localiza;
    plat::ToolButton *B_Pesquisa_Principal;
    plat::ToolButton *B_Filtro;
    plat::ToolButton *B_Print;
    plat::ToolButton *B_Sair;
    plat::PopupMenu *PopupMenu1;
    plat::MenuItem *Novo1;
    plat::MenuItem *Altera1;
    plat::MenuItem *Exclui1;
    plat::MenuItem *Filtro1;
    plat::MenuItem *Imprime1;
    plat::MenuItem *Sair1;
    plat::Translator *siLang_F_EntryGrid5;

    plat::Query *MainTable;
    plat::UpdateSQL *UPD_MainTable;
    plat::DataSource *DS_MainTable;
    // The window's kept filter criteria: rows live only in the cache.
    plat::Query *Q_Criterio_Filtro2;
    plat::UpdateSQL *Upd_Criterio;

    plat::DBGrid *Grid = nullptr;
    plat::GridTableView *cxGridTV = nullptr;
    plat::GridBandedView *cxGridBandTV = nullptr;

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormClose(QObject *sender, plat::CloseAction &action) override;
    void FormDestroy(QObject *sender) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
    virtual void B_FiltroClick(QObject *sender);
    // Posts a value being typed; the descendant then searches.
    virtual void B_LocalizaClick(QObject *sender);
    virtual void B_PrintClick(QObject *sender);
    void CliqueTitulo(plat::GridColumn *Column);
    // Sorts the dataset behind the view named like pGrid on this window by
    // the view's focused column, in the direction the view shows.
    void CliqueTituloCxGrid(plat::GridTableView *pGrid, plat::GridColumn *Column);
    void Ativa_Desativa_Botoes();
    virtual void B_SairClick(QObject *sender);
    virtual void B_AlteraClick(QObject *sender);
    virtual void B_ExcluiClick(QObject *sender);

private:
    TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Empties Destino and copies every row of Origem into it, field by
// position.
void CopiaCriterios(plat::Query &Destino, plat::Query &Origem);

// The buttons of a list window and the menu items that mirror them.
struct ListButtonSet {
    plat::ToolButton *Novo;
    plat::ToolButton *Altera;
    plat::ToolButton *Exclui;
    plat::ToolButton *Imprime;
    plat::MenuItem *Novo1;
    plat::MenuItem *Altera1;
    plat::MenuItem *Exclui1;
    plat::MenuItem *Imprime1;
};
// The list windows' button rule: new unless insertion is denied; with a
// current record change and print and, unless deletion is denied, delete;
// a hidden button keeps its state; each menu item follows its button.
void enableListButtons(const ListButtonSet &Botoes, bool TemRegistro, bool NO_Insert,
                       bool NO_Delete);
