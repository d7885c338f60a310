/*
 * Lists supplier credits with their pending amounts, filters them by supplier, date range and
 * state, opens one credit's detail and prints them grouped by supplier and currency. The
 * constructor builds the data sets, the filter row, the grid and the report in that order. The
 * grid and report bind to the queries, and the grid joins the layout that the filter row creates.
 * b_executaClick rebuilds Q_Credito's text from the base statement and the grid filter, switches
 * the two state parts by the boxes and binds the parameters. Printing wraps that same text in
 * Q_Resumo to get totals per currency.
 */
#include "U_IdentificacaoCreditoPagar.h"

#include "C_PesquisaGlobal2.h"
#include "NumEdit.h"
#include "U_DORVA.h"
#include "U_IdentificacaoCreditoPagarDetalhe.h"
#include "U_Preview.h"
#include "app/Application.h"
#include "app/Formats.h"
#include "data/Query.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "reports/ReportElement.h"
#include "reports/ReportSubDetail.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TF_IdentificacaoCreditoPagar *F_IdentificacaoCreditoPagar = nullptr;

namespace {

// These are the names of the two marked optional parts of CreditSql, as passed to AtivaTrechoSQL.
const QString PendingPart = QStringLiteral("PENDENTE");
const QString IdentifiedPart = QStringLiteral("IDENTIFICADO");
// This is the key column passed to AtualizaValueFields after a credit's detail closes.
const QString CreditKey = QStringLiteral("ID_CREDITO_PAGAR");
const QString AmountFormat = QStringLiteral(",0.00");
// The grid format shows amounts with thousands separators and two decimals; the report's format
// has a second section that shows negatives with a leading minus.
const QString ReportAmountFormat = QStringLiteral("#,0.00;-#,0.00");

// Both optional parts on; the list switches them by the state boxes.
const char *const CreditSql = R"SQL(SELECT C.*,
       F.RAZAO_SOCIAL AS RAZAO_SOCIAL_FORNECEDOR,
       T.DESCRICAO AS DESCRICAO_TIPO_BAIXA,
       D.NUMERO_NOTA_SAIDA AS DOCUMENTO,
       I.CODIGO_INDICE,
       I.CIFRA AS CIFRA_INDICE,
       C.VALOR - NVL((SELECT SUM(R.VALOR_LIQUIDO)
                        FROM DORVA_FIN.PAGAMENTO_FATURA R, DORVA_FIN.CREDITO_PAGAR_IDENTIFICADO CI
                       WHERE R.ID_PAGAMENTO_FATURA = CI.ID_PAGAMENTO_FATURA
                         AND CI.ID_CREDITO_PAGAR = C.ID_CREDITO_PAGAR), 0) AS VALOR_PENDENTE,
       N.CODIGO_EMPRESA,
       CASE WHEN C.DATA_IDENTIFICACAO IS NULL THEN 'Pendente' ELSE 'Identificado' END AS SITUACAO,
       CASE WHEN C.DATA_IDENTIFICACAO IS NULL THEN NULL
            ELSE TO_CHAR(C.DATA_IDENTIFICACAO, 'DD/MM/YYYY') || ' - ' || C.USUARIO_IDENTIFICACAO
       END AS DATA_USUARIO_IDENTIFICACAO
  FROM DORVA_MAT.FORNECEDOR F, DORVA_FIN.TIPO_BAIXA T, DORVA_FIN.INDICE I, DORVA_MAT.NOTA_SAIDA N,
       DORVA_MAT.NOTA_DEVOLUCAO D, DORVA_FIN.CREDITO_PAGAR C
 WHERE F.CODIGO_FORNECEDOR = C.CODIGO_FORNECEDOR
   AND T.CODIGO_TIPO_BAIXA = C.CODIGO_TIPO_BAIXA
   AND I.CODIGO_INDICE = N.CODIGO_INDICE
   AND N.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA
   AND D.ID_NOTA_DEVOLUCAO = C.ID_NOTA_DEVOLUCAO
   AND DORVA.PERMISSAO_EMPRESA(N.CODIGO_EMPRESA) = 1
   AND TRUNC(C.DATA) BETWEEN :data_inicial AND :data_final
   AND C.CODIGO_FORNECEDOR = %1
   /*PENDENTE(I)*/ AND (C.DATA_IDENTIFICACAO IS NULL) /*PENDENTE(F)*/
   /*IDENTIFICADO(I)*/ AND (C.DATA_IDENTIFICACAO IS NOT NULL) /*IDENTIFICADO(F)*/
/* este parametro é utilizado por prgs. que chamam este só para visualizar os detalhes - não retire-o */
   AND C.ID_CREDITO_PAGAR = %2
/* Clausula WHERE */
/* Clausula ORDER BY */
 ORDER BY F.RAZAO_SOCIAL, I.CODIGO_INDICE, C.DATA, D.NUMERO_NOTA_SAIDA)SQL";

} // namespace

