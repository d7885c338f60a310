/*
 * Edits one approval header's rules in two tabs, stock (family and group) and direct application
 * (cost object), each with a rule list and a list of amount bands for the current rule.
 * ApprovalFamily holds all that differs between the tabs, and buildTab wires the same handlers to
 * both. The header row of the list window's data source supplies ID_ALCADA_WF; openRules reads
 * each tab's rules by it and every scroll of the rules reopens the bands through
 * updateApprovalAmount. A post passes ruleBeforeSave, which checks and stamps the row, and then
 * ruleAfterSave, which marks the header pending and writes through GravaDataSet. The counters
 * m_filling and m_saving keep the field hooks and the writes from re-entering.
 */
#include "U_Alcadas_Compra_Detalhe.h"

#include "C_PesquisaGlobalXEReport.h"
#include "NumEdit.h"
#include "U_Alcadas_Compra_Copia.h"
#include "U_DORVA7.h"
#include "U_Global_Library.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/ColumnCatalog.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "format/DisplayFormat.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridModel.h"
#include "grids/GridTableView.h"
#include "windows/Glyphs.h"
#include "windows/LayoutBuilder.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolTip>

// What tells the two rule families apart: their tables, keys, sequences,
// statements and subject columns, and the two small differences of their
// behaviour.
struct ApprovalFamily {
    QString name;    // in the components' names: "Estoque", "AplicacaoDireta"
    QString caption; // the tab's caption
    // The table the rule list's updates go to; it is handed to the update object in buildTab.
    QString ruleTable;
    // Upper-case key of a rule; its lower-case form names the parameter of the band list, of the
    // copy statements and of the band count.
    QString ruleKey;
    // fillNewRow takes a new rule's key from this sequence through ProximoSequencial while the row
    // is being filled, before it is saved.
    QString ruleSequence;
    // The sequence the rule copy takes its key from, as the program names it.
    QString copySequence;
    // Also the table approvalAmountChanged counts stored bands in before it lets the amount box be
    // unticked.
    QString bandTable;
    QString bandKey;
    QString bandSequence;
    // Split at its newlines into the query's lines; its only parameter is :id_alcada_wf, the
    // header's key.
    QString sqlRules;
    QString sqlBands;
    // Subjects without a rule in the company (%1), for a new rule or a copy.
    QString sqlPick;
    // The rule's subject fields and the chosen row's column each comes from.
    QList<QPair<QString, int>> subjectFields;
    // The copy's subject parameters and the chosen row's column of each.
    QList<QPair<QString, int>> copyParameters;
    // Parameters: :new_ plus the lower-case rule key for the new key, the lower-case rule key for
    // the source row, and the family's copyParameters for the new subject.
    QString sqlCopyRule;
    // Run only when the source rule has bands; its :sequencia parameter carries bandSequence.
    QString sqlCopyBands;
    // The subject's grid columns: field and caption.
    QList<std::pair<QString, QString>> subjectColumns;
    // A copy tells its success.
    bool tellsCopy;
    // Cancelling a new or changed rule refreshes the rule delete button.
    bool cancelRefreshesDelete;
};

