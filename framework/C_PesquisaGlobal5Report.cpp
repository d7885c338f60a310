/*
 * A look-up dialog that returns several rows at once, marked in a first SEL field, and can list
 * active records, inactive records or both. The caller fills parametrosPesquisa and calls Open.
 * Open builds the statement with MontaConsulta, finds the active-state column, sets up the panels
 * and combos, shows the dialog modally and returns texts from resultado; it resets
 * parametrosPesquisa whether it succeeds or fails. The grid has fixed columns (a tick column, nine
 * data columns and a hidden active column) that QueryAfterOpen fills by field position.
 * B_LocalizaClick rebuilds the statement with the search condition and an optional active filter.
 * marca and tickRow write the first field of each row.
 */
#include "C_PesquisaGlobal5Report.h"

#include <QHeaderView>

#include "LocateButton.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Query.h"
#include "data/ValueText.h"
#include "dialect/Dialect.h"
#include "grids/GridCell.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Button.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"
#include "windows/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {
// In multi-selection the SEL field is taken out of the searchable field list.
const QString Sel = QStringLiteral("SEL");
// Fields past the ninth data column get no grid column.
constexpr int DataColumns = 9;
} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : FieldSearchDialog(parent, searchOperators5()) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setPosition(plat::FormPosition::Designed);
    DBGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The grid is editable so the tick column can be changed; each data column is made read-only
    // on its own.
    DBGrid1->setReadOnly(false);
    // Title clicks do not sort this grid.
    DBGrid1->setTitleClickSorts(false);

    B_Localiza = createLocateButton(*this);

    pnlAtivo = new plat::Panel(Panel1, QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto *active = new QHBoxLayout(pnlAtivo);
    active->setContentsMargins(0, 0, 0, 0);
    active->addWidget(chkAtivos);
    active->addWidget(chkInativos);
    active->addStretch(1);
    // Row 2 of the search panel's grid, spanning three columns.
    panelLayout()->addWidget(pnlAtivo, 2, 0, 1, 3);

    pnlMultiplasSelecao = new plat::Panel(this, QStringLiteral("pnlMultiplasSelecao"));
    btnSelecionarTodos = new plat::Button(pnlMultiplasSelecao, QStringLiteral("btnSelecionarTodos"),
                                          QStringLiteral("Selecionar Todos"));
    btnSelecionarTodos->setToolTip(QStringLiteral("Marca todos os registros"));
    btnDesmarcarTodos = new plat::Button(pnlMultiplasSelecao, QStringLiteral("btnDesmarcarTodos"),
                                         QStringLiteral("Desmarcar Todos"));
    btnDesmarcarTodos->setToolTip(QStringLiteral("Desmarca todos os registros"));
    btnInverterSelecao = new plat::Button(pnlMultiplasSelecao, QStringLiteral("btnInverterSelecao"),
                                          QStringLiteral("Inverter Seleção"));
    btnInverterSelecao->setToolTip(QStringLiteral("Inverte a seleção dos registros"));
    auto *multi = new QHBoxLayout(pnlMultiplasSelecao);
    multi->addWidget(btnSelecionarTodos);
    multi->addWidget(btnDesmarcarTodos);
    multi->addWidget(btnInverterSelecao);
    multi->addStretch(1);
    static_cast<QVBoxLayout *>(layout())->addWidget(pnlMultiplasSelecao);

    grdColunSelecionado = DBGrid1->createColumn(QStringLiteral("grdColunSelecionado"));
    // Writes 1 and 0, the same values tickRow sets and resultado tests.
    grdColunSelecionado->setCheckBox(QStringLiteral("1"), QStringLiteral("0"));
    // colunas is filled in index order: 0 is the tick column, 1 to 9 are data, 10 is grdAtivo.
    colunas << grdColunSelecionado;
    for (int i = 1; i <= DataColumns; ++i) {
        plat::GridColumn *column = DBGrid1->createColumn(QStringLiteral("grdColuna%1").arg(i));
        column->setReadOnly(true);
        colunas << column;
    }
    grdAtivo = DBGrid1->createColumn(QStringLiteral("grdAtivo"));
    grdAtivo->setReadOnly(true);
    grdAtivo->setVisible(false);
    colunas << grdAtivo;
    // The focused row is the selected one: the selection itself is drawn in
    // white on dark blue, with or without the focus, not in the platform's
    // highlight.
    QPalette palette = DBGrid1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    DBGrid1->setPalette(palette);
    // Outside the focused row, when the active panel is shown, text is black for state 1 and red
    // for 0 or null.
    DBGrid1->OnCellStyle = [this](const plat::GridCell &cell, plat::CellStyle &style) {
        if (cell.row == DBGrid1->focusedRow()) {
            style.background = QColor(10, 36, 106);
            style.textColor = Qt::white;
        } else if (!pnlAtivo->isHidden() && !m_activeField.isEmpty()) {
            const QVariant state = cell.valueOf(m_activeField);
            style.textColor = !state.isNull() && state.toInt() == 1 ? Qt::black : Qt::red;
        }
    };

    B_Localiza->OnClick = [this](QObject *sender) { B_LocalizaClick(sender); };
    // Clicking either box runs the search again with the new active filter.
    for (QCheckBox *box : {chkAtivos, chkInativos})
        connect(box, &QCheckBox::clicked, this,
                [this, box] { plat::guarded(box, [this, box] { B_LocalizaClick(box); }); });
    btnSelecionarTodos->OnClick = [this](QObject *) { marca(Marca::Todos); };
    btnDesmarcarTodos->OnClick = [this](QObject *) { marca(Marca::Nenhum); };
    btnInverterSelecao->OnClick = [this](QObject *) { marca(Marca::Inverte); };
    onEnterPressed(Word_Search, [this] {
        B_LocalizaClick(Word_Search);
        DBGrid1->setFocus();
    });
    // Enter in a combo or a check box accepts the current row without searching.
    for (QWidget *control :
         {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(ComboBox2),
          static_cast<QWidget *>(chkAtivos), static_cast<QWidget *>(chkInativos)})
        onEnterPressed(control, [this, control] { B_OKClick(control); });
    OnShow = [this](QObject *) { FormShow(); };

    LimpaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() {
    // Its owner destroys it at unload; the global must not dangle.
    if (F_PesquisaGlobal5Report == this)
        F_PesquisaGlobal5Report = nullptr;
}

void TF_PesquisaGlobal5Report::LimpaParametros() {
    // After the reset Sql is empty, ResultField is 1, DefaultField 2, DefaultOperator 3, there is
    // no active field, selection is single and there are no parameters.
    parametrosPesquisa = TParametrosPesquisa();
}

QStringList TF_PesquisaGlobal5Report::queryRows() const {
    // Every search starts again from these lines, so an earlier condition or active filter never
    // piles up.
    return plat::dialect::subqueryLines(parametrosPesquisa.Sql,
                                        QStringLiteral("SELECT T.*  FROM ("),
                                        QStringLiteral(") T ")) +
           QStringList{plat::sqltext::whereMarker, plat::sqltext::orderByMarker};
}

void TF_PesquisaGlobal5Report::MontaConsulta() {
    Query->close();
    Query->setSql(queryRows());
    for (auto it = parametrosPesquisa.Parametros.cbegin();
         it != parametrosPesquisa.Parametros.cend(); ++it)
        Query->paramByName(it.key()).setValue(it.value());
    Query->open();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> result;
    try {
        // m_activeField is cleared so a column found by a previous Open does not carry over.
        pnlMultiplasSelecao->setVisible(multipla());
        m_activeField.clear();
        MontaConsulta();
        // The active-state panel only for a result that has such a column.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
            Query->findField(QStringLiteral("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        // A name the caller gave that the result lacks throws; the handler below reports it, and
        // Open returns none.
        if (!parametrosPesquisa.nomeCampoAtivo.isEmpty()) {
            const plat::Field *field = Query->findField(parametrosPesquisa.nomeCampoAtivo);
            if (!field)
                throw plat::Error(
                    QStringLiteral("Campo inválido: %1").arg(parametrosPesquisa.nomeCampoAtivo));
            // Keeps the name as the field itself reports it, which the grid, filter and styling
            // then use.
            m_activeField = field->fieldName();
        }
        pnlAtivo->setVisible(!m_activeField.isEmpty());
        grdAtivo->setFieldName(m_activeField);
        Panel1->setVisible(true);
        B_Localiza->setVisible(true);
        // The edit keeps its text across opens, and the button is enabled only when that text is
        // not empty.
        B_Localiza->setEnabled(!Word_Search->text().isEmpty());
        Pesquisar1->setEnabled(true);

        fillFields();
        auto removeItem = [this](const QString &name) {
            // An empty name is skipped; Qt::MatchFixedString matches without regard to case.
            const int at = ComboBox1->findText(name, Qt::MatchFixedString);
            if (!name.isEmpty() && at >= 0)
                ComboBox1->removeItem(at);
        };
        // The active-state column is not offered as a search field.
        removeItem(m_activeField);
        grdColunSelecionado->setCaption(multipla() ? QString() : grdColunSelecionado->caption());
        // More than three fields: each column as wide as its content;
        // fewer share the grid's width.
        DBGrid1->horizontalHeader()->setSectionResizeMode(
            ComboBox1->count() > 3 ? QHeaderView::Interactive : QHeaderView::Stretch);
        // The count above is taken before SEL is removed, so SEL is still counted for the resize
        // mode.
        if (multipla())
            removeItem(Sel);
        // Applied after the removals, so DefaultField counts the reduced list: with SEL, CODIGO,
        // NOME in multi-selection, the default 2 selects NOME.
        ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
        ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);

        // A result is produced only on OK; cancel leaves it empty.
        if (showModal() == plat::mrOk)
            result = resultado();
        LimpaParametros();
    } catch (...) {
        // On any exception the parameters are reset, the query closed and the error reported, so
        // the caller only sees none.
        LimpaParametros();
        Query->close();
        plat::Application::instance().handleException(this, std::current_exception());
        return std::nullopt;
    }
    // The query is closed after each Open, whatever the dialog returned.
    Query->close();
    return result;
}

void TF_PesquisaGlobal5Report::QueryAfterOpen() {
    // Fields by position onto the fixed columns; SEL lands on the tick.
    const int offset = multipla() ? 0 : 1;
    const QList<plat::Field *> fields = Query->fields();
    // Starts so that, with no fields, no data column is shown.
    int last = offset - 1;
    for (int i = 0; i <= DataColumns; ++i) {
        const int field = i - offset;
        plat::GridColumn *column = colunas.at(i);
        if (field >= 0 && field < fields.size()) {
            column->setFieldName(fields.at(field)->fieldName());
            column->setCaption(fields.at(field)->fieldName());
            last = i;
        } else {
            column->setFieldName(QString());
        }
    }
    // An active column that is the last field is hidden among the data columns: for CODIGO, NOME,
    // ATIVO in single selection, column 3 is hidden.
    const bool activeLast = !m_activeField.isEmpty() && !fields.isEmpty() &&
                            fields.last()->fieldName() == m_activeField;
    for (int i = 1; i <= DataColumns; ++i)
        colunas.at(i)->setVisible(i <= last && !(activeLast && i == last));
    grdColunSelecionado->setVisible(multipla());
    if (multipla())
        grdColunSelecionado->setCaption(QString());
}

void TF_PesquisaGlobal5Report::FormShow() {
    // Each show resets the filter to active records only and runs a first search, so the list
    // opens already filtered.
    Word_Search->setFocus();
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    plat::guarded(this, [this] { B_LocalizaClick(this); });
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject *) {
    plat::WaitCursor hourglass;
    // The active filter applies only while its panel is shown and an active column was found.
    const bool active = !pnlAtivo->isHidden() && !m_activeField.isEmpty();
    // With both boxes cleared the user is told and the query is left as it was.
    if (active && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        plat::showInformation(
            QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    const SearchCondition condition = searchRow();
    // The condition goes into fresh lines from queryRows, so it replaces the previous search.
    QStringList lines = withSearchCondition(queryRows(), condition.line);
    // With only one box checked, a test for 1 or 0 on the active column is added; with both
    // checked, no line is added and both states are listed.
    if (active && chkAtivos->isChecked() != chkInativos->isChecked())
        lines << QStringLiteral(" AND ") + plat::sqltext::quoteIdentifier(m_activeField) +
                     (chkAtivos->isChecked() ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
    Query->close();
    Query->setSql(lines);
    // The search value is bound after the text is set and before the query opens.
    bindSearchValue(*Query, condition);
    Query->open();
    if (Query->isEmpty())
        return;
    // A single hit is accepted at once when AceitaResultadoUnico is set; otherwise it only stays
    // current.
    if (Query->recordCount() == 1) {
        if (AceitaResultadoUnico)
            B_OKClick(B_Localiza);
        return;
    }
    // Several rows: the first becomes current before plat::abort is called.
    Query->first();
    plat::abort();
}

void TF_PesquisaGlobal5Report::searchClick(QObject *sender) {
    B_LocalizaClick(sender);
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick() {
    if (multipla())
        tickRow(true);
    B_OKClick(DBGrid1);
}

void TF_PesquisaGlobal5Report::tickRow(bool ticked) {
    // Does nothing on a closed or empty query; field 0 is the SEL field, and each change is posted
    // at once.
    if (!Query->isActive() || Query->isEmpty())
        return;
    if (!Query->isEditing())
        Query->edit();
    Query->field(0).setValue(ticked ? 1 : 0);
    Query->post();
}

void TF_PesquisaGlobal5Report::marca(Marca how) {
    if (!multipla() || !Query->isActive() || Query->isEmpty())
        return;
    // A pending edit is posted first so its tick is read as saved.
    if (Query->isEditing())
        Query->post();
    // recNo is 1-based; the current row is saved and restored after the loop.
    const int current = Query->recNo();
    // Grid updates are off during the loop and are turned back on when it throws, before the
    // exception is rethrown.
    Query->disableControls();
    try {
        for (int row = 1; row <= Query->recordCount(); ++row) {
            Query->setRecNo(row);
            const bool ticked = Query->field(0).asInteger() == 1;
            tickRow(how == Marca::Todos || (how == Marca::Inverte && !ticked));
        }
        Query->setRecNo(current);
    } catch (...) {
        Query->enableControls();
        throw;
    }
    Query->enableControls();
}

QStringList TF_PesquisaGlobal5Report::rowTexts(int row) const {
    QStringList texts;
    // Null as empty text.
    for (int i = 0; i < Query->fieldCount(); ++i)
        texts << plat::valuetext::displayText(Query->valueAt(row, i));
    return texts;
}

QStringList TF_PesquisaGlobal5Report::resultado() {
    // A pending edit is posted so the last tick change counts.
    if (Query->isEditing())
        Query->post();
    // Single selection, or a result of one row: every field of the current row as text, or an
    // empty list over an empty result.
    if (!multipla() || Query->recordCount() == 1)
        return Query->isEmpty() ? QStringList() : rowTexts(Query->currentIndex());
    // 0-based with SEL as 0, so the default 1 returns the first field after SEL; a value out of
    // range throws.
    const int column = parametrosPesquisa.ResultField.toInt();
    if (column < 0 || column >= Query->fieldCount())
        throw plat::Error(QStringLiteral("Campo inválido: %1").arg(column));
    QStringList values;
    for (int row = 0; row < Query->recordCount(); ++row)
        if (Query->valueAt(row, 0).toInt() == 1)
            values << rowTexts(row).at(column);
    return values;
}
