#include "QuoteClosing.h"

#include "QuotationSheetView.h"
#include "SupplierColumn.h"
#include "U_DORVA.h"
#include "app/Error.h"
#include "data/DatabaseError.h"
#include "data/Field.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "windows/MessageBox.h"

namespace quoteclosing {
namespace {

const char *const StoredStateSql[] = {
    " select CF.Encerrada from dorva_mat.cotacao_compra_fornecedor CF ",
    "  where CF.id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor "};
const char *const PricedItemsSql[] = {
    "select /*PRG#7131*/ count(1) quantidade from dorva_mat.cotacao_compra_material c",
    " where c.id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor",
    "   and c.valor_total > 0"};

template <size_t N>
std::unique_ptr<plat::Query> participantQuery(plat::Database &database,
                                              const char *const (&text)[N],
                                              const QVariant &participantId) {
    QStringList sql;
    for (const char *line : text)
        sql << QString::fromUtf8(line);
    auto q = newQuery(sql, &database);
    q->paramByName(QStringLiteral("id_cotacao_compra_fornecedor")).setValue(participantId);
    return q;
}

// The header read again, as stored, and the column and the winner button
// with it; what the sheet held of it unsaved goes.
void showStored(QuotationSheetView &sheet, plat::Query &q) {
    if (q.isEditing())
        q.cancel();
    q.cancelUpdates();
    q.close();
    q.open();
    sheet.refreshWinnerButton();
}

bool isNullOrMissing(const plat::Query &q, const QString &field) {
    const plat::Field *f = q.findField(field);
    return !f || f->isNull();
}

} // namespace

QString termsMissingMessage() {
    return QStringLiteral("É necessário informar os Prazos! ");
}

QString message(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::NoPricedItem:
        return QStringLiteral("É necessário digitar os valores dos materiais !");
    case Refusal::AlreadyClosed:
        return QStringLiteral("Cotação já encerrada por Outro Usuário! Por favor, saia e entre "
                              "novamente neste Processo de Compra para Atualizar a sua tela! ");
    case Refusal::AlreadyReopened:
        return QStringLiteral("Cotação já Desfeita por Outro Usuário! Por favor, saia e entre "
                              "novamente neste Processo de Compra para Atualizar a sua tela! ");
    }
    return {};
}

Refusal check(plat::Database &database, const QVariant &participantId, bool closing) {
    auto stored = participantQuery(database, StoredStateSql, participantId);
    auto priced = participantQuery(database, PricedItemsSql, participantId);
    {
        plat::Pipeline pipeline(database);
        if (closing)
            priced->open(pipeline);
        stored->open(pipeline);
        pipeline.send();
    }
    // A row another session deleted counts as neither closed nor open:
    // the header's own save then reports it.
    const int flag =
        stored->isEmpty() ? -1 : stored->fieldByName(QStringLiteral("ENCERRADA")).asInteger();
    if (!closing)
        return flag == 0 ? Refusal::AlreadyReopened : Refusal::None;
    if (priced->fieldByName(QStringLiteral("QUANTIDADE")).asInteger() < 1)
        return Refusal::NoPricedItem;
    return flag == 1 ? Refusal::AlreadyClosed : Refusal::None;
}

void closeOrReopen(QuotationSheetView &sheet, sheet::SupplierColumn &column) {
    sheet.postMaterials();
    plat::Query &q = *column.Q_Fornecedor;
    if (!q.isActive() || q.isEmpty())
        return;
    if (isNullOrMissing(q, QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")) ||
        isNullOrMissing(q, QStringLiteral("PRAZO_ENTREGA"))) {
        plat::showError(termsMissingMessage());
        return;
    }
    if (!q.isEditing())
        q.edit();
    const bool closing = q.fieldByName(QStringLiteral("ENCERRADA")).asInteger() == 0;
    const Refusal refusal =
        check(sheet.database(),
              q.fieldByName(QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR")).value(), closing);
    if (refusal != Refusal::None) {
        // Without a priced item the buyer goes on typing in the open header;
        // a step another session took leaves nothing of this one.
        if (refusal != Refusal::NoPricedItem)
            q.cancel();
        plat::showError(message(refusal));
        plat::abort();
    }
    if (closing)
        sheet.totalQuote(q);
    plat::Field &flag = q.fieldByName(QStringLiteral("ENCERRADA"));
    const QVariant shown = flag.value();
    flag.setValue(closing ? 1 : 0);
    try {
        q.post();
    } catch (const plat::SilentAbort &) {
        // A rule of the header refused it (its box shown): the buyer goes
        // on in the header as it was, the quote neither closed nor opened.
        if (q.isEditing())
            flag.setValue(shown);
        throw;
    } catch (const std::exception &e) {
        // The database refused it (another user's change): the column shows
        // the quote as stored, so neither the next click nor leaving the
        // sheet acts on what this one read.
        if (plat::isConnectionLost(e)) {
            if (q.isEditing())
                flag.setValue(shown);
            throw;
        }
        showStored(sheet, q);
        throw;
    }
    showStored(sheet, q);
}

} // namespace quoteclosing
