/*
 * Shows the purchase payment terms of one group at a time, either the global terms (code 0) or
 * those of one supplier, with a combo of groups above a read-only grid. New, alter and delete are
 * handed to a TF_CondicaoPagamentoCompraDetalhe editor, which FormCreate builds over DS_MainTable
 * and FormDestroy frees. Picking a group in the combo or pressing locate closes MainTable, binds
 * :codigo_grupo and reopens it. Before a term is posted, its supplier is checked to be active.
 * registerPaymentTerms creates the global form, shows it modally and releases it on the way out.
 */
#include "U_CondicaoPagamentoCompra.h"

#include "U_CondicaoPagamentoCompraDetalhe.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_CondicaoPagamentoCompra *F_CondicaoPagamentoCompra = nullptr;

const QString InactiveSupplier =
    QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o "
                   "Cadastro de Entidades! ");

void checkSupplierActive(const QVariant &supplier) {
    if (supplier.isNull() || supplier.toString().trimmed().isEmpty() || supplier.toDouble() == 0)
        return;
    if (supplierEntityActive(supplier) == 0) {
        plat::showError(InactiveSupplier);
        plat::abort();
    }
}

void registerPaymentTerms() {
    F_CondicaoPagamentoCompra =
        plat::createForm<TF_CondicaoPagamentoCompra>(&plat::Application::instance());
    // The destructor runs when this scope ends, whether showModal returns or throws. So the form
    // is always released and the global is left null instead of pointing at a freed form.
    struct Release {
        ~Release() {
            F_CondicaoPagamentoCompra->release();
            F_CondicaoPagamentoCompra = nullptr;
        }
    } release;
    F_CondicaoPagamentoCompra->showModal();
}

