#pragma once

#include "UpdateSQL.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace plat {

class Database;
class Params;
class RowStore;

// Writes a dataset's changed records through its update object. In each
// statement ":FIELD" is the record's value and ":OLD_FIELD" its value
// before the change; a name that is no field is one of the dataset's own
// parameters. A plain INSERT, UPDATE or DELETE that changes no row fails
// the write (the record was changed or removed by someone else), unless
// the update object is told not to check.
class UpdateApplier {
public:
    // What the applier reads of the dataset: the column of a field name
    // (-1 when there is none), its parameters, whether empty texts go as
    // null, and its name for messages.
    struct DataSet {
        std::function<int(const QString &fieldName)> fieldIndex;
        const Params *params = nullptr;
        bool blankAsNull = false;
        QString name;
    };

    UpdateApplier(const UpdateSQL &update, Database &database, DataSet dataSet);

    // At least one of the three statements writes something.
    bool writes() const;
    // Writes one record: its values, and its values before the change.
    void write(UpdateSQL::Kind kind, const QVector<QVariant> &values,
               const QVector<QVariant> &oldValues) const;
    // Writes every pending change of rows in the order they were made, in
    // a transaction of its own or inside the caller's (TransactionPolicy::
    // Own): a failure leaves nothing of them written by a transaction of
    // its own, and the caller's to roll back. The rows keep their pending
    // changes either way; the caller commits them into the rows.
    void apply(const RowStore &rows) const;

private:
    const UpdateSQL &m_update;
    Database &m_database;
    DataSet m_dataSet;
};

} // namespace plat
