/*
 * Paints a footer strip: a window-coloured background with a line along its top. Then, for every
 * visible column with a summary, it draws the view's footer text in a box lined up with that
 * column's header section.
 */
#include "GridFooter.h"

#include "GridColumn.h"
#include "GridModel.h"
#include "GridTableView.h"

#include <QHeaderView>
#include <QPainter>

namespace plat {

GridFooter::GridFooter(GridTableView *view, QWidget *parent) : QWidget(parent), m_view(view) {
    setObjectName(view->objectName() + QStringLiteral("_Footer"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GridFooter::sizeHint() const {
    // One line of text plus 8 pixels of room; the width is left to the layout.
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.setPen(palette().color(QPalette::WindowText));
    // Columns start where the view's viewport starts, seen from here.
    const int origin =
        m_view->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const QHeaderView *header = m_view->horizontalHeader();
    for (int i = 0; i < m_view->columnCount(); ++i) {
        const GridColumn *column = m_view->columnAt(i);
        if (column->summary() == GridColumn::Summary::None || header->isSectionHidden(i))
            continue;
        // sectionViewportPosition already takes off the horizontal scroll, so the boxes move with
        // the columns.
        const QRect cell(origin + header->sectionViewportPosition(i), 0, header->sectionSize(i),
                         height());
        painter.drawText(cell.adjusted(3, 1, -3, 0), int(m_view->gridModel()->alignmentOf(i)),
                         m_view->footerText(column));
    }
}

} // namespace plat
