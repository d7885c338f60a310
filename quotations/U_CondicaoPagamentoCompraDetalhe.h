#pragma once

#include "C_DetailGrid5.h"

#include <QRect>
#include <QVariant>

class QGroupBox;
class QLabel;

namespace plat {
class DBEdit;
class DBText;
class DataSource;
class Field;
class Grid;
class GridTableView;
class UpdateSQL;
} // namespace plat

// The editor of one payment term: description, discount, the supplier it
// belongs to, and its instalments, each written as soon as it is posted.
// A new term is written with its first instalment; the instalments must
// add up to 100 % when the editor closes.
class TF_CondicaoPagamentoCompraDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // source: the list's data source, whose current term the controls show.
    TF_CondicaoPagamentoCompraDetalhe(QWidget *parent, plat::DataSource *source);

    QLabel *Label1;
    plat::DBText *DBText_Codigo;
    QLabel *Label2;
    plat::DBEdit *DBEdit_Descricao;
    QLabel *Label3;
    plat::DBEdit *DBEdit_Desconto;
    QLabel *Label4;
    QLabel *Label5;
    plat::DBEdit *DBEdit_Fornecedor;
    plat::DBText *DBText_RazaoSocial;
    plat::ToolButton *B_PesquisaFornecedor;
    QGroupBox *GroupBox_Parcelas;
    plat::ToolButton *B_Adiciona;
    plat::ToolButton *B_Exclui;
    plat::Grid *cxGrid1;
    plat::GridTableView *cxGrid1DBTableView1;

    plat::Query *Q_PagamentoItem;
    plat::UpdateSQL *UPD_PagamentoItem;
    plat::DataSource *DS_PagamentoItem;
    plat::Query *Q_Percentual;

    void FormShow(QObject *sender) override;
    void FormClose(QObject *sender, plat::CloseAction &action) override;
    void B_GravaClick(QObject *sender) override;
    virtual void B_PesquisaFornecedorClick(QObject *sender);
    virtual void B_AdicionaClick(QObject *sender);
    virtual void B_ExcluiClick(QObject *sender);
    // The ellipsis of the instalment's payment form.
    virtual void FormaPagamentoButtonClick(QObject *sender);
    void DBEdit_FornecedorExit(QObject *sender);

    // Where a payment-form cell shows its ellipsis button.
    static QRect paymentFormButtonArea(const QRect &cell);
    // Whether the instalment of the row (0-based) takes a fixed date: its
    // payment form's DATA flag.
    bool dateEditable(int row) const;

private:
    void CarregaFormaPagamento(const QVariant &code);
    void Q_PagamentoItemAfterInsert(plat::Query &query);
    void Q_PagamentoItemBeforePost(plat::Query &query);
    void Q_PagamentoItemAfterPost(plat::Query &query);
    void fieldChanged(plat::Field *field);

    bool m_loading = false;
};

extern TF_CondicaoPagamentoCompraDetalhe *F_CondicaoPagamentoCompraDetalhe;
