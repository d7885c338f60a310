#pragma once

#include "DataAwareControl.h"
#include <QLabel>

namespace plat {

class DataSource;
class Field;
class FieldDataLink;

// A label that shows one field of the current record (nothing while the
// dataset is closed or lacks the field).
class DBText : public QLabel, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);
    DBText(DataSource *source, const QString &dataField, QWidget *parent = nullptr);
    ~DBText() override;
};

} // namespace plat
