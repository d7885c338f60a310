#include "DBText.h"

#include "FieldDataLink.h"

#include "data/Field.h"

namespace plat {

DBText::DBText(QWidget *parent) : QLabel(parent), DataAwareControl(this) {
    m_link->showField = [this](Field *f) { setText(f ? f->asString() : QString()); };
}

DBText::DBText(DataSource *source, const QString &dataField, QWidget *parent) : DBText(parent) {
    setDataField(dataField);
    setDataSource(source);
}

DBText::~DBText() = default;

} // namespace plat
