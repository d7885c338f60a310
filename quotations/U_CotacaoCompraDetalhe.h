#pragma once

#include "C_DetailGrid2.h"

// The quotation detail of one purchase process. For now the record editor
// of the process list: it opens, saves and deletes the list's current
// process through the editor base.
class TF_CotacaoCompraDetalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalhe(QWidget *parent = nullptr);
};

extern TF_CotacaoCompraDetalhe *F_CotacaoCompraDetalhe;
