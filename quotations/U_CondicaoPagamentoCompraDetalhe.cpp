/*
 * Edits one purchase payment term together with its instalments. The term's fields edit the row
 * behind `source`, while the instalments live in Q_PagamentoItem: cached updates are applied and
 * committed after each post, and deletes are applied inside a transaction. A delegate draws the
 * payment form's ellipsis button, limits the code to six digits, gives the percentage a numeric
 * editor, and opens a masked date only when the row's payment form has DATA 1. A payment code,
 * whether typed or picked, fills in its description, type and date flag through
 * CarregaFormaPagamento. m_loading keeps those writes from re-entering fieldChanged. On close, the
 * instalment shares must add up to 100.
 */
#include "U_CondicaoPagamentoCompraDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "NumEdit.h"
#include "U_CondicaoPagamentoCompra.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "data/ColumnCatalog.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridModel.h"
#include "grids/GridTableView.h"
#include "windows/Glyphs.h"
#include "windows/LayoutBuilder.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/PopupMenu.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

TF_CondicaoPagamentoCompraDetalhe *F_CondicaoPagamentoCompraDetalhe = nullptr;

namespace {

const QString UnknownPaymentForm = QStringLiteral("Atenção! Forma de Pagamento não cadatrada!");
const QString NoAdvance =
    QStringLiteral("Atenção! Não é permitido selecionar Gerar Adiantamento em Condição de "
                   "Pagamento diferente de à vista");
const QString IncompletePercentage =
    QStringLiteral("Soma do percentual das parcelas não atingiu 100%");
const QString UnknownSupplier = QStringLiteral("Fornecedor inexistente ou inativo!");

// DESCRICAO, DATA and TIPO of a payment form; no row when there is none
// (or the code is no number).
std::unique_ptr<plat::Query> readPaymentForm(const QVariant &code) {
    auto q = std::make_unique<plat::Query>();
    q->setDatabaseName(DATA_BASE);
    q->sql() = QStringList{
        QStringLiteral("SELECT DESCRICAO, DATA, TIPO"),
        QStringLiteral("  FROM DORVA_MAT.FORMA_PAGAMENTO"),
        QStringLiteral(" WHERE CODIGO_FORMA_PAGAMENTO = :codigo"),
    };
    // The code's trimmed text must parse as a number. For example, "12" binds 12.0, while "" or
    // "1a" leaves :codigo null, so the query returns no row.
    bool isNumber = false;
    const double value = code.toString().trimmed().toDouble(&isNumber);
    if (isNumber)
        q->paramByName(QStringLiteral("codigo")).setAsFloat(value);
    else
        q->paramByName(QStringLiteral("codigo")).clear();
    q->open();
    return q;
}

// The instalment cells: the payment form carries its ellipsis button, the
// date is typed as "##/##/####" and only where the row's payment form
// takes one.
class InstalmentsDelegate : public QStyledItemDelegate {
public:
    explicit InstalmentsDelegate(TF_CondicaoPagamentoCompraDetalhe *form, plat::GridTableView *view)
        : QStyledItemDelegate(view), m_form(form), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (!isFormColumn(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The text area ends one pixel left of the button, so the code is never drawn beneath it.
        const QRect area = TF_CondicaoPagamentoCompraDetalhe::paymentFormButtonArea(option.rect);
        QStyleOptionViewItem text = option;
        text.rect.setRight(area.left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton button;
        button.rect = area;
        button.text = QStringLiteral("...");
        button.state = QStyle::State_Raised;
        // The button looks enabled only while the grid can be edited, matching editorEvent, which
        // ignores it otherwise.
        if (!m_view->isReadOnly())
            button.state |= QStyle::State_Enabled;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        // Only a mouse release inside the button's area counts, using the same rectangle that
        // paint drew.
        if (isFormColumn(index) && event->type() == QEvent::MouseButtonRelease &&
            TF_CondicaoPagamentoCompraDetalhe::paymentFormButtonArea(option.rect)
                .contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            // The current index is set first, so the search edits the clicked row and not the
            // previously focused one.
            if (!m_view->isReadOnly()) {
                m_view->setCurrentIndex(index);
                plat::guarded(m_form, [&] { m_form->FormaPagamentoButtonClick(m_view); });
            }
            // The click is consumed even when the grid is read-only, so clicking the button never
            // starts editing the cell.
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        if (isPercentage(index)) {
            auto *edit = new TNumEdit(parent);
            edit->setObjectName(QStringLiteral("edtPercentual"));
            edit->setDecimals(2);
            // The editor's limits come from the field when the column has one; without a field it
            // keeps its own range.
            if (const plat::Field *share = m_view->gridModel()->fieldAt(index.column()))
                edit->setLimits(plat::numberLimits(*share));
            return edit;
        }
        if (isFormColumn(index)) {
            auto *edit = new QLineEdit(parent);
            edit->setObjectName(QStringLiteral("edtFormaPagamento"));
            // A code of up to six digits is accepted; an empty text also passes and is stored as
            // null.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("\\d{0,6}")), edit));
            return edit;
        }
        if (!data(index))
            return QStyledItemDelegate::createEditor(parent, option, index);
        // Returning no editor keeps the date cell closed on rows whose payment form does not take
        // a date, for example one with DATA 0 or with no form.
        if (!m_form->dateEditable(index.row()))
            return nullptr;
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("edtData"));
        // Each '9' requires a digit, so the mask holds a date such as 05/03/2024; '_' marks the
        // unfilled positions.
        edit->setInputMask(QStringLiteral("99/99/9999;_"));
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        // The date is loaded from its displayed text, and every other field from its edit value.
        if (auto *isNumber = qobject_cast<TNumEdit *>(editor))
            isNumber->setValue(index.data(Qt::EditRole).toDouble());
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(data(index) ? index.data(Qt::DisplayRole).toString()
                                      : index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        // An emptied numeric edit stores null, not 0.
        if (auto *isNumber = qobject_cast<TNumEdit *>(editor)) {
            model->setData(index,
                           isNumber->text().trimmed().isEmpty() ? QVariant() : isNumber->value());
            return;
        }
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // A blank code or a mask left blank is no value.
        const bool blank = !edit->text().contains(QRegularExpression(QStringLiteral("\\d")));
        // For example, "__/__/____" or "" has no digit and is stored as null, while "123" is
        // stored as its text.
        model->setData(index, blank ? QVariant() : QVariant(edit->text()));
    }

private:
    // A column is recognised by its field name, so the order of the grid's columns does not
    // matter.
    bool isField(const QModelIndex &index, const char *name) const {
        const plat::GridColumn *column = m_view->columnAt(index.column());
        return column && column->fieldName() == QLatin1String(name);
    }
    bool isFormColumn(const QModelIndex &index) const {
        return isField(index, "CODIGO_FORMA_PAGAMENTO");
    }
    bool data(const QModelIndex &index) const { return isField(index, "DATA"); }
    bool isPercentage(const QModelIndex &index) const {
        return isField(index, "PERCENTUAL_PAGAMENTO");
    }

    TF_CondicaoPagamentoCompraDetalhe *m_form;
    plat::GridTableView *m_view;
};

} // namespace

// Builds the term's panel and the instalment grid, wires the queries to their handlers and the
// menu items to the buttons.
TF_CondicaoPagamentoCompraDetalhe::TF_CondicaoPagamentoCompraDetalhe(QWidget *parent,
                                                                     plat::DataSource *source)
    : TF_DetailGrid5(parent) {
    setObjectName(QStringLiteral("F_CondicaoPagamentoCompraDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Condição Pagamento"));

    // The term.
    auto *dataPanel = new QWidget(clientArea());
    dataPanel->setObjectName(QStringLiteral("Panel1"));
    auto makeLabel = [dataPanel](const QString &name, const QString &caption) {
        auto *label = new QLabel(caption, dataPanel);
        label->setObjectName(name);
        return label;
    };
    // These controls read and write the current row behind `source`, which is the list's own data
    // set.
    Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("Código"));
    DBText_Codigo =
        new plat::DBText(source, QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"), dataPanel);
    DBText_Codigo->setObjectName(QStringLiteral("DBText_Codigo"));
    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Descrição"));
    DBEdit_Descricao = new plat::DBEdit(source, QStringLiteral("DESCRICAO"), dataPanel);
    DBEdit_Descricao->setObjectName(QStringLiteral("DBEdit_Descricao"));
    DBEdit_Descricao->setMaxLength(60);
    DBEdit_Descricao->setMinimumWidth(360);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("Desconto"));
    DBEdit_Desconto = new plat::DBEdit(source, QStringLiteral("DESCONTO"), dataPanel);
    DBEdit_Desconto->setObjectName(QStringLiteral("DBEdit_Desconto"));
    DBEdit_Desconto->setDisplayFormat(QStringLiteral(",0.00"));
    DBEdit_Desconto->setMaximumWidth(90);
    Label4 = makeLabel(QStringLiteral("Label4"), QStringLiteral("%"));
    Label5 = makeLabel(QStringLiteral("Label5"), QStringLiteral("Fornecedor"));
    DBEdit_Fornecedor = new plat::DBEdit(source, QStringLiteral("CODIGO_FORNECEDOR"), dataPanel);
    DBEdit_Fornecedor->setObjectName(QStringLiteral("DBEdit_Fornecedor"));
    DBEdit_Fornecedor->setMaximumWidth(90);
    B_PesquisaFornecedor = new plat::ToolButton(dataPanel, QStringLiteral("B_PesquisaFornecedor"),
                                                QString(), QStringLiteral("Pesquisa Fornecedor"));
    B_PesquisaFornecedor->setGlyph(plat::glyph(plat::Glyph::Find));
    DBText_RazaoSocial =
        new plat::DBText(source, QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), dataPanel);
    DBText_RazaoSocial->setObjectName(QStringLiteral("DBText_RazaoSocial"));

