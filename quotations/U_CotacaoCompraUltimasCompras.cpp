/*
 * Builds and fills the modal "Detalhes" window for the material on the current row of a
 * TF_CotacaoCompraDetalhe. openLastPurchases creates the window and binds its header to the detail
 * form's DS_Material. FormShow then reads the material code and the process year and number from
 * that detail form, binds them into the queries, and opens them. The three tab grids read
 * Q_UltimasCompras, Q_Estoque and Q_QtdeAjustada. Q_Fornecedor is filled only for the
 * justification dialog that btnAlterar opens, and Q_QtdeAjustada is reopened when that dialog
 * returns. Each grid query's afterOpen hook applies one amount format to its numeric fields.
 */
#include "U_CotacaoCompraUltimasCompras.h"

#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheJustificativa.h"
#include "U_DORVA.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "format/DisplayFormat.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "windows/Glyphs.h"
#include "windows/ToolButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The ten latest entries: ordered first, then cut.
const char *const LastPurchasesSql = R"SQL(SELECT N.DATA_EMISSAO AS DATA,
       N.CODIGO_EMPRESA,
       N.NOTA_ENTRADA,
       I.QUANTIDADE_CONVERSAO,
       I.CODIGO_UNIDADE_MEDIDA,
       I.VALOR_TOTAL / CASE WHEN I.QUANTIDADE_CONVERSAO = 0 THEN 1
                            ELSE I.QUANTIDADE_CONVERSAO END AS VALOR_ULTIMA_COMPRA,
       F.RAZAO_SOCIAL AS FORNECEDOR_ULTIMA_COMPRA
  FROM DORVA_MAT.ITEM_ENTRADA I,
       DORVA_MAT.NOTA_ENTRADA N,
       DORVA_MAT.FORNECEDOR F
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA
   AND F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR
   AND I.CODIGO_MATERIAL = :codigo_material
 ORDER BY N.DATA_EMISSAO DESC, N.NOTA_ENTRADA
 FETCH FIRST 10 ROWS ONLY)SQL";

// A warehouse's stock once, however many of its addresses hold stock rows
// of the material.
const char *const StockSql = R"SQL(SELECT /*PRG# 1733*/ A.CODIGO_EMPRESA,
       A.CODIGO_ALMOXARIFADO,
       A.NOME,
       DORVA_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(:MATERIAL, A.CODIGO_ALMOXARIFADO, SYSDATE)
           AS QUANTIDADE_ATUAL,
       MAX(U.CODIGO_UNIDADE_MEDIDA) AS DESCRICAO
  FROM DORVA_MAT.ESTOQUE E
  JOIN DORVA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
  JOIN DORVA_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = E.CODIGO_UNIDADE_MEDIDA
 WHERE E.CODIGO_MATERIAL = :MATERIAL
 GROUP BY A.CODIGO_EMPRESA, A.CODIGO_ALMOXARIFADO, A.NOME
 ORDER BY A.CODIGO_EMPRESA, A.CODIGO_ALMOXARIFADO)SQL";

// Lists, for the process (year, number), every participant whose QUANTIDADE differs from
// QUANTIDADE_COMPRA for this material. There is one row per quoted material row, ordered by
// supplier code. NVL shows the trade name when the supplier has one, and the legal name otherwise.
const char *const AdjustedSql = R"SQL(SELECT F.CODIGO_FORNECEDOR,
       NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) AS RAZAO_SOCIAL,
       CM.QUANTIDADE AS QUANTIDADE_AJUSTADA,
       CM.CODIGO_UNIDADE_MEDIDA,
       CM.JUSTIFICATIVA_QUANTIDADE
  FROM DORVA_MAT.COTACAO_COMPRA_MATERIAL CM,
       DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF,
       DORVA_MAT.COTACAO_COMPRA C,
       DORVA_MAT.FORNECEDOR F
 WHERE CF.ID_COTACAO_COMPRA_FORNECEDOR = CM.ID_COTACAO_COMPRA_FORNECEDOR
   AND C.ID_COTACAO_COMPRA = CF.ID_COTACAO_COMPRA
   AND F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR
   AND C.ANO_PROCESSO = :ano_processo
   AND C.NUMERO_PROCESSO = :numero_processo
   AND CM.CODIGO_MATERIAL = :codigo_material
   AND CM.QUANTIDADE_COMPRA <> CM.QUANTIDADE
 ORDER BY F.CODIGO_FORNECEDOR)SQL";

