/*
 * Lets a buyer pick pending purchase requisitions and add them to the quotation open in the detail
 * form (sheetForm). The chosen company and the "Estoque" and "Aplicação Direta" boxes feed the
 * parameters of the family and group list. Moving along that list reopens the pending requisitions
 * for the family and group in the current row. "&Adicionar" reads the selected requisitions, then
 * adds them one by one through picking::addRequisition, after a BRC homologation check, and stops
 * at the first refusal. However the batch ends, both lists and the detail sheet are reopened to
 * show what is stored.
 */
#include "U_CotacaoCompraDetalheSolicitacao.h"

#include "C_FiltroGlobal.h"
#include "C_PesquisaGlobal.h"
#include "QuotationSheetView.h"
#include "SupplierColumn.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_DORVA.h"
#include "U_Historico_Consumo_Compras.h"
#include "U_Loading.h"
#include "U_Solicitacao_Compra2_Novo.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Field.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "grids/DBGrid.h"
#include "grids/GridCell.h"
#include "grids/GridColumn.h"
#include "windows/Button.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"
#include "windows/WaitCursor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

TF_CotacaoCompraDetalheSolicitacao *F_CotacaoCompraDetalheSolicitacao = nullptr;

namespace {

// Text of the overlay that showLoading puts on the detail form while a batch is being added.
const char *const AdicionandoMateriais = "Adicionando material(is). Por favor aguarde...";

// Builds a query owned by owner on DATA_BASE with the given SQL; it stays closed until a caller
// opens it.
plat::Query *pickerQuery(QObject *owner, const char *name, const QStringList &sql) {
    auto *q = new plat::Query(owner);
    q->setObjectName(QLatin1String(name));
    q->setDatabaseName(DATA_BASE);
    q->setSql(sql);
    return q;
}

// Every action button of the top row shares this minimum height of 25.
plat::Button *pickerButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new plat::Button(parent, QLatin1String(name), caption);
    b->setMinimumHeight(25);
    return b;
}

} // namespace

