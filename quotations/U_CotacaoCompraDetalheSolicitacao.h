#pragma once

#include "C_Filter.h"
#include "RequisitionPicking.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QCheckBox;
class QGroupBox;
class QLabel;
class TF_CotacaoCompraDetalhe;

namespace plat {
class DBGrid;
class DBLookupComboBox;
class DataSource;
class GridColumn;
class Query;
struct CellStyle;
struct GridCell;
} // namespace plat

// Pulls approved, pending purchase requisitions into the purchase process
// open in the quotation detail: a company, the families and groups that
// have pending requisitions, and the requisitions of the chosen one, of
// which the buyer selects several. "&Adicionar" adds the selected rows one
// by one, each whole or not at all (its link, its quote rows and its
// contract suppliers in one transaction), and leaves the dialog open; only
// "&Sair" closes it. After every batch both lists and the sheet behind show
// what the database holds.
class TF_CotacaoCompraDetalheSolicitacao : public TFilter {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheSolicitacao(QWidget *parent = nullptr);

    plat::Button *BtnDetalhe;
    plat::Button *b_UltimaCompra;
    plat::Button *B_Filtro;
    QLabel *Label1;
    plat::DBLookupComboBox *DBLookupComboBox1;
    QCheckBox *cbEstoque;
    QCheckBox *cbAplicacaoDireta;
    QGroupBox *GroupBox1; // " Família / Grupo "
    plat::DBGrid *DBGrid3;
    QGroupBox *GroupBox2; // " Solicitações de Compra Pendentes "
    plat::DBGrid *DBGrid1;

    plat::Query *Q_Empresa;
    plat::DataSource *DS_Empresa;
    plat::Query *Q_Familia_Grupo;
    plat::DataSource *DS_Familia_Grupo;
    plat::Query *Q_Solicitacao_Pendente;
    plat::DataSource *DS_Solicitacao_Pendente;

    // The free filter's state, kept while the dialog lives.
    plat::Query *MainTableFiltro = nullptr;
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    void SetMaintableFiltro(plat::Query *query) { MainTableFiltro = query; }

    virtual void FormShow(QObject *sender);
    void B_OKClick(QObject *sender) override;
    virtual void BtnDetalheClick(QObject *sender);
    virtual void b_UltimaCompraClick(QObject *sender);
    virtual void B_FiltroClick(QObject *sender);
    virtual void cbEstoqueClick(QObject *sender);
    virtual void cbAplicacaoDiretaClick(QObject *sender);
    virtual void DBLookupComboBox1CloseUp(QObject *sender);
    void DBGrid3TitleClick(plat::GridColumn *column);
    void DBGrid1TitleClick(plat::GridColumn *column);
    void Q_Familia_GrupoBeforeOpen(plat::Query &dataSet);
    void Q_Solicitacao_PendenteBeforeOpen(plat::Query &dataSet);
    void DBGrid1DrawColumnCell(const plat::GridCell &cell, plat::CellStyle &style);

    // The selected rows of the pending list, in list order (0-based).
    QList<int> selectedRows() const;

    TF_CotacaoCompraDetalhe &sheetForm() const;

protected:
    // One contract supplier joins the quotation through the detail's own
    // InsereFornecedor (its terms, quote rows, contract price by the sheet's
    // item-total formula and its column), inside the requisition's
    // transaction.
    virtual void insertContractSuppliers(const QVariant &material, const QVariant &fornecedor);

private:
    // Both lists anew with the chosen company.
    void openLists();
    void openPending();
    // The sheet behind as the database holds it, once, back on the material.
    void refreshSheet(const QVariant &material);
    void showLoading();
    void hideLoading();
    // The process and the list's company.
    QVariant processo(const char *field) const;
    QVariant listCompany() const;
    // Adds one row whole; false when the batch stops here.
    bool addChosen(const picking::Requisition &row, bool approvalRules, QStringList &taken,
                   bool &includedAny);
    QStringList m_familyGroupText;
};

extern TF_CotacaoCompraDetalheSolicitacao *F_CotacaoCompraDetalheSolicitacao;