// Selects the participant rows of one supplier in the process's quotations. It is handed to the
// justification dialog as QueryFornecedor, so it needs no grid, DataSource or afterOpen hook.
const char *const AdjustedParticipantSql = R"SQL(SELECT CF.ID_COTACAO_COMPRA,
       CF.ID_COTACAO_COMPRA_FORNECEDOR,
       CF.CODIGO_FORNECEDOR,
       NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) AS RAZAO_SOCIAL_FORNECEDOR
  FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
  JOIN DORVA_MAT.COTACAO_COMPRA C ON C.ID_COTACAO_COMPRA = CF.ID_COTACAO_COMPRA
  JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR
 WHERE C.ANO_PROCESSO = :ano_processo
   AND C.NUMERO_PROCESSO = :numero_processo
   AND CF.CODIGO_FORNECEDOR = :codigo_fornecedor)SQL";

// The format has thousands separators and exactly two decimals. formatHistoryAmounts applies it to
// money and quantity fields alike.
const QString HistoryAmountFormat = QStringLiteral(",0.00");

// A grid column spec: field is the dataset field name as Latin-1, and caption is the header text
// as UTF-8 so accented captions survive.
struct HistoryColumn {
    const char *field;
    const char *caption;
};

// Creates an unopened query, constructed with owner, bound to DATA_BASE and carrying the given
// SQL. Callers set its parameters and open it later.
plat::Query *historyQuery(QObject *owner, const char *name, const QString &sql) {
    auto *q = new plat::Query(owner);
    q->setObjectName(QLatin1String(name));
    q->setDatabaseName(DATA_BASE);
    q->setSql(sql);
    return q;
}

// Adds one grid column per entry, in list order. Each column is named after the grid plus the
// field, for example "DBGrid1" + "DATA" gives "DBGrid1DATA". That keeps names distinct where grids
// share fields such as CODIGO_UNIDADE_MEDIDA.
plat::DBGrid *historyGrid(QWidget *parent, const char *name, plat::Query *dataSet,
                          std::initializer_list<HistoryColumn> columns) {
    auto *grid = new plat::DBGrid(parent, QLatin1String(name));
    grid->setDataSet(dataSet);
    for (const HistoryColumn &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        grid->createColumn(QLatin1String(name) + field, field, QString::fromUtf8(c.caption));
    }
    return grid;
}

// Runs from afterOpen hooks, because the fields exist only once the dataset is open. A name not
// found in the result is skipped without error, so a renamed column just loses its format.
void formatHistoryAmounts(plat::Query &q, std::initializer_list<const char *> fields) {
    for (const char *name : fields)
        if (plat::Field *f = q.findField(QLatin1String(name)))
            f->setDisplayFormat(HistoryAmountFormat);
}

} // namespace

// The datasets are built before the controls because buildControls hands each query to its grid.
// The 900×520 size applies to a plain show; openLastPurchases maximises the window.
TF_CotacaoCompraUltimasCompras::TF_CotacaoCompraUltimasCompras(QWidget *parent)
    : TF_Single_Form(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraUltimasCompras"));
    setWindowTitle(QStringLiteral("Detalhes"));
    buildDataSets();
    buildControls();
    setClientSize(900, 520);
}

// Each grid query gets a DataSource and an afterOpen hook bound to this form. The stock SQL, which
// calls SYSDATE, is passed through dialect::withSysdate before it is stored.
void TF_CotacaoCompraUltimasCompras::buildDataSets() {
    Q_UltimasCompras = historyQuery(this, "Q_UltimasCompras", QString::fromUtf8(LastPurchasesSql));
    Q_UltimasCompras->afterOpen = [this](plat::Query &q) { Q_UltimasComprasAfterOpen(q); };
    DS_UltimasCompras = new plat::DataSource(Q_UltimasCompras, this);
    Q_Estoque =
        historyQuery(this, "Q_Estoque", plat::dialect::withSysdate(QString::fromUtf8(StockSql)));
    Q_Estoque->afterOpen = [this](plat::Query &q) { Q_EstoqueAfterOpen(q); };
    DS_Estoque = new plat::DataSource(Q_Estoque, this);
    Q_QtdeAjustada = historyQuery(this, "Q_QtdeAjustada", QString::fromUtf8(AdjustedSql));
    Q_QtdeAjustada->afterOpen = [this](plat::Query &q) { Q_QtdeAjustadaAfterOpen(q); };
    DS_QtdeAjustada = new plat::DataSource(Q_QtdeAjustada, this);
    Q_Fornecedor = historyQuery(this, "Q_Fornecedor", QString::fromUtf8(AdjustedParticipantSql));
}

