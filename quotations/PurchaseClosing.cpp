/*
 * Closes or reopens a quotation's purchase. closeOrReopen first reads the stored orders and winner
 * and compares them with the sheet's button caption. It then asks the user, runs the checks,
 * generates the orders in a transaction, puts the sheet into its closed state and opens the
 * closing form. readState, closingRefusal and generate talk only to the database and return texts
 * or throw; showClosed only touches the sheet. The orders query is a reused sheet query, so each
 * use closes it, rebinds the process keys and reopens it.
 */
#include "PurchaseClosing.h"

#include "QuotationSheetView.h"
#include "QuoteWinners.h"
#include "SheetCaptions.h"
#include "SupplierColumn.h"
#include "U_DORVA.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "data/Transaction.h"
#include "windows/MessageBox.h"
#include "windows/Panel.h"

namespace purchaseclosing {
namespace {

// Each order comes back as "year/number" text under ORDEM_COMPRA, which orderTexts reads by its
// lower-case name.
const char *const OrdersSql =
    R"SQL(SELECT ANO_ORDEM_COMPRA || '/' || NUMERO_ORDEM_COMPRA ORDEM_COMPRA
  FROM DORVA_MAT.ORDEM_COMPRA
 WHERE ANO_PROCESSO = :ano_processo
   AND NUMERO_PROCESSO = :numero_processo
 ORDER BY NUMERO_ORDEM_COMPRA)SQL";
// FOR UPDATE holds the process row until the enclosing transaction ends, so two sessions
// generating at once are serialised on this row.
const char *const LockProcessSql = R"SQL(SELECT ANO_PROCESSO, NUMERO_PROCESSO
  FROM DORVA_MAT.PROCESSO_COMPRA
 WHERE ANO_PROCESSO = :ano_processo
   AND NUMERO_PROCESSO = :numero_processo
   FOR UPDATE)SQL";
const char *const GenerateSql =
    "SELECT pkg_cotacao_compra.gerar_ordem_compra(:ano_processo, :numero_processo)";
// The server's refusal of the closing (winners without a payment term,
// winning items whose quoted figures no order can hold); null when none.
const char *const ClosingRefusalSql =
    "SELECT COALESCE(pkg_cotacao_compra.missing_payment_term_refusal(:id_cotacao_compra),"
    " pkg_cotacao_compra.inexact_items_refusal(:id_cotacao_compra)) AS REFUSAL";

const QString PleaseRefresh =
    QStringLiteral("Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua "
                   "tela! ");

// Binds the process key pair used by both the orders query and the lock query.
void setProcess(plat::Query &q, const QVariant &year, const QVariant &number) {
    q.paramByName(QStringLiteral("ano_processo")).setValue(year);
    q.paramByName(QStringLiteral("numero_processo")).setValue(number);
}

// The closed state of the sheet: the orders in the process record and the
// header, the participants' buttons and the winner button off.
void showClosed(QuotationSheetView &sheet, const QStringList &orders) {
    // The process record may be absent. When present, it is put into edit mode before ORDEM_COMPRA
    // receives the order texts joined with "; ".
    if (plat::Query *record = sheet.processRecord()) {
        if (!record->isEditing())
            record->edit();
        record->fieldByName(QStringLiteral("ORDEM_COMPRA"))
            .setValue(orders.join(QStringLiteral("; ")));
    }
    sheet.showOrders();
    // Participant columns are numbered from 1 to participants(); a column the sheet does not
    // return is skipped.
    for (int n = 1; n <= sheet.participants(); ++n)
        if (sheet::SupplierColumn *c = sheet.column(n))
            c->PanelFornecedorBotoes->setEnabled(false);
    sheet.setCaption(QuotationSheetView::Button::Closing, sheet::caption::ReopenPurchase);
    sheet.setEnabled(QuotationSheetView::Button::Winner, false);
}

} // namespace

QString closedByAnother() {
    return QStringLiteral("Esta Compra já foi fechada por outro usuário! ") + PleaseRefresh;
}

// Three checks run in order. No orders, no winner and a caption still offering to close means the
// winner was never obtained. No orders with a reopen caption means another user reopened. Orders
// with a close caption means another user closed. Every other combination agrees, for example a
// winner without orders under "close", and yields an empty text.
QString staleCaptionRefusal(bool orders, bool winner, const QString &caption) {
    const bool showsOpen = caption == sheet::caption::ClosePurchase;
    if (!orders && !winner && showsOpen)
        return QStringLiteral("Não é possível Fechar a Compra sem antes Apurar o Vencedor! ") +
               PleaseRefresh;
    if (!orders && !showsOpen)
        return QStringLiteral("Esta Compra já foi reaberta por outro usuário! ") + PleaseRefresh;
    if (orders && showsOpen)
        return closedByAnother();
    return {};
}

QString question(bool orders) {
    return orders ? QStringLiteral("Deseja reabrir a compra?")
                  : QStringLiteral("Deseja fechar a compra?");
}

QString noItemsRefusal() {
    return QStringLiteral("! Atenção! Não é possível fechar a compra sem os itens informados! ");
}

// The SQL is split on newlines and handed over as a list of lines.
QStringList ordersSql() {
    return QString::fromUtf8(OrdersSql).split(u'\n');
}

// An empty or closed query gives an empty list. Otherwise the loop walks from the first row, and
// the query is rewound afterwards so anything bound to it sits on the first order again.
QStringList orderTexts(plat::Query &orders) {
    QStringList texts;
    if (!plat::rows::hasRows(&orders))
        return texts;
    for (orders.first(); !orders.eof(); orders.next())
        texts << orders.fieldByName(QStringLiteral("ordem_compra")).asString();
    orders.first();
    return texts;
}

