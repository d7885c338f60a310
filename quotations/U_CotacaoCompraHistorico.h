#pragma once

#include "C_Form5.h"

namespace plat {
class DataSource;
class Grid;
class GridTableView;
class Query;
} // namespace plat

// The read-only history of the changes made to one quotation.
class TF_CotacaoCompraHistorico : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraHistorico(QWidget *parent = nullptr);

    plat::Query *Q_Historico;
    plat::DataSource *DS_Historico;
    plat::Grid *cxGrid1;
    plat::GridTableView *cxGrid1DBTableView1;
};
