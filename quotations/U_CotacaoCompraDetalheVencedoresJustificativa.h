#pragma once

#include "C_Filter.h"

class QGroupBox;
class TF_CotacaoCompraDetalheVencedores;

namespace plat {
class DBMemo;
class Translator;
} // namespace plat

// The justification of a winners change made in the winners dialog (its
// owner) and, when the winners' quantity exceeds the requested one, of the
// excess; its OK writes the change.
class TF_CotacaoCompraDetalheVencedoresJustificativa : public TFilter {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheVencedoresJustificativa(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    plat::DBMemo *Memo1;
    QGroupBox *GroupBox2;
    plat::DBMemo *Memo2;
    plat::Translator *siLang_F_CotacaoCompraDetalheVencedoresJustificativa;

    virtual void FormShow(QObject *sender);
    void B_OKClick(QObject *sender) override;

private:
    TF_CotacaoCompraDetalheVencedores &winnersDialog() const;
    void GravaJustificativasQuantidade();
};
