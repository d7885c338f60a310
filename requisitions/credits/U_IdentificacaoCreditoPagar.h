#pragma once

#include "C_EntryGrid2.h"
#include "reports/Report.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class TF_IdentificacaoCreditoPagarDetalhe;
class TNumEdit;

namespace plat {
class DBDateEdit;
class DataSource;
class ReportElement;
class UpdateSQL;
} // namespace plat

// The credits that suppliers owe the company (from purchase returns), by
// supplier, period and identification state, with the value still pending
// of each; prints them with totals per currency and opens one credit's
// identification against the supplier's payable titles.
//
// Q_Credito keeps its edits local: the pending value the identification
// recomputes is shown, never written.
class TF_IdentificacaoCreditoPagar : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_IdentificacaoCreditoPagar(QWidget *parent = nullptr);
    ~TF_IdentificacaoCreditoPagar() override;

    TNumEdit *EdFornecedor;
    plat::ToolButton *b_fornecedor;
    QLabel *lbRazaoFornecedor;
    plat::DBDateEdit *AdrockDateTimeEdit1;
    plat::DBDateEdit *AdrockDateTimeEdit2;
    QCheckBox *CheckBox1; // "Pendentes"
    QCheckBox *CheckBox2; // "Identificados"
    plat::ToolButton *b_executa;
    plat::MenuItem *Executar1;
    plat::DBGrid *DBGrid1;
    plat::Query *Q_Credito;
    plat::UpdateSQL *Upd_Credito;
    plat::DataSource *DS_Credito;
    plat::Query *Q_Resumo;
    plat::DataSource *DS_Resumo;

    // The printed list, over Q_Credito, with the totals of Q_Resumo.
    plat::Report ppReport1;
    plat::ReportElement *ppImage1;
    plat::ReportElement *pplbPeriodo;
    plat::ReportElement *pplbSituacao;

    // The credit's identification, created with the list and owned by it.
    TF_IdentificacaoCreditoPagarDetalhe *F_IdentificacaoCreditoPagarDetalhe = nullptr;

    // The credit query as the list opens it, both optional parts on.
    static QStringList creditStatement();

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormDestroy(QObject *sender) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
    virtual void b_executaClick(QObject *sender);
    virtual void Executar1Click(QObject *sender);
    virtual void ClickCheck(QObject *sender);
    virtual void b_fornecedorClick(QObject *sender);
    virtual void EdFornecedorExit(QObject *sender);
    void B_AlteraClick(QObject *sender) override;
    void B_PrintClick(QObject *sender) override;
    virtual void ppReport1BeforePrint(plat::Report &sender);
    // Q_Resumo rebuilt over the current text of Q_Credito (and the held
    // filter), with its parameters, and opened.
    void openSummary();

private:
    void buildDataSets();
    void buildFilterPanel();
    void buildGrid();
    void buildReport();
    bool m_logoLoaded = false;
};

extern TF_IdentificacaoCreditoPagar *F_IdentificacaoCreditoPagar;
