/*
 * Classifies field types as numeric and gives each type a lowercase English name.
 */
#include "FieldType.h"

namespace plat {

// Exactly the four number kinds. Boolean, dates and text are not numbers here.
bool isNumberType(FieldType type) {
    return type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Float ||
           type == FieldType::Numeric;
}

// Every enumerator has its own case, so each returns from inside the switch.
QString fieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Unknown:
        return QStringLiteral("unknown");
    case FieldType::String:
        return QStringLiteral("string");
    case FieldType::Integer:
        return QStringLiteral("integer");
    case FieldType::LargeInt:
        return QStringLiteral("large integer");
    case FieldType::Float:
        return QStringLiteral("floating point");
    case FieldType::Numeric:
        return QStringLiteral("numeric");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Time:
        return QStringLiteral("time");
    case FieldType::DateTime:
        return QStringLiteral("date-time");
    case FieldType::Blob:
        return QStringLiteral("blob");
    }
    // Reached only for a value outside the enumerators, for example one cast from an int. It gives
    // an empty string.
    return {};
}

} // namespace plat