    // Its instalments.
    UPD_PagamentoItem = new plat::UpdateSQL(this);
    UPD_PagamentoItem->setObjectName(QStringLiteral("UPD_PagamentoItem"));
    UPD_PagamentoItem->setInsertSQL({
        QStringLiteral("INSERT INTO DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM"),
        QStringLiteral("  (ID_CONDICAO_PAGAMENTO_COMPRA_I, ID_CONDICAO_PAGAMENTO_COMPRA,"),
        QStringLiteral(
            "   CODIGO_FORMA_PAGAMENTO, DATA, PERCENTUAL_PAGAMENTO, GERAR_ADIANTAMENTO)"),
        QStringLiteral("VALUES"),
        QStringLiteral("  (:ID_CONDICAO_PAGAMENTO_COMPRA_I, :ID_CONDICAO_PAGAMENTO_COMPRA,"),
        QStringLiteral(
            "   :CODIGO_FORMA_PAGAMENTO, :DATA, :PERCENTUAL_PAGAMENTO, :GERAR_ADIANTAMENTO)"),
    });
    // The row is located by the old key, while every column, including the key, is rewritten from
    // its current value.
    UPD_PagamentoItem->setModifySQL({
        QStringLiteral("UPDATE DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM"),
        QStringLiteral("   SET ID_CONDICAO_PAGAMENTO_COMPRA_I = :ID_CONDICAO_PAGAMENTO_COMPRA_I,"),
        QStringLiteral("       ID_CONDICAO_PAGAMENTO_COMPRA = :ID_CONDICAO_PAGAMENTO_COMPRA,"),
        QStringLiteral("       CODIGO_FORMA_PAGAMENTO = :CODIGO_FORMA_PAGAMENTO,"),
        QStringLiteral("       DATA = :DATA,"),
        QStringLiteral("       PERCENTUAL_PAGAMENTO = :PERCENTUAL_PAGAMENTO,"),
        QStringLiteral("       GERAR_ADIANTAMENTO = :GERAR_ADIANTAMENTO"),
        QStringLiteral(
            " WHERE ID_CONDICAO_PAGAMENTO_COMPRA_I = :OLD_ID_CONDICAO_PAGAMENTO_COMPRA_I"),
    });
    UPD_PagamentoItem->setDeleteSQL({
        QStringLiteral("DELETE FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM"),
        QStringLiteral(
            " WHERE ID_CONDICAO_PAGAMENTO_COMPRA_I = :OLD_ID_CONDICAO_PAGAMENTO_COMPRA_I"),
    });
    Q_PagamentoItem = new plat::Query(this);
    Q_PagamentoItem->setObjectName(QStringLiteral("Q_PagamentoItem"));
    Q_PagamentoItem->setDatabaseName(DATA_BASE);
    // Changes are held in the cache until applyUpdates runs, which the after-post and delete
    // handlers do immediately.
    Q_PagamentoItem->setCachedUpdates(true);
    Q_PagamentoItem->setUpdateObject(UPD_PagamentoItem);
    // The inner join hides any instalment whose payment form no longer exists.
    // DESCRICAO_FORMA_PAGAMENTO, TIPO and DATA_FORMA_PAGAMENTO are read-only context that is never
    // written back.
    Q_PagamentoItem->sql() = QStringList{
        QStringLiteral("SELECT V.*"),
        QStringLiteral("  FROM (SELECT I.ID_CONDICAO_PAGAMENTO_COMPRA_I, "
                       "I.ID_CONDICAO_PAGAMENTO_COMPRA,"),
        QStringLiteral("               I.CODIGO_FORMA_PAGAMENTO, I.DATA, I.PERCENTUAL_PAGAMENTO,"),
        QStringLiteral("               NVL(I.GERAR_ADIANTAMENTO, 0) AS GERAR_ADIANTAMENTO,"),
        QStringLiteral("               FP.DESCRICAO AS DESCRICAO_FORMA_PAGAMENTO, FP.TIPO,"),
        // Whether the row's payment form takes a fixed date.
        QStringLiteral("               FP.DATA AS DATA_FORMA_PAGAMENTO"),
        QStringLiteral("          FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM I"),
        QStringLiteral("          JOIN DORVA_MAT.FORMA_PAGAMENTO FP"),
        QStringLiteral("            ON FP.CODIGO_FORMA_PAGAMENTO = I.CODIGO_FORMA_PAGAMENTO"),
        QStringLiteral(
            "         WHERE I.ID_CONDICAO_PAGAMENTO_COMPRA = :id_condicao_pagamento_compra) V"),
        QStringLiteral(" ORDER BY V.ID_CONDICAO_PAGAMENTO_COMPRA_I"),
    };
    Q_PagamentoItem->afterInsert = [this](plat::Query &q) { Q_PagamentoItemAfterInsert(q); };
    Q_PagamentoItem->beforePost = [this](plat::Query &q) { Q_PagamentoItemBeforePost(q); };
    Q_PagamentoItem->afterPost = [this](plat::Query &q) { Q_PagamentoItemAfterPost(q); };
    // Every field change of an instalment goes through fieldChanged, which acts only on the
    // payment code and the advance box.
    connect(Q_PagamentoItem, &plat::Query::recordChanged, this,
            [this](plat::Field *field) { plat::guarded(this, [&] { fieldChanged(field); }); });
    DS_PagamentoItem = new plat::DataSource(Q_PagamentoItem, this);
    DS_PagamentoItem->setObjectName(QStringLiteral("DS_PagamentoItem"));

