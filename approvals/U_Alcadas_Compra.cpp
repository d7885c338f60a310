/*
 * Implements the purchasing approval-limit list. It holds one header row per permitted company
 * from DORVA_GER.ALCADA_WF, shows them in a read-only grid, uses a detail window for new and
 * changed headers, and offers copying, applying and activating or deactivating the rules.
 * MainTable caches its updates and writes through a TUpdateTableXE whose marks are set after each
 * open. Each action checks rights and database state, runs its statements in one
 * U_DORVA7::inTransaction call, commits or cancels the cached updates, and re-reads the list at
 * the row it started from. updateButtons keeps the buttons, the menu items and the detail window's
 * status in step with the current row.
 */
#include "U_Alcadas_Compra.h"

#include "C_DetailGridXE.h"
#include "U_Alcadas_Compra_Copia.h"
#include "U_Alcadas_Compra_Detalhe.h"
#include "U_DORVA7.h"
#include "U_Global_Library.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"
#include "windows/WaitCursor.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

TF_Alcadas_Compra *F_Alcadas_Compra = nullptr;

namespace {

// Only companies for which PERMISSAO_EMPRESA returns 1 are listed. The last-change columns fall
// back to the creation date and user while a header has never been altered.
const char *const ListSql =
    R"SQL(SELECT a.id_alcada_wf, a.data_criacao, a.usuario_criacao, a.data_alteracao,
       a.usuario_alteracao, a.codigo_empresa, a.situacao, a.ativo,
       CASE a.situacao WHEN 0 THEN 'Não aplicado' WHEN 1 THEN 'Regras aplicadas'
            WHEN 2 THEN 'Possui alterações pendentes' END situacao_descricao,
       e.razao_social,
       to_char(nvl(a.data_alteracao, a.data_criacao), 'DD/MM/YYYY HH24:mi:ss') || ' - ' ||
           nvl(a.usuario_alteracao, a.usuario_criacao) ultima_alteracao,
       to_char(nvl(a.data_alteracao, a.data_criacao), 'DD/MM/YYYY HH24:mi') data_ultima_alteracao,
       nvl(a.usuario_alteracao, a.usuario_criacao) usuario_ultima_alteracao
  FROM DORVA_GER.ALCADA_WF a
  JOIN DORVA_FIS.EMPRESA e ON e.codigo_empresa = a.codigo_empresa
 WHERE DORVA.PERMISSAO_EMPRESA(a.codigo_empresa) = 1
 ORDER BY a.codigo_empresa)SQL";

// The columns computed or joined by the list's statement: never written.
const QStringList ComputedFields = {"SITUACAO_DESCRICAO", "RAZAO_SOCIAL", "ULTIMA_ALTERACAO",
                                    "DATA_ULTIMA_ALTERACAO", "USUARIO_ULTIMA_ALTERACAO"};

// Workflow groups of supplies purchasing (base table 2) that are active.
const QString ManualGroups =
    QStringLiteral("SELECT ID_GRUPO_WORKFLOW FROM DORVA_GER.GRUPO_WORKFLOW"
                   " WHERE ID_TABELA_BASE = 2 AND ATIVO = 1 AND NVL(ORIGEM,'M') <> 'A'");
// A missing ORIGEM counts as manual. The company's automatic group, lowest id first, is what
// blocks a deletion and what deactivation removes.
const QString AutomaticGroup =
    QStringLiteral("SELECT ID_GRUPO_WORKFLOW FROM DORVA_GER.GRUPO_WORKFLOW"
                   " WHERE ID_TABELA_BASE = 2 AND ATIVO = 1 AND NVL(ORIGEM,'M') = 'A'"
                   " AND CODIGO_EMPRESA = :codigo_empresa ORDER BY ID_GRUPO_WORKFLOW");

