/*
 * Builds the form that holds the buyer's and the supplier's observations on one participant's
 * proposal, a grid over the per-material change log, and a printable A4 landscape report of them.
 * AlterarObservacao is the way in. It stores the column's typed terms, finds or creates the
 * sheet's form through ofSheet, binds both memos to the column's quote row, opens the log for that
 * row's ID_COTACAO_COMPRA_FORNECEDOR, and then hands the row to ConsultaRegistro or
 * AlteraRegistro. Only the log's note column can be edited, and postLogRow writes it through
 * Upd_Historico. The report reads Q_Relatorio, and the QUEBRA value of each row (1, 2 or 3)
 * decides which bands print it.
 */
#include "U_CotacaoCompraObservacao.h"

#include "SupplierColumn.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "U_Preview.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "lang/Translator.h"
#include "reports/ReportElement.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The whole note of each change: the grid shows it as far as its column
// reaches, and a note edited there is written whole.
const char *const ObservationLogSql = R"SQL(SELECT M.NOME AS NOME_MATERIAL,
       L.ID_COTACAO_COMPRA_MATERIAL_LOG,
       L.DATA_ALTERACAO,
       DECODE(L.USUARIO, 'DORVA_WEB', 'Fornecedor', L.USUARIO) AS USUARIO,
       L.NOME_CAMPO,
       L.VALOR_ANTERIOR,
       L.VALOR_ATUAL,
       L.OBSERVACAO,
       C.ID_COTACAO_COMPRA_FORNECEDOR
  FROM DORVA_MAT.MATERIAL M,
       DORVA_MAT.COTACAO_COMPRA_MATERIAL C,
       DORVA_MAT.COTACAO_COMPRA_MATERIAL_LOG L
 WHERE M.CODIGO_MATERIAL = C.CODIGO_MATERIAL
   AND L.ID_COTACAO_COMPRA_MATERIAL = C.ID_COTACAO_COMPRA_MATERIAL
   AND C.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
 ORDER BY M.NOME, L.DATA_ALTERACAO)SQL";

// Writes only OBSERVACAO and finds the row by the key it had when it was read. Any other field
// changed on the row therefore never reaches the table.
const char *const ObservationLogModifySql = R"SQL(UPDATE DORVA_MAT.COTACAO_COMPRA_MATERIAL_LOG
   SET OBSERVACAO = :OBSERVACAO
 WHERE ID_COTACAO_COMPRA_MATERIAL_LOG = :OLD_ID_COTACAO_COMPRA_MATERIAL_LOG)SQL";

// Three parts joined by UNION ALL. QUEBRA 1 holds the log rows. QUEBRA 2 is one row carrying the
// buyer's OBSERVACAO, and QUEBRA 3 is one row carrying the supplier's OBSERVACAO_FORNECEDOR, both
// in the OBSERVACAO column. The filler values keep the column lists aligned. Ordering by QUEBRA
// first puts the log before the two observations.
const char *const ObservationReportSql = R"SQL(SELECT 1 AS QUEBRA,
       M.NOME AS NOME_MATERIAL,
       L.ID_COTACAO_COMPRA_MATERIAL_LOG,
       L.DATA_ALTERACAO,
       DECODE(L.USUARIO, 'DORVA_WEB', 'Fornecedor', L.USUARIO) AS USUARIO,
       L.NOME_CAMPO,
       L.VALOR_ANTERIOR,
       L.VALOR_ATUAL,
       L.OBSERVACAO
  FROM DORVA_MAT.MATERIAL M,
       DORVA_MAT.COTACAO_COMPRA_MATERIAL C,
       DORVA_MAT.COTACAO_COMPRA_MATERIAL_LOG L
 WHERE M.CODIGO_MATERIAL = C.CODIGO_MATERIAL
   AND L.ID_COTACAO_COMPRA_MATERIAL = C.ID_COTACAO_COMPRA_MATERIAL
   AND C.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
UNION ALL
SELECT 2, '', 0, SYSDATE, '', '', '', '', F.OBSERVACAO
  FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR F
 WHERE F.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