// New and delete are both hidden and disabled, as buttons and as menu items, so no path on this
// form creates or deletes a credit. The change button becomes "Detalhes".
TF_IdentificacaoCreditoPagar::TF_IdentificacaoCreditoPagar(QWidget *parent)
    : TF_EntryGrid2(parent) {
    setObjectName(QStringLiteral("F_IdentificacaoCreditoPagar"));
    setWindowTitle(QStringLiteral("Identificação Crédito Fornecedor"));

    B_Novo->hide();
    B_Novo->setEnabled(false);
    B_Exclui->hide();
    B_Exclui->setEnabled(false);
    Novo1->setVisible(false);
    Novo1->setEnabled(false);
    Exclui1->setVisible(false);
    Exclui1->setEnabled(false);
    B_Altera->setCaption(QStringLiteral("&Detalhes"));
    B_Altera->setHint(QStringLiteral("Exibe detalhes do registro corrente"));
    B_Print->setEnabled(true);

    // F9 runs the query through Executar1Click, which does nothing while b_executa is disabled.
    Executar1 = PopupMenu1->addItem(QStringLiteral("Executar1"), QStringLiteral("Executar"),
                                    QKeySequence(Qt::Key_F9));
    Executar1->OnClick = [this](QObject *sender) { Executar1Click(sender); };

    // The queries must exist before the grid and report bind to them. The filter panel must come
    // before the grid, because buildGrid adds itself to the layout the panel creates.
    buildDataSets();
    buildFilterPanel();
    buildGrid();
    buildReport();
    setClientSize(900, 540);
}

// The global is cleared only when it points to this instance, so a pointer to another instance is
// kept.
TF_IdentificacaoCreditoPagar::~TF_IdentificacaoCreditoPagar() {
    if (F_IdentificacaoCreditoPagar == this)
        F_IdentificacaoCreditoPagar = nullptr;
}

QStringList TF_IdentificacaoCreditoPagar::creditStatement() {
    using plat::dialect::decodeZero;
    return QString::fromUtf8(CreditSql)
        .arg(decodeZero(QStringLiteral("codigo_fornecedor"), QStringLiteral("C.CODIGO_FORNECEDOR")),
             decodeZero(QStringLiteral("chave"), QStringLiteral("C.ID_CREDITO_PAGAR")))
        .split(u'\n');
}

void TF_IdentificacaoCreditoPagar::buildDataSets() {
    Q_Credito = new plat::Query(this);
    Q_Credito->setObjectName(QStringLiteral("Q_Credito"));
    Q_Credito->setDatabaseName(DATA_BASE);
    Q_Credito->sql() = creditStatement();
    Q_Credito->setCachedUpdates(true);
    Upd_Credito = new plat::UpdateSQL(this);
    Upd_Credito->setObjectName(QStringLiteral("Upd_Credito"));
    // The rows' edits stay in the list: the statement writes nothing.
    Upd_Credito->setModifySQL({QStringLiteral("SELECT DUMMY FROM DUAL")});
    Q_Credito->setUpdateObject(Upd_Credito);
    DS_Credito = new plat::DataSource(Q_Credito, this);
    DS_Credito->setObjectName(QStringLiteral("DS_Credito"));

    Q_Resumo = new plat::Query(this);
    Q_Resumo->setObjectName(QStringLiteral("Q_Resumo"));
    Q_Resumo->setDatabaseName(DATA_BASE);
    // This one-row placeholder has the three columns the report's summary lines read; openSummary
    // replaces its text before each print.
    Q_Resumo->sql() = QStringList{
        QStringLiteral("SELECT NULL AS CIFRA_INDICE, 0 AS VALOR, 0 AS VALOR_PENDENTE FROM DUAL")};
    DS_Resumo = new plat::DataSource(Q_Resumo, this);
    DS_Resumo->setObjectName(QStringLiteral("DS_Resumo"));
}

