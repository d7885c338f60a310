#pragma once

#include "C_EntryGrid2.h"

#include <QColor>
#include <QStringList>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace plat {
class DBLookupComboBox;
class DataSource;
class Field;
class UpdateSQL;
} // namespace plat

class TF_Detalhe_Solicitacao_Compra2_Novo;

// The purchase requisitions of a company by status, each row coloured by
// its state; it opens the requisition detail for new, changed and deleted
// requisitions, writes requisitions off (or undoes it) by a list of
// year/number pairs and prints a listing. It owns the requisition record: its
// query and update statements, the defaults of a new requisition, the
// approval state and the save rules that run before a requisition is
// stored, and the removal of a requisition's attachments with it.
class TF_Solicitacao_Compra2_Novo : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Solicitacao_Compra2_Novo(QWidget *parent = nullptr);
    ~TF_Solicitacao_Compra2_Novo() override;

    plat::Query *Q_Solicitacao_Compra;
    // The statement of the write-off variant (its text only).
    plat::Query *Q_Bkp_Solicitacao_Compra;
    plat::DataSource *DSQ_Solicitacao_Compra;
    plat::UpdateSQL *UpdateSQL1;
    plat::Query *Q_Empresa;
    plat::DataSource *DS_Empresa;
    plat::Query *Q_Parametros;
    plat::Query *Q_Funcionario;

    QWidget *Panel1;
    plat::DBLookupComboBox *DBLookupComboBox1;
    plat::ToolButton *b_executa;
    QGroupBox *GroupBox1; // "Situação"
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox3;
    QCheckBox *CheckBox4;
    QCheckBox *CheckBox5;
    QCheckBox *CheckBox6;
    QWidget *PanelBaixa;
    QLabel *LabelTipo;
    QComboBox *Combo_Tipo;
    QLabel *LabelSolicitacao;
    QLineEdit *Edit_Solicitacao;
    plat::DBGrid *DBGrid1;
    plat::ToolButton *b_legenda;
    plat::ToolButton *b_baixar;
    QWidget *DivisorBaixa;
    plat::ToolButton *b_LimparSolicitacoes;
    plat::MenuItem *ExecutarConsulta1;
    plat::PopupMenu *PopupMenu2;
    plat::MenuItem *ExecutarConsulta2;

    // "N" while a new requisition is entered through New, "A" while one is
    // changed or saved; read by the detail.
    QString situacao;
    // The requisitions collected with Ctrl+A ("year/number", comma
    // separated), and the last one collected.
    QString soma;
    QString aux;
    // A requisition's key as the box and the messages write it.
    static QString requisitionKey(const QVariant &year, const QVariant &number);

    // The statement of the list without and with the write-off.
    static QStringList requisitionText();
    static QStringList requisitionWriteOffText();
    // Whether requisitions are written off here (UTILIZA_BAIXA_SOLICIT_COMPRA).
    bool usesWriteOff();

    // True when the latest blocking row of the material blocks it.
    bool Material_Bloqueado(double codigo_material);
    // While a requisition is changed: its approval state as stored now.
    void atualizaAprovacaoSolicitacaoCompra();

    // Shows one requisition's detail read-only, as the quotations' picker
    // does: a list that is never shown, opened on that requisition alone,
    // its detail with every control locked and no writing action. The list
    // is released afterwards.
    static void viewRequisition(QObject *owner, const QVariant &codigoEmpresa,
                                const QVariant &requisitionYear, const QVariant &requisitionNumber);
    // The same on a list that exists: opens its query on the requisition
    // and shows the detail read-only; false when the requisition is not
    // listed (no permitted company, unknown number).
    bool openReadOnly(const QVariant &codigoEmpresa, const QVariant &requisitionYear,
                      const QVariant &requisitionNumber);

    // The colour of a row's texts (invalid: the grid's own). writeOffOn: the
    // write-off is in use; selected: the row is selected in the focused
    // grid.
    static QColor rowColour(bool writeOffOn, bool selected, const QVariant &writeOffDate,
                            const QString &approved, const QVariant &approvalDate,
                            const QVariant &processNumber, const QVariant &purchaseOrder);

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormDestroy(QObject *sender) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
    virtual void B_NovoClick(QObject *sender);
    void B_AlteraClick(QObject *sender) override;
    void B_ExcluiClick(QObject *sender) override;
    void B_FiltroClick(QObject *sender) override;
    void B_PrintClick(QObject *sender) override;
    virtual void b_executaClick(QObject *sender);
    virtual void b_legendaClick(QObject *sender);
    virtual void b_baixarClick(QObject *sender);
    virtual void b_LimparSolicitacoesClick(QObject *sender);
    virtual void DBLookupComboBox1CloseUp(QObject *sender);

    void Q_Solicitacao_CompraAfterInsert(plat::Query &query);
    void Q_Solicitacao_CompraBeforePost(plat::Query &query);
    void Q_Solicitacao_CompraBeforeDelete(plat::Query &query);
    void Q_Solicitacao_CompraAfterScroll(plat::Query &query);

private:
    void buildDataSets();
    void buildHeader();
    void buildGrid();
    void buildToolBar();
    void bindParameters(const QVariant &company);
    void openList();
    void collectNumber();
    // What the box names among the listed rows: each part "year/number",
    // or a bare number that names one listed row (refused with its box
    // when it names rows of several years); throws when the box is no list
    // of numbers.
    struct Listed {
        QList<QPair<QVariant, QVariant>> keys; // (year, number), each once
        QStringList notFound;                  // the parts no listed row matches
    };
    Listed listedRequisitions(const QString &text);
    [[noreturn]] void refuseAmbiguous(const QString &number, const QStringList &names);
    // What a write-off (or its cancel) did, each as "year/number": the rows
    // it changed, those another user had already brought to that state (a
    // write-off with that user's name and date) and those gone or of a
    // company the user may not use.
    struct WriteOff {
        QStringList changed;
        QStringList byAnotherUser;
        QStringList missing;
    };
    // Locks each row and changes it only when it is still in the state the
    // user asked to leave: not written off for a write-off, written off for
    // a cancel.
    WriteOff writeOff(bool cancel, const QList<QPair<QVariant, QVariant>> &keys);

    // The status parameters of the last run (the company's drop-down
    // reopens with them).
    QStringList m_statuses;
    bool m_writeOffOn = false;
};

extern TF_Solicitacao_Compra2_Novo *F_Solicitacao_Compra2_Novo;
