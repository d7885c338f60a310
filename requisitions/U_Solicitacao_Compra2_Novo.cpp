/*
 * Runs the purchase requisition list: a header with company and status filters, a colour-coded
 * grid over Q_Solicitacao_Compra, and, when the configuration turns it on, write-off of
 * requisitions picked by year and number. The grid's query keeps cached updates and writes through
 * UpdateSQL1's insert, update and delete statements. Adding, changing and deleting go to a detail
 * form made in FormCreate. The query's events fill defaults on insert, run the save checks before
 * post, remove attachments before delete and keep the write-off caption in step with the current
 * row. FormShow reads the write-off setting, picks the statement and binds company and status
 * flags, and openList reruns the statement when the filter changes. A write-off parses the
 * collected numbers, matches them to listed rows, changes them in one transaction and reports what
 * was changed, missing or already changed by someone else.
 */
#include "U_Solicitacao_Compra2_Novo.h"

#include "RequisitionSaveChecks.h"
#include "RequisitionSql.h"
#include "U_DORVA.h"
#include "U_Detalhe_Solicitacao_Compra2_Novo.h"
#include "U_Solicitacao_Compra2_Novo_Legenda.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "data/Transaction.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

// Points at the last list made: FormCreate sets it, and the destructor clears it only while it
// still points at that list.
TF_Solicitacao_Compra2_Novo *F_Solicitacao_Compra2_Novo = nullptr;

namespace {

// The columns and the company condition both statements share; the status
// conditions follow the marker line "/* filtro situacao */". Company 0
// stands for every company; the condition is written so that the server
// drops it or reads it as one company when planning, and the user's
// permission is tested once per company, not on every row.
const char *const RequisitionColumns =
    R"SQL(SELECT /*PRG# 2073*/ S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO, S.CODIGO_EMPENHO, S.CODIGO_OBJETO_CUSTO,
       S.CODIGO_MATERIAL, S.ANO_PROCESSO, S.NUMERO_PROCESSO, S.CODIGO_OBJETO_CUSTO_ORCAMENTO,
       TRUNC(S.DATA) AS DATA, S.QUANTIDADE, S.PREVISAO_ENTREGA, S.APROVADO, S.AUTORIZANTE, S.MARCA,
       S.CODIGO_USUARIO, S.TIPO, S.FORMA, S.OBSERVACAO, S.CODIGO_ANTIGO, S.CODIGO_FUNCIONARIO,
       S.USO_INTERNO, S.CODIGO_UNIDADE_MEDIDA, S.CODIGO_EMPRESA, S.DATA_APROVACAO, S.PRIORIDADE,
       S.DATA_BAIXA, S.USUARIO_BAIXA, S.CODIGO_ALMOXARIFADO, S.USUARIO_REDIRECIONAMENTO,
       S.DATA_REDIRECIONAMENTO, S.ID_ITEM_COMPRA, S.BK_USUARIO, S.ID_SOLICITACAO_COMPRA,
       S.ID_SOLICITACAO_LOTE, S.SEQUENCIAL_ORDEM_SERVICO, S.EMPENHO, S.CODIGO_GRUPO_EMPENHO,
       S.GRUPO_EMPENHO, S.MATERIAL, S.CODIGO_GRUPO, S.UNIDADE_MEDIDA_MATERIAL, S.CODIGO_FAMILIA,
       S.FAMILIA, S.GRUPO, S.UNIDADE_MEDIDA, S.ORDEM_COMPRA, S.DESCRICAO_ORDEM_SERVICO
  FROM DORVA_MAT.V_SOLICITACAO_COMPRA_ABERTO S
 WHERE (NVL(CAST(:CODIGO_EMPRESA AS NUMERIC), 0) = 0 OR S.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS NUMERIC))
   AND S.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA FROM DORVA_FIS.EMPRESA E
                             WHERE DORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1)
/* filtro situacao */)SQL";

// Status branches without write-off. Each flag set to 'S' turns one branch on. Ticking
// "Aguardando" and "Em Compra", for example, lists requisitions pending approval together with
// those in a process that has no purchase order yet.
const char *const StatusWithoutWriteOff =
    R"SQL(   AND ((:AGUARDANDO = 'S' AND S.APROVADO = 'P' AND S.DATA_APROVACAO IS NULL)
     OR (:APROVADA = 'S' AND S.APROVADO = 'S' AND NVL(S.NUMERO_PROCESSO, 0) = 0 AND S.DATA_APROVACAO IS NOT NULL)
     OR (:NAO_APROVADA = 'S' AND S.APROVADO = 'N' AND S.DATA_BAIXA IS NULL)
     OR (:EM_COMPRA = 'S' AND NVL(S.NUMERO_PROCESSO, 0) <> 0 AND S.ORDEM_COMPRA = 0)
     OR (:COMPRADA = 'S' AND S.ORDEM_COMPRA > 0))
/*FILTRO*/)SQL";

// With write-off, every status except BAIXADA also needs DATA_BAIXA to be null, so a written-off
// row appears only under BAIXADA. Pending rows are judged by DATA_BAIXA instead of DATA_APROVACAO.
const char *const StatusWithWriteOff =
    R"SQL(   AND ((:AGUARDANDO = 'S' AND S.APROVADO = 'P' AND S.DATA_BAIXA IS NULL)
     OR (:APROVADA = 'S' AND S.APROVADO = 'S' AND NVL(S.NUMERO_PROCESSO, 0) = 0 AND S.DATA_BAIXA IS NULL)
     OR (:NAO_APROVADA = 'S' AND S.APROVADO = 'N' AND S.DATA_BAIXA IS NULL)
     OR (:EM_COMPRA = 'S' AND NVL(S.NUMERO_PROCESSO, 0) <> 0 AND S.ORDEM_COMPRA = 0 AND S.DATA_BAIXA IS NULL)
     OR (:COMPRADA = 'S' AND S.ORDEM_COMPRA > 0 AND S.DATA_BAIXA IS NULL)
     OR (:BAIXADA = 'S' AND S.DATA_BAIXA IS NOT NULL))
/*FILTRO*/)SQL";

// Joins the shared part and a status clause with a newline and splits the result into lines. The
// query then holds one entry per text line, and openReadOnly can append conditions after the last
// one.
QStringList listText(const char *statusClause) {
    return (QString::fromUtf8(RequisitionColumns) + u'\n' + QString::fromUtf8(statusClause))
        .split(u'\n');
}

