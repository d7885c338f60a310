#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace plat {

// The library's short date format (day, month, four-digit year), used by
// every conversion between dates and text inside the library.
inline const QString shortDateFormat = QStringLiteral("dd/MM/yyyy");

inline QString dateToStr(const QDate &date) {
    return date.toString(shortDateFormat);
}
inline QString dateToStr(const QDateTime &value) {
    return value.date().toString(shortDateFormat);
}
inline QDate strToDate(const QString &text) {
    return QDate::fromString(text.trimmed(), shortDateFormat);
}

} // namespace plat
