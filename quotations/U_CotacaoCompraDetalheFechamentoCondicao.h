#pragma once

#include "C_DetailGrid5.h"

class QLabel;
class TF_CotacaoCompraDetalheFechamento;

namespace plat {
class DBDateEdit;
class DBEdit;
class DBText;
class DataSource;
} // namespace plat

// "Condição de Pagamento": the due date and value of the closing form's
// current instalment, edited in place on that form's instalment data. The
// closing form's before-post holds the tolerance rule.
class TF_CotacaoCompraDetalheFechamentoCondicao : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // parent: the closing form whose instalment it edits.
    explicit TF_CotacaoCompraDetalheFechamentoCondicao(QWidget *parent);

    QLabel *lbDescricao;
    plat::DBText *DBTxtDescricao;
    QLabel *lbVencimento;
    plat::DBDateEdit *DBDEVencimento;
    QLabel *lbValorParcela;
    plat::DBEdit *DBEValorParcela;

    void FormShow(QObject *sender) override;

private:
    TF_CotacaoCompraDetalheFechamento *m_closing;
};