// Clears the ALTERADO marks on the header's groups, its costs and both kinds of values once the
// rules are applied. All four statements bind the same :p_id_alcada_wf.
const QStringList ClearPending = {
    QStringLiteral("UPDATE DORVA_GER.ALCADA_WF_GRUPO SET ALTERADO = 0"
                   " WHERE ID_ALCADA_WF = :p_id_alcada_wf AND ALTERADO = 1"),
    QStringLiteral("UPDATE DORVA_GER.ALCADA_WF_CUSTO SET ALTERADO = 0"
                   " WHERE ID_ALCADA_WF = :p_id_alcada_wf AND ALTERADO = 1"),
    QStringLiteral("UPDATE DORVA_GER.ALCADA_WF_GRUPO_VALOR SET ALTERADO = 0"
                   " WHERE ALTERADO = 1 AND ID_ALCADA_WF_GRUPO IN (SELECT ID_ALCADA_WF_GRUPO"
                   " FROM DORVA_GER.ALCADA_WF_GRUPO WHERE ID_ALCADA_WF = :p_id_alcada_wf)"),
    QStringLiteral("UPDATE DORVA_GER.ALCADA_WF_CUSTO_VALOR SET ALTERADO = 0"
                   " WHERE ALTERADO = 1 AND ID_ALCADA_WF_CUSTO IN (SELECT ID_ALCADA_WF_CUSTO"
                   " FROM DORVA_GER.ALCADA_WF_CUSTO WHERE ID_ALCADA_WF = :p_id_alcada_wf)")};

// The order follows the dependencies: the workflow items go, then the workflows, and the group
// itself is only set inactive, not deleted.
const QStringList RemoveWorkflow = {
    QStringLiteral("DELETE FROM DORVA_GER.WORKFLOW_ITEM WHERE ID_WORKFLOW IN (SELECT ID_WORKFLOW"
                   " FROM DORVA_GER.WORKFLOW WHERE ID_GRUPO_WORKFLOW = :id_grupo_workflow)"),
    QStringLiteral("DELETE FROM DORVA_GER.WORKFLOW WHERE ID_GRUPO_WORKFLOW = :id_grupo_workflow"),
    QStringLiteral("UPDATE DORVA_GER.GRUPO_WORKFLOW SET ATIVO = 0"
                   " WHERE ID_GRUPO_WORKFLOW = :id_grupo_workflow")};

const QColor LightGrey(215, 215, 215);
const QColor Navy(0, 0, 128);

plat::Database &connection() {
    return *Global_Library->DBXConnection;
}

// Runs its function when it goes, whatever ends the handler.
struct AtScopeEnd {
    std::function<void()> f;
    // f runs even when an exception is unwinding the handler. Destructors are noexcept by default,
    // so callers wrap f's work in plat::guarded so that an error while re-reading cannot escape
    // here.
    ~AtScopeEnd() { f(); }
};

} // namespace

