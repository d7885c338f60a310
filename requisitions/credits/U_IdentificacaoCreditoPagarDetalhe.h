#pragma once

#include "C_DetailGrid2.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class TF_IdentificacaoCreditoPagar;
class TF_IdentificacaoCreditoPagarDetalheTitulo;

namespace plat {
class Button;
class DBGrid;
class DBText;
class DataSource;
class UpdateSQL;
} // namespace plat

// Identifies one supplier credit, the current row of the credit list:
// sets it off against open payable titles of the same supplier, company
// and currency by payments linked to it, shows those payments and their
// net total, and stamps the credit identified, with date and user, exactly
// while that total equals its value to the cent. It stays open while the
// total exceeds the credit.
//
// Opened for viewing (VisualizaCredito, or without the update right) it
// writes nothing: every write-off, change and deletion does nothing.
class TF_IdentificacaoCreditoPagarDetalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_IdentificacaoCreditoPagarDetalhe(QWidget *parent = nullptr);
    ~TF_IdentificacaoCreditoPagarDetalhe() override;

    // The list whose current credit is identified.
    TF_IdentificacaoCreditoPagar *CreditList;

    QComboBox *ComboBox1; // "&Critério": "Chave", "Número Título", "Código Barras"
    QLineEdit *edPesquisa;
    plat::ToolButton *b_titulos;
    plat::Button *b_baixar;
    plat::Button *b_baixardetalhe;
    plat::Button *b_modifica;
    plat::Button *b_exclui;
    plat::DBGrid *DBGrid1;
    plat::DBText *DBText11;
    QGroupBox *GroupBox1;

    plat::Query *Q_Titulo;
    plat::UpdateSQL *Upd_Titulo_Aberto;
    plat::DataSource *DS_Titulo;
    plat::Query *Q_Total;
    plat::DataSource *DS_Total;
    plat::Query *Q_Parametros;
    plat::Query *Q_Titulo_Selecionado;
    plat::Query *Q_ValidaConta;

    TF_IdentificacaoCreditoPagarDetalheTitulo *F_IdentificacaoCreditoPagarDetalheTitulo = nullptr;

    // Shows the list's current credit read-only.
    void viewCredit();
    bool isViewer() const { return m_viewer; }

    // The net total anew, and the credit row's pending value from it (in
    // the list only).
    void AtualizaTotal();
    // Stamps the credit identified (today, the user) when the net total
    // equals its value to the cent; clears the stamp otherwise.
    void AtualizaDataIdentificacao();
    // The finance parameters of the credit's company, opened.
    void openParameters();
    // The credit being identified: the list's current row.
    plat::Query &credit() const;
    // The company condition on DORVA_FIS.CONTA_CONTABIL (its own alias
    // given): the company's accounts and those of its parent.
    static QString accountCompanyCondition(const QString &alias, const QString &param);
    // The description of an account number of the credit's company (or of
    // its parent); null when there is none.
    QVariant accountDescription(const QVariant &number) const;

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormClose(QObject *sender, plat::CloseAction &action) override;
    virtual void FormDestroy(QObject *sender);
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
    virtual void edPesquisaChange();
    virtual void b_titulosClick(QObject *sender);
    virtual void b_baixarClick(QObject *sender);
    virtual void b_baixardetalheClick(QObject *sender);
    virtual void b_modificaClick(QObject *sender);
    virtual void b_excluiClick(QObject *sender);
    void Q_TituloAfterInsert(plat::Query &query);
    void Q_TituloBeforePost(plat::Query &query);
    void Q_TituloBeforeDelete(plat::Query &query);
    void Q_TotalAfterOpen(plat::Query &query);

private:
    void buildDataSets();
    void buildControls();
    void buildTranslator();
    void openPayments();
    // A write-off refused: the message, the search text cleared and
    // focused, the new row discarded, the operation abandoned.
    [[noreturn]] void refuse(plat::Query &query, const QString &message);
    // The credit row saved when it is being edited, and put back in edit.
    void saveCreditRow();
    void clearSearch();
    // A new payment as it is saved: its title locked until the save
    // commits; refused, naming the title, when nothing of it is open today,
    // and naming both amounts when its gross is more than is open (another
    // payment saved meanwhile): nothing less than the gross given is stored.
    void checkOpenValue(plat::Query &query);
    // Payments are written only for a credit of a company the user may use.
    void requirePermittedCompany();

    bool m_lookOnly = false;
    bool m_viewer = false;
};
