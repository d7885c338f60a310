#pragma once

#include "FieldType.h"

#include <QByteArray>
#include <QVariant>
#include <libpq-fe.h>

// How values travel to and from PostgreSQL in text format: the one place
// that knows the server's type oids and output styles.
namespace plat::pgcodec {

// The server's DateStyle setting, which shapes date and time output.
struct DateStyle {
    enum Format { Iso, Sql, Postgres, German };
    Format format = Iso;
    bool dayFirst = false;
    static DateStyle fromSetting(const char *setting);
};

FieldType typeOf(Oid type, int typmod);
int sizeOf(Oid type, int typmod);
int scaleOf(Oid type, int typmod);

// The oid to declare for a parameter of an explicit type; 0 (untyped) for
// Unknown.
Oid oidOf(FieldType type);

// The text form of a non-null parameter value.
QByteArray encode(const QVariant &value, FieldType type);

// A column value in text format; data is never null here (the caller
// checks PQgetisnull first).
QVariant decode(FieldType type, Oid oid, const char *data, int length, const DateStyle &style);

} // namespace plat::pgcodec