// A header of captions over bold framed values sits above a tab control that takes the remaining
// height.
void TF_CotacaoCompraUltimasCompras::buildControls() {
    QWidget *area = clientArea();
    auto *rows = new QVBoxLayout(area);
    rows->setContentsMargins(8, 6, 8, 8);

    // The material, from the sheet's current row.
    auto *header = new QGridLayout;
    header->setHorizontalSpacing(8);
    // Makes named labels parented to the client area. The header grid uses it for its captions and
    // for the value label lbnTextQtde.
    const auto caption = [area](const char *name, const QString &text) {
        auto *label = new QLabel(text, area);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    // DBText1 and DBText2 get their data fields here but no data source. openLastPurchases points
    // both at the detail form's DS_Material.
    DBText1 = new plat::DBText(area);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setDataField(QStringLiteral("CODIGO_MATERIAL"));
    DBText2 = new plat::DBText(area);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->setDataField(QStringLiteral("NOME_MATERIAL"));
    // A plain label with no data binding. FormShow writes the requested quantity and unit into it.
    lbnTextQtde = caption("lbnTextQtde", QString());
    // DBText converts to QLabel*, so one loop gives all three value cells the same frame and bold
    // font.
    for (QLabel *shown : std::initializer_list<QLabel *>{DBText1, DBText2, lbnTextQtde}) {
        shown->setFrameShape(QFrame::StyledPanel);
        QFont bold = shown->font();
        bold.setBold(true);
        shown->setFont(bold);
    }
    // The material code cell is at least as wide as ten digits plus 12 pixels of frame and
    // padding.
    DBText1->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    header->addWidget(caption("Label1", QStringLiteral("Material")), 0, 0);
    header->addWidget(caption("Label2", QStringLiteral("Descrição")), 0, 1);
    header->addWidget(caption("Label3", QStringLiteral("Qtde Solicitada")), 0, 2);
    header->addWidget(DBText1, 1, 0);
    header->addWidget(DBText2, 1, 1);
    header->addWidget(lbnTextQtde, 1, 2);
    // Only the description column stretches, so the code and quantity cells keep their width when
    // the window is maximised.
    header->setColumnStretch(1, 1);
    rows->addLayout(header);

    PageControl1 = new QTabWidget(area);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Tabs are added in call order, so index 0 is "Últimas Compras", the tab FormShow selects.
    const auto page = [this](const char *name, const QString &title) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QLatin1String(name));
        PageControl1->addTab(sheet, title);
        return sheet;
    };
    TabSheet1 = page("TabSheet1", QStringLiteral("Últimas Compras"));
    TabSheet2 = page("TabSheet2", QStringLiteral("Estoque"));
    TabSheet3 = page("TabSheet3", QStringLiteral("Quantidades Ajustadas"));
    // A stretch factor of 1 gives all spare vertical space to the tabs and none to the header.
    rows->addWidget(PageControl1, 1);

    DBGrid1 = historyGrid(TabSheet1, "DBGrid1", Q_UltimasCompras,
                          {{"DATA", "Data"},
                           {"CODIGO_EMPRESA", "Empresa"},
                           {"NOTA_ENTRADA", "Nota Entrada"},
                           {"QUANTIDADE_CONVERSAO", "Quantidade"},
                           {"CODIGO_UNIDADE_MEDIDA", "Und"},
                           {"VALOR_ULTIMA_COMPRA", "Valor"},
                           {"FORNECEDOR_ULTIMA_COMPRA", "Fornecedor"}});
    // DATA was created by historyGrid just above, so columnByField finds it. It is shown as
    // day/month/year.
    DBGrid1->columnByField(QStringLiteral("DATA"))->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    DBGrid2 = historyGrid(TabSheet2, "DBGrid2", Q_Estoque,
                          {{"CODIGO_EMPRESA", "Código Empresa"},
                           {"CODIGO_ALMOXARIFADO", "Código"},
                           {"NOME", "Almoxarifado"},
                           {"QUANTIDADE_ATUAL", "Quantidade"},
                           {"DESCRICAO", "Und"}});
    DBGrid3 = historyGrid(TabSheet3, "DBGrid3", Q_QtdeAjustada,
                          {{"CODIGO_FORNECEDOR", "Código"},
                           {"RAZAO_SOCIAL", "Participante"},
                           {"QUANTIDADE_AJUSTADA", "Qtde Ajustada"},
                           {"CODIGO_UNIDADE_MEDIDA", "Und"},
                           {"JUSTIFICATIVA_QUANTIDADE", "Justiticativa"}});
    // Only looked at here: the justification changes through the dialog.
    for (plat::DBGrid *grid : {DBGrid1, DBGrid2, DBGrid3})
        grid->setReadOnly(true);
    // The whole justification on pointing at it.
    DBGrid3->setMouseTracking(true);
    // Mouse tracking makes entered fire on hover. The tooltip lives on the viewport and is cleared
    // on any other column, so a justification does not stay up over unrelated cells.
    connect(DBGrid3, &QAbstractItemView::entered, this, [this](const QModelIndex &index) {
        const plat::GridColumn *column = DBGrid3->columnAt(index.column());
        DBGrid3->viewport()->setToolTip(
            column && column->fieldName() == QLatin1String("JUSTIFICATIVA_QUANTIDADE")
                ? DBGrid3->valueAt(index.row(), column->fieldName()).toString()
                : QString());
    });

    // The first two sheets hold only their grid. The third gets a horizontal layout with the grid
    // and a side column for the button.
    for (auto [sheet, grid] :
         {std::pair<QWidget *, plat::DBGrid *>{TabSheet1, DBGrid1}, {TabSheet2, DBGrid2}}) {
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(grid);
    }
    auto *adjusted = new QHBoxLayout(TabSheet3);
    adjusted->setContentsMargins(4, 4, 4, 4);
    adjusted->addWidget(DBGrid3, 1);
    // The stretch under the button in the side layout keeps it at the top beside the grid.
    btnAlterar = new plat::ToolButton(TabSheet3, QStringLiteral("btnAlterar"), QString(),
                                      QStringLiteral("Alterar Remessa"));
    btnAlterar->setGlyph(plat::glyph(plat::Glyph::Edit));
    btnAlterar->setMinimumSize(28, 28);
    btnAlterar->OnClick = [this](QObject *s) { btnAlterarClick(s); };
    auto *side = new QVBoxLayout;
    side->addWidget(btnAlterar);
    side->addStretch(1);
    adjusted->addLayout(side);
}

