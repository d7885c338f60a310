// The quotation detail's closing of the purchase: the winners become
// purchase orders, and the closing form opens on them; while orders exist
// the same button opens that form again on them.

#include "QuoteWinners.h"
#include "SheetCaptions.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheFechamento.h"
#include "U_DORVA.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "data/Transaction.h"
#include "dbcontrols/DBCheckBox.h"
#include "dbcontrols/DBText.h"
#include "windows/MessageBox.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Locks the process row until the transaction ends. A second session closing the same process
// waits on this lock and then finds the orders already there.
const char *const TravaProcessoSql = R"SQL(SELECT ANO_PROCESSO, NUMERO_PROCESSO
  FROM DORVA_MAT.PROCESSO_COMPRA
 WHERE ANO_PROCESSO = :ano_processo
   AND NUMERO_PROCESSO = :numero_processo
   FOR UPDATE)SQL";
// Generates the purchase orders of the process's winners on the server. It runs only inside the
// locked transaction of the closing path.
const char *const GerarOrdemCompraSql =
    "SELECT pkg_cotacao_compra.gerar_ordem_compra(:ano_processo, :numero_processo)";
// The winners without a payment term, named in the refusal; null when
// every winner has one.
const char *const MissingPaymentTermSql =
    "SELECT pkg_cotacao_compra.missing_payment_term_refusal(:id_cotacao_compra) AS REFUSAL";

using sheet::caption::FecharCompra;
using sheet::caption::ReabrirCompra;
// Appended to every refusal of the click, so the user re-enters the process and sees what the
// other session did.
const QString fcAtualize =
    QStringLiteral("Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua "
                   "tela! ");

} // namespace

// Does nothing while no process was lost. Once one was, every call shows which process left the
// list and closes the window. It runs first in the click so nothing is touched after that.
void TF_CotacaoCompraDetalhe::refuseLostProcess() {
    if (m_processoPerdido.isEmpty())
        return;
    plat::showError(QStringLiteral("O processo de compra ") + m_processoPerdido +
                    QStringLiteral(" não está mais na lista. Por favor, entre novamente neste "
                                   "Processo de Compra."));
    close();
    plat::abort();
}

// Replaces the closing form's tabs with these orders before showing it modally.
void TF_CotacaoCompraDetalhe::openPurchaseClosing(const QStringList &ordens) {
    F_CotacaoCompraDetalheFechamento->setOrders(ordens);
    F_CotacaoCompraDetalheFechamento->showModal();
}

