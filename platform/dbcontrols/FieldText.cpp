/*
 * Helpers the data-aware controls share for showing a field as text, writing typed text back and
 * naming the field to the user.
 */
#include "FieldText.h"

#include "data/Field.h"
#include "format/DisplayFormat.h"
#include "windows/ControlCaption.h"

namespace plat::fieldtext {

bool isNumeric(FieldType type) {
    return isNumberType(type);
}

namespace {

bool isDateOrTime(FieldType type) {
    return type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Time;
}

} // namespace

int textLength(const Field *field) {
    // Only a String field with a positive size limits: a size-40 string gives 40, an Integer field
    // 0.
    return field && field->dataType() == FieldType::String && field->size() > 0 ? field->size() : 0;
}

QString caption(const QWidget *control, const Field *field) {
    const QString label = captionOf(control);
    if (!label.isEmpty())
        return label;
    // A display label equal to the field name counts as none, giving an empty caption.
    return field && field->displayLabel() != field->fieldName() ? field->displayLabel() : QString();
}

QString display(const Field *field) {
    if (!field)
        return {};
    if (isNumeric(field->dataType()) || isDateOrTime(field->dataType()))
        return DisplayFormat::displayText(field->value(), field->displayFormat());
    return field->asString();
}

void write(Field &field, const QString &text) {
    double number = 0;
    // Blank or unparsable numeric text falls through to setAsString, so the field handles blank
    // text and refuses what it cannot read.
    if (isNumeric(field.dataType()) && !text.trimmed().isEmpty() &&
        DisplayFormat::parseNumber(text, number)) {
        field.setValue(number);
        return;
    }
    // Anything else the field reads (and refuses) itself.
    field.setAsString(text);
}

} // namespace plat::fieldtext
