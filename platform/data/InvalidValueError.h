#pragma once

#include "FieldType.h"
#include "app/Error.h"

#include <utility>

namespace plat {

// A text or value that a field of its type cannot hold. Its message names
// the field, for the technical copy; the controls and grids tell the user
// with refusal(), naming what the user sees.
class InvalidValueError : public Error {
public:
    InvalidValueError(const QString &message, QString typed, FieldType type)
        : Error(message), m_typed(std::move(typed)), m_type(type) {}
    // The text that was refused, as the user typed it.
    const QString &typed() const { return m_typed; }
    FieldType fieldType() const { return m_type; }

    // The refusal in the language of that number (1 Portuguese, 2 Spanish,
    // 3 English; any other gives Portuguese), naming the box or column by
    // the caption the user reads (none when empty), never the field.
    QString refusal(int language, const QString &caption) const;

private:
    QString m_typed;
    FieldType m_type;
};

} // namespace plat
