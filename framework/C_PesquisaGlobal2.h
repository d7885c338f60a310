#pragma once

#include "FieldSearchDialog.h"

namespace plat {
class Button;
}

// The generation-2 look-up: wraps the caller's SELECT between the marker
// lines, searches on a chosen column and sorts by a clicked title.
class TF_PesquisaGlobal2 : public FieldSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    plat::Button *B_Pesquisa;

    // The value of column ResultField (1-based) of the chosen row; Null on
    // cancel or over an empty list. DefaultField and DefaultOperator are
    // 1-based positions in the field and operator lists.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

    virtual void B_PesquisaClick(QObject *sender);
    void searchClick(QObject *sender) override;
    void DBGrid1TitleClick(plat::GridColumn *column) override;

private:
    void FormShow();
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