// NVL maps a term with no supplier to group 0, so :codigo_grupo = 0 lists the global terms. The
// LEFT JOIN keeps those terms even though they have no supplier name.
QStringList TF_CondicaoPagamentoCompra::mainTableText() {
    return {
        QStringLiteral("SELECT /* PRG #7408 */ V.*"),
        QStringLiteral("  FROM (SELECT C.*, F.RAZAO_SOCIAL AS RAZAO_SOCIAL_FORNECEDOR"),
        QStringLiteral("          FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA C"),
        QStringLiteral("          LEFT JOIN DORVA_MAT.FORNECEDOR F"),
        QStringLiteral("            ON F.CODIGO_FORNECEDOR = C.CODIGO_FORNECEDOR"),
        QStringLiteral("         WHERE NVL(C.CODIGO_FORNECEDOR, 0) = :codigo_grupo) V"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral(" ORDER BY V.ID_CONDICAO_PAGAMENTO_COMPRA"),
    };
}

TF_CondicaoPagamentoCompra::TF_CondicaoPagamentoCompra(QWidget *parent) : TF_EntryGrid5(parent) {
    setObjectName(QStringLiteral("F_CondicaoPagamentoCompra"));
    setWindowTitle(QStringLiteral("Condições Pagamento"));

    // The table's statement starts as the global-terms list; reopenList rebinds only the group
    // parameter.
    MainTable->sql() = mainTableText();
    UPD_MainTable->setInsertSQL({
        QStringLiteral("INSERT INTO DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA"),
        QStringLiteral("  (ID_CONDICAO_PAGAMENTO_COMPRA, DESCRICAO, DESCONTO, CODIGO_FORNECEDOR)"),
        QStringLiteral("VALUES"),
        QStringLiteral(
            "  (:ID_CONDICAO_PAGAMENTO_COMPRA, :DESCRICAO, :DESCONTO, :CODIGO_FORNECEDOR)"),
    });
    // RAZAO_SOCIAL_FORNECEDOR comes from the join and is never written. The row is found by the
    // key's old value.
    UPD_MainTable->setModifySQL({
        QStringLiteral("UPDATE DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA"),
        QStringLiteral("   SET DESCRICAO = :DESCRICAO,"),
        QStringLiteral("       DESCONTO = :DESCONTO,"),
        QStringLiteral("       CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR"),
        QStringLiteral(" WHERE ID_CONDICAO_PAGAMENTO_COMPRA = :OLD_ID_CONDICAO_PAGAMENTO_COMPRA"),
    });
    UPD_MainTable->setDeleteSQL({
        QStringLiteral("DELETE FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA"),
        QStringLiteral(" WHERE ID_CONDICAO_PAGAMENTO_COMPRA = :OLD_ID_CONDICAO_PAGAMENTO_COMPRA"),
    });
    // A blank supplier is bound as null, so the term reads back through NVL as a global term
    // (group 0).
    MainTable->setBindBlankAsNull(true);
    MainTable->afterInsert = [this](plat::Query &q) { MainTableAfterInsert(q); };
    MainTable->beforePost = [this](plat::Query &q) { MainTableBeforePost(q); };

    Q_Grupo = new plat::Query(this);
    Q_Grupo->setObjectName(QStringLiteral("Q_Grupo"));
    Q_Grupo->setDatabaseName(DATA_BASE);
    // The fixed row (ORDEM 0, code 0, "Globais") always sorts first, followed by each supplier
    // that owns at least one term, ordered by name. The inner join drops terms whose supplier code
    // matches no supplier.
    Q_Grupo->sql() = QStringList{
        QStringLiteral("SELECT /* PRG #7408 */ G.CODIGO_GRUPO, G.DESCRICAO_GRUPO"),
        QStringLiteral(
            "  FROM (SELECT 0 AS ORDEM, 0 AS CODIGO_GRUPO, 'Globais' AS DESCRICAO_GRUPO"),
        QStringLiteral("          FROM DUAL"),
        QStringLiteral("        UNION"),
        QStringLiteral("        SELECT DISTINCT 1, C.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL"),
        QStringLiteral("          FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA C"),
        QStringLiteral("          JOIN DORVA_MAT.FORNECEDOR F"),
        QStringLiteral("            ON F.CODIGO_FORNECEDOR = C.CODIGO_FORNECEDOR) G"),
        QStringLiteral(" ORDER BY G.ORDEM, G.DESCRICAO_GRUPO"),
    };
    DS_Grupo = new plat::DataSource(Q_Grupo, this);
    DS_Grupo->setObjectName(QStringLiteral("DS_Grupo"));

    auto *panel = new QWidget(clientArea());
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(panel);
    Label1 = new QLabel(QStringLiteral("Grupo"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBLookupComboBox1 = new plat::DBLookupComboBox(panel);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(DS_Grupo);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_GRUPO"));
    DBLookupComboBox1->setListField(QStringLiteral("DESCRICAO_GRUPO"));
    DBLookupComboBox1->setMinimumWidth(320);
    // The list follows the group chosen in the combo; a null key falls back to the global terms
    // inside reopenList.
    DBLookupComboBox1->OnCloseUp = [this](QObject *) { reopenList(DBLookupComboBox1->keyValue()); };
    row->addWidget(Label1);
    row->addWidget(DBLookupComboBox1);
    row->addStretch(1);

    cxGrid1 = new plat::Grid(clientArea(), QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1->createTableView(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSet(MainTable);
    // Terms are edited only in the editor form, so the grid itself never accepts input.
    cxGrid1DBTableView1->setReadOnly(true);
    const QString view = cxGrid1DBTableView1->objectName();
    cxGrid1DBTableView1->createColumn(view + QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"),
                                      QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"),
                                      QStringLiteral("Código"));
    cxGrid1DBTableView1->createColumn(view + QStringLiteral("DESCRICAO"),
                                      QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    cxGrid1DBTableView1
        ->createColumn(view + QStringLiteral("DESCONTO"), QStringLiteral("DESCONTO"),
                       QStringLiteral("Desconto(%)"))
        ->setDisplayFormat(QStringLiteral(",0.00"));
    cxGrid1DBTableView1->columnByField(QStringLiteral("DESCONTO"))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A double click only opens the editor when the alter button is enabled, which keeps the
    // button's permission in force.
    connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            B_Altera->click();
    });
    connect(cxGrid1DBTableView1, &plat::GridTableView::titleClicked, this,
            [this](plat::GridColumn *column) {
                plat::guarded(this, [&] {
                    // The column clicked is the one sorted, in the direction it shows.
                    cxGrid1DBTableView1->setFocusedColumn(column);
                    CliqueTituloCxGrid(cxGrid1DBTableView1, column);
                });
            });
    cxGridTV = cxGrid1DBTableView1;

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addWidget(cxGrid1, 1);

    // The new button goes straight to the editor's NovoRegistro over MainTable.
    B_Novo->OnClick = [this](QObject *sender) { B_NovoClick(sender); };
    setClientSize(560, 400);
}

// The base's FormCreate runs before the editor is made over DS_MainTable, and the editor is also
// published in the global F_CondicaoPagamentoCompraDetalhe.
void TF_CondicaoPagamentoCompra::FormCreate(QObject *sender) {
    TF_EntryGrid5::FormCreate(sender);
    m_detail = plat::createForm<TF_CondicaoPagamentoCompraDetalhe>(this, DS_MainTable);
    F_CondicaoPagamentoCompraDetalhe = m_detail;
}

void TF_CondicaoPagamentoCompra::FormShow(QObject *sender) {
    // The global terms first.
    MainTable->paramByName(QStringLiteral("codigo_grupo")).setAsInteger(0);
    // The group parameter is already bound to 0 when the base shows the form.
    TF_EntryGrid5::FormShow(sender);
    // Reopening the groups picks up suppliers that gained terms since the last show, and the combo
    // is then set to match the global list.
    Q_Grupo->close();
    Q_Grupo->open();
    DBLookupComboBox1->setKeyValue(0);
}

void TF_CondicaoPagamentoCompra::FormDestroy(QObject *sender) {
    TF_EntryGrid5::FormDestroy(sender);
    if (m_detail) {
        // The global names the editor of the list created last.
        if (F_CondicaoPagamentoCompraDetalhe == m_detail)
            F_CondicaoPagamentoCompraDetalhe = nullptr;
        // m_detail is cleared before the free, so the member never points at a freed editor.
        TF_CondicaoPagamentoCompraDetalhe *detail = m_detail;
        m_detail = nullptr;
        detail->free();
    }
}

void TF_CondicaoPagamentoCompra::B_NovoClick(QObject *) {
    m_detail->NovoRegistro(*MainTable);
}

// The base handler runs first, and then the editor opens on MainTable's current row.
void TF_CondicaoPagamentoCompra::B_AlteraClick(QObject *sender) {
    TF_EntryGrid5::B_AlteraClick(sender);
    m_detail->AlteraRegistro(*MainTable);
}

void TF_CondicaoPagamentoCompra::B_ExcluiClick(QObject *sender) {
    TF_EntryGrid5::B_ExcluiClick(sender);
    m_detail->ExcluiRegistro(*MainTable, true, plat::mrNone);
}

void TF_CondicaoPagamentoCompra::B_LocalizaClick(QObject *sender) {
    TF_EntryGrid5::B_LocalizaClick(sender);
    // The chosen group is read before Q_Grupo is reopened, and it is put back into the combo once
    // the list has been reopened for it.
    const QVariant group = DBLookupComboBox1->keyValue();
    Q_Grupo->close();
    Q_Grupo->open();
    reopenList(group);
    DBLookupComboBox1->setKeyValue(group);
}

// The table is closed before the parameter changes, so the open that follows runs with the new
// group.
void TF_CondicaoPagamentoCompra::reopenList(const QVariant &group) {
    MainTable->close();
    if (group.isNull())
        MainTable->paramByName(QStringLiteral("codigo_grupo")).setAsInteger(0);
    else
        MainTable->paramByName(QStringLiteral("codigo_grupo")).setValue(group);
    MainTable->open();
}

// Each new term takes its key from the sequence and starts with a 0 discount.
void TF_CondicaoPagamentoCompra::MainTableAfterInsert(plat::Query &query) {
    query.fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"))
        .setAsFloat(ProximoSequencial(QStringLiteral("DORVA_MAT.SQ_CONDICAO_PAGAMENTO_COMPRA")));
    query.fieldByName(QStringLiteral("DESCONTO")).setAsInteger(0);
}

// The supplier is checked again on save, because a code can be posted without the field ever being
// left.
void TF_CondicaoPagamentoCompra::MainTableBeforePost(plat::Query &query) {
    checkSupplierActive(query.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value());
}
