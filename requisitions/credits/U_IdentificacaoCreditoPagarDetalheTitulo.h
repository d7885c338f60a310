#pragma once

#include "C_DetailGrid2.h"

#include <QVariant>

class QLabel;

namespace plat {
class DBEdit;
class DBText;
class Field;
} // namespace plat

class TF_IdentificacaoCreditoPagarDetalhe;

// One payment of a payable title against a supplier credit, over the
// credit identification's current payment (Q_Titulo): the gross value, two
// surcharges and two discounts with their accounts, as far as the company's
// finance parameters let them be typed; the net value follows.
//
// The identification drives it three ways: a detailed write-off (shown,
// Tag 0), a quick write-off (not shown, its save run directly, Tag 1) and
// a change of accounts (shown, Tag 1, values read-only). A new payment is
// linked to the credit inside its save's transaction, after checking under
// the credit's row lock that the credit's linked net total stays within its
// value.
class TF_IdentificacaoCreditoPagarDetalheTitulo : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_IdentificacaoCreditoPagarDetalheTitulo(QWidget *parent = nullptr);
    ~TF_IdentificacaoCreditoPagarDetalheTitulo() override;

    // 0: a new payment entered in the dialog; 1: otherwise.
    int Tag = 0;
    // The save being run writes a new payment, to be linked to the credit.
    bool newPayment = false;

    // The default account numbers of the surcharges and discounts, read
    // when the dialog shows.
    QVariant v_conta_acrescimo1;
    QVariant v_conta_acrescimo2;
    QVariant v_conta_desconto1;
    QVariant v_conta_desconto2;

    plat::DBText *DBText1;  // species and number
    plat::DBText *DBText2;  // due date
    plat::DBText *DBText3;  // value
    plat::DBText *DBText4;  // open value
    plat::DBEdit *DBEdit1;  // gross value
    plat::DBText *DBText5;  // its date
    plat::DBText *DBText10; // open value today
    plat::DBText *DBText11; // today
    plat::DBEdit *DBEdit7;
    plat::DBEdit *DBEdit8;
    plat::DBEdit *DBEdit9;
    plat::DBEdit *DBEdit10;
    plat::DBEdit *DBEdit11;
    plat::DBEdit *DBEdit12;
    plat::DBEdit *DBEdit13;
    plat::DBEdit *DBEdit14;
    plat::ToolButton *b_ca1;
    plat::ToolButton *b_ca2;
    plat::ToolButton *b_cd1;
    plat::ToolButton *b_cd2;
    plat::DBText *DBText6;
    plat::DBText *DBText7;
    plat::DBText *DBText8;
    plat::DBText *DBText9;
    plat::DBText *DBText12; // net value

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void B_SairClick(QObject *sender) override;
    // The net value from the gross, surcharges and discounts, and each
    // account fitted to its value (AjustaContaPadrao).
    void Atualiza_Valor();
    // A value other than 0 without an account gets the default account and
    // its description; a value of 0 clears both; an account given stays.
    void AjustaContaPadrao(const QString &amountField, const QString &accountField,
                           const QVariant &defaultAccount);
    // The commit step of the save: links a new payment to the credit.
    void GravaCreditoIdentificado(bool deleted);
    // The description of the account number typed into the edit.
    void accountExit(plat::DBEdit *edit);
    // The last-level accounts of the credit's company for the edit.
    void searchAccount(plat::DBEdit *edit);

    // The gross value, the surcharges and the discounts typed (window
    // colour) or read-only (button-face colour).
    void setAmountsEditable(bool editable);
    // Whether a control may be typed into, and the colour that shows it.
    static void setEditable(QWidget *control, bool editable, bool enabled = true);

private:
    TF_IdentificacaoCreditoPagarDetalhe *identification() const;
    void buildControls();
    void buildTranslator();
};

extern TF_IdentificacaoCreditoPagarDetalheTitulo *F_IdentificacaoCreditoPagarDetalheTitulo;
