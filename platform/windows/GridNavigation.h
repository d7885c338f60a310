#pragma once

class QAbstractItemView;
class QWidget;

namespace plat {

// What the Enter rule needs to know of a grid. The grid views implement it;
// a QTableView without it counts as a plain grid.
class GridNavigation {
public:
    // Plain: a data grid whose selected column Enter moves on. Site: a view
    // that takes Enter for itself (Enter is left to it).
    enum class Kind { Plain, Site };

    virtual ~GridNavigation() = default;
    virtual Kind gridKind() const = 0;
    // Selects the next visible column; after the last, the first.
    virtual void moveToNextColumn() = 0;
};

// The grid that holds widget (widget itself or a parent up to its window):
// a GridNavigation or a QTableView, else null.
QWidget *gridOf(QWidget *widget);
GridNavigation::Kind gridKindOf(QWidget *grid);
void moveGridToNextColumn(QWidget *grid);

// Next visible column of an item view, in the order shown, wrapping.
void moveToNextColumn(QAbstractItemView *view);

} // namespace plat
