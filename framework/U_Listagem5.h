#pragma once

#include "U_Relatorio_Default5.h"

namespace plat {
class Grid;
class GridBandedView;
class GridTableView;
} // namespace plat

// The fifth-generation listing of a list window's grid: one line per row
// of the grid's dataset under a silver line of column titles; numbers
// (and, from a grid view, texts and date-times) are right-justified.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QWidget *parent = nullptr);
    // Clears F_Listagem5 when it is this one.
    ~TF_Listagem5() override;

    plat::ReportBand &ColumnHeaderBand1;
    plat::ReportBand &DetailBand1;

    // A plain data grid (gridKind() Plain) takes every column, hidden ones
    // too; a table view every column too; a banded view (also when passed
    // as a table view) its visible columns only.
    void CriaRelatorio(plat::GridTableView *View);
    void CriaRelatorio(plat::GridBandedView *View);
    // The grid's current view.
    void CriaRelatorio(plat::Grid *Grid);

private:
    enum class Origem { DBGrid, TableView, BandedView };
    void Monta(plat::GridTableView *view, Origem origem);
};

extern TF_Listagem5 *F_Listagem5;