UNION ALL
SELECT 3, '', 0, SYSDATE, '', '', '', '', F.OBSERVACAO_FORNECEDOR
  FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR F
 WHERE F.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
 ORDER BY QUEBRA, NOME_MATERIAL, DATA_ALTERACAO)SQL";

// The editable column's colour (the product's value 12058623).
const QColor NoteColumnColour = sheet::delphiColor(12058623);

// The grid's columns in display order. Their object names, "DBGrid1" plus the field, are the keys
// that buildTranslator uses for the captions.
struct LogColumn {
    const char *field;
    const char *caption;
};
const LogColumn LogColumns[] = {{"NOME_MATERIAL", "Material"},
                                {"DATA_ALTERACAO", "Data"},
                                {"USUARIO", "Usuário"},
                                {"NOME_CAMPO", "Campo"},
                                {"VALOR_ANTERIOR", "Valor Anterior"},
                                {"VALOR_ATUAL", "Valor Novo"},
                                {"OBSERVACAO", "Observações"}};

// The quote is closed: encerrada holds anything but 0.
bool quoteClosed(const plat::Query *q) {
    // A null ENCERRADA counts as open. For example, 1 reads as closed, while 0 or null reads as
    // open.
    const QVariant closed = TF_CotacaoCompraDetalhe::currentValue(q, QStringLiteral("ENCERRADA"));
    return !closed.isNull() && closed.toInt() != 0;
}

} // namespace

TF_CotacaoCompraObservacao::TF_CotacaoCompraObservacao(QWidget *parent) : TF_DetailGrid2(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraObservacao"));
    setWindowTitle(QStringLiteral("Observações e Histórico"));
    // The "new" button and its menu item are both hidden and disabled, so the form offers no way
    // to add a log row. Q_HistoricoAfterInsert also cancels any insert that does happen.
    B_Novo->hide();
    B_Novo->setEnabled(false);
    Novo1->setVisible(false);
    Novo1->setEnabled(false);
    // The data sets must exist first: buildControls binds the grid to Q_Historico, and buildReport
    // binds the report to Q_Relatorio and uses the Translator created after it only indirectly.
    buildDataSets();
    buildControls();
    buildReport();
    buildTranslator();
    // Wide enough for the notes' column beside the change itself.
    setClientSize(1080, 560);
}

QString TF_CotacaoCompraObservacao::logStatement() {
    return QString::fromUtf8(ObservationLogSql);
}

QString TF_CotacaoCompraObservacao::reportStatement() {
    // The report statement uses SYSDATE in its filler rows, so it is passed through
    // plat::dialect::withSysdate, unlike the log statement.
    return plat::dialect::withSysdate(QString::fromUtf8(ObservationReportSql));
}

void TF_CotacaoCompraObservacao::buildDataSets() {
    Q_Historico = new plat::Query(this);
    Q_Historico->setObjectName(QStringLiteral("Q_Historico"));
    Q_Historico->setDatabaseName(DATA_BASE);
    // The :id_cotacao_compra_fornecedor parameter is set by AlterarObservacao before each opening.
    Q_Historico->setSql(logStatement());
    // A note cleared is no note.
    Q_Historico->setBindBlankAsNull(true);
    Upd_Historico = new plat::UpdateSQL(this);
    Upd_Historico->setObjectName(QStringLiteral("Upd_Historico"));
    // setModifySQL takes a list of lines, so the raw statement is split on newlines.
    Upd_Historico->setModifySQL(QString::fromUtf8(ObservationLogModifySql).split(u'\n'));
    // Posting a row writes its note at once.
    Q_Historico->setUpdateObject(Upd_Historico);
    Q_Historico->afterInsert = [this](plat::Query &q) { Q_HistoricoAfterInsert(q); };
    DS_Historico = new plat::DataSource(Q_Historico, this);
    DS_Historico->setObjectName(QStringLiteral("DS_Historico"));

    // Bound and reopened on each print by B_PrintClick, using the current quote row's
    // ID_COTACAO_COMPRA_FORNECEDOR.
    Q_Relatorio = new plat::Query(this);
    Q_Relatorio->setObjectName(QStringLiteral("Q_Relatorio"));
    Q_Relatorio->setDatabaseName(DATA_BASE);
    Q_Relatorio->setSql(reportStatement());
}

