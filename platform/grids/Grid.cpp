/*
 * Hosts one grid view at a time in a margin-free vertical layout, with the view's footer directly
 * below it. createTableView and createBandedView build a view and hand it to setView, which hides
 * and disconnects the previous view and its footer before adding the new one. The footer shows
 * only while the view has summaries, checked again whenever its columns change.
 */
#include "Grid.h"

#include "GridBandedView.h"
#include "GridFooter.h"
#include "GridTableView.h"

#include <QVBoxLayout>

namespace plat {

Grid::Grid(QWidget *parent, const QString &name) : QWidget(parent) {
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

GridTableView *Grid::createTableView(const QString &name) {
    auto *view = new GridTableView(this, name);
    setView(view);
    return view;
}

GridBandedView *Grid::createBandedView(const QString &name) {
    auto *view = new GridBandedView(this, name);
    setView(view);
    return view;
}

GridTableView *Grid::view() const {
    return m_view;
}

void Grid::setView(GridTableView *view) {
    if (m_view == view)
        return;
    if (m_view) {
        m_view->hide();
        if (m_view->footer())
            m_view->footer()->hide();
        // Without this, a hidden view's column changes would still set the visibility of the shown
        // view's footer.
        disconnect(m_view, nullptr, this, nullptr);
    }
    m_view = view;
    if (!view)
        return;
    view->setParent(this);
    layout()->addWidget(view);
    layout()->addWidget(view->footer());
    connect(view, &GridTableView::columnsChanged, this, &Grid::updateFooter);
    view->show();
    updateFooter();
}

void Grid::updateFooter() {
    if (m_view && m_view->footer())
        m_view->footer()->setVisible(m_view->hasSummaries());
}

} // namespace plat
