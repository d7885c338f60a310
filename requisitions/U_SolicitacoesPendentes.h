#pragma once

#include "C_Consult_Form5.h"

#include <QDate>

namespace plat {
class DataSource;
class Grid;
class GridTableView;
} // namespace plat

// The other requisitions of a material still pending on a base date, with
// their quantities and a total; opened from the requisition detail.
class TF_SolicitacoesPendentes : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_SolicitacoesPendentes(QWidget *parent = nullptr);

    plat::Query *Q_SolicitacoesPendentes;
    plat::DataSource *DS_SolicitacoesPendentes;
    plat::Grid *cxGrid1;
    plat::GridTableView *cxGrid1DBTableView1;

    // The statement: written-off quantities subtracted when the write-off
    // is in use, the requisitions without a purchase order otherwise.
    static QStringList pendingText();

    // Lists the pending requisitions of the material on the base date;
    // warehouse and company 0 stand for any.
    void atualiza_Grid(double p_numero_solicitacao, double p_ano_solicitacao,
                       const QDate &p_data_base, double p_codigo_almoxarifado,
                       double p_codigo_empresa, double p_codigo_material);
};

extern TF_SolicitacoesPendentes *F_SolicitacoesPendentes;
