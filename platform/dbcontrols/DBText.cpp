/*
 * Read-only label bound to one field: its only hook, showField, sets the text from
 * fieldtext::display, which is empty when there is no field.
 */
#include "DBText.h"

#include "FieldDataLink.h"
#include "FieldText.h"

#include "data/Field.h"

namespace plat {

DBText::DBText(QWidget *parent) : QLabel(parent), DataAwareControl(this) {
    m_link->showField = [this](Field *f) { setText(fieldtext::display(f)); };
}

DBText::DBText(DataSource *source, const QString &dataField, QWidget *parent) : DBText(parent) {
    setDataField(dataField);
    setDataSource(source);
}

DBText::~DBText() = default;

} // namespace plat
