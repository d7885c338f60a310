#pragma once

#include "C_Form.h"

class TF_CotacaoCompraDetalhe;

namespace plat {
class DBGrid;
class DataSource;
class Query;
} // namespace plat

namespace sheet {
class SupplierColumn;
}

// "Detalhes Créditos": a participant supplier's credits not yet
// identified, of the companies the user may use, each with what is still
// pending of it (its value less the payments linked to it), opened from the
// participant's "Existem Créditos...". "&Detalhes" (or a double click) shows
// the one credit in the credit identification as a viewer, which writes
// nothing, or says why it cannot (the credit deleted or its company taken
// away meanwhile, a settlement type without entry) and lists anew.
class TF_CotacaoCompraDetalheCredito : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheCredito(QWidget *parent = nullptr);

    plat::ToolButton *b_detalhes;
    plat::DBGrid *DBGrid1;
    plat::Query *Q_Credito;
    plat::DataSource *DS_Credito;

    // The credits of the supplier of a column of the sheet, shown modally;
    // nothing without a participant.
    static void VerificarCreditos(TF_CotacaoCompraDetalhe &quotation,
                                  sheet::SupplierColumn *column);

    void Q_CreditoAfterOpen(plat::Query &dataSet);
    virtual void b_detalhesClick(QObject *sender);
    virtual void DBGrid1DblClick();
};