void TF_CotacaoCompraObservacao::buildControls() {
    B_Print = new plat::ToolButton(ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                                   QStringLiteral("Imprime relatório de conferência"));
    B_Print->setGlyph(plat::glyph(plat::Glyph::Print));
    B_Print->setMinimumSize(67, 26);
    // "&Grava", "&Imprime", then "&Sair".
    ToolBar1->insertControl(2, B_Print);
    B_Print->OnClick = [this](QObject *s) { B_PrintClick(s); };
    // Ctrl+P clicks B_Print, so the menu item and the button take the same path, B_PrintClick.
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P),
                                   [this](QObject *) { B_Print->click(); });

    QWidget *area = clientArea();
    auto *rows = new QVBoxLayout(area);
    rows->setContentsMargins(6, 6, 6, 6);
    auto *memos = new QHBoxLayout;
    // Builds a titled group box with a DBMemo filling it and returns both. Each memo gets its
    // field here, but its data source only later, in AlterarObservacao.
    const auto memoGroup = [area](const char *name, const QString &title, const char *memoName,
                                  const char *field) {
        auto *group = new QGroupBox(title, area);
        group->setObjectName(QLatin1String(name));
        auto *memo = new plat::DBMemo(group);
        memo->setObjectName(QLatin1String(memoName));
        memo->setDataField(QLatin1String(field));
        auto *inside = new QVBoxLayout(group);
        inside->setContentsMargins(4, 2, 4, 4);
        inside->addWidget(memo);
        return std::pair{group, memo};
    };
    std::tie(GroupBox1, DBMemo1) =
        memoGroup("GroupBox1", QStringLiteral("Observações &Proposta"), "DBMemo1", "OBSERVACAO");
    std::tie(GroupBox2, DBMemo2) = memoGroup("GroupBox2", QStringLiteral("Observações &Fornecedor"),
                                             "DBMemo2", "OBSERVACAO_FORNECEDOR");
    DBMemo2->setReadOnly(true);
    memos->addWidget(GroupBox1, 1);
    memos->addWidget(GroupBox2, 1);
    // Stretch factors 2 and 3 give the memos two fifths of the spare height and the log grid three
    // fifths.
    rows->addLayout(memos, 2);

    GroupBox3 = new QGroupBox(QStringLiteral("&Histórico Alterações Materiais"), area);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    DBGrid1 = new plat::DBGrid(GroupBox3, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Q_Historico);
    for (const LogColumn &c : LogColumns) {
        const QString field = QString::fromLatin1(c.field);
        plat::GridColumn *column = DBGrid1->createColumn(QStringLiteral("DBGrid1") + field, field,
                                                         QString::fromUtf8(c.caption));
        // Only the note column is editable. This matches the update statement, which writes
        // nothing else.
        column->setReadOnly(field != QLatin1String("OBSERVACAO"));
    }
    DBGrid1->columnByField(QStringLiteral("DATA_ALTERACAO"))
        ->setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    // The background colour marks the one column that can be typed in.
    DBGrid1->OnCellStyle = [](const plat::GridCell &cell, plat::CellStyle &style) {
        if (cell.column && cell.column->fieldName() == QLatin1String("OBSERVACAO"))
            style.background = NoteColumnColour;
    };
    // Leaving the grid (its cell editor included) writes a note being edited.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *from, QWidget *to) {
        // Counts the grid itself and any widget inside it, such as its cell editor. Focus moving
        // from the editor to the grid therefore posts nothing. Focus moving to no widget at all
        // counts as leaving.
        const auto inGrid = [this](const QWidget *w) {
            return w && (w == DBGrid1 || DBGrid1->isAncestorOf(w));
        };
        if (inGrid(from) && !inGrid(to))
            plat::guarded(this, [this] { DBGrid1Exit(); });
    });
    auto *inside = new QVBoxLayout(GroupBox3);
    inside->setContentsMargins(4, 2, 4, 4);
    inside->addWidget(DBGrid1);
    rows->addWidget(GroupBox3, 3);
}