TF_Alcadas_Compra::TF_Alcadas_Compra(QWidget *parent) : TCF_EntryGridXE(parent) {
    setObjectName(QStringLiteral("F_Alcadas_Compra"));
    setWindowTitle(QStringLiteral("Alçadas de Compras Suprimentos"));
    setBorderStyle(plat::BorderStyle::Sizeable);

    MainTable->sql() = QString::fromUtf8(ListSql).split(u'\n');
    // With cached updates, posts stay in the dataset until applyUpdates, and commitUpdates or
    // cancelUpdates settle them.
    MainTable->setCachedUpdates(true);
    // The update table registers itself as MainTable's update object, which is how SetFlagKey and
    // SetFlagField find it later.
    new TUpdateTableXE(MainTable, QStringLiteral("dorva_ger.alcada_wf"));
    MainTable->afterScroll = [this](plat::Query &q) { MainTableAfterScroll(q); };
    MainTable->beforePost = [this](plat::Query &q) { MainTableBeforePost(q); };
    // A delete needs permission for the row's company, just as a post does in MainTableBeforePost.
    MainTable->beforeDelete = [](plat::Query &q) {
        U_DORVA7::requireCompanyPermission(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    };
    MainTable->onNewRecord = [this](plat::Query &q) { MainTableNewRecord(q); };

    // Passing btnSair as before keeps these three buttons ahead of the exit button.
    btnCopiar = addToolButton(QStringLiteral("btnCopiar"), QStringLiteral("&Copiar"),
                              QStringLiteral("Copia Alçada"), plat::Glyph::Details, btnSair);
    btnAplicar = addToolButton(QStringLiteral("btnAplicar"), QStringLiteral("Ap&licar"),
                               QStringLiteral("Aplica Alçada"), plat::Glyph::Ok, btnSair);
    btnDesativar = addToolButton(QStringLiteral("btnDesativar"), QStringLiteral("Desativa&r"),
                                 QStringLiteral("Desativar as regras de Alçada"),
                                 plat::Glyph::Cancel, btnSair);
    for (plat::ToolButton *unused : {btnFiltro, btnImprime, btnPesquisa})
        unused->hide();

    cxGrid1 = new plat::Grid(clientArea(), QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1->createTableView(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSet(MainTable);
    cxGrid1DBTableView1->setReadOnly(true);
    const struct {
        const char *field;
        const char *caption;
        int width;
    } columns[] = {{"CODIGO_EMPRESA", "Empresa", 70},
                   {"RAZAO_SOCIAL", "Razão Social", 300},
                   {"DATA_ULTIMA_ALTERACAO", "Última Atualização", 130},
                   {"USUARIO_ULTIMA_ALTERACAO", "Usuário", 110},
                   {"SITUACAO_DESCRICAO", "Situação", 190}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        plat::GridColumn *column = cxGrid1DBTableView1->createColumn(
            QStringLiteral("cxGrid1DBTableView1") + field, field, QString::fromUtf8(c.caption));
        column->setWidth(c.width);
    }
    // Only the sort indicator is set; the order of the rows comes from the statement's ORDER BY.
    cxGrid1DBTableView1->columnAt(0)->setSortOrder(plat::GridColumn::Sort::Ascending);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->setWordWrap(false);
    // Odd rows are grey. The status text is red whenever SITUACAO is not 1, that is when the rules
    // are not applied or have pending changes.
    cxGrid1DBTableView1->OnCellStyle = [](const plat::GridCell &cell, plat::CellStyle &style) {
        if (cell.row % 2 == 1)
            style.background = LightGrey;
        if (cell.column->fieldName() == QLatin1String("SITUACAO_DESCRICAO") &&
            cell.valueOf(QStringLiteral("SITUACAO")).toInt() != 1)
            style.textColor = Qt::red;
    };
    // A double click edits only when btnAltera is enabled, so it follows the same button rule.
    connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnAltera->isEnabled())
            btnAltera->click();
    });
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1, 1);

    btnNovo->OnClick = [this](QObject *sender) { btnNovoClick(sender); };
    btnAltera->OnClick = [this](QObject *sender) { btnAlteraClick(sender); };
    btnExclui->OnClick = [this](QObject *sender) { btnExcluiClick(sender); };
    btnLocaliza->OnClick = [this](QObject *sender) { btnLocalizaClick(sender); };
    btnCopiar->OnClick = [this](QObject *sender) { btnCopiarClick(sender); };
    btnAplicar->OnClick = [this](QObject *sender) { btnAplicarClick(sender); };
    btnDesativar->OnClick = [this](QObject *sender) { btnDesativarClick(sender); };
    resize(880, 500);
}

void TF_Alcadas_Compra::FormCreate(QObject *sender) {
    TCF_EntryGridXE::FormCreate(sender);
    // The detail window is created on dsMainTable before the first read, so the updateButtons that
    // runs after the open can already paint its status.
    F_Alcadas_Compra_Detalhe = plat::createForm<TF_Alcadas_Compra_Detalhe>(this, dsMainTable);
    readList();
}

void TF_Alcadas_Compra::FormShow(QObject *sender) {
    TCF_EntryGridXE::FormShow(sender);
    // The list is read again after the base has re-read the rights, so the buttons reflect the
    // current rights.
    readList();
}

void TF_Alcadas_Compra::readList() {
    // Closing first makes open run the statement again even when the query is already active, and
    // afterOpen follows each time.
    MainTable->close();
    MainTable->open();
}

void TF_Alcadas_Compra::MainTableAfterOpen(plat::Query &DataSet) {
    // The marks are set after every open because rebuild uses the fields that the open produced.
    // ID_ALCADA_WF is the key, and the computed columns get no marks, so they are never written.
    SetFlagKey(DataSet, {QStringLiteral("ID_ALCADA_WF")});
    SetFlagField(DataSet, ComputedFields, {});
    TCF_EntryGridXE::MainTableAfterOpen(DataSet);
    // Running after the base rule means this window's rule wins. btnAltera is enabled with a row
    // even without the update right, since the detail window then shows the row read-only.
    updateButtons();
}

void TF_Alcadas_Compra::MainTableAfterScroll(plat::Query &) {
    updateButtons();
}

