#pragma once

#include "C_Global_FormXE.h"
#include "RecordEditor.h"

class QKeyEvent;

namespace plat {
class GridColumn;
class MenuItem;
class PopupMenu;
class Query;
class ToolButton;
} // namespace plat

// The record editor base of the library: shows the list's current row for
// a new entry or a change (read-only without the update right, from the
// moment it is shown), saves it
// inside a transaction and deletes it after a question. The rights are read
// on every call and each operation checks the one it needs itself.
class TCF_DetailGridXE : public TCF_Global_FormXE, public RecordEditor {
    Q_OBJECT
public:
    explicit TCF_DetailGridXE(QWidget *parent = nullptr);

    plat::ToolButton *B_Novo;
    plat::ToolButton *B_Grava;
    plat::ToolButton *B_Sair;
    // Attached to the window; its items have no actions in the library's
    // windows.
    plat::PopupMenu *Detail_PopupMenu;
    plat::MenuItem *Novo1;
    plat::MenuItem *Grava1;
    plat::MenuItem *Sair1;
    // For a descendant's detail rows; attached to nothing.
    plat::PopupMenu *Child_PopupMenu;
    plat::MenuItem *Adiciona1;
    plat::MenuItem *Modifica1;
    plat::MenuItem *Exclui1;

    // A new row in MTable, shown for entry; refused without the insert right.
    void NovoRegistro(plat::Query &MTable);
    // MTable's current row, read-only without the update right.
    void AlteraRegistro(plat::Query &MTable);
    // Asks first when Pergunta is set, otherwise Retorno is the answer;
    // refused without the delete right.
    void ExcluiRegistro(plat::Query &MTable, bool Pergunta, int Retorno);
    // MTable's current row with saving and new entry switched off.
    void ConsultaRegistro(plat::Query &MTable);

    // Saves MainTable's row inside a transaction (the connection's own
    // when one is open); refused without the right the row needs.
    void Grava();
    // Moves the focus off the focused control, so it completes its input,
    // and back.
    void ExecutaOnExit();
    // Sorts the column's dataset by its field.
    void CliqueTitulo(plat::GridColumn *Column);

    virtual void B_NovoClick(QObject *sender);
    virtual void B_GravaClick(QObject *sender);
    virtual void B_SairClick(QObject *sender);
    void Novo1Click(QObject *sender);
    void Grava1Click(QObject *sender);
    void Sair1Click(QObject *sender);
    virtual void FormCreate(QObject *sender);
    virtual void FormShow(QObject *sender);
    virtual void FormActivate(QObject *sender);
    virtual void FormClose(QObject *sender, plat::CloseAction &action);
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;

protected:
    // The rights on the library's connection.
    void loadRightsXE();
    // Shows the refusal and ends the operation when denied is set.
    static void refuseWithout(bool denied, const QString &message);
};

// The refusals of an operation the user's rights deny.
extern const QString NoInsertRight;
extern const QString NoChangeRight;
extern const QString NoDeleteRight;
