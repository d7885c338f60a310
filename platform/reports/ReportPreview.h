#pragma once

#include "ReportDocument.h"

#include <QScrollArea>

namespace plat {

class ReportPageView;

// The screen device: shows one page of a laid-out report at a time, on a
// grey surround, with page navigation and zoom. A preview window wraps it
// with its buttons.
class ReportPreview : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Factor };
    Q_ENUM(ZoomMode)

    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Shows the document's first page.
    void setDocument(ReportDocument document);
    const ReportDocument &document() const { return m_document; }

    int pageCount() const { return m_document.pageCount(); }
    // 1-based; 0 when there are no pages.
    int currentPage() const { return m_page; }
    // Clamped to the pages there are.
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(1); }
    void priorPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoomMode(ZoomMode mode);
    // The zoom in effect (1 = real size); setting it chooses Factor.
    double zoom() const;
    void setZoom(double factor);

    // "Página 2 de 5".
    QString statusText() const;
    ReportPageView *pageView() const { return m_view; }

signals:
    void pageChanged(int page);
    void zoomChanged(double zoom);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyZoom();

    ReportDocument m_document;
    ReportPageView *m_view;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    double m_factor = 1.0;
};

} // namespace plat
