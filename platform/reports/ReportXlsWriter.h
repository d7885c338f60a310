#pragma once

#include "ReportDocument.h"

#include <QString>

namespace plat {

class XlsWorkbook;

// The spreadsheet device: the texts of a laid-out report as cells of an
// Excel 97-2003 workbook. Texts that start at the same height make a
// row, texts that start at the same left edge a column; numbers from the
// data stay numbers. Page headers print once, page footers not at all.
class ReportXlsWriter {
public:
    static void fill(const ReportDocument &document, XlsWorkbook &workbook);
    // False when the document has no pages: nothing is written and an
    // older file of that name is removed. Throws plat::Error when the file
    // cannot be written.
    static bool write(const ReportDocument &document, const QString &fileName);
};

} // namespace plat
