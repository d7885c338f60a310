#pragma once

// What posting a participant's quote header (its commercial terms:
// delivery, validity, payment term, currency, freight, discount,
// surcharge) reads, decides and writes. Free of windows: it works on the
// header's query and the sheet's own queries, on a database, and returns
// what the sheet shows or refuses.
//
// Before the post, one round trip reads whether the quotation's currencies
// convert once this header's currency counts, the server's day (a closed
// quote's validity), the sum of the quote's stored items (its total) and
// the winner lock. With winners, a header passes only for a user allowed
// to extend terms and only where delivery days and the payment term
// changed. The write runs in one transaction (its own when none is
// active) under the quote's lock; a header another session changed is
// refused, and the process's orders follow changed terms in the same
// transaction.

#include <QDate>
#include <QString>
#include <QVariant>

namespace plat {
class Database;
class Query;
} // namespace plat

namespace quoteterms {

struct BeforePost {
    QVariant converter; // CONVERTER: 'S' when the currencies differ
    QDate today;        // the server's
    double items = 0;   // the sum of the quote's stored item totals
    bool winner = false;
};
// header stands on the quote header being posted; winners is the sheet's
// winner query (winners::existsSql()), reopened for the quotation.
BeforePost readBeforePost(plat::Database &db, plat::Query &header, plat::Query &winners,
                          const QVariant &quotation);

// Only delivery days and the payment term (and what follows from them:
// the term's description, the total, the stored types and send format)
// differ from what was read.
bool onlyTermsChanged(const plat::Query &header);
// The delivery days or the payment term changed: the orders follow.
bool termsChanged(const plat::Query &header);
// The winner lock refuses the header: winners, and not (a user allowed to
// extend terms, extendTerms != 0, changing only those).
bool lockedByWinners(bool winner, int extendTerms, const plat::Query &header);

// A currency (DORVA_FIN.INDICE) as the header shows it; found false for an
// unknown code.
struct Currency {
    bool found = false;
    QVariant description; // DESCRICAO
    QVariant symbol;      // CIFRA
};
Currency currency(plat::Database &db, const QVariant &code);

// A payment term offered to the supplier: one of every supplier's or its
// own; found false otherwise.
struct PaymentTerm {
    bool found = false;
    QVariant description;
    double discount = 0; // the term's own discount, a percentage
};
PaymentTerm paymentTerm(plat::Database &db, const QVariant &term, const QVariant &supplier);

// The refusal of a header another session changed since the sheet read it.
QString changedByAnother(const QString &supplier);

// The quote's total as the header's terms make it of its items' total
// (freight, discount, surcharge), to the scale of its total's column.
double quoteTotal(plat::Query &header, double items);

// Writes the header's cached change in one transaction; with changed terms
// and orders for the process (year, number; orders: the sheet's
// purchaseclosing::ordersSql() query, reopened) the orders take them. A
// header whose row another session changed is refused with
// changedByAnother(); on any failure nothing is kept and the header stays
// in edit with what was typed. The caller commits the cached updates.
// The write holds the quote's row first and sums its stored items again:
// the total stored is what they give under that lock. A price written into
// the quote since the header's total was summed (quoteTotal() of
// BeforePost::items, or the sheet's own sum when closing the quote)
// refuses the write as another session's change, the header then showing
// the total the items give now; one written after it waits for the commit,
// and finds a closed quote closed.
void write(plat::Database &db, plat::Query &header, plat::Query &orders, const QVariant &year,
           const QVariant &number);

} // namespace quoteterms
