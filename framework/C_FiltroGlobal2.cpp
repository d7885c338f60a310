/*
 * Runs the criteria dialog of a list query and applies it. The constructor builds an in-memory
 * criteria table (Q_Criterio) shown in a read-only grid; the combo boxes above the grid write into
 * its current row through saveField, and the two edits are bound to it through DS_Criterio. Filtro
 * captures the query's fields, parameter values and SQL, then shows the dialog modally. Only a
 * confirmed OK leads to aplica, which builds the statement with CriteriaFilter::build, opens a
 * test copy in m_test and, if that works, rewrites, rebinds and reopens the list query.
 */
#include "C_FiltroGlobal2.h"

#include "CriteriaFilter.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DataSource.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;

namespace {
// These names are the criteria table's fields and grid columns. aplica also uses them to read each
// row back.
const QString Conector = QStringLiteral("CONECTOR");
const QString Campo = QStringLiteral("CAMPO");
const QString Operador = QStringLiteral("OPERADOR");
const QString Valor1 = QStringLiteral("VALOR1");
const QString Valor2 = QStringLiteral("VALOR2");
} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent)
    : TFilter(parent), m_test(std::make_unique<plat::Query>()) {
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(QStringLiteral("Filtro"));
    // The test statement runs in this separate query on the "Data_Base" connection, so a failing
    // criterion never touches the list query.
    m_test->setDatabaseName(QStringLiteral("Data_Base"));

    Q_Criterio = new plat::Query(this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->createDataSet({{Conector, plat::FieldType::String, 2},
                               {Campo, plat::FieldType::String, 30},
                               {Operador, plat::FieldType::String, 15},
                               {Valor1, plat::FieldType::String, 40},
                               {Valor2, plat::FieldType::String, 40}});
    // A new row starts as connector "E" with operator "IGUAL". CAMPO gets CampoDefault only while
    // no field is selected in the field combo.
    Q_Criterio->onNewRecord = [this](plat::Query &q) {
        q.fieldByName(Conector).setValue(QStringLiteral("E"));
        q.fieldByName(Operador).setValue(QStringLiteral("IGUAL"));
        if (DBComboBox1->currentIndex() < 0)
            q.fieldByName(Campo).setValue(CampoDefault);
    };
    // The data source binds DBEdit1 and DBEdit2 to VALOR1 and VALOR2 of the current row.
    DS_Criterio = new plat::DataSource(Q_Criterio, this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));

    auto *area = new QGridLayout(clientArea());
    area->addWidget(new QLabel(QStringLiteral("Critério de Seleção"), clientArea()), 0, 0);
    area->addWidget(new QLabel(QStringLiteral("Campo"), clientArea()), 0, 1);
    area->addWidget(new QLabel(QStringLiteral("Operador"), clientArea()), 0, 2);
    area->addWidget(new QLabel(QStringLiteral("Valor"), clientArea()), 0, 3, 1, 2);
    DBComboBox3 = new QComboBox(clientArea());
    DBComboBox3->setObjectName(QStringLiteral("DBComboBox3"));
    DBComboBox3->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox1 = new QComboBox(clientArea());
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox2 = new QComboBox(clientArea());
    DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
    DBComboBox2->addItems(CriteriaFilter::operators());
    DBEdit1 = new plat::DBEdit(DS_Criterio, Valor1, clientArea());
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit2 = new plat::DBEdit(DS_Criterio, Valor2, clientArea());
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    area->addWidget(DBComboBox3, 1, 0);
    area->addWidget(DBComboBox1, 1, 1);
    area->addWidget(DBComboBox2, 1, 2);
    area->addWidget(DBEdit1, 1, 3);
    area->addWidget(DBEdit2, 1, 4);

    DBCtrlGrid1 = new plat::GridTableView(clientArea(), QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setDataSet(Q_Criterio);
    // Rows are edited only through the controls above the grid, never in the grid itself.
    DBCtrlGrid1->setReadOnly(true);
    DBCtrlGrid1->setTitleClickSorts(false);
    for (const QString &field : {Conector, Campo, Operador, Valor1, Valor2})
        DBCtrlGrid1->createColumn(QStringLiteral("DBCtrlGrid1") + field, field);
    // Height for eight rows of 24 pixels.
    DBCtrlGrid1->setMinimumHeight(8 * 24);
    area->addWidget(DBCtrlGrid1, 2, 0, 1, 5);

    // The navigator: insert and delete (without confirmation) only.
    B_Insere = new plat::ToolButton(clientArea(), QStringLiteral("B_Insere"), QStringLiteral("+"),
                                    QStringLiteral("Inserir"));
    B_Exclui = new plat::ToolButton(clientArea(), QStringLiteral("B_Exclui"), QStringLiteral("-"),
                                    QStringLiteral("Excluir"));
    auto *navigator = new QHBoxLayout;
    navigator->addWidget(B_Insere);
    navigator->addWidget(B_Exclui);
    navigator->addStretch(1);
    area->addLayout(navigator, 3, 0, 1, 5);
    B_Insere->OnClick = [this](QObject *) { Q_Criterio->append(); };
    // Deleting on an empty table is skipped, and no confirmation is asked.
    B_Exclui->OnClick = [this](QObject *) {
        if (!Q_Criterio->isEmpty())
            Q_Criterio->remove();
    };

    // Any move to another record, or any change to one, redraws the combos and edits from the
    // current row.
    connect(Q_Criterio, &plat::Query::currentChanged, this, [this] { showRow(); });
    connect(Q_Criterio, &plat::Query::recordChanged, this, [this] { showRow(); });
    // activated fires only on a user's choice, not on setCurrentIndex in showRow, so redrawing
    // never writes back into the record.
    connect(DBComboBox3, &QComboBox::activated, this,
            [this] { saveField(Conector, DBComboBox3->currentText()); });
    connect(DBComboBox1, &QComboBox::activated, this,
            [this] { saveField(Campo, DBComboBox1->currentText()); });
    connect(DBComboBox2, &QComboBox::activated, this, [this] { chosenOperator(); });

    setClientSize(640, 340);
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() {
    // Detaches the grid from Q_Criterio before the child widgets are destroyed.
    DBCtrlGrid1->setDataSet(nullptr);
}

void TF_FiltroGlobal2::saveField(const QString &field, const QString &value) {
    // With an empty table, the first choice appends a row, and the chosen value then overwrites
    // that field's onNewRecord default. An existing row is put into edit first. Errors are handled
    // by plat::guarded.
    plat::guarded(this, [&] {
        if (Q_Criterio->isEmpty() && !Q_Criterio->isEditing())
            Q_Criterio->append();
        if (!Q_Criterio->isEditing())
            Q_Criterio->edit();
        Q_Criterio->fieldByName(field).setValue(value);
    });
}

// Clears the values the chosen operator does not use. NULO clears both values. Any operator but
// ENTRE clears VALOR2, so switching from ENTRE with "5" and "9" to IGUAL keeps only "5".
void TF_FiltroGlobal2::chosenOperator() {
    const QString op = DBComboBox2->currentText();
    saveField(Operador, op);
    // If saveField failed, the row is not in edit and nothing is cleared.
    if (!Q_Criterio->isEditing())
        return;
    if (op == QLatin1String("NULO"))
        Q_Criterio->fieldByName(Valor1).clear();
    if (op != QLatin1String("ENTRE"))
        Q_Criterio->fieldByName(Valor2).clear();
}

void TF_FiltroGlobal2::showRow() {
    // m_showing stops nested calls while the combos are being moved. Nothing is shown while the
    // table is inactive.
    if (m_showing || !Q_Criterio->isActive())
        return;
    m_showing = true;
    // With no rows and none being inserted, every combo goes to index -1 and op stays empty. That
    // leaves DBEdit1 editable and DBEdit2 read-only.
    const bool row = !Q_Criterio->isEmpty() || Q_Criterio->isEditing();
    const QString op = row ? Q_Criterio->fieldByName(Operador).asString() : QString();
    DBComboBox3->setCurrentIndex(
        row ? DBComboBox3->findText(Q_Criterio->fieldByName(Conector).asString()) : -1);
    DBComboBox1->setCurrentIndex(
        row ? DBComboBox1->findText(Q_Criterio->fieldByName(Campo).asString(), Qt::MatchFixedString)
            : -1);
    DBComboBox2->setCurrentIndex(row ? DBComboBox2->findText(op) : -1);
    // NULO takes no value, and only ENTRE takes the second value.
    DBEdit1->setReadOnly(op == QLatin1String("NULO"));
    DBEdit2->setReadOnly(op != QLatin1String("ENTRE"));
    m_showing = false;
}

void TF_FiltroGlobal2::Filtro(plat::Query &Query) {
    // The fields are reloaded on each call. CampoDefault is empty when the query has no fields.
    m_fields = Query.fieldNames();
    DBComboBox1->clear();
    DBComboBox1->addItems(m_fields);
    CampoDefault = m_fields.value(0);
    // The parameter values are captured by position before the SQL is replaced; bindValues puts
    // them back.
    ParametersValues.clear();
    for (int i = 0; i < Query.paramCount(); ++i)
        ParametersValues << Query.params()[i].value();
    // m_lines keeps the query's SQL as it was when the dialog opened. It is the input to
    // CriteriaFilter::build and the source of the parameter names in bindValues.
    m_lines = Query.sql();
    // The criteria rows persist between calls, so the dialog reopens on the first of the earlier
    // rows.
    Q_Criterio->first();
    // With both flags reset, a cancel leaves OK false and skips aplica.
    OK = false;
    m_confirmed = false;
    showRow();
    showModal();
    if (m_confirmed)
        aplica(Query);
}

void TF_FiltroGlobal2::B_OKClick(QObject *sender) {
    // Posting the pending row makes its latest values visible to aplica, which reads stored
    // records.
    if (Q_Criterio->isEditing())
        Q_Criterio->post();
    m_confirmed = true;
    TFilter::B_OKClick(sender);
}

void TF_FiltroGlobal2::aplica(plat::Query &Query) {
    QList<CriteriaFilter::Column> columns;
    for (const plat::Field *field : Query.fields())
        columns << CriteriaFilter::Column{field->fieldName(), field->dataType()};
    QList<CriteriaFilter::Criterion> criteria;
    // Each criteria row is read by position, in table order, into one Criterion.
    for (int row = 0; row < Q_Criterio->recordCount(); ++row) {
        auto text = [&](const QString &name) {
            return Q_Criterio->valueAt(row, Q_Criterio->fieldByName(name).index()).toString();
        };
        criteria << CriteriaFilter::Criterion{text(Conector), text(Campo), text(Operador),
                                              text(Valor1), text(Valor2)};
    }
    using Outcome = CriteriaFilter::Statement::Outcome;
    const CriteriaFilter::Statement statement = CriteriaFilter::build(m_lines, columns, criteria);
    // An invalid date shows its message and leaves the query untouched.
    if (statement.outcome == Outcome::InvalidDate) {
        plat::showError(QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA"));
        return;
    }
    // The values are stored before the test because TestaCriterio binds them through bindValues.
    m_values = statement.values;
    // The test runs only when build returned Built, because the lambda is evaluated only when the
    // first operand is true. Any other outcome, or a failed test, gives the same message and
    // leaves Query as it was.
    const bool tested = statement.outcome == Outcome::Built && [&] {
        m_test->close();
        m_test->setSql(statement.test);
        return TestaCriterio(*m_test);
    }();
    if (!tested) {
        plat::showError(QStringLiteral("Erro no Critério de Seleção!"));
        return;
    }
    // OK becomes true only after the rewritten statement has opened without throwing.
    Query.close();
    Query.setSql(statement.lines);
    bindValues(Query);
    Query.open();
    OK = true;
}

void TF_FiltroGlobal2::bindValues(plat::Query &Target) const {
    // The list's own parameters by their position in its original text,
    // the criterion values by name; a blank value is null.
    plat::Query original;
    // Parsing the original text in a throwaway query yields the parameter names in their original
    // order. For example, with :EMP and :ANO, ParametersValues[0] goes to EMP. The loop stops at
    // the shorter list, and a name that Target lacks is skipped.
    original.setSql(m_lines);
    const QStringList own = original.params().names();
    for (int i = 0; i < own.size() && i < ParametersValues.size(); ++i)
        if (plat::Param *param = Target.findParam(own.at(i)))
            param->setValue(ParametersValues.at(i));
    for (const auto &value : m_values)
        if (plat::Param *param = Target.findParam(value.first)) {
            // A null criterion value clears the parameter instead of setting it.
            if (value.second.isNull())
                param->clear();
            else
                param->setValue(value.second);
        }
}

bool TF_FiltroGlobal2::TestaCriterio(plat::Query &Query) {
    // Binding and opening is the whole test. Any std::exception counts as a failed criterion, and
    // the query is closed first so m_test can be reused on the next aplica.
    try {
        bindValues(Query);
        Query.open();
        Query.close();
        return true;
    } catch (const std::exception &e) {
        Query.close();
        plat::rethrowIfConnectionLost(e);
        return false;
    }
}
