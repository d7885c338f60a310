/*
 * Forwards each grid format to DisplayFormat, which takes the value first and the pattern second.
 */
#include "GridFormat.h"

#include "format/DisplayFormat.h"

#include <QDateTime>

namespace plat::gridformat {

QString formatNumber(const QString &format, double value) {
    return DisplayFormat::formatNumber(value, format);
}

QString formatDateTime(const QString &format, const QDateTime &value) {
    return DisplayFormat::formatDateTime(value, format);
}

QString formatValue(const QString &format, const QVariant &value) {
    return DisplayFormat::displayText(value, format);
}

} // namespace plat::gridformat
