#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace plat {

// Breaks texts into lines and measures them in millimetres, on a fixed
// fine resolution, so the layout does not depend on the device.
class TextMeasurer {
public:
    // The lines of text wrapped at width (mm); explicit line breaks kept.
    // widest, when given, receives the width of the widest line.
    static QStringList wrap(const QString &text, const QFont &font, double width,
                            double *widest = nullptr);
    static double lineHeight(const QFont &font);
    // The height above the baseline.
    static double ascent(const QFont &font);
    // font, or the same font smaller in steps of a quarter point, down to
    // minimumPointSize, until the widest line of text fits width (mm).
    static QFont shrunkToFit(const QString &text, const QFont &font, double width,
                             double minimumPointSize);
    static double textWidth(const QString &text, const QFont &font);
    // One line cut at the right with an ellipsis so that it fits width
    // (mm); the line itself when it fits.
    // widest, when given, grows to the width of the line returned.
    static QString elide(const QString &line, const QFont &font, double width,
                         double *widest = nullptr);
    // A text kept inside a box that does not grow: no more lines than
    // the height holds (at least one), each cut to the width, the last
    // one ending in an ellipsis when lines were left out. widest, when
    // given, receives the width of the widest line.
    static QString fit(const QString &text, const QFont &font, double width, double height,
                       double *widest = nullptr);
};

} // namespace plat