// One row holds the supplier code with its search button and name, the date range, the two state
// boxes and the run button. This function also creates the client area's vertical layout, with the
// panel on top.
void TF_IdentificacaoCreditoPagar::buildFilterPanel() {
    auto *panel = new QWidget(clientArea());
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(panel);
    auto label = [panel](const char *name, const QString &text) {
        auto *l = new QLabel(text, panel);
        l->setObjectName(QLatin1String(name));
        return l;
    };

    QLabel *supplier = label("Label1", QStringLiteral("Fornecedor"));
    EdFornecedor = new TNumEdit(panel);
    EdFornecedor->setObjectName(QStringLiteral("EdFornecedor"));
    EdFornecedor->setDecimals(0);
    EdFornecedor->setShowSeparator(true);
    EdFornecedor->setValue(0);
    EdFornecedor->setFixedWidth(
        EdFornecedor->fontMetrics().horizontalAdvance(QStringLiteral("0.000.000.000")) + 16);
    b_fornecedor = new plat::ToolButton(panel, QStringLiteral("b_fornecedor"), QString(),
                                        QStringLiteral("Pesquisa fornecedor"));
    b_fornecedor->setGlyph(plat::glyph(plat::Glyph::Find));
    lbRazaoFornecedor = label("lbRazaoFornecedor", QStringLiteral("< Todos >"));
    lbRazaoFornecedor->setMinimumWidth(
        lbRazaoFornecedor->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 24);

    QLabel *dateLabel = label("Label2", QStringLiteral("Data"));
    AdrockDateTimeEdit1 = new plat::DBDateEdit(panel);
    AdrockDateTimeEdit1->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit2 = new plat::DBDateEdit(panel);
    AdrockDateTimeEdit2->setObjectName(QStringLiteral("AdrockDateTimeEdit2"));

    auto box = [&](const char *name, const QString &caption, const QColor &color) {
        auto *b = new QCheckBox(caption, panel);
        b->setObjectName(QLatin1String(name));
        QPalette palette = b->palette();
        palette.setColor(QPalette::WindowText, color);
        b->setPalette(palette);
        QFont font = b->font();
        font.setBold(true);
        b->setFont(font);
        // Every click of a state box goes to ClickCheck, run inside plat::guarded with this form,
        // and that reruns the query.
        connect(b, &QCheckBox::clicked, this,
                [this, b] { plat::guarded(this, [&] { ClickCheck(b); }); });
        return b;
    };
    CheckBox1 = box("CheckBox1", QStringLiteral("Pendentes"), Qt::red);
    // Only "Pendentes" starts checked, so the first run lists pending credits alone.
    CheckBox1->setChecked(true);
    CheckBox2 = box("CheckBox2", QStringLiteral("Identificados"), Qt::blue);

    b_executa = new plat::ToolButton(panel, QStringLiteral("b_executa"), QString(),
                                     QStringLiteral("Executa a consulta"));
    b_executa->setGlyph(plat::glyph(plat::Glyph::Find));

    row->addWidget(supplier);
    row->addWidget(EdFornecedor);
    row->addWidget(b_fornecedor);
    row->addWidget(lbRazaoFornecedor, 1);
    row->addSpacing(12);
    row->addWidget(dateLabel);
    row->addWidget(AdrockDateTimeEdit1);
    row->addWidget(label("Label3", QStringLiteral("a")));
    row->addWidget(AdrockDateTimeEdit2);
    row->addSpacing(12);
    row->addWidget(CheckBox1);
    row->addWidget(CheckBox2);
    row->addWidget(b_executa);

    // This layout gets the grid appended below the panel by buildGrid.
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    b_executa->OnClick = [this](QObject *sender) { b_executaClick(sender); };
    b_fornecedor->OnClick = [this](QObject *sender) { b_fornecedorClick(sender); };
    EdFornecedor->OnExit = [this](QObject *sender) { EdFornecedorExit(sender); };
}