// Builds the queries, their hooks and the layout. No query is opened here; FormShow opens them.
TF_CotacaoCompraDetalheSolicitacao::TF_CotacaoCompraDetalheSolicitacao(QWidget *parent)
    : TFilter(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheSolicitacao"));
    setWindowTitle(QStringLiteral("Adiciona Solicitação na Cotação de Compra"));
    setBorderStyle(plat::BorderStyle::Sizeable);
    B_OK->setCaption(QStringLiteral("&Adicionar"));
    B_Cancela->setCaption(QStringLiteral("&Sair"));
    // Each of the two dialog buttons is at least 90 pixels wide, or wider if its caption needs it.
    for (plat::Button *b : {B_OK, B_Cancela})
        b->setFixedWidth(qMax(90, b->sizeHint().width()));

    Q_Empresa = pickerQuery(this, "Q_Empresa", picking::companiesSql());
    DS_Empresa = new plat::DataSource(Q_Empresa, this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    Q_Familia_Grupo = pickerQuery(this, "Q_Familia_Grupo", picking::familyGroupSql());
    // The unfiltered family and group SQL is kept so that B_FiltroClick can restore it when the
    // filter criterion is cleared.
    m_familyGroupText = Q_Familia_Grupo->sql();
    DS_Familia_Grupo = new plat::DataSource(Q_Familia_Grupo, this);
    DS_Familia_Grupo->setObjectName(QStringLiteral("DS_Familia_Grupo"));
    Q_Solicitacao_Pendente = pickerQuery(this, "Q_Solicitacao_Pendente", picking::pendingSql());
    DS_Solicitacao_Pendente = new plat::DataSource(Q_Solicitacao_Pendente, this);
    DS_Solicitacao_Pendente->setObjectName(QStringLiteral("DS_Solicitacao_Pendente"));
    Q_Familia_Grupo->beforeOpen = [this](plat::Query &q) { Q_Familia_GrupoBeforeOpen(q); };
    Q_Solicitacao_Pendente->beforeOpen = [this](plat::Query &q) {
        Q_Solicitacao_PendenteBeforeOpen(q);
    };
    // The requisitions follow the family and group chosen; none without one.
    Q_Familia_Grupo->afterScroll = [this](plat::Query &) { openPending(); };
    // When the family and group list opens empty, the pending requisitions are reopened here too,
    // with null family and group (see openPending).
    Q_Familia_Grupo->afterOpen = [this](plat::Query &q) {
        if (q.isEmpty())
            openPending();
    };

    // Company, types and the other actions.
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QStringLiteral("E&mpresa"), clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    DBLookupComboBox1 = new plat::DBLookupComboBox(clientArea());
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setMinimumWidth(300);
    DBLookupComboBox1->OnCloseUp = [this](QObject *s) { DBLookupComboBox1CloseUp(s); };
    Label1->setBuddy(DBLookupComboBox1);
    cbEstoque = new QCheckBox(QStringLiteral("Estoque"), clientArea());
    cbEstoque->setObjectName(QStringLiteral("cbEstoque"));
    cbAplicacaoDireta = new QCheckBox(QStringLiteral("Aplicação Direta"), clientArea());
    cbAplicacaoDireta->setObjectName(QStringLiteral("cbAplicacaoDireta"));
    // Both types start checked. ClickFocus keeps the boxes out of keyboard tab focus.
    for (QCheckBox *c : {cbEstoque, cbAplicacaoDireta}) {
        c->setChecked(true);
        c->setFocusPolicy(Qt::ClickFocus);
    }
    connect(cbEstoque, &QCheckBox::clicked, this,
            [this] { plat::guarded(this, [&] { cbEstoqueClick(cbEstoque); }); });
    connect(cbAplicacaoDireta, &QCheckBox::clicked, this,
            [this] { plat::guarded(this, [&] { cbAplicacaoDiretaClick(cbAplicacaoDireta); }); });
    BtnDetalhe = pickerButton(clientArea(), "BtnDetalhe", QStringLiteral("&Detalhe Solicitação"));
    b_UltimaCompra =
        pickerButton(clientArea(), "b_UltimaCompra", QStringLiteral("Últimas &Compras"));
    B_Filtro = pickerButton(clientArea(), "B_Filtro", QStringLiteral("&Filtro"));
    B_Filtro->setToolTip(QStringLiteral("Filtra os dados"));
    BtnDetalhe->OnClick = [this](QObject *s) { BtnDetalheClick(s); };
    b_UltimaCompra->OnClick = [this](QObject *s) { b_UltimaCompraClick(s); };
    B_Filtro->OnClick = [this](QObject *s) { B_FiltroClick(s); };
    top->addWidget(Label1);
    top->addWidget(DBLookupComboBox1, 1);
    top->addSpacing(8);
    top->addWidget(cbEstoque);
    top->addWidget(cbAplicacaoDireta);
    top->addStretch(1);
    top->addWidget(BtnDetalhe);
    top->addWidget(b_UltimaCompra);
    top->addWidget(B_Filtro);

    GroupBox1 = new QGroupBox(QStringLiteral(" Família / Grupo "), clientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    DBGrid3 = new plat::DBGrid(GroupBox1, QStringLiteral("DBGrid3"));
    DBGrid3->setDataSet(Q_Familia_Grupo);
    DBGrid3->setReadOnly(true);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    const struct {
        const char *field;
        const char *caption;
    } families[] = {{"CODIGO_FAMILIA", "Família"},
                    {"NOME_FAMILIA", "Nome"},
                    {"CODIGO_GRUPO", "Grupo"},
                    {"NOME_GRUPO", "Nome"}};
    // Column names are the grid name followed by the field name, such as "DBGrid3CODIGO_FAMILIA".
    for (const auto &c : families)
        DBGrid3->createColumn(QStringLiteral("DBGrid3") + QLatin1String(c.field),
                              QLatin1String(c.field), QString::fromUtf8(c.caption));
    connect(DBGrid3, &plat::GridTableView::titleClicked, this, [this](plat::GridColumn *column) {
        plat::guarded(this, [&] { DBGrid3TitleClick(column); });
    });
    auto *l1 = new QVBoxLayout(GroupBox1);
    l1->setContentsMargins(4, 4, 4, 4);
    l1->addWidget(DBGrid3);

    GroupBox2 = new QGroupBox(QStringLiteral(" Solicitações de Compra Pendentes "), clientArea());
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    DBGrid1 = new plat::DBGrid(GroupBox2, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Q_Solicitacao_Pendente);
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection lets several requisitions be added in one "&Adicionar".
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const struct {
        const char *field;
        const char *caption;
    } pendentes[] = {{"CODIGO_EMPRESA", "Empresa"},
                     {"SOLICITACAO", "Solicitação"},
                     {"DATA", "Data"},
                     {"CODIGO_MATERIAL", "Material"},
                     {"NOME_MATERIAL", "Nome Material"},
                     {"CODIGO_UNIDADE_MEDIDA", "Und"},
                     {"QUANTIDADE", "Quantidade"},
                     {"APLICAO_DIRETA", "Aplicação Direta"},
                     {"PRIORIDADE", "Prioridade"},
                     {"MARCA", "Marca"},
                     {"CODIGO_FUNCIONARIO", "Funcionário"},
                     {"NOME_FUNCIONARIO", "Nome Funcionário"},
                     {"USO_INTERNO", "Uso Interno"}};
    for (const auto &c : pendentes)
        DBGrid1->createColumn(QStringLiteral("DBGrid1") + QLatin1String(c.field),
                              QLatin1String(c.field), QString::fromUtf8(c.caption));
    DBGrid1->columnByField(QStringLiteral("DATA"))->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    DBGrid1->columnByField(QStringLiteral("QUANTIDADE"))
        ->setDisplayFormat(QStringLiteral("#,##0.00"));
    for (const char *field : {"CODIGO_MATERIAL", "QUANTIDADE", "CODIGO_FUNCIONARIO"})
        DBGrid1->columnByField(QLatin1String(field))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1->columnByField(QStringLiteral("APLICAO_DIRETA"))->setAlignment(Qt::AlignCenter);
    // The colours come from DBGrid1DrawColumnCell: white for selected rows, red for priority 1.
    DBGrid1->OnCellStyle = [this](const plat::GridCell &cell, plat::CellStyle &style) {
        DBGrid1DrawColumnCell(cell, style);
    };
    connect(DBGrid1, &plat::GridTableView::titleClicked, this, [this](plat::GridColumn *column) {
        plat::guarded(this, [&] { DBGrid1TitleClick(column); });
    });
    auto *l2 = new QVBoxLayout(GroupBox2);
    l2->setContentsMargins(4, 4, 4, 4);
    l2->addWidget(DBGrid1);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(GroupBox1, 1);
    // The pending requisitions get twice the height share of the family and group list.
    layout->addWidget(GroupBox2, 2);
    setClientSize(980, 600);

    OnShow = [this](QObject *s) { FormShow(s); };
}

// The quotation detail form this picker works for, found by TF_CotacaoCompraDetalhe::detailOf;
// every add and refresh goes through it.
TF_CotacaoCompraDetalhe &TF_CotacaoCompraDetalheSolicitacao::sheetForm() const {
    return TF_CotacaoCompraDetalhe::detailOf(this);
}

// The field's value at the current row of the owning list's main table. With no owning list,
// currentValue receives a null dataset.
QVariant TF_CotacaoCompraDetalheSolicitacao::processo(const char *field) const {
    TF_CotacaoCompra *lista = sheetForm().ownerList();
    return TF_CotacaoCompraDetalhe::currentValue(lista ? lista->Q_Maintable : nullptr,
                                                 QLatin1String(field));
}

// The company currently selected in the owning list. The approval rules and the company combo use
// this value, not the combo's own value.
QVariant TF_CotacaoCompraDetalheSolicitacao::listCompany() const {
    TF_CotacaoCompra *lista = sheetForm().ownerList();
    return TF_CotacaoCompraDetalhe::currentValue(lista ? lista->Q_Empresa : nullptr,
                                                 QStringLiteral("CODIGO_EMPRESA"));
}

// The pending query becomes the filter's main table only on the first show. Its SQL is captured on
// every show as the base the filter dialog builds from.
void TF_CotacaoCompraDetalheSolicitacao::FormShow(QObject *) {
    if (!MainTableFiltro)
        SetMaintableFiltro(Q_Solicitacao_Pendente);
    SQL_INICIAL_Filtro = MainTableFiltro->sqlText();
    Q_Empresa->close();
    Q_Empresa->open();
    // The company is set before openLists because the EMPRESA parameter of both queries is read
    // from this combo when they open.
    DBLookupComboBox1->setKeyValue(listCompany());
    openLists();
}

// Reopening the family and group list is enough: its afterScroll and afterOpen hooks reopen the
// pending requisitions.
void TF_CotacaoCompraDetalheSolicitacao::openLists() {
    Q_Familia_Grupo->close();
    Q_Familia_Grupo->open();
}

// Reopens the pending requisitions for the family and group at the current row of Q_Familia_Grupo.
void TF_CotacaoCompraDetalheSolicitacao::openPending() {
    plat::Query &q = *Q_Solicitacao_Pendente;
    q.close();
    // With no active or non-empty family and group list, both parameters are null. Per the
    // constructor's comment, no requisitions are then listed.
    const bool linha = Q_Familia_Grupo->isActive() && !Q_Familia_Grupo->isEmpty();
    const auto groupCondition = [&](const char *field) {
        return linha ? Q_Familia_Grupo->fieldByName(QLatin1String(field)).value() : QVariant();
    };
    q.paramByName(QStringLiteral("CODIGO_FAMILIA")).setValue(groupCondition("CODIGO_FAMILIA"));
    q.paramByName(QStringLiteral("CODIGO_GRUPO")).setValue(groupCondition("CODIGO_GRUPO"));
    q.open();
    // The old selection is cleared so that "&Adicionar" never acts on row numbers picked against
    // the previous contents.
    if (DBGrid1->selectionModel())
        DBGrid1->selectionModel()->clearSelection();
}

// Only the parameters present in the query's SQL are set. No company chosen binds 0. Each type box
// binds 1 when checked and 0 when not.
void TF_CotacaoCompraDetalheSolicitacao::Q_Familia_GrupoBeforeOpen(plat::Query &q) {
    const QVariant empresa = DBLookupComboBox1->keyValue();
    if (plat::Param *p = q.findParam(QStringLiteral("EMPRESA")))
        p->setValue(empresa.isNull() ? QVariant(0) : empresa);
    if (plat::Param *p = q.findParam(QStringLiteral("ESTOQUE")))
        p->setValue(cbEstoque->isChecked() ? 1 : 0);
    if (plat::Param *p = q.findParam(QStringLiteral("APLICACAO_DIRETA")))
        p->setValue(cbAplicacaoDireta->isChecked() ? 1 : 0);
}

// The pending requisitions use the same company and type parameters as the family and group list.
void TF_CotacaoCompraDetalheSolicitacao::Q_Solicitacao_PendenteBeforeOpen(plat::Query &q) {
    Q_Familia_GrupoBeforeOpen(q);
}

// Choosing a company, or clicking either type box below, reloads both lists with the new
// parameters.
void TF_CotacaoCompraDetalheSolicitacao::DBLookupComboBox1CloseUp(QObject *) {
    openLists();
}

void TF_CotacaoCompraDetalheSolicitacao::cbEstoqueClick(QObject *) {
    openLists();
}

void TF_CotacaoCompraDetalheSolicitacao::cbAplicacaoDiretaClick(QObject *) {
    openLists();
}

void TF_CotacaoCompraDetalheSolicitacao::DBGrid3TitleClick(plat::GridColumn *column) {
    OrdenaGridPorTitulo(*DBGrid3, column);
}

void TF_CotacaoCompraDetalheSolicitacao::DBGrid1TitleClick(plat::GridColumn *column) {
    OrdenaGridPorTitulo(*DBGrid1, column);
}

// Selected rows get white text only while the grid has focus. Any other row with PRIORIDADE 1 is
// drawn red.
void TF_CotacaoCompraDetalheSolicitacao::DBGrid1DrawColumnCell(const plat::GridCell &cell,
                                                               plat::CellStyle &style) {
    const bool selecionada = DBGrid1->hasFocus() && DBGrid1->selectionModel() &&
                             DBGrid1->selectionModel()->isRowSelected(cell.row, QModelIndex());
    if (selecionada)
        style.textColor = Qt::white;
    else if (cell.valueOf(QStringLiteral("PRIORIDADE")).toInt() == 1)
        style.textColor = Qt::red;
}

// The selected rows as 0-based record indexes, with indexes outside the record count dropped. The
// list is empty when the query is closed or the grid has no selection model.
QList<int> TF_CotacaoCompraDetalheSolicitacao::selectedRows() const {
    QList<int> linhas;
    if (!Q_Solicitacao_Pendente->isActive() || !DBGrid1->selectionModel())
        return linhas;
    for (const QModelIndex &i : DBGrid1->selectionModel()->selectedRows())
        if (i.row() >= 0 && i.row() < Q_Solicitacao_Pendente->recordCount())
            linhas << i.row();
    // The rows are sorted ascending so the batch follows list order, whatever order the buyer
    // picked them in.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// The overlay is shown only when the detail form has one; 170 is passed as it stands to
// ExecutaLoading.
void TF_CotacaoCompraDetalheSolicitacao::showLoading() {
    TF_CotacaoCompraDetalhe &d = sheetForm();
    if (d.loading())
        d.loading()->ExecutaLoading(&d, QString::fromUtf8(AdicionandoMateriais), Qt::black, 170);
}

void TF_CotacaoCompraDetalheSolicitacao::hideLoading() {
    if (TF_Loading *overlay = sheetForm().loading())
        overlay->hide();
}

// Adds the selected requisitions in list order. If none is selected, it shows an error and nothing
// changes.
void TF_CotacaoCompraDetalheSolicitacao::B_OKClick(QObject *) {
    const QList<int> linhas = selectedRows();
    if (linhas.isEmpty()) {
        plat::showError(QStringLiteral("Selecione pelo menos uma Solicitação"));
        return;
    }
    // The rows as selected, read before anything changes the list.
    QList<picking::Requisition> rows;
    for (int linha : linhas) {
        // Record numbers are 1-based: selected row 0 is record 1, row 4 is record 5.
        Q_Solicitacao_Pendente->setRecNo(linha + 1);
        rows << picking::Requisition::fromRow(*Q_Solicitacao_Pendente);
    }
    showLoading();
    // Messages for requisitions that addChosen did not link. They are shown together in one
    // warning after the batch.
    QStringList taken;
    bool includedAny = false;
    // Whatever ends the batch, the lists and the sheet show what is stored,
    // the sheet back on the material it showed (a contract supplier's new
    // column reopens it on its first row).
    struct AtEnd {
        TF_CotacaoCompraDetalheSolicitacao *f;
        QVariant material;
        ~AtEnd() {
            plat::guarded(f, [this] {
                f->openLists();
                f->refreshSheet(material);
            });
            f->hideLoading();
        }
    };
    {
        // The material shown before any addition, so that refreshSheet can return the sheet to it.
        AtEnd fim{this, TF_CotacaoCompraDetalhe::currentValue(sheetForm().Q_Material,
                                                              QStringLiteral("CODIGO_MATERIAL"))};
        plat::Database &db = plat::Database::named(DATA_BASE);
        // The approval-level setting is read once per batch, for the list's company.
        const bool approvalRules = picking::approvalLevelsActive(db, listCompany());
        // The first refusal stops the batch. Rows after it are not tried and stay in the list for
        // another attempt.
        for (const picking::Requisition &row : std::as_const(rows))
            if (!addChosen(row, approvalRules, taken, includedAny))
                break;
    }
    // The warning comes after the block has closed, so the lists are refreshed and the overlay is
    // hidden before it appears.
    if (!taken.isEmpty())
        plat::showWarning(taken.join(u'\n'));
}

// Tries one requisition. It returns false only when it refuses the requisition, through the BRC
// check or the outcome's refusal text. An added requisition, or one only noted in taken, returns
// true.
bool TF_CotacaoCompraDetalheSolicitacao::addChosen(const picking::Requisition &row,
                                                   bool approvalRules, QStringList &taken,
                                                   bool &includedAny) {
    TF_CotacaoCompraDetalhe &d = sheetForm();
    plat::Database &db = plat::Database::named(DATA_BASE);
    const QVariant year = processo("ANO_PROCESSO");
    const QVariant numero = processo("NUMERO_PROCESSO");
    const QVariant empresa = listCompany();

    // BRC traceability.
    const bool brc = TF_CotacaoCompraDetalhe::currentValue(d.Q_Parametros,
                                                           QStringLiteral("UTILIZA_NORMATIVA_BRC"))
                         .toInt() == 1;
    if (brc) {
        // One entry per supplier panel, 1 to total: the panel's "Tag" property, or -1 when no
        // panel has that name. For example, with three suppliers and no second panel, the list is
        // [tag1, -1, tag3].
        QList<int> homologacoes;
        const int total = d.TotalFornecedores(false);
        for (int i = 1; i <= total; ++i) {
            QObject *painel =
                d.BuscaComponenteFornecedor(QStringLiteral("pnlFornecedor_%1").arg(i));
            homologacoes << (painel ? painel->property("Tag").toInt() : -1);
        }
        // A non-empty text from brcRefusal is the refusal. The lookup reads the homologation entry
        // for a material type and homologation from Q_TipoMaterialHomologBRC.
        const QString recusa = picking::brcRefusal(
            d.view().trackedItems(), row, homologacoes, [&d](int tipo, int homologacao) {
                return picking::homologationEntry(*d.Q_TipoMaterialHomologBRC, tipo, homologacao);
            });
        if (!recusa.isEmpty()) {
            // The overlay is hidden before each refusal box here and below, since the batch ends
            // with it.
            hideLoading();
            plat::showError(recusa);
            return false;
        }
    }
    // The quotation's state and the approval levels are read under the
    // quotation's lock, with the link. The contracts are those of the
    // process's company, the one whose contract sets the new participant's
    // terms and price; the rules are those of the list's company.
    const picking::AddOutcome outcome =
        picking::addRequisition(db, row, year, numero, processo("ID_COTACAO_COMPRA"),
                                processo("CODIGO_EMPRESA"), approvalRules ? empresa : QVariant(),
                                [this](const QVariant &material, const QVariant &fornecedor) {
                                    insertContractSuppliers(material, fornecedor);
                                });
    // An approval-level refusal is shown as a warning, any other refusal as an error. Both stop
    // the batch.
    if (!outcome.refusal.isEmpty()) {
        hideLoading();
        if (outcome.approvalRefusal)
            plat::showWarning(outcome.refusal);
        else
            plat::showError(outcome.refusal);
        return false;
    }
    // A requisition that was not linked does not stop the batch; it only adds a line to the final
    // warning.
    if (!outcome.linked) {
        taken << picking::takenMessage(row.key());
        return true;
    }
    includedAny = true;
    // A reached contract limit is warned about instead of the message that contract suppliers were
    // added.
    if (outcome.contractLimit)
        plat::showWarning(picking::ContractLimitMessage);
    else if (!outcome.suppliersAdded.isEmpty())
        plat::showInformation(picking::ContractAddedMessage);
    return true;
}

void TF_CotacaoCompraDetalheSolicitacao::insertContractSuppliers(const QVariant &material,
                                                                 const QVariant &fornecedor) {
    sheetForm().InsereFornecedor(material.toDouble(), fornecedor.toDouble());
}

// Rebuilds the sheet after a batch: materials, then one panel per participant, then each
// participant's quote rows. It then returns to the given material if it is still listed.
void TF_CotacaoCompraDetalheSolicitacao::refreshSheet(const QVariant &material) {
    TF_CotacaoCompraDetalhe &d = sheetForm();
    d.MontarAbrirQueryMaterial();
    // The columns of participants added by contract.
    d.CriaPainelFornecedor(d.participantTotal());
    d.OpenQueryFornecedor();
    // Each participant's total as its quote rows now add up, written only
    // where it changed (a contract price).
    bool gravou = false;
    for (int n = 1; n <= d.participantTotal(); ++n) {
        sheet::SupplierColumn *c = d.supplierColumn(n);
        // A column is skipped when it is missing, closed, empty or read-only; its stored total is
        // left as it is.
        if (!c || !c->Q_Fornecedor->isActive() || c->Q_Fornecedor->isEmpty() ||
            c->Q_Fornecedor->isReadOnly())
            continue;
        plat::Query &q = *c->Q_Fornecedor;
        const QVariant antes = q.fieldByName(QStringLiteral("VALOR_TOTAL")).value();
        d.ValorTotalFornecedor(q);
        // When ValorTotalFornecedor did not put the row into editing, there is nothing to write.
        if (!q.isEditing())
            continue;
        const QVariant depois = q.fieldByName(QStringLiteral("VALOR_TOTAL")).value();
        // Totals closer than 0.005 count as unchanged, so the edit is cancelled: 120.00 and
        // 120.004 cancel, 120.00 and 120.01 post. A null total against any value is always
        // written.
        if (qAbs(antes.toDouble() - depois.toDouble()) < 0.005 &&
            antes.isNull() == depois.isNull()) {
            q.cancel();
            continue;
        }
        q.post();
        gravou = true;
    }
    // The suppliers are reopened once, and only if any total was posted, so the panels show the
    // stored values.
    if (gravou)
        d.OpenQueryFornecedor();
    if (!material.isNull() && d.Q_Material->isActive())
        d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), material);
}

// Opens the requisition at the current row by company, year and number. It does nothing when the
// list is closed or empty.
void TF_CotacaoCompraDetalheSolicitacao::BtnDetalheClick(QObject *) {
    if (!Q_Solicitacao_Pendente->isActive() || Q_Solicitacao_Pendente->isEmpty())
        return;
    plat::Query &q = *Q_Solicitacao_Pendente;
    TF_Solicitacao_Compra2_Novo::viewRequisition(
        this, q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value(),
        q.fieldByName(QStringLiteral("ANO_SOLICITACAO")).value(),
        q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).value());
}