// The 26 columns a new requisition is written with; a change writes them
// but the key and what the quotations and the approval set.
const QStringList SavedColumns = {"ANO_SOLICITACAO",
                                  "NUMERO_SOLICITACAO",
                                  "CODIGO_OBJETO_CUSTO",
                                  "CODIGO_MATERIAL",
                                  "ANO_PROCESSO",
                                  "NUMERO_PROCESSO",
                                  "DATA",
                                  "QUANTIDADE",
                                  "PREVISAO_ENTREGA",
                                  "APROVADO",
                                  "AUTORIZANTE",
                                  "MARCA",
                                  "CODIGO_USUARIO",
                                  "TIPO",
                                  "FORMA",
                                  "CODIGO_OBJETO_CUSTO_ORCAMENTO",
                                  "CODIGO_EMPENHO",
                                  "OBSERVACAO",
                                  "CODIGO_FUNCIONARIO",
                                  "USO_INTERNO",
                                  "CODIGO_UNIDADE_MEDIDA",
                                  "CODIGO_EMPRESA",
                                  "DATA_APROVACAO",
                                  "PRIORIDADE",
                                  "CODIGO_ALMOXARIFADO",
                                  "SEQUENCIAL_ORDEM_SERVICO"};
// Six saved columns that a change leaves out, so the UPDATE sets the other 20 of the 26.
const QStringList UnchangedColumns = {"ANO_SOLICITACAO", "NUMERO_SOLICITACAO", "ANO_PROCESSO",
                                      "NUMERO_PROCESSO", "AUTORIZANTE",        "DATA_APROVACAO"};

// Both cost-object columns take the requisition's cost object.
QString savedValue(const QString &column) {
    // CODIGO_OBJETO_CUSTO is bound to :CODIGO_OBJETO_CUSTO_ORCAMENTO; every other column is bound
    // to the parameter of its own name.
    return column == QLatin1String("CODIGO_OBJETO_CUSTO")
               ? QStringLiteral(":CODIGO_OBJETO_CUSTO_ORCAMENTO")
               : u':' + column;
}

// Column list and value list in the same order, 26 of each.
QStringList insertSql() {
    QStringList values;
    for (const QString &c : SavedColumns)
        values << savedValue(c);
    return {QStringLiteral("INSERT /*PRG# 2073*/ INTO DORVA_MAT.SOLICITACAO_COMPRA"),
            QStringLiteral("  (") + SavedColumns.join(QStringLiteral(", ")) + u')',
            QStringLiteral("VALUES"),
            QStringLiteral("  (") + values.join(QStringLiteral(", ")) + u')'};
}

// The row is found through the OLD_ key parameters, so it is located by the key it had when
// loaded.
QStringList modifySql() {
    QStringList sets;
    for (const QString &c : SavedColumns)
        if (!UnchangedColumns.contains(c))
            sets << c + QStringLiteral(" = ") + savedValue(c);
    return {QStringLiteral("UPDATE /*PRG# 2073*/ DORVA_MAT.SOLICITACAO_COMPRA"),
            QStringLiteral("   SET ") + sets.join(QStringLiteral(",\n       ")),
            QStringLiteral(" WHERE ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO"),
            QStringLiteral("   AND NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO")};
}

// A missing field, or a null value, counts as 0.
double numberOf(const plat::Query &query, const char *name) {
    const plat::Field *f = query.findField(QLatin1String(name));
    return f && !f->isNull() ? f->asFloat() : 0;
}