// Resolves the detail form this window belongs to. material() and process() read through it, so
// this window works only when opened from such a form.
TF_CotacaoCompraDetalhe &TF_CotacaoCompraUltimasCompras::quotation() const {
    return TF_CotacaoCompraDetalhe::detailOf(this);
}

// Returns CODIGO_MATERIAL of the detail form's current Q_Material row, which is the key for all
// three grid queries.
QVariant TF_CotacaoCompraUltimasCompras::material() const {
    return TF_CotacaoCompraDetalhe::currentValue(quotation().Q_Material,
                                                 QStringLiteral("CODIGO_MATERIAL"));
}

// Returns a field of the detail form's MainTable current row, such as ANO_PROCESSO or
// NUMERO_PROCESSO.
QVariant TF_CotacaoCompraUltimasCompras::process(const char *field) const {
    return TF_CotacaoCompraDetalhe::currentValue(quotation().MainTable, QLatin1String(field));
}

// Returns without showing anything when Q_Material is closed or has no rows, because there would
// be no material to look up. The DBTexts are bound before the modal show, so the header is filled
// when it appears.
void TF_CotacaoCompraUltimasCompras::openLastPurchases(TF_CotacaoCompraDetalhe &quotation) {
    if (!quotation.Q_Material->isActive() || quotation.Q_Material->isEmpty())
        return;
    auto form = plat::makeForm<TF_CotacaoCompraUltimasCompras>(&quotation);
    form->DBText1->setDataSource(quotation.DS_Material);
    form->DBText2->setDataSource(quotation.DS_Material);
    form->setWindowState(Qt::WindowMaximized);
    form->showModal();
}