// Shows the purchase history of the current row's material and company. The period is the six
// months up to the requisition's date, restricted to that requisition's year and number.
void TF_CotacaoCompraDetalheSolicitacao::b_UltimaCompraClick(QObject *) {
    if (!Q_Solicitacao_Pendente->isActive() || Q_Solicitacao_Pendente->isEmpty())
        return;
    plat::Query &q = *Q_Solicitacao_Pendente;
    const QDate data = q.fieldByName(QStringLiteral("DATA")).asDate();
    auto consumption = plat::makeForm<TF_Historico_Consumo_Compras>(this);
    F_Historico_Consumo_Compras = consumption.get();
    // The global pointer is cleared whenever this method leaves, including by an exception,
    // because the form it points at is destroyed with consumption.
    struct Forget {
        ~Forget() { F_Historico_Consumo_Compras = nullptr; }
    } forget;
    consumption->Edit1->setText(q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString());
    consumption->Edit2->setText(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString());
    // QDate::addMonths keeps the day when it exists and otherwise takes the last day of the target
    // month, so the 31st of a month becomes that month's last day six months earlier.
    consumption->DateEdit1->setDate(data.addMonths(-6));
    consumption->DateEdit2->setDate(data);
    const int year = q.fieldByName(QStringLiteral("ANO_SOLICITACAO")).asInteger();
    const int numero = q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
    consumption->Edit_Ano_Sol_Inicial->setValue(year);
    consumption->Edit_Ano_Sol_Final->setValue(year);
    consumption->Edit_Numero_Sol_Inicial->setValue(numero);
    consumption->Edit_Numero_Sol_Final->setValue(numero);
    // The history form is driven through its own buttons in this order. B_Visualiza is clicked
    // only when its Q_Solicitacao has rows; otherwise the empty period is reported.
    consumption->SpeedButton2->click();
    consumption->Button1->click();
    if (consumption->Q_Solicitacao->isActive() && !consumption->Q_Solicitacao->isEmpty()) {
        consumption->B_Visualiza->click();
        return;
    }
    plat::messageDlg(QStringLiteral("Não Houve Compras no Período de ") +
                         data.addMonths(-6).toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral(" à ") + data.toString(QStringLiteral("dd/MM/yyyy")),
                     plat::MsgType::Information, plat::MsgButton::Ok);
}

