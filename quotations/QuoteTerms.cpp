/*
 * Saves one participant's quote header while guarding against concurrent writers. readBeforePost
 * fetches, in one pipeline round trip, what the post's checks need: the currency flag, the server
 * date, the stored items' sum and whether the quotation has winners. lockedByWinners,
 * onlyTermsChanged and termsChanged decide from the header's current and old field values what may
 * be posted. write() runs in one owned transaction: it locks the quote row and recomputes the
 * total from stored items, refusing when that total drifted from the header's. It then applies the
 * header's updates and calls the order change when delivery or payment terms changed. On any
 * failure the header returns to editing with the recomputed total before the error is rethrown.
 */
#include "QuoteTerms.h"

#include "ItemPricing.h"
#include "QuoteRowWriter.h"
#include "U_DORVA.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Field.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "data/Transaction.h"
#include "dialect/Dialect.h"

#include <QStringList>
#include <optional>

namespace quoteterms {

namespace {

// FOR UPDATE holds the participant's quote row until the enclosing transaction ends.
const char *const LockQuoteSql = R"SQL(SELECT 1 FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR
 WHERE ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor FOR UPDATE)SQL";

// The total the header's terms make of the quote's stored items, summed
// under the quote's lock: a price being written into the quote is waited
// for (its write holds the row shared), and none comes in until the commit.
double lockedTotal(plat::Database &db, plat::Query &header) {
    const QVariant id =
        plat::rows::valueOrNull(header, QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"));
    db.execute(QString::fromLatin1(LockQuoteSql),
               {{QStringLiteral("id_cotacao_compra_fornecedor"), id}});
    // The sum is taken after the lock, inside write()'s transaction, so it sees every item
    // committed before the lock was granted.
    auto items = newQuery(sheet::QuoteRowWriter::itemsTotalStatement(), &db);
    items->paramByName(QStringLiteral("id_cotacao_compra_fornecedor")).setValue(id);
    items->open();
    return quoteTotal(header, items->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat());
}

// 'N' when the other participants' currencies plus the header's current one form exactly one
// distinct code, 'S' otherwise. Example: others in code 1 and current 1 give 'N'; one other in
// code 2 gives 'S'. COUNT(DISTINCT) ignores nulls, so all-null codes give 'S'.
const char *const ConverterWithCurrencySql =
    R"SQL(SELECT /*PRG#7131*/ CASE WHEN COUNT(DISTINCT CODIGO_MOEDA) = 1 THEN 'N' ELSE 'S' END CONVERTER
  FROM (SELECT CF.CODIGO_MOEDA
          FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
         WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra
           AND CF.ID_COTACAO_COMPRA_FORNECEDOR <> :id_cotacao_compra_fornecedor
        UNION ALL
        SELECT CAST(:moeda_atual AS NUMERIC) FROM DUAL) X)SQL";

const char *const CurrencySql = R"SQL(SELECT /*PRG#7131*/ DESCRICAO, CIFRA
  FROM DORVA_FIN.INDICE
 WHERE CODIGO_INDICE = :codigo_moeda)SQL";

// A term matches only when it has no supplier or belongs to the given supplier.
const char *const PaymentTermSql =
    R"SQL(SELECT P.ID_CONDICAO_PAGAMENTO_COMPRA, P.DESCRICAO, P.DESCONTO
  FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA P
 WHERE P.ID_CONDICAO_PAGAMENTO_COMPRA = :id_condicao_pagamento_compra
   AND (P.CODIGO_FORNECEDOR IS NULL OR P.CODIGO_FORNECEDOR = :codigo_fornecedor))SQL";

const char *const ChangeOrdersSql =
    "SELECT pkg_cotacao_compra.alterar_ordem_compra(:ano_processo, :numero_processo)";

// Compared through sameValue, so double noise or 1 against 1.0 does not count as a change.
bool fieldChanged(const plat::Field &f) {
    return !sheet::QuoteRowWriter::sameValue(plat::rows::valueOrNull(f),
                                             plat::rows::valueOrNull(f.oldValue()));
}

} // namespace

