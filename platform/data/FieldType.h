#pragma once

#include <QString>

namespace plat {

// The kinds of value a field or a parameter holds. Unknown on a parameter
// means "let the server infer the type from the statement".
enum class FieldType {
    Unknown,
    String,
    Integer,  // 32-bit
    LargeInt, // 64-bit
    Float,
    Numeric, // exact decimal on the server, a double here
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,
};

QString fieldTypeName(FieldType type);

// Integer, LargeInt, Float or Numeric.
bool isNumberType(FieldType type);

} // namespace plat