// Applies the global filter dialog to the filter's main table. It does nothing before FormShow has
// set that table.
void TF_CotacaoCompraDetalheSolicitacao::B_FiltroClick(QObject *) {
    if (!MainTableFiltro)
        return;
    QString statement, criterion, order;
    {
        // The dialog starts from the SQL captured at show time with the last criterion, extra
        // condition and order. It is destroyed before its result is applied.
        auto dialog = plat::makeForm<TF_FiltroGlobal>(this);
        dialog->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        dialog->MemoWhere->setPlainText(ULTIMO_CRITERIO_Filtro);
        dialog->CONDICAO_EXTRA = ULTIMA_CONDICAO_EXTRA;
        dialog->setOrderSelectCommaText(ULTIMO_ORDER_BY_Filtro);
        statement = dialog->Filtro(*MainTableFiltro, false);
        criterion = dialog->MemoWhere->toPlainText();
        order = dialog->OrderSelectCommaText();
    }
    // An unchanged statement, compared without case, leaves everything as it is, including the
    // stored criterion and order.
    if (statement.compare(MainTableFiltro->sqlText(), Qt::CaseInsensitive) == 0)
        return;
    plat::WaitCursor hourglass;
    ULTIMO_CRITERIO_Filtro = criterion;
    ULTIMO_ORDER_BY_Filtro = order;
    MainTableFiltro->setSql(statement);
    Q_Familia_Grupo->close();
    // A non-empty criterion makes the family and group list derive from the filtered statement,
    // with both parameters 0. An empty criterion restores the SQL kept in the constructor.
    if (!criterion.trimmed().isEmpty()) {
        Q_Familia_Grupo->setSql(picking::filteredFamilyGroupSql(statement));
        // The nested requisitions of every family and group.
        Q_Familia_Grupo->paramByName(QStringLiteral("CODIGO_FAMILIA")).setValue(0);
        Q_Familia_Grupo->paramByName(QStringLiteral("CODIGO_GRUPO")).setValue(0);
    } else {
        Q_Familia_Grupo->setSql(m_familyGroupText);
    }
    // Opening this list reopens the pending requisitions through its hooks, now under the filtered
    // statement.
    Q_Familia_Grupo->open();
}