// Reads stored data only: the items' sum excludes unsaved edits to this header.
BeforePost readBeforePost(plat::Database &db, plat::Query &header, plat::Query &winners,
                          const QVariant &quotation) {
    auto converter = newQuery(QString::fromUtf8(ConverterWithCurrencySql).split(u'\n'), &db);
    converter->paramByName(QStringLiteral("id_cotacao_compra")).setValue(quotation);
    converter->paramByName(QStringLiteral("id_cotacao_compra_fornecedor"))
        .setValue(plat::rows::valueOrNull(header, QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR")));
    converter->paramByName(QStringLiteral("moeda_atual"))
        .setValue(plat::rows::valueOrNull(header, QStringLiteral("CODIGO_MOEDA")));
    auto today =
        newQuery({QStringLiteral("SELECT %1 \"Data\" FROM DUAL").arg(plat::dialect::sysdate)}, &db);
    auto items = newQuery(sheet::QuoteRowWriter::itemsTotalStatement(), &db);
    items->paramByName(QStringLiteral("id_cotacao_compra_fornecedor"))
        .setValue(plat::rows::valueOrNull(header, QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR")));
    // winners is closed and given the quotation before it joins the pipeline; all four queries are
    // read only after the pipeline block ends.
    winners.close();
    winners.paramByName(QStringLiteral("id_cotacao_compra")).setValue(quotation);
    {
        plat::Pipeline pipeline(db);
        converter->open(pipeline);
        today->open(pipeline);
        items->open(pipeline);
        winners.open(pipeline);
        pipeline.send();
    }
    BeforePost reads;
    reads.converter = converter->fieldByName(QStringLiteral("CONVERTER")).value();
    reads.today = today->fieldByName(QStringLiteral("Data")).asDate();
    reads.winner = plat::rows::hasRows(&winners);
    reads.items = items->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat();
    return reads;
}

// Any field outside the list whose value differs from its old one makes this false; names match
// case-insensitively.
bool onlyTermsChanged(const plat::Query &header) {
    static const QStringList allowed = {QStringLiteral("PRAZO_ENTREGA"),
                                        QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"),
                                        QStringLiteral("DESCRICAO_CONDICAO_PAGAMENTO"),
                                        QStringLiteral("VALOR_TOTAL"),
                                        QStringLiteral("FORMATO_ENVIO"),
                                        QStringLiteral("TIPO_DESCONTO"),
                                        QStringLiteral("TIPO_ACRESCIMO")};
    for (const plat::Field *f : header.fields()) {
        if (allowed.contains(f->fieldName(), Qt::CaseInsensitive))
            continue;
        if (fieldChanged(*f))
            return false;
    }
    return true;
}

bool termsChanged(const plat::Query &header) {
    // Only the delivery time and the payment term id count; a missing field is treated as
    // unchanged.
    for (const char *name : {"PRAZO_ENTREGA", "ID_CONDICAO_PAGAMENTO_COMPRA"})
        if (const plat::Field *f = header.findField(QLatin1String(name)); f && fieldChanged(*f))
            return true;
    return false;
}

// Without winners the header is never locked. With winners it is locked unless extendTerms is
// nonzero and only listed fields changed. Example: with PRAZO_ENTREGA changed alone the header is
// free; once DESCONTO also changed it is locked.
bool lockedByWinners(bool winner, int extendTerms, const plat::Query &header) {
    return winner && !(extendTerms != 0 && onlyTermsChanged(header));
}

Currency currency(plat::Database &db, const QVariant &code) {
    auto q = newQuery(QString::fromUtf8(CurrencySql).split(u'\n'), &db);
    q->paramByName(QStringLiteral("codigo_moeda")).setValue(code);
    q->open();
    Currency found;
    found.found = plat::rows::hasRows(q.get());
    // When nothing is found, description and symbol stay invalid.
    if (found.found) {
        found.description = plat::rows::valueOrNull(*q, QStringLiteral("DESCRICAO"));
        found.symbol = plat::rows::valueOrNull(*q, QStringLiteral("CIFRA"));
    }
    return found;
}

PaymentTerm paymentTerm(plat::Database &db, const QVariant &term, const QVariant &supplier) {
    auto q = newQuery(QString::fromUtf8(PaymentTermSql).split(u'\n'), &db);
    q->paramByName(QStringLiteral("id_condicao_pagamento_compra")).setValue(term);
    q->paramByName(QStringLiteral("codigo_fornecedor")).setValue(supplier);
    q->open();
    PaymentTerm found;
    found.found = plat::rows::hasRows(q.get());
    // When nothing is found, description stays invalid and the discount keeps PaymentTerm's
    // default.
    if (found.found) {
        found.description = q->fieldByName(QStringLiteral("DESCRICAO")).value();
        found.discount = q->fieldByName(QStringLiteral("DESCONTO")).asFloat();
    }
    return found;
}

QString changedByAnother(const QString &supplier) {
    return QStringLiteral("Os dados de ") + supplier +
           QStringLiteral(
               " foram alterados por outro usuário! Por favor, saia e entre novamente neste "
               "Processo de Compra para Atualizar a sua tela! ");
}

double quoteTotal(plat::Query &header, double items) {
    // Freight, discount and surcharge come from the header, each with its type text, and
    // pricing::quoteTotal combines them.
    pricing::Quote quote;
    quote.items = items;
    quote.freight = header.fieldByName(QStringLiteral("VALOR_FRETE")).asFloat();
    quote.discount = header.fieldByName(QStringLiteral("DESCONTO")).asFloat();
    quote.discountType = header.fieldByName(QStringLiteral("DESCRICAO_TIPO_DESCONTO")).asString();
    quote.surcharge = header.fieldByName(QStringLiteral("ACRESCIMO")).asFloat();
    quote.surchargeType = header.fieldByName(QStringLiteral("DESCRICAO_TIPO_ACRESCIMO")).asString();
    const plat::Field &total = header.fieldByName(QStringLiteral("VALOR_TOTAL"));
    // Stored to its column's scale (cents).
    const int scale = total.scale() > 0 ? total.scale() : pricing::AmountScale;
    return pricing::rounded(pricing::quoteTotal(quote), scale);
}

void write(plat::Database &db, plat::Query &header, plat::Query &orders, const QVariant &year,
           const QVariant &number) {
    // Taken before anything is written, from the header's current values against its old ones.
    const bool terms = termsChanged(header);
    plat::Field &total = header.fieldByName(QStringLiteral("VALOR_TOTAL"));
    // summed is set only once lockedTotal returns. The catch below uses it to show the recomputed
    // total, and leaves the total alone when the failure came earlier.
    std::optional<double> summed;
    try {
        plat::TransactionScope scope(db, plat::TransactionPolicy::Own);
        summed = lockedTotal(db, header);
        // The tolerance is half a cent: stored 100.00 against a header total of 100.01 differ by
        // 0.01 and are refused; 100.00 against 100.004 pass.
        if (qAbs(*summed - total.asFloat()) >= 0.005)
            throw plat::Error(changedByAnother(
                header.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString()));
        try {
            header.applyUpdates();
        } catch (const plat::DatabaseError &e) {
            // SQLSTATE 02000 (no data) from the header's update means its row no longer matched
            // and becomes the same refusal; any other database error passes through unchanged.
            if (e.sqlState() != QStringLiteral("02000"))
                throw;
            throw plat::Error(changedByAnother(
                header.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString()));
        }
        // The orders query is reopened for the process, and the order change runs only when it
        // returns rows.
        if (terms) {
            orders.close();
            orders.paramByName(QStringLiteral("ano_processo")).setValue(year);
            orders.paramByName(QStringLiteral("numero_processo")).setValue(number);
            orders.open();
            if (plat::rows::hasRows(&orders))
                db.execute(QString::fromLatin1(ChangeOrdersSql),
                           {{QStringLiteral("ano_processo"), year},
                            {QStringLiteral("numero_processo"), number}});
        }
        scope.commit();
    } catch (...) {
        // Any failure, the refusals above included, leaves the header editable so the buyer's
        // values stay; the original exception is rethrown.
        if (header.isActive() && !header.isEditing())
            header.edit();
        // The header shows what the stored items give now.
        if (summed && header.isEditing())
            total.setValue(*summed);
        throw;
    }
}

} // namespace quoteterms
