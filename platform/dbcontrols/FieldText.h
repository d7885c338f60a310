#pragma once

#include <QString>

namespace plat {

class Field;

// How the data-aware controls show a field and take typed text into it:
// numbers and dates by the product's display rule (format/DisplayFormat),
// so an edit shows "1234,56" and "01/02/2026" whatever the workstation's
// locale, and takes "1.234,56" or "12,5" back.
namespace fieldtext {

// The field's value as shown (by its display format, when it has one); ""
// for no field or null.
QString display(const Field *field);

// Typed text into the field: blank is null; numbers as parseNumber reads
// them. Throws plat::Error (from the field) for a text it cannot take.
void write(Field &field, const QString &text);

} // namespace fieldtext

} // namespace plat
