/*
 * Measures text in millimetres against a fixed 1200 dpi image, so widths and heights do not depend
 * on the screen or printer that paints later. Each function puts QFontMetricsF or QTextLayout on
 * that one device and turns dots into mm with mmPerDot. fit builds on elide and textWidth to keep
 * text inside a fixed box. shrunkToFit lowers the point size until the widest line fits.
 */
#include "TextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr double measureDpi = 1200;
// About 0.0212 mm per dot.
constexpr double mmPerDot = 25.4 / measureDpi;

// A device of measureDpi for the font metrics.
QPaintDevice *measureDevice() {
    // Built once, on first use, and shared by every call.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // QImage stores resolution per metre: 1200 / 0.0254 rounds to 47244.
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

double TextMeasurer::ascent(const QFont &font) {
    return QFontMetricsF(font, measureDevice()).ascent() * mmPerDot;
}

QFont TextMeasurer::shrunkToFit(const QString &text, const QFont &font, double width,
                                double minimumPointSize) {
    // CR LF pairs become single breaks before splitting, so no CR is measured as part of a line.
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalized.split(u'\n');
    auto widest = [&lines](const QFont &f) {
        double w = 0;
        for (const QString &line : lines)
            w = std::max(w, textWidth(line, f));
        return w;
    };
    const double size = font.pointSizeF();
    const double natural = widest(font);
    // The font comes back unchanged when the text already fits, the size is at or below the
    // minimum, or there is no positive width.
    if (natural <= width || size <= minimumPointSize || width <= 0)
        return font;
    // Glyphs grow about as the size does: start near the size that fits,
    // then measure each quarter point down.
    constexpr double step = 0.25;
    // Example: 10 pt text measuring 60 mm in a 45 mm box gives 10 × 45 / 60 = 7.5. That value is
    // floored to a quarter point and clamped between the minimum and 10.
    double points =
        std::clamp(std::floor(size * width / natural / step) * step, minimumPointSize, size);
    QFont smaller = font;
    // Each pass lowers the size by a quarter point but not below the minimum. The minimum is
    // returned even when the text still does not fit at that size.
    for (;; points = std::max(minimumPointSize, points - step)) {
        smaller.setPointSizeF(points);
        if (points <= minimumPointSize || widest(smaller) <= width)
            return smaller;
    }
}

QString TextMeasurer::elide(const QString &line, const QFont &font, double width, double *widest) {
    const QFontMetricsF metrics(font, measureDevice());
    // A negative width counts as zero dots.
    const double widthDots = std::max(0.0, width / mmPerDot);
    const double natural = metrics.horizontalAdvance(line);
    if (natural <= widthDots) {
        if (widest)
            *widest = std::max(*widest, natural * mmPerDot);
        return line;
    }
    // A line that had to be cut reports the full box width as its width.
    if (widest)
        *widest = std::max(*widest, width);
    return metrics.elidedText(line, Qt::ElideRight, widthDots);
}

QString TextMeasurer::fit(const QString &text, const QFont &font, double width, double height,
                          double *widest) {
    double measured = 0;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = normalized.split(u'\n');
    const double line = lineHeight(font);
    // The 0.01 mm of slack lets a height meant for exactly n lines hold n despite rounding, and at
    // least one line is always kept.
    const int room = std::max(1, int(std::floor((height + 0.01) / line)));
    const bool dropped = lines.size() > room;
    if (dropped)
        lines = lines.mid(0, room);
    for (QString &l : lines)
        l = elide(l, font, width, &measured);
    if (dropped) {
        // When lines were left out, the text counts as filling the box's width.
        measured = width;
        const QString ellipsis(QChar(0x2026));
        QString &last = lines.back();
        // Eliding may already have ended the last line with the ellipsis. Otherwise characters are
        // chopped off until the line plus the ellipsis fits.
        if (!last.endsWith(ellipsis)) {
            // Room for the ellipsis behind the last line kept.
            while (!last.isEmpty() && textWidth(last + ellipsis, font) > width)
                last.chop(1);
            last += ellipsis;
        }
    }
    if (widest)
        *widest = measured;
    return lines.join(u'\n');
}

QStringList TextMeasurer::wrap(const QString &text, const QFont &font, double width,
                               double *widest) {
    QStringList lines;
    double measured = 0;
    // At least one dot, so a zero or negative width can still be laid out.
    const double widthDots = qMax(1.0, width / mmPerDot);
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList paragraphs = normalized.split(u'\n');
    for (const QString &paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            // An empty paragraph keeps its blank line without being passed to QTextLayout.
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
            measured = std::max(measured, line.naturalTextWidth() * mmPerDot);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // The spaces where a line was broken stay in its text range, so they are trimmed here.
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    if (widest)
        *widest = measured;
    return lines;
}

} // namespace plat
