/*
 * Prints a laid-out report page by page on a QPrinter, either the default printer or a PDF file
 * chosen by setOutputFile or by the REPORT_PRINTER_FILE setting. printDirect and printWithDialog
 * both build a high-resolution printer, point it at that file through setUp, and end in print.
 * print takes the page range and copies from the printer and paints each page with
 * ReportPagePainter. The chosen file is static state shared by every print in the process.
 */
#include "ReportPrinter.h"

#include "PageLayout.h"
#include "ReportPagePainter.h"
#include "app/Error.h"
#include "app/Settings.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <optional>

namespace plat {

namespace {

// An empty optional means setOutputFile was never called, so the setting applies; a call with an
// empty name selects the real printer even when the setting names a file.
std::optional<QString> &chosenOutputFile() {
    static std::optional<QString> file;
    return file;
}

// The default printer, or the PDF file standing in for it.
void setUp(QPrinter &printer) {
    const QString file = ReportPrinter::outputFile();
    if (!file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
}

} // namespace

void ReportPrinter::setOutputFile(const QString &fileName) {
    chosenOutputFile() = fileName;
}

QString ReportPrinter::outputFile() {
    if (chosenOutputFile())
        return *chosenOutputFile();
    return setting(QStringLiteral("REPORT_PRINTER_FILE"));
}

bool ReportPrinter::printDirect(const ReportDocument &document) {
    if (document.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    return print(document, printer);
}

bool ReportPrinter::printWithDialog(const ReportDocument &document, QWidget *parent) {
    if (document.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    // A file standing in for the printer needs no questions.
    if (outputFile().isEmpty()) {
        // Presets the dialog to the whole report and keeps the user's choice inside 1 to
        // pageCount.
        printer.setFromTo(1, document.pageCount());
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, document.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return print(document, printer);
}

bool ReportPrinter::print(const ReportDocument &document, QPrinter &printer) {
    if (document.isEmpty())
        return false;
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(document.setup));
    if (!document.title.isEmpty())
        printer.setDocName(document.title);
    int from = 1;
    int to = document.pageCount();
    // Only a page range with a positive start narrows the pages, clamped to the report. With 5
    // pages, a range of 2 to 9 prints 2 to 5, and a toPage of 0 keeps the end at 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(printer.fromPage(), 1);
        to = std::min(printer.toPage() > 0 ? printer.toPage() : to, to);
    }
    if (from > to)
        return false;
    // Devices that cannot make copies themselves get the pages repeated.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(printer.copyCount(), 1);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Não foi possível abrir a impressora \"%1\".")
                        .arg(printer.printerName()));
    // newPage comes before every page but the first, so 2 repeated copies of pages 2 to 3 print 2,
    // 3, 2, 3 on four sheets.
    bool firstPage = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = from; page <= to; ++page) {
            if (!firstPage)
                printer.newPage();
            firstPage = false;
            // pages is 0-based while from and to count from 1.
            ReportPagePainter::paint(painter, document.pages[page - 1]);
        }
    }
    painter.end();
    return true;
}

} // namespace plat
