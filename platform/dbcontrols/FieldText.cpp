#include "FieldText.h"

#include "data/Field.h"
#include "format/DisplayFormat.h"

namespace plat::fieldtext {

namespace {

bool isNumeric(FieldType type) {
    return type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Float ||
           type == FieldType::Numeric;
}

bool isDateOrTime(FieldType type) {
    return type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Time;
}

} // namespace

QString display(const Field *field) {
    if (!field)
        return {};
    if (isNumeric(field->dataType()) || isDateOrTime(field->dataType()))
        return DisplayFormat::displayText(field->value(), field->displayFormat());
    return field->asString();
}

void write(Field &field, const QString &text) {
    double number = 0;
    if (isNumeric(field.dataType()) && !text.trimmed().isEmpty() &&
        DisplayFormat::parseNumber(text, number)) {
        field.setValue(number);
        return;
    }
    // Anything else the field reads (and refuses) itself.
    field.setAsString(text);
}

} // namespace plat::fieldtext
