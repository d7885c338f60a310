#pragma once

#include "C_DetailGridXE.h"

#include <QColor>
#include <QModelIndex>
#include <QRect>
#include <QVariant>

class QLabel;
class QTabWidget;

namespace plat {
class DBLookupComboBox;
class DBText;
class DataSource;
class Grid;
class GridColumn;
class GridTableView;
class Query;
class ToolButton;
} // namespace plat

struct ApprovalFamily;

// One family of rules with its tab: the rule list and grid, the value
// bands of the current rule and their grid, and the buttons beside them.
struct ApprovalTab {
    const ApprovalFamily *familia = nullptr;
    QWidget *aba = nullptr;
    plat::Query *Regras = nullptr;
    plat::DataSource *dsRegras = nullptr;
    plat::Query *Faixas = nullptr;
    plat::DataSource *dsFaixas = nullptr;
    plat::Grid *grdRegras = nullptr;
    plat::GridTableView *tvRegras = nullptr;
    plat::Grid *grdFaixas = nullptr;
    plat::GridTableView *tvFaixas = nullptr;
    plat::ToolButton *btnAdicionar = nullptr;
    plat::ToolButton *btnExcluir = nullptr;
    plat::ToolButton *btnCopiar = nullptr;
    plat::ToolButton *btnAdicionarValor = nullptr;
    plat::ToolButton *btnExcluirValor = nullptr;
    QLabel *lblAlcadasValor = nullptr;
};

// The approval rules of one header of the list: per material family and
// group (" Estoque ") and per cost object (" Aplicação Direta"), each rule
// naming up to four approvers or, with "Alçada Valor", split into value
// bands with approvers of their own. Every rule and band is written as it
// is posted, the header marked as having pending changes with it.
class TF_Alcadas_Compra_Detalhe : public TCF_DetailGridXE {
    Q_OBJECT
public:
    // Lista: the list's data source, whose current row is the header.
    TF_Alcadas_Compra_Detalhe(QWidget *parent, plat::DataSource *Lista);
    ~TF_Alcadas_Compra_Detalhe() override;

    plat::Query *qryEmpresa;
    plat::DataSource *dsEmpresa;
    QLabel *lblEmpresa;
    plat::DBLookupComboBox *Combo_Empresa;
    QLabel *lblUltimaAplicacao;
    plat::DBText *txtUltimaAplicacao;
    QLabel *lblSituacao;
    plat::DBText *txtSituacao;
    QTabWidget *pgcAlcadas;
    ApprovalTab Estoque;
    ApprovalTab AplicacaoDireta;
    plat::Query *Q_Estoque;
    plat::Query *Q_EstoqueValor;
    plat::Query *Q_AplicacaoDireta;
    plat::Query *Q_AplicacaoDiretaValor;

    // The grid last clicked, its focused column and its list, for the
    // approver buttons.
    plat::GridTableView *vNivelView = nullptr;
    plat::GridColumn *vNivel = nullptr;
    plat::Query *vQuery = nullptr;

    // The situation label in navy for applied rules, in red otherwise.
    void paintStatus(int Situacao);

    void FormShow(QObject *sender) override;
    void FormClose(QObject *sender, plat::CloseAction &action) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
    void B_NovoClick(QObject *sender) override;
    void B_GravaClick(QObject *sender) override;

    void AtualizaAlcadaValorEstoque();
    void AtualizaAlcadaValorAplicacaoDireta();
    // Writes a list's changes (posting the row being edited) inside a
    // transaction, the header row first when it is new and the header's
    // pending mark with them. On an error rolls back, puts the list back in
    // edit and raises the error.
    void GravaDataSet(plat::Query &DataSet);
    // The header's pending mark: changed by the user now, SITUACAO 2.
    void MarcaAlteracaoPendente();

    void addRule(ApprovalTab &Aba);
    void deleteRule(ApprovalTab &Aba);
    void CopiaRegra(ApprovalTab &Aba);
    void addBand(ApprovalTab &Aba);
    void deleteBand(ApprovalTab &Aba);
    // The approver button of the cell at Index of View: find an employee
    // for an empty level, unlink the one named otherwise.
    void levelButtonClick(plat::GridTableView *View, const QModelIndex &Index);

    // Where a cell of an approver column draws its button.
    static QRect levelButtonArea(const QRect &Celula);

private:
    void buildTab(ApprovalTab &aba, const ApprovalFamily &familia);
    void buildGrid(ApprovalTab &aba, plat::GridTableView *view, bool faixas);
    void updateApprovalAmount(ApprovalTab &aba);
    void openRules(ApprovalTab &aba);
    void applyReadOnly();
    void ruleBeforeSave(ApprovalTab &aba, plat::Query &lista, bool faixa);
    void ruleAfterSave(ApprovalTab &aba, bool faixa);
    void approvalAmountChanged(ApprovalTab &aba);
    bool canAdd(plat::Query &lista);
    void saveNewHeader();
    void fillNewRow(plat::Query &lista, const QString &chave, const QString &sequencia);
    void locateEmployee(plat::GridTableView *view, int nivel);
    void desvinculaFuncionario(plat::GridTableView *view, int nivel);
    ApprovalTab &tabOf(const plat::Query *lista);
    double headerId() const;
    void refuseReadOnly() const;
    // Rules, bands and the header's pending mark are written only for a
    // company the user may work in (a warning and a silent abort).
    void exigeEmpresaPermitida() const;
    // The values the subject picks bind: the header's company.
    QVariantMap parametrosEscolha() const;
    // Whether another band of the list has the amount.
    static bool repeatedValue(const plat::Query &faixas, double valor);

    plat::DataSource *m_list;
    bool m_readOnly = false;
    int m_gravando = 0;
    int m_preenchendo = 0;
    bool m_newHeaderSaved = false;
};

// A colour with its lightness replaced: Luminosidade (clamped to 0..100)
// becomes Trunc(Luminosidade x 255 / 100) on a hue-lightness-saturation
// scale whose maximum is 240; hue and saturation stay.
QColor AjustaLuminosidade(const QColor &Cor, int Luminosidade);
