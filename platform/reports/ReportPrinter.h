#pragma once

#include "ReportDocument.h"

#include <QString>

class QPrinter;
class QWidget;

namespace plat {

// Prints a laid-out report on a printer set up by the caller (or its
// print dialog: page range and copies are honoured).
class ReportPrinter {
public:
    // False when there was nothing to print. Throws plat::Error when the
    // printer cannot be opened.
    static bool print(const ReportDocument &document, QPrinter &printer);

    // Prints on the default printer at once, without asking.
    static bool printDirect(const ReportDocument &document);
    // Asks for printer, range and copies first; false also when cancelled.
    static bool printWithDialog(const ReportDocument &document, QWidget *parent = nullptr);

    // A PDF file that takes every print instead of a printer (for machines
    // without one, and for tests); empty: the real printer. Without a call,
    // the setting REPORT_PRINTER_FILE.
    static void setOutputFile(const QString &fileName);
    static QString outputFile();
};

} // namespace plat
