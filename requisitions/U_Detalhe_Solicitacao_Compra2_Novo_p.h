#pragma once

// The private half of the requisition detail
// (TF_Detalhe_Solicitacao_Compra2_Novo): the window's building and wiring
// and the state it keeps between its handlers, which no other screen
// reads. The form holds it (d) and it works on the form's published
// components (form) and on the list that drives the form (list). Only the
// detail's own unit includes it.

#include "U_Detalhe_Solicitacao_Compra2_Novo.h"

#include <QVariant>

class QWidget;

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
    void buildGeral(QWidget *page);
    void buildClassificacao(QWidget *page);
    void buildPanel(QWidget *page);
    void buildAttachments(QWidget *page);
    void bindKeys();

    // 1 under the unified chart of accounts (the classification is a
    // ledger account), read at every opening.
    int plano_contas_unificado = 0;
    // Shown read-only for the quotations; checks run as part of a save.
    bool m_readOnly = false;
    // This opening only shows the requisition.
    bool m_viewOnly = false;
    bool m_validandoGravacao = false;
    // The panel's two pending figures as numbers: other requisitions and
    // open purchase orders of the material.
    double m_pendingRequisitions = 0;
    double m_pendingOrders = 0;
    // The account and cost object on the screen when the save began.
    QVariant m_contaEscolhida;
    QVariant m_chosenObject;
};
