#pragma once

// Closing a participant's quote on the quotation sheet, and undoing it.
// A closed quote is frozen and counts for the winners; reopening lets its
// prices and terms change again. Both re-read what the database holds
// first, so that two buyers on one process do not undo each other's step.

#include <QString>
#include <QVariant>

class QuotationSheetView;

namespace plat {
class Database;
}
namespace sheet {
class SupplierColumn;
}

namespace quoteclosing {

// Why the database refuses the step, as read just before it.
enum class Refusal {
    None,
    NoPricedItem,    // closing: no item of the quote has a total above 0
    AlreadyClosed,   // closing: another session closed it meanwhile
    AlreadyReopened, // reopening: another session reopened it meanwhile
};

// "É necessário informar os Prazos! "
QString termsMissingMessage();
// The error shown for a refusal (empty for None).
QString message(Refusal refusal);

// Reads the participant's stored state (one round trip): closing checks a
// priced item first, then the stored flag; reopening only the flag.
Refusal check(plat::Database &database, const QVariant &participantId, bool closing);

// The button of the column: closes an open quote or reopens a closed one,
// with the checks above and the header's own save rules; the column and
// the winner button then show the new state. Shows its refusals as errors
// and aborts silently after them; when the header's save is refused by
// the database (another user changed the quote), the column shows the
// quote as stored and the refusal goes on to the error window, once.
void closeOrReopen(QuotationSheetView &sheet, sheet::SupplierColumn &column);

} // namespace quoteclosing
