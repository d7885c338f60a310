#pragma once

#include "SearchDialogBase.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace plat {
class Button;
class GridColumn;
class GridTableView;
} // namespace plat

// The look-up whose statement the caller writes itself into Query, with
// its own condition on :WordSearch; the dialog only binds the search text
// with wildcards.
class TF_PesquisaGlobal : public SearchDialogBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    QLabel *Label1;
    QRadioButton *RadioButton1; // "Conteúdo"
    QRadioButton *RadioButton2; // "Iniciado por"
    QRadioButton *RadioButton3; // "Finalizado por"
    QLineEdit *Word_Search;
    plat::Button *B_Pesquisa;

    // Set by the caller before Open: the 1-based column to return, and
    // whether the search panel is shown and :WordSearch bound.
    int ResultField = 1;
    bool WordSearch = false;

    // The value of column ResultField of the chosen row; Null on cancel or
    // over an empty list.
    QVariant Open();

    virtual void B_PesquisaClick(QObject *sender);
    void searchClick(QObject *sender) override;
    void DBGrid1TitleClick(plat::GridColumn *column) override;

private:
    void FormShow();
    void ligaWordSearch();
};

// Sorts the query behind Grid by the clicked column, ascending on the
// first click and toggling on the next ones. A statement that fails to
// reopen shows "Erro no filtro!" and is put back as it was.
void OrdenaGridPorTitulo(plat::GridTableView &Grid, plat::GridColumn *Column);

extern TF_PesquisaGlobal *F_PesquisaGlobal;
