#pragma once

#include "data/FieldType.h"

#include <QString>

class QWidget;

namespace plat {

class Field;

// How the data-aware controls show a field and take typed text into it:
// numbers and dates by the product's display rule (format/DisplayFormat),
// so an edit shows "1234,56" and "01/02/2026" whatever the workstation's
// locale, and takes "1.234,56" or "12,5" back.
namespace fieldtext {

// Numbers of every kind.
bool isNumeric(FieldType type);

// How many characters a text field holds (its column's declared length,
// as the database reports it); 0 for no limit or no text field.
int textLength(const Field *field);

// The caption the user reads for a bound control: its label, or the
// field's display label when one was given; refusals name it.
QString caption(const QWidget *control, const Field *field);

// The field's value as shown (by its display format, when it has one); ""
// for no field or null.
QString display(const Field *field);

// Typed text into the field: blank is null; numbers as parseNumber reads
// them. Throws plat::Error (from the field) for a text it cannot take.
void write(Field &field, const QString &text);

} // namespace fieldtext

} // namespace plat
