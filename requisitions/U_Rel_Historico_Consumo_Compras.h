#pragma once

#include "U_Relatorio_Default.h"

namespace plat {
class Query;
class ReportSubDetail;
} // namespace plat

// The six-month consumption report: one page per requisition with the
// requisition, its material's outputs of the last six months that moved,
// their average, the stock figures, the three latest purchases and the
// four newest open requests.
class TF_Rel_Historico_Consumo_Compras : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Rel_Historico_Consumo_Compras(QWidget *parent = nullptr);
    ~TF_Rel_Historico_Consumo_Compras() override;

    plat::Query *Q_Relatorio;
    plat::Query *Q_Mes;
    plat::Query *Q_Dados;
    plat::Query *Q_Ultima_Compra;
    plat::Query *Q_Ultimo_Pedido;
    plat::ReportBand &DetailBand1;
    plat::ReportSubDetail *SubDetailCompras;
    plat::ReportSubDetail *SubDetailPedidos;
    plat::ReportElement *QRLabelNumeroSolicitacao;
    plat::ReportElement *QRRichText1;
    plat::ReportElement *QRLabel21;
    plat::ReportElement *QRLabel25;
    plat::ReportElement *QRLabel26;
    plat::ReportElement *QRLabel27;

    // The month list and the average of the six newest months with
    // movements of the open Q_Mes: "MON/YYYY: value - " each, the sum over
    // Fewer months list only those.
    struct Consumption {
        QString text;
        double average = 0;
    };
    static Consumption sixMonths(plat::Query &months);

    // Opens the two lists under a requisition for its material.
    void openLists(const QVariant &material);

private:
    void beforeDetail();
    void afterDetail();
};