void TF_Alcadas_Compra::updateButtons() {
    const bool hasRow = MainTable->isActive() && !MainTable->isEmpty();
    btnNovo->setEnabled(!notInsert);
    btnAltera->setEnabled(hasRow);
    btnExclui->setEnabled(hasRow && !notDelete);
    // Copying, applying and (de)activating change the rules.
    btnCopiar->setEnabled(hasRow && !notUpdate);
    btnDesativar->setEnabled(hasRow && !notUpdate);
    // Applying needs a row, the update right, a status other than 1 and an active header. For
    // example, SITUACAO 2 with ATIVO 1 enables it, while SITUACAO 1 or ATIVO 0 disables it.
    btnAplicar->setEnabled(hasRow && !notUpdate && currentStatus() != 1 && currentActive() == 1);
    // Without a row the button offers activation, matching btnDesativarClick, which treats ATIVO 0
    // as activating.
    if (hasRow && currentActive() != 0) {
        btnDesativar->setCaption(QStringLiteral("Desativa&r"));
        btnDesativar->setHint(QStringLiteral("Desativar as regras de Alçada"));
    } else {
        btnDesativar->setCaption(QStringLiteral("Ativa&r"));
        btnDesativar->setHint(QStringLiteral("Ativar as regras de Alçada"));
    }
    Novo1->setEnabled(btnNovo->isEnabled());
    Altera1->setEnabled(btnAltera->isEnabled());
    Exclui1->setEnabled(btnExclui->isEnabled());
    if (F_Alcadas_Compra_Detalhe)
        F_Alcadas_Compra_Detalhe->paintStatus(hasRow ? currentStatus() : 0);
}

int TF_Alcadas_Compra::currentStatus() const {
    return MainTable->fieldByName(QStringLiteral("SITUACAO")).asInteger();
}

int TF_Alcadas_Compra::currentActive() const {
    return MainTable->fieldByName(QStringLiteral("ATIVO")).asInteger();
}

double TF_Alcadas_Compra::currentId() const {
    return MainTable->fieldByName(QStringLiteral("ID_ALCADA_WF")).asFloat();
}

double TF_Alcadas_Compra::currentCompany() const {
    return MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
}

void TF_Alcadas_Compra::MainTableNewRecord(plat::Query &DataSet) {
    // A new header takes the next sequence value, the session's company, the server time and the
    // database user, and starts not applied and inactive.
    DataSet.fieldByName(QStringLiteral("ID_ALCADA_WF"))
        .setAsFloat(U_DORVA7::ProximoSequencial(QStringLiteral("DORVA_GER.SQ_ALCADA_WF")));
    DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(U_DORVA7::EmpresaAtual());
    DataSet.fieldByName(QStringLiteral("DATA_CRIACAO")).setAsDateTime(U_DORVA7::DataHoraServidor());
    DataSet.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setAsString(U_DORVA7::UsuarioBanco());
    DataSet.fieldByName(QStringLiteral("SITUACAO")).setAsInteger(0);
    DataSet.fieldByName(QStringLiteral("ATIVO")).setAsInteger(0);
}

