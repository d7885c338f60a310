#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace plat {

class Query;

// A table model over a dataset, for grids: one column per field, one row
// per record. The model's current row follows the dataset's and moves it;
// editing a cell puts the record in edit and sets the field (posting is
// left to the dataset, which posts when another row becomes current).
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The field behind a column (Field *), for delegates.
    static constexpr int FieldRole = Qt::UserRole + 1;

    explicit DataSetModel(Query *dataSet = nullptr, QObject *parent = nullptr);

    Query *dataSet() const;
    void setDataSet(Query *dataSet);

    int currentRow() const;
    // Moves the dataset; the dataset's events may refuse (they throw).
    void setCurrentRow(int row);
    // The column showing the field of that name; -1 when none.
    int columnOf(const QString &fieldName) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void currentRowChanged(int row);

private:
    void reset();
    void onCurrentChanged();
    void onRecordChanged();

    QPointer<Query> m_dataSet;
    QMetaObject::Connection m_connections[9];
    int m_rows = 0;
    int m_columns = 0;
    int m_lastCurrent = -1;
};

} // namespace plat
