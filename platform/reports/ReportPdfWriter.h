#pragma once

#include "ReportDocument.h"

#include <QString>

namespace plat {

// Writes a laid-out report to a PDF file, replacing the file.
class ReportPdfWriter {
public:
    // False when the document has no pages: nothing is written and an
    // older file of that name is removed, so it cannot be sent by mistake.
    // Throws plat::Error when the file cannot be written.
    static bool write(const ReportDocument &document, const QString &fileName);
};

} // namespace plat
