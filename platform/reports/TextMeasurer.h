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
    static QStringList wrap(const QString &text, const QFont &font, double width);
    static double lineHeight(const QFont &font);
    static double textWidth(const QString &text, const QFont &font);
};

} // namespace plat
