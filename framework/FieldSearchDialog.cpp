/*
 * Builds the search panel of a look-up dialog and rewrites the dialog's Query statement from it.
 * The constructor places the field list, the operator list, the search text and the comparison
 * radios in a grid on Panel1. fillFields loads the field list from the open Query and records each
 * column's name and type in m_fields, and searchRow depends on that having run for the current
 * query. reescreveCondicao turns the current choices into a SearchCondition, puts it into the SQL,
 * binds its value and reopens. sortBy changes only the ordering and binds the stored m_condicao
 * again, so a sort keeps the last search.
 */
#include "FieldSearchDialog.h"

#include "TitleSort.h"
#include "app/Error.h"
#include "data/Query.h"
#include "windows/Panel.h"
#include "windows/WaitCursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

FieldSearchDialog::FieldSearchDialog(QWidget *parent, const QStringList &operators)
    : SearchDialogBase(parent) {
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(150);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    ComboBox2->addItems(operators);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // Upper case is the default: formaComparacao falls back to it whenever neither of the other
    // two radios is checked.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));

    m_panelLayout = new QGridLayout(Panel1);
    m_panelLayout->addWidget(ComboBox1, 0, 0);
    m_panelLayout->addWidget(ComboBox2, 0, 1);
    m_panelLayout->addWidget(Word_Search, 0, 2);
    auto *forms = new QHBoxLayout;
    forms->addWidget(RadioMaiuscula);
    forms->addWidget(RadioMinuscula);
    forms->addWidget(RadioIdentico);
    forms->addStretch(1);
    m_panelLayout->addLayout(forms, 1, 0, 1, 3);
    // Only the text column stretches, so both combos keep their width as the dialog grows.
    m_panelLayout->setColumnStretch(2, 1);
}

QString FieldSearchDialog::Predicado(const QString &operador, const QString &valor) const {
    return searchPredicate(operador, valor).text;
}

Comparison FieldSearchDialog::formaComparacao() const {
    if (RadioMinuscula->isChecked())
        return Comparison::Lowercase;
    if (RadioIdentico->isChecked())
        return Comparison::Identical;
    return Comparison::Uppercase;
}

SearchCondition FieldSearchDialog::searchRow() const {
    // The lookup uses the lower-cased text, matching how fillFields keys m_fields. A name
    // fillFields did not record throws plat::Error instead of building a condition.
    const auto found = m_fields.constFind(ComboBox1->currentText().toLower());
    if (found == m_fields.constEnd())
        throw plat::Error(QStringLiteral("Campo inválido: %1").arg(ComboBox1->currentText()));
    return searchCondition(found->first, found->second, ComboBox2->currentText(), formaComparacao(),
                           Word_Search->text());
}

void FieldSearchDialog::fillFields() {
    ComboBox1->clear();
    m_fields.clear();
    for (plat::Field *field : Query->fields()) {
        ComboBox1->addItem(field->fieldName());
        m_fields.insert(field->fieldName().toLower(), {field->fieldName(), field->dataType()});
    }
    // Drops the previous search so it is not carried over to the new set of fields.
    m_condicao = {};
}

void FieldSearchDialog::reescreveCondicao() {
    plat::WaitCursor hourglass;
    // searchRow runs before the query is closed, so an invalid field throws while the current
    // result is still open.
    const SearchCondition condition = searchRow();
    const QStringList lines = withSearchCondition(Query->sql(), condition.line);
    Query->close();
    Query->setSql(lines);
    // Stored only after the new SQL is set, so a later sortBy binds this search again.
    m_condicao = condition;
    bindSearchValue(*Query, m_condicao);
    Query->open();
}

void FieldSearchDialog::sortBy(const QString &fieldName) {
    plat::WaitCursor hourglass;
    const QStringList lines = orderedByField(Query->sql(), TitleSort::resultName(Query, fieldName));
    Query->close();
    Query->setSql(lines);
    // The value is bound again only when the rewritten statement still has the search parameter.
    if (Query->findParam(SearchParameter))
        bindSearchValue(*Query, m_condicao);
    Query->open();
}