void TF_IdentificacaoCreditoPagar::buildGrid() {
    DBGrid1 = new plat::DBGrid(clientArea(), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Q_Credito);
    DBGrid1->setReadOnly(true);
    const struct {
        const char *field;
        const char *caption;
    } columns[] = {{"DATA", "Data"},
                   {"CODIGO_FORNECEDOR", "Fornecedor"},
                   {"RAZAO_SOCIAL_FORNECEDOR", "Razão Social"},
                   {"DOCUMENTO", "Documento"},
                   {"CIFRA_INDICE", "Moeda"},
                   {"VALOR", "Valor"},
                   {"DATA_IDENTIFICACAO", "Data Identificação"}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        DBGrid1->createColumn(QStringLiteral("DBGrid1") + field, field,
                              QString::fromUtf8(c.caption));
    }
    for (const char *date : {"DATA", "DATA_IDENTIFICACAO"})
        DBGrid1->columnByField(QLatin1String(date))->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    DBGrid1->columnByField(QStringLiteral("VALOR"))->setDisplayFormat(AmountFormat);
    DBGrid1->columnByField(QStringLiteral("VALOR"))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1->columnByField(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))->setWidth(280);
    // Pending credits in red, identified ones in blue; the selection keeps
    // its own colours.
    DBGrid1->OnCellStyle = [](const plat::GridCell &cell, plat::CellStyle &style) {
        // A null identification date marks a pending credit, shown red; any date marks an
        // identified one, shown blue.
        style.textColor = cell.valueOf(QStringLiteral("DATA_IDENTIFICACAO")).isNull()
                              ? QColor(Qt::red)
                              : QColor(Qt::blue);
    };
    // A double click opens the detail only while the details button is enabled.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            B_Altera->click();
    });
    connect(DBGrid1, &plat::GridTableView::titleClicked, this, [this](plat::GridColumn *column) {
        plat::guarded(this, [&] { OnCliqueTitulo(column); });
    });
    // The cast relies on buildFilterPanel having set a QVBoxLayout on the client area. The stretch
    // of 1 gives the grid the height left below the panel.
    static_cast<QVBoxLayout *>(clientArea()->layout())->addWidget(DBGrid1, 1);
}