void TF_CotacaoCompraObservacao::buildReport() {
    // The report is laid out once, in millimetres, against the member ppReport1, and reused for
    // every print.
    plat::Report &r = ppReport1;
    r.dataSet = Q_Relatorio;
    r.page.paper = plat::PaperSize::A4;
    r.page.orientation = plat::PageOrientation::Landscape;
    r.page.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    r.title = QStringLiteral("Observações e Histórico");
    r.creator = PDF_CREATOR;
    r.beforePrint = [this](plat::Report &sender) { ppReport1BeforePrint(sender); };
    // Printable body width. The last log column, the title and the right-aligned footer items are
    // all placed from it, for example the notes column spanning width - 191.
    const double width = r.page.bodyRect().width();

    plat::ReportBand &header = r.pageHeader;
    header.height = 24;
    ppImage1 = &header.addImage(QStringLiteral("ppImage1"), QRectF(0, 0, 40, 15));
    ppImage1->keepAspect = true;
    ppLbTitulo = &header.addLabel(QStringLiteral("ppLbTitulo"), QRectF(45, 0, width - 45, 8),
                                  QStringLiteral("Observações e Histórico do Processo"));
    ppLbTitulo->alignment = Qt::AlignRight | Qt::AlignVCenter;
    ppLbTitulo->font.setPointSizeF(14);
    ppLbTitulo->font.setBold(true);
    header
        .addLabel(QStringLiteral("ppLabel1"), QRectF(45, 11, 25, 5), QStringLiteral("Fornecedor:"))
        .font.setBold(true);
    ppLbNomeParticipante = &header.addLabel(QStringLiteral("ppLbNomeParticipante"),
                                            QRectF(71, 11, width - 71, 5), QString());
    header.addLine(QStringLiteral("ppLine1"), QPointF(0, 21), QPointF(width, 21));

    // Column edges (mm) of the log, shared by its titles and its rows.
    struct Column {
        const char *title;
        const char *field;
        double left;
        double width;
    };
    const Column columns[] = {{"Material", "NOME_MATERIAL", 0, 47},
                              {"Data", "DATA_ALTERACAO", 48, 27},
                              {"Usuário", "USUARIO", 76, 24},
                              {"Campo", "NOME_CAMPO", 101, 39},
                              {"Valor Anterior", "VALOR_ANTERIOR", 141, 24},
                              {"Valor Novo", "VALOR_ATUAL", 166, 24},
                              {"Observações", "OBSERVACAO", 191, width - 191}};
    // Builds a beforePrint hook that shows a band only when Q_Relatorio is open, not empty, and
    // its current QUEBRA equals breakRow. Every part of the report is bound to the same query, so
    // this is what keeps each row in its own part.
    const auto onlyFor = [this](int breakRow) {
        return [this, breakRow](plat::ReportBand &band) {
            band.visible =
                Q_Relatorio->isActive() && !Q_Relatorio->isEmpty() &&
                Q_Relatorio->fieldByName(QStringLiteral("QUEBRA")).asInteger() == breakRow;
        };
    };

    // The changes: a title and the column titles, then a line per change.
    plat::ReportGroup &changes = r.addGroup(QStringLiteral("QUEBRA"));
    changes.header.height = 14;
    changes.header
        .addLabel(QStringLiteral("ppLabel2"), QRectF(0, 1, width, 6),
                  QStringLiteral("Histórico Alterações Materiais"))
        .font.setBold(true);
    for (const Column &c : columns)
        changes.header
            .addLabel(QStringLiteral("ppTitulo") + QLatin1String(c.field),
                      QRectF(c.left, 8, c.width, 5), QString::fromUtf8(c.title))
            .font.setBold(true);
    changes.header.addLine(QStringLiteral("ppLine2"), QPointF(0, 13.5), QPointF(width, 13.5));
    changes.header.beforePrint = onlyFor(1);

    plat::ReportBand &detail = r.detail;
    detail.height = 5;
    for (const Column &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        plat::ReportElement &cell =
            field == QLatin1String("OBSERVACAO")
                ? detail.addMemo(QStringLiteral("ppDB") + field, QRectF(c.left, 0.5, c.width, 4))
                : detail.addDataText(QStringLiteral("ppDB") + field,
                                     QRectF(c.left, 0.5, c.width, 4), field);
        cell.fieldName = field;
        cell.wordWrap = true;
        if (field == QLatin1String("DATA_ALTERACAO"))
            cell.displayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    }
    // Hidden for QUEBRA 2 and 3, so the observation rows print only in their group footers and not
    // as log lines.
    detail.beforePrint = onlyFor(1);

    // The buyer's observation, then the supplier's: a title, the text below.
    const auto observation = [&](int breakRow, const QString &title, const QString &name) {
        plat::ReportGroup &group = r.addGroup(QStringLiteral("QUEBRA"));
        group.header.height = 9;
        group.header.addLabel(name + QStringLiteral("Titulo"), QRectF(0, 2, width, 6), title)
            .font.setBold(true);
        group.header.addLine(name + QStringLiteral("Linha"), QPointF(0, 8.5), QPointF(width, 8.5));
        group.header.beforePrint = onlyFor(breakRow);
        group.footer.height = 6;
        plat::ReportElement &memo =
            group.footer.addMemo(name + QStringLiteral("Memo"), QRectF(0, 0.5, width, 5));
        memo.fieldName = QStringLiteral("OBSERVACAO");
        group.footer.beforePrint = onlyFor(breakRow);
    };
    observation(2, QStringLiteral("Observações Proposta"), QStringLiteral("ppProposta"));
    observation(3, QStringLiteral("Observações Fornecedor"), QStringLiteral("ppFornecedor"));

    plat::ReportBand &footer = r.pageFooter;
    footer.height = 7;
    footer.addLine(QStringLiteral("ppLine5"), QPointF(0, 1), QPointF(width, 1));
    footer.addLabel(QStringLiteral("ppLabel4"), QRectF(0, 2, 90, 5),
                    QStringLiteral("Dorva - Sistemas Corporativos - RB"));
    // The issue date and page number are placed from the right edge, so they follow the body
    // width.
    footer.addLabel(QStringLiteral("ppLabel5"), QRectF(width - 100, 2, 16, 5),
                    QStringLiteral("Emissão:"));
    footer.addSystemValue(QStringLiteral("ppSystemVariable1"), QRectF(width - 83, 2, 35, 5),
                          QStringLiteral("{datetime}"));
    footer.addLabel(QStringLiteral("ppLabel6"), QRectF(width - 35, 2, 12, 5),
                    QStringLiteral("Pag.:"));
    footer
        .addSystemValue(QStringLiteral("ppSystemVariable2"), QRectF(width - 22, 2, 22, 5),
                        QStringLiteral("{page}"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
}

void TF_CotacaoCompraObservacao::buildTranslator() {
    siLang_F_CotacaoCompraObservacao = new plat::Translator(this, MainLangDispatcher());
    plat::Translator &t = *siLang_F_CotacaoCompraObservacao;
    t.setObjectName(QStringLiteral("siLang_F_CotacaoCompraObservacao"));
    // Each entry is the object name followed by the Portuguese, Spanish and English texts. Group
    // boxes are translated through their "title" property.
    const QList<QStringList> titles = {
        {"GroupBox1", "Observações &Proposta", "Observaciones &Propuesta", "&Proposal Notes"},
        {"GroupBox2", "Observações &Fornecedor", "Observaciones &Proveedor", "&Supplier Notes"},
        {"GroupBox3", "&Histórico Alterações Materiais", "&Historial Cambios Materiales",
         "&History of Material Changes"},
    };
    for (const QStringList &c : titles)
        t.addProperty(c.first(), "title", c.mid(1));
    const QList<QStringList> captions = {
        {"B_Print", "&Imprime", "&Imprime", "&Print"},
        {"Imprime1", "&Imprime", "&Imprime", "&Print"},
        {"DBGrid1NOME_MATERIAL", "Material", "Material", "Item"},
        {"DBGrid1DATA_ALTERACAO", "Data", "Fecha", "Date"},
        {"DBGrid1USUARIO", "Usuário", "Usuario", "User"},
        {"DBGrid1NOME_CAMPO", "Campo", "Campo", "Field"},
        {"DBGrid1VALOR_ANTERIOR", "Valor Anterior", "Valor Anterior", "Previous Value"},
        {"DBGrid1VALOR_ATUAL", "Valor Novo", "Valor Nuevo", "New Value"},
        {"DBGrid1OBSERVACAO", "Observações", "Observaciones", "Notes"},
    };
    for (const QStringList &c : captions)
        t.addCaption(c.first(), c.mid(1));
    t.addHint(QStringLiteral("B_Print"), {QStringLiteral("Imprime relatório de conferência"),
                                          QStringLiteral("Imprime informe de conferencia"),
                                          QStringLiteral("Prints the review report")});
    // The "Caption" string is the prefix FormShow puts before the supplier's name in the window
    // title.
    t.addString(QStringLiteral("Caption"), {QStringLiteral("Observações e Histórico - "),
                                            QStringLiteral("Observaciones e Historial - "),
                                            QStringLiteral("Notes and History - ")});
    t.apply();
}

TF_CotacaoCompraObservacao &
TF_CotacaoCompraObservacao::ofSheet(TF_CotacaoCompraDetalhe &quotation) {
    // The constructor names every instance F_CotacaoCompraObservacao, so a second call finds the
    // form the first call created as a direct child of the sheet. createForm is used only when
    // none exists yet.
    auto *form = quotation.findChild<TF_CotacaoCompraObservacao *>(
        QStringLiteral("F_CotacaoCompraObservacao"), Qt::FindDirectChildrenOnly);
    return form ? *form : *plat::createForm<TF_CotacaoCompraObservacao>(&quotation);
}

void TF_CotacaoCompraObservacao::AlterarObservacao(TF_CotacaoCompraDetalhe &quotation,
                                                   sheet::SupplierColumn *column) {
    // Returns quietly when there is no column, or when the column's quote query is closed or
    // empty.
    if (!column || !column->Q_Fornecedor->isActive() || column->Q_Fornecedor->isEmpty())
        return;
    // Terms typed in the column are stored before the observation is
    // edited on the same row.
    quotation.AtualizaDadosFornecedor(column->number());
    TF_CotacaoCompraObservacao &form = ofSheet(quotation);
    form.DBMemo1->setDataSource(column->DS_Fornecedor);
    form.DBMemo2->setDataSource(column->DS_Fornecedor);
    plat::Query &log = *form.Q_Historico;
    // The log is closed before its parameter changes, so the next open reads the new participant's
    // rows.
    log.close();
    log.paramByName(QStringLiteral("id_cotacao_compra_fornecedor"))
        .setValue(TF_CotacaoCompraDetalhe::currentValue(
            column->Q_Fornecedor, QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR")));
    log.open();
    // A sheet only looked at shows the observations without saving them.
    if (column->Q_Fornecedor->isReadOnly())
        form.ConsultaRegistro(*column->Q_Fornecedor);
    else
        form.AlteraRegistro(*column->Q_Fornecedor);
}

void TF_CotacaoCompraObservacao::Grava() {
    // The active control's typed text is written to its field before the base save runs.
    writeTypedValue(activeControl());
    TF_DetailGrid2::Grava();
}

void TF_CotacaoCompraObservacao::FormCreate(QObject *sender) {
    // Set before the base FormCreate runs.
    FirstTabField = GroupBox3;
    TF_DetailGrid2::FormCreate(sender);
}

void TF_CotacaoCompraObservacao::FormShow(QObject *sender) {
    // The base FormShow runs first. The title then becomes the translated "Caption" plus the
    // participant's RAZAO_SOCIAL_FORNECEDOR.
    TF_DetailGrid2::FormShow(sender);
    setWindowTitle(
        siLang_F_CotacaoCompraObservacao->string(QStringLiteral("Caption")) +
        TF_CotacaoCompraDetalhe::currentValue(MainTable, QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))
            .toString());
    // When the quote is closed, saving is disabled and the grid and buyer's memo become read-only.
    // The supplier's memo is read-only in both cases.
    const bool open = !quoteClosed(MainTable);
    B_Grava->setEnabled(open);
    Grava1->setEnabled(open);
    DBGrid1->setReadOnly(!open);
    DBMemo1->setReadOnly(!open);
    DBMemo2->setReadOnly(true);
    // The grid takes focus only when enabled, so that setFocus is not called on a disabled
    // control.
    if (DBGrid1->isEnabled())
        DBGrid1->setFocus();
}

void TF_CotacaoCompraObservacao::postLogRow() {
    // The cell's editor hands its text to the row first.
    QWidget *focus = QApplication::focusWidget();
    // Only when focus sits inside the grid, not on the grid itself, is focus moved to the grid.
    // This is the move that hands the editor's text to the row before the post.
    if (focus && focus != DBGrid1 && DBGrid1->isAncestorOf(focus))
        DBGrid1->setFocus();
    if (Q_Historico->isActive() && Q_Historico->isEditing())
        Q_Historico->post();
}

void TF_CotacaoCompraObservacao::FormClose(QObject *sender, plat::CloseAction &action) {
    TF_DetailGrid2::FormClose(sender, action);
    // A refused close (CloseAction::None) posts nothing, and the form stays open with the edit in
    // progress.
    if (action == plat::CloseAction::None)
        return;
    postLogRow();
}

void TF_CotacaoCompraObservacao::DBGrid1Exit() {
    postLogRow();
}

void TF_CotacaoCompraObservacao::Q_HistoricoAfterInsert(plat::Query &q) {
    // The log's rows are the server's: a row inserted here goes at once.
    q.cancel();
}

void TF_CotacaoCompraObservacao::B_PrintClick(QObject *) {
    // Pending exits, typed text, a modified quote row and the log note are all posted before
    // Q_Relatorio is reopened, so the report's rows are read after the screen's edits are posted.
    ExecutaOnExit();
    writeTypedValue(activeControl());
    if (MainTable && MainTable->isActive() && MainTable->isEditing() && MainTable->isModified())
        MainTable->post();
    postLogRow();
    Q_Relatorio->close();
    Q_Relatorio->paramByName(QStringLiteral("id_cotacao_compra_fornecedor"))
        .setValue(TF_CotacaoCompraDetalhe::currentValue(
            MainTable, QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR")));
    Q_Relatorio->open();
    auto preview = plat::makeForm<TF_Preview>(this);
    preview->Execute(ppReport1);
}

void TF_CotacaoCompraObservacao::ppReport1BeforePrint(plat::Report &) {
    // The flag is set before the attempt, so the logo is fetched at most once per form, even when
    // fetching it throws.
    if (!m_logoLoaded) {
        m_logoLoaded = true;
        try {
            ppImage1->image = LogotipoEmpresa();
        } catch (const std::exception &) {
            // The report prints without the logo.
        }
    }
    TF_CotacaoCompraDetalhe &quotation = TF_CotacaoCompraDetalhe::detailOf(this);
    // The process text comes from the sheet's owner list, when it has one, through its Q_Maintable
    // PROCESSO_COMPRA.
    plat::Query *process = quotation.ownerList() ? quotation.ownerList()->Q_Maintable : nullptr;
    ppLbTitulo->text =
        QStringLiteral("Observações e Histórico do Processo ") +
        TF_CotacaoCompraDetalhe::currentValue(process, QStringLiteral("PROCESSO_COMPRA"))
            .toString();
    ppLbNomeParticipante->text =
        TF_CotacaoCompraDetalhe::currentValue(MainTable, QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))
            .toString();
}
