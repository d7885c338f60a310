/*
 * Edits one purchase requisition, which is always the current row of the owning list's
 * Q_Solicitacao_Compra, bound through the list's DSQ_Solicitacao_Compra. The published form class
 * forwards each handler to RequisitionDetailPrivate (d). The private half builds the window and
 * its own queries, validates each code field when the field is left, and keeps the classification
 * box and the stock panel in step with the row. Every failed check goes through refuse, which
 * shows the message, moves focus and calls plat::abort. Saving runs validateSave before the base's
 * Grava, then reports any account or cost object the rules replaced. Attachments live in a
 * separate cached dataset that is applied after each post or delete.
 */
#include "U_Detalhe_Solicitacao_Compra2_Novo.h"
#include "U_Detalhe_Solicitacao_Compra2_Novo_p.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "RequisitionAttachments.h"
#include "RequisitionSql.h"
#include "U_DORVA.h"
#include "U_Material_Aplicacao_Novo.h"
#include "U_Solicitacao_Compra2_Novo.h"
#include "U_SolicitacoesPendentes.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBCheckBox.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBRadioGroup.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "format/DisplayFormat.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Glyphs.h"
#include "windows/KeyDispatcher.h"
#include "windows/LayoutBuilder.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

// The form instance reachable by global name. The destructor clears it only while it still points
// at the instance being destroyed, so a later instance that has taken the name keeps it.
TF_Detalhe_Solicitacao_Compra2_Novo *F_Detalhe_Solicitacao_Compra2_Novo = nullptr;

namespace {

// The product's colours of an edit's background.
const QColor windowColour(Qt::white);
// silverColour marks a date the configuration makes read-only. menuColour marks material, quantity
// or company fields locked by the requisition's state. buttonColour marks boxes that only show
// text, and the service order while it is locked.
const QColor silverColour(0xC0, 0xC0, 0xC0);
const QColor menuColour(0xF0, 0xF0, 0xF0);
const QColor buttonColour(0xF0, 0xF0, 0xF0);
// The client height with the classification box shown. classificationAndHeight subtracts the box's
// height from this when the box is hidden, so the window shrinks instead of leaving a gap.
const int WindowHeight = 660;

// A disabled control keeps the look of a disabled one.
void paintControl(QWidget *control, const QColor &color) {
    // Only the Active and Inactive base colours are set. The Disabled group is left as it is, so a
    // disabled control still draws with the palette's own disabled base.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Active, QPalette::Base, color);
    palette.setColor(QPalette::Inactive, QPalette::Base, color);
    control->setPalette(palette);
}

// The colour is applied on both paths. Callers therefore pass the colour of the state they set:
// windowColour when enabling, menuColour or buttonColour when locking.
void enableControl(QWidget *control, bool enable, const QColor &color) {
    control->setEnabled(enable);
    paintControl(control, color);
}

// A box that only shows: read-only, drawn so, and passed over by Tab (a
// click still reaches it, to copy its text).
void onlyShows(plat::DBEdit *edit) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    // Uses the same grey as locked service-order fields, so show-only boxes and locked boxes look
    // alike.
    paintControl(edit, buttonColour);
}

// The stock panel's numbers, with or without a material.
const QString PanelFormat = QStringLiteral("###,##0.00");

using RequisitionSql::openStatement;

// A null value becomes an empty string. A description lookup that finds nothing therefore clears
// its label instead of showing the text of a null.
QString textOf(const QVariant &value) {
    return value.isNull() ? QString() : value.toString();
}

// The width an edit needs for text in its font, with room for the frame.
int widthFor(const QWidget *control, const QString &text) {
    // 16 pixels are added to the text's advance to leave room for the frame and the inner margins.
    // For example, the sample "00000" gives the width of five digits plus 16.
    return control->fontMetrics().horizontalAdvance(text) + 16;
}

} // namespace

// d is created in the initialiser list, before buildWindow runs. Every widget and query pointer on
// the form therefore exists by the time any handler can run.
TF_Detalhe_Solicitacao_Compra2_Novo::TF_Detalhe_Solicitacao_Compra2_Novo(
    QWidget *parent, TF_Solicitacao_Compra2_Novo *list)
    : TF_DetailGrid2(parent), d(std::make_unique<RequisitionDetailPrivate>(this, list)) {
    setObjectName(QStringLiteral("F_Detalhe_Solicitacao_Compra2_Novo"));
    setWindowTitle(QStringLiteral("Detalhe Solicitação de Compra"));
    d->buildWindow();
}

TF_Detalhe_Solicitacao_Compra2_Novo::~TF_Detalhe_Solicitacao_Compra2_Novo() {
    if (F_Detalhe_Solicitacao_Compra2_Novo == this)
        F_Detalhe_Solicitacao_Compra2_Novo = nullptr;
}

// The list passed at construction. It owns the dataset every field helper reads and writes.
TF_Solicitacao_Compra2_Novo *TF_Detalhe_Solicitacao_Compra2_Novo::ownerList() const {
    return d->list;
}

// ---------------------------------------------------------------- handlers

// The form's published handlers and what the save rules ask of it; the
// work is its private half's.

bool TF_Detalhe_Solicitacao_Compra2_Novo::unifiedChart() const {
    // True only for the configuration value 1. showRequisition reads the value each time the form
    // is shown, treating null as 0.
    return d->plano_contas_unificado == 1;
}

bool TF_Detalhe_Solicitacao_Compra2_Novo::classificationShown() const {
    // Uses isHidden rather than isVisible, so the answer follows classificationAndHeight's last
    // decision even while the window itself is not on screen.
    return !GroupBox1->isHidden();
}

// The pending-requisition figure from the last stock panel refresh. clearPanel resets it to 0.
double TF_Detalhe_Solicitacao_Compra2_Novo::pendingRequisitions() const {
    return d->m_pendingRequisitions;
}

// The pending-order figure from the last stock panel refresh. clearPanel resets it to 0.
double TF_Detalhe_Solicitacao_Compra2_Novo::pendingOrders() const {
    return d->m_pendingOrders;
}

// Focus moves only to an edit that can take it. The edit may be disabled while the requisition is
// approved or viewed read-only.
void TF_Detalhe_Solicitacao_Compra2_Novo::focusWarehouse() {
    if (DBEdit13->isEnabled() && DBEdit13->isVisible())
        DBEdit13->setFocus();
}

RequisitionEditor::Account TF_Detalhe_Solicitacao_Compra2_Novo::applyAccount(double commitment) {
    return d->applyAccount(commitment);
}

bool TF_Detalhe_Solicitacao_Compra2_Novo::confirm(const QString &question) {
    return plat::confirm(question);
}

// A Verdict that tests true holds the refusal. Its message is shown with focus on the warehouse
// edit, and refuse then aborts. A verdict that tests false lets the caller go on.
void TF_Detalhe_Solicitacao_Compra2_Novo::ValidaAlmoxarifado(double codigo_material,
                                                             double codigo_empresa,
                                                             double codigo_almoxarifado) {
    if (const saverules::Verdict refused =
            RequisitionSaveChecks::warehouse(codigo_material, codigo_empresa, codigo_almoxarifado))
        d->refuse(refused->message, DBEdit13);
}

