#pragma once

#include "C_Form.h"

class QLabel;

namespace plat {
class DBEdit;
class DBLookupComboBox;
} // namespace plat

class TF_Detalhe_Solicitacao_Compra2_Novo;

// Registers a new material for direct application while a requisition is
// entered: a new row of the detail's material dataset, with a code of its
// own, its name, unit, family and group. "&Ok" stores it (with its unit as
// its default purchase unit) and hands its code to the detail.
class TF_Material_Aplicacao_Novo : public TF_Single_Form {
    Q_OBJECT
public:
    TF_Material_Aplicacao_Novo(QWidget *parent, TF_Detalhe_Solicitacao_Compra2_Novo *detail);
    ~TF_Material_Aplicacao_Novo() override;

    plat::DBEdit *DBEdit1;
    plat::DBEdit *DBEdit11;
    plat::DBLookupComboBox *DBLookupComboBox1;
    plat::DBEdit *DBEdit2;
    plat::ToolButton *SpeedButton2;
    QLabel *Label5;
    plat::DBEdit *DBEdit3;
    plat::ToolButton *SpeedButton3;
    QLabel *Label6;
    plat::ToolButton *SpeedButton1;

    void B_SairClick(QObject *sender) override;
    void Sair1Click(QObject *sender) override;
    virtual void SpeedButton1Click(QObject *sender);
    virtual void SpeedButton2Click(QObject *sender);
    virtual void SpeedButton3Click(QObject *sender);
    virtual void DBEdit2Exit(QObject *sender);
    virtual void DBEdit3Exit(QObject *sender);
    virtual void FormActivate(QObject *sender);
    virtual void FormClose(QObject *sender, plat::CloseAction &action);

private:
    bool changed() const;
    void save();
    void discard();
    TF_Detalhe_Solicitacao_Compra2_Novo *m_detail;
};

extern TF_Material_Aplicacao_Novo *F_Material_Aplicacao_Novo;
