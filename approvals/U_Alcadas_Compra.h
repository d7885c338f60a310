#pragma once

#include "C_EntryGridXE.h"

namespace plat {
class Grid;
class GridTableView;
class ToolButton;
} // namespace plat

class TF_Alcadas_Compra_Detalhe;

// The approval-level list: the rule-set headers of the companies the user
// may work in. From it the user creates, changes and deletes a header
// (through the detail window, which edits the rules), applies a header's
// rules to the supplies-purchasing workflow, activates and deactivates them
// and copies them to another company.
class TF_Alcadas_Compra : public TCF_EntryGridXE {
    Q_OBJECT
public:
    explicit TF_Alcadas_Compra(QWidget *parent = nullptr);

    plat::Grid *cxGrid1;
    plat::GridTableView *cxGrid1DBTableView1;
    plat::ToolButton *btnCopiar;
    plat::ToolButton *btnAplicar;
    plat::ToolButton *btnDesativar;
    TF_Alcadas_Compra_Detalhe *F_Alcadas_Compra_Detalhe = nullptr;

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void MainTableAfterOpen(plat::Query &DataSet) override;
    void MainTableAfterScroll(plat::Query &DataSet);
    // The header written for a new entry must be its company's only one.
    void MainTableBeforePost(plat::Query &DataSet);
    void MainTableNewRecord(plat::Query &DataSet);

    void btnNovoClick(QObject *sender);
    void btnAlteraClick(QObject *sender);
    void btnExcluiClick(QObject *sender);
    void btnLocalizaClick(QObject *sender);
    void btnCopiarClick(QObject *sender);
    void btnAplicarClick(QObject *sender);
    void btnDesativarClick(QObject *sender);

    // Closes and reopens the list.
    void readList();
    // The buttons that follow the current row (and the rights).
    void updateButtons();

private:
    // Re-reads the list and returns to row number recNo (the grid's
    // redrawing held meanwhile).
    void rereadListAtRow(int recNo);
    // Writes the current header's fields through the list (edit, post,
    // write), inside the connection's open transaction.
    void saveHeader(const QVariantMap &values);
    // Refuses, with the warning, an action that changes the rules without
    // the update right.
    void requireChangeRight() const;
    int currentStatus() const;
    int currentActive() const;
    double currentId() const;
    double currentCompany() const;
};

extern TF_Alcadas_Compra *F_Alcadas_Compra;
