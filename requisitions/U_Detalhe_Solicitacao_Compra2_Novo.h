#pragma once

#include "C_DetailGrid2.h"
#include "RequisitionSaveChecks.h"

#include <QStringList>
#include <memory>

class QFileDialog;
class QGroupBox;
class QLabel;
class QTabWidget;

namespace plat {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBRadioGroup;
class DataSource;
class Field;
class Grid;
class GridTableView;
class UpdateSQL;
} // namespace plat

class TF_Solicitacao_Compra2_Novo;
class RequisitionDetailPrivate;

// The record editor of one purchase requisition: type, company, number and
// date; material, warehouse, quantity and expected delivery; requester,
// service order, remarks and priority; its consumption classification
// (commitment or ledger account, and cost object); a read-only stock and
// consumption panel; and its attachments.
//
// It has no dataset of its own for the requisition: every data-aware
// control is bound to the list's DSQ_Solicitacao_Compra, MainTable is the
// list's Q_Solicitacao_Compra, and the list's save rules run when the
// requisition is posted. Every field exit, search and F3 acts only while
// that query is being edited; viewed read-only they do nothing. It is the
// editor the save rules ask (RequisitionEditor).
//
// Its face is what the other windows reach: its components,
// current_material, and its handlers and routines, which forward to the
// private half (U_Detalhe_Solicitacao_Compra2_Novo_p.h) that builds the
// window, keeps its state and does the work.
class TF_Detalhe_Solicitacao_Compra2_Novo : public TF_DetailGrid2, public RequisitionEditor {
    Q_OBJECT
public:
    TF_Detalhe_Solicitacao_Compra2_Novo(QWidget *parent, TF_Solicitacao_Compra2_Novo *list);
    ~TF_Detalhe_Solicitacao_Compra2_Novo() override;

    TF_Solicitacao_Compra2_Novo *ownerList() const;

    // Header.
    QWidget *Panel1;
    plat::DBRadioGroup *AdrockDBRadioGroup1;
    plat::DBEdit *DBEdit1;
    plat::ToolButton *b_Empresa;
    QLabel *Label8;
    plat::DBEdit *DBEdit8;
    plat::DBEdit *DBEdit7;
    plat::DBDateEdit *AdrockDBDateTimeEdit1;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    // "Geral".
    plat::DBEdit *DBEdit13;
    plat::ToolButton *B_Almoxarifado;
    QLabel *lblAlmoxarifado;
    plat::DBEdit *DBEdit2;
    plat::ToolButton *SpeedButton6;
    plat::ToolButton *B_NovoMaterial;
    plat::DBEdit *DBEdit4;
    plat::DBEdit *DBEdit6;
    plat::DBEdit *DBEdit9;
    plat::DBEdit *DBEdit10;
    plat::DBMemo *DBMemo1;
    plat::DBEdit *DBEdit5;
    plat::DBEdit *DBEdit3;
    plat::DBDateEdit *AdrockDBDateTimeEdit2;
    plat::DBEdit *DBEdit11;
    plat::ToolButton *b_usuario;
    QLabel *Label21;
    plat::DBEdit *edtOrdemServico;
    plat::ToolButton *btnOrdemServico;
    QLabel *txtOrdemServico;
    plat::DBMemo *DBMemo2;
    plat::DBCheckBox *DBCheckBox1;
    QGroupBox *GroupBox1; // "Classificação Consumo"
    QLabel *Label15;
    plat::DBEdit *DBEdit14;
    plat::ToolButton *SpeedButton5;
    QLabel *Label18;
    QLabel *Label14;
    plat::DBEdit *DBEdit12;
    plat::ToolButton *SpeedButton4;
    QLabel *Label17;
    QGroupBox *GrupoEstoque;
    QLabel *stEstoqueInicial;
    QLabel *stEstoqueMinimo;
    QLabel *stEstoqueMaximo;
    QGroupBox *GrupoConsumo;
    QLabel *stConsumoAtual;
    QLabel *stConsumoAnterior;
    QLabel *stConsumoTrimestral;
    QGroupBox *GroupBox2;
    QLabel *stSolicitacoesPendentes;
    plat::ToolButton *B_SolicitacoesPendentes;
    QLabel *stOrdensPendentes;
    QLabel *stPrecoUltimaCompra;
    // "Anexos".
    plat::Query *Q_Anexos;
    plat::UpdateSQL *UPD_Anexos;
    plat::DataSource *DS_Anexos;
    plat::Grid *cxGrid5;
    plat::GridTableView *cxGrid5DBTableView1;
    plat::ToolButton *B_AdicionaAnexo;
    plat::ToolButton *B_ExcluiAnexo;
    plat::ToolButton *B_VisualizaAnexo;
    plat::MenuItem *VisualizaAnexo1;
    QFileDialog *OD_Anexos;

