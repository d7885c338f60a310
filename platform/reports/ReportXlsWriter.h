#pragma once

#include "ReportDocument.h"

#include <QString>

namespace plat {

class XlsWorkbook;

// The spreadsheet device: the texts of a laid-out report as cells of an
// Excel 97-2003 workbook. Texts that start at the same height make a
// row; the columns are the left edges of the tabular bands (column
// titles, details, sub-details), and the texts of other bands (titles,
// headers, totals) go into the column at or before their left edge, so
// they add no empty column. Numbers and dates from the data stay typed,
// shown by the spreadsheet formats of their display formats; texts come
// whole, not cut to their box. Page headers print once, page footers not
// at all. A report with more rows than a sheet holds goes on in further
// sheets, each beginning with the column titles again.
class ReportXlsWriter {
public:
    static void fill(const ReportDocument &document, XlsWorkbook &workbook);
    // False when the document has no pages: nothing is written and an
    // older file of that name is removed. Throws plat::Error when the file
    // cannot be written.
    static bool write(const ReportDocument &document, const QString &fileName);
};

} // namespace plat
