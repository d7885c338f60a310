#pragma once

#include <QString>
#include <functional>

namespace plat {
class Query;
}

// How the record editors write their main query's cached changes: inside
// the database's transaction (their own one when none is active), with
// the editor's commit handler in the same transaction.
namespace RecordSaving {

using CommitHandler = std::function<void(bool deleted)>;

// Posts the record, applies the cached updates and runs onCommit(false),
// then commits. On failure rolls back, runs putBackInEdit and rethrows;
// after success the applied changes become the records' own values.
void save(plat::Query &table, const CommitHandler &onCommit,
          const std::function<void()> &putBackInEdit);

// Deletes the current record the same way; a failure discards every
// cached change, so the record is back in the list.
void remove(plat::Query &table, const CommitHandler &onCommit);

// The close question of an editor whose record may hold unsaved changes:
// without any, true at once. Otherwise asks question with Yes, No and
// Cancel: Yes runs save (true; a failing save propagates), No runs discard
// (true), Cancel gives false: the window stays open.
bool mayClose(plat::Query &table, const QString &question, const std::function<void()> &save,
              const std::function<void()> &discard);

} // namespace RecordSaving
