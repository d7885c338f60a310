#include "U_Alcadas_Compra.h"

TF_Alcadas_Compra *F_Alcadas_Compra = nullptr;

TF_Alcadas_Compra::TF_Alcadas_Compra(QWidget *parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("F_Alcadas_Compra"));
    setWindowTitle(QStringLiteral("Alçadas de Compras Suprimentos"));
}
