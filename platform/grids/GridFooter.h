#pragma once

#include <QWidget>

namespace plat {

class GridTableView;

// The summary line under a grid view: each column's footer text drawn
// under the column, following its width and the horizontal scroll.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(GridTableView *view, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridTableView *m_view;
};

} // namespace plat
