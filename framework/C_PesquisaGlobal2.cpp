/*
 * A look-up dialog on FieldSearchDialog with nine operators. Open wraps the caller's SELECT as a
 * subquery followed by the WHERE and ORDER BY marker lines, opens it, selects the default field
 * and operator, and shows the dialog modally to return a column of the chosen row. Searching goes
 * to the base class's reescreveCondicao and title sorting to its sortBy.
 */
#include "C_PesquisaGlobal2.h"

#include "data/Query.h"
#include "dialect/Dialect.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Button.h"
#include "windows/MenuItem.h"
#include "windows/Panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : FieldSearchDialog(parent, {QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                                 QStringLiteral("Finalizado"), QStringLiteral("="),
                                 QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                 QStringLiteral(">="), QStringLiteral("<>")}) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setPosition(plat::FormPosition::ScreenCenter);
    B_Pesquisa =
        new plat::Button(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    panelLayout()->addWidget(B_Pesquisa, 0, 3);

    B_Pesquisa->OnClick = [this](QObject *sender) { B_PesquisaClick(sender); };
    for (QWidget *control : {static_cast<QWidget *>(Word_Search), static_cast<QWidget *>(ComboBox1),
                             static_cast<QWidget *>(ComboBox2)})
        onEnterPressed(control, [this, control] {
            B_PesquisaClick(control);
            DBGrid1->setFocus();
        });
    OnShow = [this](QObject *) { FormShow(); };
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    Query->close();
    // The marker lines mark where a search condition and an order clause are later placed.
    Query->setSql(plat::dialect::subqueryLines(SQL) +
                  QStringList{plat::sqltext::whereMarker, plat::sqltext::orderByMarker});
    Query->open();

    // Only pgWordSearch shows the search panel and menu item; any other style only lists and
    // chooses.
    const bool search = Style == pgWordSearch;
    Panel1->setVisible(search);
    Pesquisar1->setEnabled(search);
    if (search) {
        fillFields();
        // 1-based positions made 0-based: DefaultField 1 selects the first field, DefaultOperator
        // 1 selects Contendo.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    return showAndChoose(ResultField - 1);
}

void TF_PesquisaGlobal2::FormShow() {
    // Focus goes to the edit only when the panel is shown and the edit is enabled.
    if (!Panel1->isHidden() && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject *) {
    // Each search replaces the condition through the base class; the query is not reopened here.
    reescreveCondicao();
}

void TF_PesquisaGlobal2::searchClick(QObject *sender) {
    B_PesquisaClick(sender);
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(plat::GridColumn *column) {
    sortBy(column->fieldName());
}