// Turns a checkbox into the 'S' or 'N' that the status flags in the statements compare against.
QString yesNo(const QCheckBox *box) {
    return box->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

TF_Solicitacao_Compra2_Novo::TF_Solicitacao_Compra2_Novo(QWidget *parent) : TF_EntryGrid2(parent) {
    setObjectName(QStringLiteral("F_Solicitacao_Compra2_Novo"));
    setWindowTitle(QStringLiteral("Solicitação de Compra"));
    // Datasets come first, because the header and grid bind to the sources and queries built
    // there.
    buildDataSets();
    buildHeader();
    buildGrid();
    buildToolBar();
}

TF_Solicitacao_Compra2_Novo::~TF_Solicitacao_Compra2_Novo() {
    if (F_Solicitacao_Compra2_Novo == this)
        F_Solicitacao_Compra2_Novo = nullptr;
}

QStringList TF_Solicitacao_Compra2_Novo::requisitionText() {
    return listText(StatusWithoutWriteOff);
}

QStringList TF_Solicitacao_Compra2_Novo::requisitionWriteOffText() {
    return listText(StatusWithWriteOff);
}

void TF_Solicitacao_Compra2_Novo::buildDataSets() {
    auto makeQuery = [this](const char *name, const QStringList &sql) {
        auto *q = new plat::Query(this);
        q->setObjectName(QLatin1String(name));
        q->setDatabaseName(DATA_BASE);
        q->sql() = sql;
        return q;
    };
    // The list uses the statement without write-off until FormShow finds write-off turned on.
    Q_Solicitacao_Compra = makeQuery("Q_Solicitacao_Compra", requisitionText());
    // Edits stay in the query's cache and are written with UpdateSQL1's statements. Blank values
    // are bound as null.
    Q_Solicitacao_Compra->setCachedUpdates(true);
    Q_Solicitacao_Compra->setBindBlankAsNull(true);
    // Holds the write-off statement. This file never opens it; FormShow copies its text into the
    // list.
    Q_Bkp_Solicitacao_Compra = makeQuery("Q_Bkp_Solicitacao_Compra", requisitionWriteOffText());
    UpdateSQL1 = new plat::UpdateSQL(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    UpdateSQL1->setInsertSQL(insertSql());
    UpdateSQL1->setModifySQL(modifySql());
    UpdateSQL1->setDeleteSQL(
        {QStringLiteral("DELETE /*PRG# 2073*/ FROM DORVA_MAT.SOLICITACAO_COMPRA"),
         QStringLiteral(" WHERE ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO"),
         QStringLiteral("   AND NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO")});
    Q_Solicitacao_Compra->setUpdateObject(UpdateSQL1);
    DSQ_Solicitacao_Compra = new plat::DataSource(Q_Solicitacao_Compra, this);
    DSQ_Solicitacao_Compra->setObjectName(QStringLiteral("DSQ_Solicitacao_Compra"));

    // Inserts get defaults, posts run the save checks, and deletes remove attachments first.
    Q_Solicitacao_Compra->afterInsert = [this](plat::Query &q) {
        Q_Solicitacao_CompraAfterInsert(q);
    };
    Q_Solicitacao_Compra->beforePost = [this](plat::Query &q) {
        Q_Solicitacao_CompraBeforePost(q);
    };
    Q_Solicitacao_Compra->beforeDelete = [this](plat::Query &q) {
        Q_Solicitacao_CompraBeforeDelete(q);
    };
    // All five events refresh the write-off button's caption, since scrolling, opening, closing,
    // posting and deleting can each change the current row.
    for (plat::Query::Event *event :
         {&Q_Solicitacao_Compra->afterScroll, &Q_Solicitacao_Compra->afterOpen,
          &Q_Solicitacao_Compra->afterClose, &Q_Solicitacao_Compra->afterPost,
          &Q_Solicitacao_Compra->afterDelete})
        *event = [this](plat::Query &q) { Q_Solicitacao_CompraAfterScroll(q); };

    Q_Empresa =
        makeQuery("Q_Empresa",
                  {QStringLiteral("SELECT /*PRG# 2073*/ codigo_empresa,"),
                   QStringLiteral(
                       "       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social"),
                   QStringLiteral("  FROM dorva_fis.empresa"),
                   QStringLiteral(" WHERE dorva.permissao_empresa(empresa.codigo_empresa) = 1"),
                   QStringLiteral("UNION"), QStringLiteral("SELECT 0, '<Todos>' FROM DUAL"),
                   QStringLiteral(" ORDER BY razao_social")});
    DS_Empresa = new plat::DataSource(Q_Empresa, this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    // One-row configuration that usesWriteOff reads.
    Q_Parametros = makeQuery("Q_Parametros",
                             {QStringLiteral("SELECT /*PRG# 2073*/ utiliza_baixa_solicit_compra"),
                              QStringLiteral("  FROM dorva.config_dorva")});
    // Used on insert to find the employee of the database user.
    Q_Funcionario = makeQuery("Q_Funcionario", RequisitionSaveChecks::employeeStatement());
}

void TF_Solicitacao_Compra2_Novo::buildHeader() {
    Panel1 = new QWidget(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *header = new QVBoxLayout(Panel1);
    header->setContentsMargins(6, 4, 6, 4);

    auto *row = new QHBoxLayout;
    auto *company = new QLabel(QStringLiteral("Empresa"), Panel1);
    company->setObjectName(QStringLiteral("Label1"));
    DBLookupComboBox1 = new plat::DBLookupComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    DBLookupComboBox1->setMinimumWidth(280);
    // Closing the company list reruns the list at once.
    DBLookupComboBox1->OnCloseUp = [this](QObject *sender) { DBLookupComboBox1CloseUp(sender); };
    b_executa = new plat::ToolButton(Panel1, QStringLiteral("b_executa"), QString(),
                                     QStringLiteral("Executar consulta F9"));
    b_executa->setGlyph(plat::glyph(plat::Glyph::Find));
    b_executa->OnClick = [this](QObject *sender) { b_executaClick(sender); };
    row->addWidget(company);
    row->addWidget(DBLookupComboBox1);
    row->addWidget(b_executa);
    row->addStretch(1);
    header->addLayout(row);

    GroupBox1 = new QGroupBox(QStringLiteral("Situação"), Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *boxes = new QHBoxLayout(GroupBox1);
    // Each status box is drawn in the colour rowColour gives to its rows: purple for pending,
    // green for approved, red for not approved, blue for in purchase, black for bought, grey for
    // written off.
    auto box = [&](const char *name, const QString &caption, const QColor &color, bool ticked) {
        auto *b = new QCheckBox(caption, GroupBox1);
        b->setObjectName(QLatin1String(name));
        QPalette palette = b->palette();
        palette.setColor(QPalette::WindowText, color);
        b->setPalette(palette);
        b->setChecked(ticked);
        boxes->addWidget(b);
        return b;
    };
    // Ticked at start: pending, approved and in purchase.
    CheckBox1 =
        box("CheckBox1", QStringLiteral("Aguardando Aprovação"), QColor(0x80, 0, 0x80), true);
    CheckBox2 = box("CheckBox2", QStringLiteral("Aprovadas"), QColor(0, 0x80, 0), true);
    CheckBox3 = box("CheckBox3", QStringLiteral("Não Aprovadas"), QColor(0xFF, 0, 0), false);
    CheckBox4 = box("CheckBox4", QStringLiteral("Em Compra"), QColor(0, 0, 0xFF), true);
    CheckBox5 = box("CheckBox5", QStringLiteral("Compradas"), QColor(Qt::black), false);
    CheckBox6 = box("CheckBox6", QStringLiteral("Baixadas"), QColor(0x80, 0x80, 0x80), false);
    boxes->addStretch(1);
    header->addWidget(GroupBox1);

    // Write-off type and numbers, shown only while write-off is on.
    PanelBaixa = new QWidget(Panel1);
    PanelBaixa->setObjectName(QStringLiteral("PanelBaixa"));
    auto *writeOffRow = new QHBoxLayout(PanelBaixa);
    writeOffRow->setContentsMargins(0, 0, 0, 0);
    LabelTipo = new QLabel(QStringLiteral("Tipo"), PanelBaixa);
    LabelTipo->setObjectName(QStringLiteral("LabelTipo"));
    Combo_Tipo = new QComboBox(PanelBaixa);
    Combo_Tipo->setObjectName(QStringLiteral("Combo_Tipo"));
    // Index 0 is "Baixar". b_baixarClick compares the current text with "Cancelar".
    Combo_Tipo->addItems({QStringLiteral("Baixar"), QStringLiteral("Cancelar")});
    LabelSolicitacao = new QLabel(QStringLiteral("Solicitação(ões)"), PanelBaixa);
    LabelSolicitacao->setObjectName(QStringLiteral("LabelSolicitacao"));
    // Holds the year/number list that Ctrl+A collects. b_baixarClick parses it.
    Edit_Solicitacao = new QLineEdit(PanelBaixa);
    Edit_Solicitacao->setObjectName(QStringLiteral("Edit_Solicitacao"));
    QFont boldFont = Edit_Solicitacao->font();
    boldFont.setBold(true);
    Edit_Solicitacao->setFont(boldFont);
    QPalette palette = Edit_Solicitacao->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 0x80));
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    Edit_Solicitacao->setPalette(palette);
    writeOffRow->addWidget(LabelTipo);
    writeOffRow->addWidget(Combo_Tipo);
    writeOffRow->addSpacing(12);
    writeOffRow->addWidget(LabelSolicitacao);
    writeOffRow->addWidget(Edit_Solicitacao, 1);
    header->addWidget(PanelBaixa);

    // Puts the header first in the client area. buildGrid adds the grid below it in this same
    // layout.
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
}

void TF_Solicitacao_Compra2_Novo::buildGrid() {
    DBGrid1 = new plat::DBGrid(clientArea(), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Q_Solicitacao_Compra);
    // Read-only: changes go through the detail form.
    DBGrid1->setReadOnly(true);
    // Several rows can be selected. The tooltip points to Ctrl + A, which FormKeyPress uses to
    // collect the current row's number.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setToolTip(
        QStringLiteral("Clique no registro e utilize Ctrl + A para seleção das solicitações"));
    const struct {
        const char *field;
        const char *caption;
    } columns[] = {{"CODIGO_EMPRESA", "Empresa"},
                   {"TIPO", "Tipo"},
                   {"DATA", "Data"},
                   {"ID_SOLICITACAO_COMPRA", "Chave"},
                   {"ANO_SOLICITACAO", "Ano"},
                   {"NUMERO_SOLICITACAO", "Nº Solicitação"},
                   {"CODIGO_MATERIAL", "Código"},
                   {"MATERIAL", "Material"},
                   {"QUANTIDADE", "Quantidade"},
                   {"UNIDADE_MEDIDA", "Und."},
                   {"CODIGO_OBJETO_CUSTO_ORCAMENTO", "Obj. de Custo"},
                   {"CODIGO_EMPENHO", "Conta Contábil"},
                   {"FAMILIA", "Família"},
                   {"GRUPO", "Grupo"},
                   {"DATA_APROVACAO", "Data Aprovação"},
                   {"AUTORIZANTE", "Usuário Aprovação"}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        DBGrid1->createColumn(QStringLiteral("DBGrid1") + field, field,
                              QString::fromUtf8(c.caption));
    }
    DBGrid1->columnByField(QStringLiteral("DATA"))->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    DBGrid1->columnByField(QStringLiteral("DATA_APROVACAO"))
        ->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    DBGrid1->columnByField(QStringLiteral("QUANTIDADE"))
        ->setDisplayFormat(QStringLiteral("#,##0.00"));
    for (const char *field : {"QUANTIDADE", "ID_SOLICITACAO_COMPRA", "NUMERO_SOLICITACAO",
                              "CODIGO_MATERIAL", "CODIGO_OBJETO_CUSTO_ORCAMENTO", "CODIGO_EMPENHO"})
        DBGrid1->columnByField(QLatin1String(field))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The text colour of each row comes from rowColour. Rows count as selected, and so turn white,
    // only while the grid has focus.
    DBGrid1->OnCellStyle = [this](const plat::GridCell &cell, plat::CellStyle &style) {
        const bool selected = DBGrid1->hasFocus() && DBGrid1->selectionModel() &&
                              DBGrid1->selectionModel()->isRowSelected(cell.row, QModelIndex());
        style.textColor =
            rowColour(m_writeOffOn, selected, cell.valueOf(QStringLiteral("DATA_BAIXA")),
                      cell.valueOf(QStringLiteral("APROVADO")).toString(),
                      cell.valueOf(QStringLiteral("DATA_APROVACAO")),
                      cell.valueOf(QStringLiteral("NUMERO_PROCESSO")),
                      cell.valueOf(QStringLiteral("ORDEM_COMPRA")));
    };
    // A double click opens the change only while the change button is enabled.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            B_Altera->click();
    });
    // Clicking a title sorts by that column, through plat::guarded.
    connect(DBGrid1, &plat::GridTableView::titleClicked, this, [this](plat::GridColumn *column) {
        plat::guarded(this, [&] { OrdenaPorColuna(DBGrid1, column); });
    });
    // Grid is the grid the base class works with. B_PrintClick sets it again before printing.
    Grid = DBGrid1;
    // Added to the layout buildHeader created, so the grid sits below the header and takes the
    // height left.
    static_cast<QVBoxLayout *>(clientArea()->layout())->addWidget(DBGrid1, 1);

    PopupMenu2 = new plat::PopupMenu(this, QStringLiteral("PopupMenu2"));
    ExecutarConsulta2 = PopupMenu2->addItem(QStringLiteral("ExecutarConsulta2"),
                                            QStringLiteral("Executar Consulta"));
    // Goes through b_executa's click, so both menus run the same handler.
    ExecutarConsulta2->OnClick = [this](QObject *) { b_executa->click(); };
    PopupMenu2->attachTo(DBGrid1);
}

