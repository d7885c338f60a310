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
    const ApprovalFamily *family = nullptr;
    QWidget *page = nullptr;
    plat::Query *rules = nullptr;
    plat::DataSource *rulesSource = nullptr;
    plat::Query *bands = nullptr;
    plat::DataSource *bandsSource = nullptr;
    plat::Grid *rulesGrid = nullptr;
    plat::GridTableView *rulesView = nullptr;
    plat::Grid *bandsGrid = nullptr;
    plat::GridTableView *bandsView = nullptr;
    plat::ToolButton *addButton = nullptr;
    plat::ToolButton *deleteButton = nullptr;
    plat::ToolButton *copyButton = nullptr;
    plat::ToolButton *addBandButton = nullptr;
    plat::ToolButton *deleteBandButton = nullptr;
    QLabel *bandsLabel = nullptr;
};

// The approval rules of one header of the list: per material family and
// group (" Estoque ") and per cost object (" Aplicação Direta"), each rule
// naming up to four approvers or, with "Alçada Valor", split into value
// bands with approvers of their own. Every rule and band is written as it
// is posted, the header marked as having pending changes with it.
class TF_Alcadas_Compra_Detalhe : public TCF_DetailGridXE {
    Q_OBJECT
public:
    // list: the list's data source, whose current row is the header.
    TF_Alcadas_Compra_Detalhe(QWidget *parent, plat::DataSource *list);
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
    ApprovalTab stockTab;
    ApprovalTab directApplicationTab;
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
    void paintStatus(int status);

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
    void GravaDataSet(plat::Query &dataSet);
    // The header's pending mark: changed by the user now, SITUACAO 2.
    void MarcaAlteracaoPendente();

    void addRule(ApprovalTab &tab);
    void deleteRule(ApprovalTab &tab);
    void CopiaRegra(ApprovalTab &tab);
    void addBand(ApprovalTab &tab);
    void deleteBand(ApprovalTab &tab);
    // The approver button of the cell at index of view: find an employee
    // for an empty level, unlink the one named otherwise.
    void levelButtonClick(plat::GridTableView *view, const QModelIndex &index);

    // Where a cell of an approver column draws its button.
    static QRect levelButtonArea(const QRect &cell);

private:
    void buildTab(ApprovalTab &tab, const ApprovalFamily &family);
    void buildGrid(ApprovalTab &tab, plat::GridTableView *view, bool forBands);
    void updateApprovalAmount(ApprovalTab &tab);
    void openRules(ApprovalTab &tab);
    void applyReadOnly();
    void ruleBeforeSave(ApprovalTab &tab, plat::Query &list, bool isBand);
    void ruleAfterSave(ApprovalTab &tab, bool isBand);
    void approvalAmountChanged(ApprovalTab &tab);
    bool canAdd(plat::Query &list);
    void saveNewHeader();
    void fillNewRow(plat::Query &list, const QString &key, const QString &sequence);
    void locateEmployee(plat::GridTableView *view, int level);
    void unlinkEmployee(plat::GridTableView *view, int level);
    ApprovalTab &tabOf(const plat::Query *list);
    double headerId() const;
    void refuseReadOnly() const;
    // Rules, bands and the header's pending mark are written only for a
    // company the user may work in (a warning and a silent abort).
    void requireAllowedCompany() const;
    // The values the subject picks bind: the header's company.
    QVariantMap pickParameters() const;
    // Whether another band of the list has the amount.
    static bool repeatedValue(const plat::Query &bandList, double value);

    plat::DataSource *m_list;
    bool m_readOnly = false;
    int m_saving = 0;
    int m_filling = 0;
    bool m_newHeaderSaved = false;
};

// A colour with its lightness replaced: lightness (clamped to 0..100)
// becomes Trunc(lightness x 255 / 100) on a hue-lightness-saturation
// scale whose maximum is 240; hue and saturation stay.
QColor AjustaLuminosidade(const QColor &colour, int lightness);
