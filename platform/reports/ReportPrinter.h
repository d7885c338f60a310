#pragma once

#include "ReportDocument.h"

class QPrinter;

namespace plat {

// Prints a laid-out report on a printer set up by the caller (or its
// print dialog: page range and copies are honoured).
class ReportPrinter {
public:
    // False when there was nothing to print. Throws plat::Error when the
    // printer cannot be opened.
    static bool print(const ReportDocument &document, QPrinter &printer);
};

} // namespace plat
