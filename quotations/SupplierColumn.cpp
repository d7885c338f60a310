/*
 * Builds one participant's column of the quotation sheet. This covers the data sets behind its
 * header, which are a cached-update query with its own modify, insert and delete statements plus a
 * payment-terms lookup, and the widgets that show them. Those widgets are stacked as a navigation
 * strip, a name header, a price grid over the sheet's comparison rows, a block of quote terms and
 * a block of action buttons. The data sets are made in the constructor, while the widgets are made
 * only when buildControls runs, and only once. Grid column names and fields carry column n's
 * number through suffix() and comparison::field, and n of 0 or below gets neither. The free
 * functions supply the colours, sizes and statements that all columns share.
 */
#include "SupplierColumn.h"

#include "ComparisonStatement.h"
#include "data/Query.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBRadioGroup.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace sheet {

namespace {

// The database name given to both of the column's queries.
const QString Database = QStringLiteral("Data_Base");

// Reads one participant's quote by its place (:ordem) within the process. The currency, payment
// term and delivery place are left-joined, so a missing one gives nulls, while the supplier is
// inner-joined. The trade name falls back to the legal name, and a null sending format reads as
// 'W'. Discount and surcharge kinds show '%' for 'P' and '$' for anything else, null included.
// TEM_CREDITO counts the supplier's credits that have no identification date, and ORDEM_COMPRA is
// always 0 here.
const char *const ParticipantSql = R"SQL(SELECT /*PRG# 7131*/ CF.*,
       I.DESCRICAO DESCRICAO_MOEDA,
       P.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,
       NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,
       F.E_MAIL E_MAIL_FORNECEDOR,
       I.CIFRA CIFRA_MOEDA,
       CASE WHEN CF.TIPO_DESCONTO = 'P' THEN '%' ELSE '$' END DESCRICAO_TIPO_DESCONTO,
       CASE WHEN CF.TIPO_ACRESCIMO = 'P' THEN '%' ELSE '$' END DESCRICAO_TIPO_ACRESCIMO,
       (SELECT COUNT(*) FROM DORVA_FIN.CREDITO_PAGAR CP
         WHERE CP.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR
           AND CP.DATA_IDENTIFICACAO IS NULL) TEM_CREDITO,
       COALESCE(F.NOME_VENDEDOR || ' - ', '') || COALESCE(F.FONE, '') VENDEDOR,
       F.NOME_VENDEDOR,
       NVL(CF.FORMATO_ENVIO, 'W') TIPO_ENVIO_PROPOSTA,
       L.DESCRICAO_LOCAL,
       0 ORDEM_COMPRA,
       F.ID_ENTIDADE
  FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
  JOIN DORVA_MAT.COTACAO_COMPRA C ON C.ID_COTACAO_COMPRA = CF.ID_COTACAO_COMPRA
  JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR
  LEFT JOIN DORVA_FIN.INDICE I ON I.CODIGO_INDICE = CF.CODIGO_MOEDA
  LEFT JOIN DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA P
    ON P.ID_CONDICAO_PAGAMENTO_COMPRA = CF.ID_CONDICAO_PAGAMENTO_COMPRA
  LEFT JOIN DORVA_MAT.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = CF.SEQUENCIAL_LOCAL_ENTREGA
 WHERE CF.ORDEM = :ordem
   AND C.ANO_PROCESSO = :ano_processo
   AND C.NUMERO_PROCESSO = :numero_processo)SQL";

// The header's save refuses, rather than overwrites, a quote whose state or
// total another user changed since it was read. The document's name is
// never the header's to write: it changes with its bytes, through the
// column's attach and remove alone.
const char *const ParticipantModify = R"SQL(UPDATE /*PRG# 7131*/ DORVA_MAT.COTACAO_COMPRA_FORNECEDOR
   SET CODIGO_MOEDA = :CODIGO_MOEDA,
       TIPO_FRETE = :TIPO_FRETE,
       VALOR_FRETE = :VALOR_FRETE,
       DESCONTO = :DESCONTO,
       ACRESCIMO = :ACRESCIMO,
       TIPO_ACRESCIMO = :TIPO_ACRESCIMO,
       PRAZO_ENTREGA = :PRAZO_ENTREGA,
       VALOR_TOTAL = :VALOR_TOTAL,
       ENCERRADA = :ENCERRADA,
       TIPO_DESCONTO = :TIPO_DESCONTO,
       DATA_VALIDADE = :DATA_VALIDADE,
       OBSERVACAO = :OBSERVACAO,
       ENVIOU_PROPOSTA = :ENVIOU_PROPOSTA,
       SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA,
       ID_CONDICAO_PAGAMENTO_COMPRA = :ID_CONDICAO_PAGAMENTO_COMPRA,
       FORMATO_ENVIO = :FORMATO_ENVIO,
       OBSERVACAO_FORNECEDOR = :OBSERVACAO_FORNECEDOR
 WHERE ID_COTACAO_COMPRA_FORNECEDOR = :OLD_ID_COTACAO_COMPRA_FORNECEDOR
   AND ENCERRADA IS NOT DISTINCT FROM :OLD_ENCERRADA
   AND VALOR_TOTAL IS NOT DISTINCT FROM :OLD_VALOR_TOTAL)SQL";

