#pragma once

// One participant's column of the quotation spreadsheet: its quote header
// dataset and payment terms, and the controls that show them, stacked in
// five sections (a strip, the supplier's header, the grid of its prices
// over the shared comparison dataset, its commercial terms and its
// buttons). Column n's components carry the template's names with "_" and
// n ("pnlFornecedor_3", "Q_Fornecedor_3", "cxGridFor_3VALOR_UNITARIO_3");
// the hidden template itself (n = 0) carries them bare. The column builds
// its controls and sizes; what its controls do belongs to the detail.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QFont;
class QFrame;
class QLabel;
class QObject;
class QWidget;

namespace plat {
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class DBText;
class DataSource;
class Grid;
class GridColumn;
class GridTableView;
class Panel;
class Query;
class ToolButton;
class UpdateSQL;
} // namespace plat

namespace sheet {

// The colours of the sheet (the product's own values).
QColor delphiColor(unsigned bgr);
// The light colour of a column (odd light blue, even light yellow), of its
// header (aqua, yellow) and of its winning cells.
QColor columnColor(int n);
QColor headerColor(int n);
QColor winnerColor(int n);
QColor idealColor();

// Heights every part of the sheet shares, so that the row titles and the
// material grid on the left stand level with every column's rows.
struct Metrics {
    int rowHeight;    // a grid row
    int termHeight;   // a row of the commercial terms
    int stripHeight;  // pnlMovimentacao
    int headerHeight; // PanelFornecedor
    int termsRows;    // rows of PanelFornecedorCotacao
    int buttonRows;   // rows of PanelFornecedorBotoes
    int topHeight() const { return stripHeight + headerHeight; }
    int bottomHeight() const { return (termsRows + buttonRows) * termHeight + 6; }
};
Metrics metrics(const QFont &font);

// The texts of a column's Q_Fornecedor: the participant of order :ordem
// in the process (:ano_processo, :numero_processo) with its currency,
// payment term and supplier; and its Upd_Fornecedor's modify statement,
// which finds no row when the stored quote's ENCERRADA or VALOR_TOTAL is
// no longer the one read. Exposed so that what works on the header
// without the window runs on the very statements the column uses.
QStringList headerSql();
QStringList headerModifySql();

// The row titles of the terms, top to bottom, beside the columns' rows
// (an empty title for a row without one).
QStringList termTitles();

// What a grid column of a supplier column shows: its name's stem, the
// field's stem and its caption.
struct PriceColumn {
    const char *stem;
    const char *fieldStem;
    const char *caption;
    const char *format;
    bool visible;
};
const QList<PriceColumn> &priceColumns();

class SupplierColumn {
public:
    // Builds column n (0: the template) inside parent; its datasets are
    // owned by owner (the form), which finds them by name. sheetData is the
    // comparison dataset's source, parameters the materials parameters'
    // (delivery days' rule), adjustmentTypes the list of "%" and "$".
    SupplierColumn(int n, QObject *owner, QWidget *parent, plat::DataSource *sheetData,
                   plat::DataSource *parameters, plat::DataSource *adjustmentTypes,
                   const Metrics &metrics);
    // Column n's datasets alone: its header may be read while its controls
    // are made (buildControls, with the arguments above), before it is shown.
    SupplierColumn(int n, QObject *owner);
    void buildControls(QWidget *parent, plat::DataSource *sheetData, plat::DataSource *parameters,
                       plat::DataSource *adjustmentTypes, const Metrics &metrics);
    bool hasControls() const { return pnlFornecedor != nullptr; }

    int number() const { return m_n; }
    // "_3"; "" for the template.
    QString suffix() const;
    QString name(const QString &templateName) const { return templateName + suffix(); }

    // The grid column of a stem (QUANTIDADE, VALOR_UNITARIO, ..., VENCEDOR
    // for VENCEDOR_n; GERAL for the general winner column).
    plat::GridColumn *column(const QString &stem) const;
    // The field the grid column of a stem shows.
    QString field(const QString &fieldStem) const;

    // The width the column needs for its prices and its terms.
    int naturalWidth() const;

    plat::Query *Q_Fornecedor;
    plat::UpdateSQL *Upd_Fornecedor;
    plat::DataSource *DS_Fornecedor;
    plat::Query *Q_PrazoPagamento;
    plat::DataSource *DS_PrazoPagamento;

    plat::Panel *pnlFornecedor = nullptr;
    plat::Panel *pnlMovimentacao;
    plat::ToolButton *btnVolta;
    plat::ToolButton *btnAvanca;
    plat::Panel *PanelFornecedor;
    QLabel *txtRazaoFornecedor;
    QLabel *txtVendedorFornecedor;
    plat::Panel *pnlBotoesFornecedor;
    plat::ToolButton *btnExcluiFornecedor;
    QLabel *imgFornecedor;
    plat::Grid *cxGrid;
    QObject *cxGridLevel;
    plat::GridTableView *cxGridFor;
    plat::Panel *PanelFornecedorCotacao;
    plat::Panel *PanelFornecedorDados;
    plat::DBEdit *edtLocalEntrega;
    plat::ToolButton *btnLocalEntrega;
    plat::DBText *txtLocalEntrega;
    plat::DBEdit *edtPrazoEntrega;
    plat::DBText *txtPrazoEntrega;
    plat::DBDateEdit *edtValidade;
    plat::DBLookupComboBox *cmbPrazoPagamento;
    plat::ToolButton *btnCadastroPrazoPagamento;
    plat::DBEdit *edtMoeda;
    plat::ToolButton *btnMoeda;
    plat::DBText *txtMoeda;
    plat::DBRadioGroup *rdgFretePorConta;
    plat::DBEdit *edtValorFrete;
    plat::DBMemo *edtObservacao;
    plat::ToolButton *btnObservacao;
    plat::DBEdit *edtDesconto;
    plat::DBLookupComboBox *edtTipoDesconto;
    plat::DBEdit *edtAcrescimo;
    plat::DBLookupComboBox *edtTipoAcrescimo;
    plat::DBText *txtCifraMoeda;
    plat::DBText *txtValorTotal;
    plat::Panel *pnlAnexoFornecedor;
    QLabel *lblCaminhoDocumento;
    plat::ToolButton *btnAdicDocumento;
    plat::ToolButton *btnExcDocumento;
    plat::DBText *txtAnexo;
    plat::Panel *PanelFornecedorBotoes;
    QLabel *lblCreditoFornecedor;
    plat::ToolButton *btnAlteraVencedor;
    plat::ToolButton *btnVencedor;
    QComboBox *ComboProposta;
    QComboBox *cmbFormatoAnexo;
    plat::ToolButton *btnEnviarProposta;
    QFrame *pnlLinha;
    plat::ToolButton *btnEncerrarCotacao;

    // The terms' editing controls, for switching them on and off together.
    QList<QWidget *> termControls() const;
    // Every button of the column.
    QList<plat::ToolButton *> buttons() const;

private:
    void buildDataSets(QObject *owner);
    void buildHeader(const Metrics &metrics);
    void buildGrid(plat::DataSource *sheetData, const Metrics &metrics);
    void buildTerms(plat::DataSource *parameters, plat::DataSource *adjustmentTypes,
                    const Metrics &metrics);
    void buildButtons(const Metrics &metrics);
    void paint();

    int m_n;
    // The terms' texts' width (see naturalWidth); -1 until measured.
    mutable int m_termsWidth = -1;
};

} // namespace sheet
