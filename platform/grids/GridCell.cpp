/*
 * Answers a cell's values from its view by the cell's row, reading the record's fields by name.
 */
#include "GridCell.h"

#include "GridColumn.h"
#include "GridModel.h"
#include "GridTableView.h"

namespace plat {

QVariant GridCell::value() const {
    return column ? view->valueAt(row, column->fieldName()) : QVariant();
}

QVariant GridCell::valueOf(const QString &fieldName) const {
    return view->valueAt(row, fieldName);
}

QVariant GridCell::valueOfColumn(const QString &columnName) const {
    // Null when the view has no column of that name.
    const GridColumn *other = view->columnByName(columnName);
    return other ? view->valueAt(row, other->fieldName()) : QVariant();
}

} // namespace plat
