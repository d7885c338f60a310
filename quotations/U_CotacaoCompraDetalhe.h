#pragma once

#include "C_DetailGrid2.h"
#include "QuoteRowWriter.h"
#include "SupplierColumn.h"
#include "grids/GridCell.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QFileDialog;
class QKeyEvent;
class QToolButton;
class QLabel;
class QScrollArea;
class QTimer;
class TF_CotacaoCompra;
class TF_CotacaoCompraDetalheFechamento;
class TF_Loading;
class QuotationSheetPrivate;
class QuotationSheetView;

namespace plat {
class Database;
class DBCheckBox;
class DBEdit;
class DBText;
class DataSource;
class Field;
class Grid;
class GridColumn;
class GridTableView;
class Panel;
class Pipeline;
class Query;
class ToolButton;
class Translator;
class UpdateSQL;
} // namespace plat

// The quotation spreadsheet of one purchase process: the process header,
// its materials down the left with the ideal (lowest) value of each, and
// one column per participating supplier to the right, where prices and
// commercial terms are typed and compared. The list creates it once, owned
// by itself, and opens it for every process through the record editor's
// NovoRegistro and AlteraRegistro with its main query (read-only without
// the update right).
//
// One comparison dataset (Q_Material, a row per material with every
// participant's fields side by side) stands behind the material grid, the
// "Valor Ideal" grid and every supplier column's grid, with one current
// row. A row's post checks it and then writes, in one transaction, the
// quote of each participant whose values changed, only where the quote
// still holds what the sheet loaded.
class TF_CotacaoCompraDetalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalhe(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalhe() override;

    // Toolbar.
    plat::ToolButton *B_Localiza;
    plat::ToolButton *b_EnviarConvite;
    plat::ToolButton *b_vencedor;
    plat::ToolButton *b_FecharCotacao;

    // Process header, bound to the list's DS_Maintable.
    plat::Panel *Panel1;
    plat::DBText *DBText2; // PROCESSO_COMPRA
    plat::DBText *DBText3; // DATA_ABERTURA
    plat::DBEdit *DBEdit2; // DESCRICAO
    plat::DBEdit *DBEdit3; // SEQUENCIAL_LOCAL_ENTREGA
    plat::ToolButton *b_Local;
    plat::DBText *DBText1; // DESCRICAO_LOCAL
    plat::DBCheckBox *DBCkB_Redespacho;
    QLabel *lbDestino;
    plat::DBText *DBT_Destino;
    QLabel *lbOrdemCompra;
    plat::DBText *DBTxtOrdemCompra;
    QToolButton *SpeedButton3; // to the first supplier
    QToolButton *SpeedButton2; // to the last supplier
    // Picture holders of the quote states, the close/reopen button and the
    // send formats (hidden).
    QLabel *ImageCotacaoAzul, *ImageCotacaoAmarelo;
    QLabel *ImageEncerradoAzul, *ImageEncerradoAmarelo;
    QLabel *ImageEncerradoWebAzul, *ImageEncerradoWebAmarelo;
    QLabel *Image1, *Image2;
    QLabel *ImageFax, *ImageMail, *ImageWeb;

    // Materials, row titles, ideal value, supplier columns.
    plat::Panel *pnlLabels;
    plat::Panel *Panel14;
    plat::ToolButton *b_AdicionaSolicitacao;
    plat::ToolButton *b_ExcluiSolicitacao;
    plat::ToolButton *btnAdicionaFornecedor;
    QLabel *imgBRCFOOD;
    plat::Grid *cxGrid6;
    plat::GridTableView *cxGridDBTableView5;
    plat::GridColumn *cxGridDBTableView5DETALHES;
    plat::Panel *Panel23;
    plat::Panel *pnlFornecedorTotal;
    plat::Grid *cxGrid5;
    plat::GridTableView *cxGrid5DBTableView1;
    QScrollArea *ScrollBox1;
    // The hidden template column.
    plat::Panel *pnlFornecedor;

    // Datasets.
    plat::Query *Q_Material;
    plat::DataSource *DS_Material;
    plat::UpdateSQL *Upd_Material;
    plat::Query *Q_Fornecedor;
    plat::DataSource *DS_Fornecedor;
    plat::UpdateSQL *Upd_Fornecedor;
    plat::Query *Q_PrazoPagamento;
    plat::DataSource *DS_PrazoPagamento;
    plat::Query *Q_TotalFornecedores;
    plat::Query *Q_ExisteVencedor;
    plat::Query *Q_ExisteOrdemCompra;
    plat::Query *Q_VerificaConversao;
    plat::Query *Q_Parametros;
    plat::DataSource *DS_Parametros;
    plat::Query *Q_Parametro_Cotacao_Participante;
    plat::Query *Q_Dados_Empresa;
    plat::Query *Q_ValorIndice;
    plat::Query *Q_FornecedorHomologBRC;
    // A homologation's entry for a material type (the BRC checks of the
    // requisition picker and the participant search).
    plat::Query *Q_TipoMaterialHomologBRC;
    // The quote rows the server generates for a participant or a material.
    plat::Query *Q_GeraCotacao;
    // The file a column attaches.
    QFileDialog *opdCaminhoDocumento;
    // "%" and "$", the lists of the discount and surcharge types.
    plat::Query *Q_TiposAjuste;
    plat::DataSource *DS_TiposAjuste;

    // Styles and hint timing.
    QColor AzulClaro, AmereloClaro, AzulVencedor, AmareloVencedor, Valor_Ideal, Indicador;
    int HintHidePause = 5000;
    QTimer *Timer1;
    plat::Translator *siLang_F_CotacaoCompraDetalhe;

    // What the quotation's other screens read or set of the working fields,
    // which the private half keeps.
    // The overlay (FLoading) the dialogs show and hide; nullptr without one.
    TF_Loading *loading() const;
    // The columns built so far (FUltimoIndiceFornecedorCriado).
    int columnsBuilt() const;
    // "Inserting a supplier" (FInserindoFornecedor).
    bool insertingSupplier() const;
    // Delivery days and payment term stay editable on a closed quote
    // (v_permiteAlterar, non-zero).
    int mayExtendTerms() const;
    // The justification dialog stored one (v_informouJustificativa).
    bool justificationGiven() const;
    void setJustificationGiven(bool given);
    // A hint shows over the material grid (FHintDisplayed).
    bool hintDisplayed() const;
    // The closing form, created with this window and shown by each closing.
    TF_CotacaoCompraDetalheFechamento *F_CotacaoCompraDetalheFechamento = nullptr;

    // The list that opened the detail (its owner).
    TF_CotacaoCompra *ownerList() const;

    // ---- Opening, layout and closing.
    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormClose(QObject *sender, plat::CloseAction &action) override;
    virtual void FormDestroy(QObject *sender);
    // Enter moves on in the header and the terms; the grids take it
    // themselves, to the next cell.
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
    virtual void B_LocalizaClick(QObject *sender);
    void cxGridExit(plat::GridTableView *grid);
    bool cxGridForEditKeyDown(plat::GridTableView *grid, QKeyEvent *key);
    void cxGridForEditKeyPress(plat::GridTableView *grid, QKeyEvent *key);
    void cxGridForMouseUp(plat::GridTableView *grid, const QPoint &position);
    void cxGridForMouseMove(plat::GridTableView *grid, const QPoint &position);
    void Timer1Timer();
    void cxGridDBTableView5Column4PropertiesButtonClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // The states of the buttons by what the database holds: purchase closed
    // (orders), winners obtained, or the quotation open.
    void applyButtonStates();

    // ---- Supplier columns.
    static QString SufixoNomeComponente(const QString &name);
    QObject *BuscaComponenteFornecedor(const QString &name) const;
    int TotalFornecedores(bool AForcaAtualizacao = false);
    void CriaPainelFornecedor(int n);
    // Columns 1 to n: a missing one is built as a participant added now
    // gets it (the send formats of the opening; closing, document and
    // button panel enabled, winner buttons not), whoever added it.
    void buildMissingColumns(int n);
    void PosicionaPaineisFornecedores(bool ocultarTodos);
    void OpenQueryFornecedor();
    void AtualizaGridsFornecedores();
    static QColor EscolheValor(bool flag, const QColor &first, const QColor &second);
    void HabilitaDesabilitaGrid(QObject *sender);
    void Q_FornecedorAfterOpen(plat::Query &dataSet);
    void cxGridForStylesGetContentStyle(int n, const plat::GridCell &cell, plat::CellStyle &style);
    void pnlFornecedorResize(plat::Panel *panel);
    // Column n; nullptr when it was never built.
    sheet::SupplierColumn *supplierColumn(int n) const;
    // The participants shown (the count at the last opening or refresh).
    int participantTotal() const;
    // The sheet as its units (participants, invitations, winners, the
    // closings) see it.
    QuotationSheetView &view() const;

    // ---- Price comparison and item pricing.
    void MontarAbrirQueryMaterial();
    void Q_MaterialBeforeOpen(plat::Query &dataSet);
    void Q_MaterialAfterOpen(plat::Query &dataSet);
    void Q_MaterialAfterInsert(plat::Query &dataSet);
    // The checks, the totals and then the write (Q_MaterialAfterPost), all
    // before the row leaves edit.
    void Q_MaterialBeforePost(plat::Query &dataSet);
    // Writes the current row: the quote of each participant whose values
    // changed, in one transaction, against the values the sheet loaded.
    void Q_MaterialAfterPost(plat::Query &dataSet);
    void RecalculaTotalItem();
    void ValidaMaterialBRC();
    void ValidaQuantidadeItem();
    void ValidaValorItem();
    void AtualizaDadosMateriais();

    // ---- Quote terms and totals.
    void b_LocalClick(QObject *sender);
    void DBEdit3Exit(QObject *sender);
    bool DBEdit3KeyDown(QObject *sender, QKeyEvent *key);
    void DBCkB_RedespachoClick(QObject *sender);
    void btnMoedaClick(QObject *sender);
    void edtMoedaExit(QObject *sender);
    bool edtMoedaKeyDown(QObject *sender, QKeyEvent *key);
    void btnLocalEntregaClick(QObject *sender);
    void edtLocalEntregaExit(QObject *sender);
    bool edtLocalEntregaKeyDown(QObject *sender, QKeyEvent *key);
    void rdgFretePorContaClick(QObject *sender);
    void edtValorFreteExit(QObject *sender);
    void edtDescontoExit(QObject *sender);
    void edtTipoDescontoExit(QObject *sender);
    void edtAcrescimoExit(QObject *sender);
    void edtTipoAcrescimoExit(QObject *sender);
    void cmbPrazoPagamentoEnter(QObject *sender);
    void cmbPrazoPagamentoExit(QObject *sender);
    void btnCadastroPrazoPagamentoClick(QObject *sender);
    void PanelFornecedorCotacaoExit(QObject *sender);
    void Q_FornecedorBeforePost(plat::Query &dataSet);
    void Q_FornecedorAfterPost(plat::Query &dataSet);
    void ValorTotalFornecedor(plat::Query &DataSet);
    void AtualizaDadosFornecedor(int AIndiceFornecedor);

    // ---- What the detail's other screens build on.
    // The winner button and the requisition buttons by the participants'
    // quote states.
    void HabilitaDesabilitaBotaoVencedor();
    // The send formats offered: "Impresso" and "E-Mail", and "Web" when the
    // company uses the web process.
    QString ListaFormatosEnvio();
    void ExibeTipoEnvioFornecedor(const QString &Tipo, QComboBox *SenderCombo);
    void ComboPropostaClick(QObject *sender);
    // The supplier's BRC homologation in force: its id, 0 when none, -1
    // without a supplier.
    int VerificaHologBRCFornecedor(double codigoFornecedor);

    // Actions of the quotation's later screens (participants and
    // requisitions, invitations, winners, closing the purchase, the
    // justification and history dialogs): the buttons carry their states
    // and call these, which forward to the units that do the work.
    virtual void b_EnviarConviteClick(QObject *sender);
    virtual void b_vencedorClick(QObject *sender);
    virtual void b_FecharCotacaoClick(QObject *sender);
    virtual void b_AdicionaSolicitacaoClick(QObject *sender);
    virtual void b_ExcluiSolicitacaoClick(QObject *sender);
    virtual void IncluiParticipante(QObject *sender);
    // Adds the supplier as the next participant with its column (the
    // participant search and the requisition picker's contract suppliers);
    // the caller refreshes the headers and the comparison.
    void InsereFornecedor(double codigo_material, double codigo_fornecedor);
    // Removes the participant of the header dataset, after asking.
    virtual void ExcluiParticipante(plat::Query &header);
    virtual void btnExcluiFornecedorClick(QObject *sender);
    virtual void txtRazaoFornecedorClick(QObject *sender);
    virtual void VerificarCreditos(QObject *sender);
    virtual void AlterarObservacao(QObject *sender);
    virtual void btnAdicDocumentoClick(QObject *sender);
    virtual void btnExcDocumentoClick(QObject *sender);
    virtual void txtAnexoClick(QObject *sender);
    virtual void AdicionarRemoverVencedor(QObject *sender);
    virtual void AlterarVencedor(QObject *sender);
    virtual void EnviarProposta(QObject *sender);
    virtual void EncerrarCotacao(QObject *sender);

    // ---- Winners (QuoteWinners) and closing the purchase
    // (PurchaseClosing).
    // The refusal of a change once another user obtained the winners.
    static QString winnerObtainedMessage();
    static QString purchaseClosedMessage();
    // The detail a dialog works for: the one among its owners, else the
    // global one.
    static TF_CotacaoCompraDetalhe &detailOf(const QObject *dialogo);
    // The value of a field of the dataset's current row; null without a
    // row or field.
    static QVariant currentValue(const plat::Query *q, const QString &field);
    // "Data_Base", on which the sheet and its dialogs work.
    static plat::Database &sheetDatabase();

protected:
    // The closing form on the process's orders ("year/number" texts, in
    // order), shown modally.
    virtual void openPurchaseClosing(const QStringList &ordens);
    // The justification of an offered quantity that differs from the
    // requested one, asked of the buyer for the participant's quote
    // (QueryFornecedor); sets v_informouJustificativa once it was stored.
    virtual void PedeJustificativaQuantidade(plat::Query &QueryFornecedor);
    // The material's purchase history (the ellipsis of the material grid).
    virtual void openLastPurchases();
    // The register of payment terms.
    virtual void openPaymentTerms();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The participant's document (ColumnAttachments).
    void AnexarDocumentoFornecedor(plat::Query &header);
    void ExcluirDocumentoFornecedor(plat::Query &header);
    void AbrirDocumentoFornecedor(plat::Query &header);

    void VerificaCotacaoEncerrada();

    // The private half (U_CotacaoCompraDetalhe_p.h): the state kept between
    // the handlers and the steps they share.
    friend class QuotationSheetPrivate;
    std::unique_ptr<QuotationSheetPrivate> d;
};

extern TF_CotacaoCompraDetalhe *F_CotacaoCompraDetalhe;