namespace {

// The columns every rule and band list selects besides its own: the
// approvers' names and the last change.
QString commonColumns() {
    // The text ends without a comma, so whatever follows it in a rule statement opens with one.
    // ultima_alteracao falls back to the creation date and user when a row has never been changed,
    // and alterado reads 0 when it is null.
    return QStringLiteral(
        "       a.nivel_1, a.nivel_2, a.nivel_3, a.nivel_4, nvl(a.alterado,0) alterado,\n"
        "       a.data_criacao, a.usuario_criacao, a.data_alteracao, a.usuario_alteracao,\n"
        "       n1.nome nome_n1, n2.nome nome_n2, n3.nome nome_n3, n4.nome nome_n4,\n"
        "       to_char(nvl(a.data_alteracao, a.data_criacao), 'DD/MM/YYYY HH24:mi') || ' - ' ||\n"
        "           nvl(a.usuario_alteracao, a.usuario_criacao) ultima_alteracao\n");
}

QString approverJoins() {
    // Left joins keep a rule whose level is empty or whose username matches no employee; its name
    // column is then null.
    return QStringLiteral("  LEFT JOIN DORVA_RH.FUNCIONARIO n1 ON n1.username = a.nivel_1\n"
                          "  LEFT JOIN DORVA_RH.FUNCIONARIO n2 ON n2.username = a.nivel_2\n"
                          "  LEFT JOIN DORVA_RH.FUNCIONARIO n3 ON n3.username = a.nivel_3\n"
                          "  LEFT JOIN DORVA_RH.FUNCIONARIO n4 ON n4.username = a.nivel_4\n");
}

QString sqlBands(const QString &table, const QString &key, const QString &rule) {
    // The parameter is named after the rule column, as in :id_alcada_wf_grupo, which is the name
    // updateApprovalAmount sets from the lower-cased rule key. Bands come ordered by amount,
    // lowest first.
    return QStringLiteral("SELECT a.%1, a.%2, a.alcada_valor,\n").arg(key, rule) + commonColumns() +
           QStringLiteral("  FROM %1 a\n").arg(table) + approverJoins() +
           QStringLiteral(" WHERE a.%1 = :%1\n ORDER BY a.alcada_valor").arg(rule);
}

// The band copy's statement: every band of the source rule for the new one.
QString sqlCopyBands(const QString &table, const QString &key, const QString &rule) {
    // The arguments fill %1 table, %2 band key, %3 upper-case rule column (used twice), %4 the
    // dialect's next-value expression on the name sequencia, %5 the lower-case rule parameter and
    // %6 the session user. Each copied band gets a fresh key, a creation stamp, no change stamp
    // and ALTERADO 1.
    return QStringLiteral(
               "INSERT INTO %1\n"
               "  (%2, %3, DATA_CRIACAO, USUARIO_CRIACAO, DATA_ALTERACAO,\n"
               "   USUARIO_ALTERACAO, ALCADA_VALOR, NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4,\n"
               "   ALTERADO)\n"
               "SELECT %4, :new_%5, SYSDATE, %6, NULL, NULL, ALCADA_VALOR,\n"
               "       NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, 1\n"
               "  FROM %1\n"
               " WHERE %3 = :%5")
        .arg(table, key, rule.toUpper(), plat::dialect::nextval(QStringLiteral("sequencia")),
             rule.toLower(), plat::dialect::user);
}

const ApprovalFamily &stockFamily() {
    // The family is built once, on the first call, and every later call returns the same object;
    // the tabs keep pointers to it.
    static const ApprovalFamily family = [] {
        ApprovalFamily f;
        f.name = QStringLiteral("Estoque");
        f.caption = QStringLiteral(" Estoque ");
        f.ruleTable = QStringLiteral("DORVA_GER.ALCADA_WF_GRUPO");
        f.ruleKey = QStringLiteral("ID_ALCADA_WF_GRUPO");
        f.ruleSequence = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_GRUPO");
        f.copySequence = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_GRUPO");
        f.bandTable = QStringLiteral("DORVA_GER.ALCADA_WF_GRUPO_VALOR");
        f.bandKey = QStringLiteral("ID_ALCADA_WF_GRUPO_VALOR");
        f.bandSequence = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_GRUPO_VALOR");
        f.sqlRules =
            QStringLiteral("SELECT a.id_alcada_wf_grupo, a.id_alcada_wf, a.codigo_familia,\n"
                           "       a.codigo_grupo, a.alcada_valor,\n") +
            commonColumns() +
            QStringLiteral(",      f.nome familia_descricao, g.nome grupo_descricao\n"
                           "  FROM DORVA_GER.ALCADA_WF_GRUPO a\n"
                           "  JOIN DORVA_MAT.FAMILIA f ON f.codigo_familia = a.codigo_familia\n"
                           "  JOIN DORVA_MAT.GRUPO g\n"
                           "    ON g.codigo_familia = a.codigo_familia\n"
                           "   AND g.codigo_grupo = a.codigo_grupo\n") +
            approverJoins() +
            QStringLiteral(" WHERE a.id_alcada_wf = :id_alcada_wf\n"
                           " ORDER BY a.codigo_familia, a.codigo_grupo");
        f.sqlBands = sqlBands(f.bandTable, QStringLiteral("id_alcada_wf_grupo_valor"),
                              QStringLiteral("id_alcada_wf_grupo"));
        // Offers only family and group pairs that no rule of any header of the company already
        // covers, not just this header's. Its columns 0 to 3 (family code, family name, group
        // code, group name) are the indices used by subjectFields and copyParameters.
        f.sqlPick =
            QStringLiteral("SELECT f.codigo_familia \"Família\", f.nome \"Descrição Família\",\n"
                           "       g.codigo_grupo \"Grupo\", g.nome \"Descrição Grupo\"\n"
                           "  FROM DORVA_MAT.FAMILIA F\n"
                           "  JOIN DORVA_MAT.GRUPO G ON g.codigo_familia = f.codigo_familia\n"
                           " WHERE NOT EXISTS (SELECT 1\n"
                           "                     FROM DORVA_GER.ALCADA_WF_GRUPO ag\n"
                           "                     JOIN DORVA_GER.ALCADA_WF aw ON aw.id_alcada_wf = "
                           "ag.id_alcada_wf\n"
                           "                    WHERE aw.codigo_empresa = :codigo_empresa\n"
                           "                      AND ag.codigo_familia = f.codigo_familia\n"
                           "                      AND ag.codigo_grupo = g.codigo_grupo)\n"
                           " ORDER BY f.codigo_familia, g.codigo_grupo");
        // Each pair takes the picked row's text at that column; the codes come from columns 0 and
        // 2.
        f.subjectFields = {{QStringLiteral("CODIGO_FAMILIA"), 0},
                           {QStringLiteral("FAMILIA_DESCRICAO"), 1},
                           {QStringLiteral("CODIGO_GRUPO"), 2},
                           {QStringLiteral("GRUPO_DESCRICAO"), 3}};
        f.copyParameters = {{QStringLiteral("codigo_familia"), 0},
                            {QStringLiteral("codigo_grupo"), 2}};
        // The copy keeps the source row's header, amount box and approvers; only the key, the
        // subject and the stamps are new, and it is marked ALTERADO 1.
        f.sqlCopyRule =
            QStringLiteral(
                "INSERT INTO DORVA_GER.ALCADA_WF_GRUPO\n"
                "  (ID_ALCADA_WF_GRUPO, ID_ALCADA_WF, DATA_CRIACAO, USUARIO_CRIACAO, "
                "DATA_ALTERACAO,\n"
                "   USUARIO_ALTERACAO, CODIGO_FAMILIA, CODIGO_GRUPO, ALCADA_VALOR,\n"
                "   NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, ALTERADO)\n"
                "SELECT :new_id_alcada_wf_grupo, ID_ALCADA_WF, SYSDATE, %1, NULL, NULL,\n"
                "       :codigo_familia, :codigo_grupo, ALCADA_VALOR,\n"
                "       NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, 1\n"
                "  FROM DORVA_GER.ALCADA_WF_GRUPO\n"
                " WHERE ID_ALCADA_WF_GRUPO = :id_alcada_wf_grupo")
                .arg(plat::dialect::user);
        // Given the upper-case keys; sqlCopyBands itself lower-cases the rule key for the
        // parameter names.
        f.sqlCopyBands = sqlCopyBands(f.bandTable, f.bandKey, f.ruleKey);
        f.subjectColumns = {{QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("Família")},
                            {QStringLiteral("FAMILIA_DESCRICAO"), QStringLiteral("Descrição")},
                            {QStringLiteral("CODIGO_GRUPO"), QStringLiteral("Grupo")},
                            {QStringLiteral("GRUPO_DESCRICAO"), QStringLiteral("Descrição")}};
        // Only the stock family announces a finished copy and refreshes its delete button when a
        // rule edit is cancelled.
        f.tellsCopy = true;
        f.cancelRefreshesDelete = true;
        return f;
    }();
    return family;
}

const ApprovalFamily &directApplicationFamily() {
    static const ApprovalFamily family = [] {
        ApprovalFamily f;
        f.name = QStringLiteral("AplicacaoDireta");
        f.caption = QStringLiteral(" Aplicação Direta");
        f.ruleTable = QStringLiteral("DORVA_GER.ALCADA_WF_CUSTO");
        f.ruleKey = QStringLiteral("ID_ALCADA_WF_CUSTO");
        f.ruleSequence = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_CUSTO");
        f.copySequence = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_custo");
        f.bandTable = QStringLiteral("DORVA_GER.ALCADA_WF_CUSTO_VALOR");
        f.bandKey = QStringLiteral("ID_ALCADA_WF_CUSTO_VALOR");
        f.bandSequence = QStringLiteral("DORVA_GER.SQ_ALCADA_WF_CUSTO_VALOR");
        f.sqlRules =
            QStringLiteral("SELECT a.id_alcada_wf_custo, a.id_alcada_wf, a.codigo_objeto_custo,\n"
                           "       a.alcada_valor,\n") +
            commonColumns() +
            QStringLiteral(",      o.descricao objeto_custo_descricao\n"
                           "  FROM DORVA_GER.ALCADA_WF_CUSTO a\n"
                           "  JOIN DORVA_GER.OBJETO_CUSTO o\n"
                           "    ON o.codigo_objeto_custo = a.codigo_objeto_custo\n") +
            approverJoins() +
            QStringLiteral(" WHERE a.id_alcada_wf = :id_alcada_wf\n"
                           " ORDER BY o.descricao");
        f.sqlBands = sqlBands(f.bandTable, QStringLiteral("id_alcada_wf_custo_valor"),
                              QStringLiteral("id_alcada_wf_custo"));
        // Columns 0 (code) and 1 (description) feed subjectFields and the copy's single parameter.
        f.sqlPick = QStringLiteral(
            "SELECT o.codigo_objeto_custo \"Código\", o.descricao \"Descrição\"\n"
            "  FROM DORVA_GER.OBJETO_CUSTO o\n"
            " WHERE NOT EXISTS (SELECT 1\n"
            "                     FROM DORVA_GER.ALCADA_WF_CUSTO ac\n"
            "                     JOIN DORVA_GER.ALCADA_WF aw ON aw.id_alcada_wf = "
            "ac.id_alcada_wf\n"
            "                    WHERE aw.codigo_empresa = :codigo_empresa\n"
            "                      AND ac.codigo_objeto_custo = o.codigo_objeto_custo)\n"
            " ORDER BY o.descricao");
        f.subjectFields = {{QStringLiteral("CODIGO_OBJETO_CUSTO"), 0},
                           {QStringLiteral("OBJETO_CUSTO_DESCRICAO"), 1}};
        f.copyParameters = {{QStringLiteral("codigo_objeto_custo"), 0}};
        f.sqlCopyRule =
            QStringLiteral(
                "INSERT INTO DORVA_GER.ALCADA_WF_CUSTO\n"
                "  (ID_ALCADA_WF_CUSTO, ID_ALCADA_WF, DATA_CRIACAO, USUARIO_CRIACAO, "
                "DATA_ALTERACAO,\n"
                "   USUARIO_ALTERACAO, CODIGO_OBJETO_CUSTO, ALCADA_VALOR,\n"
                "   NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, ALTERADO)\n"
                "SELECT :new_id_alcada_wf_custo, ID_ALCADA_WF, SYSDATE, %1, NULL, NULL,\n"
                "       :codigo_objeto_custo, ALCADA_VALOR,\n"
                "       NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, 1\n"
                "  FROM DORVA_GER.ALCADA_WF_CUSTO\n"
                " WHERE ID_ALCADA_WF_CUSTO = :id_alcada_wf_custo")
                .arg(plat::dialect::user);
        f.sqlCopyBands = sqlCopyBands(f.bandTable, f.bandKey, f.ruleKey);
        f.subjectColumns = {
            {QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("Código Objeto Custo")},
            {QStringLiteral("OBJETO_CUSTO_DESCRICAO"), QStringLiteral("Descrição")}};
        f.tellsCopy = false;
        f.cancelRefreshesDelete = false;
        return f;
    }();
    return family;
}

// Marks the columns a user fills in; OnCellStyle compares each header colour with it to pick the
// precomputed shades.
const QColor Highlight(255, 255, 128);
const QColor oddRow(215, 215, 215);
const QColor Navy(0, 0, 128);

const QString MissingAmountMessage = QStringLiteral("O valor da Alçada não foi informado!");
const QString RelatedBandsMessage =
    QStringLiteral("Existem registros de alçadas de valores relacionados. Você precisa "
                   "eliminá-los antes de excluir o registro.");
const QString BandsOnUntickMessage =
    QStringLiteral("Existem registros de alçadas de valores relacionados. Você precisa "
                   "eliminá-los antes de desmarcar esta opção.");
const QString SaveAndAddQuestion = QStringLiteral(
    "Há alterações não salvas, deseja salvar e continuar adicionando um novo registro?");
const QString LeaveQuestion = QStringLiteral(
    "Há alterações realizadas que não foram salvas, deseja realmente sair sem salvá-las?");

// Active employees with a username; locateEmployee takes the name from column 1 and the username
// from column 2.
const QString EmployeePick = QStringLiteral(
    "select id_entidade \"ID\", nome \"Nome\", username \"Username\" from DORVA_RH.FUNCIONARIO "
    "where situacao = 'A' and username is not null order by nome");

plat::Database &connection() {
    return *Global_Library->DBXConnection;
}

// The header's pending mark as stored: changed now by the session's user.
void savePending(double headerKey) {
    // Written straight to the header table on the connection, outside the cached lists, with the
    // header's key as the only parameter; called inside the write transaction.
    connection().execute(plat::dialect::withSysdate(
                             QStringLiteral("UPDATE DORVA_GER.ALCADA_WF SET SITUACAO = 2,"
                                            " USUARIO_ALTERACAO = %1, DATA_ALTERACAO = SYSDATE"
                                            " WHERE ID_ALCADA_WF = :id_alcada_wf")
                                 .arg(plat::dialect::user)),
                         {{QStringLiteral("id_alcada_wf"), headerKey}});
}

// The level (1 to 4) of an approver column: the last character of its
// field (NOME_N1 ... NOME_N4); 0 for any other column.
int levelOfColumn(const plat::GridColumn *column) {
    // The prefix test ignores case. NOME_N3 gives 3, while NOME_N5 or NOME_NX gives 0, since toInt
    // yields 0 on a non-digit.
    if (!column || !column->fieldName().startsWith(QLatin1String("NOME_N"), Qt::CaseInsensitive))
        return 0;
    const int level = column->fieldName().right(1).toInt();
    return level >= 1 && level <= 4 ? level : 0;
}

// One pick in the multi-select look-up, in single selection: the chosen
// row's texts, or none on cancel.
std::optional<QStringList> pick(const QString &sql, const QVariantMap &parameters = {}) {
    // The shared look-up window is given all three settings on every call, so an empty parameter
    // map replaces the one left by an earlier pick.
    F_PesquisaGlobalXEReport->parametrosPesquisa.Sql = sql;
    F_PesquisaGlobalXEReport->parametrosPesquisa.Parametros = parameters;
    F_PesquisaGlobalXEReport->parametrosPesquisa.utilizaMultiplasSelecao = false;
    return F_PesquisaGlobalXEReport->Open();
}

// Counts while it lives (a save or a filling in progress).
struct Counting {
    // Increments on construction and decrements on destruction, also when an exception unwinds, so
    // nested counts leave the counter non-zero until the outermost one ends.
    explicit Counting(int &counter) : counter(counter) { ++counter; }
    ~Counting() { --counter; }
    int &counter;
};

// The grids' cells: approver cells carry their button, amounts are typed
// with the workstation's separators.
class CellsDelegate : public QStyledItemDelegate {
public:
    CellsDelegate(plat::GridTableView *view,
                  std::function<void(plat::GridTableView *, const QModelIndex &)> clicked)
        : QStyledItemDelegate(view), m_view(view), m_clicked(std::move(clicked)) {}

