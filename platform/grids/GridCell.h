#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>

namespace plat {

class GridColumn;
class GridTableView;

// One cell as the drawing callback sees it: its row and column and any
// value of its record.
struct GridCell {
    const GridTableView *view;
    int row;
    const GridColumn *column;

    // The cell's own value.
    QVariant value() const;
    // The record's value of another field; null when the field is absent.
    QVariant valueOf(const QString &fieldName) const;
    // The record's value shown by another column of the view, by its name.
    QVariant valueOfColumn(const QString &columnName) const;
};

// How a cell is drawn; invalid colours keep the grid's own.
struct CellStyle {
    QColor background;
    QColor textColor;
    bool bold = false;
};

using CellStyleEvent = std::function<void(const GridCell &cell, CellStyle &style)>;

} // namespace plat
