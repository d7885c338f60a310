#pragma once

#include "C_Form5.h"

#include <QString>

class QLabel;
class QTabBar;

namespace plat {
class DBEdit;
class DBMemo;
class DBRadioGroup;
class DBText;
class DataSource;
class Field;
class Query;
class ToolButton;
class UpdateSQL;
} // namespace plat

// "Preferência de Pagamento e Dados Bancários": one tab per purchase order
// whose supplier's payment preference is incomplete ("2026/15"), showing
// that supplier's payment form and the bank data or PIX key it needs.
// Saving validates them by payment form, clears what the form does not
// use and writes them into the supplier, with an audit entry of the old
// and new values; without the update right nothing can be changed.
//
// The caller replaces the tab "OC" by the keys of the orders, shows the
// dialog modally and releases it.
class TF_CotacaoCompraDetalheFechamentoDadosBancarios : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheFechamentoDadosBancarios(QWidget *parent = nullptr);

    plat::ToolButton *SpB_Gravar;
    QTabBar *TabOCFornecedor;
    QLabel *Label_Fornecedor;
    plat::DBText *DBT_NomeFornecedor;
    plat::DBRadioGroup *DBRG_FormaLancamento;
    QLabel *Label_Banco;
    plat::DBEdit *DBE_Banco;
    plat::ToolButton *SB_Banco;
    plat::DBText *DBT_DescricaoBanco;
    QLabel *Label_Agencia;
    plat::DBEdit *DBE_Agencia;
    QLabel *Label_DigitoAgencia;
    plat::DBEdit *DBE_DigitoAgencia;
    QLabel *Label_Conta;
    plat::DBEdit *DBE_ContaCorrente;
    QLabel *Label_DigitoConta;
    plat::DBEdit *DBE_DigitoConta;
    plat::DBRadioGroup *DBRG_TipoChavePix;
    QLabel *Label_ChavePix;
    plat::DBMemo *DBM_ChavePix;

    plat::Query *Qr_FornecedorDadosBancario;
    plat::UpdateSQL *UPD_FornecedorDadosBancario;
    plat::DataSource *DS_FornecedorDadosBancario;

    // The tabs of the orders to complete, replacing the tab "OC".
    void setOrders(const QStringList &keys);

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    virtual void SpB_GravarClick(QObject *sender);
    virtual void SB_BancoClick(QObject *sender);
    void DBE_BancoExit(QObject *sender);

    // The current tab has a change not yet saved; the tab it was made on.
    bool changed() const { return V_Alterou; }
    int errorTabIndex() const { return V_IndiceAbaErro; }

private:
    void CarregaDadosBancariosFornecedor(int tab, const QString &flag);
    // Validates, clears and writes the record on screen; a refusal or a
    // database error leaves it on screen in edit mode and is passed on.
    void saveRecord();
    void switchTab(int tab);
    void enableFor(const QString &entryForm);
    void adjustPixKey();
    void enterField(QString &oldValue, const QString &fieldName);
    void leaveField(QString &oldValue, QString &newValue, const QString &fieldName);
    QString fieldText(const QString &fieldName, const QString &ifNull = QStringLiteral("0")) const;
    void QrAfterOpen(plat::Query &query);
    void QrBeforePost(plat::Query &query);
    void QrAfterPost(plat::Query &query);
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool V_Alterou = false;
    int V_IndiceAbaErro = 0;
    bool NO_Update = false;
    QString Old_FormaLancamento, New_FormaLancamento;
    QString Old_Banco, New_Banco;
    QString Old_Agencia, New_Agencia;
    QString Old_DigitoAgencia, New_DigitoAgencia;
    QString Old_ContaCorrente, New_ContaCorrente;
    QString Old_DigitoConta, New_DigitoConta;
    QString Old_ChavePix, New_ChavePix;
    QString Old_TipoChavePix, New_TipoChavePix;
};
