#include "GridFormat.h"

#include "data/ValueText.h"
#include "format/DisplayFormat.h"

#include <QDateTime>

namespace plat::gridformat {

namespace {

// The product's regional number format, whatever the workstation's is.
const QLocale &productLocale() {
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

} // namespace

QString formatNumber(const QString &format, double value) {
    return DisplayFormat::formatNumber(value, format, productLocale());
}

QString formatDateTime(const QString &format, const QDateTime &value) {
    return DisplayFormat::formatDateTime(value, format);
}

QString formatValue(const QString &format, const QVariant &value) {
    if (valuetext::isNull(value))
        return {};
    if (!format.isEmpty()) {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return formatNumber(format, value.toDouble());
        case QMetaType::QDate:
            return formatDateTime(format, QDateTime(value.toDate(), QTime(0, 0)));
        case QMetaType::QDateTime:
            return formatDateTime(format, value.toDateTime());
        default:
            break;
        }
    }
    return valuetext::displayText(value);
}

} // namespace plat::gridformat
