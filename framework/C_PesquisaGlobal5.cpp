/*
 * A look-up dialog on FieldSearchDialog that wraps the caller's SELECT between the marker lines,
 * with an optional initial ORDER BY. It searches on a chosen column and sorts by a clicked title
 * through the base class. It keeps ROWID out of the field list and the grid. Open stores the style
 * in m_tag, and FormShow then puts focus on the search edit or on the grid. B_LocalizaClick runs a
 * search and sends a single hit on to B_OKClick.
 */
#include "C_PesquisaGlobal5.h"

#include "LocateButton.h"
#include "app/Error.h"
#include "data/Query.h"
#include "dialect/Dialect.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/MenuItem.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QLineEdit>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {
// Compared case-insensitively both in the field list and against the grid columns.
const QString Rowid = QStringLiteral("ROWID");
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : FieldSearchDialog(parent, searchOperators5()) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setPosition(plat::FormPosition::Designed);
    B_Localiza = createLocateButton(*this);

    B_Localiza->OnClick = [this](QObject *sender) { B_LocalizaClick(sender); };
    // Enter in the edit searches; Enter in either combo accepts the current row straight away.
    onEnterPressed(Word_Search, [this] {
        B_LocalizaClick(Word_Search);
        DBGrid1->setFocus();
    });
    onEnterPressed(ComboBox1, [this] { B_OKClick(ComboBox1); });
    onEnterPressed(ComboBox2, [this] { B_OKClick(ComboBox2); });
    OnShow = [this](QObject *) { FormShow(); };
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField) {
    Query->close();
    QStringList lines = plat::dialect::subqueryLines(SQL) +
                        QStringList{plat::sqltext::whereMarker, plat::sqltext::orderByMarker};
    // A trimmed OrderField goes after the ORDER BY marker: " NOME " gives ORDER BY with NOME
    // quoted.
    if (!OrderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + plat::sqltext::quoteIdentifier(OrderField.trimmed());
    Query->setSql(lines);
    Query->open();

    const bool search = Style == pgWordSearch;
    B_Localiza->setVisible(search);
    // The edit keeps its text from the previous Open, so the button starts enabled only when that
    // text is not empty.
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
    Panel1->setVisible(search);
    Pesquisar1->setEnabled(search);
    if (search) {
        fillFields();
        int rowidAt = -1;
        // When more than one item reads ROWID, the last one found is the one removed.
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (ComboBox1->itemText(i).compare(Rowid, Qt::CaseInsensitive) == 0)
                rowidAt = i;
        // DefaultField is applied before ROWID is removed, so it counts ROWID: with ROWID first
        // and DefaultField 2, index 1 is selected, and removing index 0 leaves that same field
        // current.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (rowidAt >= 0)
            ComboBox1->removeItem(rowidAt);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        // Records the style for FormShow: 1 puts focus on the search edit, 0 on the grid.
        m_tag = 1;
    } else {
        m_tag = 0;
    }
    return showAndChoose(ResultField - 1);
}

void TF_PesquisaGlobal5::FormShow() {
    if (m_tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject *) {
    reescreveCondicao();
    // No rows: nothing else happens and the dialog stays open.
    if (Query->isEmpty())
        return;
    Query->first();
    // Only a single hit is meant to reach B_OKClick; with two or more rows plat::abort is called
    // first, after the move to the first row.
    if (Query->recordCount() >= 2)
        plat::abort();
    B_OKClick(B_Localiza);
}

void TF_PesquisaGlobal5::searchClick(QObject *sender) {
    B_LocalizaClick(sender);
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(plat::GridColumn *column) {
    sortBy(column->fieldName());
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    // Runs on every open, so the ROWID column is hidden again after each search or sort reopens
    // the query.
    FieldSearchDialog::QueryAfterOpen();
    for (plat::GridColumn *column : DBGrid1->columns())
        if (column->fieldName().compare(Rowid, Qt::CaseInsensitive) == 0)
            column->setVisible(false);
}