// Inserts a quote with every key supplied by the caller. ENCERRADA, OBSERVACAO and FORMATO_ENVIO
// are not among its columns, so they are left to the table.
const char *const ParticipantInsert =
    R"SQL(INSERT /*PRG# 7131*/ INTO DORVA_MAT.COTACAO_COMPRA_FORNECEDOR
  (ID_COTACAO_COMPRA_FORNECEDOR, ID_COTACAO_COMPRA, CODIGO_MOEDA, TIPO_FRETE, VALOR_FRETE,
   DESCONTO, PRAZO_ENTREGA, VALOR_TOTAL, TIPO_DESCONTO, DATA_VALIDADE, ENVIOU_PROPOSTA,
   SEQUENCIAL_LOCAL_ENTREGA, ID_CONDICAO_PAGAMENTO_COMPRA, ACRESCIMO, TIPO_ACRESCIMO,
   OBSERVACAO_FORNECEDOR)
VALUES
  (:ID_COTACAO_COMPRA_FORNECEDOR, :ID_COTACAO_COMPRA, :CODIGO_MOEDA, :TIPO_FRETE, :VALOR_FRETE,
   :DESCONTO, :PRAZO_ENTREGA, :VALOR_TOTAL, :TIPO_DESCONTO, :DATA_VALIDADE, :ENVIOU_PROPOSTA,
   :SEQUENCIAL_LOCAL_ENTREGA, :ID_CONDICAO_PAGAMENTO_COMPRA, :ACRESCIMO, :TIPO_ACRESCIMO,
   :OBSERVACAO_FORNECEDOR))SQL";

// Deletes by the key the row was read with, and checks neither state nor total, unlike the modify
// statement.
const char *const ParticipantDelete =
    R"SQL(DELETE /*PRG# 7131*/ FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR
 WHERE ID_COTACAO_COMPRA_FORNECEDOR = :OLD_ID_COTACAO_COMPRA_FORNECEDOR)SQL";

// Lists payment terms that have no supplier code, which makes them open to any supplier, together
// with those of :codigo_fornecedor, ordered by description for the column's payment combo.
const char *const PaymentTermSql = R"SQL(SELECT ID_CONDICAO_PAGAMENTO_COMPRA, DESCRICAO, DESCONTO
  FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA
 WHERE CODIGO_FORNECEDOR IS NULL
    OR CODIGO_FORNECEDOR = :codigo_fornecedor
 ORDER BY DESCRICAO)SQL";

QStringList lines(const char *text) {
    return QString::fromUtf8(text).split(u'\n');
}

// The minimum width equals the height, so a one-character button is never narrower than it is
// tall.
plat::ToolButton *smallButton(QWidget *parent, const QString &name, const QString &caption,
                              const QString &hint, int height) {
    auto *button = new plat::ToolButton(parent, name, caption, hint);
    button->setFixedHeight(height);
    button->setMinimumWidth(height);
    return button;
}

// Adds one fixed-height holder to a vertical stack and returns the holder's horizontal layout.
// Callers take line->parentWidget() as the parent for that row's controls.
QHBoxLayout *row(QVBoxLayout *rows, int height) {
    auto *line = new QHBoxLayout;
    line->setContentsMargins(2, 0, 2, 0);
    line->setSpacing(3);
    // Made inside the rows' panel: a widget made without a parent would
    // be made a window first.
    auto *holder = new QWidget(rows->parentWidget());
    holder->setFixedHeight(height);
    holder->setLayout(line);
    rows->addWidget(holder);
    return line;
}