void TF_Detalhe_Solicitacao_Compra2_Novo::VerificaTipoAplicacaoDireta() {
    d->checkDirectApplication();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::AtualizaPainelEstoque() {
    d->refreshStockPanel();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::HabilitaCampos(bool enable) {
    d->enableFields(enable);
}

void TF_Detalhe_Solicitacao_Compra2_Novo::HabilitaEmpenho() {
    d->enableCommitment();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::verifica_conta_contabil(double codigo_empenho) {
    d->applyAccountSettings(codigo_empenho);
}

QStringList TF_Detalhe_Solicitacao_Compra2_Novo::accountCheckText(bool withLastLine, bool search) {
    return RequisitionSql::checkAccountingAccount(withLastLine, search);
}

void TF_Detalhe_Solicitacao_Compra2_Novo::viewReadOnly() {
    d->showReadOnly();
}

// The save runs only after validateSave returns normally. Each of its failing checks ends in
// refuse, which calls plat::abort.
void TF_Detalhe_Solicitacao_Compra2_Novo::Grava() {
    d->validateSave();
    d->saveWithoutValidating();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::B_NovoClick(QObject *sender) {
    d->saveAndStartNew(sender);
}

void TF_Detalhe_Solicitacao_Compra2_Novo::B_GravaClick(QObject *) {
    d->saveAndClose();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::FormCreate(QObject *sender) {
    TF_DetailGrid2::FormCreate(sender);
}

// The whole opening sequence is in showRequisition, including the base's FormShow, which it calls
// at a fixed point.
void TF_Detalhe_Solicitacao_Compra2_Novo::FormShow(QObject *sender) {
    d->showRequisition(sender);
}

void TF_Detalhe_Solicitacao_Compra2_Novo::FormActivate(QObject *sender) {
    // The base's read-only look locks every button, the viewer too.
    TF_DetailGrid2::FormActivate(sender);
    if (d->m_viewOnly)
        d->attachmentsToView(true);
}

void TF_Detalhe_Solicitacao_Compra2_Novo::FormClose(QObject *sender, plat::CloseAction &action) {
    d->closeRequisition(sender, action);
}

// Each Exit handler runs one field's check. Saving, the searches and the private half also call
// these handlers directly, so a value chosen in a dialog goes through the same check as one typed
// in.
void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit1Exit(QObject *) {
    d->checkCompany();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit13Exit(QObject *) {
    d->checkWarehouse();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit2Exit(QObject *) {
    d->checkMaterial();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit11Exit(QObject *) {
    d->checkRequester();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::edtOrdemServicoExit(QObject *) {
    d->checkServiceOrder();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit14Exit(QObject *) {
    d->checkCommitment();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit12Exit(QObject *) {
    d->checkCostObject();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::b_EmpresaClick(QObject *) {
    d->searchCompany();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::B_AlmoxarifadoClick(QObject *) {
    d->searchWarehouse();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::SpeedButton6Click(QObject *) {
    d->searchMaterial();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::b_usuarioClick(QObject *) {
    d->searchRequester();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::btnOrdemServicoClick(QObject *) {
    d->searchServiceOrder();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::SpeedButton5Click(QObject *) {
    d->searchCommitment();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::SpeedButton4Click(QObject *) {
    d->searchCostObject();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::AdrockDBRadioGroup1Click(QObject *) {
    d->followType();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::B_SolicitacoesPendentesClick(QObject *) {
    d->showPendingRequisitions();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::B_AdicionaAnexoClick(QObject *) {
    d->addAttachment();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::B_ExcluiAnexoClick(QObject *) {
    d->removeAttachment();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::B_VisualizaAnexoClick(QObject *) {
    d->viewAttachment();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::newMaterialClick(QObject *) {
    d->createMaterial();
}

// =====================================================================
// The private half
// =====================================================================

RequisitionDetailPrivate::RequisitionDetailPrivate(TF_Detalhe_Solicitacao_Compra2_Novo *window,
                                                   TF_Solicitacao_Compra2_Novo *owner)
    : form(window), list(owner) {}

// ---------------------------------------------------------------- layout

namespace {

// With a sample, the edit gets a fixed width that fits the sample. An empty sample leaves the
// width to the layout, which lets fields such as the material name grow.
plat::DBEdit *edit(QWidget *parent, plat::DataSource *source, const char *name, const char *field,
                   const QString &sample) {
    auto *e = new plat::DBEdit(source, QLatin1String(field), parent);
    e->setObjectName(QLatin1String(name));
    if (!sample.isEmpty())
        e->setFixedWidth(widthFor(e, sample));
    return e;
}

// Every search button shares the Find glyph and the 24×22 design size. Its click is wired in
// bindKeys, which also maps F3 in the matching code edit to it.
plat::ToolButton *searchButton(QWidget *parent, const char *name, const QString &hint = {}) {
    auto *b = new plat::ToolButton(parent, QLatin1String(name), QString(), hint);
    b->setGlyph(plat::glyph(plat::Glyph::Find));
    b->setDesignSize({24, 22});
    return b;
}

QLabel *makeLabel(QWidget *parent, const QString &caption, const QString &name = {}) {
    auto *l = new QLabel(caption, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A bordered, right-aligned text of the stock panel.
QLabel *panelValue(QWidget *parent, const char *name) {
    // Starts by showing 0 in the panel format. Its minimum width fits "9.999.999,99" plus 10
    // pixels, so refreshed values do not resize the panel.
    auto *l = new QLabel(plat::DisplayFormat::formatNumber(0, PanelFormat), parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("9.999.999,99")) + 10);
    return l;
}

} // namespace

// The datasets, the header, the two tabs and the keys, in the window's
// size.
void RequisitionDetailPrivate::buildWindow() {
    // The queries come first, then the header and the tabs. The outer Column places Panel1 and
    // PageControl1, so both must exist before it is attached.
    buildQueries();
    buildHeader();

    form->PageControl1 = new QTabWidget(form->clientArea());
    form->PageControl1->setObjectName(QStringLiteral("PageControl1"));
    form->TabSheet1 = new QWidget;
    form->TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    form->TabSheet2 = new QWidget;
    form->TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    form->PageControl1->addTab(form->TabSheet1, QStringLiteral("Geral"));
    form->PageControl1->addTab(form->TabSheet2, QStringLiteral("Anexos"));
    buildGeneral(form->TabSheet1);
    buildAttachments(form->TabSheet2);

    plat::layout::Column{plat::layout::Margins{4, 4, 4, 4}, form->Panel1,
                         plat::layout::Grow(form->PageControl1)}
        .attachTo(form->clientArea());
    // Runs after every edit and button exists, because its lambdas capture those pointers.
    bindKeys();
    form->setClientSize(860, WindowHeight);
}

void RequisitionDetailPrivate::buildHeader() {
    // Every header control binds to the list's data source, so typing here edits the list's
    // current row directly.
    plat::DataSource *ds = list->DSQ_Solicitacao_Compra;
    form->Panel1 = new QWidget(form->clientArea());
    form->Panel1->setObjectName(QStringLiteral("Panel1"));
    form->AdrockDBRadioGroup1 = new plat::DBRadioGroup(
        form->Panel1, QStringLiteral("AdrockDBRadioGroup1"), QStringLiteral("Tipo Solicitação"));
    form->AdrockDBRadioGroup1->setItems(
        {QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")});
    form->AdrockDBRadioGroup1->setColumns(2);
    // TIPO stores "1" for stock and "2" for direct application. The rest of the file tests
    // numberNamed("TIPO") against 1 and 2.
    form->AdrockDBRadioGroup1->setValues({QStringLiteral("1"), QStringLiteral("2")});
    form->AdrockDBRadioGroup1->setDataSource(ds);
    form->AdrockDBRadioGroup1->setDataField(QStringLiteral("TIPO"));
    // The two buttons take focus only by click, so Tab passes over the type.
    for (int i = 0; i < 2; ++i)
        form->AdrockDBRadioGroup1->button(i)->setFocusPolicy(Qt::ClickFocus);
    // A change of type checks whether the material forces direct application. A click only re-lays
    // out the classification box and the service order, through followType.
    form->AdrockDBRadioGroup1->OnChange = [this](QObject *) {
        form->VerificaTipoAplicacaoDireta();
    };
    form->AdrockDBRadioGroup1->OnClick = [this](QObject *sender) {
        form->AdrockDBRadioGroup1Click(sender);
    };

    form->DBEdit1 = edit(form->Panel1, ds, "DBEdit1", "CODIGO_EMPRESA", QStringLiteral("00000"));
    form->b_Empresa = searchButton(form->Panel1, "b_Empresa");
    form->Label8 = makeLabel(form->Panel1, QString(), QStringLiteral("Label8"));
    form->Label8->setMinimumWidth(260);
    form->DBEdit8 = edit(form->Panel1, ds, "DBEdit8", "ANO_SOLICITACAO", QStringLiteral("00000"));
    form->DBEdit7 =
        edit(form->Panel1, ds, "DBEdit7", "NUMERO_SOLICITACAO", QStringLiteral("0000000000"));
    // Year and number are shown but never typed. showRequisition and saveAndStartNew fill them
    // from the clock and the sequence.
    for (plat::DBEdit *keyEdit : {form->DBEdit8, form->DBEdit7}) {
        onlyShows(keyEdit);
        keyEdit->setEnabled(false);
    }
    form->AdrockDBDateTimeEdit1 = new plat::DBDateEdit(ds, QStringLiteral("DATA"), form->Panel1);
    form->AdrockDBDateTimeEdit1->setObjectName(QStringLiteral("AdrockDBDateTimeEdit1"));

    using namespace plat::layout;
    // clang-format off
    Grid{Margins{2, 2, 2, 2}, ColumnStretch{5, 1},
        Span(1, 2, form->AdrockDBRadioGroup1),
            makeLabel(form->Panel1, QStringLiteral("Empresa"), QStringLiteral("Label1")),
            Span(4, Row{form->DBEdit1, form->b_Empresa, Grow(form->Label8)}), br,
        empty,
            makeLabel(form->Panel1, QStringLiteral("Solicitação"), QStringLiteral("Label2")),
            Row{form->DBEdit8, makeLabel(form->Panel1, QStringLiteral("/")), form->DBEdit7, st},
            makeLabel(form->Panel1, QStringLiteral("Data"), QStringLiteral("Label3")),
            form->AdrockDBDateTimeEdit1,
    }.attachTo(form->Panel1);
    // clang-format on
}

void RequisitionDetailPrivate::buildGeneral(QWidget *page) {
    plat::DataSource *ds = list->DSQ_Solicitacao_Compra;
    form->DBEdit13 = edit(page, ds, "DBEdit13", "CODIGO_ALMOXARIFADO", QStringLiteral("000000"));
    form->B_Almoxarifado = searchButton(page, "B_Almoxarifado");
    form->lblAlmoxarifado = makeLabel(page, QString(), QStringLiteral("lblAlmoxarifado"));

    form->DBEdit2 = edit(page, ds, "DBEdit2", "CODIGO_MATERIAL", QStringLiteral("0000000000"));
    form->SpeedButton6 = searchButton(page, "SpeedButton6");
    form->B_NovoMaterial =
        new plat::ToolButton(page, QStringLiteral("B_NovoMaterial"), QString(),
                             QStringLiteral("Novo material de aplicação direta"));
    form->B_NovoMaterial->setGlyph(plat::glyph(plat::Glyph::New));
    form->B_NovoMaterial->setDesignSize({24, 22});
    form->DBEdit4 = edit(page, ds, "DBEdit4", "MATERIAL", QString());

    form->DBEdit6 = edit(page, ds, "DBEdit6", "FAMILIA", QString());
    form->DBEdit9 = edit(page, ds, "DBEdit9", "GRUPO", QString());
    // The unit edit is sized to a sample of about a long unit name. Family, group and material
    // stretch instead.
    form->DBEdit10 = edit(page, ds, "DBEdit10", "UNIDADE_MEDIDA", QStringLiteral("QUILOGRAMA__"));
    // These four fields are filled from Q_Pesquisa_Material when a material is checked or created,
    // never by the user.
    for (plat::DBEdit *e : {form->DBEdit4, form->DBEdit6, form->DBEdit9, form->DBEdit10}) {
        onlyShows(e);
        e->setEnabled(false);
    }
    form->DBEdit3 = edit(page, ds, "DBEdit3", "QUANTIDADE", QStringLiteral("000.000.000,00"));
    form->DBEdit3->setAlignment(Qt::AlignRight);
    form->AdrockDBDateTimeEdit2 =
        new plat::DBDateEdit(ds, QStringLiteral("PREVISAO_ENTREGA"), page);
    form->AdrockDBDateTimeEdit2->setObjectName(QStringLiteral("AdrockDBDateTimeEdit2"));
    form->DBEdit5 = edit(page, ds, "DBEdit5", "MARCA", QString());
    form->DBCheckBox1 = new plat::DBCheckBox(ds, QStringLiteral("PRIORIDADE"), page);
    form->DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    form->DBCheckBox1->setText(QStringLiteral("Prioridade Compra?"));
    // PRIORIDADE stores "1" when checked and "0" when not.
    form->DBCheckBox1->setValueChecked(QStringLiteral("1"));
    form->DBCheckBox1->setValueUnchecked(QStringLiteral("0"));
    form->DBEdit11 = edit(page, ds, "DBEdit11", "CODIGO_FUNCIONARIO", QStringLiteral("0000000000"));
    form->b_usuario = searchButton(page, "b_usuario");
    // The requester edit and its search start disabled. enableFields(true) and HabilitaControles
    // later enable every DBEdit and ToolButton, these included.
    form->DBEdit11->setEnabled(false);
    form->b_usuario->setEnabled(false);
    form->Label21 = makeLabel(page, QString(), QStringLiteral("Label21"));

    form->edtOrdemServico =
        edit(page, ds, "edtOrdemServico", "SEQUENCIAL_ORDEM_SERVICO", QStringLiteral("0000000000"));
    form->btnOrdemServico = searchButton(page, "btnOrdemServico");
    form->txtOrdemServico = makeLabel(page, QString(), QStringLiteral("txtOrdemServico"));

    form->DBMemo1 = new plat::DBMemo(ds, QStringLiteral("OBSERVACAO"), page);
    form->DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    // The memos are limited to 1024 and 250 characters.
    form->DBMemo1->setMaxLength(1024);
    form->DBMemo2 = new plat::DBMemo(ds, QStringLiteral("USO_INTERNO"), page);
    form->DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
    form->DBMemo2->setMaxLength(250);
    for (plat::DBMemo *memo : {form->DBMemo1, form->DBMemo2})
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
    // Both must be built before the grid below, which places GroupBox1, GrupoEstoque,
    // GrupoConsumo, GroupBox2 and B_SolicitacoesPendentes.
    buildClassification(page);
    buildPanel(page);

    using namespace plat::layout;
    // Creates a caption with the given object name. The grid below uses two columns of captions
    // and rows, and its last row holds the three panel boxes.
    auto label = [page](const char *name, const QString &caption) {
        return makeLabel(page, caption, QLatin1String(name));
    };
    // clang-format off
    Grid{Margins{6, 6, 6, 6}, RowSpacing{4}, ColumnStretch{1, 1}, RowStretch{9, 1},
        label("Label4", QStringLiteral("Almoxarifado")),
            Row{form->DBEdit13, form->B_Almoxarifado, Grow(form->lblAlmoxarifado)}, br,
        label("Label5", QStringLiteral("Material")),
            Row{form->DBEdit2, form->SpeedButton6, form->B_NovoMaterial, Grow(form->DBEdit4)}, br,
        label("Label6", QStringLiteral("Família")),
            Row{Grow(form->DBEdit6), Space{8},
                label("Label7", QStringLiteral("Grupo")), Grow(form->DBEdit9), Space{8},
                label("Label9", QStringLiteral("Unidade")), form->DBEdit10}, br,
        label("Label10", QStringLiteral("Qtde")),
            Row{form->DBEdit3, Space{8},
                label("Label11", QStringLiteral("Prev. Entrega")), form->AdrockDBDateTimeEdit2, Space{8},
                label("Label12", QStringLiteral("Marca")), Grow(form->DBEdit5), form->DBCheckBox1}, br,
        label("Label13", QStringLiteral("Solicitante")),
            Row{form->DBEdit11, form->b_usuario, Grow(form->Label21)}, br,
        label("Label16", QStringLiteral("Ordem Serviço")),
            Row{form->edtOrdemServico, form->btnOrdemServico, Grow(form->txtOrdemServico)}, br,
        Align(Qt::AlignTop, label("Label19", QStringLiteral("Observação"))),
            Row{Grow(form->DBMemo1), Space{8},
                Align(Qt::AlignTop, label("Label20", QStringLiteral("Uso Interno"))),
                Grow(form->DBMemo2)}, br,
        Span(2, form->GroupBox1), br,
        Span(2, Row{Grow(form->GrupoEstoque), Grow(form->GrupoConsumo), Grow(form->GroupBox2),
                    Column{Space{form->GroupBox2->fontMetrics().height() + 4},
                           form->B_SolicitacoesPendentes, st}}),
    }.attachTo(page);
    // clang-format on
}

void RequisitionDetailPrivate::buildClassification(QWidget *page) {
    plat::DataSource *ds = list->DSQ_Solicitacao_Compra;
    form->GroupBox1 = new QGroupBox(QStringLiteral("Classificação Consumo"), page);
    form->GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    form->Label15 =
        makeLabel(form->GroupBox1, QStringLiteral("Empenho"), QStringLiteral("Label15"));
    // Sized for the longer caption "Conta Contábil". classificationAndHeight swaps this label
    // between "Empenho" and "Conta Contábil", and the column width stays the same.
    form->Label15->setMinimumWidth(
        form->Label15->fontMetrics().horizontalAdvance(QStringLiteral("Conta Contábil")));
    form->DBEdit14 =
        edit(form->GroupBox1, ds, "DBEdit14", "CODIGO_EMPENHO", QStringLiteral("00000000000000"));
    form->SpeedButton5 = searchButton(form->GroupBox1, "SpeedButton5");
    form->Label18 = makeLabel(form->GroupBox1, QString(), QStringLiteral("Label18"));
    form->Label14 =
        makeLabel(form->GroupBox1, QStringLiteral("Objeto Custo"), QStringLiteral("Label14"));
    form->DBEdit12 = edit(form->GroupBox1, ds, "DBEdit12", "CODIGO_OBJETO_CUSTO_ORCAMENTO",
                          QStringLiteral("00000000000000"));
    form->SpeedButton4 = searchButton(form->GroupBox1, "SpeedButton4");
    form->Label17 = makeLabel(form->GroupBox1, QString(), QStringLiteral("Label17"));
    using namespace plat::layout;
    // clang-format off
    Grid{Margins{6, 4, 6, 4}, ColumnStretch{3, 1},
        form->Label15, form->DBEdit14, form->SpeedButton5, form->Label18, br,
        form->Label14, form->DBEdit12, form->SpeedButton4, form->Label17,
    }.attachTo(form->GroupBox1);
    // clang-format on
}

void RequisitionDetailPrivate::buildPanel(QWidget *page) {
    // Builds one panel box. Value labels are created on the page and reparented into the box here.
    // Each line becomes caption, value and a line break; extra, when given, sits after the first
    // value. Three lines therefore give three grid rows. The box is disabled because it only
    // shows.
    auto groupBox = [&](const char *name, const QString &title,
                        QList<QPair<QString, QLabel *>> lines, QWidget *extra = nullptr) {
        using namespace plat::layout;
        auto *box = new QGroupBox(title, page);
        box->setObjectName(QLatin1String(name));
        // Each row its caption and its value; extra beside the first.
        QList<QLabel *> captions;
        for (const auto &[caption, value] : lines) {
            captions << makeLabel(box, caption);
            value->setParent(box);
        }
        if (extra)
            extra->setParent(box);
        Items cells;
        for (int i = 0; i < lines.size(); ++i) {
            cells.insert(cells.end(), {captions[i], lines[i].second});
            if (i == 0 && extra)
                cells.push_back(extra);
            cells.push_back(br);
        }
        Grid{Margins{6, 4, 6, 4}, RowSpacing{2}, ColumnStretch{1, 1}, cells}.attachTo(box);
        // Disabling the box disables every child. This is why the pending-requisitions button is
        // created on the page rather than inside GroupBox2.
        box->setEnabled(false);
        return box;
    };
    form->stEstoqueInicial = panelValue(page, "stEstoqueInicial");
    form->stEstoqueMinimo = panelValue(page, "stEstoqueMinimo");
    form->stEstoqueMaximo = panelValue(page, "stEstoqueMaximo");
    form->GrupoEstoque = groupBox("GrupoEstoque", QStringLiteral("Estoque"),
                                  {{QStringLiteral("Atual"), form->stEstoqueInicial},
                                   {QStringLiteral("Mínimo"), form->stEstoqueMinimo},
                                   {QStringLiteral("Máximo"), form->stEstoqueMaximo}});
    form->stConsumoAtual = panelValue(page, "stConsumoAtual");
    form->stConsumoAnterior = panelValue(page, "stConsumoAnterior");
    form->stConsumoTrimestral = panelValue(page, "stConsumoTrimestral");
    form->GrupoConsumo = groupBox("GrupoConsumo", QStringLiteral("Consumo"),
                                  {{QStringLiteral("Mês atual"), form->stConsumoAtual},
                                   {QStringLiteral("Mês anterior"), form->stConsumoAnterior},
                                   {QStringLiteral("Consumo Médio"), form->stConsumoTrimestral}});
    form->stSolicitacoesPendentes = panelValue(page, "stSolicitacoesPendentes");
    form->stOrdensPendentes = panelValue(page, "stOrdensPendentes");
    form->stPrecoUltimaCompra = panelValue(page, "stPrecoUltimaCompra");
    form->GroupBox2 =
        groupBox("GroupBox2", QStringLiteral("Compras"),
                 {{QStringLiteral("Solicitações Pendentes"), form->stSolicitacoesPendentes},
                  {QStringLiteral("Ordens Pendentes"), form->stOrdensPendentes},
                  {QStringLiteral("Preço da última compra"), form->stPrecoUltimaCompra}});
    // Beside the pending requisitions, outside their disabled box.
    form->B_SolicitacoesPendentes =
        new plat::ToolButton(page, QStringLiteral("B_SolicitacoesPendentes"), QString(),
                             QStringLiteral("Solicitações Pendentes"));
    form->B_SolicitacoesPendentes->setGlyph(plat::glyph(plat::Glyph::Details));
    form->B_SolicitacoesPendentes->setDesignSize({24, 22});
    // Hidden until refreshStockPanel finds a pending-requisition figure other than 0.
    form->B_SolicitacoesPendentes->hide();
}

void RequisitionDetailPrivate::buildAttachments(QWidget *page) {
    // Lists only the attachments of the current requisition's year and number, oldest id first.
    // openAttachments binds both keys before each open.
    form->Q_Anexos = new plat::Query(form);
    form->Q_Anexos->setObjectName(QStringLiteral("Q_Anexos"));
    form->Q_Anexos->setDatabaseName(DATA_BASE);
    form->Q_Anexos->sql() = QStringList{
        QStringLiteral(
            "SELECT a.id_solicitacao_compra_anexos, a.ano_solicitacao, a.numero_solicitacao,"),
        QStringLiteral(
            "       a.nome_arquivo, a.observacao, a.anexo, a.enviar_fornecedor, a.usuario,"),
        QStringLiteral("       a.data"),
        QStringLiteral("  FROM dorva_mat.solicitacao_compra_anexos a"),
        QStringLiteral(" WHERE a.ano_solicitacao    = :ano_solicitacao"),
        QStringLiteral("   AND a.numero_solicitacao = :numero_solicitacao"),
        QStringLiteral(" ORDER BY a.id_solicitacao_compra_anexos")};
    // Cached updates collect the grid's changes. They reach the table only when applyAttachments
    // runs after a post or delete. Blank parameters are bound as null.
    form->Q_Anexos->setCachedUpdates(true);
    form->Q_Anexos->setBindBlankAsNull(true);
    form->UPD_Anexos = new plat::UpdateSQL(form);
    form->UPD_Anexos->setObjectName(QStringLiteral("UPD_Anexos"));
    // The modify statement writes only OBSERVACAO and ENVIAR_FORNECEDOR, the two grid columns not
    // marked read-only. Rows are found by their old id.
    form->UPD_Anexos->setModifySQL(
        {QStringLiteral("UPDATE dorva_mat.solicitacao_compra_anexos"),
         QStringLiteral("   SET OBSERVACAO = :OBSERVACAO, ENVIAR_FORNECEDOR = :ENVIAR_FORNECEDOR"),
         QStringLiteral(
             " WHERE ID_SOLICITACAO_COMPRA_ANEXOS = :OLD_ID_SOLICITACAO_COMPRA_ANEXOS")});
    form->UPD_Anexos->setInsertSQL(
        {QStringLiteral("INSERT INTO dorva_mat.solicitacao_compra_anexos"),
         QStringLiteral("  (ID_SOLICITACAO_COMPRA_ANEXOS, ANO_SOLICITACAO, NUMERO_SOLICITACAO,"),
         QStringLiteral("   NOME_ARQUIVO, OBSERVACAO, ANEXO, ENVIAR_FORNECEDOR, USUARIO, DATA)"),
         QStringLiteral(
             "VALUES (:ID_SOLICITACAO_COMPRA_ANEXOS, :ANO_SOLICITACAO, :NUMERO_SOLICITACAO,"),
         QStringLiteral(
             "   :NOME_ARQUIVO, :OBSERVACAO, :ANEXO, :ENVIAR_FORNECEDOR, :USUARIO, :DATA)")});
    form->UPD_Anexos->setDeleteSQL(
        {QStringLiteral("DELETE FROM dorva_mat.solicitacao_compra_anexos"),
         QStringLiteral(
             " WHERE ID_SOLICITACAO_COMPRA_ANEXOS = :OLD_ID_SOLICITACAO_COMPRA_ANEXOS")});
    form->Q_Anexos->setUpdateObject(form->UPD_Anexos);
    // A change in the grid is stored at once.
    form->Q_Anexos->afterPost = [this](plat::Query &) { applyAttachments(); };
    form->Q_Anexos->afterDelete = [this](plat::Query &) { applyAttachments(); };
    form->DS_Anexos = new plat::DataSource(form->Q_Anexos, form);
    form->DS_Anexos->setObjectName(QStringLiteral("DS_Anexos"));

    form->cxGrid5 = new plat::Grid(page, QStringLiteral("cxGrid5"));
    form->cxGrid5DBTableView1 =
        form->cxGrid5->createTableView(QStringLiteral("cxGrid5DBTableView1"));
    form->cxGrid5DBTableView1->setDataSet(form->Q_Anexos);
    // readOnly matches the modify statement. Description and "Envia p/ Fornecedor" can be edited
    // in the grid; file name, user and date cannot.
    const struct {
        const char *field;
        const char *caption;
        bool readOnly;
    } columns[] = {{"OBSERVACAO", "Descrição", false},
                   {"NOME_ARQUIVO", "Nome Arquivo", true},
                   {"ENVIAR_FORNECEDOR", "Envia p/ Fornecedor", false},
                   {"USUARIO", "Usuário", true},
                   {"DATA", "Data", true}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        plat::GridColumn *column = form->cxGrid5DBTableView1->createColumn(
            QStringLiteral("cxGrid5DBTableView1") + field, field, QString::fromUtf8(c.caption));
        column->setReadOnly(c.readOnly);
    }
    // ENVIAR_FORNECEDOR shows as a check box storing 1 when checked and 0 when not.
    form->cxGrid5DBTableView1->columnByField(QStringLiteral("ENVIAR_FORNECEDOR"))
        ->setCheckBox(1, 0);
    form->cxGrid5DBTableView1->columnByField(QStringLiteral("DATA"))
        ->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    form->cxGrid5DBTableView1->columnByField(QStringLiteral("OBSERVACAO"))->setWidth(240);
    form->cxGrid5DBTableView1->columnByField(QStringLiteral("NOME_ARQUIVO"))->setWidth(200);

    auto *buttons = new QWidget(page);
    buttons->setObjectName(QStringLiteral("PanelAnexos"));
    auto button = [&](const char *name, const QString &hint, plat::Glyph glyph) {
        auto *b = new plat::ToolButton(buttons, QLatin1String(name), QString(), hint);
        b->setGlyph(plat::glyph(glyph));
        b->setDesignSize({30, 28});
        return b;
    };
    form->B_AdicionaAnexo =
        button("B_AdicionaAnexo", QStringLiteral("Adiciona Anexo"), plat::Glyph::New);
    form->B_ExcluiAnexo =
        button("B_ExcluiAnexo", QStringLiteral("Exclui Anexo"), plat::Glyph::Delete);
    form->B_VisualizaAnexo =
        button("B_VisualizaAnexo", QStringLiteral("Visualizar Anexo"), plat::Glyph::Preview);

    using namespace plat::layout;
    Column{noMargin, form->B_AdicionaAnexo, form->B_ExcluiAnexo, form->B_VisualizaAnexo, st}
        .attachTo(buttons);
    Row{Margins{4, 4, 4, 4}, Grow(form->cxGrid5), buttons}.attachTo(page);

    // The base menu's modify item is hidden. Add, delete and the new view item click this tab's
    // buttons, so menu and buttons run the same handlers.
    form->Modifica1->setVisible(false);
    form->VisualizaAnexo1 = form->PopupMenu2->addItem(QStringLiteral("VisualizaAnexo1"),
                                                      QStringLiteral("Visualiza Anexo"));
    form->PopupMenu2->attachTo(form->cxGrid5DBTableView1);
    form->Adiciona1->OnClick = [this](QObject *) { form->B_AdicionaAnexo->click(); };
    form->Exclui1->OnClick = [this](QObject *) { form->B_ExcluiAnexo->click(); };
    form->VisualizaAnexo1->OnClick = [this](QObject *) { form->B_VisualizaAnexo->click(); };

    // A non-native dialog that returns one existing file. addAttachment reads only the first
    // selected file.
    form->OD_Anexos = new QFileDialog(form);
    form->OD_Anexos->setObjectName(QStringLiteral("OD_Anexos"));
    form->OD_Anexos->setFileMode(QFileDialog::ExistingFile);
    form->OD_Anexos->setOption(QFileDialog::DontUseNativeDialog);
}

void RequisitionDetailPrivate::buildQueries() {
    // Every query here is owned by the form and runs on DATA_BASE.
    auto q = [this](const char *name, const QStringList &sql) {
        auto *query = new plat::Query(form);
        query->setObjectName(QLatin1String(name));
        query->setDatabaseName(DATA_BASE);
        query->sql() = sql;
        return query;
    };
    // The dialect's next-value expression is written around the parameter sequencia.
    // showRequisition and saveAndStartNew bind it to DORVA_MAT.SQ_SOLICITACAO_COMPRA before each
    // open and read field 0 as the new number.
    form->Q_Numero_Solicitacao =
        q("Q_Numero_Solicitacao", {QStringLiteral("SELECT /*PRG #1597*/ %1 NUMERO FROM DUAL")
                                       .arg(plat::dialect::nextval(QStringLiteral("sequencia")))});
    // Reads the names copied into the requisition row and EFETUA_COMPRA, which checkMaterial
    // requires to be non-zero. Every join is inner, so a material missing its family, group, unit
    // or identification returns no row, and the copy and purchase check are skipped.
    form->Q_Pesquisa_Material = q(
        "Q_Pesquisa_Material",
        {QStringLiteral(
             "SELECT MATERIAL.NOME MATERIAL, MATERIAL.CODIGO_FAMILIA, MATERIAL.CODIGO_GRUPO,"),
         QStringLiteral(
             "       MATERIAL.CODIGO_UNIDADE_MEDIDA, FAMILIA.NOME FAMILIA, GRUPO.NOME GRUPO,"),
         QStringLiteral("       GRUPO.ATIVO GRUPO_ATIVO, UNIDADE_MEDIDA.DESCRICAO UNIDADE_MEDIDA,"),
         QStringLiteral("       IDENTIFICACAO.COMPRA EFETUA_COMPRA"),
         QStringLiteral("  FROM DORVA_MAT.MATERIAL"),
         QStringLiteral(
             "  JOIN DORVA_MAT.FAMILIA ON FAMILIA.CODIGO_FAMILIA = MATERIAL.CODIGO_FAMILIA"),
         QStringLiteral("  JOIN DORVA_MAT.GRUPO ON GRUPO.CODIGO_FAMILIA = MATERIAL.CODIGO_FAMILIA"),
         QStringLiteral("   AND GRUPO.CODIGO_GRUPO = MATERIAL.CODIGO_GRUPO"),
         QStringLiteral("  JOIN DORVA_MAT.UNIDADE_MEDIDA"),
         QStringLiteral(
             "    ON UNIDADE_MEDIDA.CODIGO_UNIDADE_MEDIDA = MATERIAL.CODIGO_UNIDADE_MEDIDA"),
         QStringLiteral("  JOIN DORVA_MAT.IDENTIFICACAO"),
         QStringLiteral(
             "    ON IDENTIFICACAO.CODIGO_IDENTIFICACAO = MATERIAL.CODIGO_IDENTIFICACAO"),
         QStringLiteral(" WHERE MATERIAL.CODIGO_MATERIAL = :material")});
    // Counts the commitments configured for a family and group. checkMaterial calls defaultAccount
    // when the count is 0.
    form->Q_Checagem = q("Q_Checagem", {QStringLiteral("SELECT COUNT(*) CONTADOR"),
                                        QStringLiteral("  FROM DORVA_MAT.GRUPO_OBJETO_EMPENHO"),
                                        QStringLiteral(" WHERE CODIGO_FAMILIA = :familia"),
                                        QStringLiteral("   AND CODIGO_GRUPO = :grupo")});
    // Finds the cost object configured for a commitment in the material's group. checkCommitment
    // copies it into an empty cost object.
    form->Q_Checagem3 =
        q("Q_Checagem3", {QStringLiteral("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO"),
                          QStringLiteral("  FROM DORVA_MAT.GRUPO_OBJETO_EMPENHO"),
                          QStringLiteral(" WHERE CODIGO_FAMILIA = :familia"),
                          QStringLiteral("   AND CODIGO_GRUPO = :grupo"),
                          QStringLiteral("   AND CODIGO_EMPENHO = :empenho")});
    // NVL turns a missing lead time into 0 days.
    form->Q_Lead_Time = q("Q_Lead_Time", {QStringLiteral("SELECT NVL(LEAD_TIME,0) LEAD_TIME"),
                                          QStringLiteral("  FROM DORVA_MAT.MATERIAL"),
                                          QStringLiteral(" WHERE CODIGO_MATERIAL = :material")});
    form->Q_ContaContabil = q("Q_ContaContabil", RequisitionSql::ledgerAccount());
    // Built here with withLastLine true. defaultAccount and checkCommitment replace its text
    // before each open, so this first text matters only until then.
    form->Q_Verifica_conta_contabil =
        q("Q_Verifica_conta_contabil", RequisitionSql::checkAccountingAccount(true, false));
    form->Q_Painel_Estoque = q("Q_Painel_Estoque", RequisitionSql::stockPanel());

    // With :material 0 the query returns every material except code 0; with any other value, only
    // that material. createMaterial opens it with 0.
    form->Q_Material =
        q("Q_Material",
          {QStringLiteral("SELECT /*PRG #1597*/ *"), QStringLiteral("  FROM DORVA_MAT.V_MATERIAL"),
           QStringLiteral(" WHERE (CAST(:material AS NUMERIC) = 0 AND CODIGO_MATERIAL <> 0)"),
           QStringLiteral("    OR CODIGO_MATERIAL = CAST(:material AS NUMERIC)")});
    // The update object gives only an insert statement, so changes to existing rows cannot be
    // applied through this dataset.
    form->Q_Material->setCachedUpdates(true);
    form->Q_Material->setBindBlankAsNull(true);
    form->UpdateSQL1 = new plat::UpdateSQL(form);
    form->UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    form->UpdateSQL1->setInsertSQL(
        {QStringLiteral("INSERT INTO DORVA_MAT.MATERIAL"),
         QStringLiteral(
             "  (CODIGO_MATERIAL, CODIGO_GRUPO, CODIGO_FAMILIA, CODIGO_UNIDADE_MEDIDA, NOME,"),
         QStringLiteral("   APLICACAO_DIRETA)"),
         QStringLiteral(
             "VALUES (:CODIGO_MATERIAL, :CODIGO_GRUPO, :CODIGO_FAMILIA, :CODIGO_UNIDADE_MEDIDA,"),
         QStringLiteral("   :NOME, :APLICACAO_DIRETA)")});
    form->Q_Material->setUpdateObject(form->UpdateSQL1);
    form->DSQ_Material = new plat::DataSource(form->Q_Material, form);
    form->DSQ_Material->setObjectName(QStringLiteral("DSQ_Material"));
    form->DSQ_Material->setAutoEdit(false);
    form->Q_Unidade_Medida =
        q("Q_Unidade_Medida", {QStringLiteral("SELECT CODIGO_UNIDADE_MEDIDA, DESCRICAO"),
                               QStringLiteral("  FROM DORVA_MAT.UNIDADE_MEDIDA"),
                               QStringLiteral(" ORDER BY CODIGO_UNIDADE_MEDIDA")});
    form->DS_Unidade_Medida = new plat::DataSource(form->Q_Unidade_Medida, form);
    form->DS_Unidade_Medida->setObjectName(QStringLiteral("DS_Unidade_Medida"));
}

void RequisitionDetailPrivate::bindKeys() {
    // F3 in a code field runs its search, while the search may run.
    const QList<QPair<plat::DBEdit *, plat::ToolButton *>> searches = {
        {form->DBEdit1, form->b_Empresa},
        {form->DBEdit13, form->B_Almoxarifado},
        {form->DBEdit2, form->SpeedButton6},
        {form->DBEdit11, form->b_usuario},
        {form->edtOrdemServico, form->btnOrdemServico},
        {form->DBEdit14, form->SpeedButton5},
        {form->DBEdit12, form->SpeedButton4}};
    for (const auto &[field, button] : searches)
        field->OnKeyDown = [button](QObject *, QKeyEvent *key) {
            // Only unmodified F3 is taken. Any other key returns false and the edit handles it. F3
            // is consumed even while the button is disabled, so it does nothing then.
            if (key->key() != Qt::Key_F3 || key->modifiers() != Qt::NoModifier)
                return false;
            if (button->isEnabled())
                button->click();
            return true;
        };
    // Exits and clicks go through the form's published handlers, so they follow the same path as
    // direct calls of those handlers.
    form->DBEdit1->OnExit = [this](QObject *sender) { form->DBEdit1Exit(sender); };
    form->DBEdit13->OnExit = [this](QObject *sender) { form->DBEdit13Exit(sender); };
    form->DBEdit2->OnExit = [this](QObject *sender) { form->DBEdit2Exit(sender); };
    form->DBEdit11->OnExit = [this](QObject *sender) { form->DBEdit11Exit(sender); };
    form->edtOrdemServico->OnExit = [this](QObject *sender) { form->edtOrdemServicoExit(sender); };
    form->DBEdit14->OnExit = [this](QObject *sender) { form->DBEdit14Exit(sender); };
    form->DBEdit12->OnExit = [this](QObject *sender) { form->DBEdit12Exit(sender); };
    form->b_Empresa->OnClick = [this](QObject *sender) { form->b_EmpresaClick(sender); };
    form->B_Almoxarifado->OnClick = [this](QObject *sender) { form->B_AlmoxarifadoClick(sender); };
    form->SpeedButton6->OnClick = [this](QObject *sender) { form->SpeedButton6Click(sender); };
    form->B_NovoMaterial->OnClick = [this](QObject *sender) { form->newMaterialClick(sender); };
    form->b_usuario->OnClick = [this](QObject *sender) { form->b_usuarioClick(sender); };
    form->btnOrdemServico->OnClick = [this](QObject *sender) {
        form->btnOrdemServicoClick(sender);
    };
    form->SpeedButton5->OnClick = [this](QObject *sender) { form->SpeedButton5Click(sender); };
    form->SpeedButton4->OnClick = [this](QObject *sender) { form->SpeedButton4Click(sender); };
    form->B_SolicitacoesPendentes->OnClick = [this](QObject *sender) {
        form->B_SolicitacoesPendentesClick(sender);
    };
    form->B_AdicionaAnexo->OnClick = [this](QObject *sender) {
        form->B_AdicionaAnexoClick(sender);
    };
    form->B_ExcluiAnexo->OnClick = [this](QObject *sender) { form->B_ExcluiAnexoClick(sender); };
    form->B_VisualizaAnexo->OnClick = [this](QObject *sender) {
        form->B_VisualizaAnexoClick(sender);
    };
}

// ---------------------------------------------------------------- helpers

plat::Query &RequisitionDetailPrivate::tabela() const {
    // The list's query. Every field read or write in this file goes to the list's current row.
    return *list->Q_Solicitacao_Compra;
}

plat::Field &RequisitionDetailPrivate::fieldNamed(const char *name) const {
    return tabela().fieldByName(QLatin1String(name));
}

// A null field gives an invalid QVariant rather than the field's typed default, so callers can
// tell "no value" from 0.
QVariant RequisitionDetailPrivate::mainValue(const char *name) const {
    const plat::Field &f = fieldNamed(name);
    return f.isNull() ? QVariant() : f.value();
}

// A null field reads as 0, so an empty code and code 0 look alike. For example, a null TIPO is
// neither 1 nor 2.
double RequisitionDetailPrivate::numberNamed(const char *name) const {
    const plat::Field &f = fieldNamed(name);
    return f.isNull() ? 0 : f.asFloat();
}

// True for both edit and insert. checkMaterial tells the two apart after this test passes.
bool RequisitionDetailPrivate::editing() const {
    return tabela().isActive() && tabela().isEditing();
}

// Focus moves only to a control that can take it. Each check calls this on its failing path after
// clearing what it shows; plat::abort comes last.
void RequisitionDetailPrivate::refuse(const QString &message, QWidget *focus, bool asWarning) {
    if (asWarning)
        plat::showWarning(message);
    else
        plat::showError(message);
    if (focus && focus->isEnabled() && focus->isVisible())
        focus->setFocus();
    plat::abort();
}

// ---------------------------------------------------------------- opening

void RequisitionDetailPrivate::showRequisition(QObject *sender) {
    // The row's state and the list's situacao are taken before the base's FormShow runs. The rest
    // of this method uses these values. isNew is true when situacao is "N".
    plat::Query &q = tabela();
    const bool editingRow = q.state() == plat::Query::State::Edit;
    const bool inserting = q.state() == plat::Query::State::Insert;
    const bool isNew = list->situacao == QLatin1String("N");
    form->FirstTabField = form->AdrockDBDateTimeEdit1;
    form->TF_DetailGrid2::FormShow(sender);
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    const QVariant fixedDate = ValorConfiguracao(QStringLiteral("DATA_SOLICITACAO_COMPRA"));
    // A date setting that is present and equal to 0 makes the date read-only. Null or any other
    // value leaves it editable. For example, a setting of 1 keeps it white and editable.
    const bool readOnly = !fixedDate.isNull() && fixedDate.toDouble() == 0;
    form->AdrockDBDateTimeEdit1->setReadOnly(readOnly);
    paintControl(form->AdrockDBDateTimeEdit1, readOnly ? silverColour : windowColour);
    // Looks up a description only for a non-zero code. An inactive or empty dataset, or a null
    // field, counts as code 0 and clears the label.
    auto describe = [&](QLabel *label, const char *descTable, const char *column,
                        const char *keyEdit, const char *field) {
        const double code = q.isActive() && !q.isEmpty() ? numberNamed(field) : 0;
        label->setText(code != 0
                           ? textOf(BuscaDescricao(QLatin1String(descTable), QLatin1String(column),
                                                   QLatin1String(keyEdit), QString(), code))
                           : QString());
    };
    describe(form->Label8, "DORVA_FIS.EMPRESA", "Razao_social", "Codigo_Empresa", "CODIGO_EMPRESA");
    describe(form->Label17, "DORVA_GER.OBJETO_CUSTO", "descricao", "codigo_objeto_custo",
             "CODIGO_OBJETO_CUSTO_ORCAMENTO");
    describe(form->Label18, "DORVA_GER.EMPENHO", "descricao", "codigo_empenho", "CODIGO_EMPENHO");
    describe(form->Label21, "DORVA_RH.FUNCIONARIO", "nome", "codigo_funcionario",
             "CODIGO_FUNCIONARIO");
    // The service order's text comes from the row's own DESCRICAO_ORDEM_SERVICO, not from a query.
    form->txtOrdemServico->setText(numberNamed("SEQUENCIAL_ORDEM_SERVICO") != 0
                                       ? fieldNamed("DESCRICAO_ORDEM_SERVICO").asString()
                                       : QString());
    // When editing, focus goes to the type for a new requisition and to the date otherwise. When
    // not editing, the service order is locked.
    if (editingRow) {
        if (isNew)
            form->AdrockDBRadioGroup1->setFocus();
        else if (form->AdrockDBDateTimeEdit1->isEnabled())
            form->AdrockDBDateTimeEdit1->setFocus();
    } else {
        enableControl(form->edtOrdemServico, false, buttonColour);
        form->btnOrdemServico->setEnabled(false);
    }
    form->lblAlmoxarifado->setText(
        form->DBEdit13->text().trimmed().isEmpty()
            ? QString()
            : textOf(BuscaDescricao(QStringLiteral("DORVA_MAT.V_ALMOXARIFADO"),
                                    QStringLiteral("NOME"), QStringLiteral("CODIGO_ALMOXARIFADO"),
                                    QString(), mainValue("CODIGO_ALMOXARIFADO"))));
    // An existing requisition keeps its type. A new one in edit gets type 1, the next sequence
    // number, the workstation's current year and time as year and date, and FORMA 1.
    if (!isNew) {
        form->AdrockDBRadioGroup1->setEnabled(false);
    } else if (editing()) {
        fieldNamed("TIPO").setValue(1);
        form->AdrockDBRadioGroup1->setEnabled(true);
        form->Q_Numero_Solicitacao->close();
        form->Q_Numero_Solicitacao->paramByName(QStringLiteral("sequencia"))
            .setAsString(QStringLiteral("DORVA_MAT.SQ_SOLICITACAO_COMPRA"));
        form->Q_Numero_Solicitacao->open();
        fieldNamed("NUMERO_SOLICITACAO").setValue(form->Q_Numero_Solicitacao->field(0).value());
        // The year of the workstation's calendar.
        const QDateTime now = QDateTime::currentDateTime();
        fieldNamed("ANO_SOLICITACAO").setValue(now.date().year());
        fieldNamed("FORMA").setValue(1);
        fieldNamed("DATA").setValue(now);
    }
    // Runs after the defaults, so the panel reads the row as it now stands.
    form->AtualizaPainelEstoque();
    // 8, 9. A requisition already in a purchase process keeps its material
    // and quantity, also after the fields are enabled for a change.
    const bool inProcess = editingRow && numberNamed("NUMERO_PROCESSO") != 0;
    // Applied before HabilitaCampos and again after it. HabilitaCampos(true) enables every DBEdit
    // and ToolButton, which would otherwise release a requisition already in a purchase process.
    auto materialAndQuantity = [&] {
        enableControl(form->DBEdit2, !inProcess, inProcess ? menuColour : windowColour);
        enableControl(form->DBEdit3, !inProcess, inProcess ? menuColour : windowColour);
        form->SpeedButton6->setEnabled(!inProcess);
    };
    if (editingRow || inserting)
        materialAndQuantity();
    if (editingRow) {
        if (fieldNamed("APROVADO").asString() != QLatin1String("S")) {
            form->HabilitaCampos(true);
            form->HabilitaEmpenho();
            materialAndQuantity();
        } else {
            form->HabilitaCampos(false);
        }
    }
    // An approved requisition or one viewed read-only keeps its
    // company locked too.
    const bool approved = editingRow && fieldNamed("APROVADO").asString() == QLatin1String("S");
    if (!m_readOnly && !approved) {
        // With replication off (null or not 1), the company is editable. With it on, the company
        // is editable only while inserting, and locked for an existing requisition.
        const QVariant replication = ValorConfiguracao(QStringLiteral("UTILIZA_REPLICACAO_DADOS"));
        if (replication.isNull() || replication.toDouble() != 1) {
            enableControl(form->DBEdit1, true, windowColour);
            form->b_Empresa->setEnabled(true);
        } else if (inserting) {
            enableControl(form->DBEdit1, true, windowColour);
            form->b_Empresa->setEnabled(true);
            form->DBEdit1->setFocus();
        } else {
            enableControl(form->DBEdit1, false, menuColour);
            form->b_Empresa->setEnabled(false);
        }
    }
    const QVariant unifiedSetting = ValorConfiguracao(QStringLiteral("PLANO_CONTAS_UNIFICADO"));
    // A null setting reads as 0, so the unified chart is off unless the configuration holds 1.
    plano_contas_unificado = unifiedSetting.isNull() ? 0 : unifiedSetting.toInt();
    // Account settings are applied only for a row in edit, where they may also set the cost
    // object.
    if (editingRow && plano_contas_unificado == 1)
        form->verifica_conta_contabil(numberNamed("CODIGO_EMPENHO"));
    // 12, 13.
    classificationAndHeight();
    openAttachments();
    // View-only when opened through showReadOnly, or when the form's NO_Update is set on an edited
    // row.
    m_viewOnly = m_readOnly || (form->NO_Update && editingRow);
    attachmentsToView(m_viewOnly);
}

void RequisitionDetailPrivate::attachmentsToView(bool soVer) {
    // With false, only the grid's read-only flag is cleared. The buttons and menu items are left
    // as they are.
    form->cxGrid5DBTableView1->setReadOnly(soVer);
    if (!soVer)
        return;
    // Add and delete are locked in both buttons and menu. View stays available in both.
    form->B_AdicionaAnexo->setEnabled(false);
    form->B_ExcluiAnexo->setEnabled(false);
    form->Adiciona1->setEnabled(false);
    form->Exclui1->setEnabled(false);
    form->B_VisualizaAnexo->setEnabled(true);
    form->VisualizaAnexo1->setEnabled(true);
}

void RequisitionDetailPrivate::classificationAndHeight() {
    // The box shows unless the chart is unified and the type is not 2. For example, unified with
    // TIPO 1 hides it, and the window loses the box's height plus the layout spacing plus 4
    // pixels.
    const bool directApplication = tabela().isActive() && numberNamed("TIPO") == 2;
    const bool unified = plano_contas_unificado == 1;
    form->Label15->setText(unified ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    const bool visible = !unified || directApplication;
    const int boxHeight =
        form->GroupBox1->sizeHint().height() + form->clientArea()->layout()->spacing() + 4;
    form->GroupBox1->setVisible(visible);
    // Only the height changes; the width stays as the user left it.
    form->resize(form->width(), visible ? WindowHeight : WindowHeight - boxHeight);
}

void RequisitionDetailPrivate::serviceOrderByType() {
    // Only direct application takes a service order. Any other type locks it, clears the field
    // (only while editing, when the field can be written) and clears its label.
    if (numberNamed("TIPO") == 2) {
        enableControl(form->edtOrdemServico, true, windowColour);
        form->btnOrdemServico->setEnabled(true);
    } else {
        enableControl(form->edtOrdemServico, false, buttonColour);
        form->btnOrdemServico->setEnabled(false);
        if (editing())
            fieldNamed("SEQUENCIAL_ORDEM_SERVICO").clear();
        form->txtOrdemServico->clear();
    }
}

void RequisitionDetailPrivate::enableFields(bool enable) {
    const QList<QWidget *> controls = form->findChildren<QWidget *>();
    // Every data-aware edit, memo, check box, radio group and tool button on the form follows
    // enable. Year, number and the view-attachment button are skipped.
    for (QWidget *w : controls) {
        if (w == form->B_VisualizaAnexo || w == form->DBEdit8 || w == form->DBEdit7)
            continue;
        if (qobject_cast<plat::DBEdit *>(w) || qobject_cast<plat::DBMemo *>(w) ||
            qobject_cast<plat::DBCheckBox *>(w) || qobject_cast<plat::DBRadioGroup *>(w) ||
            qobject_cast<plat::ToolButton *>(w))
            w->setEnabled(enable);
    }
    // Exit and New stay usable, so enableFields(false) never traps the user.
    form->B_Sair->setEnabled(true);
    form->B_Novo->setEnabled(true);
}

// ---------------------------------------------------------------- saving

void RequisitionDetailPrivate::validateSave() {
    // What is typed and not yet in its field counts.
    list->DSQ_Solicitacao_Compra->updateRecord();
    // The values as typed, taken before the checks below. defaultAccount, Q_Checagem3 and
    // applyAccountSettings may replace them, and warnReplaced later compares these against what
    // was saved.
    m_chosenAccount = mainValue("CODIGO_EMPENHO");
    m_chosenObject = mainValue("CODIGO_OBJETO_CUSTO_ORCAMENTO");
    m_validatingSave = true;
    // The guard's destructor resets m_validatingSave when the scope ends by return or by an
    // exception. checkMaterial reads the flag so that saving does not clear a typed delivery date.
    struct AtEnd {
        bool &flag;
        ~AtEnd() { flag = false; }
    } restore{m_validatingSave};
    // With a commitment typed, its check runs. Otherwise the material check runs, which can pick a
    // default account through defaultAccount.
    if (!form->DBEdit14->text().trimmed().isEmpty())
        form->DBEdit14Exit(form->DBEdit14);
    else
        form->DBEdit2Exit(form->DBEdit2);
    if (fieldNamed("PREVISAO_ENTREGA").isNull())
        refuse(QStringLiteral(
                   "Atenção! A Previsão de Entrega deve ser preenchida. Por favor, verifique!"),
               form->AdrockDBDateTimeEdit2);
    // A delivery date before the requisition date is refused as a warning.
    if (form->AdrockDBDateTimeEdit2->date() < form->AdrockDBDateTimeEdit1->date())
        refuse(QStringLiteral("A data de solicitação (%1)\nnão pode ser maior do que a\ndata "
                              "prevista para entrega (%2).")
                   .arg(form->AdrockDBDateTimeEdit1->text(), form->AdrockDBDateTimeEdit2->text()),
               form->AdrockDBDateTimeEdit2, true);
    form->removeFocus();
    // The commitment is required only while the classification box is shown. With a unified chart
    // and stock type, the box is hidden and an empty commitment passes.
    if (form->DBEdit14->text().trimmed().isEmpty() && !form->GroupBox1->isHidden())
        refuse(QStringLiteral("É necessário informar o Empenho !"), form->DBEdit12);
    if (form->DBEdit11->text().trimmed().isEmpty())
        refuse(QStringLiteral("Precisa digitar Solicitante !"), form->DBEdit11);
}

void RequisitionDetailPrivate::saveWithoutValidating() {
    // The base's save, then the report of replaced values.
    form->TF_DetailGrid2::Grava();
    warnReplaced();
}

void RequisitionDetailPrivate::warnReplaced() {
    // Turns both sides into whole-number text, so 1234.0 and 1234 compare equal. A null becomes
    // "(nenhum)".
    const auto textOf = [](const QVariant &v) {
        return v.isNull() ? QStringLiteral("(nenhum)") : QString::number(qint64(v.toDouble()));
    };
    QStringList replaced;
    // Nothing is reported when nothing was chosen. For example, a chosen 500 against a stored 720
    // adds "Empenho: informado 500, gravado 720".
    const auto compare = [&](const QString &name, const QVariant &chosen, const char *field) {
        const QVariant stored = mainValue(field);
        if (!chosen.isNull() && textOf(chosen) != textOf(stored))
            replaced << QStringLiteral("%1: informado %2, gravado %3")
                            .arg(name, textOf(chosen), textOf(stored));
    };
    compare(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil")
                                        : QStringLiteral("Empenho"),
            m_chosenAccount, "CODIGO_EMPENHO");
    compare(QStringLiteral("Objeto Custo"), m_chosenObject, "CODIGO_OBJETO_CUSTO_ORCAMENTO");
    // Cleared after each report, so values from one save are never compared again at the next.
    m_chosenAccount.clear();
    m_chosenObject.clear();
    if (!replaced.isEmpty())
        plat::showInformation(
            QStringLiteral("ATENÇÃO: A solicitação %1 foi gravada com a classificação que as "
                           "regras de consumo exigem:\n")
                .arg(list->requisitionKey(mainValue("ANO_SOLICITACAO"),
                                          mainValue("NUMERO_SOLICITACAO"))) +
            replaced.join(u'\n'));
}

void RequisitionDetailPrivate::saveAndStartNew(QObject *sender) {
    validateSave();
    form->AtualizaPainelEstoque();
    // The list is marked new before the save, so the opening that follows this save treats the row
    // as a new requisition.
    list->situacao = QStringLiteral("N");
    const QDate delivery = form->AdrockDBDateTimeEdit2->date();
    // The delivery date is written back at midnight, dropping any time part, before the save.
    if (delivery.isValid())
        fieldNamed("PREVISAO_ENTREGA").setValue(QDateTime(delivery, QTime(0, 0)));
    form->AdrockDBRadioGroup1->setEnabled(true);
    form->SpeedButton6->setEnabled(true);
    // The base's New: save, a new requisition, the opening again.
    saveWithoutValidating();
    form->Novo();
    if (form->OnShow)
        form->OnShow(sender);
    form->Label17->clear();
    form->Label18->clear();
    form->Label21->clear();
    HabilitaControles(form->Panel1, true);
    HabilitaControles(form->PageControl1, true);
    // Re-applies the show-only look to the key and description boxes, which HabilitaControles
    // above has just enabled.
    for (plat::DBEdit *e : {form->DBEdit8, form->DBEdit7, form->DBEdit4, form->DBEdit6,
                            form->DBEdit9, form->DBEdit10})
        onlyShows(e);
    form->B_Grava->setEnabled(true);
    for (plat::DBEdit *e : {form->DBEdit2, form->DBEdit3, form->DBEdit13, form->DBEdit5,
                            form->edtOrdemServico, form->DBEdit1})
        enableControl(e, true, windowColour);
    form->btnOrdemServico->setEnabled(true);
    form->SpeedButton6->setEnabled(true);
    form->b_Empresa->setEnabled(true);
    // Refills the requester's name, which was cleared above, from the code the new row carries.
    form->DBEdit11Exit(form->DBEdit11);
    if (form->AdrockDBRadioGroup1->isEnabled())
        serviceOrderByType();
    // The defaults are set again after OnShow. The number is drawn only when the opening has not
    // already given one.
    fieldNamed("TIPO").setValue(1);
    form->AdrockDBRadioGroup1->setEnabled(true);
    if (fieldNamed("NUMERO_SOLICITACAO").isNull()) {
        form->Q_Numero_Solicitacao->close();
        form->Q_Numero_Solicitacao->paramByName(QStringLiteral("sequencia"))
            .setAsString(QStringLiteral("DORVA_MAT.SQ_SOLICITACAO_COMPRA"));
        form->Q_Numero_Solicitacao->open();
        fieldNamed("NUMERO_SOLICITACAO").setValue(form->Q_Numero_Solicitacao->field(0).value());
    }
    const QDateTime now = QDateTime::currentDateTime();
    fieldNamed("ANO_SOLICITACAO").setValue(now.date().year());
    fieldNamed("FORMA").setValue(1);
    fieldNamed("DATA").setValue(now);
}

void RequisitionDetailPrivate::saveAndClose() {
    validateSave();
    // The list is marked "A" before the save, then the window closes.
    list->situacao = QStringLiteral("A");
    saveWithoutValidating();
    form->close();
}

void RequisitionDetailPrivate::closeRequisition(QObject *sender, plat::CloseAction &action) {
    form->TF_DetailGrid2::FormClose(sender, action);
    // CloseAction::None means the base kept the window open, so nothing is reset.
    if (action == plat::CloseAction::None)
        return;
    // An attachment still in edit is posted, and afterPost applies it before the window closes.
    if (form->Q_Anexos->isActive() && form->Q_Anexos->isEditing())
        form->Q_Anexos->post();
    form->Label17->clear();
    form->Label18->clear();
    form->Label21->clear();
    // Type, material search and the other fields are re-enabled for the next opening of this form.
    form->AdrockDBRadioGroup1->setEnabled(true);
    form->SpeedButton6->setEnabled(true);
    form->HabilitaCampos(true);
}

void RequisitionDetailPrivate::showReadOnly() {
    // The flag stays set until this method returns. Handlers run while showModal is open,
    // showRequisition among them, see it; the guard resets it afterwards.
    m_readOnly = true;
    struct AtEnd {
        bool &flag;
        ~AtEnd() { flag = false; }
    } restore{m_readOnly};
    // Everything is disabled first. The loop below then re-enables only what viewing needs, with
    // memos, type and grid set read-only.
    HabilitaControles(form, false);
    form->B_Novo->hide();
    form->B_Grava->hide();
    form->B_Grava->setEnabled(false);
    form->DBCheckBox1->setEnabled(false);
    form->B_AdicionaAnexo->setEnabled(false);
    form->B_ExcluiAnexo->setEnabled(false);
    form->B_NovoMaterial->setEnabled(false);
    // Viewing keeps what only shows: the attachments, the pending
    // requisitions, the memos and the type.
    for (QWidget *w :
         QList<QWidget *>{form->B_Sair, form->B_VisualizaAnexo, form->B_SolicitacoesPendentes,
                          form->DBMemo1, form->DBMemo2, form->AdrockDBRadioGroup1})
        w->setEnabled(true);
    form->DBMemo1->setReadOnly(true);
    form->DBMemo2->setReadOnly(true);
    form->AdrockDBRadioGroup1->setReadOnly(true);
    form->cxGrid5DBTableView1->setReadOnly(true);
    // Without a first field, the opening moves focus to no edit.
    form->FirstTabField = nullptr;
    form->showModal();
}

// ---------------------------------------------------------------- checks

RequisitionEditor::Account RequisitionDetailPrivate::applyAccount(double commitment) {
    // Reopens Q_ContaContabil for the commitment. When it finds no row, found stays false and the
    // other members keep their defaults.
    form->verifica_conta_contabil(commitment);
    RequisitionEditor::Account account;
    account.found = !form->Q_ContaContabil->isEmpty();
    if (account.found) {
        account.hasCostCentre =
            form->Q_ContaContabil->fieldByName(QStringLiteral("possui_centro_custo")).asFloat();
        account.takesCostObject =
            form->Q_ContaContabil->fieldByName(QStringLiteral("possui_objeto_custo")).asFloat();
        account.ledgerAccount = plat::rows::valueOrNull(
            form->Q_ContaContabil->fieldByName(QStringLiteral("codigo_conta_contabil")));
    }
    return account;
}

void RequisitionDetailPrivate::checkMaterial() {
    // Order matters. The blocked check runs even for an empty code, which reads as 0. An empty
    // code then stops here, and on insert it clears the delivery date unless a save is validating.
    if (!editing())
        return;
    plat::Query &q = tabela();
    const bool inserting = q.state() == plat::Query::State::Insert;
    const double material = numberNamed("CODIGO_MATERIAL");
    if (list->Material_Bloqueado(material))
        refuse(QStringLiteral("Não é possível realizar esta operação com um material bloqueado !"),
               form->DBEdit2);
    if (form->DBEdit2->text().trimmed().isEmpty()) {
        if (inserting && !m_validatingSave)
            fieldNamed("PREVISAO_ENTREGA").clear();
        return;
    }
    // Stock type restricts the lookup to materials not for direct application. A typed warehouse
    // narrows it to that warehouse's stock row.
    const bool stock = numberNamed("TIPO") == 1;
    const bool withWarehouse = !form->DBEdit13->text().trimmed().isEmpty();
    QVariantMap parameters{{QStringLiteral("COD_MATERIAL"), material}};
    if (withWarehouse)
        parameters.insert(QStringLiteral("CODIGO_ALMOXARIFADO"),
                          numberNamed("CODIGO_ALMOXARIFADO"));
    auto est =
        openStatement(RequisitionSql::materialStock(false, stock, withWarehouse), parameters);
    // The message names the warehouse only when the list uses write-off.
    if (est->isEmpty())
        refuse(list->usesWriteOff()
                   ? QStringLiteral(
                         "Material não cadastrado para o almoxarifado informado ou não Existente !")
                   : QStringLiteral("Material não Existente !"),
               form->DBEdit2);
    // The first stock row must carry a standard warehouse.
    if (est->fieldByName(QStringLiteral("codigo_almoxarifado")).isNull())
        refuse(QStringLiteral(
                   "ATENÇÃO: O Material informado não possui um estoque padrão cadastrado !"),
               form->DBEdit2);
    if (withWarehouse)
        form->ValidaAlmoxarifado(material, numberNamed("CODIGO_EMPRESA"),
                                 numberNamed("CODIGO_ALMOXARIFADO"));
    form->Q_Checagem->close();
    form->Q_Checagem->paramByName(QStringLiteral("familia"))
        .setValue(est->fieldByName(QStringLiteral("codigo_familia")).value());
    form->Q_Checagem->paramByName(QStringLiteral("grupo"))
        .setValue(est->fieldByName(QStringLiteral("codigo_grupo")).value());
    form->Q_Checagem->open();
    // The default account is taken when the group has no configured commitment, or for any stock
    // requisition. For example, a count of 3 with TIPO 2 keeps the typed commitment.
    if (form->Q_Checagem->field(0).asFloat() == 0 || stock)
        defaultAccount();
    // Rechecks the cost object, which defaultAccount may have changed through the commitment's
    // exit.
    form->DBEdit12Exit(form->DBEdit12);
    form->Q_Pesquisa_Material->close();
    form->Q_Pesquisa_Material->paramByName(QStringLiteral("material")).setAsFloat(material);
    form->Q_Pesquisa_Material->open();
    if (!form->Q_Pesquisa_Material->isEmpty()) {
        // The names are copied into the row only when the material query returned a row.
        for (const char *name : {"MATERIAL", "FAMILIA", "GRUPO", "UNIDADE_MEDIDA"})
            fieldNamed(name).setValue(
                form->Q_Pesquisa_Material->fieldByName(QLatin1String(name)).value());
        if (form->Q_Pesquisa_Material->fieldByName(QStringLiteral("EFETUA_COMPRA")).asFloat() == 0)
            refuse(QStringLiteral("ATENÇÃO: De acordo com a identificação deste material, ele não "
                                  "está liberado para compra ! "),
                   form->DBEdit2);
    }
    form->AtualizaPainelEstoque();
    if (inserting) {
        // Only on insert. With UTILIZA_LEAD_TIME 1, delivery is the requisition date plus the
        // material's lead time, and the date edit is locked. For example, a date of the 10th with
        // 15 days gives the 25th. Any other value leaves the date to the user.
        const QVariant leadTime =
            openStatement({QStringLiteral("SELECT /*PRG #1597*/ UTILIZA_LEAD_TIME "
                                          "FROM DORVA.CONFIG_DORVA")})
                ->field(0)
                .value();
        if (!leadTime.isNull() && leadTime.toDouble() == 1) {
            form->Q_Lead_Time->close();
            form->Q_Lead_Time->paramByName(QStringLiteral("material")).setAsFloat(material);
            form->Q_Lead_Time->open();
            const int days =
                form->Q_Lead_Time->isEmpty() ? 0 : form->Q_Lead_Time->field(0).asInteger();
            fieldNamed("PREVISAO_ENTREGA").setValue(fieldNamed("DATA").asDateTime().addDays(days));
            form->AdrockDBDateTimeEdit2->setEnabled(false);
        } else {
            form->AdrockDBDateTimeEdit2->setEnabled(true);
            // Saving checks the material again: the date typed stays.
            if (!m_validatingSave)
                fieldNamed("PREVISAO_ENTREGA").clear();
        }
    }
}

void RequisitionDetailPrivate::checkWarehouse() {
    if (!editing())
        return;
    if (form->DBEdit13->text().trimmed().isEmpty()) {
        form->lblAlmoxarifado->clear();
        return;
    }
    const QVariant name = BuscaDescricao(
        QStringLiteral("DORVA_MAT.V_ALMOXARIFADO"), QStringLiteral("NOME"),
        QStringLiteral("CODIGO_ALMOXARIFADO"), QString(), mainValue("CODIGO_ALMOXARIFADO"));
    // A code that is not in V_ALMOXARIFADO is cleared from the row and refused as a warning.
    if (name.isNull()) {
        fieldNamed("CODIGO_ALMOXARIFADO").clear();
        form->lblAlmoxarifado->clear();
        refuse(QStringLiteral("Almoxarifado não cadastrado ou inativo no Sistema!"), form->DBEdit13,
               true);
    }
    form->lblAlmoxarifado->setText(name.toString());
    // Validation against the material runs only when a material is set.
    if (!fieldNamed("CODIGO_MATERIAL").isNull())
        form->ValidaAlmoxarifado(numberNamed("CODIGO_MATERIAL"), numberNamed("CODIGO_EMPRESA"),
                                 numberNamed("CODIGO_ALMOXARIFADO"));
}

void RequisitionDetailPrivate::checkCompany() {
    if (!editing())
        return;
    // The company passes only when dorva.permissao_empresa gives 1 for it.
    auto q = openStatement({QStringLiteral("select 1 from dorva_fis.empresa e"),
                            QStringLiteral(" where dorva.permissao_empresa(e.codigo_empresa) = 1"),
                            QStringLiteral("   and e.codigo_empresa = :p_codigo_empresa")},
                           {{QStringLiteral("p_codigo_empresa"), numberNamed("CODIGO_EMPRESA")}});
    if (q->isEmpty()) {
        form->Label8->clear();
        refuse(QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!"),
               form->DBEdit1, true);
    }
    form->Label8->setText(textOf(BuscaDescricao(
        QStringLiteral("DORVA_FIS.EMPRESA"), QStringLiteral("Razao_social"),
        QStringLiteral("Codigo_Empresa"), QString(), numberNamed("CODIGO_EMPRESA"))));
}

void RequisitionDetailPrivate::checkRequester() {
    if (!editing())
        return;
    if (form->DBEdit11->text().trimmed().isEmpty()) {
        form->Label21->clear();
        return;
    }
    // The code is bound as a whole number. Only the employee's existence is checked here; the name
    // comes from the lookup below.
    auto q = openStatement(
        {QStringLiteral("SELECT /*PRG #1597*/ Codigo_Funcionario FROM DORVA_RH.Funcionario"),
         QStringLiteral("WHERE Codigo_Funcionario = :funcionario")},
        {{QStringLiteral("funcionario"), qint64(numberNamed("CODIGO_FUNCIONARIO"))}});
    if (q->isEmpty()) {
        form->Label21->clear();
        refuse(QStringLiteral("Funcionário Inexistente !"), form->DBEdit11);
    }
    form->Label21->setText(textOf(BuscaDescricao(
        QStringLiteral("DORVA_RH.FUNCIONARIO"), QStringLiteral("nome"),
        QStringLiteral("codigo_funcionario"), QString(), numberNamed("CODIGO_FUNCIONARIO"))));
}

void RequisitionDetailPrivate::checkServiceOrder() {
    if (!editing())
        return;
    if (form->edtOrdemServico->text().trimmed().isEmpty()) {
        form->txtOrdemServico->clear();
        return;
    }
    // Only orders with neither closing date set pass. A closed or pre-closed order is refused like
    // a missing one.
    auto q = openStatement(
        {QStringLiteral("SELECT os.descricao_ordem_servico, os.sequencial_ordem_servico"),
         QStringLiteral("  FROM dorva_man.ordem_servico os"),
         QStringLiteral(" WHERE os.data_pre_encerramento IS NULL"),
         QStringLiteral("   AND os.data_encerramento IS NULL"),
         QStringLiteral("   AND os.sequencial_ordem_servico = :sequencial_ordem_servico")},
        {{QStringLiteral("sequencial_ordem_servico"),
          qint64(numberNamed("SEQUENCIAL_ORDEM_SERVICO"))}});
    if (q->isEmpty()) {
        form->txtOrdemServico->clear();
        refuse(QStringLiteral("Ordem de Serviço Inexistente ou Encerrada!"), form->edtOrdemServico);
    }
    form->txtOrdemServico->setText(q->field(0).asString());
}

// All nine figures show 0, and both pending values return to 0, so the published getters never
// report a stale material.
void RequisitionDetailPrivate::clearPanel() {
    for (QLabel *l :
         {form->stEstoqueInicial, form->stEstoqueMinimo, form->stEstoqueMaximo,
          form->stConsumoAtual, form->stConsumoAnterior, form->stConsumoTrimestral,
          form->stSolicitacoesPendentes, form->stOrdensPendentes, form->stPrecoUltimaCompra})
        l->setText(plat::DisplayFormat::formatNumber(0, PanelFormat));
    m_pendingRequisitions = 0;
    m_pendingOrders = 0;
}

void RequisitionDetailPrivate::refreshStockPanel() {
    plat::Query &q = tabela();
    // No active row, an empty dataset or no material all clear the panel and hide the
    // pending-requisitions button.
    if (!q.isActive() || q.isEmpty() || fieldNamed("CODIGO_MATERIAL").isNull()) {
        clearPanel();
        form->B_SolicitacoesPendentes->hide();
        return;
    }
    form->Q_Painel_Estoque->close();
    // Bound by name, so the map's key order does not matter. An empty warehouse binds 0, which the
    // panel statement reads as the material's standard warehouse.
    const QVariantMap params{
        {QStringLiteral("codigo_almoxarifado"), numberNamed("CODIGO_ALMOXARIFADO")},
        {QStringLiteral("codigo_material"), numberNamed("CODIGO_MATERIAL")},
        {QStringLiteral("data_solicitacao"), fieldNamed("DATA").asDateTime().date()},
        {QStringLiteral("codigo_empresa"), numberNamed("CODIGO_EMPRESA")},
        {QStringLiteral("ano_solicitacao"), numberNamed("ANO_SOLICITACAO")},
        {QStringLiteral("numero_solicitacao"), numberNamed("NUMERO_SOLICITACAO")}};
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        form->Q_Painel_Estoque->paramByName(it.key()).setValue(it.value());
    form->Q_Painel_Estoque->open();
    const QList<QLabel *> texts = {
        form->stEstoqueInicial,        form->stEstoqueMinimo,   form->stEstoqueMaximo,
        form->stConsumoAtual,          form->stConsumoAnterior, form->stConsumoTrimestral,
        form->stSolicitacoesPendentes, form->stOrdensPendentes, form->stPrecoUltimaCompra};
    // A material without an active stock row, or without limits, shows 0.
    const bool hasRow = !form->Q_Painel_Estoque->isEmpty();
    QList<double> values;
    // Column i fills label i in the order of texts. A missing row or a null column shows 0.
    for (int i = 0; i < texts.size(); ++i) {
        const double v = hasRow && !form->Q_Painel_Estoque->field(i).isNull()
                             ? form->Q_Painel_Estoque->field(i).asFloat()
                             : 0;
        values << v;
        texts[i]->setText(plat::DisplayFormat::formatNumber(v, PanelFormat));
    }
    // Columns 6 and 7 are pending requisitions and pending orders. The button shows whenever the
    // first is not 0.
    m_pendingRequisitions = values[6];
    m_pendingOrders = values[7];
    form->B_SolicitacoesPendentes->setVisible(m_pendingRequisitions != 0);
}

void RequisitionDetailPrivate::checkDirectApplication() {
    if (!editing() || m_readOnly)
        return;
    // An unknown material leaves the type alone.
    auto q = openStatement(
        {QStringLiteral("SELECT /*PRG #1597*/ nvl(APLICACAO_DIRETA,0)APLICACAO_DIRETA, "
                        "TIPO_MATERIAL FROM DORVA_MAT.Material  WHERE codigo_material "
                        "= :cod_material")},
        {{QStringLiteral("cod_material"), numberNamed("CODIGO_MATERIAL")}});
    if (q->isEmpty())
        return;
    // Stock type is switched to direct application only for a material with APLICACAO_DIRETA 1 and
    // TIPO_MATERIAL other than "S". For example, APLICACAO_DIRETA 1, TIPO_MATERIAL "N" and TIPO 1
    // becomes TIPO 2 with a warning.
    if (q->fieldByName(QStringLiteral("TIPO_MATERIAL")).asString() != QLatin1String("S") &&
        q->fieldByName(QStringLiteral("APLICACAO_DIRETA")).asFloat() == 1 &&
        numberNamed("TIPO") == 1) {
        fieldNamed("TIPO").setValue(2);
        form->AdrockDBRadioGroup1->setFocus();
        plat::showWarning(
            QStringLiteral("Para o material informado, o tipo de Aplicação deve ser Direta."));
    }
}

void RequisitionDetailPrivate::followType() {
    classificationAndHeight();
    // The service order follows the type only while the type can be changed.
    if (form->AdrockDBRadioGroup1->isEnabled())
        serviceOrderByType();
}

// ---------------------------------------------------------------- classification

void RequisitionDetailPrivate::applyAccountSettings(double codigo_empenho) {
    form->Q_ContaContabil->close();
    form->Q_ContaContabil->paramByName(QStringLiteral("codigo_empenho")).setValue(codigo_empenho);
    form->Q_ContaContabil->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(numberNamed("CODIGO_EMPRESA"));
    form->Q_ContaContabil->open();
    const bool found = !form->Q_ContaContabil->isEmpty();
    auto accountValue = [&](const char *name) {
        return found ? form->Q_ContaContabil->fieldByName(QLatin1String(name)).asFloat() : 0;
    };
    // Three cases. With both cost centre and cost object flags equal to 1, the account fixes the
    // cost object and locks it. With any other non-zero cost centre, the object is free. With no
    // account or a cost centre of 0, the object is cleared and locked. For example, cost centre 1
    // and object 2 falls in the second case.
    if (found && accountValue("possui_centro_custo") == 1 &&
        accountValue("possui_objeto_custo") == 1) {
        // The row is written only while editing. The label and lock change in any state.
        if (editing())
            fieldNamed("CODIGO_OBJETO_CUSTO_ORCAMENTO")
                .setValue(form->Q_ContaContabil->fieldByName(QStringLiteral("codigo_objeto_custo"))
                              .value());
        form->Label17->setText(
            form->Q_ContaContabil->fieldByName(QStringLiteral("descricao")).asString());
        form->SpeedButton4->setEnabled(false);
        form->DBEdit12->setReadOnly(true);
    } else if (found && accountValue("possui_centro_custo") != 0) {
        form->SpeedButton4->setEnabled(true);
        form->DBEdit12->setReadOnly(false);
    } else {
        if (editing())
            fieldNamed("CODIGO_OBJETO_CUSTO_ORCAMENTO").clear();
        form->Label17->clear();
        form->SpeedButton4->setEnabled(false);
        form->DBEdit12->setReadOnly(true);
    }
}

void RequisitionDetailPrivate::enableCommitment() {
    // The commitment edit, its search and both labels follow the employee's permission to change a
    // requisition's account.
    const bool may = RequisitionSql::canChangeCommitment();
    for (QWidget *w :
         {static_cast<QWidget *>(form->Label18), static_cast<QWidget *>(form->SpeedButton5),
          static_cast<QWidget *>(form->DBEdit14), static_cast<QWidget *>(form->Label15)})
        w->setEnabled(may);
}

void RequisitionDetailPrivate::defaultAccount() {
    // An unknown material binds null family and group.
    auto familyGroup =
        openStatement({QStringLiteral("SELECT codigo_familia, codigo_grupo"),
                       QStringLiteral("  FROM DORVA_MAT.Material"),
                       QStringLiteral(" WHERE codigo_material = :cod_material")},
                      {{QStringLiteral("cod_material"), numberNamed("CODIGO_MATERIAL")}});
    plat::Query &v = *form->Q_Verifica_conta_contabil;
    v.close();
    v.sql() = TF_Detalhe_Solicitacao_Compra2_Novo::accountCheckText(false);
    v.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(numberNamed("CODIGO_EMPRESA"));
    v.paramByName(QStringLiteral("CODIGO_FAMILIA"))
        .setValue(familyGroup->isEmpty() ? QVariant() : familyGroup->field(0).value());
    v.paramByName(QStringLiteral("CODIGO_GRUPO"))
        .setValue(familyGroup->isEmpty() ? QVariant() : familyGroup->field(1).value());
    v.paramByName(QStringLiteral("codigo_material")).setValue(numberNamed("CODIGO_MATERIAL"));
    v.open();
    // The commitment is set when exactly one account is allowed, or for any stock requisition. For
    // stock, the current row's CÓDIGO is used, and no row gives 0. For example, three allowed
    // accounts with TIPO 2 leave the commitment alone.
    if (v.recordCount() == 1 || numberNamed("TIPO") == 1) {
        fieldNamed("CODIGO_EMPENHO")
            .setValue(v.isEmpty() ? QVariant(0) : v.fieldByName(QStringLiteral("CÓDIGO")).value());
        // Runs the commitment's own check on the value just set.
        form->DBEdit14Exit(form->DBEdit14);
    }
}

void RequisitionDetailPrivate::checkCommitment() {
    // Skips outside edit, with an empty commitment, or while the box is hidden.
    if (!editing() || form->DBEdit14->text().trimmed().isEmpty() || form->GroupBox1->isHidden())
        return;
    const bool unified = plano_contas_unificado == 1;
    // The commitment comes from the edit's text, not from the field, so a value not yet posted to
    // the field is the one checked.
    const qint64 commitment = form->DBEdit14->text().trimmed().toLongLong();
    auto exists =
        openStatement({QStringLiteral("SELECT /*PRG #1597*/ Codigo_Empenho FROM DORVA_GER.Empenho"),
                       QStringLiteral("WHERE Codigo_Empenho = :empenho")},
                      {{QStringLiteral("empenho"), commitment}});
    if (exists->isEmpty()) {
        form->Label18->clear();
        refuse(plano_contas_unificado != 0 ? QStringLiteral("Conta contábil inexistente !")
                                           : QStringLiteral("Empenho Inexistente !"),
               form->DBEdit14);
    }
    form->Label18->setText(
        textOf(BuscaDescricao(QStringLiteral("DORVA_GER.EMPENHO"), QStringLiteral("descricao"),
                              QStringLiteral("codigo_empenho"), QString(), commitment)));
    // With a unified chart, the account's settings are applied before the active and allowed
    // checks.
    if (unified)
        form->verifica_conta_contabil(numberNamed("CODIGO_EMPENHO"));
    auto active =
        openStatement({QStringLiteral(" Select /*PRG #1597*/ ativo from dorva_ger.empenho "),
                       QStringLiteral("  Where codigo_empenho = :codigo_empenho ")},
                      {{QStringLiteral("codigo_empenho"), commitment}});
    // Only an inactive commitment is refused. A missing active row passes this check.
    if (!active->isEmpty() && active->field(0).asFloat() == 0)
        refuse(QStringLiteral("Empenho Desativado!!"), form->DBEdit14, true);
    const bool directApplication = numberNamed("TIPO") == 2;
    // The group checks run when the chart is not unified, or for direct application. The material
    // comes from the edit's text.
    if (!unified || directApplication) {
        auto familyGroup =
            openStatement({QStringLiteral("SELECT /*PRG #1597*/ codigo_familia, codigo_grupo FROM "
                                          "DORVA_MAT.Material"),
                           QStringLiteral("WHERE codigo_material = :cod_material")},
                          {{QStringLiteral("cod_material"),
                            qint64(form->DBEdit2->text().trimmed().toLongLong())}});
        const QVariant family = familyGroup->isEmpty() ? QVariant() : familyGroup->field(0).value();
        const QVariant groupBox =
            familyGroup->isEmpty() ? QVariant() : familyGroup->field(1).value();
        if (!unified) {
            form->Q_Checagem3->close();
            form->Q_Checagem3->paramByName(QStringLiteral("familia")).setValue(family);
            form->Q_Checagem3->paramByName(QStringLiteral("grupo")).setValue(groupBox);
            form->Q_Checagem3->paramByName(QStringLiteral("empenho")).setValue(commitment);
            form->Q_Checagem3->open();
            // The group's cost object is copied only when the group has one for this commitment
            // and the row has none yet. A cost object already chosen is kept.
            if (!form->Q_Checagem3->isEmpty() &&
                !form->Q_Checagem3->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).isNull() &&
                fieldNamed("CODIGO_OBJETO_CUSTO_ORCAMENTO").isNull()) {
                fieldNamed("CODIGO_OBJETO_CUSTO_ORCAMENTO")
                    .setValue(form->Q_Checagem3->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))
                                  .value());
                form->DBEdit12Exit(form->DBEdit12);
            }
        } else {
            plat::Query &v = *form->Q_Verifica_conta_contabil;
            auto openCheck = [&](bool lastLine) {
                v.close();
                v.sql() = form->accountCheckText(lastLine);
                v.paramByName(QStringLiteral("CODIGO_EMPRESA"))
                    .setValue(numberNamed("CODIGO_EMPRESA"));
                v.paramByName(QStringLiteral("CODIGO_GRUPO")).setValue(groupBox);
                v.paramByName(QStringLiteral("CODIGO_FAMILIA")).setValue(family);
                v.paramByName(QStringLiteral("codigo_material"))
                    .setValue(numberNamed("CODIGO_MATERIAL"));
                if (lastLine)
                    v.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(commitment);
                v.open();
            };
            // First the one allowed account for this commitment. When that is empty, the full
            // allowed list is opened only to choose the message: mensagem "1" means the group's
            // own accounts; any other value means invalid for the company; no rows means the code
            // does not exist.
            openCheck(true);
            if (v.isEmpty()) {
                openCheck(false);
                QString message = QStringLiteral("Código conta contábil informado não existe");
                if (!v.isEmpty()) {
                    message =
                        v.fieldByName(QStringLiteral("mensagem")).asString() == QLatin1String("1")
                            ? QStringLiteral(
                                  "Conta contábil inválida para o material informado (Material: "
                                  "%1).\nSó serão permitidas o uso das contas contábeis "
                                  "configuradas na aba \"Consumo\" do cadastro do grupo deste "
                                  "material(Grupo: %2).")
                                  .arg(form->DBEdit4->text(), form->DBEdit9->text())
                            : QStringLiteral("Conta contábil inválida para esta empresa");
                }
                form->Label18->clear();
                refuse(message, form->DBEdit14, true);
            }
        }
    }
}

void RequisitionDetailPrivate::checkCostObject() {
    if (!editing() || form->DBEdit12->text().trimmed().isEmpty() || form->GroupBox1->isHidden())
        return;
    // Parsed from the edit's text, like the commitment.
    const qint64 costObject = form->DBEdit12->text().trimmed().toLongLong();
    auto exists = openStatement({QStringLiteral("SELECT /*PRG #1597*/ Codigo_Objeto_Custo FROM "
                                                "DORVA_GER.Objeto_Custo"),
                                 QStringLiteral("WHERE Codigo_Objeto_Custo = :objeto")},
                                {{QStringLiteral("objeto"), costObject}});
    if (!exists->isEmpty()) {
        form->Label17->setText(textOf(
            BuscaDescricao(QStringLiteral("DORVA_GER.OBJETO_CUSTO"), QStringLiteral("descricao"),
                           QStringLiteral("codigo_objeto_custo"), QString(), costObject)));
    } else {
        // A missing object shows an error without aborting. The active query below then finds no
        // row, so the check still ends in a refusal.
        plat::showError(QStringLiteral("Objeto de Custo Inexistente !"));
        form->DBEdit12->setFocus();
        form->Label17->clear();
    }
    auto active =
        openStatement({QStringLiteral("SELECT /*PRG #1597*/ ativo from DORVA_ger.objeto_custo"),
                       QStringLiteral("where codigo_objeto_custo = :codigo_objeto_custo ")},
                      {{QStringLiteral("codigo_objeto_custo"), costObject}});
    // An empty result or an inactive object refuses the value as a warning.
    if (active->isEmpty() || active->field(0).asFloat() == 0)
        refuse(QStringLiteral("Objeto de Custo não esta Ativo!!"), form->DBEdit12, true);
}

// ---------------------------------------------------------------- searches

namespace {

// The wrapping search with the statement's own parameters bound: the
// dialog keeps the values of the parameters its statement names.
QVariant search2(const QString &sql, const QVariantMap &params, int resultColumn, int fieldNamed,
                 int searchOperator) {
    // Parameters are bound on the dialog's query before Open, so the statement runs with them.
    plat::Query &q = *F_PesquisaGlobal2->Query;
    q.close();
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.paramByName(it.key()).setValue(it.value());
    return F_PesquisaGlobal2->Open(sql, resultColumn, fieldNamed, searchOperator, pgWordSearch);
}

QVariant search(const QStringList &sql, const QVariantMap &params, int resultColumn) {
    // Uses the other dialog with word search on and the given result column. Callers treat a null
    // result as nothing chosen.
    TF_PesquisaGlobal &dialog = *F_PesquisaGlobal;
    dialog.Query->close();
    dialog.Query->sql() = sql;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        dialog.Query->paramByName(it.key()).setValue(it.value());
    dialog.ResultField = resultColumn;
    dialog.WordSearch = true;
    return dialog.Open();
}

} // namespace

void RequisitionDetailPrivate::searchCompany() {
    if (!editing())
        return;
    // Lists only the companies the user may use. A chosen one is written and passed through the
    // company check.
    const QVariant chosen = search2(
        QStringLiteral("SELECT /*PRG #1597*/ codigo_empresa \"Código Empresa\", razao_social "
                       "\"Razão Social\" FROM dorva_fis.empresa WHERE "
                       "dorva.permissao_empresa(empresa.codigo_empresa) = 1"),
        {}, 1, 2, 1);
    if (chosen.isNull())
        return;
    fieldNamed("CODIGO_EMPRESA").setValue(chosen);
    form->DBEdit1Exit(form->DBEdit1);
}

void RequisitionDetailPrivate::searchWarehouse() {
    if (!editing())
        return;
    const bool withMaterial = !fieldNamed("CODIGO_MATERIAL").isNull();
    QVariantMap params{{QStringLiteral("codigo_empresa"), numberNamed("CODIGO_EMPRESA")}};
    // Warehouses of the company with an active stock row. DISTINCT folds repeats. When a material
    // is set, only that material's warehouses are listed.
    QString sql = QStringLiteral(
        "SELECT DISTINCT A.Nome \"Nome\", A.Codigo_Almoxarifado \"Almoxarifado\" FROM "
        "DORVA_MAT.V_Almoxarifado A, dorva_mat.estoque E WHERE A.codigo_almoxarifado = "
        "E.codigo_almoxarifado AND A.codigo_empresa = :codigo_empresa AND E.ativo = 1");
    if (withMaterial) {
        sql += QStringLiteral(" AND E.Codigo_material = :codigo_material");
        params.insert(QStringLiteral("codigo_material"), numberNamed("CODIGO_MATERIAL"));
    }
    const QVariant chosen = search2(sql, params, 2, 1, 1);
    if (chosen.isNull())
        return;
    fieldNamed("CODIGO_ALMOXARIFADO").setValue(chosen);
    form->DBEdit13Exit(form->DBEdit13);
}

void RequisitionDetailPrivate::searchMaterial() {
    if (!editing())
        return;
    QVariantMap params;
    // toServer rewrites USER for the server and returns lines, which are joined with spaces into
    // one statement. A material is left out when the TIPO of its latest blocking-history row is
    // "B". No history reads as "D".
    QString sql =
        RequisitionSql::toServer(
            QStringLiteral(
                "SELECT DISTINCT M.CODIGO_MATERIAL \"Código\", M.NOME \"Descrição\""
                " FROM DORVA_MAT.ESTOQUE E LEFT JOIN DORVA_MAT.ENDERECO_ALMOXARIFADO EA"
                " ON E.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO,"
                " DORVA_MAT.ALMOXARIFADO A, DORVA_MAT.GRUPO G, DORVA_MAT.GRUPO_USUARIO U,"
                " DORVA_MAT.MATERIAL M"
                " WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"
                " AND E.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
                " AND M.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND M.CODIGO_GRUPO = G.CODIGO_GRUPO"
                " AND M.CODIGO_GRUPO = U.CODIGO_GRUPO AND U.CODIGO_FAMILIA = G.CODIGO_FAMILIA"
                " AND U.USUARIO = TRIM(USER) AND G.ATIVO = 1 AND U.SOLICITA_COMPRA = 1"
                " AND NVL((SELECT H.TIPO FROM DORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H"
                " WHERE H.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND H.DATA = (SELECT"
                " MAX(H2.DATA) FROM DORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H2 WHERE"
                " H2.CODIGO_MATERIAL = M.CODIGO_MATERIAL)), 'D') <> 'B'"))
            .join(u' ');
    // Stock type lists only materials not for direct application. A typed warehouse narrows the
    // list to its stock. ORDER BY is appended after every condition.
    if (numberNamed("TIPO") == 1)
        sql += QStringLiteral(" AND nvl(M.APLICACAO_DIRETA,0) = 0");
    if (!form->DBEdit13->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND E.CODIGO_ALMOXARIFADO = :codigo_almoxarifado");
        params.insert(QStringLiteral("codigo_almoxarifado"), numberNamed("CODIGO_ALMOXARIFADO"));
    }
    sql += QStringLiteral(" ORDER BY M.NOME");
    const QVariant chosen = search2(sql, params, 1, 2, 1);
    if (chosen.isNull())
        return;
    fieldNamed("CODIGO_MATERIAL").setValue(chosen);
    form->DBEdit2Exit(form->DBEdit2);
}

void RequisitionDetailPrivate::searchRequester() {
    if (!editing())
        return;
    // Any employee whose name matches the search word, returning column 2, the code.
    const QVariant chosen = search(
        {QStringLiteral("SELECT /*PRG #1597*/ nome \"Nome\", codigo_funcionario \"Código\" FROM "
                        "dorva_rh.funcionario"),
         QStringLiteral("Where nome like :wordsearch")},
        {}, 2);
    if (chosen.isNull())
        return;
    fieldNamed("CODIGO_FUNCIONARIO").setValue(chosen);
    form->DBEdit11Exit(form->DBEdit11);
}

void RequisitionDetailPrivate::searchServiceOrder() {
    if (!editing())
        return;
    // Open service orders only, newest first.
    const QVariant chosen = search2(
        QStringLiteral("SELECT /*PRG #1597*/ os.sequencial_ordem_servico \"Código\", "
                       "os.data_abertura \"Data Abertura\", os.descricao_ordem_servico "
                       "\"Descrição\" FROM dorva_man.ordem_servico os WHERE "
                       "os.data_pre_encerramento IS NULL AND os.data_encerramento IS NULL ORDER BY "
                       "os.data_abertura DESC"),
        {}, 1, 1, 1);
    if (chosen.isNull())
        return;
    fieldNamed("SEQUENCIAL_ORDEM_SERVICO").setValue(chosen);
    form->edtOrdemServicoExit(form->edtOrdemServico);
}

void RequisitionDetailPrivate::searchCommitment() {
    if (!editing())
        return;
    // Focus moves to the commitment first, so its exit check runs when the user moves on after
    // choosing.
    form->DBEdit14->setFocus();
    auto material =
        openStatement({QStringLiteral("SELECT codigo_familia, codigo_grupo, codigo_material,"),
                       QStringLiteral("       codigo_almoxarifado, nvl(aplicacao_direta,0)"),
                       QStringLiteral("       aplicacao_direta, tipo_material"),
                       QStringLiteral("  FROM DORVA_MAT.Material"),
                       QStringLiteral(" WHERE codigo_material = :codigo_material")},
                      {{QStringLiteral("codigo_material"), numberNamed("CODIGO_MATERIAL")}});
    QVariant chosen;
    // With a unified chart, the allowed accounts are listed in search form, using the material's
    // family (field 0) and group (field 1). Otherwise, any active financial commitment whose
    // description matches the search word.
    if (plano_contas_unificado == 1) {
        chosen = search(form->accountCheckText(false, true),
                        {{QStringLiteral("CODIGO_EMPRESA"), numberNamed("CODIGO_EMPRESA")},
                         {QStringLiteral("CODIGO_FAMILIA"),
                          material->isEmpty() ? QVariant() : material->field(0).value()},
                         {QStringLiteral("CODIGO_GRUPO"),
                          material->isEmpty() ? QVariant() : material->field(1).value()},
                         {QStringLiteral("codigo_material"), numberNamed("CODIGO_MATERIAL")}},
                        2);
    } else {
        chosen =
            search({QStringLiteral("SELECT /*PRG #1597*/ DESCRICAO \"Descrição\", CODIGO_EMPENHO "
                                   "\"Código\" FROM DORVA_GER.EMPENHO"),
                    QStringLiteral("WHERE ATIVO = 1 AND TIPO_EMPENHO_FINANCEIRO = 1"),
                    QStringLiteral("AND TRIM(UPPER(DESCRICAO)) LIKE TRIM(UPPER(:WORDSEARCH))")},
                   {}, 2);
    }
    if (chosen.isNull())
        return;
    fieldNamed("CODIGO_EMPENHO").setValue(chosen);
    form->DBEdit14Exit(form->DBEdit14);
}

void RequisitionDetailPrivate::searchCostObject() {
    if (!editing())
        return;
    form->DBEdit12->setFocus();
    // Refreshes Q_ContaContabil for the current commitment before its flags are read below.
    if (plano_contas_unificado == 1)
        form->verifica_conta_contabil(numberNamed("CODIGO_EMPENHO"));
    // Active objects the user is linked to, either through Objeto_Custo_Funcionario or as the
    // employee's own object, matched by description. The outer DISTINCT folds the union's repeats.
    QStringList sql = {
        QStringLiteral("SELECT /*PRG #1597*/ DISTINCT T.\"Descrição\", T.\"Objeto de Custo\""),
        QStringLiteral(
            "  FROM (SELECT O.Descricao \"Descrição\", O.Codigo_Objeto_Custo \"Objeto de Custo\""),
        QStringLiteral(
            "          FROM DORVA_GER.Objeto_Custo O, DORVA_GER.Objeto_Custo_Funcionario OCF,"),
        QStringLiteral("               DORVA_RH.Funcionario F"),
        QStringLiteral("         WHERE OCF.codigo_objeto_custo = O.codigo_objeto_custo"),
        QStringLiteral("           AND OCF.codigo_funcionario = F.codigo_funcionario"),
        QStringLiteral("           AND UPPER(F.UserName) = UPPER(:username)"),
        QStringLiteral("           AND O.Descricao like :wordsearch"),
        QStringLiteral("           AND O.Ativo = 1"),
        QStringLiteral("        UNION"),
        QStringLiteral("        SELECT O.Descricao, O.Codigo_Objeto_Custo"),
        QStringLiteral("          FROM DORVA_GER.Objeto_Custo O, DORVA_RH.Funcionario F"),
        QStringLiteral("         WHERE F.codigo_objeto_custo = O.codigo_objeto_custo"),
        QStringLiteral("           AND UPPER(F.UserName) = UPPER(:username)"),
        QStringLiteral("           AND O.Descricao like :wordsearch"),
        QStringLiteral("           AND O.Ativo = 1) T")};
    QVariantMap params{{QStringLiteral("username"), UsuarioBanco()}};
    // A possui_objeto_custo above 1 restricts the list to the objects linked to the account's
    // ledger account.
    if (plano_contas_unificado == 1 && !form->Q_ContaContabil->isEmpty() &&
        form->Q_ContaContabil->fieldByName(QStringLiteral("possui_objeto_custo")).asFloat() > 1) {
        sql << QStringLiteral(
                   " WHERE EXISTS (SELECT 1 FROM dorva_fis.conta_contabil_objeto_custo co")
            << QStringLiteral(
                   "                WHERE co.codigo_objeto_custo = T.\"Objeto de Custo\"")
            << QStringLiteral(
                   "                  AND co.codigo_conta_contabil = :codigo_conta_contabil)");
        params.insert(
            QStringLiteral("codigo_conta_contabil"),
            form->Q_ContaContabil->fieldByName(QStringLiteral("codigo_conta_contabil")).value());
    }
    const QVariant chosen = search(sql, params, 2);
    if (chosen.isNull())
        return;
    fieldNamed("CODIGO_OBJETO_CUSTO_ORCAMENTO").setValue(chosen);
    form->DBEdit12Exit(form->DBEdit12);
}

void RequisitionDetailPrivate::showPendingRequisitions() {
    auto pending = plat::makeForm<TF_SolicitacoesPendentes>(form);
    // A missing date counts as the calendar's day 0.
    const QDate data =
        fieldNamed("DATA").isNull() ? QDate(1899, 12, 30) : fieldNamed("DATA").asDateTime().date();
    // Passes the requisition's keys, warehouse, company and material. The date is the
    // requisition's date, or the default above when missing.
    pending->atualiza_Grid(numberNamed("NUMERO_SOLICITACAO"), numberNamed("ANO_SOLICITACAO"), data,
                           numberNamed("CODIGO_ALMOXARIFADO"), numberNamed("CODIGO_EMPRESA"),
                           numberNamed("CODIGO_MATERIAL"));
    pending->showModal();
}

// ---------------------------------------------------------------- material

void RequisitionDetailPrivate::createMaterial() {
    if (!editing())
        return;
    // Nothing happens outside edit or when the user declines.
    if (!plat::confirm(QStringLiteral("Deseja criar um novo material ?")))
        return;
    {
        auto dialog =
            plat::makeForm<TF_Material_Aplicacao_Novo>(&plat::Application::instance(), form);
        // Units and the material list are opened fresh before the dialog shows, the list with
        // :material 0 so it holds every material but 0.
        form->Q_Unidade_Medida->close();
        form->Q_Unidade_Medida->open();
        form->Q_Material->close();
        form->Q_Material->paramByName(QStringLiteral("material")).setValue(0);
        form->Q_Material->open();
        dialog->showModal();
    }
    form->DBEdit5->setFocus();
    // A current_material of 0 means nothing was created, and the requisition's material stays as
    // it was.
    if (form->current_material == 0)
        return;
    fieldNamed("CODIGO_MATERIAL").setValue(form->current_material);
    form->Q_Pesquisa_Material->close();
    form->Q_Pesquisa_Material->paramByName(QStringLiteral("material"))
        .setValue(form->current_material);
    form->Q_Pesquisa_Material->open();
    // The new material's names are copied without the checks of checkMaterial.
    if (!form->Q_Pesquisa_Material->isEmpty())
        for (const char *name : {"MATERIAL", "FAMILIA", "GRUPO", "UNIDADE_MEDIDA"})
            fieldNamed(name).setValue(
                form->Q_Pesquisa_Material->fieldByName(QLatin1String(name)).value());
}

// ---------------------------------------------------------------- attachments

void RequisitionDetailPrivate::openAttachments() {
    // Reopens with the row's current year and number, so attachments follow the requisition on
    // screen.
    form->Q_Anexos->close();
    form->Q_Anexos->paramByName(QStringLiteral("ano_solicitacao"))
        .setValue(mainValue("ANO_SOLICITACAO"));
    form->Q_Anexos->paramByName(QStringLiteral("numero_solicitacao"))
        .setValue(mainValue("NUMERO_SOLICITACAO"));
    form->Q_Anexos->open();
}

void RequisitionDetailPrivate::applyAttachments() {
    // Applying runs in a transaction of its own; a refused change is
    // undone in the list as well.
    try {
        // On failure the cached changes are cancelled and the exception goes on. On success
        // commitUpdates clears the cache.
        form->Q_Anexos->applyUpdates();
    } catch (...) {
        form->Q_Anexos->cancelUpdates();
        throw;
    }
    form->Q_Anexos->commitUpdates();
}

void RequisitionDetailPrivate::addAttachment() {
    // A new requisition exists before its first attachment.
    if (editing()) {
        // Saving gives a new requisition its row before the attachment refers to it, and Altera
        // returns it to edit.
        form->Grava();
        form->Altera();
    }
    // On every way out, cancelled or stored, the attachments are reopened and a non-empty list is
    // put into edit.
    struct Reopen {
        RequisitionDetailPrivate *detail;
        ~Reopen() {
            plat::guarded(detail->form, [this] {
                detail->openAttachments();
                if (!detail->form->Q_Anexos->isEmpty())
                    detail->form->Q_Anexos->edit();
            });
        }
    } reopen{this};
    // A cancelled dialog or no selection adds nothing.
    if (form->OD_Anexos->exec() != QDialog::Accepted || form->OD_Anexos->selectedFiles().isEmpty())
        return;
    const QFileInfo file(form->OD_Anexos->selectedFiles().constFirst());
    if (!file.exists() || file.fileName().trimmed().isEmpty())
        return;
    // A file the suppliers' e-mail could not carry is not taken.
    const QString excess = RequisitionAttachments::exceedsLimit(file.size(), file.fileName(),
                                                                mainValue("CODIGO_EMPRESA"));
    if (!excess.isEmpty()) {
        plat::showError(excess);
        return;
    }
    RequisitionAttachments::store(mainValue("ANO_SOLICITACAO"), mainValue("NUMERO_SOLICITACAO"),
                                  file.absoluteFilePath());
}

void RequisitionDetailPrivate::removeAttachment() {
    // Only a stored row has an id. A row without one is not deleted.
    if (!form->Q_Anexos->isActive() || form->Q_Anexos->isEmpty() ||
        form->Q_Anexos->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS")).isNull())
        return;
    if (!plat::confirm(QStringLiteral("Deseja excluir o arquivo?")))
        return;
    // An edit in progress is dropped before the delete. afterDelete then applies the deletion.
    if (form->Q_Anexos->isEditing())
        form->Q_Anexos->cancel();
    form->Q_Anexos->remove();
}

void RequisitionDetailPrivate::viewAttachment() {
    if (!form->Q_Anexos->isActive() || form->Q_Anexos->isEmpty())
        return;
    // Opens the stored bytes under the row's file name.
    RequisitionAttachments::openAttachment(
        form->Q_Anexos->fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(),
        form->Q_Anexos->fieldByName(QStringLiteral("ANEXO")).asBytes());
}