// Runs the base FormShow first, then resets to the first tab on every show.
void TF_CotacaoCompraUltimasCompras::FormShow(QObject *sender) {
    TF_Single_Form::FormShow(sender);
    PageControl1->setCurrentIndex(0);
    const QVariant code = material();
    // Each query is closed before its parameter changes so that opening it re-runs with the new
    // material code.
    Q_UltimasCompras->close();
    Q_UltimasCompras->paramByName(QStringLiteral("codigo_material")).setValue(code);
    Q_Estoque->close();
    Q_Estoque->paramByName(QStringLiteral("MATERIAL")).setValue(code);
    {
        // Both opens are given the same pipeline on the sheet's database, and send() is called
        // once after both. The block then ends the pipeline's scope.
        plat::Pipeline pipeline(TF_CotacaoCompraDetalhe::sheetDatabase());
        Q_UltimasCompras->open(pipeline);
        Q_Estoque->open(pipeline);
        pipeline.send();
    }
    // The adjusted-quantity query is opened through openAdjusted, which btnAlterarClick also calls
    // after the dialog.
    openAdjusted();
    // The requisitions' quantity converted into the quotation's unit, the
    // unit shown beside it (30 packs quoted in boxes of 10 are 3 boxes).
    plat::Query *row = quotation().Q_Material;
    // A null requested quantity leaves only the space and the unit in the label.
    const QVariant requested =
        TF_CotacaoCompraDetalhe::currentValue(row, QStringLiteral("QTDE_CONVERTIDA_SOLICITACAO"));
    lbnTextQtde->setText(
        (requested.isNull() ? QString() : plat::DisplayFormat::numberText(requested.toDouble())) +
        u' ' +
        TF_CotacaoCompraDetalhe::currentValue(row, QStringLiteral("CODIGO_UNIDADE_MEDIDA"))
            .toString());
}

// Closes the query, rebinds year, number and material from the detail form, and reopens it. The
// grid therefore reflects the database at each call.
void TF_CotacaoCompraUltimasCompras::openAdjusted() {
    Q_QtdeAjustada->close();
    Q_QtdeAjustada->paramByName(QStringLiteral("ano_processo")).setValue(process("ANO_PROCESSO"));
    Q_QtdeAjustada->paramByName(QStringLiteral("numero_processo"))
        .setValue(process("NUMERO_PROCESSO"));
    Q_QtdeAjustada->paramByName(QStringLiteral("codigo_material")).setValue(material());
    Q_QtdeAjustada->open();
}

// Does nothing when the adjusted grid is closed or empty. Otherwise it binds Q_Fornecedor to the
// supplier of the grid's current row, prefills the dialog's memo with that row's justification,
// and shows the dialog modally. It then reloads the grid whatever the dialog's outcome.
void TF_CotacaoCompraUltimasCompras::btnAlterarClick(QObject *) {
    if (!Q_QtdeAjustada->isActive() || Q_QtdeAjustada->isEmpty())
        return;
    // The query is closed first so that the supplier bound below takes effect on open.
    Q_Fornecedor->close();
    Q_Fornecedor->paramByName(QStringLiteral("ano_processo")).setValue(process("ANO_PROCESSO"));
    Q_Fornecedor->paramByName(QStringLiteral("numero_processo"))
        .setValue(process("NUMERO_PROCESSO"));
    Q_Fornecedor->paramByName(QStringLiteral("codigo_fornecedor"))
        .setValue(TF_CotacaoCompraDetalhe::currentValue(Q_QtdeAjustada,
                                                        QStringLiteral("CODIGO_FORNECEDOR")));
    Q_Fornecedor->open();
    {
        // The inner block ends the dialog's scope before openAdjusted reloads the grid.
        auto dialog = plat::makeForm<TF_CotacaoCompraDetalheJustificativa>(this);
        // The query, the two flags and the memo text are all set before showModal, so the dialog
        // has them when it appears.
        dialog->QueryFornecedor = Q_Fornecedor;
        dialog->vencedor = false;
        dialog->alteracaoJustificativa = true;
        dialog->Memo1->setPlainText(TF_CotacaoCompraDetalhe::currentValue(
                                        Q_QtdeAjustada, QStringLiteral("JUSTIFICATIVA_QUANTIDADE"))
                                        .toString());
        dialog->showModal();
    }
    openAdjusted();
}

void TF_CotacaoCompraUltimasCompras::Q_UltimasComprasAfterOpen(plat::Query &q) {
    // QUANTIDADE_CONVERSAO gets the same two-decimal format as the value column.
    formatHistoryAmounts(q, {"VALOR_ULTIMA_COMPRA", "QUANTIDADE_CONVERSAO"});
}

// QUANTIDADE_ATUAL is the stock function's result per warehouse.
void TF_CotacaoCompraUltimasCompras::Q_EstoqueAfterOpen(plat::Query &q) {
    formatHistoryAmounts(q, {"QUANTIDADE_ATUAL"});
}

// Only the adjusted quantity is formatted; the justification text is left as is.
void TF_CotacaoCompraUltimasCompras::Q_QtdeAjustadaAfterOpen(plat::Query &q) {
    formatHistoryAmounts(q, {"QUANTIDADE_AJUSTADA"});
}