// One button closes or reopens the purchase, and its caption says which. The server's orders and
// winners, read fresh here, decide whether that caption still holds.
void TF_CotacaoCompraDetalhe::b_FecharCotacaoClick(QObject *) {
    refuseLostProcess();
    // Runs on every way out of the click, including returns and exceptions. Redespacho is enabled
    // only while the caption is FecharCompra.
    struct Redespacho {
        TF_CotacaoCompraDetalhe *f;
        ~Redespacho() {
            f->DBCkB_Redespacho->setEnabled(f->b_FecharCotacao->caption() == FecharCompra);
        }
    } redespacho{this};

    // Unsaved edits of the process are written first, so the server checks below see them.
    if (MainTable && MainTable->isEditing())
        Grava();
    const QVariant ano = processo("ANO_PROCESSO");
    const QVariant numero = processo("NUMERO_PROCESSO");
    const QString caption = b_FecharCotacao->caption();

    Q_ExisteOrdemCompra->close();
    Q_ExisteOrdemCompra->paramByName(QStringLiteral("ano_processo")).setValue(ano);
    Q_ExisteOrdemCompra->paramByName(QStringLiteral("numero_processo")).setValue(numero);
    Q_ExisteVencedor->close();
    Q_ExisteVencedor->paramByName(QStringLiteral("id_cotacao_compra"))
        .setValue(processo("ID_COTACAO_COMPRA"));
    {
        // Both queries are sent in one round trip, and their rows are read only after the pipeline
        // has gone out.
        plat::Pipeline pipeline(banco());
        Q_ExisteOrdemCompra->open(pipeline);
        Q_ExisteVencedor->open(pipeline);
        pipeline.send();
    }
    const bool ordens = plat::rows::hasRows(Q_ExisteOrdemCompra);
    const bool vencedor = plat::rows::hasRows(Q_ExisteVencedor);
    // Of the six combinations of orders, winner and caption, these three refusals leave two paths.
    // Orders with the reopen caption reopen the closing form. No orders with a winner and the
    // closing caption close the purchase.
    if (!ordens && !vencedor && caption == FecharCompra) {
        plat::showError(
            QStringLiteral("Não é possível Fechar a Compra sem antes Apurar o Vencedor! ") +
            fcAtualize);
        return;
    }
    if (!ordens && caption != FecharCompra) {
        plat::showError(QStringLiteral("Esta Compra já foi reaberta por outro usuário! ") +
                        fcAtualize);
        return;
    }
    if (ordens && caption == FecharCompra) {
        plat::showError(purchaseClosedMessage());
        return;
    }
    if (!plat::confirm(ordens ? QStringLiteral("Deseja reabrir a compra?")
                              : QStringLiteral("Deseja fechar a compra?")))
        return;
    // Open quotations block both closing and reopening.
    if (const QString abertas = winners::openQuotesRefusal(winners::openQuotes(*this));
        !abertas.isEmpty()) {
        plat::showError(abertas);
        return;
    }
    if (!plat::rows::hasRows(Q_Material) && caption == FecharCompra) {
        plat::showError(
            QStringLiteral("! Atenção! Não é possível fechar a compra sem os itens informados! "));
        return;
    }
    // Only on closing: a null refusal means every winner has a payment term.
    if (!ordens) {
        // An order without instalments could never be sent for approval.
        auto terms = newQuery({QString::fromLatin1(MissingPaymentTermSql)});
        terms->paramByName(QStringLiteral("id_cotacao_compra"))
            .setValue(processo("ID_COTACAO_COMPRA"));
        terms->open();
        if (const plat::Field &refusal = terms->fieldByName(QStringLiteral("REFUSAL"));
            !refusal.isNull()) {
            plat::showError(refusal.asString());
            return;
        }
    }

    plat::Database &db = banco();
    try {
        {
            plat::TransactionScope transacao(db, plat::TransactionPolicy::Own);
            // The reopen path only requeries the items and commits. Its orders already exist.
            if (!ordens) {
                // The process is ours until the commit; a second session
                // closing at the same time waits and then finds the orders.
                auto trava = newQuery(QString::fromUtf8(TravaProcessoSql).split(u'\n'));
                trava->paramByName(QStringLiteral("ano_processo")).setValue(ano);
                trava->paramByName(QStringLiteral("numero_processo")).setValue(numero);
                trava->open();
                // This rechecks under the lock. Orders committed by another session between the
                // first check and the lock refuse the closing here.
                Q_ExisteOrdemCompra->close();
                Q_ExisteOrdemCompra->open();
                if (plat::rows::hasRows(Q_ExisteOrdemCompra))
                    throw plat::Error(purchaseClosedMessage());
                db.execute(QString::fromLatin1(GerarOrdemCompraSql),
                           {{QStringLiteral("ano_processo"), ano},
                            {QStringLiteral("numero_processo"), numero}});
            }
            MontarAbrirQueryMaterial();
            transacao.commit();
        }
        // Read after the commit, so the list holds exactly the orders the server kept, on either
        // path.
        Q_ExisteOrdemCompra->close();
        Q_ExisteOrdemCompra->open();
        if (plat::rows::hasRows(Q_ExisteOrdemCompra)) {
            QStringList lista;
            for (Q_ExisteOrdemCompra->first(); !Q_ExisteOrdemCompra->eof();
                 Q_ExisteOrdemCompra->next())
                lista
                    << Q_ExisteOrdemCompra->fieldByName(QStringLiteral("ordem_compra")).asString();
            Q_ExisteOrdemCompra->first();
            // The orders, joined by "; ", go into the process row, which is left in edit mode.
            if (MainTable) {
                if (!MainTable->isEditing())
                    MainTable->edit();
                MainTable->fieldByName(QStringLiteral("ORDEM_COMPRA"))
                    .setValue(lista.join(QStringLiteral("; ")));
            }
            lbOrdemCompra->show();
            DBTxtOrdemCompra->show();
            // Coluna may give no column for a number; those are skipped.
            for (int n = 1; n <= m_participantes; ++n)
                if (sheet::SupplierColumn *c = Coluna(n))
                    c->PanelFornecedorBotoes->setEnabled(false);
            // The next click now takes the reopen path.
            b_FecharCotacao->setCaption(ReabrirCompra);
            b_vencedor->setEnabled(false);
            openPurchaseClosing(lista);
        }
    } catch (...) {
        if (db.inTransaction())
            db.rollback();
        throw;
    }

    // After the modal form closes, the list is filtered on released processes and reopened, and
    // this process is found again in it.
    TF_CotacaoCompra *lista = Lista();
    if (!lista || !MainTable)
        return;
    if (!lista->ckbLiberadoAprovacao->isChecked()) {
        lista->ckbLiberadoAprovacao->setChecked(true);
        lista->B_LocalizaClick(lista->ckbLiberadoAprovacao);
    }
    InsereClausulaIn(99, 2);
    if (MainTable->isEditing())
        MainTable->cancel();
    lista->Q_Maintable->close();
    lista->Q_Maintable->open();
    // The key fields are named number first, then year, matching the order of the values.
    if (lista->Q_Maintable->locate(QStringLiteral("NUMERO_PROCESSO;ANO_PROCESSO"),
                                   QVariantList{numero, ano})) {
        MainTable->edit();
        return;
    }
    // Another process is the list's current row now: this window keeps
    // its own and acts no more.
    m_processoPerdido = QStringLiteral("%1/%2").arg(ano.toString(), numero.toString());
    refuseLostProcess();
}

// Shared with the closing form, which shows it when an undo is overtaken by a new closing.
QString TF_CotacaoCompraDetalhe::purchaseClosedMessage() {
    return QStringLiteral("Esta Compra já foi fechada por outro usuário! ") + fcAtualize;
}
