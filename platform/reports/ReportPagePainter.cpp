#include "ReportPagePainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace plat {

namespace {
// Below this resolution glyph widths depart from the layout's measure.
constexpr double coarseDeviceDpi = 300;
// The narrowest a screen draws a line it widens (of its own width there);
// what is still wider is cut at the box.
constexpr double maxSqueeze = 0.85;
} // namespace

void ReportPagePainter::paint(QPainter &painter, const ReportPage &page, double zoom) {
    QPaintDevice *device = painter.device();
    const double pxPerMmX = device->logicalDpiX() / 25.4 * zoom;
    const double pxPerMmY = device->logicalDpiY() / 25.4 * zoom;
    auto toDevice = [&](const QRectF &mm) {
        return QRectF(mm.left() * pxPerMmX, mm.top() * pxPerMmY, mm.width() * pxPerMmX,
                      mm.height() * pxPerMmY);
    };
    auto pen = [&](const QColor &color, double widthMm) {
        QPen p(color);
        p.setWidthF(std::max(widthMm * pxPerMmY, 1.0));
        return p;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Pictures keep their pixels: PDF and print engines would otherwise
    // store them as JPEG, whose colour subsampling turns a small logo of
    // fine coloured detail into a grey blur.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    for (const ReportPrimitive &item : page.items) {
        const QRectF box = toDevice(item.rect);
        switch (item.kind) {
        case ReportPrimitive::Kind::Text: {
            if (item.fill.isValid())
                painter.fillRect(box, item.fill);
            if (item.penWidth > 0) {
                painter.setPen(pen(item.color, item.penWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
            }
            if (item.text.isEmpty())
                break;
            QFont font = item.font;
            if (font.pointSizeF() > 0)
                font.setPointSizeF(font.pointSizeF() * zoom);
            painter.setFont(font);
            painter.setPen(item.color);
            // The layout measured the lines on its own fine grid; a device
            // whose glyphs come out a little wider keeps them in the box.
            // Fine devices differ from that measure by a percent or two,
            // so only lines near the edge need the clip; a screen rounds
            // small glyphs to its pixels and measures for itself.
            // On a screen, a line the layout fitted but the screen's glyphs
            // widen is drawn a little narrower rather than cut: every
            // letter stays readable, and inside its box.
            const QFontMetricsF metrics(font, device);
            bool clip = item.textWidth > 0.95 * item.rect.width();
            double squeeze = 1;
            if (pxPerMmX < coarseDeviceDpi / 25.4) {
                double widest = 0;
                for (const QString &line : item.text.split(u'\n'))
                    widest = std::max(widest, metrics.horizontalAdvance(line));
                if (widest > box.width() && box.width() > 0) {
                    squeeze = std::max(box.width() / widest, maxSqueeze);
                    clip = true;
                }
            }
            if (clip) {
                painter.save();
                painter.setClipRect(QRectF(box.left(), box.top() - box.height(), box.width(),
                                           3 * box.height() + metrics.height()),
                                    Qt::IntersectClip);
            }
            if (squeeze < 1) {
                painter.save();
                painter.translate(box.left(), 0);
                painter.scale(squeeze, 1);
                painter.drawText(QRectF(0, box.top(), box.width() / squeeze, box.height()),
                                 int(item.alignment) | Qt::TextDontClip, item.text);
                painter.restore();
            } else {
                painter.drawText(box, int(item.alignment) | Qt::TextDontClip, item.text);
            }
            if (clip)
                painter.restore();
            break;
        }
        case ReportPrimitive::Kind::Line:
            painter.setPen(pen(item.color, item.penWidth));
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        case ReportPrimitive::Kind::Rect:
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.penWidth > 0)
                painter.setPen(pen(item.color, item.penWidth));
            else
                painter.setPen(Qt::NoPen);
            painter.drawRect(box);
            break;
        case ReportPrimitive::Kind::Image: {
            QRectF target = box;
            if (item.keepAspect) {
                const QSizeF fitted =
                    QSizeF(item.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                target.setSize(fitted);
            }
            painter.drawImage(target, item.image);
            break;
        }
        }
    }
    painter.restore();
}

} // namespace plat
