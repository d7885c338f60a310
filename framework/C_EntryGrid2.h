#pragma once

#include "C_Global_Form.h"

class QKeyEvent;

namespace plat {
class DBGrid;
class GridBandedView;
class GridColumn;
class GridTableView;
class MenuItem;
class PopupMenu;
class Query;
class ToolButton;
} // namespace plat

// The first-generation list window: the records of the descendant's main
// query in a grid under New, Change, Delete, Filter, Print and Exit.
//
// The descendant sets MainTable in its FormCreate (after calling this
// one), may set its parameters in its FormShow before calling this one
// (which opens it), binds B_Novo itself and extends B_AlteraClick and
// B_ExcluiClick with its record editor's operations. Its statement carries
// the marker lines "/* Clausula WHERE */" and "/* Clausula ORDER BY */"
// where filter and title sort rewrite it.
class TF_EntryGrid2 : public TF_Global_Form {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget *parent = nullptr);

    plat::ToolButton *B_Novo;
    plat::ToolButton *B_Altera;
    plat::ToolButton *B_Exclui;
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

    plat::Query *MainTable = nullptr;
    // The query filter and title sort act on: MainTable unless set.
    plat::Query *MainTableFiltro = nullptr;
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The grid to print: the first one set.
    plat::DBGrid *Grid = nullptr;
    plat::GridTableView *cxGridTV = nullptr;
    plat::GridBandedView *cxGridBandTV = nullptr;

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormDestroy(QObject *sender) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
    virtual void B_FiltroClick(QObject *sender);
    // The remembered filter again, silently, with Condicao as its extra
    // condition.
    void AplicaFiltro(const QString &Condicao);
    // Sorts by the column, ascending first, then alternating.
    void OnCliqueTitulo(plat::GridColumn *Column);
    virtual void B_PrintClick(QObject *sender);
    // Re-reads the current row from the database, by its unique key field.
    void AtualizaValueFields(const QString &pChaveUnica);
    void SetMaintableFiltro(plat::Query *Query);
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    void B_SairClick(QObject *sender) override;
    virtual void B_AlteraClick(QObject *sender);
    virtual void B_ExcluiClick(QObject *sender);

private:
    void runFilter(bool shown, const QString &extraCondition);
    friend void OrdenaPorColuna(QWidget *, plat::GridColumn *);
    void sortBy(plat::GridColumn *column, bool toggle);
};

// Sorts the column's dataset by its field, ascending. The grid is not used.
void OrdenaPorColuna(QWidget *Grid, plat::GridColumn *Column);
