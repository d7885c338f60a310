#pragma once

#include "GridTableView.h"

namespace plat {

// The plain data grid: a table view whose selected column the window's
// Enter rule moves on (a grid view takes Enter for itself instead).
class DBGrid : public GridTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr, const QString &name = {});
};

} // namespace plat