void TF_Solicitacao_Compra2_Novo::buildToolBar() {
    B_Print->setEnabled(true);
    // The list's own buttons go before "&Sair" and its divider.
    int at = qMax(0, ToolBar1->controlCount() - 2);
    auto button = [&](const char *name, const QString &caption, int width) {
        auto *b = new plat::ToolButton(ToolBar1, QLatin1String(name), caption);
        b->setDesignSize({width, 26});
        ToolBar1->insertControl(at++, b);
        return b;
    };
    // Toolbar order: Legenda, Baixar, divider, Limpar.
    b_legenda = button("b_legenda", QStringLiteral("&Legenda"), 67);
    b_baixar = button("b_baixar", QStringLiteral("&Baixar"), 104);
    auto *divisor = new QFrame(ToolBar1);
    divisor->setObjectName(QStringLiteral("DivisorBaixa"));
    divisor->setFrameShape(QFrame::VLine);
    divisor->setFrameShadow(QFrame::Sunken);
    ToolBar1->insertControl(at++, divisor);
    // Kept so FormShow can hide it with the other write-off controls.
    DivisorBaixa = divisor;
    b_LimparSolicitacoes =
        button("b_LimparSolicitacoes", QStringLiteral("Limpar Solicitação(ões)"), 150);

    // F9 runs the query only while b_executa is enabled.
    ExecutarConsulta1 =
        PopupMenu1->addItem(QStringLiteral("ExecutarConsulta1"),
                            QStringLiteral("Executar Consulta"), QKeySequence(Qt::Key_F9));
    ExecutarConsulta1->OnClick = [this](QObject *) {
        if (b_executa->isEnabled())
            b_executa->click();
    };
    B_Novo->OnClick = [this](QObject *sender) { B_NovoClick(sender); };
    b_legenda->OnClick = [this](QObject *sender) { b_legendaClick(sender); };
    b_baixar->OnClick = [this](QObject *sender) { b_baixarClick(sender); };
    b_LimparSolicitacoes->OnClick = [this](QObject *sender) { b_LimparSolicitacoesClick(sender); };
}

