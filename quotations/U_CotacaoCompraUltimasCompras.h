#pragma once

#include "C_Form.h"

class QLabel;
class QTabWidget;
class TF_CotacaoCompraDetalhe;

namespace plat {
class DBGrid;
class DBText;
class DataSource;
class Query;
} // namespace plat

// "Detalhes" of the material of the quotation sheet's current row, opened
// maximised from the material grid: its ten latest purchase entries (every
// company's, newest first), its stock in each warehouse, counted once per
// warehouse however many addresses hold it, and the participants whose
// quoted quantity departs from the purchase quantity, with the
// justification, which "Alterar Remessa" edits.
class TF_CotacaoCompraUltimasCompras : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraUltimasCompras(QWidget *parent = nullptr);

    plat::DBText *DBText1; // CODIGO_MATERIAL of the sheet's material
    plat::DBText *DBText2; // NOME_MATERIAL
    QLabel *lbnTextQtde;   // the requested quantity in the unit beside it
    QTabWidget *PageControl1;
    QWidget *TabSheet1; // "Últimas Compras"
    QWidget *TabSheet2; // "Estoque"
    QWidget *TabSheet3; // "Quantidades Ajustadas"
    plat::DBGrid *DBGrid1;
    plat::DBGrid *DBGrid2;
    plat::DBGrid *DBGrid3;
    plat::ToolButton *btnAlterar;

    plat::Query *Q_UltimasCompras;
    plat::DataSource *DS_UltimasCompras;
    plat::Query *Q_Estoque;
    plat::DataSource *DS_Estoque;
    plat::Query *Q_QtdeAjustada;
    plat::DataSource *DS_QtdeAjustada;
    // The participant's quote row, for the justification dialog.
    plat::Query *Q_Fornecedor;

    // Shows the sheet's current material, modally, and frees the window.
    static void openLastPurchases(TF_CotacaoCompraDetalhe &quotation);

    void FormShow(QObject *sender) override;
    virtual void btnAlterarClick(QObject *sender);
    void Q_UltimasComprasAfterOpen(plat::Query &dataSet);
    void Q_EstoqueAfterOpen(plat::Query &dataSet);
    void Q_QtdeAjustadaAfterOpen(plat::Query &dataSet);

private:
    TF_CotacaoCompraDetalhe &quotation() const;
    QVariant material() const;
    QVariant process(const char *field) const;
    void openAdjusted();
    void buildDataSets();
    void buildControls();
};
