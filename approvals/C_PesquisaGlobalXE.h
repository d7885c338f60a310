#pragma once

#include "C_PesquisaGlobal5.h"

// The library's single-row look-up: the generation-5 one on the library's
// connection, in a window of 506 x 360.
class TF_PesquisaGlobalXE : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobalXE(QWidget *parent = nullptr);
};

extern TF_PesquisaGlobalXE *F_PesquisaGlobalXE;