void TF_Solicitacao_Compra2_Novo::FormCreate(QObject *sender) {
    TF_EntryGrid2::FormCreate(sender);
    F_Solicitacao_Compra2_Novo = this;
    // The list starts on the user's current company.
    Q_Solicitacao_Compra->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaAtual());
    MainTable = Q_Solicitacao_Compra;
    // The detail is made with this list as its owner. FormDestroy frees it only while that is
    // still the case.
    F_Detalhe_Solicitacao_Compra2_Novo =
        plat::createForm<TF_Detalhe_Solicitacao_Compra2_Novo>(this, this);
}

void TF_Solicitacao_Compra2_Novo::FormDestroy(QObject *sender) {
    TF_EntryGrid2::FormDestroy(sender);
    // Another list may have made the global detail since. Only this list's own detail is freed,
    // and the global is cleared before the free so nothing reaches the freed form through it.
    if (F_Detalhe_Solicitacao_Compra2_Novo &&
        F_Detalhe_Solicitacao_Compra2_Novo->ownerList() == this) {
        TF_Detalhe_Solicitacao_Compra2_Novo *detail = F_Detalhe_Solicitacao_Compra2_Novo;
        F_Detalhe_Solicitacao_Compra2_Novo = nullptr;
        detail->free();
    }
    Q_Solicitacao_Compra->close();
}

bool TF_Solicitacao_Compra2_Novo::usesWriteOff() {
    // The list may be used without being shown: read the setting once then.
    if (!Q_Parametros->isActive())
        Q_Parametros->open();
    // A value of 1 means write-off is on. A missing field or null reads as 0 and means off.
    return numberOf(*Q_Parametros, "UTILIZA_BAIXA_SOLICIT_COMPRA") == 1;
}

void TF_Solicitacao_Compra2_Novo::bindParameters(const QVariant &company) {
    plat::Query &q = *Q_Solicitacao_Compra;
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(company);
    const QStringList names = {QStringLiteral("AGUARDANDO"),   QStringLiteral("APROVADA"),
                               QStringLiteral("NAO_APROVADA"), QStringLiteral("EM_COMPRA"),
                               QStringLiteral("COMPRADA"),     QStringLiteral("BAIXADA")};
    // Flags are bound by position, in the order of the six status boxes. findParam skips BAIXADA,
    // which the statement without write-off lacks.
    for (int i = 0; i < names.size() && i < m_statuses.size(); ++i)
        if (plat::Param *p = q.findParam(names[i]))
            p->setAsString(m_statuses[i]);
}

void TF_Solicitacao_Compra2_Novo::FormShow(QObject *sender) {
    // The type goes back to "Baixar" every time the list is shown.
    Combo_Tipo->setCurrentIndex(0);
    // Reopened so the setting is read again; usesWriteOff only opens the query when it is closed.
    Q_Parametros->close();
    Q_Parametros->open();
    m_writeOffOn = usesWriteOff();
    // Flags are taken from the boxes as they stand when shown.
    m_statuses = {yesNo(CheckBox1), yesNo(CheckBox2), yesNo(CheckBox3),
                  yesNo(CheckBox4), yesNo(CheckBox5), yesNo(CheckBox6)};
    // Write-off buttons, divider, panel and the "Baixadas" box are shown or hidden together.
    for (QWidget *w :
         QList<QWidget *>{b_baixar, b_LimparSolicitacoes, DivisorBaixa, PanelBaixa, CheckBox6})
        w->setVisible(m_writeOffOn);
    if (m_writeOffOn)
        Q_Solicitacao_Compra->setSql(Q_Bkp_Solicitacao_Compra->sql());
    bindParameters(EmpresaAtual());
    TF_EntryGrid2::FormShow(sender);
    // Write-off needs update rights.
    b_baixar->setEnabled(!NO_Update);
    Q_Empresa->close();
    Q_Empresa->open();
    // Shows the user's company in the lookup.
    DBLookupComboBox1->setKeyValue(EmpresaAtual());
    // The column caption follows the unified chart setting: 1 gives "Conta Contábil", and anything
    // else gives "Empenho".
    const QVariant unifiedChart = ValorConfiguracao(QStringLiteral("PLANO_CONTAS_UNIFICADO"));
    DBGrid1->columnByField(QStringLiteral("CODIGO_EMPENHO"))
        ->setCaption(!unifiedChart.isNull() && unifiedChart.toDouble() == 1
                         ? QStringLiteral("Conta Contábil")
                         : QStringLiteral("Empenho"));
}

void TF_Solicitacao_Compra2_Novo::openList() {
    Q_Solicitacao_Compra->close();
    const QVariant company = DBLookupComboBox1->keyValue();
    // No company chosen reads as 0, which is every company.
    bindParameters(company.isNull() ? QVariant(0) : company);
    Q_Solicitacao_Compra->open();
}

void TF_Solicitacao_Compra2_Novo::b_executaClick(QObject *) {
    // Flags are read from the boxes as they are now. With write-off on, the width becomes the
    // largest of the current width, 800 and the layout's minimum: 700 wide with a hint of 650
    // grows to 800.
    m_statuses = {yesNo(CheckBox1), yesNo(CheckBox2), yesNo(CheckBox3),
                  yesNo(CheckBox4), yesNo(CheckBox5), yesNo(CheckBox6)};
    // Wide enough for the write-off's controls; a width the user chose
    // beyond that stays.
    if (usesWriteOff())
        resize(qMax(width(), qMax(800, minimumSizeHint().width())), height());
    openList();
}

void TF_Solicitacao_Compra2_Novo::DBLookupComboBox1CloseUp(QObject *) {
    // The list is not reopened while a row is being inserted or changed.
    if (Q_Solicitacao_Compra->isEditing())
        return;
    openList();
}

