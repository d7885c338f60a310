/*
 * A look-up dialog whose SELECT the caller writes into Query, with its own condition on
 * :WordSearch. The dialog turns the typed text and the chosen radio into a LIKE pattern, binds it
 * to that parameter and reopens Query. FormShow runs on every show: it shows or hides the search
 * panel, binds the pattern when WordSearch is set, then reopens Query. The button, Enter in the
 * edit or a radio, and searchClick all go through B_PesquisaClick. OrdenaGridPorTitulo, a free
 * function, rewrites the statement behind any grid to order it by a clicked column, keeps the
 * parameter values, and puts the old text back if the new one fails.
 */
#include "C_PesquisaGlobal.h"

#include "SearchSql.h"
#include "TitleSort.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Button.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/Panel.h"
#include "windows/PopupMenu.h"
#include "windows/WaitCursor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Starts null; nothing in this file assigns it.
TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {
// The radio is owned by parent; placing it is left to the caller's layout.
QRadioButton *addRadio(QWidget *parent, const QString &name, const QString &caption,
                       const QString &hint) {
    auto *radio = new QRadioButton(caption, parent);
    radio->setObjectName(name);
    radio->setToolTip(hint);
    return radio;
}
} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent) : SearchDialogBase(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 =
        addRadio(Panel1, QStringLiteral("RadioButton1"), QStringLiteral("Conteúdo"),
                 QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    // Conteúdo is the default mode and is also the pattern ligaWordSearch builds when neither of
    // the other two radios is checked.
    RadioButton1->setChecked(true);
    RadioButton2 = addRadio(Panel1, QStringLiteral("RadioButton2"), QStringLiteral("Iniciado por"),
                            QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 =
        addRadio(Panel1, QStringLiteral("RadioButton3"), QStringLiteral("Finalizado por"),
                 QStringLiteral("Considera o final do campo para executar a pesquisa"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa =
        new plat::Button(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));

    auto *layout = new QHBoxLayout(Panel1);
    layout->addWidget(Label1);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    layout->addWidget(RadioButton3);
    // Stretch factor 1 gives the edit the spare width of the panel.
    layout->addWidget(Word_Search, 1);
    layout->addWidget(B_Pesquisa);

    // F3 and Esc act in the grid only.
    PopupMenu1->attachTo(DBGrid1);
    // Routed through the virtual B_PesquisaClick, so a subclass's override also handles the
    // button.
    B_Pesquisa->OnClick = [this](QObject *sender) { B_PesquisaClick(sender); };
    for (QWidget *control :
         {static_cast<QWidget *>(Word_Search), static_cast<QWidget *>(RadioButton1),
          static_cast<QWidget *>(RadioButton2), static_cast<QWidget *>(RadioButton3)})
        onEnterPressed(control, [this, control] {
            B_PesquisaClick(control);
            DBGrid1->setFocus();
        });
    OnShow = [this](QObject *) { FormShow(); };
}

QVariant TF_PesquisaGlobal::Open() {
    // ResultField is 1-based and showAndChoose takes a 0-based column, so ResultField 1 returns
    // column 0.
    return showAndChoose(ResultField - 1);
}

void TF_PesquisaGlobal::FormShow() {
    // With WordSearch false, the :WordSearch parameter is not bound here at all.
    Pesquisar1->setEnabled(WordSearch);
    // The text is cleared on each show, so with Conteúdo checked the first bound pattern is %%.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        ligaWordSearch();
    }
    // Close then open, so the statement reruns with the current binding even when Query was
    // already open.
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::ligaWordSearch() {
    // Upper-cased and trimmed: " abc " becomes ABC, which matches only upper-case column text
    // unless the caller's condition upper-cases the column.
    const QString text = Word_Search->text().toUpper().trimmed();
    // For ABC the patterns are %ABC% (Conteúdo), ABC% (Iniciado por) and %ABC (Finalizado por).
    QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    if (RadioButton2->isChecked())
        pattern = text + QLatin1Char('%');
    else if (RadioButton3->isChecked())
        pattern = QLatin1Char('%') + text;
    plat::Param &param = Query->paramByName(QStringLiteral("WordSearch"));
    param.setDataType(plat::FieldType::String);
    param.setAsString(pattern);
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject *) {
    // The wait cursor is restored when the method returns or throws.
    plat::WaitCursor hourglass;
    ligaWordSearch();
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::searchClick(QObject *sender) {
    B_PesquisaClick(sender);
}

void TF_PesquisaGlobal::DBGrid1TitleClick(plat::GridColumn *column) {
    OrdenaGridPorTitulo(*DBGrid1, column);
}

void OrdenaGridPorTitulo(plat::GridTableView &Grid, plat::GridColumn *Column) {
    plat::Query *query = Grid.dataSet();
    // Does nothing when the grid has no query or no column was given.
    if (!query || !Column)
        return;
    plat::WaitCursor hourglass;
    // Parameter values are copied before the text changes and are put back afterwards, matched by
    // name.
    plat::Params kept;
    kept.rebuild(query->params().names());
    for (int i = 0; i < kept.count(); ++i)
        kept[i].assign(query->params()[i]);
    const QStringList oldLines = query->sql();
    // The whole statement is rewritten as one text, with its lines joined by line breaks.
    const QString sorted =
        orderedByTitle(oldLines.join(u'\n'), TitleSort::resultName(query, Column->fieldName()));

    // Parameters that the new text no longer has are skipped.
    auto restoreParams = [&] {
        for (int i = 0; i < kept.count(); ++i)
            if (plat::Param *param = query->findParam(kept[i].name()))
                param->assign(kept[i]);
    };
    try {
        query->close();
        // The parameters are restored after the new text is set and before opening, so the
        // reopened query uses the previous values.
        query->setSql(QStringList{sorted});
        restoreParams();
        query->open();
    } catch (const std::exception &e) {
        auto restoreOld = [&] {
            query->close();
            query->setSql(oldLines);
            restoreParams();
        };
        // Without a connection the old text cannot reopen either: it is
        // only put back.
        if (plat::isConnectionLost(e)) {
            // The old text and parameters are put back without reopening, and the exception goes
            // to the caller.
            restoreOld();
            throw;
        }
        // Any other error: message, old text and parameters back, and the old statement reopened;
        // an exception from that reopen propagates.
        plat::showError(QStringLiteral("Erro no filtro!"));
        restoreOld();
        query->open();
    }
}
