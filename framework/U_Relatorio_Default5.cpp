/*
 * Sets up the fifth-generation page on ListingReportPage and binds QRShape2 and ShapeRodape to the
 * base's header and footer lines. It also hooks the logo loading to QRBand2's printing.
 */
#include "U_Relatorio_Default5.h"

TF_Relatorio_Default5::TF_Relatorio_Default5(QWidget *parent)
    : ListingReportPage(parent, {QStringLiteral("QRShape2"), QStringLiteral("ShapeRodape"),
                                 QStringLiteral(" DORVA - Sistemas Corporativos")}),
      QRShape2(linhaCabecalho), ShapeRodape(linhaRodape) {
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    QuickRep1.printIfEmpty = true;
    QuickRep1.title = QStringLiteral("Visualização");
    QRBand2.beforePrint = [this](plat::ReportBand &) { CarregaLogotipo(); };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;
