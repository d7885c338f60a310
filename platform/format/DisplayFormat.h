#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace plat {

// Display formats of numbers and dates as the product's screens and
// reports write them: the one parser behind report texts and grid cells
// (grids/GridFormat passes the product's separators).
namespace DisplayFormat {

// "#,0.00;-#,0.00", "##,###,###,##0.00", "Total:,0": sections for
// positive;negative;zero, '0' a digit always shown, '#' a digit shown
// when significant, ',' thousands separators, '.' the decimal point,
// quoted and other characters literal. Separators from locale.
QString formatNumber(double value, const QString &format, const QLocale &locale = QLocale());

// "dd/mm/yyyy hh:nn:ss": d day, m month (minutes right after an hour),
// n minutes, y year, h hour, s seconds, z milliseconds.
QString formatDateTime(const QDateTime &value, const QString &format);

} // namespace DisplayFormat

} // namespace plat