void TF_Alcadas_Compra::MainTableBeforePost(plat::Query &DataSet) {
    // A header is written only for a company the user may work in.
    U_DORVA7::requireCompanyPermission(
        DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    // The duplicate check runs only for inserts. For example, a company that already has one
    // header gives a count of 1, so the warning is shown and the post is aborted.
    if (DataSet.state() != plat::Query::State::Insert)
        return;
    const QVariant headers =
        connection().selectValue(QStringLiteral("SELECT COUNT(*) qtde FROM DORVA_GER.ALCADA_WF"
                                                " WHERE CODIGO_EMPRESA = :codigo_empresa"),
                                 {{QStringLiteral("codigo_empresa"),
                                   DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
    if (headers.toInt() > 0) {
        plat::showWarning(
            QStringLiteral("A Empresa selecionada já possui parametrizações feitas. Altere as "
                           "regras existentes dessa Empresa."));
        plat::abort();
    }
}

void TF_Alcadas_Compra::requireChangeRight() const {
    // This is the list window's own version of the detail window's refusal, and it uses the shared
    // NoChangeRight text.
    if (!notUpdate)
        return;
    plat::showWarning(NoChangeRight);
    plat::abort();
}

void TF_Alcadas_Compra::btnNovoClick(QObject *) {
    // The company can be chosen only for a new header; btnAlteraClick locks it.
    F_Alcadas_Compra_Detalhe->Combo_Empresa->setEnabled(true);
    // The list is re-read on leaving, however NovoRegistro ends, including by a refusal.
    const AtScopeEnd reread{[this] { plat::guarded(this, [this] { readList(); }); }};
    F_Alcadas_Compra_Detalhe->NovoRegistro(*MainTable);
}

void TF_Alcadas_Compra::btnAlteraClick(QObject *) {
    F_Alcadas_Compra_Detalhe->Combo_Empresa->setEnabled(false);
    // The row number is taken before editing so the list can return to it afterwards.
    const int row = MainTable->recNo();
    const AtScopeEnd reread{[this, row] { plat::guarded(this, [&] { rereadListAtRow(row); }); }};
    F_Alcadas_Compra_Detalhe->AlteraRegistro(*MainTable);
}

void TF_Alcadas_Compra::btnExcluiClick(QObject *) {
    if (MainTable->isEmpty())
        return;
    // Applied rules are live in the workflow: deactivated first, they go
    // with it.
    const QVariant workflow = connection().selectValue(
        AutomaticGroup, {{QStringLiteral("codigo_empresa"), currentCompany()}});
    // Deletion is refused when the status is 1, and also when the company still has an automatic
    // workflow group whatever its status says.
    if (currentStatus() == 1 || !workflow.isNull()) {
        plat::showWarning(QStringLiteral("As Regras de Alçada estão aplicadas. Desative-as antes "
                                         "de excluir o registro."));
        return;
    }
    F_Alcadas_Compra_Detalhe->ExcluiRegistro(*MainTable, true, plat::mrNo);
    // This is reached only when ExcluiRegistro returns normally, whether the answer was yes or no,
    // so a refusal leaves the list as it was.
    readList();
}

void TF_Alcadas_Compra::btnLocalizaClick(QObject *) {
    readList();
}

void TF_Alcadas_Compra::rereadListAtRow(int recNo) {
    MainTable->disableControls();
    // The controls are enabled again on every way out, even when readList throws.
    const AtScopeEnd libera{[this] { MainTable->enableControls(); }};
    readList();
    if (!MainTable->isEmpty())
        MainTable->setRecNo(qMin(recNo, MainTable->recordCount()));
}

void TF_Alcadas_Compra::saveHeader(const QVariantMap &values) {
    // The post goes to the cache and applyUpdates sends it within the caller's transaction. The
    // caller then commits or cancels the cached updates depending on the outcome.
    MainTable->edit();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        MainTable->fieldByName(it.key()).setValue(it.value());
    MainTable->post();
    MainTable->applyUpdates();
}

void TF_Alcadas_Compra::btnAplicarClick(QObject *) {
    requireChangeRight();
    if (!plat::confirm(QStringLiteral(
            "Confirma a aplicação das regras de alçada para o registro selecionado?")))
        return;
    // Any active manual group of supplies purchasing blocks the whole application of the rules.
    if (!connection().selectValue(ManualGroups).isNull()) {
        plat::showWarning(QStringLiteral(
            "Existem configurações de workflow feitas para compra de suprimentos. É necessário "
            "que elas sejam eliminadas para que as novas regras sejam aplicadas."));
        return;
    }
    const int row = MainTable->recNo();
    // The row and the id are taken before the transaction, so the rollback path and the statements
    // use the header the user confirmed.
    const double id = currentId();
    try {
        plat::WaitCursor hourglass;
        // The workflow, the rules' marks and the header's state together.
        U_DORVA7::inTransaction([&] {
            // The package call, the clearing of the ALTERADO marks and the status 1 are inside one
            // transaction, so they succeed or fail together.
            connection().execute(
                QStringLiteral("SELECT PKG_REGRAS_WORKFLOW.GERAR_REGRAS(:id_alcada_wf)"),
                {{QStringLiteral("id_alcada_wf"), id}});
            plat::dialect::runBlock(connection(), ClearPending,
                                    {{QStringLiteral("p_id_alcada_wf"), id}});
            saveHeader({{QStringLiteral("SITUACAO"), 1}});
        });
        MainTable->commitUpdates();
    } catch (...) {
        // On any failure the cached change is dropped, the list is re-read at the same row and the
        // error is thrown on for the caller to report.
        MainTable->cancelUpdates();
        rereadListAtRow(row);
        throw;
    }
    plat::showInformation(QStringLiteral("As Regras de Alçada foram aplicadas com sucesso."));
    rereadListAtRow(row);
}

void TF_Alcadas_Compra::btnDesativarClick(QObject *) {
    requireChangeRight();
    // ATIVO decides the direction: a non-zero value deactivates and 0 activates.
    const bool deactivating = currentActive() != 0;
    const QString word = deactivating ? QStringLiteral("desativação") : QStringLiteral("ativação");
    if (!plat::confirm(QStringLiteral("Confirma a ") + word +
                       QStringLiteral(" das regras de alçada para o registro selecionado?")))
        return;
    const int row = MainTable->recNo();
    try {
        U_DORVA7::inTransaction([&] {
            if (deactivating) {
                // Only the workflow generated for this header's company.
                const QVariant group = connection().selectValue(
                    AutomaticGroup, {{QStringLiteral("codigo_empresa"), currentCompany()}});
                // Only a positive group id is removed; a null or 0 removes no workflow, but the
                // header is still reset.
                if (!group.isNull() && group.toDouble() > 0)
                    plat::dialect::runBlock(connection(), RemoveWorkflow,
                                            {{QStringLiteral("id_grupo_workflow"), group}});
                // Deactivation also sets SITUACAO back to 0, so the rules have to be applied again
                // after a later activation. Activation alone leaves the status as it is.
                saveHeader({{QStringLiteral("SITUACAO"), 0}, {QStringLiteral("ATIVO"), 0}});
            } else {
                saveHeader({{QStringLiteral("ATIVO"), 1}});
            }
        });
        MainTable->commitUpdates();
    } catch (...) {
        MainTable->cancelUpdates();
        rereadListAtRow(row);
        throw;
    }
    plat::showInformation(deactivating
                              ? QStringLiteral("As Regras de Alçada foram desativadas.")
                              : QStringLiteral("As Regras de Alçada estão ativas, mas ainda "
                                               "não foram aplicadas ."));
    rereadListAtRow(row);
}

void TF_Alcadas_Compra::btnCopiarClick(QObject *) {
    if (MainTable->isEmpty())
        return;
    requireChangeRight();
    const int row = MainTable->recNo();
    // The list is re-read on every way out, including a cancelled dialog or a refused copy.
    const AtScopeEnd reread{[this, row] { plat::guarded(this, [&] { rereadListAtRow(row); }); }};
    plat::FormPtr<TF_Alcadas_Compra_Copia> copyDialog =
        plat::makeForm<TF_Alcadas_Compra_Copia>(this, currentCompany());
    // Any result other than mrOk copies nothing.
    if (copyDialog->showModal() != plat::mrOk)
        return;
    const QVariant target = copyDialog->targetCompany();
    const QVariant qtde =
        connection().selectValue(QStringLiteral("SELECT COUNT(*) qtde FROM DORVA_GER.ALCADA_WF"
                                                " WHERE CODIGO_EMPRESA = :codigo_empresa"),
                                 {{QStringLiteral("codigo_empresa"), target}});
    // Copying is refused when the target company already has a header, which keeps one header per
    // company.
    if (qtde.toInt() > 0) {
        plat::showWarning(QStringLiteral("Empresa destino possui parametrizações feitas. Elimine "
                                         "as configurações antes de efetuar a cópia."));
        return;
    }
    try {
        U_DORVA7::inTransaction([&] {
            connection().execute(
                QStringLiteral("SELECT REGRAS_WORKFLOW.COPIAR_REGRAS(:p_id_alcada_wf, "
                               ":p_empresa_destino)"),
                {{QStringLiteral("p_id_alcada_wf"), currentId()},
                 {QStringLiteral("p_empresa_destino"), target}});
        });
    } catch (const std::exception &e) {
        // A lost connection is still thrown on. Any other error becomes a warning, and no success
        // message is shown.
        plat::rethrowIfConnectionLost(e);
        plat::showWarning(plat::userMessageOf(e));
        return;
    }
    plat::showInformation(QStringLiteral("Cópia realizada com sucesso."));
}
