#pragma once

// Closing the purchase of a quotation whose winners were obtained: the
// database package (DORVA_MAT.PKG_COTACAO_COMPRA.GERAR_ORDEM_COMPRA) turns
// the winning items into purchase orders, one per winning supplier, and the
// closing form opens on them; while orders exist the same button opens
// that form again on them. (Closing one participant's quote is
// QuoteClosing's.)
//
// The database's side reads and writes on a database and returns the
// refusals the sheet shows, so it works without the window. The
// generation runs in one transaction that first locks the process and
// re-reads its orders, so two buyers closing at once close it once.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QuotationSheetView;

namespace plat {
class Database;
class Query;
} // namespace plat

namespace purchaseclosing {

// ---- Texts and decisions without the database.

// The purchase was closed by another user since the sheet showed it open.
QString closedByAnother();
// The refusal when what the database holds (orders, a winner) and the
// closing button's caption disagree; empty when they agree.
QString staleCaptionRefusal(bool orders, bool winner, const QString &caption);
// "Deseja reabrir a compra?" with orders, "Deseja fechar a compra?" without.
QString question(bool orders);
// Closing needs the comparison's materials.
QString noItemsRefusal();

// ---- The database's side.

// The orders of the process (:ano_processo, :numero_processo) as
// "year/number" texts (ordem_compra), in number order: the text of the
// sheet's Q_ExisteOrdemCompra.
QStringList ordersSql();
// The "year/number" texts of an open orders query, in its order; the query
// is left on its first row.
QStringList orderTexts(plat::Query &orders);

// What the database holds, read in one round trip into the sheet's two
// queries, reopened for the process (year, number) and its quotation.
struct StoredState {
    bool orders = false;
    bool winner = false;
};
StoredState readState(plat::Database &db, plat::Query &orders, plat::Query &winners,
                      const QVariant &year, const QVariant &number, const QVariant &quotation);

// The refusal of closing the quotation's purchase, empty when none: the
// winners without a payment term, named (an order without instalments
// could never be sent for approval), or else the winning items whose
// quoted figures their orders cannot hold as quoted, named with the
// figures (a cent is never moved from one figure into another).
QString closingRefusal(plat::Database &db, const QVariant &quotation);

// Generates the orders of the process (year, number) in one transaction
// (its own when none is active) and rebuilds the comparison inside it:
// with ordersExist false the process is locked, its orders re-read into
// orders (a purchase another session closed meanwhile is refused with
// closedByAnother(), nothing generated twice) and GERAR_ORDEM_COMPRA run;
// with ordersExist true only the comparison is rebuilt. A failure keeps
// nothing and is rethrown. Afterwards orders is reopened; its texts are
// returned (empty when the process has no order).
QStringList generate(plat::Database &db, const QVariant &year, const QVariant &number,
                     bool ordersExist, plat::Query &orders, const std::function<void()> &rebuild);

// ---- The sheet's side: the handler of the quotation detail.

// "Fechar Compra" / "Reabrir Compra": the process record saved, the
// caption compared with the database, the question, the checks, the
// generation, the closed state and the closing form (openClosing with the
// orders' texts), then the list refreshed with the process located again.
// Returns the process ("year/number") when the refreshed list no longer
// shows it, empty otherwise. The redispatch box follows the caption at the
// end, whatever happened.
QString closeOrReopen(QuotationSheetView &sheet,
                      const std::function<void(const QStringList &)> &openClosing);

} // namespace purchaseclosing
