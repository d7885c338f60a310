#pragma once

#include "U_Relatorio_Default.h"

namespace plat {
class GridTableView;
} // namespace plat

// An ad-hoc listing of a list window's grid: one line per row of the
// grid's dataset under a silver line of column titles.
class TF_Listagem : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Listagem(QWidget *parent = nullptr);
    // Clears F_Listagem when it is this one.
    ~TF_Listagem() override;

    plat::ReportBand &ColumnHeaderBand1;
    plat::ReportBand &DetailBand1;

    // From a plain data grid: its visible columns, each aligned as the
    // grid aligns its title and its cells.
    void CriaRelatorio(plat::GridTableView *Grid);
};

extern TF_Listagem *F_Listagem;
