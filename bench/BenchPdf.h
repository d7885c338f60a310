#pragma once

// The yardstick of the report benchmarks: the items of a laid-out report
// drawn by hand with QPainter on the same PDF writer the report layer
// uses, at the same places.

#include "reports/PageLayout.h"
#include "reports/ReportDocument.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace bench {

// The same items drawn by hand on the same writer.
inline double barePdfPass(const plat::ReportDocument &doc, const QString &file) {
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageLayout(plat::pageLayoutOf(doc.setup));
    QPainter painter(&writer);
    const double pxPerMm = writer.logicalDpiX() / 25.4;
    auto box = [&](const QRectF &mm) {
        return QRectF(mm.left() * pxPerMm, mm.top() * pxPerMm, mm.width() * pxPerMm,
                      mm.height() * pxPerMm);
    };
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const plat::ReportPrimitive &item : doc.pages[p].items) {
            const QRectF rect = box(item.rect);
            const QPen pen(item.color, std::max(item.penWidth, 0.1) * pxPerMm);
            switch (item.kind) {
            case plat::ReportPrimitive::Kind::Text:
                painter.setPen(item.color);
                painter.setFont(item.font);
                painter.drawText(rect, int(item.alignment), item.text);
                break;
            case plat::ReportPrimitive::Kind::Line:
                painter.setPen(pen);
                painter.drawLine(rect.topLeft(), rect.bottomRight());
                break;
            case plat::ReportPrimitive::Kind::Rect:
                if (item.fill.isValid())
                    painter.fillRect(rect, item.fill);
                if (item.penWidth > 0) {
                    painter.setPen(pen);
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(rect);
                }
                break;
            case plat::ReportPrimitive::Kind::Image:
                painter.drawImage(rect, item.image);
                break;
            }
        }
    }
    painter.end();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace bench
