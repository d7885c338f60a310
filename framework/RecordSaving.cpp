/*
 * Writes an editor's cached record changes inside a transaction. save and remove wrap their work
 * in inTransaction, which commits and then makes the cached changes final, or on failure rolls
 * back, runs a cleanup and rethrows. mayClose asks about unsaved changes before a window closes.
 */
#include "RecordSaving.h"

#include "U_DORVA.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "windows/MessageBox.h"

#include <optional>

namespace RecordSaving {

namespace {
// The editors' rule: a transaction is started when none is active, and
// whichever is active is committed; a failure rolls all of it back.
void inTransaction(plat::Query &table, const std::function<void()> &work,
                   const std::function<void()> &onFailure) {
    // Without a database, the work runs with no transaction.
    std::optional<plat::TransactionScope> transaction;
    if (plat::Database *db = table.database())
        transaction.emplace(*db, plat::TransactionPolicy::JoinAndCommit);
    try {
        work();
        if (transaction)
            transaction->commit();
    } catch (...) {
        if (transaction)
            transaction->rollback();
        // The first failure is the one to report.
        try {
            // A failing cleanup is swallowed, so the rethrow below carries the original exception.
            onFailure();
        } catch (...) {
        }
        throw;
    }
    // Reached only after a commit; on any failure the cached changes stay as they were.
    table.commitUpdates();
}
} // namespace

void save(plat::Query &table, const CommitHandler &onCommit,
          const std::function<void()> &putBackInEdit) {
    inTransaction(
        table,
        [&] {
            table.post();
            table.applyUpdates();
            if (onCommit)
                onCommit(false);
        },
        putBackInEdit);
}

void remove(plat::Query &table, const CommitHandler &onCommit) {
    inTransaction(
        table,
        [&] {
            table.remove();
            table.applyUpdates();
            if (onCommit)
                onCommit(true);
        },
        [&] { table.cancelUpdates(); });
}

bool mayClose(plat::Query &table, const QString &question, const std::function<void()> &save,
              const std::function<void()> &discard) {
    // There is nothing to ask when the query does not cache updates, or holds neither pending
    // updates nor a changed record.
    if (!table.cachedUpdates() || (!table.updatesPending() && !RegistroAlterado(&table)))
        return true;
    switch (plat::askYesNoCancel(question)) {
    case plat::mrYes:
        save();
        return true;
    case plat::mrNo:
        discard();
        return true;
    default:
        return false;
    }
}

} // namespace RecordSaving
