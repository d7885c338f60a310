#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace plat {

// The one rule by which numbers and dates are shown: in grids, reports,
// edits and spreadsheets alike. Display formats are the product's own
// ("#,##0.00", ",0.00", "0.000", "dd/mm/yyyy hh:nn"); separators are the
// product's, '.' between thousands and ',' before the decimals, whatever
// the workstation's locale ("1.234,56").
namespace DisplayFormat {

inline constexpr char16_t groupSeparator = u'.';
inline constexpr char16_t decimalSeparator = u',';

// What a number that is none (NaN, an infinity) is shown as, by every
// format: a spreadsheet's error value, "#NUM!", never "nan". The server
// stores none; one kept from before it refused them shows so.
QString notANumberText();

// "#,0.00;-#,0.00", "##,###,###,##0.00", "Total:,0": sections for
// positive;negative;zero, '0' a digit always shown, '#' a digit shown
// when significant, ',' anywhere asks for thousands separators, '.' the
// decimal point, quoted and other characters literal. Without a format,
// numberText.
QString formatNumber(double value, const QString &format);

// A number without a format: every significant decimal, no thousands
// separators ("6172,835", "-12,5", "3").
QString numberText(double value);

// "dd/mm/yyyy hh:nn:ss": d day (ddd, dddd its name), m month (mmm, mmmm
// its name; minutes right after an hour), n minutes, y year, h hour,
// s seconds, z milliseconds, am/pm; names in Portuguese.
QString formatDateTime(const QDateTime &value, const QString &format);

// A value as it is shown: numbers and dates by the format (or, without
// one, numberText and "dd/mm/yyyy", with " hh:nn:ss" when a date-time is
// not at midnight); null as ""; other values as their text.
QString displayText(const QVariant &value, const QString &format = {});

// A number typed or pasted by the user: ',' before the decimals with or
// without '.' between thousands ("1.234,56", "12,5"); a text without ','
// may use one '.' as its decimal point ("12.5"), or several as thousands
// separators ("1.234.567"). False when it is no number.
bool parseNumber(const QString &text, double &value);

// The spreadsheet (Excel) number format code of a display format: the
// same digits, separators and literal texts, so that the reader shows the
// number as the report does in its own regional form; empty for none
// ("General").
QString spreadsheetNumberFormat(const QString &format);
// The spreadsheet format code of a date format; without one the date as
// shown by displayText (with the time when withTime).
QString spreadsheetDateFormat(const QString &format, bool withTime);

} // namespace DisplayFormat

} // namespace plat
