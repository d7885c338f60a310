/*
 * Edits one payment instalment of the purchase-order closing form: its description is shown
 * read-only, and its due date and value are editable. The controls are bound to the closing form's
 * instalment data source, so edits land on that form's current instalment row. On show, the editor
 * records the row's due date in the closing form's vDataOld.
 */
#include "U_CotacaoCompraDetalheFechamentoCondicao.h"

#include "U_CotacaoCompraDetalheFechamento.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "windows/ToolButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_CotacaoCompraDetalheFechamentoCondicao::TF_CotacaoCompraDetalheFechamentoCondicao(
    QWidget *parent)
    : TF_DetailGrid5(parent), m_closing(qobject_cast<TF_CotacaoCompraDetalheFechamento *>(parent)) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheFechamentoCondicao"));
    setWindowTitle(QStringLiteral("Condição de Pagamento"));
    plat::DataSource *ds = m_closing ? m_closing->DS_CondicaoPagamento : nullptr;

    auto *dataPanel = new QWidget(clientArea());
    dataPanel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(dataPanel);
    lbDescricao = new QLabel(QStringLiteral("Descrição"), dataPanel);
    lbDescricao->setObjectName(QStringLiteral("lbDescricao"));
    DBTxtDescricao = new plat::DBText(ds, QStringLiteral("DESCRICAO_PAGAMENTO"), dataPanel);
    DBTxtDescricao->setObjectName(QStringLiteral("DBTxtDescricao"));
    lbVencimento = new QLabel(QStringLiteral("Vencimento"), dataPanel);
    lbVencimento->setObjectName(QStringLiteral("lbVencimento"));
    DBDEVencimento = new plat::DBDateEdit(ds, QStringLiteral("DATA_VENCIMENTO"), dataPanel);
    DBDEVencimento->setObjectName(QStringLiteral("DBDEVencimento"));
    lbValorParcela = new QLabel(QStringLiteral("Valor Parcela"), dataPanel);
    lbValorParcela->setObjectName(QStringLiteral("lbValorParcela"));
    DBEValorParcela = new plat::DBEdit(ds, QStringLiteral("VALOR_PARCELA"), dataPanel);
    DBEValorParcela->setObjectName(QStringLiteral("DBEValorParcela"));
    DBEValorParcela->setDisplayFormat(QStringLiteral(",0.00"));
    DBEValorParcela->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lbDescricao, 0, 0);
    // The description spans columns 1 and 2. Column 2 and row 3 stretch to take the spare space,
    // so the editable fields keep their natural size.
    grid->addWidget(DBTxtDescricao, 0, 1, 1, 2);
    grid->addWidget(lbVencimento, 1, 0);
    grid->addWidget(DBDEVencimento, 1, 1);
    grid->addWidget(lbValorParcela, 2, 0);
    grid->addWidget(DBEValorParcela, 2, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(dataPanel, 1);
    setClientSize(380, 130);
    DesignedActiveControl = DBDEVencimento;

    // The editor only changes existing instalments, so the New button is hidden.
    B_Novo->setVisible(false);
}

void TF_CotacaoCompraDetalheFechamentoCondicao::FormShow(QObject *sender) {
    TF_DetailGrid5::FormShow(sender);
    // This runs after the base FormShow, from the row the editor opened on. If there is no main
    // table or closing form, vDataOld keeps its previous value.
    if (MainTable && m_closing)
        m_closing->vDataOld =
            MainTable->fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime();
}
