/*
 * Implements the global filter dialog. One tab builds a WHERE criterion as text in a memo from a
 * field list, operator buttons and input boxes; the other picks ORDER BY fields, each optionally
 * marked descending. Filtro must come first: it takes the query, snapshots its parameters and
 * field names, then shows the dialog or, when hidden, confirms at once. Confirma joins the memo
 * criterion with CONDICAO_EXTRA, builds the statements from SQL_MAINTABLE and test-runs one on a
 * private query with the snapshot parameters; only a successful run sets ResultCommand. Typed
 * values are formatted by the selected field's type in that query.
 */
#include "C_FiltroGlobal.h"

#include "SearchSql.h"
#include "app/Error.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "windows/Button.h"
#include "windows/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TF_FiltroGlobal *F_FiltroGlobal = nullptr;

namespace {

// Suffix that marks a descending order entry; it is added in lower case, and removal matches it in
// any case.
const QString Desc = QStringLiteral(" desc");

// An input box with an empty prompt and default; false when cancelled.
bool askValue(QWidget *parent, const QString &title, QString &value) {
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(title);
    box.setLabelText(QString());
    box.setTextValue(QString());
    // Anything but Accepted, such as Escape or closing the box, counts as cancel and leaves value
    // untouched.
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.textValue();
    return true;
}

plat::Button *addButton(QWidget *parent, QGridLayout *grid, int row, int column,
                        const QString &name, const QString &caption, const QString &hint = {}) {
    auto *button = new plat::Button(parent, name, caption);
    button->setToolTip(hint);
    grid->addWidget(button, row, column);
    return button;
}

QListWidget *addList(QWidget *parent, const QString &name) {
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

} // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget *parent)
    : TFilter(parent), m_test(std::make_unique<plat::Query>()) {
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    setWindowTitle(QStringLiteral("Filtro"));
    m_test->setObjectName(QStringLiteral("Q_Teste"));
    m_test->setDatabaseName(QStringLiteral("Data_Base"));

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *area = new QVBoxLayout(clientArea());
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(PageControl1);

    auto *criteria = new QWidget;
    criteria->setObjectName(QStringLiteral("TabCriterio"));
    PageControl1->addTab(criteria, QStringLiteral("Critério de Seleção"));
    auto *criteriaLayout = new QGridLayout(criteria);
    criteriaLayout->addWidget(new QLabel(QStringLiteral("Campos disponíveis"), criteria), 0, 0);
    ListFieldWhere = addList(criteria, QStringLiteral("ListFieldWhere"));
    // The list is sorted by name, not kept in the query's field order.
    ListFieldWhere->setSortingEnabled(true);
    criteriaLayout->addWidget(ListFieldWhere, 1, 0, 2, 1);
    criteriaLayout->addWidget(new QLabel(QStringLiteral("Critério"), criteria), 0, 1);
    MemoWhere = new QPlainTextEdit(criteria);
    MemoWhere->setObjectName(QStringLiteral("MemoWhere"));
    criteriaLayout->addWidget(MemoWhere, 1, 1);
    auto *memoButtons = new QHBoxLayout;
    B_Limpar = new plat::Button(criteria, QStringLiteral("B_Limpar"), QStringLiteral("&Limpar"));
    B_Restaurar =
        new plat::Button(criteria, QStringLiteral("B_Restaurar"), QStringLiteral("&Restaurar"));
    memoButtons->addWidget(B_Limpar);
    memoButtons->addWidget(B_Restaurar);
    memoButtons->addStretch(1);
    criteriaLayout->addLayout(memoButtons, 2, 1);
    auto *operators = new QGroupBox(QStringLiteral("Operadores"), criteria);
    operators->setObjectName(QStringLiteral("GroupOperadores"));
    auto *ops = new QGridLayout(operators);
    B_Igual = addButton(operators, ops, 0, 0, QStringLiteral("B_Igual"), "=", "Igual");
    B_Diferente = addButton(operators, ops, 0, 1, QStringLiteral("B_Diferente"), "<>", "Diferente");
    B_Menor = addButton(operators, ops, 0, 2, QStringLiteral("B_Menor"), "<", "Menor");
    B_Maior = addButton(operators, ops, 0, 3, QStringLiteral("B_Maior"), ">", "Maior");
    B_MenorIgual =
        addButton(operators, ops, 0, 4, QStringLiteral("B_MenorIgual"), "<=", "Menor ou Igual");
    B_MaiorIgual =
        addButton(operators, ops, 0, 5, QStringLiteral("B_MaiorIgual"), ">=", "Maior ou Igual");
    B_AbreParenteses = addButton(operators, ops, 0, 6, QStringLiteral("B_AbreParenteses"), "(",
                                 QStringLiteral("Abre Parênteses"));
    B_FechaParenteses = addButton(operators, ops, 0, 7, QStringLiteral("B_FechaParenteses"), ")",
                                  QStringLiteral("Fecha Parênteses"));
    B_E = addButton(operators, ops, 1, 0, QStringLiteral("B_E"), "E");
    B_OU = addButton(operators, ops, 1, 1, QStringLiteral("B_OU"), "OU");
    B_Iniciado = addButton(operators, ops, 1, 2, QStringLiteral("B_Iniciado"), "Iniciado por");
    // B_Iniciado is added a second time to span columns 2 and 3 of row 1, which is why B_Contendo
    // starts at column 4.
    ops->addWidget(B_Iniciado, 1, 2, 1, 2);
    B_Contendo = addButton(operators, ops, 1, 4, QStringLiteral("B_Contendo"), "Contendo");
    B_Finalizado =
        addButton(operators, ops, 1, 5, QStringLiteral("B_Finalizado"), "Finalizado por");
    B_Periodo =
        addButton(operators, ops, 1, 6, QStringLiteral("B_Periodo"), QStringLiteral("Período"));
    criteriaLayout->addWidget(operators, 3, 0, 1, 2);

    auto *order = new QWidget;
    order->setObjectName(QStringLiteral("TabClassificacao"));
    PageControl1->addTab(order, QStringLiteral("Classificação"));
    auto *orderLayout = new QGridLayout(order);
    orderLayout->addWidget(new QLabel(QStringLiteral("Campos disponíveis"), order), 0, 0);
    orderLayout->addWidget(new QLabel(QStringLiteral("Classificar por"), order), 0, 2);
    ListFieldOrder = addList(order, QStringLiteral("ListFieldOrder"));
    ListFieldOrder->setSortingEnabled(true);
    ListFieldOrderSelect = addList(order, QStringLiteral("ListFieldOrderSelect"));
    orderLayout->addWidget(ListFieldOrder, 1, 0, 3, 1);
    orderLayout->addWidget(ListFieldOrderSelect, 1, 2, 3, 1);
    B_Adiciona =
        new plat::Button(order, QStringLiteral("B_Adiciona"), QStringLiteral("&Adiciona >>"));
    B_Remove = new plat::Button(order, QStringLiteral("B_Remove"), QStringLiteral("<< &Remove"));
    ckDesc = new QCheckBox(QStringLiteral("Decrescente"), order);
    ckDesc->setObjectName(QStringLiteral("ckDesc"));
    orderLayout->addWidget(B_Adiciona, 1, 1);
    orderLayout->addWidget(B_Remove, 2, 1);
    orderLayout->addWidget(ckDesc, 3, 1);

    // Each bound OnClick runs its action and ignores the sender.
    auto bind = [this](plat::Button *button, std::function<void()> action) {
        button->OnClick = [action](QObject *) { action(); };
    };
    // Joins and parentheses are padded with spaces so they never stick to the text around them.
    bind(B_E, [this] { appendCriterion(QStringLiteral(" AND ")); });
    bind(B_OU, [this] { appendCriterion(QStringLiteral(" OR ")); });
    bind(B_AbreParenteses, [this] { appendCriterion(QStringLiteral(" ( ")); });
    bind(B_FechaParenteses, [this] { appendCriterion(QStringLiteral(" ) ")); });
    bind(B_Igual, [this] { comparisonClick("=", QStringLiteral("Valor igual a")); });
    bind(B_Diferente, [this] { comparisonClick("<>", QStringLiteral("Diferente de")); });
    bind(B_Menor, [this] { comparisonClick("<", QStringLiteral("Menor que")); });
    bind(B_Maior, [this] { comparisonClick(">", QStringLiteral("Maior que")); });
    bind(B_MenorIgual, [this] { comparisonClick("<=", QStringLiteral("Menor ou igual a")); });
    bind(B_MaiorIgual, [this] { comparisonClick(">=", QStringLiteral("Maior ou igual a")); });
    bind(B_Iniciado, [this] { likeClick(B_Iniciado->caption(), false, true); });
    bind(B_Contendo, [this] { likeClick(B_Contendo->caption(), true, true); });
    bind(B_Finalizado, [this] { likeClick(B_Finalizado->caption(), true, false); });
    bind(B_Periodo, [this] { periodClick(); });
    bind(B_Limpar, [this] { MemoWhere->clear(); });
    // Restaurar brings back StrWhere, the memo text as it was when Filtro was last called.
    bind(B_Restaurar, [this] { MemoWhere->setPlainText(StrWhere); });
    bind(B_Adiciona, [this] { addOrderClick(); });
    bind(B_Remove, [this] { removeOrderClick(); });
    // A double-click moves a field just as Adiciona and Remove do.
    connect(ListFieldOrder, &QListWidget::itemDoubleClicked, this, [this] { addOrderClick(); });
    connect(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this,
            [this] { removeOrderClick(); });

    setClientSize(620, 420);
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

// Entries keep their list order, with any " desc" suffix.
QString TF_FiltroGlobal::OrderSelectCommaText() const {
    QStringList items;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        items << ListFieldOrderSelect->item(i)->text();
    return toCommaText(items);
}

void TF_FiltroGlobal::setOrderSelectCommaText(const QString &text) {
    ListFieldOrderSelect->clear();
    ListFieldOrderSelect->addItems(fromCommaText(text));
}

QString TF_FiltroGlobal::Filtro(plat::Query &Query, bool Oculto) {
    MTable = &Query;
    // Each snapshot entry holds value, name and type at positions 0, 1 and 2; Confirma reads them
    // back by those positions.
    ParametersValues.clear();
    ParametersCount = Query.paramCount();
    for (int i = 0; i < ParametersCount; ++i) {
        const plat::Param &param = Query.params()[i];
        ParametersValues << QVariantList{param.value(), param.name(), int(param.dataType())};
    }

    // A field already chosen for ordering is not offered again, compared ignoring case with and
    // without the suffix: a chosen entry "Nome desc" lowers to "nome desc", and field NOME gives
    // "nome" plus " desc", a match. The where list always gets every field.
    QStringList chosen;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        chosen << ListFieldOrderSelect->item(i)->text().toLower();
    ListFieldWhere->clear();
    ListFieldOrder->clear();
    for (const QString &name : Query.fieldNames()) {
        ListFieldWhere->addItem(name);
        if (!chosen.contains(name.toLower()) && !chosen.contains(name.toLower() + Desc))
            ListFieldOrder->addItem(name);
    }
    StrWhere = MemoWhere->toPlainText();

    // Reset on each call so an earlier OK does not carry over.
    m_confirmed = false;
    if (Oculto) {
        // Hidden, a failing test ends the call through plat::abort instead of returning.
        if (!Confirma())
            plat::abort();
        return ResultCommand;
    }
    showModal();
    // Without a successful OK the query's current statement text comes back, so the caller can
    // apply it unchanged.
    return m_confirmed ? ResultCommand : Query.sqlText();
}

void TF_FiltroGlobal::B_OKClick(QObject *sender) {
    // A failed test keeps the dialog open; only a statement that ran lets it close.
    if (!Confirma())
        return;
    TFilter::B_OKClick(sender);
}

bool TF_FiltroGlobal::Confirma() {
    using plat::sqltext::append;
    const QString criterion = MemoWhere->toPlainText().trimmed();
    const QString extra = CONDICAO_EXTRA.trimmed();
    QString condition;
    // Both trimmed texts non-empty: each is parenthesized and joined with AND; only one: that one
    // in parentheses; neither: no condition. Whitespace alone counts as empty.
    if (!criterion.isEmpty() && !extra.isEmpty())
        condition = append(QStringLiteral("(") + criterion, QStringLiteral(") AND (")) +
                    append(extra, QStringLiteral(")"));
    else if (!criterion.isEmpty() || !extra.isEmpty())
        condition = append(u'(' + (criterion.isEmpty() ? extra : criterion), QStringLiteral(")"));

    QStringList entries;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        entries << ListFieldOrderSelect->item(i)->text();
    const FilterStatements statement =
        filterStatements(SQL_MAINTABLE, condition, filterOrderClause(entries));
    const QString &test = statement.test;
    try {
        m_test->close();
        m_test->setSql(test);
        // Parameters are matched to the snapshot by name ignoring case; an unmatched one is left
        // as it is, and with repeated names the last entry wins.
        for (int i = 0; i < m_test->paramCount(); ++i) {
            plat::Param &param = m_test->params()[i];
            for (const QVariantList &kept : std::as_const(ParametersValues))
                if (kept.value(1).toString().compare(param.name(), Qt::CaseInsensitive) == 0) {
                    param.setDataType(plat::FieldType(kept.value(2).toInt()));
                    param.setValue(kept.value(0));
                }
        }
        // Opened and closed at once: this only proves the statement runs.
        m_test->open();
        m_test->close();
    } catch (const std::exception &e) {
        m_test->close();
        // A lost connection is rethrown; any other std::exception shows the message with the error
        // text and returns false.
        plat::rethrowIfConnectionLost(e);
        plat::showError(QStringLiteral("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não "
                                       "possui erros.\n") +
                        plat::messageOf(e));
        return false;
    }
    // Reached only after a successful test run.
    ResultCommand = statement.command;
    m_confirmed = true;
    return true;
}

void TF_FiltroGlobal::appendCriterion(const QString &text) {
    MemoWhere->setPlainText(MemoWhere->toPlainText() + text);
}

QString TF_FiltroGlobal::selectedField() const {
    // The first selected item, else the current item when it is selected; an empty result means no
    // field is chosen.
    const QList<QListWidgetItem *> selected = ListFieldWhere->selectedItems();
    if (!selected.isEmpty())
        return selected.first()->text();
    return ListFieldWhere->currentItem() && ListFieldWhere->currentItem()->isSelected()
               ? ListFieldWhere->currentItem()->text()
               : QString();
}

QString TF_FiltroGlobal::dateText(const QString &value) const {
    const QDate date = readTypedDate(value);
    // An invalid date shows the message and aborts, so the caller appends nothing.
    if (!date.isValid()) {
        plat::showError(QStringLiteral("Data Inválida!\nEstilo válido : DD/MM/AAAA"));
        plat::abort();
    }
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString TF_FiltroGlobal::formatValue(const QString &value) const {
    // The type comes from the field of that name in MTable; with no MTable or no such field the
    // value is treated as a string.
    const plat::Field *field = MTable ? MTable->findField(selectedField()) : nullptr;
    const plat::FieldType type = field ? field->dataType() : plat::FieldType::String;
    switch (type) {
    case plat::FieldType::String:
        return stringLiteral(value);
    case plat::FieldType::Date:
    case plat::FieldType::DateTime:
        // A date becomes a TO_DATE call over its quoted day/month/year text.
        return QStringLiteral("TO_DATE(%1,'DD-MM-YYYY')").arg(stringLiteral(dateText(value)));
    case plat::FieldType::Integer:
    case plat::FieldType::LargeInt:
    case plat::FieldType::Float:
    case plat::FieldType::Numeric: {
        // A decimal comma becomes the point the statement needs.
        const QString number = readTypedNumber(value);
        // Text that does not read as a number is passed unchanged.
        return number.isEmpty() ? value : number;
    }
    // Other types go in as typed, unquoted.
    default:
        return value;
    }
}

void TF_FiltroGlobal::comparisonClick(const QString &op, const QString &title) {
    // A cancelled box answers an empty value, as the input box always did:
    // the field is still required.
    QString value;
    askValue(this, title, value);
    const QString field = selectedField();
    if (field.isEmpty()) {
        plat::showError(QStringLiteral("Selecione um campo disponível!"));
        return;
    }
    // An empty value, cancel included, leaves the memo unchanged.
    if (value.isEmpty())
        return;
    appendCriterion(u' ' + plat::sqltext::quoteIdentifier(field) + u' ' + op + u' ' +
                    formatValue(value));
}

void TF_FiltroGlobal::likeClick(const QString &title, bool before, bool after) {
    const QString field = selectedField();
    // Unlike the other buttons, a missing field throws here instead of showing a message.
    if (field.isEmpty())
        throw plat::Error(QStringLiteral("Nenhum campo foi selecionado !"));
    QString value;
    if (!askValue(this, title, value) || value.isEmpty())
        return;
    const plat::Field *column = MTable ? MTable->findField(field) : nullptr;
    const plat::FieldType type = column ? column->dataType() : plat::FieldType::String;
    QString text = value.trimmed();
    // A date is matched against its day/month/year text.
    if (isDateType(type))
        text = dateText(text);
    // From a typed " abc ", trimmed to "abc": Iniciado (before false, after true) gives "abc%",
    // Contendo "%abc%", Finalizado "%abc".
    const QString pattern = (before ? QStringLiteral("%") : QString()) + text +
                            (after ? QStringLiteral("%") : QString());
    // LIKE needs the text form of numbers and dates.
    const QString form = columnAsText(field, type);
    appendCriterion(u' ' + form + QStringLiteral(" like ") + stringLiteral(pattern));
}

void TF_FiltroGlobal::periodClick() {
    const QString field = selectedField();
    if (field.isEmpty()) {
        plat::showError(QStringLiteral("Selecione um campo disponível!"));
        return;
    }
    QString first;
    QString last;
    // Cancelling either box appends nothing; both values go through formatValue, so dates become
    // TO_DATE calls.
    if (!askValue(this, QStringLiteral("Valor Inicial"), first))
        return;
    if (!askValue(this, QStringLiteral("Valor Final"), last))
        return;
    appendCriterion(u' ' + plat::sqltext::quoteIdentifier(field) + QStringLiteral(" BETWEEN ") +
                    formatValue(first) + QStringLiteral(" AND ") + formatValue(last));
}

void TF_FiltroGlobal::addOrderClick() {
    QListWidgetItem *item = ListFieldOrder->currentItem();
    // Only a selected current item moves.
    if (!item || !item->isSelected())
        return;
    // "DATA" with Decrescente checked becomes "DATA desc"; the field leaves the available list, so
    // it cannot be chosen twice.
    const QString entry = item->text() + (ckDesc->isChecked() ? Desc : QString());
    delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
    ListFieldOrderSelect->addItem(entry);
}

void TF_FiltroGlobal::removeOrderClick() {
    QListWidgetItem *item = ListFieldOrderSelect->currentItem();
    if (!item || !item->isSelected())
        return;
    QString name = item->text();
    // The suffix is stripped ignoring case, so an entry "DATA DESC" returns as "DATA".
    if (name.endsWith(Desc, Qt::CaseInsensitive))
        name.chop(Desc.size());
    delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
    // The sorted available list puts the field back in its place.
    ListFieldOrder->addItem(name);
}
