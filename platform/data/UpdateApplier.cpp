/*
 * Turns a dataset's pending row changes into runs of the update object's modify, insert and delete
 * statements. apply walks the pending rows inside a TransactionScope with the Own policy and hands
 * each one to write. write binds every parameter name of the parsed statement to the row's new or
 * old value or to a dataset parameter, runs the statement, and checks the affected row count.
 */
#include "UpdateApplier.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Params.h"
#include "RowStore.h"
#include "Transaction.h"
#include "ValueText.h"

namespace plat {

namespace {

// Only these command tags are checked for zero affected rows; a statement with any other tag
// passes even when it touched nothing.
bool writesRows(const QString &commandTag) {
    return commandTag.startsWith(QLatin1String("INSERT")) ||
           commandTag.startsWith(QLatin1String("UPDATE")) ||
           commandTag.startsWith(QLatin1String("DELETE")) ||
           commandTag.startsWith(QLatin1String("MERGE"));
}

constexpr UpdateSQL::Kind AllKinds[] = {UpdateSQL::Kind::Modify, UpdateSQL::Kind::Insert,
                                        UpdateSQL::Kind::Delete};

} // namespace

UpdateApplier::UpdateApplier(const UpdateSQL &update, Database &database, DataSet dataSet)
    : m_update(update), m_database(database), m_dataSet(std::move(dataSet)) {}

bool UpdateApplier::writes() const {
    for (UpdateSQL::Kind kind : AllKinds)
        if (!m_update.parsed(kind).isBlank())
            return true;
    return false;
}

void UpdateApplier::write(UpdateSQL::Kind kind, const QVector<QVariant> &values,
                          const QVector<QVariant> &oldValues) const {
    const ParsedSql &sql = m_update.parsed(kind);
    if (sql.isBlank())
        return;
    BoundValues bound;
    for (const QString &name : sql.names()) {
        int column = -1;
        bool old = false;
        // An OLD_ name whose remainder is no field falls through and is looked up whole, so a
        // field really named OLD_X still binds; OLD_NAME with a NAME field binds NAME's old value.
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            column = m_dataSet.fieldIndex(name.mid(4));
            old = column >= 0;
        }
        if (column < 0)
            column = m_dataSet.fieldIndex(name);
        if (column >= 0) {
            // QVector::value gives an invalid QVariant for a column past the end of a short row.
            const QVariant value = old ? oldValues.value(column) : values.value(column);
            // Field values go with FieldType::Unknown and are not secret; only dataset parameters
            // carry their declared type and secrecy.
            bound.push_back({name, valuetext::blankAsNull(value, m_dataSet.blankAsNull),
                             FieldType::Unknown, false});
            continue;
        }
        // A name that is no field may be one of the dataset's own parameters.
        const Param *param = m_dataSet.params ? m_dataSet.params->findParam(name) : nullptr;
        // A parameter that exists but is unbound is treated like a missing one and fails the
        // write.
        if (!param || !param->isBound())
            throw Error(QStringLiteral("%1: Parameter '%2' of the update statement names no field")
                            .arg(m_dataSet.name, name));
        bound.push_back({name, valuetext::blankAsNull(param->value(), m_dataSet.blankAsNull),
                         param->dataType(), param->isSecret()});
    }
    const std::unique_ptr<Result> result = m_database.run(sql, bound);
    // The 02000 state marks the no-row case, and the statement text travels with the error.
    if (m_update.checksRowsAffected() && result->rowsAffected() == 0 &&
        writesRows(result->commandTag()))
        throw DatabaseError(
            QStringLiteral("Update failed: the record was changed or deleted by another user"),
            {QStringLiteral("02000"), {}, {}, {}, sql.text(), false});
}

void UpdateApplier::apply(const RowStore &rows) const {
    if (!rows.hasPending() || !writes())
        return;
    // Without the caller's transaction, one of its own keeps a failure
    // from leaving half of the changes written.
    TransactionScope transaction(m_database, TransactionPolicy::Own);
    for (int id : rows.pendingRows()) {
        switch (rows.changeOf(id)) {
        case RowStore::Change::Modified:
            write(UpdateSQL::Kind::Modify, rows.values(id), rows.oldValues(id));
            break;
        case RowStore::Change::Inserted:
            write(UpdateSQL::Kind::Insert, rows.values(id), rows.oldValues(id));
            break;
        case RowStore::Change::Deleted:
            write(UpdateSQL::Kind::Delete, rows.values(id), rows.oldValues(id));
            break;
        case RowStore::Change::None:
            break;
        }
    }
    transaction.commit();
}

} // namespace plat
