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
    : TF_DetailGrid5(parent),
      m_fechamento(qobject_cast<TF_CotacaoCompraDetalheFechamento *>(parent)) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheFechamentoCondicao"));
    setWindowTitle(QStringLiteral("Condição de Pagamento"));
    plat::DataSource *ds = m_fechamento ? m_fechamento->DS_CondicaoPagamento : nullptr;

    auto *dados = new QWidget(clientArea());
    dados->setObjectName(QStringLiteral("Panel1"));
    auto *grade = new QGridLayout(dados);
    lbDescricao = new QLabel(QStringLiteral("Descrição"), dados);
    lbDescricao->setObjectName(QStringLiteral("lbDescricao"));
    DBTxtDescricao = new plat::DBText(ds, QStringLiteral("DESCRICAO_PAGAMENTO"), dados);
    DBTxtDescricao->setObjectName(QStringLiteral("DBTxtDescricao"));
    lbVencimento = new QLabel(QStringLiteral("Vencimento"), dados);
    lbVencimento->setObjectName(QStringLiteral("lbVencimento"));
    DBDEVencimento = new plat::DBDateEdit(ds, QStringLiteral("DATA_VENCIMENTO"), dados);
    DBDEVencimento->setObjectName(QStringLiteral("DBDEVencimento"));
    lbValorParcela = new QLabel(QStringLiteral("Valor Parcela"), dados);
    lbValorParcela->setObjectName(QStringLiteral("lbValorParcela"));
    DBEValorParcela = new plat::DBEdit(ds, QStringLiteral("VALOR_PARCELA"), dados);
    DBEValorParcela->setObjectName(QStringLiteral("DBEValorParcela"));
    DBEValorParcela->setDisplayFormat(QStringLiteral(",0.00"));
    DBEValorParcela->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade->addWidget(lbDescricao, 0, 0);
    grade->addWidget(DBTxtDescricao, 0, 1, 1, 2);
    grade->addWidget(lbVencimento, 1, 0);
    grade->addWidget(DBDEVencimento, 1, 1);
    grade->addWidget(lbValorParcela, 2, 0);
    grade->addWidget(DBEValorParcela, 2, 1);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(3, 1);
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(dados, 1);
    setClientSize(380, 130);
    DesignedActiveControl = DBDEVencimento;

    B_Novo->setVisible(false);
}

void TF_CotacaoCompraDetalheFechamentoCondicao::FormShow(QObject *sender) {
    TF_DetailGrid5::FormShow(sender);
    if (MainTable && m_fechamento)
        m_fechamento->vDataOld =
            MainTable->fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime();
}