    Q_Percentual = new plat::Query(this);
    Q_Percentual->setObjectName(QStringLiteral("Q_Percentual"));
    Q_Percentual->setDatabaseName(DATA_BASE);
    // This sums the shares of the term's other instalments, leaving out the one whose key is
    // bound. NVL gives 0 when there are none, and FormClose binds 0 as the key.
    Q_Percentual->sql() = QStringList{
        QStringLiteral("SELECT NVL(SUM(PERCENTUAL_PAGAMENTO), 0) AS PERCENTUAL"),
        QStringLiteral("  FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM"),
        QStringLiteral(" WHERE ID_CONDICAO_PAGAMENTO_COMPRA = :id_condicao_pagamento_compra"),
        QStringLiteral("   AND ID_CONDICAO_PAGAMENTO_COMPRA_I <> :id_condicao_pagamento_compra_i"),
    };

    GroupBox_Parcelas = new QGroupBox(QStringLiteral("Parcelas"), clientArea());
    GroupBox_Parcelas->setObjectName(QStringLiteral("GroupBox_Parcelas"));
    B_Adiciona = new plat::ToolButton(GroupBox_Parcelas, QStringLiteral("B_Adiciona"), QString(),
                                      QStringLiteral("Inclui Itens Pedido"));
    B_Adiciona->setGlyph(plat::glyph(plat::Glyph::New));
    B_Exclui = new plat::ToolButton(GroupBox_Parcelas, QStringLiteral("B_Exclui"), QString(),
                                    QStringLiteral("Exclui Itens Pedido"));
    B_Exclui->setGlyph(plat::glyph(plat::Glyph::Delete));
    cxGrid1 = new plat::Grid(GroupBox_Parcelas, QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1->createTableView(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSet(Q_PagamentoItem);
    const QString view = cxGrid1DBTableView1->objectName();
    auto addColumn = [&](const QString &field, const QString &caption) {
        return cxGrid1DBTableView1->createColumn(view + field, field, caption);
    };
    addColumn(QStringLiteral("CODIGO_FORMA_PAGAMENTO"), QStringLiteral("Forma Pagamento"));
    addColumn(QStringLiteral("DESCRICAO_FORMA_PAGAMENTO"), QStringLiteral("Descrição"))
        ->setReadOnly(true);
    plat::GridColumn *percentageColumn =
        addColumn(QStringLiteral("PERCENTUAL_PAGAMENTO"), QStringLiteral("Percentual"));
    percentageColumn->setDisplayFormat(QStringLiteral(",0.00%"));
    percentageColumn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addColumn(QStringLiteral("DATA"), QStringLiteral("Data"));
    // The box stores 1 when ticked and 0 when cleared, which is the value BeforePost compares with
    // 1.
    addColumn(QStringLiteral("GERAR_ADIANTAMENTO"), QStringLiteral("Gerar Adiantamento"))
        ->setCheckBox(1, 0);
    // The delegate takes the form so that button clicks and date permission can reach its methods.
    cxGrid1DBTableView1->setItemDelegate(new InstalmentsDelegate(this, cxGrid1DBTableView1));
    PopupMenu2->attachTo(cxGrid1DBTableView1);

    using namespace plat::layout;
    // clang-format off
    Grid{ColumnStretch{3, 1},
        Label1, Span(4, DBText_Codigo), br,
        Label2, Span(4, DBEdit_Descricao), br,
        Label3, Span(4, Row{DBEdit_Desconto, Label4, st}), br,
        Label5, DBEdit_Fornecedor, B_PesquisaFornecedor, Span(2, DBText_RazaoSocial),
    }.attachTo(dataPanel);
    Row{
        Column{B_Adiciona, B_Exclui, st},
        Grow(cxGrid1),
    }.attachTo(GroupBox_Parcelas);
    Column{
        dataPanel,
        Grow(GroupBox_Parcelas),
    }.attachTo(clientArea());
    // clang-format on
    setClientSize(640, 440);

    // Tab order runs from the description to the discount, then the supplier, then the grid.
    plat::setTabOrder({DBEdit_Descricao, DBEdit_Desconto, DBEdit_Fornecedor, cxGrid1DBTableView1});
    DesignedActiveControl = DBEdit_Descricao;

    DBEdit_Fornecedor->OnExit = [this](QObject *sender) { DBEdit_FornecedorExit(sender); };
    // Only a bare F3 opens the supplier search, and only when its button is enabled. The key is
    // consumed even when the button is disabled; any other key is left to the field.
    DBEdit_Fornecedor->OnKeyDown = [this](QObject *, QKeyEvent *key) {
        if (key->key() != Qt::Key_F3 || key->modifiers() != Qt::NoModifier)
            return false;
        if (B_PesquisaFornecedor->isEnabled())
            B_PesquisaFornecedor->click();
        return true;
    };
    B_PesquisaFornecedor->OnClick = [this](QObject *sender) { B_PesquisaFornecedorClick(sender); };
    B_Adiciona->OnClick = [this](QObject *sender) { B_AdicionaClick(sender); };
    B_Exclui->OnClick = [this](QObject *sender) { B_ExcluiClick(sender); };
    // The menu items click the buttons only while those are enabled, so the menu obeys the same
    // permissions.
    Adiciona1->OnClick = [this](QObject *) {
        if (B_Adiciona->isEnabled())
            B_Adiciona->click();
    };
    Exclui1->OnClick = [this](QObject *) {
        if (B_Exclui->isEnabled())
            B_Exclui->click();
    };
    // Instalments are edited in place in the grid, so the menu's modify item is hidden and
    // disabled.
    Modifica1->setVisible(false);
    Modifica1->setEnabled(false);
}

// The square is min(height − 2, 20) pixels, set at the right and centred vertically. For example,
// a 24-pixel cell with right edge 199 and top 100 gives side 20 at x 179, y 102, while an 18-pixel
// cell gives side 16 at y top + 1.
QRect TF_CondicaoPagamentoCompraDetalhe::paymentFormButtonArea(const QRect &cell) {
    const int side = qMin(cell.height() - 2, 20);
    return QRect(cell.right() - side, cell.top() + (cell.height() - side) / 2, side, side);
}

// Only a flag of exactly 1 allows a date; a null flag converts to 0 and keeps the cell closed.
bool TF_CondicaoPagamentoCompraDetalhe::dateEditable(int row) const {
    return cxGrid1DBTableView1->gridModel()
               ->valueOf(row, QStringLiteral("DATA_FORMA_PAGAMENTO"))
               .toInt() == 1;
}

// The base shows the term first, and then the instalments are reopened for that term's key, so
// each show lists the current term.
void TF_CondicaoPagamentoCompraDetalhe::FormShow(QObject *sender) {
    TF_DetailGrid5::FormShow(sender);
    Q_PagamentoItem->close();
    Q_PagamentoItem->paramByName(QStringLiteral("id_condicao_pagamento_compra"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")).value());
    Q_PagamentoItem->open();
    // A look without the update right changes no instalment either.
    cxGrid1DBTableView1->setReadOnly(NO_Update);
}

// The term is put into edit first, so the base save has an edit to post even after adding an
// instalment has already written the term and called Altera.
void TF_CondicaoPagamentoCompraDetalhe::B_GravaClick(QObject *sender) {
    if (!MainTable->isEditing())
        Altera();
    TF_DetailGrid5::B_GravaClick(sender);
}

// The check is skipped when the base has already cancelled the close, without the update right, or
// when there are no instalments.
void TF_CondicaoPagamentoCompraDetalhe::FormClose(QObject *sender, plat::CloseAction &action) {
    TF_DetailGrid5::FormClose(sender, action);
    if (action == plat::CloseAction::None || NO_Update || !Q_PagamentoItem->isActive() ||
        Q_PagamentoItem->isEmpty())
        return;
    // A pending row is posted only when it has a payment code; a row without one is left unposted
    // and is not counted.
    if (Q_PagamentoItem->isEditing() &&
        !Q_PagamentoItem->fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).isNull())
        Q_PagamentoItem->post();
    Q_Percentual->close();
    Q_Percentual->paramByName(QStringLiteral("id_condicao_pagamento_compra"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")).value());
    // With key 0 bound, every instalment of the term whose key is not 0 is summed.
    Q_Percentual->paramByName(QStringLiteral("id_condicao_pagamento_compra_i")).setAsInteger(0);
    Q_Percentual->open();
    // The server adds the shares as exact decimals.
    if (Q_Percentual->fieldByName(QStringLiteral("PERCENTUAL")).asFloat() != 100.0) {
        // For example, shares of 30 and 70 close the form, while 30 and 60 give 90, show this
        // error, put the term back into edit and keep the form open.
        plat::showError(IncompletePercentage);
        if (!MainTable->isEditing())
            Altera();
        action = plat::CloseAction::None;
    }
}

// Focus moves to the field first, so the supplier's exit handling and its refocus apply to that
// field.
void TF_CondicaoPagamentoCompraDetalhe::B_PesquisaFornecedorClick(QObject *) {
    DBEdit_Fornecedor->setFocus();
    // The search lists only suppliers in situation 'A' that are joined to an entity; a null result
    // means the search was left without a choice.
    const QVariant code = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT f.codigo_fornecedor AS \"Código\", f.razao_social AS \"Razão "
                       "Social\" FROM DORVA_MAT.FORNECEDOR f JOIN DORVA_VEN.V_ENTIDADE e ON "
                       "e.id_entidade = f.id_entidade WHERE f.situacao = 'A'"),
        1, 1, 3, pgWordSearch);
    if (code.isNull())
        return;
    if (!MainTable->isEditing())
        Altera();
    MainTable->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(code);
    // The exit handler is called directly, because picking a supplier does not leave the field. It
    // fills in the name and checks the entity.
    DBEdit_FornecedorExit(DBEdit_Fornecedor);
}

void TF_CondicaoPagamentoCompraDetalhe::DBEdit_FornecedorExit(QObject *) {
    plat::Field &code = MainTable->fieldByName(QStringLiteral("CODIGO_FORNECEDOR"));
    // The supplier's name is looked up among those in situation 'A' only.
    const QVariant legalName = BuscaDescricao(
        QStringLiteral("DORVA_MAT.FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
        QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("SITUACAO = 'A'"), code.value());
    // When the lookup returns a value, the name is stored, and only a non-empty name leads on to
    // the entity check.
    if (!legalName.isNull()) {
        if (!MainTable->isEditing())
            Altera();
        MainTable->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).setValue(legalName);
        if (!legalName.toString().isEmpty()) {
            try {
                checkSupplierActive(code.value());
            } catch (const plat::SilentAbort &) {
                // The focus stays in the field.
                DBEdit_Fornecedor->setFocus();
                // The abort from the check is rethrown, so the exit still fails after the focus
                // has been restored.
                throw;
            }
        }
        return;
    }
    // An emptied field is accepted, which leaves the term without a supplier, that is, a global
    // term.
    if (DBEdit_Fornecedor->text().trimmed().isEmpty())
        return;
    if (!MainTable->isEditing())
        Altera();
    // An unknown or inactive code is cleared together with its name before the error, so it can
    // never be saved.
    MainTable->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).clear();
    code.clear();
    plat::showError(UnknownSupplier);
}

// The grid takes focus first, and the append then fills in the new row in
// Q_PagamentoItemAfterInsert.
void TF_CondicaoPagamentoCompraDetalhe::B_AdicionaClick(QObject *) {
    cxGrid1DBTableView1->setFocus();
    Q_PagamentoItem->append();
}

void TF_CondicaoPagamentoCompraDetalhe::Q_PagamentoItemAfterInsert(plat::Query &query) {
    // A term still being inserted has no stored row yet, so it is saved first. If that save fails,
    // the appended instalment is cancelled and the error is passed on.
    if (MainTable->state() == plat::Query::State::Insert) {
        // The term is written first, so that the instalment has its parent.
        try {
            Grava();
        } catch (...) {
            query.cancel();
            throw;
        }
        // The saved term goes back into edit, so the user can keep changing it.
        Altera();
    }
    // While the defaults are written, fieldChanged ignores them. Without this, setting
    // GERAR_ADIANTAMENTO would post a row with no payment form, which BeforePost refuses. The
    // previous value is restored on leaving, even by an exception.
    const QScopedValueRollback<bool> loading(m_loading, true);
    query.fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA_I"))
        .setAsFloat(ProximoSequencial(QStringLiteral("DORVA_MAT.SQ_CONDICAO_PAGAMENTO_COMPRA_I")));
    query.fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")).value());
    query.fieldByName(QStringLiteral("PERCENTUAL_PAGAMENTO")).setAsInteger(0);
    query.fieldByName(QStringLiteral("GERAR_ADIANTAMENTO")).setAsInteger(0);
}

// The row is put into edit before the search, so the chosen code can be written into it.
void TF_CondicaoPagamentoCompraDetalhe::FormaPagamentoButtonClick(QObject *) {
    if (!Q_PagamentoItem->isEditing())
        Q_PagamentoItem->edit();
    const QVariant code = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT codigo_forma_pagamento AS \"Código\", descricao AS \"Descrição\" "
                       "FROM DORVA_MAT.FORMA_PAGAMENTO"),
        1, 2, 3, pgWordSearch);
    if (code.isNull())
        return;
    {
        // The code is written while loading is on, so fieldChanged does not load the form again;
        // the explicit call that follows does it once.
        const QScopedValueRollback<bool> loading(m_loading, true);
        Q_PagamentoItem->fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(code);
    }
    CarregaFormaPagamento(code);
}

void TF_CondicaoPagamentoCompraDetalhe::fieldChanged(plat::Field *field) {
    // A code typed into the row fills in its payment form.
    if (m_loading || !field || !Q_PagamentoItem->isEditing())
        return;
    // Field names are compared without regard to case.
    if (field->fieldName().compare(QLatin1String("CODIGO_FORMA_PAGAMENTO"), Qt::CaseInsensitive) ==
        0) {
        CarregaFormaPagamento(field->value());
    } else if (field->fieldName().compare(QLatin1String("GERAR_ADIANTAMENTO"),
                                          Qt::CaseInsensitive) == 0) {
        // The box is written as soon as it is ticked.
        Q_PagamentoItem->post();
    }
}

void TF_CondicaoPagamentoCompraDetalhe::CarregaFormaPagamento(const QVariant &code) {
    // Its own field writes, including the code, must not come back through fieldChanged.
    const QScopedValueRollback<bool> loading(m_loading, true);
    if (!Q_PagamentoItem->isEditing())
        Q_PagamentoItem->edit();
    auto paymentForm = readPaymentForm(code);
    plat::Query &item = *Q_PagamentoItem;
    // An unknown code is kept in the row while its description, date and date flag are cleared.
    // Posting that row is later refused by BeforePost.
    if (paymentForm->isEmpty()) {
        item.fieldByName(QStringLiteral("DESCRICAO_FORMA_PAGAMENTO")).clear();
        item.fieldByName(QStringLiteral("DATA")).clear();
        item.fieldByName(QStringLiteral("DATA_FORMA_PAGAMENTO")).clear();
        plat::showWarning(UnknownPaymentForm);
        return;
    }
    item.fieldByName(QStringLiteral("DESCRICAO_FORMA_PAGAMENTO"))
        .setValue(paymentForm->fieldByName(QStringLiteral("DESCRICAO")).value());
    item.fieldByName(QStringLiteral("TIPO"))
        .setValue(paymentForm->fieldByName(QStringLiteral("TIPO")).value());
    item.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(code);
    // Whether this row's date can be typed follows its own payment form.
    const int data = paymentForm->fieldByName(QStringLiteral("DATA")).asInteger();
    // For example, a form with DATA 1 keeps the row's date and lets the cell open, while any other
    // value clears the date and keeps the cell closed.
    item.fieldByName(QStringLiteral("DATA_FORMA_PAGAMENTO")).setAsInteger(data);
    if (data != 1)
        item.fieldByName(QStringLiteral("DATA")).clear();
}

void TF_CondicaoPagamentoCompraDetalhe::Q_PagamentoItemBeforePost(plat::Query &query) {
    // An instalment names a payment form that exists.
    auto paymentForm =
        readPaymentForm(query.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).value());
    // The code is read again at posting, so a code typed and never checked cannot be saved.
    if (paymentForm->isEmpty()) {
        plat::showWarning(UnknownPaymentForm);
        plat::abort();
    }
    // For example, a ticked box passes only with TIPO "VI"; any other type with the box ticked is
    // refused, and an unticked box always passes.
    if (paymentForm->fieldByName(QStringLiteral("TIPO")).asString() != QLatin1String("VI") &&
        query.fieldByName(QStringLiteral("GERAR_ADIANTAMENTO")).asInteger() == 1) {
        plat::showWarning(NoAdvance);
        plat::abort();
    }
}

// Each posted instalment is written to the database at once, and its cached change is then
// cleared.
void TF_CondicaoPagamentoCompraDetalhe::Q_PagamentoItemAfterPost(plat::Query &query) {
    query.applyUpdates();
    query.commitUpdates();
}

// With no instalment, or the query closed, there is nothing to delete.
void TF_CondicaoPagamentoCompraDetalhe::B_ExcluiClick(QObject *) {
    if (!Q_PagamentoItem->isActive() || Q_PagamentoItem->isEmpty())
        return;
    if (!plat::confirm(QStringLiteral("Deseja excluir registro?")))
        return;
    // The delete is applied inside a transaction scope that is committed only after applyUpdates
    // succeeds.
    try {
        plat::TransactionScope transaction(*Q_PagamentoItem->database(),
                                           plat::TransactionPolicy::Own);
        Q_PagamentoItem->remove();
        Q_PagamentoItem->applyUpdates();
        transaction.commit();
    } catch (...) {
        // If the delete fails, the cache is reverted, so the deleted row comes back before the
        // error is passed on.
        Q_PagamentoItem->cancelUpdates();
        throw;
    }
    // The cache is cleared only after the commit has succeeded.
    Q_PagamentoItem->commitUpdates();
}
