#pragma once

#include <QLabel>

namespace plat {

class DataSource;
class Field;
class FieldDataLink;

// A label that shows one field of the current record (nothing while the
// dataset is closed or lacks the field).
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);
    DBText(DataSource *source, const QString &dataField, QWidget *parent = nullptr);
    ~DBText() override;

    DataSource *dataSource() const;
    void setDataSource(DataSource *source);
    QString dataField() const;
    void setDataField(const QString &name);
    Field *field() const;

private:
    FieldDataLink *m_link;
};

} // namespace plat
