#pragma once

#include "C_Form.h"

class QLabel;

// The colour legend of the requisition list: one small square of each
// row colour with the state it stands for.
class TF_Solicitacao_Compra2_Novo_Legenda : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Solicitacao_Compra2_Novo_Legenda(QWidget *parent = nullptr);

    QList<QLabel *> Squares;
    QList<QLabel *> Captions;
};
