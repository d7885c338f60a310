#pragma once

#include "FieldType.h"

#include <QString>
#include <QVariant>

// Conversions between values and text shared by fields, parameters and the
// database client: one place decides how a number or a date is written.
namespace plat::valuetext {

// A null value is an invalid QVariant (or an invalid date or time); an
// empty string is not null.
bool isNull(const QVariant &value);

// An empty text as null when on is set (for statements written for a database that
// stores blanks as null); any other value as it is.
QVariant blankAsNull(const QVariant &value, bool on);

// Decimal text in the C locale, without exponent, shortest exact form
// ("12.5", "3", "0.0001").
QString numberText(double value);

// The text a field shows for a value (asString): dates in the short date
// format, a date-time's time only when it is not midnight, numbers in the
// C locale, booleans "True"/"False", null as "".
QString displayText(const QVariant &value);

// Converts a value to what a field of the given type stores; throws
// plat::Error naming the field when it cannot.
QVariant coerce(const QVariant &value, FieldType type, const QString &fieldName);

// Parses typed text (setAsString): a blank text is null for every type but
// String; dates as "dd/MM/yyyy" or ISO, numbers with '.' or a single ','.
QVariant parseText(const QString &text, FieldType type, const QString &fieldName);

// The Qt type a field of the given type holds.
QMetaType metaTypeOf(FieldType type);

} // namespace plat::valuetext
