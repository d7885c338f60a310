#pragma once

#include "C_Filter.h"

class QLabel;
class TF_CotacaoCompraDetalhe;

namespace plat {
class DBMemo;
class Query;
class Translator;
} // namespace plat

// Why the buyer departs from what the quotation computed, for the current
// material of the quotation detail: making another participant its winner
// (vencedor), offering a quantity other than the requested one, or editing
// a quantity justification already stored (alteracaoJustificativa). The
// detail's justificationGiven() tells the caller whether one was stored.
class TF_CotacaoCompraDetalheJustificativa : public TFilter {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheJustificativa(QWidget *parent = nullptr);

    // The participant's quote row (id_cotacao_compra,
    // id_cotacao_compra_fornecedor, codigo_fornecedor), set by the caller.
    plat::Query *QueryFornecedor = nullptr;
    bool vencedor = true;
    bool alteracaoJustificativa = false;
    QLabel *Label1;
    plat::DBMemo *Memo1;
    plat::Translator *siLang_F_CotacaoCompraDetalheJustificativa;

    virtual void FormCreate(QObject *sender);
    virtual void FormShow(QObject *sender);
    void B_OKClick(QObject *sender) override;

private:
    TF_CotacaoCompraDetalhe &sheetForm() const;
    void GravaJustificativaQuantidade();
    void changeWinner();
    // The memo's text as typed, once its trimmed text has 15 characters;
    // refused with shortText when shorter.
    QString requiresJustification(const QString &shortText) const;
};