void TF_IdentificacaoCreditoPagar::buildReport() {
    plat::Report &r = ppReport1;
    // Detail rows come from Q_Credito's current result, so the print follows the last run and its
    // filter.
    r.dataSet = Q_Credito;
    r.page.paper = plat::PaperSize::A4;
    r.page.orientation = plat::PageOrientation::Portrait;
    r.page.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    r.title = QStringLiteral("Identificação Crédito Fornecedor");
    r.creator = PDF_CREATOR;
    r.beforePrint = [this](plat::Report &sender) { ppReport1BeforePrint(sender); };
    // This is the width of the page body in millimetres; elements that end at the right edge size
    // themselves from it.
    const double width = r.page.bodyRect().width();

    plat::ReportBand &header = r.pageHeader;
    header.height = 26;
    ppImage1 = &header.addImage(QStringLiteral("ppImage1"), QRectF(0, 0, 40, 15));
    ppImage1->keepAspect = true;
    plat::ReportElement &title =
        header.addLabel(QStringLiteral("ppLabel1"), QRectF(45, 0, width - 45, 8), r.title);
    title.alignment = Qt::AlignRight | Qt::AlignVCenter;
    title.font.setPointSizeF(14);
    title.font.setBold(true);
    pplbPeriodo =
        &header.addLabel(QStringLiteral("pplbPeriodo"), QRectF(45, 9, width - 45, 5), QString());
    pplbPeriodo->alignment = Qt::AlignRight | Qt::AlignTop;
    pplbSituacao =
        &header.addLabel(QStringLiteral("pplbSituacao"), QRectF(45, 14, width - 45, 5), QString());
    pplbSituacao->alignment = Qt::AlignRight | Qt::AlignTop;
    header.addLine(QStringLiteral("ppLine1"), QPointF(0, 22), QPointF(width, 22));

    // Column edges (mm), shared by the titles, the rows and the sums.
    struct Column {
        const char *title;
        const char *field;
        double left;
        double width;
        bool amount;
    };
    // The last column runs from 172 mm to the body's right edge; the amount columns at 110 and 140
    // are also where the totals line up.
    const Column columns[] = {{"Data", "DATA", 4, 20, false},
                              {"Documento", "DOCUMENTO", 26, 22, false},
                              {"Identificação", "DATA_USUARIO_IDENTIFICACAO", 50, 58, false},
                              {"Valor", "VALOR", 110, 28, true},
                              {"Pendente", "VALOR_PENDENTE", 140, 28, true},
                              {"Situação", "SITUACAO", 172, width - 172, false}};
    auto alignmentOf = [](bool amount) {
        return (amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    };

    // Groups nest supplier, then currency. The statement's ORDER BY (supplier name, then currency
    // code) keeps each group's rows together.
    plat::ReportGroup &supplier = r.addGroup(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
    plat::ReportBand &supplierHeader = supplier.header;
    supplierHeader.height = 13;
    supplierHeader
        .addLabel(QStringLiteral("ppLabel2"), QRectF(0, 1, 22, 5), QStringLiteral("Fornecedor:"))
        .font.setBold(true);
    supplierHeader
        .addDataText(QStringLiteral("ppDBText1"), QRectF(23, 1, 20, 5),
                     QStringLiteral("CODIGO_FORNECEDOR"))
        .font.setBold(true);
    supplierHeader
        .addDataText(QStringLiteral("ppDBText2"), QRectF(45, 1, width - 45, 5),
                     QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))
        .font.setBold(true);
    for (const Column &c : columns) {
        plat::ReportElement &caption =
            supplierHeader.addLabel(QStringLiteral("ppTitulo") + QLatin1String(c.field),
                                    QRectF(c.left, 7, c.width, 5), QString::fromUtf8(c.title));
        caption.alignment = alignmentOf(c.amount);
        caption.font.setBold(true);
    }
    supplierHeader.addLine(QStringLiteral("ppLine2"), QPointF(4, 12.5), QPointF(width, 12.5));

    plat::ReportBand &detail = r.detail;
    detail.height = 5;
    for (const Column &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        plat::ReportElement &cell = detail.addDataText(QStringLiteral("ppDB") + field,
                                                       QRectF(c.left, 0.5, c.width, 4), field);
        cell.alignment = alignmentOf(c.amount);
        if (c.amount)
            cell.displayFormat = ReportAmountFormat;
        else if (field == QLatin1String("DATA"))
            cell.displayFormat = QStringLiteral("dd/mm/yyyy");
    }

    // The sums of one supplier's credits in one currency.
    plat::ReportGroup &currency = r.addGroup(QStringLiteral("CODIGO_INDICE"));
    plat::ReportBand &currencyFooter = currency.footer;
    currencyFooter.height = 7;
    currencyFooter.addLine(QStringLiteral("ppLine3"), QPointF(110, 0.5), QPointF(168, 0.5));
    // A line of totals: the currency's symbol and the two amounts, summed
    // over the group's rows or read from the summary's row.
    const auto totalLine = [&](plat::ReportBand &band, const QString &prefix, double top,
                               plat::Query *dataSet) {
        // With no data set, each amount is a Sum over the group's rows. With Q_Resumo, each amount
        // is read from that query's already summed columns, one line per row.
        plat::ReportElement &symbol =
            band.addDataText(prefix + QStringLiteral("CIFRA_INDICE"), QRectF(90, top, 18, 4.5),
                             QStringLiteral("CIFRA_INDICE"));
        symbol.dataSet = dataSet;
        symbol.alignment = Qt::AlignRight | Qt::AlignTop;
        symbol.font.setBold(true);
        for (const Column &c : columns) {
            if (!c.amount)
                continue;
            const QString field = QString::fromLatin1(c.field);
            plat::ReportElement &amount =
                band.addDataText(prefix + field, QRectF(c.left, top, c.width, 4.5), field);
            amount.dataSet = dataSet;
            if (!dataSet)
                amount.aggregate = plat::ReportElement::Aggregate::Sum;
            amount.displayFormat = ReportAmountFormat;
            amount.alignment = alignmentOf(true);
            amount.font.setBold(true);
        }
    };
    // Each currency footer sums the current supplier's credits in that currency.
    totalLine(currencyFooter, QStringLiteral("ppDBCalc"), 1.5, nullptr);

    // One line per currency of everything listed.
    plat::ReportBand &summary = r.summary;
    summary.height = 8;
    summary.addLine(QStringLiteral("ppLine4"), QPointF(0, 1), QPointF(width, 1));
    plat::ReportElement &total = summary.addLabel(QStringLiteral("ppLabel3"), QRectF(4, 2.5, 30, 5),
                                                  QStringLiteral("Total"));
    total.font.setBold(true);
    total.font.setPointSizeF(11);
    // The summary repeats its detail once per row of Q_Resumo, which has one row per currency
    // symbol.
    plat::ReportSubDetail &perCurrency = summary.addSubDetail(Q_Resumo);
    perCurrency.detail.height = 5.5;
    totalLine(perCurrency.detail, QStringLiteral("ppResumo"), 0.5, Q_Resumo);

    plat::ReportBand &footer = r.pageFooter;
    footer.height = 7;
    footer.addLine(QStringLiteral("ppLine5"), QPointF(0, 1), QPointF(width, 1));
    footer.addLabel(QStringLiteral("ppLabel4"), QRectF(0, 2, 90, 5),
                    QStringLiteral("Dorva - Sistemas Corporativos - RB"));
    footer.addLabel(QStringLiteral("ppLabel5"), QRectF(110, 2, 16, 5), QStringLiteral("Emissão:"));
    // {datetime} and {page} are filled by the report when each page prints.
    footer.addSystemValue(QStringLiteral("ppSystemVariable1"), QRectF(127, 2, 35, 5),
                          QStringLiteral("{datetime}"));
    footer.addLabel(QStringLiteral("ppLabel6"), QRectF(165, 2, 12, 5), QStringLiteral("Pag.:"));
    footer
        .addSystemValue(QStringLiteral("ppSystemVariable2"), QRectF(178, 2, width - 178, 5),
                        QStringLiteral("{page}"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
}

// MainTable is set after the base FormCreate, and the global is taken only when no other instance
// holds it. The detail form is created once, owned by this form.
void TF_IdentificacaoCreditoPagar::FormCreate(QObject *sender) {
    TF_EntryGrid2::FormCreate(sender);
    MainTable = Q_Credito;
    if (!F_IdentificacaoCreditoPagar)
        F_IdentificacaoCreditoPagar = this;
    F_IdentificacaoCreditoPagarDetalhe =
        plat::createForm<TF_IdentificacaoCreditoPagarDetalhe>(this);
}

// The global is cleared before the detail is freed, so nothing reaches the freed form through it.
void TF_IdentificacaoCreditoPagar::FormDestroy(QObject *sender) {
    TF_EntryGrid2::FormDestroy(sender);
    if (F_IdentificacaoCreditoPagarDetalhe) {
        TF_IdentificacaoCreditoPagarDetalhe *detail = F_IdentificacaoCreditoPagarDetalhe;
        F_IdentificacaoCreditoPagarDetalhe = nullptr;
        detail->free();
    }
}

void TF_IdentificacaoCreditoPagar::FormShow(QObject *sender) {
    // Both state parts start off; b_executaClick switches them by the boxes on each run.
    AtivaTrechoSQL(*Q_Credito, {PendingPart, IdentifiedPart}, false);
    // Opened with nothing chosen yet, the list is empty.
    for (const char *name : {"codigo_fornecedor", "data_inicial", "data_final", "chave"})
        if (plat::Param *param = Q_Credito->findParam(QLatin1String(name));
            param && !param->isBound())
            param->clear();
    TF_EntryGrid2::FormShow(sender);
    // The list holds no "new" or "delete": the rights leave them off.
    B_Novo->setEnabled(false);
    B_Exclui->setEnabled(false);
    Novo1->setEnabled(false);
    Exclui1->setEnabled(false);
    // Both dates default to the server's date rather than the local clock.
    const QDate today = DataHoraServidor().date();
    AdrockDateTimeEdit1->setDate(today);
    AdrockDateTimeEdit2->setDate(today);
}

// F3 with no modifier opens the supplier search only while the code edit has focus; other keys go
// to the base handler.
bool TF_IdentificacaoCreditoPagar::FormKeyPress(QObject *sender, QKeyEvent *key) {
    if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier &&
        activeControl() == EdFornecedor) {
        b_fornecedor->click();
        return true;
    }
    return TF_EntryGrid2::FormKeyPress(sender, key);
}

// With a filter criterion, the base text is wrapped as a subquery and filtered by it; without one,
// the base text is used as is.
void TF_IdentificacaoCreditoPagar::b_executaClick(QObject *) {
    const QString criterion = GetCriterioFiltro();
    const QString mainText = GetSQLPrincipal();
    Q_Credito->close();
    Q_Credito->setSql(criterion.isEmpty()
                          ? mainText
                          : plat::dialect::subquery(mainText, QStringLiteral("select * from ( "),
                                                    QStringLiteral(") ")) +
                                QStringLiteral(" WHERE (") + criterion + u')');
    // The parts are switched after setSql because new text is set first. Pendentes alone turns the
    // IS NULL test on. Identificados alone turns the IS NOT NULL test on. With both checked,
    // neither test applies and every state is listed.
    AtivaTrechoSQL(*Q_Credito, {PendingPart}, CheckBox1->isChecked() && !CheckBox2->isChecked());
    AtivaTrechoSQL(*Q_Credito, {IdentifiedPart}, CheckBox2->isChecked() && !CheckBox1->isChecked());
    Q_Credito->paramByName(QStringLiteral("codigo_fornecedor"))
        .setValue(qint64(EdFornecedor->value()));
    Q_Credito->paramByName(QStringLiteral("data_inicial")).setAsDate(AdrockDateTimeEdit1->date());
    Q_Credito->paramByName(QStringLiteral("data_final")).setAsDate(AdrockDateTimeEdit2->date());
    // The key is bound to 0 so the list is not narrowed to one credit.
    Q_Credito->paramByName(QStringLiteral("chave")).setValue(0);
    Q_Credito->open();
}

void TF_IdentificacaoCreditoPagar::Executar1Click(QObject *sender) {
    if (b_executa->isEnabled())
        b_executaClick(sender);
}

// Unchecking "Pendentes" while "Identificados" is off checks "Identificados", and the other way
// round, so one of the two boxes stays checked.
void TF_IdentificacaoCreditoPagar::ClickCheck(QObject *sender) {
    // One state at least is always listed.
    if (!CheckBox1->isChecked() && !CheckBox2->isChecked()) {
        if (sender == CheckBox1)
            CheckBox2->setChecked(true);
        else
            CheckBox1->setChecked(true);
    }
    b_executaClick(sender);
}

void TF_IdentificacaoCreditoPagar::b_fornecedorClick(QObject *) {
    EdFornecedor->setFocus();
    const QVariant chosen = F_PesquisaGlobal2->Open(
        QStringLiteral("SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_FORNECEDOR \"Código\", "
                       "CGC \"CGC\", NOME_FANTASIA \"Fantasia\" FROM DORVA_MAT.FORNECEDOR"),
        2, 1, 1, pgWordSearch);
    // A null result means the search was left without a choice, and the code stays as it was.
    if (chosen.isNull())
        return;
    EdFornecedor->setValue(chosen.toDouble());
    // The supplier's name label is refreshed at once, as if the edit had been left.
    EdFornecedorExit(EdFornecedor);
}

void TF_IdentificacaoCreditoPagar::EdFornecedorExit(QObject *) {
    const double code = EdFornecedor->value();
    lbRazaoFornecedor->setText(
        code == 0
            ? QStringLiteral("< Todos >")
            : BuscaDescricao(QStringLiteral("dorva_mat.fornecedor"), QStringLiteral("razao_social"),
                             QStringLiteral("codigo_fornecedor"), QString(), qint64(code))
                  .toString());
}

// The detail opens only on an open list with a current row.
void TF_IdentificacaoCreditoPagar::B_AlteraClick(QObject *sender) {
    if (!Q_Credito->isActive() || Q_Credito->isEmpty())
        return;
    TF_EntryGrid2::B_AlteraClick(sender);
    // Without the update right the credit is only looked at.
    if (NO_Update)
        F_IdentificacaoCreditoPagarDetalhe->viewCredit();
    else
        F_IdentificacaoCreditoPagarDetalhe->AlteraRegistro(*Q_Credito);
    AtualizaValueFields(CreditKey);
}

// This totals the current list per currency symbol: rows of 100 and 50 in one symbol and 30 in
// another give two lines, 150 and 30. The filter criterion is applied to the wrapped text as well.
void TF_IdentificacaoCreditoPagar::openSummary() {
    const QString criterion = GetCriterioFiltro();
    QString statement = QStringLiteral("select v.cifra_indice, sum(v.valor) valor, "
                                       "sum(v.valor_pendente) valor_pendente FROM (") +
                        Q_Credito->sqlText() + QStringLiteral(" ) v ");
    if (!criterion.isEmpty())
        statement += QStringLiteral(" WHERE (") + criterion + u')';
    statement += QStringLiteral(" GROUP BY v.cifra_indice");
    Q_Resumo->close();
    Q_Resumo->setSql(statement);
    plat::Params &own = Q_Credito->params();
    plat::Params &summary = Q_Resumo->params();
    // The summary's text contains Q_Credito's text, so parameters are paired by position, each
    // taking the type and value of its counterpart. The loop stops at the shorter list.
    for (int i = 0; i < summary.count() && i < own.count(); ++i) {
        summary.at(i).setDataType(own.at(i).dataType());
        summary.at(i).setValue(own.at(i).value());
    }
    Q_Resumo->open();
}

void TF_IdentificacaoCreditoPagar::B_PrintClick(QObject *sender) {
    TF_EntryGrid2::B_PrintClick(sender);
    // The summary is reopened before every print, so its per-currency lines follow the list being
    // printed.
    openSummary();
    auto preview = plat::makeForm<TF_Preview>(this);
    preview->Execute(ppReport1);
}

void TF_IdentificacaoCreditoPagar::ppReport1BeforePrint(plat::Report &) {
    // The flag is set before the attempt, so the logo is loaded at most once per form, even when
    // loading fails.
    if (!m_logoLoaded) {
        m_logoLoaded = true;
        try {
            ppImage1->image = LogotipoEmpresa();
        } catch (const std::exception &) {
            // The report prints without the logo.
        }
    }
    pplbPeriodo->text = QStringLiteral("Período: ") + AdrockDateTimeEdit1->text() +
                        QStringLiteral(" a ") + AdrockDateTimeEdit2->text();
    const bool pending = CheckBox1->isChecked();
    const bool identified = CheckBox2->isChecked();
    // When both boxes are checked, the report header names both states.
    pplbSituacao->text = pending && !identified ? QStringLiteral("Situação: Pendente")
                         : identified && !pending
                             ? QStringLiteral("Situação: Identificado")
                             : QStringLiteral("Situação: Pendente, Identificado");
}
