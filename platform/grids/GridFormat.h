#pragma once

#include <QString>
#include <QVariant>

// Display formats of grid cells and footers, written as the screens write
// them: number patterns ("#,##0.00", ",0.00", "Total: ,0") and date
// patterns ("dd/mm/yyyy hh:nn"). Grids follow the product's one display
// rule (format/DisplayFormat): the product's separators, '.' between
// thousands and ',' before the decimals, whatever the workstation's.
namespace plat::gridformat {

// A number by a pattern (see DisplayFormat::formatNumber); without one,
// every significant decimal ("12,5").
QString formatNumber(const QString &format, double value);

// A date or date-time by a pattern (see DisplayFormat::formatDateTime).
QString formatDateTime(const QString &format, const QDateTime &value);

// A value as a cell shows it (see DisplayFormat::displayText).
QString formatValue(const QString &format, const QVariant &value);

} // namespace plat::gridformat