    // A cell's text with its margins (and an approver's with room for its
    // button beside it, as a row of the view draws it), measured by the
    // text alone: fitting the columns measures many rows.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const QStyle *style = m_view->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
        // Check-box cells are sized by the style's indicator alone, whatever their text.
        if (index.data(Qt::CheckStateRole).isValid())
            return {style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_view) + 2 * margin,
                    style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, m_view)};
        // For example 50 pixels of text with a margin of 3 gives 50 + 6 + 1 = 57 pixels, one line
        // of the font high.
        QSize size(textWidth(option, index.data(Qt::DisplayRole).toString()) + 2 * margin + 1,
                   option.fontMetrics.height());
        if (level(index)) {
            // The button's width depends on the row height, so it is measured on a row as tall as
            // the view's default section.
            const QRect row(0, 0, size.width(), m_view->verticalHeader()->defaultSectionSize());
            size.rwidth() += TF_Alcadas_Compra_Detalhe::levelButtonArea(row).width() + 1;
        }
        return size;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (!level(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem text = option;
        // The text is cut at the button's left edge so the two never overlap.
        text.rect.setRight(TF_Alcadas_Compra_Detalhe::levelButtonArea(option.rect).left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton button;
        button.rect = TF_Alcadas_Compra_Detalhe::levelButtonArea(option.rect);
        // An empty approver cell shows the find glyph, which picks an employee; a filled one shows
        // the cancel glyph, which unlinks it.
        button.icon = plat::glyph(isEmptyCell(index) ? plat::Glyph::Find : plat::Glyph::Cancel);
        button.iconSize = QSize(12, 12);
        button.state = QStyle::State_Raised;
        // The button is drawn disabled while the view is read-only, matching editorEvent, which
        // then passes no click on.
        if (!m_view->isReadOnly())
            button.state |= QStyle::State_Enabled;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        // A release inside the button is consumed even on a read-only view, so it never starts the
        // cell's own editing; the handler is called only when the view can be edited.
        if (level(index) && event->type() == QEvent::MouseButtonRelease &&
            TF_Alcadas_Compra_Detalhe::levelButtonArea(option.rect)
                .contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            if (!m_view->isReadOnly())
                m_clicked(m_view, index);
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override {
        // Over the button the tooltip names what a click will do, following the same empty-cell
        // test as the glyph.
        if (level(index) &&
            TF_Alcadas_Compra_Detalhe::levelButtonArea(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(),
                               isEmptyCell(index) ? QStringLiteral("Localizar Funcionário")
                                                  : QStringLiteral("Denvincular Funcionário"),
                               view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        // Only a text-kind ALCADA_VALOR column gets the numeric editor; every other cell keeps the
        // default one.
        if (!isAmountColumn(index))
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *edit = new TNumEdit(parent);
        edit->setObjectName(QStringLiteral("edtAlcadaValor"));
        edit->setDecimals(2);
        // The editor's limits come from the list's own field, when the model has one for that
        // column.
        if (const plat::Field *amount = m_view->gridModel()->fieldAt(index.column()))
            edit->setLimits(plat::numberLimits(*amount));
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        if (auto *edit = qobject_cast<TNumEdit *>(editor))
            edit->setValue(index.data(Qt::EditRole).toDouble());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        if (auto *edit = qobject_cast<TNumEdit *>(editor))
            model->setData(index, edit->text().trimmed().isEmpty() ? QVariant() : edit->value());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    int level(const QModelIndex &index) const {
        return levelOfColumn(m_view->columnAt(index.column()));
    }
    bool isAmountColumn(const QModelIndex &index) const {
        const plat::GridColumn *column = m_view->columnAt(index.column());
        return column && column->fieldName() == QLatin1String("ALCADA_VALOR") &&
               column->kind() == plat::GridColumn::Kind::Text;
    }
    bool isEmptyCell(const QModelIndex &index) const {
        return index.data(Qt::DisplayRole).toString().trimmed().isEmpty();
    }
    // A text's width as the sum of its characters' advances, each measured
    // once per font: never narrower than the text as drawn.
    int textWidth(const QStyleOptionViewItem &option, const QString &text) const {
        // The cached widths belong to one font; a different font empties the cache before
        // measuring.
        if (option.font != m_font) {
            m_widths.clear();
            m_font = option.font;
        }
        int width = 0;
        for (const QChar c : text) {
            auto it = m_widths.constFind(c.unicode());
            if (it == m_widths.cend())
                it = m_widths.insert(c.unicode(), option.fontMetrics.horizontalAdvance(c));
            width += *it;
        }
        return width;
    }

    mutable QHash<char16_t, int> m_widths;
    mutable QFont m_font;
    plat::GridTableView *m_view;
    std::function<void(plat::GridTableView *, const QModelIndex &)> m_clicked;
};

} // namespace

// Keeps hue and saturation and sets the lightness from a percentage clamped to 0 to 100, scaled to
// 255 and capped at 240 out of 240. For 90: 90 * 255 / 100 = 229, giving 229 / 240, about 0.954;
// for 85: 216 / 240 = 0.9; from 95 upward the cap gives white.
QColor AjustaLuminosidade(const QColor &colour, int lightness) {
    const int p = qBound(0, lightness, 100);
    const int l = qMin(240, p * 255 / 100);
    const QColor hsl = colour.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), l / 240.0);
}

// A square on the cell's right edge, at most 18 pixels wide and as tall as the cell. A cell from x
// 100 to 199, 22 high, gives x 182, width 18.
QRect TF_Alcadas_Compra_Detalhe::levelButtonArea(const QRect &cell) {
    const int side = qMin(18, cell.height());
    return QRect(cell.right() - side + 1, cell.top(), side, cell.height());
}

// list is the data source of the header rows; the company look-up and both texts are bound to it,
// so choosing a company writes the header's CODIGO_EMPRESA.
TF_Alcadas_Compra_Detalhe::TF_Alcadas_Compra_Detalhe(QWidget *parent, plat::DataSource *list)
    : TCF_DetailGridXE(parent), m_list(list) {
    setObjectName(QStringLiteral("F_Alcadas_Compra_Detalhe"));
    setWindowTitle(QStringLiteral("Alçadas de Compras Suprimentos Detalhes"));
    setBorderStyle(plat::BorderStyle::Sizeable);
    using namespace plat::layout;

    // Without the exception the statement has no parameter; it lists every company the user may
    // work in and is reopened on each show.
    qryEmpresa = createCompanyQuery(this, false);
    dsEmpresa = new plat::DataSource(qryEmpresa, this);
    dsEmpresa->setObjectName(QStringLiteral("dsEmpresa"));

    auto *topPanel = new QWidget(clientArea());
    topPanel->setObjectName(QStringLiteral("pnlTopo"));
    lblEmpresa = new QLabel(QStringLiteral("E&mpresa"), topPanel);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    Combo_Empresa = new plat::DBLookupComboBox(topPanel);
    Combo_Empresa->setObjectName(QStringLiteral("Combo_Empresa"));
    Combo_Empresa->setListSource(dsEmpresa);
    Combo_Empresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    Combo_Empresa->setDataField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->setDataSource(list);
    Combo_Empresa->setMinimumWidth(340);
    lblEmpresa->setBuddy(Combo_Empresa);
    lblUltimaAplicacao = new QLabel(QStringLiteral("Última Aplicação"), topPanel);
    lblUltimaAplicacao->setObjectName(QStringLiteral("lblUltimaAplicacao"));
    txtUltimaAplicacao = new plat::DBText(list, QStringLiteral("ULTIMA_ALTERACAO"), topPanel);
    txtUltimaAplicacao->setObjectName(QStringLiteral("txtUltimaAplicacao"));
    txtUltimaAplicacao->setMinimumWidth(txtUltimaAplicacao->fontMetrics().horizontalAdvance(
        QStringLiteral("00/00/0000 00:00:00 - WWWWWWWWWWWW")));
    lblSituacao = new QLabel(QStringLiteral("Situação"), topPanel);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    txtSituacao = new plat::DBText(list, QStringLiteral("SITUACAO_DESCRICAO"), topPanel);
    txtSituacao->setObjectName(QStringLiteral("txtSituacao"));
    QFont bold = txtSituacao->font();
    bold.setBold(true);
    txtSituacao->setFont(bold);
    txtSituacao->setMinimumWidth(txtSituacao->fontMetrics().horizontalAdvance(
        QStringLiteral("Possui alterações pendentes")));
    // clang-format off
    Row{
        lblEmpresa, Combo_Empresa, st,
        Grid{lblUltimaAplicacao, txtUltimaAplicacao, br,
             lblSituacao, txtSituacao},
    }.attachTo(topPanel);
    // clang-format on

    pgcAlcadas = new QTabWidget(clientArea());
    pgcAlcadas->setObjectName(QStringLiteral("pgcAlcadas"));
    buildTab(stockTab, stockFamily());
    buildTab(directApplicationTab, directApplicationFamily());
    // These members name the same lists as the tabs, for the handlers that walk all four lists.
    Q_Estoque = stockTab.rules;
    Q_EstoqueValor = stockTab.bands;
    Q_AplicacaoDireta = directApplicationTab.rules;
    Q_AplicacaoDiretaValor = directApplicationTab.bands;

    Column{Margins{6, 4, 6, 6}, topPanel, Grow(pgcAlcadas)}.attachTo(clientArea());

    OnShow = [this](QObject *sender) { FormShow(sender); };
    resize(1320, 660);
}

TF_Alcadas_Compra_Detalhe::~TF_Alcadas_Compra_Detalhe() {
    // The grids may not outlive the rows they show.
    for (ApprovalTab *tab : {&stockTab, &directApplicationTab}) {
        tab->rulesView->setDataSet(nullptr);
        tab->bandsView->setDataSet(nullptr);
    }
}

// Builds a tab's page, lists, grids and buttons and hooks the lists' events; the handlers take the
// tab by pointer, and the tab is a member of this window, so it lives as long as they do.
void TF_Alcadas_Compra_Detalhe::buildTab(ApprovalTab &tab, const ApprovalFamily &family) {
    using namespace plat::layout;
    tab.family = &family;
    const QString &n = family.name;
    tab.page = new QWidget(pgcAlcadas);
    tab.page->setObjectName(QStringLiteral("ts") + n);
    pgcAlcadas->addTab(tab.page, family.caption);

    tab.rules = new plat::Query(this);
    tab.rules->setObjectName(QStringLiteral("Q_") + n);
    tab.rules->setDatabase(Global_Library->DBXConnection);
    // Changes stay cached in the list until GravaDataSet applies them; FormClose can still drop
    // them with cancelUpdates.
    tab.rules->setCachedUpdates(true);
    tab.rules->sql() = family.sqlRules.split(u'\n');
    // The update object is given the family's rule table, the same way the band list gets its band
    // table below.
    new TUpdateTableXE(tab.rules, family.ruleTable);
    tab.rulesSource = new plat::DataSource(tab.rules, this);
    tab.rulesSource->setObjectName(QStringLiteral("ds") + n);
    tab.bands = new plat::Query(this);
    tab.bands->setObjectName(QStringLiteral("Q_") + n + QStringLiteral("Valor"));
    tab.bands->setDatabase(Global_Library->DBXConnection);
    tab.bands->setCachedUpdates(true);
    tab.bands->sql() = family.sqlBands.split(u'\n');
    new TUpdateTableXE(tab.bands, family.bandTable);
    tab.bandsSource = new plat::DataSource(tab.bands, this);
    tab.bandsSource->setObjectName(QStringLiteral("ds") + n + QStringLiteral("Valor"));

    tab.rulesGrid = new plat::Grid(tab.page, QStringLiteral("grd") + n);
    tab.rulesView = tab.rulesGrid->createTableView(QStringLiteral("tv") + n);
    tab.rulesView->setDataSet(tab.rules);
    buildGrid(tab, tab.rulesView, false);
    tab.bandsGrid = new plat::Grid(tab.page, QStringLiteral("grd") + n + QStringLiteral("Valor"));
    tab.bandsView =
        tab.bandsGrid->createTableView(QStringLiteral("tv") + n + QStringLiteral("Valor"));
    tab.bandsView->setDataSet(tab.bands);
    buildGrid(tab, tab.bandsView, true);

    auto button = [&](const QString &name, const QString &hint, plat::Glyph glyph) {
        auto *b = new plat::ToolButton(tab.page, name, QString(), hint);
        b->setGlyph(plat::glyph(glyph));
        b->setDesignSize(QSize(26, 26));
        return b;
    };
    tab.addButton = button(QStringLiteral("btnAdicionar") + n, QStringLiteral("Adicionar registro"),
                           plat::Glyph::New);
    tab.deleteButton = button(QStringLiteral("btnExcluir") + n, QStringLiteral("Excluir registro"),
                              plat::Glyph::Delete);
    tab.copyButton =
        button(QStringLiteral("btnCopiar") + n,
               QStringLiteral("Criar nova regra com base na selecionda"), plat::Glyph::Details);
    tab.addBandButton = button(QStringLiteral("btnAdicionar") + n + QStringLiteral("Valor"),
                               QStringLiteral("Adicionar registro"), plat::Glyph::New);
    tab.deleteBandButton = button(QStringLiteral("btnExcluir") + n + QStringLiteral("Valor"),
                                  QStringLiteral("Excluir registro"), plat::Glyph::Delete);
    tab.bandsLabel = new QLabel(QStringLiteral("Alçadas por Valor:"), tab.page);
    tab.bandsLabel->setObjectName(QStringLiteral("lblAlcadasValor") + n);

    // clang-format off
    Column{
        Grow(Row{Grow(tab.rulesGrid),
                 Column{tab.addButton, tab.deleteButton, tab.copyButton, st}}, 3),
        tab.bandsLabel,
        Grow(Row{Grow(tab.bandsGrid),
                 Column{tab.addBandButton, tab.deleteBandButton, st}}, 2),
    }.attachTo(tab.page);
    // clang-format on

    ApprovalTab *a = &tab;
    tab.addButton->OnClick = [this, a](QObject *) { addRule(*a); };
    tab.deleteButton->OnClick = [this, a](QObject *) { deleteRule(*a); };
    tab.copyButton->OnClick = [this, a](QObject *) { CopiaRegra(*a); };
    tab.addBandButton->OnClick = [this, a](QObject *) { addBand(*a); };
    tab.deleteBandButton->OnClick = [this, a](QObject *) { deleteBand(*a); };

    tab.rules->afterOpen = [this, a](plat::Query &q) {
        SetFlagKey(q, {a->family->ruleKey});
        SetFlagField(q,
                     {QStringLiteral("NOME_N1"), QStringLiteral("NOME_N2"),
                      QStringLiteral("NOME_N3"), QStringLiteral("NOME_N4"),
                      QStringLiteral("ULTIMA_ALTERACAO"), QStringLiteral("FAMILIA_DESCRICAO"),
                      QStringLiteral("GRUPO_DESCRICAO"), QStringLiteral("OBJETO_CUSTO_DESCRICAO")},
                     {});
        // The amount hook is set again after every open, so each opening of the list gets the
        // handler.
        q.fieldByName(QStringLiteral("ALCADA_VALOR")).onChange = [this, a](plat::Field &) {
            approvalAmountChanged(*a);
        };
        // The delete button also follows the read-only flag, so a looked-at header never offers
        // deletion.
        a->deleteButton->setEnabled(!q.isEmpty() && !m_readOnly);
        // A list with rows scrolls to its first one next, which refreshes it.
        if (q.isEmpty())
            updateApprovalAmount(*a);
    };
    tab.rules->afterScroll = [this, a](plat::Query &) { updateApprovalAmount(*a); };
    // The new row is filled under m_filling, so setting ALCADA_VALOR to 0 does not run
    // approvalAmountChanged, which would post the half-made row.
    tab.rules->onNewRecord = [this, a](plat::Query &q) {
        const Counting counting(m_filling);
        fillNewRow(q, a->family->ruleKey, a->family->ruleSequence);
        // A new rule belongs to the header shown; headerId is 0 without a header list.
        q.fieldByName(QStringLiteral("ID_ALCADA_WF")).setAsFloat(headerId());
        q.fieldByName(QStringLiteral("ALCADA_VALOR")).setAsInteger(0);
    };
    tab.rules->beforePost = [this, a](plat::Query &q) { ruleBeforeSave(*a, q, false); };
    tab.rules->afterPost = [this, a](plat::Query &) { ruleAfterSave(*a, false); };
    // Only the stock family refreshes its delete button after a cancelled edit.
    tab.rules->afterCancel = [this, a](plat::Query &q) {
        if (a->family->cancelRefreshesDelete)
            a->deleteButton->setEnabled(!q.isEmpty() && !m_readOnly);
    };

    tab.bands->afterOpen = [this, a](plat::Query &q) {
        SetFlagKey(q, {a->family->bandKey});
        SetFlagField(q,
                     {QStringLiteral("NOME_N1"), QStringLiteral("NOME_N2"),
                      QStringLiteral("NOME_N3"), QStringLiteral("NOME_N4"),
                      QStringLiteral("ULTIMA_ALTERACAO")},
                     {});
        a->deleteBandButton->setEnabled(!q.isEmpty() && !m_readOnly);
    };
    // A new band takes the key of the rule under the rules list's cursor, so it joins the rule
    // whose bands are on show.
    tab.bands->onNewRecord = [this, a](plat::Query &q) {
        fillNewRow(q, a->family->bandKey, a->family->bandSequence);
        q.fieldByName(a->family->ruleKey)
            .setValue(a->rules->fieldByName(a->family->ruleKey).value());
    };
    tab.bands->beforePost = [this, a](plat::Query &q) { ruleBeforeSave(*a, q, true); };
    tab.bands->afterPost = [this, a](plat::Query &) { ruleAfterSave(*a, true); };
}

void TF_Alcadas_Compra_Detalhe::buildGrid(ApprovalTab &tab, plat::GridTableView *view,
                                          bool forBands) {
    // The view's name prefixes each column's name, keeping the columns of the four grids apart.
    const QString prefix = view->objectName();
    // Every column as wide as its caption and values.
    auto column = [&](const QString &field, const QString &caption) {
        plat::GridColumn *c = view->createColumn(prefix + field, field, caption);
        // Every column starts read-only; only the amount column is opened for editing, and the
        // approver columns change through their buttons.
        c->setReadOnly(true);
        return c;
    };
    if (forBands) {
        plat::GridColumn *value =
            column(QStringLiteral("ALCADA_VALOR"), QStringLiteral("Alçada até R$"));
        value->setDisplayFormat(QStringLiteral(",0.00"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setReadOnly(false);
        // Bands are shown by ascending amount, as their statement reads them.
        value->setSortOrder(plat::GridColumn::Sort::Ascending);
    } else {
        column(tab.family->ruleKey, QStringLiteral("Regra #"));
        for (const auto &[field, caption] : tab.family->subjectColumns)
            column(field, caption);
        plat::GridColumn *value =
            column(QStringLiteral("ALCADA_VALOR"), QStringLiteral("Alçada Valor"));
        // The rule's amount column is a check box over the values 1 and 0, the values
        // updateApprovalAmount and approvalAmountChanged test.
        value->setCheckBox(1, 0);
        value->setReadOnly(false);
        value->setHeaderColor(Highlight);
    }
    for (int level = 1; level <= 4; ++level) {
        plat::GridColumn *c =
            column(QStringLiteral("NOME_N%1").arg(level), QStringLiteral("Nível %1").arg(level));
        // A rule's approver headers are always highlighted; a band's headers are coloured by
        // updateApprovalAmount.
        if (!forBands)
            c->setHeaderColor(Highlight);
    }
    column(QStringLiteral("ULTIMA_ALTERACAO"), QStringLiteral("Alterado em"));
    // One line a row: what does not fit is cut with an ellipsis.
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);

    view->setItemDelegate(
        new CellsDelegate(view, [this](plat::GridTableView *v, const QModelIndex &index) {
            // The click is run through plat::guarded with this window, as FormClose runs its
            // posts.
            plat::guarded(this, [&] { levelButtonClick(v, index); });
        }));
    view->OnCellStyle = [](const plat::GridCell &cell, plat::CellStyle &style) {
        // The highlighted columns' two shades, worked out once: this runs
        // for every cell drawn.
        static const QColor highlight[2] = {AjustaLuminosidade(Highlight, 90),
                                            AjustaLuminosidade(Highlight, 85)};
        const bool odd = cell.row % 2 == 1;
        const QColor header = cell.column->headerColor();
        // A header in Highlight takes the precomputed shades; another valid header colour is
        // adjusted per cell; without one, odd rows are grey and even rows keep the view's own
        // background.
        if (header == Highlight)
            style.background = highlight[odd];
        else if (header.isValid())
            style.background = AjustaLuminosidade(header, odd ? 85 : 90);
        else if (odd)
            style.background = oddRow;
        // The last-change text is red on rows whose ALTERADO is 1, the mark each save and copy
        // sets.
        if (cell.column->fieldName() == QLatin1String("ULTIMA_ALTERACAO") &&
            cell.valueOf(QStringLiteral("ALTERADO")).toInt() == 1)
            style.textColor = Qt::red;
    };
    // A press records the view, the column and the list it shows, the same state levelButtonClick
    // sets before using it.
    connect(view, &QAbstractItemView::pressed, this, [this, view](const QModelIndex &index) {
        vNivelView = view;
        vNivel = view->columnAt(index.column());
        vQuery = view->dataSet();
    });
}

double TF_Alcadas_Compra_Detalhe::headerId() const {
    // Without a header list the key is 0, which openRules then passes as the rules' parameter.
    return MainTable ? MainTable->fieldByName(QStringLiteral("ID_ALCADA_WF")).asFloat() : 0;
}

ApprovalTab &TF_Alcadas_Compra_Detalhe::tabOf(const plat::Query *list) {
    // Any list that is not one of the direct-application pair, null included, maps to the stock
    // tab.
    return list == directApplicationTab.rules || list == directApplicationTab.bands
               ? directApplicationTab
               : stockTab;
}

void TF_Alcadas_Compra_Detalhe::paintStatus(int status) {
    QPalette palette = txtSituacao->palette();
    // Status 1 is painted navy; any other status, such as the pending 2, red.
    palette.setColor(QPalette::WindowText, status == 1 ? Navy : QColor(Qt::red));
    txtSituacao->setPalette(palette);
}

void TF_Alcadas_Compra_Detalhe::refuseReadOnly() const {
    refuseWithout(m_readOnly, NoChangeRight);
}

void TF_Alcadas_Compra_Detalhe::FormShow(QObject *sender) {
    // A header the user may not change is only looked at.
    m_readOnly = NO_Update && MainTable && MainTable->state() == plat::Query::State::Edit;
    m_newHeaderSaved = false;
    // The window always reopens on the stock tab.
    pgcAlcadas->setCurrentWidget(stockTab.page);
    applyReadOnly();
    qryEmpresa->close();
    qryEmpresa->open();
    // Reopening each tab's rules also resets its bands through the scroll that follows the open.
    openRules(directApplicationTab);
    openRules(stockTab);
    // The status colour is painted only when there is a header row to read it from.
    if (MainTable && !MainTable->isEmpty())
        paintStatus(MainTable->fieldByName(QStringLiteral("SITUACAO")).asInteger());
    TCF_DetailGridXE::FormShow(sender);
    stockTab.rulesView->setFocus();
    stockTab.rulesView->setFocusedColumn(stockTab.rulesView->columnAt(0));
}

void TF_Alcadas_Compra_Detalhe::openRules(ApprovalTab &tab) {
    // The bands are closed first, so none stay open for a rule of the earlier header while the
    // rules reopen.
    tab.bands->close();
    tab.rules->close();
    tab.rules->paramByName(QStringLiteral("id_alcada_wf")).setAsFloat(headerId());
    // Opened on its first row; the band area follows it.
    tab.rules->open();
}

void TF_Alcadas_Compra_Detalhe::applyReadOnly() {
    for (ApprovalTab *tab : {&stockTab, &directApplicationTab}) {
        tab->rulesView->setReadOnly(m_readOnly);
        tab->bandsView->setReadOnly(m_readOnly);
        tab->addButton->setEnabled(!m_readOnly);
        tab->copyButton->setEnabled(!m_readOnly);
        // Deleting needs an open, non-empty rule list besides the right to change.
        tab->deleteButton->setEnabled(!m_readOnly && tab->rules->isActive() &&
                                      !tab->rules->isEmpty());
    }
    // "&Novo" and "&Grava" are switched off (and given back) by the base's
    // read-only view.
}

void TF_Alcadas_Compra_Detalhe::AtualizaAlcadaValorEstoque() {
    updateApprovalAmount(stockTab);
}

void TF_Alcadas_Compra_Detalhe::AtualizaAlcadaValorAplicacaoDireta() {
    updateApprovalAmount(directApplicationTab);
}

void TF_Alcadas_Compra_Detalhe::updateApprovalAmount(ApprovalTab &tab) {
    // Bands apply only when the current rule's box holds 1; an unopened or empty rule list counts
    // as unticked.
    const bool byAmount = tab.rules->isActive() && !tab.rules->isEmpty() &&
                          tab.rules->fieldByName(QStringLiteral("ALCADA_VALOR")).asInteger() == 1;
    for (plat::GridColumn *column : tab.bandsView->columns())
        if (column->fieldName() != QLatin1String("ULTIMA_ALTERACAO"))
            column->setHeaderColor(byAmount ? Highlight : QColor());
    tab.addBandButton->setEnabled(byAmount && !m_readOnly);
    tab.bandsGrid->setEnabled(byAmount);
    tab.bandsLabel->setEnabled(byAmount);
    // Without bands the list is closed; deleteRule then sees no bands and the disabled grid shows
    // no rows.
    if (!byAmount) {
        tab.deleteBandButton->setEnabled(false);
        tab.bands->close();
        return;
    }
    // For example ID_ALCADA_WF_GRUPO becomes id_alcada_wf_grupo, the parameter name sqlBands
    // built.
    const QString parameter = tab.family->ruleKey.toLower();
    tab.bands->close();
    tab.bands->paramByName(parameter).setAsFloat(
        tab.rules->fieldByName(tab.family->ruleKey).asFloat());
    tab.bands->open();
}

void TF_Alcadas_Compra_Detalhe::fillNewRow(plat::Query &list, const QString &key,
                                           const QString &sequence) {
    // Held while the key and stamps are written, so the field hooks treat them as filling and not
    // as the user's edits.
    const Counting counting(m_filling);
    list.fieldByName(key).setAsFloat(U_DORVA7::ProximoSequencial(sequence));
    list.fieldByName(QStringLiteral("ALTERADO")).setAsInteger(1);
    // The last change is composed here as dd/MM/yyyy hh:mm, a dash and the database user, the same
    // shape commonColumns reads from the table.
    list.fieldByName(QStringLiteral("ULTIMA_ALTERACAO"))
        .setAsString(U_DORVA7::DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy hh:mm")) +
                     QStringLiteral(" - ") + U_DORVA7::UsuarioBanco());
}

QVariantMap TF_Alcadas_Compra_Detalhe::pickParameters() const {
    // Needs a header list; the picks then offer only subjects without a rule in the header's
    // company.
    return {{QStringLiteral("codigo_empresa"),
             MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}};
}

void TF_Alcadas_Compra_Detalhe::requireAllowedCompany() const {
    // Checked only while the header list is open; with no header there is no company to check.
    if (MainTable && MainTable->isActive())
        U_DORVA7::requireCompanyPermission(
            MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
}

// Compares amounts in cents, skipping the current row (recNo counts from 1, row from 0) and null
// amounts. 100.004 and 100.001 both round to 10000 cents and count as repeated.
bool TF_Alcadas_Compra_Detalhe::repeatedValue(const plat::Query &bandList, double value) {
    const int column = bandList.findField(QStringLiteral("ALCADA_VALOR"))->index();
    const int current = bandList.recNo() - 1;
    for (int row = 0; row < bandList.recordCount(); ++row) {
        const QVariant other = bandList.valueAt(row, column);
        if (row != current && !other.isNull() &&
            std::llround(other.toDouble() * 100) == std::llround(value * 100))
            return true;
    }
    return false;
}

void TF_Alcadas_Compra_Detalhe::ruleBeforeSave(ApprovalTab &tab, plat::Query &list, bool isBand) {
    // Both refusals come before anything is stamped, so a refused row is left as it was.
    refuseReadOnly();
    requireAllowedCompany();
    if (isBand) {
        const plat::Field &value = list.fieldByName(QStringLiteral("ALCADA_VALOR"));
        // A null, zero or negative amount counts as missing.
        const bool withoutAmount = value.isNull() || !(value.asFloat() > 0);
        // Two bands of one amount: the purchases above it would find no
        // approvers.
        const bool repeated = !withoutAmount && repeatedValue(list, value.asFloat());
        if (withoutAmount || repeated) {
            plat::showWarning(withoutAmount
                                  ? MissingAmountMessage
                                  : QStringLiteral("Já existe uma alçada de R$ %1 nesta regra!")
                                        .arg(plat::DisplayFormat::formatNumber(
                                            value.asFloat(), QStringLiteral("#,##0.00"))));
            if (tab.bandsView->isEnabled() && tab.bandsView->isVisible()) {
                tab.bandsView->setFocus();
                tab.bandsView->setFocusedColumn(tab.bandsView->columnAt(0));
            }
            // Ends the post here; the row keeps its values for the user to correct.
            plat::abort();
        }
    }
    const Counting counting(m_filling);
    // The creation stamps are set on every post, a change of an existing row included.
    list.fieldByName(QStringLiteral("DATA_CRIACAO")).setAsDateTime(U_DORVA7::DataHoraServidor());
    list.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setAsString(U_DORVA7::UsuarioBanco());
    list.fieldByName(QStringLiteral("ALTERADO")).setAsInteger(1);
}

void TF_Alcadas_Compra_Detalhe::ruleAfterSave(ApprovalTab &tab, bool isBand) {
    // Any saved rule or band marks the header as having pending changes.
    MarcaAlteracaoPendente();
    // A posted rule may have changed its amount box, so its band area is refreshed.
    if (!isBand)
        updateApprovalAmount(tab);
    // A post of GravaDataSet's own is written by it.
    if (!m_saving)
        GravaDataSet(isBand ? *tab.bands : *tab.rules);
}

void TF_Alcadas_Compra_Detalhe::MarcaAlteracaoPendente() {
    // Marks the header only in the header list, putting it in edit if needed; without an open
    // header list nothing happens.
    if (!MainTable || !MainTable->isActive())
        return;
    if (!MainTable->isEditing())
        MainTable->edit();
    MainTable->fieldByName(QStringLiteral("USUARIO_ALTERACAO"))
        .setAsString(U_DORVA7::UsuarioBanco());
    MainTable->fieldByName(QStringLiteral("DATA_ALTERACAO"))
        .setAsDateTime(U_DORVA7::DataHoraServidor());
    MainTable->fieldByName(QStringLiteral("SITUACAO")).setAsInteger(2);
    // The status text is set only when the header list has that field.
    if (plat::Field *statusField = MainTable->findField(QStringLiteral("SITUACAO_DESCRICAO")))
        statusField->setAsString(QStringLiteral("Possui alterações pendentes"));
    paintStatus(2);
}

void TF_Alcadas_Compra_Detalhe::saveNewHeader() {
    if (!MainTable || !MainTable->isActive())
        return;
    // New means still being inserted, or posted but not yet applied.
    const bool isNew = MainTable->state() == plat::Query::State::Insert ||
                       MainTable->updateStatus() == plat::Query::UpdateStatus::Inserted;
    if (!isNew)
        return;
    // Posted and applied inside the caller's transaction, so the header row is written before the
    // rules that refer to it.
    MainTable->post();
    MainTable->applyUpdates();
    m_newHeaderSaved = true;
}

void TF_Alcadas_Compra_Detalhe::GravaDataSet(plat::Query &dataSet) {
    if (!dataSet.isActive())
        return;
    refuseReadOnly();
    requireAllowedCompany();
    // While this is held, ruleAfterSave does not start another write for the post made below.
    const Counting counting(m_saving);
    // On failure the second lambda clears the new-header mark and puts a non-empty list back in
    // edit for the user to correct.
    U_DORVA7::inTransaction(
        [&] {
            // The header row first: its rules refer to it.
            saveNewHeader();
            if (dataSet.isEditing())
                dataSet.post();
            // Measured before the apply, which is what clears the pending state; only a write that
            // changed rows marks the header pending.
            const bool writes = dataSet.updatesPending();
            dataSet.applyUpdates();
            // Written rules are pending until applied again.
            if (writes)
                savePending(headerId());
        },
        [&] {
            m_newHeaderSaved = false;
            if (dataSet.isActive() && !dataSet.isEmpty() && !dataSet.isEditing())
                dataSet.edit();
        });
    // The cached changes are committed only after the transaction has succeeded.
    dataSet.commitUpdates();
    if (m_newHeaderSaved) {
        // The detail goes on with the header it has just written.
        m_newHeaderSaved = false;
        // The newly written header is committed in its list and put back in edit; its company
        // look-up is disabled, since its rules now belong to that company.
        MainTable->commitUpdates();
        if (!MainTable->isEditing())
            MainTable->edit();
        Combo_Empresa->setEnabled(false);
    }
}

bool TF_Alcadas_Compra_Detalhe::canAdd(plat::Query &list) {
    // An open row is posted first; with nothing cached a new row is added at once, otherwise only
    // after the user agrees to write the changes.
    if (list.isEditing())
        list.post();
    if (!list.updatesPending())
        return true;
    if (!plat::confirm(SaveAndAddQuestion))
        return false;
    GravaDataSet(list);
    return true;
}

void TF_Alcadas_Compra_Detalhe::addRule(ApprovalTab &tab) {
    refuseReadOnly();
    if (!canAdd(*tab.rules))
        return;
    const std::optional<QStringList> chosen = pick(tab.family->sqlPick, pickParameters());
    // A cancelled pick, or one that returned nothing, adds no row.
    if (!chosen || chosen->isEmpty())
        return;
    // The append runs onNewRecord (key, header, unticked amount) before the subject fields are set
    // below under m_filling.
    tab.rules->append();
    const Counting counting(m_filling);
    for (const auto &[field, column] : tab.family->subjectFields)
        tab.rules->fieldByName(field).setAsString(chosen->value(column));
    tab.rulesView->setFocus();
    // Focus goes to the first approver, the next thing a new rule needs.
    tab.rulesView->setFocusedColumn(tab.rulesView->columnByField(QStringLiteral("NOME_N1")));
}

void TF_Alcadas_Compra_Detalhe::addBand(ApprovalTab &tab) {
    refuseReadOnly();
    if (!canAdd(*tab.bands))
        return;
    tab.bands->append();
    if (tab.bandsView->isEnabled() && tab.bandsView->isVisible()) {
        tab.bandsView->setFocus();
        tab.bandsView->setFocusedColumn(tab.bandsView->columnAt(0));
    }
}

void TF_Alcadas_Compra_Detalhe::deleteRule(ApprovalTab &tab) {
    refuseReadOnly();
    if (tab.rules->isEmpty())
        return;
    // Bands must be removed first; the band list is open only when the current rule's amount box
    // is ticked.
    if (tab.bands->isActive() && !tab.bands->isEmpty()) {
        plat::showWarning(RelatedBandsMessage);
        return;
    }
    if (!plat::confirm(QStringLiteral("Confirma a exclusão do registro?")))
        return;
    // The removal is written at once with the header marked pending, not left in the cache.
    tab.rules->remove();
    MarcaAlteracaoPendente();
    GravaDataSet(*tab.rules);
    // The read-only refusal above already passed, so only emptiness matters here.
    tab.deleteButton->setEnabled(!tab.rules->isEmpty());
    updateApprovalAmount(tab);
}

void TF_Alcadas_Compra_Detalhe::deleteBand(ApprovalTab &tab) {
    refuseReadOnly();
    if (!tab.bands->isActive() || tab.bands->isEmpty())
        return;
    if (!plat::confirm(QStringLiteral("Confirma a exclusão do registro?")))
        return;
    tab.bands->remove();
    MarcaAlteracaoPendente();
    GravaDataSet(*tab.bands);
    tab.deleteBandButton->setEnabled(!tab.bands->isEmpty());
}

void TF_Alcadas_Compra_Detalhe::approvalAmountChanged(ApprovalTab &tab) {
    // Changes made while filling a row or restoring the box are ignored.
    if (m_filling)
        return;
    plat::Field &value = tab.rules->fieldByName(QStringLiteral("ALCADA_VALOR"));
    // Unticking is refused while the rule has stored bands in the database; the tick is put back
    // under m_filling, so this handler does not run again.
    if (value.asInteger() == 0) {
        const QVariant count = connection().selectValue(
            QStringLiteral("SELECT COUNT(*) qtde FROM %1 WHERE %2 = :%3")
                .arg(tab.family->bandTable, tab.family->ruleKey, tab.family->ruleKey.toLower()),
            {{tab.family->ruleKey.toLower(), tab.rules->fieldByName(tab.family->ruleKey).value()}});
        if (count.toInt() > 0) {
            plat::showWarning(BandsOnUntickMessage);
            const Counting counting(m_filling);
            value.setAsInteger(1);
            return;
        }
    }
    updateApprovalAmount(tab);
    // The box's new value is saved at once, like any change of the row.
    tab.rules->post();
}

void TF_Alcadas_Compra_Detalhe::CopiaRegra(ApprovalTab &tab) {
    refuseReadOnly();
    requireAllowedCompany();
    if (!tab.rules->isActive() || tab.rules->isEmpty())
        return;
    // An open edit is posted, and thereby written, so the copy reads the source rule as the user
    // left it.
    if (tab.rules->isEditing())
        tab.rules->post();
    const std::optional<QStringList> chosen = pick(tab.family->sqlPick, pickParameters());
    if (!chosen || chosen->isEmpty())
        return;
    const QString key = tab.family->ruleKey.toLower();
    const QVariant source = tab.rules->fieldByName(tab.family->ruleKey).value();
    // Bands are copied only when the band list shows some, which needs the source rule's amount
    // box ticked.
    const bool hasBands = tab.bands->isActive() && !tab.bands->isEmpty();
    try {
        U_DORVA7::inTransaction([&] {
            // The new key is taken inside the transaction, before both inserts that use it.
            const double newKey = U_DORVA7::ProximoSequencial(tab.family->copySequence);
            QVariantMap parameters = {{QStringLiteral("new_") + key, newKey}, {key, source}};
            for (const auto &[name, column] : tab.family->copyParameters)
                parameters.insert(name, chosen->value(column).toDouble());
            connection().execute(plat::dialect::withSysdate(tab.family->sqlCopyRule), parameters);
            if (hasBands)
                connection().execute(plat::dialect::withSysdate(tab.family->sqlCopyBands),
                                     {{QStringLiteral("new_") + key, newKey},
                                      {key, source},
                                      {QStringLiteral("sequencia"), tab.family->bandSequence}});
            savePending(headerId());
        });
    } catch (const plat::SilentAbort &) {
        // A silent abort passes through unchanged; a lost connection is rethrown, and any other
        // error is shown as a warning and leaves the lists unopened.
        throw;
    } catch (const std::exception &e) {
        plat::rethrowIfConnectionLost(e);
        plat::showWarning(plat::userMessageOf(e));
        return;
    }
    MarcaAlteracaoPendente();
    if (tab.family->tellsCopy)
        plat::showInformation(QStringLiteral("Cópia realizada com sucesso."));
    // The rules are read again so the copy appears, and the cursor moves to the last row.
    openRules(tab);
    tab.rules->last();
}

void TF_Alcadas_Compra_Detalhe::levelButtonClick(plat::GridTableView *view,
                                                 const QModelIndex &index) {
    refuseReadOnly();
    // The state is recorded again here, so it is right even when the click came without a press of
    // the view.
    vNivelView = view;
    vNivel = view->columnAt(index.column());
    vQuery = view->dataSet();
    const int level = levelOfColumn(vNivel);
    if (!level || !vQuery || !vQuery->isActive())
        return;
    // The list moves to the clicked row first; rows count from 0 and recNo from 1.
    if (vQuery->currentIndex() != index.row())
        vQuery->setRecNo(index.row() + 1);
    // An empty approver cell picks an employee; a filled one offers to unlink the current one.
    if (vQuery->fieldByName(vNivel->fieldName()).asString().trimmed().isEmpty())
        locateEmployee(view, level);
    else
        unlinkEmployee(view, level);
}

void TF_Alcadas_Compra_Detalhe::locateEmployee(plat::GridTableView *view, int level) {
    // The row enters edit before the pick, and a cancelled pick leaves it in edit.
    if (!vQuery->isEditing())
        vQuery->edit();
    const std::optional<QStringList> chosen = pick(EmployeePick);
    if (!chosen || chosen->isEmpty())
        return;
    // The name fills the shown column and the username fills NIVEL_n; the row is not posted here.
    vQuery->fieldByName(QStringLiteral("NOME_N%1").arg(level)).setAsString(chosen->value(1));
    vQuery->fieldByName(QStringLiteral("NIVEL_%1").arg(level)).setAsString(chosen->value(2));
    view->setFocus();
    // Focus returns to the grid and moves on to the next cell.
    view->moveToNextCell();
}

void TF_Alcadas_Compra_Detalhe::unlinkEmployee(plat::GridTableView *, int level) {
    if (!plat::confirm(QStringLiteral("Desvincluar o Funcionário da alçada nesse nível?")))
        return;
    if (!vQuery->isEditing())
        vQuery->edit();
    // The name and the username are both cleared, then the row is posted (passing the usual
    // checks) and written at once.
    vQuery->fieldByName(QStringLiteral("NOME_N%1").arg(level)).setAsString(QString());
    vQuery->fieldByName(QStringLiteral("NIVEL_%1").arg(level)).clear();
    vQuery->post();
    GravaDataSet(*vQuery);
}

void TF_Alcadas_Compra_Detalhe::B_NovoClick(QObject *sender) {
    // The rules being edited are written before the header is.
    for (plat::Query *list : {Q_EstoqueValor, Q_AplicacaoDiretaValor, Q_Estoque, Q_AplicacaoDireta})
        GravaDataSet(*list);
    TCF_DetailGridXE::B_NovoClick(sender);
}

void TF_Alcadas_Compra_Detalhe::B_GravaClick(QObject *sender) {
    refuseReadOnly();
    for (plat::Query *list : {Q_EstoqueValor, Q_AplicacaoDiretaValor, Q_Estoque, Q_AplicacaoDireta})
        GravaDataSet(*list);
    // The header is marked pending before the base handles the save.
    MarcaAlteracaoPendente();
    TCF_DetailGridXE::B_GravaClick(sender);
}

void TF_Alcadas_Compra_Detalhe::FormClose(QObject *, plat::CloseAction &action) {
    // A post that is refused keeps the window open (its warning shown).
    for (plat::Query *list :
         {Q_Estoque, Q_EstoqueValor, Q_AplicacaoDireta, Q_AplicacaoDiretaValor}) {
        // Only lists that are open and in edit need a post.
        if (!list->isActive() || !list->isEditing())
            continue;
        // A post that fails keeps the window open, and the lists after it are not posted.
        if (!plat::guarded(this, [list] { list->post(); })) {
            action = plat::CloseAction::None;
            return;
        }
    }
    bool pending = false;
    for (plat::Query *list : {Q_Estoque, Q_EstoqueValor, Q_AplicacaoDireta, Q_AplicacaoDiretaValor})
        pending = pending || (list->isActive() && list->updatesPending());
    if (pending && !plat::confirm(LeaveQuestion)) {
        action = plat::CloseAction::None;
        return;
    }
    // The cached changes are dropped, bands before rules, so nothing unsaved survives the close.
    for (plat::Query *list : {Q_EstoqueValor, Q_AplicacaoDiretaValor, Q_Estoque, Q_AplicacaoDireta})
        if (list->isActive())
            list->cancelUpdates();
}

bool TF_Alcadas_Compra_Detalhe::FormKeyPress(QObject *, QKeyEvent *) {
    // The grids take Enter to move to the next cell.
    return false;
}
