#include "U_CotacaoCompra.h"

TF_CotacaoCompra::TF_CotacaoCompra(QWidget *parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompra"));
    setWindowTitle(QStringLiteral("Compra de Suprimentos"));
    resize(800, 500);
}
