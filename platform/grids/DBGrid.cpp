/*
 * A GridTableView set to the plain kind when it is built.
 */
#include "DBGrid.h"

namespace plat {

DBGrid::DBGrid(QWidget *parent, const QString &name) : GridTableView(parent, name) {
    setGridKind(Kind::Plain);
}

} // namespace plat
