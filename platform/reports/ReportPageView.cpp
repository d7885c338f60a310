/*
 * Shows one page, held by pointer, sized to its paper at the current zoom; painting fills the
 * widget white and hands the page to the shared page painter.
 */
#include "ReportPageView.h"

#include "ReportPagePainter.h"

#include <QPainter>

namespace plat {

ReportPageView::ReportPageView(QWidget *parent) : QWidget(parent) {
    // paintEvent covers every pixel with white, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportPageView::setPage(const ReportPage *page, const QSizeF &pageSizeMm) {
    m_page = page;
    m_pageSizeMm = pageSizeMm;
    setFixedSize((naturalSize() * m_zoom).toSize());
    update();
}

void ReportPageView::setZoom(double zoom) {
    m_zoom = std::max(zoom, 0.01);
    setFixedSize((naturalSize() * m_zoom).toSize());
    update();
}

QSizeF ReportPageView::naturalSize() const {
    // Millimetres to pixels through 25.4 mm per inch: 210 mm at 96 dpi gives 210 × 96 / 25.4 ≈
    // 793.7 px.
    return QSizeF(m_pageSizeMm.width() * logicalDpiX() / 25.4,
                  m_pageSizeMm.height() * logicalDpiY() / 25.4);
}

void ReportPageView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_page)
        ReportPagePainter::paint(painter, *m_page, m_zoom);
}

} // namespace plat