QColor TF_Solicitacao_Compra2_Novo::rowColour(bool writeOffOn, bool selected,
                                              const QVariant &writeOffDate, const QString &approved,
                                              const QVariant &approvalDate,
                                              const QVariant &processNumber,
                                              const QVariant &purchaseOrder) {
    // Null or invalid values both count as blank.
    auto isBlank = [](const QVariant &v) { return v.isNull() || !v.isValid(); };
    // A blank or 0 process number means no process.
    const bool withoutProcess = isBlank(processNumber) || processNumber.toDouble() == 0;
    // Checks run in order and the first match wins: selected, written off (only with write-off
    // on), not approved, approved without process, pending, other without process, in purchase
    // without order, bought. APROVADO 'S' with process 12 and order 0 passes green and purple and
    // gives blue.
    if (selected)
        return Qt::white;
    if (writeOffOn && !isBlank(writeOffDate))
        return QColor(0x80, 0x80, 0x80);
    if (approved == QLatin1String("N"))
        return QColor(0xFF, 0, 0);
    if ((approved == QLatin1String("S") || !isBlank(approvalDate)) && withoutProcess)
        return QColor(0, 0x80, 0);
    if (approved == QLatin1String("P") && isBlank(approvalDate))
        return QColor(0x80, 0, 0x80);
    // No matching status gives an invalid QColor.
    if (withoutProcess)
        return {};
    // An order number not above 0, blank included, reads as in purchase.
    if (!(purchaseOrder.toDouble() > 0))
        return QColor(0, 0, 0xFF);
    return QColor(Qt::black);
}

void TF_Solicitacao_Compra2_Novo::b_legendaClick(QObject *) {
    auto legend = plat::makeForm<TF_Solicitacao_Compra2_Novo_Legenda>(this);
    legend->showModal();
}

void TF_Solicitacao_Compra2_Novo::Q_Solicitacao_CompraAfterScroll(plat::Query &query) {
    // The caption follows the current row: a written-off row offers "&Cancelar baixa", while a
    // closed or empty list shows "&Baixar".
    const bool writtenOff = query.isActive() && !query.isEmpty() &&
                            !query.fieldByName(QStringLiteral("DATA_BAIXA")).isNull();
    b_baixar->setCaption(writtenOff ? QStringLiteral("&Cancelar baixa")
                                    : QStringLiteral("&Baixar"));
}

void TF_Solicitacao_Compra2_Novo::B_NovoClick(QObject *) {
    // situacao marks the mode: N for new, A for change.
    situacao = QStringLiteral("N");
    F_Detalhe_Solicitacao_Compra2_Novo->NovoRegistro(*Q_Solicitacao_Compra);
}

void TF_Solicitacao_Compra2_Novo::B_AlteraClick(QObject *sender) {
    TF_EntryGrid2::B_AlteraClick(sender);
    situacao = QStringLiteral("A");
    F_Detalhe_Solicitacao_Compra2_Novo->AlteraRegistro(*Q_Solicitacao_Compra);
}

void TF_Solicitacao_Compra2_Novo::B_ExcluiClick(QObject *sender) {
    TF_EntryGrid2::B_ExcluiClick(sender);
    F_Detalhe_Solicitacao_Compra2_Novo->ExcluiRegistro(*Q_Solicitacao_Compra);
}

void TF_Solicitacao_Compra2_Novo::B_FiltroClick(QObject *sender) {
    TF_EntryGrid2::B_FiltroClick(sender);
    // After filtering, the lookup shows the company of the current row.
    if (Q_Solicitacao_Compra->isActive() && !Q_Solicitacao_Compra->isEmpty())
        DBLookupComboBox1->setKeyValue(
            Q_Solicitacao_Compra->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
}

void TF_Solicitacao_Compra2_Novo::B_PrintClick(QObject *sender) {
    // Reset in case Grid was pointed elsewhere, so the base class prints this grid.
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick(sender);
}

bool TF_Solicitacao_Compra2_Novo::FormKeyPress(QObject *sender, QKeyEvent *key) {
    // Ctrl+A is consumed here and collects the current row's number instead of going to the base
    // class.
    if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
        collectNumber();
        return true;
    }
    return TF_EntryGrid2::FormKeyPress(sender, key);
}

void TF_Solicitacao_Compra2_Novo::collectNumber() {
    // Nothing is collected from a closed or empty list.
    if (!Q_Solicitacao_Compra->isActive() || Q_Solicitacao_Compra->isEmpty())
        return;
    // The same number comes back every year: a row is collected by both.
    aux = Q_Solicitacao_Compra->fieldByName(QStringLiteral("ANO_SOLICITACAO")).asString() + u'/' +
          Q_Solicitacao_Compra->fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asString();
    // An empty edit starts the list over, so clearing the box by hand also resets soma. Otherwise
    // the number follows a comma: rows 15 and 16 of one year give "year/15,year/16".
    soma = Edit_Solicitacao->text().isEmpty() ? aux : soma + u',' + aux;
    Edit_Solicitacao->setText(soma);
}

void TF_Solicitacao_Compra2_Novo::b_LimparSolicitacoesClick(QObject *) {
    Edit_Solicitacao->clear();
    soma.clear();
}

TF_Solicitacao_Compra2_Novo::Listed
TF_Solicitacao_Compra2_Novo::listedRequisitions(const QString &text) {
    // A part is an optional four-digit year and slash, then 1 to 10 digits, with spaces allowed
    // around each. "15" matches number 15 in any year; a year before the slash narrows it.
    static const QRegularExpression parte(
        QStringLiteral("^\\s*(?:(\\d{4})\\s*/\\s*)?(\\d{1,10})\\s*$"));
    struct Asked {
        QString text;
        QVariant year; // null: any year
        qint64 number;
    };
    QList<Asked> askedFor;
    // Split on commas. An empty or malformed part raises an error naming it, before any row is
    // searched.
    for (const QString &p : text.split(u',')) {
        const QRegularExpressionMatch m = parte.match(p);
        if (!m.hasMatch())
            throw plat::Error(QStringLiteral("Número de solicitação inválido: \"%1\"").arg(p));
        askedFor.append({p.trimmed(),
                         m.captured(1).isEmpty() ? QVariant() : QVariant(m.captured(1).toInt()),
                         m.captured(2).toLongLong()});
    }
    // The rows listed now that each part names, by their year and number.
    Listed listed;
    plat::Query &q = *Q_Solicitacao_Compra;
    // Column positions are read once. They are -1 when the query is closed, in which case the row
    // loop does not run.
    const int year = q.isActive() ? q.fieldByName(QStringLiteral("ANO_SOLICITACAO")).index() : -1;
    const int number =
        q.isActive() ? q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).index() : -1;
    for (const Asked &asked : askedFor) {
        QList<QPair<QVariant, QVariant>> found;
        // Each row the query holds is compared: the number must match, and so must the year when
        // one was given.
        for (int row = 0; q.isActive() && row < q.recordCount(); ++row) {
            const QVariant a = q.valueAt(row, year);
            const QVariant n = q.valueAt(row, number);
            if (n.isNull() || qint64(n.toDouble()) != asked.number)
                continue;
            if (!asked.year.isNull() && (a.isNull() || qint64(a.toDouble()) != asked.year.toInt()))
                continue;
            found.append({a, n});
        }
        // A part that matches nothing in the list is reported back by its trimmed text.
        if (found.isEmpty()) {
            listed.notFound << asked.text;
            continue;
        }
        // A part without a year can match the same number in two years. Such a part is refused,
        // showing the matching keys in sorted order.
        if (found.size() > 1) {
            QStringList names;
            for (const auto &[a, n] : std::as_const(found))
                names << requisitionKey(a, n);
            std::sort(names.begin(), names.end());
            refuseAmbiguous(asked.text, names);
        }
        // A row named twice, as in "15,15", is kept once.
        for (const auto &key : std::as_const(found))
            if (!listed.keys.contains(key))
                listed.keys.append(key);
    }
    return listed;
}

