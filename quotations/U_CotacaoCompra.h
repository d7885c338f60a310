#pragma once

#include "windows/Form.h"

// The purchase-process list, the library's main window.
class TF_CotacaoCompra : public plat::Form {
    Q_OBJECT
public:
    explicit TF_CotacaoCompra(QWidget *parent = nullptr);
};
