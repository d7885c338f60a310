/*
 * Sets up the first-generation page on ListingReportPage and binds QRShape1 and QRShape2 to the
 * base's header and footer lines.
 */
#include "U_Relatorio_Default.h"

TF_Relatorio_Default::TF_Relatorio_Default(QWidget *parent)
    : ListingReportPage(parent, {QStringLiteral("QRShape1"), QStringLiteral("QRShape2"),
                                 QStringLiteral("DORVA - Sistemas Corporativos")}),
      QRShape1(linhaCabecalho), QRShape2(linhaRodape) {
    setObjectName(QStringLiteral("F_Relatorio_Default"));
    QuickRep1.printIfEmpty = false;
}

TF_Relatorio_Default::~TF_Relatorio_Default() = default;
