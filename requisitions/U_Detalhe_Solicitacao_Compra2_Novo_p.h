#pragma once

// The private half of the requisition detail
// (TF_Detalhe_Solicitacao_Compra2_Novo): the window's building and wiring,
// the state it keeps between its handlers and the steps they share, which
// no other screen calls. The form holds it (d) and it works on the form's
// published components (form) and on the list that drives the form (list).
// Only the detail's own unit includes it.

#include "U_Detalhe_Solicitacao_Compra2_Novo.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace plat {
class Field;
class Query;
} // namespace plat

class TF_Solicitacao_Compra2_Novo;

class RequisitionDetailPrivate {
public:
    RequisitionDetailPrivate(TF_Detalhe_Solicitacao_Compra2_Novo *window,
                             TF_Solicitacao_Compra2_Novo *owner);
    RequisitionDetailPrivate(const RequisitionDetailPrivate &) = delete;
    RequisitionDetailPrivate &operator=(const RequisitionDetailPrivate &) = delete;

    TF_Detalhe_Solicitacao_Compra2_Novo *const form;
    // The list whose query and data source the detail edits.
    TF_Solicitacao_Compra2_Novo *const list;

    // ---- Building the window: its queries, the header, the tabs "Geral"
    // (with the classification box and the stock panel) and "Anexos", and
    // the handlers bound to the controls and keys.
    void buildWindow();
    void buildQueries();
    void buildHeader();
    void buildGeneral(QWidget *page);
    void buildClassification(QWidget *page);
    void buildPanel(QWidget *page);
    void buildAttachments(QWidget *page);
    void bindKeys();

    // ---- The requisition: the list's query and its fields.
    plat::Query &tabela() const;
    plat::Field &fieldNamed(const char *name) const;
    QVariant mainValue(const char *name) const;
    double numberNamed(const char *name) const;
    // The requisition being edited (the list's query is in insert or edit).
    bool editing() const;
    // Error box (or warning), focus to the control, silent abort.
    [[noreturn]] void refuse(const QString &message, QWidget *focus, bool asWarning = false);

    // ---- Opening, saving and closing: the work of FormShow, B_NovoClick,
    // B_GravaClick, FormClose and viewReadOnly.
    void showRequisition(QObject *sender);
    void saveAndStartNew(QObject *sender);
    void saveAndClose();
    void closeRequisition(QObject *sender, plat::CloseAction &action);
    void showReadOnly();
    // Every refusal before a save: the same checks for Grava, New, the
    // close question's Yes and the attachments' save.
    void validateSave();
    void saveWithoutValidating();
    // Tells the clerk what was stored when the save rules replaced the
    // account or cost object typed before the save (m_chosenAccount,
    // m_chosenObject).
    void warnReplaced();
    // The box and window height, and the service order, by the type.
    void classificationAndHeight();
    void serviceOrderByType();
    void followType();              // AdrockDBRadioGroup1Click
    void enableFields(bool enable); // HabilitaCampos

    // ---- The fields' checks on leaving them (DBEdit2Exit, DBEdit13Exit,
    // DBEdit1Exit, DBEdit11Exit, edtOrdemServicoExit) and the type the
    // material asks for (VerificaTipoAplicacaoDireta).
    void checkMaterial();
    void checkWarehouse();
    void checkCompany();
    void checkRequester();
    void checkServiceOrder();
    void checkDirectApplication();

    // ---- The stock panel (AtualizaPainelEstoque).
    void refreshStockPanel();
    void clearPanel();

    // ---- The classification: the account's cost-object settings
    // (verifica_conta_contabil, and what the save rules ask through
    // applyAccount), the account field's right (HabilitaEmpenho), the
    // material's default account and the checks of DBEdit14Exit and
    // DBEdit12Exit.
    void applyAccountSettings(double codigo_empenho);
    RequisitionEditor::Account applyAccount(double commitment);
    void enableCommitment();
    void defaultAccount();
    void checkCommitment();
    void checkCostObject();

    // ---- The searches of the buttons (b_EmpresaClick, B_AlmoxarifadoClick,
    // SpeedButton6Click, b_usuarioClick, btnOrdemServicoClick,
    // SpeedButton5Click, SpeedButton4Click), the pending requisitions and
    // the new direct-application material (newMaterialClick).
    void searchCompany();
    void searchWarehouse();
    void searchMaterial();
    void searchRequester();
    void searchServiceOrder();
    void searchCommitment();
    void searchCostObject();
    void showPendingRequisitions();
    void createMaterial();

    // ---- The attachments.
    // Reopens the attachment list for the requisition.
    void openAttachments();
    void applyAttachments();
    // The attachments of a requisition only looked at (the viewer, or no
    // update right): they open; none is added, removed or changed.
    void attachmentsToView(bool soVer);
    void addAttachment();
    void removeAttachment();
    void viewAttachment();

    // 1 under the unified chart of accounts (the classification is a
    // ledger account), read at every opening.
    int plano_contas_unificado = 0;
    // Shown read-only for the quotations; checks run as part of a save.
    bool m_readOnly = false;
    // This opening only shows the requisition.
    bool m_viewOnly = false;
    bool m_validatingSave = false;
    // The panel's two pending figures as numbers: other requisitions and
    // open purchase orders of the material.
    double m_pendingRequisitions = 0;
    double m_pendingOrders = 0;
    // The account and cost object on the screen when the save began.
    QVariant m_chosenAccount;
    QVariant m_chosenObject;
};
