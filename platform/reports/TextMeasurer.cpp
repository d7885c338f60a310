#include "TextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

namespace plat {

namespace {

constexpr double measureDpi = 1200;
constexpr double mmPerDot = 25.4 / measureDpi;

// A device of measureDpi for the font metrics.
QPaintDevice *measureDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(measureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

} // namespace

double TextMeasurer::lineHeight(const QFont &font) {
    return QFontMetricsF(font, measureDevice()).lineSpacing() * mmPerDot;
}

double TextMeasurer::textWidth(const QString &text, const QFont &font) {
    return QFontMetricsF(font, measureDevice()).horizontalAdvance(text) * mmPerDot;
}

QStringList TextMeasurer::wrap(const QString &text, const QFont &font, double width) {
    QStringList lines;
    const double widthDots = qMax(1.0, width / mmPerDot);
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList paragraphs = normalized.split(u'\n');
    for (const QString &paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, measureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthDots);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace plat
