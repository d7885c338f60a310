#include "U_CotacaoCompraDetalhe.h"

TF_CotacaoCompraDetalhe *F_CotacaoCompraDetalhe = nullptr;

TF_CotacaoCompraDetalhe::TF_CotacaoCompraDetalhe(QWidget *parent) : TF_DetailGrid2(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Compra de Suprimentos"));
}
