/*
 * Draws the title row of a GridBandedView, in two rows when the view has bands. Each column's own
 * title takes the lower half of its section, and the upper half shows its piece of the band's
 * caption cell. bandRect measures a band's span from its visible columns; paintSection draws the
 * whole band cell clipped to the current section, so neighbouring columns together show one
 * caption. sizeHint doubles the height only while bands exist.
 */
#include "BandedHeader.h"

#include "GridBandedView.h"
#include "GridColumn.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace plat {

BandedHeader::BandedHeader(GridBandedView *view)
    : QHeaderView(Qt::Horizontal, view), m_view(view) {}

bool BandedHeader::hasBands() const {
    return m_view->bandCount() > 0;
}

QSize BandedHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (hasBands())
        size.setHeight(size.height() * 2);
    return size;
}

// Left is the smallest viewport position and right the largest section end among the band's shown
// columns: sections at x 0 width 80 and x 80 width 60 give QRect(0, 0, 140, height/2).
QRect BandedHeader::bandRect(int band) const {
    int left = -1;
    int right = -1;
    for (int i = 0; i < count(); ++i) {
        const GridColumn *column = m_view->columnAt(i);
        if (!column || column->bandIndex() != band || isSectionHidden(i))
            continue;
        const int x = sectionViewportPosition(i);
        left = left < 0 ? x : qMin(left, x);
        right = qMax(right, x + sectionSize(i));
    }
    if (left < 0 || !hasBands())
        return {};
    return QRect(left, 0, right - left, height() / 2);
}

void BandedHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    const GridColumn *column = m_view->columnAt(logicalIndex);
    const int band = column ? column->bandIndex() : -1;
    // Without bands, for a column with no band (-1) or for an index beyond the view's bands, the
    // section takes the full height.
    if (!hasBands() || band < 0 || band >= m_view->bandCount()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const int half = rect.height() / 2;
    QHeaderView::paintSection(painter, rect.adjusted(0, half, 0, 0), logicalIndex);
    // The band's cell over its whole span, clipped to this column.
    QStyleOptionHeader option;
    initStyleOption(&option);
    const QRect span = bandRect(band);
    option.rect = QRect(span.left(), rect.top(), span.width(), half);
    option.text = m_view->band(band).caption;
    option.textAlignment = Qt::AlignCenter;
    option.section = band;
    painter->save();
    // Each section paints only its own slice of the band cell; restoring afterwards drops the clip
    // for the next section.
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}

} // namespace plat