// Both queries are closed and rebound, then opened through one pipeline and sent together. The
// pipeline's scope ends before hasRows reads either result.
StoredState readState(plat::Database &db, plat::Query &orders, plat::Query &winners,
                      const QVariant &year, const QVariant &number, const QVariant &quotation) {
    orders.close();
    setProcess(orders, year, number);
    winners.close();
    winners.paramByName(QStringLiteral("id_cotacao_compra")).setValue(quotation);
    {
        plat::Pipeline pipeline(db);
        orders.open(pipeline);
        winners.open(pipeline);
        pipeline.send();
    }
    return {plat::rows::hasRows(&orders), plat::rows::hasRows(&winners)};
}

// The statement's COALESCE returns the missing-payment-term refusal first; only when that is null
// does the inexact-items refusal come back.
QString closingRefusal(plat::Database &db, const QVariant &quotation) {
    auto refusals = newQuery({QString::fromLatin1(ClosingRefusalSql)}, &db);
    refusals->paramByName(QStringLiteral("id_cotacao_compra")).setValue(quotation);
    refusals->open();
    const plat::Field &refusal = refusals->fieldByName(QStringLiteral("REFUSAL"));
    return refusal.isNull() ? QString() : refusal.asString();
}

QStringList generate(plat::Database &db, const QVariant &year, const QVariant &number,
                     bool ordersExist, plat::Query &orders, const std::function<void()> &rebuild) {
    {
        plat::TransactionScope transaction(db, plat::TransactionPolicy::Own);
        if (!ordersExist) {
            // The process is ours until the commit; a second session
            // closing at the same time waits and then finds the orders.
            auto lock = newQuery(QString::fromUtf8(LockProcessSql).split(u'\n'), &db);
            setProcess(*lock, year, number);
            lock->open();
            // The orders are re-read after the lock is taken. A closing that another session
            // committed while this one waited is therefore seen here, and the throw leaves the
            // transaction uncommitted.
            orders.close();
            setProcess(orders, year, number);
            orders.open();
            if (plat::rows::hasRows(&orders))
                throw plat::Error(closedByAnother());
            db.execute(QString::fromLatin1(GenerateSql),
                       {{QStringLiteral("ano_processo"), year},
                        {QStringLiteral("numero_processo"), number}});
        }
        // The comparison is rebuilt inside the same transaction, on reopening too, so it commits
        // together with any generated orders.
        rebuild();
        transaction.commit();
    }
    // The orders are reopened after the commit, so the returned texts are what was actually
    // stored.
    orders.close();
    setProcess(orders, year, number);
    orders.open();
    return orderTexts(orders);
}

QString closeOrReopen(QuotationSheetView &sheet,
                      const std::function<void(const QStringList &)> &openClosing) {
    using Button = QuotationSheetView::Button;
    // Runs on every way out of closeOrReopen, including refusals and exceptions: redispatch is
    // enabled only when the caption offers to close again.
    struct Redispatch {
        QuotationSheetView &sheet;
        ~Redispatch() {
            sheet.enableRedispatch(sheet.caption(Button::Closing) == sheet::caption::ClosePurchase);
        }
    } redispatch{sheet};

    // Pending edits on the process record are saved first, so the keys and checks below read
    // stored values.
    if (sheet.processRecord() && sheet.processRecord()->isEditing())
        sheet.saveProcess();
    const QVariant year = sheet.processValue("ANO_PROCESSO");
    const QVariant number = sheet.processValue("NUMERO_PROCESSO");
    const QVariant quotation = sheet.processValue("ID_COTACAO_COMPRA");
    const QString caption = sheet.caption(Button::Closing);
    plat::Database &db = sheet.database();

    const StoredState state =
        readState(db, sheet.storedOrders(), sheet.storedWinner(), year, number, quotation);
    if (const QString refusal = staleCaptionRefusal(state.orders, state.winner, caption);
        !refusal.isEmpty()) {
        plat::showError(refusal);
        return {};
    }
    if (!plat::confirm(question(state.orders)))
        return {};
    // Checks stop at the first failure, each with a message and an empty result. The order is:
    // caption against database, confirmation, open quotes, materials in the comparison, then the
    // server's refusal.
    if (const QString open = winners::openQuotesRefusal(winners::openQuotes(sheet));
        !open.isEmpty()) {
        plat::showError(open);
        return {};
    }
    if (!plat::rows::hasRows(&sheet.comparison()) && caption == sheet::caption::ClosePurchase) {
        plat::showError(noItemsRefusal());
        return {};
    }
    // The server refusal is asked only when no orders exist, that is, when closing; reopening
    // skips it.
    if (!state.orders)
        if (const QString refusal = closingRefusal(db, quotation); !refusal.isEmpty()) {
            plat::showError(refusal);
            return {};
        }

    try {
        const QStringList orders = generate(db, year, number, state.orders, sheet.storedOrders(),
                                            [&sheet] { sheet.rebuildComparison(); });
        // An empty list, with no order for the process, leaves the sheet and the closing form
        // untouched.
        if (!orders.isEmpty()) {
            showClosed(sheet, orders);
            openClosing(orders);
        }
    } catch (...) {
        // A failure while a transaction is still open on the database is rolled back here before
        // the exception is rethrown.
        if (db.inTransaction())
            db.rollback();
        throw;
    }

    // A true result means the refreshed list found the process again, so nothing needs reporting
    // to the caller.
    if (sheet.relocateProcess(year, number))
        return {};
    // Another process is the list's current row now.
    return QStringLiteral("%1/%2").arg(year.toString(), number.toString());
}

} // namespace purchaseclosing
