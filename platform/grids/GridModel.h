#pragma once

#include "GridCell.h"
#include "data/Query.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace plat {

class Field;
class GridColumn;
class GridTableView;
class Query;

// The item model behind a grid view: one model column per view column (in
// the view's order), one row per record of the dataset. Cells are texts by
// the columns' formats, check states for check-box columns, and the colours
// and fonts of the view's cell-style callback. The dataset's current row
// is announced; editing writes into the record through the dataset. A
// change of a field no column shows changes only the styles of its row.
// It tells the dataset the caption under which a shown column shows a
// field (FieldCaptions).
class GridModel : public QAbstractTableModel, public FieldCaptions {
    Q_OBJECT
public:
    explicit GridModel(GridTableView *view);
    ~GridModel() override;

    QString captionOf(const Field &field) const override;

    Query *dataSet() const;
    void setDataSet(Query *dataSet);
    // The view's columns were added, removed or reordered.
    void resetColumns();
    // Changes between begin and end (nested or not) are taken at the end,
    // in one reset of the model rather than one per column.
    // End says whether it was the last, the one that reset the model.
    void beginColumnChanges();
    bool endColumnChanges();
    bool isChangingColumns() const { return m_columnChanges > 0; }

    GridColumn *columnAt(int column) const;
    // The field behind a model column; null when absent or closed.
    Field *fieldAt(int column) const;
    QVariant value(int row, int column) const;
    // Where the column's values stand: its own alignment, or by the field.
    Qt::Alignment alignmentOf(int column) const;
    QVariant valueOf(int row, const QString &fieldName) const;
    // The texts a column shows in rows first to last (a text or number
    // column's; fitting reads many at once).
    QStringList displayTexts(int column, int first, int last) const;

    // The dataset is adding or removing a row: the view's current cell moves
    // with it, and that move must not move the dataset.
    bool isChangingRows() const { return m_changingRows; }

    // Ticks or unticks a check-box cell, writing the field.
    bool toggle(const QModelIndex &index);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void currentRowChanged(int row);
    // Rows or values changed: footers are out of date.
    void contentChanged();

private:
    void reset();
    void finishReset();
    void rowChanged(int row);
    // A field of the current record changed (null: the whole record).
    void fieldChanged(const Field *field);
    // Whether a column of the view shows the field.
    bool shows(const Field *field) const;
    CellStyle styleOf(const QModelIndex &index) const;
    // A role's value of a cell's style.
    QVariant styleData(const CellStyle &style, int role) const;
    bool writeField(int row, int column, const QVariant &value);

    GridTableView *m_view;
    QPointer<Query> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    int m_rows = 0;
    int m_lastCurrent = -1;
    bool m_changingRows = false;
    int m_columnChanges = 0;
};

} // namespace plat