void TF_Solicitacao_Compra2_Novo::refuseAmbiguous(const QString &number, const QStringList &names) {
    // Shows the part and the matching keys, then calls plat::abort.
    plat::showError(QStringLiteral("A solicitação %1 corresponde a mais de uma solicitação listada "
                                   "(%2). Informe ano/número.")
                        .arg(number, names.join(QStringLiteral(", "))));
    plat::abort();
}

QString TF_Solicitacao_Compra2_Novo::requisitionKey(const QVariant &year, const QVariant &number) {
    // Values become whole numbers without decimals, and null becomes empty text: a null year with
    // 15 gives "/15".
    const auto whole = [](const QVariant &v) {
        return v.isNull() ? QString() : QString::number(qint64(v.toDouble()));
    };
    return whole(year) + u'/' + whole(number);
}

TF_Solicitacao_Compra2_Novo::WriteOff
TF_Solicitacao_Compra2_Novo::writeOff(bool cancel, const QList<QPair<QVariant, QVariant>> &keys) {
    plat::Database *db = plat::Database::find(DATA_BASE);
    // All the changes share one transaction, committed after the loop.
    plat::TransactionScope transaction(*db, plat::TransactionPolicy::Own);
    WriteOff done;
    for (const auto &[year, number] : keys) {
        const QVariantMap params{{QStringLiteral("ano_solicitacao"), year},
                                 {QStringLiteral("numero_solicitacao"), number}};
        // The row as stored now, locked until the change is committed.
        const auto current = RequisitionSql::openStatement(
            {QStringLiteral("SELECT /*PRG# 2073*/ data_baixa, usuario_baixa"),
             QStringLiteral("  FROM dorva_mat.solicitacao_compra"),
             QStringLiteral(" WHERE ano_solicitacao = :ano_solicitacao"),
             QStringLiteral("   AND numero_solicitacao = :numero_solicitacao"),
             QStringLiteral("   AND dorva.permissao_empresa(codigo_empresa) = 1"),
             QStringLiteral("   FOR UPDATE")},
            params);
        // A requisition no longer stored, or belonging to a company the user lacks permission for,
        // goes to missing.
        if (current->isEmpty()) {
            done.missing << requisitionKey(year, number);
            continue;
        }
        const plat::Field &data = current->fieldByName(QStringLiteral("data_baixa"));
        // The stored state already matches the target: cancelling a row with no write-off date, or
        // writing off a row that already has one.
        if (data.isNull() == cancel) {
            // Another user got there first: a write-off keeps that user's stamp.
            const QString byWhom =
                cancel ? QString()
                       : QStringLiteral(" (%1 em %2)")
                             .arg(current->fieldByName(QStringLiteral("usuario_baixa")).asString(),
                                  data.asDateTime().toString(QStringLiteral("dd/MM/yyyy")));
            done.byAnotherUser << requisitionKey(year, number) + byWhom;
            continue;
        }
        // Sets the date and user from the dialect's sysdate and user, or sets both to null to
        // cancel. The key values are bound; only those two fragments are put into the text.
        db->execute(QStringLiteral("Update /*PRG# 2073*/ dorva_mat.solicitacao_compra"
                                   " set Data_Baixa = %1, Usuario_baixa = %2"
                                   " where ano_solicitacao = :ano_solicitacao"
                                   " and numero_solicitacao = :numero_solicitacao")
                        .arg(cancel ? QStringLiteral("null") : plat::dialect::sysdate,
                             cancel ? QStringLiteral("null") : plat::dialect::user),
                    params);
        done.changed << requisitionKey(year, number);
    }
    // Commits once, after every key has been handled.
    transaction.commit();
    return done;
}

