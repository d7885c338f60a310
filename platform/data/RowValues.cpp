/*
 * Reads rows and fields so that every kind of null comes back as an invalid QVariant; the
 * query-and-name overload looks the field up and hands it to the field overload.
 */
#include "RowValues.h"

#include "Field.h"
#include "Query.h"
#include "ValueText.h"

namespace plat::rows {

bool hasRows(const Query *q) {
    // Short-circuits, so a null q is never dereferenced.
    return q && q->isActive() && !q->isEmpty();
}

QVariant valueOrNull(const QVariant &value) {
    return valuetext::isNull(value) ? QVariant() : value;
}

QVariant valueOrNull(const Field &field) {
    return field.isNull() ? QVariant() : field.value();
}

QVariant valueOrNull(const Query &q, const QString &name) {
    const Field *field = q.findField(name);
    return field ? valueOrNull(*field) : QVariant();
}

double numberOrZero(const QVariant &value) {
    return value.isNull() ? 0 : value.toDouble();
}

} // namespace plat::rows
