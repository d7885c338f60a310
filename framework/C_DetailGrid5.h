#pragma once

#include "C_Global_Form5.h"
#include "RecordEditor.h"

class QKeyEvent;

namespace plat {
class GridColumn;
class MenuItem;
class PopupMenu;
class Query;
class ToolButton;
class Translator;
} // namespace plat

// The fifth-generation record editor: as the first generation, with
// translated questions and a deletion the caller may confirm itself.
class TF_DetailGrid5 : public TF_Global_Form5, public RecordEditor {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr);

    plat::ToolButton *B_Novo;
    plat::ToolButton *B_Grava;
    plat::ToolButton *B_Sair;
    plat::PopupMenu *PopupMenu1;
    plat::MenuItem *Novo1;
    plat::MenuItem *Grava1;
    plat::MenuItem *Sair1;
    plat::PopupMenu *PopupMenu2;
    plat::MenuItem *Adiciona1;
    plat::MenuItem *Modifica1;
    plat::MenuItem *Exclui1;
    plat::Translator *siLang_F_DetailGrid5;

    // The control the descendant's layout makes the active one; it becomes
    // FirstTabField when the window is created.
    QWidget *DesignedActiveControl = nullptr;

    void NovoRegistro(plat::Query &MTable);
    void AlteraRegistro(plat::Query &MTable);
    // Asks first when Pergunta is set; otherwise Retorno is the answer.
    void ExcluiRegistro(plat::Query &MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(plat::Query &MTable);

    void Grava();
    void ExecutaOnExit();
    // Sorts the column's dataset by its field.
    void CliqueTitulo(plat::GridColumn *Column);

    virtual void B_NovoClick(QObject *sender);
    virtual void B_GravaClick(QObject *sender);
    virtual void B_SairClick(QObject *sender);
    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormActivate(QObject *sender) override;
    void FormClose(QObject *sender, plat::CloseAction &action) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
};