void TF_Solicitacao_Compra2_Novo::b_baixarClick(QObject *) {
    // Does nothing, with no message, when write-off is off or the user lacks update rights.
    if (!usesWriteOff() || NO_Update)
        return;
    const bool writtenOff =
        Q_Solicitacao_Compra->isActive() && !Q_Solicitacao_Compra->isEmpty() &&
        !Q_Solicitacao_Compra->fieldByName(QStringLiteral("DATA_BAIXA")).isNull();
    const bool cancel = Combo_Tipo->currentText() == QLatin1String("Cancelar");
    // The type must suit the current row: "Cancelar" only on a written-off row, "Baixar" only on
    // one that is not written off.
    if (cancel != writtenOff) {
        plat::showMessage(QStringLiteral("Tipo selecionado incorreto!! Selecione outro."));
        return;
    }
    const QString text = Edit_Solicitacao->text();
    if (text.trimmed().isEmpty()) {
        plat::showMessage(QStringLiteral("Selecione a(s) solicitação(ões) primeiro!"));
        return;
    }
    // Parsed and matched before the question, so an invalid or ambiguous number stops things
    // before the user is asked.
    const Listed listed = listedRequisitions(text);
    // The question, the answer to No and the answer after the change.
    const QString question =
        cancel ? QStringLiteral("Deseja cancelar a(s) baixa(s) deste(s) registro(s) ?")
               : QStringLiteral("Deseja baixar o(s) registro(s) selecionado(s) ?");
    const QString declinedText = cancel ? QStringLiteral("Baixa(s) cancelada(s)!")
                                        : QStringLiteral("Registro(s) não baixado(s)!");
    const QString doneText = cancel ? QStringLiteral("Registro(s) cancelado(s)!!")
                                    : QStringLiteral("Registro(s) baixado(s)!!");
    // Answering No only reports that nothing changed.
    if (!plat::confirm(question)) {
        plat::showMessage(declinedText);
        return;
    }
    const WriteOff done = writeOff(cancel, listed.keys);
    const QStringList &changed = done.changed;
    // What was asked for and not changed: not listed, gone meanwhile or of
    // a company the user may no longer use, or changed by another user.
    const QStringList refused = listed.notFound + done.missing;
    // Builds the extra lines for what was not changed: first what someone else already did, then
    // what was not found or not allowed.
    QString unchanged;
    if (!done.byAnotherUser.isEmpty())
        unchanged += (cancel ? QStringLiteral("\nBaixa já cancelada por outro usuário: ")
                             : QStringLiteral("\nJá baixada(s) por outro usuário: ")) +
                     done.byAnotherUser.join(QStringLiteral(", "));
    if (!refused.isEmpty())
        unchanged += QStringLiteral("\nNão encontrada(s) ou sem permissão: ") +
                     refused.join(QStringLiteral(", "));
    // Reopened either way, so the grid shows the rows as they are now stored.
    openList();
    // When nothing changed, an error gives the reasons, and the collected numbers stay for another
    // try.
    if (changed.isEmpty()) {
        plat::showError((cancel ? QStringLiteral("Nenhuma baixa foi cancelada!")
                                : QStringLiteral("Nenhum registro foi baixado!")) +
                        unchanged);
        return;
    }
    // The numbers are cleared only after at least one change. The message counts and lists the
    // changed keys and then adds the lines for what was not changed.
    Edit_Solicitacao->clear();
    soma.clear();
    plat::showMessage(doneText +
                      QStringLiteral("\n%1 solicitação(ões): %2")
                          .arg(changed.size())
                          .arg(changed.join(QStringLiteral(", "))) +
                      unchanged);
}

bool TF_Solicitacao_Compra2_Novo::Material_Bloqueado(double codigo_material) {
    return RequisitionSaveChecks::materialBlocked(codigo_material);
}

void TF_Solicitacao_Compra2_Novo::atualizaAprovacaoSolicitacaoCompra() {
    RequisitionSaveChecks::refreshApproval(*Q_Solicitacao_Compra);
}

void TF_Solicitacao_Compra2_Novo::Q_Solicitacao_CompraAfterInsert(plat::Query &query) {
    // Looks up the employee of the database user on every insert.
    Q_Funcionario->close();
    Q_Funcionario->paramByName(QStringLiteral("username")).setAsString(UsuarioBanco());
    Q_Funcionario->open();
    const bool found = !Q_Funcionario->isEmpty();
    // With no employee found, the cost object is null and the employee is 0.
    query.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"))
        .setValue(found ? plat::rows::valueOrNull(
                              Q_Funcionario->fieldByName(QStringLiteral("codigo_objeto_custo")))
                        : QVariant());
    query.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"))
        .setValue(found ? plat::rows::valueOrNull(
                              Q_Funcionario->fieldByName(QStringLiteral("codigo_funcionario")))
                        : QVariant(0));
    const QVariant chosen = DBLookupComboBox1->keyValue();
    query.fieldByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(!chosen.isNull() && chosen.toDouble() != 0 ? chosen : EmpresaAtual());
    // Priority starts at 0.
    query.fieldByName(QStringLiteral("PRIORIDADE")).setValue(0);
}

void TF_Solicitacao_Compra2_Novo::Q_Solicitacao_CompraBeforeDelete(plat::Query &query) {
    plat::Database *db = query.database();
    // Attachments are removed before the requisition row, matched by its year and number.
    db->execute(
        QStringLiteral("DELETE FROM dorva_mat.solicitacao_compra_anexos"
                       " WHERE ano_solicitacao = :ano_solicitacao"
                       " AND numero_solicitacao = :numero_solicitacao"),
        {{QStringLiteral("ano_solicitacao"),
          plat::rows::valueOrNull(query.fieldByName(QStringLiteral("ANO_SOLICITACAO")))},
         {QStringLiteral("numero_solicitacao"),
          plat::rows::valueOrNull(query.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")))}});
}

// The save rules, in their order, on the detail that edits the record;
// each refusal leaves the record in insert or edit state.
void TF_Solicitacao_Compra2_Novo::Q_Solicitacao_CompraBeforePost(plat::Query &query) {
    // The checks receive the detail form and the write-off setting as it is read at this moment.
    RequisitionSaveChecks::run(query, *F_Detalhe_Solicitacao_Compra2_Novo, usesWriteOff());
}

bool TF_Solicitacao_Compra2_Novo::openReadOnly(const QVariant &codigoEmpresa,
                                               const QVariant &requisitionYear,
                                               const QVariant &requisitionNumber) {
    plat::Query &q = *Q_Solicitacao_Compra;
    q.close();
    // Year and number are appended as two more AND conditions after the statement's last line.
    q.sql() << QStringLiteral("AND S.ANO_SOLICITACAO = :CHAVE")
            << QStringLiteral("AND S.NUMERO_SOLICITACAO = :CHAVE2");
    // Every status except written off, so any requisition that is not written off can be found.
    m_statuses = {QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("S"),
                  QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("N")};
    bindParameters(codigoEmpresa);
    q.paramByName(QStringLiteral("CHAVE")).setValue(requisitionYear);
    q.paramByName(QStringLiteral("CHAVE2")).setValue(requisitionNumber);
    q.open();
    // When no such requisition is visible to the user, the method returns false and shows nothing.
    if (q.isEmpty())
        return false;
    // The detail takes this list's main table before showing the row read-only.
    F_Detalhe_Solicitacao_Compra2_Novo->MainTable = MainTable;
    F_Detalhe_Solicitacao_Compra2_Novo->viewReadOnly();
    return true;
}

void TF_Solicitacao_Compra2_Novo::viewRequisition(QObject *owner, const QVariant &codigoEmpresa,
                                                  const QVariant &requisitionYear,
                                                  const QVariant &requisitionNumber) {
    // A list of its own, owned by owner. The result of openReadOnly is not used.
    auto list = plat::makeForm<TF_Solicitacao_Compra2_Novo>(owner);
    list->openReadOnly(codigoEmpresa, requisitionYear, requisitionNumber);
}
