#include "DBText.h"

#include "FieldDataLink.h"

#include "data/Field.h"

namespace plat {

DBText::DBText(QWidget *parent) : QLabel(parent), m_link(new FieldDataLink(this)) {
    m_link->showField = [this](Field *f) { setText(f ? f->asString() : QString()); };
}

DBText::DBText(DataSource *source, const QString &dataField, QWidget *parent) : DBText(parent) {
    setDataField(dataField);
    setDataSource(source);
}

DBText::~DBText() = default;

DataSource *DBText::dataSource() const {
    return m_link->dataSource();
}

void DBText::setDataSource(DataSource *source) {
    m_link->setDataSource(source);
}

QString DBText::dataField() const {
    return m_link->fieldName();
}

void DBText::setDataField(const QString &name) {
    m_link->setFieldName(name);
}

Field *DBText::field() const {
    return m_link->field();
}

} // namespace plat