// Sets the object name and returns the same widget, so a widget can be made and named in one
// expression.
template <class T> T *named(T *widget, const QString &name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

// Reads a colour whose lowest byte is red, the next byte green and the third byte blue. For
// example, 0x0000FF gives red 255 and 0xFF0000 gives blue 255. Bits above the third byte are
// ignored.
QColor delphiColor(unsigned bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The test is n % 2 == 1, so columns 1, 3, 5 take the first shade, and 2, 4 and also 0 take the
// second, which makes neighbouring columns alternate.
QColor columnColor(int n) {
    return delphiColor(n % 2 == 1 ? 16777175u : 13565951u);
}

// The header alternates in the same way: cyan on odd columns and yellow on even ones.
QColor headerColor(int n) {
    return n % 2 == 1 ? QColor(Qt::cyan) : QColor(Qt::yellow);
}

// Odd columns mark the winner in cyan, and even columns in the given byte-ordered colour.
QColor winnerColor(int n) {
    return n % 2 == 1 ? QColor(Qt::cyan) : delphiColor(8454143u);
}

QColor idealColor() {
    return delphiColor(14811105u);
}

// Heights follow the font but never fall below 19 and 22 pixels. For example, a font 16 pixels
// high gives rowHeight 20, termHeight 24 and headerHeight 42, room for two text lines. termsRows
// 12 covers buildTerms' eleven rows plus the attachment line, and buttonRows 3 covers
// buildButtons' three rows.
Metrics metrics(const QFont &font) {
    const QFontMetrics fm(font);
    Metrics m;
    m.rowHeight = qMax(19, fm.height() + 4);
    m.termHeight = qMax(22, fm.height() + 8);
    m.stripHeight = 6;
    m.headerHeight = 2 * fm.height() + 10;
    m.termsRows = 12;
    m.buttonRows = 3;
    return m;
}

QStringList headerSql() {
    return lines(ParticipantSql);
}

QStringList headerModifySql() {
    return lines(ParticipantModify);
}

// The row titles for the term rows. The first eleven follow buildTerms' rows in order, ending with
// Total, and the empty entries are rows without a title.
QStringList termTitles() {
    return {QStringLiteral("Local Entrega"),
            QStringLiteral("Prazo Entrega"),
            QStringLiteral("Validade"),
            QStringLiteral("Prazo Pagamento"),
            QStringLiteral("Moeda"),
            QStringLiteral("Frete por Conta"),
            QStringLiteral("Valor Frete"),
            QStringLiteral("Observações"),
            QStringLiteral("Desconto"),
            QStringLiteral("Acréscimo"),
            QStringLiteral("Total"),
            QString(),
            QStringLiteral("Formato Envio"),
            QString(),
            QString()};
}

// Each entry gives the stem that names the grid column, the field stem that field() numbers per
// participant, the caption, the display format and whether the column shows. The list is built
// once on first call, and buildGrid creates the grid columns in this order. VENCEDOR here is the
// hidden per-participant column, not the general one.
const QList<PriceColumn> &priceColumns() {
    static const QList<PriceColumn> columns = {
        {"QUANTIDADE", "QUANTIDADE_COMPRA", "Disp.", "", true},
        {"VALOR_UNITARIO", "VALOR_UNITARIO", "Unitário", ",0.00000", true},
        {"PERCENTUAL_ICMS", "PERCENTUAL_ICMS", "%ICMS", ",0.00", true},
        {"VALOR_IMPOSTO", "VALOR_IMPOSTO", "IPI", ",0.00", true},
        {"ST", "VALOR_ICMS_ST", "ST", ",0.00", true},
        {"TIPO_IMPOSTO", "TIPO_IMPOSTO", "Tipo", "", true},
        {"ACRESCIMO", "VALOR_ACRESCIMO", "Acresc", ",0.00", true},
        {"DESCONTO", "VALOR_DESCONTO", "Desc", ",0.00", true},
        {"VALOR_TOTAL", "VALOR_TOTAL", "Total", ",0.00", true},
        {"MARCA", "MARCA", "Marca", "", true},
        {"VENCEDOR", "VENCEDOR", "VENCEDOR", "", false},
    };
    return columns;
}

// Delegates to the other constructor for the data sets, then builds the widgets.
SupplierColumn::SupplierColumn(int n, QObject *owner, QWidget *parent, plat::DataSource *sheetData,
                               plat::DataSource *parameters, plat::DataSource *adjustmentTypes,
                               const Metrics &metrics)
    : SupplierColumn(n, owner) {
    buildControls(parent, sheetData, parameters, adjustmentTypes, metrics);
}

// Makes only the data sets. A column made this way has no widgets until buildControls is called.
SupplierColumn::SupplierColumn(int n, QObject *owner) : m_n(n) {
    buildDataSets(owner);
}

void SupplierColumn::buildControls(QWidget *parent, plat::DataSource *sheetData,
                                   plat::DataSource *parameters, plat::DataSource *adjustmentTypes,
                                   const Metrics &metrics) {
    // Returns at once when hasControls() holds, so a second call cannot make a second set of
    // widgets.
    if (hasControls())
        return;
    pnlFornecedor = new plat::Panel(parent, name(QStringLiteral("pnlFornecedor")));
    // Coloured before its controls are made, which take the colour as they
    // are made: a colour given afterwards would be handed down to each.
    pnlFornecedor->setColor(columnColor(m_n > 0 ? m_n : 1));
    auto *stack = new QVBoxLayout(pnlFornecedor);
    stack->setContentsMargins(0, 0, 1, 0);
    stack->setSpacing(0);
    buildHeader(metrics);
    buildGrid(sheetData, metrics);
    buildTerms(parameters, adjustmentTypes, metrics);
    buildButtons(metrics);
    stack->addWidget(pnlMovimentacao);
    stack->addWidget(PanelFornecedor);
    // Only the grid gets a stretch factor (1), so the fixed-height strip, header, terms and
    // buttons keep their sizes and the grid takes the rest.
    stack->addWidget(cxGrid, 1);
    stack->addWidget(PanelFornecedorCotacao);
    stack->addWidget(PanelFornecedorBotoes);
    // paint runs last because it reaches into panels, labels and the grid of all four sections.
    paint();
    pnlFornecedor->setProperty("Tag", -1);
    pnlFornecedor->hide();
}

// Column 3 gives "_3", while column 0 or below gives an empty suffix.
QString SupplierColumn::suffix() const {
    return m_n > 0 ? u'_' + QString::number(m_n) : QString();
}

// Column 0 or below uses the bare stem. Any other column uses what comparison::field gives for
// that stem and column number.
QString SupplierColumn::field(const QString &fieldStem) const {
    return m_n > 0 ? comparison::field(fieldStem, m_n) : fieldStem;
}

// Q_Fornecedor keeps its edits cached and has Upd_Fornecedor as its update object, whose modify,
// insert and delete statements write them. All four objects are made with owner as their parent,
// not with the column.
void SupplierColumn::buildDataSets(QObject *owner) {
    Upd_Fornecedor = new plat::UpdateSQL(owner);
    Upd_Fornecedor->setObjectName(name(QStringLiteral("Upd_Fornecedor")));
    Upd_Fornecedor->setModifySQL(headerModifySql());
    Upd_Fornecedor->setInsertSQL(lines(ParticipantInsert));
    Upd_Fornecedor->setDeleteSQL(lines(ParticipantDelete));

    Q_Fornecedor = new plat::Query(owner);
    Q_Fornecedor->setObjectName(name(QStringLiteral("Q_Fornecedor")));
    Q_Fornecedor->setDatabaseName(Database);
    Q_Fornecedor->setSql(headerSql());
    Q_Fornecedor->setCachedUpdates(true);
    Q_Fornecedor->setUpdateObject(Upd_Fornecedor);
    DS_Fornecedor = new plat::DataSource(Q_Fornecedor, owner);
    DS_Fornecedor->setObjectName(name(QStringLiteral("DS_Fornecedor")));

    // The payment-terms lookup feeding cmbPrazoPagamento. Its :codigo_fornecedor is not bound
    // here.
    Q_PrazoPagamento = new plat::Query(owner);
    Q_PrazoPagamento->setObjectName(name(QStringLiteral("Q_PrazoPagamento")));
    Q_PrazoPagamento->setDatabaseName(Database);
    Q_PrazoPagamento->setSql(lines(PaymentTermSql));
    DS_PrazoPagamento = new plat::DataSource(Q_PrazoPagamento, owner);
    DS_PrazoPagamento->setObjectName(name(QStringLiteral("DS_PrazoPagamento")));
}

// Builds a thin navigation strip whose back and forward buttons start hidden. Below it comes the
// header, with the supplier's bold name stacked over the seller line, and at the right an image
// slot and the remove button.
void SupplierColumn::buildHeader(const Metrics &metrics) {
    pnlMovimentacao = new plat::Panel(pnlFornecedor, name(QStringLiteral("pnlMovimentacao")));
    pnlMovimentacao->setFixedHeight(metrics.stripHeight);
    btnVolta = new plat::ToolButton(pnlMovimentacao, name(QStringLiteral("btnVolta")),
                                    QStringLiteral("<<"));
    btnAvanca = new plat::ToolButton(pnlMovimentacao, name(QStringLiteral("btnAvanca")),
                                     QStringLiteral(">>"));
    btnVolta->hide();
    btnAvanca->hide();

    PanelFornecedor = new plat::Panel(pnlFornecedor, name(QStringLiteral("PanelFornecedor")));
    PanelFornecedor->setFixedHeight(metrics.headerHeight);
    auto *header = new QHBoxLayout(PanelFornecedor);
    header->setContentsMargins(4, 2, 2, 2);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    txtRazaoFornecedor =
        named(new QLabel(PanelFornecedor), name(QStringLiteral("txtRazaoFornecedor")));
    QFont bold = txtRazaoFornecedor->font();
    bold.setBold(true);
    txtRazaoFornecedor->setFont(bold);
    txtRazaoFornecedor->setCursor(Qt::PointingHandCursor);
    txtVendedorFornecedor =
        named(new QLabel(PanelFornecedor), name(QStringLiteral("txtVendedorFornecedor")));
    // The Ignored horizontal policy lets a long name be cut instead of widening the column, and
    // the 40-pixel minimum keeps some of it visible.
    for (QLabel *label : {txtRazaoFornecedor, txtVendedorFornecedor}) {
        label->setMinimumWidth(40);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        names->addWidget(label);
    }
    header->addLayout(names, 1);
    pnlBotoesFornecedor =
        new plat::Panel(PanelFornecedor, name(QStringLiteral("pnlBotoesFornecedor")));
    auto *buttons = new QHBoxLayout(pnlBotoesFornecedor);
    buttons->setContentsMargins(2, 0, 2, 0);
    imgFornecedor = named(new QLabel(pnlBotoesFornecedor), name(QStringLiteral("imgFornecedor")));
    imgFornecedor->setFixedSize(20, 20);
    btnExcluiFornecedor =
        smallButton(pnlBotoesFornecedor, name(QStringLiteral("btnExcluiFornecedor")),
                    QStringLiteral("X"), QStringLiteral("Excluir Participante"), 22);
    buttons->addWidget(imgFornecedor);
    buttons->addWidget(btnExcluiFornecedor);
    header->addWidget(pnlBotoesFornecedor);
}

void SupplierColumn::buildGrid(plat::DataSource *sheetData, const Metrics &metrics) {
    cxGrid = new plat::Grid(pnlFornecedor, name(QStringLiteral("cxGrid")));
    cxGridLevel = new QObject(cxGrid);
    cxGridLevel->setObjectName(name(QStringLiteral("cxGridLevel")));
    // Every grid column name is this view's name plus stem plus suffix, and column() rebuilds the
    // same name to look it up.
    cxGridFor = cxGrid->createTableView(name(QStringLiteral("cxGridFor")));
    cxGridFor->setTitleClickSorts(false);
    cxGridFor->verticalHeader()->setDefaultSectionSize(metrics.rowHeight);
    cxGridFor->setWordWrap(false);
    const QString view = name(QStringLiteral("cxGridFor"));
    {
        // The batch guard lives only inside this block, so the column batch ends before the
        // header's resize signal is connected below.
        const plat::GridTableView::ColumnBatch batch(cxGridFor);
        // A null sheet source leaves the view with no data set.
        cxGridFor->setDataSet(sheetData ? sheetData->dataSet() : nullptr);
        for (const PriceColumn &c : priceColumns()) {
            const QString stem = QLatin1String(c.stem);
            plat::GridColumn *column =
                cxGridFor->createColumn(view + stem + suffix(), field(QLatin1String(c.fieldStem)),
                                        QString::fromUtf8(c.caption));
            column->setVisible(c.visible);
            column->setDisplayFormat(QLatin1String(c.format));
            // Numeric columns align right. The tax kind is centred with a '%'/'$' pick list, and
            // the brand keeps the default alignment.
            if (stem != u"TIPO_IMPOSTO" && stem != u"MARCA")
                column->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (stem == u"TIPO_IMPOSTO") {
                column->setPickList({QStringLiteral("%"), QStringLiteral("$")});
                column->setAlignment(Qt::AlignCenter);
            }
            // The item total is computed from the others.
            if (stem == u"VALOR_TOTAL")
                column->setReadOnly(true);
        }
        // The material's winner, as a supplier number.
        plat::GridColumn *generalColumn =
            cxGridFor->createColumn(view + QStringLiteral("VENCEDOR"), QStringLiteral("VENCEDOR"));
        // This column is named without the suffix and bound to the unnumbered VENCEDOR field, and
        // column("GERAL") finds it by that name.
        generalColumn->setVisible(false);
    }
    // The columns are as wide as their captions and the values they show
    // (the view fits them when the comparison opens and when a value grows);
    // the column panel follows them, so that every price reads whole.
    QObject::connect(cxGridFor->horizontalHeader(), &QHeaderView::sectionResized, pnlFornecedor,
                     [this] { pnlFornecedor->setFixedWidth(naturalWidth()); });
    // No section stretches and all are interactive, so each column keeps its own width and
    // naturalWidth can sum the widths as they are.
    cxGridFor->horizontalHeader()->setStretchLastSection(false);
    cxGridFor->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

// Builds eleven fixed-height rows of quote terms bound to the header query, followed by the
// attachment line. The panel is fixed at termsRows rows of termHeight plus 2 pixels.
void SupplierColumn::buildTerms(plat::DataSource *parameters, plat::DataSource *types,
                                const Metrics &metrics) {
    const int h = metrics.termHeight;
    PanelFornecedorCotacao =
        new plat::Panel(pnlFornecedor, name(QStringLiteral("PanelFornecedorCotacao")));
    PanelFornecedorCotacao->setFixedHeight(metrics.termsRows * h + 2);
    PanelFornecedorCotacao->setFocusPolicy(Qt::NoFocus);
    auto *outer = new QVBoxLayout(PanelFornecedorCotacao);
    outer->setContentsMargins(0, 2, 0, 0);
    outer->setSpacing(0);
    PanelFornecedorDados =
        new plat::Panel(PanelFornecedorCotacao, name(QStringLiteral("PanelFornecedorDados")));
    auto *rows = new QVBoxLayout(PanelFornecedorDados);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    outer->addWidget(PanelFornecedorDados);
    // Each row's controls are made inside its row: moving them there
    // afterwards would cost as much as making them.
    QWidget *here = PanelFornecedorDados;

    // edit and text take here by reference, so each makes its control in whichever row is current
    // when called. Edits are two pixels shorter than the row, and a width of 0 or less leaves the
    // width free.
    auto edit = [&](const QString &base, const QString &fieldName, int width) {
        auto *e = new plat::DBEdit(DS_Fornecedor, fieldName, here);
        e->setObjectName(name(base));
        e->setFixedHeight(h - 2);
        if (width > 0)
            e->setFixedWidth(width);
        return e;
    };
    // Texts may be cut (Ignored policy) and fill their own background, so the Window colour that
    // paint sets shows behind them.
    auto text = [&](const QString &base, plat::DataSource *source, const QString &fieldName) {
        auto *t = new plat::DBText(source, fieldName, here);
        t->setObjectName(name(base));
        t->setMinimumWidth(20);
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        t->setAutoFillBackground(true);
        return t;
    };
    const QFontMetrics fm(PanelFornecedorDados->font());
    // The edit widths fit a five-digit code and a value such as 999.999,99, plus 14 pixels each.
    const int code = fm.horizontalAdvance(QStringLiteral("99999")) + 14;
    const int amount = fm.horizontalAdvance(QStringLiteral("999.999,99")) + 14;

    QHBoxLayout *line = row(rows, h);
    here = line->parentWidget();
    edtLocalEntrega =
        edit(QStringLiteral("edtLocalEntrega"), QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), code);
    btnLocalEntrega = smallButton(here, name(QStringLiteral("btnLocalEntrega")),
                                  QStringLiteral("..."), QString(), h - 2);
    txtLocalEntrega =
        text(QStringLiteral("txtLocalEntrega"), DS_Fornecedor, QStringLiteral("DESCRICAO_LOCAL"));
    line->addWidget(edtLocalEntrega);
    line->addWidget(btnLocalEntrega);
    line->addWidget(txtLocalEntrega, 1);

    line = row(rows, h);
    here = line->parentWidget();
    edtPrazoEntrega =
        edit(QStringLiteral("edtPrazoEntrega"), QStringLiteral("PRAZO_ENTREGA"), code);
    txtPrazoEntrega = text(QStringLiteral("txtPrazoEntrega"), parameters,
                           QStringLiteral("DESCRICAO_PRAZO_ENTREGA"));
    line->addWidget(edtPrazoEntrega);
    line->addWidget(txtPrazoEntrega, 1);

    line = row(rows, h);
    here = line->parentWidget();
    edtValidade = new plat::DBDateEdit(DS_Fornecedor, QStringLiteral("DATA_VALIDADE"), here);
    edtValidade->setObjectName(name(QStringLiteral("edtValidade")));
    edtValidade->setFixedHeight(h - 2);
    // Fits a date written as 00/00/0000, plus 16 pixels.
    edtValidade->setFixedWidth(fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    line->addWidget(edtValidade);
    line->addStretch(1);

    line = row(rows, h);
    here = line->parentWidget();
    // Lists Q_PrazoPagamento's descriptions and writes the chosen term's ID into the header's
    // ID_CONDICAO_PAGAMENTO_COMPRA.
    cmbPrazoPagamento = new plat::DBLookupComboBox(here);
    cmbPrazoPagamento->setObjectName(name(QStringLiteral("cmbPrazoPagamento")));
    cmbPrazoPagamento->setListSource(DS_PrazoPagamento);
    cmbPrazoPagamento->setListField(QStringLiteral("DESCRICAO"));
    cmbPrazoPagamento->setKeyField(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"));
    cmbPrazoPagamento->setDataSource(DS_Fornecedor);
    cmbPrazoPagamento->setDataField(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"));
    cmbPrazoPagamento->setFixedHeight(h - 2);
    cmbPrazoPagamento->setMinimumWidth(60);
    cmbPrazoPagamento->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    btnCadastroPrazoPagamento =
        smallButton(here, name(QStringLiteral("btnCadastroPrazoPagamento")), QStringLiteral("+"),
                    QStringLiteral("Cadastrar Condições de Pagamento"), h - 2);
    line->addWidget(cmbPrazoPagamento, 1);
    line->addWidget(btnCadastroPrazoPagamento);

    line = row(rows, h);
    here = line->parentWidget();
    edtMoeda = edit(QStringLiteral("edtMoeda"), QStringLiteral("CODIGO_MOEDA"), code);
    btnMoeda = smallButton(here, name(QStringLiteral("btnMoeda")), QStringLiteral("..."), QString(),
                           h - 2);
    txtMoeda = text(QStringLiteral("txtMoeda"), DS_Fornecedor, QStringLiteral("DESCRICAO_MOEDA"));
    line->addWidget(edtMoeda);
    line->addWidget(btnMoeda);
    line->addWidget(txtMoeda, 1);

    line = row(rows, h);
    here = line->parentWidget();
    rdgFretePorConta = new plat::DBRadioGroup(here, name(QStringLiteral("rdgFretePorConta")));
    rdgFretePorConta->setItems(
        {QStringLiteral("Emitente"), QStringLiteral("Destinatário"), QStringLiteral("A Retirar")});
    // Values pair with the items by position: Emitente stores C, Destinatário F and A Retirar R in
    // TIPO_FRETE.
    rdgFretePorConta->setValues({QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("R")});
    rdgFretePorConta->setColumns(3);
    rdgFretePorConta->setFlat(true);
    rdgFretePorConta->setDataSource(DS_Fornecedor);
    rdgFretePorConta->setDataField(QStringLiteral("TIPO_FRETE"));
    rdgFretePorConta->setFixedHeight(h);
    rdgFretePorConta->layout()->setContentsMargins(0, 0, 0, 0);
    // Removes the group box border and spacing, so the three choices sit flat in one row of height
    // h.
    rdgFretePorConta->setStyleSheet(
        QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
    line->addWidget(rdgFretePorConta, 1);

    line = row(rows, h);
    here = line->parentWidget();
    edtValorFrete = edit(QStringLiteral("edtValorFrete"), QStringLiteral("VALOR_FRETE"), amount);
    edtValorFrete->setAlignment(Qt::AlignRight);
    line->addWidget(edtValorFrete);
    line->addStretch(1);

    line = row(rows, h);
    here = line->parentWidget();
    // The observation edit shows one unwrapped line with no scroll bars, and btnObservacao sits
    // beside it.
    edtObservacao = new plat::DBMemo(DS_Fornecedor, QStringLiteral("OBSERVACAO_FORNECEDOR"), here);
    edtObservacao->setObjectName(name(QStringLiteral("edtObservacao")));
    edtObservacao->setFixedHeight(h - 2);
    edtObservacao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtObservacao->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtObservacao->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnObservacao = smallButton(here, name(QStringLiteral("btnObservacao")), QStringLiteral("..."),
                                QStringLiteral("Alterar Observações"), h - 2);
    line->addWidget(edtObservacao, 1);
    line->addWidget(btnObservacao);

    // Each kind box lists the adjustment types' TIPO values and writes the choice into the given
    // description field of the header. Its width fits one '$' plus 36 pixels for the frame and
    // arrow.
    auto typeBox = [&](const QString &base, const QString &fieldName) {
        auto *box = new plat::DBLookupComboBox(here);
        box->setObjectName(name(base));
        box->setListSource(types);
        box->setListField(QStringLiteral("TIPO"));
        box->setKeyField(QStringLiteral("TIPO"));
        box->setDataSource(DS_Fornecedor);
        box->setDataField(fieldName);
        box->setFixedHeight(h - 2);
        box->setFixedWidth(fm.horizontalAdvance(QStringLiteral("$")) + 36);
        return box;
    };
    line = row(rows, h);
    here = line->parentWidget();
    edtDesconto = edit(QStringLiteral("edtDesconto"), QStringLiteral("DESCONTO"), amount);
    edtDesconto->setAlignment(Qt::AlignRight);
    edtTipoDesconto =
        typeBox(QStringLiteral("edtTipoDesconto"), QStringLiteral("DESCRICAO_TIPO_DESCONTO"));
    line->addWidget(edtDesconto);
    line->addWidget(edtTipoDesconto);
    line->addStretch(1);

    line = row(rows, h);
    here = line->parentWidget();
    edtAcrescimo = edit(QStringLiteral("edtAcrescimo"), QStringLiteral("ACRESCIMO"), amount);
    edtAcrescimo->setAlignment(Qt::AlignRight);
    edtTipoAcrescimo =
        typeBox(QStringLiteral("edtTipoAcrescimo"), QStringLiteral("DESCRICAO_TIPO_ACRESCIMO"));
    line->addWidget(edtAcrescimo);
    line->addWidget(edtTipoAcrescimo);
    line->addStretch(1);

    line = row(rows, h);
    here = line->parentWidget();
    // The currency symbol has a fixed width fitting "US$" plus 8 pixels, and the bold total takes
    // the rest of the row.
    txtCifraMoeda =
        text(QStringLiteral("txtCifraMoeda"), DS_Fornecedor, QStringLiteral("CIFRA_MOEDA"));
    txtCifraMoeda->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    txtCifraMoeda->setFixedWidth(fm.horizontalAdvance(QStringLiteral("US$")) + 8);
    txtValorTotal =
        text(QStringLiteral("txtValorTotal"), DS_Fornecedor, QStringLiteral("VALOR_TOTAL"));
    QFont bold = txtValorTotal->font();
    bold.setBold(true);
    txtValorTotal->setFont(bold);
    line->addWidget(txtCifraMoeda);
    line->addWidget(txtValorTotal, 1);

    // The attachment line sits in PanelFornecedorCotacao under PanelFornecedorDados, not among the
    // term rows, and its name text is bound to NOME_ANEXO.
    pnlAnexoFornecedor =
        new plat::Panel(PanelFornecedorCotacao, name(QStringLiteral("pnlAnexoFornecedor")));
    pnlAnexoFornecedor->setFixedHeight(h);
    auto *anexo = new QHBoxLayout(pnlAnexoFornecedor);
    anexo->setContentsMargins(2, 0, 2, 0);
    anexo->setSpacing(3);
    lblCaminhoDocumento = named(new QLabel(QStringLiteral("Anexo"), pnlAnexoFornecedor),
                                name(QStringLiteral("lblCaminhoDocumento")));
    btnAdicDocumento = smallButton(pnlAnexoFornecedor, name(QStringLiteral("btnAdicDocumento")),
                                   QStringLiteral("+"), QString(), h - 2);
    btnExcDocumento = smallButton(pnlAnexoFornecedor, name(QStringLiteral("btnExcDocumento")),
                                  QStringLiteral("-"), QString(), h - 2);
    txtAnexo = new plat::DBText(DS_Fornecedor, QStringLiteral("NOME_ANEXO"), pnlAnexoFornecedor);
    txtAnexo->setObjectName(name(QStringLiteral("txtAnexo")));
    txtAnexo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    txtAnexo->setCursor(Qt::PointingHandCursor);
    anexo->addWidget(lblCaminhoDocumento);
    anexo->addWidget(btnAdicDocumento);
    anexo->addWidget(btnExcDocumento);
    anexo->addWidget(txtAnexo, 1);
    outer->addWidget(pnlAnexoFornecedor);
    // The trailing stretch takes any height the fixed panel has beyond the rows and the attachment
    // line.
    outer->addStretch(1);
}

// Builds three rows. The first holds the proposal medium and attachment format with the send
// button. The second holds the two winner buttons with the red credits notice pushed to the right.
// The third holds the close-quote button after a vertical separator.
void SupplierColumn::buildButtons(const Metrics &metrics) {
    const int h = metrics.termHeight;
    PanelFornecedorBotoes =
        new plat::Panel(pnlFornecedor, name(QStringLiteral("PanelFornecedorBotoes")));
    PanelFornecedorBotoes->setFixedHeight(metrics.buttonRows * h + 4);
    auto *rows = new QVBoxLayout(PanelFornecedorBotoes);
    rows->setContentsMargins(0, 0, 0, 4);
    rows->setSpacing(0);

    QHBoxLayout *line = row(rows, h);
    QWidget *here = line->parentWidget();
    ComboProposta = named(new QComboBox(here), name(QStringLiteral("ComboProposta")));
    ComboProposta->addItems({QStringLiteral("Impresso"), QStringLiteral("E-Mail")});
    ComboProposta->setFixedHeight(h - 2);
    cmbFormatoAnexo = named(new QComboBox(here), name(QStringLiteral("cmbFormatoAnexo")));
    cmbFormatoAnexo->addItems({QStringLiteral("PDF"), QStringLiteral("Excel")});
    // PDF, the first item, is the starting attachment format.
    cmbFormatoAnexo->setCurrentIndex(0);
    cmbFormatoAnexo->setFixedHeight(h - 2);
    btnEnviarProposta = new plat::ToolButton(here, name(QStringLiteral("btnEnviarProposta")),
                                             QStringLiteral("Enviar Convite"),
                                             QStringLiteral("Imprimir Proposta Compra"));
    btnEnviarProposta->setFixedHeight(h - 2);
    btnEnviarProposta->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    line->addWidget(ComboProposta);
    line->addWidget(cmbFormatoAnexo);
    line->addWidget(btnEnviarProposta);
    line->addStretch(1);

    line = row(rows, h);
    here = line->parentWidget();
    btnAlteraVencedor = new plat::ToolButton(here, name(QStringLiteral("btnAlteraVencedor")),
                                             QStringLiteral("Adicionar Vencedor"),
                                             QStringLiteral("Adicionar/Remover Vencedor"));
    btnVencedor = new plat::ToolButton(here, name(QStringLiteral("btnVencedor")),
                                       QStringLiteral("Alterar Vencedor"),
                                       QStringLiteral("Alterar o vencedor"));
    lblCreditoFornecedor = named(new QLabel(QStringLiteral("Existem Créditos..."), here),
                                 name(QStringLiteral("lblCreditoFornecedor")));
    lblCreditoFornecedor->setCursor(Qt::PointingHandCursor);
    QPalette red = lblCreditoFornecedor->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblCreditoFornecedor->setPalette(red);
    for (plat::ToolButton *b : {btnAlteraVencedor, btnVencedor})
        b->setFixedHeight(h - 2);
    line->addWidget(btnAlteraVencedor);
    line->addWidget(btnVencedor);
    line->addStretch(1);
    line->addWidget(lblCreditoFornecedor);

    line = row(rows, h);
    here = line->parentWidget();
    pnlLinha = named(new QFrame(here), name(QStringLiteral("pnlLinha")));
    pnlLinha->setFrameShape(QFrame::VLine);
    pnlLinha->setFrameShadow(QFrame::Sunken);
    btnEncerrarCotacao = new plat::ToolButton(here, name(QStringLiteral("btnEncerrarCotacao")),
                                              QStringLiteral("Encerrar Cotação"));
    btnEncerrarCotacao->setFixedHeight(h - 2);
    btnEncerrarCotacao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    line->addWidget(pnlLinha);
    line->addWidget(btnEncerrarCotacao);
    line->addStretch(1);
}

// Column 0 or below is painted as column 1. Body panels take the light column shade and the two
// header panels the header colour. The listed labels and texts get the shade as both Window and
// Base, so their filled backgrounds match the panel, and the grid's Base takes it too.
void SupplierColumn::paint() {
    const QColor light = columnColor(m_n > 0 ? m_n : 1);
    for (plat::Panel *panel : {pnlMovimentacao, PanelFornecedorCotacao, PanelFornecedorDados,
                               pnlAnexoFornecedor, PanelFornecedorBotoes})
        panel->setColor(light);
    for (plat::Panel *panel : {PanelFornecedor, pnlBotoesFornecedor})
        panel->setColor(headerColor(m_n > 0 ? m_n : 1));
    for (QWidget *w : std::initializer_list<QWidget *>{
             txtLocalEntrega, txtPrazoEntrega, txtMoeda, txtCifraMoeda, txtValorTotal,
             lblCaminhoDocumento, txtAnexo, lblCreditoFornecedor, pnlLinha, rdgFretePorConta}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, light);
        p.setColor(QPalette::Base, light);
        w->setPalette(p);
    }
    QPalette grid = cxGridFor->palette();
    grid.setColor(QPalette::Base, light);
    cxGridFor->setPalette(grid);
}

// "GERAL" maps to the single unsuffixed VENCEDOR column, and any other stem maps to view name +
// stem + suffix, as buildGrid named it.
plat::GridColumn *SupplierColumn::column(const QString &stem) const {
    const QString view = name(QStringLiteral("cxGridFor"));
    if (stem == u"GERAL")
        return cxGridFor->columnByName(view + QStringLiteral("VENCEDOR"));
    return cxGridFor->columnByName(view + stem + suffix());
}

// The grid part is both frames plus 2 pixels plus every visible column's width, so hidden columns
// add nothing. For example, a frame of 1 and visible widths of 60 and 80 give 2 + 2 + 140 = 144.
// The result is the largest of this, the terms width and the freight group's hint plus 8.
int SupplierColumn::naturalWidth() const {
    int grid = 2 + cxGridFor->frameWidth() * 2;
    for (const plat::GridColumn *c : cxGridFor->columns())
        if (c->isVisible())
            grid += c->width();
    // The delivery days with their counting rule, the three freight
    // choices; longer descriptions are cut. The texts are measured once: the
    // width is asked again whenever a grid column is sized.
    if (m_termsWidth < 0) {
        const QFontMetrics fm(PanelFornecedorDados->font());
        // A negative m_termsWidth means not yet measured. The terms width is the code edit's width
        // as buildTerms sizes it (99999 plus 14), 8 more, and the longest-worded counting text the
        // parameters query can give.
        m_termsWidth =
            fm.horizontalAdvance(QStringLiteral("99999")) + 14 + 8 +
            fm.horizontalAdvance(QStringLiteral("dias a contar da Data Aprovação da O.C."));
    }
    return qMax(grid, qMax(m_termsWidth, rdgFretePorConta->sizeHint().width() + 8));
}

// The editable term controls in row order, followed by the two proposal combos.
QList<QWidget *> SupplierColumn::termControls() const {
    return {edtLocalEntrega,  edtPrazoEntrega,  edtValidade,   cmbPrazoPagamento, edtMoeda,
            rdgFretePorConta, edtValorFrete,    edtObservacao, edtDesconto,       edtTipoDesconto,
            edtAcrescimo,     edtTipoAcrescimo, ComboProposta, cmbFormatoAnexo};
}

// Every tool button of the column except the hidden back and forward pair.
QList<plat::ToolButton *> SupplierColumn::buttons() const {
    return {btnExcluiFornecedor, btnLocalEntrega,   btnCadastroPrazoPagamento, btnMoeda,
            btnObservacao,       btnAdicDocumento,  btnExcDocumento,           btnAlteraVencedor,
            btnVencedor,         btnEnviarProposta, btnEncerrarCotacao};
}

} // namespace sheet
