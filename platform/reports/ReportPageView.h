#pragma once

#include "ReportDocument.h"

#include <QWidget>

namespace plat {

// Paints one page of a laid-out report at a zoom, on white paper; its
// size is the page's at that zoom.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget *parent = nullptr);

    void setPage(const ReportPage *page, const QSizeF &pageSizeMm);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Device pixels of the page at zoom 1.
    QSizeF naturalSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ReportPage *m_page = nullptr;
    QSizeF m_pageSizeMm{210, 297};
    double m_zoom = 1.0;
};

} // namespace plat