    // Queries of the form.
    plat::Query *Q_Numero_Solicitacao;
    plat::Query *Q_Pesquisa_Material;
    plat::Query *Q_Checagem;
    plat::Query *Q_Checagem3;
    plat::Query *Q_Lead_Time;
    plat::Query *Q_ContaContabil;
    plat::Query *Q_Verifica_conta_contabil;
    plat::Query *Q_Painel_Estoque;
    // The new direct-application material: the materials' view, written
    // through UpdateSQL1; the units it may take.
    plat::Query *Q_Material;
    plat::UpdateSQL *UpdateSQL1;
    plat::DataSource *DSQ_Material;
    plat::Query *Q_Unidade_Medida;
    plat::DataSource *DS_Unidade_Medida;

    // The code of a material just created by the direct-application
    // dialog; 0 when none.
    int current_material = 0;

    // What the save rules ask of the detail. The panel's two pending
    // figures as numbers: other requisitions and open purchase orders of
    // the material.
    bool unifiedChart() const override;
    bool classificationShown() const override;
    double pendingRequisitions() const override;
    double pendingOrders() const override;
    void focusWarehouse() override;
    // verifica_conta_contabil, and what Q_ContaContabil found.
    Account applyAccount(double commitment) override;
    bool confirm(const QString &question) override;

    // The warehouse must belong to the company and, unless the material is
    // 0, hold an active stock row of the material; else an error box and a
    // silent abort.
    void ValidaAlmoxarifado(double codigo_material, double codigo_empresa,
                            double codigo_almoxarifado);
    void VerificaTipoAplicacaoDireta();
    void AtualizaPainelEstoque();
    // Enables or disables every data-aware control and speed button but
    // the attachment viewer; "&Sair" and "&Novo" stay enabled.
    void HabilitaCampos(bool enable);
    // The account field for the current user's right to change it.
    void HabilitaEmpenho();
    // Fixes, frees or clears the cost object by the account's cost-centre
    // settings.
    void verifica_conta_contabil(double codigo_empenho);
    // The allowed-accounts statement: without its last line every allowed
    // account of the requisition's company and the material's group, with
    // it only the one of :CODIGO_EMPENHO; for the search dialog the
    // description and code columns with the search text applied.
    static QStringList accountCheckText(bool withLastLine, bool search = false);
    // Shows the requisition of the list's current row read-only: every
    // control locked, no writing action, no search or field-exit handler.
    void viewReadOnly();

    void Grava() override;
    void B_NovoClick(QObject *sender) override;
    void B_GravaClick(QObject *sender) override;
    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormActivate(QObject *sender) override;
    void FormClose(QObject *sender, plat::CloseAction &action) override;

    virtual void DBEdit1Exit(QObject *sender);
    virtual void DBEdit13Exit(QObject *sender);
    virtual void DBEdit2Exit(QObject *sender);
    virtual void DBEdit11Exit(QObject *sender);
    virtual void edtOrdemServicoExit(QObject *sender);
    virtual void DBEdit14Exit(QObject *sender);
    virtual void DBEdit12Exit(QObject *sender);
    virtual void b_EmpresaClick(QObject *sender);
    virtual void B_AlmoxarifadoClick(QObject *sender);
    virtual void SpeedButton6Click(QObject *sender);
    virtual void b_usuarioClick(QObject *sender);
    virtual void btnOrdemServicoClick(QObject *sender);
    virtual void SpeedButton5Click(QObject *sender);
    virtual void SpeedButton4Click(QObject *sender);
    virtual void AdrockDBRadioGroup1Click(QObject *sender);
    virtual void B_SolicitacoesPendentesClick(QObject *sender);
    virtual void B_AdicionaAnexoClick(QObject *sender);
    virtual void B_ExcluiAnexoClick(QObject *sender);
    virtual void B_VisualizaAnexoClick(QObject *sender);
    // Asks "Deseja criar um novo material ?" and registers a direct-
    // application material that the requisition then takes.
    virtual void newMaterialClick(QObject *sender);

private:
    // The private half (U_Detalhe_Solicitacao_Compra2_Novo_p.h): the
    // window's building, the state kept between the handlers and the steps
    // they share.
    friend class RequisitionDetailPrivate;
    std::unique_ptr<RequisitionDetailPrivate> d;
};

extern TF_Detalhe_Solicitacao_Compra2_Novo *F_Detalhe_Solicitacao_Compra2_Novo;
