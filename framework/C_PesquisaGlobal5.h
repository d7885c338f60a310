#pragma once

#include "FieldSearchDialog.h"

namespace plat {
class ToolButton;
}

// The generation-5 look-up: wraps the caller's SELECT between the marker
// lines, searches on a chosen column, sorts by a clicked title, hides
// ROWID and accepts a search with a single hit at once.
class TF_PesquisaGlobal5 : public FieldSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    plat::ToolButton *B_Localiza;

    // The value of column ResultField (1-based) of the chosen row; Null on
    // cancel or over an empty list. DefaultField and DefaultOperator are
    // 1-based positions in the lists (DefaultField counting ROWID);
    // OrderField names a column for the initial order, or is empty.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField = {});

    virtual void B_LocalizaClick(QObject *sender);
    void searchClick(QObject *sender) override;
    void DBGrid1TitleClick(plat::GridColumn *column) override;

protected:
    void QueryAfterOpen() override;

private:
    void FormShow();
    int m_tag = 0;
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
