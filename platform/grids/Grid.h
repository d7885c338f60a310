#pragma once

#include <QPointer>
#include <QWidget>

namespace plat {

class GridBandedView;
class GridTableView;

// The grid control ("cxGrid3"): shows one view with its footer line under
// it. The grid owns its view.
class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr, const QString &name = {});

    GridTableView *createTableView(const QString &name);
    GridBandedView *createBandedView(const QString &name);
    // Shows view (taking it over); the previous view stays a child, hidden.
    void setView(GridTableView *view);
    GridTableView *view() const;

private:
    void updateFooter();
    QPointer<GridTableView> m_view;
};

} // namespace plat
