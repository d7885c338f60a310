#pragma once

#include "FieldDataLink.h"

namespace plat {

// The binding every data-aware control carries: its data source and field
// through its FieldDataLink, which the control owns as a child.
class DataAwareControl {
public:
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    // The bound field while its dataset is open and has it; else nullptr.
    Field *field() const { return m_link->field(); }
    FieldDataLink &dataLink() const { return *m_link; }

protected:
    explicit DataAwareControl(QWidget *control) : m_link(new FieldDataLink(control)) {}
    ~DataAwareControl() = default;

    FieldDataLink *m_link;
};

} // namespace plat
