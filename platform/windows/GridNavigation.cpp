/*
 * Finds the grid around a widget and moves its current cell one visible column onward, wrapping.
 * gridOf climbs from a widget up to its window and stops at the first GridNavigation or
 * QTableView. gridKindOf and moveGridToNextColumn let a GridNavigation answer for itself and treat
 * a bare QTableView as plain. A plain table uses the free moveToNextColumn, which walks columns in
 * the header's visual order and skips hidden ones.
 */
#include "GridNavigation.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace plat {

namespace {
// Only table and tree views give a header here; for any other view, columns go in model order and
// none counts as hidden.
QHeaderView *columnHeaderOf(QAbstractItemView *view) {
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->header();
    return nullptr;
}
} // namespace

QWidget *gridOf(QWidget *widget) {
    // The loop ends after checking the window itself, so a grid in an enclosing window is never
    // returned.
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (dynamic_cast<GridNavigation *>(w) || qobject_cast<QTableView *>(w))
            return w;
    }
    return nullptr;
}

GridNavigation::Kind gridKindOf(QWidget *grid) {
    if (auto *navigation = dynamic_cast<GridNavigation *>(grid))
        return navigation->gridKind();
    return GridNavigation::Kind::Plain;
}

void moveGridToNextColumn(QWidget *grid) {
    if (auto *navigation = dynamic_cast<GridNavigation *>(grid))
        navigation->moveToNextColumn();
    else if (auto *view = qobject_cast<QTableView *>(grid))
        moveToNextColumn(view);
}

void moveToNextColumn(QAbstractItemView *view) {
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QModelIndex current = view->currentIndex();
    const int columns = model->columnCount(current.parent());
    if (columns == 0)
        return;
    QHeaderView *header = columnHeaderOf(view);
    auto logicalAt = [&](int visual) { return header ? header->logicalIndex(visual) : visual; };
    auto hidden = [&](int logical) { return header && header->isSectionHidden(logical); };
    // With no current index, from is -1 and the first step lands on visual column 0.
    const int from = current.isValid()
                         ? (header ? header->visualIndex(current.column()) : current.column())
                         : -1;
    int target = -1;
    // Example: 4 columns, current at visual 3, visual 0 hidden. Step 1 gives (3+1+4)%4=0, which is
    // hidden; step 2 gives 1, which is chosen. Adding columns keeps the operand non-negative when
    // from is -1, and the last step returns to the current column.
    for (int step = 1; step <= columns && target < 0; ++step) {
        const int logical = logicalAt((from + step + columns) % columns);
        if (logical >= 0 && !hidden(logical))
            target = logical;
    }
    if (target < 0)
        return;
    // With no current cell, the move goes to row 0.
    const int row = current.isValid() ? current.row() : 0;
    const QModelIndex next = model->index(row, target, current.parent());
    if (next.isValid())
        view->setCurrentIndex(next);
}

} // namespace plat
