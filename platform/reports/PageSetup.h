#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

namespace plat {

enum class PaperSize { A4, Letter };
enum class PageOrientation { Portrait, Landscape };

// The paper of a report. Every length of the report layer is in
// millimetres, measured from the page's top left corner.
struct PageSetup {
    PaperSize paper = PaperSize::A4;
    PageOrientation orientation = PageOrientation::Portrait;
    // left, top, right, bottom
    QMarginsF margins{10, 10, 10, 10};

    // The page as it lies, turned for landscape.
    QSizeF pageSize() const {
        const QSizeF portrait = paper == PaperSize::A4 ? QSizeF(210, 297) : QSizeF(215.9, 279.4);
        return orientation == PageOrientation::Portrait ? portrait : portrait.transposed();
    }
    // The printable area inside the margins.
    QRectF bodyRect() const { return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(margins); }
};

// Millimetres per typographic point.
inline constexpr double mmPerPoint = 25.4 / 72.0;

} // namespace plat
