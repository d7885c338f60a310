#pragma once

#include "C_Form5.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class QGroupBox;
class QLabel;
class QTabBar;
class TF_CotacaoCompraDetalhe;
class TF_CotacaoCompraDetalheFechamentoCondicao;

namespace plat {
class DBMemo;
class DBText;
class DataSource;
class Grid;
class GridTableView;
class Query;
class ToolButton;
class UpdateSQL;
} // namespace plat

// "Fechamento Cotação de Compra": the purchase orders a closing generated,
// one per tab ("2026/15"), each with its header, the items bought, its
// instalments and totals. From here the instalments' due dates and values
// are changed within the purchase parameters' tolerance, the orders are
// sent for approval, or the closing is undone.
//
// The quotation detail owns it, fills the tabs with the process's orders
// and shows it modally; the process is the detail's main record.
class TF_CotacaoCompraDetalheFechamento : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheFechamento(QWidget *parent = nullptr);

    plat::ToolButton *btnDesfazerFechamento;
    plat::ToolButton *btnEnviarParaAprovacao;
    QTabBar *tabOC;
    plat::DBText *DBTxtOC;
    plat::DBText *DBTxtProcesso;
    plat::DBText *DBTxtFornecedor;
    plat::DBText *DBTxtMoeda;
    plat::DBText *DBTxtTipoFrete;
    plat::DBText *DBTxtDataEmissao;
    plat::DBText *DBTxtPrazoEntrega;
    plat::DBText *DBTxtPrevisaoEntrega;
    plat::DBMemo *DBMObservacao;
    plat::DBText *DBTxtSubTotal;
    plat::DBText *DBTxtValorFrete;
    plat::DBText *DBTxtIPI;
    plat::DBText *DBTxtICMS;
    plat::DBText *DBTxtST;
    plat::DBText *DBTxtDesconto;
    plat::DBText *DBTxtAcrescimo;
    plat::DBText *DBTxtTotalCompra;
    plat::Grid *cxGridMateriais;
    plat::GridTableView *cxGridMateriaisDBTableView1;
    QGroupBox *gbCondicaoPagamento;
    plat::Grid *cxGridCondicao;
    plat::GridTableView *cxGridCondicaoDBTableView1;
    plat::ToolButton *B_AlteraServico;

    plat::Query *Q_OrdemCompra;
    plat::DataSource *DS_OrdemCompra;
    plat::Query *Q_Materiais;
    plat::DataSource *DS_Materiais;
    plat::Query *Q_CondicaoPagamento;
    plat::UpdateSQL *updCondicaoPagamento;
    plat::DataSource *DS_CondicaoPagamento;
    plat::Query *Q_ValidaTotalOC;
    plat::Query *Qr_ExistePendenciaFormaPagamento;

    TF_CotacaoCompraDetalheFechamentoCondicao *F_CotacaoCompraDetalheFechamentoCondicao = nullptr;

    // The due date the instalment being edited had when its editor opened.
    QDateTime vDataOld;

    // The tabs of the process's orders ("year/number"), replacing "OC".
    void setOrders(const QStringList &ordens);
    // Loads the order of tab indice: its header, items and instalments.
    Q_INVOKABLE void atualizaDados(int indice);

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormDestroy(QObject *sender) override;
    virtual void tabOCChange(QObject *sender);
    virtual void B_AlteraServicoClick(QObject *sender);
    virtual void btnEnviarParaAprovacaoClick(QObject *sender);
    virtual void btnDesfazerFechamentoClick(QObject *sender);
    void Q_CondicaoPagamentoBeforePost(plat::Query &dataSet);
    void Q_CondicaoPagamentoAfterPost(plat::Query &dataSet);

protected:
    // The quotation detail among the owners; null when shown on its own.
    TF_CotacaoCompraDetalhe *sheetForm() const;
    // A field of the process's row (the detail's main record); null
    // without a detail.
    QVariant processValue(const char *field) const;
    // A materials parameter of the process's company; null without one.
    QVariant parameterValue(const char *field) const;
    // The process's status text in its list row, posted and left in edit.
    void setStatus(const QString &situacao);

    // What is about to act on the orders shown.
    enum class ClosingAction { OpenInstalment, SaveInstalment, Send, Undo };
    // Re-reads the process and its orders and refuses (error box, silent
    // abort) when another session undid the closing (the orders shown are
    // gone; their tabs go too, unless an instalment is being posted) or,
    // but for the undo, released the orders; the undo also when an order
    // was approved, sent or received.
    void checkClosingState(ClosingAction action);
    QStringList shownOrders() const;

private:
    void buildDataSets();
    void buildLayout();
};
