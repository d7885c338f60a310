#pragma once

#include "windows/Form.h"

// The approval-level list.
class TF_Alcadas_Compra : public plat::Form {
    Q_OBJECT
public:
    explicit TF_Alcadas_Compra(QWidget *parent = nullptr);
};

extern TF_Alcadas_Compra *F_Alcadas_Compra;
