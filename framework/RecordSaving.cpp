#include "RecordSaving.h"

#include "U_DORVA.h"
#include "data/Database.h"
#include "data/Query.h"
#include "windows/MessageBox.h"

namespace RecordSaving {

namespace {
void inTransaction(plat::Query &table, const std::function<void()> &work,
                   const std::function<void()> &onFailure) {
    plat::Database *db = table.database();
    if (db && !db->inTransaction())
        db->startTransaction();
    try {
        work();
        if (db && db->inTransaction())
            db->commit();
    } catch (...) {
        if (db && db->inTransaction())
            db->rollback();
        // The first failure is the one to report.
        try {
            onFailure();
        } catch (...) {
        }
        throw;
    }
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
