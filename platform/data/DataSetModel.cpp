/*
 * Presents a Query as a flat Qt table model, with one row per record and one column per field,
 * reading values through the query on demand. setDataSet wires the query's signals to model
 * notifications. Inserts and removes become begin/end row pairs, row or state updates repaint one
 * row, and data changes reset everything. Row and column counts are cached and refreshed only on
 * those signals.
 */
#include "DataSetModel.h"

#include "Query.h"
#include "ValueText.h"

namespace plat {

DataSetModel::DataSetModel(Query *dataSet, QObject *parent) : QAbstractTableModel(parent) {
    setDataSet(dataSet);
}

Query *DataSetModel::dataSet() const {
    return m_dataSet;
}

void DataSetModel::setDataSet(Query *dataSet) {
    // Dropping the old connections first means a previous query no longer notifies this model.
    for (QMetaObject::Connection &connection : m_connections)
        disconnect(connection);
    beginResetModel();
    m_dataSet = dataSet;
    m_rows = dataSet ? dataSet->recordCount() : 0;
    m_columns = dataSet ? dataSet->fieldCount() : 0;
    m_lastCurrent = dataSet ? dataSet->currentIndex() : -1;
    endResetModel();
    if (!dataSet)
        return;
    m_connections[0] = connect(dataSet, &Query::dataChanged, this, &DataSetModel::reset);
    m_connections[1] =
        connect(dataSet, &Query::currentChanged, this, &DataSetModel::onCurrentChanged);
    m_connections[2] =
        connect(dataSet, &Query::recordChanged, this, &DataSetModel::onRecordChanged);
    // The about-to signal opens the Qt notification for one row. The matching done signal
    // refreshes the cached count before closing it.
    m_connections[3] = connect(dataSet, &Query::rowAboutToBeInserted, this,
                               [this](int row) { beginInsertRows({}, row, row); });
    m_connections[4] = connect(dataSet, &Query::rowInserted, this, [this] {
        m_rows = m_dataSet->recordCount();
        endInsertRows();
    });
    m_connections[7] = connect(dataSet, &Query::rowAboutToBeRemoved, this,
                               [this](int row) { beginRemoveRows({}, row, row); });
    m_connections[8] = connect(dataSet, &Query::rowRemoved, this, [this] {
        m_rows = m_dataSet->recordCount();
        endRemoveRows();
    });
    m_connections[5] = connect(dataSet, &Query::rowUpdated, this, [this](int row) {
        // The whole row is repainted, and rows outside the cached count are ignored.
        if (row >= 0 && row < m_rows)
            emit dataChanged(index(row, 0), index(row, qMax(0, m_columns - 1)));
    });
    m_connections[6] = connect(dataSet, &Query::stateChanged, this, [this] {
        const int row = currentRow();
        if (row >= 0 && row < m_rows)
            emit dataChanged(index(row, 0), index(row, qMax(0, m_columns - 1)));
    });
}

void DataSetModel::reset() {
    beginResetModel();
    m_rows = m_dataSet ? m_dataSet->recordCount() : 0;
    m_columns = m_dataSet ? m_dataSet->fieldCount() : 0;
    endResetModel();
    onCurrentChanged();
}

void DataSetModel::onCurrentChanged() {
    const int row = currentRow();
    // currentRowChanged fires only on a real move. reset also calls this, because a reload may
    // move the current record.
    if (row == m_lastCurrent)
        return;
    m_lastCurrent = row;
    emit currentRowChanged(row);
}

void DataSetModel::onRecordChanged() {
    const int row = currentRow();
    if (row >= 0 && row < m_rows)
        emit dataChanged(index(row, 0), index(row, qMax(0, m_columns - 1)));
}

int DataSetModel::currentRow() const {
    return m_dataSet ? m_dataSet->currentIndex() : -1;
}

void DataSetModel::setCurrentRow(int row) {
    if (!m_dataSet || row == currentRow())
        return;
    // Record numbers count from 1, so row 0 is record 1.
    m_dataSet->setRecNo(row + 1);
}

int DataSetModel::columnOf(const QString &fieldName) const {
    if (!m_dataSet)
        return -1;
    const Field *field = m_dataSet->findField(fieldName);
    return field ? field->index() : -1;
}

int DataSetModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const {
    if (!m_dataSet || !index.isValid() || index.column() >= m_dataSet->fieldCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return valuetext::displayText(m_dataSet->valueAt(index.row(), index.column()));
    case Qt::EditRole:
        return m_dataSet->valueAt(index.row(), index.column());
    case FieldRole:
        // FieldRole carries the column's Field as an untyped pointer.
        return QVariant::fromValue(static_cast<void *>(&m_dataSet->field(index.column())));
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!m_dataSet || !index.isValid() || role != Qt::EditRole)
        return false;
    // The row is made current first. If the query does not move there, nothing is written.
    setCurrentRow(index.row());
    if (currentRow() != index.row())
        return false;
    m_dataSet->edit();
    m_dataSet->field(index.column()).setValue(value);
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !m_dataSet)
        return {};
    // Row headers are numbered from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_dataSet->fieldCount())
        return {};
    return m_dataSet->field(section).displayLabel();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!m_dataSet || !index.isValid() || index.column() >= m_dataSet->fieldCount())
        return flags;
    // A cell is editable only when both the query and its field allow writing.
    if (!m_dataSet->isReadOnly() && !m_dataSet->field(index.column()).isReadOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace plat
