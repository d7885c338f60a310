/*
 * Keeps the document and a page view in a scroll area: the current page number selects which
 * stored page the view points at, and the zoom mode, viewport and paper size give the view's zoom.
 * Document, mode and resize changes recompute the zoom, emitting zoomChanged only when it moves.
 */
#include "ReportPreview.h"

#include "ReportPageView.h"

#include <QScrollBar>

namespace plat {

namespace {
// Grey around the paper on every side, in pixels.
constexpr int surround = 12;
} // namespace

ReportPreview::ReportPreview(QWidget *parent) : QScrollArea(parent), m_view(new ReportPageView) {
    setObjectName(QStringLiteral("ReportPreview"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(m_view);
    setWidgetResizable(false);
    // The view needs a paper size before any document arrives, so it can size itself.
    m_view->setPage(nullptr, m_document.pageSize());
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setDocument(ReportDocument document) {
    m_document = std::move(document);
    // Zeroed and the view cleared: the old page pointer is stale after the move, and
    // setCurrentPage(1) then treats page 1 as new; an empty document stays on 0 with nothing
    // shown.
    m_page = 0;
    m_view->setPage(nullptr, m_document.pageSize());
    setCurrentPage(1);
    applyZoom();
}

void ReportPreview::setCurrentPage(int page) {
    page = pageCount() == 0 ? 0 : std::clamp(page, 1, pageCount());
    if (page == m_page)
        return;
    m_page = page;
    m_view->setPage(m_page > 0 ? &m_document.pages[m_page - 1] : nullptr, m_document.pageSize());
    emit pageChanged(m_page);
}

void ReportPreview::setZoomMode(ZoomMode mode) {
    m_zoomMode = mode;
    applyZoom();
}

void ReportPreview::setZoom(double factor) {
    m_factor = std::max(factor, 0.01);
    m_zoomMode = ZoomMode::Factor;
    applyZoom();
}

double ReportPreview::zoom() const {
    const QSizeF natural = m_view->naturalSize();
    // The surround on both sides is left out; a 1000-px viewport and a 794-px page give a
    // PageWidth zoom of 976 / 794 ≈ 1.23.
    const QSize room = viewport()->size() - QSize(2 * surround, 2 * surround);
    switch (m_zoomMode) {
    case ZoomMode::PageWidth:
        return std::max(room.width() / natural.width(), 0.01);
    case ZoomMode::WholePage:
        return std::max(std::min(room.width() / natural.width(), room.height() / natural.height()),
                        0.01);
    case ZoomMode::Factor:
        break;
    }
    return m_factor;
}

void ReportPreview::applyZoom() {
    const double z = zoom();
    if (qFuzzyCompare(z, m_view->zoom()))
        return;
    m_view->setZoom(z);
    emit zoomChanged(z);
}

QString ReportPreview::statusText() const {
    return tr("Página %1 de %2").arg(m_page).arg(pageCount());
}

void ReportPreview::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    applyZoom();
}

} // namespace plat
