#pragma once

#include "C_Global_Form.h"
#include "RecordEditor.h"

class QKeyEvent;

namespace plat {
class MenuItem;
class PopupMenu;
class Query;
class ToolButton;
class Translator;
} // namespace plat

// The first-generation record editor: a modal window over the current
// record of a list's main query, for a new entry, a change, a read-only
// look or a deletion, saved inside a database transaction.
//
// The list creates the editor once, owned by itself, and hands it its main
// query (cached updates, an update object) for each action; the
// descendant's data-aware controls are bound to the list's data source.
class TF_DetailGrid2 : public TF_Global_Form, public RecordEditor {
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget *parent = nullptr);

    plat::ToolButton *B_Novo;
    plat::ToolButton *B_Grava;
    plat::ToolButton *B_Sair;
    plat::PopupMenu *PopupMenu1;
    plat::MenuItem *Novo1;
    plat::MenuItem *Grava1;
    plat::MenuItem *Sair1;
    // For the descendant's detail rows; no handlers here.
    plat::PopupMenu *PopupMenu2;
    plat::MenuItem *Adiciona1;
    plat::MenuItem *Modifica1;
    plat::MenuItem *Exclui1;
    plat::Translator *siLang_F_DetailGrid2;

    void NovoRegistro(plat::Query &MTable);
    // Read-only without the update right.
    void AlteraRegistro(plat::Query &MTable);
    // Deletes the current record after the user confirmed, without
    // showing the window.
    void ExcluiRegistro(plat::Query &MTable);
    // Shows the current record with saving and new entry switched off.
    void ConsultaRegistro(plat::Query &MTable);

    virtual void Novo();
    virtual void Grava();
    // Runs the exit handler of the focused data edit once, after its typed
    // text reached the field.
    void ExecutaOnExit();

    virtual void B_NovoClick(QObject *sender);
    virtual void B_GravaClick(QObject *sender);
    void B_SairClick(QObject *sender) override;
    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormActivate(QObject *sender) override;
    void FormClose(QObject *sender, plat::CloseAction &action) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
};
