#pragma once

#include <QString>
#include <QVariant>

// Display formats of grid cells and footers, written as the screens write
// them: number patterns ("#,##0.00", ",0.00", "Total: ,0") and date
// patterns ("dd/mm/yyyy hh:nn"). The patterns are the reports' own
// (reports/DisplayFormat); grids write numbers with the product's regional
// separators: '.' between thousands and ',' before the decimals.
namespace plat::gridformat {

// A number by a pattern: literal text before and after the digits ("Total:"
// or quoted text), '0' a digit always shown, '#' a digit shown when
// significant, '.' the decimal point, ',' anywhere asks for thousands
// separators; up to three sections "positive;negative;zero".
QString formatNumber(const QString &format, double value);

// A date or date-time by a pattern: d dd ddd dddd, m mm mmm mmmm (minutes
// after an hour), yy yyyy, h hh, n nn, s ss; other characters as they are.
QString formatDateTime(const QString &format, const QDateTime &value);

// A value as a cell shows it: by the format for numbers and dates, and by
// the library's default text otherwise (or without a format).
QString formatValue(const QString &format, const QVariant &value);

} // namespace plat::gridformat
