#pragma once

#include <QString>
#include <QVariant>

namespace plat {

class Field;
class Query;

// The small readers the screens share over a dataset's rows and fields. A
// null comes back as an invalid QVariant (never a typed null nor a blank
// read as a value), so callers compare and bind it as the database's null;
// read as a number, a null is 0.
namespace rows {

// True when q is open and holds at least one row; false for no query.
bool hasRows(const Query *q);

// The value, or an invalid QVariant when it is null (an invalid or typed
// null, as valuetext::isNull tells).
QVariant valueOrNull(const QVariant &value);
// The field's value, or an invalid QVariant when the field is null.
QVariant valueOrNull(const Field &field);
// The named field of q's current row; an invalid QVariant when the field is
// null or q has no field of that name.
QVariant valueOrNull(const Query &q, const QString &name);

// The value as a number; 0 for a null.
double numberOrZero(const QVariant &value);

} // namespace rows
} // namespace plat
